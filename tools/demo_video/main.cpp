// demo_video SOURCE_DEMO_DIR OUTPUT_ROOT: writes the demo installation's
// preloader video below OUTPUT_ROOT/c, leaving it alone when it already
// holds the same bytes.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/OutputFile.h"
#include "demo_video/PreloaderVideo.h"
#include "platform/files/Files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: demo_video SOURCE_DEMO_DIR OUTPUT_ROOT\n");
    return 2;
  }
  const std::filesystem::path target = plat::files::toHostUnder(argv[2], demo::kPreloaderPath);
  // The encoder writes a file beside the installation tree (so a broken run
  // leaves nothing in it); its bytes then go where they belong only when they changed.
  const std::filesystem::path encoded = std::filesystem::path(argv[2]) / "preloader.encoding";
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  if (!demo::writePreloaderVideo(encoded)) {
    std::fprintf(stderr, "demo_video: cannot encode C:\\%s\n", demo::kPreloaderPath);
    return 1;
  }
  std::ifstream in(encoded, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::filesystem::remove(encoded, ec);
  const demo::WriteResult result = demo::writeIfChanged(target, bytes);
  if (result == demo::WriteResult::Failed) {
    std::fprintf(stderr, "demo_video: cannot write C:\\%s\n", demo::kPreloaderPath);
    return 1;
  }
  if (result == demo::WriteResult::Written) std::printf("demo_video: the preloader video written\n");
  return 0;
}
