/*
 * Turns the clicks, cell changes and dropped sounds of a step sequencer scene into engine calls,
 * for the two views instantiated at the end. FirstInit must run before SecondInit, which sets and
 * reads buttons by the indexes FirstInit resolves. TakeCommand passes clicks to the transport
 * methods and TakeEvent passes cells to MatrixEvent; both reach the engine through engine(), which
 * turns a missing or throwing member into 1. matrixPlay and matrixStop carry the play state on to
 * FollowPlayback and EndStoppedPlayheads, and savePath_ carries the proposed path from the name
 * question to its answer.
 */
#include "features/generators/StepSynthScene.h"

#include "control/FeatureEvents.h"
#include "control/NameQuestion.h"
#include "control/LongWork.h"
#include "control/ShownValues.h"
#include "control/StepMatrix.h"
#include "engine/EngineFacts.h"
#include "engine/ProgramServices.h"
#include "engine/qb_AudioProxy.h"
#include "control/ArrangerController.h"
#include "foundation/Guarded.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/files/Files.h"
#include "platform/text/Text.h"
#include "skin/engine/SkinEngineFacade.h"

using plat::text::equalsNoCase;
using plat::text::zeroPadded;

namespace {

constexpr int32_t kGlobalGroup = 2;
constexpr int32_t kSteps = 16;
// Names the last key button and is also the row count handed to the pattern read, so the skin's
// keys and the matrix rows change together.
constexpr int32_t kKeys = 25;

// The matrix element's kinds of change.
enum MatrixChange : int32_t { Note = 0, Connect = 1, Accent = 2, SlideUp = 4, SlideDown = 8 };
// Its cell flags.
constexpr int32_t kNoteBit = 1;
// Tested against the cell's status, not against its kind of change: here 4 is the connect flag,
// while as a MatrixChange 4 is SlideUp.
constexpr int32_t kConnectBit = 4;

}  // namespace

template <class View>
qb_AudioProxy& StepSynthScene<View>::proxy() {
  // Inherited members need this-> throughout, because the base class depends on View and plain
  // lookup does not search it.
  return this->app_.services->proxy;
}

// Params come from the member pointer and Args from the call, so a caller may pass a const string
// or an expression where the types differ slightly. A member taking a non-const reference, such as
// setSound, still needs a named variable.
template <class View>
template <class... Params, class... Args>
int32_t StepSynthScene<View>::engine(int32_t (qb_AudioProxy::*member)(Params...), Args&&... args) {
  // A table entry may be nullptr, as the slides are for a generator without them; the call then
  // counts as failed instead of going through a null pointer.
  if (member == nullptr) return 1;
  qb_AudioProxy& p = proxy();
  try {
    return (p.*member)(std::forward<Args>(args)...);
  } catch (...) {
    return 1;
  }
}

template <class View>
void StepSynthScene<View>::FirstInit() {
  // Only the first and last of the step and key buttons are looked up; inRange takes the indexes
  // between them as the rest, so the skin must number each row without gaps. With the prefix "HG_"
  // the last key is "HG_KEY_25".
  this->resolve({{name("PLAY"), &this->PLAY_I},
                 {name("LOOP"), &LOOP_I},
                 {name("STOP"), &this->STOP_I},
                 {name("METRO"), &this->METRO_I},
                 {name("CLEAR"), &CLEAR_I},
                 {name("01_16TH"), &FIRST_STEP_I},
                 {name(zeroPadded(kSteps, 2) + "_16TH"), &LAST_STEP_I},
                 {name("KEY_01"), &FIRST_KEY_I},
                 {name("KEY_" + zeroPadded(kKeys, 2)), &LAST_KEY_I},
                 {name("BACKGROUND"), &BACKGROUND_I},
                 {name("MATRIX"), &MATRIX_I},
                 {names_.trackElement, &trackIndex()},
                 {name("TAKTLEISTE"), &TAKTLEISTE_I}});
}

