#pragma once
// The skin engine's application master: start-up (records, texts, fonts,
// settings, intro, scene windows, one control per element), the per-pass UI
// tick, mouse and keyboard routing, quicktips, window drag and resize, the
// outgoing road to the communication object, and shut-down. The command
// facade and the universal commands are the other half of the same object
// and share this state.
#include <cstdint>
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
#include "skin/elements/MCCursor.h"
#include "skin/elements/MCInterface.h"
#include "skin/database/TraceSink.h"
#include "skin/engine/CommunicationObject.h"
#include "skin/engine/EngineWindows.h"
#include "skin/engine/KeyStack.h"
#include "skin/engine/SceneWindowContract.h"
#include "skin/engine/SkinDatabaseLink.h"

struct SceneLink {
    bool shown = false;
    int32_t parentScene = 0;
    int32_t parentHwnd = 0;
};

using IndexList = skin::ElementIndexList;

class MCAppMaster2 : public AppMasterContract, public BackgroundAppMaster {
public:
    MCAppMaster2();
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
    int32_t GetSceneNumber();

    // ---- start-up and shut-down
    int32_t init(const std::string& applikationsini, const std::string& appName, const std::string& applikationpath,
                 const std::string& iconPath, bool onblack, const std::string& mainSceneName, bool noResize,
                 int32_t forceResolution);
    int32_t BeendeIntro();
    int32_t PersistenzSchreiben();
    void UnloadAll();

    // ---- scene windows, element factory, graphics
    void CreateSceneWindows();
    int32_t CreateSceneWindow(int32_t sceneIndex);
    void ConvertBmpToMaskFile(const std::string& bmpPath, const std::string& mskPath);
    void SetSceneWindowRegion(int32_t hWnd, const std::string& mskPath, int32_t widthTwips, int32_t heightTwips);
    void CreateElements();
    void BuildHitTestLists();
    void LoadSources(int32_t sceneIndex);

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
    bool mausDown(int32_t Button, int32_t Shift, int32_t x, int32_t y, const std::string& scenename,
                  int32_t sceneIndex);
    bool MausMove(int32_t Button, int32_t Shift, int32_t x, int32_t y, const std::string& scenename,
                  int32_t sceneIndex);
    bool MausUp(int32_t Button, int32_t Shift, int32_t x, int32_t y, const std::string& scenename, int32_t sceneIndex);
    int32_t ElementMausDown(int32_t Button, int32_t Shift, int32_t x, int32_t y, const std::string& scenename,
                            int32_t sceneIndex, int32_t elementindex) override;
    int32_t ElementMausMove(int32_t Button, int32_t Shift, int32_t x, int32_t y, const std::string& scenename,
                            int32_t sceneIndex, int32_t elementindex) override;
    int32_t ElementMausUp(int32_t Button, int32_t Shift, int32_t x, int32_t y, const std::string& scenename,
                          int32_t sceneIndex, int32_t elementindex) override;
    int32_t GetHitButton(int32_t x_pos_screen = -1, int32_t y_pos_screen = -1);
    int32_t GetHitScene(int32_t x_pos_screen = -1, int32_t y_pos_screen = -1);
    int32_t GetMainLoopMouseX() override { return MousePos.x; }
    int32_t GetMainLoopMouseY() override { return MousePos.y; }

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

    // ---- the members of the command facade the engine core relies on
    int32_t Pause(int32_t ms);
    void ExecMausUhr();
    void ExecMausZeiger();
    void HideAllScenes();
    void ShowScene(int32_t sceneindex);
    void ReshowScene(int32_t sceneIndex);
    void UpdateSceneRects(int32_t sceneIndex);
    void PaintScene(int32_t sceneIndex);
    int32_t GetSceneIndex(const std::string& scenename) override;
    int32_t GetScrollerValue(int32_t elementindex);
    void SetScrollerValueSilent(int32_t elementindex, double value, bool paintforceflag);
    void SetButtonStateSilent(int32_t elementindex, const std::string& elementState, bool Paintforceflag);
    void SetButtonState(int32_t elementindex, const std::string& elementState, bool Paintforceflag);
    void PopupScroller_Popdown(int32_t elementindex);
    void SceneDragEnded() {}
    void QuicktipBlockOn() { QuicktipBlock = true; }
    void QuicktipBlockOff() { QuicktipBlock = false; }
    void LockQuicktips(bool showquicktips) { QuicktipsLocked = showquicktips; }
    MCPersistanceMaster2* GetPersistenzmaster() { return PersistenceMaster.get(); }
    void SetBPM(int32_t BPMs, int32_t elementindex);
    void SendShortcut(int32_t elementindex, const std::string& message, int32_t Button, int32_t Shift, int32_t x,
                      int32_t y);

