#include "features/samplepool/SampleCatalogue.h"

#include <algorithm>
#include <utility>

#include "features/samplepool/CatalogueFile.h"
#include "platform/text/Text.h"

namespace text = plat::text;

// ---------------------------------------------------------------- name index

std::string SampleNameIndex::keyOf(std::string_view name) { return text::toUpper(name); }

int32_t SampleNameIndex::find(std::string_view name) const {
  const auto it = map_.find(keyOf(name));
  return it == map_.end() ? 0 : it->second;
}

bool SampleNameIndex::add(std::string_view name, int32_t slot) { return map_.emplace(keyOf(name), slot).second; }

void SampleNameIndex::remove(std::string_view name) { map_.erase(keyOf(name)); }

std::string SampleNameIndex::addUnique(const std::string& base, int32_t slot, int32_t& counter) {
  if (add(base, slot)) return base;
  for (;;) {
    ++counter;
    std::string name = base + " (" + std::to_string(counter) + ")";
    if (add(name, slot)) return name;
  }
}

// ---------------------------------------------------------------- records

const SampleRecord* SampleCatalogue::record(int32_t item) const {
  if (item < 1 || item >= static_cast<int32_t>(sampleTable.size())) return nullptr;
  const SampleRecord& r = sampleTable[static_cast<std::size_t>(item)];
  return r.item == item ? &r : nullptr;
}

SampleRecord* SampleCatalogue::record(int32_t item) {
  return const_cast<SampleRecord*>(std::as_const(*this).record(item));
}

void SampleCatalogue::makeRoom(int32_t item) {
  if (item < static_cast<int32_t>(sampleTable.size())) return;
  std::size_t slots = sampleTable.size() - 1;
  while (static_cast<std::size_t>(item) > slots) slots += kGrowth;
  sampleTable.resize(slots + 1);
}

void SampleCatalogue::countGroup(int32_t group, int32_t by) {
  if (group >= 0 && group < kGroups) groupCounters[static_cast<std::size_t>(group)] += by;
}

int32_t SampleCatalogue::append(SampleRecord r) {
  const int32_t item = count_ + 1;
  makeRoom(item);
  r.item = item;
  countGroup(r.group, 1);
  const std::string t = r.name + r.suffix;
  r.displayName = t.empty() ? std::string() : nameIndex.addUnique(t, item);
  sampleTable[static_cast<std::size_t>(item)] = std::move(r);
  count_ = item;
  return item;
}

void SampleCatalogue::retire(int32_t item) {
  SampleRecord* r = record(item);
  if (r == nullptr) return;
  if (!r->displayName.empty() && nameIndex.find(r->displayName) == item) nameIndex.remove(r->displayName);
  countGroup(r->group, -1);
  r->item = 0;
  r->displayName.clear();
  r->file.clear();
}

std::string SampleCatalogue::load(std::string_view fileBytes) {
  // Room reserved once, so the table's steps of 500 do not move the records
  // read so far; a record takes well over 64 bytes of the file.
  constexpr std::size_t kMostReserved = 100000;
  sampleTable.reserve(sampleTable.size() + std::min(fileBytes.size() / 64, kMostReserved));
  const std::string damage = catalogue::read(fileBytes, catalogueHeader, [&](SampleRecord& r) {
    const bool own = !r.file.empty();
    const int32_t item = append(std::move(r));
    if (firstOwnItem == 0 && own) firstOwnItem = item;
  });
  if (firstOwnItem == 0) firstOwnItem = count_ + 1;
  setBlockFolders();
  return damage;
}

void SampleCatalogue::setBlockFolders() {
  static constexpr struct {
    const char* block;
    std::size_t headerItem;  // counted from 1
  } kBlocks[] = {{"1", 7}, {"3", 8}, {"4", 9}, {"5", 10}, {"7", 11}, {"8", 12}};
  blockFolders.clear();
  for (const auto& b : kBlocks) {
    if (b.headerItem > catalogueHeader.size()) continue;
    const std::string& path = catalogueHeader[b.headerItem - 1];
    if (path.empty()) continue;
    blockFolders[b.block] = b.headerItem == 7 ? path + "krumo20" : path;
  }
}

std::string SampleCatalogue::fileBytes() const { return catalogue::write(catalogueHeader, sampleTable); }

// ---------------------------------------------------------------- sort stacks

void SampleCatalogue::buildStacks() {
  const auto n = static_cast<std::size_t>(count_);
  for (SortStack* s : {&alphaStack, &sizeStack, &harmonyStack}) {
    s->clear();
    s->reserve(n + 1);
    s->emplace_back();
  }
  for (std::size_t i = 1; i <= n; ++i) putInStacks(static_cast<int32_t>(i), sampleTable[i]);
}

void SampleCatalogue::putInStacks(int32_t item, const SampleRecord& r) {
  if (item < 1) return;
  const auto slot = static_cast<std::size_t>(item);
  const std::string nameOrder = text::toLower(r.displayName);
  const auto put = [slot](SortStack& s, SampleSortEntry&& e) {
    if (s.size() == slot) {
      s.push_back(std::move(e));
      return;
    }
    if (s.size() < slot) s.resize(slot + 1);
    s[slot] = std::move(e);
  };
  put(alphaStack, {item, 0.0f, r.displayName, {}, nameOrder, {}});
  put(sizeStack, {item, r.length, r.displayName, {}, nameOrder, {}});
  put(harmonyStack, {item, 0.0f, r.displayName, r.key, nameOrder, text::toLower(r.key)});
}

