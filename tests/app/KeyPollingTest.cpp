// Held keys polled by short names on the headless backend's key-state table.
#include <gtest/gtest.h>

#include <memory>

#include "app/KeyPolling.h"
#include "platform/gui/Gui.h"
#include "platform/gui/VirtualKeys.h"
#include "support/world/HeadlessWorld.h"

namespace {

namespace vk = plat::gui::vk;

// Keys are injected into the backend's state table and read back through KeyPolling. Asking about
// a key clears its pressed-since bit, so the order of questions matters in these tests, and
// stillPressed uses up the bit it reports.
class KeyPollingTest : public ::testing::Test {
 protected:
  testsupport::HeadlessWorld world{5000};
  static void hold(int key) { plat::gui::ws().injectKey(key, true); }
  static void release(int key) { plat::gui::ws().injectKey(key, false); }
  static void tap(int key) { hold(key), release(key); }
  // The pressed-since bit of a key, left unasked by the call under test.
  static bool stillPressed(int key) { return (plat::gui::ws().getAsyncKeyState(key) & 1) != 0; }
};

TEST_F(KeyPollingTest, NamesAreMatchedWithoutRegardToCase) {
  struct Case {
    const char* name;
    int key;
  };
  const Case cases[] = {{"esc", vk::Escape},      {"ESC", vk::Escape},  {"Esc", vk::Escape}, {"->", vk::Right},
                        {"<-", vk::Left},         {"space", vk::Space}, {"e", 'E'},          {"f9", vk::F1 + 8},
                        {"control", vk::Control}, {"SHIFT", vk::Shift}};
  for (const Case& c : cases) {
    EXPECT_FALSE(KeyPolling::IsKeyDown(c.name)) << c.name;
    hold(c.key);
    EXPECT_TRUE(KeyPolling::IsKeyDown(c.name)) << c.name;
    EXPECT_TRUE(KeyPolling::IsKeyDown(c.name)) << c.name << " held: still down";
    // The questions above have used up the pressed-since bit, so after the release nothing is left
    // that could read as down.
    release(c.key);
    EXPECT_FALSE(KeyPolling::IsKeyDown(c.name)) << c.name << " released after being asked";
  }
}

TEST_F(KeyPollingTest, MausLinksReadsTheLeftMouseButton) {
  plat::gui::ws().injectMouseButton(plat::gui::button::Left, true);
  EXPECT_TRUE(KeyPolling::IsKeyDown("mauslinks"));
  plat::gui::ws().injectMouseButton(plat::gui::button::Left, false);
  EXPECT_FALSE(KeyPolling::IsKeyDown("MausLinks"));
}

TEST_F(KeyPollingTest, ADigitAnswersForBothRowsThePadOperatorsOnlyForThePad) {
  hold('7');
  EXPECT_TRUE(KeyPolling::IsKeyDown("7"));
  release('7');
  // The answer is dropped; asking clears any press still noted for the 7 keys, so the next true
  // can come only from the pad.
  KeyPolling::IsKeyDown("7");
  hold(vk::Numpad0 + 7);
  EXPECT_TRUE(KeyPolling::IsKeyDown("7"));
  release(vk::Numpad0 + 7);

  hold(vk::Divide);
  EXPECT_TRUE(KeyPolling::IsKeyDown("/"));
  release(vk::Divide);
  // Clears what the pad's divide key left behind; otherwise the false expected below could fail
  // for the wrong key.
  KeyPolling::IsKeyDown("/");
  constexpr int kMainSlash = 0xBF;
  tap(kMainSlash);
  EXPECT_FALSE(KeyPolling::IsKeyDown("/"));
  EXPECT_TRUE(stillPressed(kMainSlash)) << "the main-keyboard slash is never asked about";
}

// The key is already up at the first question, so only the pressed-since bit can make it true, and
// that question clears it.
TEST_F(KeyPollingTest, APressBetweenTwoQuestionsIsSeenOnce) {
  tap('D');
  EXPECT_TRUE(KeyPolling::IsKeyDown("D"));
  EXPECT_FALSE(KeyPolling::IsKeyDown("D"));
}

TEST_F(KeyPollingTest, UnknownNamesReadFalseAndAskNoKey) {
  // A press is left waiting on purpose: the name Tab must read false although the key was pressed,
  // and the bit must survive.
  tap(vk::Tab);
  EXPECT_FALSE(KeyPolling::IsKeyDown("Tab"));
  EXPECT_FALSE(KeyPolling::IsKeyDown(""));
  EXPECT_TRUE(stillPressed(vk::Tab));
}

TEST_F(KeyPollingTest, RefreshForgetsEarlyPressesOfItsListOnly) {
  // E and F1 are tapped as well but are not on the refreshed list, so their early presses must
  // still be reported afterwards.
  const int forgotten[] = {'1',       '0',         vk::Numpad0 + 5, vk::Right,  vk::Left,  vk::Escape,
                           vk::Space, vk::Control, vk::Shift,       vk::F1 + 1, vk::F1 + 8};
  for (int key : forgotten) tap(key);
  tap('E');
  tap(vk::F1);
  KeyPolling::RefreshKeys();
  for (const char* name : {"1", "0", "5", "->", "<-", "Esc", "Space", "Control", "Shift", "F2", "F9"})
    EXPECT_FALSE(KeyPolling::IsKeyDown(name)) << name;
  EXPECT_TRUE(KeyPolling::IsKeyDown("E"));
  EXPECT_TRUE(KeyPolling::IsKeyDown("F1"));

  hold(vk::Right);  // held through the refresh: still down
  KeyPolling::RefreshKeys();
  EXPECT_TRUE(KeyPolling::IsKeyDown("->"));
}

}  // namespace