template <class View>
void StepSynthScene<View>::SecondInit() {
  MCPersistanceMaster2* store = this->app_.persistenceMaster;
  std::string metro;
  // A missing store or a failed read leaves the string empty, which the next line turns into the
  // metronome being off.
  if (store) guarded([&] { metro = store->GetPersistantValue(names_.metroKey, kGlobalGroup); });
  if (metro.empty()) metro = "passive";
  guarded([&] { skin().SetButtonStateSilent(this->METRO_I, metro, true); });
  // Reads the button back to set isClicky and the playback type, so it has to follow the line that
  // sets the button.
  metroSwitch();

  std::string sound;
  if (store) guarded([&] { sound = store->GetPersistantValue(names_.soundKey, kGlobalGroup); });
  if (sound.empty()) sound = names_.defaultSound;
  guarded([&] { proxy().R_SetMatrixDefaultSound(names_.engineMatrix, sound); });
  readPlayedSounds(this->app_);
  if (auto* arranger = this->app_.features.template published<ArrangerController>()) {
    guarded([&] { skin().SetText(arranger->DISPLAY_NAME_I, plat::text::toUpper(sound), "", ""); });
    guarded([&] { skin().RefreshElement(arranger->DISPLAY_NAME_I); });
  }
  // Kept as stored, while the display element above gets the upper-case form; SampleRenamed later
  // compares this record with the old name, ignoring case.
  this->app_.state.DisplayTexts[static_cast<std::size_t>(names_.displayMode)].NameText = sound;
  guarded([&] { sceneHwnd = skin().GetSceneWindowHwnd(skin().GetSceneIndex(names_.scene)); });
  // The click shown beside the engine's while the scene shows (the engine's
  // one playback type is the scene's then), and Play beside its pattern.
  shownvalues::give(this->app_, this, [this] {
    std::vector<ShownValue> out;
    const std::optional<int32_t> type = enginefacts::playbackType();
    const bool shows = equalsNoCase(this->app_.organizer().actualScene(), names_.scene);
    // The playback type is 3 with the click and 1 without, so bit 2 alone tells them apart: 3 & 2
    // is 2, shown as 1.0, and 1 & 2 is 0.
    if (type && this->METRO_I > 0 && shows)
      out.push_back({name("METRO"), active(this->METRO_I) ? 1.0 : 0.0, (*type & 2) != 0 ? 1.0 : 0.0});
    // Play lit while the scene's pattern loops.
    const auto pattern = enginefacts::plays(names_.engineMatrix == 1 ? enginefacts::Plays::HyperPattern
                                                                     : enginefacts::Plays::BassPattern);
    if (pattern && this->PLAY_I > 0 && shows)
      out.push_back({name("PLAY"), active(this->PLAY_I) ? 1.0 : 0.0, *pattern ? 1.0 : 0.0, true});
    return out;
  });
}

template <class View>
bool StepSynthScene<View>::active(int32_t index) {
  // A state that cannot be read comes back as an empty string and so counts as not active.
  return equalsNoCase(guardedOr(std::string(), [&] { return skin().GetButtonState(index); }), "active");
}

template <class View>
bool StepSynthScene<View>::inRange(int32_t index, int32_t first, int32_t last) const {
  // An element the skin lacks has index -1, so a range with a missing end matches nothing: first
  // -1 fails the first test, and last -1 fails the second.
  return first > 0 && last >= first && index >= first && index <= last;
}

template <class View>
bool StepSynthScene<View>::ownElement(int32_t index) {
  // Without this, an index of -1 would equal the -1 of a button the skin lacks and be claimed as
  // the scene's own.
  if (index <= 0) return false;
  for (int32_t own :
       {this->PLAY_I, LOOP_I, this->STOP_I, this->METRO_I, CLEAR_I, BACKGROUND_I, MATRIX_I, trackIndex(), TAKTLEISTE_I})
    if (own == index) return true;
  return inRange(index, FIRST_STEP_I, LAST_STEP_I) || inRange(index, FIRST_KEY_I, LAST_KEY_I);
}

