/*
 * Keeps the engine's one state and moves it through time. advance() hands the clock's time to
 * moveTo(), which splits the step where a count-in ends and passes each part to advanceBy(); that
 * plays the sound out and then moves the song, the preview, the edited sample and the hover tip,
 * raising flags on the way. Around this stand the call log, the memory and file table of the
 * sample list, and short functions through which other code reads or changes the state. A
 * reference taken from state() must not be kept across resetForTests(), which replaces the object.
 */
#include "platform/audioengine/entry/EngineState.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include <sys/mman.h>

#include "platform/audioengine/Facts.h"
#include "platform/audioengine/mixing/EditorEffects.h"
#include "platform/clock/Clock.h"
#include "platform/files/SharedFrames.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"

namespace plat::audioengine {

namespace detail {

namespace {

// Built at the first call. It gives out the pointer itself, not the state, so that resetForTests()
// can put a new one in its place.
std::unique_ptr<State>& holder() {
  static std::unique_ptr<State> s = std::make_unique<State>();
  return s;
}

// Log lines go to the file, to the list in memory, or to both, each switched on its own.
struct LogSink {
  bool recording = false;
  std::vector<std::string> recorded;
  std::FILE* file = nullptr;
  // QUELBO_ENGINE_LOG, read at the first call and again after a reset only:
  // the program calls the engine several times on every pass of its loop.
  bool settingRead = false;

