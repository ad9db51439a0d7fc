// The 3D view: one picture per song position and state, the same live and
// for export, moving with the song, and changed by every call that sets the
// studio's look.
#include <functional>

#include "AudioEngineFixture.h"
#include "platform/audioengine/entry/EngineState.h"
#include "platform/gfx/Surface.h"

namespace ae = plat::audioengine;
using engine_test::clip;
using engine_test::EngineFixture;
using engine_test::Text;
using engine_test::wavBytes;

namespace {

class View3D : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Eight beats of a loud tone on track 0 and a quiet one on track 2.
    std::vector<int16_t> loud(8 * engine_test::kBeat), quiet(8 * engine_test::kBeat);
    for (std::size_t i = 0; i < loud.size(); ++i) {
      loud[i] = static_cast<int16_t>((i / 50) % 2 != 0 ? 24000 : -24000);
      quiet[i] = static_cast<int16_t>(loud[i] / 8);
    }
    writeFile("c/S/loud.wav", wavBytes(loud));
    writeFile("c/S/quiet.wav", wavBytes(quiet));
    start();
    clip(0, 0, 8, "loud", "C:\\S\\loud.wav");
    clip(2, 4, 8, "quiet", "C:\\S\\quiet.wav");
  }
  static plat::Surface frame(double beat) {
    plat::Surface s(320, 200);
    ae::detail::draw3DFrame(s, beat);
    return s;
  }
};

TEST_F(View3D, APictureOfTheSongAtABeat) {
  EXPECT_EQ(frame(2.0), frame(2.0)) << "the same beat and state give the same picture";
  EXPECT_NE(frame(2.0), frame(2.5)) << "the picture moves with the song";
  const plat::Surface playing = frame(2.0);
  ae::MuteTrack(0, 1);
  EXPECT_NE(frame(2.0), playing) << "a muted track does not pulse";
  ae::MuteTrack(0, 0);
  EXPECT_EQ(frame(2.0), playing);

  plat::Surface tiny(1, 1), none;
  ae::detail::draw3DFrame(tiny, 3.0);
  ae::detail::draw3DFrame(none, 3.0);  // nothing to draw into: no harm
  EXPECT_TRUE(none.empty());
}

TEST_F(View3D, EveryLookCallChangesThePicture) {
  const plat::Surface plain = frame(5.0);
  struct Case {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"ambient colour", [] { ae::SetAmbientColors(250, 40, 40); }},
      {"diffuse colour", [] { ae::SetDiffuseColors(40, 40, 250); }},
      {"sphere scale", [] { ae::SetTrackScale(51, 2.0); }},
      {"cube scale", [] { ae::SetTrackScale(52, 0.5); }},
      {"column scale", [] { ae::SetTrackScale(53, 2.0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.call();
    EXPECT_NE(frame(5.0), plain);
    ae::SetAmbientColors(0, 0, 0);
    ae::SetDiffuseColors(255, 255, 255);
    ae::Clear3D();  // back to unscaled tracks
    EXPECT_EQ(frame(5.0), plain);
  }
}

// Mixes of the sample list's 3D groups, dropped on the arranger: a
// background (first block value -1) and objects (1), shown while they play.
TEST_F(View3D, A3DMixShowsWhileItPlays) {
  const plat::Surface before = frame(2.0), after = frame(20.0);
  struct Case {
    const char* what;
    const char* file;
    int32_t block;
    int32_t track;
  } cases[] = {
      {"background", "C:\\Quelbo\\Morvel4\\QSB\\BACKGROUNDS\\BG1\\Night Sky.mix", -1, 6},
      {"objects", "C:\\Quelbo\\Morvel4\\QSB\\OBJECTS\\OB1\\Rings.MIX", 1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Text name(c.what), file(c.file);
    ASSERT_EQ(ae::ArrangerCreateNewClip(c.track, 0, 8, name.p(), file.p(), 0, 24, c.block, 0, 0, 0, -1), 0);
    EXPECT_NE(frame(2.0), before) << "shown while it plays";
    EXPECT_EQ(frame(20.0), after) << "gone after its end, and no track box of its own";
    ae::MuteTrack(c.track, 1);
    EXPECT_EQ(frame(2.0), before) << "a muted track's mix is not shown";
  }
}

TEST_F(View3D, TheLiveViewShowsThePictureAtThePlayPosition) {
  const plat::gui::Hwnd parent = parentWindow();
  Text resources("3DResources"), textures("textures.erf"), scene("3DAnimator");
  ae::Do3DInit(resources.p(), textures.p(), 10, 10, 320, 200, static_cast<int32_t>(parent), 3);
  ae::ShowScene(scene.p());
  const plat::gui::Hwnd view = ae::animatorWindow();
  ASSERT_NE(view, 0u);
  ae::MainPlay(1);
  run(700);
  const plat::Surface first = *ws().surface(view);
  run(300);
  ae::MainPlay(0);
  Text update("Update3D");
  ae::SendProxyCommand(update.p(), 0);
  const plat::Surface second = *ws().surface(view);
  EXPECT_NE(first, second) << "the view moves while the song plays";
  EXPECT_EQ(second, frame(ae::detail::state().transport.pos));
}

}  // namespace
