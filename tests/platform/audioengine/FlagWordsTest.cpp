// The flag words: set by what happens in the engine's views and generators,
// left set until the program clears them (ArchiveMouse2 and ShownNumber the
// engine clears itself).
#include <algorithm>
#include <functional>

#include "AudioEngineFixture.h"
#include "platform/audioengine/entry/EngineState.h"
#include "platform/gui/HeadlessBackend.h"
#include "platform/gui/VirtualKeys.h"

namespace ae = plat::audioengine;
namespace gui = plat::gui;
using engine_test::EngineFixture;
using engine_test::Text;

namespace {

struct Words {
  ae::FlagWord hyper{0}, bass{0}, groove{0}, dragStart{0}, drop{0}, clipClicked{0}, archiveMenu{0}, newBar{0},
      newTrack{0}, scroll1{0}, scroll2{0}, archiveMouse1{0}, archiveMouse2{0}, archiveSample{0}, arrangerMouse1{0},
      arrangerMouse2{0}, arrangerMouse3{0}, quickTip{0}, shownNumber{0};
  void registerAll() {
    ae::SetSceneClipFlags(&hyper, &bass, &groove);
    ae::SetDragAndDropFlags(&dragStart, &drop);
    ae::SetContexMenuFlags(&clipClicked, &archiveMenu);
    ae::SetPositionFlags(&newBar, &newTrack);
    ae::SetScrollFlags(&scroll1, &scroll2);
    ae::SetArchiveMouseFlags(&archiveMouse1, &archiveMouse2, &archiveSample);
    ae::SetArrangerMouseFlags(&arrangerMouse1, &arrangerMouse2, &arrangerMouse3);
    ae::SetQuickTippFlag(&quickTip);
    ae::SetShownNumberFlag(&shownNumber);
  }
};

}  // namespace

class FlagWords : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    start();
    parent_ = parentWindow();
    // The arranger at (100, 100) in the parent, the sample list at (100, 450).
    ae::MoveArranger(100, 100, 480, 280);
    ae::SetArrangerParent(int32_t(parent_), 1);
    Text layout("ArrangerConstants\\ArchiveConstants_a.txt");
    ae::CreateArchiveView(layout.p(), 100, 450, 480, 200, int32_t(parent_), 1);
    w_.registerAll();
    ws().processPendingMessagesOnce();
  }
  // Screen points of the arranger and the sample list.
  plat::Point arranger(int x, int y) { return {100 + x, 100 + y}; }
  plat::Point archive(int x, int y) { return {100 + x, 450 + y}; }
  void press(plat::Point p, int button = gui::button::Left) {
    ws().injectMouseMove(p);
    ws().injectMouseButton(button, true);
    ws().processPendingMessagesOnce();
  }
  void release(plat::Point p, int button = gui::button::Left) {
    ws().injectMouseMove(p);
    ws().injectMouseButton(button, false);
    ws().processPendingMessagesOnce();
  }
  void moveTo(plat::Point p) {
    ws().injectMouseMove(p);
    ws().processPendingMessagesOnce();
  }
  static int32_t take(ae::FlagWord& w) { return w.exchange(0); }

  gui::Hwnd parent_ = 0;
  Words w_;
};

TEST_F(FlagWords, ClicksInTheArranger) {
  Text name("Drums"), file("C:\\S\\d.wav");
  ae::ArrangerCreateNewClip(1, 4, 4, name.p(), file.p(), 1, 0, 0, 0, 0, 0, -1);
  // Track 1 lies at y 18 + 28 .. 18 + 56; beat 4 at x 48 (a bar is 48 pixels).
  const plat::Point onClip = arranger(60, 55), empty = arranger(300, 200);
  press(onClip, gui::button::Right);
  release(onClip, gui::button::Right);
  EXPECT_EQ(take(w_.clipClicked), 1);
  EXPECT_EQ(take(w_.arrangerMouse1), 0) << "the clip's click is not also a press in the view";
  EXPECT_EQ(take(w_.arrangerMouse3), 1);
  EXPECT_EQ(w_.arrangerMouse2.load(), 0);
  ae::SetClickedClipVolume(0.25);
  EXPECT_EQ(ae::GetClickedClipVolume(), 0.25);
  EXPECT_EQ(ae::MainCanUndo(), 1);

  press(empty);
  release(empty);
  EXPECT_EQ(take(w_.arrangerMouse2), 1);
  EXPECT_EQ(w_.clipClicked.load(), 0);

  // Dragging a clip shows its bar number while the button is held, and moves it.
  press(onClip);
  moveTo(arranger(108, 55));
  EXPECT_EQ(w_.shownNumber.load(), 1);
  double shown = 0;
  ae::NumberToBeShowm(&shown);
  EXPECT_NEAR(shown, 3.0, 0.05);  // the clip's start, now in bar 3
  release(arranger(108, 55));
  EXPECT_EQ(w_.shownNumber.load(), 0);
  EXPECT_DOUBLE_EQ(ae::GetMixLength(), 3.0);  // moved from beat 4 to beat 8
  ae::MainUndo();
  EXPECT_DOUBLE_EQ(ae::GetMixLength(), 2.0);
}

