#pragma once
// The main module's program-wide values: one object, owned by the application
// context and reached through it. Texts start empty, numbers 0, truth values
// false, unless a member says otherwise.
//
// Header only, so the feature controllers and the dialog scenes can read and
// write the values they share with the main module without linking against
// the application core.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/KeyedCollection.h"

// Left, top, width and height of an element in pixels of its scene.
struct ElementRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// The texts of the main screen's time, name and position fields kept for one
// display context.
struct DisplayTextRecord {
  std::string TimeText;
  std::string NameText;
  std::string PosText;
};

// A screen point in pixels from the screen's top-left corner.
struct ScreenPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// The main screen's own display context among AppState::DisplayTexts.
inline constexpr std::size_t kMainDisplayContext = 1;
// The noise generator's display shows the song's name beside its set's.
inline constexpr std::size_t kNoiseDisplayContext = 7;

struct AppState {
  // ---- start-up values
  std::string ProductId;  // "QuelboMorvel4Respun"
  int32_t ScreenWidthPixels = 0;
  int32_t ScreenHeightPixels = 0;
  int32_t ScreenWidthTwips = 0;
  int32_t ScreenHeightTwips = 0;
  std::string ProgramFolder;  // with a trailing "\"
  uint32_t StartTime = 0;     // millisecond clock at start
  std::string WindowsVersion;
  std::string AppTitle;  // "Morvel Quelbo 4"
  std::string LastImportFolder;
  std::string MixFolder;
  std::string MixWavesFolder;
  std::string BackgroundFolder;
  std::string VideoFolder;
  int32_t CenterOffsetX = 0;
  int32_t CenterOffsetY = 0;
  bool PreloaderRunning = false;
  int32_t SceneCount = 0;  // what the scene organizer reported at start

  // ---- scene names
  std::string SceneAnimator, SceneMain, SceneBassGenerator, SceneNoiseGenerator, SceneDrumMatrix, SceneDrumPads,
      SceneHyperGenerator, SceneImpressum, SceneMixer, SceneRecordingStudio, SceneFxBox, SceneSamplePool,
      SceneVoiceGenerator, SceneVideoExport, SceneVideoExportAdvanced, SceneDialogBox, SceneShortcutBox, SceneOptionBox;
  std::string SceneChordGenerator;  // this product has no chord generator: always empty

  // ---- presence flags of the feature controllers
  bool HasAnimator = false, HasArranger = false, HasBassGenerator = false, HasNoiseGenerator = false,
       HasDrumMatrix = false, HasDrumPads = false, HasHyperGenerator = false, HasImpressum = false, HasMixer = false,
       HasRecordingStudio = false, HasSampleEditor = false, HasSamplePool = false, HasVoiceGenerator = false,
       HasVideoExport = false;

  // ---- product values
  double BpmBase = 0.0;
  int32_t CurrentTempo = 0;
  std::string HelpFileName;
  int32_t TrackCount = 0;
  int32_t DrumPadCount = 0;
  int32_t MixerStripCount = 0;
  // The track matrix play left sounding (channel number from 1); 0 when none.
  int32_t MatrixPlayTrack = 0;
  std::string BarLabel;
  std::string SoundLibraryFolder;
  std::string BlockAPath;
  std::string BlockBPath;
  std::string ActiveTextColour;
  std::string PassiveTextColour;
  int32_t BlockAFirst = 0, BlockALast = 0, BlockBFirst = 0, BlockBLast = 0;

  // ---- second product initialisation
  std::string CurrentMixName;
  ElementRect TrackWindowRect;
  int32_t VolumePopupHalfWidth = 0;
  int32_t VolumePopupHalfHeight = 0;
  ElementRect AnimatorTrackRect;
  ElementRect FxStudioRect;
  int32_t SamplePoolSceneIndex = 0;

  // ---- common message texts
  std::string TextSampleName, TextChangeSampleName1, TextChangeSampleName2, TextOk, TextQuit, TextTitle,
      TextDeleteSampleTitle, TextYes, TextNo, TextOkSingle;

  // Element names that did not resolve to an index at start.
  int32_t UnresolvedNameCount = 0;

