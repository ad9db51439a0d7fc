#include "ui/MenusInstall.h"

#include "skin/elements/MCInterface.h"
#include "skin/engine/EngineClasses.h"
#include "ui/FreeQuicktip.h"
#include "skin/elements/menus/MCContextMenu.h"
#include "skin/elements/dialogs/MCUnidialog.h"

namespace ui {

void installMenuClasses(EngineClasses& classes) {
  classes.quicktipWindow = [] { return std::make_unique<FreeQuicktip>(); };
  // The factory's own instances only stand in the element table; nothing opens them.
  classes.registerElementClass(skin::engine::ElementClass::ContextMenu, [] { return std::make_unique<MCContextMenu>(); });
  classes.registerElementClass(skin::engine::ElementClass::Unidialog, [] { return std::make_unique<MCUnidialog>(); });
}

void installContextMenuMaker(MCInterface& facade) {
  facade.MakeContextMenu = [&facade](const MCTransferbutton& definition,
                                     ElementControl* caller) -> std::unique_ptr<ElementControl> {
    auto menu = std::make_unique<MCContextMenu>();
    menu->CreateElement(definition, caller, &facade);
    return menu;
  };
}

}  // namespace ui
