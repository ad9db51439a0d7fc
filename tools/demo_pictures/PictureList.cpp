/*
 * Turns the text of a picture list into checked picture descriptions and answers questions about
 * them: output files, pixel sizes, colours and meter groups. A parser walks the lines in order,
 * carrying the level, folder and styles set so far, so such a line affects only the pictures after
 * it. Each picture line is split into tokens, merged with its styles and checked against a table
 * of kinds before it joins the result. A faulty line adds an error and parsing goes on. The free
 * functions at the end work on a finished description, and the parser shares some of them.
 */
#include "demo_pictures/PictureList.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "platform/text/Text.h"

namespace demo {
namespace {

struct KindRule {
  const char* kind;
  std::vector<std::string> required;
  std::vector<std::string> optional;
};

// Every kind and the parameters it takes; anything else on a line is a typo.
const std::vector<KindRule>& kindRules() {
  // Built once on first use and never changed, so the pointers findRule hands out stay valid.
  static const std::vector<KindRule> rules = {
      {"fill", {"colour"}, {}},
      {"frame", {"fill", "edge"}, {"text", "thickness", "align", "size"}},
      {"scene", {"bg"}, {"band", "bandheight", "footer", "footerheight", "area", "areacolour", "text", "edge"}},
      {"button", {"face", "on"}, {"light", "onlight", "text", "edge", "size"}},
      {"meter", {"phases", "on", "off"}, {"peak", "direction", "groups"}},
      {"knob", {"phases", "face", "pointer"}, {"ring", "turn", "from"}},
      {"combo", {"field", "face", "on"}, {"edge", "text", "drop"}},
      {"letters", {"fill", "ink"}, {}},
      {"strip", {"phases", "face", "on"}, {"text", "edge", "size", "shape", "clear"}},
  };
  return rules;
}

const KindRule* findRule(std::string_view kind) {
  for (const KindRule& r : kindRules())
    if (kind == r.kind) return &r;
  return nullptr;
}

struct Token {
  std::string text;
  bool quoted = false;  // the whole token was in double quotes
};

// Blank-separated tokens; double quotes group blanks into a token (also after
// "key=") and are not part of it.
bool tokenize(std::string_view line, std::vector<Token>& out) {
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    Token t;
    // Taken from the first character only: "Big Room" in quotes is marked and can become a label,
    // while key="a b" is not marked and still splits at its equals sign.
    t.quoted = line[i] == '"';
    bool inQuotes = false;
    while (i < line.size() && (inQuotes || (line[i] != ' ' && line[i] != '\t'))) {
      if (line[i] == '"') {
        inQuotes = !inQuotes;
      } else {
        t.text.push_back(line[i]);
      }
      ++i;
    }
    // A quote left open swallows the rest of the line, so the tokens would be meaningless.
    if (inQuotes) return false;
    out.push_back(std::move(t));
  }
  return true;
}

// The whole text must be a decimal number; a minus sign is accepted, a plus sign or blank is not.
// On "12x" the result is false although out already holds 12, so callers must test the result
// before using it.
bool parseInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool parseSize(std::string_view s, int& w, int& h) {
  std::size_t x = s.find('x');
  // Both sides must be 1 to 4000 in skin coordinates, which is checked before any scaling to the
  // level.
  return x != std::string_view::npos && parseInt(s.substr(0, x), w) && parseInt(s.substr(x + 1), h) && w > 0 && h > 0 &&
         w <= 4000 && h <= 4000;
}

// Splits at the first equals sign, so a=b=c gives key a and value b=c. An empty value is allowed,
// an empty key is not.
bool splitKeyValue(const Token& t, std::string& key, std::string& value) {
  if (t.quoted) return false;
  std::size_t eq = t.text.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  key = t.text.substr(0, eq);
  value = t.text.substr(eq + 1);
  return true;
}

class Parser {
 public:
  PictureList run(std::string_view text) {
    int lineNo = 0;
    for (const std::string& raw : plat::text::splitLines(text)) {
      // Blank and comment lines count too, so that reported numbers match the source text.
      ++lineNo;
      std::string line = plat::text::trim(raw);
      if (line.empty() || line[0] == '#') continue;
      std::vector<Token> tokens;
      if (!tokenize(line, tokens)) {
        error(lineNo, "unclosed double quote");
        continue;
      }
      parseLine(lineNo, tokens);
    }
    // Moves the result out, so a Parser serves for one run only.
    return std::move(list_);
  }

 private:
  void error(int line, const std::string& message) { list_.errors.push_back(std::to_string(line) + ": " + message); }
  bool fail(int line, const std::string& message) {
    error(line, message);
    return false;
  }

