#pragma once
// File attributes as the program knows them from Windows, on the host: a name
// that starts with "." is hidden, a file without its owner's write permission
// is read-only; there are no system files.
#include <string_view>

bool isHiddenName(std::string_view name);
bool isReadOnlyFile(std::string_view winPath);
[[nodiscard]] bool setReadOnlyFile(std::string_view winPath, bool readOnly);
// SetFileAttributes(FILE_ATTRIBUTE_NORMAL): what can be cleared goes.
[[nodiscard]] bool clearFileAttributes(std::string_view winPath);
