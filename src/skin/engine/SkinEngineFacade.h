#pragma once
// The skin engine as the layers above it see it: the members of the command
// facade that the scenes, the dialogs, the features and the main module call,
// under the names the facade gives them. The application master implements
// it. Until the start-up made the engine (and after the shut-down) callers
// hold NoSkinEngine instead, so nobody checks for a missing engine: every
// member here answers its default (0, "", nullptr, Empty, no effect) when it
// cannot do its work; GetKonstante answers the key itself, as the engine does
// without a text table.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "skin/elements/Variant.h"

class SceneWindow;
class ElementControl;
namespace plat {
class Surface;
}

// An element whose pixels on the screen are not what its Paint draws from
// its state now: the scene, the element and how many of its pixels differ.
struct StalePicture {
  std::string scene;
  std::string element;
  int32_t pixels = 0;
};

// The ten child codes of a composition, in slot order.
using SceneChildren = std::array<int32_t, 10>;

class SkinEngineFacade {
 public:
  virtual ~SkinEngineFacade() = default;

  // ---- scenes (index 0 is the background window)
  virtual int32_t GetSceneNumber() { return 0; }
  virtual std::string GetSceneName(int32_t /*sceneIndex*/) { return std::string(); }
  virtual int32_t GetSceneIndex(const std::string& /*scenename*/) { return 0; }
  virtual int32_t GetSceneWindowHwnd(int32_t /*sceneIndex*/) { return 0; }
  // The scene's window; nullptr outside the scene table.
  virtual SceneWindow* GetSceneWindow(int32_t /*sceneIndex*/) { return nullptr; }
  virtual int32_t LoadSources(int32_t /*sceneIndex*/) { return 0; }
  virtual int32_t PaintScene(int32_t /*sceneIndex*/) { return 0; }
  // Every shown scene painted afresh beside its window's picture, and the
  // elements where the two differ; the window keeps what it held.
  virtual std::vector<StalePicture> StalePictures() { return {}; }
  // The name of the smallest shown element of the scene at a point of its
  // window (the topmost of equal ones); empty where none lies.
  virtual std::string ElementAt(int32_t /*sceneIndex*/, int32_t /*x*/, int32_t /*y*/) { return std::string(); }
  virtual int32_t SetScene(int32_t /*parentindex*/, const SceneChildren& /*children*/) { return 0; }
  virtual int32_t Scene_ResetScenePos(int32_t /*sceneIndex*/) { return 0; }
  virtual int32_t Scene_SetFreeSceneOnTop(int32_t /*sceneIndex*/) { return 0; }
  virtual int32_t Scene_SetSceneModal(int32_t /*sceneIndex*/) { return 0; }
  virtual int32_t Scene_ResetSceneModal() { return 0; }
  virtual int32_t CalcKoordinate(int32_t /*koordinateValue*/, int32_t /*XResolution*/ = 0) { return 0; }
  // The scene window's top edge in twips.
  virtual int32_t Scene_GetSceneTop(int32_t /*sceneIndex*/) { return 0; }

