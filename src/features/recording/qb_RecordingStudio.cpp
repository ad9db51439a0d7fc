// The recording studio's scene: the element table and command dispatch, the
// first entry's set-up, the playback-type switches, the recording input and
// its level, the page tabs, the target track and the context menu.
#include "features/recording/qb_RecordingStudio.h"

#include "control/FeatureEvents.h"
#include "control/KeptWork.h"
#include "control/ShownValues.h"
#include "engine/EngineFacts.h"
#include "engine/ProgramServices.h"
#include "engine/qb_WavPlayer.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "platform/clock/Clock.h"
#include "platform/files/WorkingFiles.h"
#include "platform/text/Text.h"
#include "platform/toollib/ToolLib.h"
#include "platform/waveeditor/WaveEditor.h"
#include "skin/elements/MCWaveEditor2.h"
#include "skin/engine/SkinEngineFacade.h"
#include "platform/gui/VirtualKeys.h"

namespace {

using plat::text::equalsNoCase;

// Tracks run from 1 to this number; 0 stands for no track and is shown as the off text.
constexpr int32_t kMaxTracks = qb_RecordingStudio::kTargetTracks;
constexpr const char* kRecPage = "RECORDINGREC";
constexpr const char* kGrabPage = "RECORDINGGRAB";
// Three characters long; SelectRecordInput steps over it with a literal 3, so the two must change
// together.
constexpr const char* kLineSeparator = "&%&";

// A level of the system mixer (0..65535) as a scroller value (0..1000).
int32_t levelToScroller(int32_t level) { return plat::text::toInt32(double(level) / 65536.0 * 1000.0); }

}  // namespace

// The table of the studio's elements in the order FirstInit resolves them.
const qb_RecordingStudio::Route qb_RecordingStudio::kRoutes[] = {
    {&qb_RecordingStudio::RECORD_I, &qb_RecordingStudio::recordCommand, true},
    {&qb_RecordingStudio::STOP_I, &qb_RecordingStudio::stopCommand, true},
    {&qb_RecordingStudio::PLAY_I, &qb_RecordingStudio::playCommand, true},
    {&qb_RecordingStudio::UP_I, &qb_RecordingStudio::upCommand, false},
    {&qb_RecordingStudio::DOWN_I, &qb_RecordingStudio::downCommand, false},
    {&qb_RecordingStudio::GRABBING_REVERSE_I, &qb_RecordingStudio::windBackCommand, false},
    {&qb_RecordingStudio::GRABBING_PLAY_I, &qb_RecordingStudio::grabPlayCommand, true},
    {&qb_RecordingStudio::GRABBING_PAUSE_I, &qb_RecordingStudio::grabPauseCommand, false},
    {&qb_RecordingStudio::GRABBING_STOP_I, &qb_RecordingStudio::grabStopCommand, true},
    {&qb_RecordingStudio::GRABBING_FORWARD_I, &qb_RecordingStudio::windForwardCommand, false},
    {&qb_RecordingStudio::GRABBING_EJECT_I, &qb_RecordingStudio::ejectCommand, true},
    {&qb_RecordingStudio::COUNTIN_I, &qb_RecordingStudio::countInCommand, false},
    {&qb_RecordingStudio::METRO_I, &qb_RecordingStudio::metroCommand, false},
    {&qb_RecordingStudio::PLAYBACK_I, &qb_RecordingStudio::playbackCommand, false},
    {&qb_RecordingStudio::REC_RECORDING_I, &qb_RecordingStudio::toRecordingPage, true},
    {&qb_RecordingStudio::REC_GRABBING_I, &qb_RecordingStudio::toGrabbingPage, true},
    {&qb_RecordingStudio::GRAB_RECORDING_I, &qb_RecordingStudio::toRecordingPage, true},
    {&qb_RecordingStudio::GRAB_GRABBING_I, &qb_RecordingStudio::toGrabbingPage, true},
    {&qb_RecordingStudio::VOLUME_I, &qb_RecordingStudio::volumeCommand, false},
    {&qb_RecordingStudio::VOLUME_PEGEL01_I, &qb_RecordingStudio::nothing, false},
    {&qb_RecordingStudio::GRABBING_SCROLL_I, &qb_RecordingStudio::listScrollCommand, false},
    {&qb_RecordingStudio::PROGRESSBAR_I, &qb_RecordingStudio::progressCommand, false},
    {&qb_RecordingStudio::BACKGROUND_I, &qb_RecordingStudio::nothing, false},
    {&qb_RecordingStudio::RECORDTRACK_I, &qb_RecordingStudio::nothing, false},
    {&qb_RecordingStudio::PLAYTIME_I, &qb_RecordingStudio::nothing, false},
    {&qb_RecordingStudio::WAVEGRAPH_I, &qb_RecordingStudio::nothing, false},
    {&qb_RecordingStudio::TITELLIST_I, &qb_RecordingStudio::titleListCommand, false},
};

