#pragma once
// The audio engine library, simulated: every entry point the program calls,
// with the library's argument conventions. Texts come in and go out through
// zero-terminated 8-bit buffers in the system code page (Windows-1252); an
// out-text buffer arrives filled with spaces and the engine writes at most as
// many characters as it holds, then a zero. Out-numbers come as the address
// of the caller's variable. Switches are 1 and 0.
//
// The engine runs on the user-interface thread. It moves on with the
// millisecond clock: a 10 ms timer of the window system (installed by
// DoAudioProxyInit while a window system runs) calls advance(), so the engine
// moves whenever the program pumps messages; every position query moves it to
// the clock's present first. On the fake clock it is fully deterministic.
// Beside it the sound output plays what the song and the previews make
// audible: through an SDL audio device where one opens (mixed on the device's
// thread from a scene handed over at every advance), otherwise in step with
// the clock, into the WAV file the platform setting QUELBO_AUDIO_OUT names.
// The meters show the peaks of what was played.
//
// The song: tracks and clips (positions and lengths in beats, four to a bar),
// a selection, a clipboard, undo and redo. Playback advances at the base
// tempo (one bar is 75600 sample frames at 44100 Hz at 140 beats per minute)
// times the master pitch. Events set the flag words whose addresses the
// program registered; a word stays set until the program clears it, except
// ArchiveMouse2 and ShownNumber, which the engine clears itself.
//
// With the platform setting QUELBO_ENGINE_LOG naming a host file, every entry
// point call is appended to it as one line: the name and its arguments,
// comma-separated (out-arguments as "out").
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/SharedFrames.h"

