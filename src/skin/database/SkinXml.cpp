// Reading the skin XML: the database file (application and scenes) and the
// scenes' element files (bitmap and element records).
#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/text/Text.h"
#include "platform/xml/Xml.h"
#include "skin/database/DataBaseMaster.h"
#include "foundation/MCToolBox2.h"

using namespace skin;
using plat::xml::Node;

namespace {

// A signed 32-bit value, fractions to the nearest integer and halves to even;
// nothing for a text that is not a number or does not fit.
std::optional<int32_t> toInteger(std::string_view text) {
  const auto number = plat::text::parseNumber(text);
  if (!number) return std::nullopt;
  const double rounded = plat::text::roundHalfEven(*number);
  if (!std::isfinite(rounded) || rounded < INT32_MIN || rounded > INT32_MAX) return std::nullopt;
  return int32_t(rounded);
}

// An attribute counts in the element files only when it is there and not empty.
std::optional<std::string_view> present(const Node& node, std::string_view name) {
  auto value = node.getAttribute(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

void readText(const Node& node, std::string_view name, std::string& field) {
  if (auto v = present(node, name)) field = std::string(*v);
}

void readInteger(const Node& node, std::string_view name, int32_t& field) {
  if (auto v = present(node, name))
    if (auto n = toInteger(*v)) field = *n;
}

// A value without a closing "\" gets one in front of it.
std::string leadingBackslash(std::string value) {
  if (value.empty() || value.back() != '\\') value.insert(0, 1, '\\');
  return value;
}

bool is(const Node& node, std::string_view name) { return plat::text::equalsNoCase(node.baseName(), name); }

// Every attribute of each element is one more pair, in document order; a
// second SPECIAL element adds to the pairs of the first.
void appendPairs(const Node& element, RecordPairList& pairs) {
  for (const auto& a : element.attributes()) pairs.append(std::string(a.name), std::string(a.value));
}

void appendNames(const Node& element, RecordTextList& names) {
  for (const auto& a : element.attributes()) names.append(std::string(a.value));
}

}  // namespace

// A present coordinate that is a number is scaled to the level; one that is
// not a number leaves the field alone, so a value already scaled (taken over
// from a template) is never scaled twice.
void MCDataBaseMaster::readCoordinate(std::string_view value, int32_t& field) const {
  if (value.empty()) return;
  if (auto n = toInteger(value)) field = CalcCoordinate(*n, 0);
}

// ---- Application and scenes ----------------------------------------------------

int32_t MCDataBaseMaster::ParseApplicationXml(const std::string& path) {
  applicationFrom_ = RecordSource::Xml;
  plat::xml::Document doc;
  if (!doc.load(path)) {
    // Caching an empty database would hide the fault until the file changes again.
    trace("XML-DataBase not readable: " + path + ": " + doc.error());
    noteUnreadable(path, doc.error());
    NoRawRewrite_ = true;
  }
  readApplication(doc, path);
  int32_t count = 0;
  for (const Node& scenes : doc.getElementsByTagName("SCENES")) {
    for (const Node& element : scenes.childElements()) {
      scenes_.emplace_back();
      ++count;
      readScene(element, scenes_.back());
      SceneIndex_.add(scenes_.back().name, int32_t(scenes_.size()) - 1);
    }
  }
  return count;
}

void MCDataBaseMaster::readApplication(const plat::xml::Document& doc, const std::string& path) {
  SkinApplicationRecord& a = application_;
  const auto applications = doc.getElementsByTagName("APPLICATION");
  const Node app = applications.empty() ? Node() : applications.front();
  auto attribute = [&](std::string_view name) { return app.getAttribute(name); };

  if (auto v = attribute("TITLE")) a.name = std::string(*v);
  if (auto v = attribute("TEXTPATH")) a.TextPath = std::string(*v);
  a.TextPath = leadingBackslash(a.TextPath);
  a.Mypath = plat::text::startsWithNoCase(path, AppFolder_) ? path.substr(AppFolder_.size()) : path;
  if (auto v = attribute("QUICKTIPBACKCOLOR")) a.QuicktipBackColor = toolBox_.RGBHexen(*v);
  if (auto v = attribute("QUICKTIPFORECOLOR")) a.QuicktipForeColor = toolBox_.RGBHexen(*v);
  if (auto v = attribute("QUICKTIPFONT")) a.quicktipFont = std::string(*v);
  if (auto v = attribute("QUICKTIPFONTSIZE"))
    if (auto n = toInteger(*v)) a.quicktipfontsize = *n;
  if (auto v = attribute("BPM"))
    if (auto n = toInteger(*v)) a.BPM = *n;
  if (auto v = attribute("RAWPATH")) a.RawPath = std::string(*v);
  a.RawPath = leadingBackslash(a.RawPath);
  if (auto v = attribute("HELPPATH")) {
    a.Helppath = std::string(*v);
    if (a.Helppath.size() > 1 && a.Helppath.front() == '\\') a.Helppath.erase(0, 1);
  }
  if (auto v = attribute("INIPATH")) a.PersistancePath = std::string(*v);
  a.PersistancePath = leadingBackslash(a.PersistancePath);

  a.Specials.makeEmpty();
  for (const Node& special : doc.getElementsByTagName("SPECIAL"))
    if (plat::text::equalsNoCase(special.parentNode().baseName(), "APPLICATION")) appendPairs(special, a.Specials);

  for (int32_t i = 1; i <= a.Specials.count(); ++i) {
    if (!plat::text::equalsNoCase(a.Specials.name(i), "SCALEMODE") || a.Specials.value(i).empty()) continue;
    if (auto mode = toInteger(a.Specials.value(i))) {
      settings_.ScaleMode = *mode;
      if (*mode == 5) {
        settings_.ScaleFactor = 100;
        for (const auto& level : SkinScaleLevels)
          if (level.width == settings_.Resolution) settings_.ScaleFactor = level.percent;
      }
    }
    break;
  }
}

void MCDataBaseMaster::readScene(const Node& element, SkinSceneRecord& scene) {
  scene.FirstElements.makeEmpty();
  scene.SecondElements.makeEmpty();
  scene.LastElements.makeEmpty();
  scene.Specials.makeEmpty();
  scene.name = std::string(element.baseName());
  scene.XMLpath = "\\" + std::string(element.getAttribute("PATH").value_or(""));
  scene.iniFile = "\\" + std::string(element.getAttribute("INIFILE").value_or(""));
  for (const Node& special : element.getElementsByTagName("SPECIAL")) appendPairs(special, scene.Specials);
  for (const Node& list : element.getElementsByTagName("FIRSTELEMENTS")) appendNames(list, scene.FirstElements);
  for (const Node& list : element.getElementsByTagName("SECONDELEMENTS")) appendNames(list, scene.SecondElements);
  for (const Node& list : element.getElementsByTagName("LASTELEMENTS")) appendNames(list, scene.LastElements);
  for (const Node& window : element.getElementsByTagName("WINDOW")) {
    readCoordinate(window.getAttribute("LEFT").value_or(""), scene.windowLeft);
    readCoordinate(window.getAttribute("HEIGHT").value_or(""), scene.windowHeight);
    if (auto v = window.getAttribute("WINDOWNAME")) scene.windowName = std::string(*v);
    readCoordinate(window.getAttribute("TOP").value_or(""), scene.windowTop);
    readCoordinate(window.getAttribute("WIDTH").value_or(""), scene.windowWidth);
    if (auto v = window.getAttribute("MASK")) scene.windowMask = std::string(*v);
    if (!scene.windowMask.empty()) scene.windowMask = leadingBackslash(scene.windowMask);
  }
  scene.state = 0;
}

// ---- Element files ----------------------------------------------------------------

struct MCDataBaseMaster::SectionPass {
  const plat::xml::Document& doc;
  std::string_view section;  // a kind, or "DEFAULT/" and a kind
  bool templates;            // a DEFAULT pass
};

namespace {

enum class Reader { Bitmap, Element };

struct PassPlan {
  const char* section;
  Reader reader;
};

// Per scene, in this order: a DEFAULT pass, then the plain pass, for each kind.
constexpr PassPlan kPasses[] = {
    {"DEFAULT/BITMAP", Reader::Bitmap},          {"BITMAP", Reader::Bitmap},
    {"DEFAULT/CURSOR", Reader::Bitmap},          {"CURSOR", Reader::Bitmap},
    {"DEFAULT/CLICKMASK", Reader::Bitmap},       {"CLICKMASK", Reader::Bitmap},
    {"DEFAULT/BUTTON", Reader::Element},         {"BUTTON", Reader::Element},
    {"DEFAULT/MULTIBITMAP", Reader::Element},    {"MULTIBITMAP", Reader::Element},
    {"DEFAULT/SURFACEELEMENT", Reader::Element}, {"SURFACEELEMENT", Reader::Element},
    {"DEFAULT/SCROLLER", Reader::Element},       {"SCROLLER", Reader::Element},
    {"DEFAULT/SPECIAL", Reader::Element},        {"SPECIAL", Reader::Element},
};

// The children of the pass's sections that make records: every child in a
// DEFAULT pass; in a plain pass every child but a template named DEFAULT.
// Only elements count: comments and text never shift the element indexes.
template <class F>
void forEachRecordElement(const plat::xml::Document& doc, std::string_view section, bool templates, F&& f) {
  for (const Node& s : doc.getElementsByTagName(section))
    for (const Node& child : s.childElements())
      if (templates || !is(child, "DEFAULT")) f(child);
}

}  // namespace

void MCDataBaseMaster::ParseSceneElements() {
  bitmaps_.assign(1, SkinBitmapRecord{});
  buttons_.assign(1, SkinButtonRecord{});
  DefaultBitmaps_.assign(1, SkinBitmapRecord{});
  DefaultButtons_.assign(1, SkinButtonRecord{});
  for (std::size_t i = 1; i < scenes_.size(); ++i) {
    const std::string path = full(scenes_[i].XMLpath);
    const SkinSceneRecord scene = scenes_[i];
    plat::xml::Document doc;
    const bool there = toolBox_.CheckFile(path);
    if (there && !doc.load(path)) {
      // Writing this scene to the cache as empty would keep it empty until the file changes.
      trace("XML-DataBase not readable: " + path + ": " + doc.error());
      noteUnreadable(path, doc.error());
      NoRawRewrite_ = true;
    }
    if (!there) noteUnreadable(path, "the file is missing");
    for (const PassPlan& desc : kPasses) {
      if (!there) {
        message("XML-DataBase missing or RAW-FileTimes inconsistent: " + path);
        NoRawRewrite_ = true;
        continue;
      }
      const bool templates = plat::text::findNoCase(desc.section, "default") != std::string::npos;
      const SectionPass pass{doc, desc.section, templates};
      if (desc.reader == Reader::Bitmap) {
        if (templates) DefaultBitmaps_.assign(1, SkinBitmapRecord{});
        ParseBitmapSection(pass, scene, templates ? DefaultBitmaps_ : bitmaps_,
                           templates ? DefaultIndex_ : BitmapIndex_);
      } else {
        if (templates) DefaultButtons_.assign(1, SkinButtonRecord{});
        ParseButtonSection(pass, scene, templates ? DefaultButtons_ : buttons_,
                           templates ? DefaultIndex_ : ButtonIndex_);
      }
    }
  }
}

void MCDataBaseMaster::ParseBitmapSection(const SectionPass& pass, const SkinSceneRecord& scene,
                                          std::vector<SkinBitmapRecord>& records, NameIndex& index) {
  forEachRecordElement(pass.doc, pass.section, pass.templates, [&](const Node& element) {
    // Every record starts as the first template of the DEFAULT pass run just before.
    SkinBitmapRecord r = DefaultBitmaps_.size() > 1 ? DefaultBitmaps_[1] : SkinBitmapRecord{};
    r.name = std::string(element.baseName());
    r.scene = scene.name;
    r.loaded = 0;
    readText(element, "SUBTYP", r.SubTyp);
    for (const Node& child : element.childElements()) {
      if (is(child, "SOURCEPOSITION")) {
        readCoordinate(child.getAttribute("LEFT").value_or(""), r.left);
        readCoordinate(child.getAttribute("TOP").value_or(""), r.top);
        readCoordinate(child.getAttribute("WIDTH").value_or(""), r.width);
        readCoordinate(child.getAttribute("HEIGHT").value_or(""), r.height);
        if (auto v = present(child, "PATH")) {
          // The level's graphics folder goes in before the file name.
          const int32_t p = toolBox_.FindLast(*v, "\\");
          r.Path = std::string(v->substr(0, std::size_t(p))) + settings_.GrafikString +
                   std::string(v->substr(std::size_t(p)));
        }
      } else if (is(child, "TEXT")) {
        readCoordinate(child.getAttribute("SIZE").value_or(""), r.Size);
        readText(child, "FONT", r.Font);
        readText(child, "COLOR", r.Color);
        readText(child, "ALIGNMENT", r.Alignment);
        readText(child, "STYLE", r.style);
        readText(child, "ORIENTATION", r.orientation);
        readText(child, "TEXT", r.text);
      }
    }
    records.push_back(std::move(r));
    if (!is(element, "DEFAULT")) index.add(element.baseName(), int32_t(records.size()) - 1);
  });
}

// The element's ORDER word puts its name into its scene's first, second or last list.
void MCDataBaseMaster::placeElement(const SkinButtonRecord& record) {
  const int32_t at = SceneIndex_.find(record.scene);
  if (at < 1 || at >= int32_t(scenes_.size())) return;
  SkinSceneRecord& scene = scenes_[std::size_t(at)];
  if (plat::text::equalsNoCase(record.Order, "first"))
    scene.FirstElements.append(record.buttonname);
  else if (plat::text::equalsNoCase(record.Order, "second"))
    scene.SecondElements.append(record.buttonname);
  else if (plat::text::equalsNoCase(record.Order, "last"))
    scene.LastElements.append(record.buttonname);
}

namespace {

// Texts are read as texts, numbers as numbers; real numbers are only ever set
// by the program, never read from the skin.
template <class Field>
constexpr bool readable(AttributeReading reading) {
  using R = AttributeReading;
  if (reading == R::None) return true;
  if constexpr (std::is_same_v<Field, std::string>) return reading == R::Text || reading == R::TextKey;
  if constexpr (std::is_same_v<Field, int32_t>)
    return reading == R::Integer || reading == R::IntegerOrZero || reading == R::Scaled;
  return false;
}

#define QUELBO_CHECK(slot, type, field, place, attribute, reading, ...) \
  static_assert(readable<type>(AttributeReading::reading), #field ": a reading its type cannot take");
QUELBO_ELEMENT_ATTRIBUTES(QUELBO_CHECK, QUELBO_ATTRIBUTE_SKIP, QUELBO_CHECK, QUELBO_CHECK, QUELBO_ATTRIBUTE_SKIP)
#undef QUELBO_CHECK

using ReadField = std::variant<std::string SkinButtonRecord::*, int32_t SkinButtonRecord::*>;

struct XmlAttribute {
  std::string_view name;
  AttributeReading reading;
  ReadField field;
};

// The attributes one element of the XML holds ("" for the record element).
struct XmlPlace {
  std::string_view name;
  std::vector<XmlAttribute> attributes;
};

// The table's XML attributes grouped by the element that holds them, so that
// each element of the file is matched once, not once per attribute.
const std::vector<XmlPlace>& xmlPlaces() {
  static const std::vector<XmlPlace> places = [] {
    std::vector<XmlPlace> out;
    auto add = [&out](std::string_view place, std::string_view name, AttributeReading reading, auto field) {
      if constexpr (std::is_constructible_v<ReadField, decltype(field)>) {
        if (reading == AttributeReading::None) return;
        auto at = std::find_if(out.begin(), out.end(), [place](const XmlPlace& p) { return p.name == place; });
        if (at == out.end()) at = out.insert(out.end(), XmlPlace{place, {}});
        at->attributes.push_back({name, reading, field});
      }
    };
#define QUELBO_XML(slot, type, field, place, attribute, reading, ...) \
  add(place, attribute, AttributeReading::reading, &SkinButtonRecord::field);
    QUELBO_ELEMENT_ATTRIBUTES(QUELBO_XML, QUELBO_ATTRIBUTE_SKIP, QUELBO_XML, QUELBO_XML, QUELBO_ATTRIBUTE_SKIP)
#undef QUELBO_XML
    return out;
  }();
  return places;
}

}  // namespace

void MCDataBaseMaster::readButtonAttributes(const Node& node, std::string_view place, SkinButtonRecord& r) const {
  const auto& places = xmlPlaces();
  const auto at = std::find_if(places.begin(), places.end(),
                               [place](const XmlPlace& p) { return plat::text::equalsNoCase(p.name, place); });
  if (at == places.end()) return;
  for (const XmlAttribute& a : at->attributes) {
    if (auto* text = std::get_if<std::string SkinButtonRecord::*>(&a.field)) {
      readText(node, a.name, r.**text);
      continue;
    }
    int32_t& number = r.*std::get<int32_t SkinButtonRecord::*>(a.field);
    if (a.reading == AttributeReading::Scaled) {
      readCoordinate(node.getAttribute(a.name).value_or(""), number);
    } else if (a.reading == AttributeReading::IntegerOrZero) {
      if (auto v = present(node, a.name)) number = toInteger(*v).value_or(0);
    } else {
      readInteger(node, a.name, number);
    }
  }
}

void MCDataBaseMaster::ParseButtonSection(const SectionPass& pass, const SkinSceneRecord& scene,
                                          std::vector<SkinButtonRecord>& records, NameIndex& index) {
  forEachRecordElement(pass.doc, pass.section, pass.templates, [&](const Node& element) {
    SkinButtonRecord r;
#define QUELBO_ABSENT(slot, type, field, place, attribute, reading, absent, ...) r.field = absent;
    QUELBO_ELEMENT_ATTRIBUTES(QUELBO_ABSENT, QUELBO_ATTRIBUTE_SKIP, QUELBO_ABSENT, QUELBO_ABSENT, QUELBO_ATTRIBUTE_SKIP)
#undef QUELBO_ABSENT
    r.Shortcuts.makeEmpty();
    r.Specials.makeEmpty();
    r.scene = scene.name;
    r.buttonname = std::string(element.baseName());
    readButtonAttributes(element, "", r);
    placeElement(r);

    for (const Node& child : element.childElements()) {
#define QUELBO_PAIRS(slot, field, place) \
  if (is(child, place)) appendPairs(child, r.field);
      QUELBO_ELEMENT_ATTRIBUTES(QUELBO_ATTRIBUTE_SKIP, QUELBO_ATTRIBUTE_SKIP, QUELBO_ATTRIBUTE_SKIP,
                                QUELBO_ATTRIBUTE_SKIP, QUELBO_PAIRS)
#undef QUELBO_PAIRS
      readButtonAttributes(child, child.baseName(), r);
    }
    records.push_back(std::move(r));
    if (!is(element, "DEFAULT")) index.add(element.baseName(), int32_t(records.size()) - 1);
  });
}
