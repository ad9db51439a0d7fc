/*
 * Holds a song in memory and edits it so that each step can be taken back. An edit first checks
 * that it is allowed and would change something, then calls remember(), then alters the clips or
 * tracks. remember() raises the revision and stores a copy of the whole song, and undo() and
 * redo() pass such copies between two stacks. Selecting bypasses the history and raises a counter
 * of its own, though the selected flags sit in the clips and so travel with the copies.
 */
#include "platform/audioengine/song/SongModel.h"

#include <algorithm>

#include "platform/text/Text.h"

namespace plat::audioengine {

SongModel::SongModel() { song_.tracks.resize(kMinTracks); }

void SongModel::replaceSong(Song song) {
  ++revision_;
  song_ = std::move(song);
  if (song_.tracks.size() < static_cast<std::size_t>(kMinTracks)) song_.tracks.resize(kMinTracks);
  // New ids must lie above those in use. With clips 3 and 7 and a stored counter of 1 the next id
  // becomes 8, while a stored counter of 12 stays.
  int32_t next = 1;
  for (const Clip& c : song_.clips) next = std::max(next, c.id + 1);
  song_.nextClipId = std::max(song_.nextClipId, next);
}

const Clip* SongModel::clip(int32_t id) const {
  for (const Clip& c : song_.clips)
    if (c.id == id) return &c;
  return nullptr;
}

Clip* SongModel::find(int32_t id) {
  for (Clip& c : song_.clips)
    if (c.id == id) return &c;
  return nullptr;
}

const Clip* SongModel::clipAt(int32_t track, double pos) const {
  // Searched from the back, so the later clip in the list wins where two cover the position. The
  // end is exclusive: a clip at 4 with length 4 covers 4 but not 8.
  for (auto it = song_.clips.rbegin(); it != song_.clips.rend(); ++it)
    if (it->track == track && pos >= it->pos && pos < it->end()) return &*it;
  return nullptr;
}

bool SongModel::placeFree(int32_t track, double pos, double length, int32_t except) const {
  // Clips that merely touch do not collide: beside a clip from 0 to 4, a new one at 4 is free
  // because 4 < 4 fails.
  return std::none_of(song_.clips.begin(), song_.clips.end(), [&](const Clip& c) {
    return c.id != except && c.track == track && c.pos < pos + length && pos < c.end();
  });
}

double SongModel::lengthInBars() const {
  // The starting length of -1 forces the first count, when both revisions are still 0. As
  // remember() raises the revision before the edit is made, asking for the length between the two
  // would keep the old length under the new revision.
  if (length_ >= 0.0 && lengthRevision_ == revision_) return length_;
  double end = 0.0;
  for (const Clip& c : song_.clips) end = std::max(end, c.end());
  length_ = end / 4.0;
  lengthRevision_ = revision_;
  return length_;
}

std::vector<int32_t> SongModel::selectedIds() const {
  std::vector<int32_t> ids;
  for (const Clip& c : song_.clips)
    if (c.selected) ids.push_back(c.id);
  return ids;
}

// Call this after the last check that can refuse and before the first change. Called too early, a
// refused edit would leave an empty undo step and lose the redo list. Past 64 copies the oldest is
// dropped.
void SongModel::remember() {
  ++revision_;
  undo_.push_back(song_);
  if (undo_.size() > kUndoDepth) undo_.erase(undo_.begin());
  redo_.clear();
}

void SongModel::ensureTrack(int32_t track) {
  if (track >= trackCount()) song_.tracks.resize(static_cast<std::size_t>(track) + 1);
}

int32_t SongModel::addClip(Clip clip) {
  // The negated comparison also refuses a length that is not a number, which "length <= 0.0" would
  // let through.
  if (clip.track < 0 || clip.track >= kMaxTracks || !(clip.length > 0.0) || clip.pos < 0.0) return 0;
  remember();
  ensureTrack(clip.track);
  clip.id = song_.nextClipId++;
  clip.selected = false;
  song_.clips.push_back(std::move(clip));
  return song_.clips.back().id;
}

bool SongModel::clear() {
  if (song_.clips.empty()) return false;
  remember();
  song_.clips.clear();
  return true;
}

bool SongModel::moveClip(int32_t id, int32_t track, double pos) {
  Clip* c = find(id);
  if (c == nullptr || track < 0 || track >= kMaxTracks || pos < 0.0) return false;
  if (c->track == track && c->pos == pos) return false;
  if (!placeFree(track, pos, c->length, id)) return false;
  remember();
  ensureTrack(track);
  c = find(id);
  c->track = track;
  c->pos = pos;
  return true;
}

bool SongModel::setClipVolume(int32_t id, double volume) {
  Clip* c = find(id);
  // Clamped before the comparison, so asking for 1.5 on a clip already at 1.0 changes nothing and
  // adds no undo step.
  volume = std::clamp(volume, 0.0, 1.0);
  if (c == nullptr || c->volume == volume) return false;
  remember();
  find(id)->volume = volume;
  return true;
}

bool SongModel::deleteSelected() {
  if (selectedIds().empty()) return false;
  remember();
  std::erase_if(song_.clips, [](const Clip& c) { return c.selected; });
  return true;
}

bool SongModel::copySelected() {
  std::vector<Clip> copied;
  double first = 0.0;
  for (const Clip& c : song_.clips)
    if (c.selected) {
      // The first clip found sets the start, since the initial 0.0 would otherwise always be the
      // minimum. Clips at 8 and 12 are kept as 0 and 4, and pasting at 16 puts them at 16 and 20.
      first = copied.empty() ? c.pos : std::min(first, c.pos);
      copied.push_back(c);
    }
  if (copied.empty()) return false;
  for (Clip& c : copied) {
    c.pos -= first;
    c.selected = false;
  }
  clipboard_ = std::move(copied);
  return true;
}

// Copying comes first because deleting removes the selected clips. It makes one undo step, and
// undoing it leaves the clipboard filled.
bool SongModel::cutSelected() { return copySelected() && deleteSelected(); }

bool SongModel::paste(double pos) {
  if (clipboard_.empty() || pos < 0.0) return false;
  // Each clip is tested before anything changes, so a paste happens whole or not at all.
  for (const Clip& c : clipboard_)
    if (!placeFree(c.track, c.pos + pos, c.length)) return false;
  remember();
  for (Clip& c : song_.clips) c.selected = false;
  for (Clip c : clipboard_) {
    c.pos += pos;
    c.id = song_.nextClipId++;
    c.selected = true;  // what was pasted stays selected, ready to move
    ensureTrack(c.track);
    song_.clips.push_back(std::move(c));
  }
  return true;
}

namespace {
template <class Pred, class Change>
bool changeSounds(Song& song, Pred pred, Change change) {
  bool any = false;
  for (Clip& c : song.clips)
    if (pred(c)) {
      change(c);
      any = true;
    }
  return any;
}
}  // namespace

// A sample is known by its exact name: "kick.wav" beside "Kick.wav" is a sound of its own.
bool SongModel::replaceSampleName(const std::string& oldName, const std::string& newName) {
  auto matches = [&](const Clip& c) { return c.sound.name == oldName; };
  if (oldName.empty() || std::none_of(song_.clips.begin(), song_.clips.end(), matches)) return false;
  remember();
  return changeSounds(song_, matches, [&](Clip& c) { c.sound.name = newName; });
}

bool SongModel::replaceSamplePath(const std::string& oldPath, const std::string& newPath) {
  // Paths are compared without regard to case, unlike names, and clips that play a library block
  // are passed over.
  auto matches = [&](const Clip& c) { return c.sound.isWave == 1 && plat::text::equalsNoCase(c.sound.file, oldPath); };
  if (oldPath.empty() || std::none_of(song_.clips.begin(), song_.clips.end(), matches)) return false;
  remember();
  return changeSounds(song_, matches, [&](Clip& c) { c.sound.file = newPath; });
}

bool SongModel::setPathForName(const std::string& name, const std::string& newPath) {
  auto matches = [&](const Clip& c) { return c.sound.name == name; };
  if (name.empty() || std::none_of(song_.clips.begin(), song_.clips.end(), matches)) return false;
  remember();
  return changeSounds(song_, matches, [&](Clip& c) {
    c.sound.file = newPath;
    c.sound.isWave = 1;
    // The clip now plays a whole wave file, so the block type and stretches that located its sound
    // in a library block are reset.
    c.sound.blockType = -1;
    c.sound.start = c.sound.len = c.sound.start2 = c.sound.len2 = 0;
  });
}

bool SongModel::deleteSound(const std::string& name) {
  auto matches = [&](const Clip& c) { return c.sound.name == name; };
  if (name.empty() || std::none_of(song_.clips.begin(), song_.clips.end(), matches)) return false;
  remember();
  std::erase_if(song_.clips, matches);
  return true;
}

bool SongModel::setTrack(int32_t track, const Track& value) {
  if (track < 0 || track >= kMaxTracks) return false;
  // Equal settings count as no change only for a track that exists. Setting a track past the last
  // one grows the song, even with default values.
  if (track < trackCount() && song_.tracks[static_cast<std::size_t>(track)] == value) return false;
  remember();
  ensureTrack(track);
  song_.tracks[static_cast<std::size_t>(track)] = value;
  return true;
}

// Adding toggles the clip, so a second call deselects it. Without adding, an id that matches no
// clip clears the selection.
void SongModel::select(int32_t id, bool addToSelection) {
  for (Clip& c : song_.clips) {
    const bool was = c.selected;
    if (c.id == id)
      c.selected = addToSelection ? !c.selected : true;
    else if (!addToSelection)
      c.selected = false;
    if (c.selected != was) ++selectionChanges_;
  }
}

void SongModel::selectAll(bool on) {
  for (Clip& c : song_.clips) {
    if (c.selected != on) ++selectionChanges_;
    c.selected = on;
  }
}

bool SongModel::undo() {
  if (undo_.empty()) return false;
  // The revision goes up here too, never back, so a copy made from the song before the undo is
  // seen as stale.
  ++revision_;
  redo_.push_back(std::move(song_));
  song_ = std::move(undo_.back());
  undo_.pop_back();
  return true;
}

bool SongModel::redo() {
  if (redo_.empty()) return false;
  ++revision_;
  // No depth check is needed: redo only returns copies that undo took off this stack, and
  // remember() empties the redo list.
  undo_.push_back(std::move(song_));
  song_ = std::move(redo_.back());
  redo_.pop_back();
  return true;
}

void SongModel::clearHistory() {
  undo_.clear();
  redo_.clear();
}

}  // namespace plat::audioengine
