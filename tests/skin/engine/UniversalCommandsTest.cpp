// The sixty universal commands: each word in some spelling with its values,
// its answer and what it did, values left out against empty values, and the
// file-dialog sub-commands.
#include <functional>

#include "FacadeFixture.h"

using namespace facadetest;
using skin::Variant;
using skin::VariantList;

namespace {

// A default Variant stands for a value left out, Variant::empty() for one that was given but is
// empty. The commands tell them apart: an empty value counts as present and converts to 0, so
// UB_Minimize with kEmpty minimizes, while without a value it does nothing.
const Variant kMissing;
const Variant kEmpty = Variant::empty();

// Builds a skin with the kinds of element the commands address, starts the engine on it and runs
// single commands. Scenes are addressed by number: MAIN is 1, S2 is 2 and S3 is 3, so 4 or 99 in a
// test means a scene that does not exist. Elements are addressed by index, which i() looks up by
// name.
class UniversalCommandsTest : public FacadeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    // A relative path: UB_ShowHelp is expected to open it below C:\app, with its folder as the
    // second argument. The UB_WWWViaURL row expects that same folder beside the address.
    skin.application.Helppath = "Help\\quelbo.chm";
    addScene("S2", plat::Rect::fromSize(100, 100, 300, 200));
    addScene("S3", plat::Rect::fromSize(0, 0, 300, 200));
    add(ElementDef("BTN", "BUTTON"));
    // SCR and KNOB are the only elements put into S3, so the drag events of scene 3 reach exactly
    // these two. KNOB is expected first, although SCR is added first.
    add(ElementDef("SCR", "scroller", "S3", "FIRST"));
    add(ElementDef("KNOB", "TURNER", "S3", "LAST"));
    add(ElementDef("FX_EQUALIZER", "EQUALIZER", "S2"));
    add(ElementDef("DM", "DRUMMATRIX", "S2"));
    add(ElementDef("TT", "TURNTABLE", "S2"));
    add(ElementDef("SP", "SAMPLEPOOL", "S2"));
    add(ElementDef("WG", "WAVEGRAPH", "S2"));
    add(ElementDef("UD", "qb_unidialog", "S2"));
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no command runs on an
    // engine that did not start.
    ASSERT_NE(start(), -1);
    master->SetScene(1, 2);
  }
  Variant run(const std::string& word, const VariantList& values) {
    // Cleared before the command, so the comparison sees only what this one command caused and
    // nothing left over from preparing its values.
    calls.clear();
    return master->UniversalBefehl(word, values);
  }
  Variant i(const std::string& name) { return Variant(idx(name)); }
  plat::gui::Hwnd background() { return master->Hintergrund->hWnd(); }
};

// One row of the table. The rows run in order on one engine and build on each other: a window
// placed by one row is the starting point of the next, and an answer set on an element stays set.
// Moving or removing a row can therefore break a later one.
struct Case {
  std::string word;
  // A function and not a plain list, because some rows also prepare state just before their
  // command, such as the answer an element is to give.
  std::function<VariantList(UniversalCommandsTest&)> values;
  Variant result;
  std::vector<std::string> calls;  // exactly what elements, scene windows, skin and shell were asked
  // Runs after the comparisons. Besides checking the effect, some rows use it to undo their change
  // or to set a switch for the row that follows.
  std::function<void(UniversalCommandsTest&, const std::string&)> check;
};

