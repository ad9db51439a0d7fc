#pragma once
// Plays one WAV file through the media control interface under the fixed
// alias "wAudio", positions in milliseconds. Every instance shares the alias,
// so one WAV file is open in the whole program at a time: an open while
// another instance holds it fails without a message, and a stop of any
// instance closes it; callers stop the other players before they start one.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/MciCommand.h"
#include "engine/MediaNeighbours.h"

class FoundationContext;

class qb_WavPlayer {
 public:
  explicit qb_WavPlayer(FoundationContext& foundation, MediaNeighbours* neighbours = nullptr,
                        MciSendString send = systemMci());

  void setNeighbours(MediaNeighbours* neighbours);

  int32_t länge = 0;     // length of the open file in ms
  int32_t position = 0;  // where the next start plays from; 0 after a stop
  bool isPlaying = false;
  bool MyPlayFlag = false;

  void PlayerStop();
  // A missing file shows the missing-file message and changes nothing.
  void PlayerStart(std::string_view pfad);
  // The end check: at or past the length the take stops (through the
  // recording studio's stop button while its scene is shown).
  void OnTimer();
  void Pause();
  int32_t SeekToPosition(int32_t position);
  int32_t GetPosition();
  bool imPlaying() const { return isPlaying; }
  // Whether it is playing that file now.
  bool plays(std::string_view file) const;

 private:
  std::string SendWavMCI(std::string_view command);
  void CloseWav();
  void OpenWav(std::string_view text);

  FoundationContext& foundation_;
  MciSendString send_;
  MediaNeighbours unanswered_;
  MediaNeighbours* neighbours_ = &unanswered_;
  bool seeking_ = false;
  std::string opened_;  // the file last started
};
