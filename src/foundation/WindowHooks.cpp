/*
 * Lets objects watch a window's messages before and after the window handles them. A Hook call
 * takes a slot in the table and adds a filter to the window system; that filter turns a message
 * into a number and values, asks isWatched, runs hookBefore, writes changes back, and later runs
 * hookAfter on the same values. Slot numbers, not references, tie the filter, the table and the
 * per-window chain together, because the table moves when it grows. RemoveWindowHook has to undo
 * all three.
 */
#include "foundation/WindowHooks.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/gui/Gui.h"

namespace {

using plat::gui::FilterPhase;
using plat::gui::Hwnd;
using plat::gui::Message;

constexpr int32_t kFixedSlots = 9;

std::string handleKey(int64_t number) {
  std::string key(1, 'H');
  key += std::to_string(number);
  return key;
}

// The second modulo brings negative numbers into 0 to 256, so -1 gives 256 and not an index
// outside the flags. Different messages can share an index: 522 and 8 both give 8.
std::size_t quickIndex(int32_t uMsg) { return static_cast<std::size_t>(((uMsg % 257) + 257) % 257); }

}  // namespace

MyHookProc::~MyHookProc() {
  for (HookSlot& s : hookSlots_) removeFilterOf(s);
}

void MyHookProc::prepareTable() {
  hookSlots_.clear();
  hookSlots_.resize(kFixedSlots + 1);
  for (int32_t n = 1; n <= kFixedSlots; ++n) hookSlots_[static_cast<std::size_t>(n)].slotProc = n;
  sharedSlotKeys_.clear();
  hooksReady_ = true;
}

// Needs a prepared table: with none, top would be 0 and the returned slot 1 would lie outside it.
// When 1 to 9 are taken, the resize to 19 entries gives slots up to 18, and 10 is returned.
// Growing invalidates any HookSlot reference taken earlier.
int32_t MyHookProc::freeSlot() {
  const int32_t top = upperBound();
  for (int32_t n = 1; n <= top; ++n)
    if (hookSlots_[static_cast<std::size_t>(n)].hookObject == nullptr) return n;
  hookSlots_.resize(static_cast<std::size_t>(2 * top) + 1);
  return top + 1;
}

int32_t MyHookProc::InstallWindowHook(HookWatcher* hookObject, Hwnd hWnd, const std::vector<int32_t>& messages) {
  if (hookObject == nullptr || !plat::gui::ws().isWindow(hWnd)) return 0;
  if (!hooksReady_) prepareTable();
  const int32_t number = freeSlot();
  HookSlot& s = hookSlots_[static_cast<std::size_t>(number)];

  if (number > kFixedSlots) {
    sharedSlotKeys_.add(handleKey(hWnd), number);  // a second hook of the window keeps the first key
    s.slotProc = hookproc::Shared;
  }
  s.filterCount = static_cast<int32_t>(messages.size());
  if (s.filterCount != 0) {
    s.filterFlags.fill(false);
    s.filterKeys = std::make_unique<KeyedCollection<bool>>();
    for (int32_t m : messages) {
      s.filterFlags[quickIndex(m)] = true;
      s.filterKeys->add(handleKey(m), true);
    }
  }
  s.hWnd = hWnd;
  s.hookObject = hookObject;

  // The values each message in progress left after Before; nullopt when
  // Before did not run for it (not watched).
  auto pending = std::make_shared<std::vector<std::optional<WindowMessage>>>();
  windowSystem_ = &plat::gui::ws();
  s.filterId = windowSystem_->addFilter(hWnd, [this, number, pending](Message& m, FilterPhase phase) {
    if (phase == FilterPhase::Before) {
      WindowMessage values = toWindowMessage(m);
      if (values.uMsg == 0 || !isWatched(number, values.uMsg)) {
        pending->push_back(std::nullopt);
        return false;
      }
      int32_t retVal = 0;
      if (hookBefore(number, values, retVal)) return true;
      applyWindowMessage(m, values);
      pending->push_back(values);
      return false;
    }
    if (pending->empty()) return false;
    // Messages can nest when handling one sends another, so the entry pushed last belongs to the
    // message that finishes first.
    std::optional<WindowMessage> values = pending->back();
    pending->pop_back();
    if (values) hookAfter(number, *values);
    return false;
  });

  chains_[hWnd].push_back(number);
  relinkChain(hWnd);
  return number;
}

// The id means something only to the window system that issued it; if that one is gone or
// replaced, the id is just forgotten. Clearing it makes a second call do nothing.
void MyHookProc::removeFilterOf(HookSlot& s) {
  if (s.filterId != 0 && plat::gui::running() && windowSystem_ == &plat::gui::ws())
    windowSystem_->removeFilter(s.filterId);
  s.filterId = 0;
}

