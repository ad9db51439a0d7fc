// Messages: filters around handlers, the wheel, keys, typed characters,
// drops, focus and the close request.
#include "GuiFixture.h"

#include "platform/gui/VirtualKeys.h"

namespace guitest {
namespace {

class Messages : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    background = window(0, {0, 0, 320, 240});
    scene = window(background, {20, 20, 220, 170});
    watch(background);
    watch(scene, false);  // like a scene window that leaves the wheel alone
  }
  Hwnd background = 0, scene = 0;
};

TEST_F(Messages, AFilterSwallowsTheWheelBeforeTheWindowSeesIt) {
  std::vector<std::pair<MessageType, FilterPhase>> seen;
  const int id = ws().addFilter(background, [&seen](Message& m, FilterPhase phase) {
    if (m.type == MessageType::Paint) return false;
    seen.push_back({m.type, phase});
    return m.type == MessageType::MouseWheel;
  });
  ws().injectMouseMove({50, 50});  // over the scene: the wheel goes on to its parent
  ws().injectWheel(-240);
  ws().processPendingMessagesOnce();
  const auto wheels = take(MessageType::MouseWheel);
  ASSERT_EQ(wheels.size(), 1u);  // the scene saw it; the background's handler did not
  EXPECT_EQ(wheels[0].hwnd, scene);
  EXPECT_EQ(wheels[0].wheelDelta, -240);
  EXPECT_EQ(seen, (std::vector<std::pair<MessageType, FilterPhase>>{{MessageType::MouseWheel, FilterPhase::Before}}));

  // Other messages pass the filter, which sees them before and after.
  seen.clear();
  ws().injectMouseMove({5, 5});
  ws().processPendingMessagesOnce();
  EXPECT_EQ(seen, (std::vector<std::pair<MessageType, FilterPhase>>{{MessageType::MouseMove, FilterPhase::Before},
                                                                    {MessageType::MouseMove, FilterPhase::After}}));
  ws().removeFilter(id);
  log_.clear();
  ws().injectWheel(60);  // finer than a notch, and kept so
  ws().processPendingMessagesOnce();
  ASSERT_EQ(take(MessageType::MouseWheel).size(), 1u);
  EXPECT_EQ(take(MessageType::MouseWheel)[0].hwnd, background);
  EXPECT_EQ(take(MessageType::MouseWheel)[0].wheelDelta, 60);
}

TEST_F(Messages, FiltersChainLatestFirstAndMayChangeTheMessage) {
  std::vector<std::string> order;
  ws().addFilter(background, [&order](Message& m, FilterPhase p) {
    order.push_back(p == FilterPhase::Before ? "first before" : "first after");
    if (p == FilterPhase::Before) m.key = 99;
    return false;
  });
  ws().addFilter(0, [&order](Message& m, FilterPhase p) {
    if (m.type == MessageType::User) order.push_back(p == FilterPhase::Before ? "second before" : "second after");
    return false;
  });
  Message m;
  m.type = MessageType::User;
  m.hwnd = background;
  m.key = 1;
  EXPECT_TRUE(ws().sendMessage(m));
  EXPECT_EQ(order, (std::vector<std::string>{"second before", "first before", "first after", "second after"}));
  ASSERT_EQ(take(MessageType::User).size(), 1u);
  EXPECT_EQ(take(MessageType::User)[0].key, 99);
}

// Filters removed on a message's way are skipped from then on; filters added
// on its way meet the next message, not this one.
TEST_F(Messages, FiltersChangedOnTheWayTakeEffectAtOnceOrFromTheNextMessage) {
  std::vector<std::string> order;
  int added = 0;
  const auto log = [&order](const char* name) {
    return [&order, name](Message& m, FilterPhase p) {
      if (m.type == MessageType::User)
        order.push_back(std::string(name) + (p == FilterPhase::Before ? " before" : " after"));
      return false;
    };
  };
  const int oldest = ws().addFilter(background, log("oldest"));
  int self = 0;
  self = ws().addFilter(0, [&](Message& m, FilterPhase p) {
    if (m.type != MessageType::User) return false;
    order.push_back(p == FilterPhase::Before ? "self before" : "self after");
    if (p == FilterPhase::Before) {
      ws().removeFilter(self);
      ws().removeFilter(oldest);
      added = ws().addFilter(0, log("added"));
    }
    return false;
  });
  Message m;
  m.type = MessageType::User;
  m.hwnd = background;
  EXPECT_TRUE(ws().sendMessage(m));
  EXPECT_EQ(order, std::vector<std::string>{"self before"});
  ASSERT_EQ(take(MessageType::User).size(), 1u);

  order.clear();
  EXPECT_TRUE(ws().sendMessage(m));
  EXPECT_EQ(order, (std::vector<std::string>{"added before", "added after"}));
  ws().removeFilter(added);
}

