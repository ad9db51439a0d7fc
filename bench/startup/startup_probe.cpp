// Starts a program and watches the X server's screen (the dump Xvfb keeps
// with -fbdir) until what it shows settles or matches a reference, printing
// the times from the process start, in milliseconds:
//   record REF -- PROGRAM...   waits until the screen stops changing and
//                              saves it as the reference (the main scene)
//   measure REF -- PROGRAM...  prints "first_frame F preloader L first_picture P
//                              scene_shown W main_scene S"
// first_frame: the first screen on which the program's window shows (a
// change of at least 1% of the pixels from the screen before the start;
// against a white root window a black window counts);
// preloader: the first on which anything but black shows (0.1% of the
// pixels lit: the preloader's small video on the black window is enough);
// first_picture: the first on which 1% of the pixels are something other
// than black (the skin's pictures);
// scene_shown: the first that matches the reference in 90% of its pixels
// (the main scene drawn, its start song not yet loaded into it);
// main_scene: the first that matches the reference in 99% of its pixels.
// -1 for a moment that never came. The program is then sent the close
// request (SIGTERM) and waited for, and its peak resident memory printed
// as "peak_rss_kib K" (-1 when it could not be had).
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPoll = std::chrono::milliseconds(2);
constexpr auto kGiveUp = std::chrono::seconds(20);
constexpr auto kSettled = std::chrono::seconds(2);

// The X server's screen as its XWD dump, mapped: every read sees the
// pixels the server holds now.
class ScreenDump {
 public:
  explicit ScreenDump(const char* path) {
    const int fd = ::open(path, O_RDONLY);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return;
    size_ = std::size_t(st.st_size);
    void* p = ::mmap(nullptr, size_, PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (p == MAP_FAILED) return;
    bytes_ = static_cast<const unsigned char*>(p);
    // The header is in its writer's byte order; the version (7) tells which.
    bigEndian_ = word(4, true) == 7;
    if (!bigEndian_ && word(4, false) != 7) return;
    const uint32_t header = field(0), width = field(4), height = field(5), bitsPerPixel = field(11);
    const uint32_t bytesPerLine = field(12), colours = field(19);
    const std::size_t start = header + std::size_t(colours) * 12;
    if (bitsPerPixel != 32 || start + std::size_t(bytesPerLine) * height > size_) return;
    pixels_ = start;
    width_ = width;
    height_ = height;
    pitch_ = bytesPerLine / 4;
  }
  ~ScreenDump() {
    if (bytes_) ::munmap(const_cast<unsigned char*>(bytes_), size_);
  }
  bool ok() const { return width_ > 0; }

  // True when the screen differs from `raw`, a copy of its pixel bytes,
  // which is then brought up to date. Most polls find the screen as it was:
  // one comparison of bytes then spares the pixel-by-pixel work, which
  // would take the CPU from the program being timed.
  bool changedSince(std::vector<unsigned char>& raw) const {
    const unsigned char* pixels = bytes_ + pixels_;
    const std::size_t n = std::size_t(pitch_) * height_ * 4;
    if (raw.size() == n && std::memcmp(raw.data(), pixels, n) == 0) return false;
    raw.assign(pixels, pixels + n);
    return true;
  }

  // A copy of the screen, 24 bits a pixel.
  std::vector<uint32_t> grab() const {
    std::vector<uint32_t> out(std::size_t(width_) * height_);
    for (uint32_t y = 0; y < height_; ++y) {
      const unsigned char* row = bytes_ + pixels_ + std::size_t(y) * pitch_ * 4;
      for (uint32_t x = 0; x < width_; ++x) {
        uint32_t v = 0;
        std::memcpy(&v, row + std::size_t(x) * 4, 4);
        out[std::size_t(y) * width_ + x] = v & 0xFFFFFF;
      }
    }
    return out;
  }

 private:
  uint32_t word(std::size_t at, bool be) const {
    if (at + 4 > size_) return 0;
    const unsigned char* b = bytes_ + at;
    return be ? (uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3])
              : (uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0]);
  }
  uint32_t field(int i) const { return word(std::size_t(i) * 4, bigEndian_); }

  const unsigned char* bytes_ = nullptr;
  std::size_t size_ = 0;
  bool bigEndian_ = false;
  std::size_t pixels_ = 0;
  uint32_t width_ = 0, height_ = 0, pitch_ = 0;
};

