#include "foundation/FileAttributes.h"

#include <filesystem>

#include "platform/files/Files.h"

namespace fs = std::filesystem;

bool isHiddenName(std::string_view name) { return !name.empty() && name.front() == '.' && name != "." && name != ".."; }

bool isReadOnlyFile(std::string_view winPath) {
  std::error_code ec;
  const fs::file_status st = fs::status(plat::files::toHost(winPath), ec);
  return !ec && fs::is_regular_file(st) && (st.permissions() & fs::perms::owner_write) == fs::perms::none;
}

bool setReadOnlyFile(std::string_view winPath, bool readOnly) {
  const fs::path host = plat::files::toHost(winPath);
  std::error_code ec;
  if (!fs::is_regular_file(host, ec)) return false;
  const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  fs::permissions(host, readOnly ? write : fs::perms::owner_write,
                  readOnly ? fs::perm_options::remove : fs::perm_options::add, ec);
  return !ec;
}

bool clearFileAttributes(std::string_view winPath) { return setReadOnlyFile(winPath, false); }