  bool wanted() {
    if (!settingRead) {
      settingRead = true;
      const char* path = std::getenv("QUELBO_ENGINE_LOG");
      // After a reset the file of the earlier setting may still be open. The new one is opened for
      // appending, so lines already there stay; if it can't be opened, file is null and only the
      // list can record.
      if (file != nullptr) std::fclose(file);
      file = path != nullptr && *path != '\0' ? std::fopen(path, "a") : nullptr;
    }
    return file != nullptr || recording;
  }
  void write(const std::string& line) {
    if (file != nullptr) {
      std::fputs(line.c_str(), file);
      std::fputc('\n', file);
      // Flushed line by line, so the file holds the last call even if the program stops abruptly.
      std::fflush(file);
    }
    if (recording) recorded.push_back(line);
  }
};

LogSink& sink() {
  static LogSink s;
  return s;
}

bool pointerOver(uint32_t view) {
  // The window system is asked only once it is known to run.
  if (view == 0 || !plat::gui::running()) return false;
  plat::gui::WindowSystem& ws = plat::gui::ws();
  return ws.windowFromPoint(ws.cursorPos()) == view;
}

// The playback moved into another bar: the event, and the view follows the playhead.
void enterBar(int64_t bar) {
  State& s = state();
  raise(s.flags.newBar);
  // At least one bar counts as visible, even when the view is narrower than a bar.
  const int visibleBars = std::max(1, s.arranger.rect.width() / kBarWidth);
  // The view turns like a page rather than scrolling: with 8 bars visible from bar 0, nothing
  // moves until bar 8, which then becomes the first. A jump back to an earlier bar puts that bar
  // first in the same way.
  if (bar < s.firstBar || bar >= s.firstBar + visibleBars) s.firstBar = static_cast<int32_t>(std::max<int64_t>(0, bar));
  followGeneratorClips(bar);
}

// Moves all that runs by ms milliseconds. now is the time at the end of that stretch and serves
// only the delay of the hover tip.
void advanceBy(int32_t ms, uint32_t now) {
  State& s = state();
  Transport& t = s.transport;
  const double beats = ms * t.beatsPerMs();
  playOut(ms);
  // While the count-in runs only the played time grows; the playhead stays at its beat.
  if (t.countingIn()) {
    t.playSeconds += ms / 1000.0;
  } else if (t.playing) {
    t.pos += beats;
    t.playSeconds += ms / 1000.0;
    // What goes past the loop's end is carried over, so the loop keeps time: with a loop from 4 to
    // 8, a position of 8.5 becomes 4.5. The remainder also covers a step longer than the whole
    // loop.
    if (t.loop && t.loopEnd > t.loopStart && t.pos >= t.loopEnd)
      t.pos = t.loopStart + std::fmod(t.pos - t.loopStart, t.loopEnd - t.loopStart);
    // A bar is four beats. Comparing with the last bar raises the event once for each bar entered,
    // also when the loop jumps back into another one.
    const auto bar = static_cast<int64_t>(std::floor(t.pos / 4.0));
    if (bar != t.lastBar) {
      t.lastBar = bar;
      enterBar(bar);
    }
  }
  if (t.previewing) {
    // Held at the end of the preview, which the next line then takes as the sign to stop.
    t.offlinePos = std::min(t.offlinePos + beats, t.offlineEnd);
    if (t.offlinePos >= t.offlineEnd) t.previewing = false;
  }
  Editor& e = s.editor;
  // Both levels start from 0 on each step, so the meter falls as soon as nothing plays.
  e.levelL = e.levelR = 0.0;
  // Milliseconds since the sample ended, or negative when nothing rings out; it runs until
  // kRingOutFrames have passed at kRate.
  if (e.ringing >= 0.0) {
    e.ringing += ms;
    if (e.ringing > 1000.0 * double(kRingOutFrames) / kRate) e.ringing = -1.0;
  }
  if (e.playing) {
    const auto it = e.buffers.find(e.handle);
    // A buffer that is gone counts as 0 frames, so the test below ends the play at once.
    const double frames = it != e.buffers.end() ? double(it->second.frames) : 0.0;
    // The position in the edited sample: a stretched sample moves through it at its tempo.
    e.streamed += ms * double(e.rate) * e.tempo / 1000.0;
    if (e.streamed >= frames) {
      // A loop carries on from the overshoot. An empty sample can't loop, as a remainder by 0
      // would make the position NaN.
      if (e.loop && frames > 0) {
        e.streamed = std::fmod(e.streamed, frames);
      } else {
        e.playing = false;
        e.ended = true;
        e.ringing = 0.0;
      }
    }
    // The play may just have ended above, and the position would then lie past the last frame.
    if (e.playing && it != e.buffers.end()) {
      const auto f = static_cast<std::size_t>(e.streamed);
      // A lifted volume holds the meter at full scale.
      e.levelL = std::min(100.0, std::fabs(it->second.at(f * 2) / 32768.0) * e.volume * 100.0);
      e.levelR = std::min(100.0, std::fabs(it->second.at(f * 2 + 1) / 32768.0) * e.volume * 100.0);
    }
  }
  ArrangerPointer& p = s.pointer;
  if (p.hoverClip != 0 && !pointerOver(p.hoverWindow)) {
    // The view gets no moves once the pointer has left it: the clip's tip goes here.
    if (p.tipShown) raise(s.flags.quickTip, -1);
    p.hoverClip = 0;
    p.tipShown = false;
  }
  // The tip comes once for each hover, after half a second without a pressed button.
  if (p.hoverClip != 0 && !p.tipShown && !p.pressed && clock::elapsed(p.hoverSince, now) >= 500) {
    p.tipShown = true;
    raise(s.flags.quickTip, 1);
  }
  // The playhead moves on each step of the play, so the view is refreshed even when no new bar
  // began.
  if (t.playing) {
    updateView(ViewKind::Arranger);
    if (s.sceneWord == "3DAnimator") redraw3D();
  }
}

}  // namespace

State& state() { return *holder(); }

std::string LogArg::str() const {
  // An out argument is logged as the bare word, without looking at its buffer. A text goes through
  // in(), so a null pointer is logged as empty.
  switch (kind) {
    case Kind::Whole:
      return std::to_string(whole);
    case Kind::Number:
      return plat::text::numberToText(number);
    case Kind::Text:
      return in(text);
    case Kind::Out:
      break;
  }
  return "out";
}

// Writes the name and its arguments parted by commas, such as name,3,out. The test comes first, so
// a call builds no text when nothing is logged.
void logCall(std::string_view name, std::initializer_list<LogArg> args) {
  if (!sink().wanted()) return;
  std::string line(name);
  for (const LogArg& a : args) {
    line += ',';
    line += a.str();
  }
  sink().write(line);
}

// Null counts as an empty text, so callers may pass on the program's pointers unchecked.
std::string in(const char* text) { return text != nullptr ? plat::text::fromCodePage(text) : std::string(); }

SoundRef soundFrom(const char* name, const char* file, int32_t isWave, int32_t start, int32_t len, int32_t start2,
                   int32_t len2, int32_t blockType) {
  return SoundRef{in(name), in(file), isWave, start, len, start2, len2, blockType};
}

namespace {

// A block after the first comes with its pages: a category of a million
// clips then takes them in a few hundred calls instead of twenty thousand
// faults. The first is small, as most categories are.
constexpr std::size_t kArchiveBlockBytes = std::size_t(512) << 10;
constexpr std::size_t kArchiveFirstBlockBytes = std::size_t(64) << 10;

}  // namespace

ArchiveRoom::Block& ArchiveRoom::newBlock(std::size_t atLeast) {
  const std::size_t unit = blocks_.empty() ? kArchiveFirstBlockBytes : kArchiveBlockBytes;
  // Rounded up to whole units: in a later block 100 KB takes 512 KB, and 600 KB takes 1024 KB. A
  // row larger than a unit therefore still fits in one block.
  const std::size_t bytes = (std::max(atLeast * sizeof(ArchiveClip), unit) + unit - 1) / unit * unit;
  void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (memory == MAP_FAILED) throw std::bad_alloc();
  mapped_ += bytes;
  return blocks_.emplace_back(Block{static_cast<ArchiveClip*>(memory), 0, bytes});
}

// Adds a clip to a row while keeping the row's clips side by side, since a row is only a first
// clip and a count. Filling one row after another is cheap; going back to a row that no longer
// lies at the end moves all its clips, and pointers to them then lead to emptied ones.
void ArchiveRoom::append(ArchiveRow& row, ArchiveClip clip) {
  Block* block = blocks_.empty() ? nullptr : &blocks_.back();
  // A row can grow in place only where its last clip is also the last one used in the newest
  // block. An empty row can begin there too.
  const bool atTheEnd = block != nullptr && (row.empty() || row.end() == block->clips + block->used);
  if (!atTheEnd || block->used == block->capacity()) {
    // A new block for the row, its clips so far moved there; those left
    // behind stay unused until the list is cleared.
    block = &newBlock(row.size() + 1);
    // The clips moved from aren't destroyed here: they still count as used in their old block, so
    // clear() destroys them with the rest.
    for (ArchiveClip& c : row) new (block->clips + block->used++) ArchiveClip(std::move(c));
    // Set only after the loop, which still walks the row at its old place.
    row.first_ = block->clips;
  }
  if (row.empty()) row.first_ = block->clips + block->used;
  // A name within the string's own room takes no more.
  if (const std::string& n = clip.sound.name; n.capacity() > std::string().capacity()) names_ += n.capacity() + 1;
  new (block->clips + block->used++) ArchiveClip(std::move(clip));
  ++row.count_;
}

// Unmapping runs no destructors, so the clips are destroyed by hand first, or the heap memory of
// long names would leak. The rows aren't touched and must not be read afterwards.
void ArchiveRoom::clear() {
  for (Block& b : blocks_) {
    std::destroy_n(b.clips, b.used);
    ::munmap(b.clips, b.bytes);
  }
  blocks_.clear();
  mapped_ = names_ = 0;
}

// Stores the path once in archiveFiles and gives the sound only its number, so the many clips cut
// from one file share one text. Number 0 stands for no file, and the list must already hold that
// entry, as its last element is read below without a test.
ArchiveSound archiveSoundFrom(const char* name, const char* file, int32_t isWave, int32_t start, int32_t len,
                              int32_t start2, int32_t len2, int32_t blockType) {
  State& s = state();
  ArchiveSound sound{
      in(name), 0, start, len, start2, len2, static_cast<int16_t>(isWave), static_cast<int16_t>(blockType)};
  std::string path = in(file);
  if (path.empty()) return sound;
  // The clips of a row mostly name the file the one before named.
  const uint32_t last = static_cast<uint32_t>(s.archiveFiles.size() - 1);
  if (s.archiveFiles[last] == path) {
    sound.file = last;
    return sound;
  }
  // The path is copied as the map's key, so it can still be moved into the list. The new number is
  // the list's size before the push, which keeps each number equal to its place; a path seen
  // before gets its earlier number.
  const auto [at, added] = s.archiveFileIds.try_emplace(path, static_cast<uint32_t>(s.archiveFiles.size()));
  if (added) s.archiveFiles.push_back(std::move(path));
  sound.file = at->second;
  return sound;
}

// Turns the compact form back into a full reference. A number past the end of the list falls back
// to entry 0.
SoundRef soundOf(const ArchiveSound& sound) {
  const State& s = state();
  const std::string& file = sound.file < s.archiveFiles.size() ? s.archiveFiles[sound.file] : s.archiveFiles[0];
  return SoundRef{sound.name, file, sound.isWave, sound.start, sound.len, sound.start2, sound.len2, sound.blockType};
}

// Writes a text into the program's buffer, whose room is the length of the text already in it: one
// filled with 10 spaces takes up to 10 bytes, and an empty one takes none. The buffer must
// therefore come filled and terminated.
void out(char* buffer, std::string_view utf8) {
  if (buffer == nullptr) return;
  const std::size_t capacity = std::strlen(buffer);
  const std::string bytes = plat::text::toCodePage(utf8);
  std::size_t n = std::min(capacity, bytes.size());
  // A text cut to the buffer ends at a whole character, not within one's UTF-8 bytes.
  if (n < bytes.size() && bytes == utf8)
    while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80) --n;
  std::memcpy(buffer, bytes.data(), n);
  buffer[n] = '\0';  // within the buffer: its own terminator stood at `capacity`
}

void moveToNow() { moveTo(clock::now()); }

void moveTo(uint32_t nowMs) {
  State& s = state();
  // The first call only sets the starting point; without it, all the time the clock had counted
  // before would be played at once.
  if (!s.clockStarted) {
    s.clockStarted = true;
    s.lastAdvance = nowMs;
    return;
  }
  int32_t dt = clock::elapsed(s.lastAdvance, nowMs);
  // Time that stands still or runs backwards moves nothing, and the last time is kept.
  if (dt <= 0) return;
  s.lastAdvance = nowMs;
  // The song starts on the millisecond the count-in ends, not at the next tick.
  const Transport& t = s.transport;
  if (t.countingIn()) {
    // Rounded up so that the first part reaches the end of the count-in: with 2.4 ms left, a step
    // of 10 ms runs as 3 ms of count-in and 7 ms of song.
    const auto left = static_cast<int32_t>(std::ceil((t.countInSeconds() - t.playSeconds) * 1000.0));
    if (left > 0 && left < dt) {
      advanceBy(left, nowMs - uint32_t(dt - left));
      dt -= left;
    }
  }
  advanceBy(dt, nowMs);
}

// Starts the 10 ms timer that drives advance(), once only. Without a running window system nothing
// is set, so a later call can still start it.
void ensureTimer() {
  State& s = state();
  if (s.timerId != 0 || !plat::gui::running()) return;
  s.timerId = plat::gui::ws().setTimer(0, 0, 10, [](uint32_t) { advance(clock::now()); });
}

void songChanged() {
  State& s = state();
  s.selectedWaveCursor = 0;
  s.importCursor = 0;
  redrawArranger();
}

// Shows in each generator the pattern of its clip at the start of the bar, with the sound too for
// hyper and bass. A generator without a clip there keeps what it has.
void followGeneratorClips(int64_t bar) {
  State& s = state();
  // A little past the bar line, so that a clip whose start is off by a rounding error, such as
  // 4.0000001 for bar 1, still counts as begun, and one that ends there doesn't.
  const double beat = double(bar) * 4.0 + 0.001;
  struct Kind {
    ClipKind kind;
    FlagWord* flag;
  };
  for (const Kind& k : {Kind{ClipKind::Hyper, s.flags.sceneClipHyper}, Kind{ClipKind::Bass, s.flags.sceneClipBass},
                        Kind{ClipKind::Groove, s.flags.sceneClipGroove}}) {
    // Where clips of one kind overlap, the last in the song's list wins.
    const Clip* found = nullptr;
    for (const Clip& c : s.model.song().clips)
      if (c.kind == k.kind && beat >= c.pos && beat < c.end()) found = &c;
    const int32_t id = found != nullptr ? found->id : 0;
    int32_t& current = s.sceneClip[static_cast<std::size_t>(k.kind)];
    // The pattern is copied only when another clip is reached, so changes made in the generator
    // aren't overwritten at each bar of the same clip. A gap sets the id to 0, and the clip is
    // loaded again when it comes back.
    if (id == current) continue;
    current = id;
    if (found == nullptr) continue;
    Pattern& target = k.kind == ClipKind::Groove  ? s.generators.groove
                      : k.kind == ClipKind::Hyper ? s.generators.hyper.pattern
                                                  : s.generators.bass.pattern;
    // Cells of another size don't fit the generator's grid and are left out.
    if (found->pattern.size() == target.cells.size()) target.cells = found->pattern;
    if (k.kind == ClipKind::Hyper) s.generators.hyper.sound = found->sound;
    if (k.kind == ClipKind::Bass) s.generators.bass.sound = found->sound;
    raise(k.flag);
  }
}

// Gives the new clip's id, 0 where there is no place for it, or kClipGivenUp where the sound's
// load came back with nothing. goOn is handed to the load.
int32_t createClip(Clip clip, const std::function<bool(double)>& goOn) {
  State& s = state();
  if (clip.kind == ClipKind::Sample) {
    // Decoded now, while the user waits for the clip, and kept: the first
    // play pass then finds the sound ready instead of reading the file. The
    // playback keeps its voices meanwhile, as while the song's sounds are read.
    const bool reading = std::exchange(s.readingSongSounds, true);
    const bool read = s.library.load(clip.sound, goOn) != nullptr;
    // The earlier value is put back rather than false, since a read of the song's sounds may
    // already be under way around this one.
    s.readingSongSounds = reading;
    if (!read) return kClipGivenUp;
    // Messages passed between the stretches may have laid a clip there.
    if (!s.model.placeFree(clip.track, clip.pos, clip.length)) return 0;
  }
  const int32_t id = s.model.addClip(std::move(clip));
  if (id != 0) songChanged();
  return id;
}

}  // namespace detail

