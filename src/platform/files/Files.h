#pragma once
// Windows paths on the host. The program speaks Windows paths ("C:\Quelbo\Mix\a.mix",
// "..\QSB\"); only this layer translates: a drive letter is a folder under the
// installation root (drive C is <root>/c), except drive Z, which is the host's
// whole file system (Z:\home\me\a.wav is /home/me/a.wav), so that a file
// anywhere on the computer has a Windows path, and C:\WINDOWS\TEMP, which is
// the user's temporary folder outside the installation (tempFolder); "\"
// becomes "/", "." and ".." are resolved, and each component is matched
// without regard to case against what exists. A relative path is taken from
// the current folder (the program folder by default).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat::files {

// The drive that stands for the host's whole file system, from its top.
constexpr char kHostDrive = 'Z';

// The installation root; initialised from QUELBO_ROOT (default: "demo-root"
// beside the executable).
void setRoot(const std::filesystem::path& root);
const std::filesystem::path& root();
// A write past the process's file-size limit (ulimit -f) then fails like one
// on a full disk (EFBIG), where by default the process would be ended.
void failWritesPastSizeLimit();
// Names are matched without case against remembered folder listings, which
// every change made through this layer keeps true. A file made, removed or
// renamed by other means (a library writing to a host path) is announced
// here so that it is seen at once.
void noteChanged(const std::filesystem::path& host);
// The current folder as a Windows path ending in "\" (default "C:\Quelbo\Morvel4\Program\").
void setCurrentFolder(std::string_view winPath);
std::string currentFolder();

// The user's temporary folder, "C:\WINDOWS\TEMP\", made when missing. Files
// the program needs only for a moment go there: the program folder may be
// read-only. It is no folder of the installation but one of the system's
// temporary folder (TMPDIR, else /tmp) that only this user may enter, one
// for each installation, so a read-only installation stops no save and the
// next start of the same installation finds what an earlier one left there.
// Where the system's folder takes none, the installation's own serves.
std::string tempFolder();
// Bytes handed to a reader that takes only a path, as a file of that name in
// the temporary folder that lives in memory while the object lives: nothing
// is written, so a full disk, a size limit or a read-only installation cannot
// stop it. readAll, readPart, fileExists and fileLength see it in place of
// whatever the disk holds under that name.
class HeldFile {
 public:
  HeldFile(std::string_view name, std::string bytes);
  ~HeldFile();
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string host_;
};

// Normalised Windows form: "\" separators, upper-case drive, "." and ".." resolved
// ("c:/a/../b" -> "C:\b"). A trailing "\" is kept.
std::string normalize(std::string_view winPath);
// Host path; components that exist are matched without case, the rest kept as given.
std::filesystem::path toHost(std::string_view winPath);
// As toHost, below another installation root and from no current folder (a
// path without a drive is on drive C from its top): for the build-time tools
// that assemble an installation before any program runs in it.
std::filesystem::path toHostUnder(const std::filesystem::path& root, std::string_view winPath);
// Windows path of a host path: on its drive when it lies in a drive's folder
// of the root, else on drive Z. "" when it cannot have one: a name in it
// holds "\", which a Windows path would read as a separator.
std::string toWindows(const std::filesystem::path& host);
// A file the window system dropped, by its host path, as the program names it:
// its Windows path; a path that cannot have one comes back unchanged, a host
// path (it starts with "/"), so the program can refuse it by its name.
std::string droppedFile(std::string_view host);
// True for a text that is a host path and no Windows path ("/home/me/a.wav").
bool isHostPath(std::string_view path);

// The name after the last "\" or "/" (the whole text when there is none), and
// the folder before it with its separator ("" when there is none).
std::string fileName(std::string_view winPath);
std::string folderOf(std::string_view winPath);
// The path of a file called `name` in `folder` (ending in "\") that is not
// there yet: "name.wav", else "name (2).wav", "name (3).wav", ...
std::string freeFileName(std::string_view folder, std::string_view name);
// The same, passing over the paths `alsoTaken` says are spoken for too.
std::string freeFileName(std::string_view folder, std::string_view name,
                         const std::function<bool(const std::string&)>& alsoTaken);
// A copy just made at `made`, a path freeFileName gave for `name`: where an
// earlier file of that folder, `name` or numbered from it by freeFileName,
// holds the same bytes, the new one goes and that one is given, so a file
// copied in again is the copy made before; else `made`.
std::string keepEarlierCopy(std::string_view made, std::string_view name);
// Neither a drive nor a leading "\": the path is taken from the current folder.
bool isRelative(std::string_view winPath);

