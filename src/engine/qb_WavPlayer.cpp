#include "engine/qb_WavPlayer.h"

#include "foundation/FoundationContext.h"
#include "platform/text/Text.h"

qb_WavPlayer::qb_WavPlayer(FoundationContext& foundation, MediaNeighbours* neighbours, MciSendString send)
    : foundation_(foundation), send_(std::move(send)) {
  setNeighbours(neighbours);
}

void qb_WavPlayer::setNeighbours(MediaNeighbours* neighbours) {
  neighbours_ = neighbours != nullptr ? neighbours : &unanswered_;
}

std::string qb_WavPlayer::SendWavMCI(std::string_view command) { return sendMciCommand(send_, command); }

void qb_WavPlayer::PlayerStop() {
  isPlaying = false;
  SendWavMCI("stop wAudio");
  position = 0;
  CloseWav();
}

void qb_WavPlayer::CloseWav() { SendWavMCI("close wAudio"); }

void qb_WavPlayer::PlayerStart(std::string_view pfad) {
  if (!foundation_.toolBox2.CheckFile(pfad)) {
    foundation_.toolBox.NoFileFound(pfad);
    return;
  }
  OpenWav(pfad);
  SendWavMCI("play wAudio from " + std::to_string(position));
  isPlaying = true;
  opened_ = pfad;
}

bool qb_WavPlayer::plays(std::string_view file) const {
  return isPlaying && !file.empty() && plat::text::equalsNoCase(opened_, file);
}

void qb_WavPlayer::OpenWav(std::string_view text) {
  SendWavMCI("open \"" + std::string(text) + "\" alias wAudio");
  SendWavMCI("set wAudio time format milliseconds");
  länge = mciNumber(SendWavMCI("status wAudio length"));
  neighbours_->cdTrackTiming().wength = double(länge) / 160 / 1000;
}

void qb_WavPlayer::OnTimer() {
  position = mciNumber(SendWavMCI("status wAudio position"));
  // A position that has gone past the length is the end too, not only the exact value.
  if (position < länge) return;
  if (plat::text::equalsNoCase(neighbours_->actualScene(), "RECORDINGSTUDIO")) {
    neighbours_->stopTake();
  } else {
    PlayerStop();
  }
}

void qb_WavPlayer::Pause() { SendWavMCI("pause wAudio"); }

int32_t qb_WavPlayer::SeekToPosition(int32_t ms) {
  seeking_ = true;
  const int32_t r = mciNumber(SendWavMCI("seek wAudio to " + std::to_string(ms)));
  seeking_ = false;
  return r;
}

int32_t qb_WavPlayer::GetPosition() { return mciNumber(SendWavMCI("status wAudio position")); }
