#pragma once
// The engine proxy: one member per entry point of the audio engine library,
// named "R_" + the engine function. Every member calls the engine only while
// the engine is ready (audioPI), except R_DoAudioProxyInit,
// R_SetPathForBlockType and R_SetMainMixPos; before that it returns its
// default (0) and writes nothing into its out-parameters. The editor's and
// the step matrix's live calls (R_EditorDataChanged, R_SetEditorSampleRate,
// R_GetNoStreamedSamples, R_GroovePadInMatrixToggle) reach the engine whether
// or not it is ready: the studio sets its rate and hands its sample over while
// the features start, before the engine does. Texts go to the
// engine as code-page copies; out-texts come back whole (the caller's run of
// spaces with the engine's zero-terminated answer written into it), to be cut
// at the first zero character. Failures are swallowed: the member returns 0
// and leaves the caller's variables as they were.
//
// The main module owns the one instance (ProgramServices). Its application-state
// values, the flag words among them, are appState(); the subsystems above it
// are reached through the ProxyNeighbours the application core hands over.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ProxyNeighbours.h"

class FoundationContext;

class qb_AudioProxy {
 public:
  explicit qb_AudioProxy(FoundationContext& foundation);
  qb_AudioProxy(const qb_AudioProxy&) = delete;
  qb_AudioProxy& operator=(const qb_AudioProxy&) = delete;

  void setNeighbours(ProxyNeighbours* neighbours);
  ProxyNeighbours& neighbours() { return *neighbours_; }
  ProxyAppState& appState() { return app_; }

  // ---- fields
  int32_t editorSampleAddress = 0;  // the editor buffer the engine handed out (a handle of the engine)
  bool audioPI = false;             // the engine is ready
  int32_t w3D = 0, h3D = 0, f3D = 0;
  std::string layoutFile;
  int32_t qsbOffsetRight = 0, qsbLengthRight = 0;
  int32_t x3D = 0, y3D = 0;
  struct ChordSound {
    std::string path;
    int32_t start = 0, lengthInBlock = 0, start2 = 0, length2 = 0, length = 0;
  } chordSound;
  int32_t parent3D = 0;
  int32_t archiveParent = 0;

  // ---- engine start and shut-down, refresh, words
  // The start sequence the start-up runs once the catalogue is read and the
  // first scenes are loaded (master beat rate, start, views, flag words, defaults).
  void EngineStart();
  // What the scene organizer tells the engine on a switch to a scene: its
  // scene word ("": nothing) and the first track type it shows (0: none).
  void SendSceneWord(std::string_view word, int32_t firstTrackType);

  int32_t R_DoAudioProxyInit();
  int32_t R_DoAudioProxyCleanUp();
  int32_t R_UpdateDisplayWindows();
  int32_t R_SendProxyCommand(const std::string& word, int32_t value);
  int32_t R_ShowScene(const std::string& sceneWord);
  int32_t R_FirstTrackShouldBe(int32_t trackType);
  int32_t R_SetSceneClipFlags();
  int32_t R_SetDragAndDropFlags();
  int32_t R_SetContexMenuFlags();
  int32_t R_SetPositionFlags();
  int32_t R_SetScrollFlags();
  int32_t R_SetArchiveMouseFlags();
  int32_t R_SetArrangerMouseFlags();
  void R_SetQuickTippFlag();
  void R_SetShownNumberFlag();

  // ---- sample resolution
  int32_t R_SetPathForBlockType(const std::string& path, int32_t blockIndex);
  int32_t R_SetMatrixDefaultSound(int32_t matrix, const std::string& sample);

