#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/files/WorkingFiles.h"
#include "support/TempDir.h"

namespace {

namespace files = plat::files;
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// An installation root in a temporary folder, with drive C holding the
// program folder and a few mixed-case names.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot_ = files::root();
    savedFolder_ = files::currentFolder();
    files::setRoot(dir_.path());
    files::setCurrentFolder("C:\\Quelbo\\Morvel4\\Program\\");
    dir_.write("c/Quelbo/Morvel4/Program/Quelbo_AM.ini", "[x]\r\n");
    dir_.write("c/Quelbo/Mix/Song.MIX", "song");
    dir_.write("c/Quelbo/Mix/other.mix", "other!");
    dir_.write("c/Quelbo/Mix/readme", "r");
    dir_.write("c/Quelbo/Mix/Sub/deep.mix", "");
    fs::create_directories(dir_.path() / "d");
  }
  void TearDown() override {
    files::setRoot(savedRoot_);
    files::setCurrentFolder(savedFolder_);
    plat::clock::useRealClock();
  }

  std::string host(std::string_view winPath) const {
    return files::toHost(winPath).lexically_relative(dir_.path()).generic_string();
  }

  testsupport::TempDir dir_;
  fs::path savedRoot_;
  std::string savedFolder_;
};

TEST_F(Files, NormalizeResolvesDrivesDotsAndSeparators) {
  struct Case {
    const char* path;
    const char* normal;
  };
  const Case cases[] = {
      {"c:/a/../b", "C:\\b"},
      {"C:\\Mix\\", "C:\\Mix\\"},
      {"C:\\a\\.\\b\\.", "C:\\a\\b"},
      {"C:\\..\\..\\x", "C:\\x"},  // never above the drive's root
      {"C:", "C:\\Quelbo\\Morvel4\\Program\\"},
      {"C:x", "C:\\Quelbo\\Morvel4\\Program\\x"},
      {"D:x", "D:\\x"},
      {"d:", "D:\\"},
      {"", "C:\\Quelbo\\Morvel4\\Program\\"},
      {"..\\QSB\\", "C:\\Quelbo\\Morvel4\\QSB\\"},
      {"..\\..\\Mix\\a.mix", "C:\\Quelbo\\Mix\\a.mix"},
      {"\\Windows\\", "C:\\Windows\\"},
      {"C:\\a\\\\b", "C:\\a\\b"},
      {"C:\\a\\b\\..", "C:\\a"},
  };
  for (const auto& c : cases) EXPECT_EQ(files::normalize(c.path), c.normal) << c.path;
}

TEST_F(Files, RelativePathsFollowTheCurrentFolder) {
  files::setCurrentFolder("d:/work");
  EXPECT_EQ(files::currentFolder(), "D:\\work\\");
  EXPECT_EQ(files::normalize("\\x"), "D:\\x");  // rooted: the current folder's drive
  EXPECT_EQ(files::normalize("..\\y\\"), "D:\\y\\");
  EXPECT_EQ(files::normalize("C:z"), "C:\\z");
  EXPECT_EQ(host("a.txt"), "d/work/a.txt");
  files::setCurrentFolder("..\\Other");
  EXPECT_EQ(files::currentFolder(), "D:\\Other\\");
}

TEST_F(Files, HostPathsMatchExistingNamesWithoutCase) {
  struct Case {
    const char* path;
    const char* host;
  };
  const Case cases[] = {
      {"C:\\QUELBO\\mix\\song.mix", "c/Quelbo/Mix/Song.MIX"},
      {"c:\\quelbo\\MIX\\", "c/Quelbo/Mix"},
      {"..\\..\\Mix\\Sub\\DEEP.MIX", "c/Quelbo/Mix/Sub/deep.mix"},
      {"C:\\Quelbo\\Mix\\New\\Sub\\A.mix", "c/Quelbo/Mix/New/Sub/A.mix"},  // missing: kept as given
      {"C:\\quelbo\\Missing\\..\\Mix", "c/Quelbo/Mix"},
      {"C:/Quelbo/Mix/song.mix", "c/Quelbo/Mix/Song.MIX"},
      {"D:\\", "d"},
      {"E:\\x", "e/x"},
      {"quelbo_am.INI", "c/Quelbo/Morvel4/Program/Quelbo_AM.ini"},
  };
  for (const auto& c : cases) EXPECT_EQ(host(c.path), c.host) << c.path;

  EXPECT_EQ(files::toWindows(dir_.path() / "c/Quelbo/Mix/Song.MIX"), "C:\\Quelbo\\Mix\\Song.MIX");
  EXPECT_EQ(files::toWindows(dir_.path() / "d"), "D:\\");
  EXPECT_EQ(files::toWindows(dir_.path() / "c/Quelbo/./Mix/../Mix/"), "C:\\Quelbo\\Mix");
  // A dropped file is named as the program names it.
  EXPECT_EQ(files::droppedFile((dir_.path() / "c/Quelbo/Mix/Song.MIX").string()), "C:\\Quelbo\\Mix\\Song.MIX");
}

// Drive Z is the host's whole file system: a file anywhere has a Windows
// path, and that path leads back to the file.
TEST_F(Files, DriveZReachesEveryHostFile) {
  testsupport::TempDir outside;
  outside.write("My Sounds/Tön 1.WAV", "x");
  const std::string base = outside.path().string();
  std::string winBase = "Z:" + base;
  std::replace(winBase.begin(), winBase.end(), '/', '\\');
  struct Case {
    fs::path host;
    std::string windows;
  };
  const Case cases[] = {
      {outside.path() / "My Sounds/Tön 1.WAV", winBase + "\\My Sounds\\Tön 1.WAV"},
      {outside.path() / "My Sounds/new.wav", winBase + "\\My Sounds\\new.wav"},
      {"/", "Z:\\"},
      {dir_.path() / "c/Quelbo/Mix/Song.MIX", "C:\\Quelbo\\Mix\\Song.MIX"},  // a drive of the root keeps its letter
      {outside.path() / "a\\b.wav", ""},                                     // a "\\" in a name cannot be written
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files::toWindows(c.host), c.windows) << c.host;
    if (!c.windows.empty()) {
      EXPECT_EQ(fs::weakly_canonical(files::toHost(c.windows)), fs::weakly_canonical(c.host));
    }
  }
  EXPECT_EQ(
      files::toWindows(dir_.path()), "Z:" + [&] {  // the root itself is on no drive of its own
        std::string w = dir_.path().string();
        std::replace(w.begin(), w.end(), '/', '\\');
        return w;
      }());
  // Names are matched without case there too, and the file is read through it.
  std::string bytes;
  std::string upper = winBase;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_TRUE(files::readAll(upper + "\\MY SOUNDS\\tön 1.wav", bytes));
  EXPECT_EQ(bytes, "x");
  EXPECT_EQ(files::driveType("Z:\\"), files::DriveType::Fixed);
  // A name the program cannot write comes as the host path, for a refusal to name.
  const std::string odd = (outside.path() / "a\\b.wav").string();
  EXPECT_EQ(files::droppedFile(odd), odd);
  EXPECT_TRUE(files::isHostPath(files::droppedFile(odd)));
}

