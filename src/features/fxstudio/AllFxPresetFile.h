#pragma once
// The all-effects preset table (21 rows by 37 columns of texts) and the bytes
// of its file: the 777 texts column by column, the row running fastest, each
// a 16-bit little-endian length followed by its single-byte characters;
// nothing else, no header.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fxstudio {

constexpr int kAllFxRows = 21;
constexpr int kAllFxColumns = 37;
using AllFxTable = std::array<std::array<std::string, kAllFxColumns>, kAllFxRows>;  // [row][column]
// The longest file a table makes: every text as long as its length word says.
constexpr std::size_t kMostAllFxBytes = std::size_t(kAllFxRows) * kAllFxColumns * (2 + 0xFFFF);

std::string writeAllFxTable(const AllFxTable& table);
// None when the bytes are not exactly one whole table (short, garbled or with
// bytes left over); a length is never trusted beyond the bytes that remain.
std::optional<AllFxTable> readAllFxTable(std::string_view bytes);

}  // namespace fxstudio
