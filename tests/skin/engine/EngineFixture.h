#pragma once
// A small skin held in memory, element stand-ins that record what the engine
// asks of them, a recording communication object, and a fixture that starts
// the application master on the headless window system and the fake clock.
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/FoundationContext.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/engine/EngineClasses.h"
#include "skin/engine/MCAppMaster2.h"
#include "support/kit/elements/ElementRecord.h"
#include "support/world/HeadlessWorld.h"

namespace enginetest {

using Log = std::vector<std::string>;

// ---- the skin

struct SkinContent {
  // The records keep their order, and that order fixes the engine's numbers: the first scene,
  // button or bitmap is number 1.
  MCTransferApplication application;
  std::vector<MCTransferScene> scenes;
  std::vector<MCTransferbutton> buttons;
  std::vector<MCTransferBitmap> bitmaps;
  std::map<std::string, std::string> texts;
  std::string picPath = "Pictures\\";
  std::string grafik = "grafike\\";
};

// Serves the content as the skin database would. Calls that a test may want to place in time leave
// a line in the log, and the others do nothing or give a fixed answer.
class FakeSkin : public SkinDatabaseLink {
 public:
  // Takes its own copy of the content. The log is only borrowed and may be null, in which case
  // nothing is written.
  FakeSkin(SkinContent content, Log* log) : c_(std::move(content)), log_(log) {}

  void OpenDatabase(skin::TraceSink*) override {}
  std::string ReadDataBase(const std::string&, const std::string&, bool, int32_t, bool&) override { return "Quelbo"; }
  std::string GetPicPath() override { return c_.picPath; }
  std::string GetGrafikstring() override { return c_.grafik; }
  void GetApplication(MCTransferApplication& r) override { r = c_.application; }
  int32_t GetSceneNumber() override { return static_cast<int32_t>(c_.scenes.size()); }
  // Indexes start at 1, so scene 1 is read from position 0. An index of 0 or one past the end
  // makes at() throw instead of reading beyond the vector.
  void GetScene(MCTransferScene& r, int32_t i) override { r = c_.scenes.at(static_cast<std::size_t>(i - 1)); }
  bool GetButton(MCTransferbutton& r, int32_t i) override {
    r = c_.buttons.at(static_cast<std::size_t>(i - 1));
    return true;
  }
  int32_t GetButtonNumber() override { return static_cast<int32_t>(c_.buttons.size()); }
  void GetBitmap(MCTransferBitmap& r, int32_t i) override { r = c_.bitmaps.at(static_cast<std::size_t>(i - 1)); }
  int32_t GetBitmapNumber() override { return static_cast<int32_t>(c_.bitmaps.size()); }
  // Coordinates pass through unscaled, so the positions a test writes are the ones the engine
  // works with.
  int32_t CalcCoordinate(int32_t coordinate, int32_t) override { return coordinate; }
  void SetPersistanceMaster(MCPersistanceMaster2*) override {}
  void UnloadDatabase() override { note("database released"); }
  void LoadTexts(skin::TraceSink*, MCToolBox2*, const std::string&) override {}
  std::string GetText(const std::string& key) override {
    auto it = c_.texts.find(key);
    // A key without a text answers itself, so an untranslated text can be recognised in a result.
    return it == c_.texts.end() ? key : it->second;
  }
  void* TextMasterObject() override { return nullptr; }
  void UnloadTexts() override {}
  MCSourceMaster* SourceMaster() override { return nullptr; }
  void SetSourceInterface(skin::TraceSink*) override {}
  void SetNoLoadBreakEvents(bool on) override { noLoadBreakEvents = on; }
  void SetSourcePaths(const std::string&, const std::string&) override {}
  bool CheckBlockDatei(const std::string&) override { return false; }
  void BMPBlockbearbeitung(bool, const std::string&) override {}
  void SaveGrafikBlock() override { note("block saved"); }
  void DeLoadAll() override {
    note("pictures freed");
    // The count falls to 0 here, which lets an element tell at its own unloading whether the
    // pictures were already freed.
    loadedPictures = 0;
  }
  void UnloadSources() override {}
  int32_t LoadedSourceCount() override { return loadedPictures; }
  // There is no intro picture, even when a test starts the master with the intro allowed.
  std::optional<plat::Surface> LoadIntroPicture(const std::string&) override { return std::nullopt; }

