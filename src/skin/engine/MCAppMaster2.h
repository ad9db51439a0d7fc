#pragma once
// The skin engine's application master: start-up (records, texts, fonts,
// settings, intro, scene windows, one control per element), the per-pass UI
// tick, mouse and keyboard routing, quicktips, window drag and resize, the
// outgoing road to the communication object, and shut-down. The command
// facade and the universal commands are the other half of the same object
// and share this state.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/KeyedCollection.h"
#include "foundation/WindowNeighbours.h"
#include "foundation/MCPersistanceMaster2.h"
#include "foundation/MCToolBox2.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"
#include "skin/database/TransferRecords.h"
#include "skin/elements/AppMasterContract.h"
#include "skin/elements/ElementContract.h"
#include "skin/elements/ListViewMembers.h"
#include "skin/elements/SamplePoolMembers.h"
#include "skin/elements/MCCursor.h"
#include "skin/elements/MCInterface.h"
#include "skin/database/TraceSink.h"
#include "skin/engine/AppMasterParts.h"
#include "skin/engine/CommunicationObject.h"
#include "skin/engine/ElementRegistry.h"
#include "skin/engine/EngineClasses.h"
#include "skin/engine/EngineWindows.h"
#include "skin/engine/KeyStack.h"
#include "skin/engine/SceneWindowContract.h"
#include "skin/engine/SkinDatabaseLink.h"
#include "skin/engine/SkinEngineFacade.h"

struct SceneLink {
  bool shown = false;
  int32_t parentScene = 0;
  int32_t parentHwnd = 0;
};

using IndexList = skin::ElementIndexList;

// The scene window a universal command hands back as its object.
struct SceneWindowRef : skin::VariantObject {
  explicit SceneWindowRef(SceneWindow* w) : window(w) {}
  SceneWindow* window;
};

class FoundationContext;

class MCAppMaster2 : public SkinEngineFacade, public AppMasterContract, public BackgroundAppMaster {
 public:
  // The foundation context is the program's; it must outlive the master.
  // Classes left empty in the set are the engine's own.
  explicit MCAppMaster2(FoundationContext& foundation, EngineClasses classes = {});
  ~MCAppMaster2() override;
  MCAppMaster2(const MCAppMaster2&) = delete;
  MCAppMaster2& operator=(const MCAppMaster2&) = delete;

  // ---- state, start-up switches, link to the communication object
  int32_t SetFlags(const std::string& flagString);
  int32_t SetComObject(CommunicationObject* kom);
  void RegisterAtBackground();
  KeyedCollection<int32_t>& GetNameIndexCollection() { return ElementIndexByName; }
  std::string GetVersion();
  int32_t GetElementNumber();
  int32_t GetBitmapNumber();
  int32_t GetSceneNumber() override;

  // ---- start-up and shut-down
  int32_t init(const std::string& applikationsini, const std::string& appName, const std::string& applikationpath,
               const std::string& iconPath, bool onblack, const std::string& mainSceneName, bool noResize,
               int32_t forceResolution);
  int32_t BeendeIntro();
  int32_t PersistenzSchreiben();
  // Where PersistenzSchreiben writes the settings ("" before the application record is read).
  std::string PersistenzPfad() const;
  void UnloadAll();

  // ---- scene windows, element factory, graphics
  void CreateSceneWindows();
  int32_t CreateSceneWindow(int32_t sceneIndex);
  void ConvertBmpToMaskFile(const std::string& bmpPath, const std::string& mskPath);
  void SetSceneWindowRegion(int32_t hWnd, const std::string& mskPath, int32_t widthTwips, int32_t heightTwips);
  void CreateElements();
  void BuildHitTestLists();
  int32_t LoadSources(int32_t sceneIndex) override;

  // ---- UI tick
  int32_t MainLoop();
  void StartMainLoop();
  void StopMainLoop() { StopLoop = true; }
  void AddToPushColl(int32_t elementindex) override;

  // ---- quicktips
  void ResetQuickTipStartTime(int32_t elementindex) override;
  void FreeQuicktip_Show(const std::string& text, int32_t screenpos_x, int32_t screenpos_y, int32_t parenthwnd = 0);
  void FreeQuicktip_Hide();
  void Enable_QuicktipsIntern(bool state);
  void Debug_SetSpyMode(bool onOff);

