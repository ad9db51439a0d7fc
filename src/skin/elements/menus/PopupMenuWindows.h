#pragma once
// The three windows a context menu shows its entries in: the skinned menu
// (KontextSkin1), the system's plain menu (KontextSkin2) and the list window
// (MCContextListForm). Each holds its own entry table, is made fresh for one
// showing and answers a number that its GetMenuS turns into an entry key;
// "" means nothing was chosen.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/popupmenu/ContextList.h"
#include "platform/popupmenu/PopupMenu.h"
#include "skin/elements/menus/ModalTimerCallback.h"

class MCInterface;
class MCCalcForm;

namespace ui {

// Rows 0 to 10, columns 0 to 2: row i is entry i, column 1 its text, column 2
// its key; row 0 and column 0 stay empty.
using MenuEntries = std::array<std::array<std::string, 3>, 11>;
// The ten texts and the ten keys a window is filled with, in entry order.
using EntryTexts = std::array<std::string, 10>;

// What the two modal menus share.
class MenuWindow {
 public:
  virtual ~MenuWindow();
  void CreateElement(const std::string& skinpath, const EntryTexts& texts, const EntryTexts& keys);
  void MakeMenue();
  void BuildMenu() { MakeMenue(); }
  void DestroyMenu();
  // Adds item men(Index) with the text and six blanks.
  void insertMen(const std::string& Menustr, int32_t Index);
  // Shows the menu, waits for it to close, answers the answer number.
  virtual int32_t ShowmenU(int32_t x, int32_t y) = 0;
  std::string GetMenuS(int32_t menindex) const;
  virtual void LoadSkin(const std::string& pfad) { (void)pfad; }
  // Releases the callback object.
  void UnloadAll();
  // Registers the object the window's callback timer calls, and the timer's
  // period. Nothing starts that timer while the menu waits.
  void SetModalTimerCallBackObject(ModalTimerCallback* o, int32_t timeConst_ms);
  // A tick of the callback timer: the registered object is called.
  void CallBackTimerTick();
  int32_t callBackTimerPeriod() const { return timerPeriod_; }

  const MenuEntries& menEntries() const { return entries_; }
  // The item captions men(index), in index order ("" where no item is).
  const std::vector<std::string>& items() const { return items_; }

 protected:
  // The menu's answer for an item index: 1 for men(0), index + 2 for the others.
  static int32_t answerOf(int itemIndex) { return itemIndex == 0 ? 1 : itemIndex + 2; }
  // Shows the items in a popup menu of that style and answers the chosen item's index, -1 for none.
  int trackItems(plat::popupmenu::Style style, int32_t x, int32_t y);

  MenuEntries entries_{};
  std::vector<std::string> items_;
  std::vector<bool> present_;
  ModalTimerCallback* callback_ = nullptr;
  bool callbackSet_ = false;
  int32_t timerPeriod_ = 25;  // ms, the timer's designed period
};

class KontextSkin1 : public MenuWindow {
 public:
  void LoadSkin(const std::string& pfad) override { skinPath_ = pfad; }
  // The skinned menu opens at the point given.
  int32_t ShowmenU(int32_t x, int32_t y) override;
  const std::string& skinPath() const { return skinPath_; }

 private:
  std::string skinPath_;
};

class KontextSkin2 : public MenuWindow {
 public:
  // The system menu opens at the mouse pointer, whatever point is given.
  int32_t ShowmenU(int32_t x, int32_t y) override;
  // The Click event of men(Index).
  void menClick(int16_t Index) { menAnswer_ = Index == 0 ? 1 : Index + 2; }

 private:
  int32_t menAnswer_ = -1;
};

// The receiver of the list window's answer (the context-menu element).
class ContextListParent {
 public:
  virtual ~ContextListParent() = default;
  virtual void StopContextList(int32_t row) = 0;
};

class MCContextListForm {
 public:
  MCContextListForm();
  ~MCContextListForm();

  void SetParentobject(ContextListParent* parentob) { parent_ = parentob; }
  void CreateElement(const std::string& skinpath, const EntryTexts& texts, const EntryTexts& keys);
  // Fills the list with the entries that have a text, padded with two
  // blanks on each side, and sizes it to them in the context-menu font.
  void MakeMenue(MCInterface* interfaceobject);
  // Places the window at the point, shows it and answers 0 at once.
  int32_t ShowmenU(int32_t x, int32_t y);
  std::string GetMenuS(int32_t menindex) const;
  void UnloadAll();

  const MenuEntries& menEntries() const { return entries_; }
  plat::popupmenu::ContextList& window() { return *window_; }
  plat::gui::Hwnd hwnd() const { return window_->hwnd(); }
  // The list's own placement: left, top, width, height in pixels.
  plat::Rect listRect() const { return listRect_; }

 private:
  ContextListParent* parent_ = nullptr;
  std::unique_ptr<MCCalcForm> measure_;
  MCInterface* interface_ = nullptr;
  MenuEntries entries_{};
  std::vector<int32_t> rowEntry_;
  std::unique_ptr<plat::popupmenu::ContextList> window_;
  plat::Rect listRect_;
};

}  // namespace ui
