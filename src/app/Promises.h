#pragma once
// What the program promises a person at every moment, checked by the program
// itself after each step of an input script (and by the whole-program tests
// after each of theirs): the screen shows what the engine does, the song's
// clips lie apart, a failure is told, a person's files change only when they
// said so, memory stays in proportion to the sounds held, the screen is
// never held, it shows what its elements' state draws, and every text it
// shows can be read whole, and nothing a person made goes without their
// word. A broken promise is named with what differs; QUELBO_STEP_LOG
// writes them a step a line. A break still known and being mended is
// allowed by name in one list (allowedBreaks), and logged as allowed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/PromiseMeasures.h"
#include "control/KeptWork.h"

class AppContext;
class ProgramServices;
struct ShownValue;

// The promises' names, as the step log writes them.
namespace promise {
inline constexpr const char* kPlayLight = "play-light";
inline constexpr const char* kClipsOverlap = "clips-overlap";
inline constexpr const char* kControlValue = "control-value";
inline constexpr const char* kFailureTold = "failure-told";
inline constexpr const char* kFileUntouched = "file-untouched";
inline constexpr const char* kMemory = "memory";
inline constexpr const char* kHeldScreen = "held-screen";
inline constexpr const char* kScreenState = "screen-state";
inline constexpr const char* kTextWhole = "text-whole";
inline constexpr const char* kWorkKept = "work-kept";
}  // namespace promise

// A known break of a promise, allowed by name until its fault is mended: the
// promise, the parts (between "|") its line holds, and why it still breaks.
// Each entry is shown still to break by a row of the whole-program tests;
// an entry whose break is mended goes.
struct AllowedBreak {
  const char* promise;
  const char* what;
  const char* reason;
};
std::span<const AllowedBreak> allowedBreaks();

struct BrokenPromise {
  std::string promise;                      // one of the names above
  std::string differs;                      // what the screen, the engine, the disk or the clock says
  const AllowedBreak* allowedBy = nullptr;  // the entry of allowedBreaks() that allows it
  friend bool operator==(const BrokenPromise&, const BrokenPromise&) = default;
};

// The entry of allowedBreaks() that allows the break; nullptr when none does.
const AllowedBreak* allowedBreakOf(const BrokenPromise& b);

// The outcome of the steps an input script carried out since the last check.
struct StepCheck {
  int firstStep = 0;
  int lastStep = 0;
  std::string scene;
  std::vector<BrokenPromise> broken;
};

class ProgramPromises {
 public:
  // A pass's own work longer than this, with no progress window showing,
  // holds the screen. Sanitized builds run the same work several times slower.
  // A sanitized build's resident size is mostly the sanitizer's (its shadow
  // and the freed blocks it holds back): there the memory promise weighs the
  // heap in use as the sanitizer's allocator counts it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  static constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  static constexpr bool kSanitized = true;
#else
  static constexpr bool kSanitized = false;
#endif
#else
  static constexpr bool kSanitized = false;
#endif
  static constexpr uint32_t kHeldScreenMs =
      kSanitized ? promise_measures::kHeldScreenSanitizedMs : promise_measures::kHeldScreenMs;
  // A sanitized build runs the tests on a shared machine: there a pass holds
  // the screen only when the interface thread itself worked that long, so
  // that other work on the machine never makes one.
  static constexpr bool kHeldByOwnWorkOnly = kSanitized;
  // Resident memory (a sanitized build's heap in use) may reach the idle size
  // (when the start is over, less the sounds and the sample list then held)
  // and this margin for the scenes' pictures shown since, plus kSoundsFactor
  // times the sounds held and the sample list.
  static constexpr double kSoundsFactor = promise_measures::kSoundsFactor;
  static constexpr uint64_t kScenesMarginBytes = uint64_t(promise_measures::kScenesMarginMiB) << 20;

  ProgramPromises(AppContext& app, ProgramServices& services);
  ~ProgramPromises();
  ProgramPromises(const ProgramPromises&) = delete;
  ProgramPromises& operator=(const ProgramPromises&) = delete;

  // The promises broken now (the screen held since the last look included).
  std::vector<BrokenPromise> broken();

  // ---- the watch over the screen
  // From now on every pass of the message loop is measured (the start-up's
  // own are not); a pass started.
  void watchPasses(bool on);
  void passStarts();
  // The interface thread leaves the loop and comes back to it later (a
  // test's own work between its runs): the pass in course is measured when
  // it leaves, and what the thread does meanwhile is no pass's.
  void leavesLoop();
  void backInLoop();

  // ---- the files a person keeps, beside the installation's own: a folder
  // of theirs outside the installation (a test's) is named here.
  void personsFolder(const std::filesystem::path& host);