template <class View>
int32_t StepSynthScene<View>::TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string&,
                                          int32_t elementIndex, const std::string&) {
  if (equalsNoCase(befehl, "KontextMenu")) {
    // Sent before the menu's work, which may stop playback and ask for a name. The command then
    // returns 0 and touches none of the element branches below.
    guarded([&] { proxy().R_SendProxyCommand("UpdateArranger", 0); });
    OrganizeContextMenu(befehlValue);
    return 0;
  }
  UB_ToolBox& tools = this->app_.services->foundation.toolBox;
  const auto is = [&](int32_t index) { return index > 0 && index == elementIndex; };
  // Chooses the clicks that show the wait cursor; the arrow comes back further down for any of the
  // scene's own elements, these included.
  const bool waits = is(this->PLAY_I) || is(LOOP_I) || is(this->STOP_I) || (is(CLEAR_I) && names_.clearWaits);
  if (waits) guarded([&] { tools.ZeigeUhr(); });
  if (is(this->PLAY_I)) {
    play();
  } else if (is(LOOP_I)) {
    loopSwitch();
  } else if (is(this->STOP_I)) {
    stop();
  } else if (is(this->METRO_I)) {
    metroSwitch();
  } else if (is(CLEAR_I)) {
    engine(names_.clear);
    // The engine's pattern is cleared first, then the matrix element on the screen, which would
    // otherwise keep showing the old notes.
    guarded([&] { skin().UniversalBefehl("UB_ResetDrumMatrix", {skin::Variant(MATRIX_I)}); });
  } else if (inRange(elementIndex, FIRST_KEY_I, LAST_KEY_I)) {
    HighlightKey(elementIndex);
    // The engine counts keys from 0: with FIRST_KEY_I at 40, a click on element 52 plays key 12.
    engine(names_.playKey, elementIndex - FIRST_KEY_I);
  }
  const int32_t result = ownElement(elementIndex) ? 1 : 0;
  if (result == 1) guarded([&] { tools.ZeigeZeiger(); });
  return result;
}

template <class View>
void StepSynthScene<View>::metroSwitch() {
  // The button is the source and isClicky follows it; ShowEnginePattern later sets the playback
  // type again from isClicky without asking the button.
  this->isClicky = active(this->METRO_I);
  guarded([&] { proxy().R_SetPlaybackType(this->isClicky ? 3 : 1); });
}

template <class View>
void StepSynthScene<View>::stop() {
  // Tests matrixPlay, not the button, so a Stop with no pattern playing leaves the engine and the
  // arranger alone.
  if (!this->matrixPlay) return;
  stopSequence();
  guarded([&] { skin().SetButtonStateSilent(this->PLAY_I, "passive", true); });
}

template <class View>
void StepSynthScene<View>::stopPushed() {
  UB_ToolBox& tools = this->app_.services->foundation.toolBox;
  guarded([&] { skin().ShowButtonPushed(this->STOP_I); });
  guarded([&] { tools.ZeigeUhr(); });
  stop();
  guarded([&] { tools.ZeigeZeiger(); });
}

template <class View>
void StepSynthScene<View>::LeaveScene(bool) {
  // The lit button decides whether the Stop button is shown pushed; stop() itself still acts only
  // if matrixPlay is set.
  if (this->STOP_I > 0 && active(this->PLAY_I)) guarded([&] { stopPushed(); });
  if (this->isClicky) metroOff();
}

template <class View>
void StepSynthScene<View>::metroOff() {
  if (this->METRO_I <= 0) return;
  guarded([&] { skin().SetButtonStateSilent(this->METRO_I, "passive", true); });
  this->isClicky = false;
  guarded([&] { proxy().R_SetPlaybackType(1); });
  guarded([&] { this->app_.services->foundation.toolBox.ZeigeZeiger(); });
}

template <class View>
void StepSynthScene<View>::stopSequence() {
  // matrixPlay ends the following of this pattern, and matrixStop stays set as the request to
  // clear the playheads, which EndStoppedPlayheads handles later.
  this->matrixPlay = false;
  matrixStop = true;
  engine(names_.play, 0);
  auto* arranger = this->app_.features.template published<ArrangerController>();
  // The arranger's Play goes off together with the pattern, but only if it is lit; otherwise its
  // isPlaying is left as it is.
  if (!arranger || !active(arranger->PLAY_I)) return;
  guarded([&] { skin().SetButtonStateSilent(arranger->PLAY_I, "passive", false); });
  arranger->isPlaying = false;
}

template <class View>
void StepSynthScene<View>::play() {
  // The button's state is read after the click: no longer active means the click switched Play
  // off, so this is a stop.
  if (!active(this->PLAY_I)) {
    stopSequence();
    return;
  }
  this->matrixPlay = true;
  if (isLoopy) {
    // The playhead counts from where the song stands now, as the groove's does.
    double pos = 0;
    // Read before the loop is started. If the read fails, pos stays 0 and the arranger's playStart
    // becomes 0.
    guarded([&] { proxy().R_GetPlayPos(pos); });
    if (auto* arranger = this->app_.features.template published<ArrangerController>()) arranger->playStart = pos;
    engine(names_.play, 1);
  } else {
    engine(names_.preview);
    // The preview has its own clock, the offline position, kept in this scene's playStart and
    // handed to stepmatrix::follow; the looped play uses the arranger's playStart instead.
    guarded([&] { proxy().R_GetOfflinePlayPos(playStart); });
  }
}

