/*
 * Turns the table into bytes and back. Only the order of the loops says which cell a text belongs
 * to, so both functions must keep the same one.
 */
#include "features/fxstudio/AllFxPresetFile.h"

namespace fxstudio {

std::string writeAllFxTable(const AllFxTable& table) {
  std::string out;
  for (int c = 0; c < kAllFxColumns; ++c)
    for (int r = 0; r < kAllFxRows; ++r) {
      const std::string& s = table[r][c];
      // A text longer than a length word can say is cut to what it can say.
      const std::size_t n = std::min<std::size_t>(s.size(), 0xFFFF);
      out.push_back(static_cast<char>(n & 0xFF));
      out.push_back(static_cast<char>(n >> 8));
      out.append(s, 0, n);
    }
  return out;
}

std::optional<AllFxTable> readAllFxTable(std::string_view bytes) {
  AllFxTable table;
  std::size_t at = 0;
  for (int c = 0; c < kAllFxColumns; ++c)
    for (int r = 0; r < kAllFxRows; ++r) {
      // at never exceeds the size, so this unsigned subtraction cannot wrap.
      if (bytes.size() - at < 2) return std::nullopt;
      // Low byte first: 2C 01 reads as 300. The casts keep bytes from 0x80 up from turning
      // negative.
      const std::size_t n = static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
      at += 2;
      if (bytes.size() - at < n) return std::nullopt;
      table[r][c].assign(bytes.substr(at, n));
      at += n;
    }
  if (at != bytes.size()) return std::nullopt;
  return table;
}

}  // namespace fxstudio
