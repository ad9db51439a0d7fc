#pragma once
// What several benchmarks need: a long WAV of noise, and the process's
// resident memory with its peak.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace benchkit {

// A bench whose set-up could not write what it times would time nothing.
inline void mustHave(bool done, const char* what) {
  if (done) return;
  std::fprintf(stderr, "bench: %s failed\n", what);
  std::exit(1);
}

// A field of /proc/self/status in KiB ("VmRSS:", "VmHWM:").
inline long statusKib(const char* field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(line.find(':') + 1));
  return -1;
}

// Starts the next peak at the present resident memory.
inline void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A 16-bit stereo 44.1 kHz WAV of noise: a plain 44-byte header, then
// `bytes` of samples, each kept within `mask`. Written unless one of that
// size is there already.
inline void writeNoise(const std::filesystem::path& wav, int64_t bytes, uint32_t mask = 0xFFFFFFFFu) {
  if (std::filesystem::exists(wav) && int64_t(std::filesystem::file_size(wav)) == bytes + 44) return;
  std::filesystem::create_directories(wav.parent_path());
  std::ofstream out(wav, std::ios::binary);
  const auto le = [&out](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.put(char((v >> (8 * i)) & 0xFF));
  };
  out << "RIFF";
  le(uint32_t(bytes + 36), 4);
  out << "WAVEfmt ";
  for (const auto& [v, n] : {std::pair<uint32_t, int>{16, 4}, {1, 2}, {2, 2}, {44100, 4}, {176400, 4}, {4, 2}, {16, 2}})
    le(v, n);
  out << "data";
  le(uint32_t(bytes), 4);
  std::mt19937 noise(7);
  std::vector<uint32_t> block(1 << 16);
  for (int64_t done = 0; done < bytes; done += int64_t(block.size() * 4)) {
    for (uint32_t& v : block) v = noise() & mask;
    out.write(reinterpret_cast<const char*>(block.data()),
              std::streamsize(std::min<int64_t>(bytes - done, int64_t(block.size() * 4))));
  }
}

}  // namespace benchkit