qb_RecordingStudio::qb_RecordingStudio(AppContext& app) : ControllerOf(app) {}
// The CD player was given the address of neighbours_, a member of this object, in FirstInit; it is
// taken back here before that member is destroyed.
qb_RecordingStudio::~qb_RecordingStudio() {
  if (app_.services != nullptr) app_.services->cdPlayer.setNeighbours(nullptr);
}

// This and the two accessors below dereference app_.services, so it must be set by then; the calls
// here are made inside guarded or guardedOr.
qb_AudioProxy& qb_RecordingStudio::proxy() { return app_.services->proxy; }
FoundationContext& qb_RecordingStudio::foundation() { return app_.services->foundation; }
qb_cdPlayer& qb_RecordingStudio::cd() { return app_.services->cdPlayer; }
void qb_RecordingStudio::waitCursor() {
  guarded([&] { foundation().toolBox.ZeigeUhr(); });
}
void qb_RecordingStudio::normalCursor() {
  guarded([&] { foundation().toolBox.ZeigeZeiger(); });
}
// When the state cannot be read the fallback is an empty text, so the element counts as not
// active.
bool qb_RecordingStudio::active(int32_t elementIndex) {
  return equalsNoCase(guardedOr(std::string(), [&] { return facade().GetButtonState(elementIndex); }), "active");
}

std::string qb_RecordingStudio::Neighbours::actualScene() { return studio_.app_.organizer().actualScene(); }

// Does what a click on Stop does, for LeaveScene and the context menu. The command is called
// directly and not through TakeCommand, so the pushed look and both cursor changes have to be made
// here. grabStopPushed does the same for the disc.
void qb_RecordingStudio::stopPushed() {
  guarded([&] { facade().ShowButtonPushed(STOP_I); });
  waitCursor();
  guarded([&] { stopCommand({}); });
  normalCursor();
}

void qb_RecordingStudio::grabStopPushed() {
  guarded([&] { facade().ShowButtonPushed(GRABBING_STOP_I); });
  waitCursor();
  guarded([&] { grabStopCommand({}); });
  normalCursor();
}

// After the transport: the disc's position while it plays (not while a wind
// button is held), the record light, the take's playback. After the LEDs: the
// disc's title list, at most every 2 seconds while the grab page shows; a
// start value of 0 is due at once, later deadlines survive the clock's wrap.
void qb_RecordingStudio::EachPass(PassPoint point) {
  if (point == PassPoint::AfterTransport) {
    if (grabPlay && !reverse && !forward) guarded([&] { ShowCDGrabPosition(); });
    if (rec) guarded([&] { AnimateRecording(); });
    if (RS && RS->isPlaying) guarded([&] { RS->OnTimer(); });
  } else if (point == PassPoint::AfterLeds) {
    const AppState& s = app_.state;
    if (equalsNoCase(app_.organizer().actualScene(), s.SceneRecordingStudio) &&
        equalsNoCase(actualSubScene, kGrabPage) && (check == 0 || plat::clock::elapsed(check, s.LoopTime) > 0)) {
      guarded([&] { FillTitleList(); });
      // Counted from the end of the fill and not from its start: a fill that takes 3 seconds is
      // still followed by a pause of 2, so slow discs do not cause one fill right after another.
      check = plat::clock::now() + 2000;
    }
  }
}

