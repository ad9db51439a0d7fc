// The context-menu element and its three popup windows: the entries a
// definition's specials give, the key each choice answers, the command that
// goes out (also for no choice) and which window a definition opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/VirtualKeys.h"
#include "skin/database/TransferRecords.h"
#include "support/kit/elements/FakeAppMaster.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/menus/MCContextMenu.h"
#include "support/world/HeadlessWorld.h"

namespace {

using ui::MCContextMenu;
namespace vk = plat::gui::vk;

// Texts in the skin's table are the key in capitals; a key that is missing shows itself.
class TextsMaster : public FakeAppMaster {
 public:
  // The prefix alone decides: K_LOAD_MIX gives "Text LOAD_MIX", while M_UNKNOWN comes back
  // unchanged. An expected text beginning with "Text " therefore shows that the entry went through
  // the lookup.
  std::string GetKonstante(const std::string& key) override {
    if (key.rfind("K_", 0) != 0) return key;
    std::string text = key.substr(2);
    return "Text " + text;
  }
};

// Each test builds one menu with make, feeds it through the world's input queue and reads the
// outcome from the commands recorded in master. The menu is declared last, so it is destroyed
// before the facade whose address it was given.
class ContextMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    facade.SetAppMaster(&master);
    facade.appPath = "C:\\Quelbo\\Morvel4\\Program\\";
    facade.contextFontName = "DejaVu Sans";
    facade.contextFontSize = 9;
    facade.contextBgColor = "&H473728";
    facade.contextForeColor = "&HFFFFFF";
  }
  // The specials are a list of pairs, not a map, because their order and repeated names matter to
  // the tests. They must be in the record before CreateElement reads it. Each call destroys the
  // previous menu, so a reference from an earlier call must not be used afterwards.
  MCContextMenu& make(const std::vector<std::pair<std::string, std::string>>& specials) {
    MCTransferbutton record;
    record.buttonname = "MA_ARRANGER_CM";
    record.Buttonsubtyp = "CONTEXTMENU";
    for (const auto& [k, v] : specials) record.AddSpecial(k, v);
    menu = std::make_unique<MCContextMenu>();
    menu->CreateElement(record, nullptr, &facade);
    return *menu;
  }
  // Only queues the presses and releases. For the two menu windows, call it before ShowContextAt,
  // which does not return until the menu is answered; for the list window, call it afterwards and
  // then process the messages.
  void keys(const std::vector<int>& list) {
    for (int k : list) {
      world.ws().injectKey(k, true);
      world.ws().injectKey(k, false);
    }
  }
  // The quotes keep an empty value visible: a menu closed without a choice gives "Kontextmenu
  // MA_ARRANGER_CM ''", which differs from no command at all.
  std::vector<std::string> sent() const {
    std::vector<std::string> out;
    for (const RecordedCommand& c : master.commands)
      out.push_back(c.befehl + " " + c.Elementname + " '" + c.befehlvalue + "'");
    return out;
  }

  testsupport::HeadlessWorld world;
  TextsMaster master;
  MCInterface facade;
  std::unique_ptr<MCContextMenu> menu;
};

TEST_F(ContextMenuTest, EntriesComeFromTheContextSpecialsInAnyCase) {
  MCContextMenu& m = make({{"context01", "K_LOAD_MIX"},
                           {"CONTEXT03", "K_STYLE"},
                           {"context10", "M_UNKNOWN"},
                           {"context11", "K_NOT_AN_ENTRY"},
                           {"context00", "K_NOT_AN_ENTRY"},
                           {"context3", "K_NOT_AN_ENTRY"},
                           {"Context03", "K_RESET_ALL"},  // a later special overwrites the entry
                           {"BPM", "140"}});
  // In each entry, slot 1 is the text shown and slot 2 the key sent. For M_UNKNOWN both are the
  // same, as the lookup returns the key itself.
  struct Row {
    int entry;
    std::string text, key;
  } rows[] = {
      {1, "Text LOAD_MIX", "K_LOAD_MIX"}, {2, "", ""}, {3, "Text RESET_ALL", "K_RESET_ALL"}, {4, "", ""}, {9, "", ""},
      {10, "M_UNKNOWN", "M_UNKNOWN"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(m.menEntries()[std::size_t(r.entry)][1], r.text) << r.entry;
    EXPECT_EQ(m.menEntries()[std::size_t(r.entry)][2], r.key) << r.entry;
    EXPECT_EQ(m.GetKontextText(r.entry), r.text);
  }
  // Entries count from 1, so index 0 is a spare slot that context00 must not fill.
  EXPECT_EQ(m.menEntries()[0], (std::array<std::string, 3>{}));
  EXPECT_EQ(m.GetSpecialValue("bpm"), "140");
  // The same two specials are read in opposite ways: entry 3 takes the later K_RESET_ALL, while
  // the lookup by name stops at the earlier K_STYLE.
  EXPECT_EQ(m.GetSpecialValue("CONTEXT03"), "K_STYLE") << "the first special of a name";
  // Numbers outside the entries give an empty text instead of reading beyond the table.
  EXPECT_EQ(m.GetKontextText(11), "");
  EXPECT_EQ(m.GetKontextText(-1), "");
}

TEST_F(ContextMenuTest, TheWindowFlagsAreTrueOnlyForTheValueTrueInAnyCase) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> specials;
    bool plain, list;
  } cases[] = {
      {{{"useNoSkin", "true"}}, true, false},
      {{{"USECONTEXTLIST", "TRUE"}}, false, true},
      {{{"useNoSkin", "yes"}, {"useContextList", "-1"}}, false, false},
      {{{"useNoSkin", "TRUE"}, {"useNoSkin", "FALSE"}}, true, false},  // once set, it stays
  };
  for (const Case& c : cases) {
    MCContextMenu& m = make(c.specials);
    EXPECT_EQ(m.plainMenu(), c.plain) << ::testing::PrintToString(c.specials);
    EXPECT_EQ(m.listMenu(), c.list) << ::testing::PrintToString(c.specials);
  }
}

