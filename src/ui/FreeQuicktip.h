#pragma once
// The free quicktip: a borderless window showing one text centred on a
// picture just large enough for it (8 pixels wider and 2 higher than the
// text), placed 10 pixels above a screen point (below it when there is no
// room above, pulled left when it would leave the screen's right edge).
// The application master shows it when the engine asks for a tip over one
// of its views; keys pressed in it go to the application master.
#include <cstdint>
#include <string>

#include "foundation/QuicktipForm.h"
#include "skin/engine/EngineWindows.h"

namespace ui {

class FreeQuicktip : public QuicktipWindow {
 public:
  FreeQuicktip();
  ~FreeQuicktip() override;

  int32_t parentsceneIndex = 0;

  void SetAppMaster(MCAppMaster2* appmasterobject) override { master_ = appmasterobject; }
  void SetInterfaceobject(MCInterface* interfaceobject) override { interface_ = interfaceobject; }
  void LoadFreeQuickColors(const std::string& QTfont, int32_t QTfontsize, const std::string& QTHexBackColor,
                           const std::string& QTHexForeColor) override;
  void ShowFreeQuicktip(const std::string& qtText, int32_t screenposX, int32_t screenposY) override;
  bool Visible() override;
  void Visible(bool visible) override;
  void UnloadAll() override;

  const QuicktipForm& form() const { return form_; }

 private:
  QuicktipForm form_;
  MCAppMaster2* master_ = nullptr;
  MCInterface* interface_ = nullptr;
};

}  // namespace ui
