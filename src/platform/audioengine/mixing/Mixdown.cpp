#include "platform/audioengine/mixing/Mixdown.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace plat::audioengine {

namespace {

// The sound played faster (ratio > 1, higher) or slower; only its first
// `count` frames when count >= 0 (each frame as the whole would have it),
// since a bar hears no more of a long sound.
SoundData repitch(const SoundData& in, double ratio, bool reverse, int64_t count = -1) {
  SoundData out;
  const int64_t outFrames = framesAtSpeed(in.frames(), ratio);
  const int64_t made = count < 0 ? outFrames : std::min(count, outFrames);
  out.samples.resize(static_cast<std::size_t>(made) * 2);
  for (int64_t o = 0; o < made; ++o) frameAtSpeed(in, ratio, reverse ? outFrames - 1 - o : o, &out.samples[o * 2]);
  return out;
}

std::pair<double, double> panGains(double pan) {
  pan = std::clamp(pan, 0.0, 1.0);
  return {std::min(1.0, 2.0 * (1.0 - pan)), std::min(1.0, 2.0 * pan)};
}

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
  const Track* track = clip.track < int32_t(song.tracks.size()) ? &song.tracks[clip.track] : nullptr;
  if (clip.mute || (track != nullptr && track->mute)) return false;
  return !soloInSong || clip.solo || (track != nullptr && track->solo);
}

std::pair<double, double> clipGains(const Song& song, const Clip& clip) {
  const Track track = clip.track < int32_t(song.tracks.size()) ? song.tracks[clip.track] : Track{};
  const double volume = clip.volume * track.volume;
  const auto [l, r] = panGains(clip.pan + track.pan - 0.5);
  return {volume * l, volume * r};
}

Renderer::RowSound Renderer::rowSound(ClipKind kind, int32_t row, const SoundRef& synthSound) {
  RowSound r;
  SoundRef ref = synthSound;
  if (kind == ClipKind::Groove) {
    const Pad& pad = generators_.pads[static_cast<std::size_t>(std::clamp(row, 0, kPads - 1))];
    ref = pad.sound;
    r.ratio = std::pow(2.0, pad.pitch);  // the pitch arrives as semitones / 12
    const auto [l, g] = panGains(pad.pan);
    r.gainL = float(pad.volume * l);
    r.gainR = float(pad.volume * g);
    r.reverse = pad.reverse != 0;
  } else {
    r.ratio = std::pow(2.0, double(12 - row) / 12.0);  // the top key is an octave up
  }
  r.base = library_.load(ref);
  return r;
}

Renderer::RowVoice Renderer::rowVoice(ClipKind kind, int32_t row, const SoundRef& synthSound) {
  const RowSound r = rowSound(kind, row, synthSound);
  if (kind != ClipKind::Groove && r.base->frames() == 0) {
    // No sample sound: the synthesizer's own voice, held for half a beat.
    auto note = std::make_shared<SoundData>();
    note->samples = synthNote(kind, row, std::llround(kFramesPerBeatAtBase / 2.0), false, 0);
    return {std::move(note), 1.0f, 1.0f};
  }
  // A long sound is made as it is heard: made whole before it sounded, each
  // key of a minutes-long sample held the screen and several times the
  // sample (and a scene keeps the last eight). Each frame is the one the
  // whole copy would hold.
  const int64_t whole = framesAtSpeed(r.base->frames(), r.ratio);
  if (whole > 2 * SoundStream::kAhead) {
    auto sound = std::make_shared<SoundData>();
    sound->stream = std::make_shared<SoundStream>(whole, [base = r.base, ratio = r.ratio, reverse = r.reverse, whole,
                                                          next = int64_t(0)](float* block, int64_t count) mutable {
      const int64_t made = std::min(count, whole - next);
      for (int64_t o = 0; o < made; ++o)
        frameAtSpeed(*base, ratio, reverse ? whole - 1 - (next + o) : next + o, block + o * 2);
      next += made;
      return made;
    });
    return {std::move(sound), r.gainL, r.gainR};
  }
  return {std::make_shared<const SoundData>(repitch(*r.base, r.ratio, r.reverse)), r.gainL, r.gainR};
}

