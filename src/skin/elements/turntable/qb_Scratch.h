#pragma once
// The scratch window: a borderless window of its owner element's size that
// shows one sample's wave, a cursor line (the "Faden") the user drags round
// the sample without end, and a recorded scratch movement from the line on.
// It feeds the scratch libraries and opens the live scratch, records the
// movement and renders the scratch into a wave file on request.
#include <cstdint>
#include <string>

#include "platform/gfx/Geometry.h"
#include "platform/gui/Types.h"

class ElementControl;
class MCInterface;
class MCPersistanceMaster2;
class MCToolBox2;

class qb_Scratch {
 public:
  qb_Scratch();
  ~qb_Scratch();
  qb_Scratch(const qb_Scratch&) = delete;
  qb_Scratch& operator=(const qb_Scratch&) = delete;

  // ---- operations
  void UnloadAll();
  void SetVolume(int32_t volume);
  // False when the target could not be written.
  [[nodiscard]] bool SaveScratch(const std::string& target);
  int32_t GetScratchFadenPos() const { return fadenPos; }
  int32_t Do_LiveScratchControl();
  int32_t StartLiveScratch(int32_t left, int32_t right, int32_t top, int32_t bottom);
  void StopLiveScratch();
  void SetForeColor(std::string& colour);
  void PaintFadenFlow();
  void CloseScratchRestart();
  void Ende();
  void CreateElement(ElementControl* owner, MCPersistanceMaster2* persistence, MCInterface* facade, MCToolBox2* toolBox,
                     const std::string& colour);
  int32_t LoadSample(const std::string& path);
  void SetFlowFaktor(int32_t factor) { flowFaktor = factor; }
  void SetWavFile(const std::string& path) { wavFile = path; }
  void SetFloFile(const std::string& path) { floFile = path; }
  void SetSaveFile(const std::string& path) { saveFile = path; }
  void SetTmpFile(const std::string& path);
  void SetScratchFadenPos(int32_t x) { fadenPos = x; }
  int32_t Scratch_scratchStartRecord(const std::string& path);
  int32_t Scratch_scratchStopRecord();

  // ---- the mouse in the window (x in window pixels)
  void mouseDown(double x);
  void mouseMove(double x, double y, bool leftDown);
  void mouseUp(double x, double y);

  // The arithmetic the libraries are fed with, 0 where it fails (width 0, a
  // product past 32 bits): the render start in wave milliseconds, the live
  // scratch's start offset, and where a live step puts the line.
  static int32_t saveStart(int32_t fadenPos, int32_t waveLengthMs, int32_t width);
  static int32_t liveStartOffset(int32_t fadenPos, int32_t waveLengthMs, int32_t width);
  static int32_t liveLine(int32_t absoluteX, int32_t waveLengthMs, int32_t flowFaktor, double startFraction,
                          int32_t width);
  // Where a line dragged past an edge comes back: the remainder, taken positive.
  static int32_t wrapped(int32_t x, int32_t wrapWidth);

  plat::gui::Hwnd hwnd() const { return hwnd_; }
  int32_t waveLength() const { return waveLengthMs; }

  std::string floFile;

 private:
  int32_t width() const;
  int32_t height() const;
  void wrap(double y);
  void copyBitmap();
  bool handle(plat::gui::Message& m);

  std::string wavFile, saveFile, tmpFile, foreColor;
  int32_t fadenPos = 0, flowFaktor = 0, wrapWidth = 0, waveLengthMs = 0, volume = 0;
  double liveStartFraction = 0.0;
  bool mouseDragging = false;
  plat::Rect paintRect;
  ElementControl* ownerElement = nullptr;
  MCInterface* interfaceObject = nullptr;
  MCToolBox2* toolBox = nullptr;
  MCPersistanceMaster2* persistenceMaster = nullptr;
  plat::gui::Hwnd hwnd_ = 0;
};
