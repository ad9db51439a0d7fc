// The universal commands: sixty "UB_" words, compared without case, each
// running one step with up to ten values. The answer starts as 1; a word
// that is none of them answers 0. A value a row converts must be given and
// convertible unless the row names a default; otherwise the step is skipped.
#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "foundation/Guarded.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "platform/gui/Process.h"
#include "platform/text/Text.h"
#include "skin/elements/FacadeValues.h"
#include "skin/elements/SamplePoolMembers.h"
#include "skin/engine/MCAppMaster2.h"

using skin::asDouble;
using skin::asLong;
using skin::asText;
using skin::valueAt;
using skin::Variant;
using skin::VariantList;

namespace {

namespace swp = plat::gui::swp;

// Window handles travel as int32_t in the values and in SceneWindow::hWnd(); this cast turns one
// back into the window system's type and does not check that such a window exists.
plat::gui::Hwnd hwnd(int32_t h) { return static_cast<plat::gui::Hwnd>(h); }

// A value that may be left out: its default then, else the conversion.
std::optional<int32_t> longOr(const Variant& v, int32_t fallback) {
  // The result is empty only when a value was given and asLong could not convert it, so callers
  // test the optional before the number. With a fallback of -1, a missing value gives -1 and
  // counts as a choice, while an unconvertible one gives nothing and ends the step.
  return v.isMissing() ? std::optional<int32_t>(fallback) : asLong(v);
}

// Web addresses go to the desktop as they are; paths are mapped first.
bool isAddress(const std::string& file) {
  return file.find("://") != std::string::npos || plat::text::startsWithNoCase(file, "www.") ||
         plat::text::startsWithNoCase(file, "mailto:");
}

}  // namespace

void MCAppMaster2::OpenWithDesktop(const ShellRequest& request) {
  if (request.file.empty()) return;
  plat::gui::openWithDesktop(isAddress(request.file) ? request.file : plat::files::toHost(request.file).string());
}

// ---- members run by several words and by the engine itself

void MCAppMaster2::UpdateBackgroundWindow() {
  if (Hintergrund) plat::gui::ws().updateWindow(Hintergrund->hWnd());
}

// The pointer is the window system's: a new shape draws nothing on the screen.
void MCAppMaster2::ExecMausUhr() {
  if (Cursor) Cursor->MausUhr();
}

void MCAppMaster2::ExecMausZeiger() {
  if (Cursor) Cursor->MausZeiger();
}

void MCAppMaster2::ExecNullMaus() {
  if (Cursor) Cursor->NullMaus();
}

void MCAppMaster2::ExecMausHand() {
  if (Cursor) Cursor->MausHand();
}

// Both flags are set before the quicktips are hidden, so the surface is already locked while the
// hiding runs. The two hide steps are guarded apart, so that a failure in the first does not keep
// the second from running.
void MCAppMaster2::ExecLockSurface() {
  SurfaceLocked = true;
  Busy = true;
  if (Quicktip.Visible) guarded([&] { HideQuicktips(); });
  guarded([&] { FreeQuicktip_Hide(); });
}

// The lock is a pair of flags and not a counter: one unlock ends it however many times
// ExecLockSurface ran before. Quicktips hidden by the lock are not brought back here.
void MCAppMaster2::ExecUnlockSurface() {
  SurfaceLocked = false;
  Busy = false;
}

void MCAppMaster2::SetSceneElementsDragDrop(int32_t sceneIndex, bool flag) {
  // Scenes count from 1 and slot 0 is refused. With five entries in SceneWindows the valid indexes
  // are 1 to 4. The three layer lists are indexed without a check of their own, so they must be at
  // least as long as SceneWindows.
  if (sceneIndex < 1 || sceneIndex >= static_cast<int32_t>(SceneWindows.size())) return;
  const auto s = static_cast<std::size_t>(sceneIndex);
  for (IndexList* layer : {&SceneLastElements[s], &SceneSecondElements[s], &SceneFirstElements[s]})
    for (int32_t e : layer->items())
      guarded([&] {
        ElementControl* el = element(e);
        // Elements with an empty BSubTyp keep whatever drag state they had. The guard is per
        // element, so one that fails does not stop the rest of its layer.
        if (el && !el->BSubTyp.empty()) el->ActivateDragDrop(flag);
      });
}

