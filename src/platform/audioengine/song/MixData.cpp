#include "platform/audioengine/song/MixData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <vector>

#include "platform/text/Text.h"

namespace plat::audioengine {

namespace {

constexpr std::string_view kMagic = "QBENGMIX";
constexpr uint32_t kVersion = 1;
constexpr std::size_t kHeader = 16;

void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
uint32_t get32(std::string_view in, std::size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(in[at + static_cast<std::size_t>(i)]);
  return v;
}

std::string num(double v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
std::string num(int32_t v) { return std::to_string(v); }

std::string escape(const std::string& utf8) {
  std::string out;
  for (char ch : plat::text::toCodePage(utf8)) {
    switch (ch) {
      case '%':
        out += "%25";
        break;
      case ',':
        out += "%2C";
        break;
      case '\r':
        out += "%0D";
        break;
      case '\n':
        out += "%0A";
        break;
      default:
        out += ch;
    }
  }
  return out;
}
std::string unescape(std::string_view field) {
  std::string raw;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '%' && i + 2 < field.size()) {
      int v = 0;
      auto r = std::from_chars(field.data() + i + 1, field.data() + i + 3, v, 16);
      if (r.ec == std::errc() && r.ptr == field.data() + i + 3) {
        raw.push_back(static_cast<char>(v));
        i += 2;
        continue;
      }
    }
    raw.push_back(field[i]);
  }
  return plat::text::fromCodePage(raw);
}

std::string patternText(const std::vector<int32_t>& cells) {
  std::string out;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i) out += ' ';
    out += std::to_string(cells[i]);
  }
  return out;
}
std::vector<int32_t> patternCells(std::string_view text) {
  std::vector<int32_t> cells;
  for (const std::string& item : plat::text::split(text, " ")) {
    int32_t v = 0;
    auto r = std::from_chars(item.data(), item.data() + item.size(), v);
    if (item.empty()) continue;
    if (r.ec != std::errc() || r.ptr != item.data() + item.size()) return {};  // a garbled pattern is dropped whole
    cells.push_back(v);
  }
  return cells;
}
void fillPattern(Pattern& p, std::string_view text) {
  std::vector<int32_t> cells = patternCells(text);
  if (cells.size() == p.cells.size()) p.cells = std::move(cells);
}

std::string soundFields(const SoundRef& s) {
  return num(s.isWave) + "," + num(s.start) + "," + num(s.len) + "," + num(s.start2) + "," + num(s.len2) + "," +
         num(s.blockType) + "," + escape(s.name) + "," + escape(s.file);
}

