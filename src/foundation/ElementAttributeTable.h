#pragma once
// Every attribute of an element definition, once: how the skin XML spells it,
// the field of the element record that keeps it, and the element property it
// is copied onto. The element record, its transfer copy, the XML reader, the
// record hand-out, the element properties and their copy are all made from
// this list, so a new attribute is one line here.

// How the XML reader takes an attribute's value. An attribute counts only when
// present and not empty; one that does not count leaves the field as it is.
enum class AttributeReading {
  None,           // not in the skin XML: the reader sets it itself, or nothing does
  Text,           // the value as written
  TextKey,        // a key of the skin's texts; handed out as the text it names
  Integer,        // a 32-bit number, halves to even; a value that is not a number is skipped
  IntegerOrZero,  // the same, but a value that is not a number gives 0
  Scaled,         // an integer, then scaled to the resolution level (a coordinate)
};

// The list takes five row macros; each user defines those it needs:
//   COMMON(slot, type, field, place, attribute, reading, absent, property)
//       copied onto every element as `property`, in the order of the rows;
//   DERIVED(type, property, derive)
//       a property every element has that the copy works out by `derive`,
//       at its place among the COMMON rows;
//   SCROLLER(slot, type, field, place, attribute, reading, absent, property)
//       copied onto scrollers, rotary knobs and turntables, in this order;
//   RECORD(slot, type, field, place, attribute, reading, absent)
//       kept in the record for the element classes, which read it themselves;
//   PAIRS(slot, field, place)
//       a list of (name, value) pairs: every attribute of each `place` child.
// `slot` is the field's place in the record cache files, which are read back
// by it: never renumber a slot; a new field takes the next number (and the
// cache's program version goes up). `place` is the child element that holds
// the attribute, "" for the record element itself. `absent` is the field's
// value when the attribute does not count in a record read from the XML.
// Where a new row goes: the order of the COMMON and DERIVED rows is the order
// the copy hands properties out; its head (BSubTyp to BRight) and its end
// (resizeFlags, worked out from the three resize rows above it) stay where
// they are: put a new COMMON row just above DERIVED(resizeFlags), a new
// SCROLLER row at the end of the SCROLLER rows, a new RECORD row anywhere
// among the RECORD rows. ElementAttributeCopyTest checks the order.
#define QUELBO_ELEMENT_ATTRIBUTES(COMMON, DERIVED, SCROLLER, RECORD, PAIRS)                                 \
  COMMON(4, std::string, Buttonsubtyp, "", "SUBTYP", Text, "", BSubTyp)                                     \
  COMMON(2, std::string, buttonname, "", "", None, "", BName) /* the element's tag name */                  \
  COMMON(27, int32_t, height, "POSITION", "HEIGHT", Scaled, 0, BHeight)                                     \
  COMMON(24, int32_t, left, "POSITION", "LEFT", Scaled, 0, BLeft)                                           \
  COMMON(25, int32_t, top, "POSITION", "TOP", Scaled, 0, BTop)                                              \
  COMMON(26, int32_t, width, "POSITION", "WIDTH", Scaled, 0, BWidth)                                        \
  DERIVED(int32_t, BRight, rightEdge)                                                                       \
  DERIVED(int32_t, BBottom, bottomEdge)                                                                     \
  COMMON(32, int32_t, Phases, "VALUES", "PHASES", Integer, 0, Phases)                                       \
  COMMON(5, std::string, QuickTip, "", "QUICKTIP", TextKey, "", QuickTip)                                   \
  COMMON(3, std::string, scene, "", "", None, "", scene) /* the scene whose file holds it */                \
  COMMON(6, int32_t, QuicktipWait, "", "QUICKTIPWAIT", IntegerOrZero, 600, BQuicktipWait)                   \
  COMMON(18, std::string, ClickMaskPath, "SOURCE", "CLICKMASK", Text, "", BClickMaskPath)                   \
  COMMON(28, std::string, FunctionName, "FUNCTION", "FUNCTIONNAME", Text, "", BFunctionName)                \
  COMMON(29, std::string, FunctionValue, "FUNCTION", "FUNCTIONVALUE", Text, "", BFunctionValue)             \
  COMMON(46, std::string, RadioGroup, "", "RADIOGROUP", Text, "", BRadiogroup)                              \
  COMMON(52, float, MausPos, "", "", None, 0, BMausPos)                                                     \
  COMMON(53, float, MausPosX, "", "", None, 0, BMausPosX)                                                   \
  COMMON(54, float, MausPosY, "", "", None, 0, BMausPOsY)                                                   \
  COMMON(55, int32_t, fadeStartTime, "", "", None, 0, BFadestarttime)                                       \
  COMMON(51, std::string, Order, "", "ORDER", Text, "last", BOrder)                                         \
  COMMON(49, std::string, Persistent, "", "PERSISTENT", Text, "", BPersistenz)                              \
  COMMON(9, std::string, ResizeAlignment, "RESIZE", "ALIGNMENT", Text, "", ResizeAlignment)                 \
  COMMON(10, std::string, ResizeDirection, "RESIZE", "DIRECTION", Text, "", ResizeDirection)                \
  COMMON(11, std::string, ResizeMode, "RESIZE", "MODE", Text, "", ResizeMode)                               \
  DERIVED(int32_t, resizeFlags, resizeFlagsOf)                                                              \
                                                                                                            \
  SCROLLER(64, int32_t, ChildIndex, "", "", None, 0, ChildIndex)                                            \
  SCROLLER(33, int32_t, Defaultphase, "VALUES", "DEFAULTPHASE", Integer, 0, ScrollerMBMDefaultPhase)        \
  SCROLLER(35, int32_t, max, "VALUES", "MAX", Integer, 0, ScrollerMax)                                      \
  SCROLLER(36, int32_t, Med, "VALUES", "MED", Integer, 0, ScrollerMed)                                      \
  SCROLLER(34, int32_t, min, "VALUES", "MIN", Integer, 0, ScrollerMin)                                      \
  SCROLLER(41, int32_t, PoinerWidth, "VALUES", "POINTERWIDTH", Scaled, 0, Pointerwith)                      \
  SCROLLER(42, int32_t, Pointerheight, "VALUES", "POINTERHEIGHT", Scaled, 0, Pointerheight)                 \
  SCROLLER(39, int32_t, PointerMed, "VALUES", "POINTERMED", Scaled, 0, PointerMed)                          \
  SCROLLER(50, std::string, Behave, "VALUES", "BEHAVE", Text, "", Sliderbehave)                             \
  SCROLLER(47, std::string, Direction, "VALUES", "DIRECTION", Text, "", ScrollerDirection)                  \
  SCROLLER(44, std::string, LowerCurve, "VALUES", "LOWERCURVE", Text, "", LowerCurve)                       \
  SCROLLER(40, std::string, orientation, "VALUES", "ORIENTATION", Text, "", ScrollerOrientation)            \
  SCROLLER(43, std::string, UpperCurve, "VALUES", "UPPERCURVE", Text, "", UpperCurve)                       \
  SCROLLER(63, int32_t, ScrollerHeadMinSize, "VALUES", "SCROLLHEADMINSIZE", Scaled, 0, ScrollerHeadMinSize) \
                                                                                                            \
  RECORD(1, std::string, Slide, "", "", None, "")                                                           \
  RECORD(7, std::string, Cursor, "", "CURSOR", Text, "")                                                    \
  RECORD(8, std::string, state, "", "STATE", Text, "passive") /* the start state's name */                  \
  RECORD(12, std::string, ResizePattern_P, "RESIZE", "Pattern_P", Text, "")                                 \
  RECORD(13, std::string, ResizePattern_A, "RESIZE", "Pattern_A", Text, "")                                 \
  RECORD(14, std::string, ResizePattern_PR, "RESIZE", "Pattern_PR", Text, "")                               \
  RECORD(15, std::string, ResizePattern_AR, "RESIZE", "Pattern_AR", Text, "")                               \
  RECORD(16, std::string, ResizePattern_SCROLLHEAD, "RESIZE", "Pattern_SCROLLHEAD", Text, "")               \
  RECORD(17, std::string, ResizePattern_SCROLLBG, "RESIZE", "Pattern_SCROLLBG", Text, "")                   \
  RECORD(19, std::string, Invisible, "SOURCE", "INVISIBLE", Text, "")                                       \
  RECORD(20, std::string, Active, "SOURCE", "ACTIVE", Text, "")                                             \
  RECORD(21, std::string, Passive, "SOURCE", "PASSIVE", Text, "")                                           \
  RECORD(22, std::string, PassiveRollover, "SOURCE", "PASSIVEROLLOVER", Text, "")                           \
  RECORD(23, std::string, ActiveRollover, "SOURCE", "ACTIVEROLLOVER", Text, "")                             \
  PAIRS(30, Shortcuts, "SHORTCUT") /* (message, key string) */                                              \
  RECORD(31, int32_t, Pointerposition, "", "", None, 0)                                                     \
  RECORD(37, int32_t, Pointermin, "VALUES", "POINTERMIN", Scaled, 0)                                        \
  RECORD(38, int32_t, Pointermax, "VALUES", "POINTERMAX", Scaled, 0)                                        \
  PAIRS(45, Specials, "SPECIAL")                                                                            \
  RECORD(48, int32_t, StartWert, "VALUES", "STARTWERT", Integer, 0)                                         \
  RECORD(56, std::string, ScrollerCornerLT, "SOURCE", "SCROLLERCORNERLT", Text, "")                         \
  RECORD(57, std::string, ScrollerCornerRB, "SOURCE", "SCROLLERCORNERRB", Text, "")                         \
  RECORD(58, std::string, ScrollerBackground, "SOURCE", "SCROLLERBACKGROUND", Text, "")                     \
  RECORD(59, std::string, ScrollerHeadLT, "SOURCE", "SCROLLERHEADLT", Text, "")                             \
  RECORD(60, std::string, ScrollerHeadRB, "SOURCE", "SCROLLERHEADRB", Text, "")                             \
  RECORD(61, std::string, ScrollerHead, "SOURCE", "SCROLLERHEAD", Text, "")                                 \
  RECORD(62, int32_t, ScrollerHeadOffset, "", "", None, 0)

// A row macro for the rows a user of the list does not need.
#define QUELBO_ATTRIBUTE_SKIP(...)
