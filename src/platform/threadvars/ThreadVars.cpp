/*
 * Keeps one process-wide list of key and value texts behind a mutex, and loads it from or saves it
 * to a text file of key=value lines. The public functions take the lock while they touch the list;
 * the file itself is read before the lock and written after it. Saving escapes the characters that
 * would break a line or end a key early, and loading undoes that.
 */
#include "platform/threadvars/ThreadVars.h"

#include <mutex>
#include <utility>
#include <vector>

#include "platform/files/Files.h"
#include "platform/text/Text.h"

namespace plat::threadvars {
namespace {

struct Values {
  std::mutex mutex;
  std::vector<std::pair<std::string, std::string>> items;  // in the order they were first set

  // The caller must hold the mutex, and drop the pointer before an item is added or the list
  // cleared.
  std::string* find(std::string_view key) {
    for (auto& item : items) {
      if (text::equalsNoCase(item.first, key)) return &item.second;
    }
    return nullptr;
  }
  void set(std::string_view key, std::string_view value) {
    // A key set again in other capitals keeps its first spelling and its place; only the value
    // changes.
    if (std::string* existing = find(key)) {
      *existing = std::string(value);
    } else {
      items.emplace_back(std::string(key), std::string(value));
    }
  }
};

Values& values() {
  static Values v;
  return v;
}

std::string escape(std::string_view s, bool isKey) {
  std::string out;
  for (const char c : s) {
    switch (c) {
      case '%':
        out += "%25";
        break;
      case '\r':
        out += "%0D";
        break;
      case '\n':
        out += "%0A";
        break;
      // Loading cuts at the first "=", so only a key must hide its own: key "a=b" with value "c=d"
      // becomes "a%3Db=c=d".
      case '=':
        out += isKey ? "%3D" : "=";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // One pass, so "%250D" gives the text "%0D", not a CR. A "%" cut short or before an unknown
    // code stays as it is.
    if (s[i] == '%' && i + 2 < s.size()) {
      const std::string code = text::toUpper(s.substr(i + 1, 2));
      const char* decoded = code == "25"   ? "%"
                            : code == "0D" ? "\r"
                            : code == "0A" ? "\n"
                            : code == "3D" ? "="
                                           : nullptr;
      if (decoded != nullptr) {
        out += decoded;
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

}  // namespace

int32_t TV_LoadValueTextFile(std::string_view path) {
  std::string bytes;
  if (!files::readAll(path, bytes)) return 0;
  Values& v = values();
  std::lock_guard lock(v.mutex);
  for (const std::string& line : text::splitLines(text::fromCodePage(bytes))) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Cut first, then unescaped: a "%3D" in the key must not be taken for the separator.
    v.set(unescape(std::string_view(line).substr(0, eq)), unescape(std::string_view(line).substr(eq + 1)));
  }
  return 1;
}

std::string VGet(std::string_view key) {
  Values& v = values();
  std::lock_guard lock(v.mutex);
  const std::string* value = v.find(key);
  return value != nullptr ? *value : std::string();
}

void VSet(std::string_view key, std::string_view value) {
  Values& v = values();
  std::lock_guard lock(v.mutex);
  v.set(key, value);
}

int32_t TV_SaveValueTextFile(std::string_view path) {
  std::string out;
  {
    Values& v = values();
    std::lock_guard lock(v.mutex);
    for (const auto& [key, value] : v.items) out += escape(key, true) + "=" + escape(value, false) + "\r\n";
  }
  return files::writeAll(path, text::toCodePage(out)) ? 1 : 0;
}

void TV_RemoveAll() {
  Values& v = values();
  std::lock_guard lock(v.mutex);
  v.items.clear();
}

}  // namespace plat::threadvars