void qb_RecordingStudio::MouseReleased() {
  // Ends the press that repeatStep keeps track of. Without it the next press of a track button
  // would count as the old one still held and would wait for nextRepeatTime before it steps.
  repeat = false;
  guarded([&] { EndWinding(); });
}

void qb_RecordingStudio::FirstInit() {
  // The indices written here are what kRoutes compares with in TakeCommand; elsewhere an index
  // above 0 is taken to mean that the skin has the element.
  resolve({
      {"RS_RECORD", &RECORD_I},
      {"RS_STOP", &STOP_I},
      {"RS_PLAY", &PLAY_I},
      {"RS_UP", &UP_I},
      {"RS_DOWN", &DOWN_I},
      {"RS_GRABBING_REVERSE", &GRABBING_REVERSE_I},
      {"RS_GRABBING_PLAY", &GRABBING_PLAY_I},
      {"RS_GRABBING_PAUSE", &GRABBING_PAUSE_I},
      {"RS_GRABBING_STOP", &GRABBING_STOP_I},
      {"RS_GRABBING_FORWARD", &GRABBING_FORWARD_I},
      {"RS_GRABBING_EJECT", &GRABBING_EJECT_I},
      {"RS_COUNTIN", &COUNTIN_I},
      {"RS_METRO", &METRO_I},
      {"RS_PLAYBACK", &PLAYBACK_I},
      {"RS_REC_RECORDING", &REC_RECORDING_I},
      {"RS_REC_GRABBING", &REC_GRABBING_I},
      {"RS_GRAB_RECORDING", &GRAB_RECORDING_I},
      {"RS_GRAB_GRABBING", &GRAB_GRABBING_I},
      {"RS_VOLUME", &VOLUME_I},
      {"RS_VOLUME_PEGEL01", &VOLUME_PEGEL01_I},
      {"RS_GRABBING_SCROLL", &GRABBING_SCROLL_I},
      {"RS_PROGRESSBAR", &PROGRESSBAR_I},
      {"RS_BACKGROUND", &BACKGROUND_I},
      {"RS_RECORDTRACK", &RECORDTRACK_I},
      {"RS_PLAYTIME", &PLAYTIME_I},
      {"RS_WAVEGRAPH", &WAVEGRAPH_I},
      {"RS_TITELLIST", &TITELLIST_I},
      {"RS_FLASH", &FLASH_I},
  });
  // The CD player fills the studio's title timing and refills its list.
  if (app_.services != nullptr) app_.services->cdPlayer.setNeighbours(&neighbours_);
  // A take recorded and not saved exists only in this run.
  keptwork::give(
      app_, this,
      [this] {
        // At most one entry: the list is empty when there is no take or when it has been saved, so
        // only work that would be lost is reported.
        return hasTake() && !takeSaved ? std::vector<KeptWork>{{"take", "", "", false}} : std::vector<KeptWork>{};
      },
      // A killed run's take is offered back kept beside the person's takes, and told.
      [this](const KeptWork& w) { return w.kind == "take" && keptLeftTake; });
}

