#include "foundation/SystemFacts.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/files/Files.h"
#include "platform/text/Text.h"

namespace {

namespace fs = std::filesystem;
namespace text = plat::text;

constexpr uint32_t kWinXp = 0x0A280105;

uint32_t defaultVersion() {
  const char* env = std::getenv("QUELBO_WINVER");
  const uint32_t value = env != nullptr ? versionValueOfText(env) : 0;
  return value != 0 ? value : kWinXp;
}

std::string defaultExecutableFolder() {
  // The platform starts in the program folder; later changes of the current
  // folder must not move the executable.
  static const std::string folder = plat::files::currentFolder();
  return folder;
}

int32_t fillBuffer(std::string& buffer, const std::string& folder) {
  if (buffer.size() < folder.size() + 1) buffer.resize(folder.size() + 1, ' ');
  buffer.replace(0, folder.size(), folder);
  buffer[folder.size()] = '\0';
  return static_cast<int32_t>(folder.size());
}

// Screen facts of the platform's screen (QUELBO_SCREEN, 1024x768 by default)
// until the window system answers for its drawing contexts.
int32_t defaultDeviceCaps(int64_t /*hdc*/, int32_t index) {
  int32_t width = 1024;
  int32_t height = 768;
  if (const char* env = std::getenv("QUELBO_SCREEN")) {
    const auto parts = text::split(text::toLower(env), "x");
    if (parts.size() == 2 && text::val(parts[0]) > 0 && text::val(parts[1]) > 0) {
      width = text::toInt32(text::val(parts[0]));
      height = text::toInt32(text::val(parts[1]));
    }
  }
  switch (index) {
    case HORZRES: return width;
    case VERTRES: return height;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    default: return 0;
  }
}

std::string readLink(const fs::path& link) {
  std::error_code ec;
  const fs::path target = fs::read_symlink(link, ec);
  return ec ? std::string() : target.string();
}

// A marker file under the installation root names the process that runs the
// program there; it counts while that process lives and runs the same executable.
bool defaultOtherInstanceRunning() {
  const fs::path marker = plat::files::root() / "quelbo.instance";
  const std::string self = fs::path(readLink("/proc/self")).filename().string();
  const std::string selfExe = readLink("/proc/self/exe");
  std::ifstream in(marker);
  std::string pid;
  if (in >> pid && pid != self && !selfExe.empty() && readLink(fs::path("/proc") / pid / "exe") == selfExe) {
    return true;
  }
  in.close();
  std::ofstream(marker, std::ios::trunc) << self << '\n';
  return false;
}

SystemFacts defaults() {
  SystemFacts f;
  f.version = defaultVersion;
  f.executableFolder = defaultExecutableFolder;
  f.windowsDirectory = [](std::string& buffer) { return fillBuffer(buffer, "C:\\WINDOWS"); };
  f.systemDirectory = [](std::string& buffer) { return fillBuffer(buffer, "C:\\WINDOWS\\system32"); };
  f.deviceCaps = defaultDeviceCaps;
  f.otherInstanceRunning = defaultOtherInstanceRunning;
  return f;
}

}  // namespace

SystemFacts& systemFacts() {
  static SystemFacts facts = defaults();
  return facts;
}

void resetSystemFacts() { systemFacts() = defaults(); }

uint32_t versionValueOfText(const std::string& value) {
  const std::string word = text::toLower(text::trim(value));
  struct Known {
    const char* word;
    uint32_t value;
  };
  static constexpr Known kKnown[] = {
      {"winnt", 0x05650004},   {"win2000", 0x08930005}, {"winxp", kWinXp},
      {"win95", 0xC0000004},   {"win98", 0xC0000A04},   {"winme", 0xC0005A04},
  };
  for (const Known& k : kKnown) {
    if (word == k.word) return k.value;
  }
  // "major.minor" of the NT family, e.g. "6.1".
  const auto parts = text::split(word, ".");
  if (parts.size() == 2) {
    const auto major = text::parseNumber(parts[0]);
    const auto minor = text::parseNumber(parts[1]);
    if (major && minor && *major >= 1 && *major <= 255 && *minor >= 0 && *minor <= 255) {
      return static_cast<uint32_t>(*major) | (static_cast<uint32_t>(*minor) << 8);
    }
  }
  return 0;
}
