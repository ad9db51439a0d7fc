#pragma once
// The records the skin database master keeps: one application record, one per
// scene, one per element (called a button throughout the database) and one per
// bitmap. The declared field order is also the byte order of the record caches,
// and forEachField walks them in that order.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace skin {

// A list of texts with positions 0..n; position 0 stays empty. A list that was
// never sized (the empty record at position 0 of each table) is kept apart from
// a sized empty list, because the caches store the two differently.
struct RecordTextList {
  bool sized = false;
  std::vector<std::string> entries;  // positions 0..n once sized

  int32_t count() const { return sized && !entries.empty() ? int32_t(entries.size()) - 1 : 0; }
  void makeEmpty() {
    sized = true;
    entries.assign(1, std::string());
  }
  void append(std::string name) {
    if (!sized || entries.empty()) makeEmpty();
    entries.push_back(std::move(name));
  }
  // "" outside 1..count.
  const std::string& at(int32_t i) const {
    static const std::string none;
    return (i >= 1 && i <= count()) ? entries[std::size_t(i)] : none;
  }
  friend bool operator==(const RecordTextList&, const RecordTextList&) = default;
};

// Ordered (name, value) pairs at positions 0..n; each position holds three
// texts: [0] unused, [1] name, [2] value.
struct RecordPairList {
  bool sized = false;
  std::vector<std::array<std::string, 3>> entries;  // positions 0..n once sized

  int32_t count() const { return sized && !entries.empty() ? int32_t(entries.size()) - 1 : 0; }
  void makeEmpty() {
    sized = true;
    entries.assign(1, {});
  }
  void append(std::string name, std::string value) {
    if (!sized || entries.empty()) makeEmpty();
    entries.push_back({std::string(), std::move(name), std::move(value)});
  }
  const std::string& name(int32_t i) const { return entries[std::size_t(i)][1]; }
  const std::string& value(int32_t i) const { return entries[std::size_t(i)][2]; }
  friend bool operator==(const RecordPairList&, const RecordPairList&) = default;
};

struct SkinApplicationRecord {
  std::string name;
  std::string TextPath;
  std::string Mypath;
  std::string quicktipFont;
  int32_t quicktipfontsize = 0;
  std::string QuicktipBackColor;
  std::string QuicktipForeColor;
  std::string RawPath;
  std::string PersistancePath;
  std::string Helppath;
  int32_t BPM = 0;
  RecordPairList Specials;

  template <class R, class F>
  static void forEachField(R& r, F&& f) {
    f(r.name), f(r.TextPath), f(r.Mypath), f(r.quicktipFont), f(r.quicktipfontsize),
        f(r.QuicktipBackColor), f(r.QuicktipForeColor), f(r.RawPath), f(r.PersistancePath), f(r.Helppath),
        f(r.BPM), f(r.Specials);
  }
  friend bool operator==(const SkinApplicationRecord&, const SkinApplicationRecord&) = default;
};

struct SkinSceneRecord {
  std::string name;
  std::string XMLpath;
  std::string RawButtonsPath;
  std::string RawBitmapPath;
  int32_t state = 0;
  RecordTextList FirstElements;
  RecordTextList SecondElements;
  RecordTextList LastElements;
  std::string windowName;
  std::string windowMask;
  int32_t windowWidth = 0;
  int32_t windowTop = 0;
  int32_t windowHeight = 0;
  int32_t windowLeft = 0;
  std::string TextFile;
  std::string iniFile;
  std::string Slide;
  RecordPairList Specials;

  template <class R, class F>
  static void forEachField(R& r, F&& f) {
    f(r.name), f(r.XMLpath), f(r.RawButtonsPath), f(r.RawBitmapPath), f(r.state), f(r.FirstElements),
        f(r.SecondElements), f(r.LastElements), f(r.windowName), f(r.windowMask), f(r.windowWidth),
        f(r.windowTop), f(r.windowHeight), f(r.windowLeft), f(r.TextFile), f(r.iniFile), f(r.Slide),
        f(r.Specials);
  }
  friend bool operator==(const SkinSceneRecord&, const SkinSceneRecord&) = default;
};

