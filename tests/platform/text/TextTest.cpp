/*
 * Pins down the text functions with tables of inputs and expected results: code page conversion,
 * characters and broken bytes, line ends, case folding, numbers, colours and small string helpers.
 * The functions are called without any setup, so the tests share no state and their order does not
 * matter. Several tables set related functions against each other, such as reading a leading
 * number against needing the whole text to be one. Where a function takes or gives positions, they
 * are byte offsets into UTF-8.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/text/Text.h"

namespace {

namespace text = plat::text;
using Lines = std::vector<std::string>;

// The text holds the zero byte as well, so the conversions have to go by length and not stop at a
// terminator. The second loop repeats the check byte by byte, so that a failure names its byte.
TEST(Cp1252, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = text::fromCp1252(all);
  EXPECT_EQ(text::toCp1252(utf8), all);
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(text::toCp1252(text::fromCp1252(one)), one) << "byte " << b;
  }
}

TEST(Cp1252, BytesMapToTheirCharacters) {
  struct Case {
    unsigned char byte;
    const char* utf8;
  };
  const Case cases[] = {
      {0x41, "A"},      {0x80, "\u20AC"}, {0x81, "\u0081"},  // undefined: kept as C1
      {0x85, "\u2026"}, {0x8A, "\u0160"}, {0x8D, "\u008D"}, {0x8F, "\u008F"}, {0x90, "\u0090"},
      {0x93, "\u201C"}, {0x99, "\u2122"}, {0x9D, "\u009D"}, {0x9F, "\u0178"}, {0xA0, "\u00A0"},
      {0xB0, "\u00B0"}, {0xE4, "\u00E4"}, {0xFF, "\u00FF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::fromCp1252(std::string(1, static_cast<char>(c.byte))), c.utf8) << int(c.byte);
  }
  // A text of ASCII around such bytes keeps every byte in place.
  EXPECT_EQ(text::fromCp1252("Gr\xFC\xDF"
                             "e \x80 5"),
            "Gr\u00FC\u00DFe \u20AC 5");
  EXPECT_EQ(text::toCp1252("Gr\u00FC\u00DFe \u20AC 5"),
            "Gr\xFC\xDF"
            "e \x80 5");
}

// The count of question marks tells the two kinds of trouble apart: a whole character without a
// place gives one, however many bytes it has, as the four-byte emoji does, while bytes that form
// no character give one each, as the three of the surrogate do.
TEST(Cp1252, WhatTheCodePageCannotHoldBecomesAQuestionMark) {
  struct Case {
    const char* utf8;
    const char* bytes;
  };
  const Case cases[] = {
      {"a\u4E2Db", "a?b"},      // not in the code page
      {"\u0080", "?"},          // C1 character that 0x80 does not stand for
      {"x\xFFy", "x?y"},        // invalid byte
      {"\xC3", "?"},            // cut-off sequence
      {"\xC3(", "?("},          // broken sequence: one '?' per bad byte, then go on
      {"\xC0\xB0", "??"},       // overlong encoding
      {"\xED\xA0\x80", "???"},  // surrogate
      {"\U0001F600!", "?!"},
  };
  for (const auto& c : cases) EXPECT_EQ(text::toCp1252(c.utf8), c.bytes) << c.utf8;
}

// The system code page: what Windows-1252 holds is written as it always
// was, anything else in UTF-8; files of either kind read back whole.
TEST(CodePage, TextsThatWindows1252HoldsKeepTheirBytesAndOthersGoInUtf8) {
  struct Case {
    const char* what;
    const char* utf8;
    // Either the Windows-1252 bytes or the unchanged UTF-8. The choice is made for the whole text:
    // one Cyrillic letter puts the Latin-1 letter beside it in UTF-8 too.
    const char* bytes;
  };
  const Case cases[] = {
      {"ASCII", "C:\\Mix\\a.wav", "C:\\Mix\\a.wav"},
      {"Latin-1 as before", "T\u00F4ne \u20AC", "T\xF4ne \x80"},
      {"Japanese", "Japanese \u65E5\u672C.wav", "Japanese \u65E5\u672C.wav"},
      {"Greek and an emoji", "\u0395\u03BB \U0001F941", "\u0395\u03BB \U0001F941"},
      {"Latin-1 beside Cyrillic goes whole", "\u00E9 \u0416", "\u00E9 \u0416"},
      // Its Windows-1252 bytes C3 A9 would read as UTF-8 "\u00E9".
      {"Windows-1252 that reads as UTF-8", "\u00C3\u00A9", "\u00C3\u00A9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::toCodePage(c.utf8), c.bytes) << c.what;
    // Reading back gets no hint which form was written. That works since text whose Windows-1252
    // bytes would pass for UTF-8 is written as UTF-8 in the first place.
    EXPECT_EQ(text::fromCodePage(text::toCodePage(c.utf8)), c.utf8) << c.what;
  }
  // Bytes written before: Windows-1252, also where a byte could start UTF-8.
  EXPECT_EQ(text::fromCodePage("Caf\xE9 \xC3("), "Caf\u00E9 \u00C3(");
  // A lone C3 is an unfinished UTF-8 sequence, so the text is read as Windows-1252.
  EXPECT_EQ(text::fromCodePage("\xC3"), "\u00C3");
}

TEST(Characters, APositionCountsCharactersOfAnyScript) {
  const std::u32string chars = text::toCharacters("a\u00E9\u65E5\U0001F941");
  EXPECT_EQ(chars, (std::u32string{U'a', 0xE9, 0x65E5, 0x1F941}));
  EXPECT_EQ(text::fromCharacters(chars), "a\u00E9\u65E5\U0001F941");
  // A stray byte stands for itself.
  EXPECT_EQ(text::toCharacters("x\xE9"), (std::u32string{U'x', 0xE9}));
}

TEST(Characters, BrokenBytesAreThoseOfNoWholeCharacter) {
  const struct {
    const char* what;
    std::string text;
    // Byte offsets in rising order. Each byte of a broken sequence is listed by itself, so the
    // three-byte letter cut to two after "ab" gives 2 and 3.
    std::vector<std::size_t> broken;
  } cases[] = {
      {"whole text of every length of letter", "a\u00E9\u65E5\U0001F941", {}},
      {"a letter of three bytes cut to two", "ab\xE6\x97 (2)", {2, 3}},
      {"a letter of four bytes cut to one at the end", "ab\xF0", {2}},
      {"a Latin-1 byte", "caf\xE9.wav", {3}},
      {"a byte that only continues a letter",
       "a\x9F"
       "b",
       {1}},
      {"a letter written too long", "\xC0\xAF", {0, 1}},
      {"half of a surrogate pair", "\xED\xA0\x80", {0, 1, 2}},
      {"beyond the last character", "\xF4\x90\x80\x80", {0, 1, 2, 3}},
  };
  for (const auto& c : cases) EXPECT_EQ(text::brokenBytes(c.text), c.broken) << c.what;
}

// A line end closes a line and does not open another, so "a\r\nb\r\n" has two lines, "\r\n" has
// one empty line and an empty text has none. split() further down differs: a separator at the end
// does yield a last empty item.
TEST(Lines, EndAtCrLfLoneCrAndLoneLf) {
  struct Case {
    const char* text;
    Lines lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\nc", {"a", "b", "c"}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR is two line ends
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"\r\n", {""}},
      {"\n\n", {"", ""}},
      {"a\r", {"a"}},
      {"last line without end", {"last line without end"}},
  };
  for (const auto& c : cases) EXPECT_EQ(text::splitLines(c.text), c.lines) << c.text;
}

TEST(Case, UpperAndLowerCoverLatin1Letters) {
  struct Case {
    const char* text;
    const char* upper;
    const char* lower;
  };
  const Case cases[] = {
      {"Abc-1_z", "ABC-1_Z", "abc-1_z"},
      {"\u00E4\u00F6\u00FC\u00C4", "\u00C4\u00D6\u00DC\u00C4", "\u00E4\u00F6\u00FC\u00E4"},
      {"\u00DF", "\u00DF", "\u00DF"},                    // sharp s has no capital here
      {"\u00D7\u00F7", "\u00D7\u00F7", "\u00D7\u00F7"},  // multiplication and division signs
      {"\u00FF\u0161\u0153\u017E", "\u0178\u0160\u0152\u017D", "\u00FF\u0161\u0153\u017E"},
      {"\u00B5\u20AC", "\u00B5\u20AC", "\u00B5\u20AC"},
      {"a\xFF", "A\xFF", "a\xFF"},  // invalid bytes stay
      // ASCII runs before and after a wider letter; the neighbours of the letter ranges
      {"@[`{Az\u00E4bY", "@[`{AZ\u00C4BY", "@[`{az\u00E4by"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::toUpper(c.text), c.upper) << c.text;
    EXPECT_EQ(text::toLower(c.text), c.lower) << c.text;
  }
}

TEST(Case, CompareAndSearchIgnoreCase) {
  struct Compare {
    const char* a;
    const char* b;
    // The sign is exactly -1, 0 or 1. Folding goes to small letters, which decides the order of
    // the characters between the two alphabets: "[" is 0x5B, below "a" at 0x61 but above "A" at
    // 0x41.
    int result;
  };
  const Compare compares[] = {
      {"abc", "ABC", 0},
      {"\u00C4rger", "\u00E4RGER", 0},
      {"a", "b", -1},
      {"B", "a", 1},
      {"ab", "a", 1},
      {"_x", "a", -1},  // "_" sorts before letters
      {"", "", 0},
      {"", "a", -1},
      {"[", "A", -1},  // compared folded: "[" stands between the capitals and the small letters
      // ASCII before, at and after a wider letter or an invalid byte
      {"ab\u00C4", "AB\u00E4", 0},
      {"x\u00C4a", "X\u00E4B", -1},
      {"a\u00E4", "A{", 1},
      {"Z", "\u00E4", -1},
      {"a\xFF", "A\xFF", 0},
      {"AB", "ab\u00E4", -1},
      // wider letters that share their first byte
      {"x\u00C4", "X\u00C5", -1},
      {"\u00C5b", "\u00E5B", 0},
  };
  for (const auto& c : compares) {
    EXPECT_EQ(text::compareNoCase(c.a, c.b), c.result) << c.a << " / " << c.b;
    // Equality has to agree with the comparison for each pair, also around wide letters and
    // invalid bytes.
    EXPECT_EQ(text::equalsNoCase(c.a, c.b), c.result == 0) << c.a << " / " << c.b;
  }

  struct Find {
    const char* haystack;
    const char* needle;
    // A start equal to the length is valid and finds an empty needle there; a start past the end
    // finds nothing.
    std::size_t from;
    // A byte offset: in the second case two letters of two bytes each stand before the x, and the
    // match starts with the second letter, at 2.
    std::size_t at;
  };
  const Find finds[] = {
      {"Hello World", "WORLD", 0, 6},
      {"\u00C4\u00E4x\u00C4", "\u00E4X", 0, 2},  // byte offsets
      {"abcABC", "abc", 1, 3},
      {"abc", "", 0, 0},
      {"abc", "d", 0, std::string::npos},
      {"abc", "a", 4, std::string::npos},
      {"abc", "", 3, 3},
      {"x[Y{", "[y{", 0, 1},
      {"x{", "[", 0, std::string::npos},  // only letters fold
      {"abcab", "BCÄ", 0, std::string::npos},
  };
  for (const auto& f : finds) EXPECT_EQ(text::findNoCase(f.haystack, f.needle, f.from), f.at) << f.haystack;

  EXPECT_TRUE(text::startsWithNoCase("&hFF", "&H"));
  EXPECT_FALSE(text::startsWithNoCase("&", "&H"));
  EXPECT_TRUE(text::endsWithNoCase("Song.MIX", ".mix"));
  EXPECT_FALSE(text::endsWithNoCase("mix", ".mix"));
}

// A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Adding 0.5 and cutting off
// would fail for 4503599627370497, which is 2^52 + 1: the sum has no room for the half and comes
// out one too high.
TEST(Numbers, RoundingTakesHalvesToEven) {
  struct Case {
    double value;
    double rounded;
  };
  const Case cases[] = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {3.5, 4},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {2.4, 2},
      {2.6, 3},
      {-2.6, -3},
      {0, 0},
      {1e300, 1e300},
      {4503599627370497.0, 4503599627370497.0},  // beyond the fraction bits: already whole
  };
  for (const auto& c : cases) EXPECT_EQ(text::roundHalfEven(c.value), c.rounded) << c.value;

  struct IntCase {
    double value;
    int32_t result;
  };
  // Values are rounded as above and then held to the 32-bit range, as a plain cast of a double
  // outside it is undefined. NaN has no nearest value and becomes 0.
  const IntCase ints[] = {
      {2.5, 2},
      {-3.5, -4},
      {2147483647.4, 2147483647},
      {1e12, 2147483647},
      {-1e12, -2147483647 - 1},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), 2147483647},
  };
  for (const auto& c : ints) EXPECT_EQ(text::toInt32(c.value), c.result) << c.value;
}

// Reads as far as a number goes and gives 0 where there is none, so failure and a real zero look
// alike. Blanks are skipped even between digits, hence 123 for "1 2 3". Hex values are signed by
// size: &HFFFF is -1 as 16 bits, &H10000 needs more and stays 65536, and &HFFFFFFFF is -1 as 32
// bits. What is too large, such as 1E400 or nine hex digits, gives 0.
TEST(Numbers, ValReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 0},
      {"12abc", 12},
      {"  \t\n12", 12},
      {"1 2 3", 123},
      {"1,5", 1},
      {"1.5", 1.5},
      {".5", 0.5},
      {"-.5", -0.5},
      {"+4", 4},
      {"- 4", -4},
      {"1.2.3", 1.2},
      {"-3.5e2", -350},
      {"1D3", 1000},
      {"2E-2x", 0.02},
      {"1E", 1},
      {"1e+", 1},
      {"7px", 7},
      {"-", 0},
      {".", 0},
      {"&HFF", 255},
      {"&hff", 255},
      {"&HFFFF", -1},
      {"&H8000", -32768},
      {"&H10000", 65536},
      {"&HFFFFFFFF", -1},
      {"&H00FFFFFF", 16777215},
      {"&O17", 15},
      {"&H", 0},
      {"&X1", 0},
      {"&H1FFFFFFFF", 0},
      {"1E400", 0},
      {"1E-400", 0},
      {"\r5", 0},  // carriage return is not skipped
  };
  for (const auto& c : cases) EXPECT_EQ(text::val(c.text), c.value) << '"' << c.text << '"';
}

// Unlike val(), this tells "no number" from zero by an empty optional. Blanks around the number
// are allowed but not inside it, so "1 2" fails here where val() would read 12.
TEST(Numbers, ParseNumberNeedsTheWholeText) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {" 12 ", 12.0},        {"-0.25", -0.25},      {"1e3", 1000.0},       {"&H10", 16.0},
      {"12a", std::nullopt}, {"", std::nullopt},    {"  ", std::nullopt},  {".", std::nullopt},
      {"1 2", std::nullopt}, {"1,5", std::nullopt}, {"abc", std::nullopt}, {"3.", 3.0},
  };
  for (const auto& c : cases) EXPECT_EQ(text::parseNumber(c.text), c.value) << '"' << c.text << '"';
}

// Fifteen significant digits are written, which turns 0.1 + 0.2 into "0.3". The exponent form
// starts where a whole number would need a sixteenth digit, at 1E+15, and below 0.0001; its
// exponent has at least two digits.
TEST(Numbers, TextAsBasicWritesIt) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {3, "3"},
      {-3, "-3"},
      {100, "100"},
      {0.5, "0.5"},
      {-0.5, "-0.5"},
      {2.25, "2.25"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3.0, "0.333333333333333"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E+15"},
      {1e20, "1E+20"},
      {-1.5e100, "-1.5E+100"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {1.5e-7, "1.5E-07"},
  };
  for (const auto& c : cases) EXPECT_EQ(text::numberToText(c.value), c.text) << c.value;

  EXPECT_EQ(text::zeroPadded(7, 3), "007");
  // The width counts digits and not the sign.
  EXPECT_EQ(text::zeroPadded(-7, 3), "-007");
  EXPECT_EQ(text::zeroPadded(1234, 2), "1234");
  EXPECT_EQ(text::zeroPadded(0, 0), "0");
  // The smallest value has no positive counterpart in 64 bits, so its digits cannot be had by
  // simply negating it.
  EXPECT_EQ(text::zeroPadded(std::numeric_limits<int64_t>::min(), 1), "-9223372036854775808");
}

// Blue is the highest of the three bytes and red the lowest. Writing drops a fourth byte, while
// reading keeps it: &HFFFFFFFF comes back whole. Reading takes one to eight hex digits after the
// prefix and nothing else, not even a trailing blank, and the value stays unsigned where val()
// makes &H8000 negative.
TEST(Colours, HexTextsInBlueGreenRedOrder) {
  EXPECT_EQ(text::colourToText(0x0000FF), "&H0000FF");  // red
  EXPECT_EQ(text::colourToText(0xFF0000), "&HFF0000");  // blue
  EXPECT_EQ(text::colourToText(0), "&H000000");
  EXPECT_EQ(text::colourToText(0x12D7C88A), "&HD7C88A");  // only the colour bytes

  struct Case {
    const char* text;
    std::optional<uint32_t> value;
  };
  const Case cases[] = {
      {"&HD7C88A", 0xD7C88Au}, {"&Hd4d4d4", 0xD4D4D4u},     {"&h1", 1u},
      {"&H8080", 0x8080u},     {"&HFFFFFFFF", 0xFFFFFFFFu}, {"&H", std::nullopt},
      {"&HXYZ", std::nullopt}, {"FF0000", std::nullopt},    {"&H123456789", std::nullopt},
      {"&H12 ", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(text::colourFromText(c.text), c.value) << c.text;
}

TEST(Texts, TrimSplitReplaceHex) {
  EXPECT_EQ(text::trim(" \t a b \t"), "a b");
  EXPECT_EQ(text::trim("\t\t"), "");

  struct SplitCase {
    const char* text;
    const char* sep;
    Lines items;
  };
  // An empty text gives no items, but a lone separator gives two empty ones. An empty separator
  // cannot cut anything, so the text stays whole.
  const SplitCase splits[] = {
      {"", ",", {}},
      {"a", ",", {"a"}},
      {"a,,b", ",", {"a", "", "b"}},
      {",", ",", {"", ""}},
      {"a||b||", "||", {"a", "b", ""}},
      {"a,b", "", {"a,b"}},
  };
  for (const auto& c : splits) EXPECT_EQ(text::split(c.text, c.sep), c.items) << c.text;

  // Replaced text is not searched again; otherwise this call would find new matches without end.
  EXPECT_EQ(text::replaceAll("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(text::replaceAll("a.b.c", ".", ""), "abc");
  // An empty search text would match everywhere, so it leaves the text as it is.
  EXPECT_EQ(text::replaceAll("abc", "", "x"), "abc");
  EXPECT_EQ(text::replaceAllNoCase("Mix MIX mix", "mix", "Song"), "Song Song Song");
  EXPECT_EQ(text::replaceAllNoCase("\u00C4x\u00E4", "\u00E4", "a"), "axa");

  EXPECT_EQ(text::hex(0), "0");
  EXPECT_EQ(text::hex(255), "FF");
  EXPECT_EQ(text::hex(0xABC, 6), "000ABC");
  // The width is a minimum: shorter values get zeros in front, longer ones are not cut.
  EXPECT_EQ(text::hex(0xFFFFFFFFu, 2), "FFFFFFFF");
}

}  // namespace
