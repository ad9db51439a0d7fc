#pragma once
// The main module: the program's entry and start-up, the polling main loop,
// the command router, the end-program question and the shut-down. It owns the
// program-wide services (foundation, engine proxy, mix container, CD player),
// the application context (the program-wide values and the feature
// controllers) and the skin engine it starts.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/AppContext.h"
#include "app/AppLinks.h"
#include "app/Promises.h"
#include "control/FeatureRow.h"
#include "engine/MciCommand.h"
#include "engine/ProgramServices.h"
#include "platform/gui/Types.h"
#include "skin/scenes/CommandRouter.h"

class MCAppMaster2;
class AppSettings;
class OutsideDrops;
class EffectLeds;
class GeneratorMatrices;
class PlayPosition;
class qb_DragDrop;
class EngineViewEvents;
class qB_VideoPlayer;
class qB_Archiv;

namespace skin::scenes {
class MCCommunicationObject;
class MCSceneOrganizer;
class MessageController;
struct SceneNeighbours;
}  // namespace skin::scenes

class UniMatrix : public MainModuleCalls, public FeatureController, public skin::scenes::CommandRouter {
 public:
  // What the process around the main module supplies; tests replace it.
  struct Hooks {
    // Ends the process at once with the code; when it returns (tests), the
    // main module returns instead.
    std::function<void(int32_t code)> endProcess;
    // Makes the controller of one feature table row; the default is the row's
    // own maker. What it makes must be of the row's class or derived from it.
    std::function<std::unique_ptr<FeatureController>(const FeatureRow& row, AppContext& app)> makeController;
    // The media control interface the intro player sends to; the default is the platform's.
    MciSendString mci;
    // Sees each call of a main loop pass by the name of what it calls
    // ("FollowNewBar", ...) before it is made; false leaves it out. Tests
    // read the order of a pass through it; unset, every call is made.
    std::function<bool(std::string_view call)> passStep;
    // Sees the program's promises checked after the input script's steps
    // (tests fail on a broken one); with it or QUELBO_STEP_LOG set the
    // program checks them after every step.
    std::function<void(const StepCheck&)> stepChecked;
  };

  UniMatrix();
  explicit UniMatrix(Hooks hooks);
  // "" when the installation in `programFolder` has a skin for a screen of
  // that size; else why not, naming the sizes it has one for.
  static std::string screenRefusal(const std::string& programFolder, int32_t width, int32_t height);
  ~UniMatrix() override;
  UniMatrix(const UniMatrix&) = delete;
  UniMatrix& operator=(const UniMatrix&) = delete;

  // ---- start-up
  // The program: start-up, main loop, shut-down. The exit code when the
  // process-end hook returned.
  int32_t Main();
  // Steps 1 to 63 of the start-up; false when the start-up ended the program.
  bool StartUp();
  // Unlocks the surface and runs the main loop until the program ends.
  void RunApplication();
  void InitDialogs() {}

  // ---- main loop
  void ApplicationLoop();
  void InitLoopState();
  // One pass; false when it found the exit flag set (the loop ends there).
  bool LoopPass();

  void FirstLoopPass();
  void CheckSoundBlocks();
  void FindSoundBlockB() override;

  // ---- shut-down
  void PrepareExit();
  void ExitApplication() override;

  // ---- global state and product
  void InitProdukt();
  void InitProduktSecond();
  int32_t GetNameIndex(std::string_view elementName) override;

