/*
 * Turns clicks, keys and dropped sounds on the main screen into actions. FirstInit looks up the
 * skin's element indexes, and kRoutes pairs pointers to those index members with methods, so
 * FirstInit has to run before a command can find its action. A click enters at TakeCommand, which
 * tries the route table, then the scene buttons, then the menus of other features. Most keys go
 * through pushedOwn, which runs the same action methods with a Command that carries only the
 * element index. Flags in app_.state for the volume popup and a pending file dialog steer what
 * happens around an action.
 */
#include "features/arranger/qb_Arranger.h"

#include "control/ShownValues.h"
#include "engine/EngineFacts.h"
#include "engine/ProgramServices.h"
#include "skin/scenes/FeatureViews.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "platform/text/Text.h"
#include "skin/engine/SkinEngineFacade.h"
#include "platform/gui/VirtualKeys.h"

namespace {

// The main menu button's parts: the skin lists them as its specials
// "CONTEXTMENU1", "CONTEXTMENU2" ..., each naming a menu element.
int32_t menuPart(SkinEngineFacade& skin, int32_t button, std::string_view menu) {
  // The first empty entry ends the search: with entries 1, 2 and 4 listed, the fourth is not
  // reached. The answer 0 means the menu was not found.
  for (int32_t n = 1; n <= 100; ++n) {
    const std::string listed = skin.GetElemetSpecial(button, "CONTEXTMENU" + std::to_string(n));
    if (listed.empty()) break;
    if (plat::text::equalsNoCase(listed, menu)) return n;
  }
  return 0;
}

}  // namespace

// In the order the elements are compared; the first match decides.
const qb_Arranger::Route qb_Arranger::kRoutes[] = {
    {&qb_Arranger::VOLUME_I, &qb_Arranger::popupVolume},
    {&qb_Arranger::PITCH_I, &qb_Arranger::popupPitch},
    {&qb_Arranger::START_I, &qb_Arranger::toStart},
    {&qb_Arranger::REWIND_I, &qb_Arranger::rewindHold},
    {&qb_Arranger::PLAY_I, &qb_Arranger::play},
    {&qb_Arranger::STOP_I, &qb_Arranger::stop},
    {&qb_Arranger::LOOP_I, &qb_Arranger::loop},
    {&qb_Arranger::WIND_I, &qb_Arranger::windHold},
    {&qb_Arranger::END_I, &qb_Arranger::toEnd},
    {&qb_Arranger::HELP_I, &qb_Arranger::help},
    {&qb_Arranger::MIN_I, &qb_Arranger::minimize},
    {&qb_Arranger::CLOSE_I, &qb_Arranger::close},
    {&qb_Arranger::CONTEXT_I, &qb_Arranger::mainMenu},
    {&qb_Arranger::VOLUME_PEGEL01_I, &qb_Arranger::nothing},
    {&qb_Arranger::VOLUME_PEGEL02_I, &qb_Arranger::nothing},
    {&qb_Arranger::VOLUME_SCROLL_I, &qb_Arranger::masterVolume},
    {&qb_Arranger::PITCH_SCROLL_I, &qb_Arranger::tempo},
    {&qb_Arranger::SAMPLEVOLUME_SCROLL_I, &qb_Arranger::clipVolume},
    {&qb_Arranger::BACKGROUND_I, &qb_Arranger::nothing},
    {&qb_Arranger::PITCH_TEXT_I, &qb_Arranger::nothing},
    {&qb_Arranger::DISPLAY_NAME_I, &qb_Arranger::nothing},
    {&qb_Arranger::DISPLAY_TIME_I, &qb_Arranger::nothing},
    {&qb_Arranger::DISPLAY_TAKT_I, &qb_Arranger::nothing},
    {&qb_Arranger::WWW_KONTEXTMENU_1_I, &qb_Arranger::menuKey},
    {&qb_Arranger::WWW_KONTEXTMENU_2_I, &qb_Arranger::menuKey},
    {&qb_Arranger::UNIDLG_LOADMIX_I, &qb_Arranger::fileDialog},
    {&qb_Arranger::UNIDLG_SAVEMIX_I, &qb_Arranger::fileDialog},
    {&qb_Arranger::UNIDLG_SAMPLEIMPORT_I, &qb_Arranger::fileDialog},
    {&qb_Arranger::UNIDLG_SAMPLEIMPORT_FX_I, &qb_Arranger::fileDialog},
    {&qb_Arranger::UNIDLG_WAVEXPORT_I, &qb_Arranger::fileDialog},
    {&qb_Arranger::UNIDLG_AVIEXPORT_I, &qb_Arranger::fileDialog},
    {&qb_Arranger::UNIDLG_BMPLOAD_I, &qb_Arranger::fileDialog},
    {&qb_Arranger::UNIDLG_LOADTEXT_I, &qb_Arranger::fileDialog},
    {&qb_Arranger::UNIDLG_SAVETEXT_I, &qb_Arranger::fileDialog},
    {&qb_Arranger::UNIDLG_SAVESET_I, &qb_Arranger::fileDialog},
    {&qb_Arranger::UNIDLG_LOADSET_I, &qb_Arranger::fileDialog},
    {&qb_Arranger::SCENES_GROUP_I, &qb_Arranger::nothing},
    {&qb_Arranger::ARRANGER_CM_I, &qb_Arranger::menuKey},
    {&qb_Arranger::TRACKWINDOW_I, &qb_Arranger::nothing},
};

