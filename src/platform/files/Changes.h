#pragma once
// What this process changed on disk through the one writer, for the
// program's own check that a person's files change only when they said so:
// every file made, replaced, renamed (both its names), removed or given a new
// time or attribute since the last look, by host path, beside the paths a
// door was told a person confirmed writing (their save, export or import).
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace plat::files {

// The person said `winPath` may be written: a save, export or import of
// exactly that file. Its own spelling and the file a link there names both count.
void confirmChange(std::string_view winPath);

struct Changes {
  // Each file changed, with what happened to it ("written", "removed").
  std::map<std::filesystem::path, std::string> changed;
  // By key: lower-case, as a name of another case names the same file to the program.
  std::set<std::string> confirmed;
  // By key: the files a FileWriter is writing now, opened and not yet
  // committed or abandoned (a decoding or a save under its progress window).
  std::set<std::string> writing;
  static std::string key(const std::filesystem::path& host);
};
// Changes are recorded only while someone looks at them (the program's
// check of each step): nobody takes them in ordinary use, and the record
// would grow by every file written for as long as the program runs. Off,
// what was recorded is forgotten.
void recordChanges(bool on);
// What changed and was confirmed since the last look; both are forgotten.
Changes takeChanges();

}  // namespace plat::files