// Where a person starts browsing, each a folder ending in "\": the folder
// the browser opened in (unless it is the installation's drive), the
// installation's drive, the person's home folder (HOME, when it is there)
// and the whole computer (drive Z). Every browser offers the same places.
std::vector<std::string> places(std::string_view start);
// A place as a person reads it: a drive by its letter ("C:\"), the whole
// computer as "Computer", a folder by its name.
std::string placeName(std::string_view place);

bool fileExists(std::string_view winPath);      // a file, not a folder
bool folderExists(std::string_view winPath);    // a folder, not a file
bool folderReadable(std::string_view winPath);  // a folder whose names can be listed
int64_t fileLength(std::string_view winPath);   // -1 when there is no such file

// 100-ns ticks since 1601-01-01 (FILETIME). The host keeps one modification
// time: all three are read from it, and it is set from lastWrite.
struct FileTimes {
  int64_t creation = 0;
  int64_t lastAccess = 0;
  int64_t lastWrite = 0;
};
bool getFileTimes(std::string_view winPath, FileTimes& out);
[[nodiscard]] bool setFileTimes(std::string_view winPath, const FileTimes& times);

// One look at a file, its path translated once. Read-only: its owner may not
// write it (the host's stand-in for the read-only attribute).
struct FileStatus {
  bool file = false;  // a file, not a folder
  bool readOnly = false;
  int64_t lastWrite = 0;  // ticks as in FileTimes; 0 when there is no file
};
FileStatus fileStatus(std::string_view winPath);
// Sets or clears the read-only attribute of a file; false for anything else.
[[nodiscard]] bool setReadOnly(std::string_view winPath, bool readOnly);

// Deletes a file, retrying for up to 800 ms while it resists. True when it is gone.
[[nodiscard]] bool deleteFile(std::string_view winPath);
// One attempt of deleteFile, no waiting: true when the file is gone.
[[nodiscard]] bool deleteFileOnce(std::string_view winPath);
// deleteFile of a stray file of the program's own that nothing reads again
// (a copy refused, a temporary left by a failed write): one that cannot go
// costs only room.
void deleteStrayFile(std::string_view winPath);
// Deletes a long working file of the program's own a stretch at a time from
// its end, `goOn` asked before each: the system gives back the pages of an
// hour of sound for a while, which in one call would hold the caller. False
// when goOn said stop; the file is deleted all the same (at once, then).
[[nodiscard]] bool deleteFileInStretches(std::string_view winPath, const std::function<bool()>& goOn);
[[nodiscard]] bool renameFile(std::string_view from, std::string_view to);  // replaces `to`
[[nodiscard]] bool copyFile(std::string_view from, std::string_view to, bool overwrite = true);
// A finished working file put at `to` through the one writer (copied, then
// removed), so that the target is only ever replaced by a whole file: false,
// and the target as it was, when that fails.
[[nodiscard]] bool placeFile(std::string_view from, std::string_view to);
[[nodiscard]] bool createFolder(std::string_view winPath);  // one level; true if it exists afterwards
[[nodiscard]] bool removeFolder(std::string_view winPath);  // an empty folder
// createFolder of a folder a write goes into next: one not made fails that
// write, which tells.
void makeFolderForWrite(std::string_view winPath);

// Names (not paths) matching a pattern such as "C:\Mix\*.mix" or "*.*", sorted
// without case. `folders` lists sub-folders instead of files ("." and ".." never).
std::vector<std::string> list(std::string_view winPattern, bool folders = false);
// Wildcard match of a name, "*" and "?", without case.
bool matchesWildcard(std::string_view name, std::string_view pattern);
// A name from elsewhere (a file's own listing of names) made a plain file
// name: only its last path component, without a drive, without control
// characters, and never "." or ".."; every character a Linux name takes
// ("?", "*", ...) stays. Empty when nothing of it is left.
std::string plainFileName(std::string_view name);

// The longest name of a file or folder the host's file systems take, in bytes.
constexpr std::size_t kMostNameBytes = 255;
// True when a name in the path is longer than that: no file can be made there.
bool nameTooLong(std::string_view winPath);

// Free bytes on the drive of a path; -1 when the drive does not exist.
int64_t freeSpace(std::string_view winPath);
// As GetDriveType: mapped drives are fixed disks; a drive is a CD-ROM only when
// listed in QUELBO_CDROM (letters, e.g. "D").
enum class DriveType { Unknown = 0, NoRootDir = 1, Removable = 2, Fixed = 3, Remote = 4, CdRom = 5, RamDisk = 6 };
DriveType driveType(std::string_view winPath);