void qb_Arranger::ReleaseAtEnd() {
  mp3_Player.reset();
  wav_Player.reset();
}

// A member's name need not match the skin's: MA_DISPLAY_POS fills DISPLAY_TAKT_I. A new element
// needs a pair here as well as a route, or its index keeps its starting value and TakeCommand
// cannot match it.
void qb_Arranger::FirstInit() {
  resolve({
      {"MA_MAIN", &MAIN_I},
      {"MA_FXSTUDIO", &FXSTUDIO_I},
      {"MA_SAMPLEPOOL", &SAMPLEPOOL_I},
      {"MA_START", &START_I},
      {"MA_REWIND", &REWIND_I},
      {"MA_PLAY", &PLAY_I},
      {"MA_STOP", &STOP_I},
      {"MA_LOOP", &LOOP_I},
      {"MA_WIND", &WIND_I},
      {"MA_END", &END_I},
      {"MA_VOLUME", &VOLUME_I},
      {"MA_PITCH", &PITCH_I},
      {"MA_VOLUME_SCROLL", &VOLUME_SCROLL_I},
      {"MA_PITCH_SCROLL", &PITCH_SCROLL_I},
      {"MA_SAMPLEVOLUME_SCROLL", &SAMPLEVOLUME_SCROLL_I},
      {"MA_VOLUME_TEXT", &VOLUME_TEXT_I},
      {"MA_PITCH_TEXT", &PITCH_TEXT_I},
      {"MA_VOLUME_PEGEL01", &VOLUME_PEGEL01_I},
      {"MA_VOLUME_PEGEL02", &VOLUME_PEGEL02_I},
      {"MA_HELP", &HELP_I},
      {"MA_MIN", &MIN_I},
      {"MA_CLOSE", &CLOSE_I},
      {"MA_CONTEXT", &CONTEXT_I},
      {"MA_DISPLAY_NAME", &DISPLAY_NAME_I},
      {"MA_DISPLAY_TIME", &DISPLAY_TIME_I},
      {"MA_DISPLAY_POS", &DISPLAY_TAKT_I},
      {"MA_DISPLAY_NAME_LAB", &DISPLAY_NAME_LAB_I},
      {"MA_DISPLAY_TIME_LAB", &DISPLAY_TIME_LAB_I},
      {"MA_DISPLAY_POS_LAB", &DISPLAY_TAKT_LAB_I},
      {"MA_WORKINGAREA_NAME", &WORKINGAREA_NAME_I},
      {"MA_BACKGROUND", &BACKGROUND_I},
      {"MA_SCENES_GROUP", &SCENES_GROUP_I},
      {"MA_TRACKWINDOW", &TRACKWINDOW_I},
      {"MA_WWW_KONTEXTMENU_1", &WWW_KONTEXTMENU_1_I},
      {"MA_WWW_KONTEXTMENU_2", &WWW_KONTEXTMENU_2_I},
      {"MA_ARRANGER_CM", &ARRANGER_CM_I},
      {"MA_UNIDLG_LOADMIX", &UNIDLG_LOADMIX_I},
      {"MA_UNIDLG_SAVEMIX", &UNIDLG_SAVEMIX_I},
      {"MA_UNIDLG_SAMPLEIMPORT", &UNIDLG_SAMPLEIMPORT_I},
      {"MA_UNIDLG_SAMPLEIMPORT_FX", &UNIDLG_SAMPLEIMPORT_FX_I},
      {"MA_UNIDLG_WAVEXPORT", &UNIDLG_WAVEXPORT_I},
      {"MA_UNIDLG_AVIEXPORT", &UNIDLG_AVIEXPORT_I},
      {"MA_UNIDLG_BMPLOAD", &UNIDLG_BMPLOAD_I},
      {"MA_UNIDLG_LOADTEXT", &UNIDLG_LOADTEXT_I},
      {"MA_UNIDLG_SAVETEXT", &UNIDLG_SAVETEXT_I},
      {"MA_UNIDLG_LOADSET", &UNIDLG_LOADSET_I},
      {"MA_UNIDLG_SAVESET", &UNIDLG_SAVESET_I},
  });
  // The scene buttons come from the feature registry and have no entry in kRoutes; TakeCommand
  // recognises them through switchOf.
  findSceneButtons(app_.features, [&](std::string_view name) { return nameIndex(name); });
}