void qb_RecordingStudio::SecondInit() {
  // A second run would put the page back to recording, the input back to the microphone and the
  // selected title back to 1 while the studio is in use.
  if (secondInitFlag) return;  // 1
  secondInitFlag = true;
  // The second argument picks the operation: 0 and 2 read the levels of the microphone and the CD,
  // 1 and 3 in volumeCommand set them. They are kept as slider values, so a level of 32768 becomes
  // 500.
  inputLevels[0] = levelToScroller(guardedOr(0, [] { return plat::toollib::AMixerInput(0, 0); }));  // 2
  inputLevels[1] = levelToScroller(guardedOr(0, [] { return plat::toollib::AMixerInput(0, 2); }));
  // The studio opens on the recording page, so the slider starts with the microphone's level,
  // matching the input selected below.
  guarded([&] { facade().SetScrollerValue(VOLUME_I, inputLevels[0]); });  // 3
  actualSubScene = kRecPage;                                              // 4
  SelectRecordInput("mic");
  // 5: outside the installation, which may be read-only.
  takeFile = plat::files::workOfThisRun(kTakeName);
  pitchedTakeFile = plat::files::workingFile("PitchRecordTemp.wav");
  // Stays null when the element is missing, is of another class or has no editor yet; the set-up
  // of the display below is then skipped.
  recordWaveEditor = guardedOr<plat::waveeditor::WaveEditor*>(nullptr, [&]() -> plat::waveeditor::WaveEditor* {  // 6
    auto* element = dynamic_cast<MCWaveEditor2*>(facade().GetWaveeditorElement("RS_WAVEGRAPH"));
    return element != nullptr && element->editor ? element->editor->editCtrl() : nullptr;
  });
  const std::string pictures = guardedOr(std::string(), [&] {  // 7
    return foundation().toolBox2.AddPaths(app_.state.ProgramFolder,
                                          facade().GetPicturePath() + facade().GetGrafikStr());
  });
  if (recordWaveEditor != nullptr)
    guarded([&] {  // 8
      recordWaveEditor->UserFunctionS("SetBackGroundPicture", pictures + "quelbo92.bmp");
      recordWaveEditor->UserFunctionSSS("SetForeGroundPicture", pictures + "quelbo97.bmp", "DrawStretched", "");
      recordWaveEditor->UserFunctionL("SetMemoryMappedMode", 1);
      recordWaveEditor->UserFunctionL("SetUseMouseRghtOnOff", 0);
      recordWaveEditor->UserFunctionL("SetUseMouseLeftOnOff", 0);
      recordWaveEditor->UserFunctionL("RenderCursor", 0);
      recordWaveEditor->UserFunctionL("SetZeroLineRgb", 0xd4d4d4);
    });
  emptyWaveDisplay();
  // Needed before the field is filled. TakeValues then reads the field back, finds no number in
  // the off text, sets recordTrack to 0 and writes the off text again, so field and track agree
  // from the start.
  offText = guardedOr(std::string("T_OFF"), [&] { return facade().GetKonstante("T_OFF"); });  // 9
  guarded([&] { facade().TextEdit_SetTextSilent(RECORDTRACK_I, offText); });
  TakeValues(RECORDTRACK_I);
  guarded([&] {  // 10
    facade().SetText(PLAYTIME_I, foundation().toolBox.TimeToString(0, 0, true));
    facade().RefreshElement(PLAYTIME_I);
  });
  timing().selTitel = 1;  // 11
  guarded([&] {           // 12
    // Without a number in PHASES flashAll keeps the value it had.
    if (const auto phases = plat::text::parseNumber(facade().GetElemetSpecial(FLASH_I, "PHASES")))
      flashAll = plat::text::toInt32(*phases);
  });
  isEmpty = true;  // 13
  shownvalues::give(app_, this, [this] { return ShownValues(); });
}