  // Starts above zero so that the state before DeLoadAll differs from the state after it.
  int32_t loadedPictures = 3;
  bool noLoadBreakEvents = false;

 private:
  void note(const std::string& s) {
    if (log_) log_->push_back(s);
  }
  SkinContent c_;
  Log* log_;
};

// ---- elements

// What the engine asks of an element, and how the element answers.
class FakeElement : public ElementControl {
 public:
  // The skin is reached through the address of the fixture's pointer, not through a copy of it.
  // The element therefore sees whichever skin is current when it is unloaded.
  FakeElement(skin::engine::ElementClass cls, Log* log, FakeSkin* const* skin) : cls(cls), log_(log), skin_(skin) {}

  skin::engine::ElementClass cls;
  bool created = false;
  ElementCanvas* canvas = nullptr;
  // Kept from creation because UniversalObjectBefehl later needs the element's index and the list
  // it may have to leave.
  ElementCreateArgs args;
  int32_t state = 0;
  // Empty until a test sets a time; PushStartTime hands it out as it is.
  std::optional<int32_t> pushStart;
  double scrollerValue = 0;
  double jump = 0;
  double startWert = 0;
  bool wheel = false;
  bool popup = false;
  bool visibleStays = false;
  bool resizer = false;
  bool animationActive = false;
  // While true, a universal command makes the element take itself off the open list, as a list
  // that closes would. Set it to false to imitate one that stays open.
  bool closesItself = true;
  // The answer of DoFadeControl, which tells the engine whether the fade still has steps to go.
  bool fadeGoesOn = true;
  std::string listScrollerName;
  ElementControl* listScroller = nullptr;
  // The skin's picture count at the moment of UnloadAll: 3 if the element went before the pictures
  // were freed, 0 if after. It stays -1 when the element was not unloaded or no skin was known.
  int32_t picturesAtUnload = -1;

