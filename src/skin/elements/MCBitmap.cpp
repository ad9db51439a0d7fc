/*
 * Holds one picture of an element, which may be a bitmap, a strip of frames or a brush, with or
 * without text, and draws it on a canvas. CreateBitmap takes over the record and makes the text
 * object, LoadGraphics then fetches pixels or a brush, and Paint picks the frame and blits or
 * fills. memdc and data point to pixels of the source manager until WritablePixels or AdoptPixels
 * puts a surface of the bitmap's own in their place. ApplyShapeMask shapes the window from a mask
 * file or, for pictures, from the canvas pixels when that file cannot be used.
 */
#include "skin/elements/MCBitmap.h"

#include <algorithm>

#include "foundation/MCToolBox2.h"
#include "platform/files/Files.h"
#include "platform/gfx/Painter.h"
#include "platform/text/Text.h"
#include "platform/wndrgn/MaskFile.h"
#include "skin/elements/MCBrushManager.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/SourceAccess.h"

std::function<void(const std::string&)> MCBitmap::diagnostic;

namespace {

int32_t nearest(double v) { return plat::text::toInt32(v); }

// Frame positions never leave the strip: a frame index outside 0..count-1
// (one-frame strips, large turntable offsets, values beyond the range) is
// taken to the nearest frame of the strip.
int32_t clampFrame(int64_t k, int32_t count) {
  // Guards the clamp below, whose upper bound would fall under its lower one for an empty strip.
  if (count <= 0) return 0;
  return int32_t(std::clamp<int64_t>(k, 0, count - 1));
}

}  // namespace

MCBitmap::MCBitmap() = default;
MCBitmap::~MCBitmap() = default;
MCBitmap::MCBitmap(MCBitmap&&) noexcept = default;
MCBitmap& MCBitmap::operator=(MCBitmap&&) noexcept = default;

int32_t MCBitmap::GetSourceType(const std::string& word) {
  struct Row {
    std::string_view words[4];
    int32_t type;
  };
  static constexpr Row kRows[] = {
      {{"BMPPattern", "BitmapPattern", "Pattern", ""}, PatternBrush},
      {{"RGBBrush", "Brush", "RGB", ""}, SolidBrush},
      {{"SingleBitmap", "Bitmap", "BMP", ""}, SingleBitmap},
      {{"SingleJpeg", "Jpeg", "Jpg", ""}, SingleJpeg},
      {{"MultiBitmap", "MBM", "MultiBmp", "MBmp"}, MultiBitmap},
      {{"MultiJpeg", "MultiJpg", "MJpeg", "MJpg"}, MultiJpeg},
  };
  // The blank words only pad the rows; if they were not skipped, an empty word would match the
  // first row's padding and become a PatternBrush. As it is, empty and unknown words count as a
  // single bitmap.
  for (const auto& row : kRows)
    for (std::string_view w : row.words)
      if (!w.empty() && plat::text::equalsNoCase(word, w)) return row.type;
  return SingleBitmap;
}

// This and the other text setters do nothing when CreateBitmap made no text object.
void MCBitmap::SetMultilineText(bool multiline) {
  if (hasText && text_) text_->SetMultilineText(multiline);
}

void MCBitmap::SetTextRoom(int32_t height) {
  if (hasText && text_) text_->SetRoom(height);
}

void MCBitmap::SetShortenString(const std::string& shortenstring) {
  if (hasText && text_) text_->SetShortenString(shortenstring);
}

void MCBitmap::SetLeadingChars(int32_t leadingChars) {
  if (hasText && text_) text_->SetLeadingChars(leadingChars);
}

skin::Variant MCBitmap::GetValue(const std::string&) { return skin::Variant::empty(); }

void MCBitmap::SetValue(const std::string&, const skin::Variant&) {}

skin::Variant MCBitmap::UniversalObjectBefehl(const std::string&, const skin::VariantList&) {
  return skin::Variant::empty();
}

skin::Variant MCBitmap::SetText(const std::string& text, const std::string& Textcolor) {
  if (hasText && text_) text_->SetText(text, Textcolor);
  return skin::Variant::empty();
}

MCText* MCBitmap::Text() { return hasText ? text_.get() : nullptr; }

plat::Surface* MCBitmap::WritablePixels() {
  // Copies on the first write: only a loaded picture taken as exclusive gets its own surface. For
  // a shared picture without one the result is null, so a caller gets no access to pixels that
  // others use.
  if (!own_ && exclusive_ && loaded)
    if (const plat::Surface* shared = memdc) {
      own_ = std::make_unique<plat::Surface>(*shared);
      memdc = data = own_.get();
    }
  return own_.get();
}

