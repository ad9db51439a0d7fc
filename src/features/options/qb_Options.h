#pragma once
// Feature controller of the options ("OPTIONBOX"): animated or still
// background and the animation style, the order of new arranger tracks and
// the quick tips, each passed on and kept in the settings as it is chosen;
// it also opens the help file and the shortcut help.
#include <cstdint>
#include <string>

#include "control/AppContext.h"
#include "skin/scenes/FeatureViews.h"

class qb_Options : public ControllerOf<skin::scenes::OptionsController> {
 public:
  explicit qb_Options(AppContext& app) : ControllerOf(app) {}
  void FirstInit() override;
  // Applies the stored options to the scene and the engine.
  void SecondInit() override;
  int32_t TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                      int32_t elementIndex, const std::string& scrollValue) override;

  void Close() override;
  // F1 the help, Shift+K the shortcut help, Ctrl+F12 the background's picture or animation: on every scene.
  bool TakeKey(int16_t keyCode, int16_t shift, bool down) override;

  int32_t offsetTracks = 0;
  // Element indexes, resolved by FirstInit (-1: the skin lacks the element).
  int32_t ANIMATION_I = 0, PICTURE_I = 0, STARTHELP_I = 0, STARTSHORTCUT_I = 0;
  int32_t CLOSE_I = 0, ANIMATIONTYPE01_I = 0, ANIMATIONTYPE02_I = 0, ANIMATIONTYPE03_I = 0, ONTOP_I = 0, ATBOTTOM_I = 0,
          QUICKTIPON_I = 0, QUICKTIPOFF_I = 0, OK_I = 0, BROWSE_I = 0, BACKGROUND_I = 0, TITLEMOVER_I = 0, ABOUT_I = 0;

 private:
  void animation(bool on);
  void style(int32_t style);
  // A choice made for the person (at start, by a key): its button shown as
  // a click leaves it, then the choice's work under the wait cursor; a skin
  // without the button makes no choice (false).
  bool chooseAnimation(bool on);
  void chooseStyle(int32_t style);
  void busy();
  void idle();
  void trackOrder(int32_t mode);
  void openHelpFile();
  void store(const char* key, const char* value);
};
