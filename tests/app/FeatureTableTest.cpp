// The feature table: every row can be wired in, and no two rows claim the
// same name, element prefix, answer, scene or product flag (the lookups take
// the first row that matches, so a second claim would be silently dead).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/FeatureTable.h"
#include "control/AppContext.h"
#include "features/arranger/qb_Arranger.h"
#include "skin/scenes/FeatureViews.h"

namespace {

TEST(FeatureTable, NoTwoRowsClaimTheSameThing) {
  std::set<std::string> names, prefixes, scenes;
  std::vector<bool AppState::*> flags;
  for (const FeatureRow& row : featureTable()) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_TRUE(names.insert(std::string(row.name)).second);
    for (std::string_view p : row.prefixes) {
      if (p.empty()) continue;
      EXPECT_EQ(p.size(), 3u);
      EXPECT_EQ(p.back(), '_');
      EXPECT_NE(p, "UB_") << "the universal commands' prefix";
      EXPECT_TRUE(prefixes.insert(std::string(p)).second) << p;
    }
    for (const SceneOfFeature& scene : row.scenes) {
      if (scene.name.empty()) continue;
      EXPECT_TRUE(scenes.insert(std::string(scene.name)).second) << scene.name;
    }
    if (row.presence != nullptr) {
      EXPECT_EQ(std::find(flags.begin(), flags.end(), row.presence), flags.end());
      flags.push_back(row.presence);
    }
  }
}

TEST(FeatureTable, EveryRowMakesAControllerFoundAsItsClassAndView) {
  AppContext app;
  std::vector<std::unique_ptr<FeatureController>> made;
  for (const FeatureRow& row : featureTable()) {
    made.push_back(row.make(app));
    app.features.add(row, made.back().get());
  }
  std::size_t i = 0;
  for (const FeatureRow& row : featureTable()) {
    SCOPED_TRACE(std::string(row.name));
    ASSERT_NE(made[i], nullptr);
    EXPECT_EQ(app.features.of(row), made[i].get());
    ++i;
  }
  // The scenes layer reads the arranger's published indexes through its view.
  auto* arranger = app.features.find<qb_Arranger>();
  ASSERT_NE(arranger, nullptr);
  EXPECT_EQ(&app.features.view<skin::scenes::ArrangerController>(), arranger);
}

}  // namespace
