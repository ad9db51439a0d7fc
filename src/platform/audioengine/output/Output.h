#pragma once
// Where the engine's sound goes. With an audio device (SDL, 44.1 kHz stereo,
// a small buffer) the device's callback thread plays the latest scene the
// user-interface thread handed over; the hand-over swaps a shared pointer, so
// neither side waits on the other. Without one (the headless backend, the fake
// clock, no device, or QUELBO_AUDIO_OUT set) the same player runs in step with
// the clock, writing what it plays to the WAV file QUELBO_AUDIO_OUT names.
// Either way the system's wave volume (plat::sounddevice) turns it down on
// its way out; the meters show it as the program made it.
#include <cstdint>
#include <memory>

#include "platform/audioengine/mixing/Mixer.h"

namespace plat::audioengine {

class Output {
 public:
  virtual ~Output() = default;
  // The scene to play from now on (user-interface thread).
  virtual void publish(std::shared_ptr<const MixScene> scene) = 0;
  // The clock moved on by `ms`: an output that runs on the clock plays that long.
  virtual void elapse(int32_t ms) = 0;
  // Peaks of what was played lately, for the meters.
  virtual Levels levels() = 0;
  // Whether a device plays it (false: the clock does).
  virtual bool onDevice() const = 0;
  // The frames written into QUELBO_AUDIO_OUT so far; below 0 when none is.
  virtual int64_t framesWritten() const { return -1; }
};

// A device where `deviceAllowed` (plat::sounddevice::wanted) and one opens,
// the clock otherwise.
std::unique_ptr<Output> openOutput(bool deviceAllowed);
// The player on the clock, writing nowhere: the meters of an engine not started.
std::unique_ptr<Output> meterOutput();

}  // namespace plat::audioengine
