// The element facade: lookups, records and one member per element operation,
// each calling one member of the element in that slot.
#include "foundation/CF.h"
#include "foundation/Guarded.h"
#include "platform/clock/Clock.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/database/SourceMaster.h"
#include "skin/elements/FacadeValues.h"
#include "skin/elements/MCScroller.h"
#include "skin/elements/SamplePoolMembers.h"
#include "skin/engine/FacadeForward.h"
#include "skin/engine/MCAppMaster2.h"

namespace {

// Finds the word anywhere in the text and ignores case, so one keyword covers a whole family of
// sub-types: "scroller" also matches a longer name that merely contains it. Where a longer name
// must not match, the code below uses equalsNoCase instead, as for "strip" and "COMBOBOX".
bool has(const std::string& text, std::string_view word) {
  return plat::text::findNoCase(text, word) != std::string::npos;
}

// Brings a scroller's double down to 32 bits for the callers that want a whole number.
// GetScrollerValue_dbl leaves this step out and keeps the fraction.
int32_t whole(double v) { return plat::text::toInt32(v); }

// The scroller setters act on scrollers and rotary knobs only.
bool scrollerKind(const ElementControl& el) { return has(el.BSubTyp, "scroller") || has(el.BSubTyp, "turner"); }

}  // namespace

// Looks up the slot and asks by dynamic_cast whether its element also implements the list-view
// members. An empty slot and an element of another kind both give nullptr, so one null test is
// enough for the caller.
ListViewMembers* MCAppMaster2::listViews(int32_t elementindex) const {
  return dynamic_cast<ListViewMembers*>(element(elementindex));
}

// Same scheme as listViews: nullptr means either no element or one that is no sample pool.
SamplePoolMembers* MCAppMaster2::poolMembers(int32_t elementindex) const {
  return dynamic_cast<SamplePoolMembers*>(element(elementindex));
}

// ---- lookups and records

int32_t MCAppMaster2::GetElementIndex(const std::string& Elementname) {
  // 0 means "no such element". CreateElements fills the slots from 1 upwards, so index 0 never
  // stands for a created element and the result can be passed on without a test.
  if (Elementname.empty()) return 0;
  const int32_t* i = ElementIndexByName.find(Elementname);
  return i ? *i : 0;
}

// Two steps: name to index, then index to slot. An unknown name travels on as index 0, whose slot
// the factory leaves empty.
ElementControl* MCAppMaster2::GetElement(const std::string& Elementname) {
  if (Elementname.empty()) return nullptr;
  return element(GetElementIndex(Elementname));
}

// A plain alias: the kind of the element is not checked, unlike in GetAnimatorElement.
ElementControl* MCAppMaster2::GetWaveeditorElement(const std::string& Elementname) { return GetElement(Elementname); }

// The caller gets a bare pointer and no ownership. nullptr can mean that the slot holds no sample
// pool, that the call failed inside the guard, or that the pool itself answered nullptr, so test
// it before drawing.
const plat::Surface* MCAppMaster2::SamplePool_GetMemDC(int32_t elementindex, const std::string& name) {
  auto* pool = dynamic_cast<SamplePoolMembers*>(element(elementindex));
  return pool != nullptr ? guardedOr<const plat::Surface*>(nullptr, [&] { return pool->GetMemDC(name); }) : nullptr;
}

// Counterpart of SamplePool_GetMemDC with 0 as the fallback, so a caller that multiplies or loops
// by the height does nothing when there is no pool.
int32_t MCAppMaster2::SamplePool_GetMemDCHeight(int32_t elementindex, const std::string& name) {
  auto* pool = dynamic_cast<SamplePoolMembers*>(element(elementindex));
  return pool != nullptr ? guardedOr(0, [&] { return pool->GetMemDCHeight(name); }) : 0;
}

// The kind is decided by the sub-type table that the factory also uses to choose the class, not by
// a cast. A name that exists but belongs to another kind therefore gives nullptr, just as an
// unknown name does.
ElementControl* MCAppMaster2::GetAnimatorElement(const std::string& Elementname) {
  ElementControl* el = GetElement(Elementname);
  if (!el) return nullptr;
  const skin::engine::SubtypeRow* row = skin::engine::classifySubtype(el->BSubTyp);
  return row && row->cls == skin::engine::ElementClass::Animator2 ? el : nullptr;
}

