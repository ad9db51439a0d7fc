/*
 * Lets a test compare the exact calls the command facade passes on, written as lines such as
 * "TAG.Change_Text('direct')". The arg and call helpers fix that spelling for elements, scene
 * windows, skin and shell alike, and all of them append to the one list named calls. FacadeTest
 * builds on EngineTest, replaces its factories with recording classes, and starts the master
 * through startWith, which then clears the list. A test sets the answers in an element's public
 * fields, calls the facade and compares the list. Getters that only hand back a field mostly leave
 * no line.
 */
#pragma once
// The command facade's tests: elements that write every member call with its
// arguments into one log and answer what the test sets, scene windows on the
// window system that log what the facade asks of them, and a fixture that
// starts the application master with both.
#include <map>
#include <set>
#include <sstream>

#include "EngineFixture.h"
#include "platform/gui/Gui.h"
#include "skin/elements/TagMembers.h"

namespace facadetest {

using enginetest::ElementDef;
using enginetest::Log;

// Texts are quoted, so the text '3' and the number 3 differ in the log and an empty text shows as
// two quotes.
inline std::string arg(const std::string& s) { return "'" + s + "'"; }
// Needed because a string literal would otherwise prefer the bool overload: pointer to bool is a
// built-in conversion and beats the one to std::string. Every literal would then be logged as
// true.
inline std::string arg(const char* s) { return arg(std::string(s)); }
inline std::string arg(bool b) { return b ? "true" : "false"; }
inline std::string arg(int32_t n) { return std::to_string(n); }
inline std::string arg(double d) { return plat::text::numberToText(d); }
// Names the kind of a variant when it holds no plain value, so an omitted argument and an empty
// one can be told apart.
inline std::string arg(const skin::Variant& v) {
  if (v.isMissing()) return "missing";
  if (v.isEmpty()) return "empty";
  if (v.isText()) return arg(v.text());
  if (v.isNumber()) return arg(v.number());
  return "object";
}
// Builds one log line. An arg overload for a further standard or built-in type must stand above
// this template, since it would not be found from here otherwise.
template <class... A>
std::string call(const std::string& who, const std::string& member, const A&... args) {
  std::string out = who + "." + member + "(";
  // The fold runs from left to right and puts a comma before all arguments but the first: "DM"
  // with 3, 4 and 8 gives "DM.SetMatrixElement(3,4,8)". Without arguments only the brackets
  // remain.
  bool first = true;
  ((out += (first ? "" : ",") + arg(args), first = false), ...);
  return out + ")";
}

}  // namespace facadetest

namespace skin {
// GoogleTest finds this through the variant's own namespace, which is why it stands in skin. A
// failed comparison then prints the value in the log's spelling.
inline void PrintTo(const Variant& v, std::ostream* os) { *os << facadetest::arg(v); }
}  // namespace skin

namespace facadetest {

// An element of any kind: every member the facade may call is answered and
// logged as "NAME.Member(args)".
class FacadeElement : public ElementControl, public ListViewMembers, public TagMembers, public SamplePoolMembers {
 public:
  // The log is borrowed and must outlive the element, because every logged call writes through
  // this pointer without a check.
  explicit FacadeElement(Log* log) : log_(log) {}

  // What the element answers.
  std::optional<int32_t> status = 0;
  // A fixed answer for the test to set. SetScrollerByValue only logs and does not change it.
  double scrollerValue = 0;
  int32_t percent = 0, promille = 0;
  std::optional<bool> mouseInVisible;
  std::optional<bool> playing;
  // Empty means that the text cannot be read, which is different from an empty text.
  std::optional<std::string> teText;
  int32_t answer = 0;  // what members with a whole-number result answer
  std::string textAnswer;
  skin::Variant dialogAnswer;  // UniversalBefehlAusführenMod
  UniDialogControl* control = nullptr;
  bool closesItself = true;
  // Stays null for kinds other than COMBOBOX, and then a universal command removes nothing from a
  // list.
  skin::ElementIndexList* openLists = nullptr;
  int32_t index = 0;
  std::optional<bool> locked;
  std::optional<double> jump;
  std::optional<bool> ignoreCheck;

