// Entry points: mix data, exports, undo, the samples the song uses, clips and
// tracks, the sample list with its drag and drop, and the 3D view.
#include <cmath>
#include <set>

#include "platform/audioengine/entry/EngineState.h"
#include "platform/audioengine/song/MixData.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/gui/Covering.h"
#include "platform/gui/Gui.h"
#include "platform/text/Digest.h"
#include "platform/text/Text.h"

namespace plat::audioengine {

using detail::arg;
using detail::argOut;
using detail::logCall;
using detail::raise;
using detail::state;
using detail::ViewKind;

namespace {

// Copies the song and the generator settings out of the engine into one value. SaveMix and
// MixDigest both build on it, and LoadMix puts the same fields back, so a setting added here needs
// its counterpart there.
MixDocument currentDocument() {
  detail::State& s = state();
  MixDocument doc;
  doc.song = s.model.song();
  // Selection is a matter of the screen: cleared on the copy, so that selecting a clip changes
  // neither the saved file nor the digest, while the live song keeps its selection.
  for (Clip& c : doc.song.clips) c.selected = false;
  doc.pitch = s.transport.pitch;
  doc.groove = s.generators.groove;
  doc.hyper = s.generators.hyper.pattern;
  doc.bass = s.generators.bass.pattern;
  doc.hyperSound = s.generators.hyper.sound;
  doc.bassSound = s.generators.bass.sound;
  doc.pads = s.generators.pads;
  return doc;
}

// The answer of an entry that lays a clip, from createClip's: 0 placed, 1
// not, 3 the read of its sound given up.
int32_t placedAnswer(int32_t id) { return id == detail::kClipGivenUp ? 3 : id != 0 ? 0 : 1; }

// The song changed as a whole (loaded, cleared, undone): every generator scene follows it.
void songReplaced() {
  detail::State& s = state();
  // These hold on to clips of the song before. They are dropped before the flags go up, so that
  // whoever answers a flag finds no clip of the old song.
  s.sceneClip = {};
  s.clickedClip = 0;
  raise(s.flags.sceneClipHyper);
  raise(s.flags.sceneClipBass);
  raise(s.flags.sceneClipGroove);
  detail::songChanged();
}

// False for an empty path, for no frames and for a failed write alike; ExportClip turns each into
// its answer 1.
bool exportFrames(char* path, const std::vector<float>& frames) {
  const std::string p = detail::in(path);
  // No sound, no file: one of none would only replace a good one.
  return !p.empty() && !frames.empty() && writeWave(p, frames);
}

// The song is mixed and written a block at a time: a long song costs no more
// memory than a short one, and the caller may stop between the blocks.
int32_t beginMixExport(const std::string& path) {
  detail::State& s = state();
  // An export still open is given up first, even when the path turns out to be empty. There is one
  // job at a time, and after a failed begin there is none, so the steps answer -1.
  s.mixExport.reset();
  if (path.empty()) return 1;
  Renderer::SongBlocks song(s.renderer, s.model.song(), s.transport.framesPerBeat(), s.transport.speed(),
                            s.transport.masterVolume, masterFxFrom(s.masterFx));
  // A song of no length has no sound: a file of none would only replace a good one.
  if (song.frames() <= 0) return 1;
  // The writer is given the full frame count at the start, which is why the song's blocks are set
  // up before the file is.
  std::unique_ptr<WaveBlockWriter> file = WaveBlockWriter::create(path, song.frames());
  if (file == nullptr) return 1;
  // Song and file enter the state together and only when both exist, so the later steps need to
  // test just the job and not its parts.
  s.mixExport = std::make_unique<detail::MixExport>(detail::MixExport{std::move(song), std::move(file)});
  return 0;
}

// Writes at most one block. The answer is 1 when the file is complete, 0 when more is to come and
// -1 when there is no job or the block failed; on -1 done is left as it was.
int32_t mixExportStep(double& done) {
  detail::MixExport* job = state().mixExport.get();
  if (job == nullptr) return -1;
  WaveBlockWriter& file = *job->file;
  // The writer supplies the buffer and the song fills it, each carrying on from the block before.
  // A complete file is asked for no further block, so one call too many just answers 1 again.
  // After a failure the job stays until it is ended or replaced.
  if (!file.complete() && !file.next([&](float* block, int64_t count) { job->song.next(block, count); })) return -1;
  // With 300 of 1200 frames written, done is 0.25.
  done = file.frames() == 0 ? 1.0 : double(file.written()) / double(file.frames());
  return file.complete() ? 1 : 0;
}

// The job is moved out of the state first, so it is gone when this returns, whatever the answer.
// The file is finished only if it is to be kept; 0 means kept and finished, and giving the export
// up on purpose also answers 1.
int32_t endMixExport(bool keep) {
  const std::unique_ptr<detail::MixExport> job = std::move(state().mixExport);
  return job != nullptr && keep && job->file->finish() ? 0 : 1;
}

}  // namespace

// ---------------------------------------------------------------- mix data, exports, undo

int32_t SaveMix(char* path, int32_t createNew) {
  logCall("SaveMix", {arg(path), arg(createNew)});
  const std::string p = detail::in(path);
  // An empty path is refused before the song is gathered and serialized.
  return !p.empty() && plat::files::writeAll(p, serializeMix(currentDocument())) ? 0 : 1;
}

// Answers 0 for a mix loaded whole, 1 when it could not be read or parsed, 2 when clips were left
// out and 3 when lines were damaged. With 2 and 3 the song is in place all the same.
int32_t LoadMix(char* path) {
  logCall("LoadMix", {arg(path)});
  detail::State& s = state();
  std::string bytes;
  MixDocument doc;
  // Reading and parsing fill locals only, so a failed load leaves song, transport and generators
  // untouched.
  if (!plat::files::readAll(detail::in(path), bytes) || !parseMix(bytes, doc)) return 1;
  // The engine is brought up to the present under the old song, before its position, pitch and
  // clips are exchanged.
  detail::moveTo(plat::clock::now());
  s.transport.playing = false;
  s.transport.pos = 0.0;
  // The cue number goes up with this jump of the position, as it does in ClearAll, AudioSeekToBar
  // and at the start of MainPlay.
  ++s.transport.cue;
  s.transport.pitch = doc.pitch;
  // Damaged lines outweigh clips left out: a file with one damaged line and five clips left out
  // answers 3.
  const int32_t answer = doc.linesDamaged > 0 ? 3 : doc.clipsLeftOut > 0 ? 2 : 0;
  s.model.replaceSong(std::move(doc.song));
  s.generators.groove = doc.groove;
  s.generators.hyper.pattern = doc.hyper;
  s.generators.bass.pattern = doc.bass;
  s.generators.hyper.sound = doc.hyperSound;
  s.generators.bass.sound = doc.bassSound;
  s.generators.pads = doc.pads;
  // Library and renderer drop what they hold from before. This comes ahead of songReplaced, so
  // that whatever follows the change starts from the new song's sounds.
  s.library.forget();
  s.renderer.forget();
  songReplaced();
  return answer;
}

// Lists the sounds with a weight for each, then loads them in that order, reporting progress by
// weight. Answers 0 when all are loaded, 2 when goOn says stop or a load answers null; sounds
// loaded until then are not taken back. goOn must hold a function, since it is called without a
// test.
int32_t ReadSongSounds(const std::function<bool(double done)>& goOn) {
  constexpr int64_t kAskBeforeBytes = int64_t(1) << 20;
  logCall("ReadSongSounds", {});
  detail::State& s = state();
  // Copies: the song may change while messages are passed between the stretches.
  std::vector<SoundRef> sounds;
  std::vector<int64_t> sizes;
  int64_t total = 0;
  // A sound used by several clips is listed once for each of them and weighs as often in the
  // total.
  const auto add = [&](const SoundRef& sound) {
    // A sound without a file, such as that of a silent pad, has nothing to read.
    if (sound.file.empty()) return;
    sounds.push_back(sound);
    // A library sample is a short stretch of its block file, whatever the block's size.
    const bool whole = sound.isWave == 1 || sound.blockType == -1;
    // A whole file weighs its bytes, but at least 1, and a library sample weighs 1. A wave file of
    // 3,000,000 bytes and two library samples make a total of 3,000,002, so the long file governs
    // the progress.
    sizes.push_back(whole ? std::max<int64_t>(1, plat::files::fileLength(s.library.pathOf(sound))) : 1);
    total += sizes.back();
  };
  // Every sound the playback may render, the generators' as well as the clips':
  // one left unread would be read whole at its first note, holding the screen.
  for (const Clip& c : s.model.song().clips)
    if (c.kind != ClipKind::Groove) add(c.sound);
  add(s.generators.hyper.sound);
  add(s.generators.bass.sound);
  add(s.generators.chord.sound);
  // The pads stand for the groove clips passed over above, since it is the pads that a groove
  // plays.
  for (const Pad& pad : s.generators.pads) add(pad.sound);
  // Set for the whole loop, because goOn can let other code of the engine run in between, which
  // can tell from this that a read is under way. Both ways out below clear it.
  s.readingSongSounds = true;
  int64_t before = 0;
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    // Turns the share of one sound into the share of all. With 1,000,000 bytes done before, this
    // sound 3,000,000 long and a total of 4,000,000, half of it gives 2,500,000 / 4,000,000 =
    // 0.625.
    const auto part = [&](double done) {
      return goOn(double(before + int64_t(done * double(sizes[i]))) / double(std::max<int64_t>(1, total)));
    };
    // Asked before a long sound only: a song of short ones reads in one go,
    // and each question passes the messages once (a step of the test clock).
    const bool ask = sizes[i] >= kAskBeforeBytes;
    // The question stands before the load in the condition, so a refusal here spares reading the
    // long file at all.
    if ((ask && !goOn(double(before) / double(std::max<int64_t>(1, total)))) ||
        s.library.load(sounds[i], part) == nullptr) {
      s.readingSongSounds = false;
      return 2;
    }
    // Counted only after the load, since part adds the current sound's own share while it is being
    // read.
    before += sizes[i];
  }
  s.readingSongSounds = false;
  return 0;
}

