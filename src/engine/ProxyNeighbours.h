#pragma once
// What the engine proxy needs of the application state and of the subsystems
// above it: the skin engine's command facade, the scene organizer, the
// arranger, the sample pool and its catalogue, the 3D studio, the video
// export, the screen-mode tool and the key receiver. Each of those implements
// its part of ProxyNeighbours and the application core hands the whole to the
// proxy (qb_AudioProxy::setNeighbours); until then every call is "not
// answered": numbers 0, texts empty, nothing found, nothing done.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/EngineFlagWords.h"

// The values of the application state the proxy reads and writes. The proxy
// owns one for the whole run, so the flag words keep their addresses; the
// application core fills the values at start and reads the words from here.
struct ProxyAppState {
  std::string ProgramFolder;  // with a trailing "\"
  double BaseTempo = 140.0;   // "BPMBASE"
  std::string BarLabelText;   // the text of "T_TAKTTEXT"
  int32_t ScreenWidth = 0;    // pixels, measured at start
  int32_t ScreenHeight = 0;
  int32_t ColourDepth = 0;
  bool FullScreen3D = false;
  std::string FullScreenFlag = "false";
  std::string BlockAPath;  // full library paths of the sound library's blocks A and B
  std::string BlockBPath;
  int32_t CurrentBar = 1;  // counted from 1
  bool TraceSwitch = false;
  std::string WindowsVersionWord;
  std::string ArrangerBarDisplayText;  // the bar entry of the arranger's display texts
  EngineFlagWords Flags;
  // Catalogue item of the sound each bar of the hyper (0) and bass (1) generator had; entry 0 the last.
  std::array<std::array<int32_t, 1001>, 2> GeneratorBarSamples{};
};

// The catalogue record fields the engine's sample resolution reads.
struct CatalogueSample {
  int32_t item = 0;  // catalogue item number, 1..n
  int32_t number = 0;
  float length = 0.0f;
  float displayLength = 0.0f;
  int16_t group = 0;
  int32_t start = 0;
  std::string file;
  std::string secondFile;
  int16_t block = 0;
  int32_t lengthInBlock = 0;
  std::string displayName;
  float rowX = 0.0f;
  int32_t loopFlag = 0;
};

class ProxyNeighbours {
 public:
  virtual ~ProxyNeighbours() = default;

  // ---- skin engine: command facade
  virtual int32_t GetElemetLeft(int32_t /*elementIndex*/) { return 0; }
  virtual int32_t GetElemetTop(int32_t /*elementIndex*/) { return 0; }
  virtual int32_t GetElemetWidth(int32_t /*elementIndex*/) { return 0; }
  virtual int32_t GetElemetHeight(int32_t /*elementIndex*/) { return 0; }
  virtual std::string GetGrafikStr() { return {}; }
  virtual int32_t GetSceneWindowHwnd(int32_t /*sceneIndex*/) { return 0; }
  virtual void SetText(int32_t /*elementIndex*/, std::string_view /*text*/) {}
  virtual void RefreshElement(int32_t /*elementIndex*/) {}
  virtual void UniversalBefehl(std::string_view /*command*/) {}

  // ---- scene organizer
  virtual int32_t GetSceneIndex(std::string_view /*sceneName*/) { return 0; }
  virtual bool poolInUse() { return false; }

  // ---- arranger
  virtual int32_t TRACKWINDOW_I() { return 0; }
  virtual int32_t DISPLAY_TAKT_I() { return 0; }
  // The pool taken away as its own close does.
  virtual void closePool() {}
  virtual bool isPlaying() { return false; }
  // UniMatrix.ShowPlayTime(mode, bar): the play-time and bar-position displays.
  virtual void ShowPlayTime(int32_t /*mode*/, double /*bar*/) {}

  // ---- sample pool and catalogue
  // The catalogue item of a display name; false when the catalogue does not know it.
  virtual bool catalogueItem(std::string_view /*displayName*/, int32_t& /*item*/) { return false; }
  // The record of a catalogue item; false when there is none.
  virtual bool catalogueRecord(int32_t /*item*/, CatalogueSample& /*record*/) { return false; }
  // Stores the file text back into the record of a catalogue item.
  virtual void setCatalogueFile(int32_t /*item*/, std::string_view /*file*/) {}
  // The arrangement was told a sample's new name, or (an empty new name) that
  // the sample is gone from the pool: the features that hold the name follow.
  virtual void sampleRenamed(const std::string& /*oldName*/, const std::string& /*newName*/) {}
  // The full library path of a catalogue block number; "" when the catalogue names none.
  virtual std::string libraryPathForBlock(int32_t /*block*/) { return {}; }
  // Entry 0..10 of the pool's row buffer; false when there is none.
  virtual bool poolRowEntry(int32_t /*index*/, CatalogueSample& /*entry*/) { return false; }
  // Stores the texts the engine handed back into the row entry.
  virtual void setPoolRowTexts(int32_t /*index*/, std::string_view /*displayName*/, std::string_view /*file*/,
                               std::string_view /*secondFile*/) {}
  virtual int32_t actualGroupNum() { return 0; }
  virtual int32_t SAMPLE_WINDOW_I() { return 0; }

  // ---- settings store (MCPersistanceMaster2.SetPersistantValue)
  virtual void SetPersistantValue(int32_t /*group*/, std::string_view /*key*/, std::string_view /*value*/) {}

  // ---- 3D studio and video export
  virtual int32_t PREVIEWWINDOW_I() { return 0; }
  virtual std::string actualCompressor() { return {}; }
  virtual int32_t userWidth() { return 0; }
  virtual int32_t userHeight() { return 0; }

  // ---- screen modes of the tool library (AScreenMode, AScreenMode98, AScreenChange)
  enum class ScreenModeCall { AScreenMode, AScreenMode98, AScreenChange };
  virtual void screenMode(ScreenModeCall /*call*/, int32_t /*width*/, int32_t /*height*/, int32_t /*depth*/) {}
  // UB_ToolBox.switchModeUsed.
  virtual bool switchModeUsed() { return false; }
  virtual void setSwitchModeUsed(bool /*used*/) {}

  // ---- the key receiver of the full-screen 3D view
  virtual int32_t receiverHwnd() { return 0; }
  virtual void setReceiverFullScreenInUse(bool /*inUse*/) {}
};
