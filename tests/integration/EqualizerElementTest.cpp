// The mixer's equalizer curve in the running program: it shows the ten
// faders, its bands move with the mouse and move their faders, the screen
// shows the moved knob, and the change is kept under the element's name.
#include <string>

#include "ProgramFixture.h"
#include "features/mixer/qb_Mixer.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/equalizer/Equalizer.h"
#include "skin/elements/MCComboBox.h"
#include "skin/elements/MCEQ.h"

using namespace programtest;

namespace {

class EqualizerElementTest : public ProgramTest {
 protected:
  MCAppMaster2& master() { return *main->appMaster(); }
  int32_t eqIndex() { return master().GetElementIndex("MX_EQUALIZER"); }
  std::string band(int b) { return master().GetEQValue(b, eqIndex()); }
  // The mixer's fader of band b (0 to 9), "MX_EQ_01" to "MX_EQ_10".
  int32_t fader(int b) {
    const std::string name = std::string(b < 9 ? "MX_EQ_0" : "MX_EQ_") + std::to_string(b + 1);
    return master().GetScrollerValue(master().GetElementIndex(name));
  }
  void openBooster() {
    started();
    main->features().find<qb_Mixer>()->actualSubScene = "MIXERBOOSTER";
    const plat::Point mixer = centreOf("MA_MIXER");
    script("click " + std::to_string(mixer.x) + " " + std::to_string(mixer.y) + "\nwait 100\n");
    ASSERT_TRUE(runFor(300));
  }
};

}  // namespace

TEST_F(EqualizerElementTest, TheBandsMoveWithTheMouse) {
  openBooster();
  ASSERT_GT(eqIndex(), 0);
  auto* eq = dynamic_cast<MCEQ*>(master().element(eqIndex()));
  ASSERT_NE(eq, nullptr);
  // The curve shows the mixer's ten faders, and a band dragged moves its fader.
  EXPECT_EQ(band(3), std::to_string(fader(3)));
  const plat::Rect r = plat::gui::ws().windowRect(eq->host()->control()->hwnd());
  ASSERT_TRUE(plat::gui::ws().isShown(eq->host()->control()->hwnd()));
  const int x3 = r.left + (3 * r.width() / 10 + 4 * r.width() / 10) / 2;  // band 3's track
  const int x7 = r.left + (7 * r.width() / 10 + 8 * r.width() / 10) / 2;
  const int mid = r.top + plat::equalizer::knobY(0.5f, r.height());
  script("move " + std::to_string(x3) + " " + std::to_string(mid) + "\ndown left\nwait 50\nmove " + std::to_string(x3) +
         " " + std::to_string(r.top + 1) + "\nwait 50\nup left\nwait 50\n" + "move " + std::to_string(x7) + " " +
         std::to_string(mid) + "\ndown left\nwait 50\nmove " + std::to_string(x7) + " " +
         std::to_string(r.bottom + 40) + "\nwait 50\nup left\nwait 100\n");
  ASSERT_TRUE(runFor(600));
  EXPECT_EQ(band(3), "1000");
  EXPECT_EQ(band(7), "0");
  EXPECT_EQ(fader(3), 1000);
  EXPECT_EQ(fader(7), 0);
  EXPECT_EQ(band(5), std::to_string(fader(5))) << "the others stay";
  // The preset box no longer names the preset as it was: the curve is not that preset now.
  const int32_t combo = master().GetElementIndex("MX_COMBOBOX_EQ");
  const std::string preset = master().ComboBox2_GetItemText(combo, main->features().find<qb_Mixer>()->eqListIndex);
  const std::string shownPreset = dynamic_cast<MCComboBox&>(*master().element(combo)).shownText();
  EXPECT_NE(shownPreset, preset);
  EXPECT_EQ(shownPreset.rfind(preset, 0), 0u) << shownPreset;
  // The screen shows band 3's knob at the top and no longer at the middle.
  const plat::Surface& screen = plat::gui::ws().screen();
  const plat::Pixel knob = plat::fromColorref(0xF1D6AE);
  EXPECT_EQ(screen.at(x3, r.top + plat::equalizer::knobY(1.0f, r.height())), knob);
  EXPECT_NE(screen.at(x3 - 5, mid), knob);
  EXPECT_EQ(screen.at(x7, r.top + plat::equalizer::knobY(0.0f, r.height())), knob);
  // Kept under the element's name in the mix's settings group.
  MCPersistanceMaster2& store = *master().GetPersistenzmaster();
  std::string kept;
  for (int b = 0; b < 10; ++b) kept += (b ? "$%$" : "") + band(b);
  EXPECT_EQ(store.GetPersistantValue("MX_EQUALIZER", 5), kept);
}
