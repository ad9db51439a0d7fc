/*
 * Adds sounds into interleaved stereo float blocks and turns a scene into finished output. A
 * sorted voice list, a looped sound and a click bar all end in the same adding loops, so callers
 * clear the buffer first. For each block the player clears it, follows the cue, mixes the song
 * across its loop while noting click starts, then runs the effects, adds clicks and one-shots dry,
 * and applies master gain and headroom last. Song position, click progress and one-shot progress
 * carry over from block to block.
 */
#include "platform/audioengine/mixing/Mixer.h"

#include <algorithm>
#include <cmath>

namespace plat::audioengine {

namespace {

// Where the headroom curve leaves the straight line, and where it tends to: a
// little under full scale, so even a 16-bit file never reaches its clamp.
constexpr float kKnee = 0.5f;
constexpr float kCeiling = 0.99f;
// The bar's first click at the sound's own level, the others lower, so the
// ear finds the bar as on a metronome.
constexpr float kAccentGain = 1.0f;
constexpr float kBeatGain = 0.5f;
constexpr int64_t kBeatsPerBar = 4;

}  // namespace

// Voices that could never sound are dropped here, so mixing can dereference each sound and divide
// by its frame count unchecked.
void VoiceList::add(Voice v) {
  if (v.length <= 0 || !v.sound || v.sound->frames() == 0) return;
  longest = std::max(longest, v.length);
  voices.push_back(std::move(v));
}

void VoiceList::sort() {
  // Stable: voices starting together keep their order, so every frame is
  // summed in the same order however the output is cut into blocks.
  std::stable_sort(voices.begin(), voices.end(), [](const Voice& a, const Voice& b) { return a.start < b.start; });
}

namespace {

template <class Sample>
void mixRepeatedFrom(const Sample* in, float scale, int64_t n, int64_t offset, float* out, int64_t frames, float gainL,
                     float gainR) {
  // Wraps into the sound, then copies runs that stop at its end: with 100 frames, offset 250 and
  // 120 wanted, it adds 50 frames from 50, then 70 from 0.
  int64_t s = offset % n;
  while (frames > 0) {
    const int64_t run = std::min(frames, n - s);
    const Sample* from = in + s * 2;
    for (int64_t i = 0; i < run; ++i) {
      out[i * 2] += float(from[i * 2]) * scale * gainL;
      out[i * 2 + 1] += float(from[i * 2 + 1]) * scale * gainR;
    }
    out += run * 2;
    frames -= run;
    s = 0;
  }
}

}  // namespace

void mixRepeated(const SoundData& sound, int64_t offset, float* out, int64_t frames, float gainL, float gainR) {
  const int64_t n = sound.frames();
  // An empty sound must leave here, since the wrap below divides by n.
  if (n == 0 || frames <= 0) return;
  if (sound.stream)
    sound.stream->mixInto(offset, out, frames, gainL, gainR);
  else if (sound.pcm)
    mixRepeatedFrom(sound.pcm->data(), SoundData::kPcmScale, n, offset, out, frames, gainL, gainR);
  else
    mixRepeatedFrom(sound.samples.data(), 1.0f, n, offset, out, frames, gainL, gainR);
}

int64_t framesAtSpeed(int64_t frames, double speed) {
  // The negated test also turns a NaN speed into 0 frames. 75600 frames at speed 1.5 last 50400.
  return frames == 0 || !(speed > 0.0) ? 0 : std::llround(double(frames) / speed);
}

void mixRepeatedAt(const SoundData& sound, double speed, int64_t offset, float* out, int64_t frames, float gainL,
                   float gainR) {
  if (speed == 1.0) return mixRepeated(sound, offset, out, frames, gainL, gainR);
  const int64_t n = framesAtSpeed(sound.frames(), speed);
  if (n == 0 || frames <= 0) return;
  // Counts frames of the sped-up sound, not of the source, so each repeat begins exactly on frame
  // 0 with no fraction carried over.
  int64_t s = offset % n;
  for (int64_t i = 0; i < frames; ++i) {
    float lr[2];
    frameAtSpeed(sound, speed, s, lr);
    out[i * 2] += lr[0] * gainL;
    out[i * 2 + 1] += lr[1] * gainR;
    if (++s == n) s = 0;
  }
}

void mixVoices(const VoiceList& list, int64_t from, float* out, int64_t frames) {
  const int64_t to = from + frames;
  const std::vector<Voice>& v = list.voices;
  // A voice starting before from - longest has ended by `from`: with longest 1000 and from 5000,
  // the search skips starts below 4000. Both this search and the loop's early stop need the list
  // sorted.
  auto it = std::lower_bound(v.begin(), v.end(), from - list.longest,
                             [](const Voice& voice, int64_t frame) { return voice.start < frame; });
  for (; it != v.end() && it->start < to; ++it) {
    const int64_t a = std::max(from, it->start);
    const int64_t b = std::min(to, it->end());
    if (a < b) mixRepeatedAt(*it->sound, it->speed, a - it->start, out + (a - from) * 2, b - a, it->gainL, it->gainR);
  }
}

// The curve leaves the line with slope 1, so there is no corner at the knee: 0.5 stays 0.5, while
// 0.75 becomes about 0.73.
float headroom(float v) {
  const float a = std::fabs(v);
  if (!(a > kKnee)) return v;
  constexpr float span = kCeiling - kKnee;
  return std::copysign(kKnee + span * std::tanh((a - kKnee) / span), v);
}

void finish(float* out, int64_t frames, float master) {
  for (int64_t i = 0; i < frames * 2; ++i) out[i] = headroom(out[i] * master);
}

Levels Player::render(const MixScene& scene, float* out, int64_t frames) {
  std::fill(out, out + frames * 2, 0.0f);
  // An unchanged cue leaves the position running, so a new scene with other settings does not make
  // the song jump.
  if (scene.cue != cue_) {
    cue_ = scene.cue;
    pos_ = scene.cueFrame;
  }
  // Cleared even when stopped, or the last block's clicks would start again; a click already
  // sounding still rings out.
  clickCount_ = 0;
  if (scene.playing) renderSong(scene, out, frames);
  // Also while stopped, so echo and reverb tails ring out.
  if (scene.fx.any()) effects_.process(scene.fx, out, frames);
  renderClicks(scene.clicks, out, frames);
  renderOneShots(scene, out, frames);
  finish(out, frames, scene.master);
  Levels peak;
  for (int64_t i = 0; i < frames; ++i) {
    peak.left = std::max(peak.left, std::fabs(out[i * 2]));
    peak.right = std::max(peak.right, std::fabs(out[i * 2 + 1]));
  }
  return peak;
}

void Player::renderSong(const MixScene& scene, float* out, int64_t frames) {
  const bool loop = scene.loopEnd > scene.loopStart;
  for (int64_t done = 0; done < frames;) {
    if (loop && pos_ >= scene.loopEnd)
      pos_ = scene.loopStart + (pos_ - scene.loopStart) % (scene.loopEnd - scene.loopStart);
    // A run stops at the loop's end so the next pass wraps inside the same block, and clicks are
    // found on both sides of the jump.
    const int64_t run = loop ? std::min(frames - done, scene.loopEnd - pos_) : frames - done;
    // A count-in's bar holds no song.
    const int64_t silent =
        scene.clicks.songFrom == Clicks::kNoCountIn ? 0 : std::clamp<int64_t>(scene.clicks.songFrom - pos_, 0, run);
    // With songFrom 1000, position 800 and a run of 512, the first 200 frames stay silent and the
    // song enters at its frame 1000.
    if (silent < run && scene.song) mixVoices(*scene.song, pos_ + silent, out + (done + silent) * 2, run - silent);
    findClicks(scene.clicks, pos_, run, done);
    pos_ += run;
    done += run;
  }
}

void Player::findClicks(const Clicks& clicks, int64_t from, int64_t frames, int64_t offset) {
  const double fpb = clicks.framesPerBeat;
  if (!(fpb > 0.0)) return;
  const int64_t to = from + frames;
  const auto note = [&](int64_t at, bool countIn, bool accent) {
    // Clicks beyond the fixed array are dropped rather than allocated for. They arrive in rising
    // offset order, which renderClicks needs.
    if (at >= from && at < to && clickCount_ < clickStarts_.size())
      clickStarts_[clickCount_++] = {offset + at - from, countIn, accent};
  };
  const bool countingIn = clicks.songFrom != Clicks::kNoCountIn;
  if (countingIn) {
    // The bar before the start, counted on the song's own beats: from a start
    // inside a beat the last click falls a beat before the song's next beat,
    // not a beat before the start.
    auto last = static_cast<int64_t>(std::ceil(double(clicks.songFrom) / fpb)) - 1;
    while (std::llround(double(last + 1) * fpb) < clicks.songFrom) ++last;
    while (std::llround(double(last) * fpb) >= clicks.songFrom) --last;
    // With 100 frames per beat and a start at 250, the last beat is 2, so clicks fall at -100, 0,
    // 100 and 200.
    for (int64_t beat = last - kBeatsPerBar + 1; beat <= last; ++beat) {
      // C++ remainders keep the sign, so beat -1 needs the shift to become 3.
      const int64_t inBar = ((beat % kBeatsPerBar) + kBeatsPerBar) % kBeatsPerBar;
      note(std::llround(double(beat) * fpb), true, inBar == 0);
    }
  }
  if (!clicks.metronome) return;
  // The song's beats from the song's start, none before the count-in ends.
  const int64_t first = countingIn ? std::max(from, clicks.songFrom) : from;
  // Begins a beat early as slack for rounding; the test against `first` discards the extra.
  for (auto beat = static_cast<int64_t>(std::floor(double(first) / fpb)) - 1;; ++beat) {
    const int64_t at = std::llround(double(beat) * fpb);
    if (at >= to) break;
    if (at >= first) note(at, false, beat % kBeatsPerBar == 0);
  }
}

SoundPtr clickBar(const SoundPtr& click, double framesPerBeat) {
  if (!click || click->frames() == 0 || !(framesPerBeat > 0.0)) return nullptr;
  auto bar = std::make_shared<SoundData>();
  const int64_t frames = std::llround(double(kBeatsPerBar) * framesPerBeat);
  bar->samples.assign(std::size_t(frames) * 2, 0.0f);
  for (int64_t beat = 0; beat < kBeatsPerBar; ++beat) {
    const int64_t at = std::llround(double(beat) * framesPerBeat);
    const float gain = beat == 0 ? kAccentGain : kBeatGain;
    // Limited to the click's own length so it does not repeat, and to the frames left in the bar
    // so it does not write past the end.
    mixRepeated(*click, 0, bar->samples.data() + at * 2, std::min(click->frames(), frames - at), gain, gain);
  }
  return bar;
}

void Player::renderClicks(const Clicks& clicks, float* out, int64_t frames) {
  // The sounding click, from `from` to `to` of the block.
  const auto sound = [&](int64_t from, int64_t to) {
    const SoundPtr& s = clickCountIn_ && clicks.countIn ? clicks.countIn : clicks.beat;
    if (s && clickPos_ < s->frames()) {
      const float gain = clickAccent_ ? kAccentGain : kBeatGain;
      const int64_t n = std::min(to - from, s->frames() - clickPos_);
      mixRepeated(*s, clickPos_, out + from * 2, n, gain, gain);
    }
    // INT64_MAX means no click has started yet; the guard keeps the sum from overflowing.
    if (clickPos_ < INT64_MAX - (to - from)) clickPos_ += to - from;
  };
  int64_t done = 0;
  for (std::size_t i = 0; i < clickCount_; ++i) {
    const ClickStart& c = clickStarts_[i];
    // The previous click sounds up to this start and is then cut off, so two clicks never overlap.
    sound(done, c.offset);
    clickPos_ = 0;
    clickCountIn_ = c.countIn;
    clickAccent_ = c.accent;
    done = c.offset;
  }
  sound(done, frames);
}

void Player::renderOneShots(const MixScene& scene, float* out, int64_t frames) {
  // Rebuilt from the scene each block: an id that is left out is forgotten, and starts from 0 if
  // it returns.
  std::array<Progress, MixScene::kMaxOneShots> next{};
  const std::size_t count = std::min(scene.oneShots.size(), next.size());
  for (std::size_t i = 0; i < count; ++i) {
    const OneShot& o = scene.oneShots[i];
    int64_t pos = 0;
    for (const Progress& p : oneShots_)
      if (p.id == o.id) pos = p.pos;
    const int64_t run = o.length < 0 ? frames : std::clamp<int64_t>(o.length - pos, 0, frames);
    if (o.sound && run > 0) mixRepeated(*o.sound, pos, out, run, o.gainL, o.gainR);
    // Advances by the whole block even past the end, so a finished one-shot stays silent while its
    // id remains.
    next[i] = {o.id, pos + frames};
  }
  oneShots_ = next;
}

}  // namespace plat::audioengine
