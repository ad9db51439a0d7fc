/*
 * Turns the skin records into the bytes of the two record caches and back. Writer and Reader are
 * mirror images: both are handed to a record's forEachField, which calls the overload for each
 * field's type, so a change to one side's layout needs the same change on the other. Each cache
 * begins with the program version, and a different version makes decoding fail. Errors are not
 * reported where they happen but lower an ok flag, which the encode and decode functions check
 * before they hand out a result.
 */
#include "skin/database/RecordCache.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/text/Text.h"

namespace skin::cache {

namespace {

constexpr uint16_t kTextListDims = 1;
constexpr uint16_t kPairListDims = 2;
constexpr int32_t kPairSlots = 3;  // unused, name, value

class Writer {
 public:
  std::string out;
  bool ok = true;

  // Low byte first, built by shifts, so the bytes do not depend on the machine's own byte order.
  void u16(uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
  }
  void i32(int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out += char((v >> shift) & 0xFF);
  }
  void operator()(const std::string& text) {
    // The length prefix counts code page bytes, not the bytes of the text in memory, so the
    // conversion has to come first. Over 65535 bytes the prefix cannot hold the length; nothing is
    // written for the text and the whole encoding fails.
    const std::string bytes = plat::text::toCodePage(text);
    if (bytes.size() > std::numeric_limits<uint16_t>::max()) {
      ok = false;
      return;
    }
    u16(uint16_t(bytes.size()));
    out += bytes;
  }
  void operator()(const int32_t& v) { i32(v); }
  void operator()(const float& f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    i32(static_cast<int32_t>(bits));
  }
  // An unsized list is just a zero dimension count. A sized one is the dimension count, the number
  // of entries, a lower bound of 0 and then the texts.
  void operator()(const RecordTextList& list) {
    if (!list.sized) return u16(0);
    u16(kTextListDims);
    i32(int32_t(list.entries.size()));
    i32(0);
    for (const auto& e : list.entries) (*this)(e);
  }
  void operator()(const RecordPairList& list) {
    if (!list.sized) return u16(0);
    u16(kPairListDims);
    i32(int32_t(list.entries.size()));
    i32(0);
    i32(kPairSlots);
    i32(0);
    for (const auto& pair : list.entries)
      for (const auto& e : pair) (*this)(e);
  }
  template <class Record>
  void record(const Record& r) {
    Record::forEachField(r, *this);
  }
  template <class Record>
  void table(const std::vector<Record>& rows) {
    // A table starts with its highest index, not its row count: five rows give 4. An empty table
    // is written as index 0 with one blank record, so it reads back as one row, not none.
    if (rows.empty()) {
      i32(0);
      record(Record{});
      return;
    }
    i32(int32_t(rows.size()) - 1);
    for (const auto& r : rows) record(r);
  }
  void version(const ProgramVersionNumbers& v) {
    i32(v.major);
    i32(v.minor);
    i32(v.revision);
  }
};

// After the first failure ok stays false and every later read gives 0 or returns early, so callers
// can read a run of fields and check once at the end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : in_(bytes) {}
  bool ok = true;

  std::size_t left() const { return in_.size() - pos_; }
  bool atEnd() const { return ok && pos_ == in_.size(); }

