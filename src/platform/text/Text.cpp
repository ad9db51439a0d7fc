#include "platform/text/Text.h"
#include "platform/text/Folding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include <unicode/ucasemap.h>

namespace plat::text {

namespace {

// Windows-1252 0x80..0x9F. The five bytes the code page leaves undefined keep
// their C1 code points so that every byte survives the round trip.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char32_t kInvalid = 0xFFFFFFFF;

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes the character at `i` and moves past it. An invalid sequence yields
// kInvalid and moves past one byte only.
char32_t decodeUtf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2, cp = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, cp = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, cp = b0 & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return kInvalid;
  }
  if (i + length > s.size()) {
    ++i;
    return kInvalid;
  }
  for (int k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kInvalid;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kInvalid;
  }
  i += length;
  return cp;
}

int cp1252Byte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (std::size_t k = 0; k < kCp1252High.size(); ++k) {
    if (kCp1252High[k] == cp) return static_cast<int>(0x80 + k);
  }
  return -1;
}

// The letters of Windows-1252 beyond ASCII: Latin-1 (but not the signs × and ÷,
// and ß, which has no capital) plus Š Œ Ž Ÿ.
char32_t upperOf(char32_t cp) {
  if ((cp >= 'a' && cp <= 'z') || (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)) return cp - 0x20;
  switch (cp) {
    case 0xFF:
      return 0x178;
    case 0x161:
      return 0x160;
    case 0x153:
      return 0x152;
    case 0x17E:
      return 0x17D;
    default:
      return cp;
  }
}

