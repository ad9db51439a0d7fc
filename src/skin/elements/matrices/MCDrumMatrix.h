#pragma once
// The step-matrix element (sub-type DRUMMATRIX): a grid of X columns by Y rows
// of cells inside the element's rectangle, each cell a set of flags (note,
// tie, accent, slides). The groove generator and the hyper, bass and noise
// generators edit their patterns in it. A click toggles a note, a drag paints
// the pressed cell's value, the skin's shortcuts tie notes and set accents and
// slides; every change leaves the element as a matrix event. A playhead
// highlights the column being played, moved from outside by a position in
// beats or by the element's own clock at its tempo.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "skin/elements/ElementBase.h"

class MCBitmap;

// The flags of one cell; a cell without Note is empty.
struct MatrixCellFlags {
  static constexpr int32_t Note = 1;
  static constexpr int32_t Mark = 2;  // only arrives from outside; lit by the playhead like a note
  static constexpr int32_t Connect = 4;
  static constexpr int32_t Accent = 8;
  static constexpr int32_t SlideUp = 16;
  static constexpr int32_t SlideDown = 32;
};

// What a matrix event reports about the changed cell.
struct MatrixEventKind {
  static constexpr int32_t Note = 0;
  static constexpr int32_t Connect = 1;
  static constexpr int32_t Accent = 2;
  static constexpr int32_t SlideUp = 4;
  static constexpr int32_t SlideDown = 8;
};

class MCDrumMatrix : public ElementBase {
 public:
  MCDrumMatrix();
  ~MCDrumMatrix() override;

  // ---- creation, pictures, drawing
  void CreateElement(const ElementCreateArgs& args) override;
  void LoadGraphics(MCSourceMaster* sourcemaster) override;
  void UnloadAll() override;
  void SetLeinwand(ElementCanvas* F) override { canvas_ = F; }
  void Paint() override;

  // ---- cells from outside
  int32_t SetMatrixElement(int32_t x, int32_t y, int32_t status) override;
  int32_t GetMatrixElement(int32_t x, int32_t y) override;
  void SetValue(const std::string& parameter, const skin::Variant& value) override;

  // ---- element state (repaints only)
  std::optional<int32_t> BStatus() override { return state_; }
  bool BStatus(int32_t value) override {
    state_ = value;
    return true;
  }
  void PaintSilent(int32_t elementState) override;
  void SetElementState(int32_t elementState, bool Paintforceflag = false, bool fromfade = false) override;
  void ResetElement() override;
  void ResetRadioGroup(const std::string& RadioGroupName = {}) override;
  void StartFade() override;
  bool DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) override;
  void DoScrollControl(int32_t, int32_t) override {}

  // ---- mouse
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift, bool itsme = false) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  void PushMe(bool DoCalls = true) override;
  void DoMatrixControl(int32_t mausx, int32_t mausy) override;
  void ShortcutEvent(const std::string& message, int32_t Button, int32_t Shift, int32_t x, int32_t y) override;

  // ---- playhead and clock
  void SetBPMZahl(double BPMs) override;
  int32_t StartMe(int32_t time) override;
  int32_t StopMe() override;
  void PlayMeExtern(double time, double taktbreite) override;
  void PlayMe() override;
  void PlayElement(int32_t spalte) override;
  void ResetMe() override;

  bool noEndConnect = false;  // the last column may not be tied

  // ---- what tests and the demo look at
  int32_t columns() const { return ElementsX; }
  int32_t rows() const { return ElementsY; }
  double cellWidth() const { return CellWidth; }
  double cellHeight() const { return CellHeight; }
  int32_t bpm() const { return BPM; }
  double stepMs() const { return StepMs; }
  int32_t playColumn() const { return PlayColumn; }
  int32_t startTime() const { return StartTime; }
  int32_t currentX() const { return CellX; }
  int32_t currentY() const { return CellY; }
  int32_t paintValue() const { return PaintValue; }
  bool accentOn() const { return AccentOn; }
  bool integral() const { return Integral; }
  bool monophone() const { return Monophone; }
  bool noTouch() const { return NoTouch_; }
  std::optional<bool> NoTouch() override { return NoTouch_; }
  // A picture by its record or special name ("Active", "accentPassiveRollover", ...); nullptr when absent.
  MCBitmap* picture(std::string_view role);

 private:
  bool IsInside(int32_t x, int32_t y) const;
  int32_t CellFromPoint(int32_t x, int32_t y);
  void ToggleCell(int32_t x, int32_t y);
  int32_t GetPaintValue(int32_t x, int32_t y);
  void PaintCell(int32_t x, int32_t y, bool highlight, bool followUp);
  void PaintColumn(int32_t column, bool highlight);
  void moveToColumn(int32_t c);
  void ToggleConnect(bool keep);
  void ToggleAccent();
  void ToggleSlideUp();
  void ToggleSlideDown();
  void interpretSpecial(const std::string& key, const std::string& value);
  void sendEvent(int32_t x, int32_t y, int32_t kind);
  void drawPart(MCBitmap* picture, int32_t x, int32_t y);
  void drawOverlay(MCBitmap* picture, int32_t x, int32_t y, int32_t left, int32_t top);
  bool inGrid(int32_t x, int32_t y) const { return x >= 1 && x <= ElementsX && y >= 1 && y <= ElementsY; }
  int32_t& cell(int32_t x, int32_t y) { return Matrix[std::size_t(x) * std::size_t(ElementsY + 1) + std::size_t(y)]; }
  bool has(int32_t x, int32_t y, int32_t flag) { return inGrid(x, y) && (cell(x, y) & flag) != 0; }

  // Settings from the record and its specials.
  int32_t ElementsX = 0, ElementsY = 0;
  int32_t BorderLeft = 0, BorderTop = 0, BorderRight = 0, BorderBottom = 0;
  bool Integral = false, Monophone = false, NoTouch_ = false;
  bool AccentOn = false, ConnectOn = false, SlideUpOn = false, SlideDownOn = false;
  int32_t AccentLeft = 0, AccentTop = 0, ConnectLeft = 0, ConnectTop = 0, SlideUpLeft = 0, SlideUpTop = 0,
          SlideDownLeft = 0, SlideDownTop = 0;
  double CellWidth = 0, CellHeight = 0;
  std::vector<int32_t> Matrix;  // (X + 1) x (Y + 1), column-major

  // Pictures: the record's states and resize patterns, the specials' overlays.
  std::unique_ptr<MCBitmap> Active, ActiveRollover, Passive, PassiveRollover, PatternP, PatternA, PatternPR, PatternAR;
  std::unique_ptr<MCBitmap> accentPassive, accentActive, accentPassiveRollover, connectPassive, connectActive,
      connectPassiveRollover, slideupPassive, slideupActive, slideupPassiveRollover, slidedownPassive, slidedownActive,
      slidedownPassiveRollover;

  // Editing.
  int32_t CellX = 0, CellY = 0;
  int32_t PaintValue = 0;
  skin::ElementIndexList* dragList_ = nullptr;  // the engine's list of the element being drag-painted

  // Playhead and own clock.
  int32_t PlayColumn = 0;
  // The playhead's column is drawn lit: from its step until the clock stops.
  bool PlayColumnLit = false;
  int32_t BPM = 0;
  double StepMs = 0;
  int32_t StartTime = 0;
  int32_t FirstStartTime = 0;
  double StartBPM = 0;
  bool ClockRunning = false;

  int32_t state_ = 0;
  ElementCanvas* canvas_ = nullptr;
  const ElementCreateArgs* creating_ = nullptr;  // while CreateElement runs
};