HeldSounds heldSounds() {
  const SoundLibrary& library = detail::state().library;
  // A sound being read takes its room from the start of the read.
  return {library.soundCount(), library.heldBytes() + plat::files::bytesBeingRead()};
}

void advance(uint32_t nowMs) { detail::moveTo(nowMs); }

// The views and the timer belong to the old state, so they go before it is replaced. The log's
// list of recorded calls and its switch live outside the state and stay as they are.
void resetForTests() {
  detail::sink().settingRead = false;
  detail::destroyViews();
  detail::State& s = detail::state();
  if (s.timerId != 0 && plat::gui::running()) plat::gui::ws().killTimer(0, s.timerId);
  detail::holder() = std::make_unique<detail::State>();
}

bool isRunning() { return detail::state().running; }

bool songPlaying() { return detail::state().transport.playing; }

std::vector<ClipPlace> songClips() {
  std::vector<ClipPlace> out;
  for (const Clip& c : detail::state().model.song().clips) out.push_back({c.track, c.pos, c.length, c.sound.name});
  return out;
}

std::string workPrint(int32_t generator) {
  const detail::State& s = detail::state();
  std::string out;
  // Each number ends with a comma and each list with a semicolon, so neighbours can't run
  // together: 1 and 23 give 1,23,; and differ from 12 and 3.
  const auto cells = [&out](const std::vector<int32_t>& words) {
    for (int32_t w : words) out += std::to_string(w) + ',';
    out += ';';
  };
  if (generator == 0) {
    for (const auto& [key, value] : s.masterFx) out += key + '=' + std::to_string(value) + ';';
    return out;
  }
  const GeneratorSet& g = s.generators;
  cells(generator == 1 ? g.hyper.pattern.cells : generator == 2 ? g.bass.pattern.cells : g.groove.cells);
  for (const Clip& c : s.model.song().clips)
    if (static_cast<int32_t>(c.kind) == generator) {
      // The id goes in front, so the same pattern in another clip gives another text.
      out += std::to_string(c.id) + ':';
      cells(c.pattern);
    }
  return out;
}

