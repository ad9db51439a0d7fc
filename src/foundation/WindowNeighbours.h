#pragma once
// What the foundation's windows (background, timer, key receiver, explorer
// host, debug log) need of the layers built above them. Each of those layers
// implements its interface; every member defaults to "not answered" and does
// nothing, so a window works before its neighbours exist.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The skin engine's application master (MCAppMaster2) as the background
// window forwards its events to it.
class BackgroundAppMaster {
 public:
  virtual ~BackgroundAppMaster() = default;
  virtual void KeyDown(int32_t /*KeyCode*/, int32_t /*Shift*/) {}
  virtual void KeyUp(int32_t /*KeyCode*/, int32_t /*Shift*/) {}
  virtual void SendMausDown(int16_t /*Button*/, int16_t /*Shift*/, float /*x*/, float /*y*/,
                            const std::string& /*scenename*/, int32_t /*sceneIndex*/) {}
  virtual void SendMausMove(int16_t /*Button*/, int16_t /*Shift*/, float /*x*/, float /*y*/,
                            const std::string& /*scenename*/, int32_t /*sceneIndex*/) {}
  virtual void SendMausUp(int16_t /*Button*/, int16_t /*Shift*/, float /*x*/, float /*y*/,
                          const std::string& /*scenename*/, int32_t /*sceneIndex*/) {}
  // The universal event with value0 only (the other nine missing).
  virtual void Universalereignis(const std::string& /*EventName*/, int16_t /*value0*/) {}
};

// The element facade object's (MCInterface) values the background window
// reads and writes: the wheel turns collected for the scroller last clicked
// and the quicktip character set.
class BackgroundInterfaceObject {
 public:
  virtual ~BackgroundInterfaceObject() = default;
  virtual int32_t MouseWheelElement() { return 0; }
  virtual int32_t MouseWheelValue() { return 0; }
  virtual void setMouseWheelValue(int32_t /*value*/) {}
  virtual void setSendMouseWheelEvent(bool /*value*/) {}
  virtual int32_t QT_CharSet() { return 0; }
};

// The download queue of the web sound archive: two parallel lists, one pair
// per started download (address, target file path), in the order started.
struct DownloadQueue {
  std::vector<std::string> addresses;
  std::vector<std::string> targets;
  void add(std::string address, std::string target) {
    addresses.push_back(std::move(address));
    targets.push_back(std::move(target));
  }
};

// The calls the hidden timer window, the key receiver, the explorer host and
// the debug log window make outside the foundation, grouped by their owners.
class HiddenWindowCalls {
 public:
  virtual ~HiddenWindowCalls() = default;

  // Engine proxy (qb_AudioProxy).
  virtual void R_UpdateDisplayWindows() {}
  virtual void R_SeekToBar(double /*bar*/) {}
  virtual void R_ExportInterleaved(const std::string& /*fileName*/, const std::string& /*initialAviFile*/) {}
  // True when the engine reports failure.
  virtual bool R_DoLive3DExport(const std::string& /*fileName*/, double /*start*/, double /*endP*/, int32_t /*width*/,
                                int32_t /*height*/, int32_t /*fps*/, const std::string& /*codec*/) {
    return false;
  }
  virtual void R_Move3DWindow(int32_t /*x*/, int32_t /*y*/, int32_t /*width*/, int32_t /*height*/) {}
  virtual void R_Set3DParent(int32_t /*handleParent*/, int32_t /*mode*/) {}

  // Skin engine (MCAppMaster2) and scene organizer (MCSceneOrganizer).
  virtual std::string actualScene() { return {}; }
  virtual void SceneSwitch(int32_t /*parentIndex*/, const std::array<int32_t, 10>& /*childIndexes*/,
                           bool /*showMessage*/) {}
  virtual void Scene_ResetSceneModal() {}
  virtual void SetButtonStateSilent(int32_t /*elementIndex*/, const std::string& /*state*/, bool /*Paintforceflag*/) {}
  virtual int32_t GetSceneWindowHwnd(int32_t /*sceneIndex*/) { return 0; }
  // qb_3DStudio.FULLSCREEN_I: the 3D studio's full-screen button.
  virtual int32_t FullScreenButtonIndex() { return 0; }

  // Dialog scene (qb_Message), sample pool (allSamples), arranger's
  // pre-listen player (qb_Arranger.mp3_Player).
  virtual void setEscMessage(bool /*value*/) {}
  virtual void ImportDroppedFiles(const std::string& /*pathList*/) {}
  virtual void PlayerStart(const std::string& /*path*/) {}

  // Application state kept by the application core.
  virtual std::string MixTitle() { return {}; }
  virtual std::string MixAuthor() { return {}; }
  virtual double MixFileLength() { return 0.0; }
  virtual int32_t ViewFirstBar() { return 0; }
  virtual void setEscBlockedUntil(uint32_t /*clockValue*/) {}
};
