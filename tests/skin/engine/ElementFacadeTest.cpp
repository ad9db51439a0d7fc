// The element facade: absent elements give defaults, answers are rounded half
// to even, arguments reach the element in their order, the sub-type decides
// the state and scroller members, and a context menu first closes what is open.
#include "FacadeFixture.h"

using namespace facadetest;

namespace {

// Starts the facade on one scene with an element for each kind the tests need. Tests find elements
// by name through idx and fe, and read the recorded calls to see what reached them.
class ElementFacadeTest : public FacadeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    // Tempo and special values go into the skin records before startWith, because the master is
    // started from them.
    skin.application.BPM = 90;
    skin.application.AddSpecial("Version", "7");
    skin.scenes.front().AddSpecial("Caption", "Arranger");
    // The order fixes the indices, counted from 1: ST is element 3, which the reversed equalizer
    // call relies on. The words after BUTTON set the sub-type, which separates BTN from SHAPED.
    startWith({ElementDef("BTN", "BUTTON on off").tip("press me"),
               {"SHAPED", "BUTTON shaped"},
               {"ST", "strip"},
               {"SCR", "scroller"},
               {"KNOB", "TURNER"},
               {"TT", "TURNTABLE"},
               {"DM1", "DRUMMATRIX"},
               {"DM2", "DRUMMATRIX"},
               {"RULER", "TAKTLEISTE"},
               {"EQ", "EQUALIZER"},
               {"ANI", "ANIMATION"},
               {"CB1", "COMBOBOX"},
               {"CB2", "COMBOBOX"}});
  }
};

TEST_F(ElementFacadeTest, AbsentElementsGiveTheDefaults) {
  // Elements count from 1, so 0 and -1 lie below the range and elementCount() + 1 is the first
  // index above it.
  const int32_t past = master->elementCount() + 1;
  for (int32_t e : {0, -1, past}) {
    EXPECT_EQ(master->GetScrollerValue(e), 0) << e;
    EXPECT_EQ(master->GetScrollerValue_dbl(e), 0.0) << e;
    EXPECT_EQ(master->GetElemetWidth(e), 0) << e;
    EXPECT_EQ(master->GetElemetSpecial(e, "X"), "") << e;
    EXPECT_EQ(master->GetQuicktipText(e), "") << e;
    EXPECT_FALSE(master->TurnTable_IsPlaying(e)) << e;
    EXPECT_EQ(master->GetButtonState(e), "passive") << e;  // a test that cannot be made counts as passed
    EXPECT_EQ(master->SetText(e, "x"), "") << e;
    master->PushButton(e);
    master->ShowButtonPushed(e);
    master->SetButtonStateAndSend(e, "active");
    master->SetScrollerValue(e, 3);
  }
  // The setters in the loop must be dropped without reaching some other element.
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(master->GetElementIndex(""), 0);
  EXPECT_EQ(master->GetElementIndex("btn"), idx("BTN"));
  EXPECT_EQ(master->GetElementIndex("NOPE"), 0);
  EXPECT_EQ(master->GetElement(""), nullptr);
  EXPECT_EQ(master->GetElement("Btn"), master->element(idx("BTN")));
  // A getter for one kind of element gives null when the name exists but belongs to another kind,
  // as BTN does here.
  EXPECT_EQ(master->GetAnimatorElement("BTN"), nullptr);
  EXPECT_EQ(master->GetAnimatorElement("ANI"), master->element(idx("ANI")));
  EXPECT_EQ(master->GetWaveeditorElement("NOPE"), nullptr);
}

TEST_F(ElementFacadeTest, AnswersAreRoundedHalfToEven) {
  FacadeElement* scr = fe("SCR");
  // The halves tell the rounding rules apart: rounding up would turn 2.5 into 3, and cutting off
  // would turn 3.5 into 3. The _dbl getter must hand back the same value unrounded.
  const std::pair<double, int32_t> cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4999, 2}, {7.0, 7}, {-0.5, 0}};
  for (auto [value, whole] : cases) {
    scr->scrollerValue = value;
    EXPECT_EQ(master->GetScrollerValue(idx("SCR")), whole) << value;
    EXPECT_EQ(master->GetScrollerValue_dbl(idx("SCR")), value) << value;
  }
  // The rectangle getters take the index as a value of any kind.
  EXPECT_EQ(master->GetElemetWidth(std::to_string(idx("SCR"))), 10);
  // An index with a fraction is rounded to the nearest element, so 0.4 above SCR still means SCR.
  // Text that is no number finds no element and gives 0.
  EXPECT_EQ(master->GetElemetWidth(skin::Variant(idx("SCR") + 0.4)), 10);
  EXPECT_EQ(master->GetElemetHeight(skin::Variant("no number")), 0);
}