// Runs a sub-command on one element by way of its own interpreter, filling the last two of its
// five texts with empty ones. An index without an element answers a default-constructed Variant,
// not the 0 or 1 that UniversalBefehl uses.
Variant MCAppMaster2::CallElementUniversalBefehl(int32_t elementindex, const std::string& text1,
                                                 const std::string& text2, const std::string& text3) {
  auto* p = element(elementindex);
  return p ? p->UniversalBefehlAusführenMod(text1, text2, text3, "", "") : Variant();
}

// ---- the interpreter

namespace {

// The words are plain ASCII, and no other letter folds to one: an ASCII fold
// finds a word as a full case fold would, without a folded copy of the name
// (the main loop sends one on every pass).
unsigned char foldAscii(char c) {
  // The cast to unsigned char comes first, so bytes above 127 do not turn negative where char is
  // signed. They pass through unchanged, while 'A' (0x41) becomes 'a' (0x61).
  const auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + 0x20) : u;
}

// Hash and equality have to fold in the same way: two spellings that FoldedEqual calls equal must
// land in the same bucket, or the lookup would miss them. Both therefore go through foldAscii, and
// a change to one needs the same change in the other. The is_transparent marks on both let the map
// be searched with a string_view, without building a std::string.
struct FoldedHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view word) const {
    std::size_t h = 14695981039346656037ull;
    // The xor comes before the multiplication, so the position of a letter matters and words made
    // of the same letters in another order normally hash apart. The product wraps around, which is
    // well defined for an unsigned type.
    for (const char c : word) h = (h ^ foldAscii(c)) * 1099511628211ull;
    return h;
  }
};

struct FoldedEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    // The form with both end iterators also compares the lengths, so "UB_LockB" does not match
    // "UB_LockButton" and no read runs past the shorter word.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return foldAscii(x) == foldAscii(y); });
  }
};

}  // namespace

// Finds the row for the word and lets it run on this object. The row gets the answer by reference
// and may overwrite the 1; a row that returns early leaves it, so 1 means the word is known, not
// that its step took effect. If a row fails midway, the answer is whatever it had set by then.
Variant MCAppMaster2::UniversalBefehl(const std::string& FunctionName, const VariantList& values) {
  // Built once, on the first call, and shared by all later ones. The map holds pointers into the
  // vector of UniversalCommands(), which is static and const; if that vector could grow
  // afterwards, its rows might move and these pointers would dangle.
  static const auto byWord = [] {
    std::unordered_map<std::string, const UniversalCommand*, FoldedHash, FoldedEqual> words;
    for (const UniversalCommand& command : UniversalCommands())
      words.emplace(std::string(command.word), &command);  // the first of a word wins
    return words;
  }();
  const auto found = byWord.find(std::string_view(FunctionName));
  if (found == byWord.end()) return Variant(int32_t{0});
  Variant result(int32_t{1});
  guarded([&] { found->second->run(*this, values, result); });
  return result;
}

namespace {

// The scenes a routing word reaches: every one from 1 to the last for a
// value below 0, else the one given when it names a scene.
template <class Fn>
void forScenes(MCAppMaster2& m, int32_t s, Fn&& fn) {
  // With four entries in SceneWindows, last is 3: a value of -1 runs scenes 1, 2 and 3, a value of
  // 3 runs that one, and 0 or 4 runs none. The bound is read once, so scenes added by fn during
  // the loop are not visited. Each scene has its own guard, so one that fails does not stop the
  // others.
  const int32_t last = static_cast<int32_t>(m.SceneWindows.size()) - 1;
  if (s < 0) {
    for (int32_t i = 1; i <= last; ++i) guarded([&] { fn(i); });
  } else if (s >= 1 && s <= last) {
    guarded([&] { fn(s); });
  }
}

// The element at a given index; nullptr when none is given or there is none.
ElementControl* elementAt(MCAppMaster2& m, std::optional<int32_t> index) { return index ? m.element(*index) : nullptr; }

// The sample-pool members of the element at an index.
SamplePoolMembers* poolAt(MCAppMaster2& m, std::optional<int32_t> index) {
  // The cast gives nullptr both for an index without an element and for an element of another
  // kind, so callers need a single test for the two cases.
  return index ? dynamic_cast<SamplePoolMembers*>(m.element(*index)) : nullptr;
}

}  // namespace

