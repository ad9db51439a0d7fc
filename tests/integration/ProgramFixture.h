#pragma once
// The whole program on a copy of the demo installation, headless, on the fake
// clock, with the simulated engine recording its calls and every feature
// controller wrapped in a recorder.
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ControllerRecorders.h"
#include "app/Promises.h"
#include "app/UniMatrix.h"
#include "features/message/qb_Message.h"
#include "engine/ProgramServices.h"
#include "engine/qb_AudioProxy.h"
#include "foundation/ProgressWindow.h"
#include "foundation/SystemFacts.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/clock/Clock.h"
#include "platform/files/Changes.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "platform/gui/InputScript.h"
#include "platform/gui/StepWatch.h"
#include "platform/language/LanguageLibrary.h"
#include "platform/text/Text.h"
#include "skin/elements/MCButton.h"
#include "skin/elements/MCText.h"
#include "skin/engine/MCAppMaster2.h"
#include "support/WaveFiles.h"
#include "support/program/ProgramWorld.h"

namespace programtest {

// QUELBO_AUDIO_OUT names a file for as long as it lives: the engine started
// meanwhile writes what it plays there.
struct AudioOutSetting {
  explicit AudioOutSetting(const std::filesystem::path& p) { setenv("QUELBO_AUDIO_OUT", p.c_str(), 1); }
  ~AudioOutSetting() { unsetenv("QUELBO_AUDIO_OUT"); }
};
// True when `wanted` appears in `all` in this order (other entries between).
inline bool inOrder(const Log& all, const Log& wanted) {
  auto at = all.begin();
  for (const std::string& w : wanted) {
    at = std::find(at, all.end(), w);
    if (at == all.end()) return false;
    ++at;
  }
  return true;
}

// A name question of no feature's, answered by no one: the field with
// `proposed`, OK and Cancel; Enter and Esc close it.
inline Question plainNameQuestion(std::string text, std::string proposed) {
  Question q;
  q.enter = 0;
  q.title = "Name";
  q.text = std::move(text);
  q.name = std::move(proposed);
  q.button1 = "OK";
  q.button2 = "Cancel";
  return q;
}

// A fresh installation, or one a week of a person's use left (weekOfUse).
enum class Installation { Fresh, Used };
inline const Installation kBothInstallations[] = {Installation::Fresh, Installation::Used};
// Test names for suites run on both: "...Fresh", "...Used".
inline std::string installationName(const ::testing::TestParamInfo<Installation>& info) {
  return info.param == Installation::Fresh ? "Fresh" : "Used";
}

class ProgramTest : public ::testing::Test {
 protected:
  static constexpr const char* kProgramFolder = "C:\\Quelbo\\Morvel4\\Program\\";

  void SetUp() override {
    if (!world.demoInstalled()) GTEST_SKIP() << "demo installation not assembled";
  }

  void TearDown() override {
    if (main) plat::gui::tellScriptSteps(plat::gui::ws());
    // What the test leaves on the screen is what its elements' state draws.
    if (main && stepsLooked_)
      for (const BrokenPromise& b : main->promises().screenState())
        if (allowedBreakOf(b) == nullptr)
          ADD_FAILURE() << "broken: " << b.promise << ": " << b.differs << "\n  at the test's end";
    main.reset();
  }

