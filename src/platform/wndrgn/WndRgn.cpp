/*
 * Shapes windows from mask pictures, either directly or by way of a cache file. maskOfBitmap
 * serves both ConvertBmpToRgn, which stores the runs, and SetRgnFromBitmap, which applies them at
 * once, while SetRgnResizedAbsolutely starts from the stored file. Both window paths scale the
 * runs through regionOf before handing the region to the window system.
 */
#include "platform/wndrgn/WndRgn.h"

#include <algorithm>

#include "platform/files/Files.h"
#include "platform/gfx/Picture.h"
#include "platform/gui/Gui.h"
#include "platform/gui/WindowSystem.h"

namespace plat::wndrgn {

std::optional<MaskRuns> maskOfBitmap(const std::string& bmpPath) {
  std::string bytes;
  if (!plat::files::readAll(bmpPath, bytes)) return std::nullopt;
  const auto picture = plat::loadPicture(bytes);
  if (!picture || picture->empty()) return std::nullopt;
  MaskRuns mask;
  // The full picture size is kept even if the shape stops short of the edges, so its margins keep
  // their proportion when stretched.
  mask.size = {picture->width(), picture->height()};
  mask.runs = runsFromPicture(*picture, picture->width(), picture->height(), kMaskOutside);
  return mask;
}

int32_t ConvertBmpToRgn(const std::string& bmpPath, const std::string& mskPath) {
  const std::optional<MaskRuns> mask = maskOfBitmap(bmpPath);
  return mask && writeMaskFile(mskPath, *mask) ? 1 : 0;
}

plat::gui::Region regionOf(const MaskRuns& mask, int width, int height) {
  plat::Size source = mask.size;
  if (source.width <= 0 || source.height <= 0) {
    // One unusable dimension discards both. Runs {2, 0, 10, 1} and {0, 1, 6, 2} then give a source
    // of 10 x 2; without runs it stays 0 x 0.
    source = {0, 0};
    for (const auto& r : mask.runs) {
      source.width = std::max(source.width, r.right);
      source.height = std::max(source.height, r.bottom);
    }
  }
  // Built at the window's size straight from the runs: a mask that claims a
  // far larger size than the window it shapes costs no more than a fitting one.
  return plat::gui::Region::fromRectsScaled(source.width, source.height, mask.runs, width, height);
}

int32_t SetRgnResizedAbsolutely(plat::gui::WindowSystem& ws, int32_t hWnd, const std::string& mskPath, int32_t widthPx,
                                int32_t heightPx) {
  // Tested before the file is read, so a call that cannot succeed costs no disk access.
  if (widthPx <= 0 || heightPx <= 0 || !ws.isWindow(plat::gui::Hwnd(hWnd))) return 0;
  const auto mask = readMaskFile(mskPath);
  if (!mask) return 0;
  return ws.setRegion(plat::gui::Hwnd(hWnd), regionOf(*mask, widthPx, heightPx)) ? 1 : 0;
}

int32_t SetRgnResizedAbsolutely(int32_t hWnd, const std::string& mskPath, int32_t widthPx, int32_t heightPx) {
  return SetRgnResizedAbsolutely(plat::gui::ws(), hWnd, mskPath, widthPx, heightPx);
}

int32_t SetRgnFromBitmap(int32_t hWnd, const std::string& bmpPath, int32_t widthPx, int32_t heightPx) {
  plat::gui::WindowSystem& ws = plat::gui::ws();
  if (widthPx <= 0 || heightPx <= 0 || !ws.isWindow(plat::gui::Hwnd(hWnd))) return 0;
  const std::optional<MaskRuns> mask = maskOfBitmap(bmpPath);
  // The && stops at a missing mask, so the window system is not called and the window keeps its
  // shape.
  return mask && ws.setRegion(plat::gui::Hwnd(hWnd), regionOf(*mask, widthPx, heightPx)) ? 1 : 0;
}

}  // namespace plat::wndrgn
