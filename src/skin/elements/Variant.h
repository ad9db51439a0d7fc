#pragma once
// The values that element members, universal commands and universal events
// pass: left out (an optional argument the caller did not give), Empty, a
// number, a text or an object (dropped data). The first two are kept apart
// because the facade passes a universal event's values only up to the first
// one left out.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace skin {

// Base of the objects a Variant can carry (dropped data, for instance).
class VariantObject {
 public:
  virtual ~VariantObject() = default;
};

// Dropped data: file paths and/or a text, as a drop on a window brings them.
class DropData : public VariantObject {
 public:
  std::vector<std::string> files;
  std::string text;
};

class Variant {
 public:
  enum class Kind { Missing, Empty, Number, Text, Object };

  // A default Variant is a value left out.
  Variant() = default;
  static Variant missing() { return Variant(); }
  static Variant empty() {
    Variant v;
    v.kind_ = Kind::Empty;
    return v;
  }
  Variant(double n) : kind_(Kind::Number), number_(n) {}
  Variant(int32_t n) : kind_(Kind::Number), number_(n) {}
  // Truth values travel as numbers: -1 true, 0 false.
  Variant(bool b) : kind_(Kind::Number), number_(b ? -1 : 0) {}
  Variant(std::string s) : kind_(Kind::Text), text_(std::move(s)) {}
  Variant(const char* s) : kind_(Kind::Text), text_(s ? s : "") {}
  Variant(std::shared_ptr<VariantObject> o) : kind_(Kind::Object), object_(std::move(o)) {}

  Kind kind() const { return kind_; }
  bool isMissing() const { return kind_ == Kind::Missing; }
  bool isEmpty() const { return kind_ == Kind::Empty; }
  bool isNumber() const { return kind_ == Kind::Number; }
  bool isText() const { return kind_ == Kind::Text; }
  bool isObject() const { return kind_ == Kind::Object; }

  // 0 for anything but a number.
  double number() const { return kind_ == Kind::Number ? number_ : 0.0; }
  // "" for anything but a text.
  const std::string& text() const { return kind_ == Kind::Text ? text_ : emptyText(); }
  const std::shared_ptr<VariantObject>& object() const { return object_; }

  friend bool operator==(const Variant& a, const Variant& b) {
    if (a.kind_ != b.kind_) return false;
    switch (a.kind_) {
      case Kind::Number:
        return a.number_ == b.number_;
      case Kind::Text:
        return a.text_ == b.text_;
      case Kind::Object:
        return a.object_ == b.object_;
      default:
        return true;
    }
  }

 private:
  static const std::string& emptyText() {
    static const std::string e;
    return e;
  }
  Kind kind_ = Kind::Missing;
  double number_ = 0.0;
  std::string text_;
  std::shared_ptr<VariantObject> object_;
};

// Value0 ... Value9 of a universal command, event or element command; a list
// shorter than ten leaves the rest out.
using VariantList = std::vector<Variant>;

// Value i of a list; left out when the list is shorter.
inline const Variant& valueAt(const VariantList& values, std::size_t i) {
  static const Variant missing;
  return i < values.size() ? values[i] : missing;
}

// The values up to, not including, the first one left out.
inline VariantList givenValues(const VariantList& values) {
  VariantList out;
  for (const auto& v : values) {
    if (v.isMissing()) break;
    out.push_back(v);
  }
  return out;
}

}  // namespace skin
