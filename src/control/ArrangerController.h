#pragma once
// The arranger as the scenes layer and the other features see it: the main
// scene's buttons, displays and file dialogs, its transport state and the few
// members the others call. The arranger derives from it and publishes it;
// the rest find it through the feature registry, so none of them needs the
// arranger's own class, and the arranger may use theirs.
// An element index of 0 or -1 names no element.
#include <cstdint>
#include <memory>
#include <string>

#include "control/FeatureController.h"

class qb_WavPlayer;

class ArrangerController : public FeatureController {
 public:
  using PublishedView = ArrangerController;
  // The main scene's scene buttons (NOISEGENERATOR_I is "MA_CHORDGENERATOR";
  // CHORDGENERATOR_I is never resolved).
  int32_t MAIN_I = 0, MIXER_I = 0, FXSTUDIO_I = 0, RECORDINGSTUDIO_I = 0, ANIMATOR_I = 0, VOICEGENERATOR_I = 0,
          HYPERGENERATOR_I = 0, BASSGENERATOR_I = 0, GROOVEGENERATOR_I = 0, NOISEGENERATOR_I = 0, CHORDGENERATOR_I = 0;
  int32_t WORKINGAREA_NAME_I = 0;
  int32_t SAMPLEPOOL_I = 0;
  int32_t START_I = 0, END_I = 0, LOOP_I = 0, PLAY_I = 0, REWIND_I = 0, STOP_I = 0, WIND_I = 0;
  int32_t DISPLAY_NAME_I = 0, DISPLAY_TAKT_I = 0, DISPLAY_TIME_I = 0;
  int32_t DISPLAY_NAME_LAB_I = 0, DISPLAY_TAKT_LAB_I = 0, DISPLAY_TIME_LAB_I = 0;
  int32_t TRACKWINDOW_I = 0;
  // The tempo scroller, its text, the master volume scroller and the main menu button.
  int32_t PITCH_SCROLL_I = 0, PITCH_TEXT_I = 0, VOLUME_SCROLL_I = 0, CONTEXT_I = 0;
  // The volume slider a right-click on a clip pops up.
  int32_t SAMPLEVOLUME_SCROLL_I = 0;
  // The main scene's universal file dialogs that other features open.
  int32_t UNIDLG_SAMPLEIMPORT_FX_I = 0, UNIDLG_AVIEXPORT_I = 0, UNIDLG_LOADTEXT_I = 0, UNIDLG_SAVETEXT_I = 0,
          UNIDLG_LOADSET_I = 0, UNIDLG_SAVESET_I = 0;
  bool isPlaying = false;
  bool isLooping = false;
  double playStart = 0.0;                    // engine play position when playback last started
  std::shared_ptr<qb_WavPlayer> mp3_Player;  // the MP3 pre-listen player, made on first use
  // The program-wide pre-listen player of the sample pool, stopped with the
  // arrangement while the pool is open; nothing while there is none.
  qb_WavPlayer* poolPlayer = nullptr;

  // Stops the arrangement without pushing the STOP button.
  virtual void TuStop() {}
  // Opens a main-scene file dialog: its title, the dialog command (a start folder), the wait cursor.
  virtual void openFileDialog(int32_t dialog, const std::string& how, const std::string& where) {
    (void)dialog, (void)how, (void)where;
  }
  // Master level meters from the engine (and the effects studio's meter on its
  // screen); zero shows 0.
  virtual void ShowPegel(bool zero) { (void)zero; }
  // The File menu, at a point of the screen.
  virtual void ShowMainMenu(int32_t x, int32_t y) { (void)x, (void)y; }

  bool isSceneButton(int32_t elementIndex) const {
    for (int32_t b : {ANIMATOR_I, RECORDINGSTUDIO_I, VOICEGENERATOR_I, MIXER_I, MAIN_I, FXSTUDIO_I, BASSGENERATOR_I,
                      CHORDGENERATOR_I, GROOVEGENERATOR_I, HYPERGENERATOR_I, NOISEGENERATOR_I})
      if (b == elementIndex) return true;
    return false;
  }
};
