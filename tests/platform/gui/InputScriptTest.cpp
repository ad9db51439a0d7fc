// Input scripts: what a line means, and a replay that gives the same screen
// every run.
#include "GuiFixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <sstream>

#include "platform/clock/RealTime.h"
#include "platform/files/Files.h"
#include "platform/gfx/Picture.h"
#include "platform/gui/InputScript.h"
#include "platform/gui/StepWatch.h"
#include "platform/gui/VirtualKeys.h"
#include "support/TempDir.h"

namespace guitest {
namespace {

using Kind = ScriptCommand::Kind;

TEST(InputScriptParse, EachLineReadsAsOneCommand) {
  struct Case {
    const char* line;
    Kind kind;
    int x, y, value;
    const char* text;
  };
  const Case cases[] = {
      {"wait 250", Kind::Wait, 0, 0, 250, ""},
      {"  move 10 20  # to the button", Kind::Move, 10, 20, 0, ""},
      {"down left", Kind::Down, 0, 0, 1, ""},
      {"UP Right", Kind::Up, 0, 0, 2, ""},
      {"down middle", Kind::Down, 0, 0, 4, ""},
      {"click 5 6", Kind::Click, 5, 6, 1, ""},
      {"click 5 6 right", Kind::Click, 5, 6, 2, ""},
      {"wheel -2", Kind::Wheel, 0, 0, -240, ""},
      {"wheel 0.5", Kind::Wheel, 0, 0, 60, ""},
      // Beyond what one wheel message carries: as far as it goes, the same way.
      {"wheel 1e9", Kind::Wheel, 0, 0, 32767, ""},
      {"wheel -1e9", Kind::Wheel, 0, 0, -32768, ""},
      {"key down RETURN", Kind::KeyDown, 0, 0, vk::Return, ""},
      {"key up escape", Kind::KeyUp, 0, 0, vk::Escape, ""},
      {"key down F12", Kind::KeyDown, 0, 0, vk::F1 + 11, ""},
      {"key down 7", Kind::KeyDown, 0, 0, '7', ""},
      {"key down 13", Kind::KeyDown, 0, 0, 13, ""},
      {"key down MENU", Kind::KeyDown, 0, 0, vk::Menu, ""},
      {"key down q", Kind::KeyDown, 0, 0, 'Q', ""},
      {"type Hello world # not a comment", Kind::Type, 0, 0, 0, "Hello world # not a comment"},
      {"type  ", Kind::Type, 0, 0, 0, " "},
      {"  type   two  \r", Kind::Type, 0, 0, 0, "  two  "},
      {"drop 3 4 /tmp/my song.wav", Kind::Drop, 3, 4, 0, "/tmp/my song.wav"},
      {"screenshot out/shot 1.png", Kind::Screenshot, 0, 0, 0, "out/shot 1.png"},
      {"quit", Kind::Quit, 0, 0, 0, ""},
      {"disk 0", Kind::Disk, 0, 0, 0, ""},
      {"disk 20000", Kind::Disk, 0, 0, 20000, ""},
      {"DISK Free", Kind::Disk, 0, 0, -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<ScriptError> errors;
    const auto script = InputScript::parse(c.line, &errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(script.commands().size(), 1u);
    const auto& cmd = script.commands()[0];
    EXPECT_EQ(cmd.kind, c.kind);
    EXPECT_EQ(cmd.x, c.x);
    EXPECT_EQ(cmd.y, c.y);
    EXPECT_EQ(cmd.value, c.value);
    EXPECT_EQ(cmd.text, c.text);
  }
}

TEST(InputScriptParse, LinesThatCannotBeReadAreReportedAndLeftOut) {
  const char* text =
      "# only a comment\n"
      "\n"
      "wait\n"
      "wait -5\n"
      "move 1\n"
      "down sideways\n"
      "key down NOSUCHKEY\n"
      "key press A\n"
      "wheel lots\n"
      "jump 1 2\n"
      "quit now\n"
      "type\n"
      "drop 1 2\n"
      "disk\n"
      "disk -1\n"
      "disk full\n"
      "wait 10\r\n";
  std::vector<ScriptError> errors;
  const auto script = InputScript::parse(text, &errors);
  ASSERT_EQ(script.commands().size(), 1u);
  EXPECT_EQ(script.commands()[0].line, 17);
  std::vector<int> lines;
  for (const auto& e : errors) lines.push_back(e.line);
  EXPECT_EQ(lines, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
}

// A small program: clicks leave squares, shifted A paints a corner, a timer
// grows a bar; typed text, wheel and drops are remembered.
struct DemoProgram {
  explicit DemoProgram(WindowSystem& w) : ws(w) {
    main = ws.createWindow(0, {0, 0, 320, 240}, style::Visible, "Demo");
    ws.setFocus(main);
    ws.setHandler(main, [this](Message& m) { return handle(m); });
    ws.setTimer(main, 1, 100);
  }
  void square(int x, int y, int size, Pixel colour) {
    plat::Surface* s = ws.surface(main);
    for (int j = y; j < y + size; ++j)
      for (int i = x; i < x + size; ++i) s->set(i, j, colour);
    ws.invalidate(main, Rect{x, y, x + size, y + size});
  }
  bool handle(Message& m) {
    switch (m.type) {
      case MessageType::MouseDown:
        square(m.x - 5, m.y - 5, 10, m.buttons == button::Left ? 0xFFFF0000u : 0xFF00FF00u);
        return true;
      case MessageType::KeyDown:
        if (m.key == 'A' && (m.shift & shift::Shift)) square(0, 0, 20, 0xFF0000FFu);
        return true;
      case MessageType::Char:
        typed += m.text;
        return true;
      case MessageType::MouseWheel:
        wheel += m.wheelDelta;
        return true;
      case MessageType::DropFiles:
        dropped = m.text + "@" + std::to_string(m.x) + "," + std::to_string(m.y);
        return true;
      case MessageType::Timer:
        square(ticks++ * 4, 230, 4, 0xFFFFFFFFu);
        return true;
      case MessageType::Close:
        closed = true;
        return true;
      default:
        return false;
    }
  }
  // The program's own main loop, sleeping or not between passes.
  void run(bool sleeps) {
    for (int guard = 0; !closed && guard < 100000; ++guard) {
      ws.processPendingMessagesOnce();
      if (sleeps) plat::clock::sleep(2);
    }
  }
  WindowSystem& ws;
  Hwnd main = 0;
  std::string typed, dropped;
  int wheel = 0, ticks = 0;
  bool closed = false;
};

class Replay : public ::testing::Test {
 protected:
  std::string script(const std::string& shot) const {
    return "# a short session\n"
           "move 10 10\n"
           "wait 100\n"
           "click 50 60\n"
           "wait 50\n"
           "click 100 60 right\n"
           "key down SHIFT\nkey down A\nkey up A\nkey up SHIFT\n"
           "type hi\n"
           "wheel 1.5\n"
           "drop 20 30 /tmp/a.wav\n"
           "wait 1000\n"
           "screenshot " +
           shot + "\n";
  }
  // Runs the script on a fresh system; the screenshot's bytes.
  std::string runOnce(bool sleeps, DemoProgram** keep = nullptr) {
    plat::clock::useFakeClock(1000);
    const auto shot = (dir.path() / ("shot" + std::to_string(runs++) + ".png")).string();
    WindowSystem ws(std::make_unique<HeadlessBackend>(Size{320, 240}));
    ws.setInputScript(std::make_unique<InputScript>(InputScript::parse(script(shot))));
    DemoProgram program(ws);
    program.run(sleeps);
    last = {program.typed, program.dropped, program.wheel, program.ticks, program.closed};
    if (keep) *keep = nullptr;
    plat::clock::useRealClock();
    std::ifstream in(shot, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  struct Outcome {
    std::string typed, dropped;
    int wheel = 0, ticks = 0;
    bool closed = false;
  } last;
  testsupport::TempDir dir;
  int runs = 0;
};

TEST_F(Replay, AScriptReplaysToTheSameScreenEveryRun) {
  for (bool sleeps : {false, true}) {
    SCOPED_TRACE(sleeps ? "a program that sleeps between passes" : "a program that never sleeps");
    const std::string first = runOnce(sleeps);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(runOnce(sleeps), first);
    EXPECT_EQ(last.typed, "hi");
    EXPECT_EQ(last.dropped, "/tmp/a.wav@20,30");
    EXPECT_EQ(last.wheel, 180);
    EXPECT_TRUE(last.closed);  // the end of the script asks the program to close
    EXPECT_GE(last.ticks, 11);
    EXPECT_LE(last.ticks, 12);

    const auto picture = plat::loadPicture(first);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->at(50, 60) & 0xFFFFFFu, 0xFF0000u);   // left click
    EXPECT_EQ(picture->at(100, 60) & 0xFFFFFFu, 0x00FF00u);  // right click
    EXPECT_EQ(picture->at(5, 5) & 0xFFFFFFu, 0x0000FFu);     // shifted A
    EXPECT_EQ(picture->at(41, 231) & 0xFFFFFFu, 0xFFFFFFu);  // the timer's bar
    EXPECT_EQ(picture->at(300, 100) & 0xFFFFFFu, 0u);
  }
}

TEST(InputScriptStep, AScreenshotWaitsForThePassAfterTheInputBeforeIt) {
  plat::clock::useFakeClock(1000);
  testsupport::TempDir dir;
  const auto shot = (dir.path() / "s.png").string();
  WindowSystem ws(std::make_unique<HeadlessBackend>(Size{40, 30}));
  const Hwnd h = ws.createWindow(0, {0, 0, 40, 30}, style::Visible);
  bool painted = false;
  ws.setHandler(h, [&](Message& m) {
    if (m.type == MessageType::MouseDown) painted = true;
    return true;
  });
  ws.setInputScript(std::make_unique<InputScript>(InputScript::parse("click 5 5\nscreenshot " + shot)));
  ws.processPendingMessagesOnce();
  EXPECT_TRUE(painted);
  EXPECT_FALSE(std::filesystem::exists(shot));
  ws.processPendingMessagesOnce();
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_TRUE(ws.inputScript()->finished());
  EXPECT_TRUE(ws.quitRequested());
  EXPECT_FALSE(ws.saveScreenshot((dir.path() / "no such folder" / "s.png").string()));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "no such folder"));
  plat::clock::useRealClock();
}

// A screenshot written into a pipe whose reader holds it (the walk acting on
// the disk at that mark) is the script's time, not the program's work: the
// wait counts as a pause, and the picture lands whole under its name.
TEST(InputScriptStep, AScreenshotHeldByItsReaderIsAPause) {
  testsupport::TempDir dir;
  const auto shot = (dir.path() / "s.png").string();
  ASSERT_EQ(::mkfifo((shot + ".part").c_str(), 0600), 0);
  WindowSystem ws(std::make_unique<HeadlessBackend>(Size{40, 30}));
  constexpr auto kHeld = std::chrono::milliseconds(300);
  std::string read;
  std::thread reader([&] {
    // The writer waits, opening the pipe, until there is a reader.
    std::this_thread::sleep_for(kHeld);
    const int fd = ::open((shot + ".part").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) read.append(buffer, std::size_t(n));
    ::close(fd);
  });
  const uint64_t slept = plat::clock::realMicrosSlept();
  const bool saved = ws.saveScreenshot(shot);
  reader.join();
  EXPECT_TRUE(saved);
  EXPECT_GE(plat::clock::realMicrosSlept() - slept, uint64_t(std::chrono::microseconds(kHeld).count()));
  EXPECT_EQ(read.substr(0, 4), "\x89PNG");
}

// The disk fills at the script's point, even while input is held, and is
// given room again at its own.
TEST(InputScriptStep, TheDiskFillsWhereTheScriptSays) {
  plat::clock::useFakeClock(1000);
  testsupport::TempDir dir;
  const std::string file = "Z:" + (dir.path() / "a.txt").string();
  WindowSystem ws(std::make_unique<HeadlessBackend>(Size{40, 30}));
  ws.createWindow(0, {0, 0, 40, 30}, style::Visible);
  ws.holdScriptInput(true);
  ws.setInputScript(std::make_unique<InputScript>(InputScript::parse("disk 4\nwait 50\ndisk free")));
  ws.processPendingMessagesOnce();
  EXPECT_TRUE(plat::files::writeAll(file, "abc"));
  EXPECT_FALSE(plat::files::writeAll(file, "abc")) << "only one byte of room was left";
  for (int pass = 0; pass < 30 && !ws.quitRequested(); ++pass) ws.processPendingMessagesOnce();
  EXPECT_TRUE(plat::files::writeAll(file, std::string(1000, 'x')));
  plat::clock::useRealClock();
}

// Input the program holds back waits in order while the script's waits run
// on the clock, and arrives once the hold ends.
TEST(InputScriptStep, HeldInputWaitsWhileWaitsGoOn) {
  plat::clock::useFakeClock(1000);
  WindowSystem ws(std::make_unique<HeadlessBackend>(Size{40, 30}));
  const Hwnd h = ws.createWindow(0, {0, 0, 40, 30}, style::Visible);
  int clicks = 0;
  ws.setHandler(h, [&](Message& m) {
    if (m.type == MessageType::MouseDown) ++clicks;
    return true;
  });
  ws.holdScriptInput(true);
  ws.setInputScript(std::make_unique<InputScript>(InputScript::parse("wait 50\nclick 5 5\nwait 50\nclick 6 6")));
  for (int pass = 0; pass < 30; ++pass) ws.processPendingMessagesOnce();
  EXPECT_EQ(clicks, 0);
  EXPECT_GE(plat::clock::now(), 1050u) << "the wait before the held click ran";
  EXPECT_FALSE(ws.quitRequested());
  ws.holdScriptInput(false);
  for (int pass = 0; pass < 30 && !ws.quitRequested(); ++pass) ws.processPendingMessagesOnce();
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(ws.quitRequested());
  plat::clock::useRealClock();
}

// A program that moves the pointer while a button is held (a pop-up slider
// putting it on its head): the script's next moves go on from there, like a
// hand on a mouse; once the buttons are up, points are the screen's again.
TEST(InputScriptStep, MovesWhileAButtonIsHeldGoOnFromWhereTheProgramPutThePointer) {
  plat::clock::useFakeClock(1000);
  WindowSystem ws(std::make_unique<HeadlessBackend>(Size{200, 200}));
  const Hwnd h = ws.createWindow(0, {0, 0, 200, 200}, style::Visible);
  std::vector<Point> moves;
  ws.setHandler(h, [&](Message& m) {
    if (m.type == MessageType::MouseDown) ws.setCursorPos({100, 150});
    if (m.type == MessageType::MouseMove) moves.push_back({m.screenX, m.screenY});
    return true;
  });
  ws.setInputScript(std::make_unique<InputScript>(
      InputScript::parse("move 20 20\ndown left\nwait 10\nmove 20 10\nwait 10\nup left\nwait 10\n"
                         "move 100 150\nwait 10\nmove 30 30\n")));
  for (int i = 0; i < 1000 && !ws.inputScript()->finished(); ++i) ws.processPendingMessagesOnce();
  ws.processPendingMessagesOnce();
  // The script's point, the program's, 10 up from there, then the script's
  // own points again once the button is up.
  EXPECT_EQ(moves, (std::vector<Point>{{20, 20}, {100, 150}, {100, 140}, {100, 150}, {30, 30}}));
  plat::clock::useRealClock();
}

// What a step reached is kept only while the step log asks for it: its parts
// joined, each once, in the order first reached; nothing noted while off.
TEST(InputScriptStep, WhatAStepReachedIsKeptOnlyWhileAsked) {
  plat::gui::keepReached(false);
  plat::gui::noteReached({"command ", "FX_PLAY", " ", "TRANSPORT"});
  EXPECT_TRUE(plat::gui::takeReached().empty());

  plat::gui::keepReached(true);
  const std::string caption = "Save mix...";
  plat::gui::noteReached({"command ", "FX_PLAY", " ", "TRANSPORT"});
  plat::gui::noteReached({"menu ", caption});
  plat::gui::noteReached({"command FX_PLAY", " TRANSPORT"});
  EXPECT_EQ(plat::gui::takeReached(), (std::vector<std::string>{"command FX_PLAY TRANSPORT", "menu Save mix..."}));
  EXPECT_TRUE(plat::gui::takeReached().empty());

  plat::gui::noteReached({"event ", "NG_MATRIX", " ", "CLICK"});
  plat::gui::keepReached(false);  // turned off, what was noted is dropped
  plat::gui::keepReached(true);
  EXPECT_TRUE(plat::gui::takeReached().empty());
  plat::gui::keepReached(false);
}

}  // namespace
}  // namespace guitest