  // ---- transport, positions, metronome
  int32_t R_MainPlay(int32_t play);
  // Whether the engine plays the song; false while it has not started.
  bool R_MainPlaying();
  int32_t R_ToggleMainLoop(int32_t use, int32_t startLoop, int32_t endLoop);
  int32_t R_GetPlayPos(double& pos);
  int32_t R_GetOfflinePlayPos(double& pos);
  double R_GetMixLength();
  int32_t R_SeekToBar(double bar);
  int32_t R_AudioSeekToBar(double bar, bool upDate);
  int32_t R_SeekToTrack(int32_t track);
  int32_t R_SetMainMixPos(double pos, bool upDate);
  int32_t R_GetNewPositions(int32_t& newBar, int32_t& newTrack);
  int32_t R_GetNewScrollPos(int32_t& newX, int32_t& newY);
  int32_t R_SetPlaybackType(int32_t playType);
  int32_t R_SetMetronomeWave(const std::string& filePath);
  int32_t R_AudioUseMetronome(int32_t onOff);
  int32_t R_SetCountInWave(const std::string& path);
  int32_t R_GetCountInPlayPos(double& countPos);
  double R_NumberToBeShown();

  // ---- tempo and master level
  int32_t R_SetMasterPitch(double pitch);
  int32_t R_SetMasterVolume(double vol);
  int32_t R_GetMasterVolume(double& left, double& right);
  double R_GetEditorVolume();

  // ---- arranger view, look and queries
  int32_t R_MoveArranger(int32_t x, int32_t y, int32_t w, int32_t h);
  int32_t R_SetArrangerParent(int32_t parentHwnd, int32_t isChild);
  int32_t R_SetArchiveParent(int32_t parentHwnd, int32_t isChild);
  int32_t R_SetBackground(const std::string& path, int32_t window, int32_t xRepeat, int32_t yRepeat);
  int32_t R_SetRawClipName(const std::string& filePath);
  int32_t R_SetDisplayYPos(double pos, double max);
  int32_t R_SetDisplayXPos(double pos);
  int32_t R_SetTrackOrderMode(int32_t mode);
  int32_t R_SetTrackScale(int32_t track, double scale);
  int32_t R_SetMatrixDefaultColor(int32_t matrix, int32_t colour);
  int32_t R_GetQuickTippInfo(int32_t& mouseX, int32_t& mouseY, std::string& textKey);
  int32_t R_GetArchiveSampleName(std::string& sampleName);
  int32_t R_ShowFilterPropertyPage(int32_t handleParent, const std::string& category, const std::string& name);

  // ---- mix files, exports, undo
  [[nodiscard]] int32_t R_SaveMix(const std::string& mixName, int32_t createNew);
  [[nodiscard]] int32_t R_LoadMix(const std::string& mixName);
  // The song's sounds read now, a stretch at a time, `goOn` asked between
  // them with the part read (0 to 1); false once it gave the read up.
  bool R_ReadSongSounds(const std::function<bool(double done)>& goOn);
  int32_t R_ClearAll();
  int32_t R_ClearAudio();
  int32_t R_ClearUndoStack();
  int32_t R_MainCanUndo();
  // A number for the engine's part of the mix as a save would write it now; 0 without the engine.
  uint64_t R_MixDigest();
  int32_t R_MainBeginUndo();
  int32_t R_MainUndo();
  int32_t R_MainRedo();
  [[nodiscard]] int32_t R_ExportAudioMix(const std::string& fileName);
  // The same export in steps: `goOn(done)` is asked before each step with the
  // part written (0 to 1), and ends the export by answering false. A stopped
  // or failed export leaves a file of that name as it was.
  enum class ExportEnd { Written, Stopped, Failed };
  [[nodiscard]] ExportEnd R_ExportAudioMixInSteps(const std::string& fileName,
                                                  const std::function<bool(double done)>& goOn);
  [[nodiscard]] int32_t R_CompressedAudioExport(const std::string& fileName, const std::string& compressorName);
  [[nodiscard]] int32_t R_ExportInterleaved(const std::string& fileName, const std::string& initialAviFile);
  // The same join a stretch at a time, asking `goOn` before each as
  // R_ExportAudioMixInSteps does; a file not written whole is removed.
  [[nodiscard]] ExportEnd R_ExportInterleavedInSteps(const std::string& fileName, const std::string& initialAviFile,
                                                     const std::function<bool(double done)>& goOn);
  // True when the export failed: the engine reported a failure, or it could not run at all.
  [[nodiscard]] bool R_DoLive3DExport(const std::string& fileName, double start, double endP, int32_t& width,
                                      int32_t& height, int32_t& fps, std::string& codec);
  // The same export picture by picture, asking `goOn` before each as
  // R_ExportAudioMixInSteps does; a video not written whole is removed.
  [[nodiscard]] ExportEnd R_DoLive3DExportInSteps(const std::string& fileName, int32_t& width, int32_t& height,
                                                  int32_t& fps, std::string& codec,
                                                  const std::function<bool(double done)>& goOn);
  [[nodiscard]] int32_t R_ExportClip(const std::string& fileName, int32_t track, double pos);
  [[nodiscard]] int32_t R_GrooveExportClip(const std::string& filePath);
  [[nodiscard]] int32_t R_HyperExportClip(const std::string& filePath);
  [[nodiscard]] int32_t R_BassExportClip(const std::string& filePath);
  int32_t R_GrooveRecordPads(int32_t onOff);

