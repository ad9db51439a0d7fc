// The video export's scenes: the element table and command dispatch, the
// first entry's defaults, the two modes, the size, rate and path fields, and
// the compressor and profile lists.
#include "features/video/qb_VideoExport.h"

#include <algorithm>

#include "control/FeatureEvents.h"
#include "engine/ProgramServices.h"
#include "engine/qb_AudioProxy.h"
#include "control/ArrangerController.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "foundation/WorkInSteps.h"
#include "platform/files/Files.h"
#include "platform/files/WorkingFiles.h"
#include "platform/text/Text.h"
#include "platform/video/MediaEncoder.h"
#include "platform/video/VideoFiles.h"
#include "skin/engine/SkinEngineFacade.h"

namespace text = plat::text;
using skin::Variant;

namespace {

// Holds "cinepak", one of the words below, so the list's filter lets this name through where it is
// installed.
constexpr const char* kDefaultCompressor = "Cinepak Codec von Radius";
// Starting values, and also what RoundedSize and ClampedFrameRate fall back to when the typed text
// is no number.
constexpr int32_t kDefaultWidth = 320, kDefaultHeight = 240, kDefaultFrameRate = 12;
// The compressor list offers the compressors whose names hold one of these.
constexpr const char* kCompressorWords[] = {"mjpeg compressor", "DV Video Encoder", "indeo", "video 1", "cinepak"};

bool numeric(const std::string& t) { return text::parseNumber(t).has_value(); }
// Dereferences the parse result without a test, so call it only after numeric() has returned true
// for the same text.
int32_t asLong(const std::string& t) { return text::toInt32(*text::parseNumber(t)); }

}  // namespace

// The elements of both scenes in the order FirstInit resolves them, with
// what a command from each does ("VE_TEXT" is resolved but not handled).
const qb_VideoExport::Route qb_VideoExport::kRoutes[] = {
    {&qb_VideoExport::START_I, &qb_VideoExport::startCommand},
    {&qb_VideoExport::CLOSE_I, &qb_VideoExport::closeCommand},
    {&qb_VideoExport::ADVANCED_I, &qb_VideoExport::advancedCommand},
    {&qb_VideoExport::BROWSE_I, &qb_VideoExport::browseCommand},
    {&qb_VideoExport::PATH_I, &qb_VideoExport::pathCommand},
    {&qb_VideoExport::BACKGROUND_I, &qb_VideoExport::nothing},
    {&qb_VideoExport::INFO_TEXT_I, &qb_VideoExport::nothing},
    {&qb_VideoExport::VIDEOEXPORT_I, &qb_VideoExport::aviModeCommand},
    {&qb_VideoExport::MEDIAEXPORT_I, &qb_VideoExport::mediaModeCommand},
    {&qb_VideoExport::LIST_I, &qb_VideoExport::listCommand},
    {&qb_VideoExport::LIST_SCROLL_I, &qb_VideoExport::listScrollCommand},
    {&qb_VideoExport::A_WIDTH_I, &qb_VideoExport::widthCommand},
    {&qb_VideoExport::A_HEIGHT_I, &qb_VideoExport::heightCommand},
    {&qb_VideoExport::A_FRAMERATE_I, &qb_VideoExport::frameRateCommand},
    {&qb_VideoExport::AUDIOCHECKBOX_I, &qb_VideoExport::audioCommand},
    {&qb_VideoExport::WIDTH_TEXT_I, &qb_VideoExport::nothing},
    {&qb_VideoExport::HEIGHT_TEXT_I, &qb_VideoExport::nothing},
    {&qb_VideoExport::FRAMERATE_TEXT_I, &qb_VideoExport::nothing},
    {&qb_VideoExport::AUDIO_TEXT_I, &qb_VideoExport::nothing},
    {&qb_VideoExport::PROFILE_TEXT02_I, &qb_VideoExport::nothing},
    {&qb_VideoExport::PROFILE_TEXT03_I, &qb_VideoExport::nothing},
    {&qb_VideoExport::INVISIBLE_I, &qb_VideoExport::nothing},
    {&qb_VideoExport::OK_I, &qb_VideoExport::okCommand},
    {&qb_VideoExport::A_CLOSE_I, &qb_VideoExport::advancedCloseCommand},
    {&qb_VideoExport::A_BACKGROUND_I, &qb_VideoExport::takeFieldValues},
    {&qb_VideoExport::KOMPRESSOR_TEXT_I, &qb_VideoExport::nothing},
    {&qb_VideoExport::PROFILE_TEXT01_I, &qb_VideoExport::nothing},
    {&qb_VideoExport::SCENEGROUP_I, &qb_VideoExport::nothing},
};

