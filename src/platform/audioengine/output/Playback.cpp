// The sound output beside the simulated engine: what should sound is handed
// to the output as a scene at every advance of the clock; the output plays it
// (a device on its own thread, or the clock) and its peaks drive the meters.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/audioengine/entry/EngineState.h"
#include "platform/sounddevice/SoundDevice.h"

namespace plat::audioengine::detail {

namespace {

bool sameSound(const MixScene& a, const MixScene& b) {
  if (a.song != b.song || a.playing != b.playing || a.cue != b.cue || a.loopStart != b.loopStart ||
      a.loopEnd != b.loopEnd || a.master != b.master || a.fx != b.fx || a.clicks != b.clicks ||
      a.oneShots.size() != b.oneShots.size())
    return false;
  for (std::size_t i = 0; i < a.oneShots.size(); ++i) {
    const OneShot &x = a.oneShots[i], &y = b.oneShots[i];
    if (x.id != y.id || x.sound != y.sound || x.length != y.length || x.gainL != y.gainL || x.gainR != y.gainR)
      return false;
  }
  return true;
}

// The song's voices, made again when the song, its sounds or the tempo changed.
// Nobody hears a stopped song: its voices are made at its next play, so a
// change meanwhile (a mix opened, a sample's file replaced) reads none of its
// sounds whole in the pass that made it; the program reads them a stretch at
// a time first. The voices of the song before are let go at once.
void followSong(State& s) {
  Playback& p = s.playback;
  const double fpb = s.transport.framesPerBeat();
  if (p.voices && s.readingSongSounds) return;
  const bool current = p.voices && p.songRevision == s.model.revision() &&
                       p.libraryGeneration == s.library.generation() && p.framesPerBeat == fpb;
  if (current && (p.voicesMade || !s.transport.playing)) return;
  // At another tempo the player's frame no longer matches the playhead's beat.
  if (p.voices && p.framesPerBeat != fpb) ++p.cue;
  p.voicesMade = s.transport.playing;
  p.voices =
      p.voicesMade ? s.renderer.voices(s.model.song(), fpb, s.transport.speed()) : std::make_shared<const VoiceList>();
  p.songRevision = s.model.revision();
  p.libraryGeneration = s.library.generation();
  p.framesPerBeat = fpb;
}

// The editor's buffer through its effects, a sound of its own for each start. A play
// that ended on its own rings on (its echo's and reverb's repeats past the
// sample's end) unless the sample changed or the editor was stopped.
std::optional<OneShot> editorSound(State& s) {
  Playback& p = s.playback;
  const Editor& e = s.editor;
  if (!e.playing && !(e.ringing >= 0.0 && p.editorPlay == e.plays && p.editor.sound)) {
    // Heard no more, and every play makes its own: what this one played
    // goes (a long sample's frames, which the editor may have let go of).
    p.editor = OneShot{};
    return std::nullopt;
  }
  const auto buffer = e.buffers.find(e.handle);
  if (buffer == e.buffers.end()) return std::nullopt;
  if (p.editorPlay != e.plays || !p.editor.sound) {
    p.editor = OneShot{p.nextShot++, editorSoundToPlay(e, !e.loop), 0, 1.0f, 1.0f};
    p.editorPlay = e.plays;
  }
  p.editor.length = e.loop ? -1 : p.editor.sound->frames();
  p.editor.gainL = p.editor.gainR = static_cast<float>(e.volume);
  return p.editor;
}

// The editor's metronome: a bar of clicks at the sample's original tempo,
// repeating while it is on; each start of the editor's playback starts it
// again with the sample's first frame.
std::optional<OneShot> editorClicks(State& s) {
  Playback& p = s.playback;
  const Editor& e = s.editor;
  if (!e.metronome) {
    p.editorClicks = OneShot{};
    return std::nullopt;
  }
  const double fpb = kRate * 60.0 / editorOriginalRate(s);
  const bool restarted = e.playing && p.editorClicksPlay != e.plays;
  if (!p.editorClicks.sound || p.editorClicksFramesPerBeat != fpb || restarted) {
    SoundPtr bar = clickBar(s.metronomeClick, fpb);
    if (!bar) return std::nullopt;
    p.editorClicks = OneShot{p.nextShot++, std::move(bar), -1, 1.0f, 1.0f};
    p.editorClicksFramesPerBeat = fpb;
  }
  if (e.playing) p.editorClicksPlay = e.plays;
  return p.editorClicks;
}

// The tuning tone, repeating while the editor's A is on.
std::optional<OneShot> tuningTone(State& s) {
  Playback& p = s.playback;
  const Editor& e = s.editor;
  if (!e.tuneAOn || !e.tuneA) {
    p.tuningTone = OneShot{};
    return std::nullopt;
  }
  if (p.tuningTone.sound != e.tuneA) p.tuningTone = OneShot{p.nextShot++, e.tuneA, -1, 1.0f, 1.0f};
  return p.tuningTone;
}

MixScene sceneOf(State& s) {
  Playback& p = s.playback;
  const Transport& t = s.transport;
  followSong(s);
  if (t.cue != p.transportCue) {
    p.transportCue = t.cue;
    ++p.cue;
  }
  MixScene scene;
  scene.song = p.voices;
  scene.playing = t.playing;
  scene.cue = p.cue;
  const int64_t at = std::llround(t.pos * p.framesPerBeat);
  // A count-in plays from a bar before the start; the song waits for its downbeat.
  const bool countingIn = t.countingIn();
  scene.cueFrame = countingIn ? at - std::llround((t.countInSeconds() - t.playSeconds) * kRate) : at;
  scene.clicks.songFrom = countingIn ? at : Clicks::kNoCountIn;
  scene.clicks.metronome = t.clicking();
  scene.clicks.framesPerBeat = p.framesPerBeat;
  if (scene.clicks.metronome || countingIn) {
    scene.clicks.beat = s.metronomeClick;
    scene.clicks.countIn = s.countInClick;
  }
  if (t.loop && t.loopEnd > t.loopStart) {
    scene.loopStart = std::llround(t.loopStart * p.framesPerBeat);
    scene.loopEnd = std::llround(t.loopEnd * p.framesPerBeat);
  }
  scene.master = static_cast<float>(t.masterVolume);
  // Read by name only after a change: the scene is made on every tick.
  if (p.fxRevision != s.masterFxRevision) {
    p.fx = masterFxFrom(s.masterFx);
    p.fxRevision = s.masterFxRevision;
  }
  scene.fx = p.fx;
  if (t.previewing && p.preview.sound) scene.oneShots.push_back(p.preview);
  if (t.previewing && p.previewClicks.sound) scene.oneShots.push_back(p.previewClicks);
  if (t.playing && p.loopKind != ClipKind::Sample && t.loopingGenerator == p.loopKind && p.generatorLoop.sound)
    scene.oneShots.push_back(p.generatorLoop);
  if (const std::optional<OneShot> editor = editorSound(s)) scene.oneShots.push_back(*editor);
  if (const std::optional<OneShot> clicks = editorClicks(s)) scene.oneShots.push_back(*clicks);
  if (const std::optional<OneShot> tone = tuningTone(s)) scene.oneShots.push_back(*tone);
  for (const Playback::Shot& shot : p.shots) scene.oneShots.push_back(shot.sound);
  if (p.outside.sound.sound) scene.oneShots.push_back(p.outside.sound);
  if (p.synthLoop.sound) scene.oneShots.push_back(p.synthLoop);
  if (p.synthNote.sound.sound) scene.oneShots.push_back(p.synthNote.sound);
  return scene;
}

// Nothing sounds and nothing a scene is made of moved since the last one: that
// scene still holds, so an idle tick makes and compares none (the checks are
// those sceneOf would make; any of them failing takes the full way).
bool lastSceneHolds(const State& s) {
  const Playback& p = s.playback;
  const Transport& t = s.transport;
  if (!p.scene || p.scene->playing || !p.scene->oneShots.empty()) return false;
  if (t.playing || t.previewing || s.editor.playing || s.editor.metronome || s.editor.tuneAOn || !p.shots.empty() ||
      p.outside.sound.sound || p.synthLoop.sound || p.synthNote.sound.sound)
    return false;
  if (p.scene->song != p.voices || p.songRevision != s.model.revision() ||
      p.libraryGeneration != s.library.generation() || p.framesPerBeat != t.framesPerBeat() ||
      p.transportCue != t.cue || p.fxRevision != s.masterFxRevision ||
      p.scene->master != static_cast<float>(t.masterVolume))
    return false;
  const bool looped = t.loop && t.loopEnd > t.loopStart;
  return p.scene->loopStart == (looped ? std::llround(t.loopStart * p.framesPerBeat) : 0) &&
         p.scene->loopEnd == (looped ? std::llround(t.loopEnd * p.framesPerBeat) : 0);
}

// What a play starting now from `from` (a frame of the song) should make
// heard, by the song's clips as they are shown: where clips that sound start
// there and nothing else sounds over the first frames, the least peak those
// frames reach (the clips' sounds summed at their gains, as they begin); and
// how long nothing sounds where no clip lies. Known only while the voices
// playing are those of the song shown.
void expectOf(State& s, const MixScene& scene, int64_t from, PlayStart& start) {
  const Playback& p = s.playback;
  const Song& song = s.model.song();
  if (s.readingSongSounds || !p.voicesMade || p.songRevision != s.model.revision() ||
      p.libraryGeneration != s.library.generation() || scene.clicks.songFrom != Clicks::kNoCountIn)
    return;
  constexpr int64_t kHead = PlayStart::kHeardWithin;
  const bool looped = scene.loopEnd > scene.loopStart;
  const auto unlooped = [&](int64_t frames) { return !looped || from + frames <= scene.loopEnd; };
  const double speed = s.transport.speed() > 0.0 ? s.transport.speed() : 1.0;
  const bool solo = anySolo(song);
  // A track at 0, a muted clip: no sound of theirs reaches the file.
  int64_t clear = PlayStart::kSilentWithin;
  std::array<std::vector<double>, 2> head{std::vector<double>(kHead), std::vector<double>(kHead)};
  bool known = !scene.fx.any();  // an effect may take much of it away
  for (const Clip& c : song.clips) {
    const auto [gainL, gainR] = clipGains(song, c);
    if (!audible(song, c, solo) || (gainL <= 0.0 && gainR <= 0.0)) continue;
    const int64_t at = std::llround(c.pos * p.framesPerBeat);
    const int64_t end = std::llround(c.end() * p.framesPerBeat);
    if (end > from) clear = std::min(clear, std::max<int64_t>(at - from, 0));
    if (!known || end <= from || at >= from + kHead) continue;
    const SoundPtr sound = at == from && c.kind == ClipKind::Sample ? s.library.load(c.sound) : nullptr;
    if (!sound || sound->stream || end - at < kHead || framesAtSpeed(sound->frames(), speed) < kHead) {
      known = false;
      continue;
    }
    float lr[2];
    for (int64_t i = 0; i < kHead; ++i) {
      frameAtSpeed(*sound, speed, i, lr);
      head[0][std::size_t(i)] += lr[0] * gainL;
      head[1][std::size_t(i)] += lr[1] * gainR;
    }
  }
  // Half of it: the headroom bends what is loud.
  const plat::sounddevice::WaveVolume wave = plat::sounddevice::waveVolume();
  double heard = 0.0;
  for (int ch : {0, 1})
    for (double v : head[std::size_t(ch)])
      heard = std::max(heard, std::min(std::fabs(v) * scene.master, 0.5) * (ch == 0 ? wave.left : wave.right) / 2);
  if (known && heard >= 4.0 / 32768.0 && unlooped(kHead)) start.heard = heard;
  if (start.level <= 0.0) clear = PlayStart::kSilentWithin;
  if (start.alone && unlooped(clear)) start.silent = clear;
}

// A scene handed to the output: the play it ends is over, and a start of the
// song's play (or a new place of its playhead) is noted with what should be
// heard there, where a file keeps what the output plays.
void notePlayStart(State& s) {
  Playback& p = s.playback;
  const int64_t written = p.output->framesWritten();
  if (written < 0) return;
  if (p.startOpen) {
    p.starts.back().frames = written - p.starts.back().frame;
    p.startOpen = false;
  }
  const MixScene& scene = *p.scene;
  const bool starts = scene.playing && (!p.startPlaying || scene.cue != p.startCue);
  p.startPlaying = scene.playing;
  p.startCue = scene.cue;
  if (!starts) return;
  constexpr std::size_t kMostKept = 16;
  if (p.starts.size() >= kMostKept) p.starts.erase(p.starts.begin());
  PlayStart start;
  start.frame = written;
  start.framesPerBeat = p.framesPerBeat;
  start.beat = p.framesPerBeat > 0.0 ? double(scene.cueFrame) / p.framesPerBeat : 0.0;
  const plat::sounddevice::WaveVolume wave = plat::sounddevice::waveVolume();
  start.level = double(scene.master) * std::max(wave.left, wave.right);
  start.alone = scene.oneShots.empty() && !scene.clicks.metronome && !scene.fx.any() &&
                scene.clicks.songFrom == Clicks::kNoCountIn;
  expectOf(s, scene, scene.cueFrame, start);
  p.starts.push_back(start);
  p.startOpen = true;
}

}  // namespace

void openOutput() {
  State& s = state();
  s.playback = Playback{};
  s.playback.output = plat::audioengine::openOutput(plat::sounddevice::wanted());
}

void closeOutput() { state().playback = Playback{}; }

void startPreview(SoundPtr sound) {
  State& s = state();
  Playback& p = s.playback;
  const int64_t frames = sound ? sound->frames() : 0;
  p.preview = OneShot{p.nextShot++, std::move(sound), frames, 1.0f, 1.0f};
  // The metronome counts the bar's beats with it.
  SoundPtr clicks = s.transport.clicking() ? clickBar(s.metronomeClick, s.transport.framesPerBeat()) : nullptr;
  const int64_t clickFrames = clicks ? clicks->frames() : 0;
  p.previewClicks = OneShot{p.nextShot++, std::move(clicks), clickFrames, 1.0f, 1.0f};
}

void loopPattern(ClipKind kind, SoundPtr bar) {
  Playback& p = state().playback;
  if (!bar || bar->frames() == 0) {
    p.loopKind = ClipKind::Sample;
    p.generatorLoop = OneShot{};
    return;
  }
  const uint64_t id = p.loopKind == kind && p.generatorLoop.sound ? p.generatorLoop.id : p.nextShot++;
  p.loopKind = kind;
  p.generatorLoop = OneShot{id, std::move(bar), -1, 1.0f, 1.0f};
}

void playShot(const Renderer::RowVoice& voice) {
  Playback& p = state().playback;
  if (!voice.sound || voice.sound->frames() == 0) return;
  // The scene has room for a few: the oldest sound gives way.
  constexpr std::size_t kMostShots = 8;
  if (p.shots.size() >= kMostShots) p.shots.erase(p.shots.begin());
  const int64_t frames = voice.sound->frames();
  p.shots.push_back({OneShot{p.nextShot++, voice.sound, frames, voice.gainL, voice.gainR}, frames});
}

void playOutsideSound(SoundPtr sound) {
  Playback& p = state().playback;
  const int64_t frames = sound ? sound->frames() : 0;
  p.outside = frames > 0 ? Playback::Shot{OneShot{p.nextShot++, std::move(sound), frames, 1.0f, 1.0f}, frames}
                         : Playback::Shot{};
}

void playSynthSound(SoundPtr sound, bool loop) {
  Playback& p = state().playback;
  // The pattern loop is the synthesizer's bar made at the base tempo: it
  // plays at the song's speed, like everything the song holds.
  if (loop) sound = atSpeed(std::move(sound), state().transport.speed());
  const int64_t frames = sound ? sound->frames() : 0;
  if (loop) {
    p.synthLoop = frames > 0 ? OneShot{p.nextShot++, std::move(sound), -1, 1.0f, 1.0f} : OneShot{};
  } else {
    p.synthNote = frames > 0 ? Playback::Shot{OneShot{p.nextShot++, std::move(sound), frames, 1.0f, 1.0f}, frames}
                             : Playback::Shot{};
  }
}

void playOut(int32_t ms) {
  State& s = state();
  Playback& p = s.playback;
  Transport& t = s.transport;
  if (!p.output) p.output = meterOutput();
  if (!lastSceneHolds(s)) {
    MixScene scene = sceneOf(s);
    if (!p.scene || !sameSound(*p.scene, scene)) {
      p.scene = std::make_shared<const MixScene>(std::move(scene));
      p.output->publish(p.scene);
      notePlayStart(s);
    }
  }
  p.output->elapse(ms);
  // Pads and keys leave the scene once played out.
  for (Playback::Shot& shot : p.shots) shot.framesLeft -= int64_t(ms) * kRate / 1000;
  std::erase_if(p.shots, [](const Playback::Shot& shot) { return shot.framesLeft <= 0; });
  p.outside.framesLeft -= int64_t(ms) * kRate / 1000;
  if (p.outside.framesLeft <= 0) p.outside = {};
  p.synthNote.framesLeft -= int64_t(ms) * kRate / 1000;
  if (p.synthNote.framesLeft <= 0) p.synthNote = {};
  // Levels in percent of full scale: the program's meters show ten times them.
  const Levels l = p.output->levels();
  t.levelL = l.left * 100.0;
  t.levelR = l.right * 100.0;
}

}  // namespace plat::audioengine::detail

namespace plat::audioengine {

std::vector<PlayStart> takePlayStarts() {
  detail::Playback& p = detail::state().playback;
  std::vector<PlayStart> out;
  const int64_t written = p.output ? p.output->framesWritten() : -1;
  // The one still playing is told once it played long enough to be heard.
  constexpr int64_t kTold = 22050;
  const bool holdLast = p.startOpen && (written < 0 || written - p.starts.back().frame < kTold);
  const std::size_t told = p.starts.size() - (holdLast ? 1 : 0);
  for (std::size_t i = 0; i < told; ++i) out.push_back(p.starts[i]);
  if (p.startOpen && !holdLast) {
    out.back().frames = written - out.back().frame;
    p.startOpen = false;
  }
  p.starts.erase(p.starts.begin(), p.starts.begin() + std::ptrdiff_t(told));
  return out;
}

}  // namespace plat::audioengine
