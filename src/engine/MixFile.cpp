/*
 * Builds and reads the bytes of a mix file. For writing, head lays out everything in front of the
 * engine part and compose appends that part. For reading, parseFront walks the fields with a
 * moving offset and locates the engine part; parse runs it over a file in memory and then copies
 * that part out. Both readers fill the caller's results only after their last check has passed.
 */
#include "engine/MixFile.h"

#include <algorithm>

namespace mixfile {

namespace {

// The length is given because the text begins with a zero: taken as a C string it would be empty.
constexpr std::string_view kMarker("\0\1s\1", 4);

// Writes the low byte first, over bytes that must already exist in `out`: 9668 (hex 25C4) in two
// bytes becomes C4, 25.
void put(std::string& out, std::size_t at, int64_t value, int width) {
  for (int i = 0; i < width; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

int32_t get32(std::string_view b, std::size_t at) {
  uint32_t v = 0;
  // The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over the
  // higher bits.
  for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)])) << (8 * i);
  return static_cast<int32_t>(v);
}

std::string_view upToZero(std::string_view t) { return t.substr(0, t.find('\0')); }

}  // namespace

std::string versionLabel(int32_t code) {
  struct Label {
    int32_t from, to;
    const char* label;
  };
  static constexpr Label kLabels[] = {
      {9668, 9669, "Morvel Quelbo4"},
      {2566, 2566, "first-generation format 1"},
      {2567, 2567, "first-generation format 2"},
      {2568, 2568, "first-generation format 3"},
      {2580, 2582, "first-generation format 4"},
      {2185, 2185, "other format 1"},
      {2585, 2585, "other format 2"},
      {3568, 3569, "other format 3"},
      {4566, 4566, "other format 4"},
      {4585, 4585, "other format 5"},
      {5596, 5596, "other format 6"},
      {9585, 9585, "other format 7"},
      {9586, 9586, "other format 8"},
      {9587, 9587, "other format 9"},
      {10586, 10586, "other format 10"},
      {11585, 11585, "other format 11"},
  };
  for (const Label& l : kLabels)
    if (code >= l.from && code <= l.to) return l.label;
  return "-";
}

bool isOwnFormat(int32_t code) { return code == 9668 || code == 9669; }

std::string headerText(std::string_view author, std::string_view title) {
  author = upToZero(author);
  title = upToZero(title);
  // 500 less the marker's 4 and 2 more leaves 494, and half of it is 247. Author 400 and title
  // 200: the title fits its half, so the author is cut to 294. Author 300 and title 250: both are
  // cut to 247.
  const std::size_t room = kHeaderArea - kMarker.size() - 2;
  if (author.size() + title.size() > room) {
    const std::size_t half = room / 2;
    if (title.size() <= half)
      author = author.substr(0, room - title.size());
    else if (author.size() <= half)
      title = title.substr(0, room - author.size());
    else {
      author = author.substr(0, half);
      title = title.substr(0, room - half);
    }
  }
  std::string h(author);
  h += kMarker;
  h += title;
  h += '\0';
  return h;
}

std::string authorOf(std::string_view area) {
  const std::size_t zero = area.find('\0');
  return zero == std::string_view::npos ? "-" : std::string(area.substr(0, zero));
}

std::string titleOf(std::string_view area) {
  // A marker at the very start belongs to a mix saved without an author: its title is read all the same.
  const std::size_t marker = area.find(kMarker.substr(0, 2));
  if (marker == std::string_view::npos) return "-";
  // The search matches the marker's first two bytes but all four are skipped; the min keeps substr
  // from throwing when the area ends within them.
  const std::size_t start = std::min(area.size(), marker + kMarker.size());
  return std::string(upToZero(area.substr(start)));
}

