// Program folder, start-up housekeeping and system facts of the application tool box.
#include "foundation/UB_ToolBox.h"

#include <cmath>
#include <fstream>

#include "foundation/FoundationContext.h"
#include "foundation/SystemFacts.h"
#include "platform/files/Files.h"
#include "platform/text/Text.h"

namespace files = plat::files;
namespace text = plat::text;

namespace {

// Working files of an earlier run that the start-up clears from the program folder.
constexpr const char* kStaleFiles[] = {"convertRequest.dat", "convertResult.dat", "videoIntTemp.avi",
                                       "videoIntTemp.avi.tmp", "bt.log"};

// Starts at the highest byte and shifts it up as lower ones follow: 44 AC 00 00 (hex) with width 4
// gives 44100. The width can be 4 at most, the size of the result.
uint32_t littleEndian(const unsigned char* bytes, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

}  // namespace

bool UB_ToolBox::CheckPrevinstance() const { return context_.facts.otherInstanceRunning(); }

std::string UB_ToolBox::FindApplicationPath() {
  std::string folder = context_.facts.executableFolder();
  // File names are appended straight to ProgramFolder, here and in WoIstDerHintergrund, so it must
  // end in a backslash. Testing for empty first keeps back() off an empty string.
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  context_.values.ProgramFolder = folder;
  for (const char* name : kStaleFiles) {
    const std::string path = folder + name;
    // One that cannot go is in a program folder that takes no change, where
    // no run can leave a newer one either; a request there is served once.
    if (files::fileExists(path)) static_cast<void>(files::deleteFile(path));
  }
  files::setCurrentFolder(folder);
  return folder;
}

// A path that is empty or not there gives 2000 blanks, not an empty string, so a caller can't test
// the result with empty().
std::string UB_ToolBox::ShortName(std::string_view pfad) const {
  // There are no short (8.3) names here: an existing path is its own short form.
  if (!pfad.empty() && (files::fileExists(pfad) || files::folderExists(pfad))) return std::string(pfad);
  return std::string(2000, ' ');
}

// Gives the bare letter of the first CD-ROM drive from c to z, without colon or backslash, and "b"
// when there is none.
std::string UB_ToolBox::FindCDDirectory() const {
  for (char letter = 'c'; letter <= 'z'; ++letter) {
    if (files::driveType(std::string{letter, ':', '\\'}) == files::DriveType::CdRom) return std::string(1, letter);
  }
  return "b";
}

// Finds BlockBPath again when its drive letter has changed: the rest of the path is tried on c to
// z and the first hit is stored. A path still found as it stands, or found on no drive, is left
// unchanged.
void UB_ToolBox::FindCDBlock() {
  std::string& blockB = context_.values.BlockBPath;
  if (blockB.empty() || context_.toolBox2.CheckFile(blockB)) return;
  for (char letter = 'c'; letter <= 'z'; ++letter) {
    const std::string candidate = letter + blockB.substr(1);
    if (context_.toolBox2.CheckFile(candidate)) {
      blockB = candidate;
      return;
    }
  }
}

std::string UB_ToolBox::systemFolder(bool windowsFolder) const {
  std::string buffer(200, ' ');
  const int32_t length =
      windowsFolder ? context_.facts.windowsDirectory(buffer) : context_.facts.systemDirectory(buffer);
  // The length only tells success from failure; the text's end is found in the buffer itself.
  // These fallbacks return as written, in small letters, while a folder the system names comes
  // back in capitals.
  if (length <= 0) return windowsFolder ? "c:\\windows\\" : "c:\\windows\\system\\";
  const std::size_t zero = buffer.find('\0');
  // What follows the zero is the blank filling of the buffer, so it goes before the end is tested
  // for a backslash.
  if (zero != std::string::npos) buffer.erase(zero);
  while (!buffer.empty() && buffer.back() == ' ') buffer.pop_back();
  if (buffer.empty() || buffer.back() != '\\') buffer += '\\';
  return text::toUpper(buffer);
}

std::string UB_ToolBox::GetWindowsDir() const { return systemFolder(true); }

std::string UB_ToolBox::GetSysDir() const { return systemFolder(false); }

std::string UB_ToolBox::WoIstDerHintergrund() const {
  struct Row {
    int32_t width;
    int32_t height;
    const char* folder;
  };
  // The order matters, largest first, since the first row that fits in both width and height wins.
  // A 1280 x 960 screen fails the first row on height and gets GrafikG; one below 640 x 480 gets
  // an empty string.
  static constexpr Row kRows[] = {{1280, 1024, "db\\pics\\GrafikI\\"},
                                  {1152, 864, "db\\pics\\GrafikG\\"},
                                  {1024, 768, "db\\pics\\GrafikE\\"},
                                  {800, 600, "db\\pics\\GrafikC\\"},
                                  {640, 480, "db\\pics\\GrafikA\\"}};
  const ProgramValues& v = context_.values;
  for (const Row& row : kRows) {
    if (v.ScreenWidthPixels >= row.width && v.ScreenHeightPixels >= row.height) return v.ProgramFolder + row.folder;
  }
  return {};
}

double UB_ToolBox::DeviceColors(int64_t hdc) {
  // The count is a currency value: beyond its range it cannot be formed.
  constexpr double kCurrencyMax = 922337203685477.5807;
  // Stays the answer only when the count is beyond the currency range, as with 64 bits on one
  // plane. A context that answers 0 throughout gives 0 colours, and zeros in the three stored
  // values.
  double colours = 256;
  const SystemFacts& facts = context_.facts;
  const int32_t planes = facts.deviceCaps(hdc, PLANES);
  const int32_t bits = facts.deviceCaps(hdc, BITSPIXEL);
  const int32_t width = facts.deviceCaps(hdc, HORZRES);
  const int32_t height = facts.deviceCaps(hdc, VERTRES);
  const double count = std::pow(2.0, bits) * planes;
  // Rounded to four decimals, the precision of a currency value; 16 bits on one plane give 65536.
  if (std::isfinite(count) && std::fabs(count) <= kCurrencyMax) colours = std::round(count * 10000) / 10000;
  ProgramValues& v = context_.values;
  v.ColourDepth = bits;
  if (bits == 16) bit16 = true;
  v.DisplayWidth = width;
  v.DisplayHeight = height;
  return colours;
}

void UB_ToolBox::SwitchBit(bool /*Redo*/) const {}

// Accepts a wave file by three fields at fixed offsets, which suppose that the format chunk comes
// first: a chunk length of 16, format tag 1 (PCM) and 44100 samples a second. A missing file, or
// one shorter than the 28 bytes these fields reach to, is refused.
bool UB_ToolBox::WavCheck(std::string_view pfad) const {
  if (!files::fileExists(pfad)) return false;
  constexpr std::size_t kHeaderBytes = 28;
  const std::string bytes = files::readPart(pfad, 0, kHeaderBytes);
  if (bytes.size() < kHeaderBytes) return false;
  const auto* header = reinterpret_cast<const unsigned char*>(bytes.data());
  return littleEndian(header + 16, 2) == 16 && littleEndian(header + 20, 2) == 1 &&
         littleEndian(header + 24, 4) == 44100;
}
