/*
 * Clicks on the options page, the stored settings at start and a few keys all end in the same
 * small work methods, which tell the engine, keep the choice in the settings and update the shared
 * state. TakeCommand runs them for a click, where the skin has already moved the button;
 * SecondInit and TakeKey go through methods that set the button themselves. The element indexes
 * must be resolved before any of this, because a choice without its button is dropped.
 */
#include "features/options/qb_Options.h"

#include "control/ArrangerController.h"
#include "engine/ProgramServices.h"
#include "engine/qb_AudioProxy.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "foundation/MCPersistanceMaster2.h"
#include "skin/engine/SkinEngineFacade.h"
#include "ui/HelpFile.h"
#include "platform/gui/VirtualKeys.h"

namespace {
// Passed to the reads and the writes of the settings alike, so that a stored choice is found
// again. The read takes it last, the write first.
constexpr int32_t kGlobal = 2;
// The arranger track a new take goes to is counted from the third.
constexpr int32_t kOffsetTracks = 3;
}  // namespace

void qb_Options::FirstInit() {
  resolve({
      {"OB_CLOSE", &CLOSE_I},
      {"OB_ANIMATION", &ANIMATION_I},
      {"OB_PICTURE", &PICTURE_I},
      {"OB_ANIMATIONTYPE01", &ANIMATIONTYPE01_I},
      {"OB_ANIMATIONTYPE02", &ANIMATIONTYPE02_I},
      {"OB_ANIMATIONTYPE03", &ANIMATIONTYPE03_I},
      {"OB_ONTOP", &ONTOP_I},
      {"OB_ATBOTTOM", &ATBOTTOM_I},
      {"OB_QUICKTIPON", &QUICKTIPON_I},
      {"OB_QUICKTIPOFF", &QUICKTIPOFF_I},
      {"OB_STARTHELP", &STARTHELP_I},
      {"OB_STARTSHORTCUT", &STARTSHORTCUT_I},
      {"OB_OK", &OK_I},
      {"OB_BROWSE", &BROWSE_I},
      {"OB_BACKGROUND", &BACKGROUND_I},
      {"OB_LABEL_PATH", &LABEL_PATH_I},
      {"OB_TITLEMOVER", &TITLEMOVER_I},
      {"OB_ABOUT", &ABOUT_I},
  });
}

void qb_Options::SecondInit() {
  SkinEngineFacade& skin = app_.skinEngine();
  // Without a settings store, or when the read fails, the text stays empty. The tests below turn
  // an empty text into the defaults: animation on, first style, new tracks at the bottom, quick
  // tips on.
  auto get = [&](const char* key) {
    std::string v;
    if (app_.persistenceMaster != nullptr)
      guarded([&] { v = app_.persistenceMaster->GetPersistantValue(key, kGlobal); });
    return v;
  };
  // The choices reach the engine and are kept as a click would.
  chooseAnimation(get("animOn") != "0");
  const std::string type = get("animType");
  // The setting counts styles from 1, the methods from 0: "3" becomes 2, "2" becomes 1, and
  // anything else the first style.
  chooseStyle(type == "3" ? 2 : type == "2" ? 1 : 0);
  const bool onTop = get("trackOrder") == "1";
  guarded([&] { skin.SetButtonStateSilent(onTop ? ONTOP_I : ATBOTTOM_I, "active", true); });
  // Sent directly and not through trackOrder(), so the value just read is not written back.
  if (app_.services != nullptr) guarded([&] { app_.services->proxy.R_SetTrackOrderMode(onTop ? 1 : 0); });
  offsetTracks = kOffsetTracks;
  const bool quicktips = get("maQuickies") != "0";
  guarded([&] { skin.SetButtonStateSilent(quicktips ? QUICKTIPON_I : QUICKTIPOFF_I, "active", true); });
  app_.state.QuicktipsOn = quicktips;
}

void qb_Options::busy() {
  if (app_.services != nullptr) guarded([&] { app_.services->foundation.toolBox.ZeigeUhr(); });
}

void qb_Options::idle() {
  if (app_.services != nullptr) guarded([&] { app_.services->foundation.toolBox.ZeigeZeiger(); });
}

bool qb_Options::chooseAnimation(bool on) {
  const int32_t button = on ? ANIMATION_I : PICTURE_I;
  // Without the button neither the engine, the settings nor PictureBackground changes, and TakeKey
  // hands the false on, leaving the key to others.
  if (button <= 0) return false;
  guarded([&] { app_.skinEngine().SetButtonStateSilent(button, "active", true); });
  busy();
  animation(on);
  idle();
  return true;
}

void qb_Options::chooseStyle(int32_t chosen) {
  const int32_t button = chosen == 2 ? ANIMATIONTYPE03_I : chosen == 1 ? ANIMATIONTYPE02_I : ANIMATIONTYPE01_I;
  if (button <= 0) return;
  guarded([&] { app_.skinEngine().SetButtonStateSilent(button, "active", true); });
  busy();
  style(chosen);
  idle();
}

