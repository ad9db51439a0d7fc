// Putting a composition on screen: one parent scene in the background window
// and up to ten children, each hosted by a scene window or standing free;
// and painting a scene's elements into its window.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/Guarded.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/engine/MCAppMaster2.h"

namespace {

namespace swp = plat::gui::swp;
constexpr uint32_t kChildStyle =
    plat::gui::style::Child | plat::gui::style::ClipSiblings | plat::gui::style::ClipChildren;

// Every placement goes to the top of the siblings (insert-after 0, no
// no-z-order flag).
void setWindowPos(int32_t hwnd, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags) {
  plat::gui::ws().setWindowPos(static_cast<plat::gui::Hwnd>(hwnd), plat::gui::HwndTop, x, y, width, height, flags);
}

void setParent(int32_t hwnd, int32_t parent) {
  plat::gui::ws().setParent(static_cast<plat::gui::Hwnd>(hwnd), static_cast<plat::gui::Hwnd>(parent));
}

// Makes the window a child of `parent` with the whole child style.
void attachAsChild(SceneWindow& w, int32_t parent) {
  setParent(w.hWnd(), parent);
  w.parent_Hwnd = parent;
  plat::gui::ws().setStyle(static_cast<plat::gui::Hwnd>(w.hWnd()), kChildStyle);
}

int32_t whole(double v) { return plat::text::toInt32(v); }

}  // namespace

int32_t MCAppMaster2::SetScene(int32_t parentindex, int32_t childIndex0, int32_t childIndex1, int32_t childIndex2,
                               int32_t childIndex3, int32_t childIndex4, int32_t childIndex5, int32_t childIndex6,
                               int32_t childIndex7, int32_t childIndex8, int32_t childIndex9) {
  guarded([&] { HideAllScenes(); });
  if (parentindex > 0 && parentindex < static_cast<int32_t>(SceneLinks.size()))
    SceneLinks[static_cast<std::size_t>(parentindex)].shown = true;
  for (int32_t code : {childIndex0, childIndex1, childIndex2, childIndex3, childIndex4, childIndex5, childIndex6,
                       childIndex7, childIndex8, childIndex9})
    if (code != 0) guarded([&] { AttachChildScene(code, parentindex); });
  guarded([&] { ShowScene(parentindex); });
  Mouse.HoverElement = 0;
  return 0;
}

int32_t MCAppMaster2::SetScene(int32_t parentindex, const SceneChildren& c) {
  return SetScene(parentindex, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]);
}

void MCAppMaster2::HideAllScenes() {
  CloseComboListsSilently(false);
  UnloadContextForms();
  for (auto& link : SceneLinks) link = SceneLink{};
  for (int32_t s : Display.ShownScenes.items())
    guarded([&] {
      SceneWindow* w = sceneWindow(s);
      if (!w) return;
      w->Visible(false);
      w->UnloadPictureBoxes();
      setParent(w->hWnd(), 0);
    });
  Display.ShownScenes.clear();
}

void MCAppMaster2::AttachChildScene(int32_t code, int32_t parentindex) {
  int32_t child = code;
  int32_t host = parentindex;
  if (code >= 1000) {
    // The code written with at least eight digits: the first four name the
    // host, the rest the child.
    char digits[24];
    std::snprintf(digits, sizeof digits, "%08d", code);
    const std::string text = digits;
    child = static_cast<int32_t>(std::stol(text.substr(4)));
    host = static_cast<int32_t>(std::stol(text.substr(0, 4)));
  }
  if (child < 1 || child >= static_cast<int32_t>(SceneLinks.size())) return;
  SceneLink& link = SceneLinks[static_cast<std::size_t>(child)];
  link.shown = true;
  link.parentScene = host;
  SceneWindow* hostWindow = sceneWindow(host);
  link.parentHwnd = hostWindow ? hostWindow->hWnd() : 0;
}

