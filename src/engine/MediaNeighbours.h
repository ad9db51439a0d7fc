#pragma once
// What the mix container and the CD, WAV and MP3 players need of the
// subsystems above them: the settings store, the arranger's embed switch, the
// sample catalogue's insertion and the pool's refresh, the scene on show and
// the recording studio's fields, title list and Stop. The application core
// hands an implementation to each of them; until then every call is "not
// answered": nothing found, nothing done, and the few values kept here.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/MCPersistanceMaster2.h"

class VerlaufForm;

// The recording studio's timing fields, in milliseconds; the CD player fills
// them when it opens a track, and every WAV player writes wength.
struct CDTrackTiming {
  int32_t selTitel = 0;       // selected track
  int32_t numberOfTitel = 0;  // tracks on the disc
  int32_t playPosTitel = 0;   // inside the track; negative: from where the disc stands
  double playLength = 0.0;
  double wength = 0.0;  // playLength / 160 / 1000
  int32_t offsetTitel = 0;
  int32_t playPosCD = 0;
};

class MediaNeighbours {
 public:
  virtual ~MediaNeighbours() = default;

  // ---- settings store (the one MCPersistanceMaster2; groups 5 to 7 travel with a mix)
  virtual MCPersistanceMaster2& persistence() { return store_; }

  // ---- arranger: qb_Arranger.saveImports, the save dialog's embed switch
  virtual bool saveImports() { return false; }

  // ---- sample pool: allSamples.InsertNewSample(path, 0, no refresh, no name, default group);
  // the catalogue item of the file, 0 when nothing was added
  virtual int32_t InsertNewSample(std::string_view /*wavePath*/) { return 0; }
  // qb_SamplePool.ChangePool(scene, force true)
  virtual void ChangePool(std::string_view /*sceneName*/) {}

  // ---- window services: the progress window long work shows under; none
  // (nullptr) where there is no window system
  virtual VerlaufForm* progressWindow() { return nullptr; }

  // ---- scene organizer: MCSceneOrganizer.actualScene
  virtual std::string actualScene() { return {}; }

  // ---- recording studio
  virtual CDTrackTiming& cdTrackTiming() { return timing_; }
  virtual bool fillList() { return fillList_; }
  virtual void setFillList(bool on) { fillList_ = on; }
  virtual bool grabPlay() { return false; }
  virtual void FillTitleList() {}
  // The studio's Stop, as its button: a take's playback reached its end.
  virtual void stopTake() {}

  // ---- application core: clears the done flag of the sound-library search,
  // so that the search for the library's block file may run again
  virtual void clearSoundBlockSearchDone() {}

 private:
  MCPersistanceMaster2 store_;
  CDTrackTiming timing_;
  bool fillList_ = false;
};
