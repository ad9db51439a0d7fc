// Edits on a small known sample, with the exact samples they leave, undo and
// redo of each, and the summary the drawing reads.
#include "platform/waveeditor/WaveData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"
#include "support/WaveFiles.h"

namespace {

using plat::waveeditor::Frames;
using plat::waveeditor::WaveData;

// Left channel values; the right channel holds their negation.
Frames stereo(const std::vector<int>& left) {
  Frames f;
  for (int v : left) {
    f.push_back(static_cast<int16_t>(v));
    f.push_back(static_cast<int16_t>(-v));
  }
  return f;
}

// An installation of its own for a test's history on disk (C:\History)
// and its temporary folder; the earlier root again at the end.
struct HistoryOnDisk {
  HistoryOnDisk() {
    plat::files::setRoot(dir.path());
    std::filesystem::create_directories(dir.path() / "c" / "History");
    std::filesystem::create_directories(plat::files::toHost(plat::files::tempFolder()));
  }
  ~HistoryOnDisk() { plat::files::setRoot(oldRoot); }
  HistoryOnDisk(const HistoryOnDisk&) = delete;
  HistoryOnDisk& operator=(const HistoryOnDisk&) = delete;
  testsupport::TempDir dir;
  const std::filesystem::path oldRoot = plat::files::root();
};

std::vector<int> leftOf(const WaveData& w) {
  std::vector<int> out;
  for (std::size_t i = 0; i < w.frames().size(); i += 2) out.push_back(w.frames()[i]);
  return out;
}

const std::vector<int> kSample = {100, 200, 300, 400, 500, 600, 700, 800};

struct EditCase {
  const char* name;
  int64_t selStart, selLength;
  std::function<bool(WaveData&)> edit;
  std::vector<int> expected;
  int64_t selStartAfter, selEndAfter;
};

TEST(WaveDataEdits, EachEditLeavesExactSamplesAndUndoRedoRestore) {
  const EditCase cases[] = {
      {"cut", 2, 3, [](WaveData& w) { return w.cut(); }, {100, 200, 600, 700, 800}, 2, 2},
      {"delete", 0, 2, [](WaveData& w) { return w.deleteSelection(); }, {300, 400, 500, 600, 700, 800}, 0, 0},
      {"trim", 3, 2, [](WaveData& w) { return w.trim(); }, {400, 500}, 0, 2},
      {"silence", 1, 2, [](WaveData& w) { return w.silence(); }, {100, 0, 0, 400, 500, 600, 700, 800}, 1, 3},
      {"insert silence",
       6,
       2,
       [](WaveData& w) { return w.insertSilence(); },
       {100, 200, 300, 400, 500, 600, 0, 0, 700, 800},
       6,
       8},
      // Selection 4 frames: gains 0, 1/3, 2/3, 1.
      {"fade in", 2, 4, [](WaveData& w) { return w.fadeIn(); }, {100, 200, 0, 133, 333, 600, 700, 800}, 2, 6},
      {"fade out", 4, 4, [](WaveData& w) { return w.fadeOut(); }, {100, 200, 300, 400, 500, 400, 233, 0}, 4, 8},
      // No selection: the whole sample. Peak 800 becomes 32767.
      {"normalize all",
       3,
       0,
       [](WaveData& w) { return w.normalize(); },
       {4096, 8192, 12288, 16384, 20479, 24575, 28671, 32767},
       3,
       3},
      {"normalize part",
       0,
       2,
       [](WaveData& w) { return w.normalize(); },
       {16384, 32767, 300, 400, 500, 600, 700, 800},
       0,
       2},
      {"reverse", 1, 3, [](WaveData& w) { return w.reverse(); }, {100, 400, 300, 200, 500, 600, 700, 800}, 1, 4},
      {"fade out all", 0, 0, [](WaveData& w) { return w.fadeOut(); }, {100, 171, 214, 229, 214, 171, 100, 0}, 0, 0},
  };
  // Each edit alone, and with its frames held by another (as the engine
  // holds a sample it plays): what the other holds never changes, and the
  // undo gives it back itself instead of a copy.
  for (const bool held : {false, true})
    for (const EditCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (held ? ", frames held by another" : ""));
      WaveData w;
      w.assign(stereo(kSample), 44100);
      const plat::files::SharedFrames other = held ? w.sharedFrames() : nullptr;
      w.select(c.selStart, c.selLength);
      ASSERT_TRUE(c.edit(w));
      EXPECT_EQ(leftOf(w), c.expected);
      for (std::size_t i = 0; i < w.frames().size(); i += 2) EXPECT_EQ(w.frames()[i + 1], -w.frames()[i]);
      EXPECT_EQ(w.selectionStart(), c.selStartAfter);
      EXPECT_EQ(w.selectionEnd(), c.selEndAfter);
      if (other) {
        EXPECT_EQ(*other, stereo(kSample));
      }
      ASSERT_TRUE(w.undo());
      EXPECT_EQ(leftOf(w), kSample);
      EXPECT_EQ(w.selectionStart(), c.selStart);
      if (other) {
        EXPECT_EQ(w.sharedFrames(), other);
      }
      EXPECT_FALSE(w.undo());
      ASSERT_TRUE(w.redo());
      EXPECT_EQ(leftOf(w), c.expected);
      EXPECT_FALSE(w.redo());
      if (other) {
        EXPECT_EQ(*other, stereo(kSample));
      }
    }
}