qb_VideoExport::qb_VideoExport(AppContext& app) : ControllerOf(app) {}
qb_VideoExport::~qb_VideoExport() = default;

// Dereferences the services without a null test: they must be set before any method that reaches
// for the proxy or the foundation runs.
qb_AudioProxy& qb_VideoExport::proxy() { return app_.services->proxy; }
FoundationContext& qb_VideoExport::foundation() { return app_.services->foundation; }
skin::scenes::MessageController& qb_VideoExport::message() {
  return app_.features.view<skin::scenes::MessageController>();
}
// Handlers only switch to the clock. TakeCommand and chooseMode bring the pointer back once the
// handler is done.
void qb_VideoExport::waitCursor() {
  guarded([&] { foundation().toolBox.ZeigeUhr(); });
}
void qb_VideoExport::normalCursor() {
  guarded([&] { foundation().toolBox.ZeigeZeiger(); });
}
std::string qb_VideoExport::workingFile(const char* name) { return plat::files::workingFile(name); }
bool qb_VideoExport::fileExists(const std::string& path) { return foundation().toolBox2.CheckFile(path); }

void qb_VideoExport::FirstInit() {
  // kRoutes holds pointers to these members rather than their values, so the table picks up
  // whatever index is resolved here.
  resolve({
      {"VE_START", &START_I},
      {"VE_CLOSE", &CLOSE_I},
      {"VE_ADVANCED", &ADVANCED_I},
      {"VE_BROWSE", &BROWSE_I},
      {"VE_PATH", &PATH_I},
      {"VE_TEXT", &TEXT_I},
      {"VE_BACKGROUND", &BACKGROUND_I},
      {"VE_INFO_TEXT", &INFO_TEXT_I},
      {"VA_VIDEOEXPORT", &VIDEOEXPORT_I},
      {"VA_MEDIAEXPORT", &MEDIAEXPORT_I},
      {"VA_LIST", &LIST_I},
      {"VA_LIST_SCROLL_BG", &LIST_SCROLL_I},
      {"VA_WIDTH", &A_WIDTH_I},
      {"VA_HEIGHT", &A_HEIGHT_I},
      {"VA_FRAMERATE", &A_FRAMERATE_I},
      {"VA_AUDIOCHECKBOX", &AUDIOCHECKBOX_I},
      {"VA_WIDTH_TEXT", &WIDTH_TEXT_I},
      {"VA_HEIGHT_TEXT", &HEIGHT_TEXT_I},
      {"VA_FRAMERATE_TEXT", &FRAMERATE_TEXT_I},
      {"VA_AUDIO_TEXT", &AUDIO_TEXT_I},
      {"VA_CODEC_PROFILE_TEXT02", &PROFILE_TEXT02_I},
      {"VA_CODEC_PROFILE_TEXT03", &PROFILE_TEXT03_I},
      {"VA_INVISIBLE", &INVISIBLE_I},
      {"VA_OK", &OK_I},
      {"VA_CLOSE", &A_CLOSE_I},
      {"VA_BACKGROUND", &A_BACKGROUND_I},
      {"VA_KOMPRESSOR_TEXT", &KOMPRESSOR_TEXT_I},
      {"VA_CODEC_PROFILE_TEXT01", &PROFILE_TEXT01_I},
      {"VA_SCENEGROUP", &SCENEGROUP_I},
  });
}