TEST_F(ElementFacadeTest, ArgumentsReachTheElementInTheirOrder) {
  master->GetEQValue(3, idx("EQ"));  // the band first, the element second
  master->GetEQValue(idx("EQ"), 3);  // reversed: asks element 3 for the band numbered like EQ
  master->SetDrumMatrixElement(idx("DM1"), 4, 2, 9);
  master->PlayMe(idx("RULER"), 1.5, 4.0);
  master->SendShortcut(idx("BTN"), "PUSH", 65, 2, 7, 8);
  master->SetText(idx("BTN"), "Go", "", "active");
  // State names become numbers: ActiveRollover is 3, invisible is 4 and an unknown name falls back
  // to 0. The silent setter uses SetElementState, the sending one SetElementStateLoud.
  master->SetButtonStateSilent(idx("BTN"), "ActiveRollover");
  // The last argument is passed on to the element; left out, it arrives as true, as the next call
  // shows.
  master->SetButtonStateAndSend(idx("BTN"), "invisible", false);
  master->SetButtonStateAndSend(idx("BTN"), "nonsense");
  master->PushButton(idx("BTN"));
  master->PushButtonSilent(idx("BTN"));
  master->ShowButtonPushed(idx("BTN"));
  // Silent scroller setters pass true as the second argument and the caller's flag as the third,
  // which is true when left out. The plain setters pass false for both.
  master->SetScrollerValueSilent(idx("SCR"), 4.5, false);
  master->SetScrollerPercent(idx("KNOB"), 50);
  master->SetScrollerPromilleSilent(idx("SCR"), 500);
  master->SamplePool_CallContextmenu(idx("BTN"), 3);
  master->AnimatedButton_SetDeadTime(idx("BTN"), 250);
  // Comparing the whole list also fails on an extra call or a changed order, so new calls above
  // must be added here in the same place.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "EQ.GetEQBandValue(3)",
                       "ST.GetEQBandValue(" + std::to_string(idx("EQ")) + ")",
                       "DM1.SetMatrixElement(4,2,9)",
                       "RULER.PlayMeExtern(1.5,4)",
                       "BTN.ShortcutEvent('PUSH',65,2,7,8)",
                       "BTN.SetText('Go','','active')",
                       "BTN.SetElementState(3,true)",
                       "BTN.SetElementStateLoud(4,false)",
                       "BTN.SetElementStateLoud(0,true)",
                       "BTN.PushMe(true)",
                       "BTN.PushMe(false)",
                       "BTN.ShowPushed()",
                       "SCR.SetScrollerByValue(4.5,true,false)",
                       "KNOB.SetScrollerByPercent(50,false,false)",
                       "SCR.SetScrollerByPromille(500,true,true)",
                       "BTN.CallContextmenu(3)",
                       "BTN.SetDeadTime(250)",
                   }));
}

TEST_F(ElementFacadeTest, ButtonStateBySubTypeAndState) {
  struct Case {
    const char* element;
    // An empty status stands for an element that gives no answer about its state, which differs
    // from answering 0.
    std::optional<int32_t> status;
    const char* state;
  };
  // For buttons and strips, 0 and 1 read as passive, 2 and 3 as active, and a button in state 4
  // gives an empty text. Scrollers and knobs give an empty text even in a state that would be
  // active on a button.
  const Case cases[] = {
      {"BTN", 0, "passive"}, {"BTN", 1, "passive"}, {"BTN", 2, "active"},
      {"BTN", 3, "active"},  {"BTN", 4, ""},        {"BTN", std::nullopt, "passive"},
      {"ST", 2, "active"},   {"ST", 0, "passive"},  {"SCR", 2, ""},
      {"KNOB", 0, ""},
  };
  for (const Case& c : cases) {
    fe(c.element)->status = c.status;
    EXPECT_EQ(master->GetButtonState(idx(c.element)), c.state) << c.element << " " << c.status.value_or(-1);
  }
}

// Sixteen setter calls go out and nine arrive: four each for the scroller and the knob, one for
// the turntable and none for the button.
TEST_F(ElementFacadeTest, ScrollerSettersOnlyForScrollersKnobsAndPromilleForTheTurntable) {
  for (const char* name : {"SCR", "KNOB", "TT", "BTN"}) {
    master->SetScrollerValue(idx(name), 1.0);
    master->SetScrollerPercent(idx(name), 10);
    master->SetScrollerPromille(idx(name), 100);
    master->SetScrollerPercentSilent(idx(name), 20);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "SCR.SetScrollerByValue(1,false,false)",
                       "SCR.SetScrollerByPercent(10,false,false)",
                       "SCR.SetScrollerByPromille(100,false,false)",
                       "SCR.SetScrollerByPercent(20,true,true)",
                       "KNOB.SetScrollerByValue(1,false,false)",
                       "KNOB.SetScrollerByPercent(10,false,false)",
                       "KNOB.SetScrollerByPromille(100,false,false)",
                       "KNOB.SetScrollerByPercent(20,true,true)",
                       "TT.SetScrollerByPromille(100,false,false)",
                   }));
  master->Button_SetShapedButton_IgnoreFindwindowCheck(idx("BTN"), true);
  master->Button_SetShapedButton_IgnoreFindwindowCheck(idx("SHAPED"), true);
  // ignoreCheck stays empty until the element is called, so this proves that the plain button was
  // never asked, not merely that it was given false.
  EXPECT_FALSE(fe("BTN")->ignoreCheck.has_value());
  EXPECT_EQ(fe("SHAPED")->ignoreCheck, true);
}

