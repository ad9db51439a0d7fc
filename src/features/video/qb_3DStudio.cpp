/*
 * Turns scroller positions, menu choices, keys and drags in one skin scene into calls on the audio
 * proxy. FirstInit has to run before SecondInit, because the latter reads its starting colour
 * through the element indexes that the former resolves. After that TakeCommand matches an incoming
 * index against those fields and sends the result on. The three colour values are kept in fields,
 * since each send mixes all of them, whereas the scales live in their scrollers and are read back
 * when needed. GetAnimPresets and SetAnimPresets carry both kinds to and from the mix settings.
 */
#include "features/video/qb_3DStudio.h"

#include <algorithm>

#include "control/ShownValues.h"
#include "engine/EngineFacts.h"
#include "engine/ProgramServices.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/gui/Types.h"
#include "platform/text/Text.h"
#include "ui/qb_Color.h"

namespace {

using plat::text::equalsNoCase;

// Storing and reading must name the same group, or SetAnimPresets finds none of the values
// GetAnimPresets wrote.
constexpr int32_t kMixGroup = 5;
// Runs parallel to SCALE_I and kScaleKeys: position 0 in all three is the first scroller, its
// track 51 and its key "scale01". Reordering one of them alone would send a scale to the wrong
// track.
constexpr std::array<int32_t, 3> kScaleTracks = {51, 52, 53};
constexpr std::array<const char*, 3> kScaleKeys = {"scale01", "scale02", "scale03"};

// A scroller's position 0..1000 as the scale of a 3D track: 0.5 to 2.
double scaleOf(double value) { return value / 1000.0 * 1.5 + 0.5; }

// Where the skin has no colour scroller: the table's colour as it stands.
constexpr int32_t kNeutralPercent = 100;

}  // namespace

qb_3DStudio::qb_3DStudio(AppContext& app) : ControllerOf(app) {}
qb_3DStudio::~qb_3DStudio() = default;

// Null as long as the app has no services, so a caller has to test the result before using it.
qb_AudioProxy* qb_3DStudio::proxy() { return app_.services != nullptr ? &app_.services->proxy : nullptr; }
FoundationContext* qb_3DStudio::foundation() { return app_.services != nullptr ? &app_.services->foundation : nullptr; }

void qb_3DStudio::FirstInit() {
  // An index of 0 or below means the element is not there; the handlers test for that before they
  // compare or read.
  resolve({
      {"AN_FULLSCREEN", &FULLSCREEN_I},
      {"AN_COLOUR01", &COLOUR01_I},
      {"AN_INTENSITY01", &INTENSITY01_I},
      {"AN_BRIGHTNESS01", &BRIGHTNESS01_I},
      {"AN_SCALE01", &SCALE_I[0]},
      {"AN_SCALE02", &SCALE_I[1]},
      {"AN_SCALE03", &SCALE_I[2]},
      {"AN_BACKGROUND", &BACKGROUND_I},
      {"AN_PREVIEWWINDOW", &PREVIEWWINDOW_I},
      {"AN_COLOUR_PIC_1", &COLOUR_PIC_1_I},
      {"AN_COLOUR_PIC_2", &COLOUR_PIC_2_I},
      {"AN_ANIMATORTRACK", &ANIMATORTRACK_I},
  });
}

void qb_3DStudio::SecondInit() {
  // Until this table exists sendAmbient has nothing to mix with and sends 0, 0, 0.
  colors_ = std::make_unique<qb_Color>(app_.state.ProgramFolder);
  guarded([&] { colors_->InitColors(); });
  guarded([&] { sceneHwnd = facade().GetSceneWindowHwnd(app_.organizer().GetSceneIndex("ANIMATOR")); });
  // The kept colour starts where the scene's scrollers stand, so that a mix
  // without 3D settings lights the scene in the colour the scrollers show
  // rather than in black (all three at 0 would make brightness 0).
  auto start = [&](int32_t element, int32_t fallback) {
    int32_t v = fallback;
    // v is assigned only when the read returns, so a failing read leaves the fallback in place.
    if (element > 0) guarded([&] { v = facade().GetScrollerValue(element); });
    return v;
  };
  ambColour = start(COLOUR01_I, 0);
  ambIntensity = start(INTENSITY01_I, kNeutralPercent);
  ambBrightness = start(BRIGHTNESS01_I, kNeutralPercent);
  // The lambda captures this, so it may be called only while the controller lives.
  shownvalues::give(app_, this, [this] { return ShownValues(); });
}

