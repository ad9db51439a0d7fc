/*
 * Draws the preloader loop picture by picture and encodes it as a video. Each picture depends only
 * on its index, which sets how far the light and the bar have moved. The writer takes the pictures
 * in order and is finished only after accepting them all.
 */
#include "demo_video/PreloaderVideo.h"

#include <algorithm>

#include "platform/gfx/DrawText.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/video/VideoWriter.h"

namespace demo {
namespace {

constexpr plat::Pixel kDim = plat::rgb(0x50, 0x5A, 0x78);
constexpr plat::Pixel kLit = plat::rgb(0xFF, 0xC8, 0x40);
constexpr plat::Pixel kBar = plat::rgb(0x30, 0x80, 0xE0);
constexpr int kSweepWidth = 70;
constexpr int kBarWidth = 60;

// Both colours use this same box, so the lit name covers the dim one exactly. The 16 rows left out
// below hold the bar.
void drawName(plat::Painter& p, const plat::Font& font, plat::Pixel colour) {
  plat::Rect box{0, 0, kPreloaderWidth, kPreloaderHeight - 16};
  plat::drawText(p, font, "Quelbo", box, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX,
                 colour);
}

// Picture `i` of the loop: the light and the bar have gone i / count of their way.
plat::Surface picture(const plat::Font& font, int i) {
  plat::Surface s(kPreloaderWidth, kPreloaderHeight);
  plat::Painter p(s);
  drawName(p, font, kDim);
  const int travel = kPreloaderWidth + kSweepWidth;
  // Multiplying before dividing keeps the steps even in integers. The light starts at -70, just
  // outside the left edge, and is at 311 in picture 47; a picture 48 would put it at 320, just
  // outside the right, so the loop restarts without a jump.
  const int sweep = -kSweepWidth + travel * i / kPreloaderFrames;
  p.pushClip({sweep, 0, sweep + kSweepWidth, kPreloaderHeight});
  drawName(p, font, kLit);
  p.popClip();
  const int barTravel = kPreloaderWidth + kBarWidth;
  const int bar = -kBarWidth + barTravel * i / kPreloaderFrames;
  // Clamped to the picture: at index 0 the bar spans -60 to 0 and becomes an empty rectangle.
  p.fillRect(
      {std::max(0, bar), kPreloaderHeight - 10, std::min(kPreloaderWidth, bar + kBarWidth), kPreloaderHeight - 6},
      kBar);
  return s;
}

}  // namespace

std::vector<plat::Surface> preloaderPictures() {
  const plat::FontHandle font = plat::fonts().resolve({"DejaVu Sans", -48, true});
  std::vector<plat::Surface> pictures;
  for (int i = 0; i < kPreloaderFrames; ++i) pictures.push_back(picture(*font, i));
  return pictures;
}

bool writePreloaderVideo(const std::filesystem::path& hostFile) {
  auto writer =
      plat::video::VideoWriter::create(hostFile, {kPreloaderWidth, kPreloaderHeight}, kPreloaderFramesPerSecond);
  if (!writer) return false;
  for (const plat::Surface& s : preloaderPictures())
    if (!writer->add(s)) return false;
  return writer->finish();
}

}  // namespace demo
