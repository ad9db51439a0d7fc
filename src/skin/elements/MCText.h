#pragma once
// The text overlay of a skin bitmap: a one-line or word-wrapped text drawn
// over the element's picture, fitted to the owner's rectangle by shortening
// it step by step with a shorten string ("..." by default) at its end, at
// its start, or after a number of leading characters. Font, size, colour,
// style and alignment come from the bitmap record.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "skin/database/TransferRecords.h"
#include "skin/elements/ElementContract.h"
#include "skin/elements/Variant.h"

class MCInterface;
class MCBitmap;

class MCText {
 public:
  // Cut modes of the shortening.
  static constexpr int32_t CutAtEnd = 0;
  static constexpr int32_t CutAfterLeading = 1;
  static constexpr int32_t CutAtStart = 2;

  std::string TFont;
  int32_t TSize = 0;
  std::string TColor;
  int32_t DT_Flags = 0;
  int32_t style = 0;
  int32_t Alignement = 0;
  int32_t orientation = 0;

  const std::string& TText() const { return text_; }
  void TText(const std::string& text) {
    if (text != text_) text_ = text;
  }

  void UnloadAll();
  void SetMultilineText(bool multiline);
  // The height a text of several lines may take below the element's top
  // when it does not fit the element (the parts of a dialog beneath it are
  // hidden); 0: the element's own height only.
  void SetRoom(int32_t height) { room_ = height; }
  int32_t room() const { return room_; }
  void SetShortenString(const std::string& shortenstring);
  void SetLeadingChars(int32_t leadingChars);
  skin::Variant GetValue(const std::string& parameter);
  void SetValue(const std::string& parameter, const skin::Variant& value);
  skin::Variant UniversalObjectBefehl(const std::string& FunctionName, const skin::VariantList& values);
  void CreateText(const MCTransferBitmap& bitmap, MCInterface* interfaceobject);
  void SetText(const std::string& text, const std::string& Textcolor);
  // Draws into the canvas within the owner's rectangle.
  void Paint(ElementCanvas* Leinwand, MCBitmap* source, ElementControl* Target);
  // Draws within the given rectangle (no vertical centring).
  void PartialPaint(ElementCanvas* Leinwand, MCBitmap* source, int32_t left, int32_t top, int32_t width,
                    int32_t height);
  void CalcDT_Flags();

  // --- The pieces of the fitting, open for the element's own use ---
  // "&H" and at least six digits; "&H000000" for an empty text.
  static std::string NormalizeColor(const std::string& colour);
  // Each "&" doubled, for the first 100 of them.
  static std::string EscapeAmpersands(const std::string& text);
  // The alignment number of an alignment text; sets the cut mode from the cut
  // words in it.
  int32_t GetAlignment(std::string alignment);
  // The style number of a style word; sets weight, italic and underline.
  int32_t GetStyle(const std::string& styleWord);
  static int32_t GetOrientation(const std::string& orientationWord);
  // One shortening step of the working text. False when the step cannot
  // shorten it (no character left to remove); the fitting then stops.
  bool ShortenText(std::string& working);

  // Measures a text laid out in a rectangle with the given flags and answers
  // the extent (left and top kept, right and bottom at the text's end).
  using Measure = std::function<plat::Rect(const std::string& text, const plat::Rect& rect, int32_t flags)>;
  struct Fitted {
    std::string text;
    plat::Rect rect;  // where to draw it
  };
  // The fitting of Paint (and, with centre false, of PartialPaint) for a
  // rectangle left, top, width, height.
  Fitted Fit(const Measure& measure, int32_t left, int32_t top, int32_t width, int32_t height, bool centre);

  // The text as last drawn: shorter than the text when it did not fit.
  const std::string& shownText() const { return shown_; }
  int32_t cutMode() const { return cutMode_; }
  bool multiLine() const { return multiLine_; }
  int32_t fontWeight() const { return weight_; }
  bool fontItalic() const { return italic_ != 0; }
  bool fontUnderline() const { return underline_ != 0; }

 private:
  void draw(ElementCanvas* Leinwand, int32_t left, int32_t top, int32_t width, int32_t height, bool centre);
  bool fits(const plat::Font& font, int32_t left, int32_t top, int32_t width, int32_t height) const;
  plat::FontHandle smallestNeeded(plat::FontHandle font, plat::FontDesc desc, int32_t left, int32_t top, int32_t width,
                                  int32_t height) const;

  struct SizeFound {
    std::string text;
    plat::FontDesc desc;
    int32_t width = 0, height = 0;
    int32_t size = 0;  // 0: the element's own size
  };
  mutable std::optional<SizeFound> sizeFound_;

  std::string text_;
  std::string shown_;
  bool multiLine_ = false;
  int32_t room_ = 0;
  int32_t lineMode_ = 32;
  int32_t leadingChars_ = -1;
  std::string shorten_ = "...";
  int32_t cutMode_ = CutAtEnd;
  int32_t weight_ = 0;
  int32_t italic_ = 0;
  int32_t underline_ = 0;
  MCInterface* interface_ = nullptr;
};