  // ---- command router
  int32_t DispatchCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                          int32_t elementIndex, const std::string& scrollValue) override;
  int32_t DispatchEvent(const std::string& eventName, const std::string& elementName, int32_t elementIndex,
                        const skin::VariantList& values) override;
  // The name of the element with that index; "" for none.
  std::string ElementNameOf(int32_t elementIndex);

  // ---- end of the program
  int32_t AskEndProgram() override;
  void EndProgram_Answer(int32_t button);
  void KillMix_Answer(int32_t button);
  void SongSaved() override;
  bool WriteSettings() override;
  std::string WorkToLose(bool programEnds) override;
  void OpenWebPage(const std::string& address) override;
  void AskForUpdate() {}

  // ---- keys
  void OrganizeKeyDown(int16_t keyCode, int16_t shift) override;
  void OrganizeKeyUp(int16_t keyCode, int16_t shift) override;
  void RefreshKeys() override;
  bool IsKeyDown(std::string_view keyName) override;
  void RefreshMatrixDisplays() override;
  void StopGenerators() override;
  GeneratorMatrices& matrices() { return *matrices_; }

  // ---- the sample pool's panes
  void SetDragMode(int32_t mode) override;
  void StartPaneDrag() override;
  qB_Archiv* archivePane() override;
  std::unique_ptr<qB_Archiv> makeArchivePane();

  // ---- effect LEDs
  void SetMixerEffectLeds(int32_t elementIndex, const std::string& key) override;
  void SetFxEffectLeds(int32_t elementIndex, const std::string& key) override;
  void SetFxLedList(const std::string& list) override;

  // ---- mouse, drag window and drops
  void OrganizeMausDown(int16_t button, int16_t shift, float x, float y, const std::string& sceneName,
                        int32_t sceneIndex) override;
  void OrganizeMausUp(int16_t button, int16_t shift, float x, float y, const std::string& sceneName,
                      int32_t sceneIndex) override;
  void OrganizeMausMove(int16_t button, int16_t shift, float x, float y, const std::string& sceneName,
                        int32_t sceneIndex) override;
  void OrganizeOLEDragOver(std::shared_ptr<skin::DropData>& data, int32_t& effect, int16_t button, int16_t shift,
                           float x, float y, int16_t state, const std::string& sceneName, int32_t sceneIndex) override;
  // What an outside drag carries is imported when the drag window closes.
  void OrganizeOLEDragDrop(std::shared_ptr<skin::DropData>&, int32_t&, int16_t, int16_t, float, float,
                           const std::string&, int32_t) override {}
  void OrganizeArchiveDrag();
  void FollowDragWindow();
  void OrganizeArchiveDrop();
  // Offers a sample carried out of the pool's list to the scene under the
  // point; DropTaken is false when the scene wants it as a clip of the song.
  void DropSample(int32_t x, int32_t y, std::string& name);
  int32_t GetSceneOffsetX(const std::string& sceneName);
  int32_t GetSceneOffsetY(const std::string& sceneName);
  void OrganizeSceneMouse();
  void ClearArrangerMouseFlag();
  // A sample of the pool's list is played; a drag window still open goes.
  void PreListenArchiveSample();
  void DropWebFile(std::string& item);
  qb_DragDrop& dragWindow() { return *dragDrop_; }
  OutsideDrops& outsideDrops() { return *outsideDrops_; }

  // ---- play position
  void ShowPlayTime(double bar) override;
  void SeekForwardFast() override;
  void SeekBackwardFast() override;
  void AfterSeek() override;

  // ---- settings
  void MixPersistenzenSchreiben() override;
  void MixPersistenzenAnwenden() override;

  // ---- access
  AppContext& app() { return app_; }
  ProgramServices& services() { return services_; }
  AppState& state() { return app_.state; }
  MCAppMaster2* appMaster() { return master_.get(); }
  FeatureRegistry& features() { return app_.features; }
  SkinEngineFacade& skinEngine() { return app_.skinEngine(); }
  SceneOrganizerCalls& organizer() { return app_.organizer(); }
  // Another organizer in place of the scenes layer's (tests); nullptr puts it back.
  void setOrganizer(SceneOrganizerCalls* organizer);
  skin::scenes::MCSceneOrganizer* sceneOrganizer() { return sceneOrganizer_.get(); }
  skin::scenes::MCCommunicationObject* communicationObject() { return com_.get(); }
  // The program's promises, checked after each step of an input script.
  ProgramPromises& promises() { return *promises_; }
  // The exit code the program ended with; -1 while it runs.
  int32_t exitCode() const { return exitCode_; }

 private:
  // start-up
  void stepsBeforeSkinEngine();
  bool startSkinEngine();
  // The feature table against the skin just read: each problem one line on
  // standard error, naming the row or the skin piece; the start goes on.
  void checkSkinAgainstRows();
  void stepsAfterSkinEngine();
  void makeScenes();
  void playIntroVideos();
  void makeWorkingFolders();
  void firstInitControllers();
  void loadFirstScenes();
  void startEngine();
  void loadRemainingScenes();
  void showMainScene();
  void placeArrangerWindow();
  // The protocol member called on every controller made, in the table's order, each guarded.
  void everyFeature(void (FeatureController::*step)());
  void reportUnreadablePictures();
  void tellUnreadableSkinFiles(const std::vector<std::string>& names);
  // The start-up's end when the skin engine cannot start; `unreadableSkin`
  // names the skin file it could not read and why, "" for a too small screen.
  void minimumResolutionExit(const std::string& unreadableSkin);
  bool oldWindowsFamily() const;
  void endProcess(int32_t code);

  // main loop
  void flagWordChecks();
  // A close request (the window manager's, or the end of an input script).
  void closeRequested();
  // The song differs from the one last saved, loaded or made new.
  bool songChanged();
  // After a person's input, this pass and the next: the song's copy and the
  // features' kept where a killed run leaves them to the next start.
  void keepWorkCopies();
  void keepSongCopy();
  // Once the start is over: the song a killed run left unsaved opened again, and said so.
  void offerWorkBack();
  void controllerChecks();
  // Every feature's check at that point of the pass, in the feature table's order.
  void eachPass(PassPoint point);
  // The call on every controller made, in the feature table's order.
  void eachFeature(const std::function<void(FeatureController&)>& call);
  // One call of the pass, guarded, unless the pass-step hook leaves it out.
  template <class Call>
  void step(std::string_view name, Call&& call);
  void makeLoopParts();
  // The checks of the program's promises and the watch over the screen
  // hooked to the message loop's passes and the input script's steps, or unhooked.
  void watchPromises(bool on);

  // mouse and drops
  void wireDragAndDrop();
  ScreenPoint readCursor();
  int32_t centerX();
  int32_t centerY();
  int32_t sceneOffset(const std::string& sceneName, bool vertical);
  void openDragWindow();
  void closeDragWindow();
  void refusedDropMessage();
  std::string sceneAt(int32_t x, int32_t y);
  FeatureController* shownSceneOwner();
  // The controller of the scene under the point when its row takes drops; nullptr when it refuses them.
  FeatureController* dropTarget(int32_t x, int32_t y);
  // What the scene under the drop (or `target`, asked before) does with it; Refused has told the user.
  DropAnswer offerDrop(const SoundDrop& drop, FeatureController* target = nullptr);
  ScreenPoint arrangerPoint(int32_t x, int32_t y);
  void showNotice(const std::string& textKey);

  // settings
  void GlobalPersistenzenUebernehmen();
  void GlobalPersistenzenSchreiben();

  // keys
  std::vector<FeatureController*> keyTakers();
  bool offerKey(int16_t keyCode, int16_t shift, bool down);
  bool mainModuleKey(int16_t key, bool messageInUse);
  void deleteClips();
  void engineEditKey(int16_t key);
  void songUndone();
  void dialogEnter();
  void dialogEscape();
  void dialogSpace();
  void closeDialog(bool showPointer);
  // The dialog's cancel: the button Esc presses on the question, else it goes without an answer.
  void cancelDialog(skin::scenes::MessageController& message);
  // Presses button 1 to 3 of the dialog; any other closes it unanswered.
  void pressDialogButton(skin::scenes::MessageController& message, int32_t button);
  // The X of a scene whose controller does not take it.
  void closeSceneOf(int32_t elementIndex);

  // helpers
  void universal(const std::string& word);
  void universal(const std::string& word, const skin::VariantList& values);
  void trace(const std::string& text);
  bool sceneShown(const std::string& sceneName);
  void secondInitAtStart(StartSecondInit when);

  Hooks hooks_;
  ProgramServices services_;  // first made, last gone: everything below reaches it
  AppContext app_;
  std::unique_ptr<MCAppMaster2> master_;
  AppLinks links_;
  std::unique_ptr<PlayPosition> playPosition_;
  std::unique_ptr<qb_DragDrop> dragDrop_;
  std::unique_ptr<OutsideDrops> outsideDrops_;
  // The scene a drop from outside was made on, asked before the file is taken in.
  FeatureController* outsideDropTarget_ = nullptr;
  std::unique_ptr<qB_Archiv> archivePane_;  // the web sound archive, made on first use
  std::unique_ptr<EngineViewEvents> viewEvents_;
  std::unique_ptr<AppSettings> settings_;
  std::unique_ptr<EffectLeds> effectLeds_;
  std::unique_ptr<GeneratorMatrices> matrices_;
  std::unique_ptr<ProgramPromises> promises_;
  std::unique_ptr<skin::scenes::SceneNeighbours> sceneNeighbours_;
  std::unique_ptr<skin::scenes::MCSceneOrganizer> sceneOrganizer_;
  std::unique_ptr<skin::scenes::MCCommunicationObject> com_;
  std::vector<std::unique_ptr<FeatureController>> controllers_;  // one per feature table row that has one
  std::unique_ptr<qB_VideoPlayer> videoPlayer_;                  // loaded from the intro videos to the main scene
  plat::gui::Hwnd taskIcon_ = 0;
  int32_t exitCode_ = -1;
  bool ended_ = false;
  // Scripted input is held from the start until the start song is loaded.
  bool startInputReleased_ = false;
  // The person ended the program (its close button, Esc, a close request of
  // theirs), not the end of an input script.
  bool personEnded_ = false;
  // The song's digest when it was last saved, loaded or made new.
  std::optional<uint64_t> savedSong_;
  // The copies of the person's work not saved (the song's, the features'):
  // the last input looked after, the passes still to look, and the song's
  // copy this process wrote with the song's digest in it.
  uint64_t inputLooked_ = 0;
  int32_t copiesDue_ = 0;
  std::string songCopied_;
  uint64_t copiedDigest_ = 0;
};