void MyHookProc::RemoveWindowHook(int32_t slot) {
  if (slot < 1 || slot > upperBound()) return;
  HookSlot& s = hookSlots_[static_cast<std::size_t>(slot)];
  // A free slot has nothing to give back; giving it again would cut the
  // window off from the hooks installed after it.
  if (s.hookObject == nullptr) return;

  removeFilterOf(s);
  auto chain = chains_.find(s.hWnd);
  if (chain != chains_.end()) {
    std::erase(chain->second, slot);
    relinkChain(s.hWnd);
    if (chain->second.empty()) chains_.erase(chain);
  }

  s.hookObject = nullptr;
  s.filterFlags.fill(false);
  s.filterKeys.reset();

  // The key may name another slot on the same window. With 10 and then 12 hooked there, it holds
  // 10: removing 12 leaves it alone, removing 10 passes it to 12.
  if (slot > kFixedSlots) {
    const std::string key = handleKey(s.hWnd);
    const int32_t* keyed = sharedSlotKeys_.find(key);
    if (keyed != nullptr && *keyed == slot) {
      sharedSlotKeys_.remove(key);
      // Another shared hook on the same window takes the key over.
      if (auto rest = chains_.find(s.hWnd); rest != chains_.end())
        for (int32_t other : rest->second)
          if (other > kFixedSlots) {
            sharedSlotKeys_.add(key, other);
            break;
          }
    }
  }
}

// Records for each hook the procedure below it, oldest first. Slots 2, 11 and 10 installed in that
// order get oldProc 0, 2 and -1, as 11 is a shared slot.
void MyHookProc::relinkChain(Hwnd hWnd) {
  auto chain = chains_.find(hWnd);
  if (chain == chains_.end()) return;
  int32_t below = hookproc::WindowOwn;
  for (int32_t n : chain->second) {
    HookSlot& s = hookSlots_[static_cast<std::size_t>(n)];
    s.oldProc = below;
    below = s.slotProc;
  }
}

int32_t MyHookProc::windowProc(Hwnd hWnd) const {
  auto chain = chains_.find(hWnd);
  if (chain == chains_.end() || chain->second.empty()) return hookproc::WindowOwn;
  return hookSlots_[static_cast<std::size_t>(chain->second.back())].slotProc;
}

const HookSlot* MyHookProc::slot(int32_t number) const {
  if (number < 1 || number > upperBound()) return nullptr;
  return &hookSlots_[static_cast<std::size_t>(number)];
}

bool MyHookProc::isWatched(int32_t slot, int32_t uMsg) const {
  const HookSlot* s = this->slot(slot);
  if (s == nullptr || s->hookObject == nullptr) return false;
  if (s->filterCount < 1) return true;
  if (!s->filterFlags[quickIndex(uMsg)]) return false;
  // Only a quick-filter hit: the message may merely share the remainder.
  const bool* watched = s->filterKeys ? s->filterKeys->find(handleKey(uMsg)) : nullptr;
  return watched != nullptr && *watched;
}

// The watcher signals a swallow by setting uMsg to 0. The slot is not touched after the call,
// because the watcher may install or remove hooks and so move or free it.
bool MyHookProc::hookBefore(int32_t slot, WindowMessage& values, int32_t& retVal) {
  retVal = 0;
  const HookSlot* s = this->slot(slot);
  if (s == nullptr || s->hookObject == nullptr) return false;
  s->hookObject->RaiseBefore(values.uMsg, values.wParam, values.lParam, retVal);
  return values.uMsg == 0;
}

void MyHookProc::hookAfter(int32_t slot, WindowMessage& values) {
  const HookSlot* s = this->slot(slot);
  if (s == nullptr || s->hookObject == nullptr) return;
  s->hookObject->RaiseAfter(values.uMsg, values.wParam, values.lParam);
}

MCHook::~MCHook() {
  if (slotId_ > 0) module_.RemoveWindowHook(slotId_);
}

void MCHook::Hook(Hwnd hWnd, const std::vector<int32_t>& messages) {
  if (slotId_ > 0) module_.RemoveWindowHook(slotId_);
  slotId_ = module_.InstallWindowHook(this, hWnd, messages);
}

// Without a hook the slot is 0, which RemoveWindowHook ignores, so Unhook may be called
// repeatedly.
void MCHook::Unhook() {
  module_.RemoveWindowHook(slotId_);
  slotId_ = 0;
}

void MCHook::RaiseBefore(int32_t& uMsg, int32_t& wParam, int32_t& lParam, int32_t& retVal) {
  if (Before) Before(uMsg, wParam, lParam, retVal);
}

void MCHook::RaiseAfter(int32_t& uMsg, int32_t& wParam, int32_t& lParam) {
  if (After) After(uMsg, wParam, lParam);
}
