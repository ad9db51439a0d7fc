#pragma once
// The file dialog control, as a widget of our own on the window system: a
// top-level window whose caption is the dialog's title, with the folder
// shown ("Look in"), an "Up" button, an optional places column, the list of
// sub-folders and of the files the chosen filter lets through, the extra user
// controls the caller adds (static texts, buttons, edit fields, check boxes,
// combo boxes, list boxes) in a panel under the list, the name field, the
// filter selector and the open-or-save and cancel buttons.
//
// Keys: Enter confirms (a typed folder name opens that folder), Esc cancels,
// the arrow keys move in the list; a double click opens a folder or confirms
// a file. The dialog does not hold the caller: start() shows it and returns,
// and everything that happens afterwards is told through onEvent with the
// words "DIALOGINITIALIZED" (on the first pass after the showing),
// "DIRECTORYCHANGED", "FILECHANGED", "BUTTONCLICK", "CHECKBOXCLICK",
// "COMBOBOXCHANGE", "LISTBOXCHANGE" and "DIALOGEND" (number 1 when confirmed).
//
// Paths are Windows paths as the program speaks them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/Types.h"

namespace plat::gui {
class WindowSystem;
}

namespace plat::filedialog {

// One entry of a filter text "label|pattern|label|pattern||".
struct FilterEntry {
  std::string label;
  std::string pattern;  // one or more wildcards separated by ";"
};
std::vector<FilterEntry> parseFilter(std::string_view filter);

// What a name typed into the dialog stands for, seen from `folder` (ending
// in "\"): a folder to go to, or a file. In a save dialog a name without an
// ending gets the ending of the pattern when the pattern is one "*.ext".
struct TypedName {
  bool isFolder = false;
  std::string path;  // normalised; "" for an empty name
};
TypedName resolveTypedName(std::string_view folder, std::string_view typed, bool saveMode, std::string_view pattern);

// Whether a file name passes a pattern of wildcards separated by ";".
bool passesPattern(std::string_view name, std::string_view pattern);

enum class UserControlType { Static, Button, Edit, CheckBox, ComboBox, ListBox };

class FileDialog {
 public:
  using EventHandler = std::function<void(const std::string& word, const std::string& param, int32_t number)>;

  explicit FileDialog(gui::WindowSystem& ws);
  ~FileDialog();
  FileDialog(const FileDialog&) = delete;
  FileDialog& operator=(const FileDialog&) = delete;

  EventHandler onEvent;

  // ---- set before start()
  void setDialogMode(bool open, bool multiSelection);
  void showPlacesBar();
  void setTitle(std::string_view title);
  void setFilter(std::string_view filter);
  void setInitialDirectory(std::string_view folder);
  // A full path (folder and proposed name) or only a name.
  void setDefPathAndFile(std::string_view path);
  // Adds a user control: placed at (left, top) of the panel under the list,
  // `width` x `height` pixels; `caption` is its text.
  void addControl(std::string_view id, UserControlType type, int32_t left, int32_t top, int32_t width, int32_t height,
                  std::string_view caption);

  // ---- user controls, before and while the dialog shows (an unknown id does nothing)
  void setText(std::string_view id, std::string_view text);
  std::string getText(std::string_view id) const;
  void setCheck(std::string_view id, bool checked);
  // Nothing for an id without check box.
  bool hasCheck(std::string_view id) const;
  bool getCheck(std::string_view id) const;
  void addString(std::string_view id, std::string_view text);
  void setControlHeight(std::string_view id, int32_t height);
  void setCurrentSelection(std::string_view id, int32_t index);
  int32_t getCurrentSelection(std::string_view id) const;  // -1: none

  // ---- running
  // Shows the dialog; a dialog already showing is shown again from the start.
  void start();
  // Ends a showing dialog: "OK" confirms with what the name field holds (when
  // it names no file the dialog ends as cancelled), anything else cancels.
  void end(std::string_view how);
  void selectAllItems();
  bool showing() const;
  gui::Hwnd hwnd() const;

  // ---- the answer of the last confirmed showing
  std::string selectedFileName() const;
  int32_t fileNameCount() const;
  std::string fileName(int32_t index) const;  // 0-based; "" outside

  // The folder shown, ending in "\".
  std::string folder() const;
  // Why the name confirmed last was not taken, as the dialog shows it under
  // its buttons; "" while there is nothing to say.
  std::string problem() const;
  // The lines its list shows.
  std::vector<std::string> lines() const;
  // The labels its places column shows, top first.
  std::vector<std::string> placeLabels() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat::filedialog