// A row pairs a word with a lambda that captures nothing: the object, the values and the answer
// all come in as arguments, which is why one static table can serve every instance. Rows can stand
// in any order as long as their words differ without regard to case.
const std::vector<MCAppMaster2::UniversalCommand>& MCAppMaster2::UniversalCommands() {
  using M = MCAppMaster2;
  using VL = VariantList;
  static const std::vector<UniversalCommand> table{
      // ---- cursor, windows and scene geometry
      {"UB_MausUhr", [](M& m, const VL&, Variant&) { m.ExecMausUhr(); }},
      {"UB_MausZeiger", [](M& m, const VL&, Variant&) { m.ExecMausZeiger(); }},
      {"UB_NullMaus", [](M& m, const VL&, Variant&) { m.ExecNullMaus(); }},
      {"UB_MausHand", [](M& m, const VL&, Variant&) { m.ExecMausHand(); }},
      // An animated cursor is not part of this program: the values are taken, nothing changes.
      {"UB_AnimatedCursorOn",
       [](M&, const VL& values, Variant&) {
         (void)asText(valueAt(values, 0));
         (void)longOr(valueAt(values, 1), 0);
       }},
      {"UB_AnimatedCursorOff", [](M&, const VL& values, Variant&) { (void)longOr(valueAt(values, 0), 0); }},
      {"UB_UpdateWindow",
       [](M& m, const VL& values, Variant&) {
         const auto s = longOr(valueAt(values, 0), 0);
         if (!s) return;
         if (*s == 0)
           m.UpdateBackgroundWindow();
         else if (SceneWindow* w = m.sceneWindow(*s))
           w->UpdateWindow();
       }},
      {"UB_SetFocus",
       [](M& m, const VL& values, Variant&) {
         const auto s = longOr(valueAt(values, 0), 0);
         if (!s) return;
         // While KeepModalKeyboard answers true the focus stays where it is, whatever scene was
         // asked for.
         if (m.KeepModalKeyboard()) return;
         // A scene a modal one holds passes no key on: focused, it would
         // swallow the keys that answer the modal scene (a list filled
         // after a notice came up takes the focus back to its scene).
         int32_t scene = *s;
         // The last entry of ModalLevels gets the focus in place of a held scene. If the open
         // levels belong to scenes 3 and then 7, a request for the held scene 2 goes to 7. Scene
         // 0, the background, is not redirected.
         if (SceneWindow* w = scene != 0 ? m.sceneWindow(scene) : nullptr;
             w != nullptr && w->ichDarfNichtSenden && !m.Display.ModalLevels.empty())
           scene = m.Display.ModalLevels.back().scene;
         const int32_t h = scene == 0 ? (m.Hintergrund ? static_cast<int32_t>(m.Hintergrund->hWnd()) : 0)
                                      : (m.sceneWindow(scene) ? m.sceneWindow(scene)->hWnd() : 0);
         if (h) plat::gui::ws().setFocus(hwnd(h));
       }},
      {"UB_SetAppVisibe",
       [](M& m, const VL&, Variant&) {
         if (m.Hintergrund) m.Hintergrund->Visible(true);
       }},
      {"UB_SetAppInvisible",
       [](M& m, const VL&, Variant&) {
         if (m.Hintergrund) m.Hintergrund->Visible(false);
       }},
      {"UB_Minimize",
       [](M& m, const VL& values, Variant&) {
         // The value is not used any further, but it must be there and convert: the bare word
         // without a value minimizes nothing.
         if (!asLong(valueAt(values, 0))) return;
         m.UnloadContextForms();
         if (m.Hintergrund) m.Hintergrund->WindowState(1);
       }},
      {"UB_Maximize",
       [](M& m, const VL& values, Variant&) {
         const auto s = asLong(valueAt(values, 0));
         if (!s) return;
         // With OnBlack set, the background window is the one maximized and shown. The scene index
         // then picks nothing, though it still has to convert for the step to get this far.
         if (m.OnBlack) {
           if (!m.Hintergrund) return;
           m.Hintergrund->WindowState(2);
           m.Hintergrund->Visible(true);
           return;
         }
         SceneWindow* w = m.sceneWindow(*s);
         if (!w) return;
         w->WindowState(2);
         // Called before Visible(true), so that it takes effect ahead of the scene being shown;
         // the picture boxes are loaded only after that.
         m.paintWhenFirstShown(*s);
         w->Visible(true);
         w->LoadPictureBoxes();
       }},
      {"UB_SetWindow",
       [](M& m, const VL& values, Variant&) {
         // All five values must convert before the window is touched. The values 2, 100, 50, 640,
         // 480 put scene 2 at left 100 and top 50 with a size of 640 by 480. It is placed on top,
         // but NoActivate keeps it from becoming the active window.
         guarded([&] {
           const auto s = asLong(valueAt(values, 0));
           const auto l = asLong(valueAt(values, 1)), t = asLong(valueAt(values, 2));
           const auto w = asLong(valueAt(values, 3)), h = asLong(valueAt(values, 4));
           SceneWindow* win = s ? m.sceneWindow(*s) : nullptr;
           if (win && l && t && w && h)
             plat::gui::ws().setWindowPos(hwnd(win->hWnd()), plat::gui::HwndTop, *l, *t, *w, *h, swp::NoActivate);
         });
         // Stands outside the guard, so the scene rectangles are brought up to date even when the
         // move was skipped or failed.
         m.UpdateSceneRects(-1);
       }},
      {"UB_SETWINDOWPOS",
       [](M& m, const VL& values, Variant&) {
         guarded([&] {
           const auto s = asLong(valueAt(values, 0));
           const auto l = asLong(valueAt(values, 1)), t = asLong(valueAt(values, 2));
           SceneWindow* win = s ? m.sceneWindow(*s) : nullptr;
           // Only the position counts here: the zeros for width and height are placeholders that
           // NoSize tells the window system to ignore. In the size word below, NoMove does the
           // same for left and top.
           if (win && l && t)
             plat::gui::ws().setWindowPos(hwnd(win->hWnd()), plat::gui::HwndTop, *l, *t, 0, 0, swp::NoSize);
         });
         m.UpdateSceneRects(-1);
       }},
      {"UB_SETWINDOWSIZE",
       [](M& m, const VL& values, Variant&) {
         guarded([&] {
           const auto s = asLong(valueAt(values, 0));
           const auto w = asLong(valueAt(values, 1)), h = asLong(valueAt(values, 2));
           SceneWindow* win = s ? m.sceneWindow(*s) : nullptr;
           if (win && w && h)
             plat::gui::ws().setWindowPos(hwnd(win->hWnd()), plat::gui::HwndTop, 0, 0, *w, *h, swp::NoMove);
         });
         m.UpdateSceneRects(-1);
       }},
      {"UB_GetSceneWindow",
       [](M& m, const VL& values, Variant& result) {
         const auto s = asLong(valueAt(values, 0));
         if (!s) return;
         SceneWindow* w = m.GetSceneWindow(*s);
         // An index without a window answers an empty object reference, so a caller that expects
         // an object gets one of the right kind to test. Only an index that does not convert
         // leaves the plain 1.
         result = Variant(w ? std::make_shared<SceneWindowRef>(w) : std::shared_ptr<skin::VariantObject>());
       }},
      {"UB_UniDialog_SetParent",
       [](M& m, const VL& values, Variant&) {
         const auto h = asLong(valueAt(values, 0));
         const auto parent = longOr(valueAt(values, 1), 0);
         if (!h || !parent) return;
         // A parent of 0, which is also the default, means the background window, and stays 0 when
         // there is none. The first value is the window handle itself, not an element or scene
         // index.
         const int32_t newParent =
             *parent != 0 ? *parent : (m.Hintergrund ? static_cast<int32_t>(m.Hintergrund->hWnd()) : 0);
         auto& ws = plat::gui::ws();
         // The rectangle is read first and handed back unchanged, so the call keeps place and size
         // and serves to bring the window to the top. It then gets its new parent, and the focus
         // last.
         const plat::Rect r = ws.windowRect(hwnd(*h));
         ws.setWindowPos(hwnd(*h), plat::gui::HwndTop, r.left, r.top, r.width(), r.height(), 0);
         ws.setParent(hwnd(*h), hwnd(newParent));
         ws.setFocus(hwnd(*h));
       }},

      // ---- surface switches
      {"UB_QuicktipsOn",
       [](M& m, const VL&, Variant&) {
         m.QuicktipsOff = false;
         m.QuicktipBlockOff();
       }},
      {"UB_QuicktipsOff", [](M& m, const VL&, Variant&) { m.QuicktipsOff = true; }},
      {"UB_LockSurface", [](M& m, const VL&, Variant&) { m.ExecLockSurface(); }},
      {"UB_UnlockSurface", [](M& m, const VL&, Variant&) { m.ExecUnlockSurface(); }},
      {"UB_AnimationOn", [](M& m, const VL&, Variant&) { m.AnimationsOff = false; }},
      {"UB_AnimationOff", [](M& m, const VL&, Variant&) { m.AnimationsOff = true; }},
      {"UB_LockMousePos",
       [](M& m, const VL& values, Variant&) {
         const auto x = asLong(valueAt(values, 0)), y = asLong(valueAt(values, 1));
         const auto xr = asLong(valueAt(values, 2)), yr = asLong(valueAt(values, 3));
         // All four values are checked before the first field is written, so an incomplete call
         // leaves an earlier box whole. MouseLock is set last, once the box is complete.
         if (!x || !y || !xr || !yr) return;
         m.MouseLockX = *x;
         m.MouseLockY = *y;
         m.MouseLockXRange = *xr;
         m.MouseLockYRange = *yr;
         m.MouseLock = true;
       }},
      // The tick sends this word to the command router when the cursor leaves its box.
      {"UB_MausPosLockOff", [](M&, const VL&, Variant&) {}},

      // ---- which windows report to the communication object
      {"UB_SendMausEventsToCom",
       [](M& m, const VL& values, Variant&) {
         // Without a value the default of -1 reaches all scenes and the background. A 0 reaches
         // the background alone, because forScenes runs nothing for it, and a 3 reaches scene 3
         // and leaves the background as it is.
         const auto s = longOr(valueAt(values, 0), -1);
         if (!s) return;
         forScenes(m, *s, [&](int32_t i) {
           if (SceneWindow* w = m.sceneWindow(i)) w->ActivateEvents();
         });
         if (*s <= 0 && m.Hintergrund) guarded([&] { m.Hintergrund->ActivateEvents(); });
       }},
      {"UB_SendNoMausEventsToCom",
       [](M& m, const VL& values, Variant&) {
         const auto s = longOr(valueAt(values, 0), -1);
         if (!s) return;
         forScenes(m, *s, [&](int32_t i) {
           if (SceneWindow* w = m.sceneWindow(i)) w->DeActivateEvents();
         });
         if (*s <= 0 && m.Hintergrund) guarded([&] { m.Hintergrund->DeActivateEvents(); });
       }},
      {"UB_SendDragEventsToCom",
       [](M& m, const VL& values, Variant&) {
         // This pair has no branch for the background, so a 0 changes nothing here.
         const auto s = longOr(valueAt(values, 0), -1);
         if (!s) return;
         forScenes(m, *s, [&](int32_t i) {
           // The inner guard covers the window alone: if it fails, the elements of the scene are
           // still switched by the call that follows.
           guarded([&] {
             if (SceneWindow* w = m.sceneWindow(i)) w->ActivateDragEvents();
           });
           m.SetSceneElementsDragDrop(i, true);
         });
       }},
      {"UB_SendNoDragEventsToCom",
       [](M& m, const VL& values, Variant&) {
         const auto s = longOr(valueAt(values, 0), -1);
         if (!s) return;
         forScenes(m, *s, [&](int32_t i) {
           guarded([&] {
             if (SceneWindow* w = m.sceneWindow(i)) w->DeActivateDragEvents();
           });
           m.SetSceneElementsDragDrop(i, false);
         });
       }},
      {"UB_SendUniversalEventsToCom",
       [](M& m, const VL& values, Variant&) {
         const auto s = longOr(valueAt(values, 0), -1);
         if (!s) return;
         forScenes(m, *s, [&](int32_t i) {
           if (SceneWindow* w = m.sceneWindow(i)) w->ActivateUniversalEvents();
         });
       }},
      {"UB_SendNoUniversalEventsToCom",
       [](M& m, const VL& values, Variant&) {
         const auto s = longOr(valueAt(values, 0), -1);
         if (!s) return;
         forScenes(m, *s, [&](int32_t i) {
           if (SceneWindow* w = m.sceneWindow(i)) w->DeActivateUniversalEvents();
         });
       }},

      // ---- element actions (Value0 is the element index)
      {"UB_CallContextmenu",
       [](M& m, const VL& values, Variant&) {
         const auto menu = asLong(valueAt(values, 1));
         if (auto* p = poolAt(m, asLong(valueAt(values, 0))); p && menu) p->CallContextmenu(*menu);
       }},
      {"UB_SetJumpStep",
       [](M& m, const VL& values, Variant&) {
         const auto e = asLong(valueAt(values, 0));
         const auto step = asDouble(valueAt(values, 1));
         if (ElementControl* el = e ? m.element(*e) : nullptr; el && step) el->JumpStep(*step);
       }},
      {"UB_LoadSample",
       [](M& m, const VL& values, Variant&) {
         const auto path = asText(valueAt(values, 1));
         auto* p = elementAt(m, asLong(valueAt(values, 0)));
         if (!p || !path) return;
         // Without a skin the sample is still loaded, with a null source master passed along.
         MCSourceMaster* sources = m.Skin ? m.Skin->SourceMaster() : nullptr;
         p->LoadSample(*path, sources);
       }},
      {"UB_SetEQValues",
       [](M& m, const VL& values, Variant&) {
         const auto text = asText(valueAt(values, 0));
         if (!text || !m.ToolBox) return;
         // The text holds the values, the separator "$%$" and the element's name, and FindLast
         // counts from 1. In "1;2;3$%$Eq1" it answers 6: the name starts at offset 5 + 3 = 8 and
         // is "Eq1", and the first 5 characters, "1;2;3", are the values. Since the last separator
         // is taken, the values may contain one but the name may not.
         const int32_t at = m.ToolBox->FindLast(*text, "$%$");
         if (at < 1) return;
         const std::string name = text->substr(static_cast<std::size_t>(at - 1) + 3);
         const int32_t* e = m.ElementIndexByName.find(name);
         if (auto* p = e ? m.element(*e) : nullptr) p->SetEQValues(text->substr(0, static_cast<std::size_t>(at - 1)));
       }},
      {"UB_GetMemDC",
       [](M& m, const VL& values, Variant& result) {
         const auto e = asLong(valueAt(values, 0));
         const auto name = asText(valueAt(values, 1));
         if (!e || !name) return;
         // The answer drops to 0 only once both values have converted. So 0 stands for an element
         // that is no sample pool or has no such context, while an unusable value leaves the 1.
         result = Variant(int32_t{0});
         // A drawing context here is no number: the answer says whether there is one.
         if (auto* p = poolAt(m, e)) result = Variant(int32_t{p->GetMemDC(*name) != nullptr ? 1 : 0});
       }},
      {"UB_GetMemDCheight",
       [](M& m, const VL& values, Variant& result) {
         const auto e = asLong(valueAt(values, 0));
         const auto name = asText(valueAt(values, 1));
         if (!e || !name) return;
         result = Variant(int32_t{0});
         if (auto* p = poolAt(m, e)) result = Variant(p->GetMemDCHeight(*name));
       }},
      {"UB_LockButton",
       [](M& m, const VL& values, Variant&) {
         const auto e = asLong(valueAt(values, 0));
         if (ElementControl* el = e ? m.element(*e) : nullptr) el->buttonlocked(true);
       }},
      {"UB_UnLockButton",
       [](M& m, const VL& values, Variant&) {
         const auto e = asLong(valueAt(values, 0));
         if (ElementControl* el = e ? m.element(*e) : nullptr) el->buttonlocked(false);
       }},
      // No element kind fades a button out: the word is known and does nothing.
      {"UB_FadeButtonOut", [](M&, const VL&, Variant&) {}},
      {"UB_StartTurntable",
       [](M& m, const VL& values, Variant&) {
         const auto e = asLong(valueAt(values, 0));
         const auto speed = longOr(valueAt(values, 1), 0);
         auto* p = elementAt(m, e);
         if (!p || !speed) return;
         p->StartPlaying(*speed);
         // Listed only after StartPlaying has returned, so an element whose start fails does not
         // enter the list.
         m.TurntableList.add(*e);
       }},
      {"UB_SetTurntableSpeed",
       [](M& m, const VL& values, Variant&) {
         const auto speed = asLong(valueAt(values, 1));
         if (auto* p = elementAt(m, asLong(valueAt(values, 0))); p && speed) p->SetSpeed(*speed);
       }},
      {"UB_StopTurntable",
       [](M& m, const VL& values, Variant&) {
         if (auto* p = elementAt(m, asLong(valueAt(values, 0)))) p->StopPlaying();
       }},
      {"UB_StartDrumMatrix",
       [](M& m, const VL& values, Variant&) {
         const auto e = asLong(valueAt(values, 0));
         const auto start = longOr(valueAt(values, 1), 0);
         ElementControl* el = e ? m.element(*e) : nullptr;
         if (!el || !start) return;
         el->StartMe(*start);
         m.PlayingList.add(*e);
       }},
      {"UB_StartDrumTaktleiste",
       [](M& m, const VL& values, Variant& result) {
         const auto e = asLong(valueAt(values, 0));
         const auto start = longOr(valueAt(values, 1), 0);
         if (!e || !start) return;
         result = Variant(int32_t{0});
         ElementControl* el = m.element(*e);
         if (!el) return;
         // Unlike the drum matrix word, this one hands on what StartMe answers. The 0 set above
         // remains when the index has no element.
         result = Variant(el->StartMe(*start));
         m.PlayingList.add(*e);
       }},
      {"UB_StopDrumMatrix",
       [](M& m, const VL& values, Variant&) {
         const auto e = asLong(valueAt(values, 0));
         if (!e) return;
         // Taken off the list before the element is looked up, so an index whose element is gone,
         // or whose StopMe fails, does not stay listed as playing.
         m.PlayingList.remove(*e);
         if (ElementControl* el = m.element(*e)) el->StopMe();
       }},
      {"UB_StopDrumTaktleiste",
       [](M& m, const VL& values, Variant&) {
         const auto e = asLong(valueAt(values, 0));
         ElementControl* el = e ? m.element(*e) : nullptr;
         if (!el) return;
         el->StopMe();
         m.PlayingList.remove(*e);
       }},
      {"UB_ResetDrumMatrix",
       [](M& m, const VL& values, Variant&) {
         const auto e = asLong(valueAt(values, 0));
         if (!e) return;
         m.PlayingList.remove(*e);
         if (ElementControl* el = m.element(*e)) {
           el->StopMe();
           el->ResetMe();
         }
       }},

      // ---- the universal file-dialog element
      {"UB_SHOWDIALOG",
       [](M& m, const VL& values, Variant&) {
         if (auto* p = elementAt(m, asLong(valueAt(values, 0)))) p->ShowUniDialogSave();
       }},
      {"UB_UniDialog_Gethwnd",
       [](M& m, const VL& values, Variant& result) {
         const auto e = asLong(valueAt(values, 0));
         if (!e) return;
         result = Variant(int32_t{0});
         // A dialog handle that does not convert to a number is answered as 0, the same as for an
         // element that is not there.
         if (auto* p = elementAt(m, e)) result = Variant(asLong(p->GetDialogHwnd()).value_or(0));
       }},
      {"UB_CancelDialog",
       [](M& m, const VL& values, Variant&) {
         if (auto* p = elementAt(m, asLong(valueAt(values, 0)))) p->KillDialogByCancel();
       }},
      {"UB_DialogOK",
       [](M& m, const VL& values, Variant&) {
         if (auto* p = elementAt(m, asLong(valueAt(values, 0)))) p->KillDialogByOK();
       }},
      {"UB_DialogSelectAll",
       [](M& m, const VL& values, Variant&) {
         if (auto* p = elementAt(m, asLong(valueAt(values, 0)))) p->DialogSelectAll();
       }},
      {"UB_UNIDialogbefehl", [](M& m, const VL& values, Variant& result) { result = m.UniDialogCommand(values); }},

      // ---- files, help and diagnostics
      {"UB_ShowHelp",
       [](M& m, const VL&, Variant&) {
         if (!m.ToolBox || !m.ApplicationRecord || !m.ShellExecute) return;
         const std::string file = m.ToolBox->AddPaths(m.AppPath, m.ApplicationRecord->Helppath);
         m.ShellExecute({file, m.HelpFolder()});
       }},
      {"UB_WWWViaFile",
       [](M& m, const VL& values, Variant&) {
         const auto path = asText(valueAt(values, 0));
         if (!path || !m.ToolBox || !m.ShellExecute) return;
         const std::string file = m.ToolBox->AddPaths(m.AppPath, *path);
         std::string folder = m.ToolBox->FindPath(file);
         // Cuts the last character off the folder. The test is needed because pop_back on an empty
         // string is undefined.
         if (!folder.empty()) folder.pop_back();
         m.ShellExecute({file, folder});
       }},
      // The address goes to the shell as it is, not behind the application folder.
      {"UB_WWWViaURL",
       [](M& m, const VL& values, Variant&) {
         const auto address = asText(valueAt(values, 0));
         if (!address || !m.ShellExecute) return;
         m.ShellExecute({*address, m.HelpFolder()});
       }},
      {"UB_PrintKonstListe",
       [](M& m, const VL& values, Variant&) {
         const auto path = asText(valueAt(values, 0));
         if (path && m.Skin) m.Skin->WriteKonstListe(*path);
       }},
      {"UB_PrintBMPListe",
       [](M& m, const VL& values, Variant&) {
         const auto path = asText(valueAt(values, 0));
         // The picture list has a condition the constant list lacks: InterfaceObject.SPY must be
         // set as well.
         if (path && m.Skin && m.InterfaceObject.SPY) m.Skin->PrintBmpListe(*path);
       }},
      {"UB_GetUniversalbefehle",
       [](M& m, const VL& values, Variant&) {
         if (const auto path = asText(valueAt(values, 0))) m.WriteUniversalCommandDoc(*path);
       }},
  };
  return table;
}