// Empties the song and the generators' patterns and goes back to the start, in the view as well as
// in the transport. The sounds chosen for the generators and the pads stay.
int32_t ClearAll() {
  logCall("ClearAll", {});
  detail::State& s = state();
  detail::moveTo(plat::clock::now());
  s.model.clear();
  s.transport.pos = 0.0;
  ++s.transport.cue;
  s.firstBar = 0;
  s.generators.groove.clear();
  s.generators.hyper.pattern.clear();
  s.generators.bass.pattern.clear();
  songReplaced();
  return 0;
}

// Stops the song, the preview and the sample editor together. The song's position is kept, so
// MainPlay goes on from there.
int32_t ClearAudio() {
  logCall("ClearAudio", {});
  detail::State& s = state();
  s.transport.playing = false;
  s.transport.previewing = false;
  s.editor.playing = false;
  return 0;
}

int32_t ClearUndoStack() {
  logCall("ClearUndoStack", {});
  state().model.clearHistory();
  return 0;
}

int32_t MainCanUndo() {
  logCall("MainCanUndo", {});
  return state().model.canUndo() ? 1 : 0;
}

// Digests the very bytes that SaveMix would write. Two equal answers mean that nothing worth
// saving has changed between them; selecting clips or scrolling does not count.
uint64_t MixDigest() {
  // Not logged: the program asks it around every load, save and door that
  // would lose the song, which changes nothing in the engine.
  return plat::text::digest(serializeMix(currentDocument()));
}