// The playback-type switches while the studio shows (the engine's one type
// is the studio's only then), and the target track the field shows beside
// the one a take goes to, unless the field holds the keyboard: what is typed
// there is taken when it lets go.
std::vector<ShownValue> qb_RecordingStudio::ShownValues() {
  // Each entry names an element and then gives what it shows followed by what the program holds,
  // with switches written as 1.0 for on and 0.0 for off.
  std::vector<ShownValue> out;
  const std::optional<int32_t> type = enginefacts::playbackType();
  if (type && equalsNoCase(app_.organizer().actualScene(), app_.state.SceneRecordingStudio)) {
    // The bits are those the switch commands put into PlaybackTypeMask. A type of 5 is 1 + 4, so
    // playback and count-in should be lit and the metronome dark.
    const std::tuple<const char*, int32_t, int32_t> switches[] = {
        {"RS_PLAYBACK", PLAYBACK_I, 1}, {"RS_METRO", METRO_I, 2}, {"RS_COUNTIN", COUNTIN_I, 4}};
    for (const auto& [name, element, bit] : switches)
      if (element > 0) out.push_back({name, active(element) ? 1.0 : 0.0, (*type & bit) != 0 ? 1.0 : 0.0});
    // Record lit while a take is recorded.
    if (const std::optional<bool> take = enginefacts::plays(enginefacts::Plays::Take); take && RECORD_I > 0)
      out.push_back({"RS_RECORD", active(RECORD_I) ? 1.0 : 0.0, *take ? 1.0 : 0.0, true});
  }
  if (RECORDTRACK_I > 0 && !guardedOr(false, [&] { return facade().TextEdit_HoldsKeyboard(RECORDTRACK_I); }))
    out.push_back({"RS_RECORDTRACK", double(typedTrack()), double(recordTrack)});
  // The volume shows the level of the input the page records from.
  if (VOLUME_I > 0) {
    const double shown = guardedOr(0.0, [&] { return facade().GetScrollerValue_dbl(VOLUME_I); });
    const int32_t held = guardedOr(0, [&] { return plat::toollib::AMixerInput(0, inputMode == 0 ? 0 : 2); });
    // The slider's position is converted by inputLevel first, so that both numbers are on the
    // mixer's scale and can be compared.
    out.push_back({"RS_VOLUME", double(inputLevel(shown)), double(held)});
  }
  return out;
}

// ---------------------------------------------------------------- commands

int32_t qb_RecordingStudio::TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string&,
                                        int32_t elementIndex, const std::string& scrollValue) {
  // Taken before the index is looked at, so a menu command works whatever element index comes with
  // it.
  if (equalsNoCase(befehl, "KontextMenu")) {
    OrganizeContextMenu(befehlValue);
    return 0;
  }
  // An element the skin lacks may have left an index of 0 or below in its route, which such a
  // command would otherwise match.
  if (elementIndex <= 0) return 0;
  for (const Route& r : kRoutes) {
    if (this->*r.element != elementIndex) continue;
    if (r.waitCursor) waitCursor();
    // The position and list scrollers send their value as the scroller value.
    const std::string& value = r.action == &qb_RecordingStudio::volumeCommand ||
                                       r.action == &qb_RecordingStudio::progressCommand ||
                                       r.action == &qb_RecordingStudio::listScrollCommand
                                   ? scrollValue
                                   : befehlValue;
    bool handled = true;
    // The answer is 0 only when Play is lit while no disc is ready; the command runs all the same.
    // Both are read before the action, which may change the button or the disc's state.
    if (r.action == &qb_RecordingStudio::grabPlayCommand)
      handled = guardedOr(false, [&] { return cd().CDIsReady(); }) || !active(GRABBING_PLAY_I);
    guarded([&] { (this->*r.action)(value); });
    normalCursor();
    return handled ? 1 : 0;
  }
  // The record light has no command of its own.
  return 0;
}

// A switch's flag and its playback-type word follow the button's state after the click.
void qb_RecordingStudio::countInCommand(const std::string&) {
  countIn = active(COUNTIN_I);
  app_.state.PlaybackTypeMask[2] = countIn ? 4 : 0;
  sendPlaybackType();
}

// Ends what still runs as clicks on the stop buttons would, each only if the skin has that button.
// Of the three playback-type switches only the metronome is put out; playback and count-in are
// left as they are.
void qb_RecordingStudio::LeaveScene(bool) {
  fillList = false;
  if ((Playing || rec) && STOP_I > 0) stopPushed();
  if (grabPlay && GRABBING_STOP_I > 0) grabStopPushed();
  if (isClicky) metroOff();
}

