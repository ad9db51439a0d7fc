/*
 * Checks the rules that turn an element's subtype text into engine behaviour: its class and
 * creation data, its layer, what a mouse press starts, and whether it takes the wheel or hovering.
 * The functions are called directly with text and flags, so no master, window or skin is needed.
 * classifySubtype hands out a row of the table that subtypeTable lists, or null when nothing
 * matches. Several keywords can fit one text, so many cases pin down which test comes first.
 */
#include "skin/engine/ElementSubtypes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace skin::engine;

namespace {

// One subtype text and the class its row must have.
struct KeywordCase {
  std::string subtype;
  std::optional<ElementClass> cls;  // nullopt: bare MCButton in no list
};

// Letter case does not matter. Some keywords are found anywhere in the text, as in
// "onoffBUTTONhold", while others must be the whole text. Reordering the tests in the classifier
// would change results such as "scroller BUTTON", which contains two keywords.
TEST(ElementFactoryTable, SubtypeKeywordPicksTheClass) {
  const KeywordCase cases[] = {
      {"BUTTON", ElementClass::Button},
      {"button push rollover", ElementClass::Button},
      {"onoffBUTTONhold", ElementClass::Button},
      {"PopupScroller", ElementClass::Scroller},
      {"scroller", ElementClass::Scroller},
      {"scroller BUTTON", ElementClass::Button},  // the button test runs first
      {"Buttonscroller", ElementClass::Button},
      {"COMMON", ElementClass::Common},
      {"timeandtune", ElementClass::TimeAndTune},
      {"TREEVIEW", ElementClass::Pendrel},
      {"listview", ElementClass::Pendrel},
      {"combobox", ElementClass::ComboBox},
      {"COMBOBOX small", std::nullopt},  // equality test: extra words match nothing
      {"TURNER", ElementClass::TurnButton},
      {"TEXTEDIT", ElementClass::TextEdit},
      {"TAGEDIT", ElementClass::Taggenerator},
      {"LISTBOX", ElementClass::ListBox},
      {"IMAGE", ElementClass::Image},
      {"TEXTLISTBOX", ElementClass::TextListBox},
      {"strip", ElementClass::Animation},
      {"TURNTABLE", ElementClass::TurnTable},
      {"EQUALIZER", ElementClass::EQ},
      {"WAVEGRAPH", ElementClass::WaveGraph},
      {"TAKTLEISTE", ElementClass::Taktleiste},
      {"RADIOGROUP", ElementClass::RadioGroup},
      {"PLAYERCONTROL", ElementClass::PlayerControl},
      {"DrumMatrix", ElementClass::DrumMatrix},
      {"ANIMATION", ElementClass::Animator2},
      {"CONTEXTMENU", ElementClass::ContextMenu},
      {"WINDOWMOVER", ElementClass::WindowMover},
      {"QB_UNIDIALOG", ElementClass::Unidialog},
      {"SAMPLEPOOL", ElementClass::SamplePool},
      {"TRACKWINDOW", ElementClass::Trackwindow},
      {"DRUMTRACK", ElementClass::DrumTrack},
      {"WAVEEDITOR", ElementClass::WaveEditor2},
      {"SCRATCHWINDOW", ElementClass::ScratchModul},
      {"", std::nullopt},
      {"SLIDER", std::nullopt},
  };
  for (const auto& c : cases) {
    const SubtypeRow* row = classifySubtype(c.subtype);
    if (!c.cls) {
      EXPECT_EQ(row, nullptr) << c.subtype;
    } else {
      // The fatal check is needed because the next line reads through the pointer. It ends the
      // whole test, so later cases do not run after a missing row.
      ASSERT_NE(row, nullptr) << c.subtype;
      EXPECT_EQ(row->cls, *c.cls) << c.subtype;
    }
  }
}

// Here the rest of a row is checked: whether creation gives the element a canvas and calls
// CreateElement, which kind list it joins, and which arguments and further call it gets.
TEST(ElementFactoryTable, RowsCarryTheirCanvasKindListAndArguments) {
  const SubtypeRow* contextMenu = classifySubtype("CONTEXTMENU");
  ASSERT_NE(contextMenu, nullptr);
  EXPECT_FALSE(contextMenu->callsCreateElement);
  EXPECT_FALSE(contextMenu->canvasAtCreation);
  EXPECT_EQ(contextMenu->kindList, KindList::None);

  for (const char* noCanvas : {"PLAYERCONTROL", "qb_unidialog", "SAMPLEPOOL", "TRACKWINDOW", "DRUMTRACK"}) {
    const SubtypeRow* row = classifySubtype(noCanvas);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->canvasAtCreation) << noCanvas;
    EXPECT_TRUE(row->callsCreateElement) << noCanvas;
  }
  // The kind list is independent of the class: STRIP has the class Animation, yet it is listed
  // with the buttons.
  EXPECT_EQ(classifySubtype("STRIP")->kindList, KindList::Button);
  EXPECT_EQ(classifySubtype("button")->further, FurtherCall::SetSpecialFadeColl);
  EXPECT_EQ(classifySubtype("ANIMATION")->further, FurtherCall::SetInterface);

