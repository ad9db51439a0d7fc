#pragma once
// Converts an MP3 file into a WAV file through the sound-conversion library,
// in steps driven by its own 100 ms timer, under the modal progress window
// ("MP3 Decode") whose Cancel stops it. A hidden form: the timer runs while
// it is loaded; the progress is per mille, 1000 while no conversion runs.
// After StartFile the progress window's CancelClick is false when the
// conversion finished and true when it failed or was cancelled; the caller
// looks at the WAV file that results.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/gui/Types.h"

class FoundationContext;
class VerlaufForm;

// The library's two entry points (SoundPlay, SoundSchritt), and whether the
// last conversion's WAV file could not be written (none: it always could).
struct QsbKomCalls {
  std::function<int32_t(const char* source, int32_t mode, const char* destination)> SoundPlay;
  std::function<int32_t(int32_t value)> SoundSchritt;
  std::function<bool()> SoundNotWritten;
};
QsbKomCalls systemQsbKom();

class MP3Decode {
 public:
  static constexpr uint32_t DTimerId = 1;
  static constexpr uint32_t DTimerInterval = 100;

  MP3Decode(FoundationContext& foundation, VerlaufForm& progressWindow, QsbKomCalls calls = systemQsbKom());
  ~MP3Decode();
  MP3Decode(const MP3Decode&) = delete;
  MP3Decode& operator=(const MP3Decode&) = delete;

  // Returns when the conversion has ended. Without the progress window
  // (MitVerlauf false) it is carried to its end at once.
  void StartFile(std::string_view source, std::string_view Dest, bool MitVerlauf);

  enum class Outcome { Decoded, NoSound, Cancelled, NotWritten };
  // The source decoded, under the progress window, into `wave` in the
  // program's own form (16-bit 44.1 kHz). A source with no sound in it (not
  // MPEG audio, empty, cut before its first frame), one the user cancelled
  // and a decoding that could not be brought into that form (the disk
  // filled up) leave no wave file; the first and the last are for the user
  // to be told of.
  [[nodiscard]] Outcome DecodeToProgramForm(std::string_view source, std::string_view wave);
  void StopFile();
  std::string WhoAmI() const { return "MP3Decode"; }
  void DTimer_Timer();

  int32_t progress() const { return progress_; }
  bool loaded() const { return hwnd_ != 0; }

 private:
  void Load();
  void Unload();
  // Three conversion steps; the progress is the last result, capped at 1000.
  void threeSteps();

  FoundationContext& foundation_;
  VerlaufForm& progressWindow_;
  QsbKomCalls calls_;
  plat::gui::Hwnd hwnd_ = 0;
  int32_t progress_ = 1000;
  bool windowFlag_ = false;
  bool cancelled_ = false;  // the window's Cancel ended the last conversion
  bool played_ = false;     // the last StartFile reached the library's SoundPlay
};