std::vector<std::string> selectedArchiveSamples() {
  std::vector<std::string> out;
  for (const detail::ArchiveRow& row : detail::state().archiveRows)
    for (const detail::ArchiveClip& clip : row)
      if (clip.selected) out.push_back(clip.sound.name);
  return out;
}

bool masterEffect(const std::string& key, double& value) {
  const auto& fx = detail::state().masterFx;
  const auto it = fx.find(key);
  if (it == fx.end()) return false;
  value = it->second;
  return true;
}

double masterPitch() { return detail::state().transport.pitch; }

// The volume and the two switches are fields of their own, not entries of params, so they are
// looked for first. A switch reads as 1 or 0.
bool editorEffect(const std::string& key, double& value) {
  const detail::Editor& e = detail::state().editor;
  if (key == "Volume") return value = e.volume, true;
  if (key == "Metronome") return value = e.metronome ? 1.0 : 0.0, true;
  if (key == "TuneA") return value = e.tuneAOn ? 1.0 : 0.0, true;
  const auto it = e.params.find(key);
  if (it == e.params.end()) return false;
  value = it->second;
  return true;
}

int32_t playbackType() { return detail::state().transport.playbackType; }

bool groovePad(int32_t pad, PadLevels& out) {
  const auto& pads = detail::state().generators.pads;
  // The sign is tested before the conversion to an unsigned size; out is left alone for a number
  // outside the pads.
  if (pad < 0 || std::size_t(pad) >= pads.size()) return false;
  const Pad& p = pads[std::size_t(pad)];
  out = {p.fx != 0, p.reverse != 0, p.volume, p.pitch, p.pan};
  return true;
}