  // ---- mouse routing
  bool mausDown(int32_t Button, int32_t Shift, int32_t x, int32_t y, const std::string& scenename, int32_t sceneIndex);
  bool MausMove(int32_t Button, int32_t Shift, int32_t x, int32_t y, const std::string& scenename, int32_t sceneIndex);
  bool MausUp(int32_t Button, int32_t Shift, int32_t x, int32_t y, const std::string& scenename, int32_t sceneIndex);
  int32_t ElementMausDown(int32_t Button, int32_t Shift, int32_t x, int32_t y, const std::string& scenename,
                          int32_t sceneIndex, int32_t elementindex) override;
  int32_t ElementMausMove(int32_t Button, int32_t Shift, int32_t x, int32_t y, const std::string& scenename,
                          int32_t sceneIndex, int32_t elementindex) override;
  int32_t ElementMausUp(int32_t Button, int32_t Shift, int32_t x, int32_t y, const std::string& scenename,
                        int32_t sceneIndex, int32_t elementindex) override;
  int32_t GetHitButton(int32_t x_pos_screen = -1, int32_t y_pos_screen = -1) override;
  int32_t GetHitScene(int32_t x_pos_screen = -1, int32_t y_pos_screen = -1);
  void MoveOverScene(int32_t x_pos_screen, int32_t y_pos_screen) override;
  int32_t GetMainLoopMouseX() override { return Mouse.Pos.x; }
  int32_t GetMainLoopMouseY() override { return Mouse.Pos.y; }

  // ---- keyboard
  void KeyDown(int32_t KeyCode, int32_t Shift) override;
  void KeyUp(int32_t KeyCode, int32_t Shift) override;

  // ---- outgoing
  void SendBefehl(const std::string& befehl, const std::string& befehlvalue, const std::string& Elementname,
                  int32_t elementindex, const std::string& scrollerValue) override;
  skin::Variant Universalereignis(const std::string& EventName, const skin::VariantList& values) override;
  int32_t SendMatrixBefehl(const std::string& Elementname, int32_t elementindex, int32_t x, int32_t y,
                           int32_t status) override;
  int32_t SendMatrixBefehlEvent(const std::string& Elementname, int32_t elementindex, int32_t x, int32_t y,
                                int32_t status, int32_t ShortcutEvent) override;
  // The universal event with one value (the background window's resize).
  void Universalereignis(const std::string& EventName, int16_t value0) override;
  void SendMausDown(int16_t Button, int16_t Shift, float x, float y, const std::string& scenename,
                    int32_t sceneIndex) override;
  void SendMausUp(int16_t Button, int16_t Shift, float x, float y, const std::string& scenename,
                  int32_t sceneIndex) override;
  void SendMausMove(int16_t Button, int16_t Shift, float x, float y, const std::string& scenename,
                    int32_t sceneIndex) override;
  int32_t OLEDragDrop(std::shared_ptr<skin::DropData>& data, int32_t& Effect, int16_t Button, int16_t Shift, float x,
                      float y, const std::string& mvarSceneName, int32_t mvarSceneIndex);
  int32_t OLEDragOver(std::shared_ptr<skin::DropData>& data, int32_t& Effect, int16_t Button, int16_t Shift, float x,
                      float y, int16_t dragstate, const std::string& mvarSceneName, int32_t mvarSceneIndex);

  // ================= command facade =================
  // Everything outside the element classes drives the skin through these
  // members: universal commands, scene activation and placement, and one
  // member per element operation. An element index of 0, -1 or one past
  // the table, an empty slot, or an element kind that does not answer the
  // member called gives no effect and the default result.

  // ---- universal commands ("UB_" words, any case; 0 for a word that is none)
  skin::Variant UniversalBefehl(const std::string& FunctionName, const skin::VariantList& values) override;
  void QuicktipBlockOn() { QuicktipBlock = true; }
  void QuicktipBlockOff() { QuicktipBlock = false; }
  // The element's UniversalBefehlAusführenMod(text1, text2, text3, "", "").
  skin::Variant CallElementUniversalBefehl(int32_t elementindex, const std::string& text1, const std::string& text2,
                                           const std::string& text3);

  // ---- scene activation
  // Child codes: 0 empty, 1..999 a child of the parent, from 1000 host * 10000 + child.
  int32_t SetScene(int32_t parentindex, int32_t childIndex0 = 0, int32_t childIndex1 = 0, int32_t childIndex2 = 0,
                   int32_t childIndex3 = 0, int32_t childIndex4 = 0, int32_t childIndex5 = 0, int32_t childIndex6 = 0,
                   int32_t childIndex7 = 0, int32_t childIndex8 = 0, int32_t childIndex9 = 0);
  // The same with the ten child codes in slot order.
  int32_t SetScene(int32_t parentindex, const SceneChildren& children) override;
  int32_t PaintScene(int32_t sceneIndex) override;
  // The paint PaintScene left until the scene shows, if any.
  void paintWhenFirstShown(int32_t sceneIndex);
  int32_t paintSceneNow(int32_t sceneIndex);
  std::vector<StalePicture> StalePictures() override;
  std::string ElementAt(int32_t s, int32_t x, int32_t y) override;
  void HideAllScenes();
  void ShowScene(int32_t p);
  void ReshowScene(int32_t s);
  // -1: every shown scene; the background's rectangle in every case.
  void UpdateSceneRects(int32_t s);

