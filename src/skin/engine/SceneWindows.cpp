// One window per scene, placed, named, shaped by its mask and set up as a
// free, always-on-top or free-moveable scene; and the loading of a scene's
// element graphics.
#include "foundation/Guarded.h"
#include "platform/text/Text.h"
#include "skin/engine/MCAppMaster2.h"
#include "platform/wndrgn/WndRgn.h"

namespace {

// The name loses a ".bmp" ending and then a ".msk" ending (any case), each cut
// before its last occurrence.
std::string maskBaseName(std::string name) {
  for (const char* ending : {".bmp", ".msk"}) {
    std::size_t last = std::string::npos;
    for (std::size_t at = plat::text::findNoCase(name, ending); at != std::string::npos;
         at = plat::text::findNoCase(name, ending, at + 1))
      last = at;
    if (last != std::string::npos) name.erase(last);
  }
  return name;
}

}  // namespace

namespace scene_windows {

// A scene's size in twips as whole screen pixels; 0 without a pixel size.
int32_t pixels(int32_t twips, int32_t twipsPerPixel) {
  return twipsPerPixel ? plat::text::toInt32(static_cast<double>(twips) / twipsPerPixel) : 0;
}

}  // namespace scene_windows

void MCAppMaster2::CreateSceneWindows() {
  for (int32_t s = 1; s <= sceneCount(); ++s) {
    CreateSceneWindow(s);
    if (SceneRecords[static_cast<std::size_t>(s)])
      SceneIndexByName.add(SceneRecords[static_cast<std::size_t>(s)]->name, s);
  }
  RegisterAtBackground();
}

int32_t MCAppMaster2::CreateSceneWindow(int32_t s) {
  if (s > sceneCount() || s < 1) return -1;
  MCTransferScene& record = *SceneRecords[static_cast<std::size_t>(s)];
  if (static_cast<int32_t>(SceneWindows.size()) <= s) {
    const std::size_t size = static_cast<std::size_t>(s) + 1;
    SceneWindows.resize(size);
    SceneFirstElements.resize(size);
    SceneSecondElements.resize(size);
    SceneLastElements.resize(size);
  }
  auto& slot = SceneWindows[static_cast<std::size_t>(s)];
  slot = makeSceneWindow(Classes.sceneWindow);
  if (!slot) return -1;
  SceneWindow& w = *slot;
  SceneIndexByHwnd.add(std::to_string(w.hWnd()), s);
  w.SetInterface(&InterfaceObject);
  SceneFirstElements[static_cast<std::size_t>(s)].clear();
  SceneSecondElements[static_cast<std::size_t>(s)].clear();
  SceneLastElements[static_cast<std::size_t>(s)].clear();
  w.SetApplicationMaster(this);
  w.Place(record.windowLeft, record.windowTop, record.windowWidth, record.windowHeight, false);
  w.SetIndex(record.name, s);

  if (!record.windowMask.empty()) {
    record.windowMask = maskBaseName(record.windowMask);
    const std::string base = ToolBox->AddPaths(
        ToolBox->AddPaths(ToolBox->AddPaths(AppPath, Skin->GetPicPath()), Skin->GetGrafikstring()), record.windowMask);
    bool haveMask = ToolBox->CheckFile(base + ".msk");
    if (!haveMask && ToolBox->CheckFile(base + ".bmp")) {
      ConvertBmpToMaskFile(base + ".bmp", base + ".msk");
      haveMask = ToolBox->CheckFile(base + ".msk");
      // A skin folder that takes no file keeps no cache: the shape comes from the bitmap itself.
      if (!haveMask)
        plat::wndrgn::SetRgnFromBitmap(static_cast<int32_t>(w.hWnd()), base + ".bmp",
                                       scene_windows::pixels(w.Width(), Display.TwipsPerPixelX),
                                       scene_windows::pixels(w.Height(), Display.TwipsPerPixelY));
    } else if (!haveMask) {
      Trace("no Mask found: " + base);
    }
    if (haveMask) SetSceneWindowRegion(static_cast<int32_t>(w.hWnd()), base + ".msk", w.Width(), w.Height());
  }
  w.Visible(false);

  if (plat::text::equalsNoCase(record.GetSpecialValue("PARENT"), "FALSE")) {
    w.Free = true;
    LoadQuicktipInto(&w);
  }
  if (plat::text::equalsNoCase(record.GetSpecialValue("AlwaysOnTop"), "true")) w.alwaysOnTop = true;
  if (plat::text::equalsNoCase(record.GetSpecialValue("FREEMOVEABLE"), "true")) w.freeMoveable = true;
  return s;
}

void MCAppMaster2::ConvertBmpToMaskFile(const std::string& bmpPath, const std::string& mskPath) {
  plat::wndrgn::ConvertBmpToRgn(bmpPath, mskPath);
}

void MCAppMaster2::SetSceneWindowRegion(int32_t hWnd, const std::string& mskPath, int32_t widthTwips,
                                        int32_t heightTwips) {
  plat::wndrgn::SetRgnResizedAbsolutely(hWnd, mskPath, scene_windows::pixels(widthTwips, Display.TwipsPerPixelX),
                                        scene_windows::pixels(heightTwips, Display.TwipsPerPixelY));
}

int32_t MCAppMaster2::LoadSources(int32_t sceneIndex) {
  SetPriority(true);
  auto loadScene = [&](int32_t s) {
    if (s < 1 || s >= static_cast<int32_t>(SceneWindows.size())) return;
    for (auto* layers : {&SceneFirstElements, &SceneSecondElements, &SceneLastElements})
      for (int32_t e : (*layers)[static_cast<std::size_t>(s)].items()) {
        guarded([&] {
          if (auto* el = element(e)) el->LoadGraphics(Skin ? Skin->SourceMaster() : nullptr);
        });
      }
  };
  const bool allScenes = sceneIndex == 0 || (Switches.GraphicsBlockMode && !Switches.GraphicsBlockPresent);
  if (!allScenes) {
    loadScene(sceneIndex);
  } else {
    // What a scene's elements read of their pictures while loading is theirs
    // by the next scene: read all at once, the pictures would all be held.
    for (int32_t s = 1; s < static_cast<int32_t>(SceneWindows.size()); ++s) {
      loadScene(s);
      ReleaseDecodedPictures();
    }
    if (!Switches.GraphicsBlockPresent) {
      if (Skin) Skin->SaveGrafikBlock();
      Switches.GraphicsBlockPresent = true;
    }
  }
  SetPriority(false, "normal_PRIORITY_CLASS");
  return 0;
}
