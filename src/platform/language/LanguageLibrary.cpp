/*
 * Parses sectioned text files into maps kept in one process-wide store and answers look-ups from
 * it. A load builds the file's whole map first and takes the lock only to put it in place; a
 * look-up holds the same lock while it searches. Both sides form their map keys through one
 * helper, which is what makes them match whatever the case.
 */
#include "platform/language/LanguageLibrary.h"

#include <map>
#include <mutex>

#include "platform/files/Files.h"
#include "platform/text/Text.h"

namespace plat::language {

namespace {

struct Library {
  std::mutex mutex;
  // Application key -> "SECTION\nKEY" (upper case) -> text.
  std::map<std::string, std::map<std::string, std::string>> byApplication;
};

Library& library() {
  static Library l;
  return l;
}

// ("Main", "Title") becomes "MAIN\nTITLE". Files are cut into lines before parsing, so the line
// break cannot turn up inside a stored name and blur where the section ends.
std::string slot(std::string_view section, std::string_view key) {
  return text::toUpper(section) + "\n" + text::toUpper(key);
}

}  // namespace

int32_t LoadLanguageFile(std::string_view applicationKey, std::string_view filePath) {
  std::string bytes;
  // A failed read leaves before the store is touched, so texts loaded earlier under this key stay.
  if (!files::readAll(filePath, bytes)) return 0;
  std::map<std::string, std::string> texts;
  std::string section;
  for (const std::string& raw : text::splitLines(text::fromCodePage(bytes))) {
    const std::string line = text::trim(raw);
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = text::trim(line.substr(1, line.size() - 2));
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // A key repeated in its section keeps the last text. Spaces right after the '=' stay; those at
    // the line's end went with the trim.
    texts[slot(section, text::trim(line.substr(0, eq)))] = line.substr(eq + 1);
  }
  Library& l = library();
  std::lock_guard lock(l.mutex);
  l.byApplication[text::toUpper(applicationKey)] = std::move(texts);
  return 1;
}

std::string GetString(std::string_view section, std::string_view key, std::string_view, std::string_view) {
  Library& l = library();
  std::lock_guard lock(l.mutex);
  const std::string wanted = slot(section, key);
  // Applications are searched in the order of their upper-case keys, and the first that holds the
  // slot answers.
  for (const auto& [application, texts] : l.byApplication) {
    const auto it = texts.find(wanted);
    if (it != texts.end()) return it->second;
  }
  return {};
}

void reset() {
  Library& l = library();
  std::lock_guard lock(l.mutex);
  l.byApplication.clear();
}

}  // namespace plat::language
