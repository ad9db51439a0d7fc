#include "platform/files/ChangeJournal.h"
#include "platform/files/Changes.h"
#include "platform/files/Files.h"
#include "platform/files/HostPaths.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "platform/text/Text.h"

namespace plat::files {

namespace fs = std::filesystem;

namespace {

// The journal of changes (Changes.h), between two looks.
struct Journal {
  std::mutex mutex;
  Changes now;
  bool recording = false;
  // The files FileWriters have open, each with their number: kept whether
  // recorded or not, as a write may begin before a look and end after it.
  std::map<std::string, int> writing;
  // The names from outside that hold bytes of no whole letter, met while
  // recorded, and the names the program made cut inside a letter (never
  // taken for outside ones when a listing meets them later).
  std::set<std::string> outsideNames;
  std::set<std::string> cutNames;
};
// Never destroyed: a writer held by an object that lives until the process
// ends (a take being recorded) is given up after any static would go.
Journal& journal() {
  static Journal* const j = new Journal;
  return *j;
}

// `name` holds the same bytes as `made` up to `at`, and no whole letter there either.
bool brokenAlike(std::string_view name, std::string_view made, std::size_t at) {
  if (name.size() <= at || name.substr(0, at + 1) != made.substr(0, at + 1)) return false;
  const std::vector<std::size_t> broken = text::brokenBytes(name);
  return std::binary_search(broken.begin(), broken.end(), at);
}

// The first byte of `made` that is no whole letter where neither a name
// from outside nor the name it was made `from` is broken alike: bytes kept
// as they were are the name's own.
std::optional<std::size_t> cutInside(const std::string& made, std::string_view from,
                                     const std::set<std::string>& outside) {
  for (const std::size_t at : text::brokenBytes(made))
    if (!brokenAlike(from, made, at) &&
        std::none_of(outside.begin(), outside.end(), [&](const std::string& o) { return brokenAlike(o, made, at); }))
      return at;
  return std::nullopt;
}

void judgeName(Journal& j, const fs::path& host, std::string_view from = {}) {
  std::string name = host.filename().string();
  const std::optional<std::size_t> at = cutInside(name, from, j.outsideNames);
  if (!at) return;
  j.now.cutNames.try_emplace(host, *at);
  j.cutNames.insert(std::move(name));
}

}  // namespace

// A file made anew and written again since the last look is still made; one
// that lay there, removed and written again, was replaced.
void noteChange(const fs::path& host, const char* what) {
  Journal& j = journal();
  std::lock_guard lock(j.mutex);
  if (!j.recording) return;
  if (std::string_view(what) == "made") judgeName(j, host);
  const auto [it, first] = j.now.changed.try_emplace(host, what);
  if (first) return;
  const std::string_view now = what;
  it->second = now == "removed" ? "removed" : it->second == "made" ? "made" : "written";
}
void noteNameMade(const fs::path& host, std::string_view from) {
  Journal& j = journal();
  std::lock_guard lock(j.mutex);
  if (j.recording) judgeName(j, host, from);
}

void noteOutsideName(std::string_view name) {
  if (text::brokenBytes(name).empty()) return;
  Journal& j = journal();
  std::lock_guard lock(j.mutex);
  if (j.recording && !j.cutNames.contains(std::string(name))) j.outsideNames.emplace(name);
}

bool recordingChanges() {
  Journal& j = journal();
  std::lock_guard lock(j.mutex);
  return j.recording;
}
std::string keyOf(const fs::path& host) { return host.lexically_normal().string(); }

bool layAnyCase(const fs::path& host) {
  if (host.filename().empty()) return false;
  const fs::path folder = host.parent_path();
  std::error_code ec;
  for (int look = 0; look < 2; ++look) {
    const std::optional<std::string> found = matchComponent(folder, host.filename().string());
    if (!found) return false;
    if (fs::exists(fs::symlink_status(folder / *found, ec))) return true;
    forgetListings(folder / *found);
  }
  return false;
}
// What a write to `target` is about to do, told before it: make a new file or replace one.
const char* writeOf(const fs::path& target) { return recordingChanges() && !layAnyCase(target) ? "made" : "written"; }

void writerOpened(const fs::path& target) {
  Journal& j = journal();
  std::lock_guard lock(j.mutex);
  ++j.writing[keyOf(target)];
}

void writerClosed(const fs::path& target) {
  Journal& j = journal();
  std::lock_guard lock(j.mutex);
  if (const auto it = j.writing.find(keyOf(target)); it != j.writing.end() && --it->second <= 0) j.writing.erase(it);
}

namespace {

void confirmed(std::string_view winPath, bool answered) {
  if (!recordingChanges()) return;
  // The host path finds a file of the name in any capitals: its spelling then.
  const fs::path host = toHost(winPath);
  const fs::path linked = linkedFile(host);
  const bool lay = layAnyCase(host) || layAnyCase(linked);
  Journal& j = journal();
  std::lock_guard lock(j.mutex);
  // The name a door made for the person's file, whether or not it is written.
  judgeName(j, host);
  for (const fs::path& p : {host, linked}) {
    const auto [it, fresh] = j.now.confirmed.try_emplace(keyOf(p));
    // Once confirmed as a new file, a second word for it (the door's own,
    // once the program made it) takes nothing back.
    it->second.lay = fresh ? lay : it->second.lay && lay;
    it->second.answered = it->second.answered || answered;
  }
}

}  // namespace

void confirmChange(std::string_view winPath) { confirmed(winPath, false); }

void confirmReplace(std::string_view winPath) { confirmed(winPath, true); }

std::string Changes::key(const fs::path& host) { return keyOf(host); }

bool Changes::asked(const std::string& key) const {
  const auto it = confirmed.find(key);
  if (it == confirmed.end()) return false;
  if (it->second.answered || !it->second.lay) return true;
  const auto made = changed.find(fs::path(key));
  return made != changed.end() && made->second == "made";
}

void recordChanges(bool on) {
  Journal& j = journal();
  std::lock_guard lock(j.mutex);
  j.recording = on;
  if (on) return;
  j.now = {};
  j.outsideNames.clear();
  j.cutNames.clear();
}

Changes takeChanges() {
  Journal& j = journal();
  std::lock_guard lock(j.mutex);
  Changes taken = std::exchange(j.now, {});
  for (const auto& [key, count] : j.writing) taken.writing.insert(key);
  return taken;
}

}  // namespace plat::files