    // ---- the element kit's view of the master
    skin::Variant UniversalBefehl(const std::string& command, const skin::VariantList& values) override;
    int32_t GetElementIndex(const std::string& Elementname) override;
    ElementControl* GetElement(const std::string& Elementname) override;
    void SetShortcut(int32_t sceneIndex, int32_t elementindex, const std::string& message, int32_t keycode,
                     int32_t mask) override;
    int32_t Intern_CreateShapeBox(int32_t sceneIndex, ElementControl* element) override;
    int32_t GetSceneLeft(int32_t sceneIndex) override;
    int32_t GetSceneTop(int32_t sceneIndex) override;
    int32_t GetSceneWindowHwnd(int32_t sceneIndex) override;
    int32_t GetCenterX() override { return CenterX; }
    int32_t GetCenterY() override { return CenterY; }
    int32_t CalcKoordinate(int32_t coordinate, int32_t resolution) override;
    std::string GetKonstante(const std::string& textkey) override;
    std::string GetPicturePath() override;
    std::string GetGrafikStr() override;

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

    // Start-up switches.
    bool NoIntro = false;
    bool NoSleep = false;
    bool UseRaw = false;
    bool GraphicsBlockMode = false;
    bool UseKeyStack = false;
    bool RiseThreadPriority = false;
    bool GraphicsBlockPresent = false;

    // Owned objects and references.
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
    skin::ElementRecordCollection ElementRecordByName;
    KeyedCollection<int32_t> ElementIndexByName;
    std::vector<std::unique_ptr<MCTransferBitmap>> BitmapRecords;
    skin::BitmapCollection BitmapRecordByName;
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
    IndexList PlayingList, FadeList, ResizeList, ScrollDragList, MatrixDragList, HoldList, PressList, AnimList,
        PushList, AnimationOnList, AnimationOffList, TurntableList, OpenComboLists, WindowDragList;

    // Surface switches.
    bool AnimationsOff = false;
    bool QuicktipsOff = false;
    bool QuicktipBlock = false;
    bool SurfaceLocked = false;
    bool OnBlack = false;
    bool Busy = false;
    bool MouseLock = false;
    int32_t MouseLockX = 0, MouseLockY = 0, MouseLockXRange = 0, MouseLockYRange = 0;

    // Scene display state.
    int32_t ActiveScene = 0;
    int32_t LastShownScene = 0;
    int32_t CenterX = 0, CenterY = 0;  // twips
    IndexList ShownScenes;
    bool SceneShownOnce = false;
    int32_t TwipsPerPixelX = 15, TwipsPerPixelY = 15;

    // Mouse, hover, drag and resize state.
    plat::Point MousePos;
    plat::Point MouseScenePos;
    plat::Point LastMousePos;
    int32_t LastMouseX = 0, LastMouseY = 0;
    int32_t HoverElement = 0;
    int32_t HoverScene = 0;
    int32_t DragGrabX = 0, DragGrabY = 0;
    int32_t ResizeStartLeft = 0, ResizeStartTop = 0, ResizeStartWidth = 0, ResizeStartHeight = 0;
    int32_t ResizeStartCursorX = 0, ResizeStartCursorY = 0, ResizeScene = 0;
    bool StopLoop = false;

    // Quicktips.
    uint32_t LastInputTime = 0;
    std::string QuicktipText;
    int32_t QuicktipScene = -1;
    bool QuicktipVisible = false;
    bool QuicktipsLocked = false;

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
