#pragma once
// Feature controller of the shortcut help ("SHORTCUTBOX"): one page of
// keyboard shortcuts at a time, paged back and forth with wrap-around. The
// pages are texts ("T_SHORT_01", its title "T_SHORT_01_T", ...) and their
// number is the text "T_SHORT", so the help grows by adding texts.
#include <cstdint>
#include <string>

#include "control/AppContext.h"

class qb_ShortCuts : public ControllerBase {
 public:
  explicit qb_ShortCuts(AppContext& app) : ControllerBase(app) {}
  void FirstInit() override;
  // Reads the page count; the first call shows page 1.
  void SecondInit() override;
  int32_t TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                      int32_t elementIndex, const std::string& scrollValue) override;

  int32_t currentPage = 0;
  int32_t pageCount = 0;
  int32_t CLOSE_I = 0, PAGEBACK_I = 0, PAGEFORWARD_I = 0, BACKGROUND_I = 0, LABEL1_I = 0, LABEL2_I = 0,
          TITLEMOVER_I = 0;

 private:
  void ShowShortcutPage(int32_t step);
};
