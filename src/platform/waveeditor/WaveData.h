#pragma once
// The sample a wave editor works on: 16-bit stereo frames at one rate (a mono
// file is held as two equal channels and saved mono again), the selection,
// the clipboard, the edits with their undo and redo, and a min/max summary
// so that a long sample draws from a few thousand numbers instead of every
// frame. The frames may be shared with others who read the same file (the
// engine): they are never changed where others can see them. An edit of
// shared frames, or of the whole sample, writes new frames and keeps the old
// ones whole for its undo. The history holds a few tens of megabytes in
// memory; beyond that its states wait on disk until undo or redo needs them
// (in memory still where no folder takes them),
// and an edit of more than that, of frames no one else holds, keeps what it
// changes on disk and changes it where it lies: a long sample costs itself
// and at most one more copy, however many hold it and however many edits
// are kept.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/FramePeaks.h"
#include "platform/files/SharedFrames.h"

namespace plat::files {
class ScratchFile;
}

namespace plat::waveeditor {

using Frames = std::vector<int16_t>;  // interleaved left, right

// Frames per summary block.
constexpr int64_t kBlock = files::FramePeaks::kBlock;

using files::Peak;

class WaveData {
 public:
  WaveData();
  ~WaveData();
  WaveData(const WaveData&) = delete;
  WaveData& operator=(const WaveData&) = delete;

  // ---- the sample
  // Reads any sound file libsndfile knows; false (and empty) when it cannot,
  // or when the progress (below) gave the load up.
  [[nodiscard]] bool load(std::string_view winPath);
  // Writes a 16-bit PCM WAV (through a temporary file); false when it cannot,
  // or when the progress (below) gave the write up (the file as it was).
  [[nodiscard]] bool save(std::string_view winPath) const;
  void assign(Frames frames, int32_t rate, int channels = 2);
  void clear();
  int64_t length() const { return static_cast<int64_t>(frames_->size() / 2); }
  int32_t rate() const { return rate_; }
  int channels() const { return channels_; }
  const Frames& frames() const { return *frames_; }
  // The frames as they are now, for a holder that keeps them past later edits.
  files::SharedFrames sharedFrames() const { return frames_; }
  bool empty() const { return frames_->empty(); }

  // ---- the selection: frames [start, end); end - start below 1 is a cursor
  int64_t selectionStart() const { return selStart_; }
  int64_t selectionEnd() const { return selEnd_; }
  bool hasSelection() const { return selEnd_ - selStart_ >= 1; }
  // Held to the sample; a length below 0 counts as 0.
  void select(int64_t start, int64_t length);
  void selectAll() { select(0, length()); }

  // ---- edits; each answers whether it changed the sample
  bool cut();
  bool copy();
  // Replaces the selection (or inserts at the cursor) with the clipboard and selects what it put in.
  bool paste();
  bool trim();             // keeps only the selection
  bool silence();          // the selection becomes silent
  bool insertSilence();    // the selection's length of silence (one second at a cursor) at its start
  bool deleteSelection();  // removes the selection without touching the clipboard
  // The selection, or the whole sample when nothing is selected:
  bool normalize();  // loudest sample to full scale
  bool fadeIn();     // gain from 0 at the first frame to 1 at the last
  bool fadeOut();    // gain from 1 at the first frame to 0 at the last
  bool reverse();
  bool undo();
  bool redo();
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  const Frames& clipboard() const { return clipboard_; }

  // ---- where the history keeps its states
  // States past the history's memory (those farthest from the sample as it
  // is now first) go to files without names in `winFolder`, or in the
  // temporary folder when that one takes none, and come back when undo or
  // redo reaches them. A state no folder takes stays in memory, past the
  // history's measure: every state of the history's length can be reached.
  void keepHistoryIn(std::string winFolder) { historyFolder_ = std::move(winFolder); }
  void setHistoryMemory(std::size_t bytes) { historyMemory_ = bytes; }
  // Bytes of frames the history alone holds in memory now, or will until
  // the states on their way to disk are written.
  std::size_t historyBytesInMemory() const;
  // States are written to disk on a thread of their own while the program
  // goes on; done with every one of them (tests, and before the next edit
  // takes the memory they leave).
  void finishWritingHistory();

  // ---- long work
  // Asked between the pieces of an edit, a load or a save, and while an edit waits
  // for the history's writing, with the part done (0 to 1): the caller shows
  // the work and keeps its window answering. An answer of false stops an
  // edit before it changed the sample (the redo steps are gone, as for any
  // new edit), and the edit answers false; a load it stops leaves the
  // sample empty.
  void setProgress(std::function<bool(double)> progress) {
    if (!working_) progress_ = std::move(progress);
  }
  // While a load, a save, an edit, an undo or a redo runs (its caller asked
  // between the pieces), another of them, assign and clear are refused:
  // false, and nothing changed; its progress stays the one it asks.

  // ---- memory
  // The frames it holds in memory now: the sample, the states of its history
  // not on disk (and those on their way there), the clipboard.
  void countHeld(files::HeldFrames& held) const;

