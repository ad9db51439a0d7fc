#pragma once
// What a test above the platform starts from: a fresh headless window system
// (a screen of 1024 x 768 unless asked otherwise) on the fake clock, the font
// table without the fonts an earlier test registered and, when asked, an
// installation root of its own in a temporary folder (empty, or a copy of the
// demo installation) with the program folder as the current folder. When it goes, the window
// system is shut down and the clock, root and current folder are as before.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/gui/WindowSystem.h"
#include "support/TempDir.h"

namespace testsupport {

class HeadlessWorld {
 public:
  static constexpr const char* kProgramFolder = "C:\\Quelbo\\Morvel4\\Program\\";

  // Process: the test program's root stays in force; Empty: a root of its own
  // with an empty program folder; Demo: a copy of the demo installation.
  enum class Root { Process, Empty, Demo };

  explicit HeadlessWorld(uint32_t clockStart = 1000, Root root = Root::Process, plat::Size screen = {1024, 768});
  ~HeadlessWorld();
  HeadlessWorld(const HeadlessWorld&) = delete;
  HeadlessWorld& operator=(const HeadlessWorld&) = delete;

  plat::gui::WindowSystem& ws() { return *ws_; }
  // Runs the message loop for `ms` milliseconds of the fake clock, one pass
  // per `step` (a pass at the start too).
  void run(uint32_t ms, uint32_t step = 10);
  // The temporary root (drive C at root/c); meaningless with Root::Process.
  const TempDir& root() const { return root_; }
  // False when the demo installation was asked for and the build has not assembled it.
  bool demoInstalled() const { return demoInstalled_; }
  std::filesystem::path programFolder() const;

 private:
  TempDir root_;
  plat::gui::WindowSystem* ws_ = nullptr;
  bool demoInstalled_ = false;
  struct Saved {
    std::filesystem::path root;
    std::string currentFolder;
  };
  std::optional<Saved> saved_;
};

}  // namespace testsupport