char32_t lowerOf(char32_t cp) {
  if ((cp >= 'A' && cp <= 'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)) return cp + 0x20;
  switch (cp) {
    case 0x178:
      return 0xFF;
    case 0x160:
      return 0x161;
    case 0x152:
      return 0x153;
    case 0x17D:
      return 0x17E;
    default:
      return cp;
  }
}

// Every pair above has the same UTF-8 length, so a mapped text keeps its byte
// offsets (findNoCase relies on it). Invalid bytes are kept as they are.
// The length of the leading run of plain ASCII bytes: most texts of a skin
// are ASCII throughout and are copied in one piece.
std::size_t asciiPrefix(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  return i;
}

template <typename Map>
std::string mapLetters(std::string_view utf8, Map map, char asciiFrom, char asciiTo) {
  // ASCII letters move by 0x20 in both directions; the rest keep their byte.
  const std::size_t plain = asciiPrefix(utf8);
  std::string out(utf8.substr(0, plain));
  const char shift = static_cast<char>(asciiTo - asciiFrom);
  for (char& c : out)
    if (c >= asciiFrom && c <= static_cast<char>(asciiFrom + 25)) c = static_cast<char>(c + shift);
  if (plain == utf8.size()) return out;
  out.reserve(utf8.size());
  for (std::size_t i = plain; i < utf8.size();) {
    // A plain ASCII byte is its own letter: no decoding needed.
    if (const auto b = static_cast<unsigned char>(utf8[i]); b < 0x80) {
      out += static_cast<char>(map(b));
      ++i;
      continue;
    }
    const std::size_t start = i;
    const char32_t cp = decodeUtf8(utf8, i);
    if (cp == kInvalid) {
      out += utf8[start];
    } else {
      appendUtf8(out, map(cp));
    }
  }
  return out;
}

bool isValBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

int digitValue(char c, int base) {
  int d = -1;
  if (c >= '0' && c <= '9')
    d = c - '0';
  else if (c >= 'a' && c <= 'f')
    d = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    d = c - 'A' + 10;
  return d < base ? d : -1;
}

// The leading number of a text as BASIC reads it. `ignoreBlanks` drops blanks,
// tabs and line feeds wherever they stand (Val does); `end` is where reading stopped.
struct Scan {
  std::optional<double> value;
  std::size_t end = 0;
};

class NumberScanner {
 public:
  NumberScanner(std::string_view text, bool ignoreBlanks) : text_(text), ignoreBlanks_(ignoreBlanks) {}

  Scan scan() {
    if (peek() == '&') return scanRadix();
    return scanDecimal();
  }

 private:
  char peek() {
    if (ignoreBlanks_) {
      while (pos_ < text_.size() && isValBlank(text_[pos_])) ++pos_;
    }
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }

  Scan result(std::optional<double> value) { return {value, pos_}; }

  // "&H" and "&O": up to 0xFFFF a 16-bit value and up to 0xFFFFFFFF a 32-bit
  // one, both two's complement, as BASIC types such literals ("&HFFFF" is -1).
  Scan scanRadix() {
    const std::size_t start = pos_;
    ++pos_;
    const char kind = peek();
    const int base = (kind == 'H' || kind == 'h') ? 16 : (kind == 'O' || kind == 'o') ? 8 : 0;
    if (base == 0) {
      pos_ = start;
      return result(std::nullopt);
    }
    ++pos_;
    uint64_t value = 0;
    int digits = 0;
    for (int d; (d = digitValue(peek(), base)) >= 0; ++pos_, ++digits) {
      value = value * base + d;
      if (value > 0xFFFFFFFFu) return result(std::nullopt);  // BASIC's overflow
    }
    if (digits == 0) return result(std::nullopt);
    if (value <= 0xFFFF) return result(static_cast<double>(static_cast<int16_t>(value)));
    return result(static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(value))));
  }

  Scan scanDecimal() {
    std::string number;  // normalised for from_chars: digits, '.', 'e', sign
    bool negative = false;
    if (peek() == '+' || peek() == '-') {
      negative = peek() == '-';
      ++pos_;
    }
    int digits = 0;
    bool point = false;
    for (char c; (c = peek()) != '\0'; ++pos_) {
      if (c >= '0' && c <= '9') {
        number += c;
        ++digits;
      } else if (c == '.' && !point) {
        number += c;
        point = true;
      } else {
        break;
      }
    }
    if (digits == 0) return result(std::nullopt);
    const std::size_t mantissaEnd = pos_;
    const char e = peek();
    if (e == 'e' || e == 'E' || e == 'd' || e == 'D') {
      ++pos_;
      std::string exponent = "e";
      if (peek() == '+' || peek() == '-') {
        if (peek() == '-') exponent += '-';
        ++pos_;
      }
      bool any = false;
      for (char c; (c = peek()) >= '0' && c <= '9'; ++pos_) {
        exponent += c;
        any = true;
      }
      if (any) {
        number += exponent;
      } else {
        pos_ = mantissaEnd;  // "1E" is the number 1 followed by other text
      }
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) {
      // Underflow is zero; overflow is BASIC's overflow error.
      if (std::abs(value) >= 1.0) return result(std::nullopt);
      value = 0;
    } else if (ec != std::errc()) {
      return result(std::nullopt);
    }
    (void)ptr;
    return result(negative ? -value : value);
  }

  std::string_view text_;
  bool ignoreBlanks_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string fromCp1252(std::string_view bytes) {
  const std::size_t plain = asciiPrefix(bytes);
  std::string out(bytes.substr(0, plain));
  if (plain == bytes.size()) return out;
  out.reserve(bytes.size() + 8);
  for (const char c : bytes.substr(plain)) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      appendUtf8(out, b < 0xA0 ? kCp1252High[b - 0x80] : char32_t{b});
    }
  }
  return out;
}

