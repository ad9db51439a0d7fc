#pragma once
// The sample catalogue file: Windows-1252 text, CR LF line ends, read as a
// sequence of items. An item is text in double quotes (which may hold commas
// and line ends) or bare text up to the next comma or line end, blanks
// around it dropped. The header runs up to and including the first item that
// holds "[SAMPLES]"; then come records of 12 items each:
//   number, block, tagged name, block start, block length, name, suffix,
//   bars, group, file, spare number, spare text
// The writer puts every item on a line of its own. Header item 3, the marker
// item and the file of a block-10 record are raw lines; every other text is
// quoted, every number decimal.
//
// A double quote inside a quoted text is written twice and read back as one,
// so a name holding one keeps the records in step; texts without one are
// written exactly as before. A raw line that would not read back as the same
// item (a comma in header item 3, say) is quoted instead.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "features/samplepool/SampleRecord.h"

namespace catalogue {

constexpr std::string_view kHeaderMarker = "[SAMPLES]";
constexpr std::size_t kItemsPerRecord = 12;

// Reads items of a text (UTF-8, already converted from the file's code page).
class ItemReader {
 public:
  explicit ItemReader(std::string_view text) : text_(text) {}
  // Nothing but blanks and line ends left.
  bool atEnd() const;
  // The next item; false at the very end of the text.
  bool next(std::string& item);
  // The rest of the current line as it stands, its line end consumed; false at the very end.
  bool line(std::string& out);
  // A quoted item ran to the end of the text without its closing quote.
  bool unterminatedQuote() const { return unterminated_; }
  // The last item read was in double quotes.
  bool quoted() const { return quoted_; }
  // Where the next item begins, to come back to it.
  std::size_t at() const { return pos_; }
  void seek(std::size_t at) { pos_ = at; }

 private:
  void skipLineEnd();
  std::string_view text_;
  std::size_t pos_ = 0;
  bool unterminated_ = false;
  bool quoted_ = false;
};

// Reads a whole catalogue file's bytes: the header items up to and
// including the marker into `header`, and each whole record, read into a
// fresh record, to `onRecord`. A record cut short by the end of the file is
// not handed on; a field whose item cannot be read stays at its default.
// Where lines are missing inside, the records after them are found again by
// their shape (numbers bare, texts quoted, as the writer puts them) and read
// on; the record cut short is not handed on.
// Gives why the file is not a whole catalogue ("" when it is): no marker, a
// record cut short, an item that is no number of its field's size, an
// unterminated quote.
std::string read(std::string_view bytes, std::vector<std::string>& header,
                 const std::function<void(SampleRecord&)>& onRecord);

// The file's bytes for a header and a table: every live slot from 1, in slot
// order (slot 0 is never written), handed to `put` in pieces of whole lines
// of about `pieceBytes`. False as soon as `put` is.
bool write(const std::vector<std::string>& header, const std::vector<SampleRecord>& table,
           const std::function<bool(std::string_view)>& put, std::size_t pieceBytes = std::size_t(1) << 20);
// The same bytes at once.
std::string write(const std::vector<std::string>& header, const std::vector<SampleRecord>& table);

}  // namespace catalogue