  std::filesystem::path program() const { return world.programFolder(); }
  // The start mix and the sounds its clips name, beside the program folder.
  void copyDemoSong() {
    const std::filesystem::path demo = testsupport::binaryDir() / "demo-root" / "c" / "Quelbo";
    ASSERT_TRUE(std::filesystem::exists(demo / "Mix" / "start.mix")) << "the build assembles the start song";
    for (const char* folder : {"Mix", "MIXWAVES", "Morvel4/QSB"}) {
      std::filesystem::create_directories(root.path() / "c" / "Quelbo" / folder);
      std::filesystem::copy(
          demo / folder, root.path() / "c" / "Quelbo" / folder,
          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
  }
  qb_AudioProxy& proxy() { return main->services().proxy; }

  // The program with recording controllers, or with its own ones; its
  // promises looked at after every step, or, as in ordinary use, not.
  UniMatrix& make(bool recording = true, bool stepsLooked = true) {
    UniMatrix::Hooks hooks;
    hooks.endProcess = [this](int32_t code) { endedWith.push_back(code); };
    if (recording)
      hooks.makeController = [this](const FeatureRow& row, AppContext& app) { return makeRecording(row, app, log); };
    hooks.mci = mci;
    if (stepsLooked) hooks.stepChecked = [this](const StepCheck& check) { promisesChecked(check); };
    stepsLooked_ = stepsLooked;
    recording_ = recording;
    main = std::make_unique<UniMatrix>(std::move(hooks));
    facts().executableFolder = [] { return std::string(kProgramFolder); };
    facts().otherInstanceRunning = [] { return false; };
    return *main;
  }
  // The system facts of the program made last.
  SystemFacts& facts() { return main->services().foundation.facts; }

  // The program started up to its main loop, with the main scene on screen.
  UniMatrix& started(bool recording = true) {
    UniMatrix& m = make(recording);
    EXPECT_TRUE(m.StartUp());
    m.organizer().SzenenUmschalten("MAIN");
    m.InitLoopState();
    return m;
  }

  // The program ended as a person ends it (settings and catalogue written on
  // the way out) and started again on the same installation.
  // `whileClosed` runs between the end and the next start, as another
  // program's changes to the installation would.
  void restart(bool recording = false, const std::function<void()>& whileClosed = {}) {
    main->PrepareExit();
    main.reset();
    // The engine is a library of the program's process: a new start meets a new one.
    plat::audioengine::resetForTests();
    if (whileClosed) whileClosed();
    started(recording);
    ASSERT_TRUE(runFor(300));
  }
  // The program on a used installation: a week of a person's use before
  // this start (weekOfUse), which it reads as on a later day.
  UniMatrix& startedOn(Installation which, bool recording = true) {
    if (which == Installation::Used) usedInstallation();
    return started(recording);
  }
  // A day of a person's use of the running program, then the program ended:
  // the tempo changed, a sound of their own (in `mine`, beside the
  // installation when none is given) dropped on the tracks (a clip and a
  // sample of the pool), and the song saved under a long name in two
  // scripts, which the next start opens. What a second start meets.
  void dayOfUse(std::filesystem::path mine = {}) {
    SCOPED_TRACE("a day of use");
    if (mine.empty()) mine = root.path() / "outside";
    main->organizer().SzenenUmschalten("MAIN");
    ASSERT_TRUE(runFor(200));
    UniMatrix& m = *main;
    const int32_t tempo = m.appMaster()->GetElementIndex("MA_PITCH_SCROLL");
    if (tempo > 0) m.appMaster()->SetScrollerValue(tempo, 118);
    const std::string name = "\xE6\x98\xA8\xE6\x97\xA5 \xD0\xB4\xD0\xB5\xD0\xBD\xD1\x8C of a long day's work";
    const std::filesystem::path sound = mine / (name + ".wav");
    ASSERT_TRUE(testsupport::wave::writeSine(sound, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 30000));
    script("drop " + pointText(pointIn("MA_TRACKWINDOW", 0.3, 0.6)) + " " + sound.string() + "\nwait 300\n");
    ASSERT_TRUE(runFor(600));
    saveMixAs(name);
  }
  // The song saved under `name` by the track window's Save as; over an
  // earlier mix of that name the person says yes.
  void saveMixAs(const std::string& name) {
    menuEntry(2);
    const bool there = std::filesystem::exists(root.path() / "c" / "Quelbo" / "Mix" / (name + ".mix"));
    script("type " + name + "\nkey down RETURN\nkey up RETURN\nwait 300\n" +
           (there ? "key down RETURN\nkey up RETURN\nwait 100\n" : ""));
    ASSERT_TRUE(runFor(800));
  }
  // The program ended as a person ends it, and not started again.
  void ended() {
    main->PrepareExit();
    main.reset();
  }
  // A week of a person's use, the program started and ended on each day:
  // options and the tempo changed; sounds of their own with long names in
  // several scripts dropped on the tracks and into the pool; the song saved
  // under such names (the file menu's recent mixes); a sample edited and
  // saved in the effects studio; a take recorded and saved. And what a run
  // the system ended in the middle of a save left in the temporary folder,
  // beside a file of another program there.
  void weekOfUse() {
    SCOPED_TRACE("a week of use");
    const std::filesystem::path mine = root.path() / "c" / "Users" / "me" / "Music";
    const auto sound = [&](const std::string& name, int frames) {
      const std::filesystem::path file = mine / (name + ".wav");
      EXPECT_TRUE(testsupport::wave::writeSine(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, frames));
      return file;
    };
    const auto day = [&](const char* what, auto&& use) {
      SCOPED_TRACE(what);
      started(false);
      ASSERT_TRUE(runFor(300));
      use();
      if (HasFatalFailure()) return;
      main->organizer().SzenenUmschalten("MAIN");
      ASSERT_TRUE(runFor(200));
      ended();
    };
    day("options and a song", [&] {
      clickOn("MA_HELP");
      for (const char* option : {"OB_PICTURE", "OB_ANIMATIONTYPE03", "OB_OK"}) clickOn(option);
      dayOfUse(mine);
    });
    day("the pool grows", [&] {
      clickOn("MA_SAMPLEPOOL");
      for (const char* name :
           {"\xD0\x91\xD0\xB0\xD1\x81 \xD0\xB8\xD0\xB7 \xD0\xBF\xD0\xBE\xD0\xB4\xD0\xB2\xD0\xB0\xD0\xBB\xD0\xB0 "
            "with a name as long as a person gives it, and then some more words",
            "\xE5\xA4\x9C\xE3\x81\xAE\xE3\x83\x94\xE3\x82\xA2\xE3\x83\x8E",
            "\xCE\xA7\xCE\xBF\xCF\x81\xCF\x89\xCE\xB4\xCE\xAF\xCE\xB1",
            "\xD7\xA9\xD7\x99\xD7\xA8 \xD7\x91\xD7\x95\xD7\xA7\xD7\xA8 loop"}) {
        script("drop " + pointText(centreOf("SP_SAMPLE_WINDOW")) + " " + sound(name, 44100).string() + "\nwait 300\n");
        ASSERT_TRUE(runFor(600));
      }
      clickOn("MA_SAMPLEPOOL");
      saveMixAs("\xE7\xAC\xAC\xE4\xBA\x8C\xE3\x81\xAE\xE6\x9B\xB2 the second song of the week");
    });
    day("a sample edited", [&] {
      clickOn("MA_FXSTUDIO");
      const std::filesystem::path edited = sound(
          "\xD0\xA1\xD1\x8D\xD0\xBC\xD0\xBF\xD0\xBB \xD0\xBF\xD0\xBE\xD0\xB4 "
          "\xD0\xBF\xD1\x80\xD0\xB0\xD0\xB2\xD0\xBA\xD0\xBE\xD0\xB9",
          88200);
      script("drop " + pointText(centreOf("FX_WAVEEDITOR")) + " " + edited.string() + "\nwait 500\n");
      ASSERT_TRUE(runFor(800));
      clickOn("FX_NORMALIZE");
      clickOn("FX_PLAY");
      ASSERT_TRUE(runFor(500));
      clickOn("FX_STOP");
      keys("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n");
      keys("key down RETURN\nkey up RETURN\nwait 300\n");
      if (main->features().find<qb_Message>()->messageInUse) keys("key down RETURN\nkey up RETURN\n");
    });
    // The week records from an input of its own; the test's input comes back after it.
    const char* testInput = std::getenv("QUELBO_RECORD_INPUT");
    struct InputBack {
      std::optional<std::string> was;
      ~InputBack() {
        if (was) setenv("QUELBO_RECORD_INPUT", was->c_str(), 1);
      }
    } inputBack{testInput ? std::optional<std::string>(testInput) : std::nullopt};
    day("a take", [&] {
      const std::filesystem::path input = sound("input", 3 * 44100);
      setenv("QUELBO_RECORD_INPUT", input.c_str(), 1);
      showScene("RECORDINGSTUDIO");
      clickOn("RS_RECORD");
      EXPECT_TRUE(runFor(1500));
      clickOn("RS_STOP");
      unsetenv("QUELBO_RECORD_INPUT");
      keys("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n");
      keys("key down RETURN\nkey up RETURN\n");
    });
    if (HasFatalFailure()) return;
    // What each day left is there (a week that lost it tells of its own fault).
    const std::filesystem::path quelbo = root.path() / "c" / "Quelbo";
    const auto count = [](const std::filesystem::path& folder, const char* ending) {
      int n = 0;
      std::error_code ec;
      for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec))
        n += e.is_regular_file() && e.path().extension() == ending;
      return n;
    };
    EXPECT_GE(count(quelbo / "Mix", ".mix"), 2) << "the week's songs were not saved";
    EXPECT_GE(count(quelbo / "RECSAV", ".wav"), 1) << "the week's take was not saved";
    // A run the system ended while it saved the first song: its half-written
    // mix beside the real one, listed as its own in the temporary folder,
    // with a working copy of its effects studio.
    const pid_t gone = goneProcess();
    const std::string mark = ".tmp~" + std::to_string(gone);
    const std::filesystem::path mixes = root.path() / "c" / "Quelbo" / "Mix";
    std::filesystem::path halfMix;
    for (const auto& e : std::filesystem::directory_iterator(mixes))
      if (e.path().extension() == ".mix") halfMix = e.path().string() + mark;
    ASSERT_FALSE(halfMix.empty());
    std::ofstream(halfMix, std::ios::binary) << "QMIX half";
    const std::filesystem::path temp = plat::files::toHost(plat::files::tempFolder());
    std::ofstream(temp / ("quelbo-writes" + mark), std::ios::binary) << halfMix.string() << "\n";
    std::ofstream(temp / ("WEtemp" + mark + ".tmp"), std::ios::binary) << std::string(4096, '\x01');
    std::ofstream(temp / "notes of another program.txt", std::ios::binary) << "kept";
  }
  // A process id no process has now: what a run the system ended had.
  static pid_t goneProcess() {
    for (pid_t p = 4194000;; --p)
      if (::kill(p, 0) != 0 && errno == ESRCH) return p;
  }
  // The installation under the test's root made a used one: a week of use
  // (weekOfUse) on it, made once per test program for each installation a
  // test starts from and laid over the next one alike.
  void usedInstallation() {
    namespace fs = std::filesystem;
    struct Week {
      testsupport::TempDir copy;      // root/... and temp/...: what the week made or changed
      std::vector<fs::path> removed;  // from the root
      std::string root;               // the root it was made under
    };
    static std::map<std::string, std::unique_ptr<Week>> weeks;
    const fs::path temp = plat::files::toHost(plat::files::tempFolder());
    // Each file under the root by its path, with its size and time.
    const auto files = [&] {
      std::map<fs::path, std::pair<std::uintmax_t, fs::file_time_type>> out;
      for (const auto& e : fs::recursive_directory_iterator(root.path()))
        if (e.is_regular_file()) out[e.path().lexically_relative(root.path())] = {e.file_size(), e.last_write_time()};
      return out;
    };
    const auto before = files();
    std::string base;
    for (const auto& [path, facts] : before) base += path.string() + " " + std::to_string(facts.first) + "\n";
    const auto copyInto = [](const fs::path& from, const fs::path& to) {
      fs::create_directories(to.parent_path());
      fs::copy_file(from, to, fs::copy_options::overwrite_existing);
      plat::files::noteChanged(to);
    };
    std::unique_ptr<Week>& week = weeks[base];
    if (!week) {
      weekOfUse();
      if (HasFatalFailure()) return;
      auto made = std::make_unique<Week>();
      for (const auto& [path, facts] : files()) {
        const auto was = before.find(path);
        if (was == before.end() || was->second != facts)
          copyInto(root.path() / path, made->copy.path() / "root" / path);
      }
      for (const auto& [path, facts] : before)
        if (!fs::exists(root.path() / path)) made->removed.push_back(path);
      fs::copy(temp, made->copy.path() / "temp", fs::copy_options::recursive);
      made->root = root.path().string();
      week = std::move(made);
      return;
    }
    for (const auto& e : fs::recursive_directory_iterator(week->copy.path() / "root"))
      if (e.is_regular_file())
        copyInto(e.path(), root.path() / e.path().lexically_relative(week->copy.path() / "root"));
    for (const fs::path& path : week->removed) {
      fs::remove(root.path() / path);
      plat::files::noteChanged(root.path() / path);
    }
    for (const auto& e : fs::recursive_directory_iterator(week->copy.path() / "temp"))
      if (e.is_regular_file()) copyInto(e.path(), temp / e.path().lexically_relative(week->copy.path() / "temp"));
    // A list of a run's writes names them by their whole paths, under the root the week was made in.
    for (const auto& e : fs::directory_iterator(temp)) {
      if (e.path().filename().string().rfind("quelbo-writes", 0) != 0) continue;
      std::ifstream in(e.path());
      std::string lines, line;
      while (std::getline(in, line))
        lines += (line.rfind(week->root, 0) == 0 ? root.path().string() + line.substr(week->root.size()) : line) + "\n";
      in.close();
      std::ofstream(e.path(), std::ios::binary) << lines;
    }
  }
  // A gesture row the second time, in both ways a person makes it: at once
  // again on the same installation, and after a day of use and a new start
  // on what that left. `gesture(n)` makes the row's gesture and checks what
  // the person expects at try n (1, 2 at once, 3 on the used installation).
  template <class Gesture>
  void secondTime(Gesture&& gesture) {
    for (int n = 1; n <= 3; ++n) {
      SCOPED_TRACE(n == 1 ? "the first time" : n == 2 ? "the second time, at once" : "on a used installation");
      if (n == 3) {
        dayOfUse();
        restart(recording_);
      }
      if (HasFatalFailure()) return;
      gesture(n);
    }
  }
  // How often a table's row makes its gesture: twice in a row on a used
  // installation, the second time on what the first left (a save over the
  // file the first wrote, the same file dropped again, a take recorded
  // again), and once on a fresh one.
  static int timesOn(Installation which) { return which == Installation::Used ? 2 : 1; }
  // A gesture made several times in a row: a fault that hides from the first
  // try shows on the second. A failure names the try.
  template <class Gesture>
  void repeated(int times, Gesture&& gesture) {
    for (int i = 1; i <= times; ++i) {
      SCOPED_TRACE("try " + std::to_string(i) + " of " + std::to_string(times));
      gesture(i);
    }
  }

