#pragma once
// The files layer's own view of paths (not for callers outside it): a
// Windows path taken apart and found on the host, case and all, through the
// listings it remembers; the files HeldFile keeps in memory; and what a
// host folder lets the program change.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::files {

// A Windows path taken apart: drive letter, the resolved components, and
// whether it was written with a closing "\".
struct WinPath {
  char drive = 'C';
  std::vector<std::string> parts;
  bool trailing = false;
};

WinPath parse(std::string_view winPath);
std::string format(const WinPath& p);

bool isAsciiLetter(char c);
char upperAscii(char c);

// The host folder that stands for `drive` under `rootFolder`.
std::filesystem::path driveFolder(const std::filesystem::path& rootFolder, char drive);
// The host path of a Windows path under the current root.
std::filesystem::path hostHere(const WinPath& p);

// The entry of `dir` called `name`: the exact name when it exists, else the
// first in byte order that differs only in case. Listings are remembered;
// the program's own changes forget them (forgetListings), and a name not
// found lists the folder again unless its stamp shows that nothing was
// added since (by another program or a person).
std::optional<std::string> matchComponent(const std::filesystem::path& dir, const std::string& name);
// The program changed `host` (made, removed or renamed it): what its folder
// and, for a folder, everything below held is listed again when next needed.
void forgetListings(const std::filesystem::path& host);

bool isFile(const std::filesystem::path& host);
bool isFolder(const std::filesystem::path& host);
// The bytes of a HeldFile of that name; nullptr when none is held.
std::shared_ptr<const std::string> heldBytes(std::string_view winPath);

// A folder its owner may not write into takes no change of what it holds:
// no file made, renamed into or removed, no folder made or removed. The
// superuser's changes would otherwise pass, where a person's fail.
bool takesNoChange(const std::filesystem::path& folder);
// The file a save of `host` writes: where `host` is a link (to a synced
// folder, say), the file it names, so the link stays a link; a link that
// leads round in a circle stays as it is, and the rename replaces it.
std::filesystem::path linkedFile(std::filesystem::path host);
// The permissions of the file a new one is about to replace (a private
// file stays private); nothing when there is none.
std::optional<mode_t> earlierMode(const std::filesystem::path& host);

constexpr std::string_view kTemp = "C:\\WINDOWS\\TEMP\\";
// A path below the temporary folder, kTemp.
bool inTemporaryFolder(std::string_view winPath);

}  // namespace plat::files