// Opens no undo step: it is answered with success and changes nothing.
int32_t MainBeginUndo() {
  logCall("MainBeginUndo", {});
  return 0;
}

// With nothing to undo the answer is still 0, but the generator scenes are not told of a change;
// MainCanUndo is the way to find out beforehand.
int32_t MainUndo() {
  logCall("MainUndo", {});
  if (state().model.undo()) songReplaced();
  return 0;
}

int32_t MainRedo() {
  logCall("MainRedo", {});
  if (state().model.redo()) songReplaced();
  return 0;
}

// The whole export in one call, made of the same three parts that a caller can drive singly
// through BeginAudioMixExport, ExportAudioMixStep and EndAudioMixExport.
int32_t ExportAudioMix(char* path) {
  logCall("ExportAudioMix", {arg(path)});
  if (beginMixExport(detail::in(path)) != 0) return 1;
  double done = 0.0;
  while (mixExportStep(done) == 0) {
  }
  // The loop ends on 1 and on -1 alike; in both cases it is the finishing of the file that decides
  // the answer.
  return endMixExport(true);
}

// The caller then asks for steps as long as they answer 0, and ends the export in every case,
// after a failed step too, because the job stays in the state until then.
int32_t BeginAudioMixExport(char* path) {
  logCall("BeginAudioMixExport", {arg(path)});
  return beginMixExport(detail::in(path));
}

int32_t ExportAudioMixStep(double* done) {
  logCall("ExportAudioMixStep", {argOut()});
  // A local takes the progress, so the caller may pass null. After a failed step the caller's
  // number becomes 0.
  double part = 0.0;
  const int32_t result = mixExportStep(part);
  if (done != nullptr) *done = part;
  return result;
}

int32_t EndAudioMixExport(int32_t keep) {
  logCall("EndAudioMixExport", {arg(keep)});
  // Only 1 keeps the file; any other number gives the export up.
  return endMixExport(keep == 1);
}

int32_t CompressedAudioExport(char* path, char* compressorName) {
  logCall("CompressedAudioExport", {arg(path), arg(compressorName)});
  return 1;  // no compressors here
}

// Exports the clip that lies at this place on the track, or answers 1 if none does.
int32_t ExportClip(char* path, int32_t track, double pos) {
  logCall("ExportClip", {arg(path), arg(track), arg(pos)});
  detail::State& s = state();
  const Clip* c = s.model.clipAt(track, pos);
  if (c == nullptr) return 1;
  // Rendered at the base beat length, without the speed, master volume and master effects that a
  // mix export takes along.
  return exportFrames(path, s.renderer.renderClip(*c, s.transport.baseFramesPerBeat())) ? 0 : 1;
}

// ---------------------------------------------------------------- samples used by the arrangement

int32_t ReplaceText(char* oldName, char* newName) {
  logCall("ReplaceText", {arg(oldName), arg(newName)});
  // The song is announced as changed only if a sample really had the old name; the answer is 0
  // either way. The two entries below work alike.
  if (state().model.replaceSampleName(detail::in(oldName), detail::in(newName))) detail::songChanged();
  return 0;
}

// Finds the samples by their name and gives them the new path, where ReplacePath goes by the old
// path.
int32_t ReplacePathForText(char* name, char* newPath) {
  logCall("ReplacePathForText", {arg(name), arg(newPath)});
  if (state().model.setPathForName(detail::in(name), detail::in(newPath))) detail::songChanged();
  return 0;
}