namespace plat::audioengine {

using FlagWord = std::atomic<int32_t>;

// ---------------------------------------------------------------- start, shut-down, refresh
// Returns 1 when the engine started, 0 when it could not: a layout file
// path without a file name, an arranger rectangle without area, or an engine
// that already runs.
int32_t DoAudioProxyInit(char* modulesFolder, char* layoutFile, char* unused, int32_t x, int32_t y, int32_t width,
                         int32_t height, double beatsPerSecond, int32_t a, int32_t b, int32_t c, int32_t d);
int32_t DoAudioProxyCleanUp();
int32_t UpdateDisplayWindows();
// "UpdateArranger", "Update3D", "UpdateSampleWindow", "SoftScrollOn", "SelectAll", "ResetMixer",
// "MousePointerWait", "ScrollOnMouseOut", "AnimationOn", "AnimationOff", "AnimationStyle".
int32_t SendProxyCommand(char* word, double value);
int32_t ShowScene(char* sceneWord);
int32_t FirstTrackShouldBe(int32_t trackType);
int32_t SetMasterBeatRate(int32_t beatsPerMinute);
int32_t SetPathForBlockType(char* folder, int32_t blockType);

// ---------------------------------------------------------------- flag-word registrations
int32_t SetSceneClipFlags(FlagWord* hyper, FlagWord* bass, FlagWord* groove);
int32_t SetDragAndDropFlags(FlagWord* dragStart, FlagWord* drop);
int32_t SetContexMenuFlags(FlagWord* clipClicked, FlagWord* archiveMenu);
int32_t SetPositionFlags(FlagWord* newBar, FlagWord* newTrack);
int32_t SetScrollFlags(FlagWord* scroll1, FlagWord* scroll2);
int32_t SetArchiveMouseFlags(FlagWord* mouse1, FlagWord* mouse2, FlagWord* sample);
int32_t SetArrangerMouseFlags(FlagWord* mouse1, FlagWord* mouse2, FlagWord* mouse3);
void SetQuickTippFlag(FlagWord* quickTip);
void SetShownNumberFlag(FlagWord* shownNumber);

// ---------------------------------------------------------------- transport and positions
int32_t MainPlay(int32_t play);
// 1 while the song plays (a count-in included), 0 while it stands or only a
// generator's pattern loops.
int32_t IsMainPlaying();
int32_t AudioMainLoop(int32_t use, double startLoop, double endLoop);
int32_t GetPlayPos(double* pos);
int32_t GetOfflinePlayPos(double* pos);
double GetMixLength();
int32_t SeekToBar(double bar);
int32_t AudioSeekToBar(double bar);
int32_t SeekToTrack(int32_t track);
int32_t SetMainMixPos(double pos);
int32_t GetNewPositions(int32_t* newBar, int32_t* newTrack);
int32_t GetNewScrollPos(int32_t* newX, int32_t* newY);
int32_t SetPlaybackType(int32_t playType);
int32_t SetMetronomeWave(char* path);
int32_t AudioUseMetronome(int32_t onOff);
int32_t SetCountInWave(char* path);
int32_t GetCountInPlayPos(double* countPos);
int32_t NumberToBeShowm(double* number);
int32_t SetMasterPitch(double pitch);
int32_t SetMasterVolume(double volume);
// The output levels of the arrangement and of the sample editor, in percent
// of full scale (0 to 100).
int32_t GetMasterVolume(double* left, double* right);
int32_t GetEditorVolume(double* left, double* right);

// ---------------------------------------------------------------- arranger view and look
int32_t MoveArranger(int32_t x, int32_t y, int32_t width, int32_t height);
int32_t SetArrangerParent(int32_t window, int32_t isChild);
int32_t SetArchiveParent(int32_t window, int32_t isChild);
int32_t SetBackground(char* path, int32_t window, double xRepeat, double yRepeat);
int32_t SetRawClipName(char* path);
int32_t SetDisplayYPos(double fraction);
int32_t SetDisplayXPos(double pos);
int32_t SetTrackOrderMode(int32_t mode);
int32_t SetTrackScale(int32_t track, double scale);
int32_t SetMatrixDefaultColor(int32_t matrix, int32_t colour);
int32_t GetQuickTippInfo(int32_t* x, int32_t* y, char* text);
int32_t GetArchiveSampleName(char* name);
int32_t ShowFilterPropertyPage(int32_t window, char* category, char* name);

// ---------------------------------------------------------------- mix files, exports, undo
[[nodiscard]] int32_t SaveMix(char* path, int32_t createNew);
// 0 loaded, 1 not read (nothing changed), 2 loaded with clips that fit no
// track of the song (or cannot be placed) left out, 3 loaded with lines that
// could not be read left out.
[[nodiscard]] int32_t LoadMix(char* path);
// Reads the sounds of the song's clips and of the generators (their sounds and
// pads) that are not yet held, a stretch at a time, asking `goOn` between the stretches with the part read
// (0 to 1, by the files' sizes): 0 all read, 2 given up by its false (the
// rest is read when the song is played).
int32_t ReadSongSounds(const std::function<bool(double done)>& goOn);
int32_t ClearAll();
int32_t ClearAudio();
int32_t ClearUndoStack();
int32_t MainCanUndo();
// A number for the mix data SaveMix would write now: equal data, equal number.
uint64_t MixDigest();
int32_t MainBeginUndo();
int32_t MainUndo();
int32_t MainRedo();
[[nodiscard]] int32_t ExportAudioMix(char* path);
// The same export in steps, for a caller that shows how far it has come and
// may stop it. BeginAudioMixExport: 0 begun, 1 not (no path, or no file can
// be written there). ExportAudioMixStep mixes and writes the next stretch of
// the song and gives the part written (0 to 1): 0 while more remains, 1 once
// the whole song is written, -1 when a write failed or nothing was begun.
// EndAudioMixExport(keep): with keep 1 after the whole song was written the
// file takes the place of any file of that name (0 done, 1 not); otherwise
// nothing of it is left and an older file stays as it was. A new begin ends
// an export that was not ended.
[[nodiscard]] int32_t BeginAudioMixExport(char* path);
[[nodiscard]] int32_t ExportAudioMixStep(double* done);
int32_t EndAudioMixExport(int32_t keep);
[[nodiscard]] int32_t CompressedAudioExport(char* path, char* compressorName);
[[nodiscard]] int32_t ExportInterleaved(char* path, char* initialAviFile);
// The same join in steps, for a caller that shows how far it has come and may
// stop it. BeginInterleavedExport: 0 begun, 1 not. ExportInterleavedStep
// mixes and writes the next stretch of the sound track with its pictures and
// gives the part written (0 to 1): 0 while more remains, 1 once the file is
// whole, -1 when a write failed or nothing was begun. EndInterleavedExport
// ends it; a file not written whole is removed. A new begin ends a join that
// was not ended.
[[nodiscard]] int32_t BeginInterleavedExport(char* path, char* initialAviFile);
[[nodiscard]] int32_t ExportInterleavedStep(double* done);
int32_t EndInterleavedExport();
// 0 when the video was written with that compressor ("" uncompressed), 1 when it could not be.
[[nodiscard]] int32_t DoLive3DExport(int32_t width, int32_t height, char* path, double start, double end, int32_t fps,
                                     char* codec);
// The same export in steps, for a caller that shows how far it has come and
// may stop it. BeginLive3DExport: 0 begun, 1 not. Live3DExportStep draws the
// next picture and gives the part drawn (0 to 1): 0 while more remain, 1 once
// the video is written whole, -1 when it could not be or nothing was begun.
// EndLive3DExport ends it; a video not written whole is removed. A new begin
// ends an export that was not ended.
[[nodiscard]] int32_t BeginLive3DExport(int32_t width, int32_t height, char* path, int32_t fps, char* codec);
[[nodiscard]] int32_t Live3DExportStep(double* done);
int32_t EndLive3DExport();
[[nodiscard]] int32_t ExportClip(char* path, int32_t track, double pos);
[[nodiscard]] int32_t GrooveExportClip(char* path);
[[nodiscard]] int32_t HyperExportClip(char* path);
[[nodiscard]] int32_t BassExportClip(char* path);
int32_t RecordPads(int32_t onOff);

// ---------------------------------------------------------------- samples used by the arrangement
int32_t ReplaceText(char* oldName, char* newName);
int32_t ReplacePathForText(char* name, char* newPath);
int32_t ReplacePath(char* oldPath, char* newPath);
// A wave file written anew: the clips that play it read it again.
int32_t SoundFileChanged(char* path);
int32_t DeleteSound(char* name);
int32_t GetImportSample(char* name);
int32_t GetArchiveSelectedWave(char* name);
int32_t GetExplorerFile(char* path);

// ---------------------------------------------------------------- clips and tracks
int32_t CopyClips();
int32_t CutClips();
// A paste, a drop (`ArrangerCreateNewClipAt`, `DoDrag`) or a move in the
// arranger's view onto a place where a clip lies already is refused: clips
// never lie on one another. Pasting: 1 when refused so, else 0.
int32_t PasteClips(double pos);
int32_t DeleteClips();
int32_t SetClickedClipVolume(double volume);
double GetClickedClipVolume();
// A clip's sound is read before the clip is laid: a long one a stretch at a
// time, `goOn` asked between the stretches with the part read (0 to 1); its
// false gives the clip up, with nothing of the sound kept.
// 0: placed; 1: the track lies outside the song's tracks (or nothing to place); 2: a clip lies there; 3: given up.
int32_t ArrangerCreateNewClip(int32_t track, float pos, double length, char* name, char* file, int32_t isWave,
                              int32_t colour, int32_t offsetLeft, int32_t lengthLeft, int32_t offsetRight,
                              int32_t lengthRight, int32_t blockType,
                              const std::function<bool(double done)>& goOn = {});
// 0: placed; 1: the point lies outside the tracks; 2: a clip lies there; 3: given up.
int32_t ArrangerCreateNewClipAt(int32_t x, int32_t y, double length, char* name, char* file, int32_t isWave,
                                int32_t colour, int32_t offsetLeft, int32_t lengthLeft, int32_t offsetRight,
                                int32_t lengthRight, int32_t blockType,
                                const std::function<bool(double done)>& goOn = {});
int32_t SetTrackVol(int32_t track, double value);
int32_t SetTrackPan(int32_t track, double value);
int32_t SetTrackChorus(int32_t track, double value);
int32_t SetTrackReverb(int32_t track, double value);
int32_t SetTrackEcho(int32_t track, double value);
double GetTrackVol(int32_t track);
double GetTrackPan(int32_t track);
double GetTrackChorus(int32_t track);
double GetTrackReverb(int32_t track);
double GetTrackEcho(int32_t track);
int32_t MuteTrack(int32_t track, int32_t mute);
int32_t SoloTrack(int32_t track, int32_t solo);

// ---------------------------------------------------------------- sample-list view, drag and drop
int32_t CreateArchiveView(char* layoutFile, int32_t left, int32_t top, int32_t width, int32_t height, int32_t window,
                          int32_t isChild);
int32_t CreateArchiveTrack();
int32_t CreateArchiveClip(int32_t ownFile, int32_t is3D, char* name, char* file, float x, double length,
                          int32_t barsInPool, int32_t group, int32_t start, int32_t len, int32_t start2, int32_t len2,
                          int32_t blockType);
int32_t ClearArchive();
int32_t ArchiveSeekToTrak(int32_t row);
// The row of the list shown first and how many rows the view holds.
int32_t GetArchiveRowsShown(int32_t* first, int32_t* count);
// Only the named sample is selected in the list (none when it is not
// listed); its row, from the list's top, or -1.
int32_t SelectArchiveSample(char* name);
int32_t IsArchiveDragging();
int32_t DidArchiveDrop();
int32_t GetDragInfo(int32_t* x, int32_t* y, int32_t* width, int32_t* height, char* name);
int32_t GetDropPos(int32_t* x, int32_t* y);
// 0 or 1: the clip was placed; 2: the point lies outside the tracks; 3: nothing is dragged; 4: a clip lies there;
// 5: the read of its sound given up by `goOn` (as ArrangerCreateNewClip asks it).
int32_t DoDrag(int32_t x, int32_t y, const std::function<bool(double done)>& goOn = {});

// ---------------------------------------------------------------- 3D view
int32_t Do3DInit(char* resources, char* textures, int32_t x, int32_t y, int32_t width, int32_t height, int32_t parent,
                 int32_t mode);
int32_t Clear3D();
int32_t Stop3DPreview();
int32_t Set3DParent(int32_t window, int32_t mode);
int32_t Move3DWindow(int32_t x, int32_t y, int32_t width, int32_t height);
int32_t AnimatorFullScreen(int32_t width, int32_t height, int32_t keyWindow);
int32_t SetAmbientColors(int32_t red, int32_t green, int32_t blue);
int32_t SetDiffuseColors(int32_t red, int32_t green, int32_t blue);

// ---------------------------------------------------------------- generators
// Matrix cell words: 1 note, 2 note mark, 4 tie into the next step, 8 accent,
// 16 slide up, 32 slide down. Hyper and bass 25 keys x 16 steps, groove 16 pads x 16 steps.
int32_t SetMatrixDefaultSound(int32_t matrix, char* name, char* file, int32_t isWave, int32_t start, int32_t len,
                              int32_t start2, int32_t len2, double length, int32_t blockType, int32_t unused);
int32_t GetMatrixClipName(int32_t matrix, double pos, char* name);
int32_t GrooveCreateNewClip(int32_t mixPos, int32_t colour);
int32_t GrooveSetPadSound(int32_t pad, char* name, char* file, int32_t isWave, int32_t length, int32_t start,
                          int32_t len, int32_t start2, int32_t len2, int32_t blockType);
int32_t GroovePadFx(int32_t pad, int32_t use);
int32_t GrooveSetPadPitch(int32_t pad, double pitch);
int32_t GrooveSetPadVolume(int32_t pad, double volume);
int32_t GrooveSetPadPanorama(int32_t pad, double pan);
int32_t GroovePadReverse(int32_t pad, int32_t use);
int32_t GroovePadInMatrixToggle(int32_t pad, int32_t pos, int32_t setK);
int32_t GrooveGetPadFX(int32_t pad);
double GrooveGetPadVolume(int32_t pad);
// The pad's pitch on the reader's scale: the value set p comes back as (p + 1) / 2,
// so that a reader taking result x 24 - 12 semitones sees the p x 12 it sent.
double GrooveGetPadPitch(int32_t pad);
double GrooveGetPadPanorama(int32_t pad);
int32_t GrooveGetPadReverse(int32_t pad);
int32_t GroovePreview();
int32_t GroovePlayPad(int32_t pad);
int32_t GroovePlay(int32_t use);
int32_t GrooveStop();
int32_t GrooveClearMatrix();
int32_t GrooveGetMatrixState(int32_t* first, int32_t rows, int32_t columns);

int32_t HyperCreateNewClip(int32_t mixPos, char* sample, char* colour, int32_t a, int32_t b, int32_t c, int32_t d,
                           int32_t e, int32_t f);
int32_t HyperSetSound(char* name, char* file, int32_t isWave, int32_t start, int32_t len, int32_t start2, int32_t len2,
                      int32_t blockType, int32_t unused);
int32_t HyperKeyToggle(int32_t key, int32_t pos, int32_t setK);
int32_t HyperKeyConnect(int32_t key, int32_t pos, int32_t setK);
int32_t HyperKeyAccentToggle(int32_t key, int32_t pos);
int32_t HyperGetKeyAccent(int32_t key, int32_t pos, int32_t* accent);
int32_t HyperGetMatrixState(int32_t* first, int32_t rows, int32_t columns);
int32_t HyperPreview();
int32_t HyperPlayKey(int32_t key);
int32_t HyperPlay(int32_t use);
int32_t HyperStop();
int32_t HyperClearMatrix();
int32_t HyperSetMixSound(char* name);

int32_t BassCreateNewClip(int32_t mixPos, char* sample, char* colour, int32_t a, int32_t b, int32_t c, int32_t d,
                          int32_t e, int32_t f);
int32_t BassSetSound(char* name, char* file, int32_t isWave, int32_t start, int32_t len, int32_t start2, int32_t len2,
                     int32_t blockType, int32_t unused);
int32_t BassPreview();
int32_t BassKeyToggle(int32_t key, int32_t pos, int32_t setK);
int32_t BassKeyConnect(int32_t key, int32_t pos, int32_t setK);
int32_t BassKeyAccentToggle(int32_t key, int32_t pos);
int32_t BassKeySlideUpToggle(int32_t key, int32_t pos);
int32_t BassKeySlideDownToggle(int32_t key, int32_t pos);
int32_t BassGetKeyAccent(int32_t key, int32_t pos, int32_t* accent);
int32_t BassGetKeySlide(int32_t key, int32_t pos, int32_t* slide);
int32_t BassGetMatrixState(int32_t* first, int32_t rows, int32_t columns);
int32_t BassPlayKey(int32_t key);
int32_t BassPlay(int32_t use);
int32_t BassClearMatrix();
int32_t BassSetMixSound(char* name);

int32_t ChordSetSound(char* path, int32_t isWave, int32_t start, int32_t len, int32_t start2, int32_t len2,
                      int32_t length);
int32_t ChordCreateNewClip();
int32_t ChordSetEffect(int32_t effect);
int32_t ChordPlay(int32_t play);
int32_t ChordCreateStroke(int32_t key, int32_t pos, int32_t length);
[[nodiscard]] int32_t ChordSave(char* path);
int32_t ChordLoop(int32_t use);
double GetChordPlayPos();
int32_t ChordGetMatrixState(int32_t* first, int32_t rows, int32_t columns);

// ---------------------------------------------------------------- sample editor
// The editor buffer: `length` stereo frames of 16-bit samples, interleaved
// left and right. Its handle (never 0) is written to *address; a length
// below 1 or above kMaxEditFrames allocates nothing and leaves *address.
constexpr int32_t kMaxEditFrames = 44100 * 60 * 60;
int32_t AlocateEditSample(int32_t length, int32_t* address);
int32_t EditorDataChanged();
int32_t EditSamplePosIs(int32_t start);
int32_t SetEditorSampleRate(int32_t rate);
// Frames of the editor playback streamed so far; -1 once it has ended.
int32_t GetNoStreamedSamples();
// Writes the editor buffer with the studio's effects as a WAV: 0 written, 1
// not. A long one is written a stretch at a time, `goOn(done)` asked between
// the stretches with the part written (0 to 1); its false gives the save up
// (2), a file of that name left as it was.
[[nodiscard]] int32_t EditSaveSample(char* path, const std::function<bool(double done)>& goOn = {});
int32_t EditSetVoulme(double volume);
int32_t EditPlay(int32_t use);
int32_t EditMetronomUse(int32_t use);
int32_t EditStop();
int32_t EditLoop(int32_t use);
int32_t EditUseTuneA(int32_t onOff);
int32_t SetTuneAFile(char* path);
int32_t EQUse(int32_t use);
int32_t EQSetFader(int32_t band, double value);
int32_t EQReset();
int32_t PowerSweepUse(int32_t use);
int32_t PowerSweepSetCutOff(double value);
int32_t PowerSweepSetResonance(double value);
int32_t PowerSweepSetDirection(double value);
int32_t PowerSweepSetTime(double value);
int32_t OverdriveUse(int32_t use);
int32_t OverdriveSetDrive(double value);
int32_t ChorusUse(int32_t use);
int32_t ChorusSetSpeed(double value);
int32_t ChorusSetDrive(double value);
int32_t EchoUse(int32_t use);
int32_t EchoSetType(int32_t type);
int32_t EchoSetTime(double value);
int32_t EchoSetFeedback(double value);
int32_t EchoSetVolume(double value);
int32_t ReverbUse(int32_t use);
int32_t ReverbSetType(int32_t type);
int32_t ReverbSetTime(double value);
int32_t ReverbSetPredelay(double value);
int32_t ReverbSetVolume(double value);
int32_t VocoderUse(int32_t use);
// The carrier read whole now (the file may be a temporary one), a stretch at a
// time, `goOn` asked between the stretches: 2 where it gave the read up.
int32_t VocoderSetSound(char* path, const std::function<bool(double done)>& goOn = {});
int32_t VocoderSetContour(double value);
int32_t VocoderSetTone(double value);
int32_t AddHarmonizerVoice(int32_t interval);
int32_t RemoveHarmonizerVoice(int32_t interval);
int32_t UseHarmonizer(int32_t use);
int32_t TimeTuneUse(int32_t use);
int32_t TimeTuneSetTune(double semitones);
int32_t TimeTuneSetNewRate(int32_t bpm);
int32_t TimeTuneSetOriginalRate(int32_t bpm);
int32_t TimeTuneGetCurrentRate();
int32_t TimeTuneGetOriginalRate();

// ---------------------------------------------------------------- master effects
int32_t MEQUse(int32_t use);
int32_t MEQSetFader(int32_t band, double value);
int32_t UseComperssor(int32_t use);
int32_t SetCompressorDrive(double value);
int32_t SetCompressorGain(double value);
int32_t UseStereoWide(int32_t use);
int32_t SetStereoWide(double value);
int32_t MReverbUse(int32_t use);
int32_t MReverbSetTime(double value);
int32_t MReverbSetPredelay(double value);
int32_t MReverbSetVolume(double value);
int32_t MReverbUsage();
double MReverbGetTime(double unused);
double MReverbGetPredelay(double unused);
double MReverbGetVolume(double unused);
int32_t MSetReverbType(int32_t type);
int32_t MEchoUse(int32_t use);
int32_t MSetEchoType(int32_t type);
int32_t MEchoSetTime(double value);
int32_t MEchoSetFeedback(double value);
int32_t MEchoSetVolume(double value);
int32_t MEchoUsage();
double MEchoGetTime(double unused);
double MEchoGetFeedback(double unused);
double MEchoGetVolume(double unused);
int32_t MChorusUse(int32_t use);
int32_t MChorusSetSpeed(double value);
int32_t MChorusSetDrive(double value);
int32_t MChorusUsage();
double MChorusGetSpeed(double unused);
double MChorusGetDrive();
// The power-sweep curve at a position 0..1 among `points` points, 0..1.
double GetSweepSliderValue(double position, int32_t points);

// ================================================================ beyond the entry points
// Moves the engine to a clock time: playback, previews, editor streaming,
// levels and the events they raise. The timer calls it; so do the queries.
void advance(uint32_t nowMs);
// Forgets everything (song, views, registrations, log file): a fresh library.
void resetForTests();
bool isRunning();
// The sounds the engine keeps decoded and their samples' bytes, with the
// room a sound still being read takes.
struct HeldSounds {
  std::size_t sounds = 0;
  std::size_t bytes = 0;
};
HeldSounds heldSounds();
// The song's own samples (the clips' and the pads', as GetImportSample names
// them), each once: its name and the file it is played from.
struct SampleFile {
  std::string name, file;
};
std::vector<SampleFile> songSamples();

// A sound of the program's own WAV players (the pre-listen of a sample),
// played once through the engine's output beside everything else: heard on
// the device, written to QUELBO_AUDIO_OUT and shown by the meters like the
// engine's own sounds. A new one replaces the one playing. False while the
// engine is not running: the player then sounds on its own.
bool playOutside(std::vector<float> interleavedStereo44k);
// The same for a long sound, `frames` frames made a block at a time by `fill`
// a few seconds ahead of what plays (see SoundStream): it sounds at once and
// holds only those seconds.
bool playOutsideStream(int64_t frames, std::function<int64_t(float* block, int64_t count)> fill);
void stopOutside();

// The step synthesizer's sound beside everything else, through the same
// output: its loop repeats until the next loop or stopSynth replaces it; a
// note plays once. False while the engine is not running.
// The loop is a bar made at the base tempo and sounds at playbackSpeed().
bool playSynthLoop(std::vector<float> interleavedStereo44k);
bool playSynthNote(std::vector<float> interleavedStereo44k);
void stopSynth();
// The speed everything in the song plays at: the master pitch, tempo / base tempo.
double playbackSpeed();

// The editor buffer of a handle that AlocateEditSample gave out: its frames
// (stereo, interleaved) and their count; nullptr for a handle it does not hold.
int16_t* editBuffer(int32_t handle, int32_t* frames);
// Its frames alone, without making room for them (a long sample's buffer is
// taken only when written into); 0 for a handle it does not hold.
int32_t editBufferFrames(int32_t handle);
// Puts `count` frames of `frames` from frame `first` at the start of that
// buffer without copying them (the rest stays silent): the wave editor's
// frames, which it never changes while others hold them. False, with the
// buffer as it was, for a handle it does not hold or frames it cannot take.
bool shareEditBuffer(int32_t handle, files::SharedFrames frames, int64_t first, int32_t count);

// The engine's windows (0 while they do not exist). The 3D window is the one
// the library registers as the top-level window class "Quelbo Animator".
uint32_t arrangerWindow();
uint32_t archiveWindow();
uint32_t animatorWindow();

// Every entry-point call as the log writes it, kept in memory while recording
// is on (tests).
void recordCalls(bool on);
std::vector<std::string> recordedCalls();
void clearRecordedCalls();

}  // namespace plat::audioengine
