#include "features/samplepool/SampleCatalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

#include "features/samplepool/CatalogueFile.h"
#include "platform/files/LargePages.h"
#include "platform/text/Folding.h"
#include "platform/text/Text.h"

namespace text = plat::text;

// ---------------------------------------------------------------- name index

std::string SampleNameIndex::keyOf(std::string_view name) { return text::foldCase(name); }

uint32_t SampleNameIndex::hashOf(std::string_view key) {
  return static_cast<uint32_t>(std::hash<std::string_view>{}(key));
}

bool SampleNameIndex::holds(const Entry& e, uint32_t hash, std::string_view key) {
  // Names that differ mostly differ in their hash, and are told apart before any folding.
  return e.hash == hash && keyOf(e.name) == key;
}

std::size_t SampleNameIndex::at(std::string_view key) const {
  if (entries_.empty()) return kNowhere;
  const uint32_t hash = hashOf(key);
  const std::size_t mask = entries_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Entry& e = entries_[i];
    if (e.slot == kFree) return kNowhere;
    if (holds(e, hash, key)) return i;
  }
}

void SampleNameIndex::grow(std::size_t places) {
  std::size_t n = 16;
  while (n < places) n *= 2;
  if (n <= entries_.size()) return;
  std::vector<Entry> old;
  old.swap(entries_);
  entries_.reserve(n);
  plat::files::preferLargePages(entries_.data(), n * sizeof(Entry));
  entries_.resize(n);
  const std::size_t mask = n - 1;
  for (Entry& e : old) {
    if (e.slot == kFree) continue;
    std::size_t i = e.hash & mask;
    while (entries_[i].slot != kFree) i = (i + 1) & mask;
    entries_[i] = std::move(e);
  }
}

// At most three places in four taken, so a search meets a free place soon.
void SampleNameIndex::reserve(std::size_t names) { grow(names + names / 3 + 1); }

void SampleNameIndex::prefetch(std::string_view name) const {
  if (!entries_.empty()) __builtin_prefetch(&entries_[hashOf(keyOf(name)) & (entries_.size() - 1)]);
}

int32_t SampleNameIndex::find(std::string_view name) const {
  const std::size_t i = at(keyOf(name));
  return i == kNowhere ? 0 : entries_[i].slot;
}

bool SampleNameIndex::add(const RecordText& name, int32_t slot) {
  reserve(size_ + 1);
  const std::string key = keyOf(name);
  const uint32_t hash = hashOf(key);
  const std::size_t mask = entries_.size() - 1;
  std::size_t i = hash & mask;
  for (; entries_[i].slot != kFree; i = (i + 1) & mask)
    if (holds(entries_[i], hash, key)) return false;
  entries_[i] = {hash, slot, name};
  ++size_;
  return true;
}

namespace {

// `base (n)` taken apart: the base and n, or n = 0 for a name not so made.
std::pair<std::string_view, int32_t> numberedName(std::string_view name) {
  if (name.size() < 4 || name.back() != ')') return {name, 0};
  const std::size_t open = name.rfind(" (");
  if (open == std::string_view::npos) return {name, 0};
  const std::string_view digits = name.substr(open + 2, name.size() - open - 3);
  if (digits.empty() || digits.size() > 9 || digits[0] == '0') return {name, 0};
  int32_t n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return {name, 0};
    n = n * 10 + (c - '0');
  }
  return {name.substr(0, open), n};
}

}  // namespace

void SampleNameIndex::remove(std::string_view name) {
  const std::string key = keyOf(name);
  std::size_t hole = at(key);
  if (hole == kNowhere) return;
  // A number freed below the count remembered for its base is the next one given.
  if (!numbersTaken_.empty()) {
    const auto [base, n] = numberedName(key);
    if (n > 0) {
      const auto it = numbersTaken_.find(std::string(base));
      if (it != numbersTaken_.end() && it->second >= n) it->second = n - 1;
    }
  }
  // The entries after the hole that would no longer be found past it move
  // back into it, so no search ever stops short at a removed name.
  const std::size_t mask = entries_.size() - 1;
  for (std::size_t i = (hole + 1) & mask; entries_[i].slot != kFree; i = (i + 1) & mask) {
    const std::size_t home = entries_[i].hash & mask;
    if (((i - home) & mask) >= ((i - hole) & mask)) {
      entries_[hole] = std::move(entries_[i]);
      hole = i;
    }
  }
  entries_[hole] = Entry{};
  --size_;
}

