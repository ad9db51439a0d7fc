#pragma once
// Rendering: the song, a clip or a generator pattern mixed from the sounds
// their clips name, as 44100 Hz stereo float, through the one mixer; and the
// song as the voices the output plays.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/audioengine/Generators.h"
#include "platform/audioengine/Mixer.h"
#include "platform/audioengine/Sound.h"
#include "platform/audioengine/SongModel.h"

namespace plat::audioengine {

class Renderer {
 public:
  Renderer(SoundLibrary& library, const GeneratorSet& generators) : library_(library), generators_(generators) {}

  // The song's audible clips as voices on its timeline.
  std::shared_ptr<const VoiceList> voices(const Song& song, double framesPerBeat);
  // The whole song from beat 0 to the end of its last clip, through the
  // master effects, at a master volume.
  std::vector<float> renderSong(const Song& song, double framesPerBeat, double masterVolume,
                                const MasterFx& fx = {});
  // One clip alone, as long as the clip.
  std::vector<float> renderClip(const Clip& clip, double framesPerBeat);
  // One bar of a generator's pattern with its sound (pads for the groove).
  std::vector<float> renderPattern(ClipKind kind, const Pattern& pattern, const SoundRef& sound,
                                   double framesPerBeat);
  // The sound a generator row plays (a pad, or a key of the synth's sound) with its gains.
  struct RowVoice {
    SoundPtr sound;
    float gainL = 0.0f, gainR = 0.0f;
  };
  RowVoice rowVoice(ClipKind kind, int32_t row, const SoundRef& synthSound);
  void forget() { patternCache_.clear(); }

 private:
  SoundPtr soundOf(const Clip& clip, double framesPerBeat);

  SoundLibrary& library_;
  const GeneratorSet& generators_;
  std::map<std::string, SoundPtr> patternCache_;
};

// Whether any clip or track of the song is solo.
bool anySolo(const Song& song);
// Whether a clip sounds: neither it nor its track is muted, and when the song
// has a solo, it or its track is among them.
bool audible(const Song& song, const Clip& clip, bool soloInSong);
// Left and right gain of a clip: its volume and its track's, and their pans.
std::pair<double, double> clipGains(const Song& song, const Clip& clip);

}  // namespace plat::audioengine
