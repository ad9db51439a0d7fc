// Entry points: start and shut-down, refresh and command words, flag-word
// registrations, transport and positions, placement and look of the views.
#include <algorithm>
#include <cmath>

#include "platform/audioengine/entry/EngineState.h"
#include "platform/clock/Clock.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"

namespace plat::audioengine {

using detail::arg;
using detail::argOut;
using detail::logCall;
using detail::raise;
using detail::state;
using detail::ViewKind;

namespace {

// A click's sound, read when it is named: it is short, and a beat must not wait for the disk.
SoundPtr clickSound(const std::string& path) {
  // Null stands for no click: it is the answer for an empty path, an unreadable file and a file
  // without frames alike.
  auto sound = std::make_shared<SoundData>();
  if (path.empty() || !readWave(path, *sound) || sound->frames() == 0) return nullptr;
  return sound;
}
}  // namespace

// ---------------------------------------------------------------- start, shut-down, refresh

int32_t DoAudioProxyInit(char* modulesFolder, char* layoutFile, char* unused, int32_t x, int32_t y, int32_t width,
                         int32_t height, double beatsPerSecond, int32_t a, int32_t b, int32_t c, int32_t d) {
  // Answers 1 when the engine has started. It answers 0 when it is running already, when no layout
  // file is named or when the view would have no area; the state is then unchanged.
  logCall("DoAudioProxyInit", {arg(modulesFolder), arg(layoutFile), arg(unused), arg(x), arg(y), arg(width),
                               arg(height), arg(beatsPerSecond), arg(a), arg(b), arg(c), arg(d)});
  detail::State& s = state();
  const std::string layout = detail::in(layoutFile);
  // The engine reads its layout from a file: a path that ends at a folder names none.
  if (s.running || layout.empty() || layout.back() == '\\' || layout.back() == '/' || width <= 0 || height <= 0)
    return 0;
  s.running = true;
  s.everStarted = true;
  s.modulesFolder = detail::in(modulesFolder);
  s.layoutFile = layout;
  // The caller counts in seconds, the transport in minutes: 2 beats a second are 120 a minute.
  // Zero or less keeps the tempo set before.
  if (beatsPerSecond > 0.0) s.transport.baseBpm = beatsPerSecond * 60.0;
  detail::createView(ViewKind::Arranger, 0, Rect::fromSize(x, y, width, height), false);
  detail::ensureTimer();
  // The clock is brought up to now before the output opens, so that the time before the start is
  // already dealt with when sound is first asked for.
  detail::moveToNow();
  detail::openOutput();
  return 1;
}

int32_t DoAudioProxyCleanUp() {
  logCall("DoAudioProxyCleanUp", {});
  detail::State& s = state();
  // All three players are stopped before the output is closed and the views are destroyed.
  s.transport.playing = false;
  s.transport.previewing = false;
  s.editor.playing = false;
  detail::closeOutput();
  detail::destroyViews();
  if (s.timerId != 0 && plat::gui::running()) plat::gui::ws().killTimer(0, s.timerId);
  // Forgotten even if the windows are gone already and there was no timer left to stop. With
  // running cleared as well, DoAudioProxyInit can start the engine again.
  s.timerId = 0;
  s.running = false;
  return 0;
}

int32_t UpdateDisplayWindows() {
  logCall("UpdateDisplayWindows", {});
  // Moved first, so that the views are drawn for the present position and not for the last one.
  detail::moveToNow();
  detail::redrawAll();
  return 0;
}

// Carries out a command word, compared without regard to case. A word it does not know changes
// nothing and answers 0 like the others.
int32_t SendProxyCommand(char* word, double value) {
  logCall("SendProxyCommand", {arg(word), arg(value)});
  detail::State& s = state();
  const std::string w = detail::in(word);
  auto is = [&](std::string_view name) { return plat::text::equalsNoCase(w, name); };
  detail::moveToNow();
  if (is("UpdateArranger"))
    detail::updateView(detail::ViewKind::Arranger);
  else if (is("Update3D"))
    detail::updateView(detail::ViewKind::Animator);
  else if (is("UpdateSampleWindow"))
    detail::updateView(detail::ViewKind::Archive);
  else if (is("SelectAll")) {
    // Any value but 0 selects all clips, and 0 deselects them.
    s.model.selectAll(value != 0.0);
    detail::redrawArranger();
  } else if (is("ResetMixer")) {
    // Tracks that already have the default settings are passed over, so the model is not told of
    // changes that are none.
    for (int32_t t = 0; t < s.model.trackCount(); ++t)
      if (!(s.model.song().tracks[static_cast<std::size_t>(t)] == Track{})) s.model.setTrack(t, Track{});
  } else if (is("MousePointerWait"))
    s.waitPointer = value != 0.0;
  else if (is("ScrollOnMouseOut"))
    s.scrollOnMouseOut = value != 0.0;
  else if (is("AnimationOn"))
    s.animationOn = true;
  else if (is("AnimationOff"))
    s.animationOn = false;
  else if (is("AnimationStyle"))
    s.animationStyle = static_cast<int32_t>(value);
  return 0;
}

int32_t ShowScene(char* sceneWord) {
  logCall("ShowScene", {arg(sceneWord)});
  state().sceneWord = detail::in(sceneWord);
  detail::redrawAll();
  return 0;
}

int32_t FirstTrackShouldBe(int32_t trackType) {
  logCall("FirstTrackShouldBe", {arg(trackType)});
  state().firstTrackType = trackType;
  return 0;
}

int32_t SetMasterBeatRate(int32_t beatsPerMinute) {
  logCall("SetMasterBeatRate", {arg(beatsPerMinute)});
  // The time passed so far must count at the old tempo, so the engine is moved before the new one
  // is set. SetMasterPitch keeps the same order.
  detail::moveToNow();
  if (beatsPerMinute > 0) state().transport.baseBpm = beatsPerMinute;
  return 0;
}

int32_t SetPathForBlockType(char* folder, int32_t blockType) {
  logCall("SetPathForBlockType", {arg(folder), arg(blockType)});
  state().library.setBlockFolder(blockType, detail::in(folder));
  return 0;
}

// ---------------------------------------------------------------- flag-word registrations

int32_t SetSceneClipFlags(FlagWord* hyper, FlagWord* bass, FlagWord* groove) {
  // Only the pointers are kept, here and in the registrations below. The words belong to the
  // caller and must live until others are registered or the engine raises them no more. These
  // three go up together when the whole song is replaced.
  logCall("SetSceneClipFlags", {argOut(), argOut(), argOut()});
  auto& f = state().flags;
  f.sceneClipHyper = hyper;
  f.sceneClipBass = bass;
  f.sceneClipGroove = groove;
  return 0;
}

int32_t SetDragAndDropFlags(FlagWord* dragStart, FlagWord* drop) {
  logCall("SetDragAndDropFlags", {argOut(), argOut()});
  auto& f = state().flags;
  f.dragStart = dragStart;
  f.drop = drop;
  return 0;
}

int32_t SetContexMenuFlags(FlagWord* clipClicked, FlagWord* archiveMenu) {
  logCall("SetContexMenuFlags", {argOut(), argOut()});
  auto& f = state().flags;
  f.clipClicked = clipClicked;
  f.archiveMenu = archiveMenu;
  return 0;
}

int32_t SetPositionFlags(FlagWord* newBar, FlagWord* newTrack) {
  logCall("SetPositionFlags", {argOut(), argOut()});
  auto& f = state().flags;
  // SeekToBar raises newBar and SeekToTrack raises newTrack; the caller then fetches the values
  // with GetNewPositions.
  f.newBar = newBar;
  f.newTrack = newTrack;
  return 0;
}

int32_t SetScrollFlags(FlagWord* scroll1, FlagWord* scroll2) {
  logCall("SetScrollFlags", {argOut(), argOut()});
  auto& f = state().flags;
  f.scroll1 = scroll1;
  f.scroll2 = scroll2;
  return 0;
}

int32_t SetArchiveMouseFlags(FlagWord* mouse1, FlagWord* mouse2, FlagWord* sample) {
  logCall("SetArchiveMouseFlags", {argOut(), argOut(), argOut()});
  auto& f = state().flags;
  f.archiveMouse1 = mouse1;
  f.archiveMouse2 = mouse2;
  f.archiveSample = sample;
  return 0;
}

int32_t SetArrangerMouseFlags(FlagWord* mouse1, FlagWord* mouse2, FlagWord* mouse3) {
  logCall("SetArrangerMouseFlags", {argOut(), argOut(), argOut()});
  auto& f = state().flags;
  f.arrangerMouse1 = mouse1;
  f.arrangerMouse2 = mouse2;
  f.arrangerMouse3 = mouse3;
  return 0;
}

void SetQuickTippFlag(FlagWord* quickTip) {
  logCall("SetQuickTippFlag", {argOut()});
  state().flags.quickTip = quickTip;
}

// The flag only says that there is a number; NumberToBeShowm hands it out.
void SetShownNumberFlag(FlagWord* shownNumber) {
  logCall("SetShownNumberFlag", {argOut()});
  state().flags.shownNumber = shownNumber;
}

// ---------------------------------------------------------------- transport and positions

int32_t MainPlay(int32_t play) {
  logCall("MainPlay", {arg(play)});
  detail::moveToNow();
  detail::Transport& t = state().transport;
  // Play while already playing starts nothing anew: position, cue and count-in stay as they are.
  if (play != 0 && !t.playing) {
    t.playing = true;
    ++t.cue;
    t.playSeconds = 0.0;
    // The bit of value 4 in the playback type asks for the count-in: type 5 has it, type 3 does
    // not. It is read at the start only, so a later SetPlaybackType does not alter a count-in
    // under way.
    t.countIn = (t.playbackType & 4) != 0;
    // Positions are in beats, four to a bar, and bars count from 0: position 9 lies in bar 2. The
    // generators are set for this bar at once, because with lastBar already there it will not be
    // met as a new one.
    t.lastBar = static_cast<int64_t>(std::floor(t.pos / 4.0));
    detail::followGeneratorClips(t.lastBar);
  } else if (play == 0) {
    t.playing = false;
    // Sample stands for no generator looping, which is how IsMainPlaying reads it.
    t.loopingGenerator = ClipKind::Sample;
  }
  detail::redrawArranger();
  return 0;
}

int32_t IsMainPlaying() {
  logCall("IsMainPlaying", {});
  detail::moveToNow();
  const detail::Transport& t = state().transport;
  // A generator that loops by itself also runs the transport, but it does not count as the song
  // playing.
  return t.playing && t.loopingGenerator == ClipKind::Sample ? 1 : 0;
}

int32_t AudioMainLoop(int32_t use, double startLoop, double endLoop) {
  logCall("AudioMainLoop", {arg(use), arg(startLoop), arg(endLoop)});
  detail::moveToNow();
  detail::Transport& t = state().transport;
  t.loop = use != 0;
  // Switching the loop off leaves its range as it was.
  if (!t.loop) return 0;
  if (startLoop >= 0.0 && endLoop > startLoop) {
    t.loopStart = startLoop;
    t.loopEnd = endLoop;
  } else {
    // The loop markers' own range: the whole song, at least one bar.
    t.loopStart = 0.0;
    // In beats, with the last bar filled up: a song of 2.5 bars loops to 3 * 4 = 12. An empty song
    // gives 4, so the range is never of no length.
    t.loopEnd = std::max(4.0, std::ceil(state().model.lengthInBars()) * 4.0);
  }
  return 0;
}

int32_t GetPlayPos(double* pos) {
  logCall("GetPlayPos", {argOut()});
  detail::moveToNow();
  if (pos != nullptr) *pos = state().transport.pos;
  return 0;
}

int32_t GetOfflinePlayPos(double* pos) {
  logCall("GetOfflinePlayPos", {argOut()});
  detail::moveToNow();
  if (pos != nullptr) *pos = state().transport.offlinePos;
  return 0;
}

double GetMixLength() {
  logCall("GetMixLength", {});
  return state().model.lengthInBars();
}

// Scrolls the arranger only; the playing position is moved by AudioSeekToBar. The bar is rounded,
// so 2.5 shows bar 3 first, and held to 0 to 998.
int32_t SeekToBar(double bar) {
  logCall("SeekToBar", {arg(bar)});
  detail::State& s = state();
  s.firstBar = std::clamp(static_cast<int32_t>(std::lround(bar)), 0, 998);
  raise(s.flags.newBar);
  detail::redrawArranger();
  return 0;
}

int32_t AudioSeekToBar(double bar) {
  logCall("AudioSeekToBar", {arg(bar)});
  detail::moveToNow();
  detail::Transport& t = state().transport;
  // Bars become beats: bar 2.5 is position 10, and lastBar below becomes 2. A negative bar goes to
  // the start.
  t.pos = std::max(0.0, bar) * 4.0;
  ++t.cue;
  t.lastBar = static_cast<int64_t>(std::floor(t.pos / 4.0));
  detail::followGeneratorClips(t.lastBar);
  detail::redrawArranger();
  return 0;
}

int32_t SeekToTrack(int32_t track) {
  logCall("SeekToTrack", {arg(track)});
  detail::State& s = state();
  // A song without tracks leaves 0 as the only choice; the inner max keeps the upper limit from
  // falling below the lower one.
  s.firstTrack = std::clamp(track, 0, std::max(0, s.model.trackCount() - 1));
  raise(s.flags.newTrack);
  detail::redrawArranger();
  return 0;
}

int32_t SetMainMixPos(double pos) {
  logCall("SetMainMixPos", {arg(pos)});
  return 0;
}

int32_t GetNewPositions(int32_t* newBar, int32_t* newTrack) {
  logCall("GetNewPositions", {argOut(), argOut()});
  detail::moveToNow();
  if (newBar != nullptr) *newBar = state().firstBar;
  if (newTrack != nullptr) *newTrack = state().firstTrack;
  return 0;
}

int32_t GetNewScrollPos(int32_t* newX, int32_t* newY) {
  logCall("GetNewScrollPos", {argOut(), argOut()});
  // The scroll position is worked out from the first bar and track shown, so it moves in whole
  // bars and tracks.
  if (newX != nullptr) *newX = state().firstBar * detail::kBarWidth;
  if (newY != nullptr) *newY = state().firstTrack * detail::kTrackHeight;
  return 0;
}

int32_t SetPlaybackType(int32_t playType) {
  logCall("SetPlaybackType", {arg(playType)});
  state().transport.playbackType = playType;
  return 0;
}

int32_t SetMetronomeWave(char* path) {
  logCall("SetMetronomeWave", {arg(path)});
  state().metronomeWave = detail::in(path);
  state().metronomeClick = clickSound(state().metronomeWave);
  return 0;
}

int32_t AudioUseMetronome(int32_t onOff) {
  logCall("AudioUseMetronome", {arg(onOff)});
  state().transport.metronome = onOff != 0;
  return 0;
}

int32_t SetCountInWave(char* path) {
  logCall("SetCountInWave", {arg(path)});
  state().countInWave = detail::in(path);
  state().countInClick = clickSound(state().countInWave);
  return 0;
}

int32_t GetCountInPlayPos(double* countPos) {
  logCall("GetCountInPlayPos", {argOut()});
  detail::moveToNow();
  const detail::Transport& t = state().transport;
  // Seconds since the downbeat; with a count-in the first bar counts in, below 0.
  if (countPos != nullptr) *countPos = t.playing ? t.playSeconds - t.countInSeconds() : 0.0;
  return 0;
}

int32_t NumberToBeShowm(double* number) {
  logCall("NumberToBeShowm", {argOut()});
  if (number != nullptr) *number = state().shownNumber;
  return 0;
}

int32_t SetMasterPitch(double pitch) {
  logCall("SetMasterPitch", {arg(pitch)});
  detail::moveToNow();
  // Zero or less is ignored and keeps the pitch, rather than being raised to the smallest ratio
  // allowed.
  if (pitch > 0.0) state().transport.pitch = std::clamp(pitch, kMinTempoRatio, kMaxTempoRatio);
  return 0;
}

int32_t SetMasterVolume(double volume) {
  logCall("SetMasterVolume", {arg(volume)});
  state().transport.masterVolume = std::clamp(volume, 0.0, 1.0);
  return 0;
}

// Gives the two output levels, not the volume that SetMasterVolume has set.
int32_t GetMasterVolume(double* left, double* right) {
  logCall("GetMasterVolume", {argOut(), argOut()});
  detail::moveToNow();
  if (left != nullptr) *left = state().transport.levelL;
  if (right != nullptr) *right = state().transport.levelR;
  return 0;
}

int32_t GetEditorVolume(double* left, double* right) {
  logCall("GetEditorVolume", {argOut(), argOut()});
  detail::moveToNow();
  if (left != nullptr) *left = state().editor.levelL;
  if (right != nullptr) *right = state().editor.levelR;
  return 0;
}

// ---------------------------------------------------------------- arranger view and look

int32_t MoveArranger(int32_t x, int32_t y, int32_t width, int32_t height) {
  logCall("MoveArranger", {arg(x), arg(y), arg(width), arg(height)});
  detail::moveView(ViewKind::Arranger, Rect::fromSize(x, y, width, height));
  return 0;
}

int32_t SetArrangerParent(int32_t window, int32_t isChild) {
  logCall("SetArrangerParent", {arg(window), arg(isChild)});
  detail::placeView(ViewKind::Arranger, static_cast<uint32_t>(window), isChild != 0);
  return 0;
}

int32_t SetArchiveParent(int32_t window, int32_t isChild) {
  logCall("SetArchiveParent", {arg(window), arg(isChild)});
  detail::placeView(ViewKind::Archive, static_cast<uint32_t>(window), isChild != 0);
  return 0;
}

int32_t SetBackground(char* path, int32_t window, double xRepeat, double yRepeat) {
  logCall("SetBackground", {arg(path), arg(window), arg(xRepeat), arg(yRepeat)});
  // There are two backgrounds, 0 and 1. Other numbers are passed over, and the answer is 0 all the
  // same.
  if (window == 0 || window == 1) state().backgrounds[static_cast<std::size_t>(window)] = detail::in(path);
  return 0;
}

int32_t SetRawClipName(char* path) {
  logCall("SetRawClipName", {arg(path)});
  state().rawClipName = detail::in(path);
  return 0;
}

int32_t SetDisplayYPos(double fraction) {
  logCall("SetDisplayYPos", {arg(fraction)});
  detail::State& s = state();
  // A value that is not finite is skipped, as it cannot be turned into a whole number. With 9
  // tracks, 0.5 gives 0.5 * 8 = 4. Unlike SeekToTrack this raises no flag.
  if (std::isfinite(fraction))
    s.firstTrack = static_cast<int32_t>(std::clamp(fraction, 0.0, 1.0) * std::max(0, s.model.trackCount() - 1));
  detail::redrawArranger();
  return 0;
}

int32_t SetDisplayXPos(double pos) {
  logCall("SetDisplayXPos", {arg(pos)});
  // The fraction is cut off here, where SeekToBar rounds: 3.9 shows bar 3 first.
  if (std::isfinite(pos)) state().firstBar = std::clamp(static_cast<int32_t>(pos), 0, 998);
  detail::redrawArranger();
  return 0;
}

int32_t SetTrackOrderMode(int32_t mode) {
  logCall("SetTrackOrderMode", {arg(mode)});
  state().trackOrderMode = mode;
  return 0;
}

int32_t SetTrackScale(int32_t track, double scale) {
  logCall("SetTrackScale", {arg(track), arg(scale)});
  // Kept under the track's number whether or not the song has such a track, until Clear3D drops
  // them all.
  state().trackScales[track] = scale;
  detail::redraw3D();
  return 0;
}

int32_t SetMatrixDefaultColor(int32_t matrix, int32_t colour) {
  logCall("SetMatrixDefaultColor", {arg(matrix), arg(colour)});
  // The number is used as the index directly, so only the places 1 to 3 can be set from here.
  if (matrix >= 1 && matrix <= 3) state().matrixColours[static_cast<std::size_t>(matrix)] = colour;
  return 0;
}

int32_t GetQuickTippInfo(int32_t* x, int32_t* y, char* text) {
  logCall("GetQuickTippInfo", {argOut(), argOut(), argOut()});
  const detail::ArrangerPointer& p = state().pointer;
  if (x != nullptr) *x = p.tipScreen.x;
  if (y != nullptr) *y = p.tipScreen.y;
  // An empty text means that no tip is shown; the position is given even then.
  detail::out(text, p.tipShown ? p.tipText : std::string());
  return 0;
}

int32_t GetArchiveSampleName(char* name) {
  logCall("GetArchiveSampleName", {argOut()});
  detail::out(name, state().archiveSampleName);
  return 0;
}

int32_t ShowFilterPropertyPage(int32_t window, char* category, char* name) {
  logCall("ShowFilterPropertyPage", {arg(window), arg(category), arg(name)});
  return 0;
}

}  // namespace plat::audioengine