TEST_F(Messages, KeysGoToTheFocusWithTheModifierMask) {
  ws().setFocus(scene);
  EXPECT_EQ(ws().activeWindow(), background);
  ws().injectKey(vk::LShift, true);
  ws().injectKey(vk::Control, true);
  ws().injectKey('A', true);
  ws().injectKey('A', false);
  ws().injectKey(vk::LShift, false);
  ws().processPendingMessagesOnce();
  const auto downs = take(MessageType::KeyDown);
  ASSERT_EQ(downs.size(), 3u);
  EXPECT_EQ(downs[0].key, vk::Shift);  // either shift key comes as Shift
  EXPECT_EQ(downs[2].hwnd, scene);
  EXPECT_EQ(downs[2].key, 'A');
  EXPECT_EQ(downs[2].shift, shift::Shift | shift::Ctrl);
  const auto ups = take(MessageType::KeyUp);
  ASSERT_EQ(ups.size(), 2u);
  EXPECT_EQ(ups[1].shift, shift::Ctrl);
  // Without a focus the active window takes the keys.
  ws().setFocus(0);
  log_.clear();
  ws().injectKey(vk::Escape, true);
  ws().processPendingMessagesOnce();
  ASSERT_EQ(take(MessageType::KeyDown).size(), 1u);
  EXPECT_EQ(take(MessageType::KeyDown)[0].hwnd, background);
}

// A window over the program that a click made active and that then goes
// (a progress window closed by its Cancel, a note closed by its button):
// the window active before it, and the focus it had, take the keys again.
TEST_F(Messages, KeysGoBackToTheFocusBeforeAWindowThatWentWhileActive) {
  const struct {
    const char* how;
    bool goesOnItsClick;  // destroyed by its own handler of the button's release
    bool withChild;       // the click and the focus on a child of it
    uint32_t exStyle;
  } rows[] = {
      {"destroyed after a click", false, false, 0},
      {"destroyed by its own button's release", true, false, 0},
      {"with its child focused", false, true, 0},
      {"one that never takes the activation", false, false, exstyle::NoActivate},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.how);
    for (int time = 1; time <= 2; ++time) {
      SCOPED_TRACE(time);
      ws().setFocus(scene);
      const Hwnd over = ws().createWindow(0, {100, 100, 200, 160}, style::Visible | style::Popup, "", row.exStyle);
      const Hwnd child = row.withChild ? window(over, {0, 0, 50, 30}) : 0;
      if (child != 0) ws().setFocus(child);
      ws().setHandler(over, [&](Message& m) {
        if (row.goesOnItsClick && m.type == MessageType::MouseUp) ws().destroyWindow(over);
        return true;
      });
      click({110, 110});
      if (row.exStyle == 0 && !row.goesOnItsClick) {
        EXPECT_EQ(ws().activeWindow(), over);
      }
      if (ws().isWindow(over)) ws().destroyWindow(over);
      EXPECT_EQ(ws().activeWindow(), background);
      EXPECT_EQ(ws().focus(), scene);
      log_.clear();
      ws().injectKey('S', true);
      ws().processPendingMessagesOnce();
      const auto downs = take(MessageType::KeyDown);
      ASSERT_EQ(downs.size(), 1u) << "the key reached no window";
      EXPECT_EQ(downs[0].hwnd, scene);
      ws().injectKey('S', false);
      ws().processPendingMessagesOnce();
    }
  }
}

TEST_F(Messages, TypedTextArrivesAsCharacters) {
  ws().setFocus(scene);
  ws().injectText("a\xC3\xA9!");
  ws().processPendingMessagesOnce();
  const auto chars = take(MessageType::Char);
  ASSERT_EQ(chars.size(), 3u);
  EXPECT_EQ(chars[0].key, 'a');
  EXPECT_EQ(chars[1].key, 0xE9);
  EXPECT_EQ(chars[1].text, "\xC3\xA9");
  EXPECT_EQ(chars[2].text, "!");
}

