// The facade members the scenes call, on the application master.
#include "skin/scenes/AppMasterFacade.h"

#include "skin/engine/MCAppMaster2.h"

namespace skin::scenes {

// Passes each scene call on to the MCAppMaster2 behind m_, with the arguments in the order they
// came. Nothing is checked, cached or caught here, so index handling is up to the master and its
// exceptions reach the calling scene. A few members adapt the call as well: LoadSources supplies
// its own result, SetScene unpacks its children, and the element geometry getters wrap the index
// in a Variant.
int32_t AppMasterFacade::GetSceneNumber() { return m_.GetSceneNumber(); }

std::string AppMasterFacade::GetSceneName(int32_t sceneIndex) { return m_.GetSceneName(sceneIndex); }

int32_t AppMasterFacade::GetSceneWindowHwnd(int32_t sceneIndex) { return m_.GetSceneWindowHwnd(sceneIndex); }

SceneWindow* AppMasterFacade::GetSceneWindow(int32_t sceneIndex) { return m_.GetSceneWindow(sceneIndex); }

// The 0 is fixed and doesn't depend on what the master did, so a caller can't read success or
// failure from it.
int32_t AppMasterFacade::LoadSources(int32_t sceneIndex) {
    m_.LoadSources(sceneIndex);
    return 0;
}

int32_t AppMasterFacade::PaintScene(int32_t sceneIndex) { return m_.PaintScene(sceneIndex); }

// The master takes the children as ten separate arguments, so SceneChildren must provide entries 0
// to 9, and their order is kept.
int32_t AppMasterFacade::SetScene(int32_t parentindex, const SceneChildren& c) {
    return m_.SetScene(parentindex, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]);
}

int32_t AppMasterFacade::Scene_ResetScenePos(int32_t sceneIndex) { return m_.Scene_ResetScenePos(sceneIndex); }

int32_t AppMasterFacade::Scene_SetFreeSceneOnTop(int32_t sceneIndex) { return m_.Scene_SetFreeSceneOnTop(sceneIndex); }

int32_t AppMasterFacade::CalcKoordinate(int32_t koordinateValue, int32_t XResolution) {
    return m_.CalcKoordinate(koordinateValue, XResolution);
}

void AppMasterFacade::PushButton(int32_t elementindex) { m_.PushButton(elementindex); }

std::string AppMasterFacade::GetButtonState(int32_t elementindex) { return m_.GetButtonState(elementindex); }

void AppMasterFacade::SetButtonState(int32_t elementindex, const std::string& state, bool Paintforceflag) {
    m_.SetButtonState(elementindex, state, Paintforceflag);
}

void AppMasterFacade::SetButtonStateSilent(int32_t elementindex, const std::string& state, bool Paintforceflag) {
    m_.SetButtonStateSilent(elementindex, state, Paintforceflag);
}

void AppMasterFacade::SetElementVisible(int32_t elementindex, bool visiblestate) {
    m_.SetElementVisible(elementindex, visiblestate);
}

void AppMasterFacade::SetText(int32_t elementindex, const std::string& text, const std::string& Textcolor,
                              const std::string& Buttonstate) {
    m_.SetText(elementindex, text, Textcolor, Buttonstate);
}

void AppMasterFacade::RefreshElement(int32_t elementindex) { m_.RefreshElement(elementindex); }

std::string AppMasterFacade::GetElemetSpecial(int32_t elementindex, const std::string& key) {
    return m_.GetElemetSpecial(elementindex, key);
}

// The master's four geometry getters take a Variant, while scenes pass a plain index; the wrapping
// happens here so that scenes needn't do it.
int32_t AppMasterFacade::GetElemetLeft(int32_t elementindex) { return m_.GetElemetLeft(skin::Variant(elementindex)); }

int32_t AppMasterFacade::GetElemetTop(int32_t elementindex) { return m_.GetElemetTop(skin::Variant(elementindex)); }

int32_t AppMasterFacade::GetElemetWidth(int32_t elementindex) { return m_.GetElemetWidth(skin::Variant(elementindex)); }

int32_t AppMasterFacade::GetElemetHeight(int32_t elementindex) {
    return m_.GetElemetHeight(skin::Variant(elementindex));
}

std::string AppMasterFacade::GetKonstante(const std::string& textkey) { return m_.GetKonstante(textkey); }

// The command is chosen by a string and its arguments travel in a list, so the compiler can't
// catch a misspelt name or a wrong number of values.
skin::Variant AppMasterFacade::UniversalBefehl(const std::string& FunctionName, const skin::VariantList& values) {
    return m_.UniversalBefehl(FunctionName, values);
}

}  // namespace skin::scenes