  // ---- scene placement, modality and geometry
  int32_t Scene_GetSceneLeft_Screen_Px(int32_t sceneIndex);
  int32_t Scene_GetSceneTop_Screen_Px(int32_t sceneIndex);
  int32_t Scene_GetSceneRight_Screen_Px(int32_t sceneIndex);
  int32_t Scene_GetSceneBottom_Screen_Px(int32_t sceneIndex);
  int32_t Scene_GetSceneLeft(int32_t sceneIndex) override;
  int32_t Scene_GetSceneTop(int32_t sceneIndex) override;
  int32_t Scene_GetSceneWidth(int32_t sceneIndex);
  int32_t Scene_GetSceneHeight(int32_t sceneIndex);
  int32_t GetSceneLeft(int32_t sceneIndex) override;
  int32_t GetSceneTop(int32_t sceneIndex) override;
  int32_t GetCenterX() override;
  int32_t GetCenterY() override;
  int32_t GetSceneIndex(const std::string& scenename) override;
  std::string GetSceneName(int32_t sceneIndex) override;
  int32_t GetSceneWindowHwnd(int32_t sceneIndex) override;
  plat::Surface* GetsceneWindowHdc(int32_t sceneIndex);
  SceneWindow* GetSceneWindow(int32_t sceneIndex) override;
  BackgroundWindow* GetBGWindow() { return Hintergrund.get(); }
  int32_t CalcKoordinate(int32_t koordinateValue, int32_t XResolution = 0) override;
  int32_t Scene_SetSceneModal(int32_t sceneIndex) override;
  int32_t Scene_ResetSceneModal() override;
  void holdInputToModalScene();
  int32_t Scene_ResetScenePos(int32_t sceneIndex) override;
  int32_t Scene_SetFreeSceneOnTop(int32_t sceneIndex) override;
  int32_t SetAlwaysOnTopState(int32_t sceneIndex, bool alwaysOnTop);
  int32_t Intern_CreateShapeBox(int32_t sceneIndex, ElementControl* parentobject) override;
  int32_t Scene_StartFrame(int32_t sceneIndex, int32_t framstartX, int32_t framestartY, int32_t LockLeft = -1,
                           int32_t LockRight = -1, int32_t LockTop = -1, int32_t LockBottom = -1);
  int32_t Scene_StartFrame2(int32_t sceneIndex, int32_t framstartX, int32_t framestartY, int32_t LockLeft = -1,
                            int32_t LockRight = -1, int32_t LockTop = -1, int32_t LockBottom = -1,
                            int32_t constWidth = -1, int32_t constHeight = -1);
  int32_t Scene_StopFrame(int32_t sceneIndex, int32_t& frameLeft, int32_t& frameTop, int32_t& frameRight,
                          int32_t& frameBottom);
  int32_t Scene_ShowSceneOnTop(int32_t sceneIndex, bool visiblestate);

  // ---- element facade: lookups and records
  int32_t GetElementIndex(const std::string& Elementname) override;
  ElementControl* GetElement(const std::string& Elementname) override;
  ElementControl* GetWaveeditorElement(const std::string& Elementname) override;
  const plat::Surface* SamplePool_GetMemDC(int32_t elementindex, const std::string& name) override;
  int32_t SamplePool_GetMemDCHeight(int32_t elementindex, const std::string& name) override;
  // The element when it is of the animation-host class.
  ElementControl* GetAnimatorElement(const std::string& Elementname);
  MCPersistanceMaster2* GetPersistenzmaster() { return PersistenceMaster.get(); }
  std::string GetKonstante(const std::string& textkey) override;
  std::string GetPicturePath() override;
  std::string GetGrafikStr() override;
  std::string GetApplicationSpecialValue(const std::string& key) override;
  std::string GetSceneSpecialValue(int32_t sceneIndex, const std::string& key);
  int32_t GetBPM();
  void SetBPM(int32_t BPMs, int32_t elementindex = 0);
  void LockQuicktips(bool showquicktips) { Quicktip.Locked = showquicktips; }
  int32_t Pause(int32_t ms = -1);
  // Lets go of the skin pictures read for drawing so far (the windows keep
  // what they show): only between steps, when no picture is being drawn.
  void ReleaseDecodedPictures();
  void SetShortcut(int32_t sceneIndex, int32_t elementindex, const std::string& message, int32_t keycode,
                   int32_t mask) override;