  // The program's promises hold after every step of every script a test
  // gives, and at the end of every run: a broken one fails the test with the
  // step, the scene and what differs, unless the program's one list of
  // allowed breaks names it (kept in `allowed` for the tests that show each
  // entry still breaking).
  void promisesChecked(const StepCheck& check) {
    if (eachStep) eachStep(check);
    for (const BrokenPromise& b : check.broken) {
      if (b.allowedBy != nullptr) {
        allowed.push_back(b);
        continue;
      }
      ADD_FAILURE() << "broken: " << b.promise << ": " << b.differs << "\n  after " << stepsText(check)
                    << " in the scene " << check.scene;
    }
  }
  // The script's lines of the steps, as the test wrote them.
  std::string stepsText(const StepCheck& check) const {
    std::vector<std::string> lines;
    std::string::size_type at = 0;
    while (at < scriptText_.size()) {
      const auto end = scriptText_.find('\n', at);
      std::string line = scriptText_.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? scriptText_.size() : end + 1;
      const auto first = line.find_first_not_of(" \t");
      if (first == std::string::npos || line[first] == '#') continue;
      lines.push_back(line.substr(first));
    }
    std::string out = "step " + std::to_string(check.firstStep);
    if (check.lastStep != check.firstStep) out += " to " + std::to_string(check.lastStep);
    out += " of the script:";
    for (int n = check.firstStep; n <= check.lastStep; ++n)
      out += " \"" + (std::size_t(n - 1) < lines.size() ? lines[std::size_t(n - 1)] : std::string("?")) + "\"";
    return out;
  }

