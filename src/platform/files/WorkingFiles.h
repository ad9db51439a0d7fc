#pragma once
// The names files are written under until they are whole, what a killed run
// left of them, and a disk that fills up for tests. Every file a person
// keeps is written through plat::files::FileWriter (and writeAll): into its
// working file beside the target, renamed over the old one only once every
// write and the closing succeeded.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plat::files {

// A working file's name for a file about to be written: "<path>.tmp~<process
// id>". In the temporary folder it needs nothing more to be found again.
std::string workingName(std::string_view winPath);
// The host path a file is written under beside its target until it is whole
// (its working name), noted in this process's list of writes in the
// temporary folder: a start after the process was killed finds it there.
std::filesystem::path temporaryBeside(const std::filesystem::path& target);
// A working file of this process in the temporary folder, for what a feature
// needs only while it works (a rendering before its conversion, a sample
// unpacked to be played): "C:\WINDOWS\TEMP\<stem>.tmp~<process id><ending>",
// its ending kept for readers that go by it. Never in the installation, which
// may be read-only; removeLeftovers takes what a killed run left of it.
std::string workingFile(std::string_view name);
// A working file of this process in the temporary folder that holds what a
// person made and has not saved yet (a take as it is recorded):
// "C:\WINDOWS\TEMP\<stem>.work~<process id><ending>". As workingFile's, it
// goes at the end of the run; but a start after the process was killed
// leaves it, and the file written beside it until it was whole, to be
// taken back (workLeft).
std::string workOfThisRun(std::string_view name);
// At start: what processes that are gone left of workOfThisRun(name), oldest
// first, whole or written in part (the file beside it, "<work>.tmp~<id>"). The
// caller takes each away; one left where it is is found again at the next start.
std::vector<std::string> workLeft(std::string_view name);
// The newest of workLeft(name) written whole; "" for none.
std::string newestWholeWorkLeft(std::string_view name);
// The note kept beside a work file (what it belongs to): its name with the
// ending ".txt" in place of its own, under the same mark.
std::string noteBeside(std::string_view work);
// Once what processes that are gone left of workOfThisRun(name) was taken
// back: the rest of it (older copies, copies cut off), and their notes, go.
void dropWorkLeft(std::string_view name);
// At start: removes what processes of the program that are gone (killed
// while writing) left: working files in the temporary folder, and those
// their lists name beside their targets. Never a file of a running process,
// nor one of a person's work (workOfThisRun).
// The number of files removed.
int32_t removeLeftovers();
// At the end of a run: this process's own working files in the temporary
// folder, which no one needs any more.
void removeOwnWorkingFiles();

// For tests: a disk that fills up, without a file system of its own. Once
// `bytes` more have been written through FileWriter (and so writeAll), its
// writes fail as on a full disk; a negative budget lifts the limit.
void setWriteBudget(int64_t bytes);
// For tests: a program killed in the middle of a save. Once `bytes` more
// have been written through FileWriter, the process kills itself (SIGKILL),
// its working files half written; a negative count lifts it. Also taken
// from QUELBO_KILL_AFTER_BYTES at the start (killAfterBytesFromEnvironment).
void setKillAfter(int64_t bytes);
void killAfterBytesFromEnvironment();

}  // namespace plat::files