// The button, isClicky and the mask's slot hold the same state three times. The button is set
// without going through metroCommand, so the other two are brought in line here and the new type
// is sent.
void qb_RecordingStudio::metroOff() {
  if (METRO_I <= 0) return;
  guarded([&] { facade().SetButtonStateSilent(METRO_I, "passive", true); });
  isClicky = false;
  app_.state.PlaybackTypeMask[1] = 0;
  sendPlaybackType();
  normalCursor();
}

void qb_RecordingStudio::metroCommand(const std::string&) {
  isClicky = active(METRO_I);
  app_.state.PlaybackTypeMask[1] = isClicky ? 2 : 0;
  sendPlaybackType();
}

// Unlike the other two switches this one sets no flag; apart from the button itself the mask alone
// records it.
void qb_RecordingStudio::playbackCommand(const std::string&) {
  const bool on = active(PLAYBACK_I);
  app_.state.PlaybackTypeMask[0] = on ? 1 : 0;
  sendPlaybackType();
}

// While the studio shows, the engine plays what its lights show from the
// click on, not from the next visit (a count-in waits for the next start).
void qb_RecordingStudio::sendPlaybackType() {
  // If the scene cannot be read the text is empty and nothing is sent either. The mask has already
  // been changed by then, so the choice is not lost.
  if (!equalsNoCase(guardedOr(std::string(), [&] { return app_.organizer().actualScene(); }), "RECORDINGSTUDIO"))
    return;
  // Each slot holds 0 or its own bit (1, 2 or 4), so the sum is the same as joining the bits:
  // playback and count-in give 1 + 0 + 4 = 5. A slot with another value would disturb its
  // neighbours.
  const auto& mask = app_.state.PlaybackTypeMask;
  guarded([&] { proxy().R_SetPlaybackType(mask[0] + mask[1] + mask[2]); });
}

// The system mixer's input level for a volume slider's value.
int32_t qb_RecordingStudio::inputLevel(double value) {
  // The value is made whole before it is scaled, so volumeCommand and ShownValues get the same
  // level from the same position even when the scroller reports a fraction. 500 gives 32767 and
  // 1000 gives 65534.
  return plat::text::toInt32(double(plat::text::toInt32(value)) * 65534.0 / 1000.0);
}

void qb_RecordingStudio::volumeCommand(const std::string& value) {
  const int32_t v = plat::text::toInt32(plat::text::val(value));
  const int32_t level = inputLevel(v);
  if (inputMode == 0) {
    guarded([&] { plat::toollib::AMixerInput(level, 1); });
    // Kept as the slider's value and not as the mixer's level, because the page commands write it
    // straight back into the scroller.
    inputLevels[0] = v;
  } else {
    guarded([&] { plat::toollib::AMixerInput(level, 3); });
    // On the grab page the level goes out twice: to the mixer's input above, and here through
    // AMixerVol with left and right alike.
    int32_t left = level, right = level;
    guarded([&] { plat::toollib::AMixerVol(left, right, 7); });
    inputLevels[1] = v;
  }
}

// The constant holds one or more input names split by kLineSeparator, and they are tried in order
// until ASelectInput2 answers other than 0. With "Line&%&Mic" first "Line" is tried, then "Mic". A
// kind other than Mic or CD changes nothing, and the caller is not told when no name was accepted.
void qb_RecordingStudio::SelectRecordInput(const std::string& kind) {
  const char* key = equalsNoCase(kind, "Mic") ? "K_INPUT_MIC" : equalsNoCase(kind, "CD") ? "K_INPUT_CD" : nullptr;
  if (key == nullptr) return;
  std::string rest = guardedOr(std::string(), [&] { return facade().GetKonstante(key); });
  while (true) {
    std::string candidate;
    const std::size_t at = rest.find(kLineSeparator);
    if (at == std::string::npos) {
      candidate = rest;
    } else {
      candidate = rest.substr(0, at);
      rest = rest.substr(at + 3);
    }
    if (guardedOr(0, [&] { return plat::toollib::ASelectInput2(candidate); }) != 0) return;
    // The last name has no separator after it, so rest was left unchanged and equals the
    // candidate; without that test the loop would try it forever. An empty rest comes from a
    // separator at the end of the list.
    if (rest.empty() || rest == kLineSeparator || rest == candidate) return;
  }
}