int32_t ReplacePath(char* oldPath, char* newPath) {
  logCall("ReplacePath", {arg(oldPath), arg(newPath)});
  if (state().model.replaceSamplePath(detail::in(oldPath), detail::in(newPath))) detail::songChanged();
  return 0;
}

int32_t SoundFileChanged(char* path) {
  logCall("SoundFileChanged", {arg(path)});
  // Only what the library holds under this path is dropped. The song still names the same file, so
  // it is not announced as changed.
  state().library.forget(detail::in(path));
  return 0;
}

// Takes the sound out by its name wherever it is used: in the song's clips, on the pads, in the
// two step synthesizers and in the sample list.
int32_t DeleteSound(char* name) {
  logCall("DeleteSound", {arg(name)});
  detail::State& s = state();
  const std::string n = detail::in(name);
  if (s.model.deleteSound(n)) detail::songChanged();
  // The pads and the step synthesizers play it no more either: a pad falls
  // silent, a synthesizer goes back to its default sound.
  const auto names = [&](const SoundRef& sound) { return sound.name == n; };
  for (Pad& pad : s.generators.pads)
    if (names(pad.sound)) {
      pad.sound = {};
      pad.length = 0;
    }
  for (StepSynth* synth : {&s.generators.hyper, &s.generators.bass}) {
    // The default is emptied first. If the deleted sound was both the default and the current one,
    // the next line then falls back to no sound instead of to the deleted one.
    if (names(synth->defaultSound)) synth->defaultSound = {};
    if (names(synth->sound)) synth->sound = synth->defaultSound;
  }
  // Only clips leave the rows. A row emptied by this stays, so the row numbers of the others do
  // not shift.
  for (auto& row : s.archiveRows) row.eraseIf([&](const detail::ArchiveClip& c) { return c.sound.name == n; });
  detail::redrawArchive();
  return 0;
}

namespace {

// The user samples (own wave files) the song uses, each once by its name.
// The drum pads' sounds are the mix's too: its groove plays them, and a mix
// that carries its samples must bring them where their files are gone.
std::vector<SoundRef> ownSamples(const detail::State& s) {
  std::vector<SoundRef> out;
  std::set<std::string> seen;
  const auto add = [&](const SoundRef& sound) {
    // The name is entered last, after the other tests, so a library sound does not take the place
    // of an own wave of the same name. Of two waves with one name the first found wins, and the
    // second is left out even if its file differs.
    if (sound.isWave == 1 && !sound.file.empty() && !sound.name.empty() && seen.insert(sound.name).second)
      out.push_back(sound);
  };
  // Clips first, then pads, always in their stored order: GetImportSample builds this list anew at
  // each call and counts on the order.
  for (const Clip& c : s.model.song().clips)
    if (c.kind == ClipKind::Sample) add(c.sound);
  for (const Pad& pad : s.generators.pads) add(pad.sound);
  return out;
}

}  // namespace

std::vector<SampleFile> songSamples() {
  const detail::State& s = state();
  std::vector<SampleFile> out;
  // Paired with the path the library resolves for it, rather than with the file as the song names
  // it.
  for (const SoundRef& sound : ownSamples(s)) out.push_back({sound.name, s.library.pathOf(sound)});
  return out;
}

int32_t GetImportSample(char* name) {
  logCall("GetImportSample", {argOut()});
  detail::State& s = state();
  // The song's own samples, one per call; then an empty name.
  const std::vector<SoundRef> samples = ownSamples(s);
  // With samples A and B the calls give A, B and an empty name, and then A again. The list is not
  // kept between calls, so the song should stay as it is during a round. A cursor past the end of
  // a list grown shorter also gets the empty name and starts over.
  if (s.importCursor < samples.size()) {
    detail::out(name, samples[s.importCursor++].name);
  } else {
    detail::out(name, "");
    s.importCursor = 0;
  }
  return 0;
}

int32_t GetArchiveSelectedWave(char* name) {
  logCall("GetArchiveSelectedWave", {argOut()});
  detail::State& s = state();
  // A round names the selection it started with: deleting a named sample
  // between the calls must not make the next one skip a name.
  if (s.selectedWaveCursor == 0) {
    // Cursor 0 marks the start of a round, and only then is the list taken. ClearArchive and
    // SelectArchiveSample set it to 0, so the next call sees the new selection.
    s.selectedWaves.clear();
    for (const auto& row : s.archiveRows)
      for (const detail::ArchiveClip& c : row)
        if (c.selected) s.selectedWaves.push_back(c.sound.name);
  }
  if (s.selectedWaveCursor < s.selectedWaves.size()) {
    detail::out(name, s.selectedWaves[s.selectedWaveCursor++]);
  } else {
    detail::out(name, "");
    // The empty name closes the round, and the next call collects the selection afresh.
    s.selectedWaveCursor = 0;
  }
  return 0;
}

int32_t GetExplorerFile(char* path) {
  logCall("GetExplorerFile", {argOut()});
  detail::out(path, "");  // this engine shows no explorer pane
  return 0;
}

// ---------------------------------------------------------------- clips and tracks

int32_t CopyClips() {
  logCall("CopyClips", {});
  state().model.copySelected();
  return 0;
}

