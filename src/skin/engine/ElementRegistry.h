#pragma once
// The element classes the factory can make, by class. Classes register
// themselves as they are built; a class not yet registered yields the common
// element (or, before that is in, a stand-in that answers nothing), so every
// skin loads whole and element indexes never shift.
#include <functional>
#include <memory>

#include "skin/elements/ElementContract.h"
#include "skin/engine/ElementSubtypes.h"
#include "skin/engine/PendingFacadeMembers.h"

using ElementCreator = std::function<std::unique_ptr<ElementControl>()>;

void registerElementClass(skin::engine::ElementClass cls, ElementCreator creator);
bool isElementClassRegistered(skin::engine::ElementClass cls);
// Forgets every registration (tests).
void resetElementRegistry();
// Registers the element kit's classes that are built, where no other class
// was registered for them.
void ensureStandardElementClasses();
// Never null.
std::unique_ptr<ElementControl> makeElementOfClass(skin::engine::ElementClass cls);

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
