#pragma once
// What a person made that exists only in this run, as each feature that
// holds such work lists it (a take not saved, the effects studio's edits not
// saved, the voice generator's text and settings, a sample the pool took in
// this run), and the person's word that lets a piece of it go: a save, the
// discard question answered, a confirmed delete of exactly that sample. The
// program checks after each step, at the end of the run and at the next
// start that nothing of it went without that word.
#include <functional>
#include <string>
#include <utility>
#include <vector>

class AppContext;

struct KeptWork {
  std::string kind;  // "take", "studio edit", "voice", "hyper pattern", "mixer", "pool sample", ...
  std::string name;  // which one of its kind (a sample's name; "" where a kind has one)
  // What it holds now, where that must be the same at the next start (the
  // voice's text and settings); "" where only its being there counts.
  std::string content;
  // The program keeps it for the next start itself (the voice's settings,
  // the pool's catalogue); other work not saved at the end of a run goes
  // only by the person's word.
  bool outlivesRun = false;
  friend bool operator==(const KeptWork&, const KeptWork&) = default;
};

using KeptWorkList = std::function<std::vector<KeptWork>()>;
// Whether the feature holds a piece of work an earlier run made (the pool
// holds the samples of the runs before, which its list leaves out).
using KeptWorkHeld = std::function<bool(const KeptWork&)>;

namespace keptwork {

struct Entry {
  const AppContext* app;
  const void* owner;
  KeptWorkList list;
  KeptWorkHeld holds;
};

inline std::vector<Entry>& entries() {
  static std::vector<Entry> all;
  return all;
}

// A feature's list, in place of one it gave before.
inline void give(const AppContext& app, const void* owner, KeptWorkList list, KeptWorkHeld holds = {}) {
  for (Entry& e : entries())
    if (e.app == &app && e.owner == owner) {
      e.list = std::move(list);
      e.holds = std::move(holds);
      return;
    }
  entries().push_back({&app, owner, std::move(list), std::move(holds)});
}

// Whether a feature holds the piece of an earlier run beside those it lists.
inline bool holdsFromBefore(const AppContext& app, const KeptWork& w) {
  for (const Entry& e : entries())
    if (e.app == &app && e.holds && e.holds(w)) return true;
  return false;
}

// Every piece of work the program's features hold now.
inline std::vector<KeptWork> held(const AppContext& app) {
  std::vector<KeptWork> out;
  for (const Entry& e : entries())
    if (e.app == &app && e.list) {
      std::vector<KeptWork> more = e.list();
      out.insert(out.end(), more.begin(), more.end());
    }
  return out;
}

inline void forget(const AppContext& app) {
  std::erase_if(entries(), [&app](const Entry& e) { return e.app == &app; });
}

// ---- the person's word: the work of `kind` named `name` ("" every work of
// that kind) was saved, or the person said to let it go.
struct Word {
  std::string kind, name;
};
inline std::vector<Word>& words() {
  static std::vector<Word> all;
  return all;
}
inline void word(const std::string& kind, const std::string& name = {}) { words().push_back({kind, name}); }
// The song's work (its clips, the generators' patterns, the mixer's settings)
// saved with the mix, or let go with it.
inline constexpr const char* kSongKinds[] = {"hyper pattern", "bass pattern", "groove pattern", "mixer"};
inline void songWord() {
  for (const char* kind : kSongKinds) word(kind);
}
// The discard question answered yes as the program ends: all that goes with
// the run (a take, the effects studio's edits, the song's, a pool sample the
// catalogue could not keep) goes by the person's word.
inline void discardWord() {
  word("take");
  word("studio edit");
  word("pool sample");
  songWord();
}
inline std::vector<Word> takeWords() { return std::exchange(words(), {}); }

}  // namespace keptwork