  // Counts every change of the frames (edits, undo, redo, loads).
  uint64_t revision() const { return revision_; }

  // ---- the summary
  // Lowest and highest sample of both channels over frames [from, to).
  Peak peak(int64_t from, int64_t to) const;

 private:
  struct Spill;
  class Working;
  struct Edit {
    Edit();
    ~Edit();
    Edit(Edit&&) noexcept;
    Edit& operator=(Edit&&) noexcept;
    int64_t at = 0;
    Frames before, after;  // frames at `at` before and after the edit
    // An edit that kept the length holds only `before`, the frames the
    // sample does not show now: undo and redo swap them back in.
    bool inPlace = false;
    // Or the whole sample the edit does not show now, swapped with the
    // frames on undo and redo (whether it is ours alone beside it).
    files::SharedFrames whole;
    bool wholeOwn = false;
    bool swapsWhole = false;  // `whole` is its kind of undo, whether in memory or on disk
    // Or, while on disk, the frames above in this file one after the other,
    // each of this many samples.
    std::unique_ptr<files::ScratchFile> file;
    std::size_t fileBefore = 0, fileAfter = 0, fileWhole = 0;
    // Or, while they are being written there, the frames with the thread
    // that writes them.
    std::unique_ptr<Spill> spilling;
    int64_t selStartBefore = 0, selEndBefore = 0, selStartAfter = 0, selEndAfter = 0;
  };
  // The range the gain edits work on.
  void workRange(int64_t& from, int64_t& to) const;
  // Replaces `count` frames at `at` with `with`, kept for undo, then selects
  // [selStart, selEnd). Its copies are the last part of an edit that copied
  // `copiedBefore` samples first, and may still be stopped: false then, and
  // nothing changed.
  [[nodiscard]] bool replace(int64_t at, int64_t count, Frames with, int64_t selStart, int64_t selEnd,
                             std::size_t copiedBefore);
  // replace() with `samples` copied first from `data` (silence where null),
  // one progress over both copies.
  [[nodiscard]] bool replaceWithCopy(int64_t at, int64_t count, const int16_t* data, std::size_t samples,
                                     int64_t selStart, int64_t selEnd);
  // Samples replace() copies asking between its pieces, for `with` of
  // `withSamples`; the first step of every replace().
  std::size_t replaceCopies(int64_t count, std::size_t withSamples);
  // The progress of the copy of `samples` that follows `before` in an edit
  // copying `total` in all: one bar from empty to full over the whole edit.
  std::function<bool(double)> partOfEdit(std::size_t before, std::size_t samples, std::size_t total) const;
  // False when a copy it may stop (`mayStop`) was stopped: nothing changed.
  bool apply(int64_t at, int64_t removeCount, const Frames& with, const std::function<bool(double)>& progress,
             bool mayStop);
  // Writes frames [at, at + count) of a range of `frames` anew into `out`
  // from what the range was (`in`, all of it). The two never overlap, but
  // for a change that reads frame by frame (below): its `out` may be frame
  // `at` of `in`.
  using Change = std::function<void(const int16_t* in, int16_t* out, int64_t frames, int64_t at, int64_t count)>;
  // What a change reads: each frame only to write that frame, or the frame
  // as far from the range's other end (the range turned end for end).
  enum class Reads { FrameByFrame, Mirrored };
  // Lets `change` write frames [from, to) anew, kept for undo; false when
  // the caller stopped it (nothing changed).
  bool changeInPlace(int64_t from, int64_t to, Reads reads, const Change& change);
  enum class Lies { Changed, Stopped, No };
  // A change of a range more than the history's memory, of frames ours
  // alone, where it lies, so the edit takes no second copy of the sample:
  // frame by frame each piece goes to disk as it is, then is changed; a
  // range turned end for end goes to disk whole first, then its frames
  // trade places with their mirrors. No: no folder took the range (nothing
  // changed, the caller makes new frames).
  Lies changeWhereItLies(Edit& e, int64_t from, int64_t to, Reads reads, const Change& change);
  void swapKept(Edit& e);
  // The frames to change in place: ours alone, copied first when shared.
  Frames& own();
  // Read frames no one else holds now become ours to change, without a copy.
  void adoptLastShare();
  // Makes `frames` (ours alone) the sample, the old frames kept whole in `e`.
  void takeWhole(Edit& e, std::shared_ptr<Frames> frames);
  // Empty frames with room for `samples`: the spare when it is large enough,
  // else new ones.
  Frames roomFor(std::size_t samples);
  // Whether `frames` serve as room for `samples`.
  static bool fits(const Frames& frames, std::size_t samples);
  // Lets go of the redo and of the oldest undo edits that the history cannot
  // keep beside a new edit keeping `bytes`, and moves to disk what memory
  // cannot keep beside it; the largest frames that only they held become the spare.
  void makeRoom(std::size_t bytes);
  // Bytes of frames `e` alone holds in memory.
  static std::size_t keptBytes(const Edit& e);
  // Lets go of the frames `e` holds in memory: the largest of ours alone become the spare.
  void release(Edit& e);
  // Writes the history's states to disk, farthest from now first, until
  // what it holds in memory and `bytes` more fit its memory (the nearest
  // state of `keep` stays), or until a state cannot be written: the rest
  // stay in memory.
  void keepWithinMemory(std::size_t bytes, const std::vector<Edit>* keep);
  // A file holding `parts` one after the other, in the history's folder or
  // the temporary one; null when no folder takes it.
  std::unique_ptr<files::ScratchFile> writeAside(std::initializer_list<std::span<const int16_t>> parts);
  // The same, chosen for `bytes` (which `parts` may not hold yet).
  std::unique_ptr<files::ScratchFile> scratchFor(std::size_t bytes,
                                                 std::initializer_list<std::span<const int16_t>> parts);
  // Bytes of frames the history keeps in memory, less those on their way to disk.
  std::size_t keptInMemory() const;
  // Starts writing the frames `e` holds to disk, on a thread of its own;
  // false, with `e` as it was, when no folder takes them.
  bool spill(Edit& e);
  // A state whose writing ended: on disk now, its frames let go; or, where
  // the writing failed, in memory as before. With `wait`, or `stop` (the
  // state is needed now: its frames stay), the writing is waited for first.
  void settle(Edit& e, bool wait, bool stop = false);
  void settleAll(bool wait);
  // Undo or redo of `e`, on disk, by trading its frames with the sample's
  // where they lie, when the sample is ours alone and they are one range of
  // it. No: everything as it was; Stopped: the caller stopped it before the
  // sample changed, and everything is as it was; Lost: a read failed half
  // way, and the history with it.
  enum class Traded { No, Yes, Stopped, Lost };
  Traded tradeOnDisk(Edit& e);
  // `samples` samples moved by `move(first, count)` a piece at a time, the
  // caller asked between the pieces how far the work is (from `from` to
  // `to` of it); with `mayStop` its stop ends the moving (`stopped` set).
  // False when a piece could not be moved, or on a stop.
  bool inPieces(std::size_t samples, double from, double to, bool mayStop, bool& stopped,
                const std::function<bool(std::size_t, std::size_t)>& move);
  // The nearest state of `stack` in memory again, read from disk when it is
  // there; false when it cannot be read, and the whole side goes.
  bool bringBack(std::vector<Edit>& stack);
  // Undo (`back`) or redo: the nearest edit of `from` undone or done again, moved to `to`.
  bool step(std::vector<Edit>& from, std::vector<Edit>& to, bool back);
  // The frames are ours alone to change.
  bool alone() const { return own_ && frames_.use_count() == 1; }
  void pushUndo(Edit e);
  // The summary of the blocks holding frames [fromFrame, toFrame).
  void rebuildSummary(int64_t fromFrame, int64_t toFrame = INT64_MAX);
  // Every state of the undo and redo history dropped, its frames let go aside.
  void forgetHistory();
  // assign() and clear() within a call's work.
  void assignFrames(Frames frames, int32_t rate, int channels);
  void clearFrames();