TEST_F(UniversalCommandsTest, EveryWordInAnyCaseWithItsValuesAnswerAndEffect) {
  auto& ws = plat::gui::ws();
  using T = UniversalCommandsTest;
  auto none = [](T&) { return VariantList{}; };
  // For rows whose answer and recorded calls are all that is checked.
  auto nothing = [](T&, const std::string&) {};
  // An answer of 1 does not prove that something was done: UB_Minimize without its value also
  // answers 1. A 0 comes back for a word that is no command, and from UB_GetMemDC for an element
  // that does not exist.
  const Variant one(int32_t{1});
  auto cursorIs = [&](plat::gui::CursorShape shape) {
    // shape is captured by value, since the parameter is gone by the time the returned check runs.
    return [&ws, shape](T&, const std::string& n) { EXPECT_EQ(ws.cursorShape(), shape) << n; };
  };
  // Ten values joined by "$%$". The UB_SetEQValues row appends one more separator and the
  // element's name in lower case; the element must receive the ten values without that name, and
  // be found in spite of the case.
  const std::string eq = "1000$%$1000$%$1000$%$1000$%$1000$%$750$%$500$%$250$%$0$%$0";
  const std::vector<Case> cases{
      // cursor, windows and scene geometry
      {"UB_MausUhr", none, one, {}, cursorIs(plat::gui::CursorShape::Hourglass)},
      {"ub_mauszeiger", none, one, {}, cursorIs(plat::gui::CursorShape::Arrow)},
      {"UB_NULLMAUS", none, one, {}, cursorIs(plat::gui::CursorShape::Hidden)},
      {"UB_MausHand", none, one, {}, cursorIs(plat::gui::CursorShape::Hand)},
      {"UB_AnimatedCursorOn", [](T&) { return VariantList{"busy.ani"}; }, one, {}, nothing},
      {"UB_AnimatedCursorOff", none, one, {}, nothing},
      {"UB_UpDateWindow", [](T&) { return VariantList{2}; }, one, {"S2.UpdateWindow()"}, nothing},
      {"UB_UpdateWindow", none, one, {}, nothing},
      {"UB_SetFocus",
       [](T&) { return VariantList{2}; },
       one,
       {},
       [&](T&, auto& n) { EXPECT_EQ(ws.focus(), hwndOf(2)) << n; }},
      {"UB_Setfocus", none, one, {}, [&](T&, auto& n) { EXPECT_EQ(ws.focus(), background()) << n; }},
      {"UB_SETFOCUS", [](T&) { return VariantList{2}; }, one, {}, nothing},
      {"ub_setfocus",
       [](T&) { return VariantList{kEmpty}; },
       one,
       {},  // empty is 0: the background
       [&](T&, auto& n) { EXPECT_EQ(ws.focus(), background()) << n; }},
      {"UB_SetAppInvisible", none, one, {}, [&](T&, auto& n) { EXPECT_FALSE(ws.isVisible(background())) << n; }},
      {"UB_SetAppVisibe", none, one, {}, [&](T&, auto& n) { EXPECT_TRUE(ws.isVisible(background())) << n; }},
      {"UB_Minimize",
       none,
       one,
       {},  // its value is required
       [&](T&, auto& n) { EXPECT_EQ(master->Hintergrund->WindowState(), 0) << n; }},
      {"UB_Minimize",
       [](T&) { return VariantList{0}; },
       one,
       {},
       [&](T&, auto& n) {
         EXPECT_EQ(master->Hintergrund->WindowState(), 1) << n;
         // Put back to 0 so that the rows below start from a window that is not minimized.
         master->Hintergrund->WindowState(0);
       }},
      {"UB_Maximize",
       [](T&) { return VariantList{2}; },
       one,
       {},  // full-screen: only the background
       [&](T&, auto& n) {
         EXPECT_EQ(master->Hintergrund->WindowState(), 2) << n;
         // Sends the next row down the other path with the same values: with OnBlack off, S2
         // itself gets the window state and loads its picture boxes. That row's check switches
         // OnBlack on again.
         master->OnBlack = false;
       }},
      {"UB_Maximize",
       [](T&) { return VariantList{2}; },
       one,
       {"S2.WindowState(2)", "S2.LoadPictureBoxes()"},
       [&](T&, auto&) { master->OnBlack = true; }},
      {"UB_SetWindow",
       [](T&) {
         // Scene, left, top, width and height.
         return VariantList{2, 10, 20, 300, 250};
       },
       one,
       {},
       [&](T&, auto& n) { EXPECT_EQ(ws.placement(hwndOf(2)), plat::Rect::fromSize(10, 20, 300, 250)) << n; }},
      {"UB_SetWindow",
       [](T&) {
         return VariantList{2, 1, 2, 3};
       },
       one,
       {},  // height left out: not moved
       [&](T&, auto& n) { EXPECT_EQ(ws.placement(hwndOf(2)), plat::Rect::fromSize(10, 20, 300, 250)) << n; }},
      {"UB_SetWindowPos",
       [](T&) {
         // The place may come as text: "6" becomes 6. The size 300 by 250 from the UB_SetWindow
         // row must survive.
         return VariantList{2, 5, "6"};
       },
       one,
       {},
       [&](T&, auto& n) { EXPECT_EQ(ws.placement(hwndOf(2)), plat::Rect::fromSize(5, 6, 300, 250)) << n; }},
      {"ub_setwindowsize",
       [](T&) {
         // The opposite case: only the size changes, and the place 5,6 from the row above is kept.
         return VariantList{2, 50, 60};
       },
       one,
       {},
       [&](T&, auto& n) { EXPECT_EQ(ws.placement(hwndOf(2)), plat::Rect::fromSize(5, 6, 50, 60)) << n; }},
      // Past the scenes: nothing moves, the shown scenes' rectangles are measured again.
      {"UB_SETWINDOWSIZE",
       [&](T&) {
         // Moves the window directly through the window system, so the scene window's own record
         // of its place is out of date when the command runs.
         ws.setWindowPos(hwndOf(2), plat::gui::HwndTop, 7, 8, 50, 60, 0);
         return VariantList{99, 70, 80};
       },
       one,
       {},
       [&](T&, auto& n) {
         // Holds only if the command measured again: the recorded left edge has to match the real
         // window, although scene 99 does not exist and nothing was moved or resized.
         EXPECT_EQ(master->sceneWindow(2)->GetMyLeft(), ws.windowRect(hwndOf(2)).left) << n;
         EXPECT_EQ(ws.placement(hwndOf(2)), plat::Rect::fromSize(7, 8, 50, 60)) << n;
       }},
      {"UB_UniDialog_SetParent", [](T&) { return VariantList{kMissing}; }, one, {}, nothing},
      // surface switches
      {"UB_QuicktipsOff", none, one, {}, [&](T&, auto& n) { EXPECT_TRUE(master->QuicktipsOff) << n; }},
      {"UB_QuickTipsOn",
       none,
       one,
       {},
       [&](T&, auto& n) {
         EXPECT_FALSE(master->QuicktipsOff) << n;
         // Switching quicktips on also lifts the separate block, not just the off switch.
         EXPECT_FALSE(master->QuicktipBlock) << n;
       }},
      {"UB_LockSurface", none, one, {}, [&](T&, auto& n) { EXPECT_TRUE(master->SurfaceLocked && master->Busy) << n; }},
      {"UB_UnlockSurface",
       none,
       one,
       {},
       [&](T&, auto& n) { EXPECT_FALSE(master->SurfaceLocked || master->Busy) << n; }},
      {"UB_AnimationOff", none, one, {}, [&](T&, auto& n) { EXPECT_TRUE(master->AnimationsOff) << n; }},
      {"UB_AnimationOn", none, one, {}, [&](T&, auto& n) { EXPECT_FALSE(master->AnimationsOff) << n; }},
      {"UB_LockMousePos",
       [](T&) {
         return VariantList{400, 300, 50};
       },
       one,
       {},  // all four are required
       [&](T&, auto& n) { EXPECT_FALSE(master->MouseLock) << n; }},
      {"UB_LockMousePos",
       [](T&) {
         // Numbers arrive in three forms, as integer, text and fraction, and all are converted to
         // whole pixels.
         return VariantList{400, "300", 50, 49.5};
       },
       one,
       {},
       [&](T&, auto& n) {
         EXPECT_TRUE(master->MouseLock) << n;
         EXPECT_EQ(master->MouseLockY, 300) << n;
         EXPECT_EQ(master->MouseLockYRange, 50) << n;  // 49.5 goes to the even neighbour
         // Cleared by hand, so the rows after this one do not run under a mouse lock.
         master->MouseLock = false;
       }},
      {"UB_MausPosLockOff", none, one, {}, nothing},
      // event routing
      {"UB_SendMausEventsToCom",
       none,
       one,
       {"MAIN.ActivateEvents()", "S2.ActivateEvents()", "S3.ActivateEvents()"},
       nothing},
      {"UB_SendMausEventsToCom", [](T&) { return VariantList{0}; }, one, {}, nothing},
      {"UB_SendNoMausEventsToCom", [](T&) { return VariantList{3}; }, one, {"S3.DeActivateEvents()"}, nothing},
      {"UB_SendDragEventsToCom", [](T&) { return VariantList{0}; }, one, {}, nothing},
      {"UB_SendDragEventsToCom",
       [](T&) { return VariantList{3}; },
       one,
       {"S3.ActivateDragEvents()", "KNOB.ActivateDragDrop(true)", "SCR.ActivateDragDrop(true)"},
       nothing},
      {"UB_SendNoDragEventsToCom", [](T&) { return VariantList{4}; }, one, {}, nothing},
      {"UB_SendUniversalEventsToCom",
       none,
       one,
       {"MAIN.ActivateUniversalEvents()", "S2.ActivateUniversalEvents()", "S3.ActivateUniversalEvents()"},
       nothing},
      {"UB_SendNoUniversalEventsToCom",
       [](T&) { return VariantList{1}; },
       one,
       {"MAIN.DeActivateUniversalEvents()"},
       nothing},
      // element actions
      {"UB_CallContextmenu",
       [&](T&) {
         return VariantList{i("SP"), 2};
       },
       one,
       {"SP.CallContextmenu(2)"},
       nothing},
      {"UB_SetJumpStep",
       [&](T&) {
         // The step stays a fraction; it is not rounded as the mouse lock's values are.
         return VariantList{i("SCR"), 2.5};
       },
       one,
       {},
       [&](T&, auto& n) { EXPECT_EQ(fe("SCR")->jump, 2.5) << n; }},
      {"UB_LoadSample",
       [&](T&) {
         return VariantList{i("WG"), "C:\\a.wav"};
       },
       one,
       {"WG.LoadSample('C:\\a.wav')"},
       nothing},
      {"UB_SetEQValues",
       [&](T&) { return VariantList{eq + "$%$fx_equalizer"}; },
       one,
       {"FX_EQUALIZER.SetEQValues('" + eq + "')"},
       nothing},
      {"UB_SetEQValues", [](T&) { return VariantList{"1000,1000"}; }, one, {}, nothing},
      {"UB_GetMemDC",
       [&](T&) {
         // The element is told to answer 77, yet the command is expected to answer 1. The answer
         // stays set, and the UB_GetMemDCHeight row further down relies on it.
         fe("SP")->answer = 77;
         return VariantList{i("SP"), "passive"};
       },
       Variant(1),
       {"SP.GetMemDC('passive')"},
       nothing},
      {"UB_GetMemDC",
       [](T&) {
         // No element has index 999, so nothing is called and the answer is 0, unlike the row with
         // the name left out, which answers 1.
         return VariantList{999, "passive"};
       },
       Variant(0),
       {},
       nothing},
      {"UB_GetMemDC", [&](T&) { return VariantList{i("SP")}; }, one, {}, nothing},  // name left out
      {"UB_GetMemDCHeight",
       [&](T&) {
         // Here the element's own answer comes through: the 77 set two rows earlier.
         return VariantList{i("SP"), "passive"};
       },
       Variant(77),
       {"SP.GetMemDCHeight('passive')"},
       nothing},
      {"UB_LockButton",
       [&](T&) { return VariantList{i("BTN")}; },
       one,
       {},
       [&](T&, auto& n) { EXPECT_EQ(fe("BTN")->locked, true) << n; }},
      {"UB_UnlockButton",
       [&](T&) { return VariantList{i("BTN")}; },
       one,
       {},
       [&](T&, auto& n) { EXPECT_EQ(fe("BTN")->locked, false) << n; }},
      {"UB_FadeButtonOut",
       [&](T&) {
         return VariantList{i("BTN"), ""};
       },
       one,
       {},
       nothing},
      {"UB_StartTurntable",
       [&](T&) { return VariantList{i("TT")}; },
       one,
       {"TT.StartPlaying(0)"},
       [&](T&, auto& n) { EXPECT_EQ(master->TurntableList.items(), std::vector<int32_t>{idx("TT")}) << n; }},
      {"UB_StartTurntable",
       [&](T&) {
         // The turntable is already in the list from the row above. A second start passes the new
         // value on but must not add a second entry; with the value left out, as above, 0 is
         // passed.
         return VariantList{i("TT"), 45000};
       },
       one,
       {"TT.StartPlaying(45000)"},
       [&](T&, auto& n) { EXPECT_EQ(master->TurntableList.size(), 1u) << n; }},
      {"UB_SetTurntableSpeed",
       [&](T&) {
         return VariantList{i("TT"), 33000};
       },
       one,
       {"TT.SetSpeed(33000)"},
       nothing},
      {"UB_StopTurntable",
       [&](T&) { return VariantList{i("TT")}; },
       one,
       {"TT.StopPlaying()"},
       [&](T&, auto& n) { EXPECT_EQ(master->TurntableList.size(), 1u) << n; }},  // the tick takes it out
      {"UB_StartDrumMatrix",
       [&](T&) {
         // UB_StartDrumMatrix answers 1 whatever the element says. The 9 is for
         // UB_StartDrumTaktleiste below, which hands the element's answer back.
         fe("DM")->answer = 9;
         return VariantList{i("DM")};
       },
       one,
       {"DM.StartMe(0)"},
       nothing},
      {"UB_StartDrumMatrix",
       [&](T&) {
         // Started for the second time, but the playing list must still hold the element once.
         return VariantList{i("DM"), 250};
       },
       one,
       {"DM.StartMe(250)"},
       [&](T&, auto& n) { EXPECT_EQ(master->PlayingList.items(), std::vector<int32_t>{idx("DM")}) << n; }},
      {"UB_StartDrumTaktleiste",
       [&](T&) {
         // Reaches the same StartMe as UB_StartDrumMatrix; the difference is the answer, here the
         // element's 9.
         return VariantList{i("DM"), 500};
       },
       Variant(9),
       {"DM.StartMe(500)"},
       nothing},
      {"UB_StopDrumTaktleiste",
       [&](T&) { return VariantList{i("DM")}; },
       one,
       {"DM.StopMe()"},
       [&](T&, auto& n) { EXPECT_TRUE(master->PlayingList.empty()) << n; }},
      {"UB_StopDrumMatrix", [&](T&) { return VariantList{i("DM")}; }, one, {"DM.StopMe()"}, nothing},
      {"UB_ResetDrumMatrix", [&](T&) { return VariantList{i("DM")}; }, one, {"DM.StopMe()", "DM.ResetMe()"}, nothing},
      // the universal file dialog
      {"UB_ShowDialog", [&](T&) { return VariantList{i("UD")}; }, one, {"UD.ShowUniDialogSave()"}, nothing},
      {"UB_UniDialog_Gethwnd", [&](T&) { return VariantList{i("UD")}; }, Variant(0), {}, nothing},
      {"UB_CancelDialog", [&](T&) { return VariantList{i("UD")}; }, one, {"UD.KillDialogByCancel()"}, nothing},
      {"UB_DialogOK", [&](T&) { return VariantList{i("UD")}; }, one, {"UD.KillDialogByOK()"}, nothing},
      {"UB_DialogSelectAll", [&](T&) { return VariantList{i("UD")}; }, one, {"UD.DialogSelectAll()"}, nothing},
      {"UB_UNIDialogbefehl",
       [&](T&) {
         // The sub-command is recognised in lower case too, like the command words themselves.
         return VariantList{i("UD"), "resetaddstring"};
       },
       one,
       {"UD.ResetAddstrings()"},
       nothing},
      // files, help, diagnostics
      {"UB_ShowHelp", none, one, {"shell.open('C:\\app\\Help\\quelbo.chm','C:\\app\\Help')"}, nothing},
      {"UB_WWWViaFile",
       [](T&) { return VariantList{"Html\\index.htm"}; },
       one,
       {"shell.open('C:\\app\\Html\\index.htm','C:\\app\\Html')"},
       nothing},
      // The address itself, not the application folder joined with it.
      {"UB_WWWViaURL",
       [](T&) { return VariantList{"http://www.example.org/"}; },
       one,
       {"shell.open('http://www.example.org/','C:\\app\\Help')"},
       nothing},
      {"UB_PrintKonstListe",
       [](T&) { return VariantList{"C:\\konst.txt"}; },
       one,
       {"skin.WriteKonstListe('C:\\konst.txt')"},
       nothing},
      {"UB_PrintBMPListe",
       [](T&) { return VariantList{"C:\\bmp.txt"}; },
       one,
       {},  // only with the spy switch
       [&](T&, auto&) { master->InterfaceObject.SPY = true; }},
      {"UB_PrintBMPListe",
       [](T&) { return VariantList{"C:\\bmp.txt"}; },
       one,
       {"skin.PrintBmpListe('C:\\bmp.txt')"},
       [&](T&, auto&) { master->InterfaceObject.SPY = false; }},
      {"UB_GetUniversalbefehle", [](T&) { return VariantList{""}; }, one, {}, nothing},
      // no universal command
      {"UB_Nothing", none, Variant(0), {}, nothing},
      {"", none, Variant(0), {}, nothing},
      {"UB_HideQuicktips", none, Variant(0), {}, nothing},
      {"UB_SetFocus ", none, Variant(0), {}, nothing},
  };
  // The last rows of the table must come back with 0 and without a call: unknown words, the empty
  // word, and "UB_SetFocus " with a blank at its end, since words are matched without trimming.
  for (const Case& c : cases) {
    const VariantList values = c.values(*this);
    const Variant result = run(c.word, values);
    // The quotes make a trailing blank in the word visible in a failure message.
    const std::string name = "\"" + c.word + "\" with " + std::to_string(values.size()) + " value(s)";
    EXPECT_EQ(result, c.result) << name;
    EXPECT_EQ(calls, c.calls) << name;
    // Comes last, because a check may change state that the comparisons above still need.
    c.check(*this, name);
  }
}

