#pragma once
// The colour table of the 3D studio: a palette of 256 colours read from
// "regenbogen.raw" in the program folder, from which a colour number, an
// intensity and a brightness (both in percent) make one colour, given back as
// its components and as an "&H" text in blue, green, red order.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class qb_Color {
 public:
  // The palette file lies in this folder (a Windows path with its trailing "\").
  explicit qb_Color(std::string programFolder) : programFolder_(std::move(programFolder)) {}

  // Builds the table anew from the palette file.
  void InitColors();
  // The same from the file's bytes (a short file leaves the entries it cannot fill black).
  void InitColorsFrom(std::string_view bytes);
  // An entry outside 0..255, or a table not made yet, gives black.
  std::string ChangeColor(int32_t colour, int32_t intensity, int32_t brightness, int32_t& re, int32_t& gr, int32_t& bl);

  struct ColorEntry {
    std::string colorText;  // "&H" + blue, green, red of the palette record
    std::array<int32_t, 3> rgb{};
    std::array<double, 3> saturation{};  // (component - base level) / 100
    std::array<double, 3> whitening{};   // written by each ChangeColor on the entry
    int32_t baseLevel = 0;               // the grey the entry fades to at intensity 0
  };
  const ColorEntry* entry(int32_t colour) const;

 private:
  std::string programFolder_;
  std::optional<std::array<ColorEntry, 256>> table_;
};
