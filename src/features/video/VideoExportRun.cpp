// The export run behind "VE_START": the engine renders the 3D view into a
// working AVI in the temporary folder, the mix is joined with it as its sound
// track (mixed a stretch at a time under the progress window), in media mode
// the media encoder converts the result, and the finished file replaces the
// target.
#include <array>

#include "engine/ProgramServices.h"
#include "engine/qb_AudioProxy.h"
#include "features/video/qb_VideoExport.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "foundation/ProgressWindow.h"
#include "foundation/WindowServices.h"
#include "foundation/WorkInSteps.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "platform/video/MediaEncoder.h"
#include "skin/engine/SkinEngineFacade.h"

namespace {

constexpr const char* kVideoTemp = "videoTemp.avi";
constexpr const char* kInterleavedTemp = "videoIntTemp.avi";
constexpr const char* kEncodedTemp = "videoComTemp.wmv";

}  // namespace

const std::vector<std::string>& qb_VideoExport::FallbackCompressors() {
  static const std::vector<std::string> names = {"MJPEG Compressor", "Microsoft MPEG-4 Video Codec V1",
                                                 "Microsoft MPEG-4 Video Codec V3", "none"};
  return names;
}

std::optional<std::string> qb_VideoExport::FirstThatRenders(const std::function<bool(const std::string&)>& renders) {
  for (const std::string& compressor : FallbackCompressors())
    if (renders(compressor)) return compressor;
  return std::nullopt;
}

std::optional<std::string> qb_VideoExport::ExportAviWithCodecFallback() {
  if (userFPS <= 0) userFPS = 12;
  const std::string video = workingFile(kVideoTemp);
  // A Cancel ends the tries too: the first "rendered" stops them.
  return FirstThatRenders([&](const std::string& name) {
    std::string compressor = name;
    return renderPictures(video, compressor, 0.0, 0.5) || stopped_;
  });
}

bool qb_VideoExport::renderPictures(const std::string& video, std::string& compressor, double from, double to) {
  int32_t width = userWidth, height = userHeight, fps = userFPS;
  const auto end = guardedOr(qb_AudioProxy::ExportEnd::Failed, [&] {
    return proxy().R_DoLive3DExportInSteps(video, width, height, fps, compressor,
                                           [&](double done) { return goOn(from + (to - from) * done); });
  });
  stopped_ = stopped_ || end == qb_AudioProxy::ExportEnd::Stopped;
  return end == qb_AudioProxy::ExportEnd::Written;
}

bool qb_VideoExport::joinSoundTrack(const std::string& joined, const std::string& video, double from, double to) {
  const auto end = guardedOr(qb_AudioProxy::ExportEnd::Failed, [&] {
    return proxy().R_ExportInterleavedInSteps(joined, video,
                                              [&](double done) { return goOn(from + (to - from) * done); });
  });
  stopped_ = stopped_ || end == qb_AudioProxy::ExportEnd::Stopped;
  if (stopped_) return false;
  showProgress(to);
  return end == qb_AudioProxy::ExportEnd::Written;
}

bool qb_VideoExport::EncodeMedia() {
  if (chosenProfile.empty() || !encoder_) return false;
  encodeSource_ = workingFile(kVideoTemp);
  encodeTarget_ = workingFile(kEncodedTemp);
  encodeProfile_ = chosenProfile;
  return guardedOr(false, [&] { return encoder_->encode(encodeSource_, encodeTarget_, encodeProfile_); });
}

void qb_VideoExport::StopEncoder() {
  if (encoder_) encoder_->stop();
}

void qb_VideoExport::CancelEncoder() {
  cancelled_ = true;
  if (encoder_) encoder_->cancel();
}

// The run renames the encoded file itself, so there is no file step left here.
void qb_VideoExport::EncoderHasStopped() {
  exportingVideo = false;
  plat::clock::sleep(250);
  cancelled_ = false;
  normalCursor();
}

