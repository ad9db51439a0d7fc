#pragma once
// The master effects on the mixed song: a ten-band equalizer, a feedback
// echo, a small reverb, a chorus, a compressor and a stereo widener, in that
// order. The settings are the values the program hands the engine (0..1 each,
// switches on or off), kept by name in the engine; MasterFx is the same as a
// plain value a scene can carry to the audio thread.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/audioengine/mixing/Biquad.h"

namespace plat::audioengine {

struct MasterFx {
  static constexpr int kBands = 10;
  bool eqOn = false;
  std::array<float, kBands> eq{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};  // 0.5: flat
  bool echoOn = false;
  float echoTime = 0.5f, echoFeedback = 0.5f, echoVolume = 0.5f;
  // 0 plain, 1 ping-pong, 2 double tap, 3 spread (right later), 4 dark repeats.
  int echoType = 0;
  bool reverbOn = false;
  float reverbTime = 0.5f, reverbPredelay = 0.2f, reverbVolume = 0.5f;
  // The room: 0 hall, 1 room, 2 small room, 3 chamber, 4 booth (shorter loops each).
  int reverbType = 0;
  bool chorusOn = false;
  float chorusSpeed = 0.5f, chorusDrive = 0.5f;
  bool compressorOn = false;
  float compressorDrive = 0.25f, compressorGain = 0.5f;
  bool wideOn = false;
  float wide = 0.5f;  // 0.5: as mixed

  bool any() const { return eqOn || echoOn || reverbOn || chorusOn || compressorOn || wideOn; }
  friend bool operator==(const MasterFx&, const MasterFx&) = default;
};

// The settings from the engine's values by name; a value never set keeps its default.
MasterFx masterFxFrom(const std::map<std::string, double>& values);
// Only the echo, reverb and chorus, from the values whose names start with the
// prefix ("M" for the master's, none for the editor's).
void takeDelayEffects(const std::map<std::string, double>& values, const std::string& prefix, MasterFx& fx);

// The equalizer's band centres in Hz, band 0 lowest.
extern const std::array<double, MasterFx::kBands> kEqBandHz;

// Runs the effects over interleaved stereo blocks, keeping their tails from
// block to block. All memory is taken when it is made, so it may run on the
// audio callback thread.
class MasterEffects {
 public:
  MasterEffects();
  void process(const MasterFx& fx, float* out, int64_t frames);

 private:
  struct Delay {
    std::vector<float> line;  // one channel
    std::size_t at = 0;
    float read(std::size_t back) const { return line[(at + line.size() - back) % line.size()]; }
    void push(float v) {
      line[at] = v;
      at = (at + 1) % line.size();
    }
  };
  void tuneEq(const MasterFx& fx);
  void equalize(float* out, int64_t frames);
  void echo(const MasterFx& fx, float* out, int64_t frames);
  void reverb(const MasterFx& fx, float* out, int64_t frames);
  void chorus(const MasterFx& fx, float* out, int64_t frames);
  void compress(const MasterFx& fx, float* out, int64_t frames);
  static void widen(const MasterFx& fx, float* out, int64_t frames);

  std::array<Biquad, MasterFx::kBands> bands_;
  std::array<float, MasterFx::kBands> tunedTo_{};
  bool tuned_ = false;
  Delay echo_[2];
  float echoDark_[2]{};  // the dark echo's low-passed repeat per channel
  Delay predelay_[2];
  std::array<Delay, 4> combs_[2];
  std::array<Delay, 2> allpasses_[2];
  Delay chorus_[2];
  double chorusPhase_ = 0;
  float envelope_ = 0;
};

}  // namespace plat::audioengine
