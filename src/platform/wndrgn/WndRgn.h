#pragma once
// The region library (WndRgn.dll): window shapes from mask bitmaps.
//
// A mask bitmap is any picture file the platform reads (BMP, PNG, JPEG); its
// white pixels (255, 255, 255) lie outside the shape, every other pixel
// inside. ConvertBmpToRgn turns it into a ".msk" cache file (see MaskFile.h;
// record 0 carries the bitmap's size), and SetRgnResizedAbsolutely gives a
// window the cached shape stretched to the window's pixel size.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/gui/Region.h"
#include "platform/wndrgn/MaskFile.h"

namespace plat::gui {
class WindowSystem;
}

namespace plat::wndrgn {

inline constexpr uint32_t kMaskOutside = 0xFFFFFF;  // white

// Answers 1 when the cache file was written, 0 when the bitmap could not be
// read or the file not written.
int32_t ConvertBmpToRgn(const std::string& bmpPath, const std::string& mskPath);

// Answers 1 when the window got the shape; 0 (the window keeps its shape)
// for a missing window, an unreadable cache file or an empty size.
int32_t SetRgnResizedAbsolutely(int32_t hWnd, const std::string& mskPath, int32_t widthPx, int32_t heightPx);
int32_t SetRgnResizedAbsolutely(plat::gui::WindowSystem& ws, int32_t hWnd, const std::string& mskPath, int32_t widthPx,
                                int32_t heightPx);
// The same shape straight from the mask bitmap, where no cache file could be
// written (a skin folder that takes no file): 1 when the window got it.
int32_t SetRgnFromBitmap(int32_t hWnd, const std::string& bmpPath, int32_t widthPx, int32_t heightPx);

// The shape of a mask at width x height: the runs in the mask's own size
// (record 0, or the runs' extent when the file does not say), stretched.
plat::gui::Region regionOf(const MaskRuns& mask, int width, int height);

}  // namespace plat::wndrgn
