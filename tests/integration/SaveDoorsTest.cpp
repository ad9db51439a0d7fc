// Every door through which a person saves a file, under every way a write
// fails: the disk full before the save, the disk filling during it, a
// file-size limit, and a process killed in the middle; and a read-only
// installation saving into a folder of one's own, which must simply work.
// A failed save leaves the earlier file byte for byte, says so naming the
// file, and the screen does not show the save as done; the next start
// leaves nothing of any of it behind.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

#include "ProgramFixture.h"
#include "features/arranger/qb_Arranger.h"
#include "features/generators/qB_VoiceGenerator.h"
#include "features/video/qb_VideoExport.h"
#include "features/message/qb_Message.h"
#include "features/recording/qb_RecordingStudio.h"
#include "features/samplepool/qb_SamplePool.h"
#include "platform/audioengine/entry/EngineState.h"
#include "platform/media/WaveFile.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/toollib/ToolLib.h"
#include "platform/files/WorkingFiles.h"
#include "support/FullDisk.h"
#include "support/WaveFiles.h"

using namespace programtest;

namespace {

namespace fs = std::filesystem;

std::string doorFileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A name a person might give, long and in more than one script.
const std::string kName = "\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F \xE6\x9B\xB2 a rather long name I gave my work";

// How a write fails, for as long as the object lives.
// The disk full or filling, a size limit, or the door's own folder taking no
// file while the temporary folder still does (a folder made read-only): a
// save whose working files are written and whose file is not.
enum class Failure { FullBefore, FillingDuring, SizeLimit, FolderRefuses };
struct FailingDisk {
  explicit FailingDisk(Failure f) {
    if (f == Failure::FullBefore) plat::files::setWriteBudget(0);
    // Room for the first pieces of a file, not for a whole one.
    if (f == Failure::FillingDuring) plat::files::setWriteBudget(3000);
    if (f == Failure::SizeLimit) limit.emplace(4096);
  }
  ~FailingDisk() { plat::files::setWriteBudget(-1); }
  std::optional<testsupport::FullDisk> limit;
};
const char* nameOf(Failure f) {
  return f == Failure::FullBefore      ? "a full disk"
         : f == Failure::FillingDuring ? "a disk filling up"
         : f == Failure::SizeLimit     ? "a size limit"
                                       : "the door's folder refusing";
}

class SaveDoors : public DemoSongProgramTest, public ::testing::WithParamInterface<Installation> {
 protected:
  void SetUp() override {
    DemoSongProgramTest::SetUp();
    if (IsSkipped()) return;
    copyDemoLibrary(fs::copy_options::recursive | fs::copy_options::skip_existing);
    plat::toollib::reset();
    Pcm16 input;
    input.rate = 44100;
    input.channels = 2;
    for (int32_t i = 0; i < 4 * 44100; ++i)
      for (int c = 0; c < 2; ++c) input.samples.push_back(int16_t((i * (c + 3)) % 20000 - 10000));
    ASSERT_TRUE(plat::media::writeWaveFile("C:\\input.wav", input));
    ASSERT_TRUE(testsupport::wave::writeSine(plat::files::toHost(kShortSound), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2,
                                             44100, 66150));
    setenv("QUELBO_RECORD_INPUT", (root.path() / "c" / "input.wav").c_str(), 1);
    fs::create_directories(own());
  }
  void TearDown() override {
    unsetenv("QUELBO_RECORD_INPUT");
    writable(root.path() / "c" / "Quelbo", true);
    ProgramTest::TearDown();
    plat::toollib::reset();
  }
  using Pcm16 = plat::media::Pcm16;

  // A folder of the person's own, outside the installation.
  fs::path own() const { return root.path() / "own"; }
  static void writable(const fs::path& top, bool on) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(top, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      fs::permissions(it->path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      on ? fs::perm_options::add : fs::perm_options::remove, ec);
    fs::permissions(top, fs::perms::owner_write, on ? fs::perm_options::add : fs::perm_options::remove, ec);
  }

  allSamples& samples() { return main->features().find<qb_SamplePool>()->samples; }
  bool catalogued(const std::string& winPath) {
    for (int32_t i = 1; i <= samples().catalogue.count(); ++i)
      if (const SampleRecord* r = samples().catalogue.record(i); r && plat::text::equalsNoCase(r->file, winPath))
        return true;
    return false;
  }
  Log notices() { return entries("ShowMessage"); }
  // A notice still open is closed, as a person would.
  void closeNotice() {
    if (main->features().find<qb_Message>()->messageInUse) keys("key down RETURN\nkey up RETURN\n");
  }
  void ctrlS() { keys("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n"); }
  // How the person answers when a save asks whether a file there may be
  // replaced; no keys when nothing is to be asked.
  std::string answer;
  static constexpr const char* kYes = "key down RETURN\nkey up RETURN\n";
  static constexpr const char* kNo = "key down ESCAPE\nkey up ESCAPE\n";
  // The name typed and confirmed, and the answer to the question it may bring.
  void typeName(const std::string& name) {
    script("type " + name + "\nkey down RETURN\nkey up RETURN\nwait 300\n" + answer + "wait 100\n");
    ASSERT_TRUE(runFor(800));
  }
  // The studio shows a take held: its name.
  bool takeShown() { return !main->state().DisplayTexts[3].NameText.empty(); }
  void recordTakeUnlessHeld() {
    if (takeShown()) return;
    clickOn("RS_RECORD");
    ASSERT_TRUE(runFor(1200));
    clickOn("RS_STOP");
    ASSERT_TRUE(takeShown());
  }

