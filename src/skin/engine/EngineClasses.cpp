/*
 * Keeps one maker function per element class and builds elements from them. A set starts with
 * empty slots; callers register their own makers, and ensureStandardElementClasses then fills the
 * slots still empty from the fixed switch. makeElement looks up the slot and falls back step by
 * step, so it returns an object even for a class without a maker. The slots are the only state the
 * methods here share, and each EngineClasses object has its own.
 */
#include "skin/engine/EngineClasses.h"
#include "skin/engine/ElementRegistry.h"

#include "skin/elements/animation/MCAnimation.h"
#include "skin/elements/animation/MCAnimator2.h"
#include "skin/elements/dialogs/MCUnidialog.h"
#include "skin/elements/matrices/MCDrumMatrix.h"
#include "skin/elements/MCButton.h"
#include "skin/elements/MCComboBox.h"
#include "skin/elements/MCCommon.h"
#include "skin/elements/MCDrumTrack.h"
#include "skin/elements/MCEQ.h"
#include "skin/elements/MCImage.h"
#include "skin/elements/MCListBox.h"
#include "skin/elements/MCPendrel.h"
#include "skin/elements/MCPlayerControl.h"
#include "skin/elements/MCRADIOGROUP.h"
#include "skin/elements/MCSamplePool.h"
#include "skin/elements/MCScroller.h"
#include "skin/elements/MCTaggenerator.h"
#include "skin/elements/MCTaktleiste.h"
#include "skin/elements/MCTextEdit.h"
#include "skin/elements/MCTextListBox.h"
#include "skin/elements/MCTimeAndTune.h"
#include "skin/elements/MCTrackwindow.h"
#include "skin/elements/MCTurnButton.h"
#include "skin/elements/MCWaveEditor2.h"
#include "skin/elements/MCWaveGraph.h"
#include "skin/elements/menus/MCContextMenu.h"
#include "skin/elements/turntable/MCScratchModul.h"
#include "skin/elements/turntable/MCTurnTable.h"
#include "skin/elements/windows/MCWindowMover.h"

// A later call replaces the earlier maker of the same class. Passing an empty creator empties the
// slot, after which the class counts as unregistered again. The index is not checked, so cls must
// be a declared enumerator.
void EngineClasses::registerElementClass(skin::engine::ElementClass cls, ElementCreator creator) {
  elements_[static_cast<std::size_t>(cls)] = std::move(creator);
}

bool EngineClasses::isElementClassRegistered(skin::engine::ElementClass cls) const {
  return static_cast<bool>(elements_[static_cast<std::size_t>(cls)]);
}

// Clears only the element slots; the four window and database factories stay. Until makers are
// registered again, makeElement gives the bare ElementControl for every class.
void EngineClasses::forgetElementClasses() { elements_.fill(ElementCreator{}); }

// Tries the class's own maker, then the one for Common, then the bare ElementControl. With only
// Common registered, asking for ListBox gives what the Common maker builds. The caller owns the
// result.
std::unique_ptr<ElementControl> EngineClasses::makeElement(skin::engine::ElementClass cls) const {
  const auto& own = elements_[static_cast<std::size_t>(cls)];
  const auto& common = elements_[static_cast<std::size_t>(skin::engine::ElementClass::Common)];
  // The Common maker is tried only when the own slot is empty. An own maker that returns null does
  // not lead to it, but goes straight to the bare contract below.
  std::unique_ptr<ElementControl> made = own ? own() : common ? common() : nullptr;
  // The bare contract: an element that answers nothing.
  if (!made) made = std::make_unique<ElementControl>();
  return made;
}

