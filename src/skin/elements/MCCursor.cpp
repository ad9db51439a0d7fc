/*
 * Passes one of four pointer shapes to the window system, or does nothing while none is running;
 * the general-purpose members are empty stubs.
 */
#include "skin/elements/MCCursor.h"

#include "platform/gui/Gui.h"

namespace {

void setShape(plat::gui::CursorShape shape) {
  if (plat::gui::running()) plat::gui::ws().setCursorShape(shape);
}

}  // namespace

// Leaves the current shape as it is, so a hidden pointer stays hidden.
void MCCursor::UnloadAll() {}

skin::Variant MCCursor::GetValue(const std::string&) { return skin::Variant::empty(); }

void MCCursor::SetValue(const std::string&, const skin::Variant&) {}

skin::Variant MCCursor::UniversalObjectBefehl(const std::string&, const skin::VariantList&) {
  return skin::Variant::empty();
}

void MCCursor::MausUhr() { setShape(plat::gui::CursorShape::Hourglass); }

void MCCursor::MausZeiger() { setShape(plat::gui::CursorShape::Arrow); }

void MCCursor::MausHand() { setShape(plat::gui::CursorShape::Hand); }

void MCCursor::NullMaus() { setShape(plat::gui::CursorShape::Hidden); }
