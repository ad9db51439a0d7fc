// The transport display after each switch: labels every time, values when
// the display mode changes.
#include "OrganizerFixture.h"

using namespace scenetest;

namespace {

// A catalogue with a display name per item; items it lacks are not there.
class Catalogue : public ProxyNeighbours {
 public:
  // Keyed by item number. An item with an empty name is still found; only a missing key counts as
  // not in the catalogue.
  std::map<int32_t, std::string> names;
  // On a miss the record is left untouched and the answer is false.
  bool catalogueRecord(int32_t item, CatalogueSample& record) override {
    const auto it = names.find(item);
    if (it == names.end()) return false;
    record.item = item;
    record.displayName = it->second;
    return true;
  }
};

// Gives each display mode texts of its own, so that a shown value such as "time3" tells which mode
// it was taken from. Tests switch scenes through the organizer and read the result back from the
// recorded skin.
class TransportDisplay : public OrganizerTest {
 protected:
  void SetUp() override {
    OrganizerTest::SetUp();
    // The proxy is given the address of a member of this fixture, so TearDown must take it back
    // before the catalogue is destroyed.
    proxy.setNeighbours(&catalogue);
    for (int32_t mode = 0; mode < 8; ++mode) {
      app.DisplayTime(mode) = "time" + std::to_string(mode);
      app.DisplayName(mode) = "name" + std::to_string(mode);
      app.DisplayBar(mode) = "bar" + std::to_string(mode);
    }
  }
  void TearDown() override {
    proxy.setNeighbours(nullptr);
    OrganizerTest::TearDown();
  }
  const std::string& shown(int32_t element) { return skin.labels[element].text; }
  std::vector<std::string> labels() {
    return {shown(arranger.DISPLAY_NAME_LAB_I), shown(arranger.DISPLAY_TAKT_LAB_I), shown(arranger.DISPLAY_TIME_LAB_I)};
  }
  std::vector<std::string> values() {
    return {shown(arranger.DISPLAY_NAME_I), shown(arranger.DISPLAY_TAKT_I), shown(arranger.DISPLAY_TIME_I)};
  }
  // Counts writes of the name field, standing for the three values. The space after the number
  // keeps element 1 from also matching 12.
  size_t valueWrites() { return skin.calls("SetText " + std::to_string(arranger.DISPLAY_NAME_I) + " ").size(); }
  Catalogue catalogue;
};

TEST_F(TransportDisplay, EachSceneShowsItsLabelsAndItsModesTexts) {
  catalogue.names = {{7, "Acid Lead"}, {9, "Deep Bass"}};
  proxy.appState().CurrentBar = 3;
  // First index the generator, second the bar: in bar 3 generator 0 plays item 7 and generator 1
  // item 9. HYPERGENERATOR therefore shows "ACID LEAD" and BASSGENERATOR "DEEP BASS".
  proxy.appState().GeneratorBarSamples[0][3] = 7;
  proxy.appState().GeneratorBarSamples[1][3] = 9;
  struct Case {
    const char* scene;
    std::vector<std::string> labels;
    std::vector<std::string> values;
  } cases[] = {
      {"MAIN", {"<T_DISPLAY_NAME_MIX>", "<T_DISPLAY_TAKT_PLAY>", "<T_DISPLAY_TIME_MIX>"}, {"name1", "bar1", "time1"}},
      {"FXBOX", {"<T_DISPLAY_NAME_SAM>", "<T_DISPLAY_TAKT_SEL>", "<T_DISPLAY_TIME_SAM>"}, {"NAME2", "bar2", "time2"}},
      {"RECORDINGSTUDIO",
       {"<T_DISPLAY_NAME_REC>", "<T_DISPLAY_TAKT_PLAY>", "<T_DISPLAY_TIME_REC>"},
       {"NAME3", "bar1", "time3"}},
      {"VOICEGENERATOR", {"<T_DISPLAY_NAME_TEXT>", "", ""}, {"name4", "bar4", "time4"}},
      {"HYPERGENERATOR",
       {"<T_DISPLAY_NAME_SAM>", "<T_DISPLAY_TAKT_PLAY>", "<T_DISPLAY_TIME_MIX>"},
       {"ACID LEAD", "bar1", "time1"}},
      {"BASSGENERATOR",
       {"<T_DISPLAY_NAME_SAM>", "<T_DISPLAY_TAKT_PLAY>", "<T_DISPLAY_TIME_MIX>"},
       {"DEEP BASS", "bar1", "time1"}},
      {"NOISEGENERATOR", {"<T_DISPLAY_NAME_MIX>", "", "<T_DISPLAY_TIME_SET>"}, {"name7", "bar7", "time7"}},
      {"ANIMATOR",
       {"<T_DISPLAY_NAME_MIX>", "<T_DISPLAY_TAKT_PLAY>", "<T_DISPLAY_TIME_MIX>"},
       {"name1", "bar1", "time1"}},
  };
  // All cases run on one organizer, so each switch starts from the display the case before left.
  // HYPERGENERATOR, for instance, must bring back "bar1" and "time1" after VOICEGENERATOR showed
  // those of mode 4.
  for (const Case& c : cases) {
    organizer.SzenenUmschalten(c.scene);
    EXPECT_EQ(labels(), c.labels) << c.scene;
    EXPECT_EQ(values(), c.values) << c.scene;
  }
  // The looked-up names are stored in slots 5 and 6 as the catalogue spells them; capitals are
  // made only for the display.
  EXPECT_EQ(app.DisplayName(5), "Acid Lead");
  EXPECT_EQ(app.DisplayName(6), "Deep Bass");
}

TEST_F(TransportDisplay, LabelsAreWrittenOnEverySwitchValuesOnlyWhenTheModeChanges) {
  // All three scenes use mode 1, so the labels are written three times and the values once, at the
  // first switch.
  for (const char* scene : {"MAIN", "MIXER", "ANIMATOR"}) organizer.SzenenUmschalten(scene);
  EXPECT_EQ(skin.calls("SetText " + std::to_string(arranger.DISPLAY_NAME_LAB_I)).size(), 3u);
  EXPECT_EQ(valueWrites(), 1u);
  EXPECT_EQ(organizer.lastDisplayMode(), 1);
  organizer.SzenenUmschalten("FXBOX");
  EXPECT_EQ(valueWrites(), 2u);
  // Coming back from mode 2 is a change of mode again, so the mix texts return.
  organizer.SzenenUmschalten("MAIN");
  EXPECT_EQ(values(), (std::vector<std::string>{"name1", "bar1", "time1"}));
}

TEST_F(TransportDisplay, AnUnnamedSoundOfTheBarGivesWayToTheSoundChosenLast) {
  // Item 4 is in the catalogue but has no name, so the lookup succeeds and still yields nothing to
  // show. The name then comes from item 5, which stands in column 0 of the generator's row.
  catalogue.names = {{4, ""}, {5, "Last Choice"}};
  proxy.appState().CurrentBar = 12;
  proxy.appState().GeneratorBarSamples[0][12] = 4;
  proxy.appState().GeneratorBarSamples[0][0] = 5;
  organizer.SzenenUmschalten("HYPERGENERATOR");
  EXPECT_EQ(shown(arranger.DISPLAY_NAME_I), "LAST CHOICE");

  // A bar past the table or a sound the catalogue lacks leaves the text.
  app.DisplayName(5) = "kept";
  proxy.appState().CurrentBar = 1001;
  // The detour over MAIN is needed: values are written only when the mode changes, so a second
  // switch straight to HYPERGENERATOR would show nothing new.
  organizer.SzenenUmschalten("MAIN");
  organizer.SzenenUmschalten("HYPERGENERATOR");
  EXPECT_EQ(shown(arranger.DISPLAY_NAME_I), "KEPT");
  // Now both item 4 of the bar and item 5 in column 0 are missing, so neither lookup gives a name
  // and the stored text stays.
  catalogue.names.clear();
  proxy.appState().CurrentBar = 12;
  organizer.SzenenUmschalten("MAIN");
  organizer.SzenenUmschalten("HYPERGENERATOR");
  EXPECT_EQ(shown(arranger.DISPLAY_NAME_I), "KEPT");
}

TEST_F(TransportDisplay, TheChordGeneratorWritesNoLabelsAndKeepsTheMixValues) {
  // Sets the mix labels and mode 1, against which the next two switches are compared.
  organizer.SzenenUmschalten("MAIN");
  // An overlay leaves the main screen's labels in place.
  organizer.SzenenUmschalten("SAMPLEPOOL");
  EXPECT_EQ(labels(),
            (std::vector<std::string>{"<T_DISPLAY_NAME_MIX>", "<T_DISPLAY_TAKT_PLAY>", "<T_DISPLAY_TIME_MIX>"}));
  // From here on only the writes of the next switch count; those made for MAIN would otherwise
  // show up in both checks.
  skin.log.clear();
  organizer.SzenenUmschalten("");
  EXPECT_TRUE(skin.calls("SetText " + std::to_string(arranger.DISPLAY_NAME_LAB_I)).empty());
  // Mode 1, as the main screen: no value changes.
  EXPECT_EQ(valueWrites(), 0u);
}

}  // namespace