  // ---- element facade: forwarding members
  int32_t GetElemetWidth(const skin::Variant& elementindex) override;
  int32_t GetElemetHeight(const skin::Variant& elementindex) override;
  int32_t GetElemetTop(const skin::Variant& elementindex) override;
  int32_t GetElemetLeft(const skin::Variant& elementindex) override;
  std::string GetElemetSpecial(int32_t elementindex, const std::string& key) override;
  void StopMe(int32_t elementindex) override;
  void PlayMe(int32_t elementindex, double time, double barWidth) override;
  std::string GetEQValue(int32_t band, int32_t elementindex);
  bool TurnTable_IsPlaying(int32_t elementindex);
  int32_t SetDrumMatrixElement(int32_t elementindex, int32_t x, int32_t y, int32_t status) override;
  int32_t GetDrumMatrixElement(int32_t elementindex, int32_t x, int32_t y);
  void PushButton(int32_t elementindex) override;
  void PushButtonSilent(int32_t elementindex);
  void ShowButtonPushed(int32_t elementindex) override;
  void SetButtonStateSilent(int32_t elementindex, const std::string& elementState, bool Paintforceflag = true) override;
  void SetButtonStateAndSend(int32_t elementindex, const std::string& elementState,
                             bool Paintforceflag = true) override;
  std::string GetButtonState(int32_t elementindex) override;
  void SetElementVisible(int32_t elementindex, bool visiblestate) override;
  void SetTextRoom(int32_t elementindex, int32_t height) override;
  void RefreshElement(int32_t elementindex) override;
  std::string SetText(int32_t elementindex, const std::string& text, const std::string& Textcolor = {},
                      const std::string& Buttonstate = {}) override;
  std::string Kontextmenu_GetKontextText(int32_t elementindex, int32_t entry);
  void Kontextmenu_SetKontextText(int32_t elementindex, int32_t entry, const std::string& text);
  std::string GetQuicktipText(int32_t elementindex);
  std::string Quicktip_GetText(int32_t elementindex) { return GetQuicktipText(elementindex); }
  void SetQuicktipText(int32_t elementindex, const std::string& text);
  void Quicktip_SetText(int32_t elementindex, const std::string& text) { SetQuicktipText(elementindex, text); }
  int32_t AnimatedButton_SetDeadTime(int32_t elementindex, int32_t ms);
  int32_t SamplePool_CallContextmenu(int32_t elementindex, int32_t menu);
  void ActivateDragDrop(int32_t elementindex, bool dragdrop);
  void SendShortcut(int32_t elementindex, const std::string& message, int32_t Button, int32_t Shift, int32_t x,
                    int32_t y);
  int32_t GetScrollerValue(int32_t elementindex) override;
  double GetScrollerValue_dbl(int32_t elementindex) override;
  void SetScrollerWholeValues(int32_t elementindex) override;
  int32_t GetScrollerPercent(int32_t elementindex);
  int32_t GetScrollerPromille(int32_t elementindex);
  void SetScrollerValue(int32_t elementindex, double value) override;
  void SetScrollerPercent(int32_t elementindex, int32_t value);
  void SetScrollerPromille(int32_t elementindex, int32_t value);
  void SetScrollerValueSilent(int32_t elementindex, double value, bool paintforceflag = true) override;
  void SetScrollerPercentSilent(int32_t elementindex, int32_t value, bool paintforceflag = true);
  void SetScrollerPromilleSilent(int32_t elementindex, int32_t value, bool paintforceflag = true) override;
  void Button_SetShapedButton_IgnoreFindwindowCheck(int32_t elementindex, bool ignore) override;
  void ContextMenu_PopupContextMenu(int32_t elementindex, int32_t menu) override;

  // ---- list, combo-box, text-edit and pop-up scroller facade
  int32_t List_Fill_By_ScanDir(int32_t elementindex, const std::string& pattern, bool cutExtension = false,
                               const std::string& filter = {});
  int32_t List_Fill_By_Textfile(int32_t elementindex, const std::string& path);
  int32_t List_GetSelectedIndex(int32_t elementindex) override;
  int32_t List_SetSelectedIndex(int32_t elementindex, int32_t entry) override;
  int32_t List_SetSelectedIndexSilent(int32_t elementindex, int32_t entry) override;
  int32_t List_GetElementsVisible(const skin::Variant& elementindex) override;
  int32_t List_SetTopElementUp(int32_t elementindex, int32_t step = 1);
  int32_t List_SetTopElementDown(int32_t elementindex, int32_t step = -1);
  int32_t List_SetTopElement(int32_t elementindex, const skin::Variant& entry) override;
  int32_t List_GetTopElement(int32_t elementindex) override;
  std::string List_GetElement(int32_t elementindex, const skin::Variant& entry);
  int32_t List_GetListCount(int32_t elementindex) override;
  int32_t List_AddElement(int32_t elementindex, const std::string& text) override;
  int32_t List_DeleteElement(int32_t elementindex, int32_t entry) override;
  int32_t ComboBox2_AddElement(int32_t elementindex, const std::string& text) override;
  int32_t ComboBox2_GetSelectedIndex(int32_t elementindex);
  int32_t ComboBox2_SetSelectedIndex(int32_t elementindex, int32_t entry) override;
  int32_t ComboBox2_SetSelectedIndexSilent(int32_t elementindex, int32_t entry) override;
  int32_t ComboBox2_GetElementsVisible(const skin::Variant& elementindex);
  int32_t ComboBox2_SetTopElement(int32_t elementindex, const skin::Variant& entry);
  int32_t ComboBox2_GetTopElement(int32_t elementindex);
  std::string ComboBox2_GetElement(int32_t elementindex, const skin::Variant& entry);
  int32_t ComboBox2_GetListCount(int32_t elementindex) override;
  int32_t ComboBox2_DeleteElement(int32_t elementindex, int32_t entry);
  void ComboBox2_SetText(int32_t elementindex, const std::string& text, const std::string& Textcolor = {}) override;
  std::string ComboBox2_GetItemText(int32_t elementindex, int32_t entry) override;
  std::string TextEdit_GetText(int32_t elementindex) override;
  std::string TextEdit_GetSelectedText(int32_t elementindex) override;
  int32_t TextEdit_SetTextSilent(int32_t elementindex, const std::string& text) override;
  void TextEdit_SetSelectedText(int32_t elementindex, int32_t start, int32_t end);
  void TextEdit_TakeKeyboard(int32_t elementindex) override;
  bool TextEdit_HoldsKeyboard(int32_t elementindex) override;
  // A text field that took the keyboard in the modal scene gets it back
  // when focus is asked for elsewhere while that scene is modal: typing
  // goes into the dialog, not behind it. False when there is no such field.
  bool KeepModalKeyboard();
  int32_t TextEdit_SetMaxLength(int32_t elementindex, int32_t length);
  int32_t TextEdit_SetSignString(int32_t elementindex, const std::string& text);
  void PopUpScroller_GetPopUpPosition(int32_t elementindex, int32_t& left, int32_t& top, int32_t& width,
                                      int32_t& height);
  void PopupScroller_SetPopUpPosition(int32_t elementindex, int32_t left, int32_t top);
  void PopupScroller_ShowPopUpScrollerAtPos(int32_t elementindex, int32_t left, int32_t top, bool stay = false,
                                            bool setCursor = false);
  void PopupScroller_Popup(int32_t elementindex) override;
  void PopupScroller_Popdown(int32_t elementindex);
  bool PopupScroller_HidePopUpScroller(int32_t elementindex) override;

