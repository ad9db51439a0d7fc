#include "features/samplepool/CatalogueFile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/text/Text.h"

namespace text = plat::text;

namespace catalogue {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isAscii(std::string_view t) {
  return std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

// ---------------------------------------------------------------- items

bool ItemReader::atEnd() const {
  for (std::size_t i = pos_; i < text_.size(); ++i)
    if (!isBlank(text_[i]) && !isLineEnd(text_[i])) return false;
  return true;
}

void ItemReader::skipLineEnd() {
  if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
  if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
}

bool ItemReader::next(std::string& item) {
  item.clear();
  if (pos_ >= text_.size()) return false;
  while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
  quoted_ = pos_ < text_.size() && text_[pos_] == '"';
  if (quoted_) {
    ++pos_;
    bool closed = false;
    while (!closed) {
      const std::size_t quote = text_.find('"', pos_);
      item.append(text_.substr(pos_, quote == std::string_view::npos ? std::string_view::npos : quote - pos_));
      if (quote == std::string_view::npos) {
        pos_ = text_.size();
        unterminated_ = true;
        break;
      }
      pos_ = quote + 1;
      if (pos_ < text_.size() && text_[pos_] == '"') {
        item += '"';
        ++pos_;
      } else {
        closed = true;
      }
    }
    // Whatever stands between the closing quote and the delimiter is not part of the item.
    while (pos_ < text_.size() && text_[pos_] != ',' && !isLineEnd(text_[pos_])) ++pos_;
  } else {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !isLineEnd(text_[pos_])) ++pos_;
    item = text::trim(text_.substr(start, pos_ - start));
  }
  if (pos_ < text_.size() && text_[pos_] == ',')
    ++pos_;
  else
    skipLineEnd();
  return true;
}

bool ItemReader::line(std::string& out) {
  out.clear();
  if (pos_ >= text_.size()) return false;
  const std::size_t start = pos_;
  while (pos_ < text_.size() && !isLineEnd(text_[pos_])) ++pos_;
  out.assign(text_.substr(start, pos_ - start));
  skipLineEnd();
  return true;
}

// ---------------------------------------------------------------- reading

namespace {

// A numeric item: empty reads as 0; anything else must be a number that fits.
// A plain decimal integer ("-12", "4000"), as nearly every numeric item is; false for anything else.
bool plainInteger(const std::string& item, int64_t& out) {
  std::size_t i = item.size() > 1 && item[0] == '-' ? 1 : 0;
  if (i == item.size() || item.size() - i > 18) return false;
  int64_t v = 0;
  for (; i < item.size(); ++i) {
    if (item[i] < '0' || item[i] > '9') return false;
    v = v * 10 + (item[i] - '0');
  }
  out = item[0] == '-' ? -v : v;
  return true;
}

template <class Int>
bool readNumber(const std::string& item, Int& out, int64_t lowest = std::numeric_limits<Int>::min(),
                int64_t highest = std::numeric_limits<Int>::max()) {
  if (int64_t v = 0; plainInteger(item, v)) {
    if (v < lowest || v > highest) return false;
    out = static_cast<Int>(v);
    return true;
  }
  if (text::trim(item).empty()) {
    out = 0;
    return true;
  }
  const std::optional<double> v = text::parseNumber(item);
  if (!v) return false;
  const double r = text::roundHalfEven(*v);
  if (r < static_cast<double>(lowest) || r > static_cast<double>(highest)) return false;
  out = static_cast<Int>(r);
  return true;
}

// The bar count times four is formed in 16 bits.
constexpr int64_t kMostBars = std::numeric_limits<int16_t>::max() / 4;
constexpr int64_t kLeastBars = std::numeric_limits<int16_t>::min() / 4;

class RecordReader {
 public:
  explicit RecordReader(ItemReader& items) : items_(items) {}