RecordText SampleNameIndex::addUnique(const RecordText& base, int32_t slot, int32_t& counter) {
  if (add(base, slot)) return base;
  for (;;) {
    ++counter;
    const RecordText name = base + " (" + std::to_string(counter) + ")";
    if (add(name, slot)) return name;
  }
}

RecordText SampleNameIndex::addUnique(const RecordText& base, int32_t slot) {
  if (add(base, slot)) return base;
  std::string key = keyOf(base);
  const auto known = numbersTaken_.find(key);
  int32_t counter = known == numbersTaken_.end() ? 0 : known->second;
  RecordText name = addUnique(base, slot, counter);
  // A name met twice finds its number at the first try; only a longer count is remembered.
  if (known != numbersTaken_.end())
    known->second = counter;
  else if (counter > 1)
    numbersTaken_.emplace(std::move(key), counter);
  return name;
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
  // Most records have no suffix: their display name is their name's own text.
  const RecordText t = r.suffix.empty() ? r.name : RecordText(r.name + r.suffix);
  r.displayName = t.empty() ? RecordText() : nameIndex.addUnique(t, item);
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
  // Room reserved once for every record the file can hold, so the table's
  // steps of 500 never move the records read so far and the name index is
  // not rebuilt as it fills: a record is 12 items, each ended by a comma or
  // a line end, so the file's commas and line ends bound its records.
  const auto counted = [&](char c) {
    return static_cast<std::size_t>(std::count(fileBytes.begin(), fileBytes.end(), c));
  };
  const std::size_t records = (counted(',') + std::max(counted('\n'), counted('\r'))) / 12 + 1;
  // The table's last step of 500 included: a step past the room reserved
  // would move the whole table into room twice as large.
  const std::size_t last = sampleTable.size() - 1 + records, step = kGrowth;
  sampleTable.reserve((last + step - 1) / step * step + 1);
  plat::files::preferLargePages(sampleTable.data(), sampleTable.capacity() * sizeof(SampleRecord));
  nameIndex.reserve(nameIndex.size() + records);
  const auto store = [&](SampleRecord&& r) {
    const bool own = !r.file.empty();
    const int32_t item = append(std::move(r));
    if (firstOwnItem == 0 && own) firstOwnItem = item;
  };
  // Each record is stored while the next one is read, its name's place in
  // the index fetched meanwhile.
  SampleRecord waiting;
  bool someWaiting = false;
  const std::string damage = catalogue::read(fileBytes, catalogueHeader, [&](SampleRecord& r) {
    nameIndex.prefetch(r.name + r.suffix);
    if (someWaiting) store(std::move(waiting));
    waiting = std::move(r);
    someWaiting = true;
  });
  if (someWaiting) store(std::move(waiting));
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
bool SampleCatalogue::writeFile(const std::function<bool(std::string_view)>& put) const {
  return catalogue::write(catalogueHeader, sampleTable, put);
}

// ---------------------------------------------------------------- sort stacks

void SampleCatalogue::buildStacks() {
  const auto n = static_cast<std::size_t>(count_);
  sortedSlots_ = 0;
  // Room for as many items as the table has room for: a sample added later
  // does not move a long catalogue's stacks (until the table itself moves).
  const std::size_t room = std::max(n + 1, sampleTable.capacity());
  for (SortStack* s : {&alphaStack, &sizeStack, &harmonyStack}) {
    s->clear();
    s->shrink_to_fit();
    s->reserve(room);
    plat::files::preferLargePages(s->data(), s->capacity() * sizeof(SampleSortEntry));
    s->emplace_back();
  }
  for (std::size_t i = 1; i <= n; ++i) putInStacks(static_cast<int32_t>(i), sampleTable[i]);
}

void SampleCatalogue::putInStacks(int32_t item, const SampleRecord& r) {
  if (item < 1) return;
  const auto slot = static_cast<std::size_t>(item);
  // An entry put over a sorted one leaves that order to a whole sort.
  if (item <= sortedSlots_) sortedSlots_ = 0;
  const auto put = [slot](SortStack& s, SampleSortEntry e) {
    if (s.size() == slot) {
      s.push_back(std::move(e));
      return;
    }
    if (s.size() < slot) s.resize(slot + 1);
    s[slot] = std::move(e);
  };
  put(alphaStack, {item, 0.0f, r.displayName, {}});
  put(sizeStack, {item, r.length, r.displayName, {}});
  put(harmonyStack, {item, 0.0f, r.displayName, r.key});
}

namespace {

// The sorts compare names and keys as ranks: whole numbers, one per slot,
// equal for texts equal without case and ordered as those texts are. Each
// comparison then gives what comparing the folded texts would, so the
// quicksort moves every entry, ties included, exactly as it would on the
// texts, while each text is folded and compared once per sort instead of
// once per comparison.
using Ranks = std::vector<uint32_t>;

// Folded as text::foldCase folds ("_" and the digits come before the
// letters); plain ASCII without making a copy first.
void appendFolded(std::string& out, std::string_view t) {
  const bool ascii = std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii) {
    out += text::foldCase(t);
    return;
  }
  for (const char c : t) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// The first 16 bytes of a text as two numbers that order as the bytes do;
// only texts whose first 16 bytes agree need comparing further.
struct Lead {
  uint64_t high = 0, low = 0;
  explicit Lead(std::string_view t) {
    for (std::size_t k = 0; k < 16; ++k) {
      uint64_t& part = k < 8 ? high : low;
      part = part << 8 | (k < t.size() ? static_cast<unsigned char>(t[k]) : 0u);
    }
  }
  auto operator<=>(const Lead&) const = default;
};

// n values in memory not touched before, on large pages where there are.
template <class T>
std::vector<T> fresh(std::size_t n, const T& value = T{}) {
  std::vector<T> v;
  v.reserve(n);
  plat::files::preferLargePages(v.data(), n * sizeof(T));
  v.assign(n, value);
  return v;
}

// The ranks of a stack holding only a few different texts, as the keys
// are: each different text folded and sorted once instead of once per slot.
// Nothing when there turn out to be more than `most`.
template <class Text>
std::optional<Ranks> ranksOfFew(const SortStack& s, Text textOf, std::size_t most) {
  std::unordered_map<std::string_view, uint32_t> seen;  // as stored -> its place in `texts`
  std::vector<std::string_view> texts;
  Ranks ranks;
  ranks.reserve(s.size());
  for (const SampleSortEntry& e : s) {
    const auto [it, added] = seen.try_emplace(textOf(e), static_cast<uint32_t>(texts.size()));
    if (added) {
      if (texts.size() == most) return std::nullopt;
      texts.push_back(it->first);
    }
    ranks.push_back(it->second);
  }
  std::vector<std::string> folded(texts.size());
  for (std::size_t t = 0; t < texts.size(); ++t) appendFolded(folded[t], texts[t]);
  std::vector<uint32_t> order(texts.size());
  for (std::size_t t = 0; t < order.size(); ++t) order[t] = static_cast<uint32_t>(t);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return folded[a] < folded[b]; });
  std::vector<uint32_t> rankOfText(texts.size());
  uint32_t rank = 0;
  for (std::size_t t = 0; t < order.size(); ++t) {
    if (t > 0 && folded[order[t - 1]] < folded[order[t]]) ++rank;
    rankOfText[order[t]] = rank;
  }
  for (uint32_t& r : ranks) r = rankOfText[r];
  return ranks;
}