  void CreateElement(const ElementCreateArgs& a) override {
    // Kept because UniversalObjectBefehl must later name this element to the list of open combo
    // boxes.
    index = a.elementindex;
    if (a.TB) {
      BName = a.TB->buttonname;
      BSubTyp = a.TB->Buttonsubtyp;
      scene = a.TB->scene;
      BLeft = a.TB->left;
      BTop = a.TB->top;
      BWidth = a.TB->width;
      BHeight = a.TB->height;
      QuickTip = a.TB->QuickTip;
    }
    // The argument is cast only for the kind that is given the list of open combo boxes. For other
    // kinds it is not touched.
    if (plat::text::equalsNoCase(BSubTyp, "COMBOBOX"))
      openLists = static_cast<skin::ElementIndexList*>(a.listcollection);
  }
  // Logs the window handle of the canvas, or 0 when the canvas is taken away.
  void SetLeinwand(ElementCanvas* canvas) override { note("SetLeinwand", canvas ? canvas->hWnd() : 0); }
  void Paint() override { note("Paint"); }
  // The comma runs the logging first and then returns the answer, a form that many members below
  // share.
  std::string GetSpecialValue(const std::string& key) override { return note("GetSpecialValue", key), textAnswer; }
  std::optional<int32_t> BStatus() override { return status; }
  // The last flag is not named and not logged, so a test cannot see its value here.
  void SetElementState(int32_t s, bool force, bool) override { note("SetElementState", s, force); }
  void SetElementStateLoud(int32_t s, bool force) override { note("SetElementStateLoud", s, force); }
  void SetElementVisible(bool v) override { note("SetElementVisible", v); }
  void PushMe(bool calls) override { note("PushMe", calls); }
  void ShowPushed() override { note("ShowPushed"); }
  void ShortcutEvent(const std::string& m, int32_t b, int32_t s, int32_t x, int32_t y) override {
    note("ShortcutEvent", m, b, s, x, y);
  }
  void SetDeadTime(int32_t ms) override { note("SetDeadTime", ms); }
  void SetValue(const std::string& p, const skin::Variant& v) override { note("SetValue", p, v); }
  skin::Variant UniversalObjectBefehl(const std::string& name, const skin::VariantList& values) override {
    // Built by hand because the number of values is known only at run time, while note takes a
    // fixed argument list. Two values give a name followed by two more arguments.
    std::string line = BName + ".UniversalObjectBefehl(" + arg(name);
    for (const auto& v : values) line += "," + arg(v);
    log_->push_back(line + ")");
    // Taking itself off the list during the call imitates a combo box that closes, so the facade's
    // loop over open lists sees the list change under it.
    if (closesItself && openLists) openLists->remove(index);
    return skin::Variant::empty();
  }
  void SetText(const std::string& t, const std::string& c, const std::string& s) override { note("SetText", t, c, s); }
  void SetBPMZahl(double bpm) override { note("SetBPMZahl", bpm); }
  void ActivateDragDrop(bool on) override { note("ActivateDragDrop", on); }
  void SetScrollerByPromille(int32_t v, bool silent, bool force) override {
    note("SetScrollerByPromille", v, silent, force);
  }
  int32_t GetScrollerByPromille() override { return promille; }
  void SetScrollerByPercent(int32_t v, bool silent, bool force) override {
    note("SetScrollerByPercent", v, silent, force);
  }
  int32_t GetScrollerByPercent() override { return percent; }
  void SetScrollerByValue(double v, bool silent, bool force) override { note("SetScrollerByValue", v, silent, force); }
  double GetScrollerByValue() override { return scrollerValue; }
  void PopScroller(int32_t x, int32_t y) override { note("PopScroller", x, y); }
  void PopdownScroller() override { note("PopdownScroller"); }
  void ShowPopUpScrollerAtPos(int32_t l, int32_t t, bool stay, bool cursor) override {
    note("ShowPopUpScrollerAtPos", l, t, stay, cursor);
  }
  bool HidePopUpScroller() override { return note("HidePopUpScroller"), true; }
  void SetPopUpPosition(int32_t l, int32_t t) override { note("SetPopUpPosition", l, t); }
  // Four different fixed numbers, so swapped output arguments show up. This call leaves no line in
  // the log.
  void GetPopUpPosition(int32_t& l, int32_t& t, int32_t& w, int32_t& h) override { l = 1, t = 2, w = 3, h = 4; }
  void PopUpContextmenu(int32_t menu) override { note("PopUpContextmenu", menu); }
  int32_t Load_Picture(const std::string& p) override { return note("Load_Picture", p), 0; }
  int32_t ImageSetBGColor(const std::string& c) override { return note("ImageSetBGColor", c), 0; }
  int32_t StartMe(int32_t t) override { return note("StartMe", t), answer; }
  int32_t StopMe() override { return note("StopMe"), 0; }
  void ResetMe() override { note("ResetMe"); }
  void PlayMeExtern(double t, double w) override { note("PlayMeExtern", t, w); }
  // The getter and setter pairs here work on a field without logging. A test checks the field
  // itself, and a value still empty shows that nothing was set.
  std::optional<bool> buttonlocked() override { return locked; }
  bool buttonlocked(bool v) override { return locked = v, true; }
  std::optional<bool> ignoreFindWindowCheck() override { return ignoreCheck; }
  bool ignoreFindWindowCheck(bool v) override { return ignoreCheck = v, true; }
  std::optional<bool> MouseInVisible() override { return mouseInVisible; }
  std::optional<double> JumpStep() override { return jump; }
  bool JumpStep(double v) override { return jump = v, true; }

