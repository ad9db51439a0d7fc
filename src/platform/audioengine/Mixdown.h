#pragma once
// Rendering: the song, a clip or a generator pattern mixed from the sounds
// their clips name, as 44100 Hz stereo float; and the output level at a
// playback position.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/audioengine/Generators.h"
#include "platform/audioengine/Sound.h"
#include "platform/audioengine/SongModel.h"

namespace plat::audioengine {

class Renderer {
 public:
  Renderer(SoundLibrary& library, const GeneratorSet& generators) : library_(library), generators_(generators) {}

  // The whole song from beat 0 to the end of its last clip.
  std::vector<float> renderSong(const Song& song, double framesPerBeat);
  // One clip alone, as long as the clip.
  std::vector<float> renderClip(const Clip& clip, double framesPerBeat);
  // One bar of a generator's pattern with its sound (pads for the groove).
  std::vector<float> renderPattern(ClipKind kind, const Pattern& pattern, const SoundRef& sound,
                                   double framesPerBeat);
  // Peak of the left and right output over `frames` frames from a beat.
  std::pair<double, double> levelAt(const Song& song, double framesPerBeat, double beat, int frames);
  void forget() { patternCache_.clear(); }

 private:
  SoundPtr soundOf(const Clip& clip, double framesPerBeat);
  // Adds a sound into `out` from frame `at` for `frames` frames, repeating it to fill them.
  static void mixIn(std::vector<float>& out, const SoundData& sound, int64_t at, int64_t frames, double gainL,
                    double gainR, bool repeat);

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