TEST_F(ElementFacadeTest, TempoGoesToTheRecordThenEveryMatrixThenEveryRuler) {
  master->SetBPM(120);
  EXPECT_EQ(master->GetBPM(), 120);
  EXPECT_EQ(calls, (std::vector<std::string>{"DM1.SetBPMZahl(120)", "DM2.SetBPMZahl(120)", "RULER.SetBPMZahl(120)"}));
  calls.clear();
  // Naming an element still changes the tempo in the record, but only that matrix is told; DM1 and
  // RULER get no call.
  master->SetBPM(100, idx("DM2"));
  EXPECT_EQ(master->GetBPM(), 100);
  EXPECT_EQ(calls, std::vector<std::string>{"DM2.SetBPMZahl(100)"});
}

TEST_F(ElementFacadeTest, RecordsTextsQuicktipsAndSpecials) {
  EXPECT_EQ(master->GetApplicationSpecialValue("version"), "7");
  EXPECT_EQ(master->GetSceneSpecialValue(1, "CAPTION"), "Arranger");
  // The skin has a single scene, numbered 1, so 0 and 2 test both sides of the range. Both give an
  // empty text, not an error.
  EXPECT_EQ(master->GetSceneSpecialValue(0, "CAPTION"), "");
  EXPECT_EQ(master->GetSceneSpecialValue(2, "CAPTION"), "");
  EXPECT_EQ(master->GetKonstante("T_NONE"), "T_NONE");
  EXPECT_EQ(master->GetPicturePath(), "Pictures\\");
  EXPECT_EQ(master->GetQuicktipText(idx("BTN")), "press me");
  master->Quicktip_SetText(idx("BTN"), "new");
  EXPECT_EQ(master->Quicktip_GetText(idx("BTN")), "new");
  fe("BTN")->textAnswer = "red";
  // The special value is answered by the element itself, here through the text set on the fake one
  // line earlier.
  EXPECT_EQ(master->GetElemetSpecial(idx("BTN"), "COLOR1"), "red");
  master->LockQuicktips(true);
  EXPECT_TRUE(master->Quicktip.Locked);
}

TEST_F(ElementFacadeTest, ContextMenuClosesListsWithTheirStoredSelectionAndEndsOnListsThatStayOpen) {
  auto& ws = plat::gui::ws();
  // A real window is created so that the test can see it destroyed, and not just taken out of the
  // list.
  const auto form = static_cast<int32_t>(ws.createWindow(0, {}, 0, "context"));
  master->InterfaceObject.activeContextFormColl.push_back(form);
  master->OpenComboLists.add(idx("CB1"));
  master->OpenComboLists.add(idx("CB2"));
  master->OpenComboLists.add(idx("BTN"));  // no combo box: it will not take itself out
  // CB2 gets the close command but stays in the list. A loop that waits for the list to empty by
  // itself would never end on CB2 or BTN, so the master has to clear what remains.
  fe("CB2")->closesItself = false;
  master->ContextMenu_PopupContextMenu(idx("BTN"), 2);
  // "NOEVENT": the stored selection comes back and no combo event reports a choice.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"CB1.UniversalObjectBefehl('closelist','NOEVENT')",
                                      "CB2.UniversalObjectBefehl('closelist','NOEVENT')", "BTN.PopUpContextmenu(2)"}));
  EXPECT_TRUE(master->OpenComboLists.empty());
  EXPECT_TRUE(master->InterfaceObject.activeContextFormColl.empty());
  EXPECT_FALSE(ws.isWindow(static_cast<plat::gui::Hwnd>(form)));
  EXPECT_TRUE(com.calls.empty());
}

TEST_F(ElementFacadeTest, PauseKeepsMessagesFlowing) {
  // Exact differences only work because the clock moves by just the paused time. They add up from
  // one start: 20 by default, nothing for 0, then 5 more makes 25.
  const uint32_t before = plat::clock::now();
  master->Pause();
  EXPECT_EQ(plat::clock::now() - before, 20u);
  master->Pause(0);
  EXPECT_EQ(plat::clock::now() - before, 20u);
  master->Pause(5);
  EXPECT_EQ(plat::clock::now() - before, 25u);
}

}  // namespace
