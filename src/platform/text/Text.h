#pragma once
// Texts: UTF-8 inside the program, Windows-1252 at the file boundary, and the
// BASIC-style conversions the program's code relies on.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::text {

// Windows-1252 bytes to UTF-8 and back. Every one of the 256 bytes round-trips
// (the five bytes Windows-1252 leaves undefined map to U+0081, U+008D, ...).
// A character Windows-1252 cannot hold becomes '?'.
std::string fromCp1252(std::string_view bytes);
std::string toCp1252(std::string_view utf8);

// The system code page, in which the program's own files and the texts it
// hands to the engine and the libraries are written. A text Windows-1252 can
// hold is written in it, byte for byte as it always was; any other text (a
// name in Japanese, Greek, with an emoji) is written in UTF-8, so that no
// letter is lost. Reading takes bytes that form valid UTF-8 with at least one
// character beyond ASCII as UTF-8, and any others as Windows-1252: files
// written before in Windows-1252 read unchanged. A Windows-1252 text whose
// bytes would read as UTF-8 ("\xC3\xA9" is "Ã©") is written in UTF-8 too.
std::string toCodePage(std::string_view utf8);
std::string fromCodePage(std::string_view bytes);
// True when Windows-1252 holds every character of the text.
bool fitsCp1252(std::string_view utf8);

// Characters one by one (code points): a position in a text of them counts
// characters. A broken UTF-8 byte stands for itself as a Latin-1 character.
std::u32string toCharacters(std::string_view utf8);
std::string fromCharacters(std::u32string_view characters);
// Where the text is no whole character, read from its start: each byte of a
// character cut short, a byte that only continues one, and a byte UTF-8
// never uses, by their offsets. Empty for whole text.
std::vector<std::size_t> brokenBytes(std::string_view utf8);

// Lines end at CR LF, at a lone CR or at a lone LF. A final line without an
// end is a line; a text ending in a line end has no empty last line.
std::vector<std::string> splitLines(std::string_view text);

// Capitals and small letters of ASCII and Latin-1, as the program shows texts
// in capitals; findNoCase and replaceAllNoCase search so.
std::string toUpper(std::string_view utf8);
std::string toLower(std::string_view utf8);
// As the Unicode case folding compares them, in every script (Folding.h).
int compareNoCase(std::string_view a, std::string_view b);  // <0, 0, >0
bool equalsNoCase(std::string_view a, std::string_view b);
// Byte offset of the first match at or after `from`, or std::string::npos.
std::size_t findNoCase(std::string_view haystack, std::string_view needle, std::size_t from = 0);
bool startsWithNoCase(std::string_view text, std::string_view prefix);
bool endsWithNoCase(std::string_view text, std::string_view suffix);

// Banker's rounding, as BASIC's CInt/CLng and Round do.
double roundHalfEven(double value);
int32_t toInt32(double value);  // rounds half to even, saturates

// BASIC Val: the leading number of a text, 0 when there is none. Blanks, tabs
// and line feeds are ignored wherever they stand ("1 2" is 12); reading stops at
// the first other character ("1,5" is 1). Exponents with "E" or "D". "&H" and
// "&O" read as BASIC types them: up to &HFFFF a 16-bit value ("&HFFFF" is -1),
// then 32-bit; colour texts go through colourFromText instead.
double val(std::string_view text);
// The whole text (blanks around it allowed) is a number; nullopt otherwise.
std::optional<double> parseNumber(std::string_view text);

// Number to text as BASIC writes it: "-" sign, "." point, no trailing ".0",
// up to 15 significant digits ("0.5", "-3", "1E+20").
std::string numberToText(double value);
// Integer with at least `width` digits, zero-padded ("007").
std::string zeroPadded(int64_t value, int width);

// Colour texts "&H" + six hex digits, blue, green, red (the value of a
// COLORREF 0x00BBGGRR written in hex).
std::string colourToText(uint32_t colorref);
// Accepts "&H" with 1..8 hex digits (case-insensitive); nullopt otherwise.
std::optional<uint32_t> colourFromText(std::string_view text);

// Blanks and tabs removed from both ends.
std::string trim(std::string_view text);
// As BASIC's Split: an empty text gives no items; an empty separator gives the
// whole text as the one item; adjacent separators give empty items.
std::vector<std::string> split(std::string_view text, std::string_view sep);
// Every occurrence, left to right, not rescanning what was put in. An empty
// `from` leaves the text as it is.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
std::string replaceAllNoCase(std::string_view text, std::string_view from, std::string_view to);
// Upper-case hex digits, zero-padded to at least `minDigits` (BASIC's Hex$ when 0 or 1).
std::string hex(uint32_t value, int minDigits = 1);

}  // namespace plat::text