  // ---- facade of the specialised element kinds
  void InitScratchWindow(int32_t elementindex, const std::string& waveFile, const std::string& saveFile,
                         const std::string& flowFile, const std::string& tempFile, int32_t cursorPosition,
                         int32_t flowFactor);
  void ScratchRefresh(int32_t elementindex);
  bool ScratchStartLiveScratch(int32_t elementindex, int32_t left, int32_t right, int32_t top, int32_t bottom);
  bool ScratchStopLiveScratch(int32_t elementindex);
  int32_t SetScratchTempFile(int32_t elementindex, const std::string& path);
  int32_t SetScratchFadenPosition(int32_t elementindex, int32_t position);
  int32_t SetScratchSaveFile(int32_t elementindex, const std::string& path);
  int32_t ScratchLoadSample(int32_t elementindex, const std::string& path = {});
  int32_t SetScratchWaveFile(int32_t elementindex, const std::string& path);
  int32_t SetScratchFlowFaktor(int32_t elementindex, int32_t factor);
  int32_t SetScratchFlowFile(int32_t elementindex, const std::string& path);
  int32_t Scratch_DoLiveScratchControl(int32_t elementindex);
  [[nodiscard]] int32_t ScratchSaveFile(int32_t elementindex, const std::string& path);
  int32_t ScratchSetVolume(int32_t elementindex, int32_t volume);
  int32_t Scratch_StartRecord(int32_t elementindex, std::string path);
  int32_t Scratch_StopRecord(int32_t elementindex);
  int32_t GetScratchFadenPosition(int32_t elementindex);
  int32_t Animation_SetFramesPerSecond(int32_t elementindex, double fps);
  int32_t Animation_ResetAnimation(int32_t elementindex, const std::string& state);
  bool Animation_IsAnimationOnRunning(int32_t elementindex);
  bool Animation_IsAnimationOffRunning(int32_t elementindex);
  int32_t Animation_ResetAnimationLoud(int32_t elementindex, const std::string& state);
  int32_t Animation_GetPhases(int32_t elementindex);
  int32_t Animation_SetPhase(int32_t elementindex, int32_t phase) override;
  int32_t DrumMatrix_SetMatrixElement(int32_t elementindex, int32_t x, int32_t y, int32_t value);
  int32_t DrumMatrix_GetMatrixElement(int32_t elementindex, int32_t x, int32_t y);
  void DrumMatrix_SetNoEndConnect(int32_t elementindex, bool on);
  void Tag_Distort_Concave(int32_t elementindex);
  void Tag_Change_Text(int32_t elementindex, int32_t textElementindex);
  void Tag_Change_TextDirect(int32_t elementindex, const std::string& text);
  void Tag_Distort(int32_t elementindex, int32_t mode);
  void Tag_Undo(int32_t elementindex);
  void Tag_Redo(int32_t elementindex);
  void Tag_ChangeTagColor(int32_t elementindex, int32_t colour);
  void Tag_ChangeFontPath(int32_t elementindex, const std::string& path);
  void Tag_LoadBackgroundPicture(int32_t elementindex, const std::string& path);
  // The tag's saves and exports: false when no file was written.
  [[nodiscard]] bool Tag_SaveTag(int32_t elementindex, const std::string& path, const std::string& tagId);
  std::string Tag_LoadTag(int32_t elementindex, const std::string& path);
  void Tag_ClearTag(int32_t elementindex);
  void Tag_SetTempPath(int32_t elementindex, const std::string& path);
  void Tag_Paint(int32_t elementindex, int32_t sceneIndex, const std::string& path, int32_t left, int32_t top,
                 int32_t width, int32_t height);
  [[nodiscard]] bool Tag_ExportTagAsBmp(int32_t elementindex, const std::string& path);
  [[nodiscard]] bool Tag_ExportMiniTagAsBMP(int32_t elementindex, int32_t height, int32_t width,
                                            const std::string& path);
  void Image_LoadPicture(int32_t elementindex, const std::string& path);
  void Image_SetBGColor(int32_t elementindex, const std::string& colour);
  void ListView_SetListItemText(int32_t elementindex, int32_t item, int32_t subItem, const std::string& text) override;
  std::string ListView_GetListItemText(int32_t elementindex, int32_t item, int32_t subItem);
  void ListView_DeleteColumn(int32_t elementindex, int32_t column);
  void ListView_DeleteListItem(int32_t elementindex, int32_t item);
  void ListView_SelectListItem(int32_t elementindex, int32_t item);
  int32_t ListView_InsertColumn(int32_t elementindex, const std::string& title, int32_t width, int32_t fontIndex,
                                const std::string& picturePath, int32_t pictureHeight, int32_t pictureWidth,
                                int32_t blue, int32_t green, int32_t red);
  int32_t ListView_GetSelectedListItem(int32_t elementindex);
  int32_t ListView_LastClickedListItem(int32_t elementindex);
  void ListView_SetListItemFont(int32_t elementindex, int32_t item, int32_t fontIndex);
  void ListView_SetListItemColor(int32_t elementindex, int32_t item, int32_t red, int32_t green, int32_t blue);
  void ListView_InsertListItem(int32_t elementindex, int32_t item, const std::string& text, int32_t iconIndex,
                               int32_t fontIndex) override;
  void ListView_ScrollListPixels(int32_t elementindex, int32_t x, int32_t y);
  int32_t ListView_GetListItemCount(int32_t elementindex);
  int32_t ListView_GetListItemsPerPage(int32_t elementindex);
  void ListView_ScrollListToBottom(int32_t elementindex);
  void ListView_ScrollListToTop(int32_t elementindex);
  void ListView_ScrollListLineUp(int32_t elementindex);
  void ListView_ScrollListLineDown(int32_t elementindex);
  void ComboBox_SetText(int32_t elementindex, const std::string& text, const std::string& Textcolor = {});
  void ComboBox_AddListEntry(int32_t elementindex, int32_t item, const std::string& text, int32_t iconIndex,
                             int32_t fontIndex);
  void ComboBox_SetItemText(int32_t elementindex, int32_t item, int32_t subItem, const std::string& text);
  std::string ComboBox_GetItemText(int32_t elementindex, int32_t item, int32_t subItem);
  void ComboBox_DeleteItem(int32_t elementindex, int32_t item);
  void ComboBox_SelectItem(int32_t elementindex, int32_t item);
  int32_t ComboBox_GetSelectedItem(int32_t elementindex);
  int32_t ComboBox_LastClickedItem(int32_t elementindex);
  void ComboBox_SetItemFont(int32_t elementindex, int32_t item, int32_t fontIndex);
  void ComboBox_SetItemColor(int32_t elementindex, int32_t item, int32_t red, int32_t green, int32_t blue);
  void TimeAndTune_SetValues(int32_t elementindex, double x, double y, int32_t knob = 1) override;
  void TimeAndTune_SetValuesByPromille(int32_t elementindex, int32_t x, int32_t y, int32_t knob = 1);
  void TimeAndTune_SetValuesByPercent(int32_t elementindex, int32_t x, int32_t y, int32_t knob = 1);
  void TimeAndTune_GetValues(int32_t elementindex, double& x, double& y, int32_t knob = 1);
  void TimeAndTune_GetValuesByPromille(int32_t elementindex, int32_t& x, int32_t& y, int32_t knob = 1);
  void TimeAndTune_GetValuesByPercent(int32_t elementindex, int32_t& x, int32_t& y, int32_t knob = 1);
  void SceneDragEnded() {}

