#pragma once
// The 3D view's picture: a small stage seen by a camera that circles it with
// the song. The song's tracks stand as boxes behind the stage and grow with
// the level of the clip each plays; the three 3D tracks are a sphere in the
// middle (track 51), cubes circling it (track 52) and four columns at the
// corners (track 53), each at its track's scale; 3D mixes dropped on the
// arranger add their sky or their objects while they play. A light from above and the
// ambient colour shade every face; a depth buffer sorts them. The picture is
// a function of its input alone, so a beat and a state always give the same
// picture, live or exported.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gfx/Surface.h"

namespace plat::audioengine::detail {

struct TrackPulse {
  Pixel colour = 0;
  double level = 0.0;  // 0..1: how loud the track's clip sounds at the beat
};

struct Scene3D {
  double beat = 0.0;
  std::array<int32_t, 3> ambient{};  // 0..255 each
  std::array<int32_t, 3> diffuse{255, 255, 255};
  std::array<double, 3> scales{1.0, 1.0, 1.0};  // 3D tracks 51, 52, 53
  std::vector<TrackPulse> tracks;               // the song's tracks that hold clips, in order
  // The 3D mixes playing at the beat, each by a number made from its file's
  // name: a background tints the sky and fills it with stars, an object
  // adds a ring of small spheres circling the stage.
  std::optional<uint32_t> background;
  std::vector<uint32_t> objects;
};

// 3D-mix objects shown at once, at most.
inline constexpr std::size_t kMaxMixObjects = 4;

// The scale the engine gives a 3D track that was never scaled.
inline constexpr double kUnscaled = 1.0;
// The song's tracks shown as boxes, at most.
inline constexpr std::size_t kMaxTrackBoxes = 12;

void render3D(Surface& surface, const Scene3D& scene);

}  // namespace plat::audioengine::detail
