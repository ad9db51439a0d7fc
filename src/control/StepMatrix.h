#pragma once
// A generator's step matrix and bar ruler while its scene shows: the engine's
// pattern copied into the matrix element, and the playheads of both following
// the generator's one-bar playback, or the song's while it plays. The hyper,
// bass and groove generators share these; each keeps its own state.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "control/AppContext.h"
#include "control/ArrangerController.h"
#include "engine/ProgramServices.h"
#include "engine/qb_AudioProxy.h"
#include "foundation/Guarded.h"
#include "skin/engine/SkinEngineFacade.h"

namespace stepmatrix {

inline constexpr int32_t kSteps = 16;
inline constexpr double kBar = 4.0;  // beats of the one bar a pattern spans

// Clears the element and, for a pattern of 16 columns, sets every cell from
// the grid (row r, step c at r * 16 + c of the engine's row-after-row buffer).
inline void fill(SkinEngineFacade& skin, int32_t elementIndex, const std::vector<int32_t>& buffer, int32_t rows,
                 int32_t columns) {
  guarded([&] { skin.UniversalBefehl("UB_ResetDrumMatrix", {skin::Variant(elementIndex)}); });
  if (columns != kSteps) return;
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < kSteps; ++c) {
      const std::size_t at = std::size_t(r) * kSteps + std::size_t(c);
      const int32_t value = at < buffer.size() ? buffer[at] : 0;
      guarded([&] { skin.SetDrumMatrixElement(elementIndex, c + 1, r + 1, value); });
    }
}

// The engine's pattern of `rows` keys or pads into the buffer (kept for the
// next read, grown when short) and from there into the element.
using PatternReader = int32_t (qb_AudioProxy::*)(int32_t*, int32_t, int32_t);
inline void read(AppContext& app, PatternReader reader, std::vector<int32_t>& buffer, int32_t rows,
                 int32_t elementIndex) {
  if (buffer.size() < std::size_t(rows * kSteps)) buffer.assign(std::size_t(rows * kSteps + 1), 0);
  guarded([&] { (app.services->proxy.*reader)(buffer.data(), rows, kSteps); });
  fill(app.skinEngine(), elementIndex, buffer, rows, kSteps);
}

// A generator's playback as its playheads follow it.
struct Playback {
  bool& stop;        // set when a one-bar preview has run its bar
  bool isLoopy;      // it plays with the song
  double playStart;  // the offline position its preview started at
  int32_t matrix, ruler;
};

// Both playheads to where the song (looped, or while the song plays) or the
// preview stands; a preview past its bar stops the engine and asks for the
// playheads' end instead.
inline void follow(AppContext& app, const Playback& g) {
  qb_AudioProxy& proxy = app.services->proxy;
  auto* arranger = app.features.published<ArrangerController>();
  double pos = 0;
  double t = 0;
  if (g.isLoopy || (arranger && arranger->isPlaying)) {
    guarded([&] { proxy.R_GetPlayPos(pos); });
    t = pos - (arranger ? arranger->playStart : 0.0);
  } else {
    guarded([&] { proxy.R_GetOfflinePlayPos(pos); });
    t = pos - g.playStart;
    if (t >= kBar) {
      g.stop = true;
      guarded([&] { proxy.R_MainPlay(0); });
      return;
    }
  }
  SkinEngineFacade& skin = app.skinEngine();
  guarded([&] { skin.PlayMe(g.ruler, t, kBar); });
  guarded([&] { skin.PlayMe(g.matrix, t, kBar); });
}

// The playheads of a playback that stopped: both stopped, the play button
// out, and the generator neither playing nor stopping any more. False when
// it had not stopped.
inline bool endStopped(SkinEngineFacade& skin, bool& play, bool& stop, int32_t matrix, int32_t ruler,
                       int32_t playButton) {
  if (!stop) return false;
  guarded([&] { skin.StopMe(matrix); });
  guarded([&] { skin.StopMe(ruler); });
  guarded([&] { skin.SetButtonStateSilent(playButton, "passive", true); });
  stop = false;
  play = false;
  return true;
}

}  // namespace stepmatrix
