// The asynchronous key-state table: the down bit and the pressed-since bit.
#include "GuiFixture.h"

#include "platform/gui/VirtualKeys.h"

namespace guitest {
namespace {

using KeyState = GuiFixture;

TEST_F(KeyState, PressedSinceBitIsClearedByEachQuery) {
  enum class Act { None, Down, Up, DownUp };
  struct Step {
    const char* what;
    int key;
    Act act;
    int expected;
  };
  // The rows run in order on one key table, so each result depends on the queries before it: B
  // reads 0x8001 after its press, 0x8000 when asked again, and 0 once up, as a release does not
  // set the low bit.
  const Step steps[] = {
      {"never touched", 'A', Act::None, 0},
      {"pressed and released before the query", 'A', Act::DownUp, 0x0001},
      {"asked again", 'A', Act::None, 0},
      {"held down", 'B', Act::Down, 0x8001},
      {"still held", 'B', Act::None, 0x8000},
      {"released", 'B', Act::Up, 0},
      {"the left button held", vk::LButton, Act::Down, 0x8001},
  };
  auto press = [this](int key, bool down) {
    // The left button has a key code too, but its press comes in as mouse input.
    if (key == vk::LButton)
      ws().injectMouseButton(button::Left, down);
    else
      ws().injectKey(key, down);
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.act == Act::Down || s.act == Act::DownUp) press(s.key, true);
    if (s.act == Act::Up || s.act == Act::DownUp) press(s.key, false);
    // A held key reads as negative; without the cast it would not equal 0x8001.
    EXPECT_EQ(uint16_t(ws().getAsyncKeyState(s.key)), s.expected);
  }
  EXPECT_EQ(ws().mouseButtons(), button::Left);
  EXPECT_LT(ws().getAsyncKeyState(vk::LButton), 0);  // the sign bit: down now
  // Codes outside the key range read as not pressed.
  EXPECT_EQ(ws().getAsyncKeyState(0), 0);
  EXPECT_EQ(ws().getAsyncKeyState(300), 0);
}

TEST_F(KeyState, SidedModifiersSetTheGenericKey) {
  ws().injectKey(vk::LShift, true);
  ws().injectKey(vk::RShift, true);
  ws().injectKey(vk::LShift, false);
  EXPECT_TRUE(ws().isKeyDown(vk::Shift));  // the right one is still held
  EXPECT_EQ(ws().shiftState(), shift::Shift);
  ws().injectKey(vk::RShift, false);
  EXPECT_FALSE(ws().isKeyDown(vk::Shift));
  // The exact match also shows that no Shift bit outlived the two releases.
  ws().injectKey(vk::RMenu, true);
  EXPECT_EQ(ws().shiftState(), shift::Alt);
}

}  // namespace
}  // namespace guitest