  // Input as a person would give it; the script then waits, so the close
  // request that ends every replay does not come within the test.
  void script(const std::string& text) {
    plat::gui::tellScriptSteps(plat::gui::ws());
    // What the test itself wrote before its input (an older file to be kept) is no step's.
    plat::files::takeChanges();
    scriptText_ = text + "wait 100000000\n";
    plat::gui::ws().setInputScript(
        std::make_unique<plat::gui::InputScript>(plat::gui::InputScript::parse(text + "wait 100000000\n")));
  }

  // Passes of the main loop until it ends or the clock has moved on by `ms`.
  // What the test does between two runs (a long file written) holds no pass.
  bool runFor(uint32_t ms) {
    main->promises().backInLoop();
    const uint32_t until = plat::clock::now() + ms;
    while (!plat::clock::reached(plat::clock::now(), until))
      if (!main->LoopPass()) return false;
    main->promises().leavesLoop();
    // The steps carried out are looked at now, before the test goes on to
    // change anything itself (an older file it writes to be kept).
    plat::gui::tellScriptSteps(plat::gui::ws());
    return true;
  }

  // A click on an element's centre, or lines of key input, and the program
  // run on for a while after it.
  void clickOn(const std::string& element) {
    script("click " + pointText(centreOf(element)) + "\nwait 100\n");
    ASSERT_TRUE(runFor(300)) << element;
  }
  void keys(const std::string& lines) {
    script(lines + "wait 100\n");
    ASSERT_TRUE(runFor(300));
  }
  // The discard question a door asks before it puts something new in the
  // place of the person's work (Record over a take not saved) answered Yes.
  void letWorkGo() {
    auto* message = main->features().find<qb_Message>();
    if (message == nullptr || !message->messageInUse) return;
    const std::string& asked = message->question().text;
    const std::string lost = main->skinEngine().GetKonstante("M_KILLWORK");
    if (asked.size() >= lost.size() && asked.compare(asked.size() - lost.size(), lost.size(), lost) == 0)
      keys("key down RETURN\nkey up RETURN\n");
  }
  // The demo installation's sound library beside the test's program folder.
  void copyDemoLibrary(std::filesystem::copy_options how) {
    const std::filesystem::path library = testsupport::binaryDir() / "demo-root" / "c" / "Quelbo" / "Morvel4" / "QSB";
    std::filesystem::copy(library, root.path() / "c" / "Quelbo" / "Morvel4" / "QSB", how);
  }

