// Saving, starting anew, opening and exporting the song as a person does it:
// the arranger's menu on the track window, the program's own file dialog
// with the name typed in, the discard question answered with Enter.
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <random>

#include "ProgramFixture.h"
#include "engine/MixFile.h"
#include "foundation/MCPersistanceMaster2.h"
#include "foundation/ProgressWindow.h"
#include "features/arranger/qb_Arranger.h"
#include "features/generators/qB_VoiceGenerator.h"
#include "platform/audioengine/entry/EngineState.h"
#include "platform/audioengine/song/MixData.h"
#include "skin/elements/MCButton.h"
#include "skin/elements/MCText.h"
#include "skin/elements/dialogs/MCUnidialog.h"
#include "platform/filedialog/FileDialog.h"
#include "platform/media/WaveEmbed.h"
#include "support/TempDir.h"
#include "support/WaveFiles.h"
#include "features/message/qb_Message.h"
#include "features/groove/qb_DrumPads.h"
#include "features/samplepool/qb_SamplePool.h"
#include "platform/text/Text.h"

using namespace programtest;

namespace {

namespace ae = plat::audioengine;

class MixFiles : public DemoSongProgramTest {
 protected:
  void TearDown() override {
    // A folder made read-only by a test is given back, so the copy can go.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path()))
      if (entry.is_directory())
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
    DemoSongProgramTest::TearDown();
  }

  MCAppMaster2& skin() { return *main->appMaster(); }
  qb_Arranger& arranger() { return *main->features().find<qb_Arranger>(); }
  static std::string at(plat::Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
  std::vector<ae::Clip> clips() { return ae::detail::state().model.song().clips; }
  std::filesystem::path host(const std::string& rest) { return root.path() / "c" / "Quelbo" / rest; }
  static std::string bytes(const std::filesystem::path& p) {
    std::string out;
    EXPECT_TRUE(plat::files::readAll(plat::files::toWindows(p), out));
    return out;
  }
  std::string nameShown() { return textShown("MA_DISPLAY_NAME"); }
  // The names of the files in a folder, sorted: what a failed or stopped write must not add to.
  static std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  bool noticeShown() {
    auto* message = main->features().find<qb_Message>();
    return message != nullptr && message->messageInUse;
  }
  // Every file of the installation with its size: what a name refused must not change.
  std::vector<std::string> fingerprint() {
    std::vector<std::string> all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(host("")))
      // The checks' own record of the work in hand is no file of the person's.
      if (e.is_regular_file() && e.path().filename() != "quelbo-work-left")
        all.push_back(e.path().string() + "=" + std::to_string(e.file_size()));
    std::sort(all.begin(), all.end());
    return all;
  }

