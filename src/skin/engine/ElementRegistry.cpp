/*
 * Both casts yield nullptr for a null element or one lacking the requested interface.
 */
#include "skin/engine/ElementRegistry.h"

namespace skin::engine {
PendingElementMembers* pendingMembers(ElementControl* element) { return dynamic_cast<PendingElementMembers*>(element); }
ComboListLink* comboLink(ElementControl* element) { return dynamic_cast<ComboListLink*>(element); }
}  // namespace skin::engine
