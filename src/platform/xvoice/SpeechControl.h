#pragma once
// Stand-in for the text-to-speech control the voice generator hosts: speech
// by espeak-ng. The voices are espeak-ng's, the English ones first; voice
// numbers count from 1. Each voice reports the same ranges:
//   speed        80 .. 270 words a minute (175, espeak-ng's own, in the middle)
//   pitch        0 .. 100 (50 in the middle)
//   two volumes  0 .. 200 per cent each: the level of the left and of the
//                right channel (100 is the voice as espeak-ng speaks it)
// The text is spoken either through the sound card (the engine's output, as
// the program's own previews are: heard on the device, written to
// QUELBO_AUDIO_OUT) or into a 16-bit stereo WAV file at 22050 Hz, whichever
// the output target says. Either way the end of speaking is reported through
// `onFinished` from a timer of the window system, so it arrives while the
// program pumps messages: a file as soon as it is written (also when it could
// not be), spoken text once it has been heard. Tags put into the stream before
// a text set speed, pitch and both volumes for it ("\spd=N", "\pit=N",
// "\vol=N", any case); other tags are ignored.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat::xvoice {

class SpeechControl {
 public:
  virtual ~SpeechControl() = default;

  virtual int32_t voiceCount() = 0;
  // The name of voice n (from 1); "" for a number that is not a voice.
  virtual std::string voiceName(int32_t n) = 0;
  // A number that is not a voice keeps the voice as it was.
  virtual void selectVoice(int32_t n) = 0;

  virtual int32_t speedAtMin() = 0;
  virtual int32_t speedAtMax() = 0;
  virtual void setSpeed(int32_t v) = 0;
  virtual int32_t pitchAtMin() = 0;
  virtual int32_t pitchAtMax() = 0;
  virtual void setPitch(int32_t v) = 0;
  virtual int32_t volume1AtMin() = 0;
  virtual int32_t volume1AtMax() = 0;
  virtual void setVolume1(int32_t v) = 0;
  virtual int32_t volume2AtMin() = 0;
  virtual int32_t volume2AtMax() = 0;
  virtual void setVolume2(int32_t v) = 0;

  // "" speaks through the sound card; a Windows path renders into that file.
  virtual void setOutputTarget(const std::string& target) = 0;
  // Set before rendering into a file; the file is always written whole.
  virtual void setFileMode(int32_t value) = 0;
  virtual void injectTag(const std::string& tag) = 0;
  // Speaks the text (UTF-8) to the output target; the end is reported.
  virtual void speak(const std::string& text) = 0;
  // Ends speaking aloud at once; no end is reported for it.
  virtual void stop() = 0;
  // A text sounds through the sound card now (until its end is reported).
  virtual bool sounding() const { return false; }

  // What the last text was spoken or rendered with: the voice, speed, pitch
  // and both volumes as the control held them, and the number of texts any
  // control has spoken or rendered until then (0: none yet).
  struct Spoken {
    uint64_t serial = 0;
    int32_t voice = 0, speed = 0, pitch = 0, volume1 = 0, volume2 = 0;
  };
  Spoken spoken;

  // The most frames a rendering into a file may hold (0: no bound). A speech
  // that passes it, or that the part done shows will, is given up with no
  // file written, and `overran` says so until the next text.
  int64_t mostFrames = 0;
  bool overran = false;

  // The end of speaking a text.
  std::function<void()> onFinished;
  // Asked while a text is rendered, into a file or to be spoken, with the
  // part of it done (0 to 1): an answer of false gives the rendering up, no
  // file written and nothing said (the end is reported all the same).
  std::function<bool(double)> rendering;
};

// A new control; nullptr when the speech library cannot start (no voice data).
std::unique_ptr<SpeechControl> openSpeechControl();
// The speech library's file, as the person would look for it.
constexpr const char* kSpeechLibrary = "libespeak-ng.so.1";

// espeak-ng's speech of a text at 22050 Hz, mono: what the control renders
// before the channel levels are applied (tests and the benchmark).
// `going`, when given, is asked as for `rendering`; given up, it is empty.
std::vector<int16_t> synthesize(const std::string& text, const std::string& voiceId, int32_t wordsPerMinute,
                                int32_t pitch, const std::function<bool(double)>& going = {});

constexpr int32_t kSpeechRate = 22050;

}  // namespace plat::xvoice
