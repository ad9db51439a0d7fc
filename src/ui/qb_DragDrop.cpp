#include "ui/qb_DragDrop.h"

#include "foundation/Guarded.h"
#include "platform/gui/Covering.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/elements/Variant.h"

namespace {

namespace gui = plat::gui;

}  // namespace

qb_DragDrop::qb_DragDrop(Neighbours neighbours) : n_(std::move(neighbours)) {}

qb_DragDrop::~qb_DragDrop() {
  if (hwnd_ != 0 && gui::running()) gui::ws().destroyWindow(hwnd_);
}

void qb_DragDrop::Load() {
  // Outside names taken during a drag over the pool's list are kept and
  // imported at the drop; they show the file icon, as the list has none.
  const bool outsideNames = dropNames_.size() > 1;
  const int32_t mode = (sampleMode == 0 && outsideNames) ? 1 : sampleMode;
  if (mode == 0) {
    width_ = wSample;
    height_ = hSample;
  } else {
    guarded([&] {
      int32_t w = width_, h = height_;
      if (n_.iconSize && n_.iconSize(mode, w, h)) width_ = w, height_ = h;
    });
    xSample = plat::text::toInt32(width_ / 2.0);
    ySample = plat::text::toInt32(height_ / 2.0);
  }
  guarded([&] {
    if (hwnd_ == 0 || !gui::ws().isWindow(hwnd_)) {
      hwnd_ = gui::ws().createWindow(0, {0, 0, 1, 1}, gui::style::Popup, "",
                                     gui::exstyle::ToolWindow | gui::exstyle::Topmost | gui::exstyle::NoActivate);
      gui::ws().setBackground(hwnd_, 0xFF000000u);
      gui::coverOnPurpose(gui::ws(), hwnd_);
    }
    gui::ws().setWindowPos(hwnd_, gui::HwndTopmost, 0, 0, width_, height_, gui::swp::NoMove | gui::swp::NoActivate);
  });
  guarded([&] {
    if (n_.drawPicture) n_.drawPicture(mode, hwnd_, width_, height_);
  });
  isDrag = true;
  if (n_.dragWindowShown != nullptr) *n_.dragWindowShown = true;
  guarded([&] { gui::ws().show(hwnd_, true); });
  if (n_.followDrag) guarded([&] { n_.followDrag(DragStep::Opened); });
}

void qb_DragDrop::Unload() {
  guarded([&] {
    if (hwnd_ != 0) gui::ws().show(hwnd_, false);
  });
  isDrag = false;
  handDropNames();
  nothingTaken();
  if (n_.normalPointer) guarded(n_.normalPointer);
  if (n_.followDrag) guarded([&] { n_.followDrag(DragStep::Closed); });
}

// The names taken, in their order; with none, the explorer pane's file.
void qb_DragDrop::handDropNames() {
  if (!n_.dropWebFile) return;
  if (dropNames_.size() > 1) {
    // A copy: the drop routine may replace a web address by its download.
    std::vector<std::string> names = dropNames_;
    for (std::string& name : names)
      if (!name.empty()) guarded([&] { n_.dropWebFile(name); });
    return;
  }
  // The engine writes into the blanks it is given and never past them.
  std::string buffer(500, ' ');
  guarded([&] {
    if (n_.explorerFile) n_.explorerFile(buffer);
  });
  if (buffer.size() > 500) buffer.resize(500);
  std::string name = buffer.substr(0, buffer.find('\0'));
  guarded([&] { n_.dropWebFile(name); });
}

void qb_DragDrop::MoveDD(int32_t x, int32_t y) {
  if (hwnd_ == 0) return;
  guarded([&] {
    gui::ws().setWindowPos(hwnd_, gui::HwndTopmost, x - xSample, y - ySample, width_, height_, gui::swp::NoActivate);
  });
}

void qb_DragDrop::TakeData(const skin::DropData* data, int32_t& effect) {
  if (data == nullptr) return;
  if (!data->files.empty()) {
    nothingTaken();
    effect = 1;
    for (const std::string& file : data->files) dropNames_.push_back(file);
  } else if (!data->text.empty()) {
    dropNames_.assign({std::string(), data->text});
    effect = 1;
  }
}