void qb_Arranger::SecondInit() {
  // The song plays at whole BPM: the tempo slider stands on the one it plays.
  guarded([&] { facade().SetScrollerWholeValues(PITCH_SCROLL_I); });
  // Comes after the switch to whole values, so the base tempo is placed on a slider that already
  // works that way.
  guarded([&] { facade().SetScrollerValueSilent(PITCH_SCROLL_I, app_.state.BpmBase, true); });
  // The tempo shown is the one the song plays at, as tempo() sends it; the
  // master volume shown is the system mixer's, as the main loop's start
  // shows it and masterVolume() sets it.
  shownvalues::give(app_, this, [this] {
    // Each entry sets a shown value beside the held one on the same scale, and is left out when
    // the skin lacks the element or there is nothing to compare with.
    std::vector<ShownValue> out;
    const std::optional<double> pitch = enginefacts::held(&qb_AudioProxy::R_SetMasterPitch);
    // The slider stands in BPM while the engine holds a ratio: 126 over a base of 120 gives 1.05.
    // A base of 0 has no ratio.
    if (PITCH_SCROLL_I > 0 && pitch && app_.state.BpmBase != 0.0)
      out.push_back({"MA_PITCH_SCROLL", facade().GetScrollerValue_dbl(PITCH_SCROLL_I) / app_.state.BpmBase, *pitch});
    // The slider counts in thousandths and the mixer's value is a fraction of full, so 750 is
    // compared as 0.75.
    if (VOLUME_SCROLL_I > 0 && app_.state.FirstPassDone)
      out.push_back({"MA_VOLUME_SCROLL", facade().GetScrollerValue_dbl(VOLUME_SCROLL_I) / 1000.0, heldMasterVolume()});
    if (const auto loops = enginefacts::held(&qb_AudioProxy::R_ToggleMainLoop, 0); loops && LOOP_I > 0)
      out.push_back({"MA_LOOP", buttonState(LOOP_I) == "active" ? 1.0 : 0.0, *loops});
    // Play shows in the main scene only.
    const std::optional<bool> song = enginefacts::plays(enginefacts::Plays::Song);
    // Testing song asks only whether the engine's answer is known; *song says whether it plays.
    if (PLAY_I > 0 && song && plat::text::equalsNoCase(app_.organizer().actualScene(), app_.state.SceneMain))
      out.push_back({"MA_PLAY", buttonState(PLAY_I) == "active" ? 1.0 : 0.0, *song ? 1.0 : 0.0, true});
    return out;
  });
}

