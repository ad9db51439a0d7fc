// Keys: a press is offered to the shortcuts of the shown scenes, lowest scene
// index first; a key no scene takes, and every release, goes on to the
// communication object (or into the key ring when that is switched on).
#include "foundation/Guarded.h"
#include "platform/clock/Clock.h"
#include "skin/engine/MCAppMaster2.h"

void MCAppMaster2::KeyDown(int32_t KeyCode, int32_t Shift) {
  QuicktipBlockOn();
  Quicktip.LastInputTime = plat::clock::now();
  QuicktipTick();
  for (int32_t s = 1; s < static_cast<int32_t>(SceneLinks.size()); ++s) {
    if (!SceneLinks[static_cast<std::size_t>(s)].shown) continue;
    const std::optional<int32_t> taken = guardedOr(std::optional<int32_t>(), [&]() -> std::optional<int32_t> {
      SceneWindow* w = sceneWindow(s);
      if (!w) return std::nullopt;
      return w->CheckShortcuts(static_cast<int16_t>(KeyCode), static_cast<int16_t>(Shift));
    });
    // A scene that cannot be asked has not taken the key: it goes on to
    // the next scene and finally to the communication object.
    if (taken.value_or(0) != 0) return;
  }
  if (Switches.UseKeyStack) {
    keyStack.push({KeyCode, Shift, -1});
    return;
  }
  if (ComObjectSet && ComObject) ComObject->KeyDownEvent(KeyCode, Shift);
}

void MCAppMaster2::KeyUp(int32_t KeyCode, int32_t Shift) {
  QuicktipBlockOff();
  Quicktip.LastInputTime = plat::clock::now();
  QuicktipTick();
  if (Switches.UseKeyStack) {
    keyStack.push({KeyCode, Shift, 1});
    return;
  }
  if (ComObjectSet && ComObject) ComObject->KeyUpEvent(KeyCode, Shift);
}
