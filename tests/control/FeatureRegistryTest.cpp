// The feature registry: what the layers below the application core find of
// the controllers the start-up made, by name, class, view and row.
#include <gtest/gtest.h>

#include <string>

#include "control/FeatureRegistry.h"

namespace {

class View : public FeatureController {
 public:
  using PublishedView = View;
  int32_t PLAY_I = 0;
};

class Feature : public View {
 public:
  Feature() = default;
  explicit Feature(AppContext&) {}
};

// What a test or a recorder makes for the row: a class derived from the row's.
class DerivedFeature : public Feature {
 public:
  using Feature::Feature;
};

class Other : public FeatureController {
 public:
  explicit Other(AppContext&) {}
};

const FeatureRow kFeatureRow = featureRow<Feature>({
    .name = "qb_Feature",
    .prefixes = {"FE_", "FF_"},
});
const FeatureRow kOtherRow = featureRow<Other>({
    .name = "qb_Other",
});

class FeatureRegistryTest : public ::testing::Test {
 protected:
  DerivedFeature feature;
  FeatureRegistry registry;
};

TEST_F(FeatureRegistryTest, AMadeControllerIsFoundByClassViewAndRow) {
  registry.add(kFeatureRow, &feature);
  registry.add(kOtherRow, nullptr);  // the product lacks it

  FeatureController* asProtocol = &feature;
  EXPECT_EQ(registry.find<Feature>(), &feature) << "the row's class, though the controller is derived from it";
  EXPECT_EQ(&registry.view<View>(), &feature);
  EXPECT_EQ(registry.of(kFeatureRow), asProtocol);

  EXPECT_EQ(registry.of(kOtherRow), nullptr);
  EXPECT_EQ(registry.find<Other>(), nullptr);
  EXPECT_EQ(registry.find<DerivedFeature>(), nullptr) << "only the row's own class is known";
}

TEST_F(FeatureRegistryTest, WhatNobodyPublishesIsAStandInThatKeepsWhatIsWritten) {
  registry.add(kFeatureRow, nullptr);
  View& standIn = registry.view<View>();
  EXPECT_EQ(standIn.TakeCommand("c", "v", "XX_A", 1, ""), 0) << "a row without a controller publishes nothing";
  EXPECT_EQ(standIn.PLAY_I, 0);
  standIn.PLAY_I = 12;
  EXPECT_EQ(registry.view<View>().PLAY_I, 12) << "one stand-in per view, kept";
}

TEST_F(FeatureRegistryTest, AControllerWithoutARowIsFound) {
  registry.add("qb_Feature", feature);
  EXPECT_EQ(registry.find<DerivedFeature>(), &feature);
  EXPECT_EQ(&registry.view<View>(), &feature);
}

}  // namespace