  // One record from the next 12 items into a fresh record; false when the text ended first.
  bool read(SampleRecord& r) {
    r = SampleRecord{};
    inStep_ = true;
    shaped_ = true;
    lineInQuote_ = false;
    int16_t bars = 0;
    std::string suffix;
    const bool whole = number(r.number) && number(r.block) && textItem(r.taggedName) && number(r.blockStart) &&
                       number(r.blockLength) && textItem(r.name) && quotedItem(suffix) &&
                       number(bars, kLeastBars, kMostBars) && number(r.group) && fileItem(r) && number(r.spareNumber) &&
                       commonItem(r.spareText);
    if (!whole) return false;
    r.key = RecordText::common(keyOfTaggedName(r.taggedName));
    r.loopFlag = loopFlagOfTaggedName(r.taggedName);
    suffix = text::trim(suffix);
    if (!suffix.empty()) r.suffix = RecordText::common(" " + suffix);
    r.length = static_cast<float>(bars * 4);
    r.displayLength = displayLengthOf(r.group, r.length);
    return true;
  }

  std::string damage;
  // The last record read had every number readable; and it had the shape
  // the writer gives a record.
  bool inStep() const { return inStep_; }
  bool shaped() const { return inStep_ && shaped_; }
  // Its items quoted and bare as the writer puts them, whether or not each number reads.
  bool inShape() const { return shaped_; }
  // A quoted item of the last record read holds a line end: a name may, but
  // so does a line cut in half, its quote swallowing the lines after it.
  bool lineInQuote() const { return lineInQuote_; }

 private:
  static float displayLengthOf(int16_t group, float length) {
    if ((group >= 1 && group <= 12) || group == 99) return length;
    if ((group >= 13 && group <= 21) || group == 23 || group == 24) return 8.0f;  // two bars, whatever the length
    return 0.0f;
  }

  // A text item, quoted as the writer writes it.
  bool quotedItem(std::string& out) {
    if (!items_.next(out)) return false;
    shaped_ = shaped_ && items_.quoted();
    lineInQuote_ = lineInQuote_ || (items_.quoted() && out.find_first_of("\r\n") != std::string::npos);
    return true;
  }
  bool textItem(RecordText& out) {
    if (!quotedItem(item_)) return false;
    out = item_;
    return true;
  }
  // An item that most records share.
  bool commonItem(RecordText& out) {
    if (!quotedItem(item_)) return false;
    out = RecordText::common(item_);
    return true;
  }

  template <class Int>
  bool number(Int& out, int64_t lowest = std::numeric_limits<Int>::min(),
              int64_t highest = std::numeric_limits<Int>::max()) {
    if (!items_.next(item_)) return false;
    shaped_ = shaped_ && !items_.quoted() && !item_.empty();
    if (!readNumber(item_, out, lowest, highest)) {
      inStep_ = false;
      if (damage.empty()) damage = "an item is no number: \"" + item_ + "\"";
    }
    return true;
  }

  bool fileItem(SampleRecord& r) {
    const bool raw = r.block == sampleblock::kRawFileLine;
    if (raw ? !items_.line(item_) : !quotedItem(item_)) return false;
    r.file = item_;
    return true;
  }

