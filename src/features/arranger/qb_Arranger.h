#pragma once
// Feature controller of the arranger main screen ("MAIN"). It owns every
// element whose name begins with "MA_": it switches screens, runs the
// transport (start, rewind, play, stop, loop, wind, end), sets the master
// volume, the tempo and the volume of the clicked clip, drives the master
// level meters, opens the pop-up scrollers and the main menu, and hands the
// menu and file-dialog elements on to their handlers.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "control/AppContext.h"
#include "features/arranger/MainFileMenu.h"
#include "control/ArrangerController.h"
#include "skin/engine/SkinEngineFacade.h"

class FoundationContext;
class qb_AudioProxy;
class qb_WavPlayer;

// The scene buttons (as the rows name them), transport and display indexes, the file dialogs others
// open, isPlaying, isLooping, playStart and mp3_Player are published through
// the arranger's view (control/ArrangerController.h).
class qb_Arranger : public ControllerOf<ArrangerController> {
 public:
  explicit qb_Arranger(AppContext& app) : ControllerOf(app) {}

  // ---- the controller protocol
  void FirstInit() override;
  // The tempo scroller shows the base tempo, without a tempo command.
  void SecondInit() override;
  // 1 for the arranger's own elements, 0 for any other.
  int32_t TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                      int32_t elementIndex, const std::string& scrollValue) override;
  // Answer of the help question: 1 opens the help file; the check state is
  // the user's quick-tips choice.
  void HelpMe_Answer(int32_t button, bool checkState);
  // The pre-listen players stop with their last owner.
  void ReleaseAtEnd() override;
  void ShowMainMenu(int32_t x, int32_t y) override { mainFileMenu.ShowContext(x, y); }
  // The mix-level menu keys ("K_LOAD_MIX", "K_SAVE_MIX", "K_EXPORT_SONG",
  // "K_EXPORT_AVI", "K_IMPORT_SAMPLES", "K_RESET_ALL", "K_STYLE"), whoever sends them.
  void OrganizeContextMenu(const std::string& key) override;
  // Home, End and Space on every scene with the transport, Shift+letter the
  // scene switches, Ctrl+E, I, N, O and S the file menu's entries over the song.
  bool TakeKey(int16_t keyCode, int16_t shift, bool down) override;
  // On the track window a sound becomes a clip; on the effects studio's
  // button it opens there; anywhere else on the scene nothing happens.
  DropAnswer TakeSoundDrop(const SoundDrop& drop) override;
  bool TakesSoundAt(int32_t x, int32_t y) override;
  // While a sound is dragged the track window scrolls when the pointer leaves it.
  void FollowDrag(int32_t x, int32_t y, DragStep step) override;
  // After the transport in each pass: Play's light follows the engine,
  // whatever started or stopped the song, and isPlaying its stop. Last in
  // each pass: once the program has moved the view and the left button is
  // up, the engine scrolls softly again.
  void EachPass(PassPoint point) override;
  // Answers of the discard question before loading (1 opens the load dialog)
  // and before resetting (1 resets to an empty mix).
  void MixKiller_Answer_LM(int32_t answer);
  void MixKiller_Answer_RA(int32_t answer);
  // The discard question, naming what would be lost (`lost`), before a mix
  // chosen elsewhere (the file menu) is opened; yes loads it on the main
  // loop's next pass.
  void AskToOpenMix(const std::string& path, const std::string& lost);
  // The folder of a file chosen for import, where the next import starts.
  void rememberImportFolder(const std::string& path);
  // The one save of the song as a mix, for every door: with the progress
  // window and its Cancel, the samples inside as the switch says, under the
  // title and author given. Only a mix written whole becomes the song's
  // name, folder, title and author and empties the undo history; false when
  // it was not written (the file at the path is then as it was), which is
  // told here unless the person stopped it: a caller may go on without looking.
  // Another file of that name than the song's own is replaced only when the
  // person says yes to the question.
  bool SaveMix(const std::string& path, const std::string& author, const std::string& title);
  // The song as it is now written for a wizard to read ("export_temp.mix"),
  // its name and undo history untouched.
  [[nodiscard]] bool SaveExportTempMix();
  // Every event of the main scene's universal file dialogs; runs the OK
  // action of a dialog that ends with OK. 1 when the event was handled.
  virtual int32_t OrganizeFiledialog(const std::string& befehl, const std::string& befehlValue,
                                     const std::string& elementName, int32_t elementIndex,
                                     const std::string& scrollValue);
  // The expected size in KB of the song rendered into a WAV file: `bars` at
  // the base tempo, stretched by base tempo / tempo. Nothing for a tempo of 0.
  static std::optional<int32_t> ExportSizeKB(double bars, double baseTempo, int32_t tempo);

  // ---- playback, view and meters
  void TuPlay();
  void TuStop() override;
  void stopPushed() override { pushedOwn(STOP_I, &qb_Arranger::stop); }
  void showSceneOf(int32_t sceneButton) override { pushedOwn(sceneButton, &qb_Arranger::switchScene); }
  void stopLeavingButton() override { pushedOwn(STOP_I, &qb_Arranger::stop, false); }
  void showSceneLeavingButton(int32_t sceneButton) override {
    pushedOwn(sceneButton, &qb_Arranger::switchScene, false);
  }
  void closePool() override;
  void ScrollTracksSilent(const std::string& scene, double bar, bool noGL, bool upDate, bool paint) override;
  void ShowPegel(bool zero) override;
  // Meter test pattern: new random levels every 40th call.
  void SimulierePegel();
  // The WAV export dialog's information texts: "##freeDiskSpace##" and
  // "##fileSize##" (any case) replaced by the free space and the export size.
  std::string FillDiskInfoText(const std::string& text) const;

  // ---- element indexes, resolved by FirstInit (-1: the skin lacks the element)
  // (the tempo scroller, the main menu button and the file dialogs other
  // features open are published with the view)
  int32_t VOLUME_TEXT_I = 0, VOLUME_PEGEL01_I = 0, VOLUME_PEGEL02_I = 0, HELP_I = 0, UNIDLG_LOADMIX_I = 0,
          UNIDLG_SAVEMIX_I = 0, UNIDLG_WAVEXPORT_I = 0;
  int32_t SCROLL_HOR_I = 0;    // no element: stays 0
  int32_t SCROLL_HOR_S_I = 0;  // no element: stays 0

  // ---- public state
  bool ichScrolleVertical = false;
  std::shared_ptr<qb_WavPlayer> wav_Player;  // pre-listen player for imports, made on first use
  // The program's File menu, shown by a button's numbered context menu.
  MainFileMenu mainFileMenu{app_, *this};
  // Pre-listening a file chosen in a sample-import dialog as soon as it is chosen.
  bool autoPlay = false;

  void openFileDialog(int32_t dialog, const std::string& how, const std::string& where) override;

 private:
  struct Command {
    const std::string& befehl;
    const std::string& befehlValue;
    const std::string& elementName;
    int32_t elementIndex;
    const std::string& scrollValue;
  };
  using Action = void (qb_Arranger::*)(const Command&);
  struct Route {
    int32_t qb_Arranger::*element;
    Action action;
  };
  static const Route kRoutes[];

  SkinEngineFacade& facade() const { return app_.skinEngine(); }
  qb_AudioProxy& proxy();
  FoundationContext& foundation();
  void waitCursor();
  std::string buttonState(int32_t elementIndex) const;
  bool isActive(int32_t elementIndex) const { return buttonState(elementIndex) == "active"; }
  // Play's light as the engine plays the song, whoever started it; isPlaying
  // put out once it no longer plays.
  void followEnginePlay();

  // One of its own buttons' work done for a key, a drop or a menu: the
  // button shows the press as a click shows it (unless `showPress` is false:
  // the caller shows its state), and the clip-volume popup closes as it does
  // before any of its commands.
  void pushedOwn(int32_t element, Action action, bool showPress = true);

  // ---- actions of the elements
  void nothing(const Command&) {}
  void switchScene(const Command& c);
  void popupVolume(const Command& c);
  void popupPitch(const Command& c);
  void toStart(const Command& c);
  // The song's position and the view at the song's first bar.
  void toSongStart();
  void rewindHold(const Command& c);
  void play(const Command& c);
  void stop(const Command& c);
  void loop(const Command& c);
  void windHold(const Command& c);
  void toEnd(const Command& c);
  void help(const Command& c);
  void minimize(const Command& c);
  void close(const Command& c);
  void mainMenu(const Command& c);
  void masterVolume(const Command& c);
  // The master volume the system mixer holds, as a fraction of full.
  double heldMasterVolume();
  void tempo(const Command& c);
  void clipVolume(const Command& c);
  void menuKey(const Command& c);
  void fileDialog(const Command& c);
  // The scenes' own menus on the main scene go to the feature whose row names them.
  void otherScreensMenu(const Command& c);
  const FeatureRegistry::Entry* menuOwner(std::string_view menu) const;

  // ---- steps shared by the transport
  void startHold(bool& holdWord, void (MainModuleCalls::*firstStep)());
  // Seeks the engine to CurrentBar - 1 and rewrites the bar display.
  void seekEngineToCurrentBar();
  void SeekArranger(double bar, const std::string& scene, bool noGL, bool upDate);
  void OpenOptions();

  // ---- file dialogs and their OK actions
  // The discard question naming what would be `lost`: its Yes and No go to
  // `answer`, Esc presses the button `esc` names (0 none).
  void askDiscard(const std::string& lost, int32_t esc, void (qb_Arranger::*answer)(int32_t));
  void dialogCommand(int32_t dialog, const std::string& word, const std::string& p1 = {}, const std::string& p2 = {});
  std::string dialogAnswer(int32_t dialog, const std::string& word, const std::string& p1 = {});
  void normalCursor();
  // The song's new name into the display's records, and onto it where the
  // scene in front shows the song's name.
  void showSongName(const std::string& name);
  void unlockSurface();
  void setDialogText(int32_t dialog, const std::string& id, const std::string& textKey);
  void initializeDialog(int32_t dialog);
  void showMixInformation(const std::string& path);
  void stopPlayers();
  void preListen(const std::string& path);
  void LoadMixFromDialog();
  void SaveMixFromDialog();
  [[nodiscard]] bool writeMix(const std::string& path, const std::string& author, const std::string& title);
  void ExportWavFromDialog();
  // Writes the song into the WAV file; true when the person stopped it.
  [[nodiscard]] bool exportSongUnlessStopped(const std::string& path);
  // The progress bar's resolution while the song is written.
  static constexpr std::size_t kExportSteps = 1000;
  void ExportAviFromDialog();
  void ImportSamplesFromDialog();
  void ImportSampleToFXStudio();
  void LoadBackgroundPicture();
  void LoadSpeechText();
  void SaveSpeechText();
  void SaveNoiseSetFromDialog();
  void LoadNoiseSetFromDialog();
  bool acceptedSample(std::string& path);
  std::string prelistenFile;
  std::string mixToOpen_;  // asked about, opened when the answer is yes

  // Private element indexes.
  int32_t VOLUME_I = 0, PITCH_I = 0, MIN_I = 0, CLOSE_I = 0, BACKGROUND_I = 0, SCENES_GROUP_I = 0,
          WWW_KONTEXTMENU_1_I = 0, WWW_KONTEXTMENU_2_I = 0, ARRANGER_CM_I = 0, UNIDLG_SAMPLEIMPORT_I = 0,
          UNIDLG_BMPLOAD_I = 0;

  int32_t meterCalls_ = 0;  // SimulierePegel's call counter
};
