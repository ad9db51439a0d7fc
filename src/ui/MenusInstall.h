#pragma once
// Puts the menus of this layer into a skin engine: the free quicktip window
// among its classes, and the maker with which elements build their own
// context menus on its element facade.
struct EngineClasses;
class MCInterface;

namespace ui {

void installMenuClasses(EngineClasses& classes);
void installContextMenuMaker(MCInterface& facade);

}  // namespace ui