  // ---- samples used by the arrangement
  int32_t R_ReplaceText(const std::string& oldText, const std::string& newText);
  int32_t R_ReplacePathForText(const std::string& text, const std::string& newPath);
  int32_t R_ReplacePath(const std::string& oldPath, const std::string& newPath);
  int32_t R_SoundFileChanged(const std::string& path);
  int32_t R_DeleteSound(const std::string& name);
  int32_t R_GetImportSample(std::string& path);
  // The song's own samples (the clips' and the pads', as R_GetImportSample
  // names them), each once, with the files they are played from.
  struct SongSample {
    std::string name, file;
  };
  std::vector<SongSample> songSamples();
  int32_t R_GetArchiveSelectedWave(std::string& name);
  int32_t R_GetExplorerFile(std::string& fileName);

  // ---- clips and tracks
  int32_t R_CopyClips();
  int32_t R_CutClips();
  int32_t R_PasteClips(double pos);
  int32_t R_DeleteClips();
  int32_t R_SetClickedClipVolume(double volume);
  double R_GetClickedClipVolume();
  // The clip's sound is read first, `goOn` asked between its stretches
  // (its false gives the clip up: 3).
  int32_t R_ArrangerCreateNewClip(int32_t track, float pos, int32_t length, const std::string& sampleName,
                                  const std::string& filePath, int32_t isWave, int32_t colour, int32_t qsbOffsetLeft,
                                  int32_t qsbLengthLeft, int32_t qsbOffsetRight, int32_t qsbLengthRight,
                                  int32_t blockIndex, const std::function<bool(double done)>& goOn = {});
  int32_t R_ArrangerCreateNewClipAt(int32_t x, int32_t y, int32_t length, const std::string& sampleName,
                                    const std::string& filePath, int32_t isWave, int32_t colour, int32_t qsbOffsetLeft,
                                    int32_t qsbLengthLeft, int32_t qsbOffsetRight, int32_t qsbLengthRight,
                                    int32_t blockIndex, const std::function<bool(double done)>& goOn = {});
  int32_t R_SetTrackVol(int32_t track, double value);
  int32_t R_SetTrackPan(int32_t track, double panorama);
  int32_t R_SetTrackChorus(int32_t track, double value);
  int32_t R_SetTrackReverb(int32_t track, double value);
  int32_t R_SetTrackEcho(int32_t track, double value);
  double R_GetTrackVol(int32_t track);
  double R_GetTrackPan(int32_t track);
  double R_GetTrackChorus(int32_t track);
  double R_GetTrackReverb(int32_t track);
  double R_GetTrackEcho(int32_t track);
  int32_t R_MuteTrack(int32_t track, int32_t mute);
  int32_t R_SoloTrack(int32_t track, int32_t solo);

