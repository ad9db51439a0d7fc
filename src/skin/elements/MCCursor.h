#pragma once
// The application-wide mouse pointer: hourglass, the standard arrow, a
// pointing hand, or no pointer at all. The setting holds over every window of
// the program until another member changes it.
#include <string>

#include "skin/elements/Variant.h"

class MCCursor {
 public:
  void UnloadAll();
  skin::Variant GetValue(const std::string& parameter);
  void SetValue(const std::string& parameter, const skin::Variant& value);
  skin::Variant UniversalObjectBefehl(const std::string& FunctionName, const skin::VariantList& values);
  void MausUhr();
  void MausZeiger();
  void MausHand();
  void NullMaus();
};

// The font manager of the element kit: part of the interface only; every
// member returns at once, and nothing creates it.
class MCFontManager {
 public:
  void Create(void* interfaceobject, void* toolobject) { (void)interfaceobject, (void)toolobject; }
  int32_t FontRequest(int32_t FontHeight, int32_t fontweight, bool fontItalic, bool fontUnderline, bool fontStrike,
                      const std::string& reqfontname) {
    (void)FontHeight, (void)fontweight, (void)fontItalic, (void)fontUnderline, (void)fontStrike, (void)reqfontname;
    return 0;
  }
  int32_t SetFont(int32_t leinwandHDC, int32_t fontID) {
    (void)leinwandHDC, (void)fontID;
    return 0;
  }
  int32_t FreeFont(int32_t oldfonthandle) {
    (void)oldfonthandle;
    return 0;
  }
  void UnloadAll() {}
};