TEST_F(UniversalCommandsTest, SceneWindowObjectAndReparentingADialogWindow) {
  // The command has three kinds of answer: an object holding the scene window for scene 2, an
  // object that is null for scene 0, and the plain number 1 when the scene is left out.
  const Variant found = run("UB_GetSceneWindow", {2});
  ASSERT_TRUE(found.isObject());
  EXPECT_EQ(std::dynamic_pointer_cast<SceneWindowRef>(found.object())->window, master->sceneWindow(2));
  const Variant none = run("UB_GetSceneWindow", {0});
  EXPECT_TRUE(none.isObject());
  EXPECT_EQ(none.object(), nullptr);
  EXPECT_EQ(run("UB_GetSceneWindow", {}), Variant(int32_t{1}));

  auto& ws = plat::gui::ws();
  const plat::gui::Hwnd dialog = ws.createWindow(0, plat::Rect::fromSize(200, 150, 80, 60), 0, "dialog");
  // With the parent left out, the dialog goes below the background window and gets the focus. The
  // handles are cast because a command takes its values as Variants.
  run("UB_UniDialog_SetParent", {static_cast<int32_t>(dialog)});
  EXPECT_EQ(ws.parent(dialog), background());
  EXPECT_EQ(ws.focus(), dialog);
  // A second value names the new parent, which replaces the background set by the call before.
  run("UB_UniDialog_SetParent", {static_cast<int32_t>(dialog), static_cast<int32_t>(hwndOf(2))});
  EXPECT_EQ(ws.parent(dialog), hwndOf(2));
}

