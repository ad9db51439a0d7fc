/*
 * Finds a scene's row in a fixed table by name, ignoring case, and returns a copy; a name not in
 * the table gives nothing, so callers must test the result.
 */
#include "engine/EngineWords.h"

#include "platform/text/Text.h"

namespace {

constexpr EngineSceneWord kSceneWords[] = {
    {"MIXER", "Mixer", std::nullopt}, {"MAIN", "Main", std::nullopt}, {"ANIMATOR", "3DAnimator", 4},
    {"DRUMMATRIX", "Drum", 3},        {"HYPERGENERATOR", "Hyper", 1}, {"BASSGENERATOR", "Bass", 2},
};

}  // namespace

std::optional<EngineSceneWord> engineSceneWordFor(std::string_view sceneName) {
  for (const EngineSceneWord& w : kSceneWords)
    if (plat::text::equalsNoCase(w.scene, sceneName)) return w;
  return std::nullopt;
}
