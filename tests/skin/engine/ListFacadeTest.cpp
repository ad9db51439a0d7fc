// The list, combo-box, text-edit and pop-up scroller members: what reaches
// the element, what comes back, and the pop-up scroller's cursor and drag list.
#include "FacadeFixture.h"

using namespace facadetest;

namespace {

// Starts the fixture with one element of each kind under test. The tests reach them by name, idx
// giving the index that the members take and fe the element that holds the preset answers.
class ListFacadeTest : public FacadeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    startWith({{"LB", "LISTBOX"}, {"CB", "COMBOBOX"}, {"TE", "TEXTEDIT"}, {"POP", "scroller popup"}});
  }
};

// Each row calls one member and compares its result, as text, and the exact list of recorded
// calls. An empty list means only that nothing was recorded: the row for visible rows gets its 7
// from the combo box and still lists no call.
TEST_F(ListFacadeTest, MembersPassTheirArgumentsAndAnswers) {
  const int32_t lb = idx("LB"), cb = idx("CB"), te = idx("TE");
  // The presets show whose answer comes back. List_AddElement and ComboBox2_AddElement make the
  // same call on CB, yet the first returns the 7 set here and the second its own 0.
  fe("LB")->answer = -1;
  fe("CB")->answer = 7;
  // An entry that converts to a number gets this text, 2.5 arriving as 2. The entry "x" does not
  // convert, so that row expects an empty text and no call.
  fe("LB")->textAnswer = "first";
  struct Case {
    std::string what;
    // Kept as a function so that the member runs inside the loop, after calls has been cleared.
    // Run while the table is built, its record would be lost.
    std::function<std::string()> run;
    std::string answer;
    std::vector<std::string> calls;
  };
  auto n = [](int32_t v) { return std::to_string(v); };
  const std::vector<Case> cases{
      {"entry turned into a whole number",
       [&] { return master->List_GetElement(lb, skin::Variant(2.5)); },
       "first",
       {"LB.GetElement(2)"}},
      {"entry as a text",
       [&] { return master->List_GetElement(lb, skin::Variant("0")); },
       "first",
       {"LB.GetElement(0)"}},
      {"entry that is no number", [&] { return master->List_GetElement(lb, skin::Variant("x")); }, "", {}},
      {"delete out of range", [&] { return n(master->List_DeleteElement(lb, 9)); }, "-1", {"LB.RemoveFromList(9)"}},
      {"combo delete always 0",
       [&] { return n(master->ComboBox2_DeleteElement(cb, 3)); },
       "0",
       {"CB.RemoveFromList(3)"}},
      {"list add answers the count", [&] { return n(master->List_AddElement(cb, "x")); }, "7", {"CB.AddToList('x')"}},
      {"combo add answers 0", [&] { return n(master->ComboBox2_AddElement(cb, "x")); }, "0", {"CB.AddToList('x')"}},
      {"loud selection",
       [&] { return n(master->List_SetSelectedIndex(lb, 4)); },
       "0",
       {"LB.SetSelectedElement(4,true)"}},
      {"silent selection",
       [&] { return n(master->List_SetSelectedIndexSilent(lb, 4)); },
       "0",
       {"LB.SetSelectedElement(4,false)"}},
      {"combo loud selection",
       [&] { return n(master->ComboBox2_SetSelectedIndex(cb, 3)); },
       "0",
       {"CB.SetSelectedElement(3,true)"}},
      {"combo silent selection",
       [&] { return n(master->ComboBox2_SetSelectedIndexSilent(cb, 3)); },
       "0",
       {"CB.SetSelectedElementSilent(3)"}},
      {"combo item text", [&] { return master->ComboBox2_GetItemText(cb, 3); }, "", {"CB.GetItemText(3)"}},
      {"page up by default 1", [&] { return n(master->List_SetTopElementUp(lb)); }, "0", {"LB.SetTopElementUp(1)"}},
      {"page down by default -1",
       [&] { return n(master->List_SetTopElementDown(lb)); },
       "0",
       {"LB.SetTopElementDown(-1)"}},
      {"top entry passed unchanged",
       [&] { return n(master->ComboBox2_SetTopElement(cb, skin::Variant("2"))); },
       "0",
       {"CB.SetTopElement('2')"}},
      {"scan with defaults",
       [&] { return n(master->List_Fill_By_ScanDir(lb, "C:\\*.wav")); },
       "-1",
       {"LB.FillListByScanDir('C:\\*.wav',false,'')"}},
      {"selection without repaint",
       [&] {
         // The row's result is a fixed empty text, so it rests on the recorded call alone, where
         // the false stands for an argument not given here.
         master->TextEdit_SetSelectedText(te, 2, 5);
         return std::string();
       },
       "",
       {"TE.SetSelectedText(2,5,false)"}},
      {"combo text",
       [&] {
         master->ComboBox2_SetText(cb, "Hall", "&HFF");
         return std::string();
       },
       "",
       {"CB.SetText('Hall','&HFF','')"}},
      {"visible rows, index as a text",
       [&] { return n(master->List_GetElementsVisible(std::to_string(cb))); },
       "7",
       {}},
  };
  for (const Case& c : cases) {
    // The whole list is compared below, so a call left over from the previous row would fail this
    // one.
    calls.clear();
    EXPECT_EQ(c.run(), c.answer) << c.what;
    EXPECT_EQ(calls, c.calls) << c.what;
  }
}

