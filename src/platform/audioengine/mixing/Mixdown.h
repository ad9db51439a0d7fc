#pragma once
// Rendering: the song, a clip or a generator pattern mixed from the sounds
// their clips name, as 44100 Hz stereo float, through the one mixer; and the
// song as the voices the output plays.
//
// The tempo rule, one for everything: a tempo change works like a turntable.
// Every sound is made and kept at the base tempo (a bar is 75600 frames at
// 140 beats per minute): samples, takes, generator and groove exports, noise
// recordings. At another tempo the engine plays all of it at the speed
// tempo / base tempo, so pitch follows tempo, and a one-bar sound fills one
// bar at any tempo. What the program records or renders while the song runs
// at another tempo is therefore kept slowed down or sped up to the base tempo
// (a take by the recording studio's re-pitching, a noise recording by the
// synthesizer running on the engine's speed), so it plays back as it was heard.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/audioengine/generators/Generators.h"
#include "platform/audioengine/mixing/MasterEffects.h"
#include "platform/audioengine/mixing/Mixer.h"
#include "platform/audioengine/song/Sound.h"
#include "platform/audioengine/song/SongModel.h"

namespace plat::audioengine {

class Renderer {
 public:
  Renderer(SoundLibrary& library, const GeneratorSet& generators) : library_(library), generators_(generators) {}

  // The song's audible clips as voices on its timeline, played at `speed`
  // (framesPerBeat is the beat at that speed).
  std::shared_ptr<const VoiceList> voices(const Song& song, double framesPerBeat, double speed);
  // The whole song from beat 0 to the end of its last clip, through the
  // master effects, at a master volume.
  std::vector<float> renderSong(const Song& song, double framesPerBeat, double speed, double masterVolume,
                                const MasterFx& fx = {});
  // The same a block at a time, for an export that writes it as it comes.
  class SongBlocks {
   public:
    SongBlocks(Renderer& renderer, const Song& song, double framesPerBeat, double speed, double masterVolume,
               const MasterFx& fx);
    int64_t frames() const { return frames_; }
    // The next `count` frames into `out`, which it overwrites.
    void next(float* out, int64_t count);

   private:
    std::shared_ptr<const VoiceList> voices_;
    MasterFx fx_;
    MasterEffects effects_;
    float master_;
    int64_t frames_ = 0, done_ = 0;
  };
  // One clip alone, as long as the clip.
  std::vector<float> renderClip(const Clip& clip, double framesPerBeat);
  // One bar of a generator's pattern with its sound (pads for the groove).
  std::vector<float> renderPattern(ClipKind kind, const Pattern& pattern, const SoundRef& sound, double framesPerBeat);
  // The sound a generator row plays (a pad, or a key of the synth's sound) with its gains.
  struct RowVoice {
    SoundPtr sound;
    float gainL = 0.0f, gainR = 0.0f;
  };
  RowVoice rowVoice(ClipKind kind, int32_t row, const SoundRef& synthSound);
  void forget() { patternCache_.clear(); }

 private:
  // A row's sound as read, with the pitch, direction and gains it plays at.
  struct RowSound {
    SoundPtr base;
    double ratio = 1.0;
    bool reverse = false;
    float gainL = 0.7f, gainR = 0.7f;
  };
  RowSound rowSound(ClipKind kind, int32_t row, const SoundRef& synthSound);
  SoundPtr soundOf(const Clip& clip, double framesPerBeat);

  SoundLibrary& library_;
  const GeneratorSet& generators_;
  std::map<std::string, SoundPtr> patternCache_;
};

// A sound played at a speed (above 1 faster and higher); 1 gives the sound itself.
SoundPtr atSpeed(SoundPtr sound, double speed);

// Whether any clip or track of the song is solo.
bool anySolo(const Song& song);
// Whether a clip sounds: neither it nor its track is muted, and when the song
// has a solo, it or its track is among them.
bool audible(const Song& song, const Clip& clip, bool soloInSong);
// Left and right gain of a clip: its volume and its track's, and their pans.
std::pair<double, double> clipGains(const Song& song, const Clip& clip);

}  // namespace plat::audioengine