// The engine size must be at least 1, because it is stored less one and zero would wrap round to
// the largest 64-bit value.
std::string head(const Parts& p, std::size_t engineSize) {
  std::size_t texts = 0;
  for (const std::string& g : p.groups) texts += g.size();
  // The 548 fixed bytes are the 516 in front of the groups and four 8-byte length fields. Filling
  // with zeros first means the reserved bytes need no writing of their own.
  std::string out(kFixedBytes + texts, '\0');
  put(out, 0, p.code, 2);
  put(out, 2, static_cast<int64_t>(kFixedBytes + texts), 4);
  // Removes as many bytes as it inserts, so the string keeps its length and the offsets behind the
  // header stay right.
  out.replace(kHeaderAt, std::min(p.header.size(), kHeaderArea), p.header, 0, kHeaderArea);
  std::size_t at = kFirstGroupAt;
  for (const std::string& g : p.groups) {
    put(out, at, static_cast<int64_t>(g.size()), 4);
    out.replace(at + 8, g.size(), g);
    at += 8 + g.size();
  }
  // N's high half goes into the reserved bytes behind it: zero below 4 GiB,
  // as every mix of that size has it, so such a mix reads as ever, and one
  // whose samples inside take it past 2 GiB or 4 GiB still reads whole.
  const uint64_t n = static_cast<uint64_t>(engineSize) - 1;
  put(out, at, static_cast<int64_t>(n & 0xFFFFFFFFu), 4);
  put(out, at + 4, static_cast<int64_t>(n >> 32), 4);
  return out;
}

std::string compose(const Parts& p) { return head(p, p.engine.size()) + p.engine; }

// The position of the engine part follows from adding up the group lengths; the offset stored at
// byte 2 is not consulted.
bool parseFront(uint64_t fileSize, const ReadBytes& read, Parts& out, EnginePart& engine) {
  if (fileSize < kFixedBytes) return false;
  const std::string front = read(0, kFixedBytes);
  if (front.size() != kFixedBytes) return false;
  const auto code = static_cast<int16_t>(
      static_cast<uint16_t>(static_cast<unsigned char>(front[0]) | (static_cast<unsigned char>(front[1]) << 8)));
  if (!isOwnFormat(code)) return false;
  Parts p;
  p.code = code;
  p.header = front.substr(kHeaderAt, kHeaderArea);
  uint64_t at = kFirstGroupAt;
  // Every field and every length is checked against what the file has left before anything is taken.
  auto field = [&](int32_t& value) {
    // `at` never passes fileSize: it starts at 516 in a file of at least 548 bytes and moves only
    // after a check, so this unsigned subtraction cannot wrap.
    if (fileSize - at < 8) return false;
    const std::string bytes = read(at, 8);
    if (bytes.size() != 8) return false;
    value = get32(bytes, 0);
    at += 8;
    return true;
  };
  for (std::string& g : p.groups) {
    int32_t length = 0;
    if (!field(length) || length < 0 || static_cast<uint64_t>(length) > fileSize - at) return false;
    g = read(at, static_cast<std::size_t>(length));
    if (g.size() != static_cast<std::size_t>(length)) return false;
    at += static_cast<uint64_t>(length);
  }
  // N is 64 bits wide, its high half in the reserved bytes (zero in every mix below 4 GiB).
  if (fileSize - at < 8) return false;
  const std::string nField = read(at, 8);
  if (nField.size() != 8) return false;
  at += 8;
  const uint64_t n = uint64_t(uint32_t(get32(nField, 0))) | (uint64_t(uint32_t(get32(nField, 4))) << 32);
  if (fileSize == at) return false;
  out = std::move(p);
  // Comparing n itself, not n + 1, avoids an overflow at the largest value. With 100 bytes left, N
  // = 99 gives a whole part of 100 bytes, while N = 100 gives the same 100 marked as cut.
  engine = n < fileSize - at ? EnginePart{at, n + 1, false} : EnginePart{at, fileSize - at, true};
  return true;
}

bool parse(std::string_view file, Parts& out) {
  const ReadBytes fromView = [file](uint64_t at, std::size_t count) {
    return std::string(file.substr(static_cast<std::size_t>(at), count));
  };
  Parts p;
  EnginePart engine;
  // A cut engine part, which parseFront accepts, is refused here.
  if (!parseFront(file.size(), fromView, p, engine) || engine.cut) return false;
  p.engine = std::string(file.substr(static_cast<std::size_t>(engine.at), static_cast<std::size_t>(engine.size)));
  out = std::move(p);
  return true;
}

}  // namespace mixfile
