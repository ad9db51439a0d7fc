/*
 * Packs a keyed set into one string and merges such a string back into a set that may already hold
 * items, the leading count telling the reader how many items to take.
 */
#include "app/DollarList.h"

#include <cstdio>
#include <optional>

#include "platform/text/Text.h"

namespace {
constexpr std::string_view kSeparator = "$%$";
}

std::string writeDollarList(const KeyedCollection<std::string>& set) {
  char count[16];
  std::snprintf(count, sizeof count, "%02d", set.count());
  std::string out = std::string(count) + std::string(kSeparator);
  for (int32_t i = 1; i <= set.count(); ++i) out += set.keyAt(i) + std::string(kSeparator);
  return out;
}

void readDollarList(std::string_view list, KeyedCollection<std::string>& set) {
  const std::optional<double> count = plat::text::parseNumber(list.substr(0, 2));
  if (!count) return;
  // Skips two digits and the separator: "02$%$A$%$B$%$" leaves "A$%$B$%$", from which the loop
  // takes A, then B.
  std::string_view rest = list.size() > 5 ? list.substr(5) : std::string_view();
  for (int32_t n = plat::text::toInt32(*count); n > 0; --n) {
    const std::size_t end = plat::text::findNoCase(rest, kSeparator);
    // A list cut short keeps the items read so far.
    if (end == std::string_view::npos) return;
    const std::string item(rest.substr(0, end));
    rest.remove_prefix(end + kSeparator.size());
    if (!item.empty() && !set.contains(item)) set.add(item, item);
  }
}
