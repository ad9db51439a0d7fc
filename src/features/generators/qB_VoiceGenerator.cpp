// The voice generator's scene: its elements and commands, the speech control
// it hosts, speaking aloud and stopping, the voice list and its scroller, the
// range mapping of speed, tune and volume, and the context menu.
#include "features/generators/qB_VoiceGenerator.h"

#include <cmath>
#include <limits>
#include <tuple>

#include "control/LongWork.h"
#include "control/KeptWork.h"
#include "control/ShownValues.h"
#include "engine/ProgramServices.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "platform/text/Text.h"
#include "platform/xvoice/SpeechControl.h"
#include "skin/engine/SkinEngineFacade.h"

namespace {

namespace text = plat::text;
using skin::Variant;

// Play lit exactly while the text sounds.
void showSounding(SkinEngineFacade& skin, int32_t play, const plat::xvoice::SpeechControl* control) {
  const bool sounding = control != nullptr && control->sounding();
  guarded([&] { skin.SetButtonStateSilent(play, sounding ? "active" : "passive", true); });
}

}  // namespace

qB_VoiceGenerator::qB_VoiceGenerator(AppContext& app)
    : ControllerOf(app), openControl([] { return plat::xvoice::openSpeechControl(); }) {}

qB_VoiceGenerator::~qB_VoiceGenerator() = default;

FoundationContext& qB_VoiceGenerator::foundation() { return app_.services->foundation; }
void qB_VoiceGenerator::waitCursor() {
  if (app_.services != nullptr) guarded([&] { foundation().toolBox.ZeigeUhr(); });
}
void qB_VoiceGenerator::normalCursor() {
  if (app_.services != nullptr) guarded([&] { foundation().toolBox.ZeigeZeiger(); });
}
void qB_VoiceGenerator::universal(const std::string& word, int32_t element) {
  guarded([&] { facade().UniversalBefehl(word, {Variant(element)}); });
}

std::optional<int32_t> qB_VoiceGenerator::MapRange(int32_t start, int32_t end, int32_t scroller) {
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
  const int64_t span = int64_t(end) - int64_t(start);
  const int64_t product = span * int64_t(scroller);
  if (span < kMin || span > kMax || product < kMin || product > kMax) return std::nullopt;
  const int64_t value = int64_t(start) + static_cast<int64_t>(std::floor(double(product) / 1000.0));
  if (value < kMin || value > kMax) return std::nullopt;
  return static_cast<int32_t>(value);
}

// ---------------------------------------------------------------- the host form

void qB_VoiceGenerator::loadForm() {
  if (control_) return;
  control_ = guardedOr<std::unique_ptr<plat::xvoice::SpeechControl>>(nullptr, [&] { return openControl(); });
  if (control_) control_->onFinished = [this] { SpeakingFinished(); };
}

void qB_VoiceGenerator::unloadForm() { control_.reset(); }

void qB_VoiceGenerator::tellNoSpeech() {
  if (app_.services != nullptr)
    guarded([&] { foundation().toolBox.FileMessage("M_NO_SPEECH", plat::xvoice::kSpeechLibrary); });
}

// ---------------------------------------------------------------- set-up

void qB_VoiceGenerator::FirstInit() {
  resolve({
      {"VG_PLAY", &PLAY_I},
      {"VG_STOP", &STOP_I},
      {"VG_VOICELIST", &VOICELIST_I},
      {"VG_VOICELIST_SCROLL_BG", &VOICELIST_SCROLL_BG_I},
      {"VG_SPEED", &SPEED_I},
      {"VG_TUNE", &TUNE_I},
      {"VG_VOLUME", &VOLUME_I},
      {"VG_TEXTFELD", &TEXTFELD_I},
      {"VG_BACKGROUND", &BACKGROUND_I},
  });
  // Listed from the start, whether the scene (set up at its first showing)
  // showed yet or not.
  shownvalues::give(app_, this, [this] { return ShownValues(); });
  // The text and settings the person left, kept in the settings from one run to the next.
  keptwork::give(app_, this, [this] { return std::vector<KeptWork>{{"voice", "", KeptSettings(), true}}; });
}

void qB_VoiceGenerator::SecondInit() {
  if (gabEsMichSchon) return;
  loadForm();                  // 1
  FillSpeachColl(speachColl);  // 2
  FillVoiceList();             // 3
  // An empty list says nothing by itself: the person is told why, once.
  if (!control_) tellNoSpeech();
  UpdateText(kDefaultText);                                          // 4
  guarded([&] { facade().List_SetSelectedIndex(VOICELIST_I, 1); });  // 5
  for (int32_t scroller : {SPEED_I, TUNE_I, VOLUME_I})               // 6
    guarded([&] { facade().SetScrollerValue(scroller, kScrollerMiddle); });
  gabEsMichSchon = true;  // 7
  SetVGPresetsGlobal();   // 8
  // What the settings hold already is not written again.
  settingsWritten_ = KeptSettings();
}

