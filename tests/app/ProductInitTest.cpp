// The element lookup by name, and the product initialisation on names the
// skin lacks: a missing name is -1, never 0, and no value is read through it.
#include "app/MainModuleFixture.h"
#include "foundation/FoundationContext.h"

using namespace programtest;

namespace {

TEST_F(MainModuleTest, AnElementIndexIsFoundWithoutRegardToCaseAndAMissingOrZeroOneIsMinusOne) {
  KeyedCollection<int32_t> names;
  names.add("MA_PLAY", 5);
  names.add("MA_NOWHERE", 0);
  main->app().elementIndexByName = &names;
  EXPECT_EQ(main->GetNameIndex("ma_play"), 5);
  EXPECT_EQ(main->GetNameIndex("MA_NOWHERE"), -1);
  EXPECT_EQ(main->GetNameIndex("MA_MISSING"), -1);
  EXPECT_EQ(main->GetNameIndex(""), -1);
  EXPECT_EQ(state().UnresolvedNameCount, 3);
  main->app().elementIndexByName = nullptr;  // before the skin engine gave its collection
  EXPECT_EQ(main->GetNameIndex("MA_PLAY"), -1);
}

TEST_F(MainModuleTest, TheSecondInitialisationReadsNothingThroughUnresolvedElements) {
  // Every controller resolves its names against an empty skin: all -1.
  controller<qb_Arranger>().FirstInit();
  controller<qb_3DStudio>().FirstInit();
  EXPECT_EQ(controller<qb_Arranger>().CONTEXT_I, -1);
  main->InitProduktSecond();
  EXPECT_EQ(state().TrackWindowRect.width, 0);
  EXPECT_EQ(state().VolumePopupHalfWidth, 0);
  EXPECT_EQ(state().AnimatorTrackRect.left, 0);
  EXPECT_EQ(state().CurrentMixName, "Start");
  EXPECT_EQ(state().TextTitle, "M_TITLE");  // a text the skin lacks is its key
  EXPECT_EQ(controller<qb_Mixer>().actualSubScene, "MIXEREFFECTS");
  EXPECT_EQ(controller<qb_SampleEditor>().actualSubScene, "EQ");
}

TEST_F(MainModuleTest, TheProductValuesWithoutASkin) {
  // The fixture ran the product initialisation with no skin engine: no specials.
  EXPECT_EQ(state().BpmBase, 0.0);
  EXPECT_EQ(state().CurrentTempo, 0);
  EXPECT_EQ(state().HelpFileName, "Plenko4.hlp");
  EXPECT_EQ(state().SceneChordGenerator, "");
  EXPECT_EQ(state().SceneVideoExportAdvanced, "VIDEOEXPORTADVANCED");
  EXPECT_TRUE(state().HasVoiceGenerator);
  EXPECT_EQ(controller<qb_SamplePool>().sortMode, "NO");
  // Sample 36692 is the last of block A, 36693 the first of B, one above B's last in neither.
  EXPECT_EQ(state().BlockALast, 36692);
  EXPECT_EQ(state().BlockBFirst, 36693);
  EXPECT_EQ(state().BlockBLast, 37674);
}

}  // namespace