TEST_F(FlagWords, QuicktipAfterHoveringOverAClip) {
  Text name("Bass line"), file("C:\\S\\b.wav");
  ae::ArrangerCreateNewClip(0, 0, 8, name.p(), file.p(), 1, 0, 0, 0, 0, 0, -1);
  moveTo(arranger(20, 30));
  run(400);
  EXPECT_EQ(w_.quickTip.load(), 0);
  run(200);
  EXPECT_EQ(w_.quickTip.load(), 1);
  int32_t x = 0, y = 0;
  Text tip = Text::spaces(513);
  ae::GetQuickTippInfo(&x, &y, tip.p());
  EXPECT_EQ(tip.str(), "Bass line");
  EXPECT_EQ(x, 100 + 20 + 12);
  moveTo(arranger(300, 250));
  EXPECT_EQ(take(w_.quickTip), -1);
  run(2000);
  EXPECT_EQ(w_.quickTip.load(), 0);  // nothing under the mouse: no new tip
}

// Samples of the list whose names their clips cut alike show the whole name
// where the pointer rests; the list refilled, the same place names the new one.
TEST_F(FlagWords, QuicktipNamesTheSampleOfTheListWholly) {
  ae::CreateArchiveTrack();
  Text beat("Demo Beat"), turn("Demo Beat Turn"), other("Snare Roll"), file("C:\\S\\x.wav");
  ae::CreateArchiveClip(1, 0, beat.p(), file.p(), 2.0f, 4.0, 4, 0, 0, 0, 0, 0, -1);
  ae::CreateArchiveClip(1, 0, turn.p(), file.p(), 8.0f, 4.0, 4, 0, 0, 0, 0, 0, -1);
  const auto tipAt = [&](plat::Point p) {
    moveTo(p);
    run(600);
    EXPECT_EQ(take(w_.quickTip), 1);
    Text tip = Text::spaces(513);
    int32_t x = 0, y = 0;
    ae::GetQuickTippInfo(&x, &y, tip.p());
    return tip.str();
  };
  // 12 pixels a beat: the first clip spans x 24 .. 72, the second 96 .. 144.
  EXPECT_EQ(tipAt(archive(30, 10)), "Demo Beat");
  EXPECT_EQ(tipAt(archive(100, 10)), "Demo Beat Turn");
  ae::ClearArchive();
  ae::CreateArchiveTrack();
  ae::CreateArchiveClip(1, 0, beat.p(), file.p(), 2.0f, 4.0, 4, 0, 0, 0, 0, 0, -1);
  ae::CreateArchiveClip(1, 0, other.p(), file.p(), 8.0f, 4.0, 4, 0, 0, 0, 0, 0, -1);
  EXPECT_EQ(tipAt(archive(101, 10)), "Snare Roll");
}

