#pragma once
// Feature controller of the 3D studio ("ANIMATOR"): it turns the scene's
// colour scrollers (colour-table entry, intensity, brightness) into the
// engine's ambient light, the three scale scrollers into the scale of the
// engine's 3D tracks 51 to 53, asks for the full-screen 3D view, answers the
// studio's context menu (reset the animation, open the video export) and
// keeps its six values with the mix.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "control/AppContext.h"
#include "control/ShownValues.h"
#include "skin/scenes/FeatureViews.h"

class FoundationContext;
class qb_AudioProxy;
class qb_Color;

class qb_3DStudio : public ControllerOf<skin::scenes::Studio3DController> {
 public:
  explicit qb_3DStudio(AppContext& app);
  ~qb_3DStudio() override;

  void FirstInit() override;
  // Loads the colour table and keeps the scene's window.
  void SecondInit() override;
  // 1 for the studio's own elements, 0 for the context-menu path and any other.
  int32_t TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                      int32_t elementIndex, const std::string& scrollValue) override;
  void OrganizeContextMenu(const std::string& key) override;
  // Leaving the studio stops the engine's main play, also when nothing plays.
  void LeaveScene(bool samePlace) override;
  // Ctrl+F: the full-screen 3D view.
  bool TakeKey(int16_t keyCode, int16_t shift, bool down) override;
  // On the studio's track, which shows the song, a sound becomes a clip.
  DropAnswer TakeSoundDrop(const SoundDrop& drop) override;
  bool TakesSoundAt(int32_t x, int32_t y) override;
  // While a sound is dragged the studio's track scrolls when the pointer leaves it.
  void FollowDrag(int32_t x, int32_t y, DragStep step) override;

  // Store and apply the 3D settings in the mix-level settings.
  virtual void GetAnimPresets();
  virtual void SetAnimPresets();

  // Element indexes, resolved by FirstInit (-1: the skin lacks the element).
  int32_t sceneHwnd = 0;

  // The ambient light as the colour scrollers last set it.
  int32_t ambColour = 0;
  int32_t ambIntensity = 0;
  int32_t ambBrightness = 0;

 private:
  qb_AudioProxy* proxy();
  FoundationContext* foundation();
  SkinEngineFacade& facade() { return app_.skinEngine(); }
  void sendAmbient();
  void sendScales();
  std::vector<ShownValue> ShownValues();
  // The full-screen button's work: the animation over the whole screen.
  void fullScreen();
  void normalCursor();

  int32_t COLOUR01_I = 0, INTENSITY01_I = 0, BRIGHTNESS01_I = 0;
  std::array<int32_t, 3> SCALE_I{};
  int32_t BACKGROUND_I = 0, COLOUR_PIC_1_I = 0, COLOUR_PIC_2_I = 0;
  std::unique_ptr<qb_Color> colors_;
};
