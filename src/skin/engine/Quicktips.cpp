// Quicktips: an element's text shown near the cursor once it has rested for
// 500 ms, gone at the next input; and the free quicktip shown on request.
#include "foundation/Guarded.h"
#include "platform/clock/Clock.h"
#include "platform/gui/Gui.h"
#include "skin/elements/ButtonElementBase.h"
#include "skin/elements/MCBitmap.h"
#include "skin/engine/LabelTips.h"
#include "skin/engine/MCAppMaster2.h"
#include "skin/engine/TickRules.h"

// Compares the text the label shows in its present state with the text it holds, and answers the
// held one only where they differ. An element that is no button, has no state or no picture for
// it, or shows nothing gives an empty string.
std::string skin::engine::wholeOfShortened(ElementControl& el) {
  auto* button = dynamic_cast<ButtonElementBase*>(&el);
  const std::optional<int32_t> state = button ? button->BStatus() : std::nullopt;
  MCBitmap* picture = state ? button->picture(*state) : nullptr;
  const MCText* text = picture ? picture->Text() : nullptr;
  if (!text || text->shownText().empty() || text->shownText() == text->TText()) return {};
  // The text is kept with each "&" doubled for the drawing.
  std::string whole = text->TText();
  // Drops one "&" of each pair and searches on behind the one kept, so "&&&&" becomes "&&" and not
  // a single "&".
  for (std::size_t at = whole.find("&&"); at != std::string::npos; at = whole.find("&&", at + 1)) whole.erase(at, 1);
  return whole;
}

void skin::engine::prepareLabelQuicktip(MCAppMaster2& m, int32_t sceneIndex, int32_t x, int32_t y) {
  ElementControl* el = m.element(m.GetElementIndex(m.ElementAt(sceneIndex, x, y)));
  const std::string whole = el ? wholeOfShortened(*el) : std::string();
  // A non-empty text means el was found, so this test has to stand before el is used. An element
  // with its own tip leaves the quicktip state untouched.
  if (whole.empty() || !el->QuickTip.empty()) return;
  m.Quicktip.LastInputTime = plat::clock::now();
  m.Quicktip.Text = whole;
  m.Quicktip.Scene = sceneIndex;
  m.Quicktip.At = plat::gui::ws().cursorPos();
}

// Restarts only the resting time; the prepared text and scene stay, so the tip can still come up
// later.
void MCAppMaster2::ResetQuickTipStartTime(int32_t) { Quicktip.LastInputTime = plat::clock::now(); }

void MCAppMaster2::Enable_QuicktipsIntern(bool state) {
  if (state)
    QuicktipBlockOff();
  else
    QuicktipBlockOn();
}

void MCAppMaster2::Debug_SetSpyMode(bool onOff) {
  SPY = onOff;
  InterfaceObject.SPY = onOff;
}

// Answers true only if a visible tip of a free scene was hidden here, which callers take as the
// sign to give the focus back to an open list. An unknown visibility counts as not visible.
bool MCAppMaster2::HideSceneQuicktip(int32_t sceneIndex) {
  SceneWindow* w = sceneWindow(sceneIndex);
  if (!w || !w->Free || !w->QTVisible().value_or(false)) return false;
  w->HideQuickTip();
  return true;
}

// The last entry of the open lists gets the focus. The check for an empty list must come first
// because back() needs an entry.
void MCAppMaster2::RestoreListFocus() {
  if (OpenComboLists.empty()) return;
  guarded([&] {
    if (auto* combo = element(OpenComboLists.items().back())) combo->List_SetListFocus();
  });
}

void MCAppMaster2::PrepareQuicktip(int32_t elementindex, int32_t, int32_t) {
  // The resting time restarts even if the index leads to no element; text and scene then keep
  // their old values.
  Quicktip.LastInputTime = plat::clock::now();
  ElementControl* el = element(elementindex);
  if (!el) return;
  // In spy mode the tip shows the element's BName in place of its own tip.
  Quicktip.Text = InterfaceObject.SPY ? el->BName : el->QuickTip;
  // A label shortened to its place is read whole by resting on it, where it
  // has no tip of its own.
  if (Quicktip.Text.empty()) Quicktip.Text = skin::engine::wholeOfShortened(*el);
  Quicktip.Scene = GetSceneIndex(el->scene);
  Quicktip.At = plat::gui::ws().cursorPos();
}