void MCAppMaster2::ShowScene(int32_t p) {
  Display.ShownScenes.clear();  // 1
  sceneBatch.clear();
  Display.ActiveScene = p;  // 2
  Display.LastShownScene = p;
  const plat::gui::WindowSystem& ws = plat::gui::ws();
  const MCTransferScene* parentRecord =
      p >= 1 && p <= sceneCount() ? SceneRecords[static_cast<std::size_t>(p)].get() : nullptr;
  if (OnBlack && parentRecord) {  // 3
    const plat::Size screenTwips = ws.screenSizeTwips();
    Display.CenterX = whole((screenTwips.width - parentRecord->windowWidth * Display.TwipsPerPixelX) / 2.0);
    Display.CenterY = whole((screenTwips.height - parentRecord->windowHeight * Display.TwipsPerPixelY) / 2.0);
  }
  Display.ShownScenes.add(p);  // 4
  sceneBatch.add(p);
  for (int32_t i = 1; i < static_cast<int32_t>(SceneLinks.size()); ++i) {  // 5
    if (i == p) continue;
    guarded([&] {
      SceneWindow* w = sceneWindow(i);
      const SceneLink& link = SceneLinks[static_cast<std::size_t>(i)];
      if (!link.shown) {
        if (w) {
          w->Visible(false);
          w->UnloadPictureBoxes();
        }
        return;
      }
      Display.ShownScenes.add(i);
      sceneBatch.add(i);
      if (!w) return;
      paintWhenFirstShown(i);
      if (!w->Free) {
        const MCTransferScene& r = *SceneRecords[static_cast<std::size_t>(i)];
        if (w->freeMoveable)  // keeps the place it was dragged to, takes its record size
          setWindowPos(w->hWnd(), 0, 0, r.windowWidth, r.windowHeight, swp::NoActivate | swp::NoMove);
        else
          setWindowPos(w->hWnd(), r.windowLeft, r.windowTop, r.windowWidth, r.windowHeight, swp::NoActivate);
        attachAsChild(*w, link.parentHwnd);
      }
      w->Visible(true);
      w->LoadPictureBoxes();
    });
  }
  if (!Display.ScenesShownOnce) {  // 6
    Display.ScenesShownOnce = true;
    Display.BackgroundPlacePending = true;
    Display.ReshowPending = true;
  }
  guarded([&] {  // 7
    SceneWindow* w = sceneWindow(p);
    if (!w || !parentRecord || !Hintergrund) return;
    const MCTransferScene& r = *parentRecord;
    const int32_t background = static_cast<int32_t>(Hintergrund->hWnd());
    if (OnBlack) {
      const double tpp = plat::gui::TwipsPerPixel;  // the system's exact value
      setWindowPos(w->hWnd(), whole(Display.CenterX / tpp + r.windowLeft), whole(Display.CenterY / tpp + r.windowTop),
                   r.windowWidth, r.windowHeight, swp::NoActivate);
    } else {
      if (Display.BackgroundPlacePending) {
        setWindowPos(background, r.windowLeft, r.windowTop, 0, 0, swp::NoSize);
        setWindowPos(w->hWnd(), 0, 0, 0, 0, swp::NoSize);
        Display.BackgroundPlacePending = false;
      }
      setWindowPos(background, 0, 0, r.windowWidth, r.windowHeight, swp::NoMove);
      setWindowPos(w->hWnd(), r.windowLeft, r.windowTop, r.windowWidth, r.windowHeight, swp::NoActivate);
    }
    attachAsChild(*w, background);
    paintWhenFirstShown(p);
    w->Visible(true);
    w->LoadPictureBoxes();
    Hintergrund->Visible(true);
  });
  guarded([&] {  // 8
    if (Hintergrund) Hintergrund->UpdateRect();
  });
  if (Display.ReshowPending) {  // 9
    guarded([&] { ReshowScene(p); });
    Display.ReshowPending = false;
    guarded([&] {
      if (!Hintergrund) return;
      Display.BackgroundRect = {Hintergrund->GetMyLeft(), Hintergrund->GetMyTop(), Hintergrund->GetMyRight(),
                                Hintergrund->GetMyBottom()};
      plat::gui::ws().invalidate(Hintergrund->hWnd(), Display.BackgroundRect);
    });
  }
  guarded([&] { UpdateSceneRects(-1); });  // 10
  SurfaceLocked = false;                   // 11
  Busy = false;
}

void MCAppMaster2::ReshowScene(int32_t s) {
  Display.ReshowPending = false;
  for (int32_t shown : Display.ShownScenes.items())
    if (shown != s)
      guarded([&] {
        if (SceneWindow* w = sceneWindow(shown)) setParent(w->hWnd(), 0);
      });
  ShowScene(s);
}

void MCAppMaster2::UpdateSceneRects(int32_t s) {
  if (s == -1) {
    for (int32_t shown : Display.ShownScenes.items())
      guarded([&] {
        if (SceneWindow* w = sceneWindow(shown)) w->UpdateRect();
      });
  } else {
    guarded([&] {
      if (SceneWindow* w = sceneWindow(s)) w->UpdateRect();
    });
  }
  guarded([&] {
    if (Hintergrund) Hintergrund->UpdateRect();
  });
}

// A scene off the screen is painted when it is first shown: its elements
// draw what they show by then once, and a start that loads every scene
// paints only those a person sees.
int32_t MCAppMaster2::PaintScene(int32_t s) {
  if (!Display.ShownScenes.contains(s) && s >= 1 && s < static_cast<int32_t>(SceneWindows.size())) {
    if (SceneWindow* w = sceneWindow(s)) w->paintWhenFirstShown = true;
    return 0;
  }
  return paintSceneNow(s);
}

void MCAppMaster2::paintWhenFirstShown(int32_t s) {
  const SceneWindow* w = sceneWindow(s);
  if (w && w->paintWhenFirstShown) paintSceneNow(s);
}

