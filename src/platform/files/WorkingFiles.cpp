#include "platform/files/WorkingFiles.h"
#include "platform/files/Files.h"
#include "platform/files/ChangeJournal.h"
#include "platform/files/HostPaths.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <utility>

namespace plat::files {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kWorking = ".tmp~";
// The mark of a working file that holds a person's work (workOfThisRun):
// a start after a kill leaves it, and the file written beside it, to its owner.
constexpr std::string_view kWork = ".work~";
// The list of this process's files written beside their targets, in the
// temporary folder under a working name of its own.
constexpr std::string_view kWritesList = "quelbo-writes";

std::string processMark(std::string_view mark = kWorking) { return std::string(mark) + std::to_string(::getpid()); }

// The process id of a name marked so ("a.mix.tmp~123" -> 123, "take.tmp~123.wav"
// -> 123); 0 for any other name.
pid_t markedProcess(std::string_view name, std::string_view mark) {
  const std::size_t at = name.rfind(mark);
  if (at == std::string_view::npos) return 0;
  std::string_view digits = name.substr(at + mark.size());
  // An ending after the number (workingFile's) is one "." and letters, no further name.
  if (const std::size_t dot = digits.find('.'); dot != std::string_view::npos) {
    const std::string_view ending = digits.substr(dot + 1);
    if (ending.empty() || ending.find_first_of(".~") != std::string_view::npos) return 0;
    digits = digits.substr(0, dot);
  }
  if (digits.empty()) return 0;
  pid_t pid = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9' || pid > 100'000'000) return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}
pid_t workingProcess(std::string_view name) { return markedProcess(name, kWorking); }

// A file of a person's work: the working file itself, or the one written beside it until it is whole.
bool holdsWork(const fs::path& p) { return p.filename().string().find(kWork) != std::string::npos; }

// A process that is gone can leave no write unfinished any more.
bool processGone(pid_t pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

std::pair<std::string_view, std::string_view> stemAndEnding(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  const std::string_view stem = dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
  return {stem, name.substr(stem.size())};
}

}  // namespace

std::string workingName(std::string_view winPath) { return std::string(winPath) + processMark(); }

std::string workingFile(std::string_view name) {
  const auto [stem, ending] = stemAndEnding(name);
  return tempFolder() + std::string(stem) + processMark() + std::string(ending);
}

namespace files_numbered {
std::size_t cutWithin(std::string_view stem, std::size_t room);
}  // namespace files_numbered

std::string workOfThisRun(std::string_view name) {
  const auto [stem, ending] = stemAndEnding(name);
  return tempFolder() + std::string(stem) + processMark(kWork) + std::string(ending);
}

std::vector<std::string> workLeft(std::string_view name) {
  const auto [stem, ending] = stemAndEnding(name);
  const std::string start = std::string(stem) + std::string(kWork);
  const fs::path folder = toHost(tempFolder());
  std::vector<std::pair<fs::file_time_type, std::string>> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string file = it->path().filename().string();
    if (file.rfind(start, 0) != 0 || !fs::is_regular_file(it->symlink_status(ec))) continue;
    // The file being written beside it when its process was killed: "<work>.tmp~<same id>".
    std::string_view whole = file;
    const pid_t writer = workingProcess(file);
    if (writer != 0) whole = whole.substr(0, whole.rfind(kWorking));
    const pid_t pid = markedProcess(whole, kWork);
    if ((writer != 0 && writer != pid) || !processGone(pid)) continue;
    if (whole.substr(start.size() + std::to_string(pid).size()) != ending) continue;
    found.emplace_back(it->last_write_time(ec), std::string(kTemp) + file);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
}

std::string newestWholeWorkLeft(std::string_view name) {
  const std::string_view ending = stemAndEnding(name).second;
  std::string newest;
  // Oldest first; one cut off while it was written ends in its working mark.
  for (std::string& f : workLeft(name))
    if (f.ends_with(ending)) newest = std::move(f);
  return newest;
}

std::string noteBeside(std::string_view work) { return std::string(stemAndEnding(work).first) + ".txt"; }

void dropWorkLeft(std::string_view name) {
  for (const std::string& of : {std::string(name), noteBeside(name)})
    for (const std::string& f : workLeft(of)) deleteStrayFile(f);
}

fs::path temporaryBeside(const fs::path& target) {
  // A name as long as the file system takes leaves no room for the mark: the
  // working file's is cut short before it, as every name is cut.
  const std::string mark = processMark();
  std::string name = target.filename().string();
  if (name.size() + mark.size() > kMostNameBytes)
    name.resize(files_numbered::cutWithin(name, kMostNameBytes - mark.size()));
  fs::path temp = target.parent_path() / (name + mark);
  noteNameMade(temp, target.filename().string());
  // Noted before the file is made: a kill in between leaves nothing unlisted.
  const fs::path list = toHost(tempFolder() + std::string(kWritesList) + processMark());
  const int fd = ::open(list.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd >= 0) {
    const std::string line = temp.string() + "\n";
    [[maybe_unused]] const ssize_t put = ::write(fd, line.data(), line.size());
    ::close(fd);
    forgetListings(list);
  }
  return temp;
}

int32_t removeLeftovers() {
  const fs::path folder = toHost(kTemp);
  std::error_code ec;
  int32_t removed = 0;
  const auto remove = [&removed](const fs::path& p) {
    std::error_code failed;
    // A person's work is its owner's to take back (workLeft), whole or in part.
    if (holdsWork(p)) return;
    if (fs::is_regular_file(fs::symlink_status(p, failed)) && fs::remove(p, failed)) {
      ++removed;
      forgetListings(p);
    }
  };
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const pid_t pid = workingProcess(name);
    if (!processGone(pid)) continue;
    if (name.rfind(kWritesList, 0) == 0) {
      // Only a working name of that very process is removed, whatever else the list holds.
      std::ifstream list(it->path());
      const std::string mark = std::string(kWorking) + std::to_string(pid);
      for (std::string line; std::getline(list, line);)
        if (line.size() > mark.size() && line.compare(line.size() - mark.size(), mark.size(), mark) == 0)
          remove(fs::path(line));
    }
    remove(it->path());
  }
  return removed;
}

void removeOwnWorkingFiles() {
  const fs::path folder = toHost(kTemp);
  std::error_code ec;
  std::vector<fs::path> own;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (workingProcess(name) == ::getpid() || markedProcess(name, kWork) == ::getpid()) own.push_back(it->path());
  }
  for (const fs::path& p : own) {
    if (fs::is_regular_file(fs::symlink_status(p, ec))) fs::remove(p, ec);
    forgetListings(p);
  }
}

}  // namespace plat::files