struct SkinButtonRecord {
  std::string Slide;
  std::string buttonname;
  std::string scene;
  std::string Buttonsubtyp;
  std::string QuickTip;  // a text key
  int32_t QuicktipWait = 0;
  std::string Cursor;
  std::string state;
  std::string ResizeAlignment;
  std::string ResizeDirection;
  std::string ResizeMode;
  std::string ResizePattern_P;
  std::string ResizePattern_A;
  std::string ResizePattern_PR;
  std::string ResizePattern_AR;
  std::string ResizePattern_SCROLLHEAD;
  std::string ResizePattern_SCROLLBG;
  std::string ClickMaskPath;
  std::string Invisible;
  std::string Active;
  std::string Passive;
  std::string PassiveRollover;
  std::string ActiveRollover;
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::string FunctionName;
  std::string FunctionValue;
  RecordPairList Shortcuts;  // (message, key string)
  int32_t Pointerposition = 0;
  int32_t Phases = 0;
  int32_t Defaultphase = 0;
  int32_t min = 0;
  int32_t max = 0;
  int32_t Med = 0;
  int32_t Pointermin = 0;
  int32_t Pointermax = 0;
  int32_t PointerMed = 0;
  std::string orientation;
  int32_t PoinerWidth = 0;
  int32_t Pointerheight = 0;
  std::string UpperCurve;
  std::string LowerCurve;
  RecordPairList Specials;
  std::string RadioGroup;
  std::string Direction;
  int32_t StartWert = 0;
  std::string Persistent;
  std::string Behave;
  std::string Order;
  float MausPos = 0;
  float MausPosX = 0;
  float MausPosY = 0;
  int32_t fadeStartTime = 0;
  std::string ScrollerCornerLT;
  std::string ScrollerCornerRB;
  std::string ScrollerBackground;
  std::string ScrollerHeadLT;
  std::string ScrollerHeadRB;
  std::string ScrollerHead;
  int32_t ScrollerHeadOffset = 0;
  int32_t ScrollerHeadMinSize = 0;
  int32_t ChildIndex = 0;

  template <class R, class F>
  static void forEachField(R& r, F&& f) {
    f(r.Slide), f(r.buttonname), f(r.scene), f(r.Buttonsubtyp), f(r.QuickTip), f(r.QuicktipWait),
        f(r.Cursor), f(r.state), f(r.ResizeAlignment), f(r.ResizeDirection), f(r.ResizeMode),
        f(r.ResizePattern_P), f(r.ResizePattern_A), f(r.ResizePattern_PR), f(r.ResizePattern_AR),
        f(r.ResizePattern_SCROLLHEAD), f(r.ResizePattern_SCROLLBG), f(r.ClickMaskPath), f(r.Invisible),
        f(r.Active), f(r.Passive), f(r.PassiveRollover), f(r.ActiveRollover), f(r.left), f(r.top),
        f(r.width), f(r.height), f(r.FunctionName), f(r.FunctionValue), f(r.Shortcuts),
        f(r.Pointerposition), f(r.Phases), f(r.Defaultphase), f(r.min), f(r.max), f(r.Med),
        f(r.Pointermin), f(r.Pointermax), f(r.PointerMed), f(r.orientation), f(r.PoinerWidth),
        f(r.Pointerheight), f(r.UpperCurve), f(r.LowerCurve), f(r.Specials), f(r.RadioGroup),
        f(r.Direction), f(r.StartWert), f(r.Persistent), f(r.Behave), f(r.Order), f(r.MausPos),
        f(r.MausPosX), f(r.MausPosY), f(r.fadeStartTime), f(r.ScrollerCornerLT), f(r.ScrollerCornerRB),
        f(r.ScrollerBackground), f(r.ScrollerHeadLT), f(r.ScrollerHeadRB), f(r.ScrollerHead),
        f(r.ScrollerHeadOffset), f(r.ScrollerHeadMinSize), f(r.ChildIndex);
  }
  friend bool operator==(const SkinButtonRecord&, const SkinButtonRecord&) = default;
};

struct SkinBitmapRecord {
  std::string scene;
  std::string SubTyp;
  std::string name;
  std::string Font;
  int32_t Size = 0;
  std::string Color;
  std::string Alignment;
  std::string style;
  std::string orientation;
  std::string text;  // a text key
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::string Path;
  int32_t loaded = 0;
  int32_t memdc = 0;
  int32_t data = 0;
  int32_t pitch = 0;

  template <class R, class F>
  static void forEachField(R& r, F&& f) {
    f(r.scene), f(r.SubTyp), f(r.name), f(r.Font), f(r.Size), f(r.Color), f(r.Alignment), f(r.style),
        f(r.orientation), f(r.text), f(r.left), f(r.top), f(r.width), f(r.height), f(r.Path), f(r.loaded),
        f(r.memdc), f(r.data), f(r.pitch);
  }
  friend bool operator==(const SkinBitmapRecord&, const SkinBitmapRecord&) = default;
};

}  // namespace skin