template <class Text>
Ranks ranksOf(const SortStack& s, Text textOf) {
  if (std::optional<Ranks> few = ranksOfFew(s, textOf, 256)) return std::move(*few);
  std::size_t bytes = 0;
  for (const SampleSortEntry& e : s) bytes += textOf(e).size();
  std::string folded;
  folded.reserve(bytes);
  plat::files::preferLargePages(folded.data(), bytes);
  std::vector<std::size_t> ends = fresh<std::size_t>(s.size());
  for (std::size_t k = 0; k < s.size(); ++k) {
    appendFolded(folded, textOf(s[k]));
    ends[k] = folded.size();
  }
  const auto foldedOf = [&](std::size_t k) {
    const std::size_t start = k == 0 ? 0 : ends[k - 1];
    return std::string_view(folded).substr(start, ends[k] - start);
  };
  // Sorted with their leads beside them: a sort that looked each lead up by
  // its slot would wait on memory for most comparisons of a long catalogue.
  struct Keyed {
    Lead lead;
    uint32_t slot;
  };
  std::vector<Keyed> bySlot;
  bySlot.reserve(s.size());
  plat::files::preferLargePages(bySlot.data(), s.size() * sizeof(Keyed));
  for (std::size_t k = 0; k < s.size(); ++k) bySlot.push_back({Lead(foldedOf(k)), static_cast<uint32_t>(k)});
  const auto before = [&](const Keyed& a, const Keyed& b) {
    return a.lead != b.lead ? a.lead < b.lead : foldedOf(a.slot) < foldedOf(b.slot);
  };
  std::sort(bySlot.begin(), bySlot.end(), before);
  Ranks ranks(s.size());
  uint32_t rank = 0;
  for (std::size_t k = 0; k < bySlot.size(); ++k) {
    if (k > 0 && before(bySlot[k - 1], bySlot[k])) ++rank;
    ranks[bySlot[k].slot] = rank;
  }
  return ranks;
}