template <class View>
void StepSynthScene<View>::loopSwitch() {
  if (active(LOOP_I)) {
    isLoopy = true;  // a preview that runs goes on
    return;
  }
  isLoopy = false;
  // Switching Loop off stops the pattern at once, whereas switching it on only sets the flag that
  // the next Play reads.
  stopSequence();
  guarded([&] { skin().SetButtonStateSilent(this->PLAY_I, "passive", true); });
}

template <class View>
void StepSynthScene<View>::HighlightKey(int32_t elementIndex) {
  // The test on FIRST_KEY_I keeps a skin without the first key from running the loop from index -1
  // or 0 over elements that are not keys.
  for (int32_t i = FIRST_KEY_I; i <= LAST_KEY_I && FIRST_KEY_I > 0; ++i)
    guarded([&] { skin().SetButtonStateSilent(i, "passive", false); });
  // Lit after the loop has put out the whole row, since the row includes this key.
  guarded([&] { skin().SetButtonStateSilent(elementIndex, "active", false); });
}

template <class View>
int32_t StepSynthScene<View>::TakeEvent(const std::string& eventName, const std::string& elementName,
                                        int32_t elementIndex, const skin::VariantList& values) {
  namespace e = featureevents;
  if (!e::is(eventName, e::kMatrix)) return 0;
  const e::Cell c = e::matrixCell(values);
  MatrixEvent(elementName, elementIndex, c.x, c.y, c.state, c.kind);
  // A matrix event counts as taken even if its kind of change matches no case in MatrixEvent.
  return 1;
}

template <class View>
int32_t StepSynthScene<View>::MatrixEvent(const std::string&, int32_t, int32_t x, int32_t y, int32_t status,
                                          int32_t mode) {
  // The matrix counts rows and columns from 1 and the engine from 0: the cell x 5, y 3 is step 4
  // of key 2.
  const int32_t key = y - 1;
  const int32_t step = x - 1;
  switch (mode) {
    case Note:
      engine(names_.keyToggle, key, step, status & kNoteBit);
      break;
    case Connect:
      // Passes the masked bit itself, so the engine gets 4 or 0 here, against 1 or 0 for a note. A
      // status of 5 gives 1 as the note and 4 as the connection.
      engine(names_.keyConnect, key, step, status & kConnectBit);
      break;
    case Accent:
      engine(names_.accentToggle, key, step);
      break;
    case SlideUp:
      // Like the accent, a slide passes only the cell and no state. Where the table has no slide
      // member, engine() returns 1, which is ignored, and nothing changes.
      engine(names_.slideUpToggle, key, step);
      break;
    case SlideDown:
      engine(names_.slideDownToggle, key, step);
      break;
    default:
      break;
  }
  return 0;
}

template <class View>
void StepSynthScene<View>::OrganizeContextMenu(const std::string& key) {
  // Whatever the menu key, the pattern and then the arranger are stopped first, so a saving never
  // starts while either is flagged as playing.
  if (this->matrixPlay) stopPushed();
  if (auto* arranger = this->app_.features.template published<ArrangerController>(); arranger && arranger->isPlaying)
    arranger->stopPushed();
  if (equalsNoCase(key, "K_SAVE")) guarded([&] { AskClipName(); });
  if (this->app_.state.QuicktipsOn) guarded([&] { skin().UniversalBefehl("UB_QuickTipsOn", {}); });
  guarded([&] { skin().UniversalBefehl("UB_UnLockSurface", {}); });
  guarded([&] { skin().UniversalBefehl("UB_SetFocus", {}); });
  guarded([&] { this->app_.services->foundation.toolBox.ZeigeZeiger(); });
}

