#pragma once
// The simulated engine's inside: one state for the library, shared by the
// entry points, the views and the clock. Not for the program's code.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audioengine/AudioEngine.h"
#include "platform/audioengine/Facts.h"
#include "platform/audioengine/generators/Generators.h"
#include "platform/audioengine/mixing/Mixdown.h"
#include "platform/audioengine/output/Output.h"
#include "platform/audioengine/song/Sound.h"
#include "platform/audioengine/song/SongModel.h"
#include "platform/gfx/Geometry.h"

namespace plat {
class Surface;
}

namespace plat::audioengine::detail {

struct FlagWords {
  FlagWord* sceneClipHyper = nullptr;
  FlagWord* sceneClipBass = nullptr;
  FlagWord* sceneClipGroove = nullptr;
  FlagWord* dragStart = nullptr;
  FlagWord* drop = nullptr;
  FlagWord* clipClicked = nullptr;
  FlagWord* archiveMenu = nullptr;
  FlagWord* newBar = nullptr;
  FlagWord* newTrack = nullptr;
  FlagWord* scroll1 = nullptr;
  FlagWord* scroll2 = nullptr;
  FlagWord* archiveMouse1 = nullptr;
  FlagWord* archiveMouse2 = nullptr;
  FlagWord* archiveSample = nullptr;
  FlagWord* arrangerMouse1 = nullptr;
  FlagWord* arrangerMouse2 = nullptr;
  FlagWord* arrangerMouse3 = nullptr;
  FlagWord* quickTip = nullptr;
  FlagWord* shownNumber = nullptr;
};

// Sets a registered word; a word not registered is ignored.
inline void raise(FlagWord* word, int32_t value = 1) {
  if (word != nullptr) word->store(value);
}

struct Transport {
  bool playing = false;
  double pos = 0.0;  // beats
  double baseBpm = 140.0;
  double pitch = 1.0;
  bool loop = false;
  double loopStart = 0.0;
  double loopEnd = 0.0;
  int32_t playbackType = 1;
  bool metronome = false;
  double playSeconds = 0.0;  // since playback started
  double masterVolume = 1.0;
  double levelL = 0.0, levelR = 0.0;
  ClipKind loopingGenerator = ClipKind::Sample;  // a generator pattern looped with the song
  // Previews of generator patterns, played without the arrangement.
  bool previewing = false;
  ClipKind previewed = ClipKind::Sample;  // whose pattern; Sample for one of no generator's
  double offlinePos = 0.0;
  double offlineEnd = 0.0;
  // The bar under the playhead at the last advance (for the new-bar event).
  int64_t lastBar = 0;
  // Counts the playhead's jumps (play, seek): the output's player follows each one.
  uint64_t cue = 0;