int32_t soundingPattern() {
  const detail::Transport& t = detail::state().transport;
  // A pattern looped with the playing song comes before a preview. ClipKind::Sample here means
  // that no generator loops.
  if (t.playing && t.loopingGenerator != ClipKind::Sample) return int32_t(t.loopingGenerator);
  return t.previewing ? int32_t(t.previewed) : 0;
}

bool editorPlaying() { return detail::state().editor.playing; }
bool songLoops() { return detail::state().transport.loop; }
bool editorLoops() { return detail::state().editor.loop; }
bool padsRecorded() { return detail::state().generators.recordPads; }

double trackScale(int32_t track) {
  const auto& scales = detail::state().trackScales;
  const auto it = scales.find(track);
  return it == scales.end() ? 1.0 : it->second;
}

std::array<int32_t, 3> ambientColour() { return detail::state().ambient; }

SampleListMemory sampleListMemory() {
  const detail::State& s = detail::state();
  // A text within the string's own room takes no more.
  const auto beyond = [](const std::string& t) {
    // The 1 is for the terminator, which capacity() leaves out.
    return t.capacity() > std::string().capacity() ? t.capacity() + 1 : 0;
  };
  std::size_t heap = s.archiveRows.capacity() * sizeof(detail::ArchiveRow) + s.archiveRoom.nameBytes() +
                     s.archiveFiles.capacity() * sizeof(std::string) + s.archiveFileIds.bucket_count() * sizeof(void*);
  for (const std::string& file : s.archiveFiles) heap += beyond(file);
  // A node of the map a file: its link, key, number and hash.
  for (const auto& [file, id] : s.archiveFileIds)
    heap += 2 * sizeof(void*) + sizeof(std::pair<const std::string, uint32_t>) + beyond(file);
  return {heap, s.archiveRoom.mappedBytes()};
}