  // ---- elements (an index of 0 or -1 is no element)
  virtual int32_t GetElementIndex(const std::string& /*Elementname*/) { return 0; }
  virtual void PushButton(int32_t /*elementindex*/) {}
  // The button shows what a click shows (its state switched as its kind
  // switches it, a push button lit until the tick releases it) without
  // sending its command and without moving its transport group: a
  // controller doing its own button's work itself.
  virtual void ShowButtonPushed(int32_t /*elementindex*/) {}
  virtual std::string GetButtonState(int32_t /*elementindex*/) { return std::string(); }
  // The state set, then the button's command sent as a click sends it: the
  // owner's TakeCommand runs before this returns. A feature never calls it
  // (the layer check refuses it there): it does the button's work itself.
  virtual void SetButtonStateAndSend(int32_t /*elementindex*/, const std::string& /*elementState*/,
                                     bool /*Paintforceflag*/ = true) {}
  virtual void SetButtonStateSilent(int32_t /*elementindex*/, const std::string& /*elementState*/,
                                    bool /*Paintforceflag*/ = true) {}
  virtual void SetElementVisible(int32_t /*elementindex*/, bool /*visiblestate*/) {}
  // The height below its top an element's text of several lines may take
  // when the element cannot hold it, over parts hidden beneath it; 0: its own.
  virtual void SetTextRoom(int32_t /*elementindex*/, int32_t /*height*/) {}
  // A pointer moving at a screen point without a press (a dragged sound's
  // window), as a move over the scene under it: its elements light as under the mouse.
  virtual void MoveOverScene(int32_t /*x_pos_screen*/, int32_t /*y_pos_screen*/) {}
  // The topmost visible button under a screen point (negative: the cursor's); 0 when none.
  virtual int32_t GetHitButton(int32_t /*x_pos_screen*/ = -1, int32_t /*y_pos_screen*/ = -1) { return 0; }
  virtual std::string SetText(int32_t /*elementindex*/, const std::string& /*text*/,
                              const std::string& /*Textcolor*/ = {}, const std::string& /*Buttonstate*/ = {}) {
    return std::string();
  }
  virtual void RefreshElement(int32_t /*elementindex*/) {}
  virtual std::string GetElemetSpecial(int32_t /*elementindex*/, const std::string& /*key*/) { return std::string(); }
  // The index as a number or as a text holding one.
  virtual int32_t GetElemetLeft(const skin::Variant& /*elementindex*/) { return 0; }
  virtual int32_t GetElemetTop(const skin::Variant& /*elementindex*/) { return 0; }
  virtual int32_t GetElemetWidth(const skin::Variant& /*elementindex*/) { return 0; }
  virtual int32_t GetElemetHeight(const skin::Variant& /*elementindex*/) { return 0; }
  // Scene position in twips; the centred skin's offset inside the screen in pixels.
  virtual int32_t Scene_GetSceneLeft(int32_t /*sceneIndex*/) { return 0; }
  virtual int32_t GetCenterX() { return 0; }
  virtual int32_t GetCenterY() { return 0; }
  virtual void Button_SetShapedButton_IgnoreFindwindowCheck(int32_t /*elementindex*/, bool /*ignore*/) {}
  // Step matrices and bar rulers: one cell, the playhead at a position in a bar, the playhead stopped.
  virtual int32_t SetDrumMatrixElement(int32_t /*elementindex*/, int32_t /*x*/, int32_t /*y*/, int32_t /*status*/) {
    return 0;
  }
  virtual void PlayMe(int32_t /*elementindex*/, double /*time*/, double /*barWidth*/) {}
  virtual void StopMe(int32_t /*elementindex*/) {}
  virtual int32_t GetScrollerValue(int32_t /*elementindex*/) { return 0; }
  virtual void SetScrollerValue(int32_t /*elementindex*/, double /*value*/) {}
  virtual void SetScrollerValueSilent(int32_t /*elementindex*/, double /*value*/, bool /*paintforceflag*/ = true) {}
  virtual void SetScrollerPromilleSilent(int32_t /*elementindex*/, int32_t /*value*/, bool /*paintforceflag*/ = true) {}
  virtual double GetScrollerValue_dbl(int32_t /*elementindex*/) { return 0.0; }
  // The scroller holds whole values from now on (a feature that takes whole steps of it).
  virtual void SetScrollerWholeValues(int32_t /*elementindex*/) {}
  // The wave-editor element of that name; nullptr when there is none.
  virtual ElementControl* GetWaveeditorElement(const std::string& /*Elementname*/) { return nullptr; }
  // A sample-pool element's memory picture of that name (ICON01, ...) and the
  // line where it starts inside it; nothing when the element has none.
  virtual const plat::Surface* SamplePool_GetMemDC(int32_t /*elementindex*/, const std::string& /*name*/) {
    return nullptr;
  }
  virtual int32_t SamplePool_GetMemDCHeight(int32_t /*elementindex*/, const std::string& /*name*/) { return 0; }
  virtual void PopupScroller_Popup(int32_t /*elementindex*/) {}
  virtual bool PopupScroller_HidePopUpScroller(int32_t /*elementindex*/) { return false; }
  virtual int32_t ComboBox2_AddElement(int32_t /*elementindex*/, const std::string& /*text*/) { return 0; }
  virtual int32_t ComboBox2_SetSelectedIndex(int32_t /*elementindex*/, int32_t /*entry*/) { return 0; }
  virtual int32_t ComboBox2_SetSelectedIndexSilent(int32_t /*elementindex*/, int32_t /*entry*/) { return 0; }
  virtual int32_t ComboBox2_GetListCount(int32_t /*elementindex*/) { return 0; }
  virtual void ComboBox2_SetText(int32_t /*elementindex*/, const std::string& /*text*/,
                                 const std::string& /*Textcolor*/ = {}) {}
  virtual std::string ComboBox2_GetItemText(int32_t /*elementindex*/, int32_t /*entry*/) { return std::string(); }
  // List elements (entries from 0).
  virtual int32_t List_AddElement(int32_t /*elementindex*/, const std::string& /*text*/) { return 0; }
  virtual int32_t List_DeleteElement(int32_t /*elementindex*/, int32_t /*entry*/) { return 0; }
  virtual int32_t List_GetListCount(int32_t /*elementindex*/) { return 0; }
  virtual int32_t List_GetSelectedIndex(int32_t /*elementindex*/) { return -1; }
  virtual int32_t List_SetSelectedIndexSilent(int32_t /*elementindex*/, int32_t /*entry*/) { return 0; }
  // Selects the entry as a click would: the list sends its command.
  virtual int32_t List_SetSelectedIndex(int32_t /*elementindex*/, int32_t /*entry*/) { return 0; }
  virtual std::string TextEdit_GetSelectedText(int32_t /*elementindex*/) { return std::string(); }
  virtual int32_t List_GetElementsVisible(const skin::Variant& /*elementindex*/) { return 0; }
  virtual int32_t List_GetTopElement(int32_t /*elementindex*/) { return 0; }
  virtual int32_t List_SetTopElement(int32_t /*elementindex*/, const skin::Variant& /*entry*/) { return 0; }
  // Moves an XY pad's knob without an event.
  virtual void TimeAndTune_SetValues(int32_t /*elementindex*/, double /*x*/, double /*y*/, int32_t /*knob*/ = 1) {}
  virtual int32_t Animation_SetPhase(int32_t /*elementindex*/, int32_t /*phase*/) { return 0; }
  virtual void ContextMenu_PopupContextMenu(int32_t /*elementindex*/, int32_t /*menu*/) {}
  virtual std::string TextEdit_GetText(int32_t /*elementindex*/) { return std::string(); }
  virtual int32_t TextEdit_SetTextSilent(int32_t /*elementindex*/, const std::string& /*text*/) { return 0; }
  // The field takes the keyboard with its whole text selected; while its
  // scene is the modal one, it keeps the keyboard (see UB_SetFocus).
  virtual void TextEdit_TakeKeyboard(int32_t /*elementindex*/) {}
  // The field has the keyboard now: what is typed goes into it.
  virtual bool TextEdit_HoldsKeyboard(int32_t /*elementindex*/) { return false; }
  virtual void ListView_InsertListItem(int32_t /*elementindex*/, int32_t /*item*/, const std::string& /*text*/,
                                       int32_t /*iconIndex*/, int32_t /*fontIndex*/) {}
  virtual void ListView_SetListItemText(int32_t /*elementindex*/, int32_t /*item*/, int32_t /*subItem*/,
                                        const std::string& /*text*/) {}

  // ---- texts and the application record
  virtual std::string GetKonstante(const std::string& textkey) { return textkey; }
  virtual std::string GetPicturePath() { return {}; }
  virtual std::string GetGrafikStr() { return {}; }
  virtual std::string GetApplicationSpecialValue(const std::string& /*key*/) { return std::string(); }

  // ---- universal commands ("UB_" words, any case)
  virtual skin::Variant UniversalBefehl(const std::string& /*FunctionName*/, const skin::VariantList& /*values*/) {
    return skin::Variant();
  }
};

// The skin engine before the start-up made it and after the shut-down.
class NoSkinEngine final : public SkinEngineFacade {};