void qb_VideoExport::SecondInit() {
  // Has to come first: LoadVideoProfiles returns at once without an encoder, and the profile list
  // would stay empty.
  encoder_ = std::make_unique<plat::video::MediaEncoder>();  // 1
  finalPath = defaultPath();                                 // 2
  showPath();
  actualCompressor = kDefaultCompressor;  // 3
  // Before the modes are chosen, because media mode fills its list from these profiles.
  guarded([&] { LoadVideoProfiles(); });  // 4
  // A WMV export needs a profile: the first one serves until the user picks
  // another, so the first export does not render the whole song for nothing.
  if (chosenProfile.empty() && !profiles.empty()) chosenProfile = profiles.front();
  // The later call wins, so the AVI mode is the one in force after start-up, provided the skin has
  // its button.
  chooseMode(true);  // 5
  chooseMode(false);
  showPath();                 // 6
  userWidth = kDefaultWidth;  // 7
  userHeight = kDefaultHeight;
  userFPS = kDefaultFrameRate;
  guarded([&] { facade().TextEdit_SetTextSilent(A_WIDTH_I, std::to_string(userWidth)); });
  guarded([&] { facade().TextEdit_SetTextSilent(A_HEIGHT_I, std::to_string(userHeight)); });
  guarded([&] { facade().TextEdit_SetTextSilent(A_FRAMERATE_I, std::to_string(userFPS)); });
  // Follows the three assignments because the summary is built from those fields.
  UpdateInfoText();
  guarded([&] { facade().SetButtonStateSilent(AUDIOCHECKBOX_I, "active", true); });  // 8
  // Set together with the checkbox above, so both agree before the user has touched it;
  // audioCommand reads the state back from then on.
  audioOn = true;
  gabEsMichSchon = true;
  guarded([&] {
    sceneHwndVE = facade().GetSceneWindowHwnd(app_.organizer().GetSceneIndex("VIDEOEXPORT"));
    sceneHwndVA = facade().GetSceneWindowHwnd(app_.organizer().GetSceneIndex("VIDEOEXPORTADVANCED"));
  });
}

int32_t qb_VideoExport::TakeCommand(const std::string& /*befehl*/, const std::string& /*befehlValue*/,
                                    const std::string& /*elementName*/, int32_t elementIndex,
                                    const std::string& scrollValue) {
  // Elements the skin lacks hold 0 or -1. Without this test a command carrying such an index would
  // run the handler of the first missing element.
  if (elementIndex <= 0) return 0;
  for (const Route& r : kRoutes) {
    // Reads the index through the member pointer; the first row that matches ends the search.
    if (this->*r.index != elementIndex) continue;
    // Some handlers, such as widthCommand, call the facade without a guard of their own and rely
    // on this one.
    guarded([&] { (this->*r.handler)(scrollValue); });
    normalCursor();
    // Tells that the element is one of ours, not that the handler succeeded; rows routed to
    // nothing answer 1 as well.
    return 1;
  }
  return 0;
}

// ---------------------------------------------------------------- settings

std::string qb_VideoExport::defaultPath() {
  std::string mix = foundation().toolBox2.FindFile(app_.state.CurrentMixPath);
  // Drops the last four characters, a dot and a three-letter ending: "Song.mix" leaves "Song". A
  // name of four characters or fewer leaves nothing, and the file is then called "_Video" plus the
  // ending.
  mix = mix.substr(0, mix.size() > 4 ? mix.size() - 4 : 0);
  // Nothing is put between folder and name, so VideoFolder must end in "\".
  return app_.state.VideoFolder + mix + "_Video" + ending();
}

void qb_VideoExport::showPath() {
  guarded([&] { facade().TextEdit_SetTextSilent(PATH_I, finalPath); });
}

void qb_VideoExport::CheckFinalPath() {
  const MCToolBox2& tools = foundation().toolBox2;
  // A path as the host writes it ("/home/me/song.avi") is taken by its
  // Windows path, as the file dialogs take it.
  if (plat::files::isHostPath(finalPath)) {
    if (std::string windows = plat::files::toWindows(finalPath); !windows.empty()) finalPath = std::move(windows);
  }
  // The position serves as a length and counts from 1, so the folder keeps its closing "\". For
  // "C:\Videos\a.avi" it is 10, which splits the path into "C:\Videos\" and "a.avi". At 0 the
  // folder is empty and the default path is taken.
  const auto slash = static_cast<std::size_t>(tools.FindLast(finalPath, "\\"));  // 1
  const std::string folder = finalPath.substr(0, slash);
  std::string name = finalPath.substr(slash);
  const bool folderExists = !folder.empty() && tools.CheckDir(folder);
  if (folderExists) {  // 2
    // An encoded video is a WMV: its ".avi" ending becomes ".wmv".
    if (mediaMode && text::endsWithNoCase(name, ".avi") && name.size() > 4) name.resize(name.size() - 4);
    // A name of four characters or fewer cannot hold both a stem and an ending, so it gets one:
    // "clip" becomes "clip.avi" in AVI mode. In media mode "clip.avi" was cut to "clip" above and
    // gets the other ending here.
    if (name.size() <= 4 || !text::endsWithNoCase(name, ending())) name += ending();
    finalPath = folder + name;
  } else {  // 3
    // Replaces the whole path, so a file name typed behind an unknown folder is lost too.
    finalPath = defaultPath();
  }
  // 4. The folder is remembered with its closing "\"; an empty or missing
  // one is not, so the default path never points into a folder that is not there.
  if (folderExists) app_.state.VideoFolder = folder;
  // Writes the corrected path back, so the field shows where the export will go.
  showPath();
}