int32_t CutClips() {
  logCall("CutClips", {});
  if (state().model.cutSelected()) detail::songChanged();
  return 0;
}

// Answers 1 only when the clips find no room. An empty clipboard and a negative position change
// nothing and answer 0.
int32_t PasteClips(double pos) {
  logCall("PasteClips", {arg(pos)});
  SongModel& model = state().model;
  if (model.clipboardEmpty() || pos < 0.0) return 0;
  if (!model.paste(pos)) return 1;  // a clip lies where one would go
  detail::songChanged();
  return 0;
}

int32_t DeleteClips() {
  logCall("DeleteClips", {});
  if (state().model.deleteSelected()) detail::songChanged();
  return 0;
}

int32_t SetClickedClipVolume(double volume) {
  logCall("SetClickedClipVolume", {arg(volume)});
  detail::State& s = state();
  // The clicked clip is kept as an id, and 0 stands for none once the song has been replaced.
  if (s.model.setClipVolume(s.clickedClip, volume)) detail::songChanged();
  return 0;
}

double GetClickedClipVolume() {
  logCall("GetClickedClipVolume", {});
  // Looked up by id at each call, as the clip may be gone by now. A missing clip reads as 0, the
  // same as a silent one.
  const Clip* c = state().model.clip(state().clickedClip);
  return c != nullptr ? c->volume : 0.0;
}

// Lays a clip at a given track and position. Answers 0 when placed, 1 when not, 2 when another
// clip is in the way and 3 when the reading of its sound was given up.
int32_t ArrangerCreateNewClip(int32_t track, float pos, double length, char* name, char* file, int32_t isWave,
                              int32_t colour, int32_t offsetLeft, int32_t lengthLeft, int32_t offsetRight,
                              int32_t lengthRight, int32_t blockType, const std::function<bool(double done)>& goOn) {
  logCall("ArrangerCreateNewClip",
          {arg(track), arg(double(pos)), arg(length), arg(name), arg(file), arg(isWave), arg(colour), arg(offsetLeft),
           arg(lengthLeft), arg(offsetRight), arg(lengthRight), arg(blockType)});
  Clip c;
  c.track = track;
  c.pos = pos;
  c.length = length;
  // Tested before createClip, which may have to read the sound: a long file is not read for a clip
  // that cannot lie there. A negative track passes by this test and is left to createClip.
  if (track >= 0 && !state().model.placeFree(track, pos, length)) return 2;
  c.colour = colour;
  c.sound = detail::soundFrom(name, file, isWave, offsetLeft, lengthLeft, offsetRight, lengthRight, blockType);
  return placedAnswer(detail::createClip(std::move(c), goOn));
}

// The same as ArrangerCreateNewClip for a point in the arranger view, with the same answers; 1
// also means that the point lies on no cell.
int32_t ArrangerCreateNewClipAt(int32_t x, int32_t y, double length, char* name, char* file, int32_t isWave,
                                int32_t colour, int32_t offsetLeft, int32_t lengthLeft, int32_t offsetRight,
                                int32_t lengthRight, int32_t blockType, const std::function<bool(double done)>& goOn) {
  logCall("ArrangerCreateNewClipAt",
          {arg(x), arg(y), arg(length), arg(name), arg(file), arg(isWave), arg(colour), arg(offsetLeft),
           arg(lengthLeft), arg(offsetRight), arg(lengthRight), arg(blockType)});
  Clip c;
  // Fills in the clip's track and position, which the test for free room below needs.
  if (!detail::arrangerCell({x, y}, c.track, c.pos)) return 1;
  if (!state().model.placeFree(c.track, c.pos, length)) return 2;  // a drop onto a clip is refused
  c.length = length;
  c.colour = colour;
  c.sound = detail::soundFrom(name, file, isWave, offsetLeft, lengthLeft, offsetRight, lengthRight, blockType);
  return placedAnswer(detail::createClip(std::move(c), goOn));
}

namespace {
// Shared by the five track controls, with the field given as a pointer to member. Values are held
// to 0 to 1, so 1.5 is stored as 1. Answers 1 for a track number outside the engine's limit.
int32_t setTrackValue(int32_t track, double Track::*field, double value) {
  detail::State& s = state();
  if (track < 0 || track >= SongModel::kMaxTracks) return 1;
  // A copy is changed and handed back whole, so that the model takes part in the change. A track
  // not there yet starts from the defaults: with 4 tracks, number 6 gets default settings except
  // for this one field.
  Track t = track < s.model.trackCount() ? s.model.song().tracks[static_cast<std::size_t>(track)] : Track{};
  t.*field = std::clamp(value, 0.0, 1.0);
  s.model.setTrack(track, t);
  return 0;
}
double trackValue(int32_t track, double Track::*field) {
  const detail::State& s = state();
  // A track the song does not have reads as 0, which the caller cannot tell from a control set to
  // 0.
  if (track < 0 || track >= s.model.trackCount()) return 0.0;
  return s.model.song().tracks[static_cast<std::size_t>(track)].*field;
}
// The counterpart of setTrackValue for the switches, with the same limits. Any number but 0
// switches on, -1 as well as 1.
int32_t setTrackSwitch(int32_t track, bool Track::*field, int32_t on) {
  detail::State& s = state();
  if (track < 0 || track >= SongModel::kMaxTracks) return 1;
  Track t = track < s.model.trackCount() ? s.model.song().tracks[static_cast<std::size_t>(track)] : Track{};
  t.*field = on != 0;
  s.model.setTrack(track, t);
  return 0;
}
}  // namespace

