#include "skin/engine/ElementRegistry.h"

namespace skin::engine {
PendingElementMembers* pendingMembers(ElementControl* element) { return dynamic_cast<PendingElementMembers*>(element); }
}  // namespace skin::engine