void qb_VideoExport::UpdateInfoText() {
  SkinEngineFacade& f = facade();
  // If a label cannot be read, its key is shown in its place, so the summary keeps all of its
  // lines.
  auto label = [&](const char* key) { return guardedOr(std::string(key), [&] { return f.GetKonstante(key); }); };
  const std::string summary = label("V_WIDTH_ADVANCED") + ": " + std::to_string(userWidth) + " PX\r\n" +
                              label("V_HEIGHT_ADVANCED") + ": " + std::to_string(userHeight) + " PX\r\n" +
                              label("V_FRAMES_ADVANCED") + ": " + std::to_string(userFPS) + " FPS\r\n" +
                              label("V_COLOR_ADVANCED") + ": 24 BIT";
  guarded([&] { f.SetText(TEXT_I, summary, "", ""); });
  guarded([&] { f.RefreshElement(TEXT_I); });
}

int32_t qb_VideoExport::RoundedSize(const std::string& typed, int32_t fallback, int32_t low, int32_t high) {
  if (!numeric(typed)) return fallback;
  // Rounds to the nearest multiple of 16: 350 / 16 = 21.875 becomes 22, so 352. A tie goes to the
  // even factor: 328 is 20.5 * 16 and gives 320, while 344 is 21.5 * 16 and gives 352.
  const int32_t v = text::toInt32(text::roundHalfEven(asLong(typed) / 16.0) * 16.0);
  // The limits apply after rounding, so a result at a limit need not be a multiple of 16. A typed
  // height of 600 rounds up to 608 and is brought back to 600.
  if (v >= high) return high;
  if (v <= low) return low;
  return v;
}

int32_t qb_VideoExport::ClampedFrameRate(const std::string& typed) {
  if (!numeric(typed)) return kDefaultFrameRate;
  const int32_t v = asLong(typed);
  // Keeps the rate within 1 to 50: "75" gives 50 and "0" gives 1.
  return v >= 50 ? 50 : v <= 1 ? 1 : v;
}

int32_t qb_VideoExport::TakeEvent(const std::string& eventName, const std::string&, int32_t elementIndex,
                                  const skin::VariantList&) {
  namespace e = featureevents;
  // Fields are checked when the focus leaves them, not while the user types.
  if (!e::is(eventName, e::kLostFocus)) return 0;
  for (int32_t field : {A_WIDTH_I, A_HEIGHT_I, A_FRAMERATE_I, PATH_I})
    if (e::isElement(elementIndex, field)) {
      TakeValues(elementIndex);
      break;
    }
  // Every lost-focus event is answered with 1, also one from an element outside the four fields.
  return 1;
}

void qb_VideoExport::TakeValues(int32_t elementIndex) {
  SkinEngineFacade& f = facade();
  // A field that cannot be read counts as empty text. For a number that leads to the default, for
  // the path to the default path.
  auto typed = [&](int32_t i) { return guardedOr(std::string(), [&] { return f.TextEdit_GetText(i); }); };
  auto writeBack = [&](int32_t i, int32_t v) { guarded([&] { f.TextEdit_SetTextSilent(i, std::to_string(v)); }); };
  // takeFieldValues passes its indexes on untested, and a missing field must not be taken for
  // another missing one.
  if (elementIndex <= 0) return;
  if (elementIndex == A_WIDTH_I) {
    // Takes the number, corrects it and writes it back, so field and export agree. Width runs from
    // 160 to 800, height from 120 to 600.
    userWidth = RoundedSize(typed(A_WIDTH_I), kDefaultWidth, 160, 800);
    writeBack(A_WIDTH_I, userWidth);
  } else if (elementIndex == A_HEIGHT_I) {
    userHeight = RoundedSize(typed(A_HEIGHT_I), kDefaultHeight, 120, 600);
    writeBack(A_HEIGHT_I, userHeight);
  } else if (elementIndex == A_FRAMERATE_I) {
    userFPS = ClampedFrameRate(typed(A_FRAMERATE_I));
    writeBack(A_FRAMERATE_I, userFPS);
  }
  UpdateInfoText();
  if (elementIndex == PATH_I) {
    finalPath = typed(PATH_I);
    CheckFinalPath();
  }
}