  void parseLine(int line, const std::vector<Token>& t) {
    const std::string& word = t[0].text;
    if (word == "level") {
      // Scaling 40 gives the level's own factor, for example 20 at 640, and 0 for a width that is
      // not in the table, so this doubles as the test for a known level.
      int w = 0;
      if (t.size() != 2 || !parseInt(t[1].text, w) || scaleToLevel(40, w) == 0)
        return error(line, "level takes one of 640, 800, 1024, 1152, 1280, 1600");
      level_ = w;
    } else if (word == "folder") {
      if (t.size() != 2) return error(line, "folder takes one Windows path");
      folder_ = t[1].text;
      while (!folder_.empty() && folder_.back() == '\\') folder_.pop_back();
    } else if (word == "style") {
      parseStyle(line, t);
    } else if (findRule(word)) {
      parsePicture(line, t);
    } else {
      error(line, "unknown word '" + word + "'");
    }
  }

  void parseStyle(int line, const std::vector<Token>& t) {
    if (t.size() < 2 || t[1].text.find('=') != std::string::npos) return error(line, "style needs a name");
    // A second line with the same name adds to the style or replaces single values. Pictures copy
    // the values when they name the style, so earlier pictures keep what they had.
    std::map<std::string, std::string>& style = styles_[t[1].text];
    for (std::size_t i = 2; i < t.size(); ++i) {
      std::string key, value;
      if (!splitKeyValue(t[i], key, value)) return error(line, "style values are key=value, not '" + t[i].text + "'");
      style[key] = value;
    }
  }

  void parsePicture(int line, const std::vector<Token>& t) {
    PictureDesc desc;
    desc.line = line;
    desc.kind = t[0].text;
    desc.folder = folder_;
    if (t.size() < 3) return error(line, desc.kind + " needs a name and a size");
    desc.name = t[1].text;
    if (!parseSize(t[2].text, desc.skinWidth, desc.skinHeight))
      return error(line, "size '" + t[2].text + "' is not WIDTHxHEIGHT");
    if (folder_.empty()) return error(line, "no folder given before the first picture");
    desc.width = scaleToLevel(desc.skinWidth, level_);
    desc.height = scaleToLevel(desc.skinHeight, level_);
    // Small sizes can vanish: 1 at level 640 is (20 + 18) / 40, which is 0.
    if (desc.width <= 0 || desc.height <= 0) return error(line, "size is nothing at this level");
    // The line's own values are collected apart and applied after the loop, so they win over a
    // style even when they stand before it. Among several styles the later one wins.
    std::map<std::string, std::string> own;
    for (std::size_t i = 3; i < t.size(); ++i) {
      std::string key, value;
      if (t[i].quoted) {
        desc.label = t[i].text;
      } else if (splitKeyValue(t[i], key, value)) {
        own[key] = value;
      } else if (auto s = styles_.find(t[i].text); s != styles_.end()) {
        for (const auto& [k, v] : s->second) desc.params[k] = v;
      } else {
        return error(line, "'" + t[i].text + "' is neither a style nor key=value");
      }
    }
    for (const auto& [k, v] : own) desc.params[k] = v;
    if (!check(desc)) return;
    std::string file = desc.folder + "\\" + desc.name;
    // Lower-cased because Windows paths ignore case. It comes after the check, so a rejected line
    // does not take up its name.
    if (!names_.insert(plat::text::toLower(file)).second) return error(line, "picture '" + desc.name + "' given twice");
    list_.pictures.push_back(std::move(desc));
  }

  bool check(const PictureDesc& desc) {
    // Not null here, since parseLine passes on only words that findRule knows.
    const KindRule* rule = findRule(desc.kind);
    for (const std::string& key : rule->required)
      if (!desc.params.count(key)) return fail(desc.line, desc.kind + " needs " + key + "=");
    for (const auto& [key, value] : desc.params) {
      bool known = std::count(rule->required.begin(), rule->required.end(), key) +
                   std::count(rule->optional.begin(), rule->optional.end(), key);
      if (!known) return fail(desc.line, desc.kind + " takes no " + key + "=");
      uint32_t c = 0;
      // Only values starting with # are tested as colours; other text passes through unchanged.
      if (value.starts_with("#") && !parseColour(value, c))
        return fail(desc.line, "colour '" + value + "' is not #RRGGBB");
    }
    if (desc.kind == "meter" && desc.params.count("direction") && desc.params.at("direction") != "up" &&
        desc.params.at("direction") != "right")
      return fail(desc.line, "direction= is up or right");
    if (desc.kind == "strip" && desc.params.count("shape") && desc.params.at("shape") != "disc")
      return fail(desc.line, "shape= is disc");
    // The fallback 0 makes a malformed count fail here as well.
    if ((desc.kind == "meter" || desc.kind == "knob" || desc.kind == "strip") && desc.number("phases", 0) < 2)
      return fail(desc.line, "phases= must be 2 or more");
    if (desc.params.count("groups")) {
      const std::vector<int> groups = meterGroups(desc);
      int total = 0;
      for (int g : groups) total += g;
      // For example groups=5,9 needs phases=14. An empty list means the value was empty or
      // garbled.
      if (groups.empty() || total != desc.number("phases", 0) ||
          std::any_of(groups.begin(), groups.end(), [](int g) { return g < 2; }))
        return fail(desc.line, "groups= are counts of 2 or more that add up to phases=");
    }
    return true;
  }