// The colour the three colour scrollers make and the scale each scale
// scroller sends, beside the ambient colour and the scales the engine's 3D
// view holds.
std::vector<ShownValue> qb_3DStudio::ShownValues() {
  std::vector<ShownValue> out;
  const auto at = [&](int32_t element, int32_t kept) {
    // Reads the scroller's present position; the kept value stands in when the element is missing
    // or the read fails.
    return element > 0 ? guardedOr(kept, [&] { return facade().GetScrollerValue(element); }) : kept;
  };
  if (colors_) {
    int32_t rgb[3] = {0, 0, 0};
    guarded([&] {
      colors_->ChangeColor(at(COLOUR01_I, ambColour), at(INTENSITY01_I, ambIntensity),
                           at(BRIGHTNESS01_I, ambBrightness), rgb[0], rgb[1], rgb[2]);
    });
    const char* const parts[] = {"AN_COLOUR01 red", "AN_COLOUR01 green", "AN_COLOUR01 blue"};
    for (int32_t i = 0; i < 3; ++i)
      if (const auto held = enginefacts::held(&qb_AudioProxy::R_SetAmbientColors, i))
        out.push_back({parts[i], double(rgb[i]), *held});
  }
  for (std::size_t i = 0; i < SCALE_I.size(); ++i) {
    const auto held = enginefacts::held(&qb_AudioProxy::R_SetTrackScale, kScaleTracks[i]);
    // A row needs both sides: a scale the engine holds and a scroller to compare it with.
    // Otherwise it is left out.
    if (held && SCALE_I[i] > 0)
      out.push_back({"AN_SCALE0" + std::to_string(i + 1),
                     scaleOf(guardedOr(0.0, [&] { return facade().GetScrollerValue_dbl(SCALE_I[i]); })), *held});
  }
  return out;
}

void qb_3DStudio::sendAmbient() {
  int32_t red = 0, green = 0, blue = 0;
  // The proxy takes one finished colour, so a change to any of the three values means mixing all
  // three again.
  if (colors_) guarded([&] { colors_->ChangeColor(ambColour, ambIntensity, ambBrightness, red, green, blue); });
  if (qb_AudioProxy* p = proxy()) guarded([&] { p->R_SetAmbientColors(red, green, blue); });
}

void qb_3DStudio::sendScales() {
  qb_AudioProxy* p = proxy();
  for (std::size_t i = 0; i < SCALE_I.size() && p != nullptr; ++i)
    if (SCALE_I[i] > 0) {
      // A failed read counts as position 0, which goes out as scale 0.5.
      const double value = guardedOr(0.0, [&] { return facade().GetScrollerValue_dbl(SCALE_I[i]); });
      // Position 0 gives 0.5, 500 gives 0.5 * 1.5 + 0.5 = 1.25 and 1000 gives 2.
      guarded([&] { p->R_SetTrackScale(kScaleTracks[i], scaleOf(value)); });
    }
}

void qb_3DStudio::fullScreen() {
  if (qb_AudioProxy* p = proxy())
    guarded([&] { p->R_AnimatorFullScreen(app_.state.ScreenWidthPixels, app_.state.ScreenHeightPixels); });
}

void qb_3DStudio::normalCursor() {
  if (FoundationContext* f = foundation()) guarded([&] { f->toolBox.ZeigeZeiger(); });
}

void qb_3DStudio::LeaveScene(bool) {
  if (qb_AudioProxy* p = proxy()) guarded([&] { p->R_MainPlay(0); });
}