// ---------------------------------------------------------------- element commands

void qb_VideoExport::closeCommand(const std::string&) {
  waitCursor();
  app_.organizer().SzenenUmschalten(app_.organizer().actualScene());
}

void qb_VideoExport::advancedCommand(const std::string&) {
  waitCursor();
  app_.organizer().SzenenUmschalten("VIDEOEXPORTADVANCED");
}

// A click beside the fields, or leaving the scene, does not take the focus
// from the field typed into: the values are checked here, so that what the
// fields show is what the export uses.
void qb_VideoExport::takeFieldValues(const std::string&) {
  // The path is left out; it is checked when its own field loses the focus.
  for (int32_t field : {A_WIDTH_I, A_HEIGHT_I, A_FRAMERATE_I}) TakeValues(field);
}

void qb_VideoExport::advancedCloseCommand(const std::string&) {
  waitCursor();
  // Comes before the scene change, so the summary is up to date when the first scene appears.
  takeFieldValues();
  app_.organizer().SzenenUmschalten("VIDEOEXPORT");
}

void qb_VideoExport::okCommand(const std::string&) {
  waitCursor();
  // Must precede startCommand: the typing handlers store raw numbers, and without this step the
  // export could start with a width that was never rounded or limited.
  takeFieldValues();
  app_.organizer().SzenenUmschalten("VIDEOEXPORT");
  // A skin without the start button still gets the scene change, but no export begins.
  if (START_I <= 0) return;
  guarded([&] { facade().ShowButtonPushed(START_I); });
  startCommand({});
}

void qb_VideoExport::browseCommand(const std::string&) {
  waitCursor();
  const auto* arranger = app_.features.published<ArrangerController>();
  // The dialog's index belongs to the arranger's controller. If none is published it counts as 0,
  // which the next test treats as missing.
  const int32_t dialog = arranger != nullptr ? arranger->UNIDLG_AVIEXPORT_I : 0;
  // A dialog the skin lacks opens nothing.
  if (dialog <= 0) return;
  SkinEngineFacade& f = facade();
  AppState& s = app_.state;
  // The dialog element carries only the key of its title; the text shown is looked up with that
  // key.
  guarded([&] { s.FileDialogTitle = f.GetKonstante(f.GetElemetSpecial(dialog, "TITEL")); });
  guarded([&] {
    f.UniversalBefehl("UB_UNIDialogbefehl", {Variant(dialog), Variant("SETdefDIRECTORY"), Variant(s.VideoFolder)});
  });
  // Raised before the dialog is shown, while OpenFileDialog is set only after the show command.
  s.FileDialogPending = true;
  guarded([&] { f.UniversalBefehl("UB_ShowDialog", {Variant(dialog)}); });
  waitCursor();
  s.OpenFileDialog = dialog;
}

void qb_VideoExport::ShowAviExportDialog() {
  const std::string remembered = app_.state.VideoFolder;
  // browseCommand takes its start folder from VideoFolder, so the wave folder is lent to it for
  // this one call. Without the restore below, default video paths would point into the wave folder
  // afterwards.
  app_.state.VideoFolder = app_.state.MixWavesFolder;
  browseCommand({});
  app_.state.VideoFolder = remembered;
}

void qb_VideoExport::pathCommand(const std::string&) {
  // Takes the text as typed. Folder and ending are checked only when the field loses the focus, as
  // a half-typed path would otherwise be replaced by the default.
  finalPath = guardedOr(std::string(), [&] { return facade().TextEdit_GetText(PATH_I); });
}

