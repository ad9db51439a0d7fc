#pragma once
// The voice generator's speech text file: lines ended by CR LF, in the system
// code page. Lines 1 to 3 are the speed, tune and volume scrollers divided by
// 10 ("50", or "50.5" for 505); line 4 the voice list row (from 0); line 5
// and every line after it the speech text, whose own line breaks are CR LF.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct SpeechSettings {
  int32_t speed = 0, tune = 0, volume = 0;  // scroller values, 0..1000
  int32_t voice = 0;                        // voice list row
  std::string text;                         // UTF-8, line breaks CR LF
};

// The longest file taken as a speech text: far more than a sample's hour of
// speech, far less than a sound file mistaken for a text.
inline constexpr std::size_t kMostSpeechFileBytes = 64 * 1024;

// The file's bytes.
std::string writeSpeechTextFile(const SpeechSettings& settings);

// What a file gives: each scroller line rounded to a whole number (halves to
// even) times 10, the voice row rounded, the text lines joined with CR LF. A
// line that is not a number repeats the number before it (0 before the first).
// A file of fewer than five lines, or holding a NUL byte (no text does: a
// sound or a picture), is refused whole: nullopt.
std::optional<SpeechSettings> readSpeechTextFile(std::string_view bytes);