  double framesPerBeat() const { return kRate * 60.0 / (baseBpm * pitch); }
  double beatsPerMs() const { return baseBpm * pitch / 60000.0; }
  // The tempo rule (see Mixdown.h): sounds are made and kept at the base
  // tempo and played at `speed`, the master pitch, as on a turntable.
  double baseFramesPerBeat() const { return kRate * 60.0 / baseBpm; }
  double speed() const { return pitch; }
  // With the count-in bit the first bar after a start only counts in: the
  // song stays where it was started and sounds from the downbeat on.
  // The count-in bit as it was when playback started: a bit set while the
  // song plays waits for the next start.
  bool countIn = false;
  double countInSeconds() const { return countIn ? 4.0 / beatsPerMs() / 1000.0 : 0.0; }
  bool countingIn() const { return playing && playSeconds < countInSeconds(); }
  // The metronome's click on every beat while the song plays.
  bool clicking() const { return (playbackType & 2) != 0 || metronome; }
};

// A sample-list clip's sound, as a SoundRef says it but smaller: a long
// category lists a million of them, nearly all in one library block file,
// which the state keeps once (State::archiveFiles).
struct ArchiveSound {
  std::string name;
  uint32_t file = 0;  // in State::archiveFiles; 0: none
  int32_t start = 0;
  int32_t len = 0;
  int32_t start2 = 0;
  int32_t len2 = 0;
  int16_t isWave = 1;
  int16_t blockType = -1;
};

// Packed: a long category holds a million of them. Whether the clip is an own
// file is its sound's isWave.
struct ArchiveClip {
  ArchiveSound sound;
  float x = 0.0f;    // beats from the row's start
  int16_t bars = 4;  // width in beats, at most a view's width
  int8_t group = 0;  // the pool group, 0 to 32: the clip's colour
  bool selected = false;
  double length = 4.0;
};
static_assert(sizeof(ArchiveClip) <= 72, "the sample list's clips take twice a long category's memory");

// A row of the sample list: its clips side by side in the list's room
// (ArchiveRoom). A long category has many thousand rows of a few clips each;
// a row that kept room of its own for the ten it may get held twice and more
// the clips it got.
class ArchiveRow {
 public:
  ArchiveClip* begin() const { return first_; }
  ArchiveClip* end() const { return first_ + count_; }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  ArchiveClip& operator[](std::size_t i) const { return first_[i]; }
  operator std::span<const ArchiveClip>() const { return {first_, count_}; }
  // Takes out the clips `drop` is true of; the rest keep their order.
  template <class Pred>
  void eraseIf(Pred drop) {
    count_ = static_cast<uint32_t>(std::remove_if(begin(), end(), drop) - first_);
  }

 private:
  friend class ArchiveRoom;
  ArchiveClip* first_ = nullptr;
  uint32_t count_ = 0;
};

// The sample list's clips, in blocks that never move: a row takes its clips
// from the end of the newest block, one after another, so the rows of a
// category lie packed. Cleared whole with the list.
class ArchiveRoom {
 public:
  ArchiveRoom() = default;
  ~ArchiveRoom() { clear(); }
  // Rows point into the blocks: the room stays where it was made.
  ArchiveRoom(const ArchiveRoom&) = delete;
  ArchiveRoom& operator=(const ArchiveRoom&) = delete;

  // `row` gets `clip` after its others (moved to a new block when the
  // newest one has no room left beside them).
  void append(ArchiveRow& row, ArchiveClip clip);
  void clear();
  // The blocks' memory, mapped outside the heap; and what the clips' names
  // too long to lie within them take on the heap.
  std::size_t mappedBytes() const { return mapped_; }
  std::size_t nameBytes() const { return names_; }

