/*
 * Plays the start-up videos by sending text commands to the media control interface, with the
 * black form as their parent window. PlayIntros drives the sequence: it picks the files, runs the
 * intro until introOver answers true, closes it, then starts the looping preloader and returns
 * while that still plays. Both videos share one alias, so the first has to be closed before the
 * second opens. videoOpen_ tells the destructor whether a close is still due.
 */
#include "ui/qB_VideoPlayer.h"

#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "platform/clock/Clock.h"
#include "platform/gui/Covering.h"
#include "platform/gui/Gui.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/text/Text.h"

namespace {

constexpr const char* kMediaSubfolder = "quelboMedia\\Morvel4\\";
// Its presence in the system folder says the MPEG-4 videos can be played;
// without it the start-up takes the "_int" videos.
constexpr const char* kMpeg4Decoder = "mpg4ds32.ax";
constexpr int32_t kStatusBufferLength = 200;

}  // namespace

qB_VideoPlayer::qB_VideoPlayer(AppContext& app, FoundationContext& foundation, MciSendString send)
    : app_(app), foundation_(foundation), send_(std::move(send)) {
  auto& ws = plat::gui::ws();
  const plat::Size screen = ws.screenSize();
  form_ = ws.createWindow(0, plat::Rect::fromSize(0, 0, screen.width, screen.height), plat::gui::style::Popup, "",
                          plat::gui::exstyle::ToolWindow);
  // The whole screen's picture a person asked for.
  plat::gui::coverOnPurpose(ws, form_);
  ws.setBackground(form_, 0xFF000000u);
}

// The video is a child of the form, so it is closed before the form is destroyed.
qB_VideoPlayer::~qB_VideoPlayer() {
  if (videoOpen_) SendMCI("close Animation");
  if (!plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  if (ws.isWindow(form_)) ws.destroyWindow(form_);
}

std::string qB_VideoPlayer::SendMCI(std::string_view command) {
  return sendMciCommand(send_, command, static_cast<int32_t>(form_));
}

std::string qB_VideoPlayer::openVideo(const std::string& path, plat::Size video) {
  auto& ws = plat::gui::ws();
  const std::string answer = SendMCI("open \"" + path + "\" type mpegVideo alias Animation parent " +
                                     std::to_string(form_) + " style child");  // 1
  videoOpen_ = true;
  const plat::Size screen = ws.screenSize();
  ws.moveWindow(form_, plat::Rect::fromSize(0, 0, screen.width, screen.height));  // 2
  // On a 1024 by 768 screen the 480 by 360 intro lands at x = 272, y = 204.
  const int x = (screen.width - video.width) / 2;                                 // 3
  const int y = (screen.height - video.height) / 2;
  SendMCI("put Animation window at " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(video.width) +
          " " + std::to_string(video.height));
  // Shown last, so that the video is already in its place when the form appears.
  ws.show(form_, true);  // 4
  return answer;
}

std::string qB_VideoPlayer::OpenPreloaderVideo(const std::string& path) { return openVideo(path, kPreloaderSize); }
std::string qB_VideoPlayer::OpenIntroVideo(const std::string& path) { return openVideo(path, kIntroSize); }
std::string qB_VideoPlayer::PlayIntroVideo() { return SendMCI("play Animation"); }
std::string qB_VideoPlayer::PlayPreloaderVideo() { return SendMCI("play Animation repeat"); }

// The form itself stays visible, which keeps the screen black between the intro and the preloader.
void qB_VideoPlayer::CloseVideo() {
  auto& ws = plat::gui::ws();
  ws.updateWindow(form_);
  plat::clock::pause(300);
  ws.updateWindow(form_);
  SendMCI("close Animation");
  videoOpen_ = false;
}

// The media folder wins over the program folder; an empty answer makes PlayIntros skip that video.
std::string qB_VideoPlayer::findVideo(const std::string& name, const std::string& mediaFolder) {
  MCToolBox2& tools = foundation_.toolBox2;
  if (tools.CheckFile(mediaFolder + name)) return mediaFolder + name;
  const std::string inProgram = app_.state.ProgramFolder + name;
  return tools.CheckFile(inProgram) ? inProgram : std::string();
}

bool qB_VideoPlayer::introOver() {
  std::string buffer(kStatusBufferLength, ' ');
  int32_t error = 0;
  if (send_)
    guarded([&] { error = send_("status Animation mode", buffer.data(), kStatusBufferLength, int32_t(form_)); });
  if (error > 0) return true;
  // Both accepted words have seven letters, so the cut drops the rest of the buffer. With no send_
  // the buffer stays blank, matches neither word and ends the wait.
  const std::string mode = plat::text::toLower(buffer.substr(0, 7));
  if (mode != "playing" && mode != "seeking") return true;
  auto& ws = plat::gui::ws();
  // A negative value has the top bit set, meaning the key is down at this moment.
  return ws.getAsyncKeyState(plat::gui::vk::LButton) < 0 || ws.getAsyncKeyState(plat::gui::vk::Escape) < 0;
}

// The start-up's waits while the videos open and play are pauses it makes on
// purpose, and are counted as such.
void qB_VideoPlayer::pumpAndWait(uint32_t ms) {
  plat::gui::ws().processPendingMessagesOnce();
  plat::clock::pause(ms);
}

void qB_VideoPlayer::PlayIntros(const std::string& systemFolder) {
  auto& ws = plat::gui::ws();
  auto universal = [&](const char* word) { guarded([&] { app_.skinEngine().UniversalBefehl(word, {}); }); };
  // 1. Shift held: asked twice, both answers count.
  const int16_t shiftFirst = ws.getAsyncKeyState(plat::gui::vk::Shift);
  // The first call can also answer nonzero for an earlier tap; the second then gives 0, so only a
  // key still down skips the videos.
  const int16_t shiftSecond = ws.getAsyncKeyState(plat::gui::vk::Shift);
  if (shiftFirst != 0 && shiftSecond != 0) {
    guarded([&] { foundation_.toolBox.ZeigeUhr(); });
    return;
  }
  const std::string mediaFolder = foundation_.toolBox.GetWindowsDir() + kMediaSubfolder;  // 2
  universal("UB_NULLMAUS");                                                               // 3
  const bool mpeg4 = foundation_.toolBox2.CheckFile(systemFolder + kMpeg4Decoder);        // 4
  const std::string preloader = findVideo(mpeg4 ? "preloader.avi" : "preloader_int.avi", mediaFolder);
  const std::string intro = findVideo(mpeg4 ? "intro.avi" : "intro_int.avi", mediaFolder);
  // Frees the alias before the first open.
  SendMCI("close all");  // 5
  pumpAndWait(20);
  if (!intro.empty()) {  // 6
    OpenIntroVideo(intro);
    pumpAndWait(50);
    PlayIntroVideo();
    plat::clock::pause(100);
    while (!introOver()) pumpAndWait(50);
    // A 200 by 200 picture at -200, -200 ends at 0, 0, just outside the form, so nothing of it
    // shows while CloseVideo waits.
    SendMCI("put Animation window at -200 -200 200 200");
    CloseVideo();
    ws.processPendingMessagesOnce();
  }
  if (!preloader.empty()) {  // 7
    OpenPreloaderVideo(preloader);
    pumpAndWait(50);
    app_.state.PreloaderRunning = true;
    PlayPreloaderVideo();
    universal("UB_NULLMAUS");
  } else {  // 8
    // Raised without a video too, so the flag does not prove that one is open.
    app_.state.PreloaderRunning = true;
    guarded([&] { foundation_.toolBox.ZeigeUhr(); });
  }
}