// Names are matched against remembered folder listings: every change the
// program makes is seen by the next lookup, however it is spelt.
TEST_F(Files, RememberedListingsFollowChanges) {
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* lookup;
    const char* host;
  };
  const std::vector<Step> steps = {
      {"a new file", [] { EXPECT_TRUE(files::writeAll("C:\\Quelbo\\Mix\\Fresh.mix", "x")); },
       "c:\\quelbo\\mix\\FRESH.MIX", "c/Quelbo/Mix/Fresh.mix"},
      {"a renamed file",
       [] { EXPECT_TRUE(files::renameFile("C:\\Quelbo\\Mix\\fresh.mix", "C:\\Quelbo\\Mix\\Moved.mix")); },
       "c:\\quelbo\\mix\\moved.MIX", "c/Quelbo/Mix/Moved.mix"},
      {"the name it had", [] {}, "C:\\Quelbo\\Mix\\FRESH.mix", "c/Quelbo/Mix/FRESH.mix"},
      {"deleted and made again in another spelling",
       [] {
         EXPECT_TRUE(files::deleteFile("C:\\Quelbo\\Mix\\moved.mix"));
         EXPECT_TRUE(files::writeAll("C:\\Quelbo\\Mix\\MOVED.MIX", "y"));
       },
       "c:\\quelbo\\mix\\moved.mix", "c/Quelbo/Mix/MOVED.MIX"},
      {"a copy", [] { EXPECT_TRUE(files::copyFile("C:\\Quelbo\\Mix\\other.mix", "C:\\Quelbo\\Mix\\Copied.mix")); },
       "C:\\Quelbo\\Mix\\COPIED.mix", "c/Quelbo/Mix/Copied.mix"},
      {"a file begun by appending", [] { EXPECT_TRUE(files::appendAll("C:\\Quelbo\\Mix\\Log.txt", "a")); },
       "C:\\Quelbo\\Mix\\log.TXT", "c/Quelbo/Mix/Log.txt"},
      {"a new folder", [] { EXPECT_TRUE(files::createFolder("C:\\Quelbo\\Mix\\Songs")); },
       "C:\\Quelbo\\MIX\\songs\\a.mix", "c/Quelbo/Mix/Songs/a.mix"},
      {"a renamed folder", [] { EXPECT_TRUE(files::renameFile("C:\\Quelbo\\Mix\\Sub", "C:\\Quelbo\\Mix\\Deeper")); },
       "c:\\quelbo\\mix\\DEEPER\\Deep.MIX", "c/Quelbo/Mix/Deeper/deep.mix"},
      {"a removed folder made again in another spelling",
       [] {
         EXPECT_TRUE(files::removeFolder("C:\\Quelbo\\Mix\\Songs"));
         EXPECT_TRUE(files::createFolder("C:\\Quelbo\\Mix\\SONGS"));
       },
       "C:\\Quelbo\\Mix\\songs\\", "c/Quelbo/Mix/SONGS"},
      {"a file another program made", [this] { dir_.write("c/Quelbo/Mix/Outside.MIX", "z"); },
       "C:\\Quelbo\\Mix\\outside.mix", "c/Quelbo/Mix/Outside.MIX"},
      {"the exact name of two that differ in case",
       [this] {
         dir_.write("c/Quelbo/Mix/Twin.txt", "");
         dir_.write("c/Quelbo/Mix/TWIN.txt", "");
       },
       "C:\\Quelbo\\Mix\\Twin.txt", "c/Quelbo/Mix/Twin.txt"},
      {"the least in byte order of two that differ in case", [] {}, "C:\\Quelbo\\Mix\\twin.TXT",
       "c/Quelbo/Mix/TWIN.txt"},
  };
  // Every folder involved is listed before the changes.
  for (const auto& step : steps) host(step.lookup);
  for (const auto& step : steps) {
    step.change();
    EXPECT_EQ(host(step.lookup), step.host) << step.what;
  }
}

TEST_F(Files, HostPathsBelowAnotherRoot) {
  testsupport::TempDir other;
  other.write("c/Quelbo/Skin/a.bmp", "");
  struct Case {
    std::string_view winPath;
    fs::path expected;  // below the other root
  };
  for (const Case& c : {
           Case{"Quelbo\\Morvel4\\a.bin", "c/Quelbo/Morvel4/a.bin"},  // no drive: drive C from its top
           Case{"\\quelbo\\SKIN\\A.BMP", "c/Quelbo/Skin/a.bmp"},      // existing names keep their case
           Case{"D:\\Out\\..\\x.wav", "d/x.wav"},
       })
    EXPECT_EQ(files::toHostUnder(other.path(), c.winPath), other.path() / c.expected) << c.winPath;
  // The program's own root and current folder are not involved.
  EXPECT_EQ(files::root(), dir_.path());
}

TEST_F(Files, ExistenceTellsFilesFromFolders) {
  EXPECT_TRUE(files::fileExists("C:\\quelbo\\mix\\SONG.mix"));
  EXPECT_FALSE(files::folderExists("C:\\quelbo\\mix\\SONG.mix"));
  EXPECT_TRUE(files::folderExists("C:\\quelbo\\mix\\"));
  EXPECT_FALSE(files::fileExists("C:\\quelbo\\mix"));
  EXPECT_FALSE(files::fileExists("C:\\quelbo\\mix\\none.mix"));
  EXPECT_EQ(files::fileLength("C:\\Quelbo\\Mix\\other.mix"), 6);
  EXPECT_EQ(files::fileLength("C:\\Quelbo\\Mix\\Sub\\deep.mix"), 0);
  EXPECT_EQ(files::fileLength("C:\\Quelbo\\Mix"), -1);
  EXPECT_EQ(files::fileLength("C:\\Quelbo\\Mix\\none"), -1);
}