[[nodiscard]] bool readAll(std::string_view winPath, std::string& bytes);
// Up to `count` bytes at `offset`: fewer when the file is shorter, none when
// it cannot be read.
std::string readPart(std::string_view winPath, std::size_t offset, std::size_t count);
// A file held open for reading parts of it where they are needed. What it
// held when opened stays readable even when a new file replaces it.
class FileReader {
 public:
  // nullptr when there is no such file.
  [[nodiscard]] static std::shared_ptr<const FileReader> open(std::string_view winPath);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  uint64_t size() const { return size_; }
  // Exactly `count` bytes at `offset` into `out`; false when the file is shorter.
  [[nodiscard]] bool readAt(uint64_t offset, void* out, std::size_t count) const;
  // The `count` bytes at `offset` as the file system caches them, mapped
  // read-only and copied nowhere; they stay while the answer is held.
  // nullptr when the file is shorter or cannot be mapped. Another program
  // may cut the file short meanwhile: what is then past its end reads as
  // zeros, and the file is named by takeMappedFilesCutShort.
  [[nodiscard]] std::shared_ptr<const void> mapAt(uint64_t offset, std::size_t count) const;

 private:
  friend class FileWriter;
  FileReader(int fd, uint64_t size, std::string host) : fd_(fd), size_(size), host_(std::move(host)) {}
  int fd_;
  uint64_t size_;
  std::string host_;
};

// A file without a name in a folder, for data a program keeps aside for a
// while (a long sample's older states): nothing is left of it when the
// object goes, nor when the process ends in any way, crashed or killed.
class ScratchFile {
 public:
  // nullptr when the folder takes no files: missing, not writable by its
  // owner (as FileWriter::create), or its file system refuses.
  [[nodiscard]] static std::unique_ptr<ScratchFile> create(std::string_view winFolder);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Adds `count` bytes at the end; false when not all of them could be
  // written (a full disk), and the file is no use then.
  [[nodiscard]] bool append(const void* data, std::size_t count);
  uint64_t size() const { return size_; }
  // Exactly `count` bytes at `offset` into `out`; false when the file is shorter.
  [[nodiscard]] bool readAt(uint64_t offset, void* out, std::size_t count) const;
  // The `count` bytes at `offset` as the file system caches them, mapped
  // read-only and copied nowhere; they stay while the answer is held.
  // nullptr when the file is shorter or cannot be mapped.
  [[nodiscard]] std::shared_ptr<const void> mapAt(uint64_t offset, std::size_t count) const;

 private:
  explicit ScratchFile(int fd) : fd_(fd) {}
  int fd_;
  uint64_t size_ = 0;
  bool failed_ = false;
};

// A new file written in pieces through a temporary file beside the target;
// commit() renames it over the target, so a failed or abandoned write never
// destroys the good copy. Without commit() the temporary file is removed.
class FileWriter {
 public:
  // nullptr when the target cannot be written: a folder, or in a folder its
  // owner may not write into (the superuser's writes would otherwise pass).
  [[nodiscard]] static std::unique_ptr<FileWriter> create(std::string_view winPath);
  // Writes behind the first `keep` bytes of an existing file, in place: what
  // followed them goes, and they stay whatever happens (a failed or
  // abandoned write is cut off again). For a program's own working files,
  // where no rename over the old one is needed.
  [[nodiscard]] static std::unique_ptr<FileWriter> update(std::string_view winPath, uint64_t keep);
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  [[nodiscard]] bool write(std::string_view bytes);
  // Puts `bytes` over what was written at `offset` (from the file's start),
  // to fill in a field once its value is known; the next write goes on at the end.
  [[nodiscard]] bool writeAt(uint64_t offset, std::string_view bytes);
  // `count` bytes of `from` at `offset`, copied by the system without passing through this process.
  [[nodiscard]] bool copyFrom(const FileReader& from, uint64_t offset, uint64_t count);
  // False when any write failed or the rename does; the target is then as it was.
  [[nodiscard]] bool commit();

 private:
  FileWriter(int fd, std::filesystem::path temp, std::filesystem::path target, uint64_t keep = 0);
  // Closes the file and takes back what was written: removes the temporary file, or cuts the file in place.
  void abandon();
  // The file is closed: its write is no longer under way (Changes::writing).
  void closed();
  // A write failed: the file is no use, and counts as failed until it goes.
  void fail();
  int fd_;
  std::filesystem::path temp_, target_;  // no temporary file when written in place
  uint64_t keep_;
  bool failed_ = false;
};

// Writes through a temporary file beside the target and renames it over the
// target, so a failed write never destroys the good copy.
[[nodiscard]] bool writeAll(std::string_view winPath, std::string_view bytes);
[[nodiscard]] bool appendAll(std::string_view winPath, std::string_view bytes);

}  // namespace plat::files