int32_t qb_3DStudio::TakeCommand(const std::string& befehl, const std::string& befehlValue,
                                 const std::string& /*elementName*/, int32_t elementIndex,
                                 const std::string& scrollValue) {
  // Tested before any element index, so a context-menu command never reaches the scroller branches
  // whatever index it carries.
  if (equalsNoCase(befehl, "KontextMenu")) {
    if (qb_AudioProxy* p = proxy()) {
      guarded([&] { p->R_SendProxyCommand("Update3D", 0); });
      guarded([&] { p->R_SendProxyCommand("UpdateArranger", 0); });
    }
    OrganizeContextMenu(befehlValue);
    return 0;
  }
  int32_t handled = 0;
  // Index 0 and -1 name no element: a skin without one of these must not take them.
  auto is = [&](int32_t element) { return element > 0 && element == elementIndex; };
  const double value = plat::text::val(scrollValue);
  if (is(FULLSCREEN_I)) {
    handled = 1;
    fullScreen();
  } else if (is(COLOUR01_I) || is(INTENSITY01_I) || is(BRIGHTNESS01_I)) {
    handled = 1;
    // A reference to the field that belongs to the moved scroller. The enclosing condition leaves
    // brightness as the only other case.
    int32_t& kept = is(COLOUR01_I) ? ambColour : is(INTENSITY01_I) ? ambIntensity : ambBrightness;
    kept = plat::text::toInt32(value);
    sendAmbient();
  } else if (is(BACKGROUND_I) || is(PREVIEWWINDOW_I)) {
    // Claimed without any action, so that the caller sees these two as the studio's own.
    handled = 1;
  } else {
    for (std::size_t i = 0; i < SCALE_I.size(); ++i) {
      if (!is(SCALE_I[i])) continue;
      handled = 1;
      // The scale uses the unrounded value, unlike the colour fields above, which hold whole
      // numbers.
      if (qb_AudioProxy* p = proxy()) guarded([&] { p->R_SetTrackScale(kScaleTracks[i], scaleOf(value)); });
    }
  }
  normalCursor();
  return handled;
}

void qb_3DStudio::OrganizeContextMenu(const std::string& key) {
  auto& arranger = app_.features.view<skin::scenes::ArrangerController>();
  // Stops playback before any menu entry is carried out, also for a key that matches neither
  // entry.
  if (arranger.isPlaying) arranger.stopPushed();
  if (equalsNoCase(key, "K_RESET_VIDEO")) {
    if (qb_AudioProxy* p = proxy()) guarded([&] { p->R_Clear3D(); });
    // The animation starts anew; its tracks keep the scales their sliders show.
    sendScales();
  } else if (equalsNoCase(key, "K_EXPORT_AVI")) {
    guarded([&] { app_.organizer().SzenenUmschalten("VIDEOEXPORT"); });
  }
  // From here on the steps run for every key, known or not, so that the surface is unlocked and
  // the focus set after each menu choice.
  if (app_.state.QuicktipsOn) guarded([&] { facade().UniversalBefehl("UB_QuicktipsOn", {}); });
  guarded([&] { facade().UniversalBefehl("UB_UnlockSurface", {}); });
  guarded([&] { facade().UniversalBefehl("UB_SetFocus", {}); });
  normalCursor();
}

// ---------------------------------------------------------------- settings with the mix

void qb_3DStudio::GetAnimPresets() {
  MCPersistanceMaster2* store = app_.persistenceMaster;
  if (store == nullptr) return;
  auto set = [&](const char* key, int32_t value) {
    guarded([&] { store->SetPersistantValue(kMixGroup, key, std::to_string(value)); });
  };
  set("anAmbColour", ambColour);
  set("anAmbInt", ambIntensity);
  set("anAmbBright", ambBrightness);
  for (std::size_t i = 0; i < SCALE_I.size(); ++i) {
    int32_t v = 0;
    // Stores the scroller's position, not the scale made from it: position 500 is written as
    // "500", not 1.25. A failed read writes 0.
    guarded([&] { v = facade().GetScrollerValue(SCALE_I[i]); });
    set(kScaleKeys[i], v);
  }
}