// Without a skin the key itself comes back, so a label shows its key and not an empty text.
std::string MCAppMaster2::GetKonstante(const std::string& textkey) { return Skin ? Skin->GetText(textkey) : textkey; }

std::string MCAppMaster2::GetPicturePath() { return Skin ? Skin->GetPicPath() : std::string(); }

std::string MCAppMaster2::GetGrafikStr() { return Skin ? Skin->GetGrafikstring() : std::string(); }

std::string MCAppMaster2::GetApplicationSpecialValue(const std::string& key) {
  return ApplicationRecord ? ApplicationRecord->GetSpecialValue(key) : std::string();
}

std::string MCAppMaster2::GetSceneSpecialValue(int32_t sceneIndex, const std::string& key) {
  // Scenes count from 1, and the bounds are tested before the unchecked vector access below. With
  // three scenes the indexes 1 to 3 pass, while 0 and 4 give an empty text.
  if (sceneIndex < 1 || sceneIndex > sceneCount()) return {};
  return SceneRecords[static_cast<std::size_t>(sceneIndex)]->GetSpecialValue(key);
}

int32_t MCAppMaster2::GetBPM() { return ApplicationRecord ? ApplicationRecord->BPM : 0; }

// The tempo is stored in the application record first, even when a single element is addressed.
// GetBPM and elements created later, which receive it through CreateArg::Bpm, therefore see the
// new value.
void MCAppMaster2::SetBPM(int32_t BPMs, int32_t elementindex) {
  if (ApplicationRecord) ApplicationRecord->BPM = BPMs;
  if (elementindex != 0) {
    // An element index limits the call to that one element; the lists below are then not visited.
    if (ElementControl* el = element(elementindex)) guarded([&] { el->SetBPMZahl(BPMs); });
    return;
  }
  // Index 0 means everyone concerned: the elements filed as drum matrix or Taktleiste. Each call
  // has its own guard, so one failing element does not keep the tempo from the rest.
  for (IndexList* list : {&DrumMatrixElements, &TaktleisteElements})
    for (int32_t i : list->items())
      if (ElementControl* el = element(i)) guarded([&] { el->SetBPMZahl(BPMs); });
}

// Both the skin and its source master may be absent, for instance early in the start-up; then
// there is nothing to release.
void MCAppMaster2::ReleaseDecodedPictures() {
  if (MCSourceMaster* sources = Skin ? Skin->SourceMaster() : nullptr) sources->ReleaseDecodedPictures();
}

int32_t MCAppMaster2::Pause(int32_t ms) {
  auto& ws = plat::gui::ws();
  // The start-up pauses between its steps, when no picture is being drawn:
  // the pictures the last steps drew into their windows are let go, so they
  // are not all held at once.
  ReleaseDecodedPictures();
  // Only the sign of a negative value counts: -1 and -500 both wait 10 ms, handle the waiting
  // messages once and wait another 10 ms.
  if (ms < 0) {
    plat::clock::pause(10);
    ws.processPendingMessagesOnce();
    plat::clock::pause(10);
  } else {
    plat::clock::pause(static_cast<uint32_t>(ms));
    // The wait comes before the messages, so a pause of 0 still lets them through. Window handlers
    // can run inside this call, so a caller must not rely on its state being untouched across a
    // pause.
    ws.processPendingMessagesOnce();
  }
  return 0;
}

// The shortcut is registered with the scene's window, not with the element. The element index is
// passed on unchecked, and without a window for that scene the request is dropped.
void MCAppMaster2::SetShortcut(int32_t sceneIndex, int32_t elementindex, const std::string& message, int32_t keycode,
                               int32_t mask) {
  if (SceneWindow* w = sceneWindow(sceneIndex)) w->AddShortcutTarget(elementindex, message, keycode, mask);
}

// ---- forwarding members

namespace {

// The index as a value of any kind: a number or a text holding one.
int32_t indexFrom(const skin::Variant& v) { return skin::asLong(v).value_or(0); }

}  // namespace

namespace {

// The pointer to member picks the field, so the four geometry getters share one null test and one
// fallback of 0.
int32_t rectField(const ElementControl* el, int32_t ElementAttributeFields::*field) { return el ? el->*field : 0; }

}  // namespace

// Takes a Variant so that scripts may pass the index as a number or as text: 12 and "12" address
// the same slot. A value that is no number becomes index 0, the slot without an element, and so
// gives the width 0.
int32_t MCAppMaster2::GetElemetWidth(const skin::Variant& elementindex) {
  return rectField(element(indexFrom(elementindex)), &ElementAttributeFields::BWidth);
}