// The element hands a registered callback object to the menu window of each
// showing; the window's timer tick calls it until the window is unloaded.
TEST_F(ContextMenuTest, ACallbackObjectReachesEveryMenuWindowUntilItIsUnloaded) {
  // The menu belongs to the fixture and outlives this local object, so the callback has to be
  // unregistered before the test ends.
  struct Counter : ui::ModalTimerCallback {
    int ticks = 0;
    void TimerCallbackEvent() override { ++ticks; }
  } counter;
  MCContextMenu& m = make({{"CONTEXTMENU1", "K_SAVE"}});
  for (const bool plain : {false, true}) {
    EXPECT_EQ(m.makeMenuWindow(plain)->callBackTimerPeriod(), 25) << "nothing registered";
    m.Set_ModalTimer_CallBackObject(&counter, 60);
    const std::unique_ptr<ui::MenuWindow> w = m.makeMenuWindow(plain);
    EXPECT_EQ(w->callBackTimerPeriod(), 60);
    counter.ticks = 0;
    // The tick is called by hand, so the count does not depend on real time passing.
    w->CallBackTimerTick();
    EXPECT_EQ(counter.ticks, 1);
    w->UnloadAll();
    w->CallBackTimerTick();
    EXPECT_EQ(counter.ticks, 1) << "released with the window";
    // Registering null also brings the period back to 25, not to the 0 passed here; the next
    // round's first check relies on that.
    m.Set_ModalTimer_CallBackObject(nullptr, 0);
  }
}

