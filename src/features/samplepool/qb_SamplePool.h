#pragma once
// Feature controller of the sample pool ("SAMPLEPOOL"), the overlay scene in
// which the user browses the samples by category: a category click shows
// that group in the engine's sample list, each kind of parent scene comes
// back to the category it used last, the list scrolls per group, the menu of
// the list sorts, renames and deletes, a sample dropped on a category button
// moves there, and two panes (the file explorer and the web sound archive)
// can cover the list.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "control/AppContext.h"
#include "features/samplepool/allSamples.h"
#include "skin/scenes/FeatureViews.h"

class qb_SamplePool : public ControllerOf<skin::scenes::SamplePoolController> {
 public:
  // The kinds of parent scene that remember a category of their own.
  enum Family : int32_t { kMainFamily, k3DFamily, kDrumsFamily, kHyperFamily, kBassFamily, kChordFamily, kFamilies };
  static constexpr int32_t kGroups = 33;  // groups 0 to 32
  // The rows the list is taken to show until the engine's list says how many
  // fit its height.
  static constexpr int32_t kShownRows = 5;
  // "SP_" element name to pool group: the category buttons a sample can be dropped on.
  static int32_t dropGroupOf(std::string_view elementName);

  explicit qb_SamplePool(AppContext& app) : ControllerOf(app) {}