Ranks nameRanks(const SortStack& s) {
  return ranksOf(s, [](const SampleSortEntry& e) -> std::string_view { return e.displayName; });
}
Ranks keyRanks(const SortStack& s) {
  return ranksOf(s, [](const SampleSortEntry& e) -> std::string_view { return e.key; });
}

// The name ranks of a stack holding the same items under the same names as
// `alpha`, taken over from alpha's; worked out afresh should an entry differ.
Ranks nameRanksLike(const SortStack& s, const SortStack& alpha, const Ranks& alphaRanks) {
  // As built, every stack holds the same item under the same name in each slot.
  const bool same =
      s.size() == alpha.size() && std::equal(s.begin(), s.end(), alpha.begin(), [](const auto& a, const auto& b) {
        return a.item == b.item && a.displayName == b.displayName;
      });
  if (same) return alphaRanks;
  std::vector<int64_t> alphaSlotOf(alpha.size(), -1);
  for (std::size_t k = 0; k < alpha.size(); ++k) {
    const int32_t item = alpha[k].item;
    if (item < 0 || static_cast<std::size_t>(item) >= alpha.size() || alphaSlotOf[static_cast<std::size_t>(item)] >= 0)
      return nameRanks(s);
    alphaSlotOf[static_cast<std::size_t>(item)] = static_cast<int64_t>(k);
  }
  Ranks ranks(s.size());
  for (std::size_t k = 0; k < s.size(); ++k) {
    const int32_t item = s[k].item;
    const int64_t there =
        item < 0 || static_cast<std::size_t>(item) >= alpha.size() ? -1 : alphaSlotOf[static_cast<std::size_t>(item)];
    if (there < 0 || alpha[static_cast<std::size_t>(there)].displayName != s[k].displayName) return nameRanks(s);
    ranks[k] = alphaRanks[static_cast<std::size_t>(there)];
  }
  return ranks;
}

// The slot nearest to the middle of the range, halves to the even one.
int32_t middleSlot(int32_t low, int32_t high) {
  const int64_t sum = static_cast<int64_t>(low) + high;
  int64_t m = sum / 2;
  if (sum % 2 != 0 && m % 2 != 0) ++m;
  return static_cast<int32_t>(m);
}

