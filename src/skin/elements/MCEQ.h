#pragma once
// The equalizer element: a ten-band equalizer control in a borderless host
// window (qBEQ) laid over the element's rectangle in its scene. It takes its
// colours and starting band values from the skin (or the value stored under
// its name), stores every change the user makes there and announces it as
// the element's command with the value "EQ_CHANGED". Band values are whole
// numbers 0..1000; the control works in levels 0..1.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/gui/Types.h"
#include "skin/elements/ElementBase.h"

namespace plat::equalizer {
class Equalizer;
}

class MCEQ;

// An EQ value text read into ten band values (bands 0 to 8 each up to the
// next "$%$", band 9 the rest); a part that is no number gives 0. A text too
// short for its bands is read by the same rule: where no separator is left
// the band gets 0 and two characters are dropped.
std::array<int32_t, 10> readEQValues(const std::string& text);
// A control level as a band value: times 1000, halves to the even neighbour.
int32_t bandValueOf(float level);

class qBEQ {
 public:
  qBEQ();
  ~qBEQ();
  qBEQ(const qBEQ&) = delete;
  qBEQ& operator=(const qBEQ&) = delete;

  void UnloadAll();
  std::string GetEQValue(int32_t band) const;
  void CreateElement(MCEQ* element, MCPersistanceMaster2* persistence, MCInterface* interfaceobject);
  void SetEQValues(const std::string& values);
  std::string MakeEQPersistenzstring() const;
  void GetEQValues(const std::string& values) { bandValue_ = readEQValues(values); }
  void SetParentobject(MCEQ* element) { parentObject_ = element; }

  plat::gui::Hwnd hwnd() const { return window_; }
  plat::equalizer::Equalizer* control() const { return control_.get(); }
  const std::array<int32_t, 10>& bandValues() const { return bandValue_; }

 private:
  void setColours();
  void startingValues();
  void bandChanged();

  plat::gui::Hwnd window_ = 0;
  std::unique_ptr<plat::equalizer::Equalizer> control_;
  MCInterface* interface_ = nullptr;
  std::array<int32_t, 10> bandValue_{};
  MCPersistanceMaster2* persistence_ = nullptr;
  MCEQ* eqElement_ = nullptr;
  MCEQ* parentObject_ = nullptr;
};

class MCEQ : public ElementBase {
 public:
  MCEQ();
  ~MCEQ() override;

  // ---- equalizer members
  void SetEQValues(const std::string& values) override;
  std::string GetEQBandValue(int32_t band) override;

  // ---- element contract
  skin::Variant GetValue(const std::string&) override { return skin::Variant::empty(); }
  void SetValue(const std::string&, const skin::Variant&) override {}
  skin::Variant UniversalObjectBefehl(const std::string& FunctionName, const skin::VariantList& values) override;
  std::optional<int32_t> BStatus() override { return state_; }
  bool BStatus(int32_t value) override;
  bool MausMoveCheck(int32_t x, int32_t y, int32_t = 0, int32_t = 0) override { return IsInside(x, y); }
  bool MausDownCheck(int32_t x, int32_t y, int32_t, int32_t, bool = false) override { return IsInside(x, y); }
  bool MausUpCheck(int32_t x, int32_t y, bool = false) override { return IsInside(x, y); }
  void PushMe(bool DoCalls = true) override;
  void LoadGraphics(MCSourceMaster* sourcemaster) override { pictures_.load(sourcemaster); }
  void CreateElement(const ElementCreateArgs& args) override;
  void UnloadAll() override;
  void SetLeinwand(ElementCanvas* F) override { canvas_ = F; }
  void Paint() override;
  void StartFade() override;
  bool DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) override;
  void ResetRadioGroup(const std::string& RadioGroupName = {}) override;
  void ResetElement() override;
  void SetElementState(int32_t elementState, bool Paintforceflag = false, bool fromfade = false) override;

  qBEQ* host() const { return EQ.get(); }
  MCPersistanceMaster2* persistence() const { return persistence_; }

 private:
  friend class qBEQ;
  // Strictly inside: the left and top edge lines are outside.
  bool IsInside(int32_t x, int32_t y) const {
    return BLeft < x && x < BLeft + BWidth && BTop < y && y < BTop + BHeight;
  }

  std::unique_ptr<qBEQ> EQ;
  ElementCanvas* canvas_ = nullptr;
  int32_t state_ = 0;
  HostedPictures pictures_;
};