// A text is spoken with the values taken when it starts (it is made whole
// before it sounds): after a text was spoken or rendered, the voice row,
// speed, tune and volume the scene shows, as they are sent, beside those
// the control made it with; and Play beside the speech sounding.
std::vector<ShownValue> qB_VoiceGenerator::ShownValues() {
  std::vector<ShownValue> out;
  // Play lit while the text sounds, as the scene shows it.
  if (PLAY_I > 0 && text::equalsNoCase(app_.organizer().actualScene(), "VOICEGENERATOR"))
    out.push_back(
        {"VG_PLAY",
         text::equalsNoCase(guardedOr(std::string(), [&] { return facade().GetButtonState(PLAY_I); }), "active") ? 1.0
                                                                                                                 : 0.0,
         control_ && control_->sounding() ? 1.0 : 0.0, true});
  if (!control_ || control_->spoken.serial == speechChecked_) return out;
  const plat::xvoice::SpeechControl::Spoken& spoken = control_->spoken;
  speechChecked_ = spoken.serial;
  if (VOICELIST_I > 0) {
    const int32_t row = guardedOr(-1, [&] { return facade().List_GetSelectedIndex(VOICELIST_I); });
    const bool known = row >= 0 && row < static_cast<int32_t>(voiceNumbers.size());
    out.push_back({"VG_VOICELIST", double(known ? voiceNumbers[std::size_t(row)] : row + 1), double(spoken.voice)});
  }
  const auto at = [&](int32_t element) {
    return text::toInt32(guardedOr(0.0, [&] { return facade().GetScrollerValue_dbl(element); }));
  };
  const std::tuple<const char*, int32_t, int32_t, int32_t, int32_t> scrollers[] = {
      {"VG_SPEED", SPEED_I, speedStart, speedEnd, spoken.speed},
      {"VG_TUNE", TUNE_I, pitchStart, pitchEnd, spoken.pitch},
      {"VG_VOLUME", VOLUME_I, vol1Start, vol1End, spoken.volume1},
      {"VG_VOLUME", VOLUME_I, vol2Start, vol2End, spoken.volume2},
  };
  for (const auto& [name, element, start, end, held] : scrollers)
    if (element > 0)
      if (const std::optional<int32_t> shown = MapRange(start, end, at(element)))
        out.push_back({name, double(*shown), double(held)});
  return out;
}

void qB_VoiceGenerator::FillSpeachColl(std::vector<std::string>& collection) {
  voiceNumbers.clear();
  if (!control_) return;
  const int32_t n = guardedOr(0, [&] { return control_->voiceCount(); });
  for (int32_t i = 1; i <= n; ++i) {
    const std::string name = guardedOr(std::string(), [&] { return control_->voiceName(i); });
    bool known = false;
    for (const std::string& had : collection) known = known || text::equalsNoCase(had, name);
    if (known) continue;
    collection.push_back(name);
    voiceNumbers.push_back(i);
  }
}

void qB_VoiceGenerator::FillVoiceList() {
  for (const std::string& name : speachColl) guarded([&] { facade().List_AddElement(VOICELIST_I, name); });
  listVisible = guardedOr(0, [&] { return facade().List_GetElementsVisible(Variant(VOICELIST_I)); });
  listAll = guardedOr(0, [&] { return facade().List_GetListCount(VOICELIST_I); });
  listOffset = guardedOr(0, [&] { return facade().List_GetTopElement(VOICELIST_I); });
  // A list that fits its rows has no step: the one before stays.
  if (listAll != listVisible) listScrollStep = text::toInt32(1000.0 / double(listAll - listVisible));
  guarded([&] { facade().List_SetSelectedIndexSilent(VOICELIST_I, 0); });
  voiceSpeach = 0;
}

void qB_VoiceGenerator::UpdateText(const std::string& value) {
  guarded([&] { facade().TextEdit_SetTextSilent(TEXTFELD_I, value); });
  speachText = value;
}

// ---------------------------------------------------------------- commands

