#pragma once
// The brush cache: pattern brushes (by the full path of the pattern picture)
// and solid brushes (by the colour text as given), each made once, shared by
// every skin bitmap of every scene, and deleted together at shut-down. Keys
// compare without case. Bitmaps hold only the handles.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"
#include "foundation/KeyedCollection.h"
#include "skin/elements/ElementContract.h"

class MCInterface;

namespace skin {

struct Brush {
  bool isPattern = false;
  plat::Surface pattern;  // tiled from the canvas origin
  plat::Pixel colour = 0;
};

// Fills r (right and bottom edges excluded) of the surface with the brush.
void fillWithBrush(plat::Surface& target, const plat::Rect& r, const Brush& brush);

}  // namespace skin

class MCBrushManager {
 public:
  // A handle for the pattern picture at sourcepath; 0 when there is none.
  int32_t CreateBMPBrush(const std::string& sourcepath);
  // A handle for the colour text ("&H" and hexadecimal digits, blue, green,
  // red); 0 when the text is no number.
  int32_t CreateRGBBrush(const std::string& BGRColor);
  void DeleteAllBMPBrush();
  void DeleteAllRGBBrush();
  void Create(MCInterface* interfaceobject, MCToolBox2* toolobject = nullptr);
  void UnloadAll();

  // The brush behind a handle; nullptr for 0 and for deleted brushes.
  const skin::Brush* brush(int32_t handle) const;
  int32_t patternCount() const { return patterns_.count(); }
  int32_t solidCount() const { return solids_.count(); }

 private:
  int32_t addBrush(skin::Brush brush);
  void deleteAll(KeyedCollection<int32_t>& cache);

  KeyedCollection<int32_t> patterns_;
  KeyedCollection<int32_t> solids_;
  std::map<int32_t, skin::Brush> brushes_;
  int32_t nextHandle_ = 1;
  MCInterface* interface_ = nullptr;
  MCToolBox2* tool_ = nullptr;
};
