#include "platform/audioengine/mixing/Mixer.h"

#include <algorithm>
#include <cmath>

namespace plat::audioengine {

namespace {

// Where the headroom curve leaves the straight line, and where it tends to: a
// little under full scale, so even a 16-bit file never reaches its clamp.
constexpr float kKnee = 0.5f;
constexpr float kCeiling = 0.99f;

}  // namespace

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
  if (n == 0 || frames <= 0) return;
  if (sound.pcm)
    mixRepeatedFrom(sound.pcm->data(), SoundData::kPcmScale, n, offset, out, frames, gainL, gainR);
  else
    mixRepeatedFrom(sound.samples.data(), 1.0f, n, offset, out, frames, gainL, gainR);
}

void mixVoices(const VoiceList& list, int64_t from, float* out, int64_t frames) {
  const int64_t to = from + frames;
  const std::vector<Voice>& v = list.voices;
  auto it = std::lower_bound(v.begin(), v.end(), from - list.longest,
                             [](const Voice& voice, int64_t frame) { return voice.start < frame; });
  for (; it != v.end() && it->start < to; ++it) {
    const int64_t a = std::max(from, it->start);
    const int64_t b = std::min(to, it->end());
    if (a < b) mixRepeated(*it->sound, a - it->start, out + (a - from) * 2, b - a, it->gainL, it->gainR);
  }
}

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
  if (scene.cue != cue_) {
    cue_ = scene.cue;
    pos_ = scene.cueFrame;
  }
  if (scene.playing && scene.song) renderSong(scene, out, frames);
  // Also while stopped, so echo and reverb tails ring out.
  if (scene.fx.any()) effects_.process(scene.fx, out, frames);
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
    const int64_t run = loop ? std::min(frames - done, scene.loopEnd - pos_) : frames - done;
    mixVoices(*scene.song, pos_, out + done * 2, run);
    pos_ += run;
    done += run;
  }
}

void Player::renderOneShots(const MixScene& scene, float* out, int64_t frames) {
  std::array<Progress, MixScene::kMaxOneShots> next{};
  const std::size_t count = std::min(scene.oneShots.size(), next.size());
  for (std::size_t i = 0; i < count; ++i) {
    const OneShot& o = scene.oneShots[i];
    int64_t pos = 0;
    for (const Progress& p : oneShots_)
      if (p.id == o.id) pos = p.pos;
    const int64_t run = o.length < 0 ? frames : std::clamp<int64_t>(o.length - pos, 0, frames);
    if (o.sound && run > 0) mixRepeated(*o.sound, pos, out, run, o.gainL, o.gainR);
    next[i] = {o.id, pos + frames};
  }
  oneShots_ = next;
}

}  // namespace plat::audioengine