  // ---- the controller protocol
  void FirstInit() override;
  void SecondInit() override;
  // 1 for the scene's own elements, 0 for "KontextMenu" and any other element.
  int32_t TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                      int32_t elementIndex, const std::string& scrollValue) override;
  void OrganizeContextMenu(const std::string& key) override;
  void categoryPushed(int32_t button) override;
  void DLT001_SampleName_Answer(int32_t answer, const std::string& newName);
  void DLS005_DeleteSample_Answer(int32_t answer);
  void MenuOpensOn(const std::string& sampleName) override { menuSample_ = sampleName; }
  void SongUndone() override;
  // A sample taken in that the catalogue could not keep goes with the run:
  // the end asks first.
  std::string WorkLostAtEnd() override;
  // The catalogue is written back, unless it is the library's own read-only one.
  void SaveAtEnd() override;
  // The catalogue read at start; a damaged one is told of once the surface is
  // up, with the place it was kept under.
  void LoadAtStart() override;
  void TellStartProblems() override;
  void ImportDroppedFiles(const std::string& pathList) override { samples.ImportDroppedFiles(pathList); }
  void ImportSoundFiles(const std::vector<std::string>& paths) override { samples.ImportFiles(paths); }
  std::string IntakeSoundFile(const std::string& path) override { return samples.IntakeSoundFile(path); }
  int32_t AddSample(const std::string& wavePath) override;
  bool UnpackLibrarySample(int32_t item, const std::string& wavePath) override {
    return samples.DecompressQsbSample(item, wavePath);
  }
  bool RunProgramModal(const std::string& commandLine) override { return samples.ShellModal(commandLine); }
  bool catalogueItem(std::string_view displayName, int32_t& item) override;
  bool catalogueRecord(int32_t item, CatalogueSample& record) override;
  void setCatalogueFile(int32_t item, std::string_view file) override;
  std::string libraryPathForBlock(int32_t block) override;
  bool poolRowEntry(int32_t index, CatalogueSample& entry) override;
  void setPoolRowTexts(int32_t index, std::string_view displayName, std::string_view file,
                       std::string_view secondFile) override;

  // The catalogue and the lists the pool shows, one per run.
  allSamples samples{app_, *this};

  // ---- the list
  // Shows a pool group in the engine's list at its stored scroll position.
  void SwitchPool(int32_t group);
  void SetPoolDefaults() override;
  // Up and Down move the list a line; Delete deletes a sample of the user's own group.
  bool TakeKey(int16_t keyCode, int16_t shift, bool down) override;
  // A sample of the list goes to the category button it is let go over; a
  // file from outside is in "My Sounds" already.
  DropAnswer TakeSoundDrop(const SoundDrop& drop) override;
  // The pool keeps the catalogue: a dropped file enters it here.
  [[nodiscard]] std::optional<CatalogueEntry> ImportSoundFile(const std::string& path) override;
  int32_t ShownSampleGroup() override { return actualGroupNum; }
  bool ArchiveHolds(float x, float y) override {
    return archivLeft <= x && x <= archivLeft + archivWidth && archivTop <= y && y <= archivTop + archivHeight;
  }
  void PreviewSample(const std::string& name) override;
  // One row up or down (the arrow keys while the pool is open).
  virtual void LineUpPool();
  virtual void LineDownPool();
  // The engine's list was scrolled by the wheel: the scroller and the stored
  // position follow it, so the next line step goes on from there.
  void FollowListScroll() override;
  // Shows the scene's category buttons and re-activates the category last
  // used in the scene's family; with force only the re-activation, which then
  // refills the list even when the category is the one shown.
  void ChangePool(const std::string& sceneName, bool force) override;
  void PoolOpened(const std::string& sceneName) override;
  // A sample dragged out of the list let go over a category button: it moves to that group.
  virtual void DropInNewGroup(const std::string& sampleName);

  // ---- the panes
  void ShowArchiv();
  virtual void HideArchiv();
  virtual void HideExplorer();

  // ---- public state
  int32_t sceneHwnd = 0;
  std::string habIchSchon;  // the scene the button layout was last built for
  int32_t MYSOUNDS_I = 0;
  std::string sortMode = "NO";  // "NO" (the catalogue's order), "ALPHA", "SIZE" or "HARMONY"
  bool archivDa = false;
  bool explorerDa = false;
  int32_t archivLeft = 0, archivTop = 0, archivWidth = 0, archivHeight = 0;
  int32_t NORMAL_KONTEXT_I = 0, IMPORT_KONTEXT_I = 0;
  int32_t EXPLORER_I = 0, WWWARCHIVE_I = 0, CLOSE_I = 0, SCROLL_I = 0, TRICK_I = 0, BACKGROUND_I = 0;
  std::array<int32_t, 10> HIDE_I{};

  // ---- what the tests and the start-up read
  int32_t familySlot(Family f) const { return lastPoolButton_[static_cast<std::size_t>(f)]; }
  double groupScroll(int32_t group) const;
  bool forceSwitch() const { return forceSwitch_; }
  // One button position of the per-scene layout.
  struct PoolButtonSlot {
    int32_t shownElement = 0;  // below 1: none
    int32_t hideElement = 0;   // shown when no button is registered for the scene
    bool hasScenes = false;
    std::map<std::string, int32_t> sceneElements;  // scene name in capitals -> element index
  };
  const std::vector<PoolButtonSlot>& buttonSlots() const { return buttonSlots_; }

 protected:
  // The next sample selected in the engine's list (513 blanks the engine
  // writes into, cut at the first NUL); empty after the last.
  virtual std::string nextSelectedSample();

 private:
  struct Category {
    int32_t index = 0;
    int32_t group = 0;
    int32_t family = 0;  // a Family, or -1: the family of the current scene
  };
  const Category* categoryOf(int32_t elementIndex) const;
  void categoryClick(const Category& c);
  void lightCategory(int32_t lit);
  void paneClick(int32_t elementIndex);
  // The engine's list scrolled to the group's stored position (only when it has more rows than it shows).
  void seekGroup(int32_t group);
  // The row the group's stored position shows first.
  int32_t firstRowShown(int32_t group);
  // The renamed sample selected and shown on the row of the list it was
  // shown on, as far as the list's scrolling allows, so that it stays under
  // the pointer; at least in view.
  void showRenamed(const std::string& name);
  // A file dropped from outside: its category shown with it selected and in view.
  void showTakenIn(const std::string& name);
  void lineStep(int32_t direction);
  // Some sample of this run is not in the catalogue on the disk.
  bool samplesNotKept() const;
  int32_t rowsOf(int32_t group) const;
  // The rows the engine's list shows at once: scrolled to its end, its last row is at the bottom.
  int32_t shownRows();
  // The stored position and the scroller set to show `first` as the list's first row.
  void scrollTo(int32_t group, int32_t first);
  void ReadPoolButtonLayout();
  void ShowPoolButtonsForScene(const std::string& sceneName);
  void AskRenameSample(const std::string& name);
  void AskDeleteSamples(const std::vector<std::string>& names);
  std::vector<std::string> selectedSamples();
  void InitArchiv();
  void InitExplorer();
  void ShowExplorer();
  int32_t poolSceneWindow();
  void setDragMode(int32_t mode);
  std::string currentScene();

  std::string renameName_;
  // The sample the list's menu was opened on, until its entry is chosen.
  std::string menuSample_;
  // The samples the delete question names, until it is answered.
  std::vector<std::string> deleteNames_;
  // Samples deleted from the pool this run, to come back with their clips.
  struct DeletedSample {
    std::string name, file;
    int32_t group = 0;
  };
  std::vector<DeletedSample> deleted_;
  int32_t renameShownRow_ = 0;
  int32_t shownRows_ =
      0;  // 0 until the engine's list has told  // the row, from the first shown, the sample to rename was on
  bool explorerInit_ = false, archivInit_ = false;
  std::vector<PoolButtonSlot> buttonSlots_{1};
  int32_t buttonAllPos_ = 0, buttonAll_ = 0, buttonFirst_ = 0;
  bool forceSwitch_ = false;
  std::array<double, kGroups> groupScroll_{};
  std::array<int32_t, kFamilies> lastPoolButton_{};
  std::vector<Category> categories_;
};