template <class View>
void StepSynthScene<View>::AskClipName() {
  FoundationContext& f = this->app_.services->foundation;
  std::string label;
  const std::string mixName = this->app_.state.CurrentMixName.empty() ? "Start" : this->app_.state.CurrentMixName;
  // Kept in the member because the answer arrives through a callback, which builds the final path
  // from this one and the typed name.
  savePath_ = f.toolBox.SearchSavePath(mixName, names_.saveKind, label, "");
  auto& message = this->app_.features.template view<skin::scenes::MessageController>();
  const AppState& s = this->app_.state;
  message.Ask(sampleNameQuestion(s, f.toolBox2.FindFile(savePath_), savePath_,
                                 [this](const std::string& typed) { this->DLT001_SampleName_Answer(1, typed); }));
}

template <class View>
void StepSynthScene<View>::DLT001_SampleName_Answer(int32_t button, const std::string& typedName) {
  // An empty savePath_ means no path was proposed, so there is nothing to build a file name from.
  if (button != 1 || savePath_.empty()) return;
  FoundationContext& f = this->app_.services->foundation;
  // A name no file can have is asked for again with the reason, the typed
  // name standing to be mended: nothing is exported under it.
  const UB_ToolBox::TypedSaveName name = f.toolBox.SaveNameFor(savePath_, typedName);
  if (!name.trouble.empty()) {
    guarded([&] {
      this->app_.features.template view<skin::scenes::MessageController>().AskNameAgain(name.trouble, typedName);
    });
    return;
  }
  const std::string& target = name.path;
  // 0 means written; engine() also gives 1 for an export that threw, so that case is told as a
  // failed write too.
  const int32_t failed = engine(names_.exportClip, target);
  // Only a wave the engine wrote becomes a sample: nothing is registered, or
  // waited for, when the export failed or the engine was not there to write it.
  if (failed != 0 || !guardedOr(false, [&] { return f.toolBox2.CheckFile(target); })) {
    if (failed != 0) guarded([&] { f.toolBox.FileMessage("M_WRITE_FAILED", target); });
    return;
  }
  guarded([&] { this->app_.features.template view<skin::scenes::SamplePoolController>().AddSample(target); });
}

template <class View>
bool StepSynthScene<View>::TakeKey(int16_t keyCode, int16_t shift, bool down) {
  // Only the key going down counts, and the modifier must be exactly 2, so Ctrl together with
  // another modifier is not taken.
  if (!down || shift != 2 || keyCode != 'S') return false;
  guarded([&] { OrganizeContextMenu("K_SAVE"); });
  return true;
}

template <class View>
DropAnswer StepSynthScene<View>::TakeSoundDrop(const SoundDrop& drop) {
  // The engine member takes a non-const string reference, so it gets a copy; the display lines
  // below use the untouched drop.name.
  std::string sound = drop.name;
  engine(names_.setSound, sound);
  readPlayedSounds(this->app_);
  // The scene's "Sample" display names the sound it now plays.
  if (auto* arranger = this->app_.features.template published<ArrangerController>()) {
    guarded([&] { skin().SetText(arranger->DISPLAY_NAME_I, plat::text::toUpper(drop.name), "", ""); });
    guarded([&] { skin().RefreshElement(arranger->DISPLAY_NAME_I); });
  }
  this->app_.state.DisplayTexts[static_cast<std::size_t>(names_.displayMode)].NameText = drop.name;
  return DropAnswer::Taken;
}

template <class View>
void StepSynthScene<View>::SampleRenamed(const std::string& oldName, const std::string& newName) {
  MCPersistanceMaster2* store = this->app_.persistenceMaster;
  std::string sound;
  if (store) guarded([&] { sound = store->GetPersistantValue(names_.soundKey, kGlobalGroup); });
  // Only the stored setting decides whether the renamed sample is this generator's sound; a rename
  // of any other sample ends here.
  if (sound.empty() || !equalsNoCase(sound, oldName)) return;
  // A sound gone from the pool gives way to the generator's default, as at a first start.
  const std::string given = newName.empty() ? std::string(names_.defaultSound) : newName;
  // Given as a drop gives it (the setting written with it), without marking
  // the bar the song stands at as one that changed the sound.
  auto& perBar = proxy().appState().GeneratorBarSamples[static_cast<std::size_t>(names_.engineMatrix - 1)];
  const int32_t bar = proxy().appState().CurrentBar;
  // Bar 0 is not put back: its slot is the one showSound falls back on when a bar's sample has no
  // display name.
  const bool inTable = bar > 0 && bar < static_cast<int32_t>(perBar.size());
  // Copied before the engine call, because perBar is a reference and would show whatever the call
  // wrote.
  const int32_t barHad = inTable ? perBar[static_cast<std::size_t>(bar)] : 0;
  std::string name = given;
  engine(names_.setSound, name);
  if (inTable) perBar[static_cast<std::size_t>(bar)] = barHad;
  readPlayedSounds(this->app_);
  std::string& shown = this->app_.state.DisplayTexts[static_cast<std::size_t>(names_.displayMode)].NameText;
  // The display may be naming another bar's sound, so it changes only if it still shows the old
  // name.
  if (equalsNoCase(shown, oldName)) shown = given;
}