// Each tick takes one of four ways: locked clears everything, no scene does nothing, a due tip is
// shown, and a tip not yet due is hidden, since input has come in since.
void MCAppMaster2::QuicktipTick() {
  if (Quicktip.Locked) {
    for (int32_t s : Display.ShownScenes.items())
      if (HideSceneQuicktip(s)) RestoreListFocus();
    if (Hintergrund && Hintergrund->QTVisible().value_or(false)) {
      Hintergrund->HideQuickTip();
      RestoreListFocus();
    }
    Quicktip.Text.clear();
    // With the scene at -1, ticks after the lock is lifted stop at the scene check until a new tip
    // is prepared.
    Quicktip.Scene = -1;
    Quicktip.Visible = false;
    return;
  }
  if (Quicktip.Scene <= 0) return;
  SceneWindow* w = sceneWindow(Quicktip.Scene);
  if (!w) return;
  if (skin::engine::quicktipDue(plat::clock::now(), Quicktip.LastInputTime)) {
    auto& ws = plat::gui::ws();
    // Shown only while the cursor is over the scene's own window or one of
    // its registered child windows; over any other window it waits.
    auto overOwnScene = [&] {
      const auto under = static_cast<int32_t>(ws.windowFromPoint(ws.cursorPos()));
      return w->HasChildHwnd(under) || under == static_cast<int32_t>(w->hWnd());
    };
    if (w->Free) {
      // Only a visibility known to be false lets the tip be shown, so an unknown one shows nothing
      // and a tip already up is not shown again on every tick.
      if (!Quicktip.Text.empty() && w->QTVisible() == std::optional<bool>(false) && overOwnScene()) {
        w->ShowQuicktip(Quicktip.Text, Mouse.Pos.x, Mouse.Pos.y);
        Quicktip.Visible = true;
      }
    } else if (Hintergrund) {
      // A scene that is not free has its tip shown by the background window, yet the cursor is
      // still tested against the scene's own window.
      if (!Quicktip.Text.empty() && Hintergrund->QTVisible() == std::optional<bool>(false) && overOwnScene()) {
        Hintergrund->ShowQuicktip(Quicktip.Text, Mouse.Pos.x, Mouse.Pos.y, -1, -1);
        Quicktip.Visible = true;
      }
    }
    return;
  }
  if (w->Free) {
    if (w->QTVisible().value_or(false)) {
      w->HideQuickTip();
      RestoreListFocus();
      Quicktip.Visible = false;
    }
  } else if (Hintergrund) {
    Hintergrund->HideQuickTip();
    RestoreListFocus();
    Quicktip.Visible = false;
  }
}

// Hides whatever is up without looking at the time, then forgets the prepared tip and restarts the
// resting time.
void MCAppMaster2::HideQuicktips() {
  for (int32_t s : Display.ShownScenes.items())
    if (HideSceneQuicktip(s)) RestoreListFocus();
  if (Hintergrund && Hintergrund->QTVisible().value_or(false)) Hintergrund->HideQuickTip();
  RestoreListFocus();
  Quicktip.Text.clear();
  Quicktip.Scene = -1;
  Quicktip.LastInputTime = plat::clock::now();
  Quicktip.Visible = false;
}

void MCAppMaster2::HideQuicktipOnMove() {
  // A tip that is due but not visible is still waiting, for instance because the cursor is over a
  // foreign window. Returning here keeps its text and scene for QuicktipTick; in every other case
  // the move discards them.
  if (skin::engine::quicktipDue(plat::clock::now(), Quicktip.LastInputTime) && !Quicktip.Visible) return;
  for (int32_t s : Display.ShownScenes.items()) {
    if (HideSceneQuicktip(s)) {
      RestoreListFocus();
      Quicktip.Visible = false;
    }
  }
  if (Hintergrund && Hintergrund->QTVisible().value_or(false)) {
    Hintergrund->HideQuickTip();
    RestoreListFocus();
    Quicktip.Visible = false;
  }
  Quicktip.Text.clear();
  Quicktip.Scene = -1;
  Quicktip.LastInputTime = plat::clock::now();
}

void MCAppMaster2::FreeQuicktip_Show(const std::string& text, int32_t screenpos_x, int32_t screenpos_y, int32_t) {
  // A second free quicktip replaces the first instead of leaving it on the
  // screen with no way to hide it.
  FreeQuicktip_Hide();
  FreeQuicktipForm = makeQuicktipWindow(Classes.quicktipWindow);
  if (!FreeQuicktipForm) return;
  // Set before the calls that fill and show the window, so FreeQuicktip_Hide can still unload it
  // if one of them throws.
  FreeQuicktipShown = true;
  FreeQuicktipForm->SetAppMaster(this);
  FreeQuicktipForm->SetInterfaceobject(&InterfaceObject);
  FreeQuicktipForm->LoadFreeQuickColors(ApplicationRecord->quicktipFont, ApplicationRecord->quicktipfontsize,
                                        ApplicationRecord->QuicktipBackColor, ApplicationRecord->QuicktipForeColor);
  FreeQuicktipForm->ShowFreeQuicktip(text, screenpos_x, screenpos_y);
}

// Can be called with nothing shown. The window is unloaded before its pointer is released, and the
// flag is cleared in either case.
void MCAppMaster2::FreeQuicktip_Hide() {
  if (FreeQuicktipShown && FreeQuicktipForm) {
    guarded([&] { FreeQuicktipForm->UnloadAll(); });
    FreeQuicktipForm.reset();
  }
  FreeQuicktipShown = false;
}