// Only hands back a maker and builds nothing itself; each call of the returned function makes a
// new element. It is static and leaves the slots alone, so storing the maker is up to the caller.
ElementCreator EngineClasses::standardElementClass(skin::engine::ElementClass cls) {
  using skin::engine::ElementClass;
  // Without a default case, a compiler that warns about unhandled enumerators can point out a
  // class added to the enum but not here.
  switch (cls) {
    case ElementClass::Common:
      return [] { return std::make_unique<MCCommon>(); };
    case ElementClass::Button:
      return [] { return std::make_unique<MCButton>(); };
    case ElementClass::Scroller:
      return [] { return std::make_unique<MCScroller>(); };
    case ElementClass::TurnButton:
      return [] { return std::make_unique<MCTurnButton>(); };
    case ElementClass::Image:
      return [] { return std::make_unique<MCImage>(); };
    case ElementClass::ComboBox:
      return [] { return std::make_unique<MCComboBox>(); };
    case ElementClass::ListBox:
      return [] { return std::make_unique<MCListBox>(); };
    case ElementClass::TextEdit:
      return [] { return std::make_unique<MCTextEdit>(); };
    case ElementClass::TextListBox:
      return [] { return std::make_unique<MCTextListBox>(); };
    case ElementClass::Pendrel:
      return [] { return std::make_unique<MCPendrel>(); };
    case ElementClass::Taggenerator:
      return [] { return std::make_unique<MCTaggenerator>(); };
    case ElementClass::RadioGroup:
      return [] { return std::make_unique<MCRADIOGROUP>(); };
    case ElementClass::PlayerControl:
      return [] { return std::make_unique<MCPlayerControl>(); };
    case ElementClass::Taktleiste:
      return [] { return std::make_unique<MCTaktleiste>(); };
    case ElementClass::Trackwindow:
      return [] { return std::make_unique<MCTrackwindow>(); };
    case ElementClass::SamplePool:
      return [] { return std::make_unique<MCSamplePool>(); };
    case ElementClass::DrumTrack:
      return [] { return std::make_unique<MCDrumTrack>(); };
    case ElementClass::EQ:
      return [] { return std::make_unique<MCEQ>(); };
    case ElementClass::WaveGraph:
      return [] { return std::make_unique<MCWaveGraph>(); };
    case ElementClass::WaveEditor2:
      return [] { return std::make_unique<MCWaveEditor2>(); };
    case ElementClass::TimeAndTune:
      return [] { return std::make_unique<MCTimeAndTune>(); };
    case ElementClass::DrumMatrix:
      return [] { return std::make_unique<MCDrumMatrix>(); };
    case ElementClass::TurnTable:
      return [] { return std::make_unique<MCTurnTable>(); };
    case ElementClass::ScratchModul:
      return [] { return std::make_unique<MCScratchModul>(); };
    // This is the class the "STRIP" keyword makes; the "ANIMATION" keyword leads to Animator2
    // below.
    case ElementClass::Animation:
      return [] { return std::make_unique<MCAnimation>(); };
    case ElementClass::Animator2:
      return [] { return std::make_unique<MCAnimator2>(); };
    // The factory's own context menus and file dialogs only stand in the
    // element table; nothing opens them.
    case ElementClass::ContextMenu:
      return [] { return std::make_unique<ui::MCContextMenu>(); };
    case ElementClass::Unidialog:
      return [] { return std::make_unique<ui::MCUnidialog>(); };
    case ElementClass::WindowMover:
      return [] { return std::make_unique<MCWindowMover>(); };
  }
  // Reached only for a value outside the enumerators. The empty maker would leave its slot
  // unregistered.
  return {};
}

// May be called again without harm, since filled slots are skipped. Makers of a caller's own can
// be registered before it, and are then kept, or after it, and then replace the standard ones.
void EngineClasses::ensureStandardElementClasses() {
  for (int c = 0; c < skin::engine::kElementClassCount; ++c) {
    // The cast relies on the enumerators running from 0 without gaps up to kElementClassCount - 1.
    // A class added to the enum without raising the count would get no slot and no standard maker.
    const auto cls = static_cast<skin::engine::ElementClass>(c);
    if (!isElementClassRegistered(cls)) registerElementClass(cls, standardElementClass(cls));
  }
}
