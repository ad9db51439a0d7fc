// The start-up intro: the screen darkened through a pattern, the logo stamped
// in through its mask, shown in a full-screen window of its own until the
// start-up procedure ends it. Holding the left button, Return, Space or Shift
// skips it; loading goes on either way.
#include "platform/gui/Gui.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/text/Text.h"
#include "skin/engine/MCAppMaster2.h"

namespace {

// The pattern the screen is darkened through: every other pixel kept.
plat::Pixel patternAt(int x, int y) { return ((x + y) & 1) ? 0xFFFFFFFFu : 0xFF000000u; }

plat::Point centred(plat::Size screen, const plat::Surface& picture) {
  return {plat::text::toInt32((screen.width - picture.width()) / 2.0),
          plat::text::toInt32((screen.height - picture.height()) / 2.0)};
}

template <class Op>
void combine(plat::Surface& target, const plat::Surface& source, plat::Point at, Op op) {
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x) {
      const int tx = at.x + x;
      const int ty = at.y + y;
      if (tx < 0 || ty < 0 || tx >= target.width() || ty >= target.height()) continue;
      target.row(ty)[tx] = 0xFF000000u | (op(target.row(ty)[tx], source.row(y)[x]) & 0x00FFFFFFu);
    }
}

}  // namespace

void MCAppMaster2::StartIntro() {
  Trace("startintro");
  auto& ws = plat::gui::ws();
  const plat::Size screen = ws.screenSize();

  ExecMausUhr();  // 1
  Introform = ws.createWindow(0, plat::Rect::fromSize(0, 0, screen.width, screen.height), 0, "QuelboIntro",
                              plat::gui::exstyle::ToolWindow);
  CheckIntroAbort();

  plat::Surface image;
  if (!IntroAborted) {  // 2
    image = ws.screen();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) image.row(y)[x] &= patternAt(x, y);
    CheckIntroAbort();
  }
  std::optional<plat::Surface> mask, logo;
  if (!IntroAborted) {  // 3
    const std::string grafik = ToolBox->NormalizePath(Skin->GetGrafikstring());
    mask = Skin->LoadIntroPicture(grafik + "quelbo35.bmp");
    logo = Skin->LoadIntroPicture(grafik + "quelbo34.bmp");
    if (!mask || !logo) IntroAborted = true;
    CheckIntroAbort();
  }
  if (!IntroAborted) {  // 4
    combine(image, *mask, centred(screen, *mask), [](plat::Pixel d, plat::Pixel s) { return d & s; });
    combine(image, *logo, centred(screen, *logo), [](plat::Pixel d, plat::Pixel s) { return d | s; });
    CheckIntroAbort();
  }
  if (!IntroAborted) {  // 5
    // No sound output here: the sound counts as playing while the intro runs.
    IntroSoundPlaying = ToolBox->CheckFile(AppPath + "logo.wav");
    CheckIntroAbort();
  }
  if (!IntroAborted && ws.isWindow(Introform)) {  // 6
    ws.setWindowPos(Introform, plat::gui::HwndTop, 0, 0, screen.width, screen.height, plat::gui::swp::NoActivate);
    ws.setBackground(Introform, 0xFF000000u);
    if (plat::Surface* s = ws.surface(Introform)) {
      for (int y = 0; y < std::min(s->height(), image.height()); ++y)
        for (int x = 0; x < std::min(s->width(), image.width()); ++x) s->row(y)[x] = image.row(y)[x];
    }
    ws.show(Introform, true);
    ws.invalidate(Introform);
    ws.updateWindow(Introform);
    CheckIntroAbort();
  }
}

void MCAppMaster2::CheckIntroAbort() {
  using namespace plat::gui;
  if (buttonDown(button::Left) || buttonDown(vk::Return) || buttonDown(vk::Space) || buttonDown(vk::Shift)) {
    IntroSoundPlaying = false;
    ExecMausUhr();
    IntroAborted = true;
  }
}

int32_t MCAppMaster2::BeendeIntro() {
  if (Switches.NoIntro) return 0;
  auto& ws = plat::gui::ws();
  if (Introform != 0 && ws.isWindow(Introform)) ws.destroyWindow(Introform);
  Introform = 0;
  IntroSoundPlaying = false;
  ExecMausZeiger();
  return 0;
}