// Entry 1 answers to both 1 and 2; from there on the number is the entry plus one, so 5 gives k4
// and 11 gives k10. Every other number tried, the negative ones included, gives an empty key.
TEST_F(ContextMenuTest, AnswerNumbersOfTheMenuWindowsMapToEntryKeys) {
  ui::KontextSkin1 w;
  ui::EntryTexts texts{"A", "B", "", "D"};
  ui::EntryTexts keys{"k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "k9", "k10"};
  w.CreateElement("skin.skn", texts, keys);
  struct Case {
    int32_t number;
    std::string key;
  } cases[] = {{-1, ""}, {0, ""}, {1, "k1"}, {2, "k1"}, {3, "k2"}, {5, "k4"}, {11, "k10"}, {12, ""}, {-2, ""}};
  for (const Case& c : cases) EXPECT_EQ(w.GetMenuS(c.number), c.key) << c.number;
}

// A slot keeps its entry's place: D stays at index 3 although entry 3 has no item, so leaving one
// out does not shift the later ones.
TEST_F(ContextMenuTest, MenuWindowsShowEntryOneAlwaysAndLaterEntriesOnlyWithAText) {
  ui::KontextSkin2 w;
  w.CreateElement("", {"", "B", "", "D"}, {});
  w.MakeMenue();
  ASSERT_EQ(w.items().size(), 4u);
  EXPECT_EQ(w.items()[0], "       ") << "entry 1 without a text is seven blanks";
  EXPECT_EQ(w.items()[1], "B      ");
  EXPECT_EQ(w.items()[2], "") << "no item for an entry without a text";
  EXPECT_EQ(w.items()[3], "D      ");
}

TEST_F(ContextMenuTest, EachChoiceOfAMenuWindowSendsItsKeyAndCancelSendsNothingChosen) {
  // The plain menu opens at the pointer; arrows walk the shown entries (A, C, D).
  struct Case {
    // Two Downs go from A to C, because entry 2 has no text and is passed over. C is entry 3 and
    // so answers 3 + 1 = 4. Up with nothing highlighted starts at the last entry, D.
    std::vector<int> keys;
    int32_t answer;
    std::string key;
  } cases[] = {
      {{vk::Down, vk::Return}, 1, "K_A"},
      {{vk::Down, vk::Down, vk::Return}, 4, "K_C"},
      {{vk::Up, vk::Return}, 5, "K_D"},
      {{vk::Escape}, -1, ""},
  };
  for (const Case& c : cases) {
    master.commands.clear();
    MCContextMenu& m = make({{"context01", "K_A"}, {"context03", "K_C"}, {"context04", "K_D"}, {"useNoSkin", "TRUE"}});
    // Queued first, because ShowContextAt returns only with the answer.
    keys(c.keys);
    EXPECT_EQ(m.ShowContextAt(100, 100), c.answer) << c.key;
    // Exactly one command goes out per showing; after Escape it carries an empty value.
    EXPECT_EQ(sent(), std::vector<std::string>{"Kontextmenu MA_ARRANGER_CM '" + c.key + "'"});
  }
}

TEST_F(ContextMenuTest, TheSkinnedMenuOpensWhenNeitherWindowIsAskedForAndAnswersLikeThePlainOne) {
  MCContextMenu& m = make({{"context01", "K_A"}, {"context02", "K_B"}});
  keys({vk::Down, vk::Down, vk::Return});
  EXPECT_EQ(m.ShowContextAt(100, 100), 3);
  EXPECT_EQ(sent(), std::vector<std::string>{"Kontextmenu MA_ARRANGER_CM 'K_B'"});
}

TEST_F(ContextMenuTest, TheListWindowAnswersWithTheRowsEntryChosenByKeysAndLeavesEmptyEntriesOut) {
  // The run's own setting is enough to choose the list; this definition has no useContextList
  // special.
  facade.useContextList = true;
  MCContextMenu& m = make({{"context01", "K_A"}, {"context03", "K_C"}});
  EXPECT_EQ(m.ShowContextAt(200, 150), 0);
  EXPECT_TRUE(master.commands.empty()) << "the list window does not wait";
  ui::MCContextListForm* list = m.openList();
  ASSERT_NE(list, nullptr);
  // Rows are packed: entry 2 has no text, so row 1 is entry 3, and Enter on it must send K_C.
  EXPECT_EQ(list->window().list().count(), 2);
  EXPECT_EQ(list->window().list().text(1), "  Text C  ");
  EXPECT_EQ(world.ws().windowRect(list->hwnd()).left, 200);
  EXPECT_EQ(facade.activeContextFormColl, std::vector<int32_t>{int32_t(list->hwnd())});
  // The window is sized to its texts: 35 wider and 3 higher than them, less
  // the 32 and 2 pixels of the list that lie outside it.
  EXPECT_EQ(world.ws().windowRect(list->hwnd()).width(), list->listRect().width() - 32);
  EXPECT_EQ(list->GetMenuS(10), "");

  // The arrows only move the highlight (the first one answered at once with
  // row 0); Enter answers with the row they reached.
  keys({vk::Down, vk::Down});
  // Unlike the menu windows, the list has no waiting loop of its own here; queued keys act only
  // when the messages are processed.
  world.ws().processPendingMessagesOnce();
  EXPECT_TRUE(sent().empty());
  EXPECT_NE(m.openList(), nullptr);
  keys({vk::Return});
  world.ws().processPendingMessagesOnce();
  EXPECT_EQ(sent(), std::vector<std::string>{"Kontextmenu MA_ARRANGER_CM 'K_C'"});
  // Once answered, the list is gone from both the element and the facade, so the pointer taken
  // above must not be used any more.
  EXPECT_EQ(m.openList(), nullptr);
  EXPECT_TRUE(facade.activeContextFormColl.empty());
}

TEST_F(ContextMenuTest, APressOutsideTheListWindowAnswersNothingChosen) {
  facade.useContextList = true;
  MCContextMenu& m = make({{"context01", "K_A"}});
  // A scene beside the menu takes the press.
  world.ws().createWindow(0, plat::Rect::fromSize(0, 0, 100, 100), plat::gui::style::Visible);
  m.ShowContextAt(200, 150);
  // The point (10, 10) lies inside the 100 by 100 scene and clear of the list, which opens at
  // (200, 150).
  world.ws().injectMouseMove({10, 10});
  world.ws().injectMouseButton(plat::gui::button::Left, true);
  world.ws().injectMouseButton(plat::gui::button::Left, false);
  world.ws().processPendingMessagesOnce();
  world.ws().processPendingMessagesOnce();
  EXPECT_EQ(sent(), std::vector<std::string>{"Kontextmenu MA_ARRANGER_CM ''"});
}

TEST_F(ContextMenuTest, ThePlainMenuWinsOverTheListForTheRunOrTheDefinition) {
  facade.useContextList = true;
  MCContextMenu& m = make({{"context01", "K_A"}, {"useNoSkin", "TRUE"}});
  // Without this Escape the menu window would have no answer to return with. The -1 it gives also
  // tells the windows apart, since the list returns 0 at once.
  keys({vk::Escape});
  EXPECT_EQ(m.ShowContextAt(10, 10), -1) << "a menu window answered, not the list";
  EXPECT_EQ(m.openList(), nullptr);
}

}  // namespace
