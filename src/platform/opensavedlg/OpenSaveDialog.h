#pragma once
// The open and save dialogs of the main file menu: the program's own file
// dialog shown modally. Each call returns when the dialog has closed, with
// the result as text ("" on cancel); the program's messages go on meanwhile.
#include <string>

#include "platform/gui/Types.h"

namespace plat::opensavedlg {

// The chosen file's path (several paths one after another for a
// multiple choice, which the filter's caller never asks for here).
// Starts in `folder` when one is given, else in the current folder.
std::string ShowOpenDialog(const std::string& caption, const std::string& text2, const std::string& text3,
                           int32_t flags, const std::string& filter, gui::Hwnd owner, const std::string& folder = {});

// "path|MixTitle=title|MixAuthor=author"; with "|QuelboVideoWizard" at the
// end when the wizard button closed the dialog.
std::string ShowSaveDialogWithWizards(const std::string& caption, const std::string& wizardButton,
                                      const std::string& titleLabel, const std::string& authorLabel,
                                      const std::string& title, const std::string& author, const std::string& pattern,
                                      const std::string& currentPath, int32_t flags, const std::string& filter,
                                      gui::Hwnd owner);

}  // namespace plat::opensavedlg