 private:
  struct Block {
    ArchiveClip* clips = nullptr;
    std::size_t used = 0;
    std::size_t bytes = 0;
    std::size_t capacity() const { return bytes / sizeof(ArchiveClip); }
  };
  Block& newBlock(std::size_t atLeast);
  std::vector<Block> blocks_;
  std::size_t mapped_ = 0, names_ = 0;
};

struct View {
  uint32_t hwnd = 0;
  uint32_t parent = 0;
  Rect rect;  // in the parent (screen when top-level)
  bool created = false;
  bool drawn = false;
  uint64_t look = 0;  // what the last picture was made of (see Views.cpp)
  int lineX = 0;      // the arranger's playhead column in its last picture
};

struct ArchiveDrag {
  bool pressed = false;
  bool dragging = false;
  int32_t row = -1;
  int32_t index = -1;
  Point pressScreen;
  Point grip;  // the cursor inside the dragged clip's picture
  Rect clipRect;
  Point dropScreen;
};

struct ArrangerPointer {
  bool pressed = false;
  int32_t movingClip = 0;
  double grabBeats = 0.0;
  Point pressClient;
  bool moved = false;
  int32_t hoverClip = 0;
  uint32_t hoverWindow = 0;  // the view the hovered clip lies in
  uint32_t hoverSince = 0;
  bool tipShown = false;
  Point tipScreen;
  std::string tipText;
};

// An editor buffer of `frames` stereo 16-bit frames. The wave editor's own
// frames are shared into it, not copied (`count` of them from its frame
// `first`, silence after them); written through editBuffer it becomes a
// copy of its own.
struct EditBuffer {
  int64_t frames = 0;
  files::SharedFrames shared;
  int64_t first = 0, count = 0;
  std::vector<int16_t> own;
  // Sample i, interleaved left and right.
  int16_t at(std::size_t i) const {
    if (!own.empty()) return own[i];
    return shared && i < std::size_t(count) * 2 ? (*shared)[std::size_t(first) * 2 + i] : int16_t(0);
  }
  int16_t* writable();
};

struct Editor {
  std::map<int32_t, EditBuffer> buffers;  // handle -> its buffer
  int32_t handle = 0;
  int32_t nextHandle = 1;
  int32_t rate = kRate;
  int32_t startPos = 0;
  bool playing = false;
  bool ended = false;
  // Since the play ended on its own (ms): its echo and reverb ring on for up to kRingOutFrames; below 0: not ringing.
  double ringing = -1.0;
  double streamed = 0.0;  // frames
  bool loop = false;
  double volume = 1.0;
  uint64_t plays = 0;  // counts the starts of its playback (and changes of its data)
  double levelL = 0.0, levelR = 0.0;
  std::map<std::string, double> params;  // effect values by name ("EchoTime", "EQ3", ...)
  std::vector<int32_t> harmonizer;
  std::string vocoderSound;
  SoundPtr vocoderCarrier;  // read when it is set: the file may be a temporary one
  std::string tuneAFile;
  SoundPtr tuneA;  // the tuning tone, read when its file is named
  // The Time page's Metro (clicks at the sample's original tempo) and A (the
  // tuning tone): heard while on, never saved with the sample.
  bool metronome = false;
  bool tuneAOn = false;
  double tempo = 1.0;  // the time stretch's tempo factor, taken at each start of playback
};

// The sound output and what it was last handed.
struct Playback {
  std::unique_ptr<Output> output;
  std::shared_ptr<const VoiceList> voices;  // the song at the tempo below
  bool voicesMade = false;                  // false: none made while the song was stopped
  uint64_t songRevision = 0;
  uint64_t libraryGeneration = 0;
  double framesPerBeat = 0.0;
  uint64_t cue = 0;  // the transport's cues and the tempo changes
  uint64_t transportCue = 0;
  MasterFx fx;  // the master effects at the revision below
  uint64_t fxRevision = 0;
  std::shared_ptr<const MixScene> scene;
  uint64_t nextShot = 1;  // one-shot ids
  OneShot preview;        // a generator's bar, while the transport previews
  OneShot previewClicks;  // the metronome's bar beside it
  OneShot editor;         // the editor's buffer, made for the play number below
  uint64_t editorPlay = 0;
  OneShot editorClicks;  // the editor's metronome, a bar at the tempo below, repeating
  double editorClicksFramesPerBeat = 0.0;
  uint64_t editorClicksPlay = 0;  // the editor's play the clicks started with
  OneShot tuningTone;             // repeating while the A is on
  struct Shot {
    OneShot sound;
    int64_t framesLeft = 0;
  };
  std::vector<Shot> shots;  // pads and keys, each played once
  Shot outside;             // a WAV player's sound (playOutside)
  OneShot synthLoop;        // the step synthesizer's loop, repeating
  Shot synthNote;           // its preview note
  // A synthesizer's pattern looped while its generator plays with the song
  // and no clip of the song holds the pattern; nothing while loopKind is Sample.
  OneShot generatorLoop;
  ClipKind loopKind = ClipKind::Sample;
  // The song's play starts the output wrote (takePlayStarts); the last one
  // is still playing while `startOpen`.
  std::vector<PlayStart> starts;
  bool startOpen = false;
  bool startPlaying = false;  // the scene published last played the song
  uint64_t startCue = 0;      // and this was its cue
};

// The arrangement's WAV export while it is done in steps.
struct MixExport {
  Renderer::SongBlocks song;
  std::unique_ptr<WaveBlockWriter> file;
};

struct State {
  bool running = false;
  bool everStarted = false;
  std::string modulesFolder;
  std::string layoutFile;
  SongModel model;
  Transport transport;
  GeneratorSet generators;
  SoundLibrary library;
  Renderer renderer{library, generators};
  // While the song's sounds are read a stretch at a time (ReadSongSounds),
  // the playback keeps the voices it has: it would read them whole.
  bool readingSongSounds = false;
  FlagWords flags;
  std::map<std::string, double> masterFx;  // master effect values by name
  uint64_t masterFxRevision = 1;           // counts the changes of masterFx
  Editor editor;

