#include "platform/waveeditor/WaveData.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <span>
#include <thread>
#include <utility>

#include "platform/clock/Clock.h"
#include "platform/clock/RealTime.h"
#include "platform/files/Files.h"
#include "platform/files/SoundFrames.h"

// The undo history of a sample: the states it keeps, in memory up to a
// measure and on disk past it, and the memory they hold.
namespace plat::waveeditor {

namespace {

// Undo history kept at most, in edits, and the bytes of kept frames it holds
// in memory: a long sample's states beyond that wait on disk, so that a day's
// edits cost memory for the sample and one more copy, not one per edit.
constexpr std::size_t kMaxUndo = 32;
constexpr std::size_t kHistoryMemory = std::size_t(64) << 20;
// States written to disk on a thread of their own, beside the edit; a smaller
// one is written at once, in less time than a thread takes to start.
constexpr std::size_t kWriteOnThreadAbove = std::size_t(1) << 20;
// Frames taken for an edit beyond this wait for the history's writing first.
constexpr std::size_t kWaitForWritingAbove = std::size_t(16) << 20;

namespace wave_data {

// Every wave data alive, for the count of the memory they hold.
std::mutex& livingGuard() {
  static std::mutex m;
  return m;
}
std::vector<const WaveData*>& living() {
  static std::vector<const WaveData*> all;
  return all;
}

}  // namespace wave_data

}  // namespace

// A state's frames on their way to a file, written by a thread of its own:
// nothing here is touched by anyone else until the thread has ended.
struct WaveData::Spill {
  Frames before, after;
  files::SharedFrames whole;
  std::unique_ptr<files::ScratchFile> file;
  std::atomic<bool> stop{false}, ended{false};
  bool written = false;
  std::thread thread;
  ~Spill() {
    stop = true;
    if (thread.joinable()) thread.join();
  }
  void write() {
    // In pieces, so that a stop (the state is needed back) comes soon.
    constexpr std::size_t kPiece = std::size_t(4) << 20;
    bool ok = true;
    for (std::span<const int16_t> part : {std::span<const int16_t>(before), std::span<const int16_t>(after),
                                          whole ? std::span<const int16_t>(*whole) : std::span<const int16_t>()}) {
      const auto* bytes = reinterpret_cast<const char*>(part.data());
      for (std::size_t at = 0; ok && at < part.size_bytes(); at += kPiece)
        ok = !stop && file->append(bytes + at, std::min(kPiece, part.size_bytes() - at));
    }
    written = ok;
    ended = true;
  }
};

WaveData::Edit::Edit() = default;
WaveData::Edit::~Edit() = default;
WaveData::Edit::Edit(Edit&&) noexcept = default;
WaveData::Edit& WaveData::Edit::operator=(Edit&&) noexcept = default;

WaveData::WaveData() : historyMemory_(kHistoryMemory) {
  const std::lock_guard lock(wave_data::livingGuard());
  wave_data::living().push_back(this);
}

// The history's files go with their states: nothing of them is left on disk.
WaveData::~WaveData() {
  const std::lock_guard lock(wave_data::livingGuard());
  std::erase(wave_data::living(), this);
}

void WaveData::countHeld(files::HeldFrames& held) const {
  held.add(frames_);
  held.add(clipboard_);
  held.add(spare_);
  held.addBytes(summary_.bytes());
  for (const std::vector<Edit>* stack : {&undo_, &redo_})
    for (const Edit& e : *stack) {
      held.add(e.before);
      held.add(e.after);
      held.add(e.whole);
      if (const Spill* s = e.spilling.get()) {
        held.add(s->before);
        held.add(s->after);
        held.add(s->whole);
      }
    }
}

void countEveryHeld(files::HeldFrames& held) {
  const std::lock_guard lock(wave_data::livingGuard());
  for (const WaveData* w : wave_data::living()) w->countHeld(held);
}

void WaveData::forgetHistory() {
  for (std::vector<Edit>* stack : {&undo_, &redo_}) {
    for (Edit& e : *stack) {
      if (e.spilling) settle(e, false, true);
      files::letGoAside(std::move(e.before));
      files::letGoAside(std::move(e.after));
      files::letGoAside(std::move(e.whole));
    }
    stack->clear();
  }
}

Frames WaveData::roomFor(std::size_t samples) {
  // Much memory is taken only once the states being written have let go of
  // theirs, which may then serve as the spare.
  if (samples * sizeof(int16_t) > kWaitForWritingAbove) settleAll(true);
  Frames frames = std::exchange(spare_, Frames());
  if (fits(frames, samples)) {
    frames.clear();
    return frames;
  }
  frames = Frames();  // let go before the new ones are taken
  return files::withRoomFor(samples);
}

bool WaveData::fits(const Frames& frames, std::size_t samples) {
  // Not one far larger than needed: its memory would stay taken.
  return frames.capacity() >= samples && frames.capacity() / 2 <= samples;
}

std::size_t WaveData::keptBytes(const Edit& e) {
  // Whole frames another still holds (the engine, what it was handed last)
  // cost nothing more for being kept: they go to disk once they are the
  // history's alone.
  const bool wholeAlone = e.whole && e.whole.use_count() == 1;
  return (e.before.size() + e.after.size() + (wholeAlone ? e.whole->size() : 0)) * sizeof(int16_t);
}

std::size_t WaveData::historyBytesInMemory() const {
  std::size_t bytes = 0;
  for (const std::vector<Edit>* stack : {&undo_, &redo_})
    for (const Edit& e : *stack) {
      bytes += keptBytes(e);
      if (const Spill* s = e.spilling.get()) {
        const bool wholeAlone = s->whole && s->whole.use_count() == 1;
        bytes += (s->before.size() + s->after.size() + (wholeAlone ? s->whole->size() : 0)) * sizeof(int16_t);
      }
    }
  return bytes;
}

void WaveData::release(Edit& e) {
  if (e.spilling) settle(e, true, true);
  const auto keep = [this](Frames& frames) {
    if (frames.capacity() > spare_.capacity()) spare_ = std::move(frames);
    frames = Frames();
  };
  keep(e.before);
  keep(e.after);
  // Whole frames only once no one else holds them (the engine lets go of
  // frames it played when it is handed others): made here, or read (the
  // sample as it was loaded), taken from the readers' store.
  if (e.whole && e.wholeOwn && e.whole.use_count() == 1) {
    // Whoever let go of them last is done reading them.
    std::atomic_thread_fence(std::memory_order_acquire);
    keep(const_cast<Frames&>(*e.whole));
  } else if (e.whole && !e.wholeOwn) {
    Frames taken = files::takeLastShare(e.whole);
    keep(taken);
  }
  e.whole.reset();
}

void WaveData::makeRoom(std::size_t bytes) {
  settleAll(false);
  for (Edit& e : redo_) release(e);
  redo_.clear();
  while (!undo_.empty() && undo_.size() + 1 > kMaxUndo) {
    release(undo_.front());
    undo_.erase(undo_.begin());
  }
  keepWithinMemory(bytes, nullptr);
}

std::size_t WaveData::keptInMemory() const {
  std::size_t bytes = 0;
  for (const std::vector<Edit>* stack : {&undo_, &redo_})
    for (const Edit& e : *stack) bytes += keptBytes(e);
  return bytes;
}

void WaveData::keepWithinMemory(std::size_t bytes, const std::vector<Edit>* keep) {
  for (;;) {
    // States on their way to disk count as there.
    if (keptInMemory() + bytes <= historyMemory_) return;
    // The state in memory farthest from now on each side (a side's front is its farthest).
    std::vector<Edit>* side = nullptr;
    std::size_t at = 0, farthest = 0;
    for (std::vector<Edit>* stack : {&undo_, &redo_}) {
      const std::size_t last = stack->size() - (stack == keep ? 1 : 0);
      for (std::size_t i = 0; i < last && stack->size() - i > farthest; ++i)
        if (keptBytes((*stack)[i]) > 0) {
          side = stack;
          at = i;
          farthest = stack->size() - i;
          break;
        }
    }
    // Where no folder takes a state (a read-only installation, a full
    // disk) it stays in memory, past the history's measure: undo and redo
    // go one state at a time, so a state let go would make every one past
    // it unreachable without a word.
    if (side == nullptr || !spill((*side)[at])) return;
  }
}

std::unique_ptr<files::ScratchFile> WaveData::scratchFor(std::size_t bytes,
                                                         std::initializer_list<std::span<const int16_t>> parts) {
  for (const std::string& folder : {historyFolder_, files::tempFolder()}) {
    if (folder.empty()) continue;
    // Never more than half of what the disk has free: the history must not fill it.
    const int64_t free = files::freeSpace(folder);
    if (free < 0 || bytes > uint64_t(free) / 2) continue;
    auto file = files::ScratchFile::create(folder);
    bool written = file != nullptr;
    for (const auto& part : parts) written = written && file->append(part.data(), part.size_bytes());
    if (written) return file;
  }
  return nullptr;
}

std::unique_ptr<files::ScratchFile> WaveData::writeAside(std::initializer_list<std::span<const int16_t>> parts) {
  std::size_t bytes = 0;
  for (const auto& part : parts) bytes += part.size_bytes();
  return scratchFor(bytes, parts);
}

bool WaveData::spill(Edit& e) {
  const std::size_t bytes = keptBytes(e);
  if (bytes < kWriteOnThreadAbove) {
    auto file =
        writeAside({e.before, e.after, e.whole ? std::span<const int16_t>(*e.whole) : std::span<const int16_t>()});
    if (!file) return false;
    e.fileBefore = e.before.size();
    e.fileAfter = e.after.size();
    e.fileWhole = e.whole ? e.whole->size() : 0;
    e.file = std::move(file);
    release(e);
    return true;
  }
  // The folder is chosen now, so that a state no folder takes stays as it is.
  auto file = scratchFor(bytes, {});
  if (!file) return false;
  auto job = std::make_unique<Spill>();
  job->file = std::move(file);
  job->before = std::move(e.before);
  job->after = std::move(e.after);
  job->whole = std::move(e.whole);
  e.before = Frames();
  e.after = Frames();
  e.spilling = std::move(job);
  Spill* running = e.spilling.get();
  running->thread = std::thread([running] { running->write(); });
  return true;
}

void WaveData::settle(Edit& e, bool wait, bool stop) {
  Spill* job = e.spilling.get();
  // On the fake clock (headless, tests) a write is taken at the first look,
  // finished or not yet, so that what follows never depends on how fast the
  // machine wrote it.
  if (job == nullptr || (!wait && !stop && !job->ended && !plat::clock::isFake())) return;
  if (stop) job->stop = true;
  const uint64_t from = plat::clock::realMicros();
  job->thread.join();
  // On the test clock the writing is waited for in one step, where the real
  // clock's waits keep the window answering: a pause, not the screen held.
  if (plat::clock::isFake()) plat::clock::countAsPause(plat::clock::realMicros() - from);
  if (job->written && !stop) {
    e.fileBefore = job->before.size();
    e.fileAfter = job->after.size();
    e.fileWhole = job->whole ? job->whole->size() : 0;
    e.file = std::move(job->file);
  }
  // Let go of (on disk) or taken back (a failed or stopped write: the state
  // stays in memory, as where no folder takes it).
  e.before = std::move(job->before);
  e.after = std::move(job->after);
  e.whole = std::move(job->whole);
  e.spilling.reset();
  if (e.file) release(e);
}

void WaveData::settleAll(bool wait) {
  for (std::vector<Edit>* stack : {&undo_, &redo_})
    for (Edit& e : *stack) {
      if (!e.spilling) continue;
      // While it waits, the program's window goes on answering (on the fake
      // clock it just waits: passes made meanwhile would move the clock by
      // as much as the machine was slow).
      while (wait && progress_ && !e.spilling->ended && !plat::clock::isFake()) {
        progress_(0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      settle(e, wait);
    }
}

void WaveData::finishWritingHistory() { settleAll(true); }

WaveData::Traded WaveData::tradeOnDisk(Edit& e) {
  // The frames on disk stand for frames [at, at + n) of the sample now.
  const bool range = e.inPlace && e.fileAfter == 0 && e.fileWhole == 0;
  const bool whole = e.swapsWhole && e.fileBefore == 0 && e.fileAfter == 0 && e.fileWhole == frames_->size();
  if (!e.file || !alone() || !(range || whole)) return Traded::No;
  const std::size_t first = range ? std::size_t(e.at) * 2 : 0, samples = range ? e.fileBefore : e.fileWhole;
  if (first + samples > frames_->size()) return Traded::No;
  int16_t* here = own().data() + first;
  // A long sample's frames take a while to write aside and read back: the
  // caller is told how far, and may stop it while the sample is unchanged.
  auto now = scratchFor(samples * sizeof(int16_t), {});
  if (!now) return Traded::No;
  bool stopped = false;
  if (!inPieces(samples, 0.0, 0.5, true, stopped,
                [&](std::size_t at, std::size_t n) { return now->append(here + at, n * sizeof(int16_t)); }))
    return stopped ? Traded::Stopped : Traded::No;
  const bool read = inPieces(samples, 0.5, 1.0, false, stopped, [&](std::size_t at, std::size_t n) {
    return e.file->readAt(at * sizeof(int16_t), here + at, n * sizeof(int16_t));
  });
  ++revision_;
  rebuildSummary(int64_t(first / 2), int64_t((first + samples) / 2));
  if (read) {
    e.file = std::move(now);
    return Traded::Yes;
  }
  // What was read in part goes back as it was; where even that fails, the
  // sample is no state the history knows, and none of them can be reached.
  if (now->readAt(0, here, samples * sizeof(int16_t))) return Traded::No;
  forgetHistory();
  return Traded::Lost;
}

bool WaveData::inPieces(std::size_t samples, double from, double to, bool mayStop, bool& stopped,
                        const std::function<bool(std::size_t, std::size_t)>& move) {
  constexpr std::size_t kPieceSamples = std::size_t(1) << 18;
  for (std::size_t at = 0; at < samples; at += kPieceSamples) {
    if (progress_ && at > 0 && !progress_(from + (to - from) * double(at) / double(samples)) && mayStop) {
      stopped = true;
      return false;
    }
    if (!move(at, std::min(kPieceSamples, samples - at))) return false;
  }
  return true;
}

bool WaveData::bringBack(std::vector<Edit>& stack) {
  if (!stack.back().file) return true;
  {
    const Edit& e = stack.back();
    keepWithinMemory((e.fileBefore + e.fileAfter + e.fileWhole) * sizeof(int16_t), &stack);
  }
  Edit& e = stack.back();
  uint64_t at = 0;
  bool ok = true;
  const auto read = [&](std::size_t samples) {
    if (samples == 0) return Frames();  // the spare stays for what is there
    Frames frames = roomFor(samples);
    frames.resize(samples);
    ok = ok && e.file->readAt(at, frames.data(), samples * sizeof(int16_t));
    at += samples * sizeof(int16_t);
    return frames;
  };
  Frames before = read(e.fileBefore), after = read(e.fileAfter), whole = read(e.fileWhole);
  if (!ok) {
    for (Edit& gone : stack) release(gone);
    stack.clear();
    spare_ = Frames();
    return false;
  }
  e.file.reset();
  if (e.inPlace && e.at == 0 && before.size() == frames_->size()) {
    // All of the sample, which others may hold: the frames read take its
    // place whole, and the ones it has now are kept, not copied to be changed.
    e.inPlace = false;
    e.swapsWhole = true;
    std::swap(whole, before);
  }
  e.before = std::move(before);
  e.after = std::move(after);
  if (e.swapsWhole) {
    e.whole = std::make_shared<Frames>(std::move(whole));
    e.wholeOwn = true;
  }
  return true;
}

void WaveData::swapKept(Edit& e) {
  if (e.swapsWhole) {
    std::swap(frames_, e.whole);
    std::swap(own_, e.wholeOwn);
    ++revision_;
    rebuildSummary(0);
    return;
  }
  Frames& frames = own();
  std::swap_ranges(e.before.begin(), e.before.end(), frames.begin() + e.at * 2);
  ++revision_;
  rebuildSummary(e.at, e.at + static_cast<int64_t>(e.before.size() / 2));
}

void WaveData::pushUndo(Edit e) {
  makeRoom(keptBytes(e));
  spare_ = Frames();  // what the edit did not write goes
  selStart_ = e.selStartAfter;
  selEnd_ = e.selEndAfter;
  undo_.push_back(std::move(e));
  // The newest state too, when it alone is more than the memory keeps: it is
  // written now, beside the edit, not when the next edit needs its room.
  keepWithinMemory(0, nullptr);
}

bool WaveData::step(std::vector<Edit>& from, std::vector<Edit>& to, bool back) {
  if (from.empty()) return false;
  settleAll(false);
  // Needed now: still in memory if it is being written.
  if (from.back().spilling) settle(from.back(), true, true);
  // A state on disk trades places with the frames where they lie when it can: nothing more is held.
  const Traded traded = tradeOnDisk(from.back());
  if (traded == Traded::Lost || traded == Traded::Stopped) return false;
  if (traded == Traded::No) {
    if (!bringBack(from)) return false;
    Edit& e = from.back();
    if (e.inPlace || e.swapsWhole)
      swapKept(e);
    else if (back)
      (void)apply(e.at, static_cast<int64_t>(e.after.size() / 2), e.before, progress_, false);
    else
      (void)apply(e.at, static_cast<int64_t>(e.before.size() / 2), e.after, progress_, false);
  }
  Edit e = std::move(from.back());
  from.pop_back();
  selStart_ = back ? e.selStartBefore : e.selStartAfter;
  selEnd_ = back ? e.selEndBefore : e.selEndAfter;
  // The frames it now keeps may be the history's alone (others held them
  // while it showed them): the rest makes room for them as for an edit's.
  keepWithinMemory(keptBytes(e), nullptr);
  to.push_back(std::move(e));
  spare_ = Frames();
  return true;
}

}  // namespace plat::waveeditor