int32_t qB_VoiceGenerator::TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string&,
                                       int32_t elementIndex, const std::string& scrollValue) {
  if (text::equalsNoCase(befehl, "KontextMenu")) {
    OrganizeContextMenu(befehlValue);
    return 0;
  }
  if (elementIndex <= 0) return 0;
  const int32_t scroller = text::toInt32(text::val(scrollValue));
  if (elementIndex == PLAY_I) {
    const bool speaking = isSpeaking;
    playCommand();
    return speaking ? 0 : 1;
  }
  if (elementIndex == STOP_I)
    stopCommand();
  else if (elementIndex == VOICELIST_I)
    voiceListCommand();
  else if (elementIndex == VOICELIST_SCROLL_BG_I)
    voiceListScroll(scrollValue);
  else if (elementIndex == SPEED_I)
    speedScroll = scroller;
  else if (elementIndex == TUNE_I)
    tuneScroll = scroller;
  else if (elementIndex == VOLUME_I)
    volScroll = scroller;
  else if (elementIndex == TEXTFELD_I)
    speachText = guardedOr(speachText, [&] { return facade().TextEdit_GetText(TEXTFELD_I); });
  else if (elementIndex != BACKGROUND_I)
    return 0;
  return 1;
}

void qB_VoiceGenerator::playCommand() {
  waitCursor();      // 1
  if (isSpeaking) {  // 2
    showSounding(facade(), PLAY_I, control_.get());
    normalCursor();
    return;
  }
  PlayRobotVoice();  // 3
  normalCursor();    // 5
}

void qB_VoiceGenerator::PlayRobotVoice() {
  // Every spoken playback starts with a fresh control.
  unloadForm();
  loadForm();
  SelectVoice();
  ReadVoiceRanges();
  ApplyVoiceSettings();
  // Play lights as the text sounds: not while a long text's speech is made
  // (seconds under the progress window), nor for a making given up or a
  // speech that made no sound, nor without the voice library, which is told.
  showSounding(facade(), PLAY_I, control_.get());
  if (!control_) return tellNoSpeech();
  SpeakText();
  isSpeaking = control_ && control_->sounding();
  showSounding(facade(), PLAY_I, control_.get());
}

void qB_VoiceGenerator::SpeakText() {
  if (!control_) return;
  guarded([&] { control_->setOutputTarget(""); });
  // The speech is made before it sounds, a long text's for seconds: after
  // half a second the progress window shows it, and its Cancel gives the
  // speaking up.
  std::optional<WorkInSteps> work = longWork(app_, "M_SPEAK_PROGRESS");
  control_->rendering = [&work](double done) { return !work || work->nextPart(done); };
  SpeakSelection();
  if (control_) control_->rendering = nullptr;
}

void qB_VoiceGenerator::SpeakSelection() {
  std::string chosen = guardedOr(std::string(), [&] { return facade().TextEdit_GetSelectedText(TEXTFELD_I); });
  if (chosen.empty()) {
    if (!speachText.empty())
      chosen = speachText;
    else
      stopPushed();
  }
  if (control_) guarded([&] { control_->speak(chosen); });
}

void qB_VoiceGenerator::stopCommand() {
  waitCursor();
  if (isSpeaking) StopRobotVoice();
  normalCursor();
}

// Whatever stops the voice (Stop, a speech text's dialog, a rendering into a
// sample) puts Play out with it.
void qB_VoiceGenerator::StopRobotVoice() {
  if (control_) guarded([&] { control_->stop(); });
  isSpeaking = false;
  showSounding(facade(), PLAY_I, control_.get());
}

void qB_VoiceGenerator::SpeakingFinished() {
  guarded([&] { facade().SetButtonStateSilent(PLAY_I, "passive", true); });  // 1
  isSpeaking = false;
  if (!isSaving) return;  // 2
  InsertNewWav();         // 3
  setLocks("UB_UnlockButton");
  normalCursor();
  isSaving = false;
}

// ---------------------------------------------------------------- the control's voice and ranges

void qB_VoiceGenerator::SelectVoice() {
  if (!control_) return;
  // The row's own voice; a row the list does not know goes to the control as
  // it stands.
  const bool known = voiceSpeach >= 0 && voiceSpeach < static_cast<int32_t>(voiceNumbers.size());
  const int32_t number = known ? voiceNumbers[std::size_t(voiceSpeach)] : voiceSpeach + 1;
  guarded([&] { control_->selectVoice(number); });
}

void qB_VoiceGenerator::ReadVoiceRanges() {
  if (!control_) return;
  plat::xvoice::SpeechControl& c = *control_;
  pitchEnd = guardedOr(pitchEnd, [&] { return c.pitchAtMax(); });
  pitchStart = guardedOr(pitchStart, [&] { return c.pitchAtMin(); });
  speedStart = guardedOr(speedStart, [&] { return c.speedAtMin(); });
  speedEnd = guardedOr(speedEnd, [&] { return c.speedAtMax(); });
  vol1Start = guardedOr(vol1Start, [&] { return c.volume1AtMin(); });
  vol1End = guardedOr(vol1End, [&] { return c.volume1AtMax(); });
  vol2Start = guardedOr(vol2Start, [&] { return c.volume2AtMin(); });
  vol2End = guardedOr(vol2End, [&] { return c.volume2AtMax(); });
}

