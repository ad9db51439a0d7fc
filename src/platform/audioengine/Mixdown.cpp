/*
 * Mixes clips and generator patterns into interleaved stereo float buffers. A sample clip takes
 * its sound from the library, while a generator clip is rendered to one bar and cached under a
 * key; mixIn() then adds either one to the output, repeated over the clip's length. Places and
 * lengths stay in beats until framesPerBeat turns them into frames. Whether the song has a solo is
 * worked out once and handed to the test of each clip. The mixed sums aren't limited, so clips
 * that overlap can go beyond 1.0.
 */
#include "platform/audioengine/Mixdown.h"

#include <algorithm>
#include <cmath>

namespace plat::audioengine {

namespace {

// The sound played faster (ratio > 1, higher) or slower, by linear interpolation.
SoundData repitch(const SoundData& in, double ratio, bool reverse) {
  SoundData out;
  const int64_t frames = in.frames();
  // The negated test turns away NaN as well as 0 and negative ratios; the result is then an empty
  // sound.
  if (frames == 0 || !(ratio > 0.0)) return out;
  const auto outFrames = static_cast<int64_t>(double(frames) / ratio);
  out.samples.resize(static_cast<std::size_t>(outFrames) * 2);
  for (int64_t i = 0; i < outFrames; ++i) {
    // At a ratio of 2, 1000 frames become 500, and output frame 3 reads source frame 6; at 0.5 it
    // reads halfway between frames 1 and 2.
    const double src = double(i) * ratio;
    const auto a = std::min<int64_t>(static_cast<int64_t>(src), frames - 1);
    // Both neighbours are held to the last frame, so the end of the sound never reads past its
    // samples.
    const int64_t b = std::min<int64_t>(a + 1, frames - 1);
    const auto t = static_cast<float>(src - double(a));
    const int64_t o = reverse ? outFrames - 1 - i : i;
    for (int ch = 0; ch < 2; ++ch)
      out.samples[o * 2 + ch] = in.samples[a * 2 + ch] * (1 - t) + in.samples[b * 2 + ch] * t;
  }
  return out;
}

// A balance, not a constant-power pan: 0.5 leaves both sides at 1, 0.25 gives left 1 and right
// 0.5, and 0 silences the right.
std::pair<double, double> panGains(double pan) {
  pan = std::clamp(pan, 0.0, 1.0);
  return {std::min(1.0, 2.0 * (1.0 - pan)), std::min(1.0, 2.0 * pan)};
}

// The frames per beat are in the key because the length of the rendered bar depends on them. What
// the pads hold is not, so a changed pad is heard in a cached groove only after forget().
std::string patternKey(ClipKind kind, const Pattern& pattern, const SoundRef& sound, double framesPerBeat) {
  std::string key = std::to_string(int(kind)) + "|" + std::to_string(framesPerBeat) + "|" + sound.file + "|" +
                    std::to_string(sound.start) + "|" + std::to_string(sound.len) + "|";
  for (int32_t w : pattern.cells) key += char('A' + (w & 63));
  return key;
}

}  // namespace

bool anySolo(const Song& song) {
  return std::any_of(song.tracks.begin(), song.tracks.end(), [](const Track& t) { return t.solo; }) ||
         std::any_of(song.clips.begin(), song.clips.end(), [](const Clip& c) { return c.solo; });
}

bool audible(const Song& song, const Clip& clip, bool soloInSong) {
  // A clip whose track number lies past the song's list is judged by its own switches alone.
  const Track* track = clip.track < int32_t(song.tracks.size()) ? &song.tracks[clip.track] : nullptr;
  if (clip.mute || (track != nullptr && track->mute)) return false;
  return !soloInSong || clip.solo || (track != nullptr && track->solo);
}

std::pair<double, double> clipGains(const Song& song, const Clip& clip) {
  const Track track = clip.track < int32_t(song.tracks.size()) ? song.tracks[clip.track] : Track{};
  const double volume = clip.volume * track.volume;
  // The two pans add up around the centre of 0.5: a clip at 0.25 on a track at 0.25 gives 0, hard
  // left.
  const auto [l, r] = panGains(clip.pan + track.pan - 0.5);
  return {volume * l, volume * r};
}

void Renderer::mixIn(std::vector<float>& out, const SoundData& sound, int64_t at, int64_t frames, double gainL,
                     double gainR, bool repeat) {
  const int64_t soundFrames = sound.frames();
  const int64_t outFrames = static_cast<int64_t>(out.size() / 2);
  if (soundFrames == 0) return;
  for (int64_t i = 0; i < frames; ++i) {
    const int64_t o = at + i;
    // Frames before the start of the buffer are dropped, yet the sound moves on through them, so
    // it stays in time.
    if (o < 0) continue;
    if (o >= outFrames) break;
    if (!repeat && i >= soundFrames) break;
    const int64_t s = i % soundFrames;
    out[o * 2] += static_cast<float>(sound.samples[s * 2] * gainL);
    out[o * 2 + 1] += static_cast<float>(sound.samples[s * 2 + 1] * gainR);
  }
}

std::vector<float> Renderer::renderPattern(ClipKind kind, const Pattern& pattern, const SoundRef& sound,
                                           double framesPerBeat) {
  // A step is a quarter of a beat, kept as a fraction and rounded only at each use, so errors
  // don't add up: at 22050 frames per beat it is 5512.5 frames, and step 3 begins at frame 16538.
  const double stepFrames = framesPerBeat / 4.0;
  std::vector<float> out(static_cast<std::size_t>(std::llround(stepFrames * kSteps)) * 2, 0.0f);
  for (int32_t row = 0; row < pattern.rows; ++row) {
    SoundRef rowSound = sound;
    double ratio = 1.0;
    double gainL = 0.7, gainR = 0.7;
    bool reverse = false;
    if (kind == ClipKind::Groove) {
      const Pad& pad = generators_.pads[static_cast<std::size_t>(row)];
      rowSound = pad.sound;
      ratio = std::pow(2.0, pad.pitch);  // the pitch arrives as semitones / 12
      const auto [l, r] = panGains(pad.pan);
      gainL = pad.volume * l;
      gainR = pad.volume * r;
      reverse = pad.reverse != 0;
    } else {
      // Row 12 plays the sound at its own pitch, and each row further down is a semitone lower.
      ratio = std::pow(2.0, double(12 - row) / 12.0);  // the top key is an octave up
    }
    const SoundPtr base = library_.load(rowSound);
    if (base->frames() == 0) continue;
    const SoundData voice = repitch(*base, ratio, reverse);
    for (int32_t step = 0; step < kSteps; ++step) {
      const int32_t word = pattern.get(row, step);
      if ((word & cell::Note) == 0) continue;
      // Each Tie carries the note one step further: ties on steps 4 and 5 make the note of step 4
      // three steps long. A tied step with a Note of its own still starts its own voice.
      int32_t steps = 1;
      while (step + steps < kSteps && (pattern.get(row, step + steps - 1) & cell::Tie) != 0) ++steps;
      // The factor lifts the synth's gain of 0.7 to exactly 1.0.
      const double accent = (word & cell::Accent) != 0 ? 1.0 / 0.7 : 1.0;
      // A pad rings for its whole sound, whatever its ties, while a synth note stops at its
      // length; mixIn() cuts both at the end of the bar.
      const int64_t frames = kind == ClipKind::Groove ? voice.frames() : std::llround(steps * stepFrames);
      mixIn(out, voice, std::llround(step * stepFrames), frames, gainL * accent, gainR * accent, false);
    }
  }
  return out;
}

SoundPtr Renderer::soundOf(const Clip& clip, double framesPerBeat) {
  if (clip.kind == ClipKind::Sample) return library_.load(clip.sound);
  Pattern pattern(clip.kind == ClipKind::Groove ? kPads : kKeys);
  // Cells are found by row and step, so a pattern of another size isn't taken over.
  if (clip.pattern.size() == pattern.cells.size()) pattern.cells = clip.pattern;
  const std::string key = patternKey(clip.kind, pattern, clip.sound, framesPerBeat);
  if (auto it = patternCache_.find(key); it != patternCache_.end()) return it->second;
  auto sound = std::make_shared<SoundData>();
  sound->samples = renderPattern(clip.kind, pattern, clip.sound, framesPerBeat);
  patternCache_[key] = sound;
  return sound;
}

std::vector<float> Renderer::renderSong(const Song& song, double framesPerBeat) {
  double endBeat = 0.0;
  // Muted clips count too, so muting the last clip doesn't shorten the song.
  for (const Clip& c : song.clips) endBeat = std::max(endBeat, c.end());
  std::vector<float> out(static_cast<std::size_t>(std::llround(endBeat * framesPerBeat)) * 2, 0.0f);
  const bool solo = anySolo(song);
  for (const Clip& c : song.clips) {
    if (!audible(song, c, solo)) continue;
    const auto [l, r] = clipGains(song, c);
    mixIn(out, *soundOf(c, framesPerBeat), std::llround(c.pos * framesPerBeat), std::llround(c.length * framesPerBeat),
          l, r, true);
  }
  return out;
}

// The track plays no part here, nor do the clip's pan, mute and solo: both sides get the clip's
// own volume.
std::vector<float> Renderer::renderClip(const Clip& clip, double framesPerBeat) {
  std::vector<float> out(static_cast<std::size_t>(std::llround(clip.length * framesPerBeat)) * 2, 0.0f);
  mixIn(out, *soundOf(clip, framesPerBeat), 0, std::llround(clip.length * framesPerBeat), clip.volume, clip.volume,
        true);
  return out;
}

// Adds up the peaks of the clips at the beat, each looked for over the given number of frames.
// Peaks of different clips needn't fall on the same frame, so the sum can lie above the real mix.
std::pair<double, double> Renderer::levelAt(const Song& song, double framesPerBeat, double beat, int frames) {
  double left = 0.0, right = 0.0;
  const bool solo = anySolo(song);
  for (const Clip& c : song.clips) {
    if (beat < c.pos || beat >= c.end() || !audible(song, c, solo)) continue;
    const SoundPtr sound = soundOf(c, framesPerBeat);
    const int64_t n = sound->frames();
    if (n == 0) continue;
    const auto [gl, gr] = clipGains(song, c);
    const int64_t from = std::llround((beat - c.pos) * framesPerBeat);
    double peakL = 0.0, peakR = 0.0;
    for (int i = 0; i < frames; ++i) {
      // Wraps round as mixIn() does when it repeats a sound over a longer clip.
      const int64_t s = (from + i) % n;
      peakL = std::max(peakL, double(std::fabs(sound->samples[s * 2])));
      peakR = std::max(peakR, double(std::fabs(sound->samples[s * 2 + 1])));
    }
    left += peakL * gl;
    right += peakR * gr;
  }
  return {std::min(left, 1.0), std::min(right, 1.0)};
}

}  // namespace plat::audioengine
