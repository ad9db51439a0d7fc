#pragma once
// The command words the program sends the engine through
// qb_AudioProxy::R_SendProxyCommand, and the scene words it sends on every
// scene switch (R_ShowScene, with the first track type for four scenes).
#include <cstdint>
#include <optional>
#include <string_view>

namespace SendProxyCommandWords {
constexpr std::string_view UpdateArranger = "UpdateArranger";
constexpr std::string_view Update3D = "Update3D";
constexpr std::string_view UpdateSampleWindow = "UpdateSampleWindow";
constexpr std::string_view SoftScrollOn = "SoftScrollOn";
constexpr std::string_view SelectAll = "SelectAll";
constexpr std::string_view ResetMixer = "ResetMixer";
constexpr std::string_view MousePointerWait = "MousePointerWait";
constexpr std::string_view ScrollOnMouseOut = "ScrollOnMouseOut";
constexpr std::string_view AnimationOn = "AnimationOn";
constexpr std::string_view AnimationOff = "AnimationOff";
constexpr std::string_view AnimationStyle = "AnimationStyle";
}  // namespace SendProxyCommandWords

struct EngineSceneWord {
  std::string_view scene;                 // the scene switched to, compared without case
  std::string_view word;                  // what R_ShowScene sends
  std::optional<int32_t> firstTrackType;  // what R_FirstTrackShouldBe sends, when anything
};

// The scene word of a scene; nullopt for a scene the engine is not told of.
std::optional<EngineSceneWord> engineSceneWordFor(std::string_view sceneName);
