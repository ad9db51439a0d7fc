/*
 * Hooks two factories into the skin engine, one making a new quicktip window per call, the other a
 * context menu already built by CreateElement.
 */
#include "ui/MenusInstall.h"

#include "skin/elements/MCInterface.h"
#include "skin/elements/menus/MCContextMenu.h"
#include "skin/engine/EngineClasses.h"
#include "ui/FreeQuicktip.h"

namespace ui {

void installMenuClasses(EngineClasses& classes) {
  classes.quicktipWindow = [] { return std::make_unique<FreeQuicktip>(); };
}

void installContextMenuMaker(MCInterface& facade) {
  // The maker holds a reference to facade, so a copy of facade would still build on the original.
  facade.MakeContextMenu = [&facade](const MCTransferbutton& definition,
                                     ElementControl* caller) -> std::unique_ptr<ElementControl> {
    auto menu = std::make_unique<MCContextMenu>();
    menu->CreateElement(definition, caller, &facade);
    return menu;
  };
}

}  // namespace ui