// The temporary folder lies outside the installation, in the system's
// (TMPDIR), one that only this user may enter for each installation: a
// read-only installation writes its working files all the same, and the
// same installation finds its folder again. A name someone else has put
// there first (a link, a folder open to all) is passed over, for one that
// the next start finds again.
TEST_F(Files, TheTemporaryFolderIsTheSystemsOutsideTheInstallation) {
  testsupport::TempDir system;
  const char* oldTmp = std::getenv("TMPDIR");
  const std::string savedTmp = oldTmp != nullptr ? oldTmp : "";
  ::setenv("TMPDIR", system.path().c_str(), 1);
  files::setRoot(dir_.path());  // made afresh under this TMPDIR
  fs::permissions(dir_.path() / "c", fs::perms(0555));
  const std::string work = files::tempFolder() + "mix1.tmp";
  EXPECT_EQ(work, "C:\\WINDOWS\\TEMP\\mix1.tmp");
  EXPECT_TRUE(files::writeAll(work, "working")) << "a read-only installation writes its working files";
  const fs::path host = files::toHost("c:\\windows\\temp\\MIX1.TMP");
  EXPECT_EQ(host.parent_path().parent_path(), system.path());
  EXPECT_EQ(fs::status(host.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(files::toWindows(host), "C:\\WINDOWS\\TEMP\\mix1.tmp");
  EXPECT_EQ(files::list("C:\\WINDOWS\\TEMP\\*.tmp"), Names{"mix1.tmp"});
  EXPECT_FALSE(fs::exists(dir_.path() / "c" / "WINDOWS"));
  fs::permissions(dir_.path() / "c", fs::perms(0755));

  // The same installation again: the same folder. Another: one of its own.
  files::setRoot(dir_.path());
  EXPECT_EQ(files::toHost(work), host);
  testsupport::TempDir other;
  files::setRoot(other.path());
  EXPECT_NE(files::toHost(work).parent_path(), host.parent_path());
  EXPECT_EQ(files::toHost(work).parent_path().parent_path(), system.path());

  // Someone else's name, a link or a folder all may enter, is not taken.
  const fs::path taken = host.parent_path();
  fs::remove_all(taken);
  for (const bool link : {true, false}) {
    SCOPED_TRACE(link ? "a link" : "an open folder");
    testsupport::TempDir elsewhere;
    if (link) {
      fs::create_directory_symlink(elsewhere.path(), taken);
    } else {
      fs::create_directory(taken);
      fs::permissions(taken, fs::perms(0777));
    }
    files::setRoot(dir_.path());
    ASSERT_TRUE(files::writeAll(work, "working"));
    const fs::path used = files::toHost(work).parent_path();
    EXPECT_NE(used, taken);
    EXPECT_EQ(used.parent_path(), system.path());
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
    // The next start finds the same one, and what a killed run left in it.
    files::setRoot(dir_.path());
    EXPECT_EQ(files::toHost(work).parent_path(), used);
    EXPECT_TRUE(files::deleteFile(work));
    fs::remove(taken);
  }
  // With the folder empty, the program takes it with it.
  files::setRoot(dir_.path());
  ASSERT_TRUE(fs::exists(files::toHost(files::tempFolder())));
  const fs::path made = files::toHost(files::tempFolder());
  files::setRoot(other.path());
  EXPECT_FALSE(fs::exists(made));

  if (oldTmp != nullptr)
    ::setenv("TMPDIR", savedTmp.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
  files::setRoot(dir_.path());
}

// A working file's name kept from before (a take held in memory) reaches
// its file once there is room: a write into the temporary folder makes the
// folder again where it went since, or where none could be made when the
// name was given (the system's folder full, none in the installation).
TEST_F(Files, AWriteIntoTheTemporaryFolderMakesItAgainWhereItIsNotThere) {
  testsupport::TempDir system;
  const char* oldTmp = std::getenv("TMPDIR");
  const std::string savedTmp = oldTmp != nullptr ? oldTmp : "";
  ::setenv("TMPDIR", system.path().c_str(), 1);
  files::setRoot(dir_.path());
  const std::string kept = files::tempFolder() + "take.wav";
  const fs::path installations = dir_.path() / "c" / "WINDOWS" / "TEMP";
  struct Case {
    const char* what;
    std::function<void()> before;  // what happened to the folder since the name was given
  };
  const Case cases[] = {
      {"the folder went", [&] { fs::remove_all(files::toHost(files::tempFolder())); }},
      {"no folder could be made",
       [&] {
         // The system's folder takes none, nor does the installation (a file has that name).
         fs::remove_all(files::toHost(files::tempFolder()));
         ::setenv("TMPDIR", "/proc", 1);
         fs::create_directories(installations.parent_path());
         dir_.write("c/WINDOWS/TEMP", "not a folder");
         EXPECT_FALSE(files::writeAll(kept, "held")) << "no folder to write into";
         fs::remove(installations);
         ::setenv("TMPDIR", system.path().c_str(), 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    EXPECT_TRUE(files::writeAll(kept, "held")) << "the temporary folder was not made again";
    std::string bytes;
    EXPECT_TRUE(files::readAll(kept, bytes) && bytes == "held");
    EXPECT_EQ(files::toHost(kept).parent_path().parent_path(), system.path());
  }
  if (oldTmp != nullptr)
    ::setenv("TMPDIR", savedTmp.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
  files::setRoot(dir_.path());
}

// A held file is read by its path, in any case, while it is held, and is
// never on the disk: a read-only installation cannot stop it.
TEST_F(Files, AHeldFileIsReadFromMemoryWhileItIsHeld) {
  fs::permissions(dir_.path() / "c", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  std::string path;
  {
    const files::HeldFile held("part.tmp", "engine data");
    path = held.path();
    EXPECT_EQ(path, "C:\\WINDOWS\\TEMP\\part.tmp");
    std::string bytes;
    ASSERT_TRUE(files::readAll("c:\\windows\\temp\\PART.TMP", bytes));
    EXPECT_EQ(bytes, "engine data");
    EXPECT_TRUE(files::fileExists(path));
    EXPECT_EQ(files::fileLength(path), 11);
    EXPECT_EQ(files::readPart(path, 7, 100), "data");
    EXPECT_EQ(files::readPart(path, 20, 1), "");
    EXPECT_FALSE(fs::exists(dir_.path() / "c" / "windows"));
  }
  fs::permissions(dir_.path() / "c", fs::perms::owner_write, fs::perm_options::add);
  std::string bytes;
  EXPECT_FALSE(files::readAll(path, bytes));
  EXPECT_FALSE(files::fileExists(path));
}

TEST(WindowsPathParts, NameFolderAndRelativeness) {
  struct Case {
    std::string_view path, name, folder;
    bool relative;
  };
  for (const Case& c : {
           Case{"C:\\Mix\\Song.mix", "Song.mix", "C:\\Mix\\", false},
           Case{"..\\QSB\\Skin\\", "", "..\\QSB\\Skin\\", true},
           Case{"pics/a.bmp", "a.bmp", "pics/", true},
           Case{"pics\\sub/a.bmp", "a.bmp", "pics\\sub/", true},
           Case{"\\Mix\\a.mix", "a.mix", "\\Mix\\", false},
           Case{"d:a.mix", "d:a.mix", "", false},
           Case{"a.mix", "a.mix", "", true},
           Case{"", "", "", true},
       }) {
    EXPECT_EQ(files::fileName(c.path), c.name) << c.path;
    EXPECT_EQ(files::folderOf(c.path), c.folder) << c.path;
    EXPECT_EQ(files::isRelative(c.path), c.relative) << c.path;
  }
}

TEST_F(Files, StatusAndReadOnlyAttributeOfAFile) {
  files::FileStatus status = files::fileStatus("C:\\quelbo\\mix\\song.MIX");
  EXPECT_TRUE(status.file);
  EXPECT_FALSE(status.readOnly);
  files::FileTimes times;
  ASSERT_TRUE(files::getFileTimes("C:\\Quelbo\\Mix\\Song.MIX", times));
  EXPECT_EQ(status.lastWrite, times.lastWrite);

  ASSERT_TRUE(files::setReadOnly("C:\\quelbo\\mix\\song.MIX", true));
  EXPECT_TRUE(files::fileStatus("C:\\Quelbo\\Mix\\Song.MIX").readOnly);
  EXPECT_EQ(fs::status(dir_.path() / "c/Quelbo/Mix/Song.MIX").permissions() & fs::perms::owner_write, fs::perms::none);
  ASSERT_TRUE(files::setReadOnly("C:\\Quelbo\\Mix\\Song.MIX", false));
  EXPECT_FALSE(files::fileStatus("C:\\Quelbo\\Mix\\Song.MIX").readOnly);

  // A folder or a missing file is no file and takes no attribute.
  for (std::string_view path : {"C:\\Quelbo\\Mix\\Sub", "C:\\Quelbo\\Mix\\none.mix"}) {
    status = files::fileStatus(path);
    EXPECT_FALSE(status.file) << path;
    EXPECT_EQ(status.lastWrite, 0) << path;
    EXPECT_FALSE(files::setReadOnly(path, true)) << path;
  }
}

TEST_F(Files, TimesComeFromAndGoToTheModificationTime) {
  // 2001-09-09 01:46:40 UTC (10^9 s after 1970) plus 0.1234567 s.
  const int64_t ticks = 116444736000000000 + 1'000'000'000LL * 10'000'000 + 1'234'567;
  ASSERT_TRUE(files::setFileTimes("C:\\Quelbo\\Mix\\song.mix", {1, 2, ticks}));
  files::FileTimes read;
  ASSERT_TRUE(files::getFileTimes("C:\\Quelbo\\Mix\\song.mix", read));
  EXPECT_EQ(read.lastWrite, ticks);
  EXPECT_EQ(read.creation, ticks);
  EXPECT_EQ(read.lastAccess, ticks);
  struct stat st {};
  ASSERT_EQ(::stat((dir_.path() / "c/Quelbo/Mix/Song.MIX").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1'000'000'000);

  const int64_t before1970 = 116444736000000000 - 15'000'000;  // 1.5 s earlier
  ASSERT_TRUE(files::setFileTimes("C:\\Quelbo\\Mix\\song.mix", {0, 0, before1970}));
  ASSERT_TRUE(files::getFileTimes("C:\\Quelbo\\Mix\\song.mix", read));
  EXPECT_EQ(read.lastWrite, before1970);

  EXPECT_FALSE(files::getFileTimes("C:\\none", read));
  EXPECT_FALSE(files::setFileTimes("C:\\none", read));
}

TEST_F(Files, DeleteRetriesForAtMost800Ms) {
  plat::clock::useFakeClock(1000);
  EXPECT_TRUE(files::deleteFile("C:\\Quelbo\\Mix\\SONG.MIX"));
  EXPECT_FALSE(fs::exists(dir_.path() / "c/Quelbo/Mix/Song.MIX"));
  EXPECT_TRUE(files::deleteFile("C:\\Quelbo\\Mix\\gone.mix"));  // already gone
  EXPECT_EQ(plat::clock::now(), 1000u);

  // A folder resists deletion as a file; the fake clock shows the waiting.
  EXPECT_FALSE(files::deleteFile("C:\\Quelbo\\Mix\\Sub"));
  EXPECT_TRUE(fs::is_directory(dir_.path() / "c/Quelbo/Mix/Sub"));
  EXPECT_EQ(plat::clock::now(), 1800u);
}

TEST_F(Files, DeleteOnceDoesNotWait) {
  plat::clock::useFakeClock(1000);
  EXPECT_TRUE(files::deleteFileOnce("C:\\Quelbo\\Mix\\SONG.MIX"));
  EXPECT_FALSE(fs::exists(dir_.path() / "c/Quelbo/Mix/Song.MIX"));
  EXPECT_TRUE(files::deleteFileOnce("C:\\Quelbo\\Mix\\gone.mix"));
  EXPECT_FALSE(files::deleteFileOnce("C:\\Quelbo\\Mix\\Sub"));
  EXPECT_EQ(plat::clock::now(), 1000u);
}

// A long working file goes a stretch at a time from its end, asked before
// each; a stop lets the rest go at once. It is gone either way.
TEST_F(Files, ALongFileIsDeletedInStretchesWhileAsked) {
  constexpr uintmax_t kMiB = uintmax_t{1} << 20;
  struct Case {
    const char* name;
    uintmax_t mib;
    std::size_t stopAt;  // the ask that says stop, 0 for none
    Names seen;          // the file's MiB at each ask
  };
  const Case cases[] = {
      {"short", 10, 0, {}},
      {"long", 200, 0, {"200", "136", "72"}},
      {"stopped", 200, 2, {"200", "136"}},
  };
  for (const Case& c : cases) {
    const fs::path host = dir_.path() / "c/long.tmp";
    std::ofstream(host).close();
    fs::resize_file(host, c.mib * kMiB);  // sparse: no disk needed
    Names seen;
    const bool goesOn = files::deleteFileInStretches("C:\\long.tmp", [&] {
      seen.push_back(std::to_string(fs::file_size(host) / kMiB));
      return seen.size() != c.stopAt;
    });
    EXPECT_EQ(goesOn, c.stopAt == 0) << c.name;
    EXPECT_EQ(seen, c.seen) << c.name;
    EXPECT_FALSE(fs::exists(host)) << c.name;
  }
}

// A name already there is numbered; at the file system's limit of a name's
// bytes the number takes its room from the name's end, cut between whole
// signs, and a copy made so is still found as a copy of that name.
TEST_F(Files, ANumberedNameFitsWhereTheNameIsAtItsLongest) {
  const auto times = [](std::string_view sign, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += sign;
    return out;
  };
  const std::string a251(251, 'a');
  const struct {
    const char* what;
    std::string name, numbered;
  } rows[] = {
      {"a short name", "beat.wav", "beat (2).wav"},
      {"Latin letters", a251 + ".wav", std::string(247, 'a') + " (2).wav"},
      {"CJK letters of three bytes", times("\u97f3", 83) + "ab.wav", times("\u97f3", 82) + " (2).wav"},
      {"an emoji sequence, not cut at its joiner", std::string(240, 'a') + "\U0001F468\u200D\U0001F469.wav",
       std::string(240, 'a') + " (2).wav"},
      {"a flag cut between its two letters", std::string(235, 'a') + "\U0001F1FB\U0001F1F3\U0001F1EF\U0001F1F5.wav",
       std::string(235, 'a') + "\U0001F1FB\U0001F1F3 (2).wav"},
      {"no ending", std::string(255, 'b'), std::string(251, 'b') + " (2)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_LE(row.name.size(), files::kMostNameBytes);
    ASSERT_TRUE(files::createFolder("C:\\Quelbo\\WEBWAVES\\"));
    const std::string folder = "C:\\Quelbo\\WEBWAVES\\";
    ASSERT_TRUE(files::writeAll(folder + row.name, "first"));
    const std::string second = files::freeFileName(folder, row.name);
    EXPECT_EQ(second, folder + row.numbered);
    EXPECT_LE(files::fileName(second).size(), files::kMostNameBytes);
    ASSERT_TRUE(files::writeAll(second, "again")) << "a file can have the name";
    // The same bytes copied in once more are the copy made before.
    const std::string third = files::freeFileName(folder, row.name);
    EXPECT_NE(third, second);
    ASSERT_TRUE(files::writeAll(third, "again"));
    EXPECT_EQ(files::keepEarlierCopy(third, row.name), second);
    EXPECT_FALSE(files::fileExists(third));
    for (const std::string& made : {folder + row.name, second}) EXPECT_TRUE(files::deleteFile(made));
  }
}

TEST_F(Files, RenameCopyAndFolders) {
  EXPECT_TRUE(files::renameFile("C:\\Quelbo\\Mix\\song.mix", "C:\\Quelbo\\Mix\\other.MIX"));  // replaces
  EXPECT_EQ(dir_.read("c/Quelbo/Mix/other.mix"), "song");
  EXPECT_FALSE(fs::exists(dir_.path() / "c/Quelbo/Mix/Song.MIX"));
  EXPECT_TRUE(files::renameFile("C:\\Quelbo\\Mix\\other.mix", "C:\\Quelbo\\Mix\\Other.Mix"));  // new spelling
  EXPECT_EQ(files::list("C:\\Quelbo\\Mix\\*.mix"), Names{"Other.Mix"});
  EXPECT_FALSE(files::renameFile("C:\\Quelbo\\Mix\\none", "C:\\Quelbo\\Mix\\x"));
  // A folder its owner may not write into takes no file, even for the superuser;
  // the file stays where it was.
  ASSERT_TRUE(files::createFolder("C:\\Quelbo\\Locked"));
  ::chmod((dir_.path() / "c/Quelbo/Locked").c_str(), 0555);
  EXPECT_FALSE(files::renameFile("C:\\Quelbo\\Mix\\Other.Mix", "C:\\Quelbo\\Locked\\song.mix"));
  ::chmod((dir_.path() / "c/Quelbo/Locked").c_str(), 0755);
  EXPECT_EQ(dir_.read("c/Quelbo/Mix/Other.Mix"), "song");
  EXPECT_FALSE(fs::exists(dir_.path() / "c/Quelbo/Locked/song.mix"));

  files::FileTimes times{0, 0, 116444736000000000 + 10'000'000};
  ASSERT_TRUE(files::setFileTimes("C:\\Quelbo\\Mix\\readme", times));
  EXPECT_TRUE(files::copyFile("C:\\Quelbo\\Mix\\README", "C:\\Quelbo\\Mix\\copy"));
  EXPECT_EQ(dir_.read("c/Quelbo/Mix/copy"), "r");
  files::FileTimes copied;
  ASSERT_TRUE(files::getFileTimes("C:\\Quelbo\\Mix\\copy", copied));
  EXPECT_EQ(copied.lastWrite, times.lastWrite);  // a copy keeps the modification time
  EXPECT_FALSE(files::copyFile("C:\\Quelbo\\Mix\\Other.mix", "C:\\Quelbo\\Mix\\COPY", false));
  EXPECT_EQ(dir_.read("c/Quelbo/Mix/copy"), "r");
  EXPECT_TRUE(files::copyFile("C:\\Quelbo\\Mix\\Other.mix", "C:\\Quelbo\\Mix\\COPY", true));
  EXPECT_EQ(dir_.read("c/Quelbo/Mix/copy"), "song");
  EXPECT_FALSE(files::copyFile("C:\\Quelbo\\Mix\\none", "C:\\Quelbo\\Mix\\x"));
  EXPECT_FALSE(files::copyFile("C:\\Quelbo\\Mix\\Other.mix", "C:\\Quelbo\\Mix\\Sub"));

  EXPECT_TRUE(files::createFolder("C:\\Quelbo\\Mix\\New\\"));
  EXPECT_TRUE(files::createFolder("C:\\Quelbo\\MIX\\new"));  // already there
  EXPECT_TRUE(fs::is_directory(dir_.path() / "c/Quelbo/Mix/New"));
  EXPECT_FALSE(files::createFolder("C:\\Quelbo\\Mix\\A\\B"));  // one level only
  EXPECT_FALSE(files::createFolder("C:\\Quelbo\\Mix\\copy"));  // a file is in the way
  EXPECT_FALSE(files::removeFolder("C:\\Quelbo\\Mix\\Sub"));   // not empty
  EXPECT_TRUE(files::removeFolder("C:\\Quelbo\\Mix\\NEW"));
  EXPECT_FALSE(files::folderExists("C:\\Quelbo\\Mix\\New"));
}

// A folder its owner may not write into (a read-only installation) takes no
// change of what it holds, the superuser's neither: each way in answers
// false and leaves the folder as it was, as it would for the person.
TEST_F(Files, AFolderItsOwnerMayNotWriteTakesNoChangeAtAnyDoor) {
  plat::clock::useFakeClock(1000);
  const fs::path locked = dir_.path() / "c/Quelbo/Mix";
  dir_.write("c/Quelbo/Mix/Empty/.keep", "");
  fs::remove(locked / "Empty/.keep");
  dir_.write("c/Quelbo/free.mix", "free");
  const struct {
    const char* door;
    std::function<bool()> change;
  } doors[] = {
      {"deleteFile", [] { return files::deleteFile("C:\\Quelbo\\Mix\\song.mix"); }},
      {"deleteFileOnce", [] { return files::deleteFileOnce("C:\\Quelbo\\Mix\\song.mix"); }},
      {"removeFolder", [] { return files::removeFolder("C:\\Quelbo\\Mix\\Empty"); }},
      {"createFolder", [] { return files::createFolder("C:\\Quelbo\\Mix\\New"); }},
      {"writeAll", [] { return files::writeAll("C:\\Quelbo\\Mix\\song.mix", "new"); }},
      {"renameFile into it", [] { return files::renameFile("C:\\Quelbo\\free.mix", "C:\\Quelbo\\Mix\\song.mix"); }},
      {"renameFile out of it", [] { return files::renameFile("C:\\Quelbo\\Mix\\song.mix", "C:\\Quelbo\\out.mix"); }},
  };
  const auto names = [&] {
    Names all;
    for (const auto& e : fs::recursive_directory_iterator(locked))
      all.push_back(e.path().lexically_relative(locked).generic_string());
    std::sort(all.begin(), all.end());
    return all;
  };
  const Names before = names();
  for (const auto& d : doors) {
    SCOPED_TRACE(d.door);
    // What a door wrongly changed is put back, so that each row stands alone.
    dir_.write("c/Quelbo/Mix/Song.MIX", "song");
    dir_.write("c/Quelbo/free.mix", "free");
    fs::create_directories(locked / "Empty");
    ::chmod(locked.c_str(), 0555);
    EXPECT_FALSE(d.change());
    ::chmod(locked.c_str(), 0755);
    EXPECT_EQ(names(), before);
    EXPECT_EQ(dir_.read("c/Quelbo/Mix/Song.MIX"), "song");
    EXPECT_EQ(dir_.read("c/Quelbo/free.mix"), "free");
  }
  // A file that is not there is gone all the same.
  ::chmod(locked.c_str(), 0555);
  EXPECT_TRUE(files::deleteFileOnce("C:\\Quelbo\\Mix\\none.mix"));
  ::chmod(locked.c_str(), 0755);
  EXPECT_EQ(plat::clock::now(), 1000u) << "a deletion waited for a folder that does not change";
}

TEST_F(Files, ListingMatchesWildcardsWithoutCase) {
  dir_.write("c/Quelbo/Mix/b.MIXER", "");
  struct Case {
    const char* pattern;
    bool folders;
    Names names;
  };
  const Case cases[] = {
      {"C:\\Quelbo\\Mix\\*.mix", false, {"other.mix", "Song.MIX"}},
      {"C:\\quelbo\\mix\\*.*", false, {"b.MIXER", "other.mix", "readme", "Song.MIX"}},
      {"C:\\Quelbo\\Mix\\", false, {"b.MIXER", "other.mix", "readme", "Song.MIX"}},
      {"C:\\Quelbo\\Mix\\?????.mix", false, {"other.mix"}},
      {"C:\\Quelbo\\Mix\\SONG.mix", false, {"Song.MIX"}},
      {"C:\\Quelbo\\Mix\\*", true, {"Sub"}},
      {"C:\\Quelbo\\*.*", true, {"Mix", "Morvel4"}},
      {"C:\\Quelbo\\Missing\\*.*", false, {}},
      {"..\\..\\Mix\\s*", false, {"Song.MIX"}},
  };
  for (const auto& c : cases) EXPECT_EQ(files::list(c.pattern, c.folders), c.names) << c.pattern;
}

TEST(Wildcards, StarAndQuestionMarkWithoutCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  const Case cases[] = {
      {"Song.MIX", "*.mix", true},
      {"song.mixer", "*.mix", false},
      {"readme", "*.*", true},
      {"readme", "read*.*", true},
      {"readme", "*.txt", false},
      {"a.b.c", "*.c", true},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"\u00C4x", "?X", true},
      {"\u00E4rger.mix", "\u00C4*", true},
      {"x", "", false},
      {"", "*", true},
      {"aaa", "*a*a*a*", true},
      {"aa", "*a*a*a*", false},
      {"abc", "ABC", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(files::matchesWildcard(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
  }
}

TEST(PlainFileName, ForeignNamesKeepOnlyAFileName) {
  const struct {
    const char* name;
    const char* plain;
  } cases[] = {
      {"kick.wav", "kick.wav"},
      {"C:\\Samples\\kick.wav", "kick.wav"},
      {"..\\..\\x.wav", "x.wav"},
      {"../../x.wav", "x.wav"},
      {"C:x.wav", "x.wav"},
      {"a<b>c|d?e*f\"g", "a<b>c|d?e*f\"g"},
      {"\u00BFListo? ya.wav", "\u00BFListo? ya.wav"},
      {"Time: 1.wav", "Time: 1.wav"},
      {"..", ""},
      {".", ""},
      {"dir\\", ""},
      {"name. .", "name"},
      {".hidden", ".hidden"},
      {"tab\there", "tabhere"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(files::plainFileName(c.name), c.plain) << c.name;
}

TEST_F(Files, DrivesAreFixedDisksUnlessListedAsCdRom) {
  EXPECT_GT(files::freeSpace("C:\\"), 0);
  EXPECT_GT(files::freeSpace("D:\\whatever"), 0);
  EXPECT_EQ(files::freeSpace("E:\\"), -1);
  EXPECT_EQ(files::driveType("C:\\"), files::DriveType::Fixed);
  EXPECT_EQ(files::driveType("\\"), files::DriveType::Fixed);
  EXPECT_EQ(files::driveType("E:\\"), files::DriveType::NoRootDir);
  ::setenv("QUELBO_CDROM", "ed", 1);
  EXPECT_EQ(files::driveType("E:\\"), files::DriveType::CdRom);
  EXPECT_EQ(files::driveType("d:"), files::DriveType::CdRom);
  ::unsetenv("QUELBO_CDROM");
  EXPECT_EQ(files::driveType("D:"), files::DriveType::Fixed);
}

TEST_F(Files, WritesGoThroughATemporaryFile) {
  std::string bytes;
  ASSERT_TRUE(files::readAll("C:\\Quelbo\\Mix\\other.MIX", bytes));
  EXPECT_EQ(bytes, "other!");
  EXPECT_FALSE(files::readAll("C:\\Quelbo\\Mix\\none", bytes));
  EXPECT_FALSE(files::readAll("C:\\Quelbo\\Mix\\Sub", bytes));
  EXPECT_EQ(bytes, "other!");  // untouched on failure

  const std::string binary("a\0b\r\n\xFF", 6);
  EXPECT_TRUE(files::writeAll("C:\\QUELBO\\MIX\\SONG.MIX", binary));  // replaces the existing name
  EXPECT_EQ(dir_.read("c/Quelbo/Mix/Song.MIX"), binary);
  EXPECT_TRUE(files::writeAll("C:\\Quelbo\\Mix\\New.mix", "new"));
  EXPECT_EQ(dir_.read("c/Quelbo/Mix/New.mix"), "new");
  EXPECT_TRUE(files::writeAll("C:\\Quelbo\\Mix\\New.mix", ""));
  EXPECT_EQ(files::fileLength("C:\\Quelbo\\Mix\\New.mix"), 0);

  EXPECT_FALSE(files::writeAll("C:\\Quelbo\\NoFolder\\a.mix", "x"));
  EXPECT_FALSE(files::writeAll("C:\\Quelbo\\Mix\\Sub", "x"));  // a folder is not replaced
  EXPECT_TRUE(fs::is_directory(dir_.path() / "c/Quelbo/Mix/Sub"));
  for (const auto& entry : fs::directory_iterator(dir_.path() / "c/Quelbo/Mix")) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp~"), std::string::npos) << entry.path();
  }

  EXPECT_EQ(files::readPart("C:\\quelbo\\mix\\OTHER.mix", 2, 3), "her");
  EXPECT_EQ(files::readPart("C:\\Quelbo\\Mix\\other.mix", 4, 10), "r!");  // shorter at the end
  EXPECT_EQ(files::readPart("C:\\Quelbo\\Mix\\other.mix", 9, 2), "");     // beyond the end
  EXPECT_EQ(files::readPart("C:\\Quelbo\\Mix\\none", 0, 2), "");

  EXPECT_TRUE(files::appendAll("C:\\Quelbo\\Mix\\log.txt", "a"));
  EXPECT_TRUE(files::appendAll("C:\\Quelbo\\Mix\\LOG.TXT", "b"));
  EXPECT_EQ(dir_.read("c/Quelbo/Mix/log.txt"), "ab");
}

// A file whose name goes gives its room back on a thread of its own; the
// next write on a disk that has no other room must find that room at once,
// however late that thread runs (a take in the temporary folder where the
// last one lay, on a busy machine). On a small disk of its own, where the
// system lets one be mounted.
TEST_F(Files, TheRoomOfAFileWhoseNameWentIsTheNextWritesAtOnce) {
  const fs::path full = dir_.path() / "c/Quelbo/Full";
  fs::create_directories(full);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=1m") != 0)
      ::_exit(77);
    const std::string take(700 * 1024, 'x');
    int refused = 0;
    for (int round = 0; round < 30; ++round) {
      if (!files::writeAll("C:\\Quelbo\\Full\\take.wav", take)) ++refused;
      if (!files::deleteFile("C:\\Quelbo\\Full\\take.wav")) ++refused;
    }
    ::_exit(refused == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no disk of its own may be mounted here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a write found no room that a file whose name went had left";
}

// Pictures are drawn from mapped pieces of their block, which are let go
// of by the hundred, neighbours together: a piece still held must stay
// readable, and the ones let go must really go.
TEST_F(Files, MappedPiecesLetGoOfLeaveTheHeldOnesReadable) {
  const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
  std::string bytes(page * 40, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 % 251);
  dir_.write("c/Quelbo/Mix/block.bin", bytes);
  const auto reader = files::FileReader::open("C:\\Quelbo\\Mix\\block.bin");
  ASSERT_NE(reader, nullptr);
  // The bytes of the block mapped now, in whole pages (neighbouring
  // mappings may show as one).
  const auto mappedOfBlock = [&] {
    std::ifstream maps("/proc/self/maps");
    std::size_t mapped = 0;
    for (std::string line; std::getline(maps, line);) {
      if (line.find("/block.bin") == std::string::npos) continue;
      const std::size_t dash = line.find('-');
      mapped += std::stoull(line.substr(dash + 1), nullptr, 16) - std::stoull(line.substr(0, dash), nullptr, 16);
    }
    return mapped;
  };
  // Pieces of whole and broken pages, at page starts and inside pages, made
  // one after the other so that the system tends to place them side by side.
  struct Piece {
    uint64_t offset;
    std::size_t count;
    std::shared_ptr<const void> mapped;
  };
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i < 24; ++i) {
    const uint64_t offset = (i % 5) * page + (i % 3) * 100;
    const std::size_t count = (i % 4 + 1) * page - (i % 2) * 50;
    pieces.push_back({offset, count, reader->mapAt(offset, count)});
    ASSERT_NE(pieces.back().mapped, nullptr) << i;
  }
  const auto heldAreIntact = [&] {
    for (const Piece& piece : pieces)
      if (piece.mapped) {
        ASSERT_EQ(std::string_view(static_cast<const char*>(piece.mapped.get()), piece.count),
                  std::string_view(bytes).substr(piece.offset, piece.count))
            << piece.offset;
      }
  };
  heldAreIntact();
  for (const std::size_t letGo : {1, 2, 4, 5, 6, 9, 10, 11, 16, 17, 23}) pieces[letGo].mapped.reset();
  std::size_t held = 0;
  for (const Piece& piece : pieces)
    if (piece.mapped) held += (piece.offset % page + piece.count + page - 1) / page * page;
  for (int tries = 0; tries < 400 && mappedOfBlock() > held; ++tries) {
    heldAreIntact();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(mappedOfBlock(), held);
  heldAreIntact();
  for (Piece& piece : pieces) piece.mapped.reset();
  for (int tries = 0; tries < 400 && mappedOfBlock() > 0; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(mappedOfBlock(), 0u);
}

TEST_F(Files, WriterPutsPiecesAndCopiedStretchesTogether) {
  const auto noTemporaryLeft = [&] {
    for (const auto& entry : fs::directory_iterator(dir_.path() / "c/Quelbo/Mix"))
      EXPECT_EQ(entry.path().filename().string().find(".tmp~"), std::string::npos) << entry.path();
  };
  // A source held open stays readable after it is deleted, as the mix save's temporary files are.
  const auto source = files::FileReader::open("C:\\Quelbo\\Mix\\other.mix");
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(files::deleteFile("C:\\Quelbo\\Mix\\other.mix"));
  {
    auto out = files::FileWriter::create("C:\\Quelbo\\Mix\\song.mix");
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->write("<"));
    EXPECT_TRUE(out->copyFrom(*source, 1, 4));
    EXPECT_TRUE(out->write(">"));
    EXPECT_EQ(dir_.read("c/Quelbo/Mix/Song.MIX"), "song");  // nothing shows before the commit
    EXPECT_TRUE(out->commit());
  }
  EXPECT_EQ(dir_.read("c/Quelbo/Mix/Song.MIX"), "<ther>");

  // A stretch the source does not have fails the writer; the target stays as it was.
  {
    auto out = files::FileWriter::create("C:\\Quelbo\\Mix\\song.mix");
    ASSERT_NE(out, nullptr);
    EXPECT_FALSE(out->copyFrom(*source, 4, 10));
    EXPECT_FALSE(out->write("x"));
    EXPECT_FALSE(out->commit());
  }
  EXPECT_EQ(dir_.read("c/Quelbo/Mix/Song.MIX"), "<ther>");
  // One given up without a commit leaves nothing behind either.
  ASSERT_NE(files::FileWriter::create("C:\\Quelbo\\Mix\\song.mix"), nullptr);
  EXPECT_EQ(dir_.read("c/Quelbo/Mix/Song.MIX"), "<ther>");
  noTemporaryLeft();

  EXPECT_EQ(files::FileWriter::create("C:\\Quelbo\\Mix\\Sub"), nullptr);
  EXPECT_EQ(files::FileWriter::create("C:\\Quelbo\\NoFolder\\a.mix"), nullptr);

  // In place: the first bytes stay, what followed them is replaced; given up, it is cut off again.
  {
    auto out = files::FileWriter::update("C:\\Quelbo\\Mix\\song.mix", 4);
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->write("e!"));
    EXPECT_TRUE(out->commit());
  }
  EXPECT_EQ(dir_.read("c/Quelbo/Mix/Song.MIX"), "<thee!");
  ASSERT_NE(files::FileWriter::update("C:\\Quelbo\\Mix\\song.mix", 2), nullptr);
  EXPECT_EQ(dir_.read("c/Quelbo/Mix/Song.MIX"), "<t");
  noTemporaryLeft();
  EXPECT_EQ(files::FileWriter::update("C:\\Quelbo\\Mix\\song.mix", 3), nullptr);  // longer than the file
  EXPECT_EQ(files::FileWriter::update("C:\\Quelbo\\Mix\\none.mix", 0), nullptr);
  EXPECT_EQ(files::FileWriter::update("C:\\Quelbo\\Mix\\Sub", 0), nullptr);
}

// Reads and writes of many bytes at once (an hour's frames) go in pieces,
// a scratch file's past the system's cache where they start at a block's
// edge: every byte arrives, in its place, at each door, for counts around
// a piece's, starting at a block's edge and beside it.
TEST_F(Files, ManyBytesAtOnceArriveWholeAtEveryDoor) {
  for (const std::size_t count :
       {std::size_t(1), std::size_t(65537), std::size_t(3 * 65536 + 5), std::size_t(2 << 20) + 4099}) {
    SCOPED_TRACE(count);
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    const auto readBack = [&](std::string_view winPath, uint64_t offset) {
      const auto reader = files::FileReader::open(winPath);
      std::string got(count, '\0');
      EXPECT_TRUE(reader && reader->readAt(offset, got.data(), count));
      return got;
    };
    // Appended to a scratch file at its start and again behind one more
    // byte, and read back from both places.
    auto scratch = files::ScratchFile::create("C:\\Quelbo\\Mix\\");
    ASSERT_NE(scratch, nullptr);
    ASSERT_TRUE(scratch->append(bytes.data(), count));
    ASSERT_TRUE(scratch->append("x", 1));
    ASSERT_TRUE(scratch->append(bytes.data(), count));
    EXPECT_EQ(scratch->size(), 2 * count + 1);
    for (const uint64_t at : {uint64_t(0), uint64_t(count + 1)}) {
      std::string got(count, '\0');
      ASSERT_TRUE(scratch->readAt(at, got.data(), count));
      EXPECT_EQ(got, bytes) << "scratch file at " << at;
    }
    std::string got(count, '\0');
    EXPECT_FALSE(scratch->readAt(count + 2, got.data(), count)) << "past its end";
    // Written behind a byte; then written, and over itself from its third byte.
    {
      auto out = files::FileWriter::create("C:\\Quelbo\\Mix\\big.bin");
      ASSERT_NE(out, nullptr);
      ASSERT_TRUE(out->write("y") && out->write(bytes) && out->write("z"));
      ASSERT_TRUE(out->commit());
    }
    EXPECT_EQ(readBack("C:\\Quelbo\\Mix\\big.bin", 1), bytes) << "writer";
    {
      auto out = files::FileWriter::create("C:\\Quelbo\\Mix\\big.bin");
      ASSERT_NE(out, nullptr);
      ASSERT_TRUE(out->write(std::string(count + 2, ' ')) && out->writeAt(2, bytes));
      ASSERT_TRUE(out->commit());
    }
    EXPECT_EQ(readBack("C:\\Quelbo\\Mix\\big.bin", 2), bytes) << "writer at an offset";
  }
}

// A feature's working file lies in the temporary folder, its ending kept;
// what a run that is gone left there goes at the next start, and nothing
// else: not this run's files, nor a person's that only look alike.
TEST_F(Files, WorkingFilesOfARunThatIsGoneAreRemovedAtTheNextStart) {
  const std::string own = files::workingFile("vgTemp.wav");
  EXPECT_EQ(own, files::tempFolder() + "vgTemp.tmp~" + std::to_string(::getpid()) + ".wav");
  EXPECT_EQ(files::workingFile("noending"), files::tempFolder() + "noending.tmp~" + std::to_string(::getpid()));
  ASSERT_TRUE(files::writeAll(own, "mine"));

  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const std::string mark = ".tmp~" + std::to_string(gone);
  struct Case {
    std::string name;
    bool removed;
  };
  const Case cases[] = {
      {"vgTemp" + mark + ".wav", true}, {"videoTemp" + mark + ".avi", true}, {"mix1.tmp" + mark, true},
      {"notes.tmp~draft", false},       {"take" + mark + ".wav.bak", false}, {"take" + mark + ".", false},
      {"take" + mark + "x.wav", false},
  };
  const fs::path temp = files::toHost(files::tempFolder());
  for (const Case& c : cases) std::ofstream(temp / c.name) << "left";
  files::removeLeftovers();
  for (const Case& c : cases) EXPECT_NE(fs::exists(temp / c.name), c.removed) << c.name;
  EXPECT_TRUE(files::fileExists(own)) << "a file of this run was removed";
  // At the end of this run its own go, and only they.
  files::removeOwnWorkingFiles();
  EXPECT_FALSE(files::fileExists(own));
  EXPECT_TRUE(fs::exists(temp / "notes.tmp~draft"));
  for (const Case& c : cases) fs::remove(temp / c.name);
}

// A working file of a person's work (a take as it is recorded) outlives a
// run that was killed, whole or as it was being written, even where the
// run's list of writes names it: the next start finds it for its owner,
// and nothing of a running process or of another name. At the end of a
// run that is not killed its own goes as any working file does.
TEST_F(Files, APersonsWorkOfARunThatIsGoneIsFoundAtTheNextStart) {
  const std::string own = files::workOfThisRun("RecordTemp.wav");
  EXPECT_EQ(own, files::tempFolder() + "RecordTemp.work~" + std::to_string(::getpid()) + ".wav");
  ASSERT_TRUE(files::writeAll(own, "mine"));
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const std::string work = "RecordTemp.work~" + std::to_string(gone) + ".wav";
  const std::string running = "RecordTemp.work~" + std::to_string(::getppid()) + ".wav";
  struct Case {
    std::string name;
    bool found;
  };
  const Case cases[] = {
      {work, true},
      {work + ".tmp~" + std::to_string(gone), true},
      {running, false},
      {running + ".tmp~" + std::to_string(gone), false},
      {"Other.work~" + std::to_string(gone) + ".wav", false},
      {work + ".bak", false},
  };
  const fs::path temp = files::toHost(files::tempFolder());
  for (const Case& c : cases) std::ofstream(temp / c.name) << "left";
  const fs::path list = temp / ("quelbo-writes.tmp~" + std::to_string(gone));
  std::ofstream(list) << (temp / cases[1].name).string() << "\n";
  files::removeLeftovers();
  EXPECT_FALSE(fs::exists(list));
  std::vector<std::string> found;
  for (const Case& c : cases) {
    EXPECT_TRUE(fs::exists(temp / c.name)) << c.name << " was removed";
    if (c.found) found.push_back(files::tempFolder() + c.name);
  }
  std::vector<std::string> left = files::workLeft("RecordTemp.wav");
  std::sort(left.begin(), left.end());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(left, found);
  files::removeOwnWorkingFiles();
  EXPECT_FALSE(files::fileExists(own));
  for (const Case& c : cases) fs::remove(temp / c.name);
}

// Of the copies of a person's work that runs which are gone left (each with
// the note beside it that says what it belongs to), the newest whole one is
// taken back, never one cut off while it was written, however new; then the
// rest of them and their notes go, and nothing of a running process.
TEST_F(Files, TheNewestWholeCopyARunLeftIsTakenBackAndTheRestGoes) {
  std::vector<pid_t> gone;
  for (int i = 0; i < 2; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ASSERT_GT(pid, 0);
    ::waitpid(pid, nullptr, 0);
    gone.push_back(pid);
  }
  const std::string older = "song.work~" + std::to_string(gone[0]);
  const std::string newer = "song.work~" + std::to_string(gone[1]);
  const std::string running = "song.work~" + std::to_string(::getppid());
  struct Case {
    std::string name;
    int age;    // seconds before now it was last written
    bool goes;  // by dropWorkLeft
  };
  const Case cases[] = {
      {older + ".mix", 30, true},
      {older + ".txt", 30, true},
      {newer + ".mix", 20, true},
      {newer + ".txt", 20, true},
      // A later copy of the same run, killed while it was written.
      {newer + ".mix.tmp~" + std::to_string(gone[1]), 10, true},
      {running + ".mix", 5, false},
      {running + ".txt", 5, false},
  };
  const fs::path temp = files::toHost(files::tempFolder());
  for (const Case& c : cases) {
    std::ofstream(temp / c.name) << "left";
    fs::last_write_time(temp / c.name, fs::file_time_type::clock::now() - std::chrono::seconds(c.age));
  }
  const std::string taken = files::newestWholeWorkLeft("song.mix");
  EXPECT_EQ(taken, files::tempFolder() + newer + ".mix");
  EXPECT_EQ(files::noteBeside(taken), files::tempFolder() + newer + ".txt");
  EXPECT_EQ(files::newestWholeWorkLeft("studio.wav"), "");
  files::dropWorkLeft("song.mix");
  for (const Case& c : cases) EXPECT_EQ(fs::exists(temp / c.name), !c.goes) << c.name;
  EXPECT_EQ(files::newestWholeWorkLeft("song.mix"), "");
  for (const Case& c : cases) fs::remove(temp / c.name);
}

// A copy, and so a working file put in place, goes through the one writer:
// a disk that fills up stops it and leaves the target as it was.
TEST_F(Files, ACopyThatFindsNoRoomLeavesTheTargetAsItWas) {
  const std::string big(10000, 'b');
  ASSERT_TRUE(files::writeAll(files::workingFile("joined.avi"), big));
  for (const int64_t room : {int64_t(0), int64_t(4000)}) {
    SCOPED_TRACE(room);
    files::setWriteBudget(room);
    EXPECT_FALSE(files::copyFile(files::workingFile("joined.avi"), "C:\\Quelbo\\Mix\\other.mix"));
    EXPECT_FALSE(files::placeFile(files::workingFile("joined.avi"), "C:\\Quelbo\\Mix\\other.mix"));
    files::setWriteBudget(-1);
    EXPECT_EQ(dir_.read("c/Quelbo/Mix/other.mix"), "other!");
    EXPECT_TRUE(files::fileExists(files::workingFile("joined.avi"))) << "the working file went without a copy";
  }
  EXPECT_TRUE(files::placeFile(files::workingFile("joined.avi"), "C:\\Quelbo\\Mix\\other.mix"));
  EXPECT_EQ(dir_.read("c/Quelbo/Mix/other.mix"), big);
  EXPECT_FALSE(files::fileExists(files::workingFile("joined.avi")));
  for (const auto& entry : fs::directory_iterator(dir_.path() / "c/Quelbo/Mix"))
    EXPECT_EQ(entry.path().filename().string().find(".tmp~"), std::string::npos) << entry.path();
}

// Letting go of a file's blocks is the system's work on the thread whose
// call takes the file's last name away, and a long one keeps it waiting (an
// earlier export of gigabytes that a new one replaces, a second and more):
// every door that replaces or removes a file leaves that to a thread of its
// own. The system counts what a thread let go of unwritten
// (cancelled_write_bytes), so a file written just before shows whose it was.
TEST_F(Files, AFileReplacedOrRemovedIsLetGoOfOffTheCallersThread) {
  const auto cancelledHere = [] {
    std::ifstream io("/proc/thread-self/io");
    for (std::string key, value; io >> key >> value;)
      if (key == "cancelled_write_bytes:") return std::stoull(value);
    return 0ull;
  };
  if (!fs::exists("/proc/thread-self/io")) GTEST_SKIP() << "no count of the threads' writes";
  const auto heldDeleted = [&](const std::string& name) {
    std::size_t held = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
      std::error_code ec;
      const std::string to = fs::read_symlink(entry.path(), ec).string();
      if (!ec && to.find(name) != std::string::npos && to.find("(deleted)") != std::string::npos) ++held;
    }
    return held;
  };
  dir_.write("c/Quelbo/Mix/new.wav", "new");
  struct Door {
    const char* name;
    std::function<bool()> act;
    const char* left;  // what the old file's name leads to afterwards, nullptr for nothing
  };
  const Door doors[] = {
      {"a save over it", [] { return files::writeAll("C:\\Quelbo\\Mix\\old.wav", "new"); }, "new"},
      {"a copy over it", [] { return files::copyFile("C:\\Quelbo\\Mix\\new.wav", "C:\\Quelbo\\Mix\\old.wav", true); },
       "new"},
      {"a rename over it", [] { return files::renameFile("C:\\Quelbo\\Mix\\moved.wav", "C:\\Quelbo\\Mix\\old.wav"); },
       "new"},
      {"its deletion", [] { return files::deleteFile("C:\\Quelbo\\Mix\\old.wav"); }, nullptr},
      {"its deletion once", [] { return files::deleteFileOnce("C:\\Quelbo\\Mix\\old.wav"); }, nullptr},
  };
  const std::string old(std::size_t(4) << 20, 'o');
  for (const Door& door : doors) {
    SCOPED_TRACE(door.name);
    dir_.write("c/Quelbo/Mix/moved.wav", "new");
    // A new file, in the page cache, not yet on the disk (one written over
    // an earlier file of its name is sent to the disk as it is closed).
    fs::remove(dir_.path() / "c/Quelbo/Mix/old.wav");
    dir_.write("c/Quelbo/Mix/old.wav", old);
    const auto before = cancelledHere();
    ASSERT_TRUE(door.act());
    EXPECT_LT(cancelledHere() - before, old.size()) << "the caller let go of the old file";
    if (door.left != nullptr) {
      EXPECT_EQ(dir_.read("c/Quelbo/Mix/old.wav"), door.left);
    } else {
      EXPECT_FALSE(fs::exists(dir_.path() / "c/Quelbo/Mix/old.wav"));
    }
    // The other thread lets go of it soon, and of every one.
    for (int tries = 0; tries < 400 && heldDeleted("old.wav") > 0; ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(heldDeleted("old.wav"), 0u);
  }
  for (const auto& entry : fs::directory_iterator(dir_.path() / "c/Quelbo/Mix"))
    EXPECT_EQ(entry.path().filename().string().find(".tmp~"), std::string::npos) << entry.path();
}

// Objects that live until the process ends go in the order they were made,
// last first: a writer such an object holds (a take being recorded when the
// program ends) is given up after the files layer's own objects made later.
TEST(FilesAtTheEnd, AWriterHeldUntilTheProcessEndsIsGivenUpWithoutFault) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: nothing of the files layer made yet
  EXPECT_EXIT(
      {
        testsupport::TempDir dir;
        dir.write("c/Quelbo/RECSAV/keep", "");
        files::setRoot(dir.path());
        static std::unique_ptr<files::FileWriter> held;  // made before the files layer's
        held = files::FileWriter::create("C:\\Quelbo\\RECSAV\\take.wav");
        if (held == nullptr || !held->write("RIFF")) std::_Exit(2);
        std::error_code ec;
        fs::remove_all(dir.path(), ec);  // std::exit leaves the folder's owner in place
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