std::string toCp1252(std::string_view utf8) {
  const std::size_t plain = asciiPrefix(utf8);
  std::string out(utf8.substr(0, plain));
  if (plain == utf8.size()) return out;
  for (std::size_t i = plain; i < utf8.size();) {
    // ASCII is the same in both.
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      out += utf8[i++];
      continue;
    }
    const char32_t cp = decodeUtf8(utf8, i);
    const int b = cp == kInvalid ? -1 : cp1252Byte(cp);
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

namespace {

// Valid UTF-8 throughout, with at least one character beyond ASCII.
bool isWideUtf8(std::string_view bytes) {
  const std::size_t plain = asciiPrefix(bytes);
  if (plain == bytes.size()) return false;
  for (std::size_t i = plain; i < bytes.size();)
    if (decodeUtf8(bytes, i) == kInvalid) return false;
  return true;
}

}  // namespace

bool fitsCp1252(std::string_view utf8) {
  for (std::size_t i = asciiPrefix(utf8); i < utf8.size();) {
    const char32_t cp = decodeUtf8(utf8, i);
    if (cp == kInvalid || cp1252Byte(cp) < 0) return false;
  }
  return true;
}

std::string toCodePage(std::string_view utf8) {
  if (!fitsCp1252(utf8)) return std::string(utf8);
  std::string bytes = toCp1252(utf8);
  return isWideUtf8(bytes) ? std::string(utf8) : bytes;
}

std::string fromCodePage(std::string_view bytes) { return isWideUtf8(bytes) ? std::string(bytes) : fromCp1252(bytes); }

std::u32string toCharacters(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t start = i;
    const char32_t cp = decodeUtf8(utf8, i);
    out += cp == kInvalid ? char32_t{static_cast<unsigned char>(utf8[start])} : cp;
  }
  return out;
}

std::vector<std::size_t> brokenBytes(std::string_view utf8) {
  std::vector<std::size_t> out;
  for (std::size_t i = asciiPrefix(utf8); i < utf8.size();) {
    const std::size_t start = i;
    if (decodeUtf8(utf8, i) == kInvalid) out.push_back(start);
  }
  return out;
}

std::string fromCharacters(std::u32string_view characters) {
  std::string out;
  out.reserve(characters.size());
  for (const char32_t c : characters) appendUtf8(out, c);
  return out;
}

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string toUpper(std::string_view utf8) { return mapLetters(utf8, upperOf, 'a', 'A'); }
std::string toLower(std::string_view utf8) { return mapLetters(utf8, lowerOf, 'A', 'a'); }

std::string foldCase(std::string_view utf8) {
  std::string out(utf8);
  const std::size_t ascii = asciiPrefix(utf8);
  for (std::size_t i = 0; i < ascii; ++i)
    if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] + 0x20);
  if (ascii == utf8.size()) return out;
  // The default folding, the same on every machine: no language's own rules
  // (a Turkish dotted capital I folds to i with a dot above, not to i).
  static UCaseMap* const folding = [] {
    UErrorCode error = U_ZERO_ERROR;
    return ucasemap_open("", U_FOLD_CASE_DEFAULT, &error);
  }();
  const std::string_view rest = utf8.substr(ascii);
  out.resize(ascii);
  // A folded letter takes at most three times its bytes (U+0390 is three letters).
  std::string folded(rest.size() * 3 + 4, '\0');
  UErrorCode error = U_ZERO_ERROR;
  const int32_t length = ucasemap_utf8FoldCase(folding, folded.data(), static_cast<int32_t>(folded.size()), rest.data(),
                                               static_cast<int32_t>(rest.size()), &error);
  if (U_FAILURE(error)) return out + std::string(rest);
  folded.resize(static_cast<std::size_t>(length));
  return out + folded;
}

int compareNoCase(std::string_view a, std::string_view b) {
  // Folded, "_" and the digits come before the letters, as Windows sorts
  // names. An ASCII byte folds alone, so a run of ASCII is compared in
  // place, without folded copies: names are compared on every pass of the
  // main loop.
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t i = 0;
  for (; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 0x80 || y >= 0x80) break;
    const unsigned char fx = x >= 'A' && x <= 'Z' ? x + 0x20 : x, fy = y >= 'A' && y <= 'Z' ? y + 0x20 : y;
    if (fx != fy) return fx < fy ? -1 : 1;
  }
  if (i == n) return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
  const int c = foldCase(a.substr(i)).compare(foldCase(b.substr(i)));
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  // Decided in place while both are ASCII, mostly at the first byte: the
  // main loop asks about key, scene and state names on every pass. Beyond
  // ASCII a folded letter may take more or fewer bytes ("ß" is "ss").
  const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 0x20 : c; };
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 0x80 || y >= 0x80) return compareNoCase(a.substr(i), b.substr(i)) == 0;
    if (fold(x) != fold(y)) return false;
  }
  return a.size() == b.size();
}

