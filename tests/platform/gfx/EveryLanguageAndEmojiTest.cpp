// Every emoji of the Unicode emoji list and the letters and words of every
// language CLDR has, read from the data the system carries, drawn in the
// faces and rooms of the places that show a name: a clip, the pool's cell,
// the file dialog's list, a tip, a name dialog being typed in. The data is
// the table: a line of it that draws wrong is named in the failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gfx/Clusters.h"
#include "platform/gfx/DrawText.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Utf8.h"

namespace plat {
namespace {

const std::filesystem::path kEmojiList = "/usr/share/unicode/emoji/emoji-test.txt";
const std::filesystem::path kCldr = "/usr/share/unicode/cldr/common";

// A place a name is read in: the face it draws names in and the room a
// name has on one line there.
struct Place {
  const char* name;
  FontDesc font;
  int room;
};
const Place kClip{"clip", {"DejaVu Sans", 8}, 48 - 5};         // a one-bar clip less its margins
const Place kPoolCell{"pool cell", {"DejaVu Sans", 7}, 90};    // a name on two lines of the sample list
const Place kFileList{"file dialog list", {"Arial", 8}, 280};  // the list's own face, not installed
const Place kTip{"tip", {"", 9}, 1000};
const Place kTyping{"dialog being typed in", {"DejaVu Sans", 12}, 250};
const Place kEveryPlace[] = {kClip, kPoolCell, kFileList, kTip, kTyping};

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string utf8Of(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
  return out;
}

std::u32string charactersOf(std::string_view utf8) {
  std::u32string out;
  for (std::size_t pos = 0; pos < utf8.size();) out += utf8::next(utf8, pos);
  return out;
}

// Lines that went wrong, a few of them named.
struct Faults {
  std::vector<std::string> lines;
  void add(const std::string& what) { lines.push_back(what); }
  std::string said() const {
    std::string out = std::to_string(lines.size()) + " wrong:";
    for (std::size_t i = 0; i < lines.size() && i < 40; ++i) out += "\n  " + lines[i];
    return out;
  }
};

// ---- the emoji list

struct Emoji {
  std::string text;
  std::string name;
};

// Every fully-qualified sequence of the list.
std::vector<Emoji> fullyQualifiedEmoji() {
  std::vector<Emoji> out;
  std::istringstream in(readAll(kEmojiList));
  for (std::string line; std::getline(in, line);) {
    const std::size_t semicolon = line.find(';');
    if (line.empty() || line[0] == '#' || semicolon == std::string::npos) continue;
    if (line.find("fully-qualified", semicolon) == std::string::npos ||
        line.find("; fully-qualified") == std::string::npos)
      continue;
    Emoji e;
    std::istringstream codes(line.substr(0, semicolon));
    for (std::string hex; codes >> hex;) e.text += utf8Of(char32_t(std::stoul(hex, nullptr, 16)));
    e.name = line.substr(line.find('#') + 1);
    out.push_back(std::move(e));
  }
  return out;
}

// On a one-bar clip and in the file dialog's list each sequence is one sign
// in colour, no part of it drawn beside it, and the clip shows it whole.
TEST(EveryEmoji, EachFullyQualifiedSequenceIsOneSignInColourOnAClipAndInTheFileList) {
  const std::vector<Emoji> list = fullyQualifiedEmoji();
  ASSERT_GT(list.size(), 3000u) << "the emoji list of the unicode-data package is not installed";
  FontManager fm;
  for (const Place& place : {kClip, kFileList}) {
    SCOPED_TRACE(place.name);
    const FontHandle font = fm.resolve(place.font);
    Faults faults;
    for (const Emoji& e : list) {
      const std::vector<Font::Sign> signs = font->signs(e.text);
      const FittedLine fitted = fitLine(*font, e.text, Rect{0, 0, place.room, 20});
      if (signs.size() != 1)
        faults.add(std::to_string(signs.size()) + " signs:" + e.name);
      else if (!signs[0].picture)
        faults.add("not in colour:" + e.name);
      else if (fitted.cut)
        faults.add("cut to \"" + fitted.text + "\":" + e.name);
    }
    EXPECT_TRUE(faults.lines.empty()) << faults.said();
  }
}

// ---- CLDR's languages

// The characters of a set as CLDR writes it ("[a b c {ch} d-f \u0BC0]"):
// each single character or string of several.
std::vector<std::u32string> exemplarSet(std::string_view written) {
  std::vector<std::u32string> out;
  const std::u32string s = charactersOf(written);
  // One character, with its backslash escapes read.
  const auto character = [&](std::size_t& i) -> char32_t {
    if (s[i] != U'\\' || i + 1 >= s.size()) return s[i++];
    ++i;
    if ((s[i] == U'u' || s[i] == U'U') && i + 1 < s.size()) {
      const std::size_t digits = s[i] == U'u' ? 4 : 8;
      std::string hex;
      for (std::size_t k = 1; k <= digits && i + k < s.size(); ++k) hex += char(s[i + k]);
      i += digits + 1;
      return char32_t(std::stoul(hex, nullptr, 16));
    }
    return s[i++];
  };
  for (std::size_t i = 0; i < s.size();) {
    const char32_t c = s[i];
    if (c == U'[' || c == U']' || c == U' ') {
      ++i;
    } else if (c == U'{') {
      std::u32string several;
      for (++i; i < s.size() && s[i] != U'}';) several += character(i);
      ++i;
      if (!several.empty()) out.push_back(several);
    } else {
      const char32_t first = character(i);
      if (i + 1 < s.size() && s[i] == U'-' && s[i + 1] != U' ' && s[i + 1] != U']') {
        ++i;
        const char32_t last = character(i);
        for (char32_t k = first; k <= last && k - first < 2000; ++k) out.push_back(std::u32string(1, k));
      } else {
        out.push_back(std::u32string(1, first));
      }
    }
  }
  return out;
}

std::string xmlText(std::string text) {
  for (const auto& [entity, character] :
       {std::pair{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}}) {
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
      text.replace(at, std::string_view(entity).size(), character);
  }
  return text;
}

struct Language {
  std::string code;                // the file's name: "ta", "sr_Latn"
  std::string script;              // as CLDR's likely subtags give it: "Taml"
  std::vector<std::string> texts;  // lines of its letters, then words
};

std::map<std::string, std::string> likelyScripts() {
  std::map<std::string, std::string> out;
  const std::string data = readAll(kCldr / "supplemental" / "likelySubtags.xml");
  const std::regex likely("<likelySubtag from=\"([a-z]+)\" to=\"[a-z]+_([A-Z][a-z]{3})");
  for (auto it = std::sregex_iterator(data.begin(), data.end(), likely); it != std::sregex_iterator(); ++it)
    out[(*it)[1]] = (*it)[2];
  return out;
}

// Every language CLDR has a file of (with a script of its own where it is
// written in more than one): its exemplar letters, each mark on a letter,
// on lines of a name's length; its name for itself and the first months
// and days of its calendar.
std::vector<Language> cldrLanguages() {
  std::vector<Language> out;
  const std::map<std::string, std::string> scripts = likelyScripts();
  const std::regex fileName("([a-z]{2,3})(_([A-Z][a-z]{3}))?\\.xml");
  const std::regex exemplar("<exemplarCharacters>([^<]*)</exemplarCharacters>");
  const std::regex word("<(?:month|day) type=\"[a-z0-9]+\"[^>]*>([^<]+)</(?:month|day)>");
  std::set<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(kCldr / "main")) files.insert(e.path());
  for (const std::filesystem::path& file : files) {
    std::smatch name;
    const std::string base = file.filename().string();
    if (!std::regex_match(base, name, fileName)) continue;
    const std::string data = readAll(file);
    std::smatch letters;
    if (!std::regex_search(data, letters, exemplar)) continue;
    Language l;
    l.code = base.substr(0, base.size() - 4);
    l.script = name[3].matched ? std::string(name[3]) : scripts.count(name[1]) ? scripts.at(name[1]) : "?";
    const std::vector<std::u32string> set = exemplarSet(xmlText(letters[1]));
    // The marks stand on a letter: the one before the first mark, where the
    // set lists its script's consonants before their signs; else its last.
    // The Indic scripts' avagraha and om are signs of their own that take
    // no vowel sign; the joiners no letter at all.
    const auto takesMarks = [](char32_t c) {
      return !(c >= 0x0900 && c <= 0x0DFF && ((c & 0x7F) == 0x3D || (c & 0x7F) == 0x50)) &&
             !(c >= 0x200B && c <= 0x200F);
    };
    std::u32string letter;
    for (std::size_t i = 0; i < set.size(); ++i) {
      const bool mark = clusters::isMark(set[i][0]);
      if (mark && !letter.empty()) break;
      if (!mark && set[i].size() == 1 && takesMarks(set[i][0])) letter = set[i];
    }
    std::string line;
    int inLine = 0;
    for (const std::u32string& item : set) {
      std::string shown;
      if (clusters::isMark(item[0]) && !letter.empty())
        for (const char32_t c : letter + item) shown += utf8Of(c);
      else
        for (const char32_t c : item) shown += utf8Of(c);
      line += (inLine ? " " : "") + shown;
      if (++inLine == 16) {
        l.texts.push_back(line);
        line.clear();
        inLine = 0;
      }
    }
    if (!line.empty()) l.texts.push_back(line);
    const std::regex own("<language type=\"" + l.code.substr(0, l.code.find('_')) + "\">([^<]+)</language>");
    std::smatch self;
    if (std::regex_search(data, self, own)) l.texts.push_back(xmlText(self[1]));
    int words = 0;
    for (auto it = std::sregex_iterator(data.begin(), data.end(), word); it != std::sregex_iterator() && words < 6;
         ++it, ++words)
      l.texts.push_back(xmlText((*it)[1]));
    out.push_back(std::move(l));
  }
  return out;
}

// The lines a place draws of a text: the whole, and what it shows of it in
// its room (a name cut after whole letters; a tip broken into lines).
std::vector<std::string> drawnIn(const Place& place, const Font& font, const std::string& text) {
  std::vector<std::string> out{text, fitLine(font, text, Rect{0, 0, place.room, 40}).text};
  if (std::string_view(place.name) == kTip.name)
    for (const TextLine& l :
         layoutText(metricsOf(font), text, Rect{0, 0, 120, 1 << 20}, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX).lines)
      out.push_back(l.text);
  return out;
}

// The letters and words of every language whose script a face of the system
// has are drawn in every place with no missing-letter box and no mark on a
// dotted circle; the languages whose script no face has are listed.
TEST(EveryLanguage, TheLettersAndWordsOfEachLanguageAFaceHasAreDrawnWholeInEveryPlace) {
  const std::vector<Language> languages = cldrLanguages();
  ASSERT_GT(languages.size(), 150u) << "CLDR of the unicode-cldr-core package is not installed";
  FontManager fm;
  // A script no face has: none of the language's letters has a glyph.
  std::map<std::string, std::vector<std::string>> notDrawn;
  std::vector<const Language*> drawn;
  const FontHandle probe = fm.resolve(kClip.font);
  for (const Language& l : languages) {
    int letters = 0, boxes = 0;
    for (std::size_t pos = 0; pos < l.texts[0].size();) {
      const std::size_t end = clusters::next(l.texts[0], pos);
      const std::string one = l.texts[0].substr(pos, end - pos);
      pos = end;
      if (one == " ") continue;
      ++letters;
      boxes += probe->missingGlyphs(one) > 0 ? 1 : 0;
    }
    if (letters > 0 && boxes == letters)
      notDrawn[l.script].push_back(l.code);
    else
      drawn.push_back(&l);
  }
  for (const auto& [script, codes] : notDrawn) {
    std::string said = "no face has the script " + script + " of:";
    for (const std::string& code : codes) said += " " + code;
    std::cout << said << "\n";
  }
  EXPECT_GT(drawn.size(), 150u);
  for (const Place& place : kEveryPlace) {
    SCOPED_TRACE(place.name);
    const FontHandle font = fm.resolve(place.font);
    Faults faults;
    for (const Language* l : drawn)
      for (const std::string& text : l->texts)
        for (const std::string& line : drawnIn(place, *font, text)) {
          const int boxes = font->missingGlyphs(line), circles = font->strayMarks(line);
          if (boxes + circles > 0)
            faults.add(l->code + " (" + l->script + "): " + std::to_string(boxes) + " boxes, " +
                       std::to_string(circles) + " dotted circles in \"" + line + "\"");
        }
    EXPECT_TRUE(faults.lines.empty()) << faults.said();
  }
}

}  // namespace
}  // namespace plat