void countHeld(files::HeldFrames& held) {
  const detail::State& s = detail::state();
  s.library.countHeld(held);
  // Both forms are handed over for each buffer: its own samples and the frames it shares.
  for (const auto& [handle, buffer] : s.editor.buffers) {
    held.add(buffer.own);
    held.add(buffer.shared);
  }
  // The vocoder's carrier, shared with the picture of it the studio shows.
  if (s.editor.vocoderCarrier) s.editor.vocoderCarrier->countHeld(held);
}

bool playOutside(std::vector<float> interleavedStereo44k) {
  if (!detail::state().running) return false;
  auto sound = std::make_shared<SoundData>();
  sound->samples = std::move(interleavedStereo44k);
  detail::playOutsideSound(std::move(sound));
  return true;
}

// fill is kept in the stream and not called here, so whatever it refers to has to outlive this
// call. Like playOutside(), it gives false and plays nothing while the engine isn't running.
bool playOutsideStream(int64_t frames, std::function<int64_t(float* block, int64_t count)> fill) {
  if (!detail::state().running) return false;
  auto sound = std::make_shared<SoundData>();
  sound->stream = std::make_shared<SoundStream>(frames, std::move(fill));
  detail::playOutsideSound(std::move(sound));
  return true;
}

void stopOutside() { detail::playOutsideSound(nullptr); }

