#pragma once
// The bytes of a mix file. All integers little-endian and signed; L5, L6, L7
// the byte lengths of the texts of settings groups 5, 6 and 7:
//     0   2   version code, written as 9668
//     2   4   offset of the engine part: 548 + L5 + L6 + L7
//     6  10   zero
//    16 500   header area: author, 0, 1, "s", 1, title, 0, then zero bytes
//   516   4   L5, then 4 zero bytes, then the text of group 5
//             L6, 4 zero bytes, group 6; L7, 4 zero bytes, group 7
//    ..   8   N = size of the engine part - 1 (its high 4 bytes zero below 4 GiB)
//    ..       the engine part, N + 1 bytes, to the end of the file
// Texts are code-page bytes without terminator.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace mixfile {

constexpr int16_t kWrittenCode = 9668;
constexpr std::size_t kHeaderAt = 16;
constexpr std::size_t kHeaderArea = 500;
constexpr std::size_t kFirstGroupAt = 516;
constexpr std::size_t kFixedBytes = 548;  // everything but the three texts and the engine part

// The label of a version code ("Morvel Quelbo4" for the own format, "first-generation format 1" ...;
// "-" for any other).
std::string versionLabel(int32_t code);
bool isOwnFormat(int32_t code);

// The header text of an author and a title (code-page bytes); a pair too long
// for the header area is shortened, the longer of the two first.
std::string headerText(std::string_view author, std::string_view title);
// Author and title as the header area gives them (code-page bytes): the
// author "-" when the area has no zero byte, the title "-" when it has no
// marker. A title without a zero byte behind it runs to the end of the area.
std::string authorOf(std::string_view area);
std::string titleOf(std::string_view area);

struct Parts {
  int16_t code = kWrittenCode;
  std::string header;                 // the header text, at most 500 bytes
  std::array<std::string, 3> groups;  // groups 5, 6, 7
  std::string engine;                 // at least one byte
};

std::string compose(const Parts& parts);
// Everything in front of an engine part of that size, its length field included.
std::string head(const Parts& parts, std::size_t engineSize);
// False (and `out` untouched) unless the file is of the own format and every
// length it holds stays inside it.
bool parse(std::string_view file, Parts& out);

// Where the engine's part lies in a file.
struct EnginePart {
  uint64_t at = 0;
  uint64_t size = 0;
  // The file ends inside it (cut short): `size` is what the file has of it.
  bool cut = false;
};
// `count` bytes of the file at `at`; fewer when they cannot be read.
using ReadBytes = std::function<std::string(uint64_t at, std::size_t count)>;
// As parse, for a file of `fileSize` bytes read through `read` a field at a
// time: everything but the engine's part is taken (out.engine stays empty),
// and that part is only found, so a long one is never read here. A file
// that ends inside the engine's part is taken as far as it goes (`cut`).
bool parseFront(uint64_t fileSize, const ReadBytes& read, Parts& out, EnginePart& engine);

}  // namespace mixfile