int32_t SetTrackVol(int32_t track, double value) {
  logCall("SetTrackVol", {arg(track), arg(value)});
  return setTrackValue(track, &Track::volume, value);
}
int32_t SetTrackPan(int32_t track, double value) {
  logCall("SetTrackPan", {arg(track), arg(value)});
  // Pan has the same range of 0 to 1 as the other controls, so a negative value is stored as 0.
  return setTrackValue(track, &Track::pan, value);
}
int32_t SetTrackChorus(int32_t track, double value) {
  logCall("SetTrackChorus", {arg(track), arg(value)});
  return setTrackValue(track, &Track::chorus, value);
}
int32_t SetTrackReverb(int32_t track, double value) {
  logCall("SetTrackReverb", {arg(track), arg(value)});
  return setTrackValue(track, &Track::reverb, value);
}
int32_t SetTrackEcho(int32_t track, double value) {
  logCall("SetTrackEcho", {arg(track), arg(value)});
  return setTrackValue(track, &Track::echo, value);
}
double GetTrackVol(int32_t track) {
  logCall("GetTrackVol", {arg(track)});
  return trackValue(track, &Track::volume);
}
double GetTrackPan(int32_t track) {
  logCall("GetTrackPan", {arg(track)});
  return trackValue(track, &Track::pan);
}
double GetTrackChorus(int32_t track) {
  logCall("GetTrackChorus", {arg(track)});
  return trackValue(track, &Track::chorus);
}
double GetTrackReverb(int32_t track) {
  logCall("GetTrackReverb", {arg(track)});
  return trackValue(track, &Track::reverb);
}
double GetTrackEcho(int32_t track) {
  logCall("GetTrackEcho", {arg(track)});
  return trackValue(track, &Track::echo);
}
int32_t MuteTrack(int32_t track, int32_t mute) {
  logCall("MuteTrack", {arg(track), arg(mute)});
  return setTrackSwitch(track, &Track::mute, mute);
}
int32_t SoloTrack(int32_t track, int32_t solo) {
  logCall("SoloTrack", {arg(track), arg(solo)});
  // Only this track's own switch is set; the other tracks keep their mute and solo as they are.
  return setTrackSwitch(track, &Track::solo, solo);
}

// ---------------------------------------------------------------- sample list, drag and drop

int32_t CreateArchiveView(char* layoutFile, int32_t left, int32_t top, int32_t width, int32_t height, int32_t window,
                          int32_t isChild) {
  logCall("CreateArchiveView",
          {arg(layoutFile), arg(left), arg(top), arg(width), arg(height), arg(window), arg(isChild)});
  // The view is a child only if a window is given as well: isChild without a window has no effect.
  detail::createView(ViewKind::Archive, static_cast<uint32_t>(window), Rect::fromSize(left, top, width, height),
                     window != 0 && isChild != 0);
  return 0;
}

// Opens a new last row. CreateArchiveClip adds to the last row, so the caller makes a track first
// and then its clips, row by row.
int32_t CreateArchiveTrack() {
  logCall("CreateArchiveTrack", {});
  detail::State& s = state();
  s.archiveRows.emplace_back();
  detail::archiveRowGrew(s.archiveRows.size() - 1);
  return 0;
}

int32_t CreateArchiveClip(int32_t ownFile, int32_t is3D, char* name, char* file, float x, double length,
                          int32_t barsInPool, int32_t group, int32_t start, int32_t len, int32_t start2, int32_t len2,
                          int32_t blockType) {
  logCall("CreateArchiveClip",
          {arg(ownFile), arg(is3D), arg(name), arg(file), arg(double(x)), arg(length), arg(barsInPool), arg(group),
           arg(start), arg(len), arg(start2), arg(len2), arg(blockType)});
  detail::State& s = state();
  // A clip that comes before any track gets a row of its own to lie in.
  if (s.archiveRows.empty()) s.archiveRows.emplace_back();
  detail::ArchiveClip c;
  c.sound = detail::archiveSoundFrom(name, file, ownFile, start, len, start2, len2, blockType);
  c.x = x;
  c.length = length;
  // Held to the range of the smaller type before the cast, which would otherwise wrap round: 40000
  // bars become 32767 and not -25536. The group below is held to -128 to 127 in the same way.
  c.bars = static_cast<int16_t>(std::clamp(barsInPool, 1, int32_t{INT16_MAX}));
  c.group = static_cast<int8_t>(std::clamp(group, int32_t{INT8_MIN}, int32_t{INT8_MAX}));
  s.archiveRoom.append(s.archiveRows.back(), std::move(c));
  detail::archiveRowGrew(s.archiveRows.size() - 1);
  return 0;
}

