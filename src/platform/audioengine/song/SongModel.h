#pragma once
// The engine's song: tracks and clips, the selection, the clipboard and the
// undo history. Positions and lengths are in beats (four to a bar); tracks
// count from 0. Every change made through the editing members can be undone;
// the history is a list of whole-song snapshots, cheap at the sizes a song has.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat::audioengine {

// What a clip plays: a wave file of its own (blockType -1) or a stretch of a
// sound-library block file with a second stretch that continues it.
struct SoundRef {
  std::string name;  // the sample's display name
  std::string file;  // wave path, or the block file's name
  int32_t isWave = 1;
  int32_t start = 0;
  int32_t len = 0;
  int32_t start2 = 0;
  int32_t len2 = 0;
  int32_t blockType = -1;
  friend bool operator==(const SoundRef&, const SoundRef&) = default;
};

enum class ClipKind : int32_t { Sample = 0, Hyper = 1, Bass = 2, Groove = 3 };

struct Clip {
  int32_t id = 0;
  int32_t track = 0;
  double pos = 0.0;     // beats
  double length = 4.0;  // beats
  SoundRef sound;
  int32_t colour = 0;
  double volume = 1.0;  // 0..1
  double pan = 0.5;     // 0 left .. 1 right
  bool mute = false;
  bool solo = false;
  bool selected = false;
  ClipKind kind = ClipKind::Sample;
  std::vector<int32_t> pattern;  // generator clips: the cell words of their pattern
  double end() const { return pos + length; }
  friend bool operator==(const Clip&, const Clip&) = default;
};

struct Track {
  double volume = 1.0;
  double pan = 0.5;
  double chorus = 0.0;
  double reverb = 0.0;
  double echo = 0.0;
  bool mute = false;
  bool solo = false;
  friend bool operator==(const Track&, const Track&) = default;
};

// Clip ids a stored mix may carry: the ids after them must still count on
// without overflowing, so a mix from elsewhere with a larger id is damaged.
inline constexpr int32_t kMaxClipId = 1 << 30;
// The tempo the engine takes, as a ratio to the base tempo: three octaves of
// speed either way, far past any tempo control's end.
inline constexpr double kMinTempoRatio = 0.125;
inline constexpr double kMaxTempoRatio = 8.0;
// Where a clip may end, in beats: 100,000 bars, days of sound at any tempo.
inline constexpr double kMaxSongBeats = 400000.0;

struct Song {
  std::vector<Track> tracks;
  std::vector<Clip> clips;  // in creation order
  int32_t nextClipId = 1;
  friend bool operator==(const Song&, const Song&) = default;
};

class SongModel {
 public:
  static constexpr int32_t kMinTracks = 16;
  static constexpr int32_t kMaxTracks = 256;
  static constexpr std::size_t kUndoDepth = 64;

  SongModel();

  const Song& song() const { return song_; }
  // Changes with every change of the song (not of the selection), so a copy made from it can tell it is stale.
  uint64_t revision() const { return revision_; }
  // Changes with every change of the song or of the selection: what a view
  // of the clips shows.
  uint64_t shownRevision() const { return revision_ + selectionChanges_; }
  // Replaces the song (a loaded mix); the history is kept as it is.
  void replaceSong(Song song);

  // ---- queries
  int32_t trackCount() const { return static_cast<int32_t>(song_.tracks.size()); }
  const Clip* clip(int32_t id) const;
  // The topmost clip on a track that covers a position, or nullptr.
  const Clip* clipAt(int32_t track, double pos) const;
  // Whether a clip of that length fits on the track at the position without
  // lying over another clip (the clip `except` not counted: the one moved).
  // Clips never lie on one another: only one of them would show.
  bool placeFree(int32_t track, double pos, double length, int32_t except = 0) const;
  // The length in bars: the end of the last clip over 4.
  double lengthInBars() const;
  std::vector<int32_t> selectedIds() const;

  // ---- changes (each one undoable); false when nothing changed
  int32_t addClip(Clip clip);  // the new clip's id, 0 when the track is outside the song
  bool clear();
  // Moves and pastes onto a place a clip lies on already are refused.
  bool moveClip(int32_t id, int32_t track, double pos);
  bool setClipVolume(int32_t id, double volume);
  bool deleteSelected();
  bool cutSelected();
  bool paste(double pos);
  bool replaceSampleName(const std::string& oldName, const std::string& newName);
  bool replaceSamplePath(const std::string& oldPath, const std::string& newPath);
  bool setPathForName(const std::string& name, const std::string& newPath);
  bool deleteSound(const std::string& name);
  bool setTrack(int32_t track, const Track& value);

  // ---- the selection and the clipboard (not undoable)
  void select(int32_t id, bool addToSelection);
  void selectAll(bool on);
  bool copySelected();
  bool clipboardEmpty() const { return clipboard_.empty(); }

  // ---- history
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  bool undo();
  bool redo();
  void clearHistory();

 private:
  void remember();  // snapshot before a change
  void ensureTrack(int32_t track);
  Clip* find(int32_t id);

  Song song_;
  uint64_t revision_ = 0;
  uint64_t selectionChanges_ = 0;
  // The length as of a revision: asked for on every pass of the program's loop.
  mutable uint64_t lengthRevision_ = 0;
  mutable double length_ = -1.0;
  std::vector<Song> undo_;
  std::vector<Song> redo_;
  std::vector<Clip> clipboard_;  // positions relative to the earliest copied clip
};

}  // namespace plat::audioengine
