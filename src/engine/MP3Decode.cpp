#include "engine/MP3Decode.h"

#include <algorithm>
#include <optional>

#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "foundation/ProgressWindow.h"
#include "foundation/WorkInSteps.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "platform/media/QsbKom.h"
#include "platform/media/WaveFile.h"
#include "platform/soundfile/SoundFile.h"
#include "platform/text/Text.h"

namespace gui = plat::gui;

namespace {

constexpr int32_t kDone = 1000;
constexpr int64_t kShortestSource = 10;  // bytes

}  // namespace

QsbKomCalls systemQsbKom() { return {plat::media::SoundPlay, plat::media::SoundSchritt, plat::media::SoundNotWritten}; }

MP3Decode::MP3Decode(FoundationContext& foundation, VerlaufForm& progressWindow, QsbKomCalls calls)
    : foundation_(foundation), progressWindow_(progressWindow), calls_(std::move(calls)) {}

MP3Decode::~MP3Decode() { Unload(); }

void MP3Decode::Load() {
  if (hwnd_ != 0) return;
  gui::WindowSystem& ws = gui::ws();
  hwnd_ = ws.createWindow(0, plat::Rect::fromSize(0, 0, 1, 1), gui::style::Popup, "", gui::exstyle::ToolWindow);
  ws.setTimer(hwnd_, DTimerId, DTimerInterval, [this](uint32_t) { DTimer_Timer(); });
  progress_ = kDone;
}

void MP3Decode::Unload() {
  if (hwnd_ == 0) return;
  const gui::Hwnd h = hwnd_;
  hwnd_ = 0;
  if (!gui::running()) return;
  gui::ws().killTimer(h, DTimerId);
  gui::ws().destroyWindow(h);
}

void MP3Decode::threeSteps() {
  for (int i = 0; i < 3; ++i) progress_ = std::min(kDone, guardedOr(kDone, [&] { return calls_.SoundSchritt(0); }));
}

void MP3Decode::StopFile() {
  progress_ = kDone;
  guardedOr(kDone, [&] { return calls_.SoundSchritt(kDone); });
}

void MP3Decode::StartFile(std::string_view source, std::string_view Dest, bool MitVerlauf) {
  progressWindow_.CancelClick = false;
  cancelled_ = false;
  played_ = false;
  Load();
  progress_ = 0;
  if (!foundation_.toolBox2.CheckFile(source) || plat::files::fileLength(source) < kShortestSource) {
    progress_ = kDone;
    progressWindow_.CancelClick = true;
    Unload();
    return;
  }
  const std::string from = plat::text::toCodePage(source);
  const std::string to = plat::text::toCodePage(Dest);
  const int32_t r = guardedOr(0, [&] { return calls_.SoundPlay(from.c_str(), 0, to.c_str()); });
  played_ = true;
  if (r == plat::media::kSoundCannotOpen || r == plat::media::kSoundNotMpeg) {
    progress_ = kDone;
    progressWindow_.CancelClick = true;
    return;
  }
  if (MitVerlauf) {
    windowFlag_ = true;
    progressWindow_.Starten("MP3 Decode");
    progressWindow_.ShowModal();
    if (progress_ < kDone) {
      // The window's Cancel closed it before the end.
      StopFile();
      progressWindow_.CancelClick = true;
      cancelled_ = true;
    }
    windowFlag_ = false;
  } else {
    while (progress_ < kDone) threeSteps();
    StopFile();
  }
  Unload();
}

namespace mp3_decode {
// The decoding's own file, which no sample became: one that cannot go is a
// stray file in the folder for downloads, which nothing takes for a sample.
void dropWave(std::string_view wave) { static_cast<void>(plat::files::deleteFile(wave)); }
}  // namespace mp3_decode

MP3Decode::Outcome MP3Decode::DecodeToProgramForm(std::string_view source, std::string_view wave) {
  StartFile(source, wave, true);
  guarded([] { gui::ws().processPendingMessagesOnce(); });
  if (cancelled_) return Outcome::Cancelled;
  // A failed start sets CancelClick too: what tells is the wave file and its frames.
  int64_t frames = 0;
  int32_t rate = 0, channels = 0;
  // No file for want of room is no file for want of sound.
  if (!plat::files::fileExists(wave))
    return played_ && calls_.SoundNotWritten && guardedOr(false, calls_.SoundNotWritten) ? Outcome::NotWritten
                                                                                         : Outcome::NoSound;
  if (!plat::media::waveFileInfo(wave, frames, rate, channels) || frames <= 0) {
    mp3_decode::dropWave(wave);
    return Outcome::NoSound;
  }
  // The decoder writes at the MP3's own rate: a file left at it would play
  // at the wrong speed as if it were in the program's form. An hour of it
  // takes a while to convert: under the bar again, its Cancel as the decoding's.
  std::optional<WorkInSteps> work;
  if (gui::running()) work.emplace(progressWindow_, "MP3 Decode", WorkInSteps::kParts);
  const plat::soundfile::Conversion conversion =
      plat::soundfile::toProgramFormInPlace(wave, [&work](double done) { return !work || work->nextPart(done); });
  work.reset();
  switch (conversion) {
    case plat::soundfile::Conversion::Done:
      return Outcome::Decoded;
    case plat::soundfile::Conversion::GivenUp:
      mp3_decode::dropWave(wave);
      return Outcome::Cancelled;
    case plat::soundfile::Conversion::NoSound:
      mp3_decode::dropWave(wave);
      return Outcome::NoSound;
    case plat::soundfile::Conversion::NotWritten:
      break;
  }
  mp3_decode::dropWave(wave);
  return Outcome::NotWritten;
}

void MP3Decode::DTimer_Timer() {
  if (windowFlag_) {
    threeSteps();
    progressWindow_.SetProzent(progress_ / 1000.0);
    if (progress_ >= kDone) {
      StopFile();
      progressWindow_.Beenden();
      windowFlag_ = false;
    }
  }
  if (progress_ < kDone) {
    threeSteps();
    if (progress_ >= kDone) StopFile();
  }
}