void qB_VoiceGenerator::ApplyVoiceSettings() {
  if (!control_) return;
  plat::xvoice::SpeechControl& c = *control_;
  // A value whose mapping overflows is skipped: the control and the field keep theirs.
  if (auto v = MapRange(speedStart, speedEnd, speedScroll)) {
    speedSet = *v;
    guarded([&] { c.setSpeed(speedSet); });
  }
  if (auto v = MapRange(pitchStart, pitchEnd, tuneScroll)) {
    pitchSet = *v;
    guarded([&] { c.setPitch(pitchSet); });
  }
  if (auto v = MapRange(vol1Start, vol1End, volScroll)) vol1Set = *v;
  if (auto v = MapRange(vol2Start, vol2End, volScroll)) vol2Set = *v;
  guarded([&] { c.setVolume1(vol1Set); });
  guarded([&] { c.setVolume2(vol2Set); });
}

// ---------------------------------------------------------------- the voice list

void qB_VoiceGenerator::voiceListCommand() {
  voiceSpeach = guardedOr(voiceSpeach, [&] { return facade().List_GetSelectedIndex(VOICELIST_I); });
  listOffset = guardedOr(listOffset, [&] { return facade().List_GetTopElement(VOICELIST_I); });
  guarded([&] { facade().SetScrollerValueSilent(VOICELIST_SCROLL_BG_I, 1000 - listScrollStep * listOffset, true); });
}

void qB_VoiceGenerator::voiceListScroll(const std::string& value) {
  const double v = text::val(value);
  const int32_t row = listScrollStep == 0 ? 0 : text::toInt32(text::roundHalfEven(1000.0 - v) / double(listScrollStep));
  guarded([&] { facade().List_SetTopElement(VOICELIST_I, Variant(row)); });
}

void qB_VoiceGenerator::SetScrollerToValue(const std::string& selector, int32_t value) {
  int32_t element = 0;
  if (text::equalsNoCase(selector, "ROBOT_SPEED_SCROLLER"))
    element = SPEED_I;
  else if (text::equalsNoCase(selector, "ROBOT_TUNE_SCROLLER"))
    element = TUNE_I;
  else if (text::equalsNoCase(selector, "ROBOT_VOLUME_SCROLLER"))
    element = VOLUME_I;
  else
    return;
  guarded([&] { facade().SetScrollerValue(element, value); });
}

void qB_VoiceGenerator::LeaveScene(bool) {
  if (isSpeaking && STOP_I > 0) stopPushed();
}

void qB_VoiceGenerator::stopPushed() {
  guarded([&] { facade().ShowButtonPushed(STOP_I); });
  guarded([&] { stopCommand(); });
}

void qB_VoiceGenerator::UpdateScrollList(const std::string& selector, int32_t row) {
  if (!text::equalsNoCase(selector, "ROBOT_VOICELIST")) return;
  guarded([&] { facade().List_SetSelectedIndex(VOICELIST_I, row); });
}

// ---------------------------------------------------------------- context menu

void qB_VoiceGenerator::OrganizeContextMenu(const std::string& key) {
  if (isSpeaking) stopPushed();                  // 1
  if (text::equalsNoCase(key, "K_LOAD_TEXT")) {  // 2
    LoadRobotVoiceFile();
  } else if (text::equalsNoCase(key, "K_SAVE_TEXT")) {
    SaveRobotVoiceFile();
  } else if (text::equalsNoCase(key, "K_SAVE_SAMPLE") || text::equalsNoCase(key, "K_EDIT_SAMPLE")) {
    withFX = text::equalsNoCase(key, "K_EDIT_SAMPLE");
    // No name is asked for a sample that cannot be made; the library may
    // have come since the scene was first shown.
    loadForm();
    if (control_)
      AskSampleName();
    else
      tellNoSpeech();
  }
  if (app_.state.QuicktipsOn) guarded([&] { facade().UniversalBefehl("UB_QuickTipsOn", {}); });  // 3
  guarded([&] { facade().UniversalBefehl("UB_UnLockSurface", {}); });
  normalCursor();
}

bool qB_VoiceGenerator::TakeKey(int16_t keyCode, int16_t shift, bool down) {
  if (!down || shift != 2 || keyCode != 'S') return false;
  guarded([&] { OrganizeContextMenu("K_SAVE_SAMPLE"); });
  return true;
}