void MCBitmap::AdoptPixels(plat::Surface pixels) {
  own_ = std::make_unique<plat::Surface>(std::move(pixels));
  // Both pointers must follow the new surface, since the assignment above frees the one they may
  // have pointed to.
  memdc = data = own_.get();
  pitch = own_->pitch() * 4;
  loaded = true;
}

skin::Variant MCBitmap::CreateBitmap(const MCTransferBitmap& bitmap, MCInterface* interfaceobject, bool ForceText,
                                     MCToolBox2* toolobject) {
  // A null tool box keeps the one set before, while the facade is replaced even by null.
  if (toolobject) tool_ = toolobject;
  interface_ = interfaceobject;
  BMPheight = bitmap.height;
  BMPLeft = bitmap.left;
  BMPName = bitmap.name;
  BMPSourcePath = bitmap.Path;
  BMPSourceType = GetSourceType(bitmap.SubTyp);
  BMPTop = bitmap.top;
  BMPwidth = bitmap.width;
  // A record carries no pixels of its own here; pixels come with LoadGraphics.
  loaded = bitmap.loaded != 0;
  pitch = bitmap.pitch;
  memTop = bitmap.memTop;
  // ForceText makes the text object even for an empty text, so that a later SetText has something
  // to write to.
  if (!bitmap.text.empty() || ForceText) {
    text_ = std::make_unique<MCText>();
    hasText = true;
    text_->CreateText(bitmap, interfaceobject);
  }
  return skin::Variant::empty();
}

void MCBitmap::LoadGraphics(MCSourceMaster* sourcemaster, bool exclusive) {
  // Relies on the four picture types lying next to each other in the enumeration, from
  // SingleBitmap to MultiJpeg.
  const bool picture = BMPSourceType >= SingleBitmap && BMPSourceType <= MultiJpeg;
  if (picture) {
    if (BMPSourcePath.empty()) return;
    exclusive_ = exclusive;
    const int32_t index = skin::source::AddSource(sourcemaster, BMPSourcePath, exclusive);
    // On failure the earlier pixels and measures stay as they were.
    if (index == -1) return;
    const skin::source::SourceInfo info = skin::source::Info(sourcemaster, index);
    memdc = info.memdc;
    // An exclusive picture is copied when it is first written to.
    if (exclusive) own_.reset();
    data = memdc;
    loaded = info.loaded;
    pitch = info.pitch;
    memTop = info.memTop;
    // A record size of 0 means the picture's own size; any other size in the record wins.
    if (BMPwidth == 0) BMPwidth = info.width;
    if (BMPheight == 0) BMPheight = info.height;
    return;
  }
  if (!interface_ || !interface_->BrushManager) return;
  if (BMPSourceType == PatternBrush) {
    if (!BMPSourcePath.empty())
      brush_ = interface_->BrushManager->CreateBMPBrush(interface_->GrafikPath + plat::files::fileName(BMPSourcePath));
  } else {
    // For a solid brush the source path holds the colour text rather than a file.
    brush_ = interface_->BrushManager->CreateRGBBrush(plat::files::fileName(BMPSourcePath));
  }
}

void MCBitmap::noPhases(ElementControl* owner) {
  if (interface_ && interface_->SPY && diagnostic) diagnostic("button has no phases " + owner->BName);
}

void MCBitmap::paintFrame(ElementControl* owner) {
  const std::string& subtype = owner->BSubTyp;
  if (plat::text::findNoCase(subtype, "animated") != std::string::npos || plat::text::equalsNoCase(subtype, "STRIP")) {
    const auto phase = owner->ActualPhase();
    if (!phase) return;
    frameIndex_ = *phase;
    if (owner->Phases != 0) {
      // Phases count from 1, frames from 0. Phase 3 of 5 in a strip 100 high gives frame 2 and a
      // top of 40; phase 0 is clamped to frame 0.
      const int32_t frame = clampFrame(int64_t(*phase) - 1, owner->Phases);
      BMPTop = nearest(double(frame) * BMPheight / owner->Phases);
    } else {
      noPhases(owner);
      BMPTop = 0;
    }
    return;
  }
  const auto phases = owner->MBMPhases();
  if (!phases) return;
  const int32_t count = *phases;
  // Spreads 0 to 1000 promille over the frames and cuts off the fraction: with 11 frames, 550
  // promille gives 5500 / 1000 = 5, and only 1000 reaches the last frame, 10.
  int64_t k = (int64_t(count) - 1) * owner->GetScrollerByPromille() / 1000;
  const std::string orientation = owner->ScrollerOrientation().value_or("");
  const bool turner = plat::text::equalsNoCase(subtype, "turner");
  auto position = [&](int64_t frame, int32_t size) {
    // Tested before the division; a strip with no frames is reported and drawn from its start.
    if (count == 0) {
      noPhases(owner);
      return 0;
    }
    return nearest(double(clampFrame(frame, count)) * size / count);
  };
  // A turner steps down the strip whatever its orientation, so it is tested first. A horizontal
  // scroller's frames also lie below each other, a vertical one's side by side.
  if (turner || plat::text::equalsNoCase(orientation, "horizontal")) {
    frameIndex_ = clampFrame(k, count);
    BMPTop = position(k, BMPheight);
  } else if (plat::text::equalsNoCase(orientation, "vertical")) {
    frameIndex_ = clampFrame(k, count);
    BMPLeft = position(k, BMPwidth);
  } else if (plat::text::equalsNoCase(subtype, "turntable")) {
    k += owner->phasenOffset().value_or(0);
    // Wraps round once: with 10 frames, 9 plus an offset of 3 is 12 and becomes 2. What is still
    // outside after one turn is clamped, so 24 becomes 14 and then 9.
    if (k > count - 1) k -= count;
    if (k < 0) k += count;
    frameIndex_ = clampFrame(k, count);
    BMPTop = position(k, BMPheight);
  }
}