bool sortable(const SortStack& s, int32_t low, int32_t high) {
  return low < high && low >= 0 && high < static_cast<int32_t>(s.size());
}

// While a stack is sorted its entries stay where they are: `at[k]` is the
// slot whose entry is to stand at slot k, and the entries move once, when
// the sorting is done.
using Positions = std::vector<uint32_t>;

Positions unmoved(const SortStack& s) {
  Positions at(s.size());
  for (std::size_t k = 0; k < at.size(); ++k) at[k] = static_cast<uint32_t>(k);
  return at;
}

// The entries of a stack gathered in their new order before they go back:
// one buffer serves all the stacks of a sorting.
using Gathered = std::vector<SampleSortEntry>;

void moveInto(SortStack& s, const Positions& at, int32_t low, int32_t high, Gathered& sorted) {
  const auto n = static_cast<std::size_t>(high - low) + 1;
  if (sorted.capacity() < n) {
    Gathered().swap(sorted);
    sorted.reserve(n);
    plat::files::preferLargePages(sorted.data(), n * sizeof(SampleSortEntry));
  }
  sorted.clear();
  // `at` holds each slot of the range once: every entry is moved out once, its texts not copied.
  for (int32_t k = low; k <= high; ++k) sorted.push_back(std::move(s[at[static_cast<std::size_t>(k)]]));
  std::move(sorted.begin(), sorted.end(), s.begin() + low);
}

// The quicksort below on slots that carry their values: slot `base + k`
// of the stack is entry k here, so the middle slot is chosen as it would be
// on the stack itself.
template <class Keyed, class Compare>
void quickSortKeyed(std::vector<Keyed>& keyed, int32_t base, int32_t low, int32_t high, Compare compare) {
  const auto valueAt = [&](int32_t k) { return keyed[static_cast<std::size_t>(k - base)].first; };
  int32_t i = low, j = high;
  const auto pivot = valueAt(middleSlot(low, high));
  while (i <= j) {
    while (i <= high && compare(valueAt(i), pivot) < 0) ++i;
    while (j >= low && compare(valueAt(j), pivot) > 0) --j;
    if (i <= j) {
      std::swap(keyed[static_cast<std::size_t>(i - base)], keyed[static_cast<std::size_t>(j - base)]);
      ++i;
      --j;
    }
  }
  if (low < j) quickSortKeyed(keyed, base, low, j, compare);
  if (i < high) quickSortKeyed(keyed, base, i, high, compare);
}

// Quicksort on a pivot value taken once from the middle slot; ranges of
// equal entries split evenly, so a stack already in order recurses shallowly.
// `value` gives the compared value of the entry first at a slot. Each slot's
// value is taken once and sorted beside it, as looking it up at every
// comparison would wait on memory for most of them in a long catalogue.
template <class Value, class Compare>
void quickSort(Positions& at, int32_t low, int32_t high, Value value, Compare compare) {
  using Keyed = std::pair<decltype(value(uint32_t{})), uint32_t>;
  std::vector<Keyed> keyed;
  keyed.reserve(static_cast<std::size_t>(high - low) + 1);
  for (int32_t k = low; k <= high; ++k) {
    const uint32_t slot = at[static_cast<std::size_t>(k)];
    keyed.emplace_back(value(slot), slot);
  }
  quickSortKeyed(keyed, low, low, high, compare);
  for (int32_t k = low; k <= high; ++k)
    at[static_cast<std::size_t>(k)] = keyed[static_cast<std::size_t>(k - low)].second;
}

auto rankOrder = [](uint32_t a, uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); };
auto numberOrder = [](float a, float b) { return a < b ? -1 : (a > b ? 1 : 0); };

auto rankIn(const Ranks& ranks) {
  return [&ranks](uint32_t slot) { return ranks[slot]; };
}
auto lengthIn(const SortStack& s) {
  return [&s](uint32_t slot) { return s[slot].length; };
}

struct Range {
  int32_t low, high;
};

