#pragma once
// The scenes layer's tests register their stand-in controllers under the
// program's own feature rows, so that what the rows say of each scene (whose
// first load initialises whom, what a switch to it does around it) is what
// the organizer is tested with.
#include <string_view>

#include "app/FeatureTable.h"
#include "control/FeatureRegistry.h"

namespace scenestest {

// The controller under the row of that class name, found as its class and the view it publishes.
template <class C>
void addOwner(FeatureRegistry& registry, std::string_view name, C& controller) {
  for (const FeatureRow& row : featureTable())
    if (row.name == name) return registry.add(row, controller);
  registry.add(name, controller);
}

// Every row no stand-in was registered under, without a controller, as the
// program registers a feature it did not make: what those rows say of their
// scenes (the overlays, the dialog) holds in the test too.
inline void addOtherRows(FeatureRegistry& registry) {
  for (const FeatureRow& row : featureTable()) {
    bool registered = false;
    for (const FeatureRegistry::Entry& e : registry.entries()) registered = registered || e.row == &row;
    if (!registered) registry.add(row, nullptr);
  }
}

}  // namespace scenestest