int32_t MCAppMaster2::GetElemetHeight(const skin::Variant& elementindex) {
  return rectField(element(indexFrom(elementindex)), &ElementAttributeFields::BHeight);
}

int32_t MCAppMaster2::GetElemetTop(const skin::Variant& elementindex) {
  return rectField(element(indexFrom(elementindex)), &ElementAttributeFields::BTop);
}

int32_t MCAppMaster2::GetElemetLeft(const skin::Variant& elementindex) {
  return rectField(element(indexFrom(elementindex)), &ElementAttributeFields::BLeft);
}

std::string MCAppMaster2::GetElemetSpecial(int32_t elementindex, const std::string& key) {
  ElementControl* el = element(elementindex);
  return el ? el->GetSpecialValue(key) : std::string();
}

void MCAppMaster2::StopMe(int32_t elementindex) {
  if (ElementControl* el = element(elementindex)) el->StopMe();
}

void MCAppMaster2::PlayMe(int32_t elementindex, double time, double barWidth) {
  if (ElementControl* el = element(elementindex)) el->PlayMeExtern(time, barWidth);
}

std::string MCAppMaster2::GetEQValue(int32_t band, int32_t elementindex) {
  auto* eq = element(elementindex);
  return eq ? eq->GetEQBandValue(band) : std::string();
}

// Playing() gives an optional: an element that has no answer counts as not playing, the same as an
// empty slot.
bool MCAppMaster2::TurnTable_IsPlaying(int32_t elementindex) {
  auto* p = element(elementindex);
  return p && p->Playing().value_or(false);
}

// DrumMatrix_SetMatrixElement ends here too, so a change to this member affects both names.
int32_t MCAppMaster2::SetDrumMatrixElement(int32_t elementindex, int32_t x, int32_t y, int32_t status) {
  FORWARD(0, SetMatrixElement(x, y, status));
}

int32_t MCAppMaster2::GetDrumMatrixElement(int32_t elementindex, int32_t x, int32_t y) {
  FORWARD(0, GetMatrixElement(x, y));
}

void MCAppMaster2::PushButton(int32_t elementindex) {
  if (ElementControl* el = element(elementindex)) el->PushMe();
}

// Hands false to PushMe where PushButton leaves that argument at its default; this flag is the
// only difference between the two.
void MCAppMaster2::PushButtonSilent(int32_t elementindex) {
  if (ElementControl* el = element(elementindex)) el->PushMe(false);
}

void MCAppMaster2::ShowButtonPushed(int32_t elementindex) {
  if (ElementControl* el = element(elementindex)) el->ShowPushed();
}

// The state arrives as a word, and CF::GetPhaseIndex turns it into the number the element works
// with. This member calls SetElementState, while SetButtonStateAndSend calls SetElementStateLoud
// with the same arguments.
void MCAppMaster2::SetButtonStateSilent(int32_t elementindex, const std::string& elementState, bool Paintforceflag) {
  if (elementindex == 0) return;
  if (ElementControl* el = element(elementindex)) el->SetElementState(CF::GetPhaseIndex(elementState), Paintforceflag);
}

void MCAppMaster2::SetButtonStateAndSend(int32_t elementindex, const std::string& elementState, bool Paintforceflag) {
  if (ElementControl* el = element(elementindex))
    el->SetElementStateLoud(CF::GetPhaseIndex(elementState), Paintforceflag);
}

std::string MCAppMaster2::GetButtonState(int32_t elementindex) {
  ElementControl* el = element(elementindex);
  // A test that cannot be made counts as passed: an element out of reach,
  // or a button whose state cannot be read, is passive.
  if (!el) return "passive";
  // Any sub-type containing "button" qualifies, but "strip" must match as a whole. Other kinds
  // have no button state and give an empty text, which differs from the "passive" of a missing
  // element.
  if (!has(el->BSubTyp, "BUTTON") && !plat::text::equalsNoCase(el->BSubTyp, "strip")) return {};
  const std::optional<int32_t> state = el->BStatus();
  if (!state) return "passive";
  // The rollover variants are folded into their base state, so moving the mouse over a button does
  // not change the answer. A state outside these four values gives the empty text at the end.
  if (*state == ElementState::Passive || *state == ElementState::PassiveRollover) return "passive";
  if (*state == ElementState::Active || *state == ElementState::ActiveRollover) return "active";
  return {};
}

