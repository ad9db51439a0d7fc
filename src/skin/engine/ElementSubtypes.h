#pragma once
// The element factory's one table: which control class a sub-type keyword
// makes, which arguments its CreateElement receives, whether it gets its
// canvas at creation and which kind list it joins. Also the layer words and
// the sub-type words that mouse routing acts on.
#include <cstdint>
#include <span>
#include <string_view>

namespace skin::engine {

enum class ElementClass {
  Button,         // MCButton
  Scroller,       // MCScroller
  Common,         // MCCommon
  TimeAndTune,    // MCTimeAndTune
  Pendrel,        // MCPendrel
  ComboBox,       // MCComboBox
  TurnButton,     // MCTurnButton
  TextEdit,       // MCTextEdit
  Taggenerator,   // MCTaggenerator
  ListBox,        // MCListBox
  Image,          // MCImage
  TextListBox,    // MCTextListBox
  Animation,      // MCAnimation
  TurnTable,      // MCTurnTable
  EQ,             // MCEQ
  WaveGraph,      // MCWaveGraph
  Taktleiste,     // MCTaktleiste
  RadioGroup,     // MCRADIOGROUP
  PlayerControl,  // MCPlayerControl
  DrumMatrix,     // MCDrumMatrix
  Animator2,      // MCAnimator2
  ContextMenu,    // MCContextMenu
  WindowMover,    // MCWindowMover
  Unidialog,      // MCUnidialog
  SamplePool,     // MCSamplePool
  Trackwindow,    // MCTrackwindow
  DrumTrack,      // MCDrumTrack
  WaveEditor2,    // MCWaveEditor2
  ScratchModul,   // MCScratchModul
};
inline constexpr int kElementClassCount = 29;

// The class name as the element classes spell it ("MCButton", ...).
std::string_view elementClassName(ElementClass cls);

// What the factory hands to CreateElement, in the codes of the factory table.
enum class CreateArg {
  Record,            // R: the element's own record
  BitmapRecords,     // BM: bitmap name -> record
  ElementRecords,    // EL: element name -> record
  Persistence,       // PM
  SourceMaster,      // SM
  ToolBox,           // TX
  Interface,         // IF
  AppMaster,         // AM
  Index,             // IX
  Bpm,               // BPM: the application record's tempo at creation time
  AppPath,           // AP
  TextMaster,        // TM
  MatrixDragList,    // MD
  AnimationOnList,   // AN
  AnimationOffList,  // AF
  OpenComboLists,    // OC
};

enum class KindList {
  None,
  Button,  // BUTTON and STRIP
  Scroller,
  Turner,
  ComboBox,
  TextEdit,
  ListBox,
  TextListBox,
  Turntable,
  Equalizer,
  WaveGraph,
  Taktleiste,
  DrumMatrix,
};

enum class FurtherCall { None, SetSpecialFadeColl, SetInterface };

struct SubtypeRow {
  int number;  // row of the table, 1..29
  std::string_view keyword;
  std::string_view keyword2;  // a second keyword of the same row ("LISTVIEW"), or empty
  bool contains;              // rows 1 and 2 match anywhere; the others the whole text
  ElementClass cls;
  std::span<const CreateArg> args;
  bool callsCreateElement;  // false only for CONTEXTMENU
  bool canvasAtCreation;
  KindList kindList;
  FurtherCall further;
};

// The factory table, in the order its tests run.
std::span<const SubtypeRow> subtypeTable();
// The first row whose test matches the sub-type (any case); nullptr for an
// empty or unrecognised sub-type, which makes a bare MCButton that nothing
// reaches through the lists.
const SubtypeRow* classifySubtype(std::string_view buttonSubtyp);

enum class ElementLayer { First, Second, Last, None };
// "FIRST", "SECOND", "LAST" or empty (any case); any other word joins no layer.
ElementLayer layerOfOrder(std::string_view order);

// Hover candidates of a scene's hit-test list.
bool isHoverCandidate(std::string_view bSubTyp, bool activeElement);

// What a press does to the hit element beyond its own MausDownCheck, by its
// sub-type; rows tried in order, the first that matches applies.
enum class PressRow {
  ScrollDrag,    // contains "scroller", or equals "TURNER" / "TURNTABLE"
  MatrixDrag,    // equals "drummatrix"
  WindowDrag,    // equals "windowmover"
  Hold,          // contains "HOLD"
  Press,         // contains "PRESS"
  AnimatedFade,  // contains "animated"
  Strip,         // equals "strip"
  Resize,        // contains "button" and the element is a resizer
  Nothing,
};
PressRow pressRowFor(std::string_view bSubTyp, bool resizer);
// The wheel row, applied besides the scroll-drag row.
bool takesWheel(std::string_view bSubTyp, bool mousewheelEvents);

// Elements that a press on their own window reaches.
bool takesOwnWindowPress(std::string_view bSubTyp);

}  // namespace skin::engine
