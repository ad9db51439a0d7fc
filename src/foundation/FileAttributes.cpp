/*
 * Takes hidden from a name's leading dot and read-only from the platform's file status; clearing
 * attributes only lifts read-only.
 */
#include "foundation/FileAttributes.h"

#include "platform/files/Files.h"

bool isHiddenName(std::string_view name) { return !name.empty() && name.front() == '.' && name != "." && name != ".."; }

bool isReadOnlyFile(std::string_view winPath) {
  const plat::files::FileStatus status = plat::files::fileStatus(winPath);
  // A path that is no file never counts as read-only.
  return status.file && status.readOnly;
}

bool setReadOnlyFile(std::string_view winPath, bool readOnly) { return plat::files::setReadOnly(winPath, readOnly); }

bool clearFileAttributes(std::string_view winPath) { return setReadOnlyFile(winPath, false); }
