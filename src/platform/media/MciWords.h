#pragma once
// How the media control interface's devices read a command: blank-separated
// words (a quoted part is one word) compared without case, and the result
// of a command as an error code and an answer text. Shared by the devices.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::media::mci {

using Words = std::vector<std::string>;

Words wordsOf(std::string_view command);
bool is(const Words& w, std::size_t i, std::string_view word);
// A whole number from 0 up.
std::optional<int32_t> numberAt(const Words& w, std::size_t i);
// A whole number that may be negative (window places).
std::optional<int32_t> signedNumberAt(const Words& w, std::size_t i);

struct Result {
  int32_t error = 0;
  std::string answer;
};
inline Result fail(int32_t error) { return {error, {}}; }
inline Result ok(std::string answer = {}) { return {0, std::move(answer)}; }

}  // namespace plat::media::mci
