#pragma once
// Stand-in for the file-explorer control qB_Explorer.qBExplorer: a plain file
// list of our own in a child window. It shows one folder: "..", its
// sub-folders in brackets, then the files that match any of its patterns.
// Above a drive's root ".." shows the places the file dialogs offer (the
// folder it was set to, the installation's drive, the person's home folder,
// the whole computer), so that any folder of the computer can be reached.
// A click on a row picks it: a folder or place is opened, a file
// raises FilePicked with the file's full Windows path and stays marked. A
// file pressed and moved a few pixels raises DragStarted; the control keeps
// the mouse until the release. The wheel scrolls. A name longer than the
// list is wide is cut with an ellipsis, its beginning in view, and shown
// whole in a tip while the pointer rests on it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"
#include "platform/gui/TipWindow.h"
#include "platform/gui/Types.h"

namespace plat::explorer {

class QBExplorer {
 public:
  struct Entry {
    std::string name;
    bool folder = false;
    std::string place;  // a place's folder; empty in a folder's list
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  // A child window of `parent`, placed in the parent's pixels, shown.
  QBExplorer(gui::Hwnd parent, const Rect& placement);
  ~QBExplorer();
  QBExplorer(const QBExplorer&) = delete;
  QBExplorer& operator=(const QBExplorer&) = delete;

  gui::Hwnd hWnd() const { return hwnd_; }
  void place(const Rect& placement);

  // The folder shown, a Windows path; it ends in "\". The folder set is the
  // first of the places. Empty while the places are shown.
  void setFolder(std::string_view winPath);
  const std::string& folder() const { return folder_; }
  // Wildcards such as "*.mp3"; none shows every file.
  void setPatterns(std::vector<std::string> patterns);
  void setColours(Pixel back, Pixel fore, Pixel selectionBack);
  // Reads the folder again.
  void refresh();

  const std::vector<Entry>& entries() const { return entries_; }
  int selected() const { return selected_; }
  int topRow() const { return topRow_; }
  int rowHeight() const;
  // Picks a row (0 = the first entry shown in the list, not the first visible).
  void pick(int row);

  // The full path of the file picked last; empty when none is marked.
  std::string pickedFile() const;

  // The picked-file event (the control's tenth): the file's full path.
  std::function<void(const std::string& path)> FilePicked;
  // The picked file is being dragged out of the list.
  std::function<void(const std::string& path)> DragStarted;

 private:
  bool handle(gui::Message& m);
  // Opens a folder, or the places for "".
  void open(std::string folder);
  void draw();
  int visibleRows() const;
  // The tip of the name under the pointer, when its row cuts it.
  void hover(Point client, Point screen);
  void hideTip();

  gui::Hwnd hwnd_ = 0;
  std::string folder_;
  std::string start_;
  std::vector<std::string> patterns_;
  std::vector<Entry> entries_;
  int selected_ = -1;
  int topRow_ = 0;
  // The press that last opened a folder: the second press of its double
  // click lands on the new folder's list and picks nothing there.
  bool folderOpened_ = false;
  uint32_t openedAt_ = 0;
  Point openedPoint_{};
  // A press on a file, held: its screen point, and whether it became a drag.
  bool filePressed_ = false;
  bool dragging_ = false;
  Point pressScreen_{};
  std::unique_ptr<gui::TipWindow> tip_;
  Pixel back_ = rgb(255, 255, 255);
  Pixel fore_ = rgb(0, 0, 0);
  Pixel selectionBack_ = rgb(0, 120, 215);
};

}  // namespace plat::explorer