  // ---- pending members
  void StartPlaying(double speed) override { note("StartPlaying", speed); }
  void StopPlaying() override { note("StopPlaying"); }
  void SetSpeed(int32_t speed) override { note("SetSpeed", speed); }
  std::optional<bool> Playing() override { return playing; }
  int32_t GetSelectedIndex() override { return answer; }
  int32_t GetElementsVisible() override { return answer; }
  int32_t SetSelectedElement(int32_t e, bool report) override { return note("SetSelectedElement", e, report), 0; }
  int32_t SetSelectedElementSilent(int32_t e) override { return note("SetSelectedElementSilent", e), 0; }
  int32_t SetTopElementUp(int32_t step) override { return note("SetTopElementUp", step), 0; }
  int32_t SetTopElementDown(int32_t step) override { return note("SetTopElementDown", step), 0; }
  int32_t SetTopElement(const skin::Variant& e) override { return note("SetTopElement", e), 0; }
  std::string GetElement(int32_t e) override { return note("GetElement", e), textAnswer; }
  int32_t AddToList(const std::string& t) override { return note("AddToList", t), answer; }
  int32_t RemoveFromList(int32_t e) override { return note("RemoveFromList", e), answer; }
  using ListViewMembers::GetItemText;
  // Overriding one GetItemText hides the base class's other overloads of that name, so the using
  // declaration above keeps them callable.
  std::string GetItemText(int32_t e) override { return note("GetItemText", e), textAnswer; }
  int32_t FillListByScanDir(const std::string& p, bool cut, const std::string& f) override {
    return note("FillListByScanDir", p, cut, f), answer;
  }
  void SetSelectedText(int32_t s, int32_t e, bool repaint) override { note("SetSelectedText", s, e, repaint); }
  std::optional<std::string> GetTEText() override { return teText; }
  void Change_Text(const std::string& t) override { note("Change_Text", t); }
  // A surface has no spelling in the log, so only its presence is written: true when the facade
  // found something to paint on.
  void Tag_TagBlt(plat::Surface* dc, const std::string& p, int32_t l, int32_t t, int32_t w, int32_t h) override {
    note("Tag_TagBlt", dc != nullptr, p, l, t, w, h);
  }
  int32_t ListViewInsertColumn(const std::string& title, int32_t width, int32_t font, const std::string& pic,
                               int32_t ph, int32_t pw, int32_t b, int32_t g, int32_t r) override {
    return note("ListViewInsertColumn", title, width, font, pic, ph, pw, b, g, r), answer;
  }
  void GetTTValuesByPromille(int32_t& x, int32_t& y, int32_t knob) override {
    // Only the knob goes into the log. The results are always 250 and 750, two different numbers
    // that reveal a swap of x and y.
    note("GetTTValuesByPromille", knob);
    x = 250, y = 750;
  }
  void SetTTValues(double x, double y, int32_t knob) override { note("SetTTValues", x, y, knob); }
  bool LiveScratchStart(int32_t l, int32_t r, int32_t t, int32_t b) override {
    return note("LiveScratchStart", l, r, t, b), true;
  }
  void LoadSample(const std::string& p, MCSourceMaster*&) override { note("LoadSample", p); }
  // Both overloads log the same line, so the log does not tell which one was used; only this one
  // returns a result.
  int32_t LoadSample(const std::string& p) override { return note("LoadSample", p), answer; }
  void SetEQValues(const std::string& v) override { note("SetEQValues", v); }
  std::string GetEQBandValue(int32_t band) override { return note("GetEQBandValue", band), textAnswer; }
  int32_t CallContextmenu(int32_t menu) override { return note("CallContextmenu", menu), answer; }
  const plat::Surface* GetMemDC(const std::string& n) override {
    // Static, so the pointer handed out stays valid after the call and after the element is gone.
    static const plat::Surface picture(1, 1);
    // The whole-number answer doubles as a switch: 0 means there is no such picture, anything else
    // hands out the shared one.
    return note("GetMemDC", n), answer != 0 ? &picture : nullptr;
  }
  int32_t SetMatrixElement(int32_t x, int32_t y, int32_t s) override { return note("SetMatrixElement", x, y, s), 0; }
  int32_t GetMemDCHeight(const std::string& n) override { return note("GetMemDCHeight", n), answer; }
  void ShowUniDialogSave() override { note("ShowUniDialogSave"); }
  void KillDialogByCancel() override { note("KillDialogByCancel"); }
  void KillDialogByOK() override { note("KillDialogByOK"); }
  void DialogSelectAll() override { note("DialogSelectAll"); }
  void ResetAddstrings() override { note("ResetAddstrings"); }
  void AddAddString(const skin::Variant& id, const skin::Variant& t) override { note("AddAddString", id, t); }
  skin::Variant UniversalBefehlAusführenMod(const std::string& w, const std::string& p1, const std::string& p2,
                                            const std::string& p3, const std::string& p4) override {
    note("UniversalBefehlAusführenMod", w, p1, p2, p3, p4);
    return dialogAnswer;
  }
  UniDialogControl* dialog() override { return control; }

