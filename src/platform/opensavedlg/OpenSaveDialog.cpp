/*
 * Shows the program's file dialog modally and packs what was chosen into one string. Both entry
 * points set up a FileDialog on the stack and pass it to runModal(), which turns the dialog's
 * events into a yes or no. The results are read from the dialog object after its window has
 * closed, while the object is still alive. Without a running GUI the answer is empty, the same as
 * for a cancel.
 */
#include "platform/opensavedlg/OpenSaveDialog.h"

#include "platform/filedialog/FileDialog.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"

namespace plat::opensavedlg {

namespace {

// Shows the dialog and waits until it ends; true when it was confirmed.
bool runModal(filedialog::FileDialog& dialog, bool* wizard = nullptr) {
  bool confirmed = false;
  bool ended = false;
  dialog.onEvent = [&](const std::string& word, const std::string& parameter, int32_t number) {
    if (word == "DIALOGEND") {
      ended = true;
      // The wizard button closes the dialog whether a name was given or not.
      confirmed = number == 1 || (wizard != nullptr && *wizard);
    } else if (word == "BUTTONCLICK" && wizard != nullptr && parameter == "BUTTON_WIZARD") {
      *wizard = true;
      // The flag is set before the dialog is ended, so the DIALOGEND branch finds it whenever that
      // event arrives.
      dialog.end("OK");
    }
  };
  dialog.start();
  auto& ws = gui::ws();
  ws.runModalLoop(dialog.hwnd(), [&] { return ended; });
  // The handler holds references to this function's locals, and the dialog outlives them, so it
  // has to be taken off before returning.
  dialog.onEvent = nullptr;
  return confirmed;
}

}  // namespace

std::string ShowOpenDialog(const std::string& caption, const std::string&, const std::string&, int32_t,
                           const std::string& filter, gui::Hwnd, const std::string& folder) {
  if (!gui::running()) return {};
  filedialog::FileDialog dialog(gui::ws());
  dialog.setDialogMode(true, false);
  dialog.setTitle(caption.empty() ? "Open" : caption);
  dialog.setFilter(filter);
  dialog.setInitialDirectory(folder.empty() ? files::currentFolder() : folder);
  if (!runModal(dialog)) return {};
  std::string out;
  // Names are joined with nothing between them, so the result is a usable path only when one file
  // was chosen.
  for (int32_t i = 0; i < dialog.fileNameCount(); ++i) out += dialog.fileName(i);
  return out;
}

std::string ShowSaveDialogWithWizards(const std::string& caption, const std::string& wizardButton,
                                      const std::string& titleLabel, const std::string& authorLabel,
                                      const std::string& title, const std::string& author, const std::string&,
                                      const std::string& currentPath, int32_t, const std::string& filter, gui::Hwnd) {
  if (!gui::running()) return {};
  using T = filedialog::UserControlType;
  filedialog::FileDialog dialog(gui::ws());
  dialog.setDialogMode(false, false);
  dialog.setTitle(caption.empty() ? "Save" : caption);
  dialog.setFilter(filter);
  dialog.addControl("STATIC_TITLE", T::Static, 10, 10, 80, 20, "");
  dialog.addControl("EDIT_TITLE", T::Edit, 100, 10, 220, 20, "");
  dialog.addControl("STATIC_AUTHOR", T::Static, 10, 35, 80, 20, "");
  dialog.addControl("EDIT_AUTHOR", T::Edit, 100, 35, 220, 20, "");
  dialog.addControl("BUTTON_WIZARD", T::Button, 340, 10, 150, 22, "");
  dialog.setText("STATIC_TITLE", titleLabel);
  dialog.setText("STATIC_AUTHOR", authorLabel);
  dialog.setText("EDIT_TITLE", title);
  dialog.setText("EDIT_AUTHOR", author);
  dialog.setText("BUTTON_WIZARD", wizardButton);
  // A known path gives both the folder and the suggested name; without one the dialog starts in
  // the current folder.
  if (!currentPath.empty())
    dialog.setDefPathAndFile(currentPath);
  else
    dialog.setInitialDirectory(files::currentFolder());
  bool wizard = false;
  if (!runModal(dialog, &wizard)) return {};
  // Path p, title A and author B give "p|MixTitle=A|MixAuthor=B". After the wizard button the part
  // before the first bar may be empty, since no name is required then.
  std::string out = dialog.selectedFileName() + "|MixTitle=" + dialog.getText("EDIT_TITLE") +
                    "|MixAuthor=" + dialog.getText("EDIT_AUTHOR");
  if (wizard) out += "|QuelboVideoWizard";
  return out;
}

}  // namespace plat::opensavedlg