  // A clip of the demo tone (or of the sound at `host`) dropped on the fifth
  // track, below the demo song's: a drop onto a clip is refused.
  void addClip(int bar, const std::filesystem::path& sound = {}) {
    const int32_t index = skin().GetElementIndex("MA_TRACKWINDOW");
    ElementControl* e = skin().element(index);
    SceneWindow* scene = skin().sceneWindow(skin().GetSceneIndex("MAIN"));
    const plat::Point p =
        plat::gui::ws().clientToScreen(static_cast<plat::gui::Hwnd>(scene->hWnd()),
                                       {e->BLeft + (bar - 1) * ae::detail::kBarWidth + 5 + 16,
                                        e->BTop + ae::detail::kRulerHeight + 4 * ae::detail::kTrackHeight + 20 + 16});
    const std::filesystem::path dropped = sound.empty() ? root.path() / "c/Quelbo/Morvel4/Program/TonA.Wav" : sound;
    script("drop " + at(p) + " " + dropped.string() + "\n");
    ASSERT_TRUE(runFor(300));
  }
  // The File menu opens just below the Menu button (56 pixels high on this
  // screen), one row of 21 pixels an entry.
  std::string fileMenuEntry(int row) {
    const plat::Point button = centreOf("MA_CONTEXT");
    return at({button.x - 20, button.y + 29 + (row - 1) * 21 + 10});
  }
  // Entry `row` of the File menu chosen, and what is typed into its dialog.
  void fileMenu(int row, const std::string& typed = "") {
    const plat::Point button = centreOf("MA_CONTEXT");
    std::string input = "click " + at(button) + "\nwait 200\nclick " + fileMenuEntry(row) + "\nwait 300\n";
    if (!typed.empty()) input += "type " + typed + "\nkey down RETURN\nkey up RETURN\nwait 200\n";
    script(input);
    ASSERT_TRUE(runFor(1000));
  }
  // A sound from outside dropped on an element of the scene a main-scene button shows.
  void dropOnScene(const char* button, const char* element, const std::filesystem::path& sound) {
    script("click " + at(centreOf(button)) + "\nwait 400\n");
    ASSERT_TRUE(runFor(600));
    script("drop " + at(centreOf(element)) + " " + sound.string() + "\nwait 300\n");
    ASSERT_TRUE(runFor(600));
  }
  // The program started, a sound from outside given to pad 7: the name of its pool sample.
  std::string startedWithPadSound(const std::filesystem::path& sound) {
    started(false);
    EXPECT_TRUE(runFor(300));
    dropOnScene("MA_GROOVEGENERATOR", "DP_PAD07", sound);
    return ae::detail::state().generators.pads[6].sound.name;
  }
  // The save dialog with its switch for embedding own samples on (or off), the name typed, and `then`.
  void saveEmbedding(const std::string& path, const std::string& then, bool inside = true) {
    // Another mix of that name is replaced only when the person says yes.
    const bool asked = plat::files::fileExists(path) && !plat::text::equalsNoCase(main->state().CurrentMixPath, path);
    openSaveWithSamplesInside(inside);
    script("type " + path + "\nkey down RETURN\nkey up RETURN\n" +
           (asked ? "wait 200\nkey down RETURN\nkey up RETURN\n" : "") + then);
    ASSERT_TRUE(runFor(3000));
  }
  // A song with a two-second sound of its own from a folder outside the
  // installation, saved at `path` with its samples inside.
  std::filesystem::path savedCarrying(const testsupport::TempDir& outside, const std::string& soundName,
                                      const std::string& path, bool recording = false) {
    const std::filesystem::path sound = outside.path() / soundName;
    EXPECT_TRUE(testsupport::wave::writeSine(sound, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 44100 * 2));
    started(recording);
    EXPECT_TRUE(runFor(300));
    addClip(4, sound);
    saveEmbedding(path, "wait 500\n");
    return sound;
  }
  // A two-minute sound from outside the installation, started on the demo
  // song with a clip of it: long enough for its save or open to show progress.
  std::filesystem::path withLongSound(const testsupport::TempDir& outside, const std::string& name) {
    const std::filesystem::path sound = outside.path() / name;
    EXPECT_TRUE(testsupport::wave::writeSine(sound, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 44100 * 120));
    started(false);
    EXPECT_TRUE(runFor(300));
    return sound;
  }
  // "Save mix..." open, its switch for the samples inside ticked (or not).
  void openSaveWithSamplesInside(bool inside = true) {
    menuEntry(2);
    const plat::gui::Hwnd box = dialog("MA_UNIDLG_SAVEMIX", "Save mix");
    ASSERT_NE(box, 0u);
    if (arranger().saveImports != inside) {
      const plat::Rect r = plat::gui::ws().windowRect(box);
      script("click " + at({r.left + 100 + 10 + 8, r.top + 290 + 60 + 10}) + "\nwait 100\n");
      ASSERT_TRUE(runFor(200));
      ASSERT_EQ(arranger().saveImports, inside) << "the switch for embedding samples";
    }
  }
  // Every name and folder the song carries, and the name shown.
  using Names = std::vector<std::string>;
  Names names() {
    const AppState& s = main->state();
    Names out{s.CurrentMixPath, s.LastMixPath, s.MixFolder, s.MixTitle, s.MixAuthor, nameShown()};
    out.insert(out.end(), s.RecentMixes.begin(), s.RecentMixes.end());
    return out;
  }
  void answerNotice() {
    script("key down RETURN\nkey up RETURN\nwait 100\n");
    ASSERT_TRUE(runFor(300));
  }
  // The start song's mix file in its parts.
  mixfile::Parts startMix() {
    mixfile::Parts parts;
    EXPECT_TRUE(mixfile::parse(bytes(host("Mix/start.mix")), parts));
    return parts;
  }
  // The start song's engine data with the song of `d`, what followed the song kept.
  std::string withSong(const ae::MixDocument& d) {
    const std::string engine = startMix().engine;
    return ae::serializeMix(d) + engine.substr(ae::mixSectionSize(engine));
  }
  // A mix in the mix folder: the start song's file with other engine data.
  void writeMix(const std::string& name, const std::string& engine) {
    mixfile::Parts p = startMix();
    p.engine = engine;
    ASSERT_TRUE(plat::files::writeAll("C:\\Quelbo\\Mix\\" + name, mixfile::compose(p)));
  }
  // A mix in the mix folder: the start song's file, its head's tempo written as `tempo`.
  void writeMixWithTempo(const std::string& name, const std::string& tempo) {
    mixfile::Parts p = startMix();
    MCPersistanceMaster2 head;
    head.SetPersistanceString(5, plat::text::fromCodePage(p.groups[0]));
    head.SetPersistantValue(5, "maPitch", tempo);
    p.groups[0] = plat::text::toCodePage(head.GetPersistanceString(5));
    ASSERT_TRUE(plat::files::writeAll("C:\\Quelbo\\Mix\\" + name, mixfile::compose(p)));
  }
  // The tempo the Tempo control and its number show, and the one the song plays at.
  struct Tempos {
    double control = 0.0;
    std::string number;
    double played = 0.0;
  };
  Tempos tempos() {
    return {skin().GetScrollerValue_dbl(skin().GetElementIndex("MA_PITCH_SCROLL")), textShown("MA_PITCH_TEXT"),
            ae::detail::state().transport.pitch * main->state().BpmBase};
  }
  static std::vector<std::pair<int32_t, double>> placed(const std::vector<ae::Clip>& list) {
    std::vector<std::pair<int32_t, double>> out;
    for (const ae::Clip& c : list) out.emplace_back(c.track, c.pos);
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(MixFiles, SaveUnderANewNameStartAnewOpenAgainAndSaveTheSameBytes) {
  started(false);
  ASSERT_TRUE(runFor(300));
  addClip(4);
  const std::vector<ae::Clip> changed = clips();

  // Save as: the dialog proposes the current mix, the typed name replaces it.
  menuEntry(2);
  ASSERT_NE(dialog("MA_UNIDLG_SAVEMIX", "Save mix"), 0u) << "the save dialog did not open";
  EXPECT_TRUE(skin().SurfaceLocked) << "the scenes wait while the dialog is up";
  typeName("my song");
  EXPECT_EQ(dialog("MA_UNIDLG_SAVEMIX", "Save mix"), 0u);
  ASSERT_TRUE(std::filesystem::exists(host("Mix/my song.mix")));
  // The song's title and author go with it under the new name.
  EXPECT_EQ(main->services().mix.ReadTitel("C:\\Quelbo\\Mix\\my song.mix"), "Demo Song");
  EXPECT_EQ(main->services().mix.ReadAutor("C:\\Quelbo\\Mix\\my song.mix"),
            main->services().mix.ReadAutor("C:\\Quelbo\\Mix\\start.mix"));
  EXPECT_EQ(main->state().CurrentMixPath, "C:\\Quelbo\\Mix\\my song.mix");
  EXPECT_EQ(main->state().DisplayTexts[1].NameText, "my song.mix");
  EXPECT_EQ(nameShown(), "my song.mix");
  EXPECT_FALSE(skin().SurfaceLocked);
  const std::string saved = bytes(host("Mix/my song.mix"));

  // Another change, then a new mix: the discard question, answered yes.
  addClip(6);
  menuEntry(7);
  ASSERT_TRUE(noticeShown()) << "no discard question";
  script("key down RETURN\nkey up RETURN\nwait 100\n");
  ASSERT_TRUE(runFor(300));
  EXPECT_TRUE(clips().empty());
  EXPECT_EQ(main->state().CurrentMixPath, "C:\\Quelbo\\Mix\\new.mix");
  // A new song is no one's yet: it is not saved under the last one's title and author.
  EXPECT_EQ(main->state().MixTitle, "");
  EXPECT_EQ(main->state().MixAuthor, "");

  // Open the saved mix: the clips come back.
  menuEntry(1);
  ASSERT_NE(dialog("MA_UNIDLG_LOADMIX", "Load mix"), 0u) << "the load dialog did not open";
  typeName("my song.mix");
  ASSERT_TRUE(runFor(200));
  EXPECT_EQ(placed(clips()), placed(changed));
  EXPECT_EQ(main->state().CurrentMixPath, "C:\\Quelbo\\Mix\\my song.mix");
  EXPECT_EQ(nameShown(), "my song.mix");

  // Saved again under its own name: the same bytes.
  menuEntry(2);
  ASSERT_NE(dialog("MA_UNIDLG_SAVEMIX", "Save mix"), 0u);
  script("key down RETURN\nkey up RETURN\nwait 100\n");
  ASSERT_TRUE(runFor(400));
  EXPECT_EQ(bytes(host("Mix/my song.mix")), saved);
}

// The File menu is on every scene, and the display is one for all: a song
// started anew or saved under another name from under a scene that shows a
// name of its own (a take's, the voice text's) leaves that name there, and
// the song's new name comes with the arrangement.
TEST_F(MixFiles, TheSongsNewNameWaitsForTheArrangementWhereAnotherSceneShowsItsOwn) {
  started(false);
  ASSERT_TRUE(runFor(300));
  struct Door {
    const char* name;
    int row;
    // The name typed into its dialog; empty: none.
    const char* typed;
  };
  const Door doors[] = {{"New mix", 1, ""}, {"Save mix as", 4, "named elsewhere"}};
  struct Scene {
    const char* name;
    bool showsSong;
  };
  const Scene scenes[] = {
      {"RECORDINGSTUDIO", false}, {"VOICEGENERATOR", false}, {"NOISEGENERATOR", true}, {"MAIN", true}};
  int n = 0;
  for (const Door& door : doors) {
    for (const Scene& scene : scenes) {
      SCOPED_TRACE(std::string(door.name) + " under " + scene.name);
      // Each try starts from a song of a name of its own, saved under the arrangement.
      const std::string mark = " " + std::to_string(++n);
      showScene("MAIN");
      fileMenu(4, "before" + mark);
      ASSERT_EQ(nameShown(), "before" + mark + ".mix");
      const std::string songName = *door.typed == '\0' ? "new.mix" : door.typed + mark + ".mix";
      showScene(scene.name);
      const std::string before = nameShown();
      if (!scene.showsSong) ASSERT_NE(before, songName);
      fileMenu(door.row, *door.typed == '\0' ? "" : door.typed + mark);
      if (noticeShown()) {
        script("key down RETURN\nkey up RETURN\nwait 100\n");
        ASSERT_TRUE(runFor(300));
      }
      ASSERT_EQ(main->state().CurrentMixPath, "C:\\Quelbo\\Mix\\" + songName);
      EXPECT_EQ(nameShown(), scene.showsSong ? songName : before);
      showScene("MAIN");
      EXPECT_EQ(nameShown(), songName);
      showScene(scene.name);
      EXPECT_EQ(nameShown(), scene.showsSong ? songName : before);
    }
  }
}

TEST_F(MixFiles, ExportWritesTheSongsSoundIntoAWaveFileOfItsLength) {
  started(false);
  ASSERT_TRUE(runFor(300));
  menuEntry(3);
  ASSERT_NE(dialog("MA_UNIDLG_WAVEXPORT", "Export song as WAV"), 0u) << "the export dialog did not open";
  typeName("export");
  const std::filesystem::path wav = host("MIXWAVES/export.wav");
  ASSERT_TRUE(std::filesystem::exists(wav));
  EXPECT_FALSE(noticeShown()) << "the note is taken away when the file is written";

  SF_INFO info{};
  SNDFILE* f = sf_open(wav.c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr);
  std::vector<float> samples(static_cast<std::size_t>(info.frames * info.channels));
  sf_readf_float(f, samples.data(), info.frames);
  sf_close(f);
  EXPECT_EQ(info.samplerate, 44100);
  // Eight bars at the base tempo, 75600 frames a bar.
  EXPECT_EQ(info.frames, 8 * 75600);
  const float loudest = samples.empty() ? 0.0f : *std::max_element(samples.begin(), samples.end());
  EXPECT_GT(loudest, 0.05f) << "the clips' sound, not silence";
}

// A long song's export shows its progress, and its Cancel leaves the file
// of that name as it was, with nothing half-written beside it and nothing
// said; the next export writes the whole song. Again on the next day's start.
TEST_F(MixFiles, ALongExportShowsItsProgressAndCancelKeepsTheOldFile) {
  ae::MixDocument doc;
  ASSERT_TRUE(ae::parseMix(startMix().engine, doc));
  // The eight bars three times over: long enough to pass the half second.
  const std::vector<ae::Clip> once = doc.song.clips;
  for (int copy = 1; copy < 3; ++copy)
    for (ae::Clip c : once) {
      c.pos += copy * 32.0;
      doc.song.clips.push_back(c);
    }
  writeMix("long song.mix", withSong(doc));
  started(false);
  ASSERT_TRUE(runFor(300));
  menuEntry(1);
  typeName("long song.mix");
  ASSERT_EQ(proxy().R_GetMixLength(), 24);
  // At the foot of the note that says the song is being written.
  const plat::Point cancel =
      progressCancelButton(static_cast<plat::gui::Hwnd>(skin().GetSceneWindowHwnd(skin().GetSceneIndex("DIALOGBOX"))));
  const std::string old = "an older export, kept when the new one is stopped";
  const auto folderListing = [&] { return namesIn(host("MIXWAVES")); };
  const auto exportTwice = [&](const std::string& name) {
    const std::filesystem::path wav = host("MIXWAVES/" + name + ".wav");
    const VerlaufForm& window = main->services().windows.progressWindow();
    ASSERT_TRUE(plat::files::writeAll(plat::files::toWindows(wav), old));
    const std::vector<std::string> before = folderListing();
    menuEntry(3);
    ASSERT_NE(dialog("MA_UNIDLG_WAVEXPORT", "Export song as WAV"), 0u);
    // The file of that name is replaced only when the person says Yes.
    script("type " + name +
           "\nkey down RETURN\nkey up RETURN\nwait 200\nkey down RETURN\nkey up RETURN\nwait 600\nclick " +
           pointText(cancel) + "\nwait 300\n");
    ASSERT_TRUE(runFor(1500));
    EXPECT_TRUE(window.CancelClick) << "the progress window was not there to cancel";
    EXPECT_GT(window.awert, 0.05) << "the bar did not move";
    EXPECT_FALSE(window.loaded());
    EXPECT_TRUE(bytes(wav) == old) << "a stopped export replaced the file";
    EXPECT_EQ(folderListing(), before) << "a stopped export left a file behind";
    EXPECT_FALSE(noticeShown()) << "a stopped export is no failure to tell of";

    menuEntry(3);
    ASSERT_NE(dialog("MA_UNIDLG_WAVEXPORT", "Export song as WAV"), 0u);
    script("type " + name + "\nkey down RETURN\nkey up RETURN\nwait 200\nkey down RETURN\nkey up RETURN\nwait 1400\n");
    ASSERT_TRUE(runFor(2000));
    EXPECT_FALSE(window.CancelClick);
    EXPECT_FALSE(window.loaded()) << "the window went with the end of the export";
    EXPECT_FALSE(noticeShown());
    SF_INFO info{};
    SNDFILE* f = sf_open(wav.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr) << "the whole song was not written";
    sf_close(f);
    EXPECT_EQ(info.frames, 24 * 75600);
    EXPECT_EQ(folderListing(), before);
  };
  const std::string arabic = "أغنية طويلة جدا مع اسم طويل للتصدير إلى ملف صوتي";
  const std::string japanese = "とても長い曲の書き出し 名前も長いファイル mit Umlauten äöü";
  exportTwice(arabic);
  restart();
  ASSERT_EQ(proxy().R_GetMixLength(), 24) << "the long song is the start song of the next day";
  exportTwice(japanese);
}

// A mix that embeds a long sample is saved under the progress window: its
// Cancel leaves the file of that name as it was, with nothing beside it and
// nothing said, and the next save writes the mix whole with the sample in it.
// Again on the next day's start, under other names.
TEST_F(MixFiles, ALongSaveShowsItsProgressAndCancelKeepsTheOldFile) {
  testsupport::TempDir outside;
  const std::filesystem::path sound = outside.path() / "Eine lange Aufnahme 長い録音.wav";
  ASSERT_TRUE(testsupport::wave::writeSine(sound, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 44100 * 120));
  std::filesystem::create_directories(host("Mixe"));
  started(false);
  ASSERT_TRUE(runFor(300));
  const std::size_t clipsBefore = clips().size();
  addClip(4, sound);
  ASSERT_EQ(clips().size(), clipsBefore + 1) << "the long sound did not become a clip";
  const plat::Point cancel = progressCancelButton();
  const std::string old = "an older mix, kept when the new save is stopped";
  const auto listing = [&] { return namesIn(host("Mixe")); };
  const auto saveTwice = [&](const std::string& name) {
    const std::string path = "C:\\Quelbo\\Mixe\\" + name + ".mix";
    const std::filesystem::path file = host("Mixe/" + name + ".mix");
    const VerlaufForm& window = main->services().windows.progressWindow();
    ASSERT_TRUE(plat::files::writeAll(path, old));
    const std::vector<std::string> before = listing();
    saveEmbedding(path, "wait 600\nclick " + at(cancel) + "\nwait 300\n");
    EXPECT_TRUE(window.CancelClick) << "the progress window was not there to cancel";
    EXPECT_GT(window.awert, 0.05) << "the bar did not move";
    EXPECT_FALSE(window.loaded());
    EXPECT_TRUE(bytes(file) == old) << "a stopped save replaced the file";
    EXPECT_EQ(listing(), before) << "a stopped save left a file behind";
    EXPECT_FALSE(noticeShown()) << "a stopped save is no failure to tell of";
    EXPECT_NE(main->state().CurrentMixPath, path) << "the song took the name of a mix not saved";

    saveEmbedding(path, "wait 2500\n");
    EXPECT_FALSE(window.CancelClick);
    EXPECT_FALSE(window.loaded()) << "the window went with the end of the save";
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(main->state().CurrentMixPath, path);
    mixfile::Parts parts;
    ASSERT_TRUE(mixfile::parse(bytes(file), parts)) << "the mix was not written whole";
    EXPECT_LT(plat::media::waveSectionStart(parts.engine), parts.engine.size()) << "no samples embedded";
    EXPECT_GT(parts.engine.size(), std::size_t(44100) * 120 * 4) << "the long sample is not in the mix";
    EXPECT_EQ(listing(), before);
  };
  saveTwice("أغنية طويلة جدا مع تسجيل طويل محفوظ");
  restart();
  saveTwice("とても長い曲 mit einer langen Aufnahme und Umlauten äöü");
}

// A long sample whose file another program wrote again at 48 kHz since it
// was laid goes into the mix brought to 44.1 kHz a piece at a time, under
// the progress window, with no more memory than its sound.
TEST_F(MixFiles, ALongSampleAtAnotherRateIsBroughtToTheMixsRateWhileTheMixIsWritten) {
  testsupport::TempDir outside;
  const std::filesystem::path sound = withLongSound(outside, "Aufnahme in 48 kHz.wav");
  addClip(4, sound);
  ASSERT_TRUE(testsupport::wave::writeLongSine16(sound, 120, 48000));
  const std::string path = "C:\\Quelbo\\Mix\\in 48 kHz.mix";
  saveEmbedding(path, "wait 2500\n");
  EXPECT_FALSE(noticeShown());
  EXPECT_EQ(main->state().CurrentMixPath, path);
  mixfile::Parts parts;
  ASSERT_TRUE(mixfile::parse(bytes(plat::files::toHost(path)), parts)) << "the mix was not written whole";
  EXPECT_LT(plat::media::waveSectionStart(parts.engine), parts.engine.size()) << "no samples embedded";
  EXPECT_GT(parts.engine.size(), std::size_t(44100) * 120 * 4) << "the long sample is not in the mix";
  EXPECT_LT(parts.engine.size(), std::size_t(48000) * 120 * 4) << "the long sample is not at 44.1 kHz";
}

// A close request while a long save is written (the desktop's close, the
// end of a session) lets the save finish: the mix is whole, with its sample
// in it, and the program ends after it without asking about changes that
// are saved now.
TEST_F(MixFiles, AClosingRequestDuringALongSaveLetsItFinishFirst) {
  testsupport::TempDir outside;
  addClip(4, withLongSound(outside, "Eine lange Aufnahme.wav"));
  const std::string path =
      "C:\\Quelbo\\Mix\\\xD0\xB7\xD0\xB0\xD0\xBA\xD1\x80\xD1\x8B\xD1\x82\xD1\x8C while it is saved.mix";
  ASSERT_TRUE(plat::files::writeAll(path, "an older mix"));
  openSaveWithSamplesInside();
  // Yes, the older mix may be replaced; then the close request.
  script("type " + path +
         "\nkey down RETURN\nkey up RETURN\nwait 200\nkey down RETURN\nkey up RETURN\nwait 600\nquit\n");
  EXPECT_FALSE(runFor(10000)) << "the program did not end after the save";
  mixfile::Parts parts;
  ASSERT_TRUE(mixfile::parse(bytes(plat::files::toHost(path)), parts)) << "the save was dropped";
  EXPECT_GT(parts.engine.size(), std::size_t(44100) * 120 * 4) << "the long sample is not in the mix";
}

// A mix saved with its own samples in it opens where their files are gone
// (another machine, a cleaned disk): each sample comes out into the folder
// for them, enters the pool and plays in its clips. Opened again, and on the
// next day's start, the samples come out once.
TEST_F(MixFiles, AMixWithItsSamplesInItOpensWhereTheirFilesAreGone) {
  testsupport::TempDir outside;
  const std::string stem = "ドラム ループ mit einem langen Namen طبلة";
  const std::filesystem::path sound = outside.path() / (stem + ".wav");
  ASSERT_TRUE(testsupport::wave::writeSine(sound, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 44100 * 2));
  started(false);
  ASSERT_TRUE(runFor(300));
  addClip(4, sound);
  const std::vector<ae::Clip> song = clips();
  const std::string path = "C:\\Quelbo\\Mix\\mitgenommen.mix";
  saveEmbedding(path, "wait 500\n");
  ASSERT_EQ(main->state().CurrentMixPath, path);
  std::filesystem::remove(sound);
  const std::string extracted = "C:\\Quelbo\\MIXWAVES\\" + stem + ".wav";
  std::vector<std::string> samplesFolder = namesIn(host("MIXWAVES"));
  samplesFolder.push_back(stem + ".wav");
  std::sort(samplesFolder.begin(), samplesFolder.end());
  const auto openIt = [&] {
    menuEntry(1);
    ASSERT_NE(dialog("MA_UNIDLG_LOADMIX", "Load mix"), 0u);
    typeName(path);
    ASSERT_TRUE(runFor(300));
    const std::vector<ae::Clip> now = clips();
    EXPECT_EQ(placed(now), placed(song));
    const auto own =
        std::find_if(now.begin(), now.end(), [&](const ae::Clip& c) { return c.sound.name.find("ドラム") == 0; });
    ASSERT_NE(own, now.end());
    EXPECT_TRUE(plat::text::equalsNoCase(own->sound.file, extracted)) << own->sound.file;
    const SampleCatalogue& catalogue = main->features().find<qb_SamplePool>()->samples.catalogue;
    const SampleRecord* r = catalogue.record(catalogue.find(own->sound.name));
    ASSERT_NE(r, nullptr) << "the sample is not in the pool";
    EXPECT_TRUE(plat::text::equalsNoCase(r->file.view(), extracted)) << r->file.str();
    EXPECT_EQ(namesIn(host("MIXWAVES")), samplesFolder) << "one copy of the sample";
    EXPECT_FALSE(noticeShown());
  };
  openIt();
  openIt();
  restart();
  openIt();
}

// A drum pad's own sound goes inside a mix that carries its samples, as a
// clip's does: the mix opened on another computer, where the sound's file
// is not and the pool never had it, gives the pad the copy taken out.
TEST_F(MixFiles, APadsOwnSoundTravelsInsideTheMixToAnotherComputer) {
  testsupport::TempDir outside;
  const std::string stem = "\xD8\xB7\xD8\xA8\xD9\x84 \xE9\xBC\x93 pad";
  const std::filesystem::path sound = outside.path() / (stem + ".wav");
  ASSERT_TRUE(testsupport::wave::writeSine(sound, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 44100 / 2));
  // The other computer's pool: the installation's before the sound was given to the pad.
  const std::filesystem::path catalogue = host("Morvel4/QSB/Morvel40.inf");
  const std::string otherPool = bytes(catalogue);
  started(false);
  ASSERT_TRUE(runFor(300));
  dropOnScene("MA_GROOVEGENERATOR", "DP_PAD07", sound);
  const auto padFile = [] { return ae::detail::state().generators.pads[6].sound.file; };
  ASSERT_TRUE(plat::text::endsWithNoCase(padFile(), stem + ".wav")) << padFile();
  script("click " + at(centreOf("MA_MAIN")) + "\nwait 400\n");
  ASSERT_TRUE(runFor(600));
  const std::string path = "C:\\Quelbo\\Mix\\mit Trommel.mix";
  saveEmbedding(path, "wait 500\n");
  ASSERT_EQ(main->state().CurrentMixPath, path);

  ended();
  std::filesystem::remove(sound);
  ASSERT_TRUE(plat::files::writeAll(plat::files::toWindows(catalogue), otherPool));
  plat::audioengine::resetForTests();
  started(false);
  ASSERT_TRUE(runFor(300));
  menuEntry(1);
  ASSERT_NE(dialog("MA_UNIDLG_LOADMIX", "Load mix"), 0u);
  typeName(path);
  ASSERT_TRUE(runFor(300));
  const std::string extracted = "C:\\Quelbo\\MIXWAVES\\" + stem + ".wav";
  EXPECT_TRUE(plat::files::fileExists(extracted)) << "no copy was taken out";
  EXPECT_TRUE(plat::text::equalsNoCase(padFile(), extracted)) << "pad 7 plays " << padFile();
  EXPECT_FALSE(noticeShown());
}

// A pad plays its sound under the name the pool gives it now: renamed in the
// pool, or taken out of a mix under a new name because the pool still lists
// the gone file under the old one. Each way, the pad, its label and the
// engine's pad follow the new name, and a mix saved then carries the pad's sound.
TEST_F(MixFiles, APadFollowsItsSoundsNewName) {
  struct Door {
    const char* what;
    // The name the pad's sound has after the door, given the name it had.
    std::function<std::string(const std::filesystem::path& sound, const std::string& name)> pass;
  };
  const std::string path = "C:\\Quelbo\\Mix\\Trommel umbenannt.mix";
  const std::vector<Door> doors = {
      {"renamed in the pool",
       [&](const std::filesystem::path&, const std::string& name) {
         const std::string renamed = "\xF0\x9F\xA5\x81 Pauke \xD8\xB7\xD8\xA8\xD9\x84";
         EXPECT_EQ(main->features().find<qb_SamplePool>()->samples.RenameSample(name, renamed), renamed);
         return renamed;
       }},
      {"taken out of the mix under a new name",
       [&](const std::filesystem::path& sound, const std::string& name) {
         saveEmbedding(path, "wait 500\n");
         EXPECT_EQ(main->state().CurrentMixPath, path);
         std::filesystem::remove(sound);
         menuEntry(1);
         EXPECT_NE(dialog("MA_UNIDLG_LOADMIX", "Load mix"), 0u);
         typeName(path);
         EXPECT_TRUE(runFor(300));
         return name + " (1)";
       }},
  };
  const auto padSound = [] { return ae::detail::state().generators.pads[6].sound; };
  const auto synthSound = [] { return ae::detail::state().generators.hyper.sound; };
  for (const Door& door : doors) {
    SCOPED_TRACE(door.what);
    testsupport::TempDir outside;
    const std::string stem = "\xE9\xBC\x93 pad";
    const std::filesystem::path sound = outside.path() / (stem + ".wav");
    ASSERT_TRUE(testsupport::wave::writeSine(sound, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 44100 / 2));
    const std::string name = startedWithPadSound(sound);
    ASSERT_FALSE(name.empty());
    // The same sound is the hyper generator's.
    dropOnScene("MA_HYPERGENERATOR", "HG_MATRIX", sound);
    ASSERT_EQ(synthSound().name, name);
    script("click " + at(centreOf("MA_MAIN")) + "\nwait 400\n");
    ASSERT_TRUE(runFor(600));

    const std::string renamed = door.pass(sound, name);
    ASSERT_FALSE(noticeShown());
    EXPECT_TRUE(plat::text::equalsNoCase(padSound().name, renamed)) << "pad 7 plays " << padSound().name;
    EXPECT_TRUE(plat::files::fileExists(padSound().file)) << "pad 7 plays the gone " << padSound().file;
    EXPECT_TRUE(plat::text::equalsNoCase(main->features().find<qb_DrumPads>()->pad(7)->name, renamed));
    EXPECT_EQ(textShown("DM_SAMPLENAME07_TEXT"), plat::text::toUpper(renamed));
    EXPECT_TRUE(plat::text::equalsNoCase(synthSound().name, renamed)) << "the generator plays " << synthSound().name;
    EXPECT_TRUE(plat::files::fileExists(synthSound().file)) << "the generator plays the gone " << synthSound().file;
    EXPECT_EQ(main->app().persistenceMaster->GetPersistantValue("hgSamName", 2), renamed)
        << "the next start asks for the old name";

    // Saved again with its samples inside, the mix carries the pad's sound under its new name.
    saveEmbedding(path, "wait 500\n");
    ASSERT_FALSE(noticeShown());
    mixfile::Parts parts;
    ASSERT_TRUE(mixfile::parse(bytes(host("Mix/Trommel umbenannt.mix")), parts));
    EXPECT_NE(parts.groups[0].find(plat::text::toCodePage(renamed)), std::string::npos)
        << "the pad's sound is not listed";
    ended();
    plat::audioengine::resetForTests();
    std::filesystem::remove(host("Mix/Trommel umbenannt.mix"));
  }
}

// Every holder of a sample follows what the pool does with it. Deleted in
// the pool, the sound is played, shown and saved nowhere: its pre-listening
// stops, the clips go, the pad falls silent and empty, the bass generator
// goes back to its default, and a mix saved with its samples inside names
// it nowhere, with nothing to tell. Renamed or moved to another category, each
// holder plays it on, and the hyper generator's display names it at the bar
// it was given at, though another sound was given at a later bar.
TEST_F(MixFiles, EveryHolderOfASampleFollowsWhatThePoolDoesWithIt) {
  struct Way {
    const char* what;
    // The name the sound goes by after the way, given the name it had and
    // its file; "" when it is gone.
    std::function<std::string(const std::string& name, const std::filesystem::path& sound)> pass;
  };
  const auto samples = [&]() -> allSamples& { return main->features().find<qb_SamplePool>()->samples; };
  const auto pool = [&] {
    script("click " + at(centreOf("MA_SAMPLEPOOL")) + "\nwait 400\n");
    EXPECT_TRUE(runFor(600));
  };
  const std::vector<Way> ways = {
      {"deleted in the pool while it is pre-listened",
       [&](const std::string& name, const std::filesystem::path& sound) {
         // The file dropped on the open pool is its sample, shown selected;
         // a click on it pre-listens it; Delete and Yes delete it.
         pool();
         script("drop " + at(centreOf("SP_SAMPLE_WINDOW")) + " " + sound.string() + "\nwait 300\n");
         EXPECT_TRUE(runFor(600));
         samples().PreviewSample(name);
         EXPECT_TRUE(main->services().poolPlayer.isPlaying);
         script("key down DELETE\nkey up DELETE\nwait 300\nkey down RETURN\nkey up RETURN\nwait 300\n");
         EXPECT_TRUE(runFor(900));
         EXPECT_EQ(samples().catalogue.find(name), 0) << "the sample was not deleted";
         EXPECT_FALSE(main->services().poolPlayer.isPlaying) << "the deleted sound is still heard";
         pool();
         return std::string();
       }},
      {"renamed in the pool",
       [&](const std::string& name, const std::filesystem::path&) {
         const std::string renamed = "\xF0\x9F\xA5\x81 Pauke \xD8\xB7\xD8\xA8\xD9\x84 und ein recht langer Name dazu";
         EXPECT_EQ(samples().RenameSample(name, renamed), renamed);
         return renamed;
       }},
      {"moved to another category",
       [&](const std::string& name, const std::filesystem::path&) {
         samples().ChangeSampleGroup(name, 13);
         const SampleCatalogue& catalogue = samples().catalogue;
         EXPECT_EQ(catalogue.record(catalogue.find(name))->group, 13);
         return name;
       }},
  };
  const auto padSound = [] { return ae::detail::state().generators.pads[6].sound; };
  const auto bassSound = [] { return ae::detail::state().generators.bass.sound; };
  const auto hyperShown = [&] {
    script("click " + at(centreOf("MA_HYPERGENERATOR")) + "\nwait 400\n");
    EXPECT_TRUE(runFor(600));
    const std::string shown = nameShown();
    script("click " + at(centreOf("MA_MAIN")) + "\nwait 400\n");
    EXPECT_TRUE(runFor(600));
    return shown;
  };
  const auto named = [](const std::string& text, const std::string& name) {
    return plat::text::findNoCase(text, plat::text::toCodePage(name)) != std::string::npos;
  };
  const std::string path = "C:\\Quelbo\\Mix\\\xD0\x92\xD0\xB5\xD1\x87\xD0\xB5\xD1\x80 \xE5\xA4\x9C.mix";
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    testsupport::TempDir outside;
    const std::filesystem::path sound =
        outside.path() /
        "\xD0\x9D\xD0\xBE\xD1\x87\xD0\xBD\xD0\xBE\xD0\xB9 \xE5\xA4\x9C\xE3\x81\xAE take of a long evening.wav";
    const std::filesystem::path later = outside.path() / "zweiter Klang.wav";
    for (const auto& f : {sound, later})
      ASSERT_TRUE(testsupport::wave::writeSine(f, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 44100 / 2));
    // At the first bar the sound is every holder's; at the song's end the
    // hyper generator is given another.
    const std::string name = startedWithPadSound(sound);
    ASSERT_FALSE(name.empty());
    dropOnScene("MA_HYPERGENERATOR", "HG_MATRIX", sound);
    dropOnScene("MA_BASSGENERATOR", "BG_MATRIX", sound);
    ASSERT_EQ(bassSound().name, name);
    script("click " + at(centreOf("MA_MAIN")) + "\nwait 400\nclick " + at(centreOf("MA_END")) + "\nwait 300\n");
    ASSERT_TRUE(runFor(1000));
    ASSERT_GT(main->state().CurrentBar, 1);
    dropOnScene("MA_HYPERGENERATOR", "HG_MATRIX", later);
    script("click " + at(centreOf("MA_MAIN")) + "\nwait 400\nclick " + at(centreOf("MA_START")) + "\nwait 300\n");
    ASSERT_TRUE(runFor(1000));
    ASSERT_EQ(main->state().CurrentBar, 1);
    addClip(6, sound);
    ASSERT_EQ(hyperShown(), plat::text::toUpper(name)) << "the display names the first bar's sound";

    const std::string now = way.pass(name, sound);
    const std::string gone = now.empty() ? name : "";
    ASSERT_FALSE(noticeShown());
    for (const ae::Clip& c : clips())
      EXPECT_FALSE(!gone.empty() && plat::text::equalsNoCase(c.sound.name, gone)) << "a clip plays the deleted sound";
    EXPECT_TRUE(plat::text::equalsNoCase(padSound().name, now)) << "pad 7 plays " << padSound().name;
    EXPECT_TRUE(plat::text::equalsNoCase(main->features().find<qb_DrumPads>()->pad(7)->name, now));
    EXPECT_EQ(textShown("DM_SAMPLENAME07_TEXT"), plat::text::toUpper(now));
    // Gone, the bass generator plays its default sound (here its own voice: the demo pool lacks "bass 001").
    const std::string bassPlays = now.empty() ? ae::detail::state().generators.bass.defaultSound.name : now;
    const std::string bassNow = now.empty() ? "bass 001" : now;
    EXPECT_TRUE(plat::text::equalsNoCase(bassSound().name, bassPlays))
        << "the bass generator plays " << bassSound().name;
    EXPECT_TRUE(plat::text::equalsNoCase(main->app().persistenceMaster->GetPersistantValue("bgSamName", 2), bassNow))
        << "the next start asks for " << main->app().persistenceMaster->GetPersistantValue("bgSamName", 2);
    if (!now.empty()) {
      EXPECT_EQ(hyperShown(), plat::text::toUpper(now)) << "the display at the first bar";
    }

    // Saved with its samples inside, the mix carries what the holders hold: nothing of a deleted sound.
    saveEmbedding(path, "wait 500\n");
    ASSERT_FALSE(noticeShown());
    ASSERT_EQ(main->state().CurrentMixPath, path);
    mixfile::Parts parts;
    ASSERT_TRUE(mixfile::parse(bytes(host("Mix/\xD0\x92\xD0\xB5\xD1\x87\xD0\xB5\xD1\x80 \xE5\xA4\x9C.mix")), parts));
    const std::string settings = parts.groups[0] + parts.groups[1] + parts.groups[2];
    if (gone.empty()) {
      EXPECT_TRUE(named(parts.groups[0], now)) << "the mix does not carry the sound";
    } else {
      EXPECT_FALSE(named(settings, gone)) << "the mix names the deleted sound";
    }
    ended();
    plat::audioengine::resetForTests();
    std::filesystem::remove(host("Mix/\xD0\x92\xD0\xB5\xD1\x87\xD0\xB5\xD1\x80 \xE5\xA4\x9C.mix"));
  }
}

// A mix that carries a long sample whose file has gone is opened under the
// progress window while the sample is taken out: Cancel gives the open up,
// the song before kept under its own name and nothing said; opened to its
// end, the song is the mix's.
TEST_F(MixFiles, CancelWhileAMixWithALongSampleInsideOpensKeepsTheSongBefore) {
  testsupport::TempDir outside;
  const std::filesystem::path sound = withLongSound(outside, "Eine lange Aufnahme zum Mitnehmen.wav");
  const std::vector<ae::Clip> startSong = clips();
  addClip(4, sound);
  const std::vector<ae::Clip> song = clips();
  const std::string path = "C:\\Quelbo\\Mix\\lang mitgenommen.mix";
  const std::string start = "C:\\Quelbo\\Mix\\start.mix";
  saveEmbedding(path, "wait 2500\n");
  ASSERT_EQ(main->state().CurrentMixPath, path);
  std::filesystem::remove(sound);
  const plat::Point cancel = progressCancelButton();
  const VerlaufForm& window = main->services().windows.progressWindow();
  const auto open = [&](const std::string& mix, const std::string& then) {
    menuEntry(1);
    ASSERT_NE(dialog("MA_UNIDLG_LOADMIX", "Load mix"), 0u);
    script("type " + mix + "\nkey down RETURN\nkey up RETURN\n" + then);
    ASSERT_TRUE(runFor(3000));
  };
  open(start, "wait 500\n");
  ASSERT_EQ(placed(clips()), placed(startSong)) << "the start song did not open";

  open(path, "wait 600\nclick " + at(cancel) + "\nwait 300\n");
  EXPECT_TRUE(window.CancelClick) << "the progress window was not there to cancel";
  EXPECT_GT(window.awert, 0.05) << "the bar did not move";
  EXPECT_FALSE(window.loaded());
  EXPECT_EQ(placed(clips()), placed(startSong)) << "a given-up open changed the song";
  EXPECT_EQ(main->state().CurrentMixPath, start);
  EXPECT_EQ(nameShown(), "start.mix");
  EXPECT_FALSE(noticeShown()) << "a given-up open is no failure to tell of";

  open(path, "wait 3000\n");
  EXPECT_FALSE(window.loaded()) << "the window went with the end of the open";
  EXPECT_EQ(placed(clips()), placed(song));
  EXPECT_EQ(main->state().CurrentMixPath, path);
  EXPECT_FALSE(noticeShown());
}

// A mix saved with its samples inside carries them at every later save:
// the switch comes back with the mix after a restart, for the File menu's
// Save and for "Save mix..." with Enter alike.
TEST_F(MixFiles, AMixThatCarriesItsSamplesKeepsCarryingThemWhenSavedAgain) {
  testsupport::TempDir outside;
  const std::string path = "C:\\Quelbo\\Mix\\mit Proben.mix";
  savedCarrying(outside, "Probe mit einem langen Namen \xE6\x9B\xB2.wav", path);
  const auto carries = [&] {
    mixfile::Parts parts;
    return mixfile::parse(bytes(plat::files::toHost(path)), parts) &&
           plat::media::waveSectionStart(parts.engine) < parts.engine.size();
  };
  ASSERT_TRUE(carries());
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    restart();
    ASSERT_EQ(main->state().CurrentMixPath, path);
    EXPECT_TRUE(arranger().saveImports) << "the switch came back unticked";
    main->features().find<qb_Arranger>()->mainFileMenu.act(3);
    ASSERT_TRUE(runFor(1000));
    EXPECT_TRUE(carries()) << "the File menu's Save left the samples out";
    menuEntry(2);
    ASSERT_NE(dialog("MA_UNIDLG_SAVEMIX", "Save mix"), 0u);
    script("key down RETURN\nkey up RETURN\nwait 500\n");
    ASSERT_TRUE(runFor(1000));
    EXPECT_TRUE(carries()) << "\"Save mix...\" and Enter left the samples out";
  }
}

// A mix that carries its samples is not saved without one whose file has
// gone since (a stick pulled out between two saves): the earlier mix stays
// byte for byte, and the notice names the mix and the sample's file.
TEST_F(MixFiles, AMixToCarryASampleWhoseFileHasGoneIsNotSavedAndSaysWhy) {
  testsupport::TempDir outside;
  const std::string path = "C:\\Quelbo\\Mix\\vom Stick.mix";
  const std::filesystem::path sound = savedCarrying(outside, "vom Stick \xE6\x9B\xB2.wav", path, true);
  const std::string earlier = bytes(plat::files::toHost(path));
  ASSERT_FALSE(earlier.empty());
  std::filesystem::remove(sound);
  const struct {
    const char* save;
    std::function<void()> make;
  } saves[] = {
      {"the File menu's Save",
       [&] {
         arranger().mainFileMenu.act(3);
         ASSERT_TRUE(runFor(1000));
       }},
      {"\"Save mix...\" and Enter",
       [&] {
         menuEntry(2);
         ASSERT_NE(dialog("MA_UNIDLG_SAVEMIX", "Save mix"), 0u);
         script("key down RETURN\nkey up RETURN\nwait 500\n");
         ASSERT_TRUE(runFor(1000));
       }},
  };
  for (const auto& save : saves) {
    SCOPED_TRACE(save.save);
    log.clear();
    save.make();
    EXPECT_TRUE(bytes(plat::files::toHost(path)) == earlier) << "the mix was saved without its sample";
    const Log shown = entries("ShowMessage");
    EXPECT_TRUE(!shown.empty() && shown.back().find("vom Stick.mix") != std::string::npos &&
                shown.back().find(sound.filename().string()) != std::string::npos)
        << (shown.empty() ? std::string("nothing was said") : shown.back());
    answerNotice();
  }
}

// Installed for all users, the program's own folder takes no writes: the
// song is saved into the mix folder all the same, each time, with its
// samples in it or not, and on the next day's start.
TEST_F(MixFiles, AProgramFolderNoOneMayWriteIntoStopsNoSave) {
  started(false);
  ASSERT_TRUE(runFor(300));
  const auto lockProgramFolder = [&] {
    std::filesystem::permissions(host("Morvel4/Program"),
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
  };
  lockProgramFolder();
  const std::string path = "C:\\Quelbo\\Mix\\Alle Nutzer – 全員の曲.mix";
  const auto saveTwice = [&](int bar) {
    for (const bool embedding : {false, true}) {
      addClip(bar + (embedding ? 1 : 0));
      const std::size_t clipsNow = clips().size();
      if (embedding)
        saveEmbedding(path, "wait 500\n");
      else
        fileMenu(4, path);
      EXPECT_FALSE(noticeShown()) << textShown("DB_LABEL2");
      if (noticeShown()) answerNotice();
      EXPECT_EQ(main->state().CurrentMixPath, path);
      mixfile::Parts parts;
      ASSERT_TRUE(mixfile::parse(bytes(host("Mix/Alle Nutzer – 全員の曲.mix")), parts)) << "the mix was not written";
      ae::MixDocument saved;
      ASSERT_TRUE(ae::parseMix(parts.engine, saved));
      EXPECT_EQ(saved.song.clips.size(), clipsNow) << "the mix saved is not the song";
    }
  };
  saveTwice(10);
  // Ended once with its settings written, as the installer's own first start would.
  std::filesystem::permissions(host("Morvel4/Program"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  restart();
  lockProgramFolder();
  saveTwice(14);
}

TEST_F(MixFiles, SavingIntoAReadOnlyFolderKeepsTheOldFileAndSaysSo) {
  std::filesystem::create_directories(host("Locked"));
  ASSERT_TRUE(plat::files::writeAll("C:\\Quelbo\\Locked\\old.mix", "the old mix"));
  ::chmod(host("Locked").c_str(), 0555);
  started(false);
  ASSERT_TRUE(runFor(300));
  addClip(4);
  menuEntry(2);
  ASSERT_NE(dialog("MA_UNIDLG_SAVEMIX", "Save mix"), 0u);
  // The person says yes to replacing the old mix there; the folder refuses it all the same.
  script(
      "type C:\\Quelbo\\Locked\\old.mix\nkey down RETURN\nkey up RETURN\nwait 200\nkey down RETURN\nkey up "
      "RETURN\nwait "
      "100\n");
  ASSERT_TRUE(runFor(600));
  EXPECT_EQ(bytes(host("Locked/old.mix")), "the old mix");
  EXPECT_TRUE(noticeShown()) << "the failure is told";
  EXPECT_EQ(main->state().CurrentMixPath, "C:\\Quelbo\\Mix\\start.mix") << "the mix keeps its own name";
  int32_t canUndo = 0;
  canUndo = proxy().R_MainCanUndo();
  EXPECT_EQ(canUndo, 1) << "the changes are still unsaved";
  answerNotice();

  // Save as from the File menu into the same folder: every name and folder
  // stays as it was, and the next plain Save writes the song's own file.
  const Names before = names();
  fileMenu(4, "C:\\Quelbo\\Locked\\ro test");
  EXPECT_TRUE(noticeShown()) << "the failure is told";
  answerNotice();
  EXPECT_FALSE(std::filesystem::exists(host("Locked/ro test.mix")));
  EXPECT_EQ(names(), before);
  const std::string startBefore = bytes(host("Mix/start.mix"));
  fileMenu(3);
  EXPECT_NE(bytes(host("Mix/start.mix")), startBefore) << "the plain save wrote the song under its own name";
  EXPECT_EQ(bytes(host("Locked/old.mix")), "the old mix");
  EXPECT_EQ(proxy().R_MainCanUndo(), 0) << "saved now";
}

// Mix files on a fresh and on a used installation, each gesture made twice
// in a row on the used one.
class MixFilesOn : public MixFiles, public ::testing::WithParamInterface<Installation> {};
INSTANTIATE_TEST_SUITE_P(Installations, MixFilesOn, ::testing::ValuesIn(kBothInstallations), installationName);

// A long save given up with the progress window's Cancel leaves the keys
// to the scene: the next Ctrl+S asks for the name at once, without a click
// on the scene first. Through the voice generator and the mix save, twice.
TEST_P(MixFilesOn, CtrlSAfterCancelInTheProgressWindowAsksForTheNameAgain) {
  testsupport::TempDir outside;
  const std::filesystem::path longSound = outside.path() / "a long take.wav";
  ASSERT_TRUE(testsupport::wave::writeLongSine16(longSound, 5 * 60));
  startedOn(GetParam(), false);
  ASSERT_TRUE(runFor(300));
  // One step first: the program looks at what the last run left before the
  // test's own hand changes the voice generator's text unseen by any step.
  keys("");
  const plat::Point cancel = progressCancelButton();
  const std::string cancelled = "wait 700\nclick " + at(cancel) + "\nwait 300\n";
  const std::string ctrlS = "key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\nwait 300\n";
  auto& voice = *main->features().find<qB_VoiceGenerator>();
  const auto nameAsked = [&] { return noticeShown(); };
  const struct {
    const char* door;
    std::function<void()> prepare;
    std::function<void()> saveAndCancel;
    std::function<bool()> asked;
  } doors[] = {
      {"the voice generator",
       [&] {
         showScene("VOICEGENERATOR");
         std::string text;
         for (int i = 0; i < 40; ++i) text += "The quick brown fox jumps over the lazy dog. ";
         voice.UpdateText(text);
       },
       [&] {
         script(ctrlS + "key down RETURN\nkey up RETURN\n" + cancelled);
         ASSERT_TRUE(runFor(1500));
         for (int i = 0; i < 100 && voice.isSaving; ++i) ASSERT_TRUE(runFor(100));
       },
       nameAsked},
      {"the mix save",
       [&] {
         showScene("MAIN");
         addClip(4, longSound);
       },
       [&] { saveEmbedding("C:\\Quelbo\\Mix\\long song.mix", cancelled); },
       [&] { return dialog("MA_UNIDLG_SAVEMIX", "Save mix") != 0; }},
  };
  const VerlaufForm& window = main->services().windows.progressWindow();
  for (const auto& d : doors) {
    SCOPED_TRACE(d.door);
    d.prepare();
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      d.saveAndCancel();
      ASSERT_TRUE(window.CancelClick) << "the progress window was not there to cancel";
      ASSERT_FALSE(d.asked()) << "a save given up left its dialog";
      script(ctrlS);
      ASSERT_TRUE(runFor(500));
      EXPECT_TRUE(d.asked()) << "Ctrl+S after Cancel did nothing";
      script("key down ESCAPE\nkey up ESCAPE\nwait 200\n");
      ASSERT_TRUE(runFor(400));
    }
  }
}

// A song's own sample whose file went away, while the program ran or
// between two runs (the pool then no longer lists it): the mix, opened at
// the start or from the menu, says so naming it (a name too long for the
// notice cut after whole letters), and a save that is to carry the samples
// inside is refused naming it, the earlier mix kept byte for byte; each
// twice, with a name of a file system's longest in letters of two bytes too.
TEST_P(MixFilesOn, ASampleWhoseFileWentAwayIsNamedAtTheOpeningAndStopsASaveThatCarriesIt) {
  testsupport::TempDir outside;
  std::string longest = "a";
  for (int i = 0; i < 125; ++i) longest += "\xD0\x96";
  longest += ".wav";
  ASSERT_EQ(longest.size(), 255u);
  // 150 letters of one byte and 50 of two: the notice cuts it among the latter.
  std::string cutInNotice(150, 'a');
  for (int i = 0; i < 50; ++i) cutInNotice += "\xD0\x96";
  cutInNotice += ".wav";
  const struct Row {
    const char* when;
    bool betweenRuns;
    std::string name;
  } rows[] = {
      {"while the program runs", false, "vom Stick \xE6\x9B\xB2.wav"},
      {"between two runs", true, "vom Stick \xE6\x9B\xB2.wav"},
      {"between two runs, a name of 255 bytes", true, longest},
      {"while the program runs, a name longer than the notice names", false, cutInNotice},
  };
  startedOn(GetParam(), false);
  ASSERT_TRUE(runFor(300));
  const std::string unreadable = skin().GetKonstante("M_MIX_SAMPLE_UNREADABLE");
  const std::string notFound = skin().GetKonstante("M_MIX_SAMPLES_NOT_FOUND");
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.when);
    // A new song of one clip of the sound, saved without its samples inside.
    menuEntry(7);
    if (noticeShown()) answerNotice();
    ASSERT_TRUE(clips().empty());
    const std::filesystem::path sound = outside.path() / row.name;
    ASSERT_TRUE(testsupport::wave::writeSine(sound, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 44100 * 2));
    addClip(4, sound);
    ASSERT_EQ(clips().size(), 1u);
    const std::string path = "C:\\Quelbo\\Mix\\gone " + std::to_string(++n) + ".mix";
    saveEmbedding(path, "wait 500\n", false);
    const std::string earlier = bytes(plat::files::toHost(path));
    ASSERT_FALSE(earlier.empty());
    const auto told = [&](const std::string& text) {
      ASSERT_TRUE(noticeShown()) << "nothing was said";
      const std::string shown = textShown("DB_LABEL2");
      EXPECT_EQ(shown.rfind(text, 0), 0u) << shown;
      EXPECT_NE(shown.find(row.name), std::string::npos) << shown;
      answerNotice();
    };
    // The sample as the song names it: its file's name without the ending.
    const std::string sample = row.name.substr(0, row.name.size() - 4);
    const auto toldNotFound = [&] {
      ASSERT_TRUE(noticeShown()) << "the opening said nothing";
      const std::string shown = textShown("DB_LABEL2");
      EXPECT_EQ(shown.rfind(notFound, 0), 0u) << shown;
      if (row.name == cutInNotice) {
        const std::string kept = sample.substr(0, 150 + 2 * 10);
        EXPECT_NE(shown.find(kept + "..."), std::string::npos) << "cut after whole letters: " << shown;
        EXPECT_EQ(shown.find(sample), std::string::npos) << shown;
      } else {
        EXPECT_NE(shown.find(sample), std::string::npos) << shown;
      }
      answerNotice();
      EXPECT_FALSE(noticeShown()) << "said twice";
    };
    if (row.betweenRuns) {
      restart(false, [&] { std::filesystem::remove(sound); });
      // The start opens the song again.
      toldNotFound();
    } else {
      std::filesystem::remove(sound);
    }
    repeated(2, [&](int) {
      menuEntry(1);
      typeName(path);
      ASSERT_TRUE(runFor(300));
      toldNotFound();
      ASSERT_EQ(clips().size(), 1u) << "the clip is shown";
      saveEmbedding(path, "wait 500\n");
      EXPECT_TRUE(bytes(plat::files::toHost(path)) == earlier) << "the mix was saved without its sample";
      told(unreadable);
    });
  }
}

// A mix that carries its samples, cut off (a copy broken off, a disk that
// filled up): cut inside one of its samples, it opens with its song and each
// sample before the cut, and names the samples it lost, their clips silent;
// cut inside its song, it is refused whole and the song before stays. Each
// twice.
TEST_P(MixFilesOn, AMixCutShortKeepsItsSongAndItsWholeSamplesAndNamesTheLost) {
  testsupport::TempDir outside;
  startedOn(GetParam(), false);
  ASSERT_TRUE(runFor(300));
  menuEntry(7);
  if (noticeShown()) answerNotice();
  std::vector<std::filesystem::path> sounds;
  for (const char* name : {"eins", "zwei", "drei"}) {
    sounds.push_back(outside.path() / (std::string(name) + ".wav"));
    ASSERT_TRUE(testsupport::wave::writeSine(sounds.back(), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 44100 * 2));
    addClip(4 + 4 * int(sounds.size() - 1), sounds.back());
  }
  ASSERT_EQ(clips().size(), 3u);
  saveEmbedding("C:\\Quelbo\\Mix\\carrying.mix", "wait 500\n");
  const std::string whole = bytes(host("Mix/carrying.mix"));
  for (const auto& sound : sounds) std::filesystem::remove(sound);
  // Each sample's name in the list and where its frames begin.
  const auto le32At = [&](std::size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<unsigned char>(whole[at + std::size_t(i)])) << (8 * i);
    return std::size_t(v);
  };
  const std::size_t section = whole.find("QBWAVES1");
  ASSERT_NE(section, std::string::npos);
  // The pads' own sounds ride along; their files are still there.
  std::vector<std::string> names;
  std::vector<std::size_t> framesAt;
  for (std::size_t at = section + 12; names.size() < le32At(section + 8);) {
    names.push_back(whole.substr(at + 4, le32At(at)));
    at += 4 + le32At(at);
    at += 4 + le32At(at) + 16;
    const std::size_t channels = le32At(at + 4), frames = le32At(at + 8);
    at += 12;
    framesAt.push_back(at);
    at += frames * channels * 2;
  }
  std::vector<std::size_t> ours;  // where the song's three samples are in the list
  for (std::size_t i = 0; i < names.size(); ++i)
    for (const char* stem : {"eins", "zwei", "drei"})
      if (plat::text::toLower(names[i]).rfind(stem, 0) == 0) ours.push_back(i);
  ASSERT_EQ(ours.size(), 3u) << ::testing::PrintToString(names);
  const std::string lost = skin().GetKonstante("M_MIX_SAMPLES_LOST");
  const std::string damaged = skin().GetKonstante("M_MIX_DAMAGED");
  const std::string cutPath = "C:\\Quelbo\\Mix\\cut.mix";
  for (std::size_t k = 0; k <= 3; ++k) {
    SCOPED_TRACE(k < 3 ? "cut inside the samples of " + names[ours[k]] : std::string("cut inside its song"));
    ASSERT_TRUE(plat::files::writeAll(cutPath, whole.substr(0, k < 3 ? framesAt[ours[k]] + 1001 : section - 10)));
    repeated(2, [&](int) {
      const std::string before = main->state().CurrentMixPath;
      fileMenu(2, cutPath);
      ASSERT_TRUE(noticeShown()) << "nothing was said";
      const std::string told = textShown("DB_LABEL2");
      answerNotice();
      EXPECT_FALSE(noticeShown()) << "said twice";
      EXPECT_EQ(clips().size(), 3u) << "the song";
      if (k == 3) {
        EXPECT_EQ(told.rfind(damaged, 0), 0u) << told;
        EXPECT_EQ(main->state().CurrentMixPath, before);
        return;
      }
      EXPECT_EQ(main->state().CurrentMixPath, cutPath);
      EXPECT_EQ(told.rfind(lost, 0), 0u) << told;
      for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(told.find(names[ours[i]]) != std::string::npos, ours[i] >= ours[k])
            << names[ours[i]] << " in: " << told;
    });
  }
}