  // How "UB_ShowHelp", "UB_WWWViaFile" and "UB_WWWViaURL" open a file or an
  // address (ShellExecute "open", show mode 1, owner 0): the desktop's
  // handler by default; a test may put a recorder in.
  struct ShellRequest {
    std::string file;    // a Windows path, or a web address as given
    std::string folder;  // the working folder
  };
  static void OpenWithDesktop(const ShellRequest& request);
  std::function<void(const ShellRequest&)> ShellExecute = &MCAppMaster2::OpenWithDesktop;

  // The skin database file init could not read, and why; "" when it read them all.
  std::string SkinUnreadable;

  // Diagnostic lines and messages, only while the spy switch is on.
  void Trace(const std::string& text);
  void SpyMessage(const std::string& text);

  // ---- element and scene access (nullptr / 0 outside the arrays)
  ElementControl* element(int32_t elementindex) const;
  SceneWindow* sceneWindow(int32_t sceneIndex) const;
  int32_t elementCount() const { return static_cast<int32_t>(Elements.size()) - 1; }
  int32_t sceneCount() const { return static_cast<int32_t>(SceneRecords.size()) - 1; }

  // ================= state =================
  bool SPY = false;
  IndexList sceneBatch;

  skin::engine::StartupSwitches Switches;

  // Owned objects and references.
  FoundationContext& Foundation;
  EngineClasses Classes;
  MCInterface InterfaceObject;
  std::unique_ptr<MCToolBox2> ToolBox;
  std::unique_ptr<MCCursor> Cursor;
  std::unique_ptr<SkinDatabaseLink> Skin;  // database, text and source masters
  std::unique_ptr<MCPersistanceMaster2> PersistenceMaster;
  std::unique_ptr<MCTransferApplication> ApplicationRecord;
  CommunicationObject* ComObject = nullptr;
  bool ComObjectSet = false;
  std::unique_ptr<BackgroundWindow> Hintergrund;
  std::unique_ptr<QuicktipWindow> FreeQuicktipForm;
  bool FreeQuicktipShown = false;
  plat::gui::Hwnd Introform = 0;
  bool IntroAborted = false;
  bool IntroSoundPlaying = false;
  std::unique_ptr<FrameWindow> ResizeFrameLeft, ResizeFrameTop, ResizeFrameRight, ResizeFrameBottom;
  bool HighPriority = false;  // the process priority class is raised

