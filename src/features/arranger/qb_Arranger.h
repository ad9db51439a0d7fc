#pragma once
// Feature controller of the arranger main screen ("MAIN"): the members the
// rest of the program calls and the public state it reads. Until its feature
// is built it handles nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "app/AppContext.h"

class qb_WavPlayer;

class qb_Arranger : public ControllerBase {
 public:
  explicit qb_Arranger(AppContext& app) : ControllerBase(app) {}
  void FirstInit() override;

  virtual void TuPlay() {}
  virtual void TuStop() {}
  // Master level meters; zero shows 0.
  virtual void ShowPegel(bool zero) { (void)zero; }
  virtual void ScrollTracksSilent(const std::string& scene, double bar, bool noGL, bool upDate, bool paint) {
    (void)scene, (void)bar, (void)noGL, (void)upDate, (void)paint;
  }

  // Element indexes, resolved by FirstInit (-1: the skin lacks the element).
  int32_t MAIN_I = 0, MIXER_I = 0, FXSTUDIO_I = 0, RECORDINGSTUDIO_I = 0, ANIMATOR_I = 0, VOICEGENERATOR_I = 0,
      HYPERGENERATOR_I = 0, BASSGENERATOR_I = 0, GROOVEGENERATOR_I = 0, NOISEGENERATOR_I = 0, SAMPLEPOOL_I = 0,
      START_I = 0, REWIND_I = 0, PLAY_I = 0, STOP_I = 0, LOOP_I = 0, WIND_I = 0, END_I = 0, VOLUME_SCROLL_I = 0,
      PITCH_SCROLL_I = 0, SAMPLEVOLUME_SCROLL_I = 0, VOLUME_TEXT_I = 0, PITCH_TEXT_I = 0, VOLUME_PEGEL01_I = 0,
      VOLUME_PEGEL02_I = 0, HELP_I = 0, CONTEXT_I = 0, DISPLAY_NAME_I = 0, DISPLAY_TIME_I = 0, DISPLAY_TAKT_I = 0,
      DISPLAY_NAME_LAB_I = 0, DISPLAY_TIME_LAB_I = 0, DISPLAY_TAKT_LAB_I = 0, WORKINGAREA_NAME_I = 0,
      TRACKWINDOW_I = 0, UNIDLG_LOADMIX_I = 0, UNIDLG_SAVEMIX_I = 0, UNIDLG_SAMPLEIMPORT_FX_I = 0,
      UNIDLG_WAVEXPORT_I = 0, UNIDLG_AVIEXPORT_I = 0, UNIDLG_LOADTEXT_I = 0, UNIDLG_SAVETEXT_I = 0,
      UNIDLG_LOADSET_I = 0, UNIDLG_SAVESET_I = 0;
  int32_t CHORDGENERATOR_I = 0;  // no element: stays 0
  int32_t SCROLL_HOR_I = 0;  // no element: stays 0
  int32_t SCROLL_HOR_S_I = 0;  // no element: stays 0
  double vertScrollVal = 0.0;  // track offset of the arranger view as the engine last reported it
  bool ichScrolleVertical = false;
  bool ichScrolleHorizontal = false;  // the program has just moved the arranger view
  double playStart = 0.0;  // play position in beats when playback started
  bool isPlaying = false;  // the arrangement plays
  bool isLooping = false;
  std::shared_ptr<qb_WavPlayer> mp3_Player;  // pre-listen players, made on first use
  std::shared_ptr<qb_WavPlayer> wav_Player;
  bool saveImports = false;
};