  // Views and their look.
  View arranger, archive, animator;
  std::string sceneWord = "Main";
  int32_t firstTrackType = 0;
  int32_t firstBar = 0;
  int32_t firstTrack = 0;
  int32_t trackOrderMode = 0;
  std::array<std::string, 2> backgrounds;
  std::string rawClipName, metronomeWave, countInWave;
  SoundPtr metronomeClick, countInClick;  // read when their files are named
  std::array<int32_t, 4> matrixColours{};
  std::array<int32_t, 3> ambient{};
  std::array<int32_t, 3> diffuse{255, 255, 255};  // white light until told otherwise
  std::map<int32_t, double> trackScales;
  int32_t animationStyle = 0;
  bool animationOn = true;
  bool waitPointer = false;
  bool scrollOnMouseOut = false;
  bool fullScreen = false;
  int32_t clickedClip = 0;
  double shownNumber = 0.0;

  // The sample list.
  std::vector<ArchiveRow> archiveRows;
  ArchiveRoom archiveRoom;                               // the rows' clips
  std::vector<std::string> archiveFiles{std::string()};  // the files the list's clips name, "" first
  std::unordered_map<std::string, uint32_t> archiveFileIds;
  int32_t archiveFirstRow = 0;
  std::string archiveSampleName;  // the sample under the mouse
  ArchiveDrag drag;
  ArrangerPointer pointer;
  std::size_t selectedWaveCursor = 0;
  std::vector<std::string> selectedWaves;  // the selection as the first call of a round found it
  std::size_t importCursor = 0;

  std::array<int32_t, 4> sceneClip{};  // the generator clip whose pattern is current, by kind

  uint32_t timerId = 0;
  uint32_t lastAdvance = 0;
  bool clockStarted = false;