// A mix that cannot be read is refused whole, by the File menu and by the
// track window's dialog alike, each time: the song keeps its name, title,
// author and recent list, and the next Save writes the song's own file,
// never the damaged one.
TEST_P(MixFilesOn, ARefusedMixChangesNothingAndTheNextSaveLeavesItAlone) {
  std::mt19937 random(41);
  std::string junk(3000, '\0');
  for (char& c : junk) c = static_cast<char>(random() & 0xFF);
  ASSERT_TRUE(plat::files::writeAll("C:\\Quelbo\\Mix\\garbage.mix", junk));
  const std::string start = bytes(host("Mix/start.mix"));
  ASSERT_TRUE(plat::files::writeAll("C:\\Quelbo\\Mix\\cut.mix", start.substr(0, start.size() / 2)));
  const std::string cut = bytes(host("Mix/cut.mix"));
  startedOn(GetParam(), false);
  ASSERT_TRUE(runFor(300));
  const Names before = names();
  const std::string title = main->state().MixTitle;
  ASSERT_FALSE(title.empty()) << "a song of someone's";

  const struct {
    const char* road;
    std::function<void()> open;
  } roads[] = {
      {"File menu, open", [&] { fileMenu(2, "C:\\Quelbo\\Mix\\garbage.mix"); }},
      {"File menu, open a cut mix", [&] { fileMenu(2, "C:\\Quelbo\\Mix\\cut.mix"); }},
      {"track window, load a cut mix",
       [&] {
         menuEntry(1);
         typeName("cut.mix");
       }},
      {"track window, load a damaged mix",
       [&] {
         menuEntry(1);
         typeName("garbage.mix");
       }},
  };
  for (const auto& r : roads) {
    SCOPED_TRACE(r.road);
    repeated(timesOn(GetParam()), [&](int) {
      r.open();
      ASSERT_TRUE(noticeShown()) << "the damage is told";
      answerNotice();
      EXPECT_FALSE(noticeShown());
      EXPECT_EQ(names(), before);
      EXPECT_EQ(main->state().MixTitle, title);
    });
  }

  fileMenu(3);
  EXPECT_EQ(bytes(host("Mix/garbage.mix")), junk);
  EXPECT_EQ(bytes(host("Mix/cut.mix")), cut);
  EXPECT_EQ(main->state().MixTitle, title);
}