// 0, -1 and 999 name no element here. The members then answer by themselves with 0, an empty text
// or false, and no call is recorded.
TEST_F(ListFacadeTest, AbsentElementsGiveDefaults) {
  for (int32_t e : {0, -1, 999}) {
    EXPECT_EQ(master->List_GetSelectedIndex(e), 0);
    EXPECT_EQ(master->List_GetListCount(e), 0);
    // Without an element the answer is 0, unlike the -1 that an existing list gives for an entry
    // out of range.
    EXPECT_EQ(master->List_DeleteElement(e, 0), 0);
    EXPECT_EQ(master->TextEdit_GetText(e), "");
    EXPECT_EQ(master->List_GetElement(e, 0), "");
    // Four different non-zero values, so that outputs left untouched can be told from outputs set
    // to zero or swapped.
    int32_t l = 11, t = 12, w = 13, h = 14;
    master->PopUpScroller_GetPopUpPosition(e, l, t, w, h);
    EXPECT_EQ((std::vector<int32_t>{l, t, w, h}), (std::vector<int32_t>{11, 12, 13, 14}));
    EXPECT_FALSE(master->PopupScroller_HidePopUpScroller(e));
  }
  EXPECT_TRUE(calls.empty());
  // Here the outputs start at zero and must come back as 1, 2, 3, 4, which also fixes their order.
  int32_t l = 0, t = 0, w = 0, h = 0;
  master->PopUpScroller_GetPopUpPosition(idx("POP"), l, t, w, h);
  EXPECT_EQ((std::vector<int32_t>{l, t, w, h}), (std::vector<int32_t>{1, 2, 3, 4}));
}

// The steps build on one another: the drag list is not emptied between them, so POP, added by the
// first pop-up, is still there at the end.
TEST_F(ListFacadeTest, PopUpScrollerCursorAndDragList) {
  auto& ws = plat::gui::ws();
  const int32_t pop = idx("POP");
  // Popup is given only an index; the 300,200 in the expected calls is this cursor position.
  ws.setCursorPos({300, 200});
  ws.setCursorShape(plat::gui::CursorShape::Arrow);

  // Without the switch the cursor stays as it is.
  fe("POP")->mouseInVisible = false;
  master->PopupScroller_Popup(pop);
  // The second pop-up reaches the element again, but the drag list keeps a single entry for it.
  master->PopupScroller_Popup(pop);
  EXPECT_EQ(ws.cursorShape(), plat::gui::CursorShape::Arrow);
  EXPECT_EQ(master->ScrollDragList.items(), std::vector<int32_t>{pop});
  EXPECT_EQ(calls, (std::vector<std::string>{"POP.PopScroller(300,200)", "POP.PopScroller(300,200)"}));

  // With it the cursor hides for the pop-up and the arrow comes back after it.
  fe("POP")->mouseInVisible = true;
  master->PopupScroller_Popup(pop);
  EXPECT_EQ(ws.cursorShape(), plat::gui::CursorShape::Hidden);
  calls.clear();
  master->PopupScroller_Popdown(pop);
  EXPECT_EQ(ws.cursorShape(), plat::gui::CursorShape::Arrow);
  EXPECT_EQ(calls, std::vector<std::string>{"POP.PopdownScroller()"});
  EXPECT_EQ(master->ScrollDragList.items(), std::vector<int32_t>{pop});  // the mouse-up takes it out

  // An index that names nothing still joins the drag list; the cursor hides.
  master->PopupScroller_Popup(999);
  // Tested with contains and not against the whole list, because POP is still in it.
  EXPECT_TRUE(master->ScrollDragList.contains(999));
  EXPECT_EQ(ws.cursorShape(), plat::gui::CursorShape::Hidden);

  calls.clear();
  // Both calls set the position before they show the scroller, and the two switches left out of
  // the first arrive as false.
  master->PopupScroller_ShowPopUpScrollerAtPos(pop, 40, 50);
  master->PopupScroller_ShowPopUpScrollerAtPos(pop, 40, 50, true, true);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"POP.SetPopUpPosition(40,50)", "POP.ShowPopUpScrollerAtPos(40,50,false,false)",
                                      "POP.SetPopUpPosition(40,50)", "POP.ShowPopUpScrollerAtPos(40,50,true,true)"}));
}

}  // namespace
