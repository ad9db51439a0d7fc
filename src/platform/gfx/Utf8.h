#pragma once
// Walking UTF-8 text one character at a time. A byte that does not start a
// valid sequence stands for itself (as a Latin-1 character), so a stray
// Windows-1252 byte still shows as something.
#include <cstddef>
#include <string_view>

namespace plat::utf8 {

inline char32_t next(std::string_view s, std::size_t& pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char b = byte(pos);
  int extra = b >= 0xF5 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 ? 1 : 0;
  if (b < 0x80 || extra == 0 || pos + extra >= s.size()) {
    ++pos;
    return b;
  }
  char32_t c = b & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    unsigned char t = byte(pos + i);
    if ((t & 0xC0) != 0x80) {
      ++pos;
      return b;
    }
    c = (c << 6) | (t & 0x3F);
  }
  pos += extra + 1;
  return c;
}

// Byte offset of the start of the character before `pos`.
inline std::size_t previous(std::string_view s, std::size_t pos) {
  if (pos == 0) return 0;
  std::size_t p = pos - 1;
  int back = 0;
  while (p > 0 && back < 3 && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80) {
    --p;
    ++back;
  }
  // Only step over the continuation bytes when they really belong to p.
  std::size_t q = p;
  next(s, q);
  return q == pos ? p : pos - 1;
}

}  // namespace plat::utf8