// Picked in the load dialog, a damaged file shows no author or title read
// from its junk.
TEST_F(MixFiles, ADamagedMixPickedInTheLoadDialogShowsNoAuthor) {
  std::mt19937 random(41);
  std::string junk(3000, '\0');
  for (char& c : junk) c = static_cast<char>(random() & 0xFF);
  ASSERT_TRUE(plat::files::writeAll("C:\\Quelbo\\Mix\\garbage.mix", junk));
  started(false);
  ASSERT_TRUE(runFor(300));
  menuEntry(1);
  const plat::gui::Hwnd h = dialog("MA_UNIDLG_LOADMIX", "Load mix");
  ASSERT_NE(h, 0u);
  // The list's second row (under "[..]") is the damaged file.
  const plat::Rect r = plat::gui::ws().windowRect(h);
  script("click " + at({r.left + 110, r.top + 62 + 13 + 6}) + "\nwait 100\n");
  ASSERT_TRUE(runFor(200));
  for (const char* line : {"STATIC_LM_AUTHORTEXT", "STATIC_LM_TITLETEXT"}) {
    const skin::Variant v = skin().UniversalBefehl(
        "UB_UNIDialogbefehl",
        {skin::Variant(skin().GetElementIndex("MA_UNIDLG_LOADMIX")), skin::Variant("GETTEXT"), skin::Variant(line)});
    EXPECT_EQ(v.text(), "-") << line;
  }
}