int32_t qb_Options::TakeCommand(const std::string&, const std::string&, const std::string&, int32_t elementIndex,
                                const std::string&) {
  SkinEngineFacade& skin = app_.skinEngine();
  int32_t handled = 1;
  const int32_t e = elementIndex;
  // Elements the skin lacks carry -1, so an index of 0 or below is turned away before it could
  // match one of them.
  if (e <= 0) {
    handled = 0;
  } else if (e == CLOSE_I || e == OK_I) {
    busy();
    Close();
  } else if (e == ANIMATION_I || e == PICTURE_I) {
    busy();
    animation(e == ANIMATION_I);
  } else if (e == ANIMATIONTYPE01_I || e == ANIMATIONTYPE02_I || e == ANIMATIONTYPE03_I) {
    busy();
    style(e == ANIMATIONTYPE01_I ? 0 : e == ANIMATIONTYPE02_I ? 1 : 2);
  } else if (e == ONTOP_I || e == ATBOTTOM_I) {
    busy();
    trackOrder(e == ONTOP_I ? 1 : 0);
  } else if (e == QUICKTIPON_I || e == QUICKTIPOFF_I) {
    app_.state.QuicktipsOn = e == QUICKTIPON_I;
    guarded([&] { skin.UniversalBefehl(e == QUICKTIPON_I ? "UB_QuicktipsOn" : "UB_QuicktipsOff", {}); });
  } else if (e == STARTHELP_I) {
    busy();
    openHelpFile();
  } else if (e == STARTSHORTCUT_I) {
    busy();
    guarded([&] { app_.organizer().ShowShorts(); });
  } else if (e == ABOUT_I) {
    // The about page shows over the main scene, so the options give way to it.
    busy();
    guarded([&] { app_.organizer().ShowOptions(); });
    guarded([&] { app_.organizer().SzenenUmschalten("IMPRESSUM"); });
  } else if (e == BROWSE_I) {
    busy();
    guarded([&] { app_.features.view<ArrangerController>().OrganizeContextMenu("K_STYLE"); });
  } else if (e != BACKGROUND_I && e != LABEL_PATH_I && e != TITLEMOVER_I) {
    // The background, the path label and the title mover do not get here: they count as handled
    // although a click on them does nothing.
    handled = 0;
  }
  // Reached from every branch, so the pointer comes back whichever of them called busy().
  idle();
  return handled;
}

void qb_Options::Close() {
  // ShowOptions also serves to leave the page, as the about button uses it, so it is called here
  // just while the options are in use.
  if (app_.organizer().optionsInUse()) guarded([&] { app_.organizer().ShowOptions(); });
}

void qb_Options::animation(bool on) {
  if (app_.services != nullptr) {
    qb_AudioProxy& proxy = app_.services->proxy;
    const char* word = on ? "AnimationOn" : "AnimationOff";
    guarded([&] { proxy.R_SendProxyCommand(word, 0); });
    guarded([&] { proxy.R_SendProxyCommand(word, 1); });
  }
  guarded([&] { app_.skinEngine().UniversalBefehl("UB_SetFocus", {skin::Variant(1)}); });
  store("animOn", on ? "1" : "0");
  // TakeKey passes this flag back as the next choice: while the animation runs it is false, so
  // Ctrl+F12 asks for the picture; that sets it to true, and the next press asks for the
  // animation.
  app_.state.PictureBackground = !on;
}

// `style` must be 0, 1 or 2, since it picks from the three stored words: 0 is kept as "1". The
// engine gets the number as it is.
void qb_Options::style(int32_t style) {
  if (app_.services != nullptr) guarded([&] { app_.services->proxy.R_SendProxyCommand("AnimationStyle", style); });
  const char* values[] = {"1", "2", "3"};
  store("animType", values[style]);
}

void qb_Options::trackOrder(int32_t mode) {
  if (app_.services != nullptr) guarded([&] { app_.services->proxy.R_SetTrackOrderMode(mode); });
  // The offset is the same for both orders; the mode alone tells them apart.
  offsetTracks = kOffsetTracks;
  store("trackOrder", mode == 1 ? "1" : "0");
}

// The leading :: reaches the free function; without it the name would find this member, which
// takes no argument.
void qb_Options::openHelpFile() { ::openHelpFile(app_); }

void qb_Options::store(const char* key, const char* value) {
  // With no settings store the choice still holds for this run but is not kept.
  if (app_.persistenceMaster != nullptr)
    guarded([&] { app_.persistenceMaster->SetPersistantValue(kGlobal, key, value); });
}

bool qb_Options::TakeKey(int16_t keyCode, int16_t shift, bool down) {
  namespace vk = plat::gui::vk;
  if (!down) return false;
  // The help buttons show the press as a click does; a skin without the
  // button leaves the key to the others.
  const auto pushed = [&](int32_t button, auto&& work) {
    if (button <= 0) return false;
    guarded([&] { app_.skinEngine().ShowButtonPushed(button); });
    busy();
    work();
    idle();
    return true;
  };
  // The shift value is compared as a whole, so F1 with a modifier held is not taken for the help
  // key.
  if (shift == 0 && keyCode == vk::F1) return pushed(STARTHELP_I, [&] { openHelpFile(); });
  if (shift == 1 && keyCode == 'K')
    return pushed(STARTSHORTCUT_I, [&] { guarded([&] { app_.organizer().ShowShorts(); }); });
  if (shift == 2 && keyCode == vk::F1 + 11) return chooseAnimation(app_.state.PictureBackground);
  return false;
}
