#pragma once
// The scratch window element (sub-type SCRATCHWINDOW): hosts a scratch window
// over its rectangle, shows the sample its specials or its stored value name,
// and hands the facade's scratch operations to the window. It sends no
// commands: the window takes the mouse itself.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/MCToolBox2.h"
#include "skin/elements/ElementBase.h"
#include "skin/elements/turntable/qb_Scratch.h"

class MCScratchModul : public ElementBase {
 public:
  MCScratchModul();
  ~MCScratchModul() override;

  // ---- the element contract
  void CreateElement(const ElementCreateArgs& args) override;
  void SetLeinwand(ElementCanvas* F) override { canvas_ = F; }
  void Paint() override;
  void LoadGraphics(MCSourceMaster* sourcemaster) override;
  void UnloadAll() override;
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift, bool itsme = false) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;

  // ---- the scratch operations (the facade's Scratch members)
  void InitScratch(const std::string& waveFile, const std::string& saveFile, const std::string& flowFile,
                   const std::string& tempFile, int32_t cursorPosition, int32_t flowFactor) override;
  void PaintFadenFlow() override { window_->PaintFadenFlow(); }
  bool LiveScratchStart(int32_t left, int32_t right, int32_t top, int32_t bottom) override;
  bool LiveScratchStop() override;
  int32_t SetTempFile(const std::string& path) override;
  int32_t SetFadenPosition(int32_t position) override;
  int32_t SetSaveFile(const std::string& path) override;
  int32_t LoadSample(const std::string& path) override;
  using ElementControl::LoadSample;
  int32_t SetWaveFile(const std::string& path) override;
  int32_t SetFlowFaktor(int32_t factor) override;
  int32_t SetFlowFile(const std::string& path) override;
  int32_t DoLiveScratchControl() override;
  [[nodiscard]] int32_t SaveScratchFile(const std::string& path) override;
  int32_t SetScratchVolume(int32_t volume) override;
  int32_t Scratch_StartRecord(std::string path) override;
  int32_t Scratch_StopRecord() override;
  int32_t GetFadenPosition() override { return window_->GetScratchFadenPos(); }

  std::string Samplepath;
  qb_Scratch& Scratchform() { return *window_; }

 private:
  void readSpecial(const std::string& key, const std::string& value);

  std::unique_ptr<qb_Scratch> window_;
  MCToolBox2 toolBox_;
  HostedPictures pictures_;
  ElementCanvas* canvas_ = nullptr;
  std::string foreColor_;
  int32_t liveStartX_ = 0;
};