// Each range of slots by rank. A range in which no two ranks are equal has
// only one order, whatever sorts it: all such ranges are put in order in one
// walk over the slots by rank. Only a range holding equal ranks needs the
// quicksort's own way with them.
void sortRangesByRanks(Positions& at, const std::vector<Range>& ranges, const Ranks& ranks) {
  if (ranges.empty()) return;
  // The slots in rank order, by counting.
  std::vector<uint32_t> starts(ranks.size() + 1, 0);
  for (const uint32_t r : ranks) ++starts[r + 1];
  for (std::size_t r = 1; r < starts.size(); ++r) starts[r] += starts[r - 1];
  std::vector<uint32_t> byRank(ranks.size());
  for (std::size_t slot = 0; slot < ranks.size(); ++slot) byRank[starts[ranks[slot]]++] = static_cast<uint32_t>(slot);

  constexpr int32_t kNone = -1;
  std::vector<int32_t> rangeOf(at.size(), kNone);
  for (std::size_t r = 0; r < ranges.size(); ++r)
    for (int32_t k = ranges[r].low; k <= ranges[r].high; ++k)
      rangeOf[at[static_cast<std::size_t>(k)]] = static_cast<int32_t>(r);
  Positions sorted = at;
  std::vector<int32_t> next(ranges.size());
  std::vector<int64_t> lastRank(ranges.size(), -1);
  std::vector<bool> ties(ranges.size(), false);
  for (std::size_t r = 0; r < ranges.size(); ++r) next[r] = ranges[r].low;
  for (const uint32_t slot : byRank) {
    const int32_t r = rangeOf[slot];
    if (r == kNone) continue;
    const auto u = static_cast<std::size_t>(r);
    if (lastRank[u] == ranks[slot]) ties[u] = true;
    lastRank[u] = ranks[slot];
    sorted[static_cast<std::size_t>(next[u]++)] = slot;
  }
  for (std::size_t r = 0; r < ranges.size(); ++r) {
    const Range g = ranges[r];
    if (ties[r])
      quickSort(at, g.low, g.high, rankIn(ranks), rankOrder);
    else
      std::copy(sorted.begin() + g.low, sorted.begin() + g.high + 1, at.begin() + g.low);
  }
}

void sortByRanks(SortStack& s, int32_t low, int32_t high, const Ranks& ranks, Gathered& sorted) {
  if (!sortable(s, low, high)) return;
  Positions at = unmoved(s);
  sortRangesByRanks(at, {{low, high}}, ranks);
  moveInto(s, at, low, high, sorted);
}

// Slots 1 to `last` by a value, then each maximal run of slots whose value
// equals that of the run's first, two or more long, in name order. With
// `first` false the slots are taken in the order they stand.
template <class Value, class Compare>
void sortThenNameRuns(SortStack& s, int32_t last, bool first, Value value, Compare compare, const Ranks& names,
                      Gathered& sorted) {
  if (last < 1 || last >= static_cast<int32_t>(s.size())) return;
  Positions at = unmoved(s);
  if (first && sortable(s, 1, last)) quickSort(at, 1, last, value, compare);
  const auto valueAt = [&](int32_t k) { return value(at[static_cast<std::size_t>(k)]); };
  std::vector<Range> runs;
  int32_t start = 1;
  for (int32_t k = 2; k <= last + 1; ++k) {
    if (k <= last && compare(valueAt(k), valueAt(start)) == 0) continue;
    if (k - 1 > start) runs.push_back({start, k - 1});
    start = k;
  }
  sortRangesByRanks(at, runs, names);
  moveInto(s, at, 1, last, sorted);
}

}  // namespace