namespace {

// The slot nearest to the middle of the range, halves to the even one.
int32_t middleSlot(int32_t low, int32_t high) {
  const int64_t sum = static_cast<int64_t>(low) + high;
  int64_t m = sum / 2;
  if (sum % 2 != 0 && m % 2 != 0) ++m;
  return static_cast<int32_t>(m);
}

// Quicksort on a pivot value taken once from the middle slot; ranges of
// equal entries split evenly, so a stack already in order recurses shallowly.
// It exchanges the positions of the entries (`at`, slot low first), not the
// entries themselves.
template <class Field, class Compare>
void quickSortPositions(const SortStack& s, std::vector<uint32_t>& at, int32_t base, int32_t low, int32_t high,
                        Field field, Compare compare) {
  const auto entry = [&](int32_t slot) -> const SampleSortEntry& {
    return s[at[static_cast<std::size_t>(slot - base)]];
  };
  int32_t i = low, j = high;
  const auto pivot = field(entry(middleSlot(low, high)));
  while (i <= j) {
    while (i <= high && compare(field(entry(i)), pivot) < 0) ++i;
    while (j >= low && compare(field(entry(j)), pivot) > 0) --j;
    if (i <= j) {
      std::swap(at[static_cast<std::size_t>(i - base)], at[static_cast<std::size_t>(j - base)]);
      ++i;
      --j;
    }
  }
  if (low < j) quickSortPositions(s, at, base, low, j, field, compare);
  if (i < high) quickSortPositions(s, at, base, i, high, field, compare);
}

template <class Field, class Compare>
void quickSort(SortStack& s, int32_t low, int32_t high, Field field, Compare compare) {
  if (low >= high || low < 0 || high >= static_cast<int32_t>(s.size())) return;
  std::vector<uint32_t> at(static_cast<std::size_t>(high - low) + 1);
  for (std::size_t k = 0; k < at.size(); ++k) at[k] = static_cast<uint32_t>(low) + static_cast<uint32_t>(k);
  quickSortPositions(s, at, low, low, high, field, compare);
  // Each entry moves once, to its place.
  std::vector<SampleSortEntry> sorted;
  sorted.reserve(at.size());
  for (const uint32_t slot : at) sorted.push_back(std::move(s[slot]));
  std::move(sorted.begin(), sorted.end(), s.begin() + low);
}

// Names and keys compare without case, as the folded copies compare.
auto byName = [](const SampleSortEntry& e) -> const std::string& { return e.nameOrder; };
auto byKey = [](const SampleSortEntry& e) -> const std::string& { return e.keyOrder; };
auto byLength = [](const SampleSortEntry& e) { return e.length; };
auto textOrder = [](const std::string& a, const std::string& b) { return a.compare(b); };
auto numberOrder = [](float a, float b) { return a < b ? -1 : (a > b ? 1 : 0); };

// Each maximal run of entries whose field is equal, two or more long, in name order.
template <class Field, class Compare>
void sortRunsByName(SortStack& s, int32_t last, Field field, Compare compare) {
  int32_t start = 1;
  for (int32_t k = 2; k <= last + 1; ++k) {
    if (k <= last && compare(field(s[static_cast<std::size_t>(k)]), field(s[static_cast<std::size_t>(start)])) == 0)
      continue;
    if (k - 1 > start) SampleCatalogue::AlphaSortRange(start, k - 1, s);
    start = k;
  }
}

}  // namespace

void SampleCatalogue::AlphaSort(int32_t low, int32_t high) { quickSort(alphaStack, low, high, byName, textOrder); }
void SampleCatalogue::SizeSort(int32_t low, int32_t high) { quickSort(sizeStack, low, high, byLength, numberOrder); }
void SampleCatalogue::HarmonySort(int32_t low, int32_t high) { quickSort(harmonyStack, low, high, byKey, textOrder); }
void SampleCatalogue::AlphaSortRange(int32_t low, int32_t high, SortStack& stack) {
  quickSort(stack, low, high, byName, textOrder);
}

void SampleCatalogue::AlphaSortNow(std::string_view mode) {
  const auto last = static_cast<int32_t>(alphaStack.size()) - 1;
  if (text::equalsNoCase(mode, "size") && last < static_cast<int32_t>(sizeStack.size()))
    sortRunsByName(sizeStack, last, byLength, numberOrder);
  else if (text::equalsNoCase(mode, "harmony") && last < static_cast<int32_t>(harmonyStack.size()))
    sortRunsByName(harmonyStack, last, byKey, textOrder);
}

void SampleCatalogue::sortStacks() {
  const int32_t n = static_cast<int32_t>(alphaStack.size()) - 1;
  AlphaSort(1, n);
  SizeSort(1, n);
  HarmonySort(1, n);
  AlphaSortNow("size");
  AlphaSortNow("harmony");
}