TEST(WaveDataEdits, CopyAndPasteReplaceOrInsertAndSelectWhatCameIn) {
  WaveData w;
  w.assign(stereo(kSample), 44100);
  w.select(1, 2);
  EXPECT_FALSE(w.copy());  // the sample is unchanged
  w.select(6, 0);          // a cursor: insert
  ASSERT_TRUE(w.paste());
  EXPECT_EQ(leftOf(w), (std::vector<int>{100, 200, 300, 400, 500, 600, 200, 300, 700, 800}));
  EXPECT_EQ(w.selectionStart(), 6);
  EXPECT_EQ(w.selectionEnd(), 8);
  w.select(0, 3);  // a selection: replaced
  ASSERT_TRUE(w.paste());
  EXPECT_EQ(leftOf(w), (std::vector<int>{200, 300, 400, 500, 600, 200, 300, 700, 800}));
  ASSERT_TRUE(w.undo());
  ASSERT_TRUE(w.undo());
  EXPECT_EQ(leftOf(w), kSample);
}

TEST(WaveDataEdits, NothingToWorkOnChangesNothing) {
  WaveData w;
  w.assign(stereo(kSample), 44100);
  w.select(4, 0);
  const uint64_t revision = w.revision();
  EXPECT_FALSE(w.cut());
  EXPECT_FALSE(w.trim());
  EXPECT_FALSE(w.silence());
  EXPECT_FALSE(w.paste());  // empty clipboard
  EXPECT_FALSE(w.undo());
  EXPECT_EQ(w.revision(), revision);
  WaveData empty;
  EXPECT_FALSE(empty.normalize());
  EXPECT_FALSE(empty.fadeIn());
  EXPECT_FALSE(empty.reverse());
  WaveData quiet;
  quiet.assign(stereo({0, 0, 0}), 44100);
  EXPECT_FALSE(quiet.normalize());  // silence has no peak to raise
}

TEST(WaveDataEdits, SelectionIsHeldToTheSample) {
  WaveData w;
  w.assign(stereo(kSample), 44100);
  w.select(6, 10);
  EXPECT_EQ(w.selectionEnd(), 8);
  w.select(-3, 2);
  EXPECT_EQ(w.selectionStart(), 0);
  EXPECT_EQ(w.selectionEnd(), 2);
  w.select(20, 5);
  EXPECT_EQ(w.selectionStart(), 8);
  EXPECT_FALSE(w.hasSelection());
  w.select(2, -4);
  EXPECT_FALSE(w.hasSelection());
}

TEST(WaveDataSummary, PeaksAcrossBlocksMatchTheFrames) {
  std::vector<int> left(1000);
  for (int i = 0; i < 1000; ++i) left[std::size_t(i)] = (i * 37) % 2001 - 1000;
  WaveData w;
  w.assign(stereo(left), 44100);
  // Every range against the frames as they are now.
  const auto expectPeaksMatchFrames = [&w](const char* after) {
    SCOPED_TRACE(after);
    const Frames& f = w.frames();
    for (auto [from, to] :
         {std::pair<int64_t, int64_t>{0, 1000}, {3, 700}, {255, 257}, {256, 512}, {600, 601}, {0, 256}, {512, 1000}}) {
      int lo = 32767, hi = -32768;
      for (int64_t i = from * 2; i < to * 2; ++i) {
        lo = std::min(lo, int(f[std::size_t(i)]));
        hi = std::max(hi, int(f[std::size_t(i)]));
      }
      const auto p = w.peak(from, to);
      EXPECT_EQ(p.low, lo) << from << ".." << to;
      EXPECT_EQ(p.high, hi) << from << ".." << to;
    }
  };
  expectPeaksMatchFrames("loading");
  // Edits in place renew only the blocks they touch; undo and redo must too.
  w.select(300, 200);
  w.silence();
  EXPECT_EQ(w.peak(300, 500).low, 0);
  EXPECT_EQ(w.peak(300, 500).high, 0);
  expectPeaksMatchFrames("silence");
  w.select(100, 600);
  w.reverse();
  expectPeaksMatchFrames("reverse");
  w.select(250, 10);
  w.normalize();
  expectPeaksMatchFrames("normalize");
  ASSERT_TRUE(w.undo());
  ASSERT_TRUE(w.undo());
  expectPeaksMatchFrames("two undos");
  ASSERT_TRUE(w.redo());
  expectPeaksMatchFrames("redo");
  ASSERT_TRUE(w.undo());
  ASSERT_TRUE(w.undo());
  EXPECT_EQ(leftOf(w), left);
  expectPeaksMatchFrames("back to the start");
}