void qb_RecordingStudio::toRecordingPage(const std::string&) {
  // Set before the scene switch and again at the end, so the page is right during the switch and
  // stands whatever the calls in between do to it.
  actualSubScene = kRecPage;
  guarded([&] { app_.organizer().SzenenUmschalten("RECORDINGSTUDIO"); });
  fillList = false;
  noCDShown = false;
  // volumeCommand chooses the input to set by inputMode, so the mode changes before the slider is
  // moved to the other input's level.
  inputMode = 0;
  SelectRecordInput("Mic");
  guarded([&] { facade().SetScrollerValue(VOLUME_I, inputLevels[0]); });
  ClearTitleList(false);
  actualSubScene = kRecPage;
}

void qb_RecordingStudio::toGrabbingPage(const std::string&) {
  actualSubScene = kGrabPage;
  guarded([&] { app_.organizer().SzenenUmschalten("RECORDINGSTUDIO"); });
  inputMode = 1;
  SelectRecordInput("CD");
  guarded([&] { facade().SetScrollerValue(VOLUME_I, inputLevels[1]); });
  // The titles are filled at once instead of waiting for the next deadline in EachPass.
  FillTitleList();
  actualSubScene = kGrabPage;
}

// ---------------------------------------------------------------- target track

void qb_RecordingStudio::showTrack() {
  // The counterpart of typedTrack: a track is written as digits that can be read back, and 0 as
  // the off text.
  const std::string shown = recordTrack == 0 ? offText : std::to_string(recordTrack);
  guarded([&] { facade().TextEdit_SetTextSilent(RECORDTRACK_I, shown); });
}

// Text that is no number, and a number below 1 or above kMaxTracks, all read as 0, which is off.
// Nothing is moved to the nearest track: one past the last gives off, not the last.
int32_t qb_RecordingStudio::typedTrack() {
  const std::string typed = guardedOr(std::string(), [&] { return facade().TextEdit_GetText(RECORDTRACK_I); });
  const std::optional<double> n = plat::text::parseNumber(plat::text::trim(typed));
  if (!n) return 0;
  const int32_t track = plat::text::toInt32(*n);
  return track >= 1 && track <= kMaxTracks ? track : 0;
}

// A typed track is taken when its field lets go of the keyboard, not at each key. The answer is 1
// for a lost focus of any element, and 0 for other events.
int32_t qb_RecordingStudio::TakeEvent(const std::string& eventName, const std::string&, int32_t elementIndex,
                                      const skin::VariantList&) {
  namespace e = featureevents;
  if (!e::is(eventName, e::kLostFocus)) return 0;
  if (e::isElement(elementIndex, RECORDTRACK_I)) TakeValues(elementIndex);
  return 1;
}

// Writing the track back tidies the field: " 3 " becomes "3", and a number out of range turns into
// the off text.
void qb_RecordingStudio::TakeValues(int32_t) {
  recordTrack = typedTrack();
  showTrack();
}

// Starts from what the field shows, so a number typed but not yet taken counts. The steps run
// round a ring with off between the last track and the first: up from the last gives off and then
// 1, down from off gives the last.
void qb_RecordingStudio::stepTrack(int32_t step) {
  recordTrack = typedTrack();
  if (step > 0)
    recordTrack = recordTrack < kMaxTracks ? recordTrack + 1 : 0;
  else
    recordTrack = recordTrack == 0 ? kMaxTracks : recordTrack - 1;
  showTrack();
}

