// The members of the command facade that the engine core relies on: pauses,
// cursors, showing and painting scenes, element states and scroller values,
// the switches the universal commands set, and the element kit's queries.
#include <functional>
#include <map>

#include "platform/clock/Clock.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/engine/ElementRegistry.h"
#include "skin/engine/Guarded.h"
#include "skin/engine/MCAppMaster2.h"
#include "skin/engine/TickRules.h"

using skin::engine::guarded;

namespace {


// Matches without regard to case. "Passive" has no line of its own: it ends at the last return
// together with the empty and every unrecognised name, so a misspelt state sets Passive instead of
// being refused.
int32_t elementStateFromName(const std::string& name) {
    using plat::text::equalsNoCase;
    if (equalsNoCase(name, "PassiveRollover")) return ElementState::PassiveRollover;
    if (equalsNoCase(name, "Active")) return ElementState::Active;
    if (equalsNoCase(name, "ActiveRollover")) return ElementState::ActiveRollover;
    if (equalsNoCase(name, "Invisible")) return ElementState::Invisible;
    return ElementState::Passive;
}

bool has(const std::string& text, std::string_view word) {
    return plat::text::findNoCase(text, word) != std::string::npos;
}

}  // namespace

// A negative ms asks for a brief yield: two sleeps of 10 with one pass over the pending messages
// between them. Otherwise the whole wait comes first, so messages arriving during Pause(500) are
// handled only after it, and Pause(0) does little more than that one pass.
int32_t MCAppMaster2::Pause(int32_t ms) {
    auto& ws = plat::gui::ws();
    if (ms < 0) {
        plat::clock::sleep(10);
        ws.processPendingMessagesOnce();
        plat::clock::sleep(10);
    } else {
        plat::clock::sleep(static_cast<uint32_t>(ms));
        ws.processPendingMessagesOnce();
    }
    return 0;
}

void MCAppMaster2::ExecMausUhr() {
    if (Cursor) Cursor->MausUhr();
    if (Hintergrund) Hintergrund->Refresh();
}

void MCAppMaster2::ExecMausZeiger() {
    if (Cursor) Cursor->MausZeiger();
    if (Hintergrund) Hintergrund->Refresh();
}

// Each combo list, window and scene gets its own guarded step, so one failure doesn't keep the
// others from being closed. ActiveScene and LastShownScene keep their values.
void MCAppMaster2::HideAllScenes() {
    for (int32_t i : OpenComboLists.items())
        guarded([&] {
            ElementControl* el = element(i);
            if (el && plat::text::equalsNoCase(el->BSubTyp, "COMBOBOX"))
                el->UniversalObjectBefehl("closelist", {skin::Variant("NOEVENT")});
        });
    for (int32_t form : InterfaceObject.activeContextFormColl)
        guarded([&] {
            // The collected handle may belong to a window that is already gone, so it is tested
            // before it is destroyed.
            if (plat::gui::ws().isWindow(static_cast<plat::gui::Hwnd>(form)))
                plat::gui::ws().destroyWindow(static_cast<plat::gui::Hwnd>(form));
        });
    InterfaceObject.activeContextFormColl.clear();
    // Resets every link, not just those of the listed scenes. KeyDown walks these links, so from
    // here on no scene is offered keys until one is shown again.
    for (auto& link : SceneLinks) link = SceneLink{};
    for (int32_t s : ShownScenes.items())
        guarded([&] {
            if (SceneWindow* w = sceneWindow(s)) {
                w->Visible(false);
                w->SetParentHwnd(0);
            }
        });
    ShownScenes.clear();
}

void MCAppMaster2::ShowScene(int32_t sceneindex) {
    SceneWindow* w = sceneWindow(sceneindex);
    // SceneRecords is indexed without a check on the next line, so an index above sceneCount() has
    // to be turned away here even if a window exists for it.
    if (!w || sceneindex > sceneCount()) return;
    const MCTransferScene& record = *SceneRecords[static_cast<std::size_t>(sceneindex)];
    // A free scene skips this block: it gets no parent and no new placement, and CenterX and
    // CenterY keep the values of the last centred scene.
    if (!w->Free && Hintergrund) {
        // A parent scene sits centred on the full-screen background.
        const int32_t left = std::max(0, (Hintergrund->GetMyWidth() - record.windowWidth) / 2);
        // With a background 1080 high and a scene 768 high this gives (1080 - 768) / 2 = 156. A
        // scene higher than the background would give a negative offset; max holds it at 0 so that
        // its upper edge stays visible.
        const int32_t top = std::max(0, (Hintergrund->GetMyHeight() - record.windowHeight) / 2);
        CenterX = left * TwipsPerPixelX;
        CenterY = top * TwipsPerPixelY;
        w->SetParentHwnd(static_cast<int32_t>(Hintergrund->hWnd()));
        w->Place(left, top, record.windowWidth, record.windowHeight, false);
        Hintergrund->Visible(true);
    }
    w->Visible(true);
    // Comes after placing and showing, so that the rectangle read is the final one.
    w->UpdateRect();
    SceneLinks[static_cast<std::size_t>(sceneindex)].shown = true;
    SceneLinks[static_cast<std::size_t>(sceneindex)].parentHwnd = w->parent_Hwnd;
    // The list is replaced, not extended: after this call it holds this scene alone. Scenes shown
    // earlier are not hidden here.
    ShownScenes.clear();
    ShownScenes.add(sceneindex);
    sceneBatch.clear();
    sceneBatch.add(sceneindex);
    ActiveScene = sceneindex;
    LastShownScene = sceneindex;
    HoverElement = 0;
}