  const SubtypeRow* matrix = classifySubtype("DRUMMATRIX");
  // The arguments are compared position by position, so both their choice and their order are
  // fixed.
  const CreateArg matrixArgs[] = {CreateArg::Record,       CreateArg::BitmapRecords, CreateArg::Persistence,
                                  CreateArg::SourceMaster, CreateArg::Bpm,           CreateArg::Interface,
                                  CreateArg::Index,        CreateArg::MatrixDragList};
  // The sizes must agree before the loop, which runs over the row's arguments and indexes the
  // expected array with the same number.
  ASSERT_EQ(matrix->args.size(), std::size(matrixArgs));
  for (std::size_t i = 0; i < matrix->args.size(); ++i) EXPECT_EQ(matrix->args[i], matrixArgs[i]) << i;
  EXPECT_EQ(classifySubtype("COMBOBOX")->args.back(), CreateArg::OpenComboLists);
  EXPECT_EQ(classifySubtype("qb_unidialog")->args.back(), CreateArg::TextMaster);

  int n = 0;
  // Row numbers start at 1 and rise by one in table order. A row that is inserted, removed or
  // moved without renumbering fails here, and a changed total fails on the next check.
  for (const auto& row : subtypeTable()) EXPECT_EQ(row.number, ++n);
  EXPECT_EQ(n, 29);
}

// An empty word means the same as LAST, and an unknown word such as THIRD gives None instead of
// falling back to a layer.
TEST(ElementFactoryTable, LayerWords) {
  EXPECT_EQ(layerOfOrder("FIRST"), ElementLayer::First);
  EXPECT_EQ(layerOfOrder("second"), ElementLayer::Second);
  EXPECT_EQ(layerOfOrder(""), ElementLayer::Last);
  EXPECT_EQ(layerOfOrder("Last"), ElementLayer::Last);
  EXPECT_EQ(layerOfOrder("THIRD"), ElementLayer::None);
}

// One subtype can fit several rows, but a single one is chosen: "button hold press" gives Hold and
// not Press. The resizer flag turns a plain button into Resize and has no effect on IMAGE.
TEST(PressRows, FirstMatchingRowApplies) {
  struct Case {
    std::string subtype;
    bool resizer;
    PressRow row;
  };
  const Case cases[] = {
      {"PopupScroller", false, PressRow::ScrollDrag},
      {"turner", false, PressRow::ScrollDrag},
      {"TURNTABLE", false, PressRow::ScrollDrag},
      {"drummatrix", false, PressRow::MatrixDrag},
      {"WindowMover", false, PressRow::WindowDrag},
      {"button HOLD", false, PressRow::Hold},
      {"button hold press", false, PressRow::Hold},  // only the HOLD row applies
      {"button PRESS", false, PressRow::Press},
      {"button animated rollover", false, PressRow::AnimatedFade},
      {"STRIP", false, PressRow::Strip},
      {"button", true, PressRow::Resize},
      {"button", false, PressRow::Nothing},
      {"IMAGE", true, PressRow::Nothing},
  };
  for (const auto& c : cases) EXPECT_EQ(pressRowFor(c.subtype, c.resizer), c.row) << c.subtype;
  EXPECT_TRUE(takesWheel("scroller", true));
  EXPECT_FALSE(takesWheel("scroller", false));
  // A turner shares the ScrollDrag row with the scrollers, but it does not take the wheel even
  // when the flag is set.
  EXPECT_FALSE(takesWheel("TURNER", true));
}

// Scrollers, turners and the drum matrix are candidates even when inactive. An inactive "button
// notouch" is not, and RADIOGROUP, COMMON and IMAGE stay out even when active.
TEST(HitTestCandidates, ByKindAndActiveFlag) {
  EXPECT_TRUE(isHoverCandidate("button", true));
  EXPECT_FALSE(isHoverCandidate("button notouch", false));
  EXPECT_TRUE(isHoverCandidate("PopupScroller", false));
  EXPECT_TRUE(isHoverCandidate("TURNER", false));
  EXPECT_TRUE(isHoverCandidate("DRUMMATRIX", false));
  EXPECT_FALSE(isHoverCandidate("RADIOGROUP", true));
  EXPECT_FALSE(isHoverCandidate("COMMON", true));
  EXPECT_FALSE(isHoverCandidate("IMAGE", true));
}

}  // namespace