// The held track buttons step at once, after 800 ms and then every 400 ms.
bool qb_RecordingStudio::repeatStep() {
  const uint32_t now = plat::clock::now();
  // repeat is false only at the first call of a press, since MouseReleased clears it.
  if (!repeat) {
    repeat = true;
    nextRepeatTime = now + 800;
    return true;
  }
  if (plat::clock::elapsed(nextRepeatTime, now) <= 0) return false;
  // Counted from now and not from the old deadline, so a late call is not followed by a burst of
  // steps to catch up: due at 800 but called at 950, the next step comes after 1350.
  nextRepeatTime = now + 400;
  return true;
}

// The command may arrive many times during one press; repeatStep lets through only those that are
// due.
void qb_RecordingStudio::upCommand(const std::string&) {
  if (repeatStep()) stepTrack(1);
}

void qb_RecordingStudio::downCommand(const std::string&) {
  if (repeatStep()) stepTrack(-1);
}

// ---------------------------------------------------------------- context menu

void qb_RecordingStudio::OrganizeContextMenu(const std::string& key) {
  // Recording, playback and the disc are stopped for any key, before a dialog below works on the
  // take.
  if (rec) stopPushed();  // 1
  if (Playing) stopPushed();
  if (grabPlay) grabStopPushed();
  // hasTake is asked after the stops above, so a recording that was still running when the menu
  // was used is judged once it has been ended.
  const bool aboutTheTake =
      equalsNoCase(key, "K_SAVE_REC") || equalsNoCase(key, "K_EDIT_REC") || equalsNoCase(key, "K_DELETE_REC");
  if (aboutTheTake && !hasTake()) {
    // Nothing to save or delete: a name dialog or a delete question would act on nothing.
    noTakeNotice();
  } else if (equalsNoCase(key, "K_SAVE_REC") || equalsNoCase(key, "K_EDIT_REC")) {  // 2
    SaveRecordingDialog();
    // Editing begins with the same save dialog, and this flag tells the two apart. It is set
    // either way, so an earlier edit does not carry over into a plain save.
    withFX = equalsNoCase(key, "K_EDIT_REC");
  } else if (equalsNoCase(key, "K_DELETE_REC")) {
    DeleteRecordingDialog();
  }
  // From here on the steps run on each path, also after the notice and for a key that matched
  // nothing, so the surface is unlocked and the focus given back whatever was chosen.
  if (app_.state.QuicktipsOn) guarded([&] { facade().UniversalBefehl("UB_QuickTipsOn", {}); });  // 3
  guarded([&] { facade().UniversalBefehl("UB_UnLockSurface", {}); });
  guarded([&] { facade().UniversalBefehl("UB_SetFocus", {}); });
  normalCursor();
}

bool qb_RecordingStudio::TakeKey(int16_t keyCode, int16_t shift, bool down) {
  namespace vk = plat::gui::vk;
  if (!down) return false;
  if (shift == 0 && keyCode == vk::Delete) {
    // The keys take the menu's way, so its stops, its notice when there is no take and its
    // unlocking hold for them as well.
    guarded([&] { OrganizeContextMenu("K_DELETE_REC"); });
    return true;
  }
  // The whole value is compared, so a combination with a further modifier is left to others.
  if (shift != 2) return false;
  if (keyCode == 'S') guarded([&] { OrganizeContextMenu("K_SAVE_REC"); });
  if (keyCode == vk::Space && RECORD_I > 0) {  // as a click on Record does it
    // A click has already changed the button when its command runs, so the change is made by hand
    // first: to passive while a take is recorded, otherwise to active. The cursor calls stand in
    // for those of TakeCommand, which is passed by here.
    guarded([&] { app_.skinEngine().SetButtonStateSilent(RECORD_I, rec ? "passive" : "active", true); });
    waitCursor();
    guarded([&] { recordCommand({}); });
    normalCursor();
  }
  // Both keys count as taken even when nothing came of them, as with Space in a skin without a
  // Record button.
  return keyCode == 'S' || keyCode == vk::Space;
}