// The other scenes must be detached first, because ShowScene empties ShownScenes and they could no
// longer be found through it.
void MCAppMaster2::ReshowScene(int32_t sceneIndex) {
    for (int32_t s : ShownScenes.items())
        if (s != sceneIndex)
            if (SceneWindow* w = sceneWindow(s)) w->SetParentHwnd(0);
    ShowScene(sceneIndex);
}

// -1 stands for all the shown scenes, any other value for that scene alone. The background is
// updated in either case, even when the index has no window.
void MCAppMaster2::UpdateSceneRects(int32_t sceneIndex) {
    if (sceneIndex == -1) {
        for (int32_t s : ShownScenes.items())
            if (SceneWindow* w = sceneWindow(s)) w->UpdateRect();
    } else if (SceneWindow* w = sceneWindow(sceneIndex)) {
        w->UpdateRect();
    }
    if (Hintergrund) Hintergrund->UpdateRect();
}

// Paints the three layers in turn, so elements of a later layer cover those of an earlier one.
// Since each element is guarded, one that fails is left out and the closing SetPriority call is
// still reached.
void MCAppMaster2::PaintScene(int32_t sceneIndex) {
    SceneWindow* w = sceneWindow(sceneIndex);
    if (!w) return;
    SetPriority(true, "", false);
    for (auto* layers : {&SceneFirstElements, &SceneSecondElements, &SceneLastElements})
        for (int32_t e : (*layers)[static_cast<std::size_t>(sceneIndex)].items())
            guarded([&] {
                if (ElementControl* el = element(e)) {
                    // Has to precede Paint, so that the element draws on this scene's window.
                    el->SetLeinwand(w);
                    el->Paint();
                }
            });
    SetPriority(false, "", false);
}

// 0 means "no such scene"; an empty name gets it without a lookup.
int32_t MCAppMaster2::GetSceneIndex(const std::string& scenename) {
    if (scenename.empty()) return 0;
    const int32_t* s = SceneIndexByName.find(scenename);
    return s ? *s : 0;
}

int32_t MCAppMaster2::GetScrollerValue(int32_t elementindex) {
    ElementControl* el = element(elementindex);
    if (!el) return 0;
    int32_t value = 0;
    // If the element throws, value stays 0, so callers can't tell a failed query or a missing
    // element from a scroller standing at 0.
    guarded([&] { value = plat::text::toInt32(el->GetScrollerByValue()); });
    return value;
}

void MCAppMaster2::SetScrollerValueSilent(int32_t elementindex, double value, bool paintforceflag) {
    ElementControl* el = element(elementindex);
    // The sub type only has to contain one of the words, in any case: "HScroller" would pass,
    // "COMBOBOX" is ignored.
    if (!el || !(has(el->BSubTyp, "scroller") || has(el->BSubTyp, "turner"))) return;
    el->SetScrollerByValue(value, true, paintforceflag);
}

void MCAppMaster2::SetButtonStateSilent(int32_t elementindex, const std::string& elementState, bool Paintforceflag) {
    if (ElementControl* el = element(elementindex)) el->SetElementState(elementStateFromName(elementState), Paintforceflag);
}

// Differs from SetButtonStateSilent only in calling SetElementStateLoud. In both, an unknown state
// name sets Passive and an unknown index does nothing.
void MCAppMaster2::SetButtonState(int32_t elementindex, const std::string& elementState, bool Paintforceflag) {
    if (ElementControl* el = element(elementindex))
        el->SetElementStateLoud(elementStateFromName(elementState), Paintforceflag);
}