// A mix whose clips lie on tracks the song does not have (500, -3) says so
// when it is loaded; a clip too long for a WAV file makes the export say
// that, not that an old file was kept.
TEST_F(MixFiles, ClipsThatDoNotFitTheSongAreToldOf) {
  ae::MixDocument doc;
  ASSERT_TRUE(ae::parseMix(startMix().engine, doc));
  ASSERT_GE(doc.song.clips.size(), 3u);
  const auto written = [&](const ae::MixDocument& d, const char* name) { writeMix(name, withSong(d)); };
  ae::MixDocument outside = doc;
  outside.song.clips[0].track = 500;
  outside.song.clips[1].track = -3;
  written(outside, "outside.mix");
  ae::MixDocument endless = doc;
  endless.song.clips[0].length = 300000.0;  // beats: a song may be so long, a WAV cannot
  written(endless, "endless.mix");
  started(false);
  ASSERT_TRUE(runFor(300));

  menuEntry(1);
  typeName("outside.mix");
  ASSERT_TRUE(noticeShown()) << "clips left out without a word";
  EXPECT_NE(textShown("DB_LABEL2").find(skin().GetKonstante("M_MIX_CLIPS_LEFT_OUT")), std::string::npos)
      << textShown("DB_LABEL2");
  answerNotice();
  EXPECT_EQ(clips().size(), doc.song.clips.size() - 2);

  menuEntry(1);
  typeName("endless.mix");
  if (noticeShown()) answerNotice();  // the discard question of the song loaded before
  ASSERT_EQ(main->state().CurrentMixPath, "C:\\Quelbo\\Mix\\endless.mix");
  menuEntry(3);
  ASSERT_NE(dialog("MA_UNIDLG_WAVEXPORT", "Export song as WAV"), 0u);
  typeName("endless");
  EXPECT_FALSE(std::filesystem::exists(host("MIXWAVES/endless.wav")));
  ASSERT_TRUE(noticeShown()) << "the failure is told";
  EXPECT_EQ(textShown("DB_LABEL2"),
            skin().GetKonstante("M_SONG_TOO_LONG_TO_EXPORT") + "\r\nC:\\Quelbo\\MIXWAVES\\endless.wav");
}

