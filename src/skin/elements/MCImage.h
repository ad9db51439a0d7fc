#pragma once
// The image element: a borderless window of its own (MC_Image) placed over
// the element's rectangle, showing a picture file stretched over it on a
// plain background colour, shown in state 0 and hidden in state 4. Files
// dropped on it are forwarded as "OLEDragDrop". It takes no mouse input
// through the skin engine and sends its command only when its state is set
// loudly.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Surface.h"
#include "platform/gui/Types.h"
#include "skin/elements/ElementBase.h"
#include "skin/elements/MCBitmap.h"

class MCImage;

// The host window of an image element.
class MC_Image {
 public:
  MC_Image() = default;
  ~MC_Image();
  MC_Image(const MC_Image&) = delete;
  MC_Image& operator=(const MC_Image&) = delete;

  void UnloadAll();
  void CreateElement(MCImage* caller, MCPersistanceMaster2* PersistanceMaster, MCToolBox2* toolobject,
                     MCInterface* interfaceobject, int32_t elementindex, const std::string& applikationsPath);
  // The colour text ("&H" and hexadecimal digits, blue, green, red); a text
  // that is no number leaves the colour as it was.
  void SetBGColor(const std::string& newBGColor);
  // A picture file that cannot be loaded leaves the picture as it was.
  void LoadImagePicture(const std::string& picPath);

  plat::gui::Hwnd hWnd() const { return window_; }
  plat::Pixel background() const { return background_; }

 private:
  void redraw();
  bool handle(plat::gui::Message& m);

  plat::gui::Hwnd window_ = 0;
  MCImage* caller_ = nullptr;
  MCInterface* interface_ = nullptr;
  MCToolBox2* tool_ = nullptr;
  int32_t elementIndex_ = 0;
  plat::Pixel background_ = plat::rgb(0, 0, 0);
  std::optional<plat::Surface> picture_;
};

class MCImage : public ElementBase {
 public:
  MCImage();
  ~MCImage() override;

  void SetText(const std::string& text, const std::string& Textcolor, const std::string& Buttonstate) override;
  void SetRadioGroup(ElementControl* RGroup, int32_t mindex) override;
  void SetPlayerGroup(ElementControl* Group, int32_t mindex) override;
  void PaintSilent(int32_t elementState) override;
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t Button = 0, int32_t Shift = 0) override;
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift, bool itsme = false) override;
  void PushMe(bool DoCalls = true) override;
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool itsme = false) override;
  std::optional<int32_t> BStatus() override { return state_; }
  bool BStatus(int32_t value) override {
    state_ = value;
    return true;
  }
  void LoadGraphics(MCSourceMaster* sourcemaster) override;
  void CreateElement(const ElementCreateArgs& args) override;
  int32_t ImageSetBGColor(const std::string& newBGColor) override;
  void UnloadAll() override;
  void SetLeinwand(ElementCanvas* F) override;
  void SetElementVisible(bool visiblestate) override;
  void Paint() override;
  bool DoFadeControl(int32_t actualMouseX, int32_t actualMouseY) override;
  bool DoAnimControl(int32_t mausx, int32_t mausy) override;
  void SetElementState(int32_t elementState, bool Paintforceflag = false, bool fromfade = false) override;
  void SetElementStateLoud(int32_t elementState, bool Paintforceflag) override;
  int32_t Load_Picture(const std::string& picPath) override;

  MC_Image* host() const { return host_.get(); }

 private:
  std::string appPath_;
  ElementCanvas* canvas_ = nullptr;
  int32_t state_ = 0;
  std::string backgroundColour_ = "&H000000";
  std::unique_ptr<MC_Image> host_;
  std::unique_ptr<MCBitmap> invisible_, patternP_, patternA_, patternPR_, patternAR_;
};
