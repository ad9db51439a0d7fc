#pragma once
// How the engine makes an element of one class (see EngineClasses).
#include <functional>
#include <memory>

#include "skin/elements/ElementContract.h"
#include "skin/engine/ElementSubtypes.h"
#include "skin/engine/PendingFacadeMembers.h"

using ElementCreator = std::function<std::unique_ptr<ElementControl>()>;

// The members the engine calls on list, animation, matrix and turntable kinds
// that the element contract does not carry yet. A kind that has them derives
// from this as well; the engine reaches them through the free functions below,
// which give the caller's default for every other element.
class PendingElementMembers : public PendingFacadeMembers, public ComboListLink {
public:
    virtual ~PendingElementMembers() = default;
    virtual void SetInterface(MCInterface* interfaceobject) { (void)interfaceobject; }
    virtual void OrganiseAnimation() {}
    virtual void DoMatrixControl(int32_t x, int32_t y) { (void)x, (void)y; }
    virtual bool DoAnimationOnControl() { return false; }
    virtual bool DoAnimationOffControl() { return false; }
    virtual void animationOnActive(bool v) { (void)v; }
    virtual void animationOffActive(bool v) { (void)v; }
    virtual bool DoPlayControl() { return false; }
    virtual void StartPlaying(double speed) { (void)speed; }
    virtual void StopPlaying() {}
};

namespace skin::engine {
// The element's pending members, or nullptr when it has none.
PendingElementMembers* pendingMembers(ElementControl* element);
// The element's drop-down link, or nullptr for a kind without a drop-down.
ComboListLink* comboLink(ElementControl* element);
}  // namespace skin::engine