void qb_3DStudio::SetAnimPresets() {
  MCPersistanceMaster2* store = app_.persistenceMaster;
  if (store != nullptr) {
    auto stored = [&](const char* key) {
      // Stays empty when the read fails or the text is no number; the current value is then left
      // as it is.
      std::optional<double> v;
      guarded([&] { v = plat::text::parseNumber(store->GetPersistantValue(key, kMixGroup)); });
      return v;
    };
    // Held to the ranges of their scrollers: a mix from elsewhere may hold
    // anything, and the colour arithmetic takes no more.
    struct Kept {
      const char* key;
      int32_t* value;
      int32_t element;
      int32_t most;
    };
    // Each row pairs a key with the field to fill, its scroller and its upper limit. A stored 250
    // for "anAmbInt" becomes 100, and a stored -5 becomes 0.
    const Kept colours[] = {
        {"anAmbColour", &ambColour, COLOUR01_I, 255},
        {"anAmbInt", &ambIntensity, INTENSITY01_I, 100},
        {"anAmbBright", &ambBrightness, BRIGHTNESS01_I, 200},
    };
    for (const Kept& k : colours) {
      const auto v = stored(k.key);
      if (!v) continue;
      *k.value = std::clamp(plat::text::toInt32(*v), 0, k.most);
      guarded([&] { facade().SetScrollerValue(k.element, *k.value); });
    }
    // Only the scrollers are set, because no field keeps a scale.
    for (std::size_t i = 0; i < SCALE_I.size(); ++i)
      if (const auto v = stored(kScaleKeys[i])) guarded([&] { facade().SetScrollerValue(SCALE_I[i], *v); });
  }
  // Runs without a store as well, so the engine then gets the colour already kept.
  sendAmbient();
}

bool qb_3DStudio::TakeKey(int16_t keyCode, int16_t shift, bool down) {
  // Only the press counts, with Ctrl as the sole modifier (shift is exactly 2); Ctrl+Shift+F is
  // passed on.
  if (!down || shift != 2 || keyCode != 'F') return false;
  if (FULLSCREEN_I > 0) {
    guarded([&] { facade().ShowButtonPushed(FULLSCREEN_I); });
    fullScreen();
    normalCursor();
  }
  // The key counts as taken even when the skin has no full-screen element and nothing happened.
  return true;
}

DropAnswer qb_3DStudio::TakeSoundDrop(const SoundDrop& drop) {
  return TakesSoundAt(drop.x, drop.y) ? DropAnswer::Clip : DropAnswer::None;
}

// Only its track, which shows the song. The track's place is the studio's
// window's own, and the window lies inside the main scene.
bool qb_3DStudio::TakesSoundAt(int32_t x, int32_t y) {
  const AppState& s = app_.state;
  const ElementRect& r = s.AnimatorTrackRect;
  const int32_t scene = guardedOr(0, [&] { return facade().GetSceneIndex("ANIMATOR"); });
  // Brings the point into the scene's own pixels. The scene's place is in twips and is converted
  // first: with an offset of 100 and a scene left worth 40 pixels, x = 300 becomes 160.
  x -= s.CenterOffsetX + guardedOr(0, [&] { return facade().Scene_GetSceneLeft(scene); }) / plat::gui::TwipsPerPixel;
  y -= s.CenterOffsetY + guardedOr(0, [&] { return facade().Scene_GetSceneTop(scene); }) / plat::gui::TwipsPerPixel;
  // Both borders are excluded: left 10 and width 50 accept 11 to 59. A rectangle of zero size
  // accepts no point.
  return r.left < x && x < r.left + r.width && r.top < y && y < r.top + r.height;
}

void qb_3DStudio::FollowDrag(int32_t, int32_t, DragStep step) {
  qb_AudioProxy* p = proxy();
  // Opened switches the scrolling on and any other step but Moved switches it off. Moved sends
  // nothing, so a drag does not flood the engine with commands.
  if (p != nullptr && step != DragStep::Moved)
    guarded([&] { p->R_SendProxyCommand("ScrollOnMouseOut", step == DragStep::Opened ? 1 : 0); });
}
