/*
 * Turns the words a skin puts on an element into engine decisions: which class to make with which
 * arguments, which layer it joins, and how hover, press and wheel treat it. Creation goes through
 * one table, tried from the top until a row matches; its rows point into the argument lists
 * defined before it. The mouse functions do not consult that table but test the word themselves,
 * so a new row there does not by itself change mouse handling. No function here changes state, so
 * calls may come in any order.
 */
#include "skin/engine/ElementSubtypes.h"

#include <array>

#include "platform/text/Text.h"

namespace skin::engine {

namespace {

using A = CreateArg;

bool contains(std::string_view text, std::string_view word) {
  return plat::text::findNoCase(text, word) != std::string_view::npos;
}
bool equals(std::string_view text, std::string_view word) { return plat::text::equalsNoCase(text, word); }

// S8: the eight arguments most classes take.
constexpr std::array kS8{A::Record,       A::BitmapRecords, A::ElementRecords, A::Persistence,
                         A::SourceMaster, A::ToolBox,       A::Interface,      A::Index};
// This is kS8 with AppMaster put in before Index. kScrollerArgs has those two the other way round,
// so one order cannot be assumed for all lists.
constexpr std::array kButtonArgs{A::Record,  A::BitmapRecords, A::ElementRecords, A::Persistence, A::SourceMaster,
                                 A::ToolBox, A::Interface,     A::AppMaster,      A::Index};
// Shared by the scroller, TURNER and TURNTABLE rows, so a change here reaches three classes.
constexpr std::array kScrollerArgs{A::Record,    A::BitmapRecords, A::Persistence, A::SourceMaster,
                                   A::Interface, A::Index,         A::AppMaster};
constexpr std::array kComboArgs{A::Record,  A::BitmapRecords, A::ElementRecords, A::Persistence,   A::SourceMaster,
                                A::ToolBox, A::Interface,     A::Index,          A::OpenComboLists};
constexpr std::array kStripArgs{A::Record,          A::BitmapRecords,    A::ElementRecords, A::Persistence,
                                A::SourceMaster,    A::ToolBox,          A::Interface,      A::Index,
                                A::AnimationOnList, A::AnimationOffList, A::AppMaster};
// Shared by the EQUALIZER, WAVEGRAPH and SCRATCHWINDOW rows; these classes receive no Index.
constexpr std::array kFiveArgs{A::Record, A::BitmapRecords, A::Persistence, A::SourceMaster, A::Interface};
constexpr std::array kTaktArgs{A::Record,    A::BitmapRecords, A::Persistence, A::SourceMaster,
                               A::Interface, A::AppMaster,     A::Bpm};
constexpr std::array kRadioArgs{A::Record, A::BitmapRecords, A::Persistence, A::SourceMaster, A::AppMaster};
constexpr std::array kPlayerArgs{A::Record,       A::BitmapRecords, A::Persistence,
                                 A::SourceMaster, A::Interface,     A::AppMaster};
// Bpm stands before Interface here, while kTaktArgs has it last.
constexpr std::array kMatrixArgs{A::Record, A::BitmapRecords, A::Persistence, A::SourceMaster,
                                 A::Bpm,    A::Interface,     A::Index,       A::MatrixDragList};
// Interface is absent here; the ANIMATION row names SetInterface as its further call instead.
constexpr std::array kAnimatorArgs{A::Record, A::BitmapRecords, A::Persistence, A::SourceMaster, A::AppPath};
constexpr std::array kUnidialogArgs{A::Record,  A::BitmapRecords, A::ElementRecords, A::Persistence, A::SourceMaster,
                                    A::ToolBox, A::Interface,     A::Index,          A::TextMaster};
constexpr std::array kWaveEditorArgs{A::Record,       A::BitmapRecords, A::Persistence,
                                     A::SourceMaster, A::Interface,     A::AppPath};

using C = ElementClass;
using K = KindList;
using F = FurtherCall;

// Row order decides. Rows 1 and 2 match anywhere in the text, so a later whole-word row whose
// keyword contains "button" or "scroller" would never be reached. Keyword and class can differ:
// "STRIP" makes Animation and joins the Button list, while "ANIMATION" makes Animator2. The args
// spans only point at the arrays above, which must therefore keep static storage.
const std::array<SubtypeRow, 29> kTable{{
    {1, "BUTTON", "", true, C::Button, kButtonArgs, true, true, K::Button, F::SetSpecialFadeColl},
    {2, "scroller", "", true, C::Scroller, kScrollerArgs, true, true, K::Scroller, F::None},
    {3, "COMMON", "", false, C::Common, kS8, true, true, K::None, F::None},
    {4, "TIMEANDTUNE", "", false, C::TimeAndTune, kS8, true, true, K::None, F::None},
    {5, "TREEVIEW", "LISTVIEW", false, C::Pendrel, kS8, true, true, K::None, F::None},
    {6, "COMBOBOX", "", false, C::ComboBox, kComboArgs, true, true, K::ComboBox, F::None},
    {7, "TURNER", "", false, C::TurnButton, kScrollerArgs, true, true, K::Turner, F::None},
    {8, "TEXTEDIT", "", false, C::TextEdit, kS8, true, true, K::TextEdit, F::None},
    {9, "TAGEDIT", "", false, C::Taggenerator, kS8, true, true, K::None, F::None},
    {10, "LISTBOX", "", false, C::ListBox, kS8, true, true, K::ListBox, F::None},
    {11, "IMAGE", "", false, C::Image, kS8, true, true, K::None, F::None},
    {12, "TEXTLISTBOX", "", false, C::TextListBox, kS8, true, true, K::TextListBox, F::None},
    {13, "STRIP", "", false, C::Animation, kStripArgs, true, true, K::Button, F::None},
    {14, "TURNTABLE", "", false, C::TurnTable, kScrollerArgs, true, true, K::Turntable, F::None},
    {15, "EQUALIZER", "", false, C::EQ, kFiveArgs, true, true, K::Equalizer, F::None},
    {16, "WAVEGRAPH", "", false, C::WaveGraph, kFiveArgs, true, true, K::WaveGraph, F::None},
    {17, "TAKTLEISTE", "", false, C::Taktleiste, kTaktArgs, true, true, K::Taktleiste, F::None},
    {18, "RADIOGROUP", "", false, C::RadioGroup, kRadioArgs, true, true, K::None, F::None},
    {19, "PLAYERCONTROL", "", false, C::PlayerControl, kPlayerArgs, true, false, K::None, F::None},
    {20, "DRUMMATRIX", "", false, C::DrumMatrix, kMatrixArgs, true, true, K::DrumMatrix, F::None},
    {21, "ANIMATION", "", false, C::Animator2, kAnimatorArgs, true, true, K::None, F::SetInterface},
    {22, "CONTEXTMENU", "", false, C::ContextMenu, {}, false, false, K::None, F::None},
    {23, "WINDOWMOVER", "", false, C::WindowMover, kS8, true, true, K::None, F::None},
    {24, "qb_unidialog", "", false, C::Unidialog, kUnidialogArgs, true, false, K::None, F::None},
    {25, "SAMPLEPOOL", "", false, C::SamplePool, kS8, true, false, K::None, F::None},
    {26, "TRACKWINDOW", "", false, C::Trackwindow, kS8, true, false, K::None, F::None},
    {27, "DRUMTRACK", "", false, C::DrumTrack, kS8, true, false, K::None, F::None},
    {28, "WAVEEDITOR", "", false, C::WaveEditor2, kWaveEditorArgs, true, true, K::None, F::None},
    {29, "SCRATCHWINDOW", "", false, C::ScratchModul, kFiveArgs, true, true, K::None, F::None},
}};

// Indexed by the numeric value of ElementClass, so the order must follow the enum exactly. A
// swapped pair would compile and give wrong names, and a name left out would shift those after it
// and leave the last one empty.
constexpr std::array<std::string_view, kElementClassCount> kClassNames{
    "MCButton",        "MCScroller",    "MCCommon",       "MCTimeAndTune", "MCPendrel",      "MCComboBox",
    "MCTurnButton",    "MCTextEdit",    "MCTaggenerator", "MCListBox",     "MCImage",        "MCTextListBox",
    "MCAnimation",     "MCTurnTable",   "MCEQ",           "MCWaveGraph",   "MCTaktleiste",   "MCRADIOGROUP",
    "MCPlayerControl", "MCDrumMatrix",  "MCAnimator2",    "MCContextMenu", "MCWindowMover",  "MCUnidialog",
    "MCSamplePool",    "MCTrackwindow", "MCDrumTrack",    "MCWaveEditor2", "MCScratchModul",
};

// The empty test on keyword2 keeps a row without a second keyword from matching an empty sub-type.
bool rowMatches(const SubtypeRow& row, std::string_view subtype) {
  if (row.contains) return contains(subtype, row.keyword);
  return equals(subtype, row.keyword) || (!row.keyword2.empty() && equals(subtype, row.keyword2));
}

}  // namespace

// The index is not range-checked, so cls must be one of the declared enumerators.
std::string_view elementClassName(ElementClass cls) { return kClassNames[static_cast<std::size_t>(cls)]; }

std::span<const SubtypeRow> subtypeTable() { return kTable; }

// The result points into the static table, so the caller must not delete it and may keep it.
// "HoldButton" gives row 1 because it contains "button"; "myTurner" gives nullptr because row 7
// wants the whole text.
const SubtypeRow* classifySubtype(std::string_view buttonSubtyp) {
  if (buttonSubtyp.empty()) return nullptr;
  for (const auto& row : kTable)
    if (rowMatches(row, buttonSubtyp)) return &row;
  return nullptr;
}

// An order left empty counts as "LAST", whereas an unknown word such as "THIRD" gives None, so a
// misspelt order drops the element from the layers instead of putting it in the last one.
ElementLayer layerOfOrder(std::string_view order) {
  if (equals(order, "FIRST")) return ElementLayer::First;
  if (equals(order, "SECOND")) return ElementLayer::Second;
  if (order.empty() || equals(order, "LAST")) return ElementLayer::Last;
  return ElementLayer::None;
}

bool isHoverCandidate(std::string_view bSubTyp, bool activeElement) {
  // An inactive button is not rejected here but falls through to the other tests: "scrollerbutton"
  // still qualifies through "scroller", while a plain "BUTTON" ends at false.
  if (contains(bSubTyp, "BUTTON") && activeElement) return true;
  if (contains(bSubTyp, "scroller")) return true;
  static constexpr std::array<std::string_view, 10> kWholeWords{"TURNER",    "TURNTABLE",  "STRIP",    "WINDOWMOVER",
                                                                "WAVEGRAPH", "SAMPLEPOOL", "COMBOBOX", "ANIMATION",
                                                                "EQUALIZER", "drummatrix"};
  for (auto w : kWholeWords)
    if (equals(bSubTyp, w)) return true;
  return false;
}

// The order of the tests settles words that fit several rows. "HOLDBUTTON" on a resizer gives
// Hold, not Resize, and "animatedpressbutton" gives Press, not AnimatedFade. A plain "BUTTON" that
// is no resizer gives Nothing.
PressRow pressRowFor(std::string_view bSubTyp, bool resizer) {
  if (contains(bSubTyp, "scroller") || equals(bSubTyp, "TURNER") || equals(bSubTyp, "TURNTABLE"))
    return PressRow::ScrollDrag;
  if (equals(bSubTyp, "drummatrix")) return PressRow::MatrixDrag;
  if (equals(bSubTyp, "windowmover")) return PressRow::WindowDrag;
  if (contains(bSubTyp, "HOLD")) return PressRow::Hold;
  if (contains(bSubTyp, "PRESS")) return PressRow::Press;
  if (contains(bSubTyp, "animated")) return PressRow::AnimatedFade;
  if (equals(bSubTyp, "strip")) return PressRow::Strip;
  if (contains(bSubTyp, "button") && resizer) return PressRow::Resize;
  return PressRow::Nothing;
}

// Narrower than the ScrollDrag row: "TURNER" and "TURNTABLE" drag like a scroller but do not take
// the wheel.
bool takesWheel(std::string_view bSubTyp, bool mousewheelEvents) {
  return contains(bSubTyp, "scroller") && mousewheelEvents;
}

// Unlike isHoverCandidate, this takes a button whether or not it is active, and it leaves out some
// words that hover accepts, such as "COMBOBOX" and "WAVEGRAPH".
bool takesOwnWindowPress(std::string_view bSubTyp) {
  if (contains(bSubTyp, "BUTTON") || contains(bSubTyp, "scroller")) return true;
  static constexpr std::array<std::string_view, 5> kWords{"TURNER", "TURNTABLE", "STRIP", "windowmover", "drummatrix"};
  for (auto w : kWords)
    if (equals(bSubTyp, w)) return true;
  return false;
}

}  // namespace skin::engine
