#pragma once
// A number for a run of bytes (FNV-1a), carried on from an earlier one: runs
// that differ almost never get the same number.
#include <cstdint>
#include <string_view>

namespace plat::text {

inline constexpr uint64_t kDigestStart = 14695981039346656037ull;

inline uint64_t digest(std::string_view bytes, uint64_t digest = kDigestStart) {
  for (const char c : bytes) digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return digest;
}

}  // namespace plat::text