  // A scene switched to as its button would, then `button` (a page tab, or
  // none) clicked, and drawn.
  void showScene(const std::string& name, const char* button = nullptr) {
    main->organizer().SzenenUmschalten(name);
    ASSERT_TRUE(runFor(300));
    if (button == nullptr) return;
    script("click " + pointText(centreOf(button)) + "\nwait 100\n");
    ASSERT_TRUE(runFor(300));
  }
  // The centre of an element in screen pixels, in its own scene's window.
  plat::Point centreOf(const std::string& elementName) { return pointIn(elementName, 0.5, 0.5); }
  // A point of an element at fractions of its width and height from its top left.
  plat::Point pointIn(const std::string& elementName, double across, double down) {
    MCAppMaster2* m = main->appMaster();
    const int32_t index = m->GetElementIndex(elementName);
    ElementControl* e = m->element(index);
    if (e == nullptr) return {};
    SceneWindow* scene = m->sceneWindow(m->GetSceneIndex(m->ElementRecords[std::size_t(index)]->scene));
    return plat::gui::ws().clientToScreen(
        static_cast<plat::gui::Hwnd>(scene->hWnd()),
        {e->BLeft + static_cast<int>(e->BWidth * across), e->BTop + static_cast<int>(e->BHeight * down)});
  }