  // Copies the record into the base class fields that the engine reads for names, places and hit
  // tests. Without a record, only the created flag and the arguments are kept.
  void CreateElement(const ElementCreateArgs& a) override {
    created = true;
    args = a;
    if (!a.TB) return;
    BName = a.TB->buttonname;
    BSubTyp = a.TB->Buttonsubtyp;
    scene = a.TB->scene;
    BOrder = a.TB->Order;
    QuickTip = a.TB->QuickTip;
    BFunctionName = a.TB->FunctionName;
    BFunctionValue = a.TB->FunctionValue;
    BLeft = a.TB->left;
    BTop = a.TB->top;
    BWidth = a.TB->width;
    BHeight = a.TB->height;
    // Right and bottom are derived from position and size, and both lie just outside the element.
    // With left 20 and width 10 the right edge is 30.
    BRight = BLeft + BWidth;
    BBottom = BTop + BHeight;
    // Only the exact word "nopress", as set by ElementDef::noPress, switches presses off.
    MAUSDOWNEVENT = a.TB->Behave != "nopress";
    ActiveElement = true;
  }
  void SetLeinwand(ElementCanvas* F) override { canvas = F; }
  void UnloadAll() override { picturesAtUnload = (skin_ && *skin_) ? (*skin_)->LoadedSourceCount() : -1; }
  // The left and top edges belong to the element, the right and bottom ones do not. An element
  // from 0 to 10 is hit at 9 but not at 10, so neighbours that touch never share a point.
  bool contains(int32_t x, int32_t y) const { return x >= BLeft && x < BRight && y >= BTop && y < BBottom; }
  bool MausMoveCheck(int32_t x, int32_t y, int32_t, int32_t) override { return contains(x, y); }
  bool MausDownCheck(int32_t x, int32_t y, int32_t, int32_t, bool) override {
    // A press outside leaves no line, so a "down" line in the log proves a hit.
    if (!contains(x, y)) return false;
    note("down " + BName);
    return true;
  }
  // Accepts the release at any point and logs where it was, since a button may be let go away from
  // the element that was pressed.
  bool MausUpCheck(int32_t x, int32_t y, bool) override {
    note("up " + BName + " " + std::to_string(x) + "," + std::to_string(y));
    return true;
  }
  std::optional<int32_t> BStatus() override { return state; }
  // Both setters store the state; the first word of the log line, "silent" or "loud", tells a test
  // which way the engine chose.
  void SetElementState(int32_t s, bool, bool) override {
    state = s;
    note("silent " + BName + " " + std::to_string(s));
  }
  void SetElementStateLoud(int32_t s, bool) override {
    state = s;
    note("loud " + BName + " " + std::to_string(s));
  }
  std::optional<int32_t> PushStartTime() override { return pushStart; }
  std::optional<bool> AnimationActive() override { return animationActive; }
  bool AnimationActive(bool v) override {
    animationActive = v;
    return true;
  }
  std::optional<bool> Resizer() override { return resizer; }
  std::optional<bool> MousewheelEvents() override { return wheel; }
  std::optional<bool> PopUpScroller() override { return popup; }
  std::optional<bool> letVisible() override { return visibleStays; }
  std::optional<double> JumpStep() override { return jump; }
  std::optional<double> StartWert() override { return startWert; }
  double GetScrollerByValue() override { return scrollerValue; }
  // The start value follows the new value, so a later read of StartWert gives the value set last.
  // The two flags are not logged.
  void SetScrollerByValue(double v, bool, bool) override {
    scrollerValue = v;
    startWert = v;
    note("scroller " + BName + " " + plat::text::numberToText(v));
  }
  void PopdownScroller() override { note("popdown " + BName); }
  void StartFade() override { note("fade " + BName); }
  bool DoFadeControl(int32_t, int32_t) override { return fadeGoesOn; }
  void StartAnim() override { note("anim " + BName); }
  void DoScrollControl(int32_t x, int32_t y) override {
    note("scroll " + BName + " " + std::to_string(x) + "," + std::to_string(y));
  }
  void OrganizeResize(int32_t x, int32_t y) override {
    note("resize " + BName + " " + std::to_string(x) + "," + std::to_string(y));
  }
  void ShortcutEvent(const std::string& message, int32_t, int32_t, int32_t, int32_t) override {
    note("shortcut " + BName + " " + message);
  }
  // The log line has the command before the element name, and the values are left out.
  skin::Variant UniversalObjectBefehl(const std::string& name, const skin::VariantList&) override {
    note(name + " " + BName);
    // The list is handed over untyped, so the cast relies on the engine passing an
    // ElementIndexList. Removing the index here means the list shrinks during the engine's call,
    // and a caller that walks it must allow for that.
    if (closesItself && args.listcollection)
      static_cast<skin::ElementIndexList*>(args.listcollection)->remove(args.elementindex);
    return skin::Variant::empty();
  }
  // pending members
  std::string GetListScrollerName() override { return listScrollerName; }
  void SetListScroller(ElementControl* s) override { listScroller = s; }
  void List_SetListFocus() override { note("listfocus " + BName); }

 private:
  void note(const std::string& s) {
    if (log_) log_->push_back(s);
  }
  Log* log_;
  FakeSkin* const* skin_;
};

// ---- the communication object

struct ComCall {
  // The member's name and its arguments as text; the defaulted comparison lets a test compare
  // whole calls or lists of them.
  std::string member;
  std::vector<std::string> args;
  friend bool operator==(const ComCall&, const ComCall&) = default;
};

// Records what the engine reports to the host program, in call order and apart from the fixture's
// log.
class RecordingCom : public CommunicationObject {
 public:
  std::vector<ComCall> calls;