  // ---- sample-list view, drag and drop
  int32_t R_CreateArchiveView();
  int32_t R_CreateArchiveTrack();
  int32_t R_ArchiveSeekToTrak(int32_t trackNo);
  int32_t R_GetArchiveRowsShown(int32_t& first, int32_t& count);
  // Selects only the named sample of the list; its row from the list's top, -1 when it is not listed.
  int32_t R_SelectArchiveSample(const std::string& name);
  int32_t R_CreateArchiveClip(int32_t sItem, int32_t sTyp, int32_t& barsInPool, float sOffset);
  int32_t R_ClearArchive();
  int32_t R_IsArchiveDragging();
  int32_t R_GetDragInfo(int32_t& xPos, int32_t& yPos, int32_t& width, int32_t& height, std::string& sampleName);
  int32_t R_DidArchiveDrop();
  // The same reading: 5 when given up.
  int32_t R_DoDrag(int32_t arrangerX, int32_t arrangerY, const std::function<bool(double done)>& goOn = {});
  int32_t R_GetDropPos(int32_t& x, int32_t& y);

  // ---- 3D view
  int32_t R_Do3DInit();
  int32_t R_Clear3D();
  int32_t R_Stop3DPreview();
  int32_t R_Set3DParent(int32_t& handleParent, int32_t mode);
  int32_t R_Move3DWindow(int32_t& x, int32_t& y, int32_t& width, int32_t& height);
  int32_t R_AnimatorFullScreen(int32_t width, int32_t height);
  int32_t R_SetAmbientColors(int32_t red, int32_t green, int32_t blue);
  int32_t R_SetDiffuseColors(int32_t red, int32_t green, int32_t blue);

  // ---- groove generator
  int32_t R_GrooveCreateNewClip(int32_t mixPos, int32_t colour);
  int32_t R_GrooveSetPadSound(int16_t padNo, std::string& sample);
  int32_t R_GroovePadFxToggle(int16_t padNo, int32_t use);
  int32_t R_GrooveSetPadPitch(int32_t padNo, double percent);
  int32_t R_GrooveSetPadVolume(int32_t padNo, double& percent);
  int32_t R_GrooveSetPadPanorama(int32_t padNo, double percent);
  int32_t R_GroovePadReverseToggle(int32_t padNo, int32_t use);
  int32_t R_GroovePadInMatrixToggle(int32_t padNo, int32_t pos, int32_t setK);
  // The name of the hyper (matrix 1) or bass (2) generator clip at a position
  // in beats, written into name like the other out-texts.
  int32_t R_GetMatrixClipName(int32_t matrix, double pos, std::string& name);
  int32_t R_GrooveGetPadFX(int32_t padNo);
  double R_GrooveGetPadVolume(int32_t padNo);
  double R_GrooveGetPadPitch(int32_t padNo);
  double R_GrooveGetPadPanorama(int32_t padNo);
  int32_t R_GrooveGetPadReverse(int32_t padNo);
  int32_t R_GroovePreview();
  int32_t R_GroovePlayPad(int16_t padNo);
  int32_t R_GroovePlay(int32_t use);
  int32_t R_GrooveStop();
  int32_t R_GrooveClearMatrix();
  int32_t R_GrooveGetMatrixState(int32_t* matrixFirstElement, int32_t noRows, int32_t noColumns);

  // ---- hyper generator
  int32_t R_HyperCreateNewClip(int32_t mixPos, const std::string& sample, int32_t colour);
  int32_t R_HyperSetSound(std::string& sample);
  int32_t R_HyperKeyToggle(int32_t keyNo, int32_t pos, int32_t setK);
  int32_t R_HyperKeyConnect(int32_t keyNo, int32_t pos, int32_t setK);
  int32_t R_HyperKeyAccentToggle(int32_t keyNo, int32_t pos);
  int32_t R_HyperGetKeyAccent(int32_t keyNo, int32_t pos, int32_t& accent);
  int32_t R_HyperGetMatrixState(int32_t* matrixFirstElement, int32_t noRows, int32_t noColumns);
  int32_t R_HyperPreview();
  int32_t R_HyperPlayKey(int32_t keyNo);
  int32_t R_HyperPlay(int32_t use);
  int32_t R_HyperStop();
  int32_t R_HyperClearMatrix();