namespace {
// The one way in for loops and single notes; the samples are moved into a sound of their own, so
// the caller needn't keep them.
bool playSynth(std::vector<float> samples, bool loop) {
  if (!detail::state().running) return false;
  auto sound = std::make_shared<SoundData>();
  sound->samples = std::move(samples);
  detail::playSynthSound(std::move(sound), loop);
  return true;
}
}  // namespace

bool playSynthLoop(std::vector<float> interleavedStereo44k) { return playSynth(std::move(interleavedStereo44k), true); }
bool playSynthNote(std::vector<float> interleavedStereo44k) {
  return playSynth(std::move(interleavedStereo44k), false);
}
double playbackSpeed() { return detail::state().transport.speed(); }

// The loop and the single note are told apart by the flag, so stopping the synth takes a call for
// each.
void stopSynth() {
  detail::playSynthSound(nullptr, true);
  detail::playSynthSound(nullptr, false);
}

// Gives the buffer samples of its own at the first request for writing, so that an edit never
// reaches the frames shared with others. With first 100 and count 50, the 100 values from shared
// index 200 on are copied; the frames after them stay silent. The share is let go only once the
// copy is made.
int16_t* detail::EditBuffer::writable() {
  if (own.empty() && frames > 0) {
    own.assign(std::size_t(frames) * 2, 0);
    for (std::size_t i = 0; shared && i < std::size_t(count) * 2; ++i) own[i] = (*shared)[std::size_t(first) * 2 + i];
    shared.reset();
  }
  return own.data();
}

// The pointer allows writing, so asking for it ends a share and makes the copy; editBufferFrames()
// gives the length without that. The pointer must not be used after the buffer is shared anew.
int16_t* editBuffer(int32_t handle, int32_t* frames) {
  auto& buffers = detail::state().editor.buffers;
  const auto it = buffers.find(handle);
  if (it == buffers.end()) return nullptr;
  if (frames != nullptr) *frames = static_cast<int32_t>(it->second.frames);
  return it->second.writable();
}

int32_t editBufferFrames(int32_t handle) {
  const auto& buffers = detail::state().editor.buffers;
  const auto it = buffers.find(handle);
  return it == buffers.end() ? 0 : static_cast<int32_t>(it->second.frames);
}

// Lets the buffer play count frames of a shared sound from first on, without copying them. All the
// tests come before the first change, so a refused call leaves the buffer as it was. A frame is
// two values, hence the doubling against the size.
bool shareEditBuffer(int32_t handle, files::SharedFrames frames, int64_t first, int32_t count) {
  auto& buffers = detail::state().editor.buffers;
  const auto it = buffers.find(handle);
  if (it == buffers.end() || !frames || first < 0 || count < 0 || count > it->second.frames ||
      (first + count) * 2 > static_cast<int64_t>(frames->size()))
    return false;
  detail::EditBuffer& b = it->second;
  // The buffer's own samples have to go, since writable() copies from the share only while there
  // are none.
  files::letGoAside(std::move(b.own));
  files::letGoAside(std::exchange(b.shared, std::move(frames)));
  b.first = first;
  b.count = count;
  return true;
}

uint32_t arrangerWindow() { return detail::state().arranger.hwnd; }
uint32_t archiveWindow() { return detail::state().archive.hwnd; }
uint32_t animatorWindow() { return detail::state().animator.hwnd; }

// Switching the recording off keeps the lines gathered so far; clearRecordedCalls() drops them.
void recordCalls(bool on) { detail::sink().recording = on; }
std::vector<std::string> recordedCalls() { return detail::sink().recorded; }
void clearRecordedCalls() { detail::sink().recorded.clear(); }

}  // namespace plat::audioengine
