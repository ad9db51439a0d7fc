#pragma once
// A text of a pool record: a handle of four bytes to the text, which is kept
// once, packed among the others, in a store the whole program shares. A
// catalogue of a million records then holds its names in a few large blocks
// instead of eight strings of 32 bytes a record, each with a heap block of
// its own when it is long.
//
// A text never changes: giving a field another text makes a new one, and
// copies of a record share theirs. A text lives as long as a handle to it,
// like a std::string it may be read through a std::string_view until its
// last handle lets go, and the room of a text no handle holds any more is
// reused. The pool lives on the interface's thread, and so do its texts.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

class RecordText {
 public:
  RecordText() = default;
  RecordText(std::string_view text);  // NOLINT(google-explicit-constructor): a field takes any text
  RecordText(const std::string& text) : RecordText(std::string_view(text)) {}
  RecordText(const char* text) : RecordText(std::string_view(text)) {}
  // The one copy of a text that many records share (a harmony key, a
  // suffix), found again each time it is asked for.
  static RecordText common(std::string_view text);

  RecordText(const RecordText& other);
  RecordText(RecordText&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  RecordText& operator=(const RecordText& other);
  RecordText& operator=(RecordText&& other) noexcept;
  ~RecordText() { release(); }

  std::string_view view() const;
  operator std::string_view() const { return view(); }  // NOLINT(google-explicit-constructor)
  std::string str() const { return std::string(view()); }
  bool empty() const { return id_ == 0; }
  std::size_t size() const { return view().size(); }
  void clear() { release(); }

  friend bool operator==(const RecordText& a, const RecordText& b) { return a.id_ == b.id_ || a.view() == b.view(); }
  friend bool operator==(const RecordText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const RecordText& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const RecordText& a, const char* b) { return a.view() == b; }
  friend std::strong_ordering operator<=>(const RecordText& a, const RecordText& b) { return a.view() <=> b.view(); }
  friend std::ostream& operator<<(std::ostream& out, const RecordText& t);

 private:
  void release();
  uint32_t id_ = 0;  // 0: the empty text, which takes no room
};

// Concatenations as with a std::string field.
inline std::string operator+(const RecordText& a, std::string_view b) { return a.str().append(b); }
inline std::string operator+(std::string_view a, const RecordText& b) { return std::string(a).append(b.view()); }
inline std::string operator+(const RecordText& a, const RecordText& b) { return a.str().append(b.view()); }
inline std::string operator+(const RecordText& a, const char* b) { return a.str().append(b); }
inline std::string operator+(const char* a, const RecordText& b) { return std::string(a).append(b.view()); }
inline std::string operator+(const RecordText& a, const std::string& b) { return a.str().append(b); }
inline std::string operator+(const std::string& a, const RecordText& b) { return std::string(a).append(b.view()); }

// Texts held now, and the bytes they and the store's bookkeeping take.
struct RecordTextUse {
  std::size_t texts = 0;
  std::size_t bytes = 0;
};
RecordTextUse recordTextUse();
