/*
 * Keeps the command texts as compile-time constants, so that a misspelt constant name fails to
 * compile, where a misspelt text would be sent as it is. The views refer to string literals and so
 * stay valid for the whole run.
 */
#pragma once
// The command words the program sends the engine through
// qb_AudioProxy::R_SendProxyCommand.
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
