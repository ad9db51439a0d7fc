// The command and event router: the owner of an element is named by the first
// three letters of its name; "UB_" commands go to the skin engine's universal
// commands, every prefix of the feature table to its controller's
// TakeCommand, and its elements' events to the controller's TakeEvent.
#include "app/FeatureTable.h"
#include "app/UniMatrix.h"
#include "foundation/KeyedCollection.h"
#include "control/ArrangerController.h"
#include "foundation/Guarded.h"
#include "platform/clock/Clock.h"
#include "platform/clock/RealTime.h"
#include "platform/gui/StepWatch.h"
#include "platform/text/Text.h"
#include "skin/engine/SkinEngineFacade.h"

namespace {

// The universal-command interpreter's prefix; every other prefix is a feature's.
constexpr std::string_view kUniversalPrefix = "UB_";

const FeatureRow* ownerOf(std::string_view prefix) {
  for (const FeatureRow& row : featureTable())
    for (std::string_view known : row.prefixes)
      if (!known.empty() && plat::text::equalsNoCase(prefix, known)) return &row;
  return nullptr;
}

}  // namespace

int32_t UniMatrix::DispatchCommand(const std::string& befehl, const std::string& befehlValue,
                                   const std::string& elementName, int32_t elementIndex,
                                   const std::string& scrollValue) {
  const plat::clock::WorkSpan span("the command " + befehl + " of " + elementName);
  plat::gui::noteReached({"command ", elementName, " ", befehl});
  AppState& s = state();
  const std::string prefix = elementName.substr(0, 3);
  // Moving the mouse out of the locked range closes the about page.
  if (plat::text::equalsNoCase(befehl, "UB_MausPosLockOff") && s.AboutPageShown)
    guarded([&] { organizer().SzenenUmschalten(s.SceneImpressum); });

  if (plat::text::equalsNoCase(prefix, kUniversalPrefix)) {
    guarded([&] {
      universal(befehl, {skin::Variant(befehlValue), skin::Variant(elementName), skin::Variant(elementIndex),
                         skin::Variant(scrollValue)});
    });
    return 1;
  }
  const FeatureRow* owner = ownerOf(prefix);
  if (owner == nullptr) return 0;
  FeatureController* receiver = features().of(*owner);
  auto* arranger = features().published<ArrangerController>();
  // Any arranger command but the popup's own closes the clip-volume popup
  // first; closed, it is no longer shown.
  if (arranger != nullptr && receiver == arranger && elementIndex != arranger->SAMPLEVOLUME_SCROLL_I &&
      s.VolumePopupShown) {
    guarded([&] { skinEngine().PopupScroller_HidePopUpScroller(arranger->SAMPLEVOLUME_SCROLL_I); });
    s.VolumePopupShown = false;
  }
  int32_t taken = 0;
  if (receiver != nullptr)
    guarded([&] { taken = receiver->TakeCommand(befehl, befehlValue, elementName, elementIndex, scrollValue); });
  // Every scene's X closes it, also before its controller takes commands.
  if (taken == 0 && plat::text::equalsNoCase(befehl, "CLOSE")) guarded([&] { closeSceneOf(elementIndex); });
  return 1;
}

std::string UniMatrix::ElementNameOf(int32_t elementIndex) {
  if (elementIndex <= 0 || app_.elementIndexByName == nullptr) return {};
  const KeyedCollection<int32_t>& names = *app_.elementIndexByName;
  for (int32_t position = 1; position <= names.count(); ++position)
    if (*names.at(position) == elementIndex) return names.keyAt(position);
  return {};
}

int32_t UniMatrix::DispatchEvent(const std::string& eventName, const std::string& elementName, int32_t elementIndex,
                                 const skin::VariantList& values) {
  const std::string name = elementName.empty() ? ElementNameOf(elementIndex) : elementName;
  const plat::clock::WorkSpan span("the event " + eventName + " of " + name);
  plat::gui::noteReached({"event ", name, " ", eventName});
  const FeatureRow* owner = ownerOf(std::string_view(name).substr(0, 3));
  if (owner == nullptr) return 0;
  if (FeatureController* receiver = features().of(*owner))
    guarded([&] { receiver->TakeEvent(eventName, name, elementIndex, values); });
  return 1;
}
