// Entry points of the pattern generators: groove (drum pads and step matrix),
// hyper and bass step synthesizers, chord generator.
#include <cmath>
#include <optional>

#include "platform/audioengine/entry/EngineState.h"
#include "platform/clock/Clock.h"

namespace plat::audioengine {

using detail::arg;
using detail::argOut;
using detail::logCall;
using detail::raise;
using detail::state;

namespace {

// Any kind other than Hyper gets the bass synthesizer, Groove included, so callers rule Groove out
// before they ask.
StepSynth& synth(ClipKind kind) { return kind == ClipKind::Hyper ? state().generators.hyper : state().generators.bass; }

// Returns a reference into the engine state, so an edit through it changes the live pattern;
// patternEdited has to follow to bring the loop and the song's clip into line.
Pattern& patternOf(ClipKind kind) { return kind == ClipKind::Groove ? state().generators.groove : synth(kind).pattern; }

// One bar of a pattern as the song plays it: made at the base tempo, heard at the song's speed.
SoundPtr barAtSpeed(ClipKind kind, const SoundRef& sound) {
  // Rendering at the base tempo and changing the speed afterwards keeps this bar the same material
  // that exportPattern writes; only the atSpeed step depends on the song's tempo.
  detail::State& s = state();
  auto bar = std::make_shared<SoundData>();
  bar->samples = s.renderer.renderPattern(kind, patternOf(kind), sound, s.transport.baseFramesPerBeat());
  return atSpeed(std::move(bar), s.transport.speed());
}

// While a synthesizer plays with the song and no clip of the song holds its
// pattern, the pattern itself sounds, bar after bar.
void refreshLoop(ClipKind kind) {
  detail::State& s = state();
  // Groove never gets a loop of its own, and an edit of the synthesizer that is not looping must
  // not replace the bar of the one that is.
  if (kind == ClipKind::Groove || s.transport.loopingGenerator != kind) return;
  const int32_t id = s.sceneClip[static_cast<std::size_t>(kind)];
  // Id 0 means no clip is linked. A linked id may also no longer be found in the song, and then
  // the pattern counts as unlinked again.
  if (id != 0 && s.model.clip(id) != nullptr) {
    // The linked clip already carries the pattern within the song, so no separate bar is handed
    // over beside it.
    detail::loopPattern(kind, nullptr);
    return;
  }
  detail::loopPattern(kind, barAtSpeed(kind, synth(kind).sound));
}

// An edit of the current pattern also changes the song's generator clip it came from.
void patternEdited(ClipKind kind) {
  detail::State& s = state();
  // The loop is refreshed before the early return below, because a pattern without a clip has to
  // be heard with its change too.
  refreshLoop(kind);
  const int32_t id = s.sceneClip[static_cast<std::size_t>(kind)];
  if (id == 0 || s.model.clip(id) == nullptr) return;
  // The edit is made on a copy of the song, which then replaces the model's song as a whole. Only
  // the cells are taken over; the clip's sound, position and length stay as they were.
  Song song = s.model.song();
  for (Clip& c : song.clips)
    if (c.id == id) c.pattern = patternOf(kind).cells;
  s.model.replaceSong(std::move(song));
  detail::redrawArranger();
}

// A preview plays one bar of the pattern without the arrangement (the chord
// generator renders nothing here: its preview is silent).
int32_t preview(std::optional<ClipKind> kind) {
  // Comes before offlinePos is read, so that the end set below is counted from the current
  // position.
  detail::moveToNow();
  detail::State& s = state();
  detail::Transport& t = s.transport;
  t.previewing = true;
  // Sample stands for no generator here, as it does in loopingGenerator.
  t.previewed = kind.value_or(ClipKind::Sample);
  // Positions are in beats and a pattern is 16 steps of a quarter beat, so one bar is 4 beats: a
  // preview started at 10.0 ends at 14.0.
  t.offlineEnd = t.offlinePos + 4.0;
  SoundPtr bar;
  // Without a kind the bar stays null, yet the preview is started all the same, so its position
  // can still be followed through GetChordPlayPos.
  if (kind) bar = barAtSpeed(*kind, *kind == ClipKind::Groove ? SoundRef{} : synth(*kind).sound);
  detail::startPreview(std::move(bar));
  return 0;
}

// A pad or a key heard once.
int32_t playRow(ClipKind kind, int32_t row) {
  detail::moveToNow();
  // Groove takes rows 0 to 15, the synthesizers keys 0 to 24. A row outside plays nothing and
  // still reports success.
  if (row < 0 || row >= (kind == ClipKind::Groove ? kPads : kKeys)) return 0;
  // Groove passes an empty sound because it has no single one: each pad keeps its own in the
  // generator state.
  const SoundRef sound = kind == ClipKind::Groove ? SoundRef{} : synth(kind).sound;
  detail::playShot(state().renderer.rowVoice(kind, row, sound));
  return 0;
}

// A generator pattern looped with the song: the song's transport runs.
int32_t playGenerator(ClipKind kind, int32_t use) {
  detail::moveToNow();
  detail::Transport& t = state().transport;
  if (use != 0) {
    // Set before refreshLoop is called, which returns at once for a kind that is not the looping
    // one.
    t.loopingGenerator = kind;
    // A pattern joining a song that plays already does not count in.
    t.countIn = !t.playing && (t.playbackType & 4) != 0;
    // Like the count-in above, this tests whether the song was playing before the call, so both
    // must come before playing is set. Joining a running song leaves the cue number alone.
    if (!t.playing) ++t.cue;
    t.playing = true;
    // Starts again from zero even when the pattern joins a song that is already playing.
    t.playSeconds = 0.0;
    refreshLoop(kind);
  } else {
    // A stop ends the preview state whichever generator asks for it.
    t.previewing = false;
    // Only the generator that is looping may stop the song: stopping hyper while bass loops leaves
    // the transport running.
    if (t.loopingGenerator == kind) {
      t.loopingGenerator = ClipKind::Sample;
      t.playing = false;
    }
  }
  return 0;
}

// Places the current pattern in the song as a clip of one bar and links the two, so that later
// edits reach the clip through patternEdited. Returns 0 on success and 1 if no clip could be
// created.
int32_t createGeneratorClip(ClipKind kind, int32_t mixPos, const std::string& name, int32_t colour) {
  Clip c;
  c.kind = kind;
  c.track = int32_t(kind) - 1;  // the generator tracks lead the song: hyper, bass, groove
  // A negative position is moved to the start of the song.
  c.pos = std::max(0, mixPos);
  c.length = 4.0;
  c.colour = colour;
  if (kind == ClipKind::Groove) {
    c.sound.name = name;
  } else {
    // The synthesizer's sound is copied first and the name set after it, since the copy would
    // overwrite the name. From then on the clip has its own sound.
    c.sound = synth(kind).sound;
    c.sound.name = name;
  }
  c.pattern = patternOf(kind).cells;
  const int32_t id = detail::createClip(std::move(c));
  // There is one link for each kind, so the newest clip takes over the edits and an earlier one
  // keeps the cells it had. A failed creation leaves the old link in place.
  if (id != 0) state().sceneClip[static_cast<std::size_t>(kind)] = id;
  return id != 0 ? 0 : 1;
}

int32_t exportPattern(char* path, ClipKind kind) {
  detail::State& s = state();
  const std::string p = detail::in(path);
  const SoundRef sound = kind == ClipKind::Groove ? SoundRef{} : synth(kind).sound;
  // Kept at the base tempo, as every sound: in the song it fills its bar at any tempo.
  const std::vector<float> frames =
      s.renderer.renderPattern(kind, patternOf(kind), sound, s.transport.baseFramesPerBeat());
  // An empty path is tested first, so writeWave is not called for it and the result is 1, the same
  // as for a failed write.
  return !p.empty() && writeWave(p, frames) ? 0 : 1;
}

// The buffer is the caller's and must hold rows times columns words; copyOut writes nothing for a
// null pointer or an empty size.
int32_t getState(ClipKind kind, int32_t* first, int32_t rows, int32_t columns) {
  patternOf(kind).copyOut(first, rows, columns);
  return 0;
}

bool validPad(int32_t pad) { return pad >= 0 && pad < kPads; }
// Gives null for a pad outside 0 to 15. The setters for effect, pitch, volume, pan and reverse
// then change nothing and return 0, and the getters return zero.
Pad* padAt(int32_t pad) { return validPad(pad) ? &state().generators.pads[static_cast<std::size_t>(pad)] : nullptr; }

}  // namespace

int32_t SetMatrixDefaultSound(int32_t matrix, char* name, char* file, int32_t isWave, int32_t start, int32_t len,
                              int32_t start2, int32_t len2, double length, int32_t blockType, int32_t unused) {
  logCall("SetMatrixDefaultSound", {arg(matrix), arg(name), arg(file), arg(isWave), arg(start), arg(len), arg(start2),
                                    arg(len2), arg(length), arg(blockType), arg(unused)});
  // Matrix 1 is hyper and 2 is bass; any other number is refused, as groove keeps its sounds by
  // pad.
  if (matrix != 1 && matrix != 2) return 1;
  StepSynth& g = synth(matrix == 1 ? ClipKind::Hyper : ClipKind::Bass);
  g.defaultSound = detail::soundFrom(name, file, isWave, start, len, start2, len2, blockType);
  // The default steps in only while no sound file is set, so a sound chosen earlier survives a new
  // default.
  if (g.sound.file.empty()) g.sound = g.defaultSound;
  return 0;
}

int32_t GetMatrixClipName(int32_t matrix, double pos, char* name) {
  logCall("GetMatrixClipName", {arg(matrix), arg(pos), argOut()});
  // Unlike SetMatrixDefaultSound, any number other than 1 and 2 means groove here.
  const ClipKind kind = matrix == 1 ? ClipKind::Hyper : matrix == 2 ? ClipKind::Bass : ClipKind::Groove;
  std::string found;
  // The end of a clip is exclusive, so at the seam of two clips the later one is named. If clips
  // of the kind overlap, the last in the song's list wins; with none at the position the name is
  // empty.
  for (const Clip& c : state().model.song().clips)
    if (c.kind == kind && pos >= c.pos && pos < c.end()) found = c.sound.name;
  detail::out(name, found);
  return 0;
}

// ---------------------------------------------------------------- groove

int32_t GrooveCreateNewClip(int32_t mixPos, int32_t colour) {
  logCall("GrooveCreateNewClip", {arg(mixPos), arg(colour)});
  return createGeneratorClip(ClipKind::Groove, mixPos, "Groove", colour);
}

int32_t GrooveSetPadSound(int32_t pad, char* name, char* file, int32_t isWave, int32_t length, int32_t start,
                          int32_t len, int32_t start2, int32_t len2, int32_t blockType) {
  logCall("GrooveSetPadSound", {arg(pad), arg(name), arg(file), arg(isWave), arg(length), arg(start), arg(len),
                                arg(start2), arg(len2), arg(blockType)});
  Pad* p = padAt(pad);
  // The one pad setter that reports a wrong pad number as a failure.
  if (p == nullptr) return 1;
  p->sound = detail::soundFrom(name, file, isWave, start, len, start2, len2, blockType);
  p->length = length;
  return 0;
}

int32_t GroovePadFx(int32_t pad, int32_t use) {
  logCall("GroovePadFx", {arg(pad), arg(use)});
  if (Pad* p = padAt(pad)) p->fx = use != 0 ? 1 : 0;
  return 0;
}

int32_t GrooveSetPadPitch(int32_t pad, double pitch) {
  logCall("GrooveSetPadPitch", {arg(pad), arg(pitch)});
  // The value is semitones / 12, so the limits are an octave down and an octave up: 7 semitones
  // arrive as about 0.583.
  if (Pad* p = padAt(pad)) p->pitch = std::clamp(pitch, -1.0, 1.0);
  return 0;
}

int32_t GrooveSetPadVolume(int32_t pad, double volume) {
  logCall("GrooveSetPadVolume", {arg(pad), arg(volume)});
  if (Pad* p = padAt(pad)) p->volume = std::clamp(volume, 0.0, 1.0);
  return 0;
}

int32_t GrooveSetPadPanorama(int32_t pad, double pan) {
  logCall("GrooveSetPadPanorama", {arg(pad), arg(pan)});
  // Runs from 0 to 1, with a new pad's 0.5 in the middle.
  if (Pad* p = padAt(pad)) p->pan = std::clamp(pan, 0.0, 1.0);
  return 0;
}

int32_t GroovePadReverse(int32_t pad, int32_t use) {
  logCall("GroovePadReverse", {arg(pad), arg(use)});
  if (Pad* p = padAt(pad)) p->reverse = use != 0 ? 1 : 0;
  return 0;
}

int32_t GroovePadInMatrixToggle(int32_t pad, int32_t pos, int32_t setK) {
  logCall("GroovePadInMatrixToggle", {arg(pad), arg(pos), arg(setK)});
  // Writes the whole cell word rather than flipping a bit: 9 sets a note with an accent, and 0
  // empties the cell. A cell outside the matrix is ignored.
  state().generators.groove.set(pad, pos, setK);
  patternEdited(ClipKind::Groove);
  return 0;
}

int32_t GrooveGetPadFX(int32_t pad) {
  logCall("GrooveGetPadFX", {arg(pad)});
  const Pad* p = padAt(pad);
  return p != nullptr ? p->fx : 0;
}

double GrooveGetPadVolume(int32_t pad) {
  logCall("GrooveGetPadVolume", {arg(pad)});
  const Pad* p = padAt(pad);
  return p != nullptr ? p->volume : 0.0;
}

// Maps the stored -1 to 1 onto 0 to 1. Six semitones are stored as 0.5 and returned as 0.75, and
// 0.75 x 24 - 12 gives 6 again; an untouched pad returns 0.5, which is 0 semitones.
double GrooveGetPadPitch(int32_t pad) {
  logCall("GrooveGetPadPitch", {arg(pad)});
  const Pad* p = padAt(pad);
  // The pad reader takes result x 24 - 12 as semitones, and the writer sends semitones / 12:
  // (p + 1) / 2 brings back the semitones that were set.
  return p != nullptr ? (p->pitch + 1.0) / 2.0 : 0.0;
}

double GrooveGetPadPanorama(int32_t pad) {
  logCall("GrooveGetPadPanorama", {arg(pad)});
  const Pad* p = padAt(pad);
  return p != nullptr ? p->pan : 0.0;
}

int32_t GrooveGetPadReverse(int32_t pad) {
  logCall("GrooveGetPadReverse", {arg(pad)});
  const Pad* p = padAt(pad);
  return p != nullptr ? p->reverse : 0;
}

int32_t GroovePreview() {
  logCall("GroovePreview", {});
  return preview(ClipKind::Groove);
}

int32_t GroovePlayPad(int32_t pad) {
  logCall("GroovePlayPad", {arg(pad)});
  detail::State& s = state();
  // The playhead is brought up to date before the step is worked out from it.
  detail::moveToNow();
  // While recording, a hit lands on the step under the playhead.
  if (s.generators.recordPads && validPad(pad)) {
    // While the song is stopped, the hit is placed by the preview's position instead.
    const double beat = s.transport.playing ? s.transport.pos : s.transport.offlinePos;
    // Four steps to a beat, wrapped to one bar: beat 5.3 gives 21.2, floored to 21, and 21 modulo
    // 16 is step 5. Flooring puts a hit on the step that has begun, not on the nearest one.
    const auto step = static_cast<int32_t>(std::fmod(std::floor(beat * 4.0), double(kSteps)));
    // Adds the note bit only, so an accent or other mark already in the cell stays.
    s.generators.groove.setBits(pad, step, cell::Note, true);
    patternEdited(ClipKind::Groove);
    raise(s.flags.sceneClipGroove);
  }
  // The pad sounds whether or not it was recorded.
  return playRow(ClipKind::Groove, pad);
}

// Starts or stops the song's transport with groove as the looping generator; refreshLoop passes
// groove over, so no separate bar is looped.
int32_t GroovePlay(int32_t use) {
  logCall("GroovePlay", {arg(use)});
  return playGenerator(ClipKind::Groove, use);
}

int32_t GrooveStop() {
  logCall("GrooveStop", {});
  return playGenerator(ClipKind::Groove, 0);
}

int32_t GrooveClearMatrix() {
  logCall("GrooveClearMatrix", {});
  // Through patternEdited the linked clip in the song is emptied as well.
  state().generators.groove.clear();
  patternEdited(ClipKind::Groove);
  return 0;
}

int32_t GrooveGetMatrixState(int32_t* first, int32_t rows, int32_t columns) {
  logCall("GrooveGetMatrixState", {argOut(), arg(rows), arg(columns)});
  return getState(ClipKind::Groove, first, rows, columns);
}

int32_t RecordPads(int32_t onOff) {
  logCall("RecordPads", {arg(onOff)});
  // Only arms the recording; GroovePlayPad reads the flag at each hit.
  state().generators.recordPads = onOff != 0;
  return 0;
}

int32_t GrooveExportClip(char* path) {
  logCall("GrooveExportClip", {arg(path)});
  return exportPattern(path, ClipKind::Groove);
}

// ---------------------------------------------------------------- hyper and bass

namespace {

int32_t setSound(ClipKind kind, char* name, char* file, int32_t isWave, int32_t start, int32_t len, int32_t start2,
                 int32_t len2, int32_t blockType) {
  // Replaces the sound without rendering anything: a bar already looping keeps the old sound until
  // refreshLoop next renders it, and clips already made keep the sound copied into them.
  synth(kind).sound = detail::soundFrom(name, file, isWave, start, len, start2, len2, blockType);
  return 0;
}

// Sets or clears as setK says, it does not flip. Clearing the note empties the whole cell, so 13
// (note, tie and accent) becomes 0.
int32_t keyToggle(ClipKind kind, int32_t key, int32_t pos, int32_t setK) {
  patternOf(kind).setBits(key, pos, cell::Note, setK != 0);
  patternEdited(kind);
  return 0;
}

// Changes the tie alone: clearing it turns 13 into 9, and the note and its accent remain.
int32_t keyConnect(ClipKind kind, int32_t key, int32_t pos, int32_t setK) {
  patternOf(kind).setBits(key, pos, cell::Tie, setK != 0);
  patternEdited(kind);
  return 0;
}

// Flips the bit on each call, so with the accent bit a cell goes from 1 to 9 and back to 1. The
// caller has no say in the resulting state and reads it back with keyFlag.
int32_t keyFlagToggle(ClipKind kind, int32_t key, int32_t pos, int32_t bit) {
  patternOf(kind).toggleBits(key, pos, bit);
  patternEdited(kind);
  return 0;
}

// Answers 1 or 0, not the bit's own value; a cell outside the pattern reads as 0.
int32_t keyFlag(ClipKind kind, int32_t key, int32_t pos, int32_t bit, int32_t* out) {
  if (out != nullptr) *out = (patternOf(kind).get(key, pos) & bit) != 0 ? 1 : 0;
  return 0;
}

int32_t clearPattern(ClipKind kind) {
  patternOf(kind).clear();
  patternEdited(kind);
  return 0;
}

}  // namespace

int32_t HyperCreateNewClip(int32_t mixPos, char* sample, char* colour, int32_t a, int32_t b, int32_t c, int32_t d,
                           int32_t e, int32_t f) {
  logCall("HyperCreateNewClip",
          {arg(mixPos), arg(sample), arg(colour), arg(a), arg(b), arg(c), arg(d), arg(e), arg(f)});
  // The colour comes as text. A null counts as 0, and so does text that does not begin with a
  // number. The six numbers after it are only logged.
  return createGeneratorClip(ClipKind::Hyper, mixPos, detail::in(sample), std::atoi(colour != nullptr ? colour : "0"));
}
int32_t HyperSetSound(char* name, char* file, int32_t isWave, int32_t start, int32_t len, int32_t start2, int32_t len2,
                      int32_t blockType, int32_t unused) {
  logCall("HyperSetSound", {arg(name), arg(file), arg(isWave), arg(start), arg(len), arg(start2), arg(len2),
                            arg(blockType), arg(unused)});
  return setSound(ClipKind::Hyper, name, file, isWave, start, len, start2, len2, blockType);
}
int32_t HyperKeyToggle(int32_t key, int32_t pos, int32_t setK) {
  logCall("HyperKeyToggle", {arg(key), arg(pos), arg(setK)});
  return keyToggle(ClipKind::Hyper, key, pos, setK);
}
int32_t HyperKeyConnect(int32_t key, int32_t pos, int32_t setK) {
  logCall("HyperKeyConnect", {arg(key), arg(pos), arg(setK)});
  return keyConnect(ClipKind::Hyper, key, pos, setK);
}
int32_t HyperKeyAccentToggle(int32_t key, int32_t pos) {
  logCall("HyperKeyAccentToggle", {arg(key), arg(pos)});
  return keyFlagToggle(ClipKind::Hyper, key, pos, cell::Accent);
}
int32_t HyperGetKeyAccent(int32_t key, int32_t pos, int32_t* accent) {
  logCall("HyperGetKeyAccent", {arg(key), arg(pos), argOut()});
  return keyFlag(ClipKind::Hyper, key, pos, cell::Accent, accent);
}
int32_t HyperGetMatrixState(int32_t* first, int32_t rows, int32_t columns) {
  logCall("HyperGetMatrixState", {argOut(), arg(rows), arg(columns)});
  return getState(ClipKind::Hyper, first, rows, columns);
}
int32_t HyperPreview() {
  logCall("HyperPreview", {});
  return preview(ClipKind::Hyper);
}
int32_t HyperPlayKey(int32_t key) {
  logCall("HyperPlayKey", {arg(key)});
  return playRow(ClipKind::Hyper, key);
}
int32_t HyperPlay(int32_t use) {
  logCall("HyperPlay", {arg(use)});
  return playGenerator(ClipKind::Hyper, use);
}
int32_t HyperStop() {
  logCall("HyperStop", {});
  return playGenerator(ClipKind::Hyper, 0);
}
int32_t HyperClearMatrix() {
  logCall("HyperClearMatrix", {});
  return clearPattern(ClipKind::Hyper);
}
int32_t HyperSetMixSound(char* name) {
  logCall("HyperSetMixSound", {arg(name)});
  return 0;
}
int32_t HyperExportClip(char* path) {
  logCall("HyperExportClip", {arg(path)});
  return exportPattern(path, ClipKind::Hyper);
}

int32_t BassCreateNewClip(int32_t mixPos, char* sample, char* colour, int32_t a, int32_t b, int32_t c, int32_t d,
                          int32_t e, int32_t f) {
  logCall("BassCreateNewClip", {arg(mixPos), arg(sample), arg(colour), arg(a), arg(b), arg(c), arg(d), arg(e), arg(f)});
  // Same rules as for hyper: the sample text becomes the clip's name, and the sound itself is the
  // one set on the synthesizer.
  return createGeneratorClip(ClipKind::Bass, mixPos, detail::in(sample), std::atoi(colour != nullptr ? colour : "0"));
}
int32_t BassSetSound(char* name, char* file, int32_t isWave, int32_t start, int32_t len, int32_t start2, int32_t len2,
                     int32_t blockType, int32_t unused) {
  logCall("BassSetSound", {arg(name), arg(file), arg(isWave), arg(start), arg(len), arg(start2), arg(len2),
                           arg(blockType), arg(unused)});
  return setSound(ClipKind::Bass, name, file, isWave, start, len, start2, len2, blockType);
}
int32_t BassPreview() {
  logCall("BassPreview", {});
  return preview(ClipKind::Bass);
}
int32_t BassKeyToggle(int32_t key, int32_t pos, int32_t setK) {
  logCall("BassKeyToggle", {arg(key), arg(pos), arg(setK)});
  return keyToggle(ClipKind::Bass, key, pos, setK);
}
int32_t BassKeyConnect(int32_t key, int32_t pos, int32_t setK) {
  logCall("BassKeyConnect", {arg(key), arg(pos), arg(setK)});
  return keyConnect(ClipKind::Bass, key, pos, setK);
}
int32_t BassKeyAccentToggle(int32_t key, int32_t pos) {
  logCall("BassKeyAccentToggle", {arg(key), arg(pos)});
  return keyFlagToggle(ClipKind::Bass, key, pos, cell::Accent);
}
int32_t BassKeySlideUpToggle(int32_t key, int32_t pos) {
  logCall("BassKeySlideUpToggle", {arg(key), arg(pos)});
  // Up and down are separate bits, so switching one leaves the other as it is and a cell can hold
  // both; BassGetKeySlide settles which one is reported.
  return keyFlagToggle(ClipKind::Bass, key, pos, cell::SlideUp);
}
int32_t BassKeySlideDownToggle(int32_t key, int32_t pos) {
  logCall("BassKeySlideDownToggle", {arg(key), arg(pos)});
  return keyFlagToggle(ClipKind::Bass, key, pos, cell::SlideDown);
}
int32_t BassGetKeyAccent(int32_t key, int32_t pos, int32_t* accent) {
  logCall("BassGetKeyAccent", {arg(key), arg(pos), argOut()});
  return keyFlag(ClipKind::Bass, key, pos, cell::Accent, accent);
}
int32_t BassGetKeySlide(int32_t key, int32_t pos, int32_t* slide) {
  logCall("BassGetKeySlide", {arg(key), arg(pos), argOut()});
  const int32_t word = patternOf(ClipKind::Bass).get(key, pos);
  // Up is tested first and wins when both are set: 33 (note and down) gives -1, while 49 (note, up
  // and down) gives 1. The signs match the slide argument of synthNote.
  if (slide != nullptr) *slide = (word & cell::SlideUp) != 0 ? 1 : (word & cell::SlideDown) != 0 ? -1 : 0;
  return 0;
}
int32_t BassGetMatrixState(int32_t* first, int32_t rows, int32_t columns) {
  logCall("BassGetMatrixState", {argOut(), arg(rows), arg(columns)});
  return getState(ClipKind::Bass, first, rows, columns);
}
int32_t BassPlayKey(int32_t key) {
  logCall("BassPlayKey", {arg(key)});
  return playRow(ClipKind::Bass, key);
}
int32_t BassPlay(int32_t use) {
  logCall("BassPlay", {arg(use)});
  return playGenerator(ClipKind::Bass, use);
}
int32_t BassClearMatrix() {
  logCall("BassClearMatrix", {});
  return clearPattern(ClipKind::Bass);
}
int32_t BassSetMixSound(char* name) {
  logCall("BassSetMixSound", {arg(name)});
  return 0;
}
int32_t BassExportClip(char* path) {
  logCall("BassExportClip", {arg(path)});
  return exportPattern(path, ClipKind::Bass);
}

// ---------------------------------------------------------------- chord

int32_t ChordSetSound(char* path, int32_t isWave, int32_t start, int32_t len, int32_t start2, int32_t len2,
                      int32_t length) {
  logCall("ChordSetSound", {arg(path), arg(isWave), arg(start), arg(len), arg(start2), arg(len2), arg(length)});
  ChordSound& c = state().generators.chord;
  // The values fill SoundRef by position, so their order must follow its members; the name is left
  // empty. The last value is -1 only when isWave is exactly 1.
  c.sound = SoundRef{{}, detail::in(path), isWave, start, len, start2, len2, isWave == 1 ? -1 : 0};
  c.length = length;
  return 0;
}
int32_t ChordCreateNewClip() {
  logCall("ChordCreateNewClip", {});
  return 0;
}
int32_t ChordSetEffect(int32_t effect) {
  logCall("ChordSetEffect", {arg(effect)});
  state().generators.chord.effect = effect;
  return 0;
}
int32_t ChordPlay(int32_t play) {
  logCall("ChordPlay", {arg(play)});
  // Zero returns at once and leaves a running preview to reach its end.
  return play != 0 ? preview(std::nullopt) : 0;
}
int32_t ChordCreateStroke(int32_t key, int32_t pos, int32_t length) {
  logCall("ChordCreateStroke", {arg(key), arg(pos), arg(length)});
  // Strokes are appended in the order of the calls, with no check of range or duplicates.
  state().generators.chord.strokes.push_back({key, pos, length});
  return 0;
}
int32_t ChordSave(char* path) {
  logCall("ChordSave", {arg(path)});
  return 1;  // the chord generator renders nothing in this engine
}
int32_t ChordLoop(int32_t use) {
  logCall("ChordLoop", {arg(use)});
  state().generators.chord.loop = use != 0;
  return 0;
}
double GetChordPlayPos() {
  logCall("GetChordPlayPos", {});
  // Needed before the read, or the position would be that of the last update.
  detail::moveToNow();
  return state().transport.offlinePos;
}
int32_t ChordGetMatrixState(int32_t* first, int32_t rows, int32_t columns) {
  logCall("ChordGetMatrixState", {argOut(), arg(rows), arg(columns)});
  // Reports an empty matrix whatever strokes are stored, so the caller gets defined values in its
  // whole buffer.
  if (first != nullptr && rows > 0 && columns > 0) std::fill(first, first + rows * columns, 0);
  return 0;
}

}  // namespace plat::audioengine