void qb_VideoExport::widthCommand(const std::string&) {
  const std::string t = facade().TextEdit_GetText(A_WIDTH_I);
  // Neither rounded nor limited here: on the way to "320" the field holds "3", and correcting that
  // to 160 would get in the user's way. Text that is no number keeps the last width.
  if (numeric(t)) userWidth = asLong(t);
  UpdateInfoText();
}

void qb_VideoExport::heightCommand(const std::string&) {
  const std::string t = facade().TextEdit_GetText(A_HEIGHT_I);
  if (numeric(t)) userHeight = asLong(t);
  UpdateInfoText();
}

void qb_VideoExport::frameRateCommand(const std::string&) {
  const std::string t = facade().TextEdit_GetText(A_FRAMERATE_I);
  // As with the sizes, the limits of 1 and 50 wait until the field is checked.
  if (numeric(t)) userFPS = asLong(t);
  UpdateInfoText();
}

void qb_VideoExport::audioCommand(const std::string&) {
  audioOn = text::equalsNoCase(facade().GetButtonState(AUDIOCHECKBOX_I), "active");
}

void qb_VideoExport::aviModeCommand(const std::string&) {
  SkinEngineFacade& f = facade();
  waitCursor();
  // Decides whether listCommand takes a pick as compressor or as profile, so it has to change
  // together with the list's contents.
  mediaMode = false;
  // These groups mirror those in mediaModeCommand: what one mode shows, the other hides. An
  // element added to one method needs its counterpart in the other.
  for (int32_t i : {PROFILE_TEXT02_I, PROFILE_TEXT03_I}) guarded([&] { f.SetElementVisible(i, false); });
  for (int32_t i : {INVISIBLE_I, A_WIDTH_I, A_HEIGHT_I, A_FRAMERATE_I, WIDTH_TEXT_I, HEIGHT_TEXT_I, FRAMERATE_TEXT_I,
                    AUDIO_TEXT_I, AUDIOCHECKBOX_I})
    guarded([&] { f.SetElementVisible(i, true); });
  if (audioOn) guarded([&] { f.SetButtonStateSilent(AUDIOCHECKBOX_I, "active", true); });
  // Both modes share one list. Without clearing it first, the compressors would be added behind
  // the profiles and a pick could store a profile's name as the compressor.
  ClearProfileList();
  FillKompressorList();
  // 1000 is the top of the list: listScrollCommand counts rows down from there.
  guarded([&] { f.SetScrollerValueSilent(LIST_SCROLL_I, 1000, true); });
}

void qb_VideoExport::chooseMode(bool media) {
  const int32_t button = media ? MEDIAEXPORT_I : VIDEOEXPORT_I;
  // Without its button a mode is not entered, and the one in force stays.
  if (button <= 0) return;
  guarded([&] { facade().SetButtonStateSilent(button, "active", true); });
  // Called directly rather than through TakeCommand, so the pointer has to be restored here.
  guarded([&] { media ? mediaModeCommand({}) : aviModeCommand({}); });
  normalCursor();
}

void qb_VideoExport::mediaModeCommand(const std::string&) {
  SkinEngineFacade& f = facade();
  waitCursor();
  mediaMode = true;
  for (int32_t i : {A_WIDTH_I, A_HEIGHT_I, A_FRAMERATE_I, WIDTH_TEXT_I, HEIGHT_TEXT_I, FRAMERATE_TEXT_I, AUDIO_TEXT_I,
                    AUDIOCHECKBOX_I, INVISIBLE_I})
    guarded([&] { f.SetElementVisible(i, false); });
  for (int32_t i : {PROFILE_TEXT02_I, PROFILE_TEXT03_I}) guarded([&] { f.SetElementVisible(i, true); });
  showProfile();
  ClearProfileList();
  FillProfileList();
  guarded([&] { f.SetScrollerValueSilent(LIST_SCROLL_I, 1000, true); });
}

void qb_VideoExport::showProfile() {
  SkinEngineFacade& f = facade();
  // Without an encoder or a chosen profile the description is blank, which also clears the text of
  // an earlier one.
  const std::string about = encoder_ && !chosenProfile.empty() ? encoder_->description(chosenProfile) : std::string();
  guarded([&] { f.SetText(PROFILE_TEXT02_I, chosenProfile, "", ""); });
  guarded([&] { f.RefreshElement(PROFILE_TEXT02_I); });
  guarded([&] { f.SetText(PROFILE_TEXT03_I, about, "", ""); });
  guarded([&] { f.RefreshElement(PROFILE_TEXT03_I); });
}

