#pragma once
// The context-menu element: up to ten entries (a text and a command key each)
// taken from the specials "context01" to "context10" of a CONTEXTMENU
// definition. Opened at a screen point it shows one of the three popup
// windows and sends the chosen entry's key as the element command
// "Kontextmenu" under the definition's name, so the controller of that
// name's prefix receives it; a menu closed without a choice sends "".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "skin/elements/ElementBase.h"
#include "skin/elements/menus/PopupMenuWindows.h"

class MCInterface;
class MCTransferbutton;

namespace ui {

class MCContextMenu : public ElementBase, public ContextListParent {
 public:
  MCContextMenu();
  ~MCContextMenu() override;

  using ElementBase::CreateElement;
  void CreateElement(const MCTransferbutton& definition, ElementControl* caller, MCInterface* interfaceobject);
  // The element mode's opening; answers the popup's answer number.
  int32_t ShowContextAt(int32_t x, int32_t y);
  void ShowContext(int32_t x, int32_t y) override { ShowContextAt(x, y); }
  void StopContextList(int32_t row) override;
  std::string GetKontextText(int32_t entryindex) override;
  void SetKontextText(int32_t entryindex, const std::string& entry) override;
  void UnloadAll() override;
  // Handed on to the menu window of every showing.
  void Set_ModalTimer_CallBackObject(ModalTimerCallback* o, int32_t timeConst_ms);
  std::unique_ptr<MenuWindow> makeMenuWindow(bool plain) const;

  const MenuEntries& menEntries() const { return entries_; }
  bool plainMenu() const { return plainMenu_; }
  bool listMenu() const { return listMenu_; }
  MCContextListForm* openList() const { return list_.get(); }

 private:
  EntryTexts texts() const;
  EntryTexts keys() const;
  void send(const std::string& key);

  std::string appFolder_;
  ElementControl* owner_ = nullptr;
  std::unique_ptr<MCContextListForm> list_;
  std::vector<std::unique_ptr<MCContextListForm>> retired_;
  bool plainMenu_ = false;
  bool listMenu_ = false;
  MenuEntries entries_{};
  ModalTimerCallback* timerObject_ = nullptr;
  int32_t timerPeriod_ = 0;
};

}  // namespace ui