  // A door: how a person saves through it, under a typed name (or a whole
  // path), where it saves by default, and whether the screen shows the file
  // as saved.
  struct Door {
    const char* name;
    const char* folder;  // the default folder, below drive C
    const char* ending;
    std::function<void(SaveDoors&, const std::string& typed)> save;
    std::function<bool(SaveDoors&, const std::string& winPath)> showsSaved;
    // A file dialog: any folder can be chosen, one's own too. The other doors
    // save into the installation's folder for their kind.
    bool choosesFolder = false;
    // What there must be to save, made while the disk still takes it.
    std::function<void(SaveDoors&)> prepare = nullptr;
    // A file of a few hundred bytes (a set, a text): a disk that fills up
    // during a larger save, or a size limit, still takes it whole.
    bool small = false;
  };
  // Entry `row` of the track window's menu on the main scene.
  void trackWindowMenu(int row) {
    main->organizer().SzenenUmschalten("MAIN");
    ASSERT_TRUE(runFor(200));
    menuEntry(row);
  }
  // Ctrl+S in a scene, and the name typed into its dialog.
  static std::function<void(SaveDoors&, const std::string&)> ctrlSIn(const char* scene) {
    return [scene](SaveDoors& t, const std::string& typed) {
      t.showScene(scene);
      t.ctrlS();
      t.typeName(typed);
    };
  }
  // The song made one clip of a second and a half: an export renders little
  // and still writes some hundred kilobytes, more than a disk filling up or a
  // size limit takes. The generators' patterns stay for the doors that save them.
  static constexpr const char* kShortSound = "C:\\a bar of sound.wav";
  static void shortSong(SaveDoors&) {
    namespace ae = plat::audioengine;
    ae::Song song = ae::detail::state().model.song();
    ae::Clip clip;
    clip.id = song.nextClipId;
    clip.sound.name = "a bar of sound";
    clip.sound.file = kShortSound;
    song.clips = {clip};
    ae::detail::state().model.replaceSong(std::move(song));
    ae::detail::songChanged();
  }
  // Saved, a wave becomes a sample of the pool.
  static bool inThePool(SaveDoors& t, const std::string& path) { return t.catalogued(path); }
  static const std::vector<Door>& doors() {
    static const std::vector<Door> all = {
        {"the track window's Save mix", "Quelbo\\Mix\\", ".mix",
         [](SaveDoors& t, const std::string& typed) {
           t.main->organizer().SzenenUmschalten("MAIN");
           ASSERT_TRUE(t.runFor(200));
           t.ctrlS();
           t.typeName(typed);
         },
         [](SaveDoors& t, const std::string& path) {
           return plat::text::equalsNoCase(t.main->state().CurrentMixPath, path);
         },
         true},
        {"the File menu's Save", "Quelbo\\Mix\\", ".mix",
         [](SaveDoors& t, const std::string& typed) {
           // The song under that name, as after an earlier save or open.
           t.main->state().CurrentMixPath = typed.find('\\') != std::string::npos ? typed : "C:\\Quelbo\\Mix\\" + typed;
           t.main->features().find<qb_Arranger>()->mainFileMenu.act(3);
           ASSERT_TRUE(t.runFor(200));
         },
         [](SaveDoors& t, const std::string& path) {
           return plat::text::equalsNoCase(t.main->state().LastMixPath, path);
         },
         true},
        {"the song's WAV export", "Quelbo\\MIXWAVES\\", ".wav",
         [](SaveDoors& t, const std::string& typed) {
           t.trackWindowMenu(3);
           t.typeName(typed);
           ASSERT_TRUE(t.runFor(1500));
         },
         nullptr, true, shortSong},
        {"the groove's Ctrl+S", "Quelbo\\RECSAV\\", ".wav",
         [](SaveDoors& t, const std::string& typed) {
           // Through its button, as a person opens it: the pads then take the keys.
           t.main->organizer().SzenenUmschalten("MAIN");
           ASSERT_TRUE(t.runFor(200));
           t.clickOn("MA_GROOVEGENERATOR");
           ASSERT_EQ(t.main->organizer().actualScene(), "DRUMPADS");
           t.ctrlS();
           t.typeName(typed);
         },
         inThePool},
        {"the hyper synth's Ctrl+S", "Quelbo\\RECSAV\\", ".wav", ctrlSIn("HYPERGENERATOR"), inThePool},
        {"the effects studio's Ctrl+S", "Quelbo\\EFFECSAV\\", ".wav", ctrlSIn("FXBOX"),
         [](SaveDoors& t, const std::string& path) {
           return t.catalogued(path) || t.main->state().DisplayTexts[2].NameText == plat::files::fileName(path);
         }},
        {"the recording studio's Ctrl+S", "Quelbo\\RECSAV\\", ".wav",
         [](SaveDoors& t, const std::string& typed) {
           t.ctrlS();
           t.typeName(typed);
         },
         [](SaveDoors& t, const std::string& path) {
           // Saved, the take is let go: its name and wave leave the studio.
           return t.catalogued(path) || !t.takeShown();
         },
         false,
         [](SaveDoors& t) {
           t.showScene("RECORDINGSTUDIO");
           t.recordTakeUnlessHeld();
         }},
        {"the bass synth's Ctrl+S", "Quelbo\\RECSAV\\", ".wav", ctrlSIn("BASSGENERATOR"), inThePool},
        {"the noise generator's recording", "Quelbo\\NOISESAV\\", ".wav",
         [](SaveDoors& t, const std::string& typed) {
           t.showScene("NOISEGENERATOR");
           t.clickOn("NG_RECORD");
           t.clickOn("NG_PLAY");
           // One bar, and the name is asked for.
           ASSERT_TRUE(t.runFor(2500));
           t.typeName(typed);
         },
         inThePool},
        {"the voice generator's Ctrl+S", "Quelbo\\RECSAV\\", ".wav",
         [](SaveDoors& t, const std::string& typed) {
           ctrlSIn("VOICEGENERATOR")(t, typed);
           auto* voice = t.main->features().find<qB_VoiceGenerator>();
           for (int i = 0; i < 100 && voice->isSaving; ++i) ASSERT_TRUE(t.runFor(100));
           ASSERT_FALSE(voice->isSaving);
         },
         inThePool},
        {"the noise generator's Save set", "Quelbo\\NOISESAV\\", ".qbm",
         [](SaveDoors& t, const std::string& typed) {
           t.showScene("NOISEGENERATOR");
           t.chooseFromMenu(t.freeSpot("NG_BACKGROUND"), 2, 2);  // "Save set..."
           t.typeName(typed);
         },
         [](SaveDoors& t, const std::string& path) {
           return plat::text::equalsNoCase(t.main->state().DisplayTexts[7].TimeText, plat::files::fileName(path));
         },
         true, nullptr, true},
        {"the voice generator's Save text", "Quelbo\\Mix\\", ".txt",
         [](SaveDoors& t, const std::string& typed) {
           t.showScene("VOICEGENERATOR");
           t.chooseFromMenu(t.centreOf("VG_VOICELIST"), 2, 4);  // "Save text..."
           t.typeName(typed);
         },
         [](SaveDoors& t, const std::string& path) {
           const std::string file = plat::files::fileName(path);
           return plat::text::equalsNoCase(t.main->state().DisplayTexts[4].NameText, file.substr(0, file.size() - 4));
         },
         true,
         [](SaveDoors& t) {
           // Words enough that the file is more than its settings.
           t.main->features().find<qB_VoiceGenerator>()->UpdateText("Words of my own, kept to be spoken another day.");
         },
         true},
        {"the video export", "Quelbo\\MIXWAVES\\", ".avi",
         [](SaveDoors& t, const std::string& typed) {
           t.trackWindowMenu(4);
           // Few small pictures: what is written counts here, not how it looks.
           auto* video = t.main->features().find<qb_VideoExport>();
           video->userWidth = 32;
           video->userHeight = 32;
           video->userFPS = 2;
           const std::string path = typed.find('\\') != std::string::npos ? typed : "C:\\Quelbo\\MIXWAVES\\" + typed;
           t.script("click " + pointText(t.centreOf("VE_PATH")) +
                    "\nkey down CONTROL\nkey down A\nkey up A\nkey up CONTROL\ntype " + path + "\nwait 100\n");
           ASSERT_TRUE(t.runFor(300));
           // The question whether a file there may be replaced comes at Export.
           t.script("click " + pointText(t.centreOf("VE_START")) + "\nwait 300\n" + t.answer + "wait 100\n");
           ASSERT_TRUE(t.runFor(1300));
         },
         nullptr, true, shortSong},
    };
    return all;
  }