  // ---- end of the program
  bool ExitFlag = false;

  // ---- settings
  std::string CurrentMixPath;
  bool QuicktipsOn = false;
  int32_t UpdateCount = 0;
  std::array<std::string, 8> FxEqPresets;
  std::array<std::string, 8> MixerEqPresets;
  // The effects studio's preset texts, slots 1..50 (echo, reverb, power sweep,
  // chorus); empty until the studio has made the list.
  std::vector<std::string> EffectPresetList;
  std::string LastMixPath;
  std::string MixTitle;
  std::string MixAuthor;
  bool MixSettingsAppliedOnce = false;  // the update hook runs once per run
  // Counts the songs opened in the run (a mix read, a new song): what the
  // person made in the song before is gone then.
  int32_t SongsOpened = 0;
  // Length in bars of the mix when it was loaded (the conversion requests report a duration from it).
  double MixFileLength = 0.0;

  // ---- main loop
  bool FirstPassDone = false;
  bool SoundBlockCheckRequest = false;
  bool ApplyMixSettingsRequest = false;
  double MixLength = 0.0;
  uint32_t LoopTime = 0;
  std::string EngineTextBuffer;

  // ---- play position
  int32_t CurrentBar = 0;
  int32_t ViewFirstBar = 0;
  int32_t FollowLead = 0;
  int32_t VisibleBars = 0;
  bool KeyForward = false, KeyRewind = false, FastForward = false, FastRewind = false;
  uint32_t NextStepTime = 0;
  uint32_t SeekNow = 0;
  int32_t FastStepCount = 0;
  int32_t KeyStepCount = 0;
  bool ResumePlay = false;
  bool ResumeLoop = false;
  // One record per display context 1..7; record 0 unused.
  std::array<DisplayTextRecord, 8> DisplayTexts;

  // ---- generator matrices
  std::vector<int32_t> HyperMatrixState;   // 0..400
  std::vector<int32_t> BassMatrixState;    // 0..400
  std::vector<int32_t> GrooveMatrixState;  // 0..256

  // ---- recording and editor displays
  // The recording studio's playback (0 or 1), metronome (0 or 2) and count-in (0 or 4) buttons.
  std::array<int32_t, 3> PlaybackTypeMask{};
  int32_t LastStreamedSamples = 0;
  uint32_t NextSweepTime = 0;
  uint32_t NextFlashTime = 0;

  // ---- mouse, drag and drops
  int32_t PressX = 0, PressY = 0;
  bool MouseHeld = false;
  bool ArchivePressed = false;
  ScreenPoint CursorPos;
  int32_t DragStartX = 0, DragStartY = 0;
  bool DragWindowShown = false;
  bool DropTaken = false;

  // ---- clip-volume popup
  bool VolumePopupShown = false;
  uint32_t VolumePopupTime = 0;

  // ---- effect LEDs
  KeyedCollection<std::string> MixerLedSet;
  KeyedCollection<std::string> FxLedSet;

  // ---- keyboard
  uint32_t EscBlockedUntil = 0;
  bool PictureBackground = false;

  // ---- scenes and dialogs
  bool AboutPageShown = false;
  bool DialogModalFlag = false;

  // ---- universal file dialogs
  int32_t OpenFileDialog = 0;      // element index of the file dialog shown, 0 when none
  bool FileDialogPending = false;  // a file dialog is being opened or is up: commands leave the wait cursor on
  std::string FileDialogTitle;
  // The WAV export dialog's free-space and file-size figures.
  int64_t FreeDiskSpace = 0;
  int32_t ExportSizeKB = 0;

  // ---- main file menu
  std::vector<std::string> RecentMixes;  // least recently used first; a path once
  // A mix opened or saved, by whatever door: the most recent of the menu's mixes.
  void rememberMix(const std::string& path) {
    std::erase(RecentMixes, path);
    RecentMixes.push_back(path);
  }
  std::string FileDialogCaption;

  // ---- full-screen 3D view, hidden timer window
  std::string FullScreenFlag;
  bool FullScreen3D = false;
  int32_t ExternalModalFlag = 0;
  bool ConversionPollFlag = false;
  int32_t LastConversionTaskId = 0;
};
