#pragma once
// The two record caches beside the skin XML files, as bytes. Little-endian, no
// padding: the version triple, then the application cache holds the
// application record, the scene table's upper position and scenes 0..U; the
// element cache holds B and element records 0..B, then M and bitmap records
// 0..M. Fields go in declared order: a text as a 2-byte length and its
// Windows-1252 bytes, numbers as 4 bytes, lists with their dimension count,
// element counts and lower bounds.
#include <string>
#include <string_view>
#include <vector>

#include "skin/database/DataBaseMaster.h"
#include "skin/database/SkinRecords.h"

namespace skin::cache {

// False, with `out` left empty, when a text is too long for its 2-byte length.
// Tables are written from position 0; an empty table as one empty record.
bool encodeApplication(const ProgramVersionNumbers& version, const SkinApplicationRecord& application,
                       const std::vector<SkinSceneRecord>& scenes, std::string& out);
bool encodeElements(const ProgramVersionNumbers& version, const std::vector<SkinButtonRecord>& buttons,
                    const std::vector<SkinBitmapRecord>& bitmaps, std::string& out);

// True only for one whole cache of this program version: every count is
// checked against the bytes left and nothing may follow the last record. The
// out arguments are changed only on success.
bool decodeApplication(std::string_view bytes, const ProgramVersionNumbers& version, SkinApplicationRecord& application,
                       std::vector<SkinSceneRecord>& scenes);
bool decodeElements(std::string_view bytes, const ProgramVersionNumbers& version,
                    std::vector<SkinButtonRecord>& buttons, std::vector<SkinBitmapRecord>& bitmaps);

}  // namespace skin::cache