  uint16_t u16() {
    if (!need(2)) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(in_.data() + pos_);
    pos_ += 2;
    return uint16_t(p[0] | (p[1] << 8));
  }
  int32_t i32() {
    if (!need(4)) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(in_.data() + pos_);
    pos_ += 4;
    return static_cast<int32_t>(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                                (uint32_t(p[3]) << 24));
  }
  void operator()(std::string& text) {
    const uint16_t length = u16();
    // If the length itself could not be read it is 0 here, but need() still returns false because
    // ok is already down.
    if (!need(length)) return;
    const std::string_view bytes = in_.substr(pos_, length);
    // Nearly every text of a skin is ASCII, the same in both encodings: taken
    // straight into the field's own storage.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
      text.assign(bytes);
    else
      text = plat::text::fromCodePage(bytes);
    pos_ += length;
  }
  void operator()(int32_t& v) { v = i32(); }
  void operator()(float& f) {
    const auto bits = static_cast<uint32_t>(i32());
    std::memcpy(&f, &bits, sizeof f);
  }
  // The list is emptied first, so a zero dimension count or a refused header leaves it unsized. A
  // sized list must hold at least one entry.
  void operator()(RecordTextList& list) {
    list = {};
    const uint16_t dims = u16();
    if (!ok || dims == 0) return;
    const int32_t count = i32();
    const int32_t lower = i32();
    // Every text takes at least its two length bytes.
    if (dims != kTextListDims || lower != 0 || count < 1 || !fits(count, 2)) return fail();
    list.sized = true;
    list.entries.resize(std::size_t(count));
    for (auto& e : list.entries) (*this)(e);
  }
  void operator()(RecordPairList& list) {
    list = {};
    const uint16_t dims = u16();
    if (!ok || dims == 0) return;
    const int32_t count = i32();
    const int32_t lower = i32();
    const int32_t slots = i32();
    const int32_t slotLower = i32();
    // Each pair takes at least six bytes, two length bytes for each of its three slots, so a
    // damaged count is refused before resize() can ask for a huge block.
    if (dims != kPairListDims || lower != 0 || slots != kPairSlots || slotLower != 0 || count < 1 ||
        !fits(count, 2 * kPairSlots))
      return fail();
    list.sized = true;
    list.entries.resize(std::size_t(count));
    for (auto& pair : list.entries)
      for (auto& e : pair) (*this)(e);
  }
  template <class Record>
  void record(Record& r) {
    Record::forEachField(r, *this);
  }
  template <class Record>
  void table(std::vector<Record>& rows) {
    const int32_t upper = i32();
    // The sum is made in 64 bits because the highest int32_t index plus one would overflow.
    // Checking against the smallest possible record limits the allocation to what the remaining
    // bytes could hold.
    if (!ok || upper < 0 || !fits(int64_t(upper) + 1, smallestRecord<Record>())) return fail();
    rows.clear();
    rows.resize(std::size_t(upper) + 1);
    for (auto& r : rows) {
      record(r);
      if (!ok) return;
    }
  }
  bool version(const ProgramVersionNumbers& expected) {
    ProgramVersionNumbers v;
    v.major = i32();
    v.minor = i32();
    v.revision = i32();
    // All three numbers must match; a cache from any other program version counts as a failed
    // read.
    if (!(v == expected)) fail();
    return ok;
  }

 private:
  bool need(std::size_t n) {
    if (!ok || n > left()) fail();
    return ok;
  }
  void fail() { ok = false; }
  // Dividing the bytes left avoids the overflow a multiplication could bring: with 11 bytes left
  // and 2 for each entry, up to 5 entries fit.
  bool fits(int64_t count, std::size_t eachAtLeast) const {
    return count >= 0 && uint64_t(count) <= left() / eachAtLeast;
  }
  // The bytes of a record with empty texts and unsized lists: no record is smaller.
  template <class Record>
  static std::size_t smallestRecord() {
    // Measured once per record type by writing a default record, so the minimum follows the
    // record's fields when they change.
    static const std::size_t size = [] {
      Writer w;
      w.record(Record{});
      return w.out.size();
    }();
    return size;
  }

  std::string_view in_;
  std::size_t pos_ = 0;
};

}  // namespace

bool encodeApplication(const ProgramVersionNumbers& version, const SkinApplicationRecord& application,
                       const std::vector<SkinSceneRecord>& scenes, std::string& out) {
  Writer w;
  w.version(version);
  w.record(application);
  w.table(scenes);
  // A failed encoding hands back an empty string, never half a cache.
  out = w.ok ? std::move(w.out) : std::string();
  return w.ok;
}

bool encodeElements(const ProgramVersionNumbers& version, const std::vector<SkinButtonRecord>& buttons,
                    const std::vector<SkinBitmapRecord>& bitmaps, std::string& out) {
  Writer w;
  w.version(version);
  w.table(buttons);
  w.table(bitmaps);
  out = w.ok ? std::move(w.out) : std::string();
  return w.ok;
}

bool decodeApplication(std::string_view bytes, const ProgramVersionNumbers& version, SkinApplicationRecord& application,
                       std::vector<SkinSceneRecord>& scenes) {
  Reader r(bytes);
  SkinApplicationRecord app;
  std::vector<SkinSceneRecord> rows;
  if (r.version(version)) r.record(app);
  if (r.ok) r.table(rows);
  // Bytes left over after the last table fail the decoding just as missing ones do. The caller's
  // records are replaced only after this check, so a failure leaves them as they were.
  if (!r.atEnd()) return false;
  application = std::move(app);
  scenes = std::move(rows);
  return true;
}

bool decodeElements(std::string_view bytes, const ProgramVersionNumbers& version,
                    std::vector<SkinButtonRecord>& buttons, std::vector<SkinBitmapRecord>& bitmaps) {
  Reader r(bytes);
  std::vector<SkinButtonRecord> buttonRows;
  std::vector<SkinBitmapRecord> bitmapRows;
  // Buttons come before bitmaps, the order encodeElements writes them in; nothing in the bytes
  // marks which table is which.
  if (r.version(version)) r.table(buttonRows);
  if (r.ok) r.table(bitmapRows);
  if (!r.atEnd()) return false;
  buttons = std::move(buttonRows);
  bitmaps = std::move(bitmapRows);
  return true;
}

}  // namespace skin::cache
