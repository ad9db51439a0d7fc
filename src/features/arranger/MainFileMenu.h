#pragma once
// The program's File menu: new, open, save, save as, import samples, the
// output, CD and clip-upload wizards, then the mixes opened or saved in this
// run. It is what a button's numbered context menu shows (the menu element's
// main-menu mode); the menu and its open and save dialogs hold the program
// until they close.
#include <cstdint>
#include <string>

class AppContext;
class qb_Arranger;

class MainFileMenu {
 public:
  // The arranger owns the menu, and carries out what asks more than the menu can.
  MainFileMenu(AppContext& app, qb_Arranger& arranger) : app_(app), arranger_(arranger) {}

  // Builds the menu anew, shows it at the screen point and carries out the choice.
  void ShowContext(int32_t x, int32_t y);
  // The action of a menu command id (1 to 8, 10 + i for recent mix i).
  void act(int32_t id);

  // The save dialog's result "path|MixTitle=title|MixAuthor=author": the
  // path, and title and author where their markers are (a missing marker
  // gives an empty field).
  struct SaveResult {
    std::string path;
    std::string title;
    std::string author;
    bool wizard = false;
  };
  static SaveResult ParseSaveResult(const std::string& result);
  // program "mix" switches handle " /parentproductid " product.
  static std::string WizardCommandLine(const std::string& program, const std::string& mix, const std::string& switches,
                                       int64_t handle, const std::string& productId);

 private:
  void openMix(const std::string& path);
  void saveAs();
  void runWizard(int32_t id);
  // Starts a wizard program (folder and name, a blank after it) on the mix
  // written for it; one that is not installed is said.
  void startWizard(const std::string& program, const std::string& switches = " /runwizardascomponent /quelbohwnd ");
  void remember(const std::string& path);
  int64_t background() const;
  void raiseBackground();

  AppContext& app_;
  qb_Arranger& arranger_;
};