// ---------------------------------------------------------------- the matrix kept in step with the engine

template <class View>
void StepSynthScene<View>::ShowEnginePattern(bool reportedOnly) {
  auto& report = proxy().appState().Flags.*names_.patternReport;
  // With reportedOnly the call costs just this look at the word until the engine sets it to 1;
  // without it the pattern is read regardless.
  if (reportedOnly && EngineFlagWords::peek(report) != 1) return;
  stepmatrix::read(this->app_, names_.readPattern, this->app_.state.*names_.patternCopy, kKeys, MATRIX_I);
  // A reported change ends here, so the playback type is set again only on a full show.
  if (reportedOnly) {
    showSound();
    report.store(0);
    return;
  }
  // The three pattern scenes share the engine's one playback type: the scene
  // shown plays with the metronome its Click shows, whichever set it last.
  guarded([&] { proxy().R_SetPlaybackType(this->isClicky ? 3 : 1); });
}

template <class View>
void StepSynthScene<View>::showSound() {
  ProxyAppState& engineState = proxy().appState();
  DisplayTextRecord& record = this->app_.state.DisplayTexts[static_cast<std::size_t>(names_.displayMode)];
  guarded([&] {
    const int32_t bar = engineState.CurrentBar;
    // This return, like the one below, leaves only the guarded lambda: the record keeps its name
    // and the display is still refreshed with it.
    if (bar < 0 || bar > 1000) return;
    const auto& perBar = engineState.GeneratorBarSamples[static_cast<std::size_t>(names_.engineMatrix - 1)];
    CatalogueSample sample;
    if (!proxy().neighbours().catalogueRecord(perBar[static_cast<std::size_t>(bar)], sample)) return;
    if (!sample.displayName.empty()) {
      record.NameText = sample.displayName;
    } else if (proxy().neighbours().catalogueRecord(perBar[0], sample)) {
      // A sample found but without a display name gives way to the name in slot 0 of the table; if
      // that has no record either, the old name stays.
      record.NameText = sample.displayName;
    }
  });
  if (auto* arranger = this->app_.features.template published<ArrangerController>()) {
    guarded([&] { skin().SetText(arranger->DISPLAY_NAME_I, plat::text::toUpper(record.NameText), "", ""); });
    guarded([&] { skin().RefreshElement(arranger->DISPLAY_NAME_I); });
  }
}

template <class View>
bool StepSynthScene<View>::FollowPlayback(bool songPlays) {
  // The playheads are followed while either the pattern or the song plays; false tells the caller
  // that nothing was drawn.
  if (!this->matrixPlay && !songPlays) return false;
  stepmatrix::follow(this->app_, {matrixStop, isLoopy, playStart, MATRIX_I, TAKTLEISTE_I});
  return true;
}

template <class View>
bool StepSynthScene<View>::StopWithSong(bool onItsScene) {
  if (!onItsScene) return false;
  // Sets the same flags and makes the same engine call as stopSequence, but leaves the arranger's
  // Play button and isPlaying untouched.
  this->matrixPlay = false;
  matrixStop = true;
  engine(names_.play, 0);
  guarded([&] { skin().SetButtonStateSilent(this->PLAY_I, "passive", true); });
  return true;
}

template <class View>
bool StepSynthScene<View>::EndStoppedPlayheads() {
  return stepmatrix::endStopped(skin(), this->matrixPlay, matrixStop, MATRIX_I, TAKTLEISTE_I, this->PLAY_I);
}

// The member bodies are defined in this file alone, so a further view needs its own line here and
// a matching extern line in the header, or it will not link.
template class StepSynthScene<skin::scenes::HyperGeneratorController>;
template class StepSynthScene<skin::scenes::BassGeneratorController>;