  ItemReader& items_;
  std::string item_;  // the item being read, before it is kept
  bool inStep_ = true, shaped_ = true, lineInQuote_ = false;
};

// Where a record does not read in step (an item that is no number) and the
// one after it does not either, lines are missing: the line from which two
// records in a row have the writer's shape again, within two records' lines
// of the damaged one's start, or nothing. By lines, not items: a line cut
// in half whose quote swallowed the next ones is passed over as one line.
std::optional<std::size_t> stepAgain(ItemReader& items, RecordReader& reader, std::size_t start) {
  const std::string damage = reader.damage;
  SampleRecord probe;
  std::string skipped;
  std::optional<std::size_t> found;
  std::size_t from = start;
  for (std::size_t skip = 1; skip <= 2 * kItemsPerRecord && !found; ++skip) {
    items.seek(from);
    if (!items.line(skipped)) break;
    from = items.at();
    if (items.atEnd()) break;
    if (reader.read(probe) && reader.shaped() && (items.atEnd() || (reader.read(probe) && reader.shaped())))
      found = from;
  }
  reader.damage = damage;
  return found;
}

}  // namespace

std::string read(std::string_view bytes, std::vector<std::string>& header,
                 const std::function<void(SampleRecord&)>& onRecord) {
  // Plain ASCII, as most catalogues are, reads as it stands.
  const bool ascii = isAscii(bytes);
  const std::string utf8 = ascii ? std::string() : text::fromCodePage(bytes);
  ItemReader items(ascii ? bytes : std::string_view(utf8));
  std::string item;
  bool marker = false;
  while (!marker && !items.atEnd() && items.next(item)) {
    marker = text::findNoCase(item, kHeaderMarker) != std::string::npos;
    header.push_back(item);
  }
  // Without the marker there is no catalogue to write back to, not even an empty one.
  std::string damage = marker ? std::string() : "no item holds " + std::string(kHeaderMarker);

  RecordReader reader(items);
  SampleRecord r, next;
  // The records so far have the writer's shape: one that has not lost a
  // line (or had one cut in half, its quote swallowing the next), and the
  // records after it read as the one after it, are found again by theirs.
  bool shapedSoFar = true;
  while (!items.atEnd()) {
    const std::size_t start = items.at();
    if (!reader.read(r)) {
      if (damage.empty()) damage = "the last record is cut short";
      break;
    }
    const bool inShape = reader.inShape(), inStep = reader.inStep();
    if (shapedSoFar && (!inShape || reader.lineInQuote())) {
      const std::size_t after = items.at();
      const std::string first = reader.damage;
      // A line end in a quoted item of a record of the writer's shape is a
      // name's own unless the record after it is thrown out of shape.
      const bool damaged = !inShape || (!items.atEnd() && !(reader.read(next) && reader.inShape()));
      // Where the records step on again; where it is this one, they do not.
      const std::size_t from = damaged ? stepAgain(items, reader, start).value_or(start) : start;
      reader.damage = first;
      if (from > start) {
        // Its fields after the gap are the next one's: it is left out, whole records are not.
        if (damage.empty()) damage = "a record lost a line inside the file";
        items.seek(from);
        continue;
      }
      items.seek(after);
    }
    shapedSoFar = shapedSoFar && inShape;
    if (!inStep) {
      // One item that is no number in a record in step keeps the record, that field at its default.
      const std::size_t after = items.at();
      const std::string first = reader.damage;
      const bool nextInStep = items.atEnd() || (reader.read(next) && reader.inStep());
      reader.damage = first;
      items.seek(after);
      if (!nextInStep) {
        if (const std::optional<std::size_t> from = stepAgain(items, reader, start)) {
          if (damage.empty()) damage = "a record is cut short inside the file";
          items.seek(*from);
          continue;
        }
        items.seek(after);
      }
    }
    onRecord(r);
  }
  if (damage.empty()) damage = reader.damage;
  if (damage.empty() && items.unterminatedQuote()) damage = "a quoted item has no closing quote";
  return damage;
}

// ---------------------------------------------------------------- writing

namespace {

// Appended in place, a quote inside doubled: a million records are written
// without a copy of each text.
void quoted(std::string& out, std::string_view t) {
  out += '"';
  for (std::size_t at = 0;;) {
    const std::size_t quote = t.find('"', at);
    if (quote == std::string_view::npos) {
      out += t.substr(at);
      break;
    }
    out += t.substr(at, quote + 1 - at);
    out += '"';
    at = quote + 1;
  }
  out += "\"\r\n";
}

// A raw line only where it reads back as the same item.
void raw(std::string& out, std::string_view t) {
  const bool same =
      t.find_first_of(",\r\n") == std::string_view::npos && text::trim(t) == t && (t.empty() || t.front() != '"');
  if (!same) return quoted(out, t);
  out += t;
  out += "\r\n";
}

void decimal(std::string& out, int64_t v) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
  out += "\r\n";
}

int16_t barsOf(float length) {
  const double bars = text::roundHalfEven(static_cast<double>(length) / 4.0);
  if (bars > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  if (bars < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  return static_cast<int16_t>(bars);
}

void writeRecord(std::string& out, const SampleRecord& r) {
  decimal(out, r.number);
  decimal(out, r.block);
  quoted(out, r.taggedName);
  decimal(out, r.blockStart);
  decimal(out, r.blockLength);
  quoted(out, r.name);
  quoted(out, r.suffix);
  decimal(out, barsOf(r.length));
  decimal(out, r.group);
  if (r.block == sampleblock::kRawFileLine) {
    out += r.file;
    out += "\r\n";
  } else {
    quoted(out, r.file);
  }
  decimal(out, r.spareNumber);
  quoted(out, r.spareText);
}

}  // namespace

namespace {

// Whether the file's text goes out in UTF-8 or in Windows-1252, as
// text::toCodePage decides for the whole text, known from the texts alone:
// all else in the file is ASCII, which both write alike and which ends every
// run of other characters, so each text is judged by itself.
class CodePageChoice {
 public:
  void see(std::string_view t) {
    if (isAscii(t)) return;
    beyondAscii_ = true;
    if (!fits_) return;
    fits_ = text::fitsCp1252(t);
    if (fits_ && readsAsUtf8_) {
      // Bytes that would read back as UTF-8 are the ones reading leaves as they are.
      const std::string bytes = text::toCp1252(t);
      readsAsUtf8_ = text::fromCodePage(bytes) == bytes;
    }
  }
  bool utf8() const { return beyondAscii_ && (!fits_ || readsAsUtf8_); }
  // Nothing to convert: both code pages write it alike.
  bool ascii() const { return !beyondAscii_; }

 private:
  bool beyondAscii_ = false, fits_ = true, readsAsUtf8_ = true;
};

bool written(const SampleRecord& r) { return r.item != 0; }

}  // namespace

bool write(const std::vector<std::string>& header, const std::vector<SampleRecord>& table,
           const std::function<bool(std::string_view)>& put, std::size_t pieceBytes) {
  CodePageChoice choice;
  for (const std::string& item : header) choice.see(item);
  for (std::size_t slot = 1; slot < table.size(); ++slot)
    if (const SampleRecord& r = table[slot]; written(r))
      for (const RecordText* t : {&r.taggedName, &r.name, &r.suffix, &r.file, &r.spareText}) choice.see(*t);
  const bool asItIs = choice.utf8() || choice.ascii();

  // Handed on in pieces: the file of a million records is never held whole.
  std::string piece;
  piece.reserve(pieceBytes + 4096);
  bool ok = true;
  const auto handOn = [&] {
    ok = ok && put(asItIs ? std::string_view(piece) : std::string_view(text::toCp1252(piece)));
    piece.clear();
  };
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (i == 2 || i + 1 == header.size())
      raw(piece, header[i]);
    else
      quoted(piece, header[i]);
  }
  for (std::size_t slot = 1; slot < table.size() && ok; ++slot) {
    const SampleRecord& r = table[slot];
    // Every live record goes back, whatever its number: one read and not
    // written would be gone from the file at the next start.
    if (written(r)) writeRecord(piece, r);
    if (piece.size() >= pieceBytes) handOn();
  }
  if (!piece.empty()) handOn();
  return ok;
}

std::string write(const std::vector<std::string>& header, const std::vector<SampleRecord>& table) {
  std::string out;
  write(header, table, [&](std::string_view piece) {
    out += piece;
    return true;
  });
  return out;
}

}  // namespace catalogue