struct Difference {
  std::size_t changed = 0;  // pixels unlike the other screen
  std::size_t lit = 0;      // of those, the ones that are not black
};

Difference compare(const std::vector<uint32_t>& now, const std::vector<uint32_t>& other) {
  Difference d;
  for (std::size_t i = 0; i < now.size() && i < other.size(); ++i) {
    if (now[i] == other[i]) continue;
    ++d.changed;
    if (now[i] != 0) ++d.lit;
  }
  return d;
}

bool writeScreen(const char* path, const std::vector<uint32_t>& screen) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(screen.data()), std::streamsize(screen.size() * 4));
  return bool(out);
}

std::vector<uint32_t> readScreen(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<uint32_t> out(b.size() / 4);
  std::memcpy(out.data(), b.data(), out.size() * 4);
  return out;
}

pid_t start(char** argv) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execvp(argv[0], argv);
    std::perror("startup_probe: exec");
    ::_exit(127);
  }
  return pid;
}

long msSince(Clock::time_point t0) {
  return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || std::strcmp(argv[4], "--") != 0 ||
      (std::strcmp(argv[2], "record") != 0 && std::strcmp(argv[2], "measure") != 0)) {
    std::fprintf(stderr, "usage: startup_probe SCREEN_DUMP record|measure REFERENCE -- PROGRAM [ARGS...]\n");
    return 2;
  }
  const ScreenDump dump(argv[1]);
  if (!dump.ok()) {
    std::fprintf(stderr, "startup_probe: %s is no 32-bit XWD screen dump\n", argv[1]);
    return 1;
  }
  const bool record = std::strcmp(argv[2], "record") == 0;
  const char* referencePath = argv[3];
  const std::vector<uint32_t> before = dump.grab();
  std::vector<uint32_t> reference;
  if (!record) {
    reference = readScreen(referencePath);
    if (reference.size() != before.size()) {
      std::fprintf(stderr, "startup_probe: no reference of this screen's size in %s\n", referencePath);
      return 1;
    }
  }
  const std::size_t onePercent = before.size() / 100;
  const std::size_t tenPercent = before.size() / 10;
  const std::size_t perMille = before.size() / 1000;

  const auto t0 = Clock::now();
  const pid_t child = start(argv + 5);
  if (child < 0) return 1;
  long firstFrame = -1, preloader = -1, firstPicture = -1, sceneShown = -1, mainScene = -1;
  std::vector<uint32_t> last = before;
  std::vector<unsigned char> raw;
  dump.changedSince(raw);
  auto lastChange = Clock::now();
  const auto endedEarly = [child] {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) != child) return false;
    std::fprintf(stderr, "startup_probe: the program ended early\n");
    return true;
  };
  while (Clock::now() - t0 < kGiveUp) {
    std::this_thread::sleep_for(kPoll);
    const long at = msSince(t0);
    if (!dump.changedSince(raw)) {
      // The same screen: every moment it could mark is marked already.
      if (record && firstFrame >= 0 && Clock::now() - lastChange >= kSettled) break;
      if (endedEarly()) return 1;
      continue;
    }
    const std::vector<uint32_t> now = dump.grab();
    const Difference fromBefore = compare(now, before);
    if (firstFrame < 0 && fromBefore.changed >= onePercent) firstFrame = at;
    if (preloader < 0 && fromBefore.lit >= perMille) preloader = at;
    if (firstPicture < 0 && fromBefore.lit >= onePercent) firstPicture = at;
    if (record) {
      if (compare(now, last).changed > 0) {
        last = now;
        lastChange = Clock::now();
      } else if (firstFrame >= 0 && Clock::now() - lastChange >= kSettled) {
        break;
      }
    } else {
      const std::size_t unlike = compare(now, reference).changed;
      if (sceneShown < 0 && unlike <= tenPercent) sceneShown = at;
      if (unlike <= onePercent) {
        mainScene = at;
        break;
      }
    }
    if (endedEarly()) return 1;
  }
  if (record && !writeScreen(referencePath, last)) return 1;
  ::kill(child, SIGTERM);
  struct rusage usage {};
  const long peakKib = ::wait4(child, nullptr, 0, &usage) == child ? long(usage.ru_maxrss) : -1;
  std::printf("first_frame %ld preloader %ld first_picture %ld scene_shown %ld main_scene %ld peak_rss_kib %ld\n",
              firstFrame, preloader, firstPicture, sceneShown, mainScene, peakKib);
  return 0;
}