void MCBitmap::blitToCanvas(ElementCanvas* Leinwand, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx,
                            int32_t sy) {
  const plat::Surface* picture = memdc;
  if (!picture) return;
  // The painter clips against the source picture: nothing outside it is
  // read, and only the part inside it is drawn over.
  const plat::Rect part = plat::Rect::fromSize(sx, sy, w, h).intersect(picture->bounds());
  // The surface has to cover only the clipped source part, moved to canvas coordinates: with sx 40
  // and x 100 it shifts right by 60.
  plat::Surface* target = Leinwand->drawingSurfaceToCover(part.offset(x - sx, y - sy));
  if (!target) return;
  plat::Painter painter(*target);
  painter.blit(*picture, plat::Rect::fromSize(sx, sy, w, h), {x, y});
  Leinwand->invalidate(plat::Rect::fromSize(x, y, w, h));
}

void MCBitmap::Paint(ElementCanvas* Leinwand, ElementControl* owner, int32_t X_Offset, int32_t Y_Offset, bool,
                     bool paintText) {
  if (!Leinwand || !owner) return;
  const int32_t x = X_Offset + owner->BLeft;
  const int32_t y = Y_Offset + owner->BTop;
  if (BMPSourceType == PatternBrush || BMPSourceType == SolidBrush) {
    const skin::Brush* brush =
        interface_ && interface_->BrushManager ? interface_->BrushManager->brush(brush_) : nullptr;
    plat::Surface* target = Leinwand->drawingSurface();
    if (brush && target) {
      const auto r = plat::Rect::fromSize(x, y, owner->BWidth, owner->BHeight);
      skin::fillWithBrush(*target, r, *brush);
      Leinwand->invalidate(r);
    }
  } else {
    if (!loaded) return;
    // Must run before the blit, as it sets BMPTop or BMPLeft to the current frame.
    if (BMPSourceType == MultiBitmap || BMPSourceType == MultiJpeg) paintFrame(owner);
    // Over the text's room as far as the picture reaches, never into the
    // rows of another picture sharing its source.
    const int32_t room = hasText && text_ ? std::min(text_->room(), BMPheight - BMPTop) : 0;
    // With a BMPheight of 60, a BMPTop of 40 and a text room of 30, the room is cut to 20 rows; an
    // owner 18 high is then drawn 20 high.
    blitToCanvas(Leinwand, x, y, owner->BWidth, std::max(owner->BHeight, room), BMPLeft, BMPTop + memTop);
  }
  if (paintText && hasText && text_) text_->Paint(Leinwand, this, owner);
}

// Draws at the bitmap's own size, not the owner's, and only for an owner whose orientation is
// horizontal or vertical.
void MCBitmap::PaintScrollhead(ElementCanvas* Leinwand, ElementControl* owner, int32_t X_Offset, int32_t Y_Offset) {
  if (!loaded || !Leinwand || !owner) return;
  const std::string orientation = owner->ScrollerOrientation().value_or("");
  if (!plat::text::equalsNoCase(orientation, "horizontal") && !plat::text::equalsNoCase(orientation, "vertical"))
    return;
  blitToCanvas(Leinwand, X_Offset + owner->BLeft, Y_Offset + owner->BTop, BMPwidth, BMPheight, BMPLeft,
               BMPTop + memTop);
}

void MCBitmap::PartialPaint(ElementCanvas* Leinwand, int32_t left, int32_t top, int32_t width, int32_t height,
                            int32_t X_Offset, int32_t Y_Offset, std::optional<int32_t> SourceLeft,
                            std::optional<int32_t> SourceTop, bool textPaint) {
  if (!loaded || !Leinwand) return;
  const int32_t sy = SourceTop.value_or(BMPTop);
  const int32_t sx = SourceLeft.value_or(BMPLeft);
  // Other source types are not blitted here, though their text is still drawn.
  if (BMPSourceType == SingleBitmap || BMPSourceType == SingleJpeg)
    blitToCanvas(Leinwand, left + X_Offset, top + Y_Offset, width, height, sx, sy + memTop);
  if (textPaint && hasText && text_) text_->PartialPaint(Leinwand, this, left, top, width, height);
}

