#pragma once
// Window subclassing: an object watches the messages of any window. Each hook
// takes a slot of one table; for the messages the watcher asked for it raises
// a Before call (which may change or swallow the message) before the window's
// procedure and an After call behind it; every other message goes straight
// on. The window system's message filters do the chaining: a hook installed
// later wraps the ones before it, as a replaced window procedure would.
//
// Slots 1 to 9 have procedures of their own; slots above 9 share one, and the
// window's handle is recorded for it under "H" + handle. The table starts
// with slots 1-9 and doubles when it is full.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/KeyedCollection.h"
#include "foundation/WindowMessages.h"
#include "platform/gui/Types.h"

namespace plat::gui {
class WindowSystem;
}

// What the hook module calls back on the watching object (MCHook). Every
// value may be changed; setting uMsg to 0 in RaiseBefore swallows the message.
class HookWatcher {
 public:
  virtual ~HookWatcher() = default;
  virtual void RaiseBefore(int32_t& uMsg, int32_t& wParam, int32_t& lParam, int32_t& retVal) = 0;
  virtual void RaiseAfter(int32_t& uMsg, int32_t& wParam, int32_t& lParam) = 0;
};

// Procedure words: the procedure a window runs. 1 to 9 are the fixed slots'
// procedures (HookSlotProc1..9).
namespace hookproc {
constexpr int32_t WindowOwn = 0;  // the window's own procedure, no hook
constexpr int32_t Shared = -1;    // HookSlotProcShared, for every slot above 9
}  // namespace hookproc

struct HookSlot {
  plat::gui::Hwnd hWnd = 0;
  HookWatcher* hookObject = nullptr;  // not owned; nullptr: the slot is free
  int32_t oldProc = hookproc::WindowOwn;
  int32_t slotProc = hookproc::WindowOwn;
  int32_t filterCount = 0;  // 0 or less: every message is watched
  std::array<bool, 257> filterFlags{};
  std::unique_ptr<KeyedCollection<bool>> filterKeys;  // "H" + message number
  int filterId = 0;                                   // the window system's filter that carries this slot
};

class MyHookProc {
 public:
  MyHookProc() = default;
  ~MyHookProc();
  MyHookProc(const MyHookProc&) = delete;
  MyHookProc& operator=(const MyHookProc&) = delete;

  // The slot number; the window's messages now pass the hook. 0 when the
  // window does not exist.
  int32_t InstallWindowHook(HookWatcher* hookObject, plat::gui::Hwnd hWnd, const std::vector<int32_t>& messages);
  // The slot is free again and its window runs without the hook. Hooks may
  // be removed in any order: the others on the same window stay in force.
  void RemoveWindowHook(int32_t slot);

  // Whether the slot's watcher asked for the message.
  bool isWatched(int32_t slot, int32_t uMsg) const;
  // Before half of the slot's procedure: true when the watcher swallowed it.
  bool hookBefore(int32_t slot, WindowMessage& values, int32_t& retVal);
  void hookAfter(int32_t slot, WindowMessage& values);

  const HookSlot* slot(int32_t number) const;
  int32_t upperBound() const { return hookSlots_.empty() ? 0 : static_cast<int32_t>(hookSlots_.size()) - 1; }
  const KeyedCollection<int32_t>& sharedSlotKeys() const { return sharedSlotKeys_; }
  // The procedure word the window runs now (hookproc::WindowOwn without hooks).
  int32_t windowProc(plat::gui::Hwnd hWnd) const;

 private:
  void prepareTable();
  int32_t freeSlot();
  void relinkChain(plat::gui::Hwnd hWnd);
  void removeFilterOf(HookSlot& s);

  std::vector<HookSlot> hookSlots_;  // slot 0 is never used
  KeyedCollection<int32_t> sharedSlotKeys_;
  bool hooksReady_ = false;
  // The slots hooked on each window, first installed first.
  std::unordered_map<plat::gui::Hwnd, std::vector<int32_t>> chains_;
  plat::gui::WindowSystem* windowSystem_ = nullptr;  // where the filters are
};

// The watching object: its owner handles Before and After.
class MCHook : public HookWatcher {
 public:
  using BeforeEvent = std::function<void(int32_t& uMsg, int32_t& wParam, int32_t& lParam, int32_t& retVal)>;
  using AfterEvent = std::function<void(int32_t& uMsg, int32_t& wParam, int32_t& lParam)>;

  // The module is the program's (the foundation context's); it must outlive the hook.
  explicit MCHook(MyHookProc& module) : module_(module) {}
  ~MCHook() override;
  MCHook(const MCHook&) = delete;
  MCHook& operator=(const MCHook&) = delete;

  BeforeEvent Before;
  AfterEvent After;

  void Hook(plat::gui::Hwnd hWnd, const std::vector<int32_t>& messages);
  void Unhook();
  int32_t slotId() const { return slotId_; }

  void RaiseBefore(int32_t& uMsg, int32_t& wParam, int32_t& lParam, int32_t& retVal) override;
  void RaiseAfter(int32_t& uMsg, int32_t& wParam, int32_t& lParam) override;

 private:
  MyHookProc& module_;
  int32_t slotId_ = 0;
};
