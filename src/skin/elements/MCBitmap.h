#pragma once
// One picture of one element state: a bitmap record of the skin database made
// into an object that an element draws onto its canvas. It draws a whole
// picture, one frame out of a strip of equal frames (following the owner's
// phase or its value per mille), or fills the owner's rectangle with a brush;
// it may carry a text overlay, and it cuts window regions for shaped elements
// out of its picture (with the ".msk" cache beside the picture).
//
// The pixels belong to the bitmap source cache, the brushes to the brush
// cache; a bitmap only refers to them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"
#include "skin/database/TransferRecords.h"
#include "skin/elements/ElementContract.h"
#include "skin/elements/MCText.h"
#include "skin/elements/SourceAccess.h"
#include "skin/elements/Variant.h"

class MCInterface;
class MCSourceMaster;
class MCToolBox2;

class MCBitmap {
 public:
  // Source types.
  static constexpr int32_t SingleBitmap = 0;
  static constexpr int32_t MultiBitmap = 1;
  static constexpr int32_t SingleJpeg = 2;
  static constexpr int32_t MultiJpeg = 3;
  static constexpr int32_t PatternBrush = 4;
  static constexpr int32_t SolidBrush = 5;

  MCBitmap();
  ~MCBitmap();
  MCBitmap(MCBitmap&&) noexcept;
  MCBitmap& operator=(MCBitmap&&) noexcept;

  int32_t BMPSourceType = SingleBitmap;
  std::string BMPSourcePath;
  int32_t BMPTop = 0;
  int32_t BMPLeft = 0;
  int32_t BMPwidth = 0;
  int32_t BMPheight = 0;
  std::string BMPName;
  bool loaded = false;
  skin::source::PictureRef memdc;  // the source picture
  skin::source::PictureRef data;   // its pixel rows (the same surface), for the cross-fade
  int32_t pitch = 0;               // bytes per row
  int32_t memTop = 0;              // row offset of the picture inside memdc
  std::string Slide;
  bool hasText = false;

  void SetMultilineText(bool multiline);
  // The room its text of several lines may take (MCText::SetRoom); the
  // picture is painted over all of it, so a longer text shown before leaves
  // no letters there.
  void SetTextRoom(int32_t height);
  void SetShortenString(const std::string& shortenstring);
  void SetLeadingChars(int32_t leadingChars);
  skin::Variant GetValue(const std::string& parameter);
  void SetValue(const std::string& parameter, const skin::Variant& value);
  skin::Variant UniversalObjectBefehl(const std::string& FunctionName, const skin::VariantList& values);
  skin::Variant SetText(const std::string& text, const std::string& Textcolor);
  void LoadGraphics(MCSourceMaster* sourcemaster, bool exclusive);
  skin::Variant CreateBitmap(const MCTransferBitmap& bitmap, MCInterface* interfaceobject, bool ForceText,
                             MCToolBox2* toolobject = nullptr);
  void Paint(ElementCanvas* Leinwand, ElementControl* owner, int32_t X_Offset, int32_t Y_Offset, bool onscreen,
             bool paintText);
  void PaintScrollhead(ElementCanvas* Leinwand, ElementControl* owner, int32_t X_Offset, int32_t Y_Offset);
  void PartialPaint(ElementCanvas* Leinwand, int32_t left, int32_t top, int32_t width, int32_t height, int32_t X_Offset,
                    int32_t Y_Offset, std::optional<int32_t> SourceLeft = std::nullopt,
                    std::optional<int32_t> SourceTop = std::nullopt, bool textPaint = false);
  void UnloadAll();
  // The overlay while the bitmap has text, otherwise nullptr.
  MCText* Text();

  // Pixels of the bitmap's own (an exclusive load), copied from the cache's
  // picture when first asked for: the cross-fade blends into them. nullptr
  // for a bitmap that shares the cache's picture.
  plat::Surface* WritablePixels();
  // Takes pixels of its own and shows them (loaded).
  void AdoptPixels(plat::Surface pixels);

  // --- Region masks ---
  // Cuts the region out of the canvas's current pixels (every run of pixels
  // that differ from the transparency colour, red + 256 green + 65536 blue),
  // writes the mask file (unless maskpath is empty), sets the region on the
  // canvas window.
  void Stanzen(ElementCanvas* Leinwand, int32_t transparency, bool killhandle, const std::string& maskpath);
  // Reads the region from a mask file and sets it; a file that is no mask
  // file sets no region (the window shows whole) and answers false.
  bool UseMaskStanzen(ElementCanvas* Leinwand, const std::string& maskpath, bool killhandle);
  void DestroyRegion();
  // The region last set and still held (killhandle false), if any.
  const std::optional<std::vector<plat::Rect>>& region() const { return region_; }

  // The cache rule of shaped elements, run after the picture was painted
  // into the canvas: picture bitmaps read the ".msk" beside the picture, or
  // build and write it when it is missing or unreadable; brush bitmaps read
  // the mask the element's "Mask" special names, and never write it.
  void ApplyShapeMask(ElementCanvas* Leinwand, int32_t transparency, const std::string& maskSpecial, bool killhandle);
  // The mask file of a picture path: a final ".bmp" (any case) becomes
  // ".msk"; any other path gets ".msk" appended, so the picture never serves
  // as its own mask.
  static std::string MaskPathOf(const std::string& picturePath);

  static int32_t GetSourceType(const std::string& word);

  // Shows the no-phases diagnostic (the engine may set it to a message box).
  static std::function<void(const std::string&)> diagnostic;

 private:
  void paintFrame(ElementControl* owner);
  void blitToCanvas(ElementCanvas* Leinwand, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy);
  void setRegion(ElementCanvas* Leinwand, std::vector<plat::Rect> runs, bool killhandle);
  void noPhases(ElementControl* owner);

  int32_t frameIndex_ = 0;
  std::unique_ptr<MCText> text_;
  std::unique_ptr<plat::Surface> own_;
  MCToolBox2* tool_ = nullptr;
  MCInterface* interface_ = nullptr;
  std::optional<std::vector<plat::Rect>> region_;
  bool exclusive_ = false;
  int32_t brush_ = 0;
};

// The four state pictures of a button-like element, any of them missing.
struct StatePictures {
  MCBitmap* passive = nullptr;
  MCBitmap* passiveRollover = nullptr;
  MCBitmap* active = nullptr;
  MCBitmap* activeRollover = nullptr;
};
// Sets a text on the picture the state word names ("passive", "activerollover",
// ... in any case), or on all four for an empty word; the colour is a colour
// text, used as it stands when empty.
void SetTextOnStatePictures(const StatePictures& pictures, const std::string& text, const std::string& Textcolor,
                            const std::string& Buttonstate);
