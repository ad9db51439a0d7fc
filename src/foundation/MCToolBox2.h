#pragma once
// The framework tool box: path, file, file-time, text and collection routines
// shared by the skin framework and the application. It holds no state of its
// own; the application path and the Windows version come from the system
// facts it was made with, or from the platform's.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/SystemTime.h"

struct SystemFacts;

class MCToolBox2 {
 public:
  MCToolBox2() = default;
  // The facts must outlive the tool box.
  explicit MCToolBox2(const SystemFacts& facts) : facts_(&facts) {}

  // True when the collection already holds an item under the key. Works on
  // any keyed collection with contains(key) (KeyedCollection and its kin).
  template <class Collection>
  bool IsKey2(const Collection& collection, std::string key) const {
    return IsKey(collection, key);
  }
  template <class Collection>
  bool IsKey(const Collection& collection, std::string_view key) const {
    return collection.contains(key);
  }

  // A trailing "\" added and every "\.." step resolved.
  std::string NormalizePath(std::string_view path) const;
  // The two joined with exactly one "\" at the seam.
  std::string AddPaths(std::string_view first, std::string_view second) const;
  // "&H" and the colour's digits, padded to at least six.
  std::string RGBHexen(std::string_view colour) const;

  // A file that is neither hidden nor a folder exists at the path.
  bool CheckFile(std::string_view path) const;
  // A folder, or any entry of that name, exists.
  bool CheckDir(std::string_view path) const;
  // 1-based (byte) position of the last occurrence, overlapping ones counted; 0 when none.
  int32_t FindLast(std::string_view text, std::string_view find) const;

  // Sets the file's three times to the calendar fields as they stand;
  // milliseconds outside 0..999 become 0, in the caller's variable too.
  void SetFileTimeTo(std::string_view path, const SystemTime& dateTime, int32_t& milliseconds) const;
  // 1, 0 or -1 as the first file's last-write time is later, the same to the
  // second, or earlier; a file that cannot be opened counts as 1601-01-01.
  int32_t CompareFileTimes(std::string_view firstPath, std::string_view secondPath) const;
  // Copies the source's times to the target; always 1.
  int32_t SetFileTimeEqual(std::string_view sourcePath, std::string_view targetPath) const;

  // Deletes the file (read-only or hidden ones too), retrying for up to 800 ms;
  // true once no file is left at the path.
  [[nodiscard]] bool WaitKill(std::string_view path) const;
  // WaitKill of a working file of the program's own, which its next use writes
  // whole over one that stays: one that cannot go costs only room.
  void KillWorkingFile(std::string_view path) const;
  // The program's folder without a trailing "\".
  std::string FindAppPath() const;

  // Removes every item; gives how many there were.
  template <class Collection>
  int32_t DeleteCollection(Collection& collection) const {
    const int32_t removed = collection.count();
    collection.clear();
    return removed;
  }

  // The file-name part (after the last "\" or "/"), and the folder part with its separator.
  std::string FindFile(std::string_view path) const;
  std::string FindPath(std::string_view path) const;

  // Adds the name of every file the pattern finds (hidden ones included,
  // folders not) to the collection, without keys.
  template <class Collection>
  void FileScan(std::string_view pattern, Collection& collection) const {
    for (std::string& name : FileScanNames(pattern)) collection.add(std::move(name));
  }
  std::vector<std::string> FileScanNames(std::string_view pattern) const;

  // The Windows version word: "winnt", "win2000", "winxp", "win95", "win98",
  // "winme" or "unknown" and the major version in two hex digits.
  std::string GetWindowsVersion() const;
  static std::string WindowsVersionWord(uint32_t version);

 private:
  const SystemFacts* facts_ = nullptr;  // nullptr: the platform's
};
