// Quelbo: starts the platform and the program on the installation root.
//
// Until the window system carries the program, the start draws the main
// scene's background picture (the first picture the skin database names when
// there is none) centred on a black screen, headless, and writes the screen
// to <root>/screenshot.png.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "platform/files/Files.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/Picture.h"
#include "platform/text/Text.h"
#include "skin/database/DataBaseMaster.h"

namespace {

constexpr const char* kProgramFolder = "C:\\Quelbo\\Morvel4\\Program\\";

// QUELBO_SCREEN as WIDTHxHEIGHT; 1024 x 768 when it is missing or no size.
plat::Size screenSize() {
  const plat::Size fallback{1024, 768};
  const char* env = std::getenv("QUELBO_SCREEN");
  if (env == nullptr || *env == '\0') return fallback;
  const std::string text = plat::text::toLower(env);
  const std::size_t x = text.find('x');
  const auto w = x == std::string::npos ? std::nullopt : plat::text::parseNumber(text.substr(0, x));
  const auto h = x == std::string::npos ? std::nullopt : plat::text::parseNumber(text.substr(x + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > 8192 || *h > 8192) {
    std::fprintf(stderr, "quelbo: QUELBO_SCREEN \"%s\" is no WIDTHxHEIGHT; using 1024x768\n", env);
    return fallback;
  }
  return {int(*w), int(*h)};
}

// The Windows path of the main scene's background picture: the passive
// picture of "MA_BACKGROUND", else the first bitmap of the scene "MAIN", else
// the first bitmap of the database; "" when the database names none.
std::string firstPicture(const MCDataBaseMaster& db) {
  const auto& bitmaps = db.bitmapRecords();  // position 0 stays empty
  auto pathOf = [&](auto matches) -> std::string {
    for (std::size_t i = 1; i < bitmaps.size(); ++i)
      if (matches(bitmaps[i])) return bitmaps[i].Path;
    return "";
  };
  std::string path;
  for (const auto& button : db.buttonRecords())
    if (path.empty() && plat::text::equalsNoCase(button.buttonname, "MA_BACKGROUND"))
      path = pathOf([&](const auto& b) { return plat::text::equalsNoCase(b.name, button.Passive); });
  if (path.empty()) path = pathOf([](const auto& b) { return plat::text::equalsNoCase(b.scene, "MAIN"); });
  if (path.empty()) path = pathOf([](const auto&) { return true; });
  if (path.empty()) return "";
  // Bitmap paths are relative to the picture root, which is relative to the program folder.
  return plat::files::normalize(db.appFolder() + db.GetPicPath() + path);
}

// Temporary file and rename, so a failed write leaves no half picture.
bool writeHostFile(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::path temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out.good()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

}  // namespace

int main() {
  const plat::Size screen = screenSize();
  plat::Surface surface(screen.width, screen.height, plat::rgb(0, 0, 0));

  skin::ScreenState screenState;
  screenState.widthPixels = screen.width;
  screenState.heightPixels = screen.height;
  MCDataBaseMaster database;
  database.SetScreenState(&screenState);
  bool useOnlyRaw = false;
  std::string picture;
  if (database.ReadDataBase(kProgramFolder, "Quelbo_AM.ini", false, 0, useOnlyRaw) == "dbError") {
    std::fprintf(stderr, "quelbo: no usable skin database below %s\n", plat::files::root().c_str());
  } else {
    picture = firstPicture(database);
  }

  std::string bytes;
  std::optional<plat::Surface> image;
  if (!picture.empty() && plat::files::readAll(picture, bytes)) image = plat::loadPicture(bytes);
  if (image) {
    plat::Painter painter(surface);
    painter.blit(*image, image->bounds(), {(screen.width - image->width()) / 2, (screen.height - image->height()) / 2});
  } else {
    std::fprintf(stderr, "quelbo: cannot load the first picture %s\n", picture.empty() ? "(none named)" : picture.c_str());
  }

  const std::filesystem::path shot = plat::files::root() / "screenshot.png";
  const std::optional<std::string> png = plat::savePng(surface);
  if (!png || !writeHostFile(shot, *png)) {
    std::fprintf(stderr, "quelbo: cannot write %s\n", shot.c_str());
    return 1;
  }
  std::printf("quelbo: screenshot written to %s\n", shot.c_str());
  return 0;
}
