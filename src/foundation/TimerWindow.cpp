#include "foundation/TimerWindow.h"

#include <array>
#include <limits>

#include "foundation/FoundationContext.h"
#include "foundation/WindowServices.h"
#include "platform/clock/Clock.h"
#include "platform/downloader/Downloader.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "platform/threadvars/ThreadVars.h"

namespace {

namespace gui = plat::gui;
namespace tv = plat::threadvars;

constexpr int kDownloadPasses = 10;
constexpr int32_t kAnimStartTicks = 5;
constexpr double kSecondsPerBar = 1.71;  // the duration the wizards show, from the length in bars
constexpr const char* kRequestFile = "convertRequest.dat";
constexpr const char* kResultFile = "convertResult.dat";

int32_t numberIn(std::string_view key) { return plat::text::toInt32(plat::text::val(tv::VGet(key))); }

}  // namespace

iconForm::iconForm(WindowServices& services)
    : isDownloadActive(plat::downloader::IsDownloadActive), services_(services) {
  gui::WindowSystem& ws = gui::ws();
  hwnd_ = ws.createWindow(0, plat::Rect::fromSize(0, 0, 32, 32), gui::style::Popup, "", gui::exstyle::ToolWindow);
  ws.setHandler(hwnd_, [this](gui::Message& m) {
    if (m.type != gui::MessageType::Timer) return false;
    if (m.timerId == BtimerId) Btimer_Timer();
    if (m.timerId == BTimer2Id) BTimer2_Timer();
    return true;
  });
  ws.setTimer(hwnd_, BtimerId, BtimerInterval);
  ws.setTimer(hwnd_, BTimer2Id, BTimer2Interval);
}

iconForm::~iconForm() {
  if (hwnd_ != 0 && gui::running()) gui::ws().destroyWindow(hwnd_);
}

std::string iconForm::programFile(std::string_view name) const {
  return services_.context.values.ProgramFolder + std::string(name);
}

void iconForm::Btimer_Timer() {
  HiddenWindowCalls& calls = services_.calls();
  if (services_.values.ExternalModalFlag == 1) {
    calls.R_UpdateDisplayWindows();
    return;
  }
  if (animTickCount_ < std::numeric_limits<int32_t>::max()) ++animTickCount_;
  if (animTickCount_ <= kAnimStartTicks) return;
  if (plat::text::equalsNoCase(calls.actualScene(), "ANIMATOR")) calls.R_UpdateDisplayWindows();
}

void iconForm::BTimer2_Timer() {
  takeInDownloads();
  if (services_.values.ConversionPollFlag) serveConversionRequest();
}

void iconForm::takeInDownloads() {
  DownloadQueue& queue = services_.values.downloadQueue;
  for (int pass = 0; pass < kDownloadPasses; ++pass) {
    if (queue.addresses.empty() || queue.targets.empty()) continue;
    // An unfinished head holds back the downloads behind it.
    if (isDownloadActive && isDownloadActive(queue.addresses.front()) != 0) continue;
    const std::string target = queue.targets.front();
    queue.addresses.erase(queue.addresses.begin());
    queue.targets.erase(queue.targets.begin());
    services_.calls().ImportDroppedFiles(target);
  }
}

void iconForm::serveConversionRequest() {
  const std::string request = programFile(kRequestFile);
  if (plat::files::fileLength(request) < 10) return;  // missing, or still being written
  tv::TV_LoadValueTextFile(request);
  const int32_t id = numberIn("QuelbO_Request_Taskid");
  // A request without a usable task id could never be told from the last one
  // served; it is removed rather than read again on every tick.
  if (id == 0) {
    // One that cannot go (a program folder that takes no change) is read
    // again, never served: not worth the wait of a retried deletion.
    static_cast<void>(plat::files::deleteFileOnce(request));
    return;
  }
  WindowServiceValues& values = services_.values;
  if (id == values.LastConversionTaskId) return;
  values.LastConversionTaskId = id;
  tv::VSet("QuelbO_Result_Taskid", std::to_string(id));
  if (plat::text::val(tv::VGet("QuelbO_Request_Infoonly")) != 0.0) {
    answerWithFacts(id);
    return;
  }
  tv::VSet("QuelbO_Request_Taskid", "0");
  const int32_t modal = values.ExternalModalFlag;
  DarvoCall();
  values.ExternalModalFlag = modal;
}

void iconForm::answerWithFacts(int32_t /*taskId*/) {
  HiddenWindowCalls& calls = services_.calls();
  tv::VSet("quelbo_result_title", calls.MixTitle());
  tv::VSet("quelbo_result_author", calls.MixAuthor());
  tv::VSet("quelbo_result_duration", std::to_string(plat::text::toInt32(calls.MixFileLength() * kSecondsPerBar)));
  tv::VSet("quelbo_test", ResultMarker);
  // The answer goes to the program that asked, which waits for this file:
  // one that could not be written it never finds, and takes as no answer.
  static_cast<void>(tv::TV_SaveValueTextFile(programFile(kResultFile)));
  requestServed();
}

void iconForm::requestServed() {
  // A request that cannot be removed would be served again at every tick:
  // its task id stays the one served last, so it is served once.
  if (plat::files::deleteFile(programFile(kRequestFile))) services_.values.LastConversionTaskId = 0;
}

void iconForm::DarvoCall() {
  FoundationContext& context = services_.context;
  HiddenWindowCalls& calls = services_.calls();
  SkinEngineCalls& skin = context.neighbours.skinEngine();

  requestServed();
  // An answer left holds an earlier request's task id, which no one takes for this job's.
  static_cast<void>(plat::files::deleteFile(programFile(kResultFile)));
  tv::TV_RemoveAll();
  skin.UniversalBefehl("UB_UpdateWindow");

  // The 3D rendering makes the picture track that the interleaving then
  // joins with the mix, so it runs first; each starts at the view's first bar.
  const std::string video = programFile("videoTemp.avi");
  calls.R_SeekToBar(static_cast<double>(calls.ViewFirstBar()));
  calls.R_DoLive3DExport(video, -1.0, -1.0, 320, 240, 12, "");
  calls.R_SeekToBar(static_cast<double>(calls.ViewFirstBar()));
  calls.R_ExportInterleaved(programFile("videoIntTemp.avi"), video);

  skin.UniversalBefehl("UB_UpdateWindow");
  calls.setEscMessage(false);
  calls.setEscBlockedUntil(plat::clock::now() + 2000);
  calls.SceneSwitch(-1, std::array<int32_t, 10>{}, false);
  calls.Scene_ResetSceneModal();
  skin.UniversalBefehl("UB_UpdateWindow");
  context.toolBox.ZeigeZeiger();
}