void SampleCatalogue::AlphaSort(int32_t low, int32_t high) { AlphaSortRange(low, high, alphaStack); }
void SampleCatalogue::SizeSort(int32_t low, int32_t high) {
  if (!sortable(sizeStack, low, high)) return;
  Positions at = unmoved(sizeStack);
  quickSort(at, low, high, lengthIn(sizeStack), numberOrder);
  Gathered sorted;
  moveInto(sizeStack, at, low, high, sorted);
}
void SampleCatalogue::HarmonySort(int32_t low, int32_t high) {
  if (!sortable(harmonyStack, low, high)) return;
  const Ranks keys = keyRanks(harmonyStack);
  Positions at = unmoved(harmonyStack);
  quickSort(at, low, high, rankIn(keys), rankOrder);
  Gathered sorted;
  moveInto(harmonyStack, at, low, high, sorted);
}
void SampleCatalogue::AlphaSortRange(int32_t low, int32_t high, SortStack& stack) {
  Gathered sorted;
  if (sortable(stack, low, high)) sortByRanks(stack, low, high, nameRanks(stack), sorted);
}

void SampleCatalogue::AlphaSortNow(std::string_view mode) {
  const auto last = static_cast<int32_t>(alphaStack.size()) - 1;
  Gathered sorted;
  if (text::equalsNoCase(mode, "size")) {
    sortThenNameRuns(sizeStack, last, false, lengthIn(sizeStack), numberOrder, nameRanks(sizeStack), sorted);
  } else if (text::equalsNoCase(mode, "harmony")) {
    const Ranks keys = keyRanks(harmonyStack);
    sortThenNameRuns(harmonyStack, last, false, rankIn(keys), rankOrder, nameRanks(harmonyStack), sorted);
  }
}

