#pragma once
// The members of the skin engine's command facade that the scene organizer,
// its composers and the communication object call, under their own names.
// AppMasterFacade answers them with the one application master; tests put a
// recording stand-in in its place.
#include <array>
#include <cstdint>
#include <string>

#include "skin/elements/Variant.h"

class SceneWindow;

namespace skin::scenes {

// The ten child codes of a composition, in slot order.
using SceneChildren = std::array<int32_t, 10>;

class SkinFacade {
public:
    virtual ~SkinFacade() = default;

    // ---- scenes
    virtual int32_t GetSceneNumber() = 0;
    virtual std::string GetSceneName(int32_t sceneIndex) = 0;
    virtual int32_t GetSceneWindowHwnd(int32_t sceneIndex) = 0;
    // The scene's window; nullptr outside the scene table.
    virtual SceneWindow* GetSceneWindow(int32_t sceneIndex) = 0;
    virtual int32_t LoadSources(int32_t sceneIndex) = 0;
    virtual int32_t PaintScene(int32_t sceneIndex) = 0;
    virtual int32_t SetScene(int32_t parentindex, const SceneChildren& children) = 0;
    virtual int32_t Scene_ResetScenePos(int32_t sceneIndex) = 0;
    virtual int32_t Scene_SetFreeSceneOnTop(int32_t sceneIndex) = 0;
    virtual int32_t CalcKoordinate(int32_t koordinateValue, int32_t XResolution) = 0;

    // ---- elements
    virtual void PushButton(int32_t elementindex) = 0;
    virtual std::string GetButtonState(int32_t elementindex) = 0;
    virtual void SetButtonState(int32_t elementindex, const std::string& state, bool Paintforceflag) = 0;
    virtual void SetButtonStateSilent(int32_t elementindex, const std::string& state, bool Paintforceflag) = 0;
    virtual void SetElementVisible(int32_t elementindex, bool visiblestate) = 0;
    virtual void SetText(int32_t elementindex, const std::string& text, const std::string& Textcolor,
                         const std::string& Buttonstate) = 0;
    virtual void RefreshElement(int32_t elementindex) = 0;
    virtual std::string GetElemetSpecial(int32_t elementindex, const std::string& key) = 0;
    virtual int32_t GetElemetLeft(int32_t elementindex) = 0;
    virtual int32_t GetElemetTop(int32_t elementindex) = 0;
    virtual int32_t GetElemetWidth(int32_t elementindex) = 0;
    virtual int32_t GetElemetHeight(int32_t elementindex) = 0;
    virtual std::string GetKonstante(const std::string& textkey) = 0;

    // ---- universal commands ("UB_SetFocus", "UB_UpdateWindow", "UB_LockMousePos", ...)
    virtual skin::Variant UniversalBefehl(const std::string& FunctionName, const skin::VariantList& values) = 0;
};

}  // namespace skin::scenes
