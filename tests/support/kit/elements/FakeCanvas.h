#pragma once
// A canvas with a surface of its own that records what was invalidated, what
// drawings said they would cover and which region was set.
#include <optional>
#include <vector>

#include "skin/elements/ElementContract.h"

class FakeCanvas : public ElementCanvas {
 public:
  explicit FakeCanvas(int w = 200, int h = 100, plat::Pixel fill = plat::rgb(1, 2, 3)) : surface(w, h, fill) {}
  int32_t hWnd() const override { return 77; }
  plat::Surface* hDC() override { return &surface; }
  plat::Surface* hDCToCover(const plat::Rect& area) override {
    covered.push_back(area);
    return &surface;
  }
  void invalidate(const plat::Rect& r) override { invalidated.push_back(r); }
  bool drawsLater() const override { return later; }
  void UpdateWindow() override { ++updates; }
  void AddChildHwnd(int32_t hwnd) override { childHwnds.push_back(hwnd); }
  void SetWindowRgn(const std::vector<plat::Rect>* rects) override {
    ++regionSets;
    region = rects ? std::optional<std::vector<plat::Rect>>(*rects) : std::nullopt;
  }

  plat::Surface surface;
  bool later = false;
  std::vector<plat::Rect> invalidated;
  std::vector<plat::Rect> covered;
  std::vector<int32_t> childHwnds;
  int updates = 0;
  int regionSets = 0;
  std::optional<std::vector<plat::Rect>> region;
};

// An owner element whose frame-rule members answer what the test sets.
class FakeOwner : public ElementControl {
 public:
  std::optional<int32_t> actualPhase;
  std::optional<int32_t> mbmPhases;
  std::optional<std::string> orientation;
  std::optional<int32_t> offset;
  int32_t promille = 0;

  std::optional<int32_t> ActualPhase() override { return actualPhase; }
  std::optional<int32_t> MBMPhases() override { return mbmPhases; }
  std::optional<std::string> ScrollerOrientation() override { return orientation; }
  std::optional<int32_t> phasenOffset() override { return offset; }
  int32_t GetScrollerByPromille() override { return promille; }
};