  template <class... A>
  void note(const std::string& member, const A&... args) {
    // The name is read at the time of the call, so a call made before CreateElement does not yet
    // carry the record's name.
    log_->push_back(call(BName, member, args...));
  }

 private:
  Log* log_;
};

// A scene window on the window system that logs what the facade asks of it
// as "SCENE.Member(args)".
class RecordingSceneWindow : public SceneWindow {
 public:
  // A real window of the headless window system stands behind the object, so placing, showing and
  // painting have true effects while the other members are only logged.
  explicit RecordingSceneWindow(Log* log) : log_(log) { hwnd_ = plat::gui::ws().createWindow(0, {}, 0, ""); }
  ~RecordingSceneWindow() override {
    // The window system may have stopped, or the window may have been destroyed, before this
    // object goes. Both are checked so that a dead handle is not destroyed again.
    if (plat::gui::running() && plat::gui::ws().isWindow(hwnd_)) plat::gui::ws().destroyWindow(hwnd_);
  }
  int32_t hWnd() const override { return static_cast<int32_t>(hwnd_); }
  plat::Surface* hDC() override { return plat::gui::ws().surface(hwnd_); }
  void invalidate(const plat::Rect& r) override { plat::gui::ws().invalidate(hwnd_, r); }
  void UpdateWindow() override { note("UpdateWindow"); }
  void Place(int32_t l, int32_t t, int32_t w, int32_t h, bool) override {
    // Placement really moves the window but leaves no log line, and it does not activate the
    // window. Tests read the result from the window system.
    plat::gui::ws().setWindowPos(hwnd_, plat::gui::HwndTop, l, t, w, h, plat::gui::swp::NoActivate);
  }
  // Size and position are read live and multiplied by 15, so a window 400 wide answers 6000. The
  // GetMy members below are not multiplied.
  int32_t Width() override { return plat::gui::ws().placement(hwnd_).width() * 15; }
  int32_t Height() override { return plat::gui::ws().placement(hwnd_).height() * 15; }
  int32_t Left() override { return plat::gui::ws().placement(hwnd_).left * 15; }
  int32_t Top() override { return plat::gui::ws().placement(hwnd_).top * 15; }
  void Visible(bool v) override { plat::gui::ws().show(hwnd_, v); }
  bool Visible() override { return plat::gui::ws().isVisible(hwnd_); }
  // Stores the window's edges for the four GetMy members. After a move they keep answering the old
  // edges until this is called again.
  void UpdateRect() override { rect_ = plat::gui::ws().windowRect(hwnd_); }
  int32_t GetMyLeft() override { return rect_.left; }
  int32_t GetMyTop() override { return rect_.top; }
  int32_t GetMyRight() override { return rect_.right; }
  int32_t GetMyBottom() override { return rect_.bottom; }
  void WindowState(int32_t s) override { note("WindowState", s); }
  void Refresh() override { note("Refresh"); }
  void ActivateEvents() override { note("ActivateEvents"); }
  void DeActivateEvents() override { note("DeActivateEvents"); }
  void ActivateDragEvents() override { note("ActivateDragEvents"); }
  void DeActivateDragEvents() override { note("DeActivateDragEvents"); }
  void ActivateUniversalEvents() override { note("ActivateUniversalEvents"); }
  void DeActivateUniversalEvents() override { note("DeActivateUniversalEvents"); }
  void LoadPictureBoxes() override { note("LoadPictureBoxes"); }
  void UnloadPictureBoxes() override { note("UnloadPictureBoxes"); }
  void StartFrame(int32_t x, int32_t y, int32_t ll, int32_t lr, int32_t lt, int32_t lb, int32_t cw,
                  int32_t ch) override {
    note("StartFrame", x, y, ll, lr, lt, lb, cw, ch);
  }
  void HideFrame(int32_t& l, int32_t& t, int32_t& r, int32_t& b) override {
    note("HideFrame");
    // Four different numbers stand for the frame the user drew, so a test can follow each edge
    // through the facade.
    l = 5, t = 6, r = 70, b = 80;
  }
  int32_t CreateShapeBox(ElementControl* e) override {
    // A null element is logged as an empty name instead of being read.
    note("CreateShapeBox", e ? e->BName : std::string());
    return 7;
  }

