// The main scene's transport display after a switch: the labels of the scene
// in front, and, when the display mode changes, its name, bar and time texts.
#include <optional>

#include "engine/qb_AudioProxy.h"
#include "foundation/Guarded.h"
#include "platform/text/Text.h"
#include "skin/scenes/DisplayModes.h"
#include "skin/scenes/MCSceneOrganizer.h"

namespace skin::scenes {

SceneOfFeature sceneOf(const FeatureRegistry& features, std::string_view name) {
  if (name.empty()) return {.quiet = true, .display = {.mode = 1}};
  const SceneOfFeature* row = features.scene(name);
  return row != nullptr ? *row : SceneOfFeature{};
}

int32_t displayModeOf(const FeatureRegistry& features, std::string_view scene) {
  return sceneOf(features, scene).display.mode;
}

// The recording studio shows the arrangement's bar beside its own time; the
// hyper and bass generators the arrangement's bar and time. A scene without a
// mode of its own leaves the display to the arrangement.
bool showsArrangementBar(int32_t mode) { return mode <= 1 || mode == 3 || mode == 5 || mode == 6; }
bool showsArrangementTime(int32_t mode) { return mode <= 1 || mode == 5 || mode == 6; }
bool showsSongName(int32_t mode) { return mode <= 1 || mode == 7; }

void MCSceneOrganizer::SetDisplayLabels(const std::string& name) {
  const TransportDisplay labels = sceneOf(n_.controllers, name).display;
  if (labels.nameLabel.empty()) return;
  const ArrangerController& arranger = n_.controllers.view<ArrangerController>();
  const std::pair<int32_t, std::string_view> fields[] = {{arranger.DISPLAY_NAME_LAB_I, labels.nameLabel},
                                                         {arranger.DISPLAY_TAKT_LAB_I, labels.barLabel},
                                                         {arranger.DISPLAY_TIME_LAB_I, labels.timeLabel}};
  for (const auto& [element, key] : fields)
    guarded([&, &element = element, &key = key] {
      n_.skin.SetText(element, n_.skin.GetKonstante(std::string(key)), "", "");
      n_.skin.RefreshElement(element);
    });
}

void MCSceneOrganizer::UpdateSceneDisplay(const std::string& name) {
  SetDisplayLabels(name);                                    // 1
  const int32_t mode = displayModeOf(n_.controllers, name);  // 2
  if (mode == lastDisplayMode_) return;                      // 3
  lastDisplayMode_ = mode;                                   // 4
  SceneAppState& app = n_.app;
  ProxyAppState& engineState = n_.proxy.appState();
  // The sound of the current bar, or the one chosen last when that has no
  // name; a bar past the table or a sound the catalogue lacks leaves the text.
  auto soundName = [&](int32_t generator, int32_t displayMode) {  // 5, 6
    const int32_t bar = engineState.CurrentBar;
    if (bar < 0 || bar > 1000) return;
    const auto& perBar = engineState.GeneratorBarSamples[static_cast<std::size_t>(generator)];
    auto displayName = [&](int32_t sample) -> std::optional<std::string> {
      CatalogueSample sampleRecord;
      if (!n_.proxy.neighbours().catalogueRecord(sample, sampleRecord)) return std::nullopt;
      return sampleRecord.displayName;
    };
    std::optional<std::string> shown = displayName(perBar[static_cast<std::size_t>(bar)]);
    if (!shown || shown->empty()) shown = displayName(perBar[0]);
    if (shown) app.DisplayName(displayMode) = *shown;
  };
  guarded([&] { soundName(0, 5); });
  guarded([&] { soundName(1, 6); });

  const ArrangerController& arranger = n_.controllers.view<ArrangerController>();
  auto show = [&](int32_t element, const std::string& text) {
    guarded([&] {
      n_.skin.SetText(element, text, "", "");
      n_.skin.RefreshElement(element);
    });
  };
  const bool capitals = mode == 2 || mode == 3 || mode == 5 || mode == 6;  // 7
  const std::string shownName = app.DisplayName(mode);
  show(arranger.DISPLAY_NAME_I, capitals ? plat::text::toUpper(shownName) : shownName);
  if (mode == 0) return;  // 8
  const int32_t barMode = showsArrangementBar(mode) ? 1 : mode;
  const int32_t timeMode = showsArrangementTime(mode) ? 1 : mode;
  show(arranger.DISPLAY_TAKT_I, app.DisplayBar(barMode));
  show(arranger.DISPLAY_TIME_I, app.DisplayTime(timeMode));
}

}  // namespace skin::scenes
