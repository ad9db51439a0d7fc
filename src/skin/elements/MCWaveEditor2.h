#pragma once
// The wave-display element (sub-type WAVEEDITOR) as far as the recording
// studio uses it: a window over its rectangle that shows the wave of a file
// (loud and soft per column, over a zero line) and answers the editor's
// set-up verbs. It holds no file open: the file can be moved or deleted once
// it is shown. Editing, cursors and mouse selection belong to the effects
// studio's editor, which is not part of this element yet.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/Types.h"
#include "skin/elements/ElementBase.h"
#include "skin/elements/WaveEditorMembers.h"

class MCWaveEditor2 : public ElementBase, public WaveEditorMembers {
 public:
  MCWaveEditor2();
  ~MCWaveEditor2() override;

  void CreateElement(const ElementCreateArgs& args) override;
  void SetLeinwand(ElementCanvas* F) override { canvas_ = F; }
  void Paint() override;
  void UnloadAll() override;

  void LoadMix(const std::string& path) override;
  void UserFunctionL(const std::string& verb, int32_t value) override;

  // Per column of the window, the lowest and highest value (-32768..32767); empty: no wave.
  const std::vector<std::pair<int16_t, int16_t>>& columns() const { return columns_; }

 private:
  void draw();

  plat::gui::Hwnd hwnd_ = 0;
  ElementCanvas* canvas_ = nullptr;
  std::vector<std::pair<int16_t, int16_t>> columns_;
  uint32_t zeroLine_ = 0xD4D4D4;  // COLORREF
};