 private:
  template <class... A>
  void note(const std::string& member, const A&... args) {
    // Lines begin with the scene's name, so an element and a scene with the same name could not be
    // told apart by callsOf.
    log_->push_back(call(mvarSceneName, member, args...));
  }
  plat::gui::Hwnd hwnd_ = 0;
  plat::Rect rect_;
  Log* log_;
};

// The small skin, with the two diagnostic lists logged.
class RecordingSkin : public enginetest::FakeSkin {
 public:
  // The base class gets no log, so its own lines about freed pictures and the released database
  // stay out of the list of facade calls. This class keeps a separate pointer for the two calls it
  // records.
  RecordingSkin(enginetest::SkinContent content, Log* log) : FakeSkin(std::move(content), nullptr), log_(log) {}
  void WriteKonstListe(const std::string& path) override { log_->push_back(call("skin", "WriteKonstListe", path)); }
  void PrintBmpListe(const std::string& path) override { log_->push_back(call("skin", "PrintBmpListe", path)); }

 private:
  Log* log_;
};

class FacadeTest : public enginetest::EngineTest {
 protected:
  // Starts the master on the skin built so far; what it hands the desktop
  // to open is logged as "shell.open(file,folder)".
  int32_t start() {
    // This factory does not set skinSeen, which therefore stays null in these tests.
    classes.skinDatabase = [this] { return std::make_unique<RecordingSkin>(skin, &calls); };
    master = std::make_unique<MCAppMaster2>(foundation, classes);
    master->SetFlags("NoSleep");
    master->SetFlags("NOINTRO");
    const int32_t r = master->init("Quelbo_AM.ini", "Quelbo", "C:\\app\\", "", true, "", false, 0);
    master->SetComObject(&com);
    // With this handler set, a request to open a file ends up in the log and no program is
    // started. Only the file and the folder are written.
    master->ShellExecute = [this](const MCAppMaster2::ShellRequest& r) {
      calls.push_back(call("shell", "open", r.file, r.folder));
    };
    return r;
  }
  void SetUp() override {
    // Must run first: it registers the plain elements for every class, and the loop below then
    // puts the recording ones in their place. It also adds MAIN as scene 1.
    EngineTest::SetUp();
    for (int c = 0; c < skin::engine::kElementClassCount; ++c)
      classes.registerElementClass(static_cast<skin::engine::ElementClass>(c),
                                   [this] { return std::make_unique<FacadeElement>(&calls); });
    classes.sceneWindow = [this] { return std::make_unique<RecordingSceneWindow>(&calls); };
  }
  // A scene record of that size at that place, with specials.
  void addScene(const std::string& name, plat::Rect r, std::vector<std::pair<std::string, std::string>> specials = {}) {
    skin.scenes.push_back(enginetest::sceneRecord(name, r, std::move(specials)));
  }
  void add(const ElementDef& e) { enginetest::addElement(skin, e); }
  // Adds the elements, starts the master and forgets the calls of the start.
  void startWith(const std::vector<ElementDef>& elements) {
    for (const auto& e : elements) add(e);
    // A failed start ends only this function, as fatal checks do in GoogleTest, so the calls are
    // then not cleared.
    ASSERT_NE(start(), -1);
    calls.clear();
  }
  // Use it after startWith, since it looks the element up in the running master.
  FacadeElement* fe(const std::string& name) {
    return dynamic_cast<FacadeElement*>(master->element(master->GetElementIndex(name)));
  }
  // The calls logged by one element or scene since the last clear.
  std::vector<std::string> callsOf(const std::string& who) const {
    std::vector<std::string> out;
    // The dot belongs to the compared prefix, so asking for "TAG" does not also return lines of an
    // element called "TAG2". The order of the calls is kept.
    for (const auto& c : calls)
      if (c.rfind(who + ".", 0) == 0) out.push_back(c);
    return out;
  }
  bool called(const std::string& line) const { return std::find(calls.begin(), calls.end(), line) != calls.end(); }
  // The scene must exist and have its window, because the result is read without a check.
  plat::gui::Hwnd hwndOf(int32_t scene) const {
    return static_cast<plat::gui::Hwnd>(master->sceneWindow(scene)->hWnd());
  }

  // Members of this class are destroyed before those of EngineTest, the master among them.
  // TearDown has to release the master first, because its elements, windows and skin hold pointers
  // to this list.
  Log calls;
};

}  // namespace facadetest
