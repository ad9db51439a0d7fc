#pragma once
// The program-wide generator of uniformly distributed single-precision numbers
// 0 <= r < 1: the 24-bit linear congruential generator of BASIC's Rnd, which
// gives the same sequence on every run unless it is seeded.
#include <cstdint>

class VbRandom {
 public:
  static constexpr uint32_t kStartSeed = 0x50000;

  float Rnd() {
    state_ = (state_ * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    return static_cast<float>(state_) / 16777216.0f;
  }
  void seed(uint32_t value) { state_ = value & 0xFFFFFFu; }

 private:
  uint32_t state_ = kStartSeed;
};