  // The file dialog a door saves through, when it has one: the name is typed
  // without its ending, which the dialog adds.
  static const char* dialogOf(const Door& door) {
    if (door.name == std::string("the track window's Save mix")) return "MA_UNIDLG_SAVEMIX";
    if (door.name == std::string("the song's WAV export")) return "MA_UNIDLG_WAVEXPORT";
    if (door.name == std::string("the noise generator's Save set")) return "MA_UNIDLG_SAVESET";
    if (door.name == std::string("the voice generator's Save text")) return "MA_UNIDLG_SAVETEXT";
    return nullptr;
  }
  bool dialogShown(const char* element) {
    MCAppMaster2& m = *main->appMaster();
    const skin::Variant h = m.UniversalBefehl("UB_UniDialog_Gethwnd", {skin::Variant(m.GetElementIndex(element))});
    const auto hwnd = static_cast<plat::gui::Hwnd>(h.number());
    return hwnd != 0 && plat::gui::ws().isShown(hwnd);
  }

  // The doors that ask before a file of the name typed is replaced: each
  // but the song's own file.
  static bool asksFirst(const Door& door) { return door.name != std::string("the File menu's Save"); }

  // A save through the door to `winPath` asks first over a file there,
  // unless it saves the song into its own file again.
  bool asks(const Door& door, const std::string& winPath) {
    return asksFirst(door) && fs::exists(fs::symlink_status(plat::files::toHost(winPath))) &&
           !(std::string_view(door.ending) == ".mix" &&
             plat::text::equalsNoCase(main->state().CurrentMixPath, winPath));
  }

  // A save through the door that failed: the earlier file as it was, the
  // failure told with the file's name, the screen not showing it saved.
  void expectFailed(const Door& door, const std::string& winPath, const std::string& earlier) {
    const Log shown = notices();
    // How a notice with a long name in two scripts looks, for a person to check.
    const auto screenshot = [&](const char* file) {
      script("screenshot " + (testsupport::binaryDir() / file).string() + "\nwait 100\n");
      ASSERT_TRUE(runFor(200));
    };
    if (std::string(door.name) == "the recording studio's Ctrl+S") screenshot("save-door-notice.png");
    closeNotice();
    EXPECT_EQ(doorFileBytes(plat::files::toHost(winPath)), earlier) << "the earlier file changed";
    bool told = false;
    for (const std::string& n : shown)
      told = told || (n.find(plat::files::fileName(winPath)) != std::string::npos &&
                      n.find("could not be") != std::string::npos);
    EXPECT_TRUE(told) << (shown.empty() ? std::string("nothing was said") : shown.back());
    if (door.showsSaved) {
      EXPECT_FALSE(door.showsSaved(*this, winPath)) << "the screen shows the save as done";
    }
  }
  // The person's earlier file of that name.
  static std::string earlierFile(const Door& door, const std::string& winPath) {
    const std::string earlier = std::string("the person's earlier file, ") + door.name + std::string(2000, '.');
    const fs::path host = plat::files::toHost(winPath);
    fs::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary | std::ios::trunc) << earlier;
    return earlier;
  }

  // Files a write left behind anywhere in the installation or the
  // temporary folder; this process's own list of its writes aside, and the
  // working files the running program still holds (a take not saved yet).
  Log leftovers() {
    Log found;
    const std::string ownList = "quelbo-writes.tmp~" + std::to_string(::getpid());
    const std::string held = ".tmp~" + std::to_string(::getpid()) + ".";
    for (const fs::path& top : {root.path(), plat::files::toHost(plat::files::tempFolder())}) {
      std::error_code ec;
      for (auto it = fs::recursive_directory_iterator(top, ec); !ec && it != fs::recursive_directory_iterator();
           it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name != ownList && name.find(held) == std::string::npos &&
            (name.find(".tmp~") != std::string::npos || name.find(".part") != std::string::npos))
          found.push_back(it->path().string());
      }
    }
    return found;
  }
};
INSTANTIATE_TEST_SUITE_P(Installations, SaveDoors, ::testing::ValuesIn(kBothInstallations), installationName);

