#pragma once
// Path, file and colour helpers of the skin database, on Windows paths.
#include <cstdint>
#include <string>
#include <string_view>

namespace skin::tools {

// path1 with a "\" after it (an empty path1 becomes "\"), then path2 without
// one leading "\". No file access.
std::string addPaths(std::string_view path1, std::string_view path2);
// "\" appended when missing; every "\.." removed with the folder name before it.
std::string normalizePath(std::string_view path);
// A file (not a folder) exists; one trailing "\" is ignored; "" is no file.
bool checkFile(std::string_view path);
// The text after the last "\" (or "/"); the whole text when there is none.
std::string findFile(std::string_view path);
// 1-based position of the last occurrence, letters compared without case; 0 when none.
int32_t findLast(std::string_view text, std::string_view search);
// -1, 0 or 1: the first file's last-write time against the second's, to the
// whole second. A file that cannot be read (the first) or cannot be written
// (the second) counts as written at the very start of the file-time epoch.
int32_t compareFileTimes(std::string_view path1, std::string_view path2);
// The current local date and time to the second, as file-time ticks: the
// calendar fields are stored unchanged, so every file stamped with it compares equal.
int64_t localStampNow();
// Sets the file's times; a missing file is left alone.
bool setFileTimeTo(std::string_view path, int64_t ticks);
// Deletes the file (retrying for a while); true when it is gone.
bool waitKill(std::string_view path);
// The program's own folder, without a trailing "\".
std::string findAppPath();
// "&H" and at least six hex digits: an "&H" or "0x" prefix is dropped, the
// rest padded on the left with "0"; "" gives "&H000000".
std::string rgbHexen(std::string_view text);

}  // namespace skin::tools