// The list marks the entry an export will use.
void qb_VideoExport::markInList(const std::string& entry) {
  const auto at = std::find(listEntries_.begin(), listEntries_.end(), entry);
  // The comparison is exact, including case. An entry that is not in the list leaves the selection
  // alone.
  if (at == listEntries_.end()) return;
  guarded([&] { facade().List_SetSelectedIndexSilent(LIST_I, int32_t(at - listEntries_.begin())); });
}

void qb_VideoExport::listCommand(const std::string&) {
  SkinEngineFacade& f = facade();
  selectedEntry = f.List_GetSelectedIndex(LIST_I);
  topEntry = f.List_GetTopElement(LIST_I);
  // The list holds what the controller put into it, in that order.
  if (selectedEntry < 0 || selectedEntry >= int32_t(listEntries_.size())) return;
  const std::string entry = listEntries_[std::size_t(selectedEntry)];
  // The two picks live in separate fields, so switching modes and back finds each choice again and
  // can mark it.
  if (mediaMode) {
    chosenProfile = entry;
    showProfile();
  } else {
    actualCompressor = entry;
  }
}

void qb_VideoExport::listScrollCommand(const std::string& scrollValue) {
  if (scrollStep == 0) return;  // a list that never filled has nothing to scroll
  const double value = text::val(scrollValue);
  // With 30 entries and 10 visible rows the step is 1000 / 20 = 50, so position 1000 gives row 0,
  // 400 gives row 12 and 0 gives row 20. With fewer entries than rows the step is negative, and
  // the limit at 0 keeps the list at its top.
  topEntry = std::max(0, text::toInt32((1000.0 - value) / scrollStep));
  guarded([&] { facade().List_SetTopElement(LIST_I, Variant(topEntry)); });
}

// ---------------------------------------------------------------- compressor and profile lists

bool qb_VideoExport::OfferedCompressor(const std::string& name) {
  // One word anywhere in the name is enough, in any case: "Cinepak Codec von Radius" passes
  // through "cinepak".
  return std::any_of(std::begin(kCompressorWords), std::end(kCompressorWords),
                     [&](const char* word) { return text::findNoCase(name, word) != std::string::npos; });
}

void qb_VideoExport::KeepProfile(std::vector<std::string>& kept, const std::string& name, const std::string& type) {
  if (!text::equalsNoCase(type, "VIDEO")) return;
  // Profiles are chosen by name, so two that differ only in case could not be told apart. The
  // first one met is kept.
  if (std::any_of(kept.begin(), kept.end(), [&](const std::string& k) { return text::equalsNoCase(k, name); })) return;
  kept.push_back(name);
}

int32_t qb_VideoExport::ScrollStep(int32_t entries, int32_t visible, int32_t previous) {
  // Equal numbers would divide by zero, so the earlier step stays.
  if (entries == visible) return previous;
  return text::toInt32(1000.0 / double(entries - visible));
}

bool qb_VideoExport::init() {
  // Takes a snapshot of the installed compressors. Enumerate and GetFilter answer from it until
  // Unload drops it.
  enumerated_ = plat::video::installedCompressors();
  enumeratorMade_ = true;
  return true;
}

int32_t qb_VideoExport::Enumerate(int32_t category) {
  // Only category 1 has entries, and only between init and Unload; otherwise the count is 0 and
  // the caller's loop does not run.
  return enumeratorMade_ && category == 1 ? static_cast<int32_t>(enumerated_.size()) : 0;
}

std::string qb_VideoExport::GetFilter(int32_t index) {
  // An index outside the snapshot gives an empty name instead of reading past its end.
  return enumeratorMade_ && index >= 0 && index < int32_t(enumerated_.size()) ? enumerated_[std::size_t(index)]
                                                                              : std::string();
}

void qb_VideoExport::Unload() {
  enumerated_.clear();
  enumeratorMade_ = false;
}

void qb_VideoExport::listBookkeeping() {
  SkinEngineFacade& f = facade();
  visibleRows = guardedOr(0, [&] { return f.List_GetElementsVisible(Variant(LIST_I)); });
  // ClearProfileList deletes as many rows as this count says, so this method must run after every
  // fill or old rows would stay behind.
  listCount = guardedOr(0, [&] { return f.List_GetListCount(LIST_I); });
  topEntry = guardedOr(0, [&] { return f.List_GetTopElement(LIST_I); });
  // Needs the two counts read above, and passes the old step in for the case where they are equal.
  scrollStep = ScrollStep(listCount, visibleRows, scrollStep);
}

