/*
 * Installs hooks on headless windows and checks which messages reach them, in what order, and what
 * is left after removal. Watchers and window handlers write to one log, so comparing the whole log
 * proves the nesting of before, window and after as well as the absence of unexpected calls. Tests
 * clear the log just before the message they measure. Slots are numbered from 1, and a window's
 * current procedure is compared with the slot's own number, the shared procedure or WindowOwn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessWindowsFixture.h"
#include "foundation/WindowHooks.h"

namespace {

using plat::gui::Hwnd;
using plat::gui::Message;
using plat::gui::MessageType;

// Watches with a log of what it saw; a Before action may change the values.
struct Watcher : HookWatcher {
  // Must be set before the first message arrives, since both Raise methods use it unchecked;
  // watcher() does so.
  std::vector<std::string>* log = nullptr;
  std::string name;
  // Left empty, the watcher only logs. The arguments are references, so what the action assigns
  // goes back to the hook code and decides what happens to the message next.
  std::function<void(int32_t&, int32_t&, int32_t&, int32_t&)> onBefore;
  void RaiseBefore(int32_t& uMsg, int32_t& wParam, int32_t& lParam, int32_t& retVal) override {
    log->push_back(name + ".before " + std::to_string(uMsg));
    if (onBefore) onBefore(uMsg, wParam, lParam, retVal);
  }
  void RaiseAfter(int32_t& uMsg, int32_t&, int32_t&) override {
    log->push_back(name + ".after " + std::to_string(uMsg));
  }
};

class WindowHooksTest : public HeadlessWindowsFixture {
 protected:
  Hwnd window() {
    const Hwnd h = shownWindow();
    ws().setHandler(h, [this, h](Message& m) {
      if (m.type == MessageType::MouseWheel) log.push_back("window.wheel " + std::to_string(m.wheelDelta));
      if (m.type == MessageType::User) log.push_back("window.user " + std::to_string(m.key));
      if (m.type == MessageType::KeyDown) log.push_back("window.key " + std::to_string(m.key));
      (void)h;
      return true;
    });
    return h;
  }
  // The watchers are held by pointer so that the address given to a hook stays valid when the
  // vector grows.
  Watcher& watcher(const std::string& name) {
    watchers.push_back(std::make_unique<Watcher>());
    watchers.back()->log = &log;
    watchers.back()->name = name;
    return *watchers.back();
  }
  void send(Hwnd h, MessageType type, int key = 0) {
    Message m;
    m.type = type;
    m.hwnd = h;
    m.key = key;
    if (type == MessageType::MouseWheel) m.wheelDelta = 120;
    ws().sendMessage(m);
  }

  std::vector<std::string> log;
  std::vector<std::unique_ptr<Watcher>> watchers;
  // Declared last and so destroyed first, while the watchers and the log still exist.
  MyHookProc hooks;
};

TEST_F(WindowHooksTest, FixedSlotsFirstThenTheSharedOneInADoubledTable) {
  std::vector<Hwnd> windows;
  for (int i = 0; i < 10; ++i) {
    windows.push_back(window());
    EXPECT_EQ(hooks.InstallWindowHook(&watcher("w"), windows.back(), {wm::MouseWheel}), i + 1);
  }
  // The first nine slots each have a procedure of their own, numbered like the slot. The tenth
  // uses the shared one, which serves several windows and so needs the "H" plus window key to find
  // its slot.
  for (int32_t n = 1; n <= 9; ++n) EXPECT_EQ(hooks.slot(n)->slotProc, n) << "slot " << n;
  EXPECT_EQ(hooks.slot(10)->slotProc, hookproc::Shared);
  ASSERT_NE(hooks.sharedSlotKeys().find("H" + std::to_string(windows[9])), nullptr);
  EXPECT_EQ(*hooks.sharedSlotKeys().find("H" + std::to_string(windows[9])), 10);
  // The tenth hook did not fit into nine slots, so the table doubled to 18.
  EXPECT_EQ(hooks.upperBound(), 18);

  // A freed slot is taken again before a new one: 4 is filled first, and with 1 to 10 then in use
  // the next hook gets 11.
  hooks.RemoveWindowHook(4);
  EXPECT_EQ(hooks.InstallWindowHook(&watcher("again"), window(), {}), 4);
  EXPECT_EQ(hooks.InstallWindowHook(&watcher("next"), window(), {}), 11);
}

TEST_F(WindowHooksTest, OnlyWatchedMessagesRaiseBeforeAndAfter) {
  struct Case {
    std::vector<int32_t> list;
    MessageType type;
    int key;
    std::vector<std::string> expected;
  };
  // An empty list watches every message, as the fourth case shows with a key press. In the third,
  // 256 mod 257 is 256, a different filter entry from the 8 of the wheel message.
  const std::vector<Case> cases = {
      {{wm::MouseWheel}, MessageType::MouseWheel, 0, {"w.before 522", "window.wheel 120", "w.after 522"}},
      // 265 lies on the same quick-filter entry as 522 (8 mod 257) but is not watched.
      {{wm::MouseWheel}, MessageType::User, 265, {"window.user 265"}},
      {{wm::MouseWheel}, MessageType::KeyDown, 65, {"window.key 65"}},
      {{}, MessageType::KeyDown, 65, {"w.before 256", "window.key 65", "w.after 256"}},
      {{wm::KeyDown, wm::MouseWheel}, MessageType::KeyDown, 65, {"w.before 256", "window.key 65", "w.after 256"}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Hwnd h = window();
    const int32_t slot = hooks.InstallWindowHook(&watcher("w"), h, cases[i].list);
    log.clear();
    send(h, cases[i].type, cases[i].key);
    EXPECT_EQ(log, cases[i].expected) << "case " << i;
    hooks.RemoveWindowHook(slot);
  }
}

TEST_F(WindowHooksTest, BeforeMaySwallowOrChangeTheMessage) {
  const Hwnd h = window();
  Watcher& swallow = watcher("w");
  // Setting uMsg to 0 stops the message: neither the window nor RaiseAfter sees it, and the sender
  // gets retVal, here 1, as its result.
  swallow.onBefore = [](int32_t& uMsg, int32_t&, int32_t&, int32_t& retVal) {
    uMsg = 0;
    retVal = 1;
  };
  int32_t slot = hooks.InstallWindowHook(&swallow, h, {wm::MouseWheel});
  Message m;
  m.type = MessageType::MouseWheel;
  m.hwnd = h;
  m.wheelDelta = 120;
  EXPECT_TRUE(ws().sendMessage(m));
  EXPECT_EQ(log, (std::vector<std::string>{"w.before 522"}));
  hooks.RemoveWindowHook(slot);

  Watcher& doubler = watcher("d");
  // The wheel delta sits in the high word of wParam. Doubling that alone turns 120 into 240 and
  // keeps the low word as it was.
  doubler.onBefore = [](int32_t&, int32_t& wParam, int32_t&, int32_t&) {
    wParam = makeLong(loWordSigned(wParam), 2 * hiWordSigned(wParam));
  };
  slot = hooks.InstallWindowHook(&doubler, h, {wm::MouseWheel});
  log.clear();
  wheelAt({10, 10}, 120);
  EXPECT_EQ(log, (std::vector<std::string>{"d.before 522", "window.wheel 240", "d.after 522"}));
}

TEST_F(WindowHooksTest, RemovingGivesTheWindowItsProcedureBack) {
  const Hwnd h = window();
  const int32_t slot = hooks.InstallWindowHook(&watcher("w"), h, {wm::MouseWheel});
  EXPECT_EQ(hooks.windowProc(h), 1);
  hooks.RemoveWindowHook(slot);
  EXPECT_EQ(hooks.windowProc(h), hookproc::WindowOwn);
  log.clear();
  send(h, MessageType::MouseWheel);
  EXPECT_EQ(log, (std::vector<std::string>{"window.wheel 120"}));
  hooks.RemoveWindowHook(slot);  // again: nothing
  // Slot numbers start at 1, so 0 names no hook and removing it must change nothing.
  hooks.RemoveWindowHook(0);
  EXPECT_EQ(hooks.windowProc(h), hookproc::WindowOwn);
}

TEST_F(WindowHooksTest, TwoHooksOnOneWindowChainInEitherRemovalOrder) {
  for (bool firstOutFirst : {false, true}) {
    SCOPED_TRACE(firstOutFirst ? "first-installed removed first" : "last-installed removed first");
    const Hwnd h = window();
    const int32_t a = hooks.InstallWindowHook(&watcher("a"), h, {wm::MouseWheel});
    const int32_t b = hooks.InstallWindowHook(&watcher("b"), h, {wm::MouseWheel});
    // The later hook keeps the earlier one's procedure as its old one. A message thus enters at b,
    // passes through a to the window, and the after calls unwind in reverse.
    EXPECT_EQ(hooks.slot(b)->oldProc, hooks.slot(a)->slotProc);
    log.clear();
    send(h, MessageType::MouseWheel);
    EXPECT_EQ(log, (std::vector<std::string>{"b.before 522", "a.before 522", "window.wheel 120", "a.after 522",
                                             "b.after 522"}));

    // Removed out of order, the other hook stays in force and the window
    // keeps a working procedure.
    const int32_t gone = firstOutFirst ? a : b;
    const int32_t kept = firstOutFirst ? b : a;
    const std::string keptName = firstOutFirst ? "b" : "a";
    // Taking out b only puts a's procedure back on the window. Taking out a leaves b on the window
    // but must relink b's oldProc to WindowOwn, or b would go on calling a slot that is gone.
    hooks.RemoveWindowHook(gone);
    EXPECT_EQ(hooks.windowProc(h), hooks.slot(kept)->slotProc);
    EXPECT_EQ(hooks.slot(kept)->oldProc, hookproc::WindowOwn);
    log.clear();
    send(h, MessageType::MouseWheel);
    EXPECT_EQ(log, (std::vector<std::string>{keptName + ".before 522", "window.wheel 120", keptName + ".after 522"}));
    hooks.RemoveWindowHook(kept);
    EXPECT_EQ(hooks.windowProc(h), hookproc::WindowOwn);
  }
}

TEST_F(WindowHooksTest, AWindowHookedTwiceInTheSharedSlotsReachesBothHooks) {
  // Uses up the nine slots with their own procedures, so both hooks below land in shared slots.
  // There the procedure number is the same for both and cannot tell them apart.
  for (int i = 0; i < 9; ++i) hooks.InstallWindowHook(&watcher("other"), window(), {wm::KeyDown});
  const Hwnd h = window();
  const int32_t a = hooks.InstallWindowHook(&watcher("a"), h, {wm::MouseWheel});
  const int32_t b = hooks.InstallWindowHook(&watcher("b"), h, {wm::MouseWheel});
  ASSERT_EQ(a, 10);
  ASSERT_EQ(b, 11);
  log.clear();
  send(h, MessageType::MouseWheel);
  EXPECT_EQ(log, (std::vector<std::string>{"b.before 522", "a.before 522", "window.wheel 120", "a.after 522",
                                           "b.after 522"}));

  hooks.RemoveWindowHook(a);
  // The window's key must survive the removal of a and lead to b, otherwise the shared procedure
  // could not find the remaining hook.
  ASSERT_NE(hooks.sharedSlotKeys().find("H" + std::to_string(h)), nullptr);
  EXPECT_EQ(*hooks.sharedSlotKeys().find("H" + std::to_string(h)), b);
  log.clear();
  send(h, MessageType::MouseWheel);
  EXPECT_EQ(log, (std::vector<std::string>{"b.before 522", "window.wheel 120", "b.after 522"}));
}

TEST_F(WindowHooksTest, MCHookKeepsOneSlotAndFreesItWhenItGoes) {
  const Hwnd h = window();
  int before = 0;
  {
    MCHook hook(hooks);
    hook.Before = [&](int32_t&, int32_t&, int32_t&, int32_t&) { ++before; };
    hook.Hook(h, {wm::MouseWheel});
    // Hooking again replaces the first hook instead of chaining to it: the slot is still 1, its
    // old procedure is the window's own, and one message counts once.
    hook.Hook(h, {wm::MouseWheel});
    EXPECT_EQ(hook.slotId(), 1);
    EXPECT_EQ(hooks.slot(1)->oldProc, hookproc::WindowOwn);
    send(h, MessageType::MouseWheel);
    EXPECT_EQ(before, 1);
  }
  // The end of the scope destroyed the MCHook, which must empty its slot and restore the window.
  // The count therefore stays at 1 after the next message.
  EXPECT_EQ(hooks.slot(1)->hookObject, nullptr);
  EXPECT_EQ(hooks.windowProc(h), hookproc::WindowOwn);
  send(h, MessageType::MouseWheel);
  EXPECT_EQ(before, 1);
}

}  // namespace