// Also answers 1 for elements routed to nothing() and for another feature's menu once the command
// is passed on, so 1 means the event was claimed, not that something changed.
int32_t qb_Arranger::TakeCommand(const std::string& befehl, const std::string& befehlValue,
                                 const std::string& elementName, int32_t elementIndex, const std::string& scrollValue) {
  int32_t handled = 0;
  // 0 and -1 are no element: a name the skin lacks resolved to -1 and never matches.
  if (elementIndex > 0) {
    for (const Route& route : kRoutes) {
      if (this->*route.element != elementIndex) continue;
      // Command holds references to the caller's strings, so an action must copy whatever it wants
      // to keep after it returns.
      const Command c{befehl, befehlValue, elementName, elementIndex, scrollValue};
      guarded([&] { (this->*route.action)(c); });
      handled = 1;
      break;
    }
    if (handled == 0) {
      const Command c{befehl, befehlValue, elementName, elementIndex, scrollValue};
      // The scene buttons are told by index and the menus by name, and a button that switches a
      // scene never gets as far as the name comparison.
      if (!switchOf(elementIndex).empty()) {
        guarded([&] { switchScene(c); });
        handled = 1;
      } else if (menuOwner(elementName) != nullptr) {
        guarded([&] { otherScreensMenu(c); });
        handled = 1;
      }
    }
  }
  // An opening file dialog keeps the wait cursor until it shows.
  if (!app_.state.FileDialogPending) guarded([&] { foundation().toolBox.ZeigeZeiger(); });
  return handled;
}

// Where the skin lacks the button its index is not positive and the action does not run either:
// Shift+O without a help button does nothing, though TakeKey still reports the key as taken.
void qb_Arranger::pushedOwn(int32_t element, Action action, bool showPress) {
  if (element <= 0) return;
  AppState& s = app_.state;
  if (s.VolumePopupShown) {
    guarded([&] { facade().PopupScroller_HidePopUpScroller(SAMPLEVOLUME_SCROLL_I); });
    s.VolumePopupShown = false;
  }
  if (showPress) guarded([&] { facade().ShowButtonPushed(element); });
  // The four texts are empty here, so an action reached this way can rely on elementIndex alone.
  // The string must outlive the Command that refers to it.
  const std::string none;
  const Command c{none, none, none, element, none};
  guarded([&] { (this->*action)(c); });
  if (!s.FileDialogPending) guarded([&] { foundation().toolBox.ZeigeZeiger(); });
}

// The button is set passive here because showSceneLeavingButton passes showPress as false and so
// leaves its look alone.
void qb_Arranger::closePool() {
  if (SAMPLEPOOL_I <= 0) return;
  guarded([&] { facade().SetButtonStateSilent(SAMPLEPOOL_I, "passive", true); });
  showSceneLeavingButton(SAMPLEPOOL_I);
}

// switchScene and help do not take the wait cursor back themselves; TakeCommand and pushedOwn
// restore the pointer after the action unless a file dialog is pending.
void qb_Arranger::waitCursor() {
  guarded([&] { foundation().toolBox.ZeigeUhr(); });
}

qb_AudioProxy& qb_Arranger::proxy() { return app_.services->proxy; }
FoundationContext& qb_Arranger::foundation() { return app_.services->foundation; }

std::string qb_Arranger::buttonState(int32_t elementIndex) const { return facade().GetButtonState(elementIndex); }

// TakeCommand comes here only when switchOf names a scene. showSceneOf comes without that test, so
// its caller must pass a scene button.
void qb_Arranger::switchScene(const Command& c) {
  waitCursor();
  app_.organizer().SzenenUmschalten(std::string(switchOf(c.elementIndex)));
}

// Works from the button's state at this moment: a click that leaves it passive opens nothing.
void qb_Arranger::popupVolume(const Command& c) {
  if (isActive(c.elementIndex)) facade().PopupScroller_Popup(VOLUME_SCROLL_I);
}

