#pragma once
// The one mixer behind everything the engine sounds: the export sums the
// song's clips with it, and the output (an audio device's callback thread, or
// the clock writing a WAV) plays a scene with it. A scene is an immutable
// picture of what should sound, handed from the user-interface thread to the
// player; the player keeps its own position, so a slow user-interface pass
// never stalls the sound.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audioengine/mixing/MasterEffects.h"
#include "platform/audioengine/song/Sound.h"

namespace plat::audioengine {

// A sound on the song's timeline, played at a speed (above 1 faster and
// higher) and repeated to fill its length. The speed is applied as the
// frames are mixed, a block at a time: a long recording in a song at
// another tempo costs no second, re-pitched copy of itself.
struct Voice {
  SoundPtr sound;
  int64_t start = 0;   // song frame
  int64_t length = 0;  // frames
  float gainL = 1.0f, gainR = 1.0f;
  double speed = 1.0;
  int64_t end() const { return start + length; }
};

// The song's voices sorted by start, and the longest of them (how far back a
// voice can start and still sound at a frame).
struct VoiceList {
  std::vector<Voice> voices;
  int64_t longest = 0;
  void add(Voice v);
  void sort();
};

// A sound played beside the song (a generator preview, a pad, the editor). A
// new id starts it from its first frame; the same id in the next scene goes on.
struct OneShot {
  uint64_t id = 0;
  SoundPtr sound;
  int64_t length = 0;  // frames, the sound repeated to fill them; below 0: forever
  float gainL = 1.0f, gainR = 1.0f;
};

// The metronome beside the song: a click on every beat of the song's tempo
// (the bar's first beat louder), and before a start the count-in's bar of
// clicks, the song silent until its downbeat. Only the output plays them:
// exports and rendered patterns never hold them.
struct Clicks {
  SoundPtr beat;     // the metronome's click
  SoundPtr countIn;  // the count-in's (the metronome's where none)
  bool metronome = false;
  double framesPerBeat = 0.0;
  // While a count-in runs: the frame the song starts at; the bar before it
  // counts in. kNoCountIn otherwise.
  static constexpr int64_t kNoCountIn = INT64_MIN;
  int64_t songFrom = kNoCountIn;
  bool operator==(const Clicks&) const = default;
};

// One bar of the metronome's clicks as the player sounds them, for a bar
// played on its own (a generator's preview); nullptr without a click.
SoundPtr clickBar(const SoundPtr& click, double framesPerBeat);

struct MixScene {
  std::shared_ptr<const VoiceList> song;
  bool playing = false;
  // A new cue number moves the player to cueFrame (play, seek, tempo change).
  uint64_t cue = 0;
  int64_t cueFrame = 0;
  int64_t loopStart = 0, loopEnd = 0;  // frames; no loop unless loopEnd > loopStart
  float master = 1.0f;
  MasterFx fx;    // on the song only: previews, pads and the editor sound dry
  Clicks clicks;  // heard while the song plays, dry
  static constexpr std::size_t kMaxOneShots = 12;
  std::vector<OneShot> oneShots;  // at most kMaxOneShots
};

// Adds the voices sounding in [from, from + frames) into an interleaved stereo block.
void mixVoices(const VoiceList& list, int64_t from, float* out, int64_t frames);
// Adds frames [offset, offset + frames) of a sound repeated end to end (a
// streamed sound plays once, its offsets going forward only).
void mixRepeated(const SoundData& sound, int64_t offset, float* out, int64_t frames, float gainL, float gainR);
// The same of the sound played at `speed`: every frame the very one a copy
// made at that speed (atSpeed) would give.
void mixRepeatedAt(const SoundData& sound, double speed, int64_t offset, float* out, int64_t frames, float gainL,
                   float gainR);
// How many frames a sound of `frames` frames lasts played at `speed`.
// Rounded, not cut: a bar played at a speed is then as long as the song's bar
// at that speed, and the clip does not start it again for a frame.
int64_t framesAtSpeed(int64_t frames, double speed);
// Frame `frame` of a sound played at `speed`, by linear interpolation between
// the frames it falls between, into `lr` (left, right).
inline void frameAtSpeed(const SoundData& sound, double speed, int64_t frame, float* lr) {
  const int64_t frames = sound.frames();
  const double src = double(frame) * speed;
  const auto a = std::min<int64_t>(static_cast<int64_t>(src), frames - 1);
  const int64_t b = std::min<int64_t>(a + 1, frames - 1);
  const auto t = static_cast<float>(src - double(a));
  for (int ch = 0; ch < 2; ++ch)
    lr[ch] = sound.at(std::size_t(a * 2 + ch)) * (1 - t) + sound.at(std::size_t(b * 2 + ch)) * t;
}
// Master volume, then headroom: linear up to half of full scale, bending
// smoothly towards full scale above it, so a loud sum never hard-clips.
float headroom(float v);
void finish(float* out, int64_t frames, float master);

struct Levels {
  float left = 0.0f, right = 0.0f;  // peaks, 0..1
};

// Plays scenes: the song from its own position (with the loop) and the one-shots.
// Allocates nothing while rendering, so it may run on an audio callback thread.
class Player {
 public:
  // Fills `frames` interleaved stereo frames (overwriting `out`) and returns their peaks.
  Levels render(const MixScene& scene, float* out, int64_t frames);
  int64_t position() const { return pos_; }

 private:
  void renderSong(const MixScene& scene, float* out, int64_t frames);
  void renderOneShots(const MixScene& scene, float* out, int64_t frames);
  // Notes the clicks falling in song frames [from, from + frames), which are
  // the block's frames from `offset` on.
  void findClicks(const Clicks& clicks, int64_t from, int64_t frames, int64_t offset);
  void renderClicks(const Clicks& clicks, float* out, int64_t frames);

  MasterEffects effects_;
  uint64_t cue_ = 0;
  int64_t pos_ = 0;
  struct Progress {
    uint64_t id = 0;
    int64_t pos = 0;
  };
  std::array<Progress, MixScene::kMaxOneShots> oneShots_{};
  // The clicks a block holds, found with the song and mixed after its effects.
  struct ClickStart {
    int64_t offset = 0;  // in the block
    bool countIn = false;
    bool accent = false;
  };
  std::array<ClickStart, 16> clickStarts_{};
  std::size_t clickCount_ = 0;
  // The click sounding: how far into its sound, and which.
  int64_t clickPos_ = INT64_MAX;
  bool clickCountIn_ = false;
  bool clickAccent_ = false;
};

}  // namespace plat::audioengine