  Playback playback;
  std::unique_ptr<MixExport> mixExport;  // begun and not yet ended
};

State& state();

// ---- the call log
// One argument as the call gave it; made into text only when the log is
// kept, since the program calls the engine several times on every pass.
struct LogArg {
  enum class Kind { Whole, Number, Text, Out } kind;
  int32_t whole = 0;
  double number = 0.0;
  const char* text = nullptr;
  std::string str() const;
};
// One line: the entry point's name and its arguments.
void logCall(std::string_view name, std::initializer_list<LogArg> args);
inline LogArg arg(int32_t v) { return {LogArg::Kind::Whole, v}; }
inline LogArg arg(double v) { return {LogArg::Kind::Number, 0, v}; }
// An in-text, as the program's code page gives it.
inline LogArg arg(const char* text) { return {LogArg::Kind::Text, 0, 0.0, text}; }
inline LogArg argOut() { return {LogArg::Kind::Out}; }

// ---- texts between the program's buffers and the engine (UTF-8 inside)
std::string in(const char* text);
// A sound as the entry points pass it: name, file, wave marker, two ranges, block type.
SoundRef soundFrom(const char* name, const char* file, int32_t isWave, int32_t start, int32_t len, int32_t start2,
                   int32_t len2, int32_t blockType);
// The same for a clip of the sample list, its file kept once in the state.
ArchiveSound archiveSoundFrom(const char* name, const char* file, int32_t isWave, int32_t start, int32_t len,
                              int32_t start2, int32_t len2, int32_t blockType);
// The sound a clip of the sample list stands for, as a clip of the song takes it.
SoundRef soundOf(const ArchiveSound& sound);
// Writes a zero-terminated text into a buffer of spaces, no longer than the buffer was.
void out(char* buffer, std::string_view utf8);

// ---- the editor
// The edited sample's original tempo (beats per minute): the one the program
// gave, else the engine's base tempo.
int32_t editorOriginalRate(const State& s);
// The edited sample at 44100 Hz with the editor's effects applied, made
// whole at once; the editor volume only when `withVolume` (playback applies
// it as it plays). Play and save make the same a block at a time.
std::vector<float> editorSoundWithEffects(const Editor& e, bool withVolume, bool ringOut = false);
// The same as the editor's play sounds it (without the volume): the shared
// frames themselves when the effects change nothing, else made a block at a
// time while it plays (repeating while the editor loops).
SoundPtr editorSoundToPlay(const Editor& e, bool ringOut);

// ---- the sound output
// Opens the output (a device where the backend shows a display, the clock otherwise) and closes it.
void openOutput();
void closeOutput();
// Hands the output what should sound now, lets it play `ms` (on the clock), and
// takes the meter levels from what it played.
void playOut(int32_t ms);
// A generator's bar, sounding while the transport previews.
void startPreview(SoundPtr sound);
// The bar a looping generator repeats (nullptr: none); a new bar of the same
// generator goes on where the old one was.
void loopPattern(ClipKind kind, SoundPtr bar);
// A pad or key played once beside everything else.
void playShot(const Renderer::RowVoice& voice);
// A WAV player's sound, replacing the one before; nothing stops it.
void playOutsideSound(SoundPtr sound);
// The step synthesizer's loop (repeating) or note (once); nullptr stops it.
void playSynthSound(SoundPtr sound, bool loop);

// ---- the clock and the views
void moveTo(uint32_t nowMs);  // advance to a clock time
void moveToNow();             // advance to the clock's time
void ensureTimer();
void redrawArranger();
void redrawArchive();
// The sample list changed under a pointer resting on it: its tip follows what lies there now.
void followArchiveHover();
// Row `row` of the sample list was added or took a clip: the list is drawn
// again only if what shows of it changed.
void archiveRowGrew(std::size_t row);
// The lines the name of clip `index` of a row of the sample list takes: one
// where it fits its clip, else two of a smaller face, the second of which may
// run on over the free row to the clip's right (up to the next clip or the
// list's edge, `listWidth`) and is cut only where even that is short.
std::vector<std::string> archiveLabelLines(std::span<const ArchiveClip> row, std::size_t index, int listWidth);
void redraw3D();
// One picture of the 3D view at a song position (beats): the live view and
// the video export draw through it.
void draw3DFrame(plat::Surface& surface, double beat);
void redrawAll();
// Views: windows of the window system while one runs; without one only their
// places are kept.
enum class ViewKind { Arranger, Archive, Animator };
void redrawView(ViewKind kind);
// A view asked to redraw: drawn unless what it shows is unchanged.
void updateView(ViewKind kind);
void createView(ViewKind kind, uint32_t parent, const Rect& rect, bool visible);
void placeView(ViewKind kind, uint32_t parent, bool child);
void moveView(ViewKind kind, const Rect& rect);
View& view(ViewKind kind);
void destroyViews();

// Arranger geometry.
constexpr int kRulerHeight = 18;
constexpr int kTrackHeight = 28;
constexpr int kBarWidth = 48;
constexpr int kArchiveRowHeight = 30;
constexpr int kArchiveBeatWidth = 12;
// The track and the first beat of the bar at a point of the arranger window;
// false above the tracks and off the whole lanes the window shows. Dropped
// and moved clips start there.
bool arrangerCell(Point client, int32_t& track, double& beat);
// The first beat of the bar that holds a beat position (never before the song's start).
double barStartOf(double beat);

// Song changes that the views and the generator scenes follow.
void songChanged();
// The generator patterns of the song's clip at the play position, made current.
void followGeneratorClips(int64_t bar);
// The new clip's id, 0 when it was not added. A sample clip's sound is read
// first, a stretch at a time with `goOn` asked between them as
// SoundLibrary::load asks it: its false gives the clip up (kClipGivenUp).
constexpr int32_t kClipGivenUp = -1;
int32_t createClip(Clip clip, const std::function<bool(double)>& goOn = {});

}  // namespace plat::audioengine::detail