void qb_VideoExport::FillKompressorList() {
  guarded([&] {
    init();
    const int32_t count = Enumerate(1);
    for (int32_t i = 0; i < count; ++i) {
      const std::string name = GetFilter(i);
      if (!OfferedCompressor(name)) continue;
      // Recorded in the same order as the rows, because listCommand and markInList translate
      // between row number and name through this vector.
      listEntries_.push_back(name);
      facade().List_AddElement(LIST_I, name);
    }
  });
  // Stands outside the guarded block, so the snapshot is dropped even when filling the list breaks
  // off.
  Unload();
  listBookkeeping();
  // Only possible once the rows exist. In the other mode FillProfileList does the same with the
  // chosen profile.
  markInList(actualCompressor);
}

void qb_VideoExport::ReadVideoProfiles(std::vector<std::string>& kept, int32_t count, const ProfileAt& profileAt) {
  // The encoder counts its profiles from 0: asking the index `count` as well
  // would read past the last one.
  for (int32_t i = 0; i < count; ++i) {
    // Declared inside the loop, so a profile never inherits name or type from the one before it.
    std::string name, type;
    // An unreadable profile is skipped and the rest are still read.
    if (profileAt(i, name, type)) KeepProfile(kept, name, type);
  }
}

void qb_VideoExport::LoadVideoProfiles() {
  if (!encoder_) return;
  encoder_->prepare();
  // Adds to what profiles already holds; a second load would not double the entries, since
  // KeepProfile refuses known names.
  ReadVideoProfiles(profiles, encoder_->profileCount(), [&](int32_t i, std::string& name, std::string& type) {
    plat::video::MediaEncoder::Profile p;
    if (!encoder_->profile(i, p)) return false;
    name = p.name;
    type = p.type;
    return true;
  });
}

void qb_VideoExport::FillProfileList() {
  for (const std::string& name : profiles) {
    listEntries_.push_back(name);
    guarded([&] { facade().List_AddElement(LIST_I, name); });
  }
  listBookkeeping();
  markInList(chosenProfile);
}

void qb_VideoExport::ClearProfileList() {
  // Deletes from the last row to the first, so the rows still to go keep their numbers: a count of
  // 3 deletes rows 2, 1 and 0.
  for (int32_t n = listCount; n >= 1; --n) guarded([&] { facade().List_DeleteElement(LIST_I, n - 1); });
  listCount = 0;
  listEntries_.clear();
}

// ---------------------------------------------------------------- time texts

std::string qb_VideoExport::PadString(const std::string& value, int32_t width, int32_t side, const std::string& fill) {
  std::string out = value;
  // An empty fill would never lengthen the text, and the loop below would not end.
  if (fill.empty()) return out;
  while (static_cast<int32_t>(out.size()) < width) out = side == 0 ? fill + out : out + fill;
  // Text already as long as the width comes back whole, never cut: "123" padded to 2 stays "123".
  // Side 0 fills in front, any other value behind.
  return out;
}

std::string qb_VideoExport::ConvertMSToTime(double milliseconds, bool includeHours) {
  // Rounds once, before splitting, so a carry reaches every part: 59996 ms becomes 6000 hundredths
  // and reads "01:00:00", where rounding the last part alone would give 100 hundredths.
  const auto hundredths = static_cast<int64_t>(text::roundHalfEven(milliseconds / 10.0));
  const int64_t seconds = hundredths / 100;
  auto two = [](int64_t v) { return PadString(std::to_string(v), 2, 0, "0"); };
  std::string out;
  // Without hours the minutes run past 59: 3725000 ms reads "62:05:00", and with hours
  // "01:02:05:00".
  const int64_t minutes = includeHours ? (seconds / 60) % 60 : seconds / 60;
  if (includeHours) out = two(seconds / 3600) + ":";
  // The last pair is hundredths of a second: 83456 ms is 8346 hundredths after rounding and reads
  // "01:23:46".
  return out + two(minutes) + ":" + two(seconds % 60) + ":" + two(hundredths % 100);
}
