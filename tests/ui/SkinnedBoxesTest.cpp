// The three skinned boxes: the button or key that closes each and what it
// answers, the texts handed back, the tick box, the button layout by the
// number of buttons, and the skin file's look.
#include <gtest/gtest.h>

#include <string>

#include "platform/gui/InputScript.h"
#include "platform/skinform/SkinForm.h"
#include "support/world/HeadlessWorld.h"
#include "ui/SkinnedBoxes.h"

namespace {

using namespace ui;

class SkinnedBoxes : public ::testing::Test {
 protected:
  // Input given while the box waits: keys by name, typed text, a click on a button.
  void input(const std::string& script) {
    world.ws().setInputScript(
        std::make_unique<plat::gui::InputScript>(plat::gui::InputScript::parse(script + "\nwait 100000\n")));
  }
  static std::string key(const char* name) { return std::string("key down ") + name + "\nkey up " + name + "\n"; }
  testsupport::HeadlessWorld world{1000, testsupport::HeadlessWorld::Root::Empty};
};

struct MessageCase {
  const char* keys;
  const char* b2;
  const char* b3;
  int32_t answer;
};

TEST_F(SkinnedBoxes, MessageBoxAnswersTheButtonOrKeyThatClosedIt) {
  const MessageCase cases[] = {
      {"RETURN", "", "", 1},   {"SPACE", "", "", 1},         {"ESCAPE", "", "", 0},
      {"RETURN", "No", "", 1}, {"ESCAPE", "No", "Maybe", 0},
  };
  for (const MessageCase& c : cases) {
    MCMessagebox2 box;
    box.InitSkinMessagebox("");
    input(key(c.keys));
    EXPECT_EQ(box.ShowSkinMessagebox("Title", "Text", "Yes", c.b2, c.b3, ""), c.answer) << c.keys << c.b2 << c.b3;
  }
}

// A registered object is called while the box waits: at the registered
// period in the next showing, at the window's own 25 ms in later ones.
TEST_F(SkinnedBoxes, MessageBoxCallsItsTimerObjectAtTheRegisteredPeriodOnce) {
  struct Counter : ModalTimerCallback {
    int ticks = 0;
    void TimerCallbackEvent() override { ++ticks; }
  } counter;
  MCMessagebox2 box;
  box.InitSkinMessagebox("");
  box.Set_ModalTimer_CallBackObject(&counter, 100);
  for (const int expected : {10, 40}) {
    counter.ticks = 0;
    input("wait 1000\n" + key("ESCAPE"));
    box.ShowSkinMessagebox("T", "Text", "Ok", "", "", "");
    EXPECT_NEAR(counter.ticks, expected, 1);
  }
}

TEST_F(SkinnedBoxes, MessageBoxButtonsAreEquallyWideAndPlacedByTheirNumber) {
  struct Layout {
    const char* b2;
    const char* b3;
    bool shown[3];
  };
  const Layout layouts[] = {
      {"", "", {true, false, false}},
      {"No", "", {true, true, false}},
      {"", "Later", {true, true, true}},  // an empty middle text still shows the three
  };
  for (const Layout& l : layouts) {
    MCMessagebox2 box;
    box.InitSkinMessagebox("");
    input("wait 10\n" + key("ESCAPE"));
    // Read the layout while the box shows, from a timer of the window system.
    std::vector<plat::skinform::SkinForm::Button> seen;
    world.ws().setTimer(0, 77, 5, [&](uint32_t) {
      if (auto* f = SkinnedBoxWindow::showing(); f && seen.empty()) seen = f->buttons;
    });
    box.ShowSkinMessagebox("T", "Text", "Ok", l.b2, l.b3, "");
    world.ws().killTimer(0, 77);
    ASSERT_EQ(seen.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(seen[i].visible, l.shown[i]) << l.b2 << "|" << l.b3 << " " << i;
    EXPECT_EQ(seen[0].rect.width(), seen[1].rect.width());
    EXPECT_GE(seen[0].rect.width(), plat::skinform::measure(seen[0].font, " Normal ").width + 28);
    // One button is centred in the client width, 444 pixels less the borders.
    if (!l.shown[1]) {
      EXPECT_NEAR(seen[0].rect.left + seen[0].rect.width() / 2.0, 438 / 2.0, 2.0);
    }
  }
}

TEST_F(SkinnedBoxes, MessageBoxTickStateComesBackAsLeft) {
  MCMessagebox2 box;
  box.InitSkinMessagebox("");
  bool state = true;
  input(key("RETURN"));
  EXPECT_EQ(box.ShowSkinMessagebox("T", "Text", "Ok", "", "", "Do not ask again", &state), 1);
  EXPECT_TRUE(state) << "ticked on entry, untouched";

  // A press on the ticked box clears it.
  state = true;
  bool pressed = false;
  world.ws().setTimer(0, 78, 5, [&](uint32_t) {
    plat::skinform::SkinForm* f = SkinnedBoxWindow::showing();
    if (f == nullptr || pressed) return;
    pressed = true;
    EXPECT_TRUE(f->checked) << "the cross shows at once";
    const plat::Rect r = world.ws().windowRect(f->hwnd());
    world.ws().injectMouseMove({r.left + plat::skinform::kBorder + f->checkRect.left + 5,
                                r.top + plat::skinform::kTitleHeight + f->checkRect.top + 5});
    world.ws().injectMouseButton(plat::gui::button::Left, true);
    world.ws().injectMouseButton(plat::gui::button::Left, false);
    world.ws().injectKey(0x0D, true);
  });
  EXPECT_EQ(box.ShowSkinMessagebox("T", "Text", "Ok", "", "", "Do not ask again", &state), 1);
  world.ws().killTimer(0, 78);
  EXPECT_FALSE(state) << "cleared by the press";

  state = true;
  input(key("RETURN"));
  box.ShowSkinMessagebox("T", "Text", "Ok", "", "", "", &state);
  EXPECT_FALSE(state) << "no tick box: false whatever it was";
}

TEST_F(SkinnedBoxes, InputBoxHandsBackTheEditedTextsOnlyWhenConfirmed) {
  struct Case {
    std::string script;
    int32_t answer;
    const char* first;
  };
  const Case cases[] = {
      {"type X\n" + key("RETURN"), 2, "Xone"},  // the caret starts at the front
      {"type X\n" + key("ESCAPE"), 0, ""},      // Esc cancels, and nothing is taken
  };
  for (const Case& c : cases) {
    MCInputBox2 box;
    box.InitSkinInputbox("");
    std::string a = "one", b = "two";
    input(c.script);
    EXPECT_EQ(box.ShowSkinInputbox("T", "L1", "L2", "L3", "L4", a, b, "Ok", ""), c.answer) << c.script;
    EXPECT_EQ(a, c.first) << c.script;
  }
}

TEST_F(SkinnedBoxes, EditBoxEnterAnswersTheMiddleButtonAndEscCancels) {
  struct Case {
    const char* keyName;
    const char* b2;
    const char* b3;
    int32_t answer;
    const char* text;
  };
  const Case cases[] = {
      {"RETURN", "", "", 2, "name"},
      {"RETURN", "Two", "Three", 2, "name"},
      {"ESCAPE", "", "", 0, ""},
      {"ESCAPE", "Two", "", 0, ""},
  };
  for (const Case& c : cases) {
    MCSkinEditBox2 box;
    box.InitSkinEditBox("");
    std::string t = "name";
    input(key(c.keyName));
    EXPECT_EQ(box.ShowSkinEditBox("T", "L2", t, "One", "L1", c.b2, c.b3), c.answer) << c.keyName << c.b2;
    EXPECT_EQ(t, c.text) << c.keyName << c.b2;
  }
}

TEST(SkinFile, ColoursComeFromTheFileAndAMissingFileKeepsThePlainLook) {
  testsupport::HeadlessWorld world{1000, testsupport::HeadlessWorld::Root::Empty};
  world.root().write("c/box.skn", "FormColor=&H00FF00\r\nButtonTextColor=&H0000FF\r\nnonsense\r\n");
  plat::skinform::SkinLook look;
  ASSERT_TRUE(plat::skinform::readSkin("C:\\box.skn", look));
  EXPECT_EQ(look.form, plat::rgb(0, 255, 0));
  EXPECT_EQ(look.buttonText, plat::rgb(255, 0, 0)) << "blue, green, red from the left";
  plat::skinform::SkinLook plain;
  EXPECT_FALSE(plat::skinform::readSkin("C:\\missing.skn", plain));
  EXPECT_EQ(plain.form, plat::skinform::SkinLook{}.form);
}

}  // namespace
