#pragma once
// The audio-CD player of the recording studio's CD grabbing: plays and
// positions the disc through the media control interface's "cdaudio" device
// (positions and lengths in milliseconds), opens and closes the drive door,
// tells whether a disc is in, asks the user to insert one, and hands the
// recording studio the timing of the selected track.
//
// Only a disc-present answer that says "true" counts as a disc: an answer
// that is neither "true" nor "false" (a drive that does not answer) counts as
// no disc everywhere.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/MciCommand.h"
#include "engine/MediaNeighbours.h"

class FoundationContext;

class qb_cdPlayer {
 public:
  explicit qb_cdPlayer(FoundationContext& foundation, MciSendString send = systemMci());
  qb_cdPlayer(const qb_cdPlayer&) = delete;
  qb_cdPlayer& operator=(const qb_cdPlayer&) = delete;

  void setNeighbours(MediaNeighbours* neighbours);
  // Another media control interface in place of the platform's (a drive of the tests).
  void setMci(MciSendString send) { send_ = std::move(send); }

  // `try`: the last eject press opened the door.
  bool try_ = false;

  std::string SendMCI(std::string_view command);
  int32_t GetCDPosition();
  int32_t SeekToPosition(int32_t position);
  int32_t PlayFromPosition(int32_t position);
  void StopCD();
  void CloseCD();
  void PauseCD();
  // Opens the device and fills the recording studio's timing of the selected track.
  void OpenTitel();
  void PlayCD();
  // The eject button: a disc is ejected; with an empty drive the door opens and closes in turn.
  void EjectCD();
  // Before grabbing: closes the door and, without a disc, opens it again and asks for one.
  void EjectCDb4Play();
  void EjectCDb4Play_Answer(int32_t answer);
  double GetPlayPosCD(int32_t track);
  bool CDIsReady();
  int32_t GetTrackNumber();

 private:
  int32_t GetCurrentTrack();
  int32_t GetTrackPosition(int32_t track);
  int32_t GetCDLength();
  bool discPresent();
  int32_t number(std::string_view command) { return mciNumber(SendMCI(command)); }

  FoundationContext& foundation_;
  MciSendString send_;
  MediaNeighbours unanswered_;
  MediaNeighbours* neighbours_ = &unanswered_;
  bool quiet_ = false;
};