  void MCBefehl(const std::string& befehl, const std::string& value, const std::string& name, int32_t index,
                const std::optional<std::string>& scroll) override {
    std::vector<std::string> a{befehl, value, name, std::to_string(index)};
    // An absent scroll value adds nothing, so a call has four arguments without it and five with
    // it. An empty text would still count as the fifth.
    if (scroll) a.push_back(*scroll);
    calls.push_back({"MCBefehl", a});
  }
  skin::Variant Universalereignis(const std::string& name, const skin::VariantList& values) override {
    std::vector<std::string> a{name};
    // Texts are kept as they are and other values are written as numbers, so the text "5" and the
    // number 5 look alike here.
    for (const auto& v : values) a.push_back(v.isText() ? v.text() : plat::text::numberToText(v.number()));
    calls.push_back({"Universalereignis", a});
    return skin::Variant::empty();
  }
  void MatrixEvent(const std::string& name, int32_t index, int32_t x, int32_t y, int32_t status,
                   std::optional<int32_t> shortcuts) override {
    std::vector<std::string> a{name, std::to_string(index), std::to_string(x), std::to_string(y),
                               std::to_string(status)};
    // The shortcut state is added only if it was passed: five arguments without it, six with it.
    if (shortcuts) a.push_back(std::to_string(*shortcuts));
    calls.push_back({"MatrixEvent", a});
  }
  void KeyDownEvent(int32_t key, int32_t shift) override {
    calls.push_back({"KeyDownEvent", {std::to_string(key), std::to_string(shift)}});
  }
  void KeyUpEvent(int32_t key, int32_t shift) override {
    calls.push_back({"KeyUpEvent", {std::to_string(key), std::to_string(shift)}});
  }
  // Picks out the MCBefehl calls as copies, for tests that should not depend on the key or matrix
  // events in between.
  std::vector<ComCall> commands() const {
    std::vector<ComCall> out;
    for (const auto& c : calls)
      if (c.member == "MCBefehl") out.push_back(c);
    return out;
  }
};

// ---- building a skin

struct ElementDef {
  // Describes an element in a short chain, such as ElementDef("OK", "button").at(r).cmd("Go").
  // Each setter returns the same object. Without further words the element lies in MAIN, in the
  // last layer, ten by ten at the origin.
  ElementDef(std::string n, std::string sub, std::string sc = "MAIN", std::string ord = "")
      : name(std::move(n)), subtype(std::move(sub)), scene(std::move(sc)), order(std::move(ord)) {}
  ElementDef& at(plat::Rect r) {
    rect = r;
    return *this;
  }
  ElementDef& cmd(std::string c, std::string v = "") {
    command = std::move(c);
    value = std::move(v);
    return *this;
  }
  ElementDef& tip(std::string q) {
    quicktip = std::move(q);
    return *this;
  }
  // The element takes no presses from the scene's hit test.
  ElementDef& noPress() {
    behave = "nopress";
    return *this;
  }
  std::string name;
  std::string subtype;
  std::string scene;
  std::string order;
  plat::Rect rect{0, 0, 10, 10};
  std::string command;
  std::string value;
  std::string quicktip;
  std::string behave;
};

// Splits the rectangle into position and size, the form the scene record uses: edges 100, 50, 500,
// 350 become width 400 and height 300. The specials are added in the order given.
inline MCTransferScene sceneRecord(const std::string& name, plat::Rect r,
                                   std::vector<std::pair<std::string, std::string>> specials = {}) {
  MCTransferScene s;
  s.name = name;
  s.windowLeft = r.left;
  s.windowTop = r.top;
  s.windowWidth = r.width();
  s.windowHeight = r.height();
  for (auto& [k, v] : specials) s.AddSpecial(k, v);
  return s;
}

// Adds the element's record and its name to its scene's layer list, as the
// skin database does.
inline void addElement(SkinContent& skin, const ElementDef& e) {
  MCTransferbutton b = testsupport::elementRecord(
      {.name = e.name, .subtype = e.subtype, .function = e.command, .scene = e.scene, .place = e.rect});
  b.Order = e.order;
  b.FunctionValue = e.value;
  b.QuickTip = e.quicktip;
  b.Behave = e.behave;
  // The record is stored even when no scene of that name exists. Such an element can be created,
  // but it is on no scene's layer list. Scenes must be added before their elements, because the
  // lists are filled here and not later.
  skin.buttons.push_back(b);
  for (auto& s : skin.scenes) {
    if (!plat::text::equalsNoCase(s.name, e.scene)) continue;
    // An order word that layerOfOrder does not know gives None, and then none of the three lists
    // receives the name.
    const auto layer = skin::engine::layerOfOrder(e.order);
    if (layer == skin::engine::ElementLayer::First) s.AddFirstElement(e.name);
    if (layer == skin::engine::ElementLayer::Second) s.AddSecondElement(e.name);
    if (layer == skin::engine::ElementLayer::Last) s.AddLastElement(e.name);
  }
}

// ---- the fixture

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root.write("c/app/Quelbo_AM.ini", "Quelbo\r\n");
    for (int c = 0; c < skin::engine::kElementClassCount; ++c) {
      const auto cls = static_cast<skin::engine::ElementClass>(c);
      // The class is captured by value because each factory runs long after this loop has moved
      // on.
      classes.registerElementClass(cls, [this, cls] {
        auto e = std::make_unique<FakeElement>(cls, &log, &skinSeen);
        // A borrowed pointer: the element is owned by whoever receives the unique_ptr, so the
        // entry is valid only while that element lives.
        made.push_back(e.get());
        return e;
      });
    }
    skin.application.quicktipFont = "DejaVu Sans";
    skin.application.quicktipfontsize = 8;
    skin.application.PersistancePath = "\\settings.ini";
    // MAIN is added first and is therefore scene 1, the default scene of press and release. Scenes
    // that a test adds are numbered from 2.
    skin.scenes.push_back(sceneRecord("MAIN", plat::Rect::fromSize(0, 0, 800, 600)));
  }
  void TearDown() override {
    // A test that never called start has no master, hence the check. Unloading comes first, while
    // the skin and the elements can still log their part.
    if (master) master->UnloadAll();
    master.reset();
  }

  // Starts the master on the skin built so far.
  int32_t start(bool intro = false) {
    // The content is copied when the master asks for its skin database, not when the factory is
    // set. Everything the skin should contain must be in place before init.
    classes.skinDatabase = [this] {
      auto s = std::make_unique<FakeSkin>(skin, &log);
      skinSeen = s.get();
      return s;
    };
    master = std::make_unique<MCAppMaster2>(foundation, classes);
    // The flags are set before init so that they already hold while the master starts up.
    master->SetFlags("NoSleep");
    if (!intro) master->SetFlags("NOINTRO");
    const int32_t r = master->init("Quelbo_AM.ini", "Quelbo", "C:\\app\\", "", true, "", false, 0);
    // Connected only after init, so what happens during the start does not appear in the recorded
    // calls.
    master->SetComObject(&com);
    return r;
  }
  FakeElement* el(const std::string& name) {
    return dynamic_cast<FakeElement*>(master->element(master->GetElementIndex(name)));
  }
  int32_t idx(const std::string& name) { return master->GetElementIndex(name); }
  // Shows scene 1 on the background and points the cursor into it.
  void showMain() {
    master->ShowScene(1);
    // Messages posted by showing the scene are handled here, before the test sends its first mouse
    // event.
    plat::gui::ws().processPendingMessagesOnce();
  }
  // Time moves only through such calls, so timed behaviour can be tested without waiting.
  void advance(uint32_t ms) { plat::clock::advance(ms); }
  void press(int32_t x, int32_t y, int32_t scene = 1) { master->mausDown(1, 0, x, y, "MAIN", scene); }
  void release(int32_t x, int32_t y, int32_t scene = 1) { master->MausUp(1, 0, x, y, "MAIN", scene); }
  // Compares whole lines: "down OK" does not match "down OK2".
  bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

  testsupport::HeadlessWorld world{100000, testsupport::HeadlessWorld::Root::Empty};
  // Refers into the world above it, which must therefore be declared first.
  const testsupport::TempDir& root = world.root();
  FoundationContext foundation;
  SkinContent skin;
  Log log;
  std::vector<FakeElement*> made;
  // Set when the skin database is created and null before that. The object belongs to the receiver
  // of the factory's result.
  FakeSkin* skinSeen = nullptr;
  RecordingCom com;
  // What the master is made of; a test changes it before it starts one.
  EngineClasses classes;
  // Declared last so that it is destroyed first: the master refers to the communication object,
  // and its elements write to the log.
  std::unique_ptr<MCAppMaster2> master;
};

}  // namespace enginetest