void qb_VideoExport::EachPass(PassPoint point) {
  if (point == PassPoint::AfterLeds && exportingVideo) guarded([&] { UpdateProgress(); });
}

void qb_VideoExport::UpdateProgress() {
  if (encoder_) encoder_->statistics(progress_[0], progress_[1], progress_[2]);
}

void qb_VideoExport::startCommand(const std::string&) {
  SkinEngineFacade& f = facade();
  waitCursor();                                                                  // 1
  finalPath = guardedOr(finalPath, [&] { return f.TextEdit_GetText(PATH_I); });  // 2
  CheckFinalPath();                                                              // 3
  // A name no file may have, or one that would be hidden or hold a tab, is
  // refused now, not after the whole song was rendered.
  std::string trouble = foundation().toolBox.Check4Mist(plat::files::fileName(finalPath));
  if (trouble.empty() && plat::files::nameTooLong(finalPath)) trouble = "M_NAME_TOO_LONG";
  if (!trouble.empty()) {
    normalCursor();
    message().ShowNotice(trouble, finalPath);
    return;
  }
  // Without a profile the encode cannot work: refused before the song is rendered.
  if (mediaMode && chosenProfile.empty()) {
    normalCursor();
    message().ShowNotice("M_VIDEOEXPORT_NO_PROFILE");
    return;
  }
  olderThere_ = fileExists(finalPath);
  // The path shown when the person starts the export is the file they asked
  // for; one there already (an earlier export) is replaced only when they say so.
  if (!guardedOr(false, [&] { return foundation().toolBox.OverwriteFile(finalPath); })) {
    normalCursor();
    return;
  }
  guarded([&] {  // A1, M1
    message().ShowEscMessage(f.GetKonstante("M_ESC_VIDEOEXPORT_TITLE"), f.GetKonstante("M_ESC_VIDEOEXPORT_TEXT"));
  });
  // A long song is rendered for a while: the progress window shows it after
  // half a second, at the foot of the note, its bar moving with the
  // pictures, and its Cancel stops the run.
  stopped_ = false;
  guarded([&] {
    work_ = std::make_unique<WorkInSteps>(
        app_.services->windows.progressWindow(), f.GetKonstante("M_ESC_VIDEOEXPORT_TITLE"), WorkInSteps::kParts,
        static_cast<plat::gui::Hwnd>(f.GetSceneWindowHwnd(app_.organizer().GetSceneIndex("DIALOGBOX"))));
    // A close request lets the video be finished first, as a save does.
    work_->finishBeforeQuit();
    // An hour's song takes longer than that to export: the window says how long.
    work_->tellTimeLeft(f.GetKonstante("M_VIDEOEXPORT_TIME_LEFT"));
  });
  const bool written = guardedOr(false, [&] { return mediaMode ? runMedia() : runAvi(); });
  endProgress();
  closingSteps();
  AppState& s = app_.state;  // E1
  if (s.BpmBase != 0.0) guarded([&] { proxy().R_SetMasterPitch(double(s.CurrentTempo) / s.BpmBase); });
  // E2, and what a failed join or encode left.
  for (const char* temp : {kVideoTemp, kInterleavedTemp, kEncodedTemp})
    guarded([&] { foundation().toolBox2.KillWorkingFile(workingFile(temp)); });  // costs only room
  // Clicks made while the run blocked the program (on Export again, most
  // likely) are not run once it is over: one press, one export.
  guarded([&] {
    if (plat::gui::running()) plat::gui::ws().discardPendingInput();
  });
  // A stopped export is what the person asked for: the old file is as it was, nothing to say.
  if (!stopped_) tellEnd(written);
}

void qb_VideoExport::showProgress(double fraction) { goOn(fraction); }

bool qb_VideoExport::goOn(double fraction) { return !work_ || work_->nextPart(fraction); }

void qb_VideoExport::endProgress() { work_.reset(); }