void MCAppMaster2::SetElementVisible(int32_t elementindex, bool visiblestate) {
  if (ElementControl* el = element(elementindex)) el->SetElementVisible(visiblestate);
}

void MCAppMaster2::SetTextRoom(int32_t elementindex, int32_t height) {
  if (ElementControl* el = element(elementindex)) el->SetTextRoom(height);
}

void MCAppMaster2::RefreshElement(int32_t elementindex) {
  if (ElementControl* el = element(elementindex)) el->Paint();
}

// The returned text is empty whether or not an element was reached, so it cannot serve as a
// success test.
std::string MCAppMaster2::SetText(int32_t elementindex, const std::string& text, const std::string& Textcolor,
                                  const std::string& Buttonstate) {
  if (ElementControl* el = element(elementindex)) el->SetText(text, Textcolor, Buttonstate);
  return {};
}

std::string MCAppMaster2::Kontextmenu_GetKontextText(int32_t elementindex, int32_t entry) {
  FORWARD(std::string(), GetKontextText(entry));
}

void MCAppMaster2::Kontextmenu_SetKontextText(int32_t elementindex, int32_t entry, const std::string& text) {
  if (auto* p = element(elementindex)) p->SetKontextText(entry, text);
}

std::string MCAppMaster2::GetQuicktipText(int32_t elementindex) {
  ElementControl* el = element(elementindex);
  return el ? el->QuickTip : std::string();
}

// Writes the field directly and triggers no repaint; GetQuicktipText reads the same field back.
void MCAppMaster2::SetQuicktipText(int32_t elementindex, const std::string& text) {
  if (ElementControl* el = element(elementindex)) el->QuickTip = text;
}

// Returns 0 in every case, so the result says nothing about whether the element took the time.
int32_t MCAppMaster2::AnimatedButton_SetDeadTime(int32_t elementindex, int32_t ms) {
  if (elementindex == 0) return 0;
  if (ElementControl* el = element(elementindex)) el->SetDeadTime(ms);
  return 0;
}

int32_t MCAppMaster2::SamplePool_CallContextmenu(int32_t elementindex, int32_t menu) {
  FORWARD_THROUGH(poolMembers, 0, CallContextmenu(menu));
}

void MCAppMaster2::ActivateDragDrop(int32_t elementindex, bool dragdrop) {
  if (ElementControl* el = element(elementindex)) el->ActivateDragDrop(dragdrop);
}

void MCAppMaster2::SendShortcut(int32_t elementindex, const std::string& message, int32_t Button, int32_t Shift,
                                int32_t x, int32_t y) {
  if (ElementControl* el = element(elementindex)) el->ShortcutEvent(message, Button, Shift, x, y);
}

// ---- scroller values

int32_t MCAppMaster2::GetScrollerValue(int32_t elementindex) {
  ElementControl* el = element(elementindex);
  // The element supplies a double, and whole() converts it only here. Use GetScrollerValue_dbl
  // where the fraction matters.
  return el ? whole(el->GetScrollerByValue()) : 0;
}

double MCAppMaster2::GetScrollerValue_dbl(int32_t elementindex) {
  ElementControl* el = element(elementindex);
  return el ? el->GetScrollerByValue() : 0.0;
}

// Asks for the real scroller class, because TakeWholeValues is called on that type; the sub-type
// test of the setters below would not give access to it.
void MCAppMaster2::SetScrollerWholeValues(int32_t elementindex) {
  auto* scroller = dynamic_cast<MCScroller*>(element(elementindex));
  if (!scroller) return;
  const double before = scroller->GetScrollerByValue();
  scroller->TakeWholeValues();
  // Comparing the value before and after avoids a needless repaint: a scroller already at 3.0 that
  // stays at 3.0 is not drawn again.
  if (scroller->GetScrollerByValue() != before) scroller->Paint();
}

int32_t MCAppMaster2::GetScrollerPercent(int32_t elementindex) {
  ElementControl* el = element(elementindex);
  return el ? el->GetScrollerByPercent() : 0;
}

int32_t MCAppMaster2::GetScrollerPromille(int32_t elementindex) {
  ElementControl* el = element(elementindex);
  return el ? el->GetScrollerByPromille() : 0;
}

void MCAppMaster2::SetScrollerValue(int32_t elementindex, double value) {
  ElementControl* el = element(elementindex);
  // The two flags are "silent" and "force painting", as the Silent variants below show. Both are
  // false here, so this is the ordinary, audible way of setting. Elements that are neither
  // scroller nor turner are skipped.
  if (el && scrollerKind(*el)) el->SetScrollerByValue(value, false, false);
}