namespace {

// Which of the three orders a stack keeps.
enum class StackOrder { Name, Length, Key };

// A new entry with its texts folded once, to be compared with the sorted
// entries while they are folded one at a time.
struct Newcomer {
  uint32_t slot;
  float length;
  std::string name, key;
};

int textOrder(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The full sorts' order on the first value, then the folded name.
int newcomerOrder(StackOrder order, const Newcomer& a, float length, std::string_view key, std::string_view name) {
  int c = 0;
  if (order == StackOrder::Length) c = numberOrder(a.length, length);
  if (order == StackOrder::Key) c = textOrder(a.key, key);
  return c != 0 ? c : textOrder(a.name, name);
}

// Where each newcomer (in order) goes among slots 1 to m of a sorted stack:
// before the slot given. Nothing when one would meet an equal entry that
// `shows`, old or new: equal entries are left in the order the quicksort
// gives them. Those of deleted samples show nowhere, and a newcomer goes
// before them.
template <class Shows>
std::optional<std::vector<uint32_t>> placesAmong(const SortStack& s, int32_t m, StackOrder order,
                                                 std::vector<Newcomer>& newcomers, Shows shows) {
  const auto before = [order](const Newcomer& a, const Newcomer& b) {
    return newcomerOrder(order, a, b.length, b.key, b.name) < 0;
  };
  std::sort(newcomers.begin(), newcomers.end(), before);
  for (std::size_t k = 1; k < newcomers.size(); ++k)
    if (!before(newcomers[k - 1], newcomers[k])) return std::nullopt;
  std::string name, key;
  const auto compareTo = [&](const Newcomer& a, std::size_t slot) {
    const SampleSortEntry& e = s[slot];
    name.clear();
    key.clear();
    appendFolded(name, e.displayName);
    if (order == StackOrder::Key) appendFolded(key, e.key);
    return newcomerOrder(order, a, e.length, key, name);
  };
  std::vector<uint32_t> places;
  places.reserve(newcomers.size());
  std::size_t low = 1;
  for (const Newcomer& a : newcomers) {
    // The first sorted slot not before the newcomer; later newcomers go no earlier.
    std::size_t high = static_cast<std::size_t>(m) + 1;
    while (low < high) {
      const std::size_t mid = low + (high - low) / 2;
      if (compareTo(a, mid) > 0)
        low = mid + 1;
      else
        high = mid;
    }
    for (std::size_t k = low; k <= static_cast<std::size_t>(m) && compareTo(a, k) == 0; ++k)
      if (shows(s[k])) return std::nullopt;
    places.push_back(static_cast<uint32_t>(low));
  }
  return places;
}

// Moves the newcomers (slots m + 1 to the end) into their places, the
// sorted entries after each place moving up once.
void mergeInto(SortStack& s, int32_t m, const std::vector<Newcomer>& newcomers, const std::vector<uint32_t>& places) {
  std::vector<SampleSortEntry> moving;
  moving.reserve(newcomers.size());
  for (const Newcomer& a : newcomers) moving.push_back(std::move(s[a.slot]));
  std::size_t write = s.size() - 1;
  std::size_t old = static_cast<std::size_t>(m);
  for (std::size_t k = newcomers.size(); k-- > 0;) {
    while (old >= places[k]) s[write--] = std::move(s[old--]);
    s[write--] = std::move(moving[k]);
  }
}

}  // namespace

bool SampleCatalogue::mergeNewEntries() {
  const int32_t n = static_cast<int32_t>(alphaStack.size()) - 1;
  const int32_t m = sortedSlots_;
  // Many new entries at once are sorted with the rest as at start-up.
  if (m < 1 || m >= n || !lengthsOrdered_ || static_cast<int64_t>(n - m) * 8 > n) return false;
  if (static_cast<int32_t>(sizeStack.size()) - 1 != n || static_cast<int32_t>(harmonyStack.size()) - 1 != n)
    return false;
  struct Plan {
    SortStack* stack;
    StackOrder order;
    std::vector<Newcomer> newcomers;
    std::vector<uint32_t> places;
  };
  std::array<Plan, 3> plans{{{&alphaStack, StackOrder::Name, {}, {}},
                             {&sizeStack, StackOrder::Length, {}, {}},
                             {&harmonyStack, StackOrder::Key, {}, {}}}};
  const auto shows = [this](const SampleSortEntry& e) { return record(e.item) != nullptr; };
  // Every stack is planned before any moves: the stacks change together or not at all.
  for (Plan& p : plans) {
    for (auto slot = static_cast<uint32_t>(m) + 1; slot <= static_cast<uint32_t>(n); ++slot) {
      const SampleSortEntry& e = (*p.stack)[slot];
      if (std::isnan(e.length)) return false;
      Newcomer a{slot, e.length, {}, {}};
      appendFolded(a.name, e.displayName);
      if (p.order == StackOrder::Key) appendFolded(a.key, e.key);
      p.newcomers.push_back(std::move(a));
    }
    std::optional<std::vector<uint32_t>> places = placesAmong(*p.stack, m, p.order, p.newcomers, shows);
    if (!places) return false;
    p.places = std::move(*places);
  }
  for (const Plan& p : plans) mergeInto(*p.stack, m, p.newcomers, p.places);
  return true;
}

void SampleCatalogue::sortStacks() {
  // Entries added since the last sort go straight to their places when none
  // meets an equal entry of a sample still there: the list then shows them
  // where a whole sort puts them, and a long catalogue takes in a sample (or
  // one moved to another group) without sorting it all again.
  if (mergeNewEntries()) {
    sortedSlots_ = static_cast<int32_t>(alphaStack.size()) - 1;
    return;
  }
  // AlphaSort, SizeSort and HarmonySort over slots 1 to n, then AlphaSortNow
  // with "size" and "harmony", in one pass per stack: each name folded once.
  const int32_t n = static_cast<int32_t>(alphaStack.size()) - 1;
  sortedSlots_ = n;
  lengthsOrdered_ =
      std::none_of(sizeStack.begin(), sizeStack.end(), [](const SampleSortEntry& e) { return std::isnan(e.length); });
  const Ranks names = nameRanks(alphaStack);
  const Ranks sizeNames = nameRanksLike(sizeStack, alphaStack, names);
  const Ranks harmonyNames = nameRanksLike(harmonyStack, alphaStack, names);
  const Ranks keys = keyRanks(harmonyStack);
  Gathered sorted;
  sortByRanks(alphaStack, 1, n, names, sorted);
  sortThenNameRuns(sizeStack, n, true, lengthIn(sizeStack), numberOrder, sizeNames, sorted);
  sortThenNameRuns(harmonyStack, n, true, rankIn(keys), rankOrder, harmonyNames, sorted);
}
