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

void EngineClasses::registerElementClass(skin::engine::ElementClass cls, ElementCreator creator) {
    elements_[static_cast<std::size_t>(cls)] = std::move(creator);
}

bool EngineClasses::isElementClassRegistered(skin::engine::ElementClass cls) const {
    return static_cast<bool>(elements_[static_cast<std::size_t>(cls)]);
}

void EngineClasses::forgetElementClasses() { elements_.fill(ElementCreator{}); }

std::unique_ptr<ElementControl> EngineClasses::makeElement(skin::engine::ElementClass cls) const {
    const auto& own = elements_[static_cast<std::size_t>(cls)];
    const auto& common = elements_[static_cast<std::size_t>(skin::engine::ElementClass::Common)];
    std::unique_ptr<ElementControl> made = own ? own() : common ? common() : nullptr;
    // The bare contract: an element that answers nothing.
    if (!made) made = std::make_unique<ElementControl>();
    return made;
}

void EngineClasses::ensureStandardElementClasses() {
    using skin::engine::ElementClass;
    auto ensure = [this](ElementClass cls, ElementCreator creator) {
        if (!isElementClassRegistered(cls)) registerElementClass(cls, std::move(creator));
    };
    ensure(ElementClass::Common, [] { return std::make_unique<MCCommon>(); });
    ensure(ElementClass::Button, [] { return std::make_unique<MCButton>(); });
    ensure(ElementClass::Scroller, [] { return std::make_unique<MCScroller>(); });
    ensure(ElementClass::TurnButton, [] { return std::make_unique<MCTurnButton>(); });
    ensure(ElementClass::Image, [] { return std::make_unique<MCImage>(); });
    ensure(ElementClass::ComboBox, [] { return std::make_unique<MCComboBox>(); });
    ensure(ElementClass::ListBox, [] { return std::make_unique<MCListBox>(); });
    ensure(ElementClass::TextEdit, [] { return std::make_unique<MCTextEdit>(); });
    ensure(ElementClass::TextListBox, [] { return std::make_unique<MCTextListBox>(); });
    ensure(ElementClass::Pendrel, [] { return std::make_unique<MCPendrel>(); });
    ensure(ElementClass::Taggenerator, [] { return std::make_unique<MCTaggenerator>(); });
    ensure(ElementClass::RadioGroup, [] { return std::make_unique<MCRADIOGROUP>(); });
    ensure(ElementClass::PlayerControl, [] { return std::make_unique<MCPlayerControl>(); });
    ensure(ElementClass::Taktleiste, [] { return std::make_unique<MCTaktleiste>(); });
    ensure(ElementClass::Trackwindow, [] { return std::make_unique<MCTrackwindow>(); });
    ensure(ElementClass::SamplePool, [] { return std::make_unique<MCSamplePool>(); });
    ensure(ElementClass::DrumTrack, [] { return std::make_unique<MCDrumTrack>(); });
    ensure(ElementClass::EQ, [] { return std::make_unique<MCEQ>(); });
    ensure(ElementClass::WaveGraph, [] { return std::make_unique<MCWaveGraph>(); });
    ensure(ElementClass::WaveEditor2, [] { return std::make_unique<MCWaveEditor2>(); });
    ensure(ElementClass::TimeAndTune, [] { return std::make_unique<MCTimeAndTune>(); });
    ensure(ElementClass::DrumMatrix, [] { return std::make_unique<MCDrumMatrix>(); });
    ensure(ElementClass::TurnTable, [] { return std::make_unique<MCTurnTable>(); });
    ensure(ElementClass::ScratchModul, [] { return std::make_unique<MCScratchModul>(); });
    ensure(ElementClass::Animation, [] { return std::make_unique<MCAnimation>(); });
    ensure(ElementClass::Animator2, [] { return std::make_unique<MCAnimator2>(); });
    // The factory's own context menus and file dialogs only stand in the
    // element table; nothing opens them.
    ensure(ElementClass::ContextMenu, [] { return std::make_unique<ui::MCContextMenu>(); });
    ensure(ElementClass::Unidialog, [] { return std::make_unique<ui::MCUnidialog>(); });
    ensure(ElementClass::WindowMover, [] { return std::make_unique<MCWindowMover>(); });
}