void MCAppMaster2::PopupScroller_Popdown(int32_t elementindex) {
    ElementControl* el = element(elementindex);
    if (!el) return;
    el->PopdownScroller();
    // An element that gives no answer counts as not under the mouse, and the cursor is then left
    // as it is.
    if (el->MouseInVisible().value_or(false) && Cursor) Cursor->MausZeiger();
}

// The application's BPM is stored even when a single element is addressed. Index 0 passes the
// value to all the drum matrix and Taktleiste elements; an index without an element changes the
// record alone.
void MCAppMaster2::SetBPM(int32_t BPMs, int32_t elementindex) {
    if (ApplicationRecord) ApplicationRecord->BPM = BPMs;
    if (elementindex != 0) {
        if (ElementControl* el = element(elementindex)) el->SetBPMZahl(BPMs);
        return;
    }
    for (IndexList* list : {&DrumMatrixElements, &TaktleisteElements})
        for (int32_t i : list->items())
            if (ElementControl* el = element(i)) el->SetBPMZahl(BPMs);
}

void MCAppMaster2::SendShortcut(int32_t elementindex, const std::string& message, int32_t Button, int32_t Shift,
                                int32_t x, int32_t y) {
    if (ElementControl* el = element(elementindex)) el->ShortcutEvent(message, Button, Shift, x, y);
}

// ---- universal commands that set the switches and lists the tick reads

namespace {

// Text that parses as a number is taken as an index before it is tried as a name: "12" means
// element 12, even if an element is called "12". Unknown names and other kinds of value give 0.
int32_t indexOf(MCAppMaster2& m, const skin::Variant& v) {
    if (v.isNumber()) return plat::text::toInt32(v.number());
    if (v.isText()) {
        if (auto n = plat::text::parseNumber(v.text())) return plat::text::toInt32(*n);
        return m.GetElementIndex(v.text());
    }
    return 0;
}

double numberOf(const skin::Variant& v) {
    if (v.isNumber()) return v.number();
    return v.isText() ? plat::text::val(v.text()) : 0.0;
}

using Command = std::function<void(MCAppMaster2&, const skin::VariantList&)>;

// Lets commands be called with too few values: a missing one reads as 0 through indexOf and
// numberOf. The static object is needed because a reference is returned.
const skin::Variant& value(const skin::VariantList& values, std::size_t i) {
    static const skin::Variant missing;
    return i < values.size() ? values[i] : missing;
}

void startPlaying(MCAppMaster2& m, const skin::VariantList& v) {
    const int32_t e = indexOf(m, value(v, 0));
    if (ElementControl* el = m.element(e)) {
        // Started before it is listed: if StartMe throws, the guard in UniversalBefehl ends the
        // command and the element stays off PlayingList.
        el->StartMe(static_cast<int32_t>(plat::clock::now()));
        m.PlayingList.add(e);
    }
}

void stopPlaying(MCAppMaster2& m, const skin::VariantList& v) {
    const int32_t e = indexOf(m, value(v, 0));
    // Taken off the list before the element is looked up, so the entry goes even if the element no
    // longer exists or StopMe throws.
    m.PlayingList.remove(e);
    if (ElementControl* el = m.element(e)) el->StopMe();
}

// Keys must be written in upper case, since UniversalBefehl converts the command before the
// lookup; a key with small letters would never be found.
const std::map<std::string, Command>& switchCommands() {
    static const std::map<std::string, Command> table{
        {"UB_LOCKMOUSEPOS",
         [](MCAppMaster2& m, const skin::VariantList& v) {
             m.MouseLockX = plat::text::toInt32(numberOf(value(v, 0)));
             m.MouseLockY = plat::text::toInt32(numberOf(value(v, 1)));
             m.MouseLockXRange = plat::text::toInt32(numberOf(value(v, 2)));
             m.MouseLockYRange = plat::text::toInt32(numberOf(value(v, 3)));
             // Set last, once position and ranges are in place.
             m.MouseLock = true;
         }},
        {"UB_LOCKSURFACE",
         [](MCAppMaster2& m, const skin::VariantList&) {
             m.SurfaceLocked = true;
             m.Busy = true;
             if (m.QuicktipVisible) m.UniversalBefehl("UB_HideQuicktips", {});
             m.FreeQuicktip_Hide();
         }},
        {"UB_UNLOCKSURFACE",
         [](MCAppMaster2& m, const skin::VariantList&) {
             m.SurfaceLocked = false;
             m.Busy = false;
         }},
        {"UB_QUICKTIPSOFF", [](MCAppMaster2& m, const skin::VariantList&) { m.QuicktipsOff = true; }},
        {"UB_QUICKTIPSON",
         [](MCAppMaster2& m, const skin::VariantList&) {
             m.QuicktipsOff = false;
             // Switching quicktips on also lifts a block left by other input, whereas switching
             // them off leaves QuicktipBlock alone.
             m.QuicktipBlock = false;
         }},
        {"UB_ANIMATIONOFF", [](MCAppMaster2& m, const skin::VariantList&) { m.AnimationsOff = true; }},
        {"UB_ANIMATIONON", [](MCAppMaster2& m, const skin::VariantList&) { m.AnimationsOff = false; }},
        {"UB_STARTDRUMMATRIX", startPlaying},
        {"UB_STARTDRUMTAKTLEISTE", startPlaying},
        {"UB_STOPDRUMMATRIX", stopPlaying},
        {"UB_STOPDRUMTAKTLEISTE", stopPlaying},
        {"UB_STARTTURNTABLE",
         [](MCAppMaster2& m, const skin::VariantList& v) {
             const int32_t e = indexOf(m, value(v, 0));
             // Null for an element without these members, which is then neither started nor
             // listed.
             if (auto* table = skin::engine::pendingMembers(m.element(e))) {
                 table->StartPlaying(numberOf(value(v, 1)));
                 m.TurntableList.add(e);
             }
         }},
        {"UB_STOPTURNTABLE",
         [](MCAppMaster2& m, const skin::VariantList& v) {
             if (auto* table = skin::engine::pendingMembers(m.element(indexOf(m, value(v, 0))))) table->StopPlaying();
         }},
    };
    return table;
}

}  // namespace