int32_t MCAppMaster2::paintSceneNow(int32_t s) {
  if (SceneWindow* w = sceneWindow(s)) w->paintWhenFirstShown = false;
  SetPriority(true);
  if (SceneWindow* w = sceneWindow(s)) {
    // A hidden element draws the patch that covers it; shown elements lying
    // where it lies come after it in its layer, so the patch never hides them.
    const auto hidden = [](ElementControl* el) { return el->BStatus() == ElementState::Invisible; };
    for (auto* layers : {&SceneFirstElements, &SceneSecondElements, &SceneLastElements})
      for (const bool hiddenOnes : {true, false})
        for (int32_t e : (*layers)[static_cast<std::size_t>(s)].items())
          guarded([&] {
            ElementControl* el = element(e);
            if (el == nullptr || hidden(el) != hiddenOnes) return;
            el->SetLeinwand(w);
            el->Paint();
          });
  }
  SetPriority(false);
  return 0;
}

std::string MCAppMaster2::ElementAt(int32_t s, int32_t x, int32_t y) {
  if (s < 0 || std::size_t(s) >= SceneFirstElements.size()) return {};
  const ElementControl* found = nullptr;
  int64_t foundArea = 0;
  for (auto* layers : {&SceneFirstElements, &SceneSecondElements, &SceneLastElements})
    for (int32_t e : (*layers)[static_cast<std::size_t>(s)].items()) {
      ElementControl* el = element(e);
      if (!el || el->BStatus() == ElementState::Invisible || x < el->BLeft || x >= el->BLeft + el->BWidth ||
          y < el->BTop || y >= el->BTop + el->BHeight)
        continue;
      const int64_t area = int64_t(el->BWidth) * el->BHeight;
      if (!found || area <= foundArea) found = el, foundArea = area;
    }
  return found ? found->BName : std::string();
}

std::vector<StalePicture> MCAppMaster2::StalePictures() {
  std::vector<StalePicture> out;
  if (Busy || SurfaceLocked) return out;
  // A colour no skin picture uses: where an element's Paint leaves it, the
  // element draws less than its state shows.
  constexpr plat::Pixel kUnpainted = 0xFF13FE07u;
  for (int32_t s : Display.ShownScenes.items()) {
    SceneWindow* w = sceneWindow(s);
    plat::Surface* surface = w ? w->hDC() : nullptr;
    if (surface == nullptr || surface->empty()) continue;
    const plat::Surface held = *surface;
    // A Paint shows or hides an element's own window by its state (a text
    // field hidden only as a window would come back): the look leaves the
    // windows as a person sees them.
    std::vector<std::pair<plat::gui::Hwnd, bool>> windows;
    if (plat::gui::running())
      for (const plat::gui::Hwnd child : plat::gui::ws().children(static_cast<plat::gui::Hwnd>(w->hWnd())))
        windows.emplace_back(child, plat::gui::ws().isVisible(child));
    std::fill(surface->data(), surface->data() + std::size_t(surface->width()) * std::size_t(surface->height()),
              kUnpainted);
    PaintScene(s);
    for (const auto& [child, visible] : windows)
      if (plat::gui::ws().isVisible(child) != visible) plat::gui::ws().show(child, visible);
    plat::Surface fresh = *surface;
    *surface = held;
    // Each differing pixel is the smallest element's that holds it (a
    // group's member rather than the group), the topmost of equal ones.
    std::vector<int32_t> order;
    for (auto* layers : {&SceneFirstElements, &SceneSecondElements, &SceneLastElements})
      for (int32_t e : (*layers)[static_cast<std::size_t>(s)].items()) order.push_back(e);
    // What time moves (a fade after the pointer left, an animation, a
    // playhead, a turning record) is drawn by the tick between two states.
    const auto moving = [this](int32_t e) {
      for (const IndexList* l :
           {&FadeList, &AnimList, &AnimationOnList, &AnimationOffList, &PlayingList, &TurntableList})
        if (l->contains(e)) return true;
      return false;
    };
    std::vector<int32_t> counts(order.size(), 0);
    int32_t nobody = 0;
    const std::size_t rowBytes = std::size_t(held.width()) * sizeof(plat::Pixel);
    for (int y = 0; y < held.height(); ++y) {
      // Nearly every row is the same; only a differing one is looked at pixel by pixel.
      if (std::memcmp(held.row(y), fresh.row(y), rowBytes) == 0) continue;
      for (int x = 0; x < held.width(); ++x) {
        if (held.row(y)[x] == fresh.row(y)[x]) continue;
        std::optional<std::size_t> owner;
        bool moved = false;
        int64_t ownerArea = 0;
        for (std::size_t i = order.size(); i-- > 0;) {
          const ElementControl* el = element(order[i]);
          if (!el || x < el->BLeft || x >= el->BLeft + el->BWidth || y < el->BTop || y >= el->BTop + el->BHeight)
            continue;
          moved = moved || moving(order[i]);
          const int64_t area = int64_t(el->BWidth) * el->BHeight;
          if (!owner || area < ownerArea) owner = i, ownerArea = area;
        }
        if (moved) continue;
        if (owner)
          ++counts[*owner];
        else
          ++nobody;
      }
    }
    const std::string scene = GetSceneName(s);
    for (std::size_t i = 0; i < order.size(); ++i)
      if (counts[i] > 0) out.push_back({scene, element(order[i])->BName, counts[i]});
    if (nobody > 0) out.push_back({scene, "-", nobody});
  }
  return out;
}
