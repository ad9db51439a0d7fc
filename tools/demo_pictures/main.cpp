// demo_pictures SOURCE_DEMO_DIR OUTPUT_ROOT: draws the demo skin's pictures
// from SOURCE_DEMO_DIR/pictures.txt into OUTPUT_ROOT/c as 24-bit BMP files,
// leaving files that already hold the same bytes, and the 3D studio's colour
// palette beside the program. A faulty line is reported with its number and
// skipped; the others are still drawn.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "common/OutputFile.h"
#include "demo_pictures/Draw.h"
#include "demo_pictures/Palette.h"
#include "demo_pictures/PictureList.h"
#include "platform/files/Files.h"
#include "platform/gfx/Bmp.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: demo_pictures SOURCE_DEMO_DIR OUTPUT_ROOT\n");
    return 2;
  }
  const std::filesystem::path listFile = std::filesystem::path(argv[1]) / "pictures.txt";
  const std::filesystem::path outRoot = argv[2];
  std::ifstream in(listFile, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "demo_pictures: cannot read %s\n", listFile.c_str());
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const demo::PictureList list = demo::parsePictureList(text);
  int problems = 0, written = 0;
  for (const std::string& e : list.errors) {
    std::fprintf(stderr, "%s:%s\n", listFile.c_str(), e.c_str());
    ++problems;
  }
  for (const demo::PictureDesc& desc : list.pictures) {
    for (const demo::PictureFile& file : demo::outputFiles(desc)) {
      std::optional<std::string> bmp = plat::saveBmp(demo::drawPicture(desc, file.state), 24);
      auto result =
          bmp ? demo::writeIfChanged(plat::files::toHostUnder(outRoot, file.path), *bmp) : demo::WriteResult::Failed;
      if (result == demo::WriteResult::Failed) {
        std::fprintf(stderr, "%s:%d: cannot write C:\\%s\n", listFile.c_str(), desc.line, file.path.c_str());
        ++problems;
      } else if (result == demo::WriteResult::Written) {
        ++written;
      }
    }
  }
  switch (demo::writeIfChanged(plat::files::toHostUnder(outRoot, demo::kPalettePath), demo::rainbowPalette())) {
    case demo::WriteResult::Failed:
      std::fprintf(stderr, "demo_pictures: cannot write C:\\%s\n", demo::kPalettePath);
      ++problems;
      break;
    case demo::WriteResult::Written:
      ++written;
      break;
    case demo::WriteResult::Unchanged:
      break;
  }
  if (written > 0) std::printf("demo_pictures: %d picture(s) written\n", written);
  return problems == 0 ? 0 : 1;
}