  // ---- after each step of an input script: checked, written to the step
  // log when QUELBO_STEP_LOG names one, and handed to `told` (tests).
  void stepsDone(int firstStep, int lastStep, const std::function<void(const StepCheck&)>& told);
  // The song as the engine holds it, as one number (its clips, tempo, mixer
  // and patterns): the step log carries it after each step, so a look from
  // outside can tell an undo that did nothing or a song that came back
  // otherwise than it was saved.
  void songDigestBy(std::function<uint64_t()> digest) { songDigest_ = std::move(digest); }

  // ---- screen-state: every shown element's pixels are what its Paint draws
  // from its state now, and the screen is what its windows hold. With a step
  // log, after a step that brought another scene on top; tests look at
  // their end.
  std::vector<BrokenPromise> screenState();

  // ---- work-kept: watched from now on (the start is over, and the steps
  // are looked at), or no more.
  void watchWork(bool on);
  // ---- work-kept at the end of the run: once what the run keeps for the
  // next start is written, how the run ended (`personEnded`: the person
  // closed the program, else it ended without a question: an input script's
  // end), checked, written to the step log and handed to `told`.
  void runEnds(bool personEnded, const std::function<void(const StepCheck&)>& told);

 private:
  std::vector<BrokenPromise> workKept();
  bool editedBack(const KeptWork& w) const;
  // The song's work the engine holds and the program does not count: each
  // generator's patterns and the mixer's settings changed since the song
  // was opened or the person last gave their word for them.
  std::vector<KeptWork> songWork(const std::vector<keptwork::Word>& words);
  void writeWorkLeft(const std::vector<KeptWork>& left);
  void logLines(const StepCheck& check);
  std::vector<BrokenPromise> playLight(const std::vector<ShownValue>& shown);
  std::vector<BrokenPromise> clipsApart();
  std::vector<BrokenPromise> controlValues(const std::vector<ShownValue>& shown);
  std::vector<BrokenPromise> failureTold();
  std::vector<BrokenPromise> filesUntouched();
  bool personsFile(const std::filesystem::path& host) const;
  std::vector<BrokenPromise> memory();
  std::vector<BrokenPromise> textWhole();
  std::vector<BrokenPromise> keysReachTop();
  uint64_t messagesShown();
  void passStartsNow();

  AppContext& app_;
  ProgramServices& services_;
  // The watch: the last pass's start, real and slept time then, the
  // thread's processor time, its time waiting for a processor and its own waits.
  bool watching_ = false;
  uint64_t passStart_ = 0;
  uint64_t sleptAtStart_ = 0;
  uint64_t cpuAtStart_ = 0;
  uint64_t readyAtStart_ = 0;
  uint64_t ownWaitsAtStart_ = 0;     // the times it gave up its processor to wait
  uint64_t progressSeen_ = 0;        // when the progress window came, as last told
  uint64_t progressGone_ = 0;        // when long work took it away, as last told
  std::vector<BrokenPromise> held_;  // since the last look
  uint64_t failuresSeen_ = 0;        // the files layer's failures at the last look
  uint64_t messagesSeen_ = 0;        // and the notices shown
  uint64_t idleBytes_ = 0;           // held when the start was over, the sounds then held not counted
  std::string stepLog_;
  std::function<uint64_t()> songDigest_;
  std::string screenCheckedIn_;  // the scene on top when the screen was last weighed
  // The folders whose files a person keeps, and those inside them the
  // program keeps for itself (host paths).
  std::vector<std::filesystem::path> personsFolders_, programsFolders_;
  std::filesystem::path installationFolder_;
  std::map<std::string, int> confirmed_;  // confirmed files by key, and the step checks each still holds for
  std::set<std::string> confirmedAnew_;   // confirmed since the step log's last lines, by key
  // work-kept: what was held at the last look, what the last run left
  // (read and looked at when the start is over, what was not offered back
  // told by the first check; what the start does not hold yet looked at
  // then), the record of it in the program folder, and the song's work as
  // opened.
  std::vector<KeptWork> work_;
  std::vector<KeptWork> leftByLastRun_;
  std::vector<BrokenPromise> leftNotBack_;
  std::vector<KeptWork> leftToLook_;
  std::set<std::string> letGo_;  // held still, and let go by the person's word (kind and name)
  std::filesystem::path workRecord_;
  std::string workRecorded_;
  struct SongPart {
    const char* kind;
    int32_t generator;
    std::string opened, last;
  };
  std::vector<SongPart> song_;
  bool songReplaced_ = false;  // another song came in since the last look
  int32_t songsOpened_ = 0;
  int lastStep_ = 0;
};