TEST_F(UniversalCommandsTest, MinimizeUnloadsContextFormsAndMaximizeNeedsItsValue) {
  auto& ws = plat::gui::ws();
  const auto form = static_cast<int32_t>(ws.createWindow(0, {}, 0, "context"));
  // Context forms are listed by window handle. Minimizing must destroy the listed window and also
  // empty the list, so that no dead handle stays behind.
  master->InterfaceObject.activeContextFormColl.push_back(form);
  run("UB_Minimize", {kEmpty});  // empty converts to 0: present
  EXPECT_FALSE(ws.isWindow(static_cast<plat::gui::Hwnd>(form)));
  EXPECT_TRUE(master->InterfaceObject.activeContextFormColl.empty());
  EXPECT_EQ(master->Hintergrund->WindowState(), 1);
  // Back to 0 first; otherwise the check after UB_Maximize could not show that the command left
  // the window alone.
  master->Hintergrund->WindowState(0);
  run("UB_Maximize", {"two"});  // not a number: nothing
  EXPECT_EQ(master->Hintergrund->WindowState(), 0);
}

// A file-dialog control that answers and logs.
class RecordingControl : public UniDialogControl {
 public:
  // Writes into a log it does not own, which must outlive the control. The test passes the
  // fixture's own calls, so run() clears these entries and the rows compare them like those of any
  // element.
  explicit RecordingControl(Log* log) : log_(log) {}
  Variant GetFileNameCount() override { return Variant(3); }
  // Puts the index it was given into the name, which proves that the value reached the control: 2
  // gives "file2".
  Variant GetFileName(const Variant& i) override { return Variant("file" + arg(i)); }
  void SetCheck(const Variant& id, bool checked) override { log_->push_back(call("dialog", "SetCheck", id, checked)); }
  // Ticked for any id, so a CHECKED answer can only have come from the control; without one the
  // answer is UNCHECKED.
  std::optional<bool> GetCheck(const Variant&) override { return true; }
  void EndDialog(const std::string& how) override { log_->push_back(call("dialog", "EndDialog", how)); }

