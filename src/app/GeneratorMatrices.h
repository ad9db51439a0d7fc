#pragma once
// The generators' step matrices as the main loop keeps them: a pattern copied
// from the engine into its matrix element when the engine reports a change or
// the scene is shown, the playheads of the matrix and bar ruler of the
// generator that plays, the end of a one-bar preview after four beats, and
// the stop of the generators' playback and playheads.
#include <cstdint>
#include <vector>

#include "control/AppContext.h"

class qb_AudioProxy;

class GeneratorMatrices {
 public:
  GeneratorMatrices(AppContext& app, qb_AudioProxy& proxy) : app_(app), proxy_(proxy) {}

  // Clears the element and, for a pattern of 16 columns, sets every cell from
  // the grid (row r, step c at r * 16 + c of the engine's row-after-row buffer).
  void FillMatrixDisplay(int32_t elementIndex, const std::vector<int32_t>& buffer, int32_t rows, int32_t columns);
  // Every pass: the engine's views of the scene shown redraw, and a
  // generator scene takes over a pattern the song changed.
  void UpdateEngineWindows();
  void UpdateGeneratorMatrix();
  void RefreshMatrixDisplays();
  void StopGenerators();
  void FollowHyperPlay();
  void FollowBassPlay();
  void FollowGroovePlay();
  void FollowNoisePlay();
  void OrganizeMatrixStop();
  // The sound of the current bar, or the chosen one, in the name display.
  void showSynthSound(int which);
  static constexpr int kHyper = 0, kBass = 1;

 private:
  bool shown(const char* scene);
  void readGroove();
  // The hyper (kHyper) or bass (kBass) pattern into its matrix element.
  void readSynth(int which);

  AppContext& app_;
  qb_AudioProxy& proxy_;
};