std::vector<float> Renderer::renderPattern(ClipKind kind, const Pattern& pattern, const SoundRef& sound,
                                           double framesPerBeat) {
  const double stepFrames = framesPerBeat / 4.0;
  const int64_t frames = std::llround(stepFrames * kSteps);
  VoiceList notes;
  const bool synthesized = kind != ClipKind::Groove && library_.load(sound)->frames() == 0;
  // A bar hears at most its own length of any row's sound, and rows (pads)
  // that play one sound at one pitch share it: with a long sample the work
  // and memory go with the bar, not with the sample.
  struct Pitched {
    SoundPtr base;
    double ratio;
    bool reverse;
    SoundPtr sound;
  };
  std::vector<Pitched> pitched;
  auto barOf = [&](const RowSound& r) {
    for (const Pitched& p : pitched)
      if (p.base == r.base && p.ratio == r.ratio && p.reverse == r.reverse) return p.sound;
    pitched.push_back(
        {r.base, r.ratio, r.reverse, std::make_shared<const SoundData>(repitch(*r.base, r.ratio, r.reverse, frames))});
    return pitched.back().sound;
  };
  for (int32_t row = 0; row < pattern.rows; ++row) {
    std::optional<RowSound> r;
    SoundPtr bar;
    int64_t whole = 0;  // the row's whole sound at its pitch, in frames
    for (int32_t step = 0; step < kSteps; ++step) {
      const int32_t word = pattern.get(row, step);
      if ((word & cell::Note) == 0) continue;
      // A note tied from the step before goes on sounding: it is not struck again.
      const int32_t before = pattern.get(row, step - 1);
      if ((before & cell::Note) != 0 && (before & cell::Tie) != 0) continue;
      int32_t steps = 1;
      while (step + steps < kSteps && (pattern.get(row, step + steps - 1) & cell::Tie) != 0) ++steps;
      if (synthesized) {
        // The synthesizer's own voice, one note per step or tied run.
        const int64_t held = std::llround(steps * stepFrames);
        const int32_t slide = (word & cell::SlideUp) != 0 ? 1 : (word & cell::SlideDown) != 0 ? -1 : 0;
        auto note = std::make_shared<SoundData>();
        note->samples = synthNote(kind, row, held, (word & cell::Accent) != 0, kind == ClipKind::Bass ? slide : 0);
        notes.add({std::move(note), std::llround(step * stepFrames), held, 1.0f, 1.0f});
        continue;
      }
      if (!r) {
        r = rowSound(kind, row, sound);
        whole = framesAtSpeed(r->base->frames(), r->ratio);
        if (whole == 0) break;
        bar = barOf(*r);
      }
      const float accent = (word & cell::Accent) != 0 ? 1.0f / 0.7f : 1.0f;
      // A drum hit plays its sound once; a key is held for its steps.
      const int64_t held =
          kind == ClipKind::Groove ? whole : std::min<int64_t>(whole, std::llround(steps * stepFrames));
      notes.add({bar, std::llround(step * stepFrames), held, r->gainL * accent, r->gainR * accent});
    }
  }
  notes.sort();
  std::vector<float> out(static_cast<std::size_t>(frames) * 2, 0.0f);
  mixVoices(notes, 0, out.data(), frames);
  return out;
}

SoundPtr Renderer::soundOf(const Clip& clip, double framesPerBeat) {
  if (clip.kind == ClipKind::Sample) return library_.load(clip.sound);
  Pattern pattern(clip.kind == ClipKind::Groove ? kPads : kKeys);
  if (clip.pattern.size() == pattern.cells.size()) pattern.cells = clip.pattern;
  const std::string key = patternKey(clip.kind, pattern, clip.sound, framesPerBeat);
  if (auto it = patternCache_.find(key); it != patternCache_.end()) return it->second;
  auto sound = std::make_shared<SoundData>();
  sound->samples = renderPattern(clip.kind, pattern, clip.sound, framesPerBeat);
  patternCache_[key] = sound;
  return sound;
}

SoundPtr atSpeed(SoundPtr sound, double speed) {
  if (!sound || speed == 1.0 || !(speed > 0.0)) return sound;
  return std::make_shared<const SoundData>(repitch(*sound, speed, false));
}

std::shared_ptr<const VoiceList> Renderer::voices(const Song& song, double framesPerBeat, double speed) {
  auto list = std::make_shared<VoiceList>();
  const bool solo = anySolo(song);
  // Patterns are made at the base tempo, like every other sound.
  const double baseFramesPerBeat = framesPerBeat * speed;
  for (const Clip& c : song.clips) {
    if (!audible(song, c, solo)) continue;
    const auto [l, r] = clipGains(song, c);
    list->add({soundOf(c, baseFramesPerBeat), std::llround(c.pos * framesPerBeat),
               std::llround(c.length * framesPerBeat), float(l), float(r), speed > 0.0 ? speed : 1.0});
  }
  list->sort();
  return list;
}

std::vector<float> Renderer::renderSong(const Song& song, double framesPerBeat, double speed, double masterVolume,
                                        const MasterFx& fx) {
  SongBlocks blocks(*this, song, framesPerBeat, speed, masterVolume, fx);
  std::vector<float> out(static_cast<std::size_t>(blocks.frames()) * 2);
  blocks.next(out.data(), blocks.frames());
  return out;
}

Renderer::SongBlocks::SongBlocks(Renderer& renderer, const Song& song, double framesPerBeat, double speed,
                                 double masterVolume, const MasterFx& fx)
    : voices_(renderer.voices(song, framesPerBeat, speed)), fx_(fx), master_(float(masterVolume)) {
  double endBeat = 0.0;
  for (const Clip& c : song.clips) endBeat = std::max(endBeat, c.end());
  frames_ = std::llround(endBeat * framesPerBeat);
}

void Renderer::SongBlocks::next(float* out, int64_t count) {
  count = std::clamp<int64_t>(count, 0, frames_ - done_);
  std::fill(out, out + count * 2, 0.0f);
  mixVoices(*voices_, done_, out, count);
  // The effects keep their tails from block to block.
  if (fx_.any()) effects_.process(fx_, out, count);
  finish(out, count, master_);
  done_ += count;
}

std::vector<float> Renderer::renderClip(const Clip& clip, double framesPerBeat) {
  const int64_t frames = std::llround(clip.length * framesPerBeat);
  std::vector<float> out(static_cast<std::size_t>(frames) * 2, 0.0f);
  VoiceList alone;
  alone.add({soundOf(clip, framesPerBeat), 0, frames, float(clip.volume), float(clip.volume)});
  mixVoices(alone, 0, out.data(), frames);
  finish(out.data(), frames, 1.0f);
  return out;
}

}  // namespace plat::audioengine