std::size_t findNoCase(std::string_view haystack, std::string_view needle, std::size_t from) {
  if (from > haystack.size()) return std::string::npos;
  if (asciiPrefix(haystack) < haystack.size() || asciiPrefix(needle) < needle.size())
    return toLower(haystack).find(toLower(needle), from);
  // Plain ASCII on both sides, the usual case, is searched in place.
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c; };
  const auto at = std::search(haystack.begin() + static_cast<std::ptrdiff_t>(from), haystack.end(), needle.begin(),
                              needle.end(), [&](char a, char b) { return fold(a) == fold(b); });
  return at == haystack.end() && !needle.empty() ? std::string::npos : static_cast<std::size_t>(at - haystack.begin());
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

double roundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  const double rounded = std::round(value);  // halves away from zero
  if (std::abs(value - std::trunc(value)) == 0.5) return 2.0 * std::round(value / 2.0);
  return rounded;
}

int32_t toInt32(double value) {
  if (std::isnan(value)) return 0;
  const double r = roundHalfEven(value);
  if (r <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (r >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

double val(std::string_view text) { return NumberScanner(text, true).scan().value.value_or(0.0); }

std::optional<double> parseNumber(std::string_view text) {
  const std::string body = trim(text);
  const Scan scan = NumberScanner(body, false).scan();
  if (!scan.value || scan.end != body.size()) return std::nullopt;
  return scan.value;
}

std::string numberToText(double value) {
  if (std::isnan(value)) return "-1.#IND";
  if (std::isinf(value)) return value > 0 ? "1.#INF" : "-1.#INF";
  if (value == 0) return "0";  // also -0
  // %.15G: 15 significant digits, no trailing zeros, exponent form below 1E-4
  // and from 1E+15 on ("1E+20", "1.5E-07").
  std::array<char, 64> buffer{};
  const auto [end, ec] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 15);
  if (ec != std::errc()) return "0";
  std::string out(buffer.data(), end);
  for (char& c : out) {
    if (c == 'e') c = 'E';
  }
  return out;
}

std::string zeroPadded(int64_t value, int width) {
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

std::string colourToText(uint32_t colorref) { return "&H" + hex(colorref & 0xFFFFFF, 6); }

std::optional<uint32_t> colourFromText(std::string_view text) {
  if (text.size() < 3 || text.size() > 10 || !startsWithNoCase(text, "&H")) return std::nullopt;
  uint32_t value = 0;
  for (const char c : text.substr(2)) {
    const int d = digitValue(c, 16);
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<uint32_t>(d);
  }
  return value;
}

std::string trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::vector<std::string> split(std::string_view text, std::string_view sep) {
  std::vector<std::string> items;
  if (text.empty()) return items;
  if (sep.empty()) return {std::string(text)};
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(sep, start)) != std::string_view::npos; start = at + sep.size()) {
    items.emplace_back(text.substr(start, at - start));
  }
  items.emplace_back(text.substr(start));
  return items;
}

namespace {

template <typename Find>
std::string replaceEach(std::string_view text, std::string_view from, std::string_view to, Find find) {
  if (from.empty()) return std::string(text);
  std::string out;
  std::size_t start = 0;
  for (std::size_t at; (at = find(start)) != std::string_view::npos; start = at + from.size()) {
    out.append(text.substr(start, at - start));
    out.append(to);
  }
  out.append(text.substr(start));
  return out;
}

}  // namespace

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  return replaceEach(text, from, to, [&](std::size_t start) { return text.find(from, start); });
}

std::string replaceAllNoCase(std::string_view text, std::string_view from, std::string_view to) {
  const std::string folded = toLower(text);
  const std::string foldedFrom = toLower(from);
  return replaceEach(text, from, to, [&](std::size_t start) { return folded.find(foldedFrom, start); });
}

std::string hex(uint32_t value, int minDigits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  do {
    out.insert(out.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  if (static_cast<int>(out.size()) < minDigits) out.insert(0, minDigits - out.size(), '0');
  return out;
}

}  // namespace plat::text
