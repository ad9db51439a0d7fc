/*
 * Adapts an MCAppMaster2 to the SkinFacade interface, so that code holding a SkinFacade reaches
 * the master through virtual calls without needing its header. The object wraps an existing
 * master, and the forwarding bodies sit in the source file, where the full class is known.
 */
#pragma once
// The scenes' view of the skin engine's command facade, answered by the one
// application master.
#include "skin/scenes/SkinFacade.h"

// Declared outside the namespace on purpose: inside skin::scenes it would name a different class.
// A forward declaration is enough because only a reference is used here.
class MCAppMaster2;

namespace skin::scenes {

class AppMasterFacade : public SkinFacade {
public:
    explicit AppMasterFacade(MCAppMaster2& master) : m_(master) {}

    int32_t GetSceneNumber() override;
    std::string GetSceneName(int32_t sceneIndex) override;
    int32_t GetSceneWindowHwnd(int32_t sceneIndex) override;
    SceneWindow* GetSceneWindow(int32_t sceneIndex) override;
    int32_t LoadSources(int32_t sceneIndex) override;
    int32_t PaintScene(int32_t sceneIndex) override;
    int32_t SetScene(int32_t parentindex, const SceneChildren& children) override;
    int32_t Scene_ResetScenePos(int32_t sceneIndex) override;
    int32_t Scene_SetFreeSceneOnTop(int32_t sceneIndex) override;
    int32_t CalcKoordinate(int32_t koordinateValue, int32_t XResolution) override;

    void PushButton(int32_t elementindex) override;
    std::string GetButtonState(int32_t elementindex) override;
    void SetButtonState(int32_t elementindex, const std::string& state, bool Paintforceflag) override;
    void SetButtonStateSilent(int32_t elementindex, const std::string& state, bool Paintforceflag) override;
    void SetElementVisible(int32_t elementindex, bool visiblestate) override;
    void SetText(int32_t elementindex, const std::string& text, const std::string& Textcolor,
                 const std::string& Buttonstate) override;
    void RefreshElement(int32_t elementindex) override;
    std::string GetElemetSpecial(int32_t elementindex, const std::string& key) override;
    int32_t GetElemetLeft(int32_t elementindex) override;
    int32_t GetElemetTop(int32_t elementindex) override;
    int32_t GetElemetWidth(int32_t elementindex) override;
    int32_t GetElemetHeight(int32_t elementindex) override;
    std::string GetKonstante(const std::string& textkey) override;

    skin::Variant UniversalBefehl(const std::string& FunctionName, const skin::VariantList& values) override;

private:
    // Not owned: the master must outlive this facade. As a reference it is bound once in the
    // constructor and can't be switched to another master.
    MCAppMaster2& m_;
};

}  // namespace skin::scenes