// Gives the folder that goes with a help or address request, taken from the application's Helppath
// with its last character cut off. It is empty when the tool box or the application record is not
// there, which lets UB_WWWViaURL send its address without them.
std::string MCAppMaster2::HelpFolder() {
  if (!ToolBox || !ApplicationRecord) return {};
  std::string folder = ToolBox->FindPath(ToolBox->AddPaths(AppPath, ApplicationRecord->Helppath));
  if (!folder.empty()) folder.pop_back();
  return folder;
}

// "UB_UNIDialogbefehl": one sub-command for the dialog element in Value0 or
// for its file-dialog control, with value2 and Value3 as its parameters.
Variant MCAppMaster2::UniDialogCommand(const VariantList& values) {
  const auto e = asLong(valueAt(values, 0));
  auto* p = elementAt(*this, e);
  // A parameter left out becomes an empty text, so nothing below sees a missing value. A
  // sub-command that is absent or has no text form becomes an empty word.
  auto given = [&](std::size_t i) { return valueAt(values, i).isMissing() ? Variant("") : valueAt(values, i); };
  const std::string word = asText(given(1)).value_or(std::string());
  const Variant p1 = given(2);
  const Variant p2 = given(3);
  // Stays null when there is no element or the element has no dialog control; the branches below
  // must allow for that.
  UniDialogControl* control = p ? p->dialog() : nullptr;
  auto is = [&](const char* w) { return plat::text::equalsNoCase(word, w); };
  const Variant one(int32_t{1});
  // Turns a missing answer into 1, so the caller always gets a value it can use.
  auto answer = [&](const Variant& a) { return a.isMissing() ? one : a; };

  if (is("GETCHECK")) {
    // This query does not fall back to 1: with no control, or when the control cannot tell the
    // state, the answer is "UNCHECKED".
    const std::optional<bool> checked = control ? control->GetCheck(p1) : std::nullopt;
    return Variant(checked.value_or(false) ? "CHECKED" : "UNCHECKED");
  }
  // This word and the next three go to the element and not to its control, so they work while no
  // control exists. They answer 1 even without an element.
  if (is("ResetAddstring")) {
    if (p) p->ResetAddstrings();
    return one;
  }
  if (is("ADDSTRING")) {
    if (p) p->AddAddString(p1, p2);
    return one;
  }
  if (is("SETCOMBOSCROLLHEIGHT")) {
    if (p) p->AddControlHeight(p1, p2);
    return one;
  }
  if (is("SETCURRENTSELECTION")) {
    if (p) p->AddCurrentSelection(p1, p2);
    return one;
  }
  if (is("GETCURRENTSELECTION")) return control ? answer(control->GetCurrentSelection(p1)) : one;
  if (is("GETFILENAMECOUNT")) return control ? answer(control->GetFileNameCount()) : one;
  if (is("GETFILENAME")) return control ? answer(control->GetFileName(p1)) : one;
  if (is("GETSELECTEDFILENAME")) return control ? answer(control->GetSelectedFileName()) : one;
  if (is("GETTEXT")) return control ? answer(control->GetText(p1)) : one;
  // These words act on the control and are passed over when there is none. For SETCHECK only the
  // text "CHECKED", in any case, sets the mark; any other text, an empty one included, clears it.
  if (control) {
    if (is("ENDDIALOG"))
      control->EndDialog("CANCEL");
    else if (is("STARTDIALOG"))
      control->StartDialog();
    else if (is("SETDEFPATHANDFILE"))
      control->SetDefPathAndFile(p1);
    else if (is("SETCHECK"))
      control->SetCheck(p1, plat::text::equalsNoCase(asText(p2).value_or(""), "CHECKED"));
    else if (is("SETTEXT"))
      control->SetText(p1, p2);
    else if (is("SETDEFDIRECTORY"))
      control->SetInitialDirectory(p1);
  }
  // Ends the six words of the chain above with 1, whether or not a control was there to act on.
  // Without this they would go on to the element's own interpreter. A word added to the chain must
  // be added here too, or it would run twice over, once on the control and once through the
  // element.
  for (const char* w : {"ENDDIALOG", "STARTDIALOG", "SETDEFPATHANDFILE", "SETCHECK", "SETTEXT", "SETDEFDIRECTORY"})
    if (is(w)) return one;
  if (!p) return one;
  // Any word not handled so far goes to the element's own interpreter, with both parameters as
  // text; one that has no text form is passed as empty.
  return answer(p->UniversalBefehlAusführenMod(word, asText(p1).value_or(""), asText(p2).value_or(""), "", ""));
}
