#include "skin/engine/ElementRegistry.h"

#include <array>

#include "skin/elements/MCButton.h"
#include "skin/elements/MCComboBox.h"
#include "skin/elements/MCCommon.h"
#include "skin/elements/MCImage.h"
#include "skin/elements/MCListBox.h"
#include "skin/elements/MCPlayerControl.h"
#include "skin/elements/MCRADIOGROUP.h"
#include "skin/elements/MCScroller.h"
#include "skin/elements/MCTaktleiste.h"
#include "skin/elements/MCTrackwindow.h"
#include "skin/elements/MCTurnButton.h"

namespace {

// What a class not yet built makes: an element that answers nothing.
class UnbuiltElement : public ElementControl {};

std::array<ElementCreator, skin::engine::kElementClassCount>& registry() {
    static std::array<ElementCreator, skin::engine::kElementClassCount> creators;
    return creators;
}

}  // namespace

void registerElementClass(skin::engine::ElementClass cls, ElementCreator creator) {
    registry()[static_cast<std::size_t>(cls)] = std::move(creator);
}

bool isElementClassRegistered(skin::engine::ElementClass cls) {
    return static_cast<bool>(registry()[static_cast<std::size_t>(cls)]);
}

void resetElementRegistry() { registry().fill(ElementCreator{}); }

std::unique_ptr<ElementControl> makeElementOfClass(skin::engine::ElementClass cls) {
    const auto& own = registry()[static_cast<std::size_t>(cls)];
    const auto& common = registry()[static_cast<std::size_t>(skin::engine::ElementClass::Common)];
    std::unique_ptr<ElementControl> made = own ? own() : common ? common() : nullptr;
    if (!made) made = std::make_unique<UnbuiltElement>();
    return made;
}

namespace skin::engine {
PendingElementMembers* pendingMembers(ElementControl* element) { return dynamic_cast<PendingElementMembers*>(element); }
ComboListLink* comboLink(ElementControl* element) { return dynamic_cast<ComboListLink*>(element); }
}  // namespace skin::engine

void ensureStandardElementClasses() {
    using skin::engine::ElementClass;
    auto ensure = [](ElementClass cls, ElementCreator creator) {
        if (!isElementClassRegistered(cls)) registerElementClass(cls, std::move(creator));
    };
    ensure(ElementClass::Common, [] { return std::make_unique<MCCommon>(); });
    ensure(ElementClass::Button, [] { return std::make_unique<MCButton>(); });
    ensure(ElementClass::Scroller, [] { return std::make_unique<MCScroller>(); });
    ensure(ElementClass::TurnButton, [] { return std::make_unique<MCTurnButton>(); });
    ensure(ElementClass::Image, [] { return std::make_unique<MCImage>(); });
    ensure(ElementClass::ComboBox, [] { return std::make_unique<MCComboBox>(); });
    ensure(ElementClass::ListBox, [] { return std::make_unique<MCListBox>(); });
    ensure(ElementClass::RadioGroup, [] { return std::make_unique<MCRADIOGROUP>(); });
    ensure(ElementClass::PlayerControl, [] { return std::make_unique<MCPlayerControl>(); });
    ensure(ElementClass::Taktleiste, [] { return std::make_unique<MCTaktleiste>(); });
    ensure(ElementClass::Trackwindow, [] { return std::make_unique<MCTrackwindow>(); });
}