TEST_F(MixFiles, AnExportIntoAReadOnlyFolderKeepsTheOldFileAndSaysSo) {
  ASSERT_TRUE(plat::files::writeAll("C:\\Quelbo\\MIXWAVES\\old.wav", "the old export"));
  ::chmod(host("MIXWAVES").c_str(), 0555);
  started(false);
  ASSERT_TRUE(runFor(300));
  menuEntry(3);
  ASSERT_NE(dialog("MA_UNIDLG_WAVEXPORT", "Export song as WAV"), 0u);
  typeNameReplacing("old");
  EXPECT_EQ(bytes(host("MIXWAVES/old.wav")), "the old export");
  ASSERT_TRUE(noticeShown()) << "the failure is told";
  EXPECT_EQ(textShown("DB_LABEL2"), skin().GetKonstante("M_SONG_NOT_EXPORTED") + "\r\nC:\\Quelbo\\MIXWAVES\\old.wav");
  answerNotice();
  // Where no file of that name was, none is said to be kept.
  menuEntry(3);
  ASSERT_NE(dialog("MA_UNIDLG_WAVEXPORT", "Export song as WAV"), 0u);
  typeName("fresh");
  ASSERT_TRUE(noticeShown()) << "the failure is told";
  EXPECT_EQ(textShown("DB_LABEL2"), skin().GetKonstante("M_SONG_NOT_WRITTEN") + "\r\nC:\\Quelbo\\MIXWAVES\\fresh.wav");
}