void qb_Arranger::popupPitch(const Command& c) {
  if (isActive(c.elementIndex)) facade().PopupScroller_Popup(PITCH_SCROLL_I);
}

void qb_Arranger::help(const Command&) {
  waitCursor();
  // The strip runs forward from passive and back from active, and Options
  // follow where it runs: a second click while it runs, or a strip left lit
  // by another way out of Options, cannot part the two.
  const bool open = !isActive(HELP_I);
  // Calls OpenOptions only when button and screen disagree. Passive with Options closed is true
  // against false, so it is called; passive with Options already in use is true against true, so
  // it is not. Active with Options in use calls it too, for the way back.
  if (open != app_.organizer().optionsInUse()) OpenOptions();
}

// The command gets the index of the scene "MAIN" as decimal text, whichever scene is in front.
void qb_Arranger::minimize(const Command&) {
  const int32_t main = app_.organizer().GetSceneIndex("MAIN");
  facade().UniversalBefehl("UB_Minimize", {skin::Variant(std::to_string(main))});
}

void qb_Arranger::close(const Command&) { app_.main().AskEndProgram(); }

void qb_Arranger::mainMenu(const Command& c) {
  if (!isActive(c.elementIndex)) return;
  // The menu follows the scene in front; one without a registry entry or a menu name opens
  // nothing. The name becomes its number in the skin's list, so the second one listed gives 2.
  const SceneOfFeature* scene = app_.features.scene(app_.organizer().actualScene());
  if (scene == nullptr || scene->menu.empty()) return;
  facade().ContextMenu_PopupContextMenu(CONTEXT_I, menuPart(facade(), CONTEXT_I, scene->menu));
}

// The key travels in befehlValue and reaches the same handler as the Ctrl shortcuts in TakeKey.
void qb_Arranger::menuKey(const Command& c) { OrganizeContextMenu(c.befehlValue); }

// The handler's 1 or 0 is dropped, since TakeCommand counts the event as handled either way.
void qb_Arranger::fileDialog(const Command& c) {
  OrganizeFiledialog(c.befehl, c.befehlValue, c.elementName, c.elementIndex, c.scrollValue);
}

const FeatureRegistry::Entry* qb_Arranger::menuOwner(std::string_view menu) const {
  // A scene may have an empty menu name, which an empty search would match.
  if (menu.empty()) return nullptr;
  // The first match in registry order wins. This controller is skipped, so the command cannot be
  // sent back to it, and scenes that share a menu do not count as its owner.
  for (const FeatureRegistry::Entry& e : app_.features.entries())
    if (e.row != nullptr && e.controller != this)
      for (const SceneOfFeature& s : e.row->scenes)
        if (!s.sharesMenu && plat::text::equalsNoCase(s.menu, menu)) return &e;
  return nullptr;
}

void qb_Arranger::otherScreensMenu(const Command& c) {
  // Each menu goes to the feature whose scene's menu it is.
  if (const FeatureRegistry::Entry* owner = menuOwner(c.elementName); owner && owner->controller)
    owner->controller->TakeCommand(c.befehl, c.befehlValue, c.elementName, c.elementIndex, c.scrollValue);
}