// A record's name as this and later versions write it: lower-case letters and digits.
bool isRecordName(std::string_view kind) {
  return !kind.empty() &&
         std::all_of(kind.begin(), kind.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// Reads fields of one record in order; any field missing or not a number fails the record.
struct Fields {
  std::vector<std::string> items;
  std::size_t next = 1;
  bool ok = true;
  const std::string& take() {
    static const std::string none;
    if (next >= items.size()) {
      ok = false;
      return none;
    }
    return items[next++];
  }
  // A value outside [lo, hi] is none the engine's controls can set: the
  // record is damaged, as one that cannot be read.
  int32_t i32(int32_t lo = INT32_MIN, int32_t hi = INT32_MAX) {
    const std::string& f = take();
    int32_t v = 0;
    auto r = std::from_chars(f.data(), f.data() + f.size(), v);
    if (r.ec != std::errc() || r.ptr != f.data() + f.size() || v < lo || v > hi) ok = false;
    return v;
  }
  bool flag() { return i32(0, 1) != 0; }
  double dbl(double lo, double hi) {
    const std::string& f = take();
    double v = 0;
    auto r = std::from_chars(f.data(), f.data() + f.size(), v);
    // "inf" and "nan" are read, but no value of a song means them.
    if (r.ec != std::errc() || r.ptr != f.data() + f.size() || !std::isfinite(v) || v < lo || v > hi) ok = false;
    return v;
  }
  // A level, a pan or an effect's amount.
  double unit() { return dbl(0.0, 1.0); }
  // Every field was read and none is left over (a line run into the next one has some).
  bool whole() const { return ok && next == items.size(); }
  std::string text() { return unescape(take()); }
  SoundRef sound() {
    SoundRef s;
    s.isWave = i32(0, 1);
    // Where a library sound lies in its block file, as the catalogue has it:
    // any number, taken only as far as the block reaches.
    s.start = i32();
    s.len = i32();
    s.start2 = i32();
    s.len2 = i32();
    s.blockType = i32();
    s.name = text();
    s.file = text();
    return s;
  }
};

// The places the clips read so far lie on, track by track: each track's
// clips by start, none on another, so only the last one starting before an
// end can reach past a start.
class Places {
 public:
  bool free(int32_t track, double pos, double end) const {
    if (track < 0 || track >= SongModel::kMaxTracks) return false;
    const auto& taken = tracks_[static_cast<std::size_t>(track)];
    // Two clips starting together lie on one another, however short.
    if (taken.count(pos) != 0) return false;
    auto after = taken.lower_bound(end);
    return after == taken.begin() || std::prev(after)->second <= pos;
  }
  void take(int32_t track, double pos, double end) { tracks_[static_cast<std::size_t>(track)][pos] = end; }
  // The nearest track to `track` where the place is free, below before
  // above; -1 when every track has it taken.
  int32_t nearestFree(int32_t track, double pos, double end) const {
    for (int32_t step = 0; step < 2 * SongModel::kMaxTracks; ++step) {
      const int32_t t = step % 2 == 1 ? track + (step + 1) / 2 : track - step / 2;
      if (free(t, pos, end)) return t;
    }
    return -1;
  }

 private:
  std::vector<std::map<double, double>> tracks_ = std::vector<std::map<double, double>>(SongModel::kMaxTracks);
};

}  // namespace

std::string serializeMix(const MixDocument& doc) {
  std::string text = "pitch," + num(doc.pitch) + "\r\n";
  for (std::size_t i = 0; i < doc.song.tracks.size(); ++i) {
    const Track& t = doc.song.tracks[i];
    text += "track," + num(int32_t(i)) + "," + num(t.volume) + "," + num(t.pan) + "," + num(t.chorus) + "," +
            num(t.reverb) + "," + num(t.echo) + "," + num(int32_t(t.mute)) + "," + num(int32_t(t.solo)) + "\r\n";
  }
  for (const Clip& c : doc.song.clips) {
    text += "clip," + num(c.id) + "," + num(c.track) + "," + num(c.pos) + "," + num(c.length) + "," +
            num(int32_t(c.kind)) + "," + num(c.colour) + "," + num(c.volume) + "," + num(c.pan) + "," +
            num(int32_t(c.mute)) + "," + num(int32_t(c.solo)) + "," + soundFields(c.sound) + "," +
            patternText(c.pattern) + "\r\n";
  }
  text += "hyper," + soundFields(doc.hyperSound) + "," + patternText(doc.hyper.cells) + "\r\n";
  text += "bass," + soundFields(doc.bassSound) + "," + patternText(doc.bass.cells) + "\r\n";
  text += "groove," + patternText(doc.groove.cells) + "\r\n";
  for (std::size_t i = 0; i < doc.pads.size(); ++i) {
    const Pad& p = doc.pads[i];
    text += "pad," + num(int32_t(i)) + "," + num(p.length) + "," + num(p.fx) + "," + num(p.pitch) + "," +
            num(p.volume) + "," + num(p.pan) + "," + num(p.reverse) + "," + soundFields(p.sound) + "\r\n";
  }
  std::string out(kMagic);
  put32(out, kVersion);
  put32(out, static_cast<uint32_t>(text.size()));
  return out + text;
}

std::size_t mixSectionSize(std::string_view bytes) {
  if (bytes.size() < kHeader || bytes.substr(0, kMagic.size()) != kMagic) return 0;
  const uint64_t n = get32(bytes, 12);
  if (n > bytes.size() - kHeader) return 0;
  return kHeader + static_cast<std::size_t>(n);
}

bool parseMix(std::string_view bytes, MixDocument& out) {
  const std::size_t size = mixSectionSize(bytes);
  if (size == 0 || get32(bytes, 8) < 1) return false;
  MixDocument doc;
  doc.song.tracks.clear();
  Places places;
  for (const std::string& line : plat::text::splitLines(bytes.substr(kHeader, size - kHeader))) {
    if (line.empty()) continue;
    Fields f{plat::text::split(line, ",")};
    const std::string& kind = f.items[0];
    if (kind == "pitch") {
      const double p = f.dbl(kMinTempoRatio, kMaxTempoRatio);
      if (f.whole())
        doc.pitch = p;
      else
        ++doc.linesDamaged;
    } else if (kind == "track") {
      const int32_t index = f.i32(0, SongModel::kMaxTracks - 1);
      Track t;
      t.volume = f.unit();
      t.pan = f.unit();
      t.chorus = f.unit();
      t.reverb = f.unit();
      t.echo = f.unit();
      t.mute = f.flag();
      t.solo = f.flag();
      if (!f.whole()) {
        ++doc.linesDamaged;
        continue;
      }
      if (index >= int32_t(doc.song.tracks.size())) doc.song.tracks.resize(static_cast<std::size_t>(index) + 1);
      doc.song.tracks[static_cast<std::size_t>(index)] = t;
    } else if (kind == "clip") {
      Clip c;
      c.id = f.i32(0, kMaxClipId);
      c.track = f.i32(0, SongModel::kMaxTracks - 1);
      c.pos = f.dbl(0.0, kMaxSongBeats);
      // A clip is heard for some time, and ends within the song.
      // (The least normal number: where the sound runs with denormals as zero, a smaller one is 0.)
      c.length = f.dbl(std::numeric_limits<double>::min(), kMaxSongBeats - c.pos);
      c.kind = static_cast<ClipKind>(f.i32(0, 3));
      c.colour = f.i32();
      c.volume = f.unit();
      c.pan = f.unit();
      c.mute = f.flag();
      c.solo = f.flag();
      c.sound = f.sound();
      c.pattern = patternCells(f.take());
      if (!f.whole()) {
        ++doc.clipsLeftOut;
        continue;
      }
      // Clips never lie on one another (only one would show, both would be
      // heard): one saved over an earlier one's place goes on the nearest
      // track where its place is free.
      c.track = places.nearestFree(c.track, c.pos, c.end());
      if (c.track < 0) {
        ++doc.clipsLeftOut;
        continue;
      }
      places.take(c.track, c.pos, c.end());
      if (c.track >= int32_t(doc.song.tracks.size())) doc.song.tracks.resize(static_cast<std::size_t>(c.track) + 1);
      doc.song.nextClipId = std::max(doc.song.nextClipId, c.id + 1);
      doc.song.clips.push_back(std::move(c));
    } else if (kind == "hyper" || kind == "bass") {
      SoundRef s = f.sound();
      const std::string pattern = f.take();
      if (!f.whole()) {
        ++doc.linesDamaged;
        continue;
      }
      (kind == "hyper" ? doc.hyperSound : doc.bassSound) = s;
      fillPattern(kind == "hyper" ? doc.hyper : doc.bass, pattern);
    } else if (kind == "groove") {
      const std::string pattern = f.take();
      if (f.whole())
        fillPattern(doc.groove, pattern);
      else
        ++doc.linesDamaged;
    } else if (kind == "pad") {
      const int32_t index = f.i32(0, kPads - 1);
      Pad p;
      p.length = f.i32();
      p.fx = f.i32(0, 1);
      p.pitch = f.dbl(-1.0, 1.0);
      p.volume = f.unit();
      p.pan = f.unit();
      p.reverse = f.i32(0, 1);
      p.sound = f.sound();
      if (f.whole())
        doc.pads[static_cast<std::size_t>(index)] = p;
      else
        ++doc.linesDamaged;
    } else if (!isRecordName(kind)) {
      // A later version's record is skipped; a line of any other name is damage.
      ++doc.linesDamaged;
    }
  }
  out = std::move(doc);
  return true;
}

}  // namespace plat::audioengine