// A drop the window under it leaves alone goes on to its parent, as a drop
// target is looked for among the parents.
TEST_F(Messages, DropsCarryTheirPositionAndGoOnToTheParentUnlessTaken) {
  ws().injectDrop({30, 40}, "/tmp/a b.wav");
  ws().injectDrop({300, 10}, "http://example.invalid/x", true);
  ws().processPendingMessagesOnce();
  const auto files = take(MessageType::DropFiles);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].hwnd, scene);
  EXPECT_EQ((Point{files[0].x, files[0].y}), (Point{10, 20}));
  EXPECT_EQ(files[0].text, "/tmp/a b.wav");
  EXPECT_EQ(files[1].hwnd, background);
  EXPECT_EQ((Point{files[1].x, files[1].y}), (Point{30, 40}));
  const auto texts = take(MessageType::DropText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].hwnd, background);
}

TEST_F(Messages, FocusChangesAreAnnounced) {
  ws().setFocus(background);
  log_.clear();
  EXPECT_EQ(ws().setFocus(scene), background);
  ASSERT_EQ(take(MessageType::KillFocus).size(), 1u);
  EXPECT_EQ(take(MessageType::KillFocus)[0].hwnd, background);
  ASSERT_EQ(take(MessageType::SetFocus).size(), 1u);
  EXPECT_EQ(take(MessageType::SetFocus)[0].hwnd, scene);
  EXPECT_EQ(ws().focus(), scene);
}

TEST_F(Messages, MessagesPostedWhileHandlingWaitForTheNextPass) {
  int handled = 0;
  ws().setHandler(background, [&](Message& m) {
    if (m.type != MessageType::User) return false;
    ++handled;
    ws().postMessage(m);  // would never end if taken in the same pass
    return true;
  });
  postUser(background);
  ws().processPendingMessagesOnce();
  EXPECT_EQ(handled, 1);
  ws().processPendingMessagesOnce();
  EXPECT_EQ(handled, 2);
}

TEST_F(Messages, AQuitRequestClosesTheShownTopLevelWindows) {
  const Hwnd hiddenTool = ws().createWindow(0, {0, 0, 10, 10}, 0, "Receiver");
  watch(hiddenTool);
  ws().requestQuit();
  EXPECT_TRUE(ws().quitRequested());
  ws().processPendingMessagesOnce();
  const auto closes = take(MessageType::Close);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0].hwnd, background);
}

TEST_F(Messages, SettingTheCursorPositionMovesTheMouse) {
  ws().setCursorPos({400, 30});  // kept on the screen
  EXPECT_EQ(ws().cursorPos(), (Point{319, 30}));
  ws().processPendingMessagesOnce();
  ASSERT_EQ(take(MessageType::MouseMove).size(), 1u);
  EXPECT_EQ(take(MessageType::MouseMove)[0].hwnd, background);
  EXPECT_EQ(ws().showCursor(false), -1);
  EXPECT_FALSE(ws().cursorVisible());
  EXPECT_EQ(ws().showCursor(true), 0);
  EXPECT_TRUE(ws().cursorVisible());
  ws().setCursorShape(CursorShape::Hidden);
  EXPECT_FALSE(ws().cursorVisible());
  ws().setCursorShape(CursorShape::Arrow);
  EXPECT_TRUE(ws().cursorVisible());
}

// What the user did while the program was busy is dropped, all but the
// releases, so no press is left waiting for its end.
TEST_F(Messages, InputDiscardedWhileBusyIsNotHandledLater) {
  ws().injectMouseMove({50, 50});
  ws().injectMouseButton(button::Left, true);
  ws().injectMouseButton(button::Left, false);
  ws().injectWheel(120);
  ws().setFocus(background);
  ws().injectKey(vk::Space, true);
  ws().injectText(" ");
  ws().injectKey(vk::Space, false);
  ws().discardPendingInput();
  ws().processPendingMessagesOnce();
  for (MessageType gone : {MessageType::MouseDown, MessageType::MouseWheel, MessageType::KeyDown, MessageType::Char})
    EXPECT_TRUE(take(gone).empty()) << int(gone);
  EXPECT_FALSE(take(MessageType::MouseUp).empty());
  EXPECT_FALSE(take(MessageType::KeyUp).empty());
}

}  // namespace
}  // namespace guitest