// The gain edits against their arithmetic on a sample holding every 16-bit
// value, longer than the blocks an edit writes at a time and of odd length:
// each sample is the old one times its gain, rounded half away from zero and
// held to 16 bits, whether the whole sample or a part of it is edited.
TEST(WaveDataEdits, GainEditsGiveEverySampleItsExactlyRoundedValue) {
  constexpr int64_t kFrames = 70001;
  Frames original;
  for (int64_t i = 0; i < kFrames; ++i) {
    original.push_back(static_cast<int16_t>(i % 65536 - 32768));
    original.push_back(static_cast<int16_t>(32767 - (i * 7) % 65536));
  }
  const auto held16 = [](double v) { return static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L)); };
  // The gain of frame i of n, going from `first` to `last`.
  const auto straight = [](double first, double last) {
    return [first, last](int64_t i, int64_t n) {
      return n > 1 ? (first * double(n - 1 - i) + last * double(i)) / double(n - 1) : last;
    };
  };
  struct Case {
    const char* name;
    int64_t selStart, selLength;  // no selection: the whole sample
    std::function<bool(WaveData&)> edit;
    std::function<double(int64_t i, int64_t n)> gain;
  };
  const Case cases[] = {
      {"fade out whole", 0, 0, [](WaveData& w) { return w.fadeOut(); }, straight(1.0, 0.0)},
      {"fade in whole", 0, 0, [](WaveData& w) { return w.fadeIn(); }, straight(0.0, 1.0)},
      {"fade out part", 12345, 40001, [](WaveData& w) { return w.fadeOut(); }, straight(1.0, 0.0)},
      {"fade in part", 3, 3, [](WaveData& w) { return w.fadeIn(); }, straight(0.0, 1.0)},
      // Both samples of full scale are there: a gain just below 1.
      {"normalize whole", 0, 0, [](WaveData& w) { return w.normalize(); },
       [](int64_t, int64_t) { return 32767.0 / 32768.0; }},
      // Loudest 32767 in frames [1, 4): unchanged.
      {"normalize part", 1, 3, [](WaveData& w) { return w.normalize(); },
       [](int64_t, int64_t) { return 32767.0 / 32767.0; }},
      // Loudest -134 in frames [32768, 32788).
      {"normalize a quiet part", 32768, 20, [](WaveData& w) { return w.normalize(); },
       [](int64_t, int64_t) { return 32767.0 / 134.0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaveData w;
    w.assign(original, 44100);
    w.select(c.selStart, c.selLength);
    ASSERT_TRUE(c.edit(w));
    const int64_t from = c.selLength > 0 ? c.selStart : 0, n = c.selLength > 0 ? c.selLength : kFrames;
    int wrong = 0;
    for (int64_t f = 0; f < kFrames; ++f)
      for (int ch = 0; ch < 2; ++ch) {
        const int16_t in = original[std::size_t(f * 2 + ch)];
        const int16_t expected = f >= from && f < from + n ? held16(in * c.gain(f - from, n)) : in;
        if (w.frames()[std::size_t(f * 2 + ch)] != expected && ++wrong <= 5)
          ADD_FAILURE() << "frame " << f << " channel " << ch << ": " << in << " became "
                        << w.frames()[std::size_t(f * 2 + ch)] << ", not " << expected;
      }
    EXPECT_EQ(wrong, 0);
    ASSERT_TRUE(w.undo());
    EXPECT_EQ(w.frames(), original);
  }
}

// Many edits of the whole sample or most of it, past what the history keeps:
// the frames an edit lets go of are written again by the next one. Whatever
// another holds (as the engine holds what it was handed to play) never
// changes under it, and undo gives back every state the history still keeps,
// exactly, then redo: all of the last 32. Where the disk takes its states
// (`diskTakes`) it holds in memory no more than `memory` bytes (0: its own
// measure) beside the newest.
void repeatWholeEdits(const std::string& historyFolder, std::size_t memory, bool diskTakes) {
  constexpr int kFrames = 3000;
  std::vector<int> left(kFrames);
  for (int i = 0; i < kFrames; ++i) left[std::size_t(i)] = (i * 131) % 4001 - 2000;
  WaveData w;
  w.keepHistoryIn(historyFolder);
  if (memory > 0) w.setHistoryMemory(memory);
  const std::size_t inMemory = memory > 0 && diskTakes ? memory + kFrames * 4 : SIZE_MAX;
  w.assign(stereo(left), 44100);
  // Whole-sample edits, which write new frames, and edits of nearly all of
  // it, which keep what they change for the undo.
  const auto whole = [](bool (WaveData::*edit)()) {
    return [edit](WaveData& d) { return d.select(0, 0), (d.*edit)(); };
  };
  const auto most = [](bool (WaveData::*edit)()) {
    return [edit](WaveData& d) { return d.select(1, d.length() - 2), (d.*edit)(); };
  };
  const std::function<bool(WaveData&)> edits[] = {whole(&WaveData::fadeOut), whole(&WaveData::normalize),
                                                  most(&WaveData::reverse),  whole(&WaveData::fadeIn),
                                                  most(&WaveData::fadeOut),  whole(&WaveData::normalize)};
  std::vector<Frames> states{w.frames()};
  std::vector<std::pair<plat::files::SharedFrames, Frames>> held;  // the frames, as they were handed over
  const auto editAndHold = [&](int k) {
    ASSERT_TRUE(edits[k % 6](w)) << "edit " << k;
    // Written beside the edit; some edits go on before it is done.
    if (k % 3 != 0) w.finishWritingHistory();
    EXPECT_LE(w.historyBytesInMemory(), k % 3 != 0 ? inMemory : SIZE_MAX) << "edit " << k;
    states.push_back(w.frames());
    if (k % 7 == 3) held.emplace_back(w.sharedFrames(), w.frames());
    if (k == 60) held.clear();  // the holder lets go: those frames may be written again
  };
  for (int k = 0; k < 80; ++k) editAndHold(k);
  // Back a few and forward again, then edits that clear the redo, which
  // holds frames another holds too.
  held.emplace_back(w.sharedFrames(), w.frames());
  std::size_t back = 0;
  while (back < 4 && w.undo()) ++back;
  ASSERT_EQ(back, 4u);
  ASSERT_TRUE(w.redo());
  states.resize(states.size() - (back - 1));
  EXPECT_EQ(w.frames(), states.back());
  for (int k = 80; k < 90; ++k) editAndHold(k);
  for (const auto& [frames, asHanded] : held) EXPECT_EQ(*frames, asHanded);
  // The history keeps the last 32 edits.
  std::size_t done = 0;
  for (; w.undo(); ++done) {
    EXPECT_EQ(w.frames(), states[states.size() - 2 - done]) << "undo " << done;
    w.finishWritingHistory();
    EXPECT_LE(w.historyBytesInMemory(), inMemory) << "undo " << done;
  }
  EXPECT_EQ(done, 32u);
  // Redo all the way back.
  std::size_t redone = 0;
  for (; w.redo(); ++redone) {
    EXPECT_EQ(w.frames(), states[states.size() - done + redone]) << "redo " << redone;
    w.finishWritingHistory();
    EXPECT_LE(w.historyBytesInMemory(), inMemory) << "redo " << redone;
  }
  EXPECT_EQ(redone, done);
  for (const auto& [frames, asHanded] : held) EXPECT_EQ(*frames, asHanded);
}

// In memory, and past a memory of its own on disk, as a long sample's
// history; where no folder takes a state it keeps it in memory, past its
// measure, and undo and redo still reach every state exactly.
TEST(WaveDataEdits, RepeatedWholeEditsNeverChangeHeldFramesAndUndoExactly) {
  constexpr std::size_t kSampleBytes = 3000 * 4;
  enum class Disk { Takes, ReadOnly, Full };
  struct Case {
    const char* name;
    std::size_t memory;
    Disk disk;
  };
  const Case cases[] = {
      {"in memory", 0, Disk::Takes},
      {"on disk", 1, Disk::Takes},
      {"partly on disk", kSampleBytes * 5 / 2, Disk::Takes},
      {"folders that refuse", 1, Disk::ReadOnly},
      {"a full disk", kSampleBytes * 5 / 2, Disk::Full},
      {"a disk that fills within an edit", 1, Disk::Full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const std::filesystem::path oldRoot = plat::files::root();
    plat::files::setRoot(dir.path());
    // The history's folder and the temporary one it turns to next.
    const std::filesystem::path folder = dir.path() / "c" / "History",
                                temp = plat::files::toHost(plat::files::tempFolder());
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(temp);
    if (c.disk == Disk::ReadOnly)
      for (const auto& f : {folder, temp})
        std::filesystem::permissions(f, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    std::optional<testsupport::FullDisk> full;
    if (c.disk == Disk::Full) full.emplace(1000);
    repeatWholeEdits("C:\\History\\", c.memory, c.disk == Disk::Takes);
    full.reset();
    EXPECT_TRUE(std::filesystem::is_empty(folder) && std::filesystem::is_empty(temp)) << "nothing left behind";
    plat::files::setRoot(oldRoot);
  }
}

// An edit of a selection (none: the whole sample).
struct SelectedEdit {
  const char* name;
  int64_t selStart, selLength;
  bool (WaveData::*edit)();
};

// Undo back to the first of `states` (the sample before its edits) and redo
// to the last, each state exactly.
void undoAndRedoEvery(WaveData& w, const std::vector<Frames>& states) {
  for (std::size_t back = 1; back < states.size(); ++back) {
    ASSERT_TRUE(w.undo());
    EXPECT_EQ(w.frames(), states[states.size() - 1 - back]) << "undo " << back;
  }
  for (std::size_t again = 1; again < states.size(); ++again) {
    ASSERT_TRUE(w.redo());
    EXPECT_EQ(w.frames(), states[again]) << "redo " << again;
  }
}

// A long sample that someone else holds too (the engine, as it was loaded):
// the first edit makes new frames beside the held ones, and each edit after
// it changes the frames, ours alone now, where they lie, its undo on disk, so
// that the sample never costs a third copy. Undo and redo give back every
// state exactly, and the held frames never change.
TEST(WaveDataEdits, LongEditsBesideHeldFramesChangeTheSampleWhereItLies) {
  constexpr int kFrames = 5000;
  std::vector<int> left(kFrames);
  for (int i = 0; i < kFrames; ++i) left[std::size_t(i)] = (i * 53) % 2001 - 1000;
  const HistoryOnDisk history;
  {
    WaveData w;
    w.keepHistoryIn("C:\\History\\");
    w.setHistoryMemory(1);
    w.assign(stereo(left), 44100);
    const plat::files::SharedFrames held = w.sharedFrames();
    const Frames asHeld = *held;
    const SelectedEdit edits[] = {
        {"fade out of the whole sample", 0, 0, &WaveData::fadeOut},
        {"normalize of the whole sample", 0, 0, &WaveData::normalize},
        {"fade in of the whole sample", 0, 0, &WaveData::fadeIn},
        {"fade out of most of it", 2, kFrames - 4, &WaveData::fadeOut},
        {"silence of most of it", 1, kFrames - 2, &WaveData::silence},
        {"reverse of the whole sample", 0, 0, &WaveData::reverse},
        {"reverse of an odd number of frames", 3, kFrames - 6, &WaveData::reverse},
    };
    std::vector<Frames> states{w.frames()};
    const int16_t* sample = nullptr;
    for (const auto& e : edits) {
      SCOPED_TRACE(e.name);
      w.select(e.selStart, e.selLength);
      ASSERT_TRUE((w.*e.edit)());
      w.finishWritingHistory();
      if (sample != nullptr) {
        EXPECT_EQ(w.frames().data(), sample) << "the frames were copied";
      }
      sample = w.frames().data();
      EXPECT_EQ(w.historyBytesInMemory(), 0u);
      states.push_back(w.frames());
    }
    EXPECT_NE(w.frames().data(), held->data());
    undoAndRedoEvery(w, states);
    EXPECT_EQ(*held, asHeld);
  }
}

// A long sample as it was read, held by no one else (the engine let go of
// it): every edit, the first too, changes the frames read where they lie,
// each undo on disk: never a second copy, nor fresh memory, which the system
// gives an hour of slowly. Undo and redo give every state back exactly, and
// the file read again is the file, not the frames changed where they were read.
TEST(WaveDataEdits, EditsOfALoadedSampleChangeTheFramesReadWhereTheyLie) {
  constexpr int kFrames = 5000;
  testsupport::TempDir dir;
  const std::filesystem::path oldRoot = plat::files::root();
  plat::files::setRoot(dir.path());
  std::filesystem::create_directories(dir.path() / "c" / "History");
  std::filesystem::create_directories(plat::files::toHost(plat::files::tempFolder()));
  ASSERT_TRUE(
      testsupport::wave::writeSine(dir.path() / "c" / "long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, kFrames));
  Frames asRead;
  {
    WaveData w;
    w.keepHistoryIn("C:\\History\\");
    w.setHistoryMemory(1);
    ASSERT_TRUE(w.load("C:\\long.wav"));
    asRead = w.frames();
    std::vector<Frames> states{asRead};
    const int16_t* read = w.frames().data();
    const SelectedEdit edits[] = {
        {"fade out", 0, 0, &WaveData::fadeOut},
        {"normalize", 0, 0, &WaveData::normalize},
        {"fade in", 0, 0, &WaveData::fadeIn},
        {"reverse", 0, 0, &WaveData::reverse},
        {"silence of most of it", 1, kFrames - 2, &WaveData::silence},
    };
    for (const auto& e : edits) {
      SCOPED_TRACE(e.name);
      w.select(e.selStart, e.selLength);
      ASSERT_TRUE((w.*e.edit)());
      w.finishWritingHistory();
      EXPECT_EQ(w.historyBytesInMemory(), 0u);
      EXPECT_EQ(w.frames().data(), read) << "not the frames read";
      states.push_back(w.frames());
    }
    undoAndRedoEvery(w, states);
    WaveData reader;
    ASSERT_TRUE(reader.load("C:\\long.wav"));
    EXPECT_EQ(reader.frames(), asRead);
  }
  {
    // Frames read that another reader holds too (the engine) stay as they were read.
    WaveData w, other;
    w.keepHistoryIn("C:\\History\\");
    w.setHistoryMemory(1);
    ASSERT_TRUE(w.load("C:\\long.wav"));
    ASSERT_TRUE(other.load("C:\\long.wav"));
    ASSERT_EQ(other.frames().data(), w.frames().data());
    ASSERT_TRUE(w.fadeOut());
    EXPECT_NE(w.frames(), asRead);
    EXPECT_EQ(other.frames(), asRead);
  }
  plat::files::setRoot(oldRoot);
}

// The same with the history's own memory, for edits of a part of the sample
// small enough for their undo to stay in memory: the frames read are still
// changed where they lie, never copied whole around a change of a part of
// them, so that the sample does not cost a second copy; each undo and redo
// gives its state back exactly.
TEST(WaveDataEdits, PartEditsOfALoadedSampleTakeNoSecondCopyOfIt) {
  constexpr int kFrames = 5000;
  testsupport::TempDir dir;
  const std::filesystem::path oldRoot = plat::files::root();
  plat::files::setRoot(dir.path());
  std::filesystem::create_directories(dir.path() / "c" / "History");
  ASSERT_TRUE(
      testsupport::wave::writeSine(dir.path() / "c" / "long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, kFrames));
  const SelectedEdit edits[] = {
      {"silence of a part", kFrames / 4, kFrames / 2, &WaveData::silence},
      {"fade out of a part", 100, 1000, &WaveData::fadeOut},
      {"normalize of a part", 10, kFrames - 20, &WaveData::normalize},
      {"reverse of a part", 7, 333, &WaveData::reverse},
      {"cut of a part", kFrames / 3, kFrames / 3, &WaveData::cut},
      {"delete of a part", 5, 50, &WaveData::deleteSelection},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.name);
    WaveData w;
    w.keepHistoryIn("C:\\History\\");
    ASSERT_TRUE(w.load("C:\\long.wav"));
    const Frames asRead = w.frames();
    const int16_t* read = w.frames().data();
    w.select(e.selStart, e.selLength);
    ASSERT_TRUE((w.*e.edit)());
    EXPECT_EQ(w.frames().data(), read) << "the sample was copied";
    EXPECT_NE(w.frames(), asRead);
    undoAndRedoEvery(w, {asRead, w.frames()});
  }
  plat::files::setRoot(oldRoot);
}

// An edit of a long sample asks its caller between its pieces (who shows the
// work and keeps the window answering); a stop there leaves the sample, its
// selection and its undo steps as they were, for an edit of the whole sample
// or of most of it, and the next edit is whole: beside frames someone else
// holds (new frames made), and of frames ours alone (changed where they lie,
// beside their undo on disk; a reverse stopped while its frames trade places
// is put back from there).
TEST(WaveDataEdits, AnEditStoppedByItsCallerChangesNothing) {
  constexpr int kFrames = 800000;  // several pieces
  std::vector<int> left(kFrames);
  for (int i = 0; i < kFrames; ++i) left[std::size_t(i)] = (i * 37) % 3001 - 1500;
  const struct {
    SelectedEdit edit;
    std::size_t stopAt[2];  // the caller's answer that stops it: beside held frames, alone
  } cases[] = {
      {{"fade out of the whole sample", 0, 0, &WaveData::fadeOut}, {2, 2}},
      {{"normalize of the whole sample", 0, 0, &WaveData::normalize}, {2, 2}},
      {{"reverse of most of it", 10, kFrames - 20, &WaveData::reverse}, {2, 2}},
      {{"reverse of most of it, stopped late", 10, kFrames - 20, &WaveData::reverse}, {3, 5}},
  };
  const HistoryOnDisk history;
  std::vector<Frames> madeNew;  // each edit's frames beside held ones: where they lie it makes the same
  for (const bool alone : {false, true}) {
    SCOPED_TRACE(alone ? "alone" : "beside held frames");
    for (std::size_t k = 0; k < std::size(cases); ++k) {
      const auto& [c, stopAt] = cases[k];
      SCOPED_TRACE(c.name);
      WaveData w;
      w.keepHistoryIn("C:\\History\\");
      w.setHistoryMemory(1);
      w.assign(stereo(left), 44100);
      ASSERT_TRUE(w.fadeIn());
      const Frames before = w.frames();
      const plat::files::SharedFrames held = alone ? nullptr : w.sharedFrames();
      w.select(c.selStart, c.selLength);
      std::vector<double> asked;
      const std::size_t stop = stopAt[alone ? 1 : 0];
      w.setProgress([&](double done) {
        asked.push_back(done);
        return asked.size() < stop;
      });
      EXPECT_FALSE((w.*c.edit)());
      ASSERT_EQ(asked.size(), stop);
      EXPECT_TRUE(std::is_sorted(asked.begin(), asked.end()));
      EXPECT_LT(asked.back(), 1.0);
      EXPECT_EQ(w.frames(), before);
      EXPECT_EQ(w.selectionStart(), c.selStart);
      EXPECT_FALSE(w.canRedo());
      w.setProgress({});
      const int16_t* sample = w.frames().data();
      ASSERT_TRUE((w.*c.edit)());
      EXPECT_EQ(w.frames().data() == sample, alone) << "changed where it lies";
      const Frames after = w.frames();
      EXPECT_NE(after, before);
      if (alone) {
        EXPECT_EQ(after, madeNew[k]);
      } else
        madeNew.push_back(after);
      ASSERT_TRUE(w.undo());
      EXPECT_EQ(w.frames(), before);
      ASSERT_TRUE(w.undo());
      EXPECT_EQ(leftOf(w), left);
      ASSERT_TRUE(w.redo());
      ASSERT_TRUE(w.redo());
      EXPECT_EQ(w.frames(), after);
    }
  }
}

// Undo and redo of a long edit whose state waits on disk trade it with the
// frames where they lie, written and read in pieces, the caller asked between
// them how far the step is (who shows the work and keeps the window
// answering): a stop while the frames are written aside changes nothing, and
// a step let go on ends where it should.
TEST(WaveDataEdits, AStepThroughAHistoryOnDiskTellsHowFarItIs) {
  constexpr int kFrames = 800000;  // several pieces
  std::vector<int> left(kFrames);
  for (int i = 0; i < kFrames; ++i) left[std::size_t(i)] = (i * 41) % 3001 - 1500;
  const HistoryOnDisk history;
  {
    WaveData w;
    w.keepHistoryIn("C:\\History\\");
    w.setHistoryMemory(1);
    w.assign(stereo(left), 44100);
    const Frames original = w.frames();
    ASSERT_TRUE(w.fadeOut());
    w.finishWritingHistory();
    const Frames faded = w.frames();
    for (const bool back : {true, false}) {
      SCOPED_TRACE(back ? "undo" : "redo");
      const Frames from = w.frames(), to = back ? original : faded;
      std::vector<double> asked;
      w.setProgress([&](double done) {
        asked.push_back(done);
        return false;
      });
      EXPECT_FALSE(back ? w.undo() : w.redo()) << "a stopped step went on";
      EXPECT_EQ(asked.size(), 1u);
      EXPECT_EQ(w.frames(), from);
      asked.clear();
      w.setProgress([&](double done) {
        asked.push_back(done);
        return true;
      });
      EXPECT_TRUE(back ? w.undo() : w.redo());
      EXPECT_GT(asked.size(), 2u) << "the caller was not told how far the step is";
      EXPECT_TRUE(std::is_sorted(asked.begin(), asked.end()));
      EXPECT_TRUE(asked.empty() || asked.back() < 1.0);
      EXPECT_EQ(w.frames(), to);
      w.setProgress({});
    }
  }
}

// An edit that copies frames of a long sample (to the clipboard, into new
// frames around a change, or into a sample grown past its room) asks its
// caller between its pieces too: in one go, an hour of them held the screen
// for seconds while the system gave their memory. Its copies (what comes in,
// then the sample around it) fill one bar once from empty to full, and a stop
// in any of them leaves the sample, its selection and the clipboard as they
// were; an edit let go on makes the frames and clipboard the same edit makes
// unasked. Beside held frames and of frames ours alone.
TEST(WaveDataEdits, AnEditThatCopiesFramesAsksBetweenItsPieces) {
  constexpr int kFrames = 800000;  // several pieces
  std::vector<int> left(kFrames);
  for (int i = 0; i < kFrames; ++i) left[std::size_t(i)] = (i * 37) % 3001 - 1500;
  const SelectedEdit cases[] = {
      {"copy of most of it", 10, kFrames - 20, &WaveData::copy},
      {"cut of most of it", 10, kFrames - 20, &WaveData::cut},
      {"delete of half of it", 10, kFrames / 2, &WaveData::deleteSelection},
      {"paste over a little of it", 100, 50, &WaveData::paste},
      {"trim to most of it", 10, kFrames - 20, &WaveData::trim},
      {"silence inserted as long as most of it", 10, kFrames - 20, &WaveData::insertSilence},
  };
  for (const bool alone : {false, true}) {
    SCOPED_TRACE(alone ? "alone" : "beside held frames");
    for (const SelectedEdit& c : cases) {
      SCOPED_TRACE(c.name);
      // The same edit unasked, let go on and stopped: a clipboard of most of it first.
      WaveData unasked, letGo, w;
      std::vector<plat::files::SharedFrames> held;
      for (WaveData* d : {&unasked, &letGo, &w}) {
        d->assign(stereo(left), 44100);
        d->select(0, kFrames - 30);
        d->copy();
        d->select(c.selStart, c.selLength);
        if (!alone) held.push_back(d->sharedFrames());
      }
      const Frames before = w.frames(), clipboard = w.clipboard();
      std::vector<double> all;
      letGo.setProgress([&](double done) {
        all.push_back(done);
        return true;
      });
      const bool made = (unasked.*c.edit)();
      EXPECT_EQ((letGo.*c.edit)(), made);
      EXPECT_EQ(letGo.frames(), unasked.frames());
      EXPECT_EQ(letGo.clipboard(), unasked.clipboard());
      ASSERT_GE(all.size(), 2u) << "not asked between its pieces";
      EXPECT_TRUE(std::is_sorted(all.begin(), all.end())) << "the bar filled more than once";
      EXPECT_LE(all.back(), 1.0);
      // Stopped at its second answer, and in its last copy.
      for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "stopped in its last copy" : "stopped at its second answer");
        std::vector<double> asked;
        w.setProgress([&](double done) {
          asked.push_back(done);
          return late ? done < all.back() : asked.size() < 2;
        });
        EXPECT_FALSE((w.*c.edit)());
        if (!late) {
          EXPECT_EQ(asked.size(), 2u);
        }
        EXPECT_EQ(w.frames(), before);
        EXPECT_EQ(w.clipboard(), clipboard);
        EXPECT_EQ(w.selectionStart(), c.selStart);
        EXPECT_EQ(w.selectionEnd(), c.selStart + c.selLength);
        EXPECT_FALSE(w.canUndo());
      }
      w.setProgress([](double) { return true; });
      EXPECT_EQ((w.*c.edit)(), made);
      EXPECT_EQ(w.frames(), unasked.frames());
      EXPECT_EQ(w.clipboard(), unasked.clipboard());
      EXPECT_EQ(w.selectionStart(), unasked.selectionStart());
      EXPECT_EQ(w.selectionEnd(), unasked.selectionEnd());
      if (!w.canUndo()) continue;
      ASSERT_TRUE(w.undo());
      EXPECT_EQ(w.frames(), before);
      ASSERT_TRUE(w.redo());
      EXPECT_EQ(w.frames(), unasked.frames());
    }
  }
}

// The studio's edits one after the other, each followed by each, with undo
// and redo of both. The program's window passes its messages while an edit
// asks between its pieces: a second edit asked for there (Insert, then
// Insert again), a load, a save or new frames are refused, and the first
// edit makes the frames it makes unasked, never reading or writing frames
// the second let go of.
TEST(WaveDataEdits, ChainsOfEditsAndAChangeAskedForWhileAnEditRuns) {
  constexpr int kFrames = 40000;  // a copy of it asks between its pieces
  std::vector<int> left(kFrames);
  for (int i = 0; i < kFrames; ++i) left[std::size_t(i)] = (i * 53) % 2001 - 1000;
  const HistoryOnDisk history;
  ASSERT_TRUE(testsupport::wave::writeSine(history.dir.path() / "c" / "other.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2,
                                           44100, 5000));
  struct Door {
    const char* name;
    std::function<bool(WaveData&)> use;
    bool edit = true;  // one of the studio's edits, followed by each other
  };
  const Door doors[] = {
      {"cut", [](WaveData& w) { return w.cut(); }},
      {"copy", [](WaveData& w) { return w.copy(); }},
      {"paste", [](WaveData& w) { return w.paste(); }},
      {"trim", [](WaveData& w) { return w.trim(); }},
      {"silence", [](WaveData& w) { return w.silence(); }},
      {"insert silence", [](WaveData& w) { return w.insertSilence(); }},
      {"delete", [](WaveData& w) { return w.deleteSelection(); }},
      {"normalize", [](WaveData& w) { return w.normalize(); }},
      {"fade in", [](WaveData& w) { return w.fadeIn(); }},
      {"fade out", [](WaveData& w) { return w.fadeOut(); }},
      {"reverse", [](WaveData& w) { return w.reverse(); }},
      {"undo", [](WaveData& w) { return w.undo(); }},
      {"redo", [](WaveData& w) { return w.redo(); }},
      {"load", [](WaveData& w) { return w.load("C:\\other.wav"); }, false},
      {"save", [](WaveData& w) { return w.save("C:\\saved.wav"); }, false},
      {"new frames",
       [](WaveData& w) {
         w.assign(stereo({1, 2, 3}), 44100);
         return w.length() == 3;
       },
       false},
      {"clear",
       [](WaveData& w) {
         w.clear();
         return w.empty();
       },
       false},
  };
  struct Selection {
    const char* name;
    int64_t start, length;
  };
  // `first` on `sample`, with `then` asked for within it, then after it.
  const auto chain = [](const std::vector<int>& sample, const Selection& sel, const Door& first, const Door& then) {
    SCOPED_TRACE(std::string(first.name) + " then " + then.name + ", " + sel.name + ", " +
                 std::to_string(sample.size()) + " frames");
    // `w` is asked for `then` within `first`; `unasked` is not.
    WaveData unasked, w;
    for (WaveData* d : {&unasked, &w}) {
      d->assign(stereo(sample), 44100);
      d->select(1000, 5000);
      d->copy();
      d->select(0, 2000);
      d->fadeIn();
      d->select(3000, 2000);
      d->fadeOut();
      d->undo();  // a step to undo and one to redo
      d->select(sel.start, sel.length);
    }
    bool asked = false, taken = false;
    w.setProgress([&](double) {
      if (!asked) {
        // As the studio asks for an edit: with its own progress, let go after it.
        asked = true;
        w.setProgress([](double) { return false; });
        taken = then.use(w);
        w.setProgress({});
      }
      return true;
    });
    EXPECT_EQ(first.use(w), first.use(unasked));
    EXPECT_FALSE(taken) << "taken while another edit ran";
    EXPECT_EQ(w.frames(), unasked.frames());
    EXPECT_EQ(w.clipboard(), unasked.clipboard());
    EXPECT_EQ(w.selectionStart(), unasked.selectionStart());
    EXPECT_EQ(w.selectionEnd(), unasked.selectionEnd());
    w.setProgress({});
    if (!then.edit) return;
    EXPECT_EQ(then.use(w), then.use(unasked));
    EXPECT_EQ(w.frames(), unasked.frames());
    for (int n = 0; n < 2; ++n) {
      EXPECT_EQ(w.undo(), unasked.undo());
      EXPECT_EQ(w.frames(), unasked.frames()) << "undo " << n + 1;
    }
    for (int n = 0; n < 2; ++n) {
      EXPECT_EQ(w.redo(), unasked.redo());
      EXPECT_EQ(w.frames(), unasked.frames()) << "redo " << n + 1;
    }
  };
  for (const Selection& sel : {Selection{"a part selected", 4000, 24000}, Selection{"nothing selected", 1000, 0}})
    for (const Door& first : doors)
      for (const Door& then : doors)
        if (first.edit) chain(left, sel, first, then);
  // An edit of the whole sample asks between its pieces only where it is long.
  std::vector<int> longer(270000);
  for (std::size_t i = 0; i < longer.size(); ++i) longer[i] = int(i % 1999) - 999;
  for (const char* first : {"normalize", "fade in", "fade out", "reverse"})
    for (const Door& then : doors)
      if (!then.edit || std::string(then.name) == "insert silence")
        chain(longer, {"nothing selected", 1000, 0},
              *std::find_if(std::begin(doors), std::end(doors),
                            [&](const Door& d) { return d.name == std::string(first); }),
              then);
  EXPECT_FALSE(std::filesystem::exists(history.dir.path() / "c" / "saved.wav")) << "a save taken within an edit";
}

// A long file is read with its caller asked between the blocks, how far the
// read is; a read given up leaves the sample empty and keeps nothing of the
// file for its next reader, who reads it whole.
TEST(WaveDataLoad, ALongReadTellsHowFarItIsAndOneGivenUpLeavesNothing) {
  testsupport::TempDir dir;
  const std::filesystem::path oldRoot = plat::files::root();
  plat::files::setRoot(dir.path());
  constexpr int64_t kFrames = 44100 * 30;
  ASSERT_TRUE(
      testsupport::wave::writeSine(dir.path() / "c" / "long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, kFrames));
  for (const bool givenUp : {true, false}) {
    SCOPED_TRACE(givenUp ? "given up" : "read whole");
    WaveData w;
    std::vector<double> asked;
    w.setProgress([&](double done) {
      asked.push_back(done);
      return !givenUp || asked.size() < 3;
    });
    EXPECT_EQ(w.load("C:\\long.wav"), !givenUp);
    EXPECT_EQ(w.length(), givenUp ? 0 : kFrames);
    ASSERT_GE(asked.size(), givenUp ? 3u : 4u);
    EXPECT_TRUE(std::is_sorted(asked.begin(), asked.end()));
    EXPECT_GT(asked.front(), 0.0);
    EXPECT_LT(asked.back(), 1.0);
  }
  plat::files::setRoot(oldRoot);
}

// A float file is read as floats, not cut to silence as if it were 16-bit;
// what is no number in a damaged one is silence, the rest held to full scale.
TEST(WaveDataLoad, AFloatFileIsReadAsFloatsAndWhatIsNoNumberIsSilent) {
  testsupport::TempDir dir;
  const std::filesystem::path oldRoot = plat::files::root();
  plat::files::setRoot(dir.path());
  ASSERT_TRUE(testsupport::wave::writeDamagedFloats(dir.path() / "c" / "damaged.wav"));
  WaveData w;
  const bool loaded = w.load("C:\\damaged.wav");
  plat::files::setRoot(oldRoot);
  ASSERT_TRUE(loaded);
  const auto damaged = testsupport::wave::damagedSamples();
  ASSERT_EQ(w.frames().size(), damaged.size() * 2) << "mono held as stereo";
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    EXPECT_EQ(w.frames()[i * 2], damaged[i].held16) << damaged[i].stored;
    EXPECT_EQ(w.frames()[i * 2 + 1], damaged[i].held16) << damaged[i].stored;
  }
}

}  // namespace

// A WAV written on a thread of its own is the file writeWave writes, its
// caller asked on its own thread with the same parts on the fake clock (the
// steps of that clock never depend on the disk); a caller that answers no
// stops it, and no file is left.
TEST(WaveDataWrite, AWaveWrittenAsideAsksItsCallerAsWriteWaveDoes) {
  testsupport::TempDir dir;
  const std::filesystem::path oldRoot = plat::files::root();
  plat::files::setRoot(dir.path());
  std::filesystem::create_directories(dir.path() / "c");
  plat::clock::useFakeClock(1000);
  Frames frames(std::size_t(44100) * 2 * 3);
  for (std::size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<int16_t>(i * 7);
  const auto all = std::make_shared<const Frames>(frames);
  std::vector<double> inLine;
  ASSERT_TRUE(plat::waveeditor::writeWave("C:\\inline.wav", *all, 44100, 2, [&](double done) {
    inLine.push_back(done);
    return true;
  }));
  const struct {
    const char* what;
    const char* path;
    std::size_t answerNoAt;  // the question answered no (0: none)
  } cases[] = {{"written whole", "C:\\whole.wav", 0}, {"stopped at its second question", "C:\\stopped.wav", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<double> aside;
    bool onCaller = true;
    const bool written = plat::waveeditor::writeWaveAside(c.path, all, 44100, 2, [&](double done) {
      onCaller = onCaller && std::this_thread::get_id() == caller;
      aside.push_back(done);
      return aside.size() != c.answerNoAt;
    });
    EXPECT_TRUE(onCaller);
    EXPECT_EQ(written, c.answerNoAt == 0);
    if (c.answerNoAt == 0) {
      EXPECT_EQ(aside, inLine);
      std::string a, b;
      ASSERT_TRUE(plat::files::readAll("C:\\inline.wav", a));
      ASSERT_TRUE(plat::files::readAll(c.path, b));
      EXPECT_TRUE(a == b);
    } else {
      EXPECT_EQ(aside.size(), c.answerNoAt);
      EXPECT_FALSE(plat::files::fileExists(c.path));
    }
  }
  plat::clock::useRealClock();
  plat::files::setRoot(oldRoot);
}