  static std::string pointText(plat::Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

  // The arranger's menu opened on the track window, and its entry `row` (1 to 7) clicked.
  void menuEntry(int row) { chooseFromMenu(centreOf("MA_TRACKWINDOW"), row, 7); }
  // A point of the scene that only its background covers, in screen pixels.
  plat::Point freeSpot(const std::string& background) {
    if (const std::optional<plat::Point> spot = freeSpotIfAny(background)) return *spot;
    ADD_FAILURE() << "no free spot on " << background;
    return {};
  }
  // A point of the background that no other element of its scene covers and
  // its scene's window shows; nothing when its scene shows none.
  std::optional<plat::Point> freeSpotIfAny(const std::string& background) {
    MCAppMaster2& m = *main->appMaster();
    const int32_t bg = m.GetElementIndex(background);
    const ElementControl* whole = m.element(bg);
    if (whole == nullptr) return std::nullopt;
    const std::string scene = m.ElementRecords[std::size_t(bg)]->scene;
    SceneWindow* shown = m.sceneWindow(m.GetSceneIndex(scene));
    if (shown == nullptr) return std::nullopt;
    const auto window = static_cast<plat::gui::Hwnd>(shown->hWnd());
    auto& ws = plat::gui::ws();
    for (int32_t y = whole->BTop + 6; y < whole->BTop + whole->BHeight; y += 6)
      for (int32_t x = whole->BLeft + 6; x < whole->BLeft + whole->BWidth; x += 6) {
        bool covered = false;
        for (std::size_t i = 1; i < m.ElementRecords.size() && !covered; ++i) {
          const ElementControl* e = m.element(int32_t(i));
          covered = int32_t(i) != bg && e != nullptr && m.ElementRecords[i] &&
                    plat::text::equalsNoCase(m.ElementRecords[i]->scene, scene) && x >= e->BLeft - 2 &&
                    x <= e->BLeft + e->BWidth + 2 && y >= e->BTop - 2 && y <= e->BTop + e->BHeight + 2;
        }
        const plat::Point p = ws.clientToScreen(window, {x, y});
        if (!covered && ws.windowFromPoint(p) == window) return p;
      }
    return std::nullopt;
  }
  // The menu opened by a right press at `spot`, and its entry `row` of `rows`
  // clicked (row 0: a click beside it, which closes it without a choice).
  void chooseFromMenu(plat::Point spot, int row, int rows) {
    auto& menus = main->appMaster()->InterfaceObject.activeContextFormColl;
    script("move " + pointText(spot) + "\ndown right\nup right\nwait 100\n");
    ASSERT_TRUE(runFor(300));
    ASSERT_EQ(menus.size(), 1u) << "no menu at " << pointText(spot) << " in " << main->organizer().actualScene()
                                << (main->features().find<qb_Message>()->messageInUse
                                        ? ", under the message: " + textShown("DB_LABEL2")
                                        : std::string());
    const plat::Rect r = plat::gui::ws().windowRect(static_cast<plat::gui::Hwnd>(menus[0]));
    // One row per entry and a margin below them.
    const int height = (r.height() - 8) / rows;
    const plat::Point entry{r.left + 10, r.top + (row - 1) * height + height / 2};
    script("click " + (row == 0 ? std::string("5 5") : pointText(entry)) + "\nwait 100\n");
    ASSERT_TRUE(runFor(300));
    EXPECT_TRUE(menus.empty());
  }
  // The text a text-showing button shows.
  std::string textShown(const std::string& element) {
    MCAppMaster2& m = *main->appMaster();
    auto* button = dynamic_cast<MCButton*>(m.element(m.GetElementIndex(element)));
    MCBitmap* picture = button ? button->picture(ElementState::Passive) : nullptr;
    return picture && picture->Text() ? picture->Text()->TText() : std::string("<no text>");
  }
  // The window of a file-dialog element while it shows, with its caption.
  plat::gui::Hwnd dialog(const std::string& element, const std::string& caption) {
    MCAppMaster2& m = *main->appMaster();
    const skin::Variant h = m.UniversalBefehl("UB_UniDialog_Gethwnd", {skin::Variant(m.GetElementIndex(element))});
    const auto hwnd = static_cast<plat::gui::Hwnd>(h.number());
    auto& ws = plat::gui::ws();
    if (hwnd == 0 || !ws.isShown(hwnd)) return 0;
    EXPECT_EQ(ws.caption(hwnd), caption);
    return hwnd;
  }
  // Where the progress window's Cancel will be: the window lays itself out
  // alike on every start, at the foot of the note when there is one.
  plat::Point progressCancelButton(plat::gui::Hwnd note = 0) {
    VerlaufForm& w = main->services().windows.progressWindow();
    w.Starten("");
    w.PlaceAtFootOf(note);
    const plat::Point p = plat::gui::ws().clientToScreen(
        w.hWnd(), {w.Cancel.Left + w.Cancel.Width / 2, w.Cancel.Top + w.Cancel.Height / 2});
    w.Beenden();
    return p;
  }
  // A name typed into the file dialog and confirmed with Enter.
  void typeName(const std::string& name) {
    script("type " + name + "\nkey down RETURN\nkey up RETURN\nwait 100\n");
    ASSERT_TRUE(runFor(400));
  }
  // The same where a file of that name is there: the question whether to
  // replace it is answered Yes (Enter).
  void typeNameReplacing(const std::string& name) {
    script("type " + name + "\nkey down RETURN\nkey up RETURN\nwait 200\nkey down RETURN\nkey up RETURN\nwait 100\n");
    ASSERT_TRUE(runFor(600));
  }

  Log entries(const std::string& prefix) const {
    Log out;
    for (const auto& line : log)
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }

  // The engine's calls since the last look that begin with one of the names.
  static Log engineCalls(std::initializer_list<const char*> names) {
    Log out;
    for (const std::string& call : testsupport::ProgramWorld::engineCalls())
      for (const char* name : names)
        if (call.rfind(std::string(name) + ",", 0) == 0) out.push_back(call);
    testsupport::ProgramWorld::forgetEngineCalls();
    return out;
  }
  // The engine's calls by name only.
  static Log engineCallNames() { return testsupport::ProgramWorld::engineCallNames(); }

  // The main module owns its program services; the world gives it a fresh
  // window system, clock, engine and copy of the demo installation.
  testsupport::ProgramWorld world{100000, testsupport::HeadlessWorld::Root::Demo, true};
  const testsupport::TempDir& root = world.root();
  Log log;
  // The media control interface the program's intro player sends to (the platform's when empty).
  MciSendString mci;
  std::vector<int32_t> endedWith;
  std::string scriptText_;             // the script given last, for the steps a failure names
  bool stepsLooked_ = true;            // the promises are looked at (the program made with them)
  bool recording_ = true;              // the program made with recording controllers
  std::vector<BrokenPromise> allowed;  // the allowed breaks met, in order
  std::string during_;                 // the fixture's own use meanwhile (kWeekOfUse), or none
  // What a test looks at after each step of its scripts, where the promises are looked at.
  std::function<void(const StepCheck&)> eachStep;
  std::unique_ptr<UniMatrix> main;
};

// The program with the start song and the sounds its clips name.
class DemoSongProgramTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    copyDemoSong();
  }
};

}  // namespace programtest