void MCAppMaster2::SetScrollerPercent(int32_t elementindex, int32_t value) {
  ElementControl* el = element(elementindex);
  if (el && scrollerKind(*el)) el->SetScrollerByPercent(value, false, false);
}

void MCAppMaster2::SetScrollerPromille(int32_t elementindex, int32_t value) {
  ElementControl* el = element(elementindex);
  // The per-mille setter also accepts sub-types containing "turntable", which the value and
  // percent setters do not.
  if (el && (scrollerKind(*el) || has(el->BSubTyp, "turntable"))) el->SetScrollerByPromille(value, false, false);
}

// Same route as SetScrollerValue, but with the silent flag set and the painting flag left to the
// caller.
void MCAppMaster2::SetScrollerValueSilent(int32_t elementindex, double value, bool paintforceflag) {
  if (elementindex == 0) return;
  ElementControl* el = element(elementindex);
  if (el && scrollerKind(*el)) el->SetScrollerByValue(value, true, paintforceflag);
}

void MCAppMaster2::SetScrollerPercentSilent(int32_t elementindex, int32_t value, bool paintforceflag) {
  ElementControl* el = element(elementindex);
  if (el && scrollerKind(*el)) el->SetScrollerByPercent(value, true, paintforceflag);
}

void MCAppMaster2::SetScrollerPromilleSilent(int32_t elementindex, int32_t value, bool paintforceflag) {
  ElementControl* el = element(elementindex);
  if (el && scrollerKind(*el)) el->SetScrollerByPromille(value, true, paintforceflag);
}

void MCAppMaster2::Button_SetShapedButton_IgnoreFindwindowCheck(int32_t elementindex, bool ignore) {
  ElementControl* el = element(elementindex);
  // Only sub-types containing "shaped" receive the switch; for other elements the call has no
  // effect.
  if (el && has(el->BSubTyp, "shaped")) el->ignoreFindWindowCheck(ignore);
}

// ---- context menus and open combo lists

void MCAppMaster2::UnloadContextForms() {
  auto& ws = plat::gui::ws();
  // The loop works on a copy, so a window that changes the shared collection while it is being
  // destroyed cannot invalidate the iteration.
  const std::vector<int32_t> forms = InterfaceObject.activeContextFormColl;
  for (int32_t form : forms)
    guarded([&] {
      // The collection keeps window handles as 32-bit numbers, hence the casts. A form may have
      // closed on its own since it was filed, so the handle is tested before it is destroyed.
      if (ws.isWindow(static_cast<plat::gui::Hwnd>(form))) ws.destroyWindow(static_cast<plat::gui::Hwnd>(form));
    });
  // Cleared after the loop whatever happened to the single windows, so a handle that failed once
  // is not tried again.
  InterfaceObject.activeContextFormColl.clear();
}

void MCAppMaster2::CloseComboListsSilently(bool dropStale) {
  // "NOEVENT": the list goes back to its stored selection and reports no
  // choice, so closing it for the program's own reasons changes no preset.
  // Each close takes its own entry out; the loop runs over the entries
  // found at the start, so it ends whatever the elements do.
  const std::vector<int32_t> open = OpenComboLists.items();
  for (int32_t i : open) {
    guarded([&] {
      ElementControl* el = element(i);
      // An entry may point to a slot that is empty or holds something other than a plain combo
      // box; such an entry gets no close command.
      if (el && plat::text::equalsNoCase(el->BSubTyp, "COMBOBOX"))
        el->UniversalObjectBefehl("closelist", {skin::Variant("NOEVENT")});
    });
    // With dropStale the entry goes even if its element is missing or its close failed. Without
    // it, removal is left to the closing element, and entries that did not close stay listed.
    if (dropStale) OpenComboLists.remove(i);
  }
}

// Open menus and drop-down lists are cleared away before the new menu opens. In the other order
// UnloadContextForms could destroy the menu that was just shown. The clearing happens even if the
// addressed element does not exist.
void MCAppMaster2::ContextMenu_PopupContextMenu(int32_t elementindex, int32_t menu) {
  UnloadContextForms();
  CloseComboListsSilently(true);
  if (ElementControl* el = element(elementindex)) guarded([&] { el->PopUpContextmenu(menu); });
}