  // Skin records and maps (arrays 1..n, slot 0 empty).
  std::vector<std::unique_ptr<MCTransferbutton>> ElementRecords;
  KeyedCollection<int32_t> ElementIndexByName;
  skin::ElementRecordCollection ElementRecordByName{ElementRecords, ElementIndexByName};
  std::vector<std::unique_ptr<MCTransferBitmap>> BitmapRecords;
  KeyedCollection<int32_t> BitmapIndexByName;
  skin::BitmapCollection BitmapRecordByName{BitmapRecords, BitmapIndexByName};
  std::vector<std::unique_ptr<MCTransferScene>> SceneRecords;
  std::vector<SceneLink> SceneLinks;
  KeyedCollection<int32_t> SceneIndexByName;
  KeyedCollection<int32_t> SceneIndexByHwnd;
  KeyedCollection<std::string> FontFileNames;
  KeyedCollection<std::string> RegisteredFonts;
  std::string AppPath;

  // Element and scene objects.
  std::vector<std::unique_ptr<ElementControl>> Elements;
  std::vector<std::unique_ptr<SceneWindow>> SceneWindows;
  std::vector<IndexList> SceneFirstElements, SceneSecondElements, SceneLastElements;
  std::vector<KeyedCollection<int32_t>> HitTestLists;  // element index keyed by element name
  IndexList ButtonElements, ScrollerElements, TurnerElements, ComboBoxElements, TextEditElements, ListBoxElements,
      TextListBoxElements, TaktleisteElements, DrumMatrixElements, WaveGraphElements, EqualizerElements,
      TurntableElements;

  // Active lists the tick drives.
  IndexList PlayingList, FadeList, ResizeList, ScrollDragList, MatrixDragList, HoldList, PressList, AnimList, PushList,
      AnimationOnList, AnimationOffList, TurntableList, OpenComboLists, WindowDragList;

  // Surface switches.
  bool AnimationsOff = false;
  bool QuicktipsOff = false;
  bool QuicktipBlock = false;
  bool SurfaceLocked = false;
  bool OnBlack = false;
  bool Busy = false;
  bool MouseLock = false;
  int32_t MouseLockX = 0, MouseLockY = 0, MouseLockXRange = 0, MouseLockYRange = 0;

  skin::engine::SceneDisplayState Display;

  skin::engine::MouseState Mouse;
  skin::engine::DragState Drag;
  bool StopLoop = false;
  skin::engine::QuicktipState Quicktip;

  // Key ring.
  skin::engine::KeyStack keyStack{50};

  // What the background window and the skin database see of the master.
  class BackgroundInterface : public BackgroundInterfaceObject {
   public:
    explicit BackgroundInterface(MCInterface& io) : io_(io) {}
    int32_t MouseWheelElement() override { return io_.MouseWheelElement; }
    int32_t MouseWheelValue() override { return io_.MouseWheelValue; }
    void setMouseWheelValue(int32_t value) override { io_.MouseWheelValue = value; }
    void setSendMouseWheelEvent(bool value) override { io_.SendMouseWheelEvent = value; }
    int32_t QT_CharSet() override { return io_.QT_CharSet; }

   private:
    MCInterface& io_;
  };
  class DatabaseTrace : public skin::TraceSink {
   public:
    explicit DatabaseTrace(MCAppMaster2& m) : m_(m) {}
    bool spy() const override { return m_.InterfaceObject.SPY; }
    void messageBox(std::string_view text) override { m_.SpyMessage(std::string(text)); }
    void writeAuthorDebug(std::string_view text) override { m_.Trace(std::string(text)); }
    void loadImageEvent() override { m_.InterfaceObject.LoadImageEvent(); }

