#pragma once
// Feature controller of the groove generator's pad page ("DRUMPADS") and owner
// of its sixteen pads. Each pad has a sound from the sample catalogue, a
// volume, a panorama, a pitch in semitones, an effect and a reverse switch; the
// engine plays the pads and keeps their settings, and a record per pad mirrors
// what was sent. The page's edit panel always shows the current edit pad. Keys
// light the pads, samples dropped on a pad or its label on the matrix page
// become its sound, the pads' settings travel with the mix, and the pattern can
// be saved as a new sample.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "control/AppContext.h"
#include "control/ShownValues.h"
#include "skin/scenes/FeatureViews.h"

class qb_AudioProxy;
class SkinEngineFacade;

struct DrumPadRecord {
  int32_t number = 0;
  double pan = 500;    // 0..1000, 500 the centre; the engine gets pan / 1000
  double vol = 500;    // 0..1000; the engine gets vol / 1000
  int32_t pitch = 0;   // semitones; the engine gets pitch / 12
  int32_t fx = 0;      // 1 on, 0 off
  int32_t rev = 0;     // 1 on, 0 off
  std::string name;    // the sample's name, case kept
  int32_t nummer = 0;  // the sample number, only stored with the mix
  // The pad element on "DRUMPADS" and the label on "DRUMMATRIX", in pixels of the centred skin.
  int32_t padLeft = 0, padTop = 0, padRight = 0, padBottom = 0;
  int32_t labelLeft = 0, labelTop = 0, labelRight = 0, labelBottom = 0;
};

class qb_DrumPads : public ControllerOf<skin::scenes::DrumPadsController> {
 public:
  static constexpr int32_t kPads = 16;

  explicit qb_DrumPads(AppContext& app) : ControllerOf(app) {}

  // ---- the controller protocol
  void FirstInit() override;
  void SecondInit() override;
  std::vector<ShownValue> ShownValues();
  int32_t TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                      int32_t elementIndex, const std::string& scrollValue) override;
  void OrganizeContextMenu(const std::string& key) override;
  // A sample dropped at a screen point: on the pads' page onto the pad there,
  // or the pad being edited when none is; on the matrix's page onto the pad
  // of the label there, or nowhere.
  void DropOnPad(int32_t x, int32_t y, const std::string& sampleName);
  void DLT001_SampleName_Answer(int32_t button, const std::string& newName);
  // The keyboard pads on every scene (E D C R F V pads 1 to 6, the digits
  // pads 7 to 16), Ctrl+S on the groove scenes.
  bool TakeKey(int16_t keyCode, int16_t shift, bool down) override;
  // A sound dropped on a pad (or its label on the matrix page) becomes its sound.
  DropAnswer TakeSoundDrop(const SoundDrop& drop) override;
  // While a sound is dragged over the pad page, the pads light under it.
  void FollowDrag(int32_t x, int32_t y, DragStep step) override;
  // While its scene shows, each pass plays the pads whose keys are held.
  void EachPass(PassPoint point) override;

  // ---- pads and labels
  void InitDrums();
  void MakeDrumActive(int32_t pad) override;
  void MakeDrumPassive(int32_t pad) override;
  void ReadDrumPadsFromEngine();
  // After a mix load: presses the edit button of the pad whose panel was open.
  void ReopenEditPad();

  // ---- keyboard pads, hit tests and drags
  virtual void CheckDrums();
  void CheckDrumKey(const std::string& key, int32_t pad);
  void InitPadRects();
  void InitLabels() override;
  int32_t GetPadAtPoint(int32_t x, int32_t y);
  int32_t GetLabelAtPoint(int32_t x, int32_t y);
  int32_t OnLabel(int32_t x, int32_t y) override;
  int32_t OverPad(int32_t x, int32_t y);
  virtual void FreeWilly();
  virtual void KillWilly();

  // ---- settings in the mix and the groove export
  virtual void GetDrumPads();
  void SetDrumPads() override;
  // A sample the pool now names otherwise: the pads playing it, and the
  // names the open mix keeps for them, take the new name; a sample gone
  // from the pool (an empty new name) leaves them empty.
  void SampleRenamed(const std::string& oldName, const std::string& newName);
  void SaveGrooveDialog();

  // The record of a pad 1..16; nullptr before the records exist or outside the range.
  DrumPadRecord* pad(int32_t n);

  int32_t sceneHwnd = 0;
  int32_t editPad = 0;  // pad whose edit panel is open, 1..16; 0 before the first selection

 private:
  void selectEditPad(int32_t n);
  // Pad n's edit button shown chosen and its pad made the edit pad, as a click on the button does.
  void chooseEditPad(int32_t n);
  void fillRects(const std::string& sceneName, std::string (*elementName)(int32_t), int32_t DrumPadRecord::*left,
                 int32_t DrumPadRecord::*top, int32_t DrumPadRecord::*right, int32_t DrumPadRecord::*bottom);
  void showLabel(int32_t n, const std::string& colour);
  void setText(int32_t index, const std::string& text, const std::string& colour = {});
  bool active(int32_t index);
  int32_t elementOf(const std::string& name);
  qb_AudioProxy& proxy();
  SkinEngineFacade& skin() { return app_.skinEngine(); }

  std::array<DrumPadRecord, kPads> drumPads{};
  bool padsMade = false;
  bool isUpdatingEdit = false;
  int32_t lastPitch = 0;
  bool overPadOn = false, onLabelOn = false;
  int32_t overPadElement = 0, onLabelElement = 0, onLabelPad = 0;
  std::string grooveSavePath;

  std::array<int32_t, kPads> PAD_I{}, ED_I{}, ED_PAD_I{};
  int32_t PAD01_FX_I = 0, PAD01_REVERSE_I = 0, GG_MATRIX_I = 0, VOLUME_SCROLL_I = 0, PITCH_SCROLL_I = 0, PAN_I = 0,
          BACKGROUND_I = 0, SAMPLENAME_TEXT_I = 0, PITCH_TEXT_I = 0, SCENEGROUP_I = 0, EDITGROUP_I = 0,
          ED_PAD_GROUP_I = 0;
};
