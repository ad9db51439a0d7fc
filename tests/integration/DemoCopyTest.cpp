// Each test starts on the demo installation as the build made it, whatever
// the test before it in the same process did to its copy: the copy a test
// leaves is taken by the next one and only what differs is made again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "support/DemoInstallation.h"
#include "support/world/HeadlessWorld.h"

namespace {

namespace fs = std::filesystem;
using testsupport::HeadlessWorld;

// A file's bytes by their hash, read into one buffer for every file.
std::size_t hashOf(const fs::path& file) {
  static std::string bytes;
  std::ifstream in(file, std::ios::binary);
  bytes.resize(fs::file_size(file));
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return std::hash<std::string_view>()(bytes);
}

void put(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  out << bytes;
}

// Every entry under a root's program and Windows folders: its mode, and a
// file's bytes.
std::map<std::string, std::string> listing(const fs::path& root) {
  std::map<std::string, std::string> all;
  for (const fs::path& top : {root / "c" / "Quelbo" / "Morvel4" / "Program", root / "c" / "WINDOWS"}) {
    if (!fs::exists(top)) continue;
    for (const auto& e : fs::recursive_directory_iterator(top)) {
      struct stat st {};
      ::lstat(e.path().c_str(), &st);
      std::string what = std::to_string(st.st_mode) + ":";
      if (e.is_regular_file()) what += std::to_string(hashOf(e.path()));
      all[e.path().lexically_relative(root).generic_string()] = what;
    }
  }
  return all;
}

TEST(DemoCopy, ATestStartsOnTheInstallationAsBuiltWhateverTheTestBeforeItChanged) {
  const struct {
    const char* change;
    std::function<void(const fs::path&)> make;  // given the program folder
  } changes[] = {
      // Right after the copy, before a tick of the file times has passed.
      {"a picture written over in place, its size kept",
       [](const fs::path& p) { put(p / "Skin" / "main" / "grafike" / "ma_animator_p.bmp", "BM not a picture"); }},
      {"a file's times set back after a write in place",
       [](const fs::path& p) {
         const fs::path ini = p / "Quelbo_AM.ini";
         const fs::file_time_type was = fs::last_write_time(ini);
         put(ini, "\x01");
         fs::last_write_time(ini, was);
       }},
      {"a file removed", [](const fs::path& p) { fs::remove(p / "metro.wav"); }},
      {"a file added", [](const fs::path& p) { std::ofstream(p / "Skin" / "new.txt") << "new"; }},
      {"a folder of files added",
       [](const fs::path& p) {
         fs::create_directories(p / "Mixes" / "inner");
         std::ofstream(p / "Mixes" / "inner" / "a.mix") << "mix";
       }},
      {"a file that may not be read", [](const fs::path& p) { fs::permissions(p / "counter.wav", fs::perms::none); }},
      {"a folder that takes no change, a file in it removed before",
       [](const fs::path& p) {
         fs::remove(p / "Texts" / fs::directory_iterator(p / "Texts")->path().filename());
         fs::permissions(p / "Texts", fs::perms::owner_read | fs::perms::owner_exec);
       }},
      {"a file replaced by a folder",
       [](const fs::path& p) {
         fs::remove(p / "TonA.Wav");
         fs::create_directory(p / "TonA.Wav");
       }},
      {"a file replaced by renaming another over it",
       [](const fs::path& p) {
         std::ofstream(p / "regenbogen.new") << "other";
         fs::rename(p / "regenbogen.new", p / "regenbogen.raw");
       }},
      {"the graphics block taken out", [](const fs::path& p) { testsupport::forgetGraphicsBlock(p); }},
      {"the Windows folder removed",
       [](const fs::path& p) { fs::remove_all(p.parent_path().parent_path().parent_path() / "WINDOWS"); }},
  };
  std::map<std::string, std::string> asBuilt;
  {
    // The installation as built, seen through a copy no test changed.
    HeadlessWorld fresh(1000, HeadlessWorld::Root::Demo);
    if (!fresh.demoInstalled()) GTEST_SKIP() << "demo installation not assembled";
    asBuilt = listing(fresh.root().path());
  }
  {
    HeadlessWorld first(1000, HeadlessWorld::Root::Demo);
    for (const auto& c : changes) {
      SCOPED_TRACE(c.change);
      ASSERT_NO_THROW(c.make(first.programFolder()));
    }
    ASSERT_NE(listing(first.root().path()), asBuilt);
  }
  HeadlessWorld next(1000, HeadlessWorld::Root::Demo);
  const std::map<std::string, std::string> found = listing(next.root().path());
  for (const auto& [path, what] : asBuilt) {
    const auto f = found.find(path);
    EXPECT_TRUE(f != found.end() && f->second == what) << path << (f == found.end() ? " is missing" : " differs");
  }
  for (const auto& [path, what] : found) EXPECT_EQ(asBuilt.count(path), 1u) << path << " is left over";
}

}  // namespace