TEST_F(FlagWords, ClickDragAndDropOutOfTheSampleList) {
  ae::CreateArchiveTrack();
  Text name("Kick"), file("C:\\S\\kick.wav");
  ae::CreateArchiveClip(1, 0, name.p(), file.p(), 2.0f, 4.0, 4, 0, 0, 0, 0, 0, -1);
  // The clip spans x 24 .. 72 of row 0.
  press(archive(30, 10));
  EXPECT_EQ(take(w_.archiveMouse1), 1);
  EXPECT_EQ(w_.archiveMouse2.load(), 1);
  EXPECT_EQ(take(w_.archiveSample), 1);
  Text sample = Text::spaces(513);
  ae::GetArchiveSampleName(sample.p());
  EXPECT_EQ(sample.str(), "Kick");
  // Moving with the button down starts a drag; releasing drops it.
  moveTo(archive(40, 5));
  EXPECT_EQ(take(w_.dragStart), 1);
  int32_t gx = 0, gy = 0, gw = 0, gh = 0;
  Text dragged = Text::spaces(513);
  ae::GetDragInfo(&gx, &gy, &gw, &gh, dragged.p());
  EXPECT_EQ(dragged.str(), "Kick");
  EXPECT_EQ(gx, 6);
  EXPECT_EQ(gw, 48);
  release(arranger(150, 80));
  EXPECT_EQ(take(w_.drop), 1);
  EXPECT_EQ(w_.archiveMouse2.load(), 0);  // cleared by the engine with the button
  int32_t dx = 0, dy = 0;
  ae::GetDropPos(&dx, &dy);
  EXPECT_EQ(dx, 250);
  EXPECT_EQ(dy, 180);
  // The program places it: drop point minus arranger place minus grip.
  EXPECT_LE(ae::DoDrag(dx - 100 - gx, dy - 100 - gy), 1);
  EXPECT_EQ(ae::GetMixLength(), 4.0);  // x 144 is beat 12: the clip ends at beat 16
  EXPECT_EQ(ae::DoDrag(10, 10), 3);    // nothing dragged any more

  press(archive(30, 10), gui::button::Right);
  release(archive(30, 10), gui::button::Right);
  EXPECT_EQ(take(w_.archiveMenu), 1);
}

// The list keeps each file once for all its clips: a clip dragged into the
// song still sounds from its own file and stretch, whichever list it was in.
TEST_F(FlagWords, ASampleDraggedOutOfTheListKeepsItsSound) {
  struct Case {
    const char* name;
    const char* file;
    int32_t isWave, start, len, start2, len2, blockType;
  };
  const Case cases[] = {
      {"Own Kick", "C:\\S\\kick.wav", 1, 0, 0, 0, 0, -1},
      {"Library Loop", "C:\\Lib\\block1.qsb", 0, 75600, 18900, 302400, 9450, 3},
      {"Second Block", "C:\\Lib\\block7.qsb", 0, 100, 200, 0, 0, 4},
  };
  int32_t track = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A list of other files before it, and one after it in the same row.
    ae::ClearArchive();
    ae::CreateArchiveTrack();
    Text name(c.name), file(c.file), other("Other"), otherFile("C:\\S\\other.wav");
    ae::CreateArchiveClip(1, 0, other.p(), otherFile.p(), 8.0f, 4.0, 4, 0, 0, 0, 0, 0, -1);
    ae::CreateArchiveTrack();
    ae::CreateArchiveClip(c.isWave, 0, name.p(), file.p(), 2.0f, 4.0, 4, 0, c.start, c.len, c.start2, c.len2,
                          c.blockType);
    ae::CreateArchiveClip(1, 0, other.p(), otherFile.p(), 8.0f, 4.0, 4, 0, 0, 0, 0, 0, -1);
    press(archive(30, 40));
    moveTo(archive(40, 35));
    release(arranger(150, 80));
    ASSERT_EQ(ae::DoDrag(0, ae::detail::kRulerHeight + track++ * ae::detail::kTrackHeight), 0);
    const auto& clips = ae::detail::state().model.song().clips;
    const auto dropped =
        std::find_if(clips.begin(), clips.end(), [&](const ae::Clip& clip) { return clip.sound.name == c.name; });
    ASSERT_NE(dropped, clips.end());
    EXPECT_EQ(dropped->sound, (ae::SoundRef{c.name, c.file, c.isWave, c.start, c.len, c.start2, c.len2, c.blockType}));
  }
}

