#pragma once
// What this process changed on disk through the one writer, for the
// program's own check that a person's files change only when they said so:
// every file made, replaced, renamed (both its names), removed or given a new
// time or attribute since the last look, by host path, beside the paths a
// door was told a person confirmed writing (their save, export or import),
// each with whether a file lay there when it was.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace plat::files {

// The person asked for `winPath`, a new file: a save, export or import under
// a name no file has. Where a file of that name lies (in any capitals), this
// says nothing for it: replacing a file takes confirmReplace.
// Its own spelling and the file a link there names both count.
void confirmChange(std::string_view winPath);
// The person answered Yes to the question whether the file `winPath` names
// may be replaced (or saved the song into its own file again, the one save
// that replaces a file without asking).
void confirmReplace(std::string_view winPath);

struct Confirmation {
  bool answered = false;  // the person's Yes (confirmReplace)
  bool lay = false;       // a file of that name, in any capitals, lay there when it was confirmed
};

struct Changes {
  // Each file changed, with what happened to it: "made" where no file of its
  // name in any capitals lay before, else "written" or "removed".
  std::map<std::filesystem::path, std::string> changed;
  // By key: the path as the disk spells it (a name in other capitals is
  // another file to the disk, whatever it is to the program).
  std::map<std::string, Confirmation> confirmed;
  // By key: the files a FileWriter is writing now, opened and not yet
  // committed or abandoned (a decoding or a save under its progress window).
  std::set<std::string> writing;
  // By host path: a name the program made (a file made, a name confirmed
  // for one, a working file beside one) that holds bytes of no whole letter where the names it came
  // from held whole ones, with the offset of the first such byte in it: a
  // name cut short, numbered or given an ending inside a letter. Typed names
  // are whole; a name from outside (a dropped file's, a folder's listing) may
  // not be, and a made name keeps such bytes of it as its own.
  std::map<std::filesystem::path, std::size_t> cutNames;
  static std::string key(const std::filesystem::path& host);
  // A confirmation says the person asked for the change: their Yes, or a new
  // file's name where none lay, or where the one lying there is what the
  // program made new since (a door that confirms once its file is written).
  bool asked(const std::string& key) const;
};
// Changes are recorded only while someone looks at them (the program's
// check of each step): nobody takes them in ordinary use, and the record
// would grow by every file written for as long as the program runs. Off,
// what was recorded is forgotten.
void recordChanges(bool on);
// What changed and was confirmed since the last look; both are forgotten.
Changes takeChanges();

}  // namespace plat::files
