#include "support/DemoInstallation.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace demo_installation {
bool g_withBlock = false;

// What a test left of its copy is taken by the next test of the process:
// copying and removing the installation's tens of megabytes cost each
// whole-program test a good part of a second, and a test changes a few files
// of it. Every entry of the copy is known by its inode and change time,
// which no write, rename, removal, change of mode or of file times leaves as
// they were; what differs is made again from the build's installation.
struct Entry {
  mode_t mode = 0;
  ino_t ino = 0;
  int64_t changed = 0;  // nanoseconds
  off_t size = 0;
  bool linked = false;  // the graphics block, linked: known by its inode alone
};

// The two folders copied under a root, by their place under it.
struct Tree {
  fs::path under;  // relative to the root
  fs::path from;   // the build's
};

std::vector<Tree> trees() {
  const fs::path demo = binaryDir() / "demo-root";
  return {{fs::path("c") / "Quelbo" / "Morvel4" / "Program", demo / "c" / "Quelbo" / "Morvel4" / "Program"},
          {fs::path("c") / "WINDOWS", demo / "c" / "WINDOWS"}};
}

fs::path blockFolder() { return binaryDir() / "demo-block"; }

struct Kept {
  fs::path folder;                       // holds the trees between two tests
  std::map<std::string, Entry> entries;  // by tree index and relative path
  bool withBlock = false;
  ~Kept() {
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
  }
};

Kept& kept() {
  static Kept k;
  return k;
}
bool g_keptReady = false;

std::optional<struct stat> statOf(const fs::path& p) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return std::nullopt;
  return st;
}

int64_t changedNs(const struct stat& st) {
  return static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}

std::string key(std::size_t tree, const fs::path& relative) {
  return std::to_string(tree) + ":" + relative.generic_string();
}

// The graphics block's files by their path under the program folder.
std::map<fs::path, fs::path> blockFiles() {
  std::map<fs::path, fs::path> files;
  const fs::path block = blockFolder();
  if (!g_withBlock || !fs::exists(block / "fingerprint.txt")) return files;
  for (const auto& e : fs::recursive_directory_iterator(block))
    if (e.is_regular_file() && e.path().extension() == ".bin") files[e.path().lexically_relative(block)] = e.path();
  return files;
}

// The block is linked, not copied: the program replaces it only by writing a
// new file and renaming it over the old one, and the tests only remove it, so
// the build's own stays as made. Across file systems it is copied.
void placeBlockFile(const fs::path& from, const fs::path& to) {
  fs::create_directories(to.parent_path());
  fs::remove(to);
  std::error_code linked;
  fs::create_hard_link(from, to, linked);
  if (linked) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// The time stamps of files lag the clock by up to a tick: a change made in
// the tick the copy was recorded in would keep its change time. Waits for
// the tick to pass, a few milliseconds at most.
void letTheTickPass(int64_t latest) {
  for (;;) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    if (static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec > latest) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Records every entry of the trees under `root` as they are now.
void record(const fs::path& root, const std::map<fs::path, fs::path>& block) {
  Kept& k = kept();
  k.entries.clear();
  k.withBlock = g_withBlock;
  int64_t latest = 0;
  const std::vector<Tree> all = trees();
  for (std::size_t t = 0; t < all.size(); ++t) {
    const fs::path top = root / all[t].under;
    if (!fs::exists(top)) continue;
    std::vector<fs::path> paths{top};
    for (const auto& e : fs::recursive_directory_iterator(top)) paths.push_back(e.path());
    for (const fs::path& p : paths) {
      const std::optional<struct stat> st = statOf(p);
      if (!st) continue;
      const fs::path relative = p == top ? fs::path() : p.lexically_relative(top);
      Entry e{st->st_mode, st->st_ino, changedNs(*st), st->st_size, t == 0 && block.count(relative) > 0};
      latest = std::max(latest, e.changed);
      k.entries[key(t, relative)] = e;
    }
  }
  letTheTickPass(latest);
}

bool sameAsRecorded(const struct stat& st, const Entry& e) {
  if ((st.st_mode & S_IFMT) != (e.mode & S_IFMT)) return false;
  if (S_ISDIR(st.st_mode)) return true;  // its entries are looked at one by one
  if (e.linked) return st.st_ino == e.ino;
  return st.st_ino == e.ino && changedNs(st) == e.changed && st.st_size == e.size && st.st_mode == e.mode;
}

// Takes out of the folder `dir` (tree `t`, `relative` under it) whatever is
// not as recorded, and notes what stayed.
void sweep(std::size_t t, const fs::path& dir, const fs::path& relative, std::set<std::string>& stayed) {
  std::vector<fs::path> inside;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) inside.push_back(it->path());
  for (const fs::path& p : inside) {
    const fs::path r = relative / p.filename();
    const std::string k = key(t, r);
    const auto recorded = kept().entries.find(k);
    const std::optional<struct stat> st = statOf(p);
    if (!st) continue;
    if (recorded == kept().entries.end() || !sameAsRecorded(*st, recorded->second)) {
      if (S_ISDIR(st->st_mode)) ::chmod(p.c_str(), 0700);  // so that what it holds can go
      fs::remove_all(p, ec);
      continue;
    }
    if (S_ISDIR(st->st_mode)) {
      if (st->st_mode != recorded->second.mode) ::chmod(p.c_str(), recorded->second.mode & 07777);
      sweep(t, p, r, stayed);
    }
    stayed.insert(k);
  }
}

// Brings the trees taken from the last test under `root` back to the build's
// installation; false when they could not be taken.
bool resetKept(const fs::path& root) {
  Kept& k = kept();
  const std::vector<Tree> all = trees();
  if (!g_keptReady || k.withBlock != g_withBlock) return false;
  g_keptReady = false;
  for (std::size_t t = 0; t < all.size(); ++t) {
    const fs::path was = k.folder / std::to_string(t);
    if (!fs::exists(was)) continue;
    std::error_code ec;
    fs::create_directories((root / all[t].under).parent_path(), ec);
    fs::rename(was, root / all[t].under, ec);
    if (ec) return false;
  }
  const std::map<fs::path, fs::path> block = blockFiles();
  std::set<std::string> stayed;
  for (std::size_t t = 0; t < all.size(); ++t) {
    const fs::path top = root / all[t].under;
    const std::optional<struct stat> st = statOf(top);
    const auto recorded = k.entries.find(key(t, ""));
    if (!st || recorded == k.entries.end()) continue;
    ::chmod(top.c_str(), recorded->second.mode & 07777);
    stayed.insert(key(t, ""));
    sweep(t, top, "", stayed);
  }
  // What went is made again, folders before what they hold.
  int64_t latest = 0;
  for (auto& [name, e] : k.entries) {
    if (stayed.count(name) > 0) continue;
    const std::size_t t = std::stoul(name.substr(0, name.find(':')));
    const fs::path relative = name.substr(name.find(':') + 1);
    const fs::path to = root / all[t].under / relative;
    if (S_ISDIR(e.mode)) {
      fs::create_directories(to);
      ::chmod(to.c_str(), e.mode & 07777);
    } else if (e.linked) {
      const auto from = block.find(relative);
      if (from == block.end()) return false;
      placeBlockFile(from->second, to);
    } else {
      fs::copy_file(all[t].from / relative, to, fs::copy_options::overwrite_existing);
    }
    const std::optional<struct stat> now = statOf(to);
    if (!now) return false;
    e = Entry{now->st_mode, now->st_ino, changedNs(*now), now->st_size, e.linked};
    latest = std::max(latest, e.changed);
  }
  letTheTickPass(latest);
  return true;
}

}  // namespace demo_installation