// A long list is filled a clip at a time and draws only when what shows of
// it changed: after every call, scrolled or not, its picture is the one a
// full redraw gives, and rows added below the shown ones leave it as it is.
TEST_F(FlagWords, TheSampleListShowsItsShownRowsWhileALongListFills) {
  const gui::Hwnd list = ae::detail::state().archive.hwnd;
  const auto picture = [&] { return *ws().surface(list); };
  const auto showsWhatItHolds = [&] {
    const plat::Surface shown = picture();
    ae::detail::redrawArchive();
    return shown == picture();
  };
  Text file("C:\\S\\x.wav");
  plat::Surface filled;
  for (int32_t row = 0; row < 30; ++row) {
    if (row == 12) ae::ArchiveSeekToTrak(9);  // rows 9 .. 15 show, the new rows come into view
    if (row == 20) filled = picture();
    ae::CreateArchiveTrack();
    ASSERT_TRUE(showsWhatItHolds()) << "row " << row;
    for (int32_t k = 0; k < 3; ++k) {
      Text name(("Row " + std::to_string(row) + " sample " + std::to_string(k)).c_str());
      ae::CreateArchiveClip(1, 0, name.p(), file.p(), float(k * 12 + row % 4), 4.0, 4, row % 5, 0, 0, 0, 0, -1);
      ASSERT_TRUE(showsWhatItHolds()) << "row " << row << ", sample " << k;
    }
  }
  EXPECT_EQ(picture(), filled) << "the rows below the shown ones changed the picture";
  ae::ArchiveSeekToTrak(25);
  EXPECT_NE(picture(), filled);
  EXPECT_TRUE(showsWhatItHolds());
}

// A round of selected names is the selection it started with: deleting the
// sample just named does not make the next call skip one.
TEST_F(FlagWords, TheSelectedSamplesAreNamedOnceEachWhileTheyAreDeleted) {
  ae::CreateArchiveTrack();
  Text a("Kick"), b("Snare"), c("Hat"), file("C:\\S\\x.wav");
  ae::CreateArchiveClip(1, 0, a.p(), file.p(), 0.0f, 4.0, 4, 0, 0, 0, 0, 0, -1);
  ae::CreateArchiveClip(1, 0, b.p(), file.p(), 5.0f, 4.0, 4, 0, 0, 0, 0, 0, -1);
  ae::CreateArchiveClip(1, 0, c.p(), file.p(), 10.0f, 4.0, 4, 0, 0, 0, 0, 0, -1);
  press(archive(6, 10));
  release(archive(6, 10));
  ws().injectKey(plat::gui::vk::Control, true);
  for (int x : {66, 126}) {
    press(archive(x, 10));
    release(archive(x, 10));
  }
  ws().injectKey(plat::gui::vk::Control, false);
  std::vector<std::string> named;
  for (int call = 0; call < 5; ++call) {
    Text name = Text::spaces(513);
    ae::GetArchiveSelectedWave(name.p());
    if (name.str().empty()) break;
    named.push_back(name.str());
    ae::DeleteSound(name.p());
  }
  EXPECT_EQ(named, (std::vector<std::string>{"Kick", "Snare", "Hat"}));
}

TEST_F(FlagWords, GeneratorClipsRaiseTheirSceneWords) {
  // A groove clip in bar 2: playing into it makes its pattern current.
  ae::GroovePadInMatrixToggle(0, 0, 1);
  ae::GrooveCreateNewClip(4, 3);
  ae::AudioSeekToBar(0);  // no groove clip in bar 1: the generator's own pattern is current again
  ae::GrooveClearMatrix();
  take(w_.groove);
  ae::MainPlay(1);
  run(1800);
  EXPECT_EQ(take(w_.groove), 1);
  int32_t cells[256] = {};
  ae::GrooveGetMatrixState(cells, 16, 16);
  EXPECT_EQ(cells[0], 1);
  EXPECT_EQ(w_.hyper.load(), 0);
  ae::MainPlay(0);

  // Recording pad hits writes them into the pattern and tells the drum-matrix scene.
  ae::RecordPads(1);
  ae::GroovePlayPad(5);
  EXPECT_EQ(take(w_.groove), 1);
  ae::GrooveGetMatrixState(cells, 16, 16);
  int hits = 0;
  for (int s = 0; s < 16; ++s) hits += cells[5 * 16 + s] & 1;
  EXPECT_EQ(hits, 1);
}

TEST_F(FlagWords, WheelScrollsTracksAndBars) {
  moveTo(arranger(100, 100));
  ws().injectWheel(-240);
  ws().processPendingMessagesOnce();
  EXPECT_EQ(take(w_.newTrack), 1);
  int32_t bar = -1, track = -1;
  ae::GetNewPositions(&bar, &track);
  EXPECT_EQ(track, 2);
  EXPECT_EQ(w_.scroll1.load(), 0);
}