 private:
  Log* log_;
};

TEST_F(UniversalCommandsTest, FileDialogSubCommands) {
  RecordingControl control(&calls);
  const Variant ud = i("UD");
  struct Sub {
    VariantList values;
    Variant result;
    std::vector<std::string> calls;
  };
  // Before a control is attached, the questions fall back to fixed answers: UNCHECKED for a check
  // box and 1 for the file count, also when the element is unknown or left out.
  const std::vector<Sub> withoutControl{
      {{ud, "GETCHECK", 5}, Variant("UNCHECKED"), {}},
      {{999, "getcheck", 5}, Variant("UNCHECKED"), {}},
      {{ud, "GETFILENAMECOUNT"}, Variant(1), {}},
      {{kMissing, "GETFILENAMECOUNT"}, Variant(1), {}},
      {{ud, "ADDSTRING", 1001, "*.wav"}, Variant(1), {"UD.AddAddString(1001,'*.wav')"}},
      {{ud, "ADDSTRING"}, Variant(1), {"UD.AddAddString('','')"}},
      // Any other word goes to the element's own interpreter with four texts.
      {{ud, "FREEWORD"}, Variant(1), {"UD.UniversalBefehlAusführenMod('FREEWORD','','','','')"}},
  };
  for (const Sub& s : withoutControl) {
    // The second value names the sub-command in a failure message, so a row needs at least two
    // values.
    EXPECT_EQ(run("UB_UNIDialogbefehl", s.values), s.result) << arg(s.values[1]);
    EXPECT_EQ(calls, s.calls) << arg(s.values[1]);
  }
  fe("UD")->control = &control;
  // The same free word answered 1 above; now the element's own answer has to come back unchanged.
  fe("UD")->dialogAnswer = Variant("own answer");
  // With a control attached, its answers replace the fixed ones. Texts left out have a meaning:
  // SETCHECK without one unticks, and ENDDIALOG without one ends with CANCEL. For a free word the
  // values become texts, 4 turning into '4' and the missing ones into empty texts.
  const std::vector<Sub> withControl{
      {{ud, "GETCHECK", 5}, Variant("CHECKED"), {}},
      {{ud, "getfilenamecount"}, Variant(3), {}},
      {{ud, "GETFILENAME", 2}, Variant("file2"), {}},
      {{ud, "GETSELECTEDFILENAME"}, Variant(1), {}},  // the control does not answer
      {{ud, "setcheck", 7, "checked"}, Variant(1), {"dialog.SetCheck(7,true)"}},
      {{ud, "SETCHECK", 7}, Variant(1), {"dialog.SetCheck(7,false)"}},
      {{ud, "ENDDIALOG"}, Variant(1), {"dialog.EndDialog('CANCEL')"}},
      {{ud, "FREEWORD", 4, "x"}, Variant("own answer"), {"UD.UniversalBefehlAusführenMod('FREEWORD','4','x','','')"}},
  };
  for (const Sub& s : withControl) {
    EXPECT_EQ(run("UB_UniDialogBefehl", s.values), s.result) << arg(s.values[1]);
    EXPECT_EQ(calls, s.calls) << arg(s.values[1]);
  }
}

TEST_F(UniversalCommandsTest, QuicktipBlockMembersAndOnAfterOff) {
  // Sets the block through the member itself, with no UB_QuicktipsOff before it, so the command
  // has to clear the block even when quicktips were never switched off.
  master->QuicktipBlockOn();
  EXPECT_TRUE(master->QuicktipBlock);
  run("UB_QuicktipsOn", {});
  EXPECT_FALSE(master->QuicktipBlock);
  // On alone on a fresh start changes nothing.
  run("UB_AnimationOn", {});
  EXPECT_FALSE(master->AnimationsOff);
}

}  // namespace
