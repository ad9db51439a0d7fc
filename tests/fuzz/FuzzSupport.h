#pragma once
// What the file readers' fuzz harnesses share. Each harness is one
// LLVMFuzzerTestOneInput: libFuzzer drives it in the fuzz build, FuzzDriver
// feeds it the saved inputs in every other build.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

inline std::string_view bytesOf(const uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Points the files layer at a temporary folder of this process (drive C in
// it, current folder C:\), emptied first: whatever a reader writes lands
// there, never outside it, and nothing of one input is left for the next.
void freshRoot();
// Writes a file at a Windows path under the root, making its folders.
void put(std::string_view winPath, std::string_view bytes);
// Every file under the root as a Windows path, sorted.
std::vector<std::string> filesUnderRoot();

// Readers that take several files get the input cut at this line: `count`
// parts, the last taking the rest, missing ones empty.
inline constexpr std::string_view kPartBreak = "\n--8<--\n";
std::vector<std::string_view> parts(std::string_view input, std::size_t count);

// A reader's largest single allocation may follow the bytes it was given and
// what it kept of them (a sound brought to 16-bit or float stereo, its growth
// and its rate conversion), never the numbers those bytes claim of themselves.
inline bool costsWhatItHolds(std::size_t largest, std::size_t inputBytes, std::size_t heldBytes) {
  constexpr std::size_t kAllowance = std::size_t(2) << 20;  // block buffers, the sound library's workings
  return largest <= kAllowance + 64 * inputBytes + 16 * heldBytes;
}

// Stops the run as a crash, naming the broken promise.
void require(bool holds, const char* promise);

// What a reader takes from the bytes (when it takes anything) its writer
// writes as bytes that read again and write the same.
template <class Document, class Read, class Write>
void requireWritesBack(std::string_view bytes, Read read, Write write, const char* promise) {
  Document doc;
  if (!read(bytes, doc)) return;
  const std::string written = write(doc);
  Document again;
  require(read(written, again) && write(again) == written, promise);
}

}  // namespace fuzz
