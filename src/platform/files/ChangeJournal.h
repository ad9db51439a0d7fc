#pragma once
// The files layer's own side of Changes.h (not for callers outside it):
// each change told to the journal as it is made.
#include <filesystem>
#include <string>
#include <string_view>

namespace plat::files {

// `what` happened to `host` ("made", "written" or "removed"), told while the
// changes are recorded.
void noteChange(const std::filesystem::path& host, const char* what);
// A name the program made `from` another for a file that is not (yet) its
// change: a working file's beside its target, whose bytes of no whole letter
// it may keep. Judged whole as noteChange judges a file "made"
// (Changes::cutNames).
void noteNameMade(const std::filesystem::path& host, std::string_view from);
// A name met from outside the program (a dropped file's, one a folder's
// listing holds), which on Linux may hold bytes of no whole letter: a name
// made from it keeps them, and they are its own.
void noteOutsideName(std::string_view name);
bool recordingChanges();
// The key Changes files a path under.
std::string keyOf(const std::filesystem::path& host);
// A file of that name lies in its folder, in these capitals or others: the
// folder's listing asked, and listed again where what it names is gone since
// (removed by another program).
bool layAnyCase(const std::filesystem::path& host);
// What a write to `target` is about to do, told before it: make a new file or replace one.
const char* writeOf(const std::filesystem::path& target);
// A FileWriter opened or closed on `target`: Changes::writing lists it between.
void writerOpened(const std::filesystem::path& target);
void writerClosed(const std::filesystem::path& target);

}  // namespace plat::files