int32_t ClearArchive() {
  logCall("ClearArchive", {});
  detail::State& s = state();
  // The rows are emptied before archiveRoom, through which their clips were added.
  s.archiveRows.clear();
  s.archiveRoom.clear();
  s.archiveFiles.assign(1, std::string());
  s.archiveFileIds.clear();
  s.archiveFirstRow = 0;
  // Ends a round of GetArchiveSelectedWave that is still open, which would otherwise go on naming
  // samples of the old list.
  s.selectedWaveCursor = 0;
  // The drag points at its clip by row and index, and these mean nothing once the rows are gone.
  s.drag = detail::ArchiveDrag{};
  detail::redrawArchive();
  return 0;
}

int32_t ArchiveSeekToTrak(int32_t row) {
  logCall("ArchiveSeekToTrak", {arg(row)});
  detail::State& s = state();
  // With 10 rows, 12 becomes 9. With none the inner max gives 0, since an upper limit of -1 below
  // the lower one is not allowed in std::clamp.
  s.archiveFirstRow = std::clamp(row, 0, std::max(0, int32_t(s.archiveRows.size()) - 1));
  detail::redrawArchive();
  // The rows have moved under a pointer that stood still, so another sample may lie beneath it
  // now.
  detail::followArchiveHover();
  return 0;
}

int32_t GetArchiveRowsShown(int32_t* first, int32_t* count) {
  logCall("GetArchiveRowsShown", {argOut(), argOut()});
  const detail::State& s = state();
  if (first != nullptr) *first = s.archiveFirstRow;
  // Only rows that fit whole are counted: a height of two and a half rows gives 2. A view lower
  // than one row still counts as 1.
  if (count != nullptr) *count = std::max(1, s.archive.rect.height() / detail::kArchiveRowHeight);
  return 0;
}

// Selects the first sample of this name, deselects all others and answers its row. If the name is
// not found the answer is -1, and nothing is selected any more.
int32_t SelectArchiveSample(char* name) {
  logCall("SelectArchiveSample", {arg(name)});
  detail::State& s = state();
  const std::string n = detail::in(name);
  int32_t found = -1;
  for (std::size_t row = 0; row < s.archiveRows.size(); ++row)
    for (detail::ArchiveClip& c : s.archiveRows[row]) {
      // The test of found comes first, so a second sample of the same name, in this row or a later
      // one, is deselected.
      c.selected = found < 0 && c.sound.name == n;
      if (c.selected) found = static_cast<int32_t>(row);
    }
  s.selectedWaveCursor = 0;
  detail::redrawArchive();
  detail::followArchiveHover();
  return found;
}

int32_t IsArchiveDragging() {
  logCall("IsArchiveDragging", {});
  return 0;
}

int32_t DidArchiveDrop() {
  logCall("DidArchiveDrop", {});
  return 0;
}

int32_t GetDragInfo(int32_t* x, int32_t* y, int32_t* width, int32_t* height, char* name) {
  logCall("GetDragInfo", {argOut(), argOut(), argOut(), argOut(), argOut()});
  const detail::State& s = state();
  const detail::ArchiveDrag& d = s.drag;
  std::string n;
  // Row and index are tested against the list as it is now, since it may have changed during the
  // drag. If they fit no longer, the name is empty, while point and size are still given.
  if (d.row >= 0 && d.row < int32_t(s.archiveRows.size()) && d.index >= 0 &&
      d.index < int32_t(s.archiveRows[static_cast<std::size_t>(d.row)].size()))
    n = s.archiveRows[static_cast<std::size_t>(d.row)][static_cast<std::size_t>(d.index)].sound.name;
  if (x != nullptr) *x = d.grip.x;
  if (y != nullptr) *y = d.grip.y;
  if (width != nullptr) *width = d.clipRect.width();
  if (height != nullptr) *height = d.clipRect.height();
  detail::out(name, n);
  return 0;
}

int32_t GetDropPos(int32_t* x, int32_t* y) {
  logCall("GetDropPos", {argOut(), argOut()});
  // DoDrag ends the drag by setting its row to -1. The drop point of a sample from the list must
  // therefore be asked for before DoDrag; afterwards the cursor's place is given.
  Point p = state().drag.dropScreen;
  // A file dropped from outside lands where the cursor is.
  if (state().drag.row < 0 && plat::gui::running()) p = plat::gui::ws().cursorPos();
  if (x != nullptr) *x = p.x;
  if (y != nullptr) *y = p.y;
  return 0;
}