   private:
    MCAppMaster2& m_;
  };
  BackgroundInterface BackgroundInterfaceObj{InterfaceObject};
  DatabaseTrace DatabaseTraceSink{*this};

 private:
  // ---- command facade: the universal commands' members and helpers
  // The sixty words, each with what it runs: the values converted as its
  // row says, then its step; result starts as 1.
  struct UniversalCommand {
    const char* word;
    void (*run)(MCAppMaster2& m, const skin::VariantList& values, skin::Variant& result);
  };
  static const std::vector<UniversalCommand>& UniversalCommands();
  void ExecMausUhr();
  void ExecMausZeiger();
  void ExecNullMaus();
  void ExecMausHand();
  void ExecUnlockSurface();
  void ExecLockSurface();
  void UpdateBackgroundWindow();
  void AttachChildScene(int32_t code, int32_t parentindex);
  void SetSceneElementsDragDrop(int32_t sceneIndex, bool flag);
  std::string WriteUniversalCommandDoc(const std::string& path);
  skin::Variant UniDialogCommand(const skin::VariantList& values);
  // The help file's folder without its last separator.
  std::string HelpFolder();
  // Unloads every open context-menu form and starts a new, empty collection.
  void UnloadContextForms();
  // Closes the open combo lists with their stored selection and no combo
  // event; dropStale also forgets entries whose element did not close.
  void CloseComboListsSilently(bool dropStale);
  // The element's list-view members, or nullptr for a kind without them.
  ListViewMembers* listViews(int32_t elementindex) const;
  // The sample-pool element's members, or nullptr for another kind.
  SamplePoolMembers* poolMembers(int32_t elementindex) const;
  // The scene window when the index names a scene, else nullptr.
  SceneWindow* sceneInRange(int32_t sceneIndex) const;

  // start-up steps
  void SetApplicationPath(const std::string& applikationpath);
  bool LoadApplicationIni(const std::string& applikationsini, bool noResize, int32_t forceResolution);
  bool OpenSkinDatabase(const std::string& applikationsini, bool noResize, int32_t forceResolution);
  void ProcessGraphicsBlock();
  void StartIntro();
  void CheckIntroAbort();
  void LoadApplicationAndFonts();
  void LoadSceneRecords();
  void LoadTexts();
  void LoadQuicktipCharset();
  // Hands the skin's quicktip font and colours to a window that shows tips
  // (the background or a free scene), if there is one; a font that is not
  // installed gives way to the fallback font, for good.
  template <class TipWindow>
  void LoadQuicktipInto(TipWindow* window) {
    if (!InterfaceObject.CheckFont(ApplicationRecord->quicktipFont))
      ApplicationRecord->quicktipFont = InterfaceObject.NotSchrift;
    if (window)
      window->LoadQuicktip(ApplicationRecord->quicktipFont, ApplicationRecord->quicktipfontsize,
                           ApplicationRecord->QuicktipBackColor, ApplicationRecord->QuicktipForeColor);
  }
  void LoadDefaultFont();
  void LoadContextMenuLook();
  void LoadPersistence();
  void LoadElementRecords();
  void LoadBitmapRecords();
  void PlaceBackground(bool onblack, const std::string& mainSceneName);
  // The priority switch while start-up, loading or painting runs; the text
  // names the normal class as the diagnostic message of that step spells it.
  void SetPriority(bool high, const char* normalClass = "NORMAL_PRIORITY_CLASS", bool report = true);

  // factory
  void CreateOneElement(int32_t i);
  void LinkComboBoxes();
  ElementCreateArgs CreateArgsFor(int32_t i);

  // tick
  void WheelStep();
  void CursorStep();
  void QuicktipStep();
  void CheckMouseLockRect(int32_t x, int32_t y);
  void ScrollControlTick();
  void FadeControlTick(bool atOrigin);
  void AnimControlTick();
  void PlayTick();
  void CloseSurplusLists();
  void HoldButtonTick();
  void MatrixControlTick(int32_t x, int32_t y);
  void ResizeTick();
  void AnimationOnControlTick();
  void AnimationOffControlTick();
  void PushReleaseTick();
  void TurntableControlTick();

  // window drag and resize
  void WindowDragRelease();
  void WindowDragMove();
  void DrawResizeFrame();
  void FinishResize();
  void ResizeSceneWindows(int32_t widthPermille, int32_t heightPermille);
  void StartWindowResize(int32_t elementindex, int32_t sceneIndex, bool showFramesFirst);

  // quicktips
  void PrepareQuicktip(int32_t elementindex, int32_t x, int32_t y);
  void HideQuicktipOnMove();
  void QuicktipTick();
  void HideQuicktips();
  bool HideSceneQuicktip(int32_t sceneIndex);
  void RestoreListFocus();

  // mouse routing
  void ActOnPress(int32_t hit, int32_t sceneIndex, int32_t x, int32_t y, bool ownWindow);
  void EndScrollDrags(bool atRelease, int32_t x, int32_t y);
  void StartRollover(int32_t elementindex);

  bool buttonDown(int virtualKey);
  bool anyMouseButtonDown();
};