  // ---- bass generator
  int32_t R_BassCreateNewClip(int32_t mixPos, const std::string& sample, int32_t colour);
  int32_t R_BassSetSound(std::string& sample);
  int32_t R_BassPreview();
  int32_t R_BassKeyToggle(int32_t keyNo, int32_t pos, int32_t setK);
  int32_t R_BassKeyConnect(int32_t keyNo, int32_t pos, int32_t setK);
  int32_t R_BassKeyAccentToggle(int32_t keyNo, int32_t pos);
  int32_t R_BassKeySlideUpToggle(int32_t keyNo, int32_t pos);
  int32_t R_BassKeySlideDownToggle(int32_t keyNo, int32_t pos);
  int32_t R_BassGetKeyAccent(int32_t keyNo, int32_t pos, int32_t& accent);
  int32_t R_BassGetKeySlide(int32_t keyNo, int32_t pos, int32_t& slide);
  int32_t R_BassGetMatrixState(int32_t* matrixFirstElement, int32_t noRows, int32_t noColumns);
  int32_t R_BassPlayKey(int32_t keyNo);
  int32_t R_BassPlay(int32_t use);
  int32_t R_BassClearMatrix();

  // ---- chord generator
  int32_t R_ChordSetSound(const std::string& sample);
  int32_t R_ChordCreateNewClip();
  int32_t R_ChordSetEffect(int32_t effect);
  int32_t R_ChordPlay(int32_t play);
  int32_t R_ChordCreateStroke(int32_t key, int32_t pos, int32_t length);
  [[nodiscard]] int32_t R_ChordSave(const std::string& filePath);
  int32_t R_ChordLoopToggle(int32_t use);
  double R_GetChordPlayPos();

  // ---- sample editor: buffer and playback
  int32_t R_AlocateEditSample(int32_t length);
  // Copies stereo 16-bit frames into the editor buffer, only when the last
  // R_AlocateEditSample handed one out and it holds at least that many frames.
  bool CopyToEditorBuffer(const int16_t* frames, int32_t frameCount);
  int32_t R_EditorDataChanged();
  int32_t R_SetEditorSampleRate(int32_t rate);
  int32_t R_EditSamplePosIs(int32_t start);
  // Samples of the editor playback streamed so far; -1 once it has ended.
  int32_t R_GetNoStreamedSamples();
  // 0 written, 1 not, 2 given up by `goOn` (asked as R_ExportAudioMixInSteps does).
  [[nodiscard]] int32_t R_EditSaveSample(const std::string& filePath,
                                         const std::function<bool(double done)>& goOn = {});
  int32_t R_EditSetVoulme(double percent);
  int32_t R_EditPlay(int32_t use);
  int32_t R_EditMetronomUseToggle(int32_t use);
  int32_t R_EditStop();
  int32_t R_EditLoopToggle(int32_t use);
  int32_t R_TimeTuneSetTuneA(int32_t onOff);
  int32_t R_SetTuneAFile(const std::string& filePath);

  // ---- sample editor: effect chain
  int32_t R_EQUseToggle(int32_t use);
  int32_t R_EQSetFader(int32_t fader, double percent);
  int32_t R_EQReset();
  int32_t R_PowerSweepUseToggle(int32_t use);
  int32_t R_PowerSweepSetCutOff(double percent);
  int32_t R_PowerSweepSetResonance(double percent);
  int32_t R_PowerSweepSetDirection(double direction);
  int32_t R_PowerSweepSetTime(double duration);
  int32_t R_OverdriveUseToggle(int32_t use);
  int32_t R_OverdriveSetDrive(double percent);
  int32_t R_ChorusUseToggle(int32_t use);
  int32_t R_ChorusSetSpeed(double percent);
  int32_t R_ChorusSetDrive(double percent);
  int32_t R_EchoUseToggle(int32_t use);
  int32_t R_EchoSetType(int32_t echoType);
  int32_t R_EchoSetTime(double duration);
  int32_t R_EchoSetFeedback(double percent);
  int32_t R_EchoSetVolume(double percent);
  int32_t R_ReverbUseToggle(int32_t use);
  int32_t R_ReverbSetType(int32_t reverbType);
  int32_t R_ReverbSetTime(double duration);
  int32_t R_ReverbSetPredelay(double percent);
  int32_t R_ReverbSetVolume(double percent);
  int32_t R_VocoderUseToggle(int32_t use);
  // The vocoder's carrier, read now; `goOn` as R_ReadSongSounds's.
  int32_t R_VocoderSetSound(const std::string& sample, const std::function<bool(double done)>& goOn = {});
  int32_t R_VocoderSetContour(double percent);
  int32_t R_VocoderSetTone(double percent);
  int32_t R_VocoderAddHarmonizer(int32_t position);
  int32_t R_VocoderRemoveHarmonizer(int32_t position);
  int32_t R_UseHarmonizer(int32_t use);
  int32_t R_TimeTuneUseToggle(int32_t use);
  int32_t R_TimeTuneSetTune(int32_t addedValue);
  int32_t R_TimeTuneSetRate(int32_t bpmRate);
  int32_t R_TimeTuneSetOriginalRate(int32_t bpmRate);
  int32_t R_TimeTuneGetCurrentRate();
  int32_t R_TimeTuneGetOriginalRate();