TEST_P(SaveDoors, AFailedSaveKeepsTheEarlierFileSaysSoAndLeavesNothingAfterTheNextStart) {
  startedOn(GetParam(), true);
  ASSERT_TRUE(runFor(300));
  for (const Door& door : doors()) {
    SCOPED_TRACE(door.name);
    const std::string winPath = std::string("C:\\") + door.folder + kName + door.ending;
    const std::string earlier = earlierFile(door, winPath);
    const fs::path folder = plat::files::toHost(std::string("C:\\") + door.folder);
    for (const Failure failure : {Failure::FullBefore, Failure::FullBefore, Failure::FillingDuring, Failure::SizeLimit,
                                  Failure::FolderRefuses}) {
      if (door.small && failure != Failure::FullBefore && failure != Failure::FolderRefuses) continue;
      SCOPED_TRACE(nameOf(failure));
      if (door.prepare) door.prepare(*this);
      log.clear();
      answer = asksFirst(door) ? kYes : "";
      {
        const FailingDisk disk(failure);
        if (failure == Failure::FolderRefuses) writable(folder, false);
        door.save(*this, kName + door.ending);
        if (failure == Failure::FolderRefuses) writable(folder, true);
      }
      expectFailed(door, winPath, earlier);
    }
  }

  // A long save or export killed in the middle (kill -9), in a run of its
  // own: the earlier file stays byte for byte.
  for (const char* name : {"the track window's Save mix", "the song's WAV export", "the video export"}) {
    const auto door =
        std::find_if(doors().begin(), doors().end(), [&](const Door& d) { return d.name == std::string(name); });
    ASSERT_NE(door, doors().end()) << name;
    SCOPED_TRACE(std::string("killed: ") + name);
    const std::string winPath = std::string("C:\\") + door->folder + kName + door->ending;
    const std::string earlier = doorFileBytes(plat::files::toHost(winPath));
    if (door->prepare) door->prepare(*this);
    answer = asksFirst(*door) ? kYes : "";
    const pid_t killed = ::fork();
    if (killed == 0) {
      ::alarm(120);  // a save that never ends ends here, by another signal
      plat::files::setKillAfter(3000);
      door->save(*this, kName + door->ending);
      ::_exit(3);
    }
    ASSERT_GT(killed, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save was not killed in the middle";
    EXPECT_EQ(doorFileBytes(plat::files::toHost(winPath)), earlier) << "the earlier file changed";
  }
  EXPECT_NE(leftovers(), Log{}) << "the saves were not killed while writing";

  // Working files planted as such kills leave them, by a run that is gone
  // now: beside a mix and an export, and in the temporary folder.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const std::string mark = ".tmp~" + std::to_string(gone);
  const fs::path temp = plat::files::toHost(plat::files::tempFolder());
  const fs::path mixes = root.path() / "c" / "Quelbo" / "Mix", waves = root.path() / "c" / "Quelbo" / "MIXWAVES";
  const std::vector<fs::path> killed = {mixes / ("old.mix" + mark), waves / ("victim.wav" + mark),
                                        temp / ("mix1.tmp" + mark)};
  for (const fs::path& p : killed) std::ofstream(p) << "half written";
  std::ofstream(temp / ("quelbo-writes" + mark)) << killed[0].string() << "\n" << killed[1].string() << "\n";
  // A file that only looks like one, and one of a process still running.
  const fs::path alike = mixes / "notes.tmp~draft", running = mixes / ("live.mix.tmp~" + std::to_string(::getppid()));
  std::ofstream(alike) << "mine";
  std::ofstream(running) << "still being written";

  restart(true);
  Log left = leftovers();
  for (const fs::path& kept : {running, alike})
    left.erase(std::remove(left.begin(), left.end(), kept.string()), left.end());
  EXPECT_EQ(left, Log{});
  EXPECT_TRUE(fs::exists(alike)) << "a file of the person's own was taken for a leftover";
  EXPECT_TRUE(fs::exists(running)) << "the working file of a running process was removed";
  fs::remove(running);
}

// Where the installation may not be written (an installation for all
// users), a door with a file dialog saves into a folder of the person's
// own; a door that saves into the installation's folder for its kind says
// that it could not, and the earlier file there stays.
TEST_P(SaveDoors, AReadOnlyInstallationSavesIntoAFolderOfOnesOwnOrSaysWhyNot) {
  startedOn(GetParam(), true);
  ASSERT_TRUE(runFor(300));
  const std::string folder = plat::files::toWindows(own()) + "\\";
  ASSERT_NE(folder, "\\");
  // The earlier files of the doors that save into the installation, each
  // under a name of its own, put there as the installation was made.
  std::vector<std::string> earlier(doors().size());
  const auto nameFor = [](std::size_t d) { return kName + " " + std::to_string(d); };
  for (std::size_t d = 0; d < doors().size(); ++d)
    if (!doors()[d].choosesFolder)
      earlier[d] = earlierFile(doors()[d], std::string("C:\\") + doors()[d].folder + nameFor(d) + doors()[d].ending);
  writable(root.path() / "c" / "Quelbo", false);
  // The doors into the installation first, then those that choose a folder.
  for (const bool choosing : {false, true}) {
    for (std::size_t d = 0; d < doors().size(); ++d) {
      const Door& door = doors()[d];
      if (door.choosesFolder != choosing) continue;
      SCOPED_TRACE(door.name);
      // On a used installation the save is made again at once: refused again,
      // or saved over what the first wrote into one's own folder.
      repeated(timesOn(GetParam()), [&](int) {
        if (door.prepare) door.prepare(*this);
        log.clear();
        const std::string winPath =
            choosing ? folder + kName + door.ending : std::string("C:\\") + door.folder + nameFor(d) + door.ending;
        answer = asks(door, winPath) ? kYes : "";
        if (!choosing) {
          door.save(*this, nameFor(d) + door.ending);
          expectFailed(door, winPath, earlier[d]);
          return;
        }
        door.save(*this, winPath);
        answer.clear();
        closeNotice();
        const std::string written = doorFileBytes(plat::files::toHost(winPath));
        EXPECT_GT(written.size(), 44u) << "nothing was saved";
        if (door.showsSaved) {
          EXPECT_TRUE(door.showsSaved(*this, winPath)) << "the screen does not show the save";
        }
      });
    }
  }
  writable(root.path() / "c" / "Quelbo", true);
  EXPECT_EQ(leftovers(), Log{});
}

// What a person's earlier file is on the disk stays what it was after a save
// over it: a link (to a synced folder) stays a link, and the file it names
// is the one written; a private file stays private. A name as long as the
// system takes is saved under it.
TEST_P(SaveDoors, ASaveKeepsALinkAndAPrivateFileAndTakesANameAsLongAsTheSystemDoes) {
  startedOn(GetParam(), true);
  ASSERT_TRUE(runFor(300));
  const std::string earlier = "the person's earlier file";
  std::string said;  // the last notice of the save, for a failure to show
  const struct {
    const char* situation;
    std::function<void(const fs::path& host, const fs::path& elsewhere)> make;
    std::function<void(const fs::path& host, const fs::path& elsewhere)> check;
    bool longName = false;
  } situations[] = {
      {"a link to a file elsewhere",
       [&](const fs::path& host, const fs::path& elsewhere) {
         std::ofstream(elsewhere, std::ios::binary | std::ios::trunc) << earlier;
         fs::create_symlink(elsewhere, host);
       },
       [&](const fs::path& host, const fs::path& elsewhere) {
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(host))) << "the link was replaced by a file";
         EXPECT_GT(doorFileBytes(elsewhere).size(), 44u) << "the file the link names was not written; " << said;
       }},
      {"a file of mode 600",
       [&](const fs::path& host, const fs::path&) {
         std::ofstream(host, std::ios::binary | std::ios::trunc) << earlier;
         fs::permissions(host, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
       },
       [&](const fs::path& host, const fs::path&) {
         EXPECT_GT(doorFileBytes(host).size(), 44u) << "nothing was saved; " << said;
         EXPECT_EQ(fs::status(host).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
       }},
      {"a name of 250 bytes", [&](const fs::path&, const fs::path&) {},
       [&](const fs::path& host, const fs::path&) {
         EXPECT_EQ(host.filename().string().size(), 250u);
         EXPECT_GT(doorFileBytes(host).size(), 44u) << "nothing was saved; " << said;
       },
       true},
  };
  for (const auto& situation : situations) {
    SCOPED_TRACE(situation.situation);
    for (std::size_t d = 0; d < doors().size(); ++d) {
      const Door& door = doors()[d];
      SCOPED_TRACE(door.name);
      std::string name = std::string(situation.situation) + " " + std::to_string(d) + " ";
      // A name as long as a file's may be, less a few bytes: two-byte letters up to it.
      if (situation.longName)
        while (name.size() + std::string_view(door.ending).size() < 250)
          name += name.size() + std::string_view(door.ending).size() + 2 <= 250 ? "\xC3\xA9" : "x";
      name += door.ending;
      const fs::path host = plat::files::toHost(std::string("C:\\") + door.folder + name);
      const fs::path elsewhere = own() / name;
      fs::create_directories(host.parent_path());
      situation.make(host, elsewhere);
      // On a used installation saved again at once, over what the first save wrote.
      repeated(timesOn(GetParam()), [&](int) {
        if (door.prepare) door.prepare(*this);
        log.clear();
        // Over a file that is there, the person says yes to replacing it.
        answer = asks(door, std::string("C:\\") + door.folder + name) ? kYes : "";
        door.save(*this, name);
        answer.clear();
        const Log shown = notices();
        said = shown.empty() ? "nothing was said" : shown.back();
        closeNotice();
        situation.check(host, elsewhere);
      });
    }
  }
  EXPECT_EQ(leftovers(), Log{});
}

// A take ends at Stop into the temporary folder; where that folder takes no
// file then (its disk full, a size limit, no longer writable), the take is
// kept, its name shown, and the person is told at Stop. Where it takes none
// from Record on, the person is told at Record, once, and recording goes on
// into memory. Ctrl+S while the folder still takes none saves it, or says
// why not and keeps it; once the folder takes files again, Ctrl+S saves it
// whole.
TEST_P(SaveDoors, ATakeTheTemporaryFolderRefusesAtStopIsKeptToldAndSavedLater) {
  startedOn(GetParam(), true);
  ASSERT_TRUE(runFor(300));
  const fs::path temp = plat::files::toHost(plat::files::tempFolder());
  const struct {
    const char* refusal;
    std::function<std::shared_ptr<void>()> make;
  } refusals[] = {
      {"a full disk", [] { return std::make_shared<FailingDisk>(Failure::FullBefore); }},
      {"a size limit", [] { return std::make_shared<FailingDisk>(Failure::SizeLimit); }},
      {"a temporary folder not writable",
       [&] {
         fs::permissions(temp, fs::perms::owner_write, fs::perm_options::remove);
         return std::shared_ptr<void>(
             nullptr, [temp](void*) { fs::permissions(temp, fs::perms::owner_write, fs::perm_options::add); });
       }},
  };
  const std::string held = main->appMaster()->GetKonstante("M_TAKE_HELD");
  const auto toldHeld = [&](const Log& shown) {
    return !shown.empty() && shown.back().find(held) != std::string::npos &&
           shown.back().find(temp.string()) != std::string::npos;
  };
  const auto saidText = [](const Log& shown) { return shown.empty() ? std::string("nothing was said") : shown.back(); };
  for (const bool beforeRecord : {false, true})
    for (const auto& refusal : refusals) {
      const std::string row =
          std::string(beforeRecord ? "refusing before Record, " : "refusing at Stop, ") + refusal.refusal;
      SCOPED_TRACE(row);
      showScene("RECORDINGSTUDIO");
      log.clear();
      std::shared_ptr<void> refusing = beforeRecord ? refusal.make() : nullptr;
      clickOn("RS_RECORD");
      letWorkGo();
      EXPECT_TRUE(main->features().find<qb_RecordingStudio>()->rec) << "recording did not go on";
      // A file that cannot even be begun is told at once; the take goes on into memory.
      const bool noFile = beforeRecord && std::string_view(refusal.refusal) != "a size limit";
      Log shown = notices();
      if (noFile) {
        EXPECT_TRUE(toldHeld(shown)) << saidText(shown);
      }
      const bool toldAtRecord = !shown.empty();
      closeNotice();
      ASSERT_TRUE(runFor(1200));
      log.clear();
      if (!beforeRecord) refusing = refusal.make();
      clickOn("RS_STOP");
      EXPECT_TRUE(takeShown()) << "the take was thrown away";
      // The take is written as it comes: where its frames were all in its file
      // before the folder began to refuse, Stop loses nothing and says nothing.
      // Where Stop could not finish the file (a full disk), it says so, unless
      // the person was told at Record already.
      shown = notices();
      const bool fullDisk = std::string_view(refusal.refusal) == "a full disk";
      if (toldAtRecord) {
        EXPECT_EQ(shown, Log{}) << "told again at Stop";
      } else if (fullDisk || !shown.empty()) {
        EXPECT_TRUE(toldHeld(shown)) << saidText(shown);
      }
      closeNotice();
      // Saved while the folder still refuses: done, or told why not with the take still there.
      const std::string meanwhile = "saved meanwhile " + row;
      log.clear();
      ctrlS();
      typeName(meanwhile);
      shown = notices();
      closeNotice();
      refusing.reset();
      std::string winPath = "C:\\Quelbo\\RECSAV\\" + meanwhile + ".wav";
      if (!catalogued(winPath)) {
        EXPECT_TRUE(takeShown()) << "the take was let go unsaved";
        EXPECT_TRUE(!shown.empty() && (shown.back().find(held) != std::string::npos ||
                                       shown.back().find("could not be written") != std::string::npos))
            << (shown.empty() ? std::string("nothing was said") : shown.back());
        // Room made: saved now.
        const std::string name = "kept " + row;
        ctrlS();
        typeName(name);
        closeNotice();
        winPath = "C:\\Quelbo\\RECSAV\\" + name + ".wav";
      }
      EXPECT_TRUE(catalogued(winPath)) << "the take was not saved";
      int64_t frames = 0;
      int32_t rate = 0, channels = 0;
      EXPECT_TRUE(plat::media::waveFileInfo(winPath, frames, rate, channels) && frames >= 44100)
          << "the saved take holds less than the second recorded";
    }
}

// A mix saved into a folder of one's own where the temporary folder takes
// no file either (a read-only installation, that folder not writable): the
// notice names the mix and that folder, the reason it could not be saved.
TEST_P(SaveDoors, AMixSaveTheTemporaryFolderRefusesNamesThatFolder) {
  startedOn(GetParam(), true);
  ASSERT_TRUE(runFor(300));
  const fs::path temp = plat::files::toHost(plat::files::tempFolder());
  const auto door = std::find_if(doors().begin(), doors().end(),
                                 [](const Door& d) { return d.name == std::string("the track window's Save mix"); });
  ASSERT_NE(door, doors().end());
  const std::string winPath = plat::files::toWindows(own()) + "\\" + kName + ".mix";
  writable(root.path() / "c" / "Quelbo", false);
  fs::permissions(temp, fs::perms::owner_write, fs::perm_options::remove);
  log.clear();
  door->save(*this, winPath);
  fs::permissions(temp, fs::perms::owner_write, fs::perm_options::add);
  writable(root.path() / "c" / "Quelbo", true);
  const Log shown = notices();
  EXPECT_TRUE(!shown.empty() && shown.back().find(kName + ".mix") != std::string::npos &&
              shown.back().find(temp.string()) != std::string::npos)
      << (shown.empty() ? std::string("nothing was said") : shown.back());
  closeNotice();
  EXPECT_FALSE(fs::exists(plat::files::toHost(winPath)));
}

// What the person's disk may hold where a door saves, beyond a file of that
// name: a folder of that name (with the person's files in it, its name in
// any capitals), or the door's own folder gone since the start (a person
// tidying up). The folder and what it holds stay; the person is told why
// the save cannot be made (the name asked for again with the reason, or a
// notice naming the file), not that the disk is full, and the work (a take)
// is still there to be saved under another name. A door whose folder is
// gone makes it again, as the start would have.
TEST_P(SaveDoors, AFolderOfThatNameOrTheDoorsFolderGoneLosesNothingAndIsToldWhy) {
  startedOn(GetParam(), true);
  ASSERT_TRUE(runFor(300));
  const std::string folderReason = main->appMaster()->GetKonstante("M_NAME_IS_FOLDER");
  const std::string diskFull = main->appMaster()->GetKonstante("M_WRITE_FAILED");
  for (std::size_t d = 0; d < doors().size(); ++d) {
    const Door& door = doors()[d];
    SCOPED_TRACE(door.name);
    const fs::path folderHost = plat::files::toHost(std::string("C:\\") + door.folder);
    const char* dialog = dialogOf(door);

    for (const bool otherCase : {false, true}) {
      SCOPED_TRACE(otherCase ? "a folder of that name in other capitals" : "a folder of that name");
      const std::string name = "a folder " + std::to_string(d) + (otherCase ? " other" : " same") + door.ending;
      const fs::path there = folderHost / (otherCase ? plat::text::toUpper(name) : name);
      fs::create_directories(there);
      std::ofstream(there / "inside.txt") << "the person's own";
      if (door.prepare) door.prepare(*this);
      log.clear();
      answer = kYes;
      door.save(*this, dialog ? name.substr(0, name.size() - std::string_view(door.ending).size()) : name);
      answer.clear();
      const Log shown = notices();
      bool toldWhy = false;
      if (dialog != nullptr && dialogShown(dialog)) {
        toldWhy = true;  // the dialog stays, saying why, for another name
        keys("key down ESCAPE\nkey up ESCAPE\n");
      } else if (main->features().find<qb_Message>()->messageInUse && textShown("DB_LABEL2") == folderReason) {
        toldWhy = true;  // the name is asked for again, with the reason
        keys("key down ESCAPE\nkey up ESCAPE\n");
      }
      for (const std::string& n : shown)
        toldWhy = toldWhy || (n.find(name) != std::string::npos && n.find(diskFull) == std::string::npos);
      EXPECT_TRUE(toldWhy) << (shown.empty() ? std::string("nothing was said") : shown.back());
      closeNotice();
      EXPECT_TRUE(fs::is_directory(there)) << "the folder was replaced";
      EXPECT_EQ(doorFileBytes(there / "inside.txt"), "the person's own") << "what the folder holds changed";
      if (door.showsSaved) {
        EXPECT_FALSE(door.showsSaved(*this, std::string("C:\\") + door.folder + name))
            << "the screen shows the save as done";
      }
      fs::remove_all(there);
      // The work is still there: saved under another name.
      const std::string fresh = "not a folder " + std::to_string(d) + (otherCase ? " other" : " same") + door.ending;
      if (door.prepare) door.prepare(*this);
      door.save(*this, fresh);
      closeNotice();
      EXPECT_GT(doorFileBytes(folderHost / fresh).size(), 44u) << "the work was not saved under another name";
    }

    // The door's folder gone; a door with a file dialog saves where the person chooses.
    if (door.choosesFolder) continue;
    SCOPED_TRACE("its folder gone");
    const fs::path aside = folderHost.parent_path().parent_path() / "aside";
    fs::remove_all(aside);
    fs::rename(folderHost, aside);
    if (door.prepare) door.prepare(*this);
    log.clear();
    const std::string name = "into a gone folder " + std::to_string(d) + door.ending;
    door.save(*this, name);
    const Log shown = notices();
    closeNotice();
    EXPECT_GT(doorFileBytes(folderHost / name).size(), 44u)
        << (shown.empty() ? std::string("nothing was said") : shown.back());
    // What the folder held is put back beside what was saved.
    std::error_code ec;
    fs::create_directories(folderHost, ec);
    for (const auto& entry : fs::directory_iterator(aside))
      fs::rename(entry.path(), folderHost / entry.path().filename(), ec);
    fs::remove_all(aside);
  }
  EXPECT_EQ(leftovers(), Log{});
}

// A name as long as a file's may be that ends otherwise than the door's
// files do ("take.ogg"): where the door gives it its own ending, the name
// would be longer than a file may have. The work is saved under a name that
// fits, cut between whole letters, or the person is told the name is too
// long; never that the disk is full, and nothing the person had is replaced.
TEST_P(SaveDoors, ANameTheDoorGivesItsEndingPastAFileNamesBytesFitsOrIsToldTooLong) {
  startedOn(GetParam(), true);
  ASSERT_TRUE(runFor(300));
  const std::string tooLong = main->appMaster()->GetKonstante("M_NAME_TOO_LONG");
  const std::string diskFull = main->appMaster()->GetKonstante("M_WRITE_FAILED");
  for (std::size_t d = 0; d < doors().size(); ++d) {
    const Door& door = doors()[d];
    SCOPED_TRACE(door.name);
    const fs::path folderHost = plat::files::toHost(std::string("C:\\") + door.folder);
    // Arabic and CJK letters, a family of joined emoji, to 255 bytes with ".ogg".
    std::string name = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xE6\x9B\xB2 " + std::to_string(d) +
                       " \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9 ";
    while (name.size() + 4 < plat::files::kMostNameBytes) name += name.size() + 4 + 3 <= 255 ? "\xE6\x9B\xB2" : "x";
    name += ".ogg";
    ASSERT_EQ(name.size(), plat::files::kMostNameBytes);
    fs::create_directories(folderHost);
    const std::set<fs::path> before = [&] {
      std::set<fs::path> there;
      for (const auto& e : fs::directory_iterator(folderHost)) there.insert(e.path());
      return there;
    }();
    if (door.prepare) door.prepare(*this);
    log.clear();
    door.save(*this, name);
    const Log shown = notices();
    bool toldTooLong = false;
    if (const char* dialog = dialogOf(door); dialog != nullptr && dialogShown(dialog)) {
      toldTooLong = true;  // the dialog stays, saying why, for another name
      keys("key down ESCAPE\nkey up ESCAPE\n");
    } else if (main->features().find<qb_Message>()->messageInUse && textShown("DB_LABEL2") == tooLong) {
      toldTooLong = true;  // the name is asked for again, with the reason
      keys("key down ESCAPE\nkey up ESCAPE\n");
    }
    for (const std::string& n : shown) {
      toldTooLong = toldTooLong || n.find(tooLong) != std::string::npos;
      EXPECT_EQ(n.find(diskFull), std::string::npos) << n;
    }
    closeNotice();
    // What the door wrote: a file of a name that fits, its start the name typed.
    std::vector<std::string> made;
    for (const auto& e : fs::directory_iterator(folderHost))
      if (!before.contains(e.path())) made.push_back(e.path().filename().string());
    for (const std::string& file : made) {
      EXPECT_LE(file.size(), plat::files::kMostNameBytes) << file;
      EXPECT_EQ(file.substr(0, 200), name.substr(0, 200)) << file;
      EXPECT_EQ(plat::text::fromCharacters(plat::text::toCharacters(file)), file) << "cut inside a letter";
    }
    EXPECT_TRUE(toldTooLong || made.size() == 1)
        << (shown.empty() ? std::string("nothing was said, ") : shown.back()) << made.size() << " files made";
    for (const std::string& file : made) fs::remove(folderHost / file);
  }
  EXPECT_EQ(leftovers(), Log{});
}

// A name a file has already, in its own letters or in other capitals (of
// Latin letters, and of Cyrillic, Greek or Vietnamese ones), at every door
// that saves a sample, at "Save mix...", "Save set..." and "Save text...",
// and at the song's WAV and video exports: the person is asked first. No keeps the earlier file byte for byte (and a
// song that plays it, its sound) and, where the name was asked for, asks for another, the new work still there to be
// saved under it; Yes replaces the file, and a song that played it plays it as it is now, in this run as in the next.
TEST_P(SaveDoors, ANameAFileHasAlreadyIsReplacedOnlyWhenThePersonSaysSo) {
  namespace ae = plat::audioengine;
  startedOn(GetParam(), true);
  ASSERT_TRUE(runFor(300));
  const auto bytesOf = [](const std::string& winPath) { return doorFileBytes(plat::files::toHost(winPath)); };
  // What the engine plays for a clip of the file, against what the file holds.
  const auto playsAsTheFileHolds = [](const ae::Clip& clip) {
    const ae::SoundPtr sound = ae::detail::state().library.load(clip.sound);
    const testsupport::wave::Samples file = testsupport::wave::read(plat::files::toHost(clip.sound.file));
    if (!sound || file.channels == 0 || sound->frames() != file.frames()) return false;
    for (int64_t i = 0; i < file.frames(); i += 97)
      if (std::abs(sound->at(std::size_t(2 * i)) - file.values[std::size_t(i * file.channels)]) > 1e-4f) return false;
    return true;
  };
  // How the question and the name asked for again look, for a person to check.
  bool questionShot = false, nameAgainShot = false;
  // The doors of samples first, then the mix's.
  for (std::size_t at = 0; at < 2 * doors().size(); ++at) {
    const std::size_t d = at % doors().size();
    const Door& door = doors()[d];
    const bool sample = std::string(door.ending) == ".wav";
    if (!asksFirst(door) || sample != (at < doors().size())) continue;
    // A door of a name asked for asks for another after No; a file dialog's (an export) is over.
    const bool nameAgain = sample && !door.choosesFolder;
    SCOPED_TRACE(door.name);
    for (const bool otherCase : {false, true}) {
      SCOPED_TRACE(otherCase ? "typed in other capitals" : "typed as it is");
      repeated(2, [&](int round) {
        // Other capitals of Latin letters, and of Cyrillic, Greek or Vietnamese ones.
        static const std::pair<std::string, std::string> kWords[] = {
            {" \u0431\u0430\u0441 \u043B\u0438\u043D\u0438\u044F",
             " \u0411\u0410\u0421 \u041B\u0418\u041D\u0418\u042F"},
            {" \u03BC\u03C0\u03AC\u03C3\u03BF", " \u039C\u03A0\u0386\u03A3\u039F"},
            {" gi\u1ECDng \u1ED5n", " GI\u1ECCNG \u1ED4N"},
        };
        const auto& [word, capitals] = kWords[(d + std::size_t(round)) % std::size(kWords)];
        const std::string plain =
            "taken " + std::to_string(d) + (otherCase ? " other " : " same ") + std::to_string(round);
        const std::string name = plain + word;
        const std::string typed = otherCase ? plat::text::toUpper(plain) + capitals : name;
        const std::string winPath = std::string("C:\\") + door.folder + name + door.ending;
        std::string earlier;
        ae::Clip clip;
        // What there is to save, and a sample's earlier file in the song, at
        // its end (again where the preparation made the song anew).
        const auto prepared = [&] {
          if (door.prepare) door.prepare(*this);
          if (!sample || ae::detail::state().model.clip(clip.id) != nullptr) return;
          clip.pos = ae::detail::state().model.lengthInBars() * 4.0;
          clip.id = ae::detail::state().model.addClip(clip);
          EXPECT_NE(clip.id, 0) << "the earlier file is not in the song";
        };
        if (sample) {
          // The song plays the earlier file, heard once already.
          const std::filesystem::path host = plat::files::toHost(winPath);
          ASSERT_TRUE(testsupport::wave::writeSine(host, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 20000));
          earlier = doorFileBytes(host);
          clip.track = 0;
          clip.sound.name = name;
          clip.sound.file = winPath;
          prepared();
          ASSERT_TRUE(playsAsTheFileHolds(clip));
        } else {
          earlier = earlierFile(door, winPath);
        }

        // No: nothing replaced, and another name asked for.
        int asked = plat::msgbox::lastShown().count;
        prepared();
        answer = std::string("wait 200\n") +
                 (questionShot
                      ? ""
                      : "screenshot " + (testsupport::binaryDir() / "replace-question.png").string() + "\nwait 100\n") +
                 kNo;
        questionShot = true;
        door.save(*this, typed);
        answer.clear();
        ASSERT_EQ(plat::msgbox::lastShown().count, asked + 1) << "replaced without a question";
        EXPECT_NE(plat::msgbox::lastShown().text.find(name + door.ending), std::string::npos)
            << "the question names the file: " << plat::msgbox::lastShown().text;
        EXPECT_EQ(bytesOf(winPath), earlier) << "the earlier file changed";
        if (nameAgain) {
          EXPECT_TRUE(main->features().find<qb_Message>()->messageInUse) << "no other name was asked for";
          if (!std::exchange(nameAgainShot, true)) {
            script("screenshot " + (testsupport::binaryDir() / "replace-name-again.png").string() + "\nwait 100\n");
            ASSERT_TRUE(runFor(200));
          }
          keys("key down ESCAPE\nkey up ESCAPE\n");
        }
        if (sample) {
          EXPECT_TRUE(playsAsTheFileHolds(clip));
        } else if (door.showsSaved) {
          EXPECT_FALSE(door.showsSaved(*this, winPath)) << "the screen shows the save as done";
        }
        // The new work is still there: saved under another name.
        const std::string fresh = std::string("C:\\") + door.folder + name + " anew" + door.ending;
        prepared();
        door.save(*this, name + " anew");
        closeNotice();
        EXPECT_GT(bytesOf(fresh).size(), 44u) << "the new work was not saved under another name";
        if (door.showsSaved) {
          EXPECT_TRUE(door.showsSaved(*this, fresh)) << "the screen does not show the save";
        }

        // Yes: the file replaced, and the song plays it as it is now.
        asked = plat::msgbox::lastShown().count;
        prepared();
        answer = kYes;
        door.save(*this, typed);
        answer.clear();
        closeNotice();
        EXPECT_EQ(plat::msgbox::lastShown().count, asked + 1) << "replaced without a question";
        const std::string now = bytesOf(winPath);
        EXPECT_NE(now, earlier) << "the file was not replaced";
        EXPECT_GT(now.size(), 44u);
        if (door.showsSaved) {
          EXPECT_TRUE(door.showsSaved(*this, winPath)) << "the screen does not show the save";
        }
        if (sample) {
          EXPECT_TRUE(playsAsTheFileHolds(clip)) << "the song plays the earlier sound until the next start";
        }
      });
    }
  }
}

}  // namespace
