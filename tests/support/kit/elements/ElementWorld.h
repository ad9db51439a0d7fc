#pragma once
// What an element test starts from: the headless world with one visible
// scene window and a canvas over it, the recording application master behind
// a facade, the stores and collections the element kinds are made with, and
// a way to make any element kind from a short record. The world outlives the
// elements a test keeps in its own members, so they go while the window
// system still runs.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ElementRecord.h"
#include "FakeAppMaster.h"
#include "FakeCanvas.h"
#include "foundation/MCPersistanceMaster2.h"
#include "foundation/MCToolBox2.h"
#include "platform/gui/Gui.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/WindowCanvas.h"
#include "support/world/HeadlessWorld.h"

namespace testsupport {

// The screen, the scene window on it, the fake clock's start and the
// installation root.
struct SceneShape {
  plat::Size screen{640, 480};
  plat::Rect scene{0, 0, 400, 300};
  uint32_t clockStart = 1000;
  HeadlessWorld::Root root = HeadlessWorld::Root::Process;
};

// Master: the application master stand-in (FakeAppMaster or one that records
// more); Canvas: WindowCanvas over the scene window, or a FakeCanvas of its
// own surface.
template <class Master = FakeAppMaster, class Canvas = WindowCanvas>
class ElementWorld {
 public:
  explicit ElementWorld(SceneShape shape = {})
      : world_(shape.clockStart, shape.root, shape.screen),
        ws(&world_.ws()),
        scene(ws->createWindow(0, shape.scene, plat::gui::style::Visible)) {
    if constexpr (std::is_same_v<Canvas, WindowCanvas>) canvas = WindowCanvas(scene);
    facade.SetAppMaster(&master);
  }
  ElementWorld(const ElementWorld&) = delete;
  ElementWorld& operator=(const ElementWorld&) = delete;

  // Everything the engine hands an element when it makes one.
  ElementCreateArgs argsFor(const MCTransferbutton& record, int32_t index) {
    ElementCreateArgs args;
    args.TB = &record;
    args.bitmapcoll = &bitmaps;
    args.buttoncoll = &records;
    args.PersistanceMaster = &store;
    args.toolobject = &tools;
    args.interfaceobject = &facade;
    args.appmasterobject = &master;
    args.elementindex = index;
    args.listcollection = &open;
    return args;
  }
  // Made from the record (or from arguments the test changed) into the
  // slot, not yet on a canvas.
  template <class Kind>
  Kind& create(std::unique_ptr<Kind>& slot, const ElementCreateArgs& args) {
    slot = std::make_unique<Kind>();
    slot->CreateElement(args);
    return *slot;
  }
  template <class Kind>
  Kind& create(std::unique_ptr<Kind>& slot, const MCTransferbutton& record, int32_t index) {
    return create(slot, argsFor(record, index));
  }
  // Made and placed on the world's canvas.
  template <class Kind>
  Kind& make(std::unique_ptr<Kind>& slot, const MCTransferbutton& record, int32_t index) {
    create(slot, record, index).SetLeinwand(&canvas);
    return *slot;
  }
  HeadlessWorld& headless() { return world_; }
  // The installation root of its own, when the shape asked for one.
  const TempDir& root() const { return world_.root(); }

  // Input as the user gives it, each followed by one pass of the message
  // queue: a key pressed and released (in `focus` when one is named), text
  // typed into a window, a left click at a point of the screen.
  void tapKey(int key, plat::gui::Hwnd focus = 0) {
    if (focus) ws->setFocus(focus);
    ws->injectKey(key, true);
    ws->injectKey(key, false);
    ws->processPendingMessagesOnce();
  }
  void typeInto(plat::gui::Hwnd window, const std::string& text) {
    ws->setFocus(window);
    ws->injectText(text);
    ws->processPendingMessagesOnce();
  }
  void clickAt(plat::Point screen) {
    ws->injectMouseMove(screen);
    ws->injectMouseButton(plat::gui::button::Left, true);
    ws->injectMouseButton(plat::gui::button::Left, false);
    ws->processPendingMessagesOnce();
  }

 private:
  HeadlessWorld world_;

 public:
  plat::gui::WindowSystem* ws;
  plat::gui::Hwnd scene;
  Canvas canvas;
  Master master;
  MCInterface facade;
  MCPersistanceMaster2 store;
  MCToolBox2 tools;
  skin::BitmapCollection bitmaps;
  skin::ElementRecordCollection records;  // the records a special may name
  skin::ElementIndexList open;            // the engine's list of open lists
};

}  // namespace testsupport