// The file is only replaced by a finished one: a render, join or encode that
// failed leaves the target as it was, and the finished one is put in place
// through the files layer's writer (placeFile), which a full disk stops too.
bool qb_VideoExport::runAvi() {
  MCToolBox2& tools = foundation().toolBox2;
  const std::string video = workingFile(kVideoTemp), joined = workingFile(kInterleavedTemp);
  std::string compressor;  // A2
  const bool failed = !renderPictures(video, compressor, 0.0, audioOn ? kPicturesPart : kSoundTrackPart);
  guarded([&] { facade().UniversalBefehl("UB_UpdateWindow", {}); });       // A3
  guarded([&] { proxy().R_SeekToBar(double(app_.state.ViewFirstBar)); });  // A4
  if (failed || !fileExists(video)) return false;                          // A5
  if (!audioOn) return plat::files::placeFile(video, finalPath);
  tools.KillWorkingFile(joined);  // the join writes its file whole over one that stays
  const bool interleaved = joinSoundTrack(joined, video, kPicturesPart, kSoundTrackPart);
  return interleaved && fileExists(joined) && plat::files::placeFile(joined, finalPath);
}

bool qb_VideoExport::runMedia() {
  MCToolBox2& tools = foundation().toolBox2;
  const std::string video = workingFile(kVideoTemp), joined = workingFile(kInterleavedTemp),
                    encoded = workingFile(kEncodedTemp);
  ExportAviWithCodecFallback();                                            // M2
  guarded([&] { proxy().R_SeekToBar(double(app_.state.ViewFirstBar)); });  // M3
  if (stopped_) return false;
  tools.KillWorkingFile(joined);  // M4; the join writes its file whole over one that stays
  const bool interleaved = joinSoundTrack(joined, video, 0.5, 0.7);
  if (stopped_) return false;
  plat::clock::sleep(500);       // M5
  tools.KillWorkingFile(video);  // the rename below replaces one that stays
  if (!interleaved || !fileExists(joined) || !plat::files::renameFile(joined, video)) return false;
  // An encoded file of an earlier run must not pass for this one's: one
  // that cannot go fails the export, which is told.
  if (!tools.WaitKill(encoded)) return false;
  exportingVideo = true;  // M6
  waitCursor();
  const bool encodedOk = EncodeMedia();  // M7
  // The encode has ended either way: nothing is left for the main loop to follow.
  exportingVideo = false;
  if (!encodedOk) return false;
  showProgress(0.95);
  StopEncoder();  // M8
  plat::clock::sleep(1000);
  plat::clock::sleep(500);
  return fileExists(encoded) && plat::files::placeFile(encoded, finalPath);
}

void qb_VideoExport::closingSteps() {
  SkinEngineFacade& f = facade();
  message().escMessage = false;                                                          // C1
  app_.state.EscBlockedUntil = plat::clock::now() + 2000;                                // C2
  guarded([&] { app_.organizer().SceneSwitch(-1, std::array<int32_t, 10>{}, false); });  // C3
  guarded([&] { f.Scene_ResetSceneModal(); });                                           // C4
  guarded([&] { f.UniversalBefehl("UB_UpdateWindow", {}); });                            // C5
  normalCursor();                                                                        // C6
}

// The end of a run is told with the file: a written video where it went;
// one that could not be written with the word that an older file of that
// name is as it was, or that none was written.
void qb_VideoExport::tellEnd(bool written) {
  skin::scenes::MessageController& m = message();
  SkinEngineFacade& f = facade();
  guarded([&] {
    const std::string text = f.GetKonstante(written       ? "M_VIDEOEXPORT_DONE"
                                            : olderThere_ ? "M_VIDEOEXPORT_FAILED"
                                                          : "M_VIDEOEXPORT_NOT_WRITTEN") +
                             "\r\n" + finalPath;
    m.Ask(Question::notice(f.GetKonstante("M_TITLE"), text, f.GetKonstante("M_OK")));
  });
}