// The modifier value is compared whole: 0 for none, 1 for Shift, 2 for Ctrl. Any other value
// leaves the key untaken.
bool qb_Arranger::TakeKey(int16_t keyCode, int16_t shift, bool down) {
  namespace vk = plat::gui::vk;
  if (!down) return false;
  SkinEngineFacade& skin = app_.skinEngine();
  SceneOrganizerCalls& o = app_.organizer();
  if (shift == 0) {
    if (keyCode == vk::End || keyCode == vk::Home) {
      // With no transport on the scene, Home and End are still taken but do nothing, while Space
      // below is refused and stays free for others.
      if (!o.noPlay())
        keyCode == vk::End ? pushedOwn(END_I, &qb_Arranger::toEnd) : pushedOwn(START_I, &qb_Arranger::toStart);
      return true;
    }
    if (keyCode != vk::Space || o.noPlay()) return false;
    // Read once, so the light and the action follow the same answer even if isPlaying changes
    // between the two calls. Space does not go through pushedOwn, so it sets the light itself and
    // leaves an open volume popup alone.
    const bool playing = isPlaying;
    guarded([&] { skin.SetButtonStateSilent(PLAY_I, playing ? "passive" : "active"); });
    guarded([&] { playing ? TuStop() : TuPlay(); });
    return true;
  }
  if (shift == 1) {
    // Shift+O opens Options; every other letter is a scene button's, as its row says.
    if (keyCode == 'O') {
      pushedOwn(HELP_I, &qb_Arranger::help);
      return true;
    }
    // A buttonKey of 0 means the button has no key. The first match wins, and a row asking for O
    // is never reached because Options takes it above.
    for (const SceneButton& b : sceneButtons)
      if (b.scene->buttonKey != 0 && keyCode == b.scene->buttonKey) {
        showSceneOf(b.element);
        return true;
      }
    return false;
  }
  if (shift != 2) return false;
  const std::string scene = o.actualScene();
  if (!plat::text::equalsNoCase(scene, "MAIN") && !plat::text::equalsNoCase(scene, "MIXER")) return false;
  // Key codes of letters equal their capital ASCII letters, so a plain comparison is enough.
  const std::pair<char, const char*> entries[] = {{'E', "K_EXPORT_SONG"},
                                                  {'I', "K_IMPORT_SAMPLES"},
                                                  {'N', "K_RESET_ALL"},
                                                  {'O', "K_LOAD_MIX"},
                                                  {'S', "K_SAVE_MIX"}};
  for (const auto& [letter, entry] : entries)
    if (keyCode == letter) {
      // Structured bindings cannot be captured by a lambda before C++20, so entry is captured
      // through a reference of the same name.
      guarded([&, &entry = entry] { OrganizeContextMenu(entry); });
      return true;
    }
  return false;
}

namespace {

// Strictly inside a rectangle of the main scene; the point is on the screen,
// the main scene centred in it.
bool inside(const ElementRect& r, const AppState& s, int32_t x, int32_t y) {
  // With an offset of 200, a screen x of 310 becomes 110 and lies inside a rectangle from 100 to
  // 150; 300 becomes 100, on the edge, and is outside. A rectangle of no size holds no point.
  x -= s.CenterOffsetX;
  y -= s.CenterOffsetY;
  return r.left < x && x < r.left + r.width && r.top < y && y < r.top + r.height;
}

}  // namespace

// The studio's rectangle is tested first and wins if the two overlap.
DropAnswer qb_Arranger::TakeSoundDrop(const SoundDrop& drop) {
  const AppState& s = app_.state;
  if (inside(s.FxStudioRect, s, drop.x, drop.y)) {
    // The studio's scene takes it as a drop of its own.
    if (auto* studio = app_.features.published<SampleEditorController>()) studio->TakeSoundDrop(drop);
    // Runs after the studio has been given the sound, and also when no studio is published; the
    // answer is Taken in both cases.
    showSceneOf(FXSTUDIO_I);
    return DropAnswer::Taken;
  }
  // Nothing is placed here: Clip tells the caller that the point lies on the track window.
  return inside(s.TrackWindowRect, s, drop.x, drop.y) ? DropAnswer::Clip : DropAnswer::None;
}

// Must accept the same two rectangles as TakeSoundDrop, or the answer during a drag would differ
// from what the drop does.
bool qb_Arranger::TakesSoundAt(int32_t x, int32_t y) {
  const AppState& s = app_.state;
  return inside(s.FxStudioRect, s, x, y) || inside(s.TrackWindowRect, s, x, y);
}

// Opened sends 1 and any other step but Moved sends 0, so the engine is told at the ends of a drag
// and not for each movement.
void qb_Arranger::FollowDrag(int32_t, int32_t, DragStep step) {
  if (step != DragStep::Moved)
    guarded([&] { proxy().R_SendProxyCommand("ScrollOnMouseOut", step == DragStep::Opened ? 1 : 0); });
}