// UB_HideQuicktips is answered before the table, which has no entry for it. The result is empty in
// every case, so a caller can't see whether a command was unknown, failed or succeeded.
skin::Variant MCAppMaster2::UniversalBefehl(const std::string& command, const skin::VariantList& values) {
    if (plat::text::equalsNoCase(command, "UB_HideQuicktips")) {
        HideQuicktips();
        return skin::Variant::empty();
    }
    const auto& table = switchCommands();
    const auto it = table.find(plat::text::toUpper(command));
    if (it != table.end()) guarded([&] { it->second(*this, values); });
    return skin::Variant::empty();
}

// ---- the element kit's queries

int32_t MCAppMaster2::GetElementIndex(const std::string& Elementname) {
    const int32_t* i = ElementIndexByName.find(Elementname);
    return i ? *i : 0;
}

ElementControl* MCAppMaster2::GetElement(const std::string& Elementname) { return element(GetElementIndex(Elementname)); }

void MCAppMaster2::SetShortcut(int32_t sceneIndex, int32_t elementindex, const std::string& message, int32_t keycode,
                               int32_t mask) {
    if (SceneWindow* w = sceneWindow(sceneIndex)) w->AddShortcutTarget(elementindex, message, keycode, mask);
}

int32_t MCAppMaster2::Intern_CreateShapeBox(int32_t, ElementControl*) { return 0; }

// Takes the position from the scene's record, not from its window. Indexes outside 1 to
// sceneCount(), such as 0, stand for the background.
int32_t MCAppMaster2::GetSceneLeft(int32_t sceneIndex) {
    if (sceneIndex >= 1 && sceneIndex <= sceneCount()) return SceneRecords[static_cast<std::size_t>(sceneIndex)]->windowLeft;
    return Hintergrund ? Hintergrund->GetMyLeft() : 0;
}

int32_t MCAppMaster2::GetSceneTop(int32_t sceneIndex) {
    if (sceneIndex >= 1 && sceneIndex <= sceneCount()) return SceneRecords[static_cast<std::size_t>(sceneIndex)]->windowTop;
    return Hintergrund ? Hintergrund->GetMyTop() : 0;
}

int32_t MCAppMaster2::GetSceneWindowHwnd(int32_t sceneIndex) {
    if (SceneWindow* w = sceneWindow(sceneIndex)) return static_cast<int32_t>(w->hWnd());
    return Hintergrund ? static_cast<int32_t>(Hintergrund->hWnd()) : 0;
}

// Without a skin the coordinate comes back unscaled; GetKonstante likewise hands back the key
// itself.
int32_t MCAppMaster2::CalcKoordinate(int32_t coordinate, int32_t resolution) {
    return Skin ? Skin->CalcCoordinate(coordinate, resolution) : coordinate;
}

std::string MCAppMaster2::GetKonstante(const std::string& textkey) { return Skin ? Skin->GetText(textkey) : textkey; }

std::string MCAppMaster2::GetPicturePath() { return InterfaceObject.picPath; }

std::string MCAppMaster2::GetGrafikStr() { return Skin ? Skin->GetGrafikstring() : std::string(); }