  files::SharedFrames frames_ = std::make_shared<Frames>();
  bool own_ = true;  // frames_ are ours alone to change: made here, and held by no one else
  int32_t rate_ = 44100;
  int channels_ = 2;
  int64_t selStart_ = 0, selEnd_ = 0;
  Frames clipboard_;
  std::vector<Edit> undo_, redo_;
  // Frames the history let go during an edit, written again by that edit
  // instead of new memory: a long sample's repeated edits then reuse the
  // pages they have instead of having fresh ones zeroed each time. Held by no
  // one else, and never past the edit.
  Frames spare_;
  std::string historyFolder_;
  std::size_t historyMemory_;
  files::FramePeaks summary_;
  uint64_t revision_ = 0;
  std::function<bool(double)> progress_;
  mutable bool working_ = false;  // a public call's work runs (Working)
};

// `all` as a 16-bit PCM WAV of `channels` (1 or 2; a mono file takes the
// left), written whole or not at all; `goOn` asked between its blocks.
// Reads nothing but `all`: it may run on a thread of its own.
[[nodiscard]] bool writeWave(std::string_view winPath, const Frames& all, int32_t rate, int channels,
                             const std::function<bool(double)>& goOn = {});

// writeWave on a thread of its own, `goOn` asked on the caller's thread as
// often and with the same parts as writeWave asks it: a write the disk holds
// up (another program filling the page cache) holds the caller's wait for the
// next block, not the caller, whose window goes on answering between the
// questions. On the fake clock the wait for each block is a pause, so that
// the steps never depend on how fast the disk takes the file.
[[nodiscard]] bool writeWaveAside(std::string_view winPath, std::shared_ptr<const Frames> all, int32_t rate,
                                  int channels, const std::function<bool(double)>& goOn);

// The frames every wave data of the program holds in memory now.
void countEveryHeld(files::HeldFrames& held);

}  // namespace plat::waveeditor