  // ---- master effects
  int32_t R_MEQUse(int32_t use);
  int32_t R_MEQSetFader(int32_t fader, double percent);
  int32_t R_UseComperssor(int32_t use);
  int32_t R_SetCompressorDrive(double drive);
  int32_t R_SetCompressorGain(double gain);
  int32_t R_UseStereoWide(int32_t use);
  int32_t R_SetStereoWide(double wide);
  int32_t R_MReverbUse(int32_t use);
  int32_t R_MReverbSetTime(double duration);
  int32_t R_MReverbSetPredelay(double percent);
  int32_t R_MReverbSetVolume(double percent);
  int32_t R_MReverbUsage();
  int32_t R_MReverbGetTime(double duration);
  int32_t R_MReverbGetPredelay(double percent);
  int32_t R_MReverbGetVolume(double percent);
  int32_t R_MSetReverbType(int32_t reverbType);
  int32_t R_MEchoUse(int32_t use);
  int32_t R_MSetEchoType(int32_t echoType);
  int32_t R_MEchoSetTime(double duration);
  int32_t R_MEchoSetFeedback(double percent);
  int32_t R_MEchoSetVolume(double percent);
  int32_t R_MEchoUsage();
  int32_t R_MEchoGetTime(double duration);
  int32_t R_MEchoGetFeedback(double percent);
  int32_t R_MEchoGetVolume(double percent);
  int32_t R_MChorusUse(int32_t use);
  int32_t R_MChorusSetSpeed(double percent);
  int32_t R_MChorusSetDrive(double percent);
  int32_t R_MChorusUsage();
  int32_t R_MChorusGetSpeed(double percent);
  double R_GetSweepSliderValue(double slider, int32_t noSliders);

 private:
  // A sample's catalogue record resolved into what the engine plays.
  struct Resolution {
    CatalogueSample record;
    bool ownFile = false;     // the file form
    std::string blockFile;    // the block form: the library file's name
    std::string libraryPath;  // the block form: the whole library path
    int32_t blockType = 0;
  };
  // Steps of the resolution by display name; false when the catalogue does not know the name.
  bool resolveByName(std::string_view sample, bool matrixDefault, Resolution& out);
  void resolveLibrary(const CatalogueSample& record, int32_t catalogueItem, bool matrixDefault, bool fallBackToBlockA,
                      Resolution& out);
  int32_t setSynthSound(int which, std::string& sample);
  // The 3D export of both kinds: in steps when `goOn` is given.
  ExportEnd live3DExport(const std::string& fileName, int32_t& width, int32_t& height, int32_t& fps, std::string& codec,
                         const std::function<bool(double done)>& goOn);
  void trace(std::string_view line);

  FoundationContext& foundation_;
  ProxyAppState app_;
  ProxyNeighbours unanswered_;
  ProxyNeighbours* neighbours_ = &unanswered_;
  int32_t editBufferFrames_ = 0;  // frames of the buffer the last allocation handed out; 0 when it failed
};