// hasText stays set after the text object is gone, so the text methods must keep testing text_ as
// well.
void MCBitmap::UnloadAll() {
  if (hasText && text_) {
    text_->UnloadAll();
    text_.reset();
  }
  tool_ = nullptr;
}

void MCBitmap::setRegion(ElementCanvas* Leinwand, std::vector<plat::Rect> runs, bool killhandle) {
  region_ = std::move(runs);
  // The region is handed over by address, so region_ must be filled first; with killhandle it is
  // dropped as soon as the call returns.
  Leinwand->SetWindowRgn(&*region_);
  if (killhandle) region_.reset();
}

void MCBitmap::Stanzen(ElementCanvas* Leinwand, int32_t transparency, bool killhandle, const std::string& maskpath) {
  if (!Leinwand) return;
  // The scale mode is changed only while the canvas is read and measured, and is put back before
  // the region is set.
  const int32_t scaleMode = Leinwand->ScaleMode;
  Leinwand->ScaleMode = 3;
  std::vector<plat::Rect> runs;
  if (const plat::Surface* pixels = Leinwand->hDC())
    runs =
        plat::wndrgn::runsFromPicture(*pixels, Leinwand->ScaleWidth(), Leinwand->ScaleHeight(), uint32_t(transparency));
  // A mask that cannot be written is built again at the next load.
  if (!maskpath.empty()) static_cast<void>(plat::wndrgn::writeMaskFile(maskpath, {{}, runs}));
  Leinwand->ScaleMode = scaleMode;
  setRegion(Leinwand, std::move(runs), killhandle);
}

bool MCBitmap::UseMaskStanzen(ElementCanvas* Leinwand, const std::string& maskpath, bool killhandle) {
  if (!Leinwand) return false;
  auto mask = plat::wndrgn::readMaskFile(maskpath);
  if (!mask) {
    // An unreadable mask passes null as the region, and the false result lets ApplyShapeMask go on
    // to Stanzen for a picture.
    Leinwand->SetWindowRgn(nullptr);
    return false;
  }
  setRegion(Leinwand, std::move(mask->runs), killhandle);
  return true;
}

void MCBitmap::DestroyRegion() { region_.reset(); }

std::string MCBitmap::MaskPathOf(const std::string& picturePath) {
  // For example, knob.bmp becomes knob.msk, while knob.jpg becomes knob.jpg.msk.
  if (plat::text::endsWithNoCase(picturePath, ".bmp")) return picturePath.substr(0, picturePath.size() - 4) + ".msk";
  return picturePath + ".msk";
}

void MCBitmap::ApplyShapeMask(ElementCanvas* Leinwand, int32_t transparency, const std::string& maskSpecial,
                              bool killhandle) {
  if (!Leinwand || !interface_) return;
  if (BMPSourceType == PatternBrush || BMPSourceType == SolidBrush) {
    // A brush has no picture file to derive a mask name from, so the mask comes from the special
    // alone.
    if (maskSpecial.empty()) return;
    std::string name = maskSpecial;
    if (plat::text::findNoCase(name, ".msk") == std::string::npos) name += ".msk";
    UseMaskStanzen(Leinwand, interface_->GrafikPath + name, killhandle);
    return;
  }
  const std::string maskPath = MaskPathOf(interface_->picPath + BMPSourcePath);
  // A short or garbled cache file is refused and built again from the pixels.
  if (plat::files::fileExists(maskPath) && UseMaskStanzen(Leinwand, maskPath, killhandle)) return;
  // Handing on the path stores the new mask there, where the next call looks first.
  Stanzen(Leinwand, transparency, killhandle, maskPath);
}

void SetTextOnStatePictures(const StatePictures& pictures, const std::string& text, const std::string& Textcolor,
                            const std::string& Buttonstate) {
  // An empty colour is passed on as it is instead of being converted.
  const std::string colour = Textcolor.empty() ? Textcolor : MCToolBox2().RGBHexen(Textcolor);
  struct Target {
    const char* word;
    MCBitmap* bitmap;
  };
  const Target targets[] = {{"passive", pictures.passive},
                            {"passiverollover", pictures.passiveRollover},
                            {"active", pictures.active},
                            {"activerollover", pictures.activeRollover}};
  // An empty Buttonstate reaches all four pictures, a word that matches none changes nothing, and
  // pictures that were not made are skipped.
  for (const auto& t : targets)
    if (t.bitmap && (Buttonstate.empty() || plat::text::equalsNoCase(Buttonstate, t.word)))
      t.bitmap->SetText(text, colour);
}
