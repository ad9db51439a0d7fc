/*
 * Builds a context menu from a definition's specials and opens it at a screen point. CreateElement
 * fills a table counted from 1, with the shown text in column 1 and the command key in column 2,
 * and every opening copies both columns into a new window. The skinned and plain menus hand back
 * an answer number inside ShowContextAt, which looks up the key and sends it at once. The list
 * window returns straight away and answers later through StopContextList, so list_ has to live
 * until then.
 */
#include "skin/elements/menus/MCContextMenu.h"

#include "foundation/CF.h"
#include "foundation/Guarded.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/database/TransferRecords.h"
#include "skin/elements/MCInterface.h"

namespace ui {

namespace {

// The entry a special "context01" to "context10" names (any case), 0 for any other name.
int32_t entryOfSpecial(const std::string& name) {
  // The length test comes first, so the digit reads below stay inside the name. "Context07" gives
  // 7, while "context00" and "context11" have the right form but fall outside 1 to 10 and give 0.
  if (name.size() != 9 || !plat::text::equalsNoCase(name.substr(0, 7), "context")) return 0;
  const char tens = name[7];
  const char ones = name[8];
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return 0;
  const int32_t n = (tens - '0') * 10 + (ones - '0');
  return n >= 1 && n <= 10 ? n : 0;
}

}  // namespace

MCContextMenu::MCContextMenu() { MAUSDOWNEVENT = false; }

MCContextMenu::~MCContextMenu() = default;

void MCContextMenu::CreateElement(const MCTransferbutton& definition, ElementControl* caller,
                                  MCInterface* interfaceobject) {
  interface_ = interfaceobject;
  if (interface_ != nullptr) appFolder_ = interface_->appPath;
  guarded([&] { CF::CopyElementAttributes(*this, definition); });
  for (int32_t i = 1; i <= definition.GetShortcutNumber(); ++i) {
    std::string name, value;
    definition.GetShortcut(i, name, value);
    AddShortCut(name, value);
  }
  for (int32_t i = 1; i <= definition.GetSpecialNumber(); ++i) {
    std::string name, value;
    definition.GetSpecial(i, name, value);
    AddSpecial(name, value);
    if (const int32_t entry = entryOfSpecial(name)) {
      // The key keeps the value as written and only the shown text passes through GetText, so the
      // command sent does not depend on the wording on screen. A repeated special overwrites its
      // entry.
      entries_[std::size_t(entry)][2] = value;
      entries_[std::size_t(entry)][1] = interface_ != nullptr ? interface_->GetText(value) : value;
    } else if (plat::text::equalsNoCase(name, "useNoSkin") && plat::text::equalsNoCase(value, "TRUE")) {
      plainMenu_ = true;
    } else if (plat::text::equalsNoCase(name, "useContextList") && plat::text::equalsNoCase(value, "TRUE")) {
      listMenu_ = true;
    }
  }
  owner_ = caller;
}

// Shifts the count from 1 to 0: slot 0 takes entry 1 and slot 9 takes entry 10. The windows shift
// it back when they fill their own table.
EntryTexts MCContextMenu::texts() const {
  EntryTexts out;
  for (std::size_t i = 0; i < 10; ++i) out[i] = entries_[i + 1][1];
  return out;
}

EntryTexts MCContextMenu::keys() const {
  EntryTexts out;
  for (std::size_t i = 0; i < 10; ++i) out[i] = entries_[i + 1][2];
  return out;
}

void MCContextMenu::send(const std::string& key) {
  if (interface_ != nullptr) guarded([&] { interface_->BefehlDown("Kontextmenu", key, BName, 0, ""); });
}

// Only stored here; makeMenuWindow passes it on, so a change reaches the next menu opened. The
// list window never gets it, since it does not wait.
void MCContextMenu::Set_ModalTimer_CallBackObject(ModalTimerCallback* o, int32_t timeConst_ms) {
  timerObject_ = o;
  timerPeriod_ = timeConst_ms;
}

std::unique_ptr<MenuWindow> MCContextMenu::makeMenuWindow(bool plain) const {
  std::unique_ptr<MenuWindow> window;
  if (plain)
    window = std::make_unique<KontextSkin2>();
  else
    window = std::make_unique<KontextSkin1>();
  if (timerObject_ != nullptr) window->SetModalTimerCallBackObject(timerObject_, timerPeriod_);
  return window;
}

int32_t MCContextMenu::ShowContextAt(int32_t x, int32_t y) {
  // A button's numbered menus show the program's File menu instead.
  if (interface_ != nullptr && interface_->MainMenuMode == 1) {
    if (interface_->ShowMainMenu) guarded([&] { interface_->ShowMainMenu(x, y); });
    return 0;
  }
  const bool plain = (interface_ != nullptr && interface_->useNoSkin) || plainMenu_;
  const bool list = (interface_ != nullptr && interface_->useContextList) || listMenu_;
  const std::string skinFile = appFolder_ + "qbskn.skn";
  // Plain wins when both settings are on; the list opens only if plain is off.
  if (plain || !list) {
    std::unique_ptr<MenuWindow> window = makeMenuWindow(plain);
    int32_t r = 0;
    std::string key;
    guarded([&] {
      window->CreateElement(skinFile, texts(), keys());
      window->MakeMenue();
      r = window->ShowmenU(x, y);
      // Read while the window still holds its entries. An answer of -1, from a menu closed without
      // a choice, matches no entry and leaves the key empty, yet it is still sent.
      key = window->GetMenuS(r);
    });
    send(key);
    window.reset();
    return r;
  }
  // The list window does not wait: its answer comes through StopContextList.
  // A point of (-1, -1) from the track windows stands for the pointer.
  if (x == -1 && y == -1 && plat::gui::running()) {
    const plat::Point at = plat::gui::ws().cursorPos();
    x = at.x;
    y = at.y;
  }
  int32_t r = 0;
  retired_.clear();
  guarded([&] {
    list_ = std::make_unique<MCContextListForm>();
    // The order matters: the parent has to be known before the list can answer, MakeMenue builds
    // its rows from the entries, and ShowmenU needs the size MakeMenue worked out.
    list_->SetParentobject(this);
    list_->CreateElement(skinFile, texts(), keys());
    list_->MakeMenue(interface_);
    r = list_->ShowmenU(x, y);
    if (interface_ != nullptr) interface_->activeContextFormColl.push_back(static_cast<int32_t>(list_->hwnd()));
  });
  return r;
}

void MCContextMenu::StopContextList(int32_t row) {
  // Handling an answer moves list_ away and leaves it null, so a second answer for the same
  // opening sends nothing.
  if (!list_) return;
  std::string key;
  guarded([&] { key = list_->GetMenuS(row); });
  // Hides the window and cuts its links to this menu, but the object stays alive, so its handle
  // can still be read below.
  guarded([&] { list_->UnloadAll(); });
  if (interface_ != nullptr) {
    auto& open = interface_->activeContextFormColl;
    std::erase(open, static_cast<int32_t>(list_->hwnd()));
  }
  // The window goes at the next opening or with the menu: this call runs
  // inside the window's own notification.
  retired_.push_back(std::move(list_));
  send(key);
}

std::string MCContextMenu::GetKontextText(int32_t entryindex) {
  if (entryindex < 0 || entryindex > 10) return {};
  return entries_[std::size_t(entryindex)][1];
}

// Changes the text only; the key stays and GetText is not applied. An open window has its own
// copy, so the new text shows at the next opening. Index 0 is accepted, but no menu shows that
// entry.
void MCContextMenu::SetKontextText(int32_t entryindex, const std::string& entry) {
  if (entryindex < 0 || entryindex > 10) return;
  entries_[std::size_t(entryindex)][1] = entry;
}

void MCContextMenu::UnloadAll() {
  owner_ = nullptr;
  // A list window still open goes with its menu.
  if (list_ && interface_ != nullptr)
    std::erase(interface_->activeContextFormColl, static_cast<int32_t>(list_->hwnd()));
  list_.reset();
  retired_.clear();
  // Cleared only after the erase above, which needs it. From here on send does nothing.
  interface_ = nullptr;
  tables_.clear();
}

}  // namespace ui