// Values no song can have, and lines that cannot be read, are told when the
// mix is loaded, as clips outside the song are: a save under its name would lose them.
TEST_F(MixFiles, PartsOfAMixThatCannotBeReadAreToldOf) {
  ae::MixDocument doc;
  ASSERT_TRUE(ae::parseMix(startMix().engine, doc));
  ASSERT_FALSE(doc.song.clips.empty());
  const auto changed = [&](const std::function<void(ae::MixDocument&)>& change) {
    ae::MixDocument d = doc;
    change(d);
    return withSong(d);
  };
  // 120 bytes of the song's text scrambled; its length fields stay as they were.
  std::string scrambled = startMix().engine;
  std::mt19937 random(7);
  for (std::size_t i = 16; i < 136; ++i) scrambled[i] = static_cast<char>(random() & 0xFF);
  const double nan = std::nan("");
  const struct {
    const char* name;
    std::string engine;
    const char* key;
  } cases[] = {
      {"scrambled.mix", scrambled, "M_MIX_PARTLY_DAMAGED"},
      {"endless tempo.mix", changed([](ae::MixDocument& d) { d.pitch = INFINITY; }), "M_MIX_PARTLY_DAMAGED"},
      {"clip at nan.mix", changed([&](ae::MixDocument& d) { d.song.clips[0].pos = nan; }), "M_MIX_CLIPS_LEFT_OUT"},
      {"clip before the song.mix", changed([](ae::MixDocument& d) { d.song.clips[0].pos = -8; }),
       "M_MIX_CLIPS_LEFT_OUT"},
      {"clip volume nan.mix", changed([&](ae::MixDocument& d) { d.song.clips[0].volume = nan; }),
       "M_MIX_CLIPS_LEFT_OUT"},
      // A number, but none the tempo control can set; the song is exported below.
      {"tempo 1e300.mix", changed([](ae::MixDocument& d) { d.pitch = 1e300; }), "M_MIX_PARTLY_DAMAGED"},
  };
  for (const auto& c : cases) writeMix(c.name, c.engine);
  started(false);
  ASSERT_TRUE(runFor(300));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    menuEntry(1);
    typeName(c.name);
    ASSERT_TRUE(noticeShown()) << "taken in without a word";
    EXPECT_EQ(textShown("DB_LABEL2"), skin().GetKonstante(c.key) + "\r\nC:\\Quelbo\\Mix\\" + c.name);
    answerNotice();
    EXPECT_EQ(main->state().CurrentMixPath, std::string("C:\\Quelbo\\Mix\\") + c.name);
    EXPECT_LE(ae::detail::state().transport.pitch, ae::kMaxTempoRatio);
    for (const ae::Clip& clip : clips()) {
      EXPECT_TRUE(clip.pos >= 0.0) << clip.pos;
      EXPECT_TRUE(std::isfinite(clip.volume));
    }
  }
  // The song of the last one, exported over a good file, is heard in it.
  ASSERT_TRUE(plat::files::writeAll("C:\\Quelbo\\MIXWAVES\\good.wav", std::string(604844, 'w')));
  menuEntry(3);
  ASSERT_NE(dialog("MA_UNIDLG_WAVEXPORT", "Export song as WAV"), 0u);
  typeNameReplacing("good");
  SF_INFO info{};
  SNDFILE* f = sf_open(host("MIXWAVES/good.wav").c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr) << "the export wrote no WAV";
  std::vector<float> samples(static_cast<std::size_t>(info.frames * info.channels));
  sf_readf_float(f, samples.data(), info.frames);
  sf_close(f);
  EXPECT_GT(info.frames, 0);
  const float loudest = samples.empty() ? 0.0f : *std::max_element(samples.begin(), samples.end());
  EXPECT_GT(loudest, 0.05f) << "the clips' sound, not silence";
}

// Opening a mix whose long take is read for seconds shows one song at a
// time, at every step: the song before, whole, until the new one is there,
// then the new one whole, its clips under its own name and tempo.
TEST_P(MixFilesOn, OpeningAMixWithALongTakeShowsOneSongAtATime) {
  testsupport::TempDir outside;
  const std::filesystem::path take = outside.path() / "Eine lange Aufnahme.wav";
  ASSERT_TRUE(testsupport::wave::writeSine(take, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 44100 * 120));
  startedOn(GetParam(), false);
  ASSERT_TRUE(runFor(300));
  const int32_t tempo = skin().GetElementIndex("MA_PITCH_SCROLL");
  // The song shown: its name, its tempo as the Tempo number shows it, its clips.
  struct Song {
    std::string name, tempo;
    std::vector<std::pair<int32_t, double>> clips;
    bool operator==(const Song&) const = default;
  };
  const auto shown = [&] { return Song{nameShown(), tempos().number, placed(clips())}; };
  const auto made = [&](const std::string& name, int32_t bpm, int bar, const std::filesystem::path& sound) {
    menuEntry(7);  // a new song
    if (noticeShown()) answerNotice();
    skin().SetScrollerValue(tempo, bpm);
    addClip(bar, sound);
    saveMixAs(name);
    return shown();
  };
  const Song slow = made("long take", 72, 4, take);
  ASSERT_EQ(slow.tempo, "72");
  ASSERT_EQ(slow.clips.size(), 1u);
  const Song fast = made("fast", 174, 2, {});
  ASSERT_EQ(fast.tempo, "174");
  ASSERT_NE(fast.clips, slow.clips);
  // The next start opens the fast song and holds none of the take's sound.
  restart();
  std::vector<Song> steps;
  eachStep = [&](const StepCheck&) { steps.push_back(shown()); };
  repeated(timesOn(GetParam()), [&](int round) {
    ASSERT_EQ(shown(), fast);
    steps.clear();
    menuEntry(1);
    ASSERT_NE(dialog("MA_UNIDLG_LOADMIX", "Load mix"), 0u);
    script("type long take.mix\nkey down RETURN\nkey up RETURN\nwait 1500\nscreenshot " +
           (root.path() / ("opening " + std::to_string(round) + ".png")).string() + "\nwait 6000\n");
    ASSERT_TRUE(runFor(9000));
    EXPECT_FALSE(noticeShown()) << textShown("DB_LABEL2");
    ASSERT_EQ(shown(), slow);
    // Every step showed one of the two songs whole, the new one from its first on.
    bool opened = false;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i + 1) + " of " + std::to_string(steps.size()) + ": " + steps[i].name +
                   " at " + steps[i].tempo + " with " + std::to_string(steps[i].clips.size()) + " clips");
      opened = opened || steps[i] == slow;
      EXPECT_TRUE(steps[i] == (opened ? slow : fast));
    }
    EXPECT_GE(steps.size(), 3u) << "the take was not read over several steps";
    // Back to the fast song for the next round.
    menuEntry(1);
    typeName("fast.mix");
    ASSERT_EQ(shown(), fast);
  });
  eachStep = nullptr;
}

// A tempo in a mix's head that no Tempo control can be set to is damage:
// told, and the song shows the base tempo it plays at, whether the mix
// follows a song at another tempo or is the first one the start opens.
TEST_P(MixFilesOn, EveryTempoNoControlCanSetIsToldAndShownAsPlayed) {
  const char* const damaged[] = {"nan", "-nan", "inf", "-inf", "1.#INF", "-1.#IND", "1e999",
                                 "-50", "0",    "-0",  "59",   "201",    "99999",   "1e300"};
  for (const char* tempo : damaged) writeMixWithTempo(std::string("tempo ") + tempo + ".mix", tempo);
  writeMixWithTempo("at 96.mix", "96");
  startedOn(GetParam(), false);
  ASSERT_TRUE(runFor(300));
  const auto open = [&](const std::string& name) {
    menuEntry(1);
    ASSERT_NE(dialog("MA_UNIDLG_LOADMIX", "Load mix"), 0u);
    typeName(name);
    ASSERT_EQ(main->state().CurrentMixPath, "C:\\Quelbo\\Mix\\" + name);
  };
  const auto toldAndShownAsPlayed = [&](const std::string& name) {
    ASSERT_TRUE(noticeShown()) << "opened without a word";
    EXPECT_EQ(textShown("DB_LABEL2"), skin().GetKonstante("M_MIX_PARTLY_DAMAGED") + "\r\nC:\\Quelbo\\Mix\\" + name);
    answerNotice();
    const Tempos now = tempos();
    EXPECT_EQ(now.control, main->state().BpmBase);
    EXPECT_EQ(now.number, plat::text::numberToText(main->state().BpmBase));
    EXPECT_NEAR(now.played, main->state().BpmBase, 1e-9) << "the tempo played";
  };
  for (const char* tempo : damaged) {
    const std::string name = std::string("tempo ") + tempo + ".mix";
    SCOPED_TRACE(name);
    repeated(timesOn(GetParam()), [&](int) {
      open("at 96.mix");
      EXPECT_FALSE(noticeShown()) << textShown("DB_LABEL2");
      EXPECT_EQ(tempos().number, "96");
      EXPECT_NEAR(tempos().played, 96.0, 1e-9);
      {
        SCOPED_TRACE("after a song at 96");
        open(name);
        toldAndShownAsPlayed(name);
      }
      SCOPED_TRACE("the first the next start opens");
      restart();
      toldAndShownAsPlayed(name);
    });
  }
}

// A name the file system cannot take is told in the dialog where it was
// typed, the dialog stays with it, and nothing is written.
TEST_F(MixFiles, ANameNoFileCanHaveIsToldInTheDialog) {
  started(false);
  ASSERT_TRUE(runFor(300));
  const auto before = fingerprint();
  const struct {
    int row;
    const char* element;
    const char* caption;
    const char* typed;
    const char* why;
  } cases[] = {
      {2, "MA_UNIDLG_SAVEMIX", "Save mix", "AC/DC cover", "No folder \"C:\\Quelbo\\Mix\\AC\\\""},
      {3, "MA_UNIDLG_WAVEXPORT", "Export song as WAV", "AC/DC cover", "No folder"},
      {1, "MA_UNIDLG_LOADMIX", "Load mix", "not there", "There is no file \"not there.mix\" here."},
  };
  for (int round = 1; round <= 2; ++round) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.caption) + ", round " + std::to_string(round));
      menuEntry(c.row);
      ASSERT_NE(dialog(c.element, c.caption), 0u);
      typeName(c.typed);
      ASSERT_NE(dialog(c.element, c.caption), 0u) << "the dialog went away";
      auto* element = dynamic_cast<ui::MCUnidialog*>(skin().element(skin().GetElementIndex(c.element)));
      ASSERT_NE(element, nullptr);
      const std::string why = element->host()->control().widget().problem();
      EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
      EXPECT_FALSE(noticeShown());
      script("key down ESCAPE\nkey up ESCAPE\nwait 100\n");
      ASSERT_TRUE(runFor(300));
    }
  }
  EXPECT_EQ(fingerprint(), before);
}

