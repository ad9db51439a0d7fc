/*
 * Makes brushes on request, keeps them under numbered handles and fills rectangles with them. A
 * creation call first looks its key up in the cache for that kind of brush; only a miss loads a
 * picture or reads a colour and stores a new brush in the one map both kinds share. The lookup
 * turns a handle back into a brush, which the fill function then takes.
 */
#include "skin/elements/MCBrushManager.h"

#include <algorithm>

#include "platform/files/Files.h"
#include "platform/gfx/Picture.h"
#include "platform/text/Text.h"

namespace skin {

void fillWithBrush(plat::Surface& target, const plat::Rect& r, const Brush& brush) {
  const plat::Rect area = r.intersect(target.bounds());
  if (area.empty()) return;
  // A pattern without pixels would make the modulo below divide by zero.
  if (brush.isPattern && brush.pattern.empty()) return;
  for (int y = area.top; y < area.bottom; ++y) {
    plat::Pixel* row = target.row(y);
    if (!brush.isPattern) {
      std::fill(row + area.left, row + area.right, brush.colour);
      continue;
    }
    // Tiles count from the surface's origin, not from r, so neighbouring fills join without a
    // seam: with a pattern 8 pixels wide, x = 19 reads column 3.
    const plat::Pixel* src = brush.pattern.row(y % brush.pattern.height());
    for (int x = area.left; x < area.right; ++x) row[x] = src[x % brush.pattern.width()];
  }
}

}  // namespace skin

namespace {

std::optional<uint32_t> colourValue(const std::string& text) {
  if (auto v = plat::text::colourFromText(text)) return v;
  if (auto n = plat::text::parseNumber(text)) return static_cast<uint32_t>(plat::text::toInt32(*n));
  return std::nullopt;
}

}  // namespace

int32_t MCBrushManager::addBrush(skin::Brush brush) {
  const int32_t handle = nextHandle_++;
  brushes_.emplace(handle, std::move(brush));
  return handle;
}

int32_t MCBrushManager::CreateBMPBrush(const std::string& sourcepath) {
  if (const int32_t* cached = patterns_.find(sourcepath)) return *cached;
  // Not cached: a later call tries again once the file is there.
  if (!plat::files::fileExists(sourcepath)) return 0;
  int32_t handle = 0;
  std::string bytes;
  if (plat::files::readAll(sourcepath, bytes)) {
    if (auto picture = plat::loadPicture(bytes); picture && !picture->empty()) {
      skin::Brush brush;
      brush.isPattern = true;
      brush.pattern = std::move(*picture);
      handle = addBrush(std::move(brush));
    }
  }
  // A file that exists but gives no picture is stored as 0, so later calls answer 0 without
  // reading it again until the cache is cleared.
  patterns_.add(sourcepath, handle);
  return handle;
}

int32_t MCBrushManager::CreateRGBBrush(const std::string& BGRColor) {
  if (const int32_t* cached = solids_.find(BGRColor)) return *cached;
  int32_t handle = 0;
  if (auto value = colourValue(BGRColor)) {
    skin::Brush brush;
    brush.colour = plat::fromColorref(*value);
    handle = addBrush(std::move(brush));
  }
  solids_.add(BGRColor, handle);
  return handle;
}

void MCBrushManager::deleteAll(KeyedCollection<int32_t>& cache) {
  // Positions count from 1. A stored 0 erases nothing, and handles are not reused, so one kept
  // past this call finds no brush instead of a wrong one.
  for (int32_t i = 1; i <= cache.count(); ++i) brushes_.erase(*cache.at(i));
  cache.clear();
}

void MCBrushManager::DeleteAllBMPBrush() { deleteAll(patterns_); }

void MCBrushManager::DeleteAllRGBBrush() { deleteAll(solids_); }

void MCBrushManager::Create(MCInterface* interfaceobject, MCToolBox2* toolobject) {
  interface_ = interfaceobject;
  tool_ = toolobject;
}

void MCBrushManager::UnloadAll() {
  DeleteAllRGBBrush();
  DeleteAllBMPBrush();
  interface_ = nullptr;
  tool_ = nullptr;
}

const skin::Brush* MCBrushManager::brush(int32_t handle) const {
  auto it = brushes_.find(handle);
  return it == brushes_.end() ? nullptr : &it->second;
}