// A view that repaints in answer to its own Paint would keep the loop busy for
// ever: an idle program must come to rest.
TEST_F(FlagWords, IdleViewsAskForNoFurtherPaints) {
  int paints = 0;
  const int filter = ws().addFilter(0, [&](gui::Message& m, gui::FilterPhase) {
    if (m.type == gui::MessageType::Paint) ++paints;
    return false;
  });
  ws().invalidate(ae::arrangerWindow());
  ws().processPendingMessagesOnce();
  EXPECT_GT(paints, 0);
  paints = 0;
  for (int pass = 0; pass < 5; ++pass) ws().processPendingMessagesOnce();
  EXPECT_EQ(paints, 0);
  ws().removeFilter(filter);
}

// The program asks for its views on every pass of its loop: a view is drawn
// again only when something it shows changed, including changes made without
// a drawing of their own.
TEST_F(FlagWords, AViewAskedForIsDrawnOnlyWhenWhatItShowsChanged) {
  engine_test::clip(1, 0, 8, "one", "C:\\S\\one.wav");
  ae::detail::State& s = ae::detail::state();
  struct Case {
    const char* what;
    const char* word;
    gui::Hwnd view;
    std::function<void()> change;
  } cases[] = {
      {"playhead", "UpdateArranger", ae::arrangerWindow(), [&] { s.transport.pos += 4.0; }},
      {"clip selection", "UpdateArranger", ae::arrangerWindow(), [&] { s.model.selectAll(true); }},
      {"clip moved", "UpdateArranger", ae::arrangerWindow(),
       [&] { s.model.moveClip(s.model.song().clips.front().id, 2, 4); }},
      {"move undone", "UpdateArranger", ae::arrangerWindow(), [&] { s.model.undo(); }},
      {"first bar shown", "UpdateArranger", ae::arrangerWindow(), [&] { ++s.firstBar; }},
      {"sample list row", "UpdateSampleWindow", ae::archiveWindow(),
       [&] { s.archiveRoom.append(s.archiveRows.emplace_back(), ae::detail::ArchiveClip{}); }},
  };
  constexpr plat::Pixel kMark = plat::rgb(1, 2, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Text word(c.word);
    ae::SendProxyCommand(word.p(), 0);
    plat::Surface& surface = *ws().surface(c.view);
    surface.row(0)[0] = kMark;
    ae::SendProxyCommand(word.p(), 0);
    EXPECT_EQ(surface.row(0)[0], kMark) << "nothing changed: not drawn again";
    c.change();
    ae::SendProxyCommand(word.p(), 0);
    EXPECT_NE(surface.row(0)[0], kMark) << "drawn again for the change";
  }
}

// While the song plays only the playhead moves: the arranger draws again the
// column it left and the one it reached, and the screen takes no more of it,
// however often the engine is asked in between; the picture stays the one
// drawn whole, over clips, their names and the bar lines.
TEST_F(FlagWords, APlayingSongDrawsOnlyThePlayheadsColumnsAgain) {
  engine_test::clip(0, 0, 8, "A clip whose name is longer than it is", "C:\\S\\one.wav");
  engine_test::clip(1, 2, 4, "two", "C:\\S\\two.wav");
  auto& backend = static_cast<gui::HeadlessBackend&>(ws().backend());
  plat::Surface& surface = *ws().surface(ae::arrangerWindow());
  // A pixel far right of where the playhead gets to.
  const int farX = surface.width() - 1, farY = surface.height() / 2;
  constexpr plat::Pixel kMark = plat::rgb(1, 2, 3);
  ae::MainPlay(1);
  ws().processPendingMessagesOnce();
  backend.takePresented();
  int moved = 0;
  for (int step = 0; step < 250; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const plat::Pixel far = surface.row(farY)[farX];
    surface.row(farY)[farX] = kMark;
    run(10);
    ae::IsMainPlaying();  // the engine asked between passes too
    const plat::Rect shown = backend.takePresented();
    EXPECT_EQ(surface.row(farY)[farX], kMark) << "drawn again far from the playhead";
    EXPECT_LE(shown.width(), 2) << "more of the arranger put on the screen than the playhead's columns";
    if (!shown.empty()) ++moved;
    surface.row(farY)[farX] = far;
    const plat::Surface kept = surface;
    ae::detail::redrawArranger();
    ASSERT_EQ(surface, kept) << "the picture differs from the one drawn whole";
    ws().composite();
    backend.takePresented();
  }
  EXPECT_GT(moved, 40) << "the playhead moved across the clips";
}