  PictureList list_;
  // Factor 40 of 40, so without a level line sizes are used as written.
  int level_ = 1280;
  std::string folder_;
  std::map<std::string, std::map<std::string, std::string>> styles_;
  std::set<std::string> names_;
};

}  // namespace

uint32_t PictureDesc::colour(const std::string& key, uint32_t fallback) const {
  auto it = params.find(key);
  uint32_t c = 0;
  return it != params.end() && parseColour(it->second, c) ? c : fallback;
}

int PictureDesc::number(const std::string& key, int fallback) const {
  auto it = params.find(key);
  int n = 0;
  return it != params.end() && parseInt(it->second, n) ? n : fallback;
}

PictureList parsePictureList(std::string_view text) { return Parser().run(text); }

std::vector<PictureFile> outputFiles(const PictureDesc& desc) {
  const std::string base = desc.folder + "\\" + desc.name;
  if (desc.kind == "button")
    return {{base + "_p.bmp", "p"}, {base + "_pr.bmp", "pr"}, {base + "_a.bmp", "a"}, {base + "_ar.bmp", "ar"}};
  if (desc.kind == "combo") return {{base + "_p.bmp", "p"}, {base + "_a.bmp", "a"}};
  if (desc.kind == "letters") {
    // A letter strip: one picture per letter of the label, named by it.
    std::vector<PictureFile> files;
    // A repeated letter gives one file: the label HELLO yields H, E, L and O. An empty label
    // yields no files.
    for (char c : desc.label)
      if (files.end() == std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.state[0] == c; }))
        files.push_back({base + c + ".bmp", std::string(1, c)});
    return files;
  }
  // A name with its own extension keeps it (a picture another library reads under that name).
  if (desc.name.find('.') != std::string::npos) return {{base, ""}};
  return {{base + ".bmp", ""}};
}

std::vector<int> meterGroups(const PictureDesc& desc) {
  std::vector<int> groups;
  auto it = desc.params.find("groups");
  if (it == desc.params.end()) return {desc.number("phases", 2)};
  std::string_view rest = it->second;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    int n = 0;
    // An empty part in the middle, as in 5,,9, makes the whole list invalid; a single trailing
    // comma is ignored.
    if (!parseInt(rest.substr(0, comma), n)) return {};
    groups.push_back(n);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return groups;
}

bool meterFramesAcross(const PictureDesc& desc) {
  auto it = desc.params.find("direction");
  return it == desc.params.end() || it->second != "right";
}

int pictureWidth(const PictureDesc& desc) {
  // A meter 10 wide with 14 phases side by side is 140 wide.
  return desc.kind == "meter" && meterFramesAcross(desc) ? desc.width * desc.number("phases", 1) : desc.width;
}

int pictureHeight(const PictureDesc& desc) {
  bool down = desc.kind == "knob" || desc.kind == "strip" || (desc.kind == "meter" && !meterFramesAcross(desc));
  return down ? desc.height * desc.number("phases", 1) : desc.height;
}

int scaleToLevel(int skinValue, int levelWidth) {
  static const std::pair<int, int> factors[] = {{640, 20}, {800, 25}, {1024, 32}, {1152, 36}, {1280, 40}, {1600, 50}};
  for (auto [width, factor] : factors)
    if (width == levelWidth) return int((int64_t(skinValue) * factor + 18) / 40);
  return 0;
}

bool parseColour(std::string_view text, uint32_t& out) {
  if (text.size() != 7 || text[0] != '#') return false;
  uint32_t v = 0;
  auto [p, ec] = std::from_chars(text.data() + 1, text.data() + 7, v, 16);
  // The end check refuses a stray character such as the G in #12G456. The output is written only
  // on success, with full alpha added: #FF8000 becomes 0xFFFF8000.
  if (ec != std::errc() || p != text.data() + 7) return false;
  out = 0xFF000000u | v;
  return true;
}

}  // namespace demo