// Lays the dragged sample into the arranger. Answers 0 when placed, 2 when the point is on no cell
// or the clip was not made, 3 without a valid drag, 4 when a clip is in the way and 5 when the
// reading was given up.
int32_t DoDrag(int32_t x, int32_t y, const std::function<bool(double done)>& goOn) {
  logCall("DoDrag", {arg(x), arg(y)});
  detail::State& s = state();
  detail::ArchiveDrag& d = s.drag;
  if (d.row < 0 || d.row >= int32_t(s.archiveRows.size()) || d.index < 0 ||
      d.index >= int32_t(s.archiveRows[static_cast<std::size_t>(d.row)].size()))
    return 3;
  // A copy, not a reference: the list may change while createClip reads the sound and calls goOn.
  const detail::ArchiveClip source = s.archiveRows[static_cast<std::size_t>(d.row)][static_cast<std::size_t>(d.index)];
  // The drag is used up here, before any of the tests below. A second call answers 3, even if the
  // first one failed.
  d.row = d.index = -1;
  Clip c;
  // A point left of the view counts as its left edge. Half a track is added so that the nearest
  // track is chosen: a y that lies 0.6 of a track below the top of one track falls into the next.
  if (!detail::arrangerCell({std::max(0, x), y + detail::kTrackHeight / 2}, c.track, c.pos)) return 2;
  if (!s.model.placeFree(c.track, c.pos, source.length)) return 4;  // a drop onto a clip is refused
  c.length = source.length;
  c.colour = int32_t{source.group};
  c.sound = detail::soundOf(source.sound);
  const int32_t id = detail::createClip(std::move(c), goOn);
  return id == detail::kClipGivenUp ? 5 : id != 0 ? 0 : 2;
}

// ---------------------------------------------------------------- 3D view

int32_t Do3DInit(char* resources, char* textures, int32_t x, int32_t y, int32_t width, int32_t height, int32_t parent,
                 int32_t mode) {
  logCall("Do3DInit", {arg(resources), arg(textures), arg(x), arg(y), arg(width), arg(height), arg(parent), arg(mode)});
  detail::createView(ViewKind::Animator, static_cast<uint32_t>(parent), Rect::fromSize(x, y, width, height),
                     parent != 0);
  return 0;
}

int32_t Clear3D() {
  logCall("Clear3D", {});
  // Forgets the scales given by SetTrackScale for every track.
  state().trackScales.clear();
  detail::redraw3D();
  return 0;
}

int32_t Stop3DPreview() {
  logCall("Stop3DPreview", {});
  return 0;
}

int32_t Set3DParent(int32_t window, int32_t mode) {
  logCall("Set3DParent", {arg(window), arg(mode)});
  detail::placeView(ViewKind::Animator, static_cast<uint32_t>(window), mode != 0);
  return 0;
}

int32_t Move3DWindow(int32_t x, int32_t y, int32_t width, int32_t height) {
  logCall("Move3DWindow", {arg(x), arg(y), arg(width), arg(height)});
  // Back in its scene from the whole screen.
  if (detail::State& s = state(); s.fullScreen && plat::gui::running()) {
    // Cleared so that the next AnimatorFullScreen covers the screen again. The covering ends
    // before the view gets its new rectangle below.
    s.fullScreen = false;
    plat::gui::stopCoveringOnPurpose(plat::gui::ws(), s.animator.hwnd);
  }
  detail::moveView(ViewKind::Animator, Rect::fromSize(x, y, width, height));
  return 0;
}

int32_t AnimatorFullScreen(int32_t width, int32_t height, int32_t keyWindow) {
  logCall("AnimatorFullScreen", {arg(width), arg(height), arg(keyWindow)});
  detail::State& s = state();
  // Taken off its parent first, since a child window is cut off at the edges of its parent.
  detail::placeView(ViewKind::Animator, 0, true);
  // Over the whole screen, as the person asked, until it goes back.
  if (!s.fullScreen && plat::gui::running()) plat::gui::coverOnPurpose(plat::gui::ws(), s.animator.hwnd);
  // Set after the test above, so that a repeated call does not ask for the covering a second time.
  s.fullScreen = true;
  // The screen-mode switch here records the mode but leaves the display as
  // it is, so the view covers the whole display rather than its top-left
  // 640 x 480.
  if (plat::gui::running()) {
    const plat::Size screen = plat::gui::ws().screenSize();
    // The size asked for is only a minimum: 640 x 480 on a screen of 1920 x 1080 becomes 1920 x
    // 1080.
    width = std::max(width, screen.width);
    height = std::max(height, screen.height);
  }
  detail::moveView(ViewKind::Animator, Rect::fromSize(0, 0, width, height));
  // The keys go to the caller's window rather than to the view. The number is tested first, as
  // that window may be closed already.
  if (keyWindow != 0 && plat::gui::running() && plat::gui::ws().isWindow(static_cast<uint32_t>(keyWindow)))
    plat::gui::ws().setFocus(static_cast<uint32_t>(keyWindow));
  return 0;
}

int32_t SetAmbientColors(int32_t red, int32_t green, int32_t blue) {
  logCall("SetAmbientColors", {arg(red), arg(green), arg(blue)});
  // Each part is held to 0 to 255, so 300 becomes 255 and -5 becomes 0; SetDiffuseColors does the
  // same.
  state().ambient = {std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255)};
  detail::redraw3D();
  return 0;
}

int32_t SetDiffuseColors(int32_t red, int32_t green, int32_t blue) {
  logCall("SetDiffuseColors", {arg(red), arg(green), arg(blue)});
  state().diffuse = {std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255)};
  detail::redraw3D();
  return 0;
}

}  // namespace plat::audioengine
