/*
 * Turns each disc operation into a text command for the "cdaudio" device and passes it to SendMCI,
 * which returns the device's answer as text; number() converts that answer where a value is
 * wanted. The timing of the selected track and the title list belong to the neighbours, which this
 * code reads, fills or triggers. OpenTitel has to come before position queries are read as
 * milliseconds, since it sets the time format.
 */
#include "engine/qb_cdPlayer.h"

#include "foundation/FoundationContext.h"
#include "platform/text/Text.h"

namespace {

// Runs a query as a quiet call: no hourglass for it.
class Quiet {
 public:
  // The destructor clears the flag instead of restoring its earlier value, so an inner Quiet would
  // end the outer one's quiet too.
  explicit Quiet(bool& flag) : flag_(flag) { flag_ = true; }
  ~Quiet() { flag_ = false; }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;

 private:
  bool& flag_;
};

}  // namespace

qb_cdPlayer::qb_cdPlayer(FoundationContext& foundation, MciSendString send)
    : foundation_(foundation), send_(std::move(send)) {}

void qb_cdPlayer::setNeighbours(MediaNeighbours* neighbours) {
  // Null falls back to the player's own member, so neighbours_ is never null and is used
  // unchecked.
  neighbours_ = neighbours != nullptr ? neighbours : &unanswered_;
}

std::string qb_cdPlayer::SendMCI(std::string_view command) {
  // Decided once before the call, so an hourglass that was shown is also taken back if a flag
  // changes meanwhile.
  const bool cursor = !(neighbours_->grabPlay() || neighbours_->fillList() || quiet_);
  if (cursor) foundation_.toolBox.ZeigeUhr();
  const std::string answer = sendMciCommand(send_, command);
  if (cursor) foundation_.toolBox.ZeigeZeiger();
  return answer;
}

int32_t qb_cdPlayer::GetCurrentTrack() { return number("status cdaudio current track"); }
int32_t qb_cdPlayer::GetCDPosition() { return number("status cdaudio position"); }
int32_t qb_cdPlayer::GetTrackPosition(int32_t track) {
  return number("status cdaudio position track " + std::to_string(track));
}
int32_t qb_cdPlayer::GetCDLength() { return number("status cdaudio length"); }

int32_t qb_cdPlayer::SeekToPosition(int32_t position) {
  Quiet q(quiet_);
  return number("seek cdaudio to " + std::to_string(position));
}

int32_t qb_cdPlayer::PlayFromPosition(int32_t position) {
  return number("play cdaudio from " + std::to_string(position));
}
void qb_cdPlayer::StopCD() { SendMCI("stop cdaudio"); }
void qb_cdPlayer::CloseCD() { SendMCI("close cdaudio"); }
void qb_cdPlayer::PauseCD() { SendMCI("pause cdaudio"); }
void qb_cdPlayer::PlayCD() { SendMCI("play cdaudio"); }

void qb_cdPlayer::OpenTitel() {
  SendMCI("open cdaudio");
  SendMCI("set cdaudio time format milliseconds");
  CDTrackTiming& t = neighbours_->cdTrackTiming();
  // A track ends where the next begins; the last one ends with the disc. Starts at 400000 and
  // 720000 give a playLength of 320000 and a wength of 2. A selTitel above the count leaves both
  // values as they were.
  if (t.selTitel < t.numberOfTitel) {
    t.playLength = GetTrackPosition(t.selTitel + 1) - GetTrackPosition(t.selTitel);
  } else if (t.selTitel == t.numberOfTitel) {
    t.playLength = GetCDLength() - GetTrackPosition(t.selTitel);
  }
  if (t.selTitel <= t.numberOfTitel) t.wength = t.playLength / 160 / 1000;
  t.offsetTitel = GetTrackPosition(t.selTitel);
  // Counted from the start of the disc: an offset of 400000 and 15000 into the track give 415000.
  t.playPosCD = t.offsetTitel + t.playPosTitel;
}

bool qb_cdPlayer::discPresent() {
  return plat::text::findNoCase(SendMCI("Status CDaudio media present"), "true") != std::string::npos;
}

void qb_cdPlayer::EjectCD() {
  neighbours_->clearSoundBlockSearchDone();
  neighbours_->setFillList(true);
  if (discPresent()) {
    SendMCI("Set CDaudio door open");
    try_ = true;
    return;
  }
  // Closing first lets a disc laid in the open tray be found; only if there is still none does
  // try_ decide whether the door stays closed or opens.
  SendMCI("Set CDaudio door closed");
  if (discPresent()) {
    neighbours_->FillTitleList();
  } else if (try_) {
    try_ = false;
  } else {
    SendMCI("Set CDaudio door open");
    try_ = true;
  }
}

void qb_cdPlayer::EjectCDb4Play() {
  neighbours_->setFillList(true);
  SendMCI("Set CDaudio door closed");
  if (discPresent()) {
    neighbours_->FillTitleList();
    return;
  }
  SendMCI("Set CDaudio door open");
  SkinEngineCalls& skin = foundation_.neighbours.skinEngine();
  MessageDialogCalls& dialog = foundation_.neighbours.messageDialog();
  // OK (Enter) tries again once the disc is in; Esc lets it be.
  Question q =
      Question::notice(skin.GetKonstante("M_TITLE"), skin.GetKonstante("M_INSERT_AUDIOCD"), skin.GetKonstante("M_OK"));
  q.enter = 1;
  // The callback holds this, so the player must still exist when the question is answered.
  q.answer = [this](const QuestionAnswer& a) { EjectCDb4Play_Answer(a.button); };
  dialog.Ask(q);
}

void qb_cdPlayer::EjectCDb4Play_Answer(int32_t answer) {
  if (answer != 1) return;
  SendMCI("Set CDaudio door closed");
  neighbours_->FillTitleList();
}

// Negative while the disc stands before the track's start.
double qb_cdPlayer::GetPlayPosCD(int32_t track) { return double(GetCDPosition()) - GetTrackPosition(track); }

bool qb_cdPlayer::CDIsReady() {
  Quiet q(quiet_);
  return discPresent();
}

int32_t qb_cdPlayer::GetTrackNumber() {
  Quiet q(quiet_);
  return number("Status CDaudio number of tracks");
}
