#pragma once
// The classes one skin engine makes its parts from: the element classes by
// kind, its scene, background and quicktip windows and its link to the skin
// database. The main module fills a set (the scenes layer puts its classes
// in) and hands it to the engine it starts; a test fills its own, so no two
// engines share one.
#include <array>
#include <memory>

#include "skin/engine/ElementRegistry.h"
#include "skin/engine/EngineWindows.h"
#include "skin/engine/SceneWindowContract.h"
#include "skin/engine/SkinDatabaseLink.h"

struct EngineClasses {
  // Empty: the engine's own class of that part.
  SceneWindowFactory sceneWindow;
  BackgroundWindowFactory backgroundWindow;
  QuicktipWindowFactory quicktipWindow;
  SkinDatabaseLinkFactory skinDatabase;

  void registerElementClass(skin::engine::ElementClass cls, ElementCreator creator);
  bool isElementClassRegistered(skin::engine::ElementClass cls) const;
  // Forgets every element class.
  void forgetElementClasses();
  // The one table of element kinds: the maker of the skin/elements kind
  // that an element class makes.
  static ElementCreator standardElementClass(skin::engine::ElementClass cls);
  // Registers the table's maker for every class no other maker (a test's
  // own) was registered for.
  void ensureStandardElementClasses();
  // A class not yet registered yields the common element (or, before that
  // is in, a stand-in that answers nothing), so every skin loads whole and
  // element indexes never shift. Never null.
  std::unique_ptr<ElementControl> makeElement(skin::engine::ElementClass cls) const;

 private:
  std::array<ElementCreator, skin::engine::kElementClassCount> elements_;
};
