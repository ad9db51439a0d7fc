#pragma once
// How the engine makes an element of one class (see EngineClasses).
#include <functional>
#include <memory>

#include "skin/elements/ElementContract.h"
#include "skin/engine/ElementSubtypes.h"
#include "skin/elements/PendingFacadeMembers.h"

using ElementCreator = std::function<std::unique_ptr<ElementControl>()>;

namespace skin::engine {
// The element's pending members, or nullptr when it has none.
PendingElementMembers* pendingMembers(ElementControl* element);
// The element's drop-down link, or nullptr for a kind without a drop-down.
ComboListLink* comboLink(ElementControl* element);
}  // namespace skin::engine