// Every file dialog that names a new file refuses a name that would be a
// hidden file, or that holds a tab pressed in it or a control character
// pasted, and says why, as the studios' name dialogs do; "." is the folder
// looked in. Nothing is written, the second time as the first.
TEST_F(MixFiles, AFileDialogRefusesAHiddenNameAndOneWithATabSayingWhy) {
  started(false);
  ASSERT_TRUE(runFor(300));
  const auto before = fingerprint();
  const std::string paste = "key down CONTROL\nkey down V\nkey up V\nkey up CONTROL\n";
  const struct {
    const char* what;
    std::string keys;
    const char* clipboard;
    const char* why;  // nullptr: no reason, the dialog stays in its folder
  } names[] = {
      {"\".\"", "type .\n", "", nullptr},
      {"a leading dot", "type .hidden song\n", "", "A file name cannot begin with \".\": the file would be hidden."},
      {"a tab pressed", "type my\nkey down TAB\nkey up TAB\ntype song\n", "",
       "A file name cannot hold a tab, a line break or another control character."},
      {"a control character pasted", paste, "my\x01song",
       "A file name cannot hold a tab, a line break or another control character."},
  };
  const auto typeAndConfirm = [&](const std::string& keys, const char* clipboard) {
    plat::gui::ws().setClipboardText(clipboard);
    return keys + "key down RETURN\nkey up RETURN\nwait 200\n";
  };
  const struct {
    const char* what;
    const char* element;  // nullptr: the File menu's own dialog, which waits for its input in a loop of its own
    const char* caption;
    std::function<void()> open, close;
  } doors[] = {
      {"Save mix...", "MA_UNIDLG_SAVEMIX", "Save mix", [&] { menuEntry(2); }, nullptr},
      {"Export song as WAV...", "MA_UNIDLG_WAVEXPORT", "Export song as WAV", [&] { menuEntry(3); }, nullptr},
      {"Export video", "MA_UNIDLG_AVIEXPORT", "Export video",
       [&] {
         menuEntry(4);
         clickOn("VE_BROWSE");
         ASSERT_TRUE(runFor(300));
       },
       [&] { clickOn("VE_CLOSE"); }},
      {"Save text...", "MA_UNIDLG_SAVETEXT", "Save text",
       [&] {
         showScene("VOICEGENERATOR");
         chooseFromMenu(centreOf("VG_VOICELIST"), 2, 4);
       },
       nullptr},
      {"Save set...", "MA_UNIDLG_SAVESET", "Save noise set",
       [&] {
         showScene("NOISEGENERATOR");
         chooseFromMenu(freeSpot("NG_BACKGROUND"), 2, 2);
       },
       nullptr},
      {"Save mix as", nullptr, nullptr, nullptr, nullptr},
  };
  for (int round = 1; round <= 2; ++round)
    for (const auto& door : doors)
      for (const auto& name : names) {
        SCOPED_TRACE(std::string(door.what) + ", " + name.what + ", round " + std::to_string(round));
        main->organizer().SzenenUmschalten("MAIN");
        ASSERT_TRUE(runFor(200));
        if (door.element == nullptr) {
          const std::string path = main->state().CurrentMixPath;
          script("click " + at(centreOf("MA_CONTEXT")) + "\nwait 200\nclick " + fileMenuEntry(4) + "\nwait 300\n" +
                 typeAndConfirm(name.keys, name.clipboard) + "key down ESCAPE\nkey up ESCAPE\nwait 100\n");
          ASSERT_TRUE(runFor(1200));
          EXPECT_EQ(main->state().CurrentMixPath, path) << "the song was saved";
          continue;
        }
        door.open();
        ASSERT_NE(dialog(door.element, door.caption), 0u);
        script(typeAndConfirm(name.keys, name.clipboard));
        ASSERT_TRUE(runFor(400));
        ASSERT_NE(dialog(door.element, door.caption), 0u) << "the name was taken";
        auto* element = dynamic_cast<ui::MCUnidialog*>(skin().element(skin().GetElementIndex(door.element)));
        ASSERT_NE(element, nullptr);
        if (name.why != nullptr) {
          EXPECT_EQ(element->host()->control().widget().problem(), name.why);
        }
        script("key down ESCAPE\nkey up ESCAPE\nwait 100\n");
        ASSERT_TRUE(runFor(300));
        if (door.close) door.close();
        ASSERT_TRUE(runFor(200));
      }
  EXPECT_EQ(fingerprint(), before);
}

// The File menu's Import remembers its folder: the next import starts there.
TEST_F(MixFiles, TheFileMenusImportRemembersItsFolder) {
  started(false);
  ASSERT_TRUE(runFor(300));
  fileMenu(5, "C:\\Quelbo\\Morvel4\\Program\\TonA.Wav");
  EXPECT_EQ(main->state().LastImportFolder, "C:\\Quelbo\\Morvel4\\Program\\");
}

// The File menu's Open starts where the mixes are, as the track window's Load does.
TEST_F(MixFiles, TheFileMenusOpenStartsInTheMixFolder) {
  std::filesystem::copy_file(host("Mix/start.mix"), host("Mix/other.mix"));
  plat::files::noteChanged(host("Mix/other.mix"));
  started(false);
  ASSERT_TRUE(runFor(300));
  script("click " + at(centreOf("MA_CONTEXT")) + "\nwait 200\nclick " + fileMenuEntry(2) +
         "\nwait 300\ntype other.mix\nkey down RETURN\nkey up RETURN\nwait 300\n");
  ASSERT_TRUE(runFor(1200));
  EXPECT_EQ(main->state().CurrentMixPath, "C:\\Quelbo\\Mix\\other.mix");
}

// Choosing a file in the load dialog shows what it is; in the save dialog it
// fills the title and author fields.
TEST_F(MixFiles, AChosenFileShowsItsKindTitleAndAuthor) {
  started(false);
  ASSERT_TRUE(runFor(300));
  auto dialogText = [&](const char* element, const char* control) {
    const skin::Variant v = skin().UniversalBefehl(
        "UB_UNIDialogbefehl",
        {skin::Variant(skin().GetElementIndex(element)), skin::Variant("GETTEXT"), skin::Variant(control)});
    return v.text();
  };
  // The list's second row (under "[..]") is the start song.
  auto secondRow = [&](plat::gui::Hwnd h) {
    const plat::Rect r = plat::gui::ws().windowRect(h);
    return at({r.left + 110, r.top + 62 + 13 + 6});
  };
  menuEntry(1);
  plat::gui::Hwnd h = dialog("MA_UNIDLG_LOADMIX", "Load mix");
  ASSERT_NE(h, 0u);
  script("click " + secondRow(h) + "\nwait 100\n");
  ASSERT_TRUE(runFor(200));
  EXPECT_EQ(dialogText("MA_UNIDLG_LOADMIX", "STATIC_LM_TITLETEXT"), "Demo Song");
  EXPECT_EQ(dialogText("MA_UNIDLG_LOADMIX", "STATIC_LM_AUTHORTEXT"), "Quelbo");
  EXPECT_EQ(dialogText("MA_UNIDLG_LOADMIX", "STATIC_LM_TYPETEXT"), "Morvel Quelbo4");
  script("key down ESCAPE\nkey up ESCAPE\nwait 100\n");
  ASSERT_TRUE(runFor(200));
  EXPECT_EQ(dialog("MA_UNIDLG_LOADMIX", "Load mix"), 0u);
  EXPECT_FALSE(skin().SurfaceLocked) << "a cancelled dialog gives the surface back";

  menuEntry(2);
  h = dialog("MA_UNIDLG_SAVEMIX", "Save mix");
  ASSERT_NE(h, 0u);
  script("click " + secondRow(h) + "\nwait 100\n");
  ASSERT_TRUE(runFor(200));
  EXPECT_EQ(dialogText("MA_UNIDLG_SAVEMIX", "EDIT_SM_TITLE"), "Demo Song");
  EXPECT_EQ(dialogText("MA_UNIDLG_SAVEMIX", "EDIT_SM_AUTHOR"), "Quelbo");
}

// The File menu behind the Menu button: save as lists the mix among the
// recent ones, and opening it from there over changes asks first.
TEST_F(MixFiles, TheFileMenuSavesAsListsTheMixAndAsksBeforeOpeningItOverChanges) {
  started(false);
  ASSERT_TRUE(runFor(300));
  const std::vector<ae::Clip> atStart = clips();
  auto entry = [&](int row) { return fileMenuEntry(row); };
  script("click " + at(centreOf("MA_CONTEXT")) + "\nwait 200\nclick " + entry(4) +
         "\nwait 300\ntype menu song\nkey down RETURN\nkey up RETURN\nwait 200\n");
  ASSERT_TRUE(runFor(1000));
  ASSERT_TRUE(std::filesystem::exists(host("Mix/menu song.mix")));
  EXPECT_EQ(main->state().CurrentMixPath, "C:\\Quelbo\\Mix\\menu song.mix");
  EXPECT_EQ(main->state().RecentMixes, (std::vector<std::string>{"C:\\Quelbo\\Mix\\menu song.mix"}));
  EXPECT_EQ(main->state().MixTitle, "Demo Song") << "the dialog showed the mix's title and kept it";
  EXPECT_EQ(nameShown(), "menu song.mix");

  // The menu shows each item's picture, and a line sets the recent mixes
  // apart. The screen is read from a timer while the menu waits for a choice.
  auto& ws = plat::gui::ws();
  const plat::Point button = centreOf("MA_CONTEXT");
  std::vector<plat::Pixel> seen;
  ws.setTimer(0, 77, 50, [&](uint32_t) {
    const plat::gui::Hwnd menu = ws.topLevel(ws.windowFromPoint({button.x - 20, button.y + 29 + 10}));
    constexpr uint32_t popup = plat::gui::exstyle::Topmost | plat::gui::exstyle::ToolWindow;
    if (!seen.empty() || menu == 0 || (ws.exStyleOf(menu) & popup) != popup) return;
    const plat::Rect m = ws.windowRect(menu);
    const auto rowTop = [&](int row) { return m.top + 1 + (row - 1) * 21; };
    for (const plat::Point p : {plat::Point{m.left + 9, rowTop(1) + 5}, plat::Point{m.left + 9, rowTop(2) + 5},
                                plat::Point{m.left + 20, rowTop(9)}, plat::Point{m.left + 20, rowTop(8)}})
      seen.push_back(ws.screen().at(p.x, p.y) & 0xFFFFFFu);
  });
  script("click " + at(centreOf("MA_CONTEXT")) + "\nwait 300\nkey down ESCAPE\nkey up ESCAPE\nwait 100\n");
  ASSERT_TRUE(runFor(600));
  ws.killTimer(0, 77);
  ASSERT_EQ(seen.size(), 4u) << "the menu did not open";
  EXPECT_EQ(seen[0], 0x2874A6u) << "the new-mix picture";
  EXPECT_EQ(seen[1], 0x239B56u) << "the open-mix picture";
  EXPECT_EQ(seen[2], 0x808080u) << "the line above the recent mix";
  EXPECT_NE(seen[3], 0x808080u) << "and none between the commands";

  addClip(6);
  ASSERT_EQ(clips().size(), atStart.size() + 1);
  script("click " + at(centreOf("MA_CONTEXT")) + "\nwait 200\nclick " + entry(9) + "\nwait 300\n");
  ASSERT_TRUE(runFor(1000));
  ASSERT_TRUE(noticeShown()) << "the changes are not thrown away unasked";
  EXPECT_EQ(clips().size(), atStart.size() + 1);
  script("key down RETURN\nkey up RETURN\nwait 200\n");
  ASSERT_TRUE(runFor(500));
  EXPECT_EQ(placed(clips()), placed(atStart));
  EXPECT_EQ(main->state().RecentMixes.size(), 1u) << "opened again, listed once";
}

// A wizard gets the song as it is now: the mix written for it, not the one
// opened last.
TEST_F(MixFiles, AWizardIsStartedWithTheMixWrittenForIt) {
  const std::filesystem::path wizard = program() / "Wizards" / "QuelboCDWizard.exe";
  std::filesystem::create_directories(wizard.parent_path());
  const std::filesystem::path args = root.path() / "wizard-args.txt";
  {
    std::ofstream out(wizard);
    out << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << args.string() << "'\n";
  }
  std::filesystem::permissions(wizard, std::filesystem::perms::owner_all);
  plat::files::noteChanged(wizard);
  started(false);
  ASSERT_TRUE(runFor(300));
  addClip(6);
  // Whatever the wizard did to the window order, the program's window comes back on top.
  auto& ws = plat::gui::ws();
  const auto background = static_cast<plat::gui::Hwnd>(main->appMaster()->GetSceneWindowHwnd(0));
  ASSERT_TRUE(ws.sendToBottom(background));
  const plat::Rect place = ws.windowRect(background);
  main->features().find<qb_Arranger>()->mainFileMenu.act(7);
  const std::vector<plat::gui::Hwnd> order = ws.children(0);
  const auto at = std::find(order.begin(), order.end(), background);
  ASSERT_NE(at, order.end());
  for (auto above = at + 1; above != order.end(); ++above)
    EXPECT_NE(ws.exStyleOf(*above) & plat::gui::exstyle::Topmost, 0u) << "window " << *above << " lies above it";
  EXPECT_EQ(ws.windowRect(background), place);
  std::ifstream in(args);
  ASSERT_TRUE(in.good()) << "the wizard did not run";
  const std::string lines((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(lines.substr(0, lines.find('\n')), "C:\\Quelbo\\Morvel4\\Program\\export_temp.mix");
  EXPECT_NE(lines.find("/parentproductid"), std::string::npos);
  std::string exported;
  ASSERT_TRUE(plat::files::readAll("C:\\Quelbo\\Morvel4\\Program\\export_temp.mix", exported));
  EXPECT_EQ(proxy().R_MainCanUndo(), 1) << "the song's own changes are still unsaved";
}

}  // namespace