void copyGraphicsBlockToo() { demo_installation::g_withBlock = true; }

std::filesystem::path demoProgramFolder(const std::filesystem::path& root) {
  return root / "c" / "Quelbo" / "Morvel4" / "Program";
}

bool copyDemoInstallation(const std::filesystem::path& root) {
  using namespace demo_installation;
  const std::filesystem::path demo = demoProgramFolder(binaryDir() / "demo-root");
  if (!std::filesystem::exists(demo / "Quelbo_AM.ini")) return false;
  if (resetKept(root)) return true;
  // Nothing kept, or what was could not be taken: a fresh copy.
  for (const Tree& t : trees()) std::filesystem::remove_all(root / t.under);
  std::filesystem::create_directories(demoProgramFolder(root));
  std::filesystem::copy(demo, demoProgramFolder(root), std::filesystem::copy_options::recursive);
  const std::map<fs::path, fs::path> block = blockFiles();
  for (const auto& [relative, from] : block) placeBlockFile(from, demoProgramFolder(root) / relative);
  // The Windows folder holds the start-up videos.
  const std::filesystem::path windows = binaryDir() / "demo-root" / "c" / "WINDOWS";
  if (std::filesystem::exists(windows))
    std::filesystem::copy(windows, root / "c" / "WINDOWS", std::filesystem::copy_options::recursive);
  record(root, block);
  return true;
}

void keepDemoInstallation(const std::filesystem::path& root) {
  using namespace demo_installation;
  Kept& k = kept();
  if (k.entries.empty()) return;
  std::error_code ec;
  if (k.folder.empty()) {
    k.folder = fs::temp_directory_path(ec) / ("quelbo-test-" + std::to_string(::getpid()) + "-kept");
    fs::remove_all(k.folder, ec);
  }
  fs::create_directories(k.folder, ec);
  const std::vector<Tree> all = trees();
  for (std::size_t t = 0; t < all.size(); ++t) {
    fs::remove_all(k.folder / std::to_string(t), ec);
    if (!fs::exists(root / all[t].under)) continue;
    fs::rename(root / all[t].under, k.folder / std::to_string(t), ec);
    if (ec) {
      // Left where it is (a folder above it taken out of reach): the next test copies afresh.
      g_keptReady = false;
      return;
    }
  }
  g_keptReady = true;
}

void forgetGraphicsBlock(const std::filesystem::path& programFolder) {
  std::vector<std::filesystem::path> block;
  for (const auto& e : std::filesystem::recursive_directory_iterator(programFolder / "Skin")) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && name.rfind("data", 0) == 0 && e.path().extension() == ".bin") block.push_back(e.path());
  }
  for (const auto& f : block) std::filesystem::remove(f);
}

}  // namespace testsupport
