// The effects studio seen from the main module: its play cursor and level
// meter following the engine's editor playback.
#include "app/UniMatrix.h"
#include "engine/qb_AudioProxy.h"
#include "features/arranger/qb_Arranger.h"
#include "features/fxstudio/qb_SampleEditor.h"
#include "foundation/Guarded.h"
#include "platform/clock/Clock.h"
#include "platform/text/Text.h"
#include "platform/waveeditor/WaveEditor.h"
#include "skin/engine/MCAppMaster2.h"

// Each call hands the wave control only the samples streamed since the last call, as the
// difference between the engine's count and the one remembered in the state.
void UniMatrix::UpdateEditorPlay() {
  auto* editor = features().find<qb_SampleEditor>();
  if (editor == nullptr) return;
  AppState& s = state();
  if (auto* arranger = features().find<qb_Arranger>()) guarded([&] { arranger->ShowPegel(false); });
  const int32_t n = services_.proxy.R_GetNoStreamedSamples();
  if (n == -1) {
    guarded([&] { skinEngine().SetButtonState(editor->STOP_I, "passive", true); });
    return;
  }
  plat::waveeditor::WaveEditor* control = editor->mainControl();
  // A count below the remembered one means playback began anew. Without the reset the difference
  // would turn negative; after 5000, a count of 300 restarts the control and passes on 300.
  if (n < s.LastStreamedSamples) {
    s.LastStreamedSamples = 0;
    if (control != nullptr) {
      control->UserFunction("Stop");
      control->UserFunction("Play");
    }
  }
  const uint32_t now = plat::clock::now();
  // The sweep display is redrawn at most about every 100 ms, however often this runs.
  if (plat::clock::elapsed(s.NextSweepTime, now) > 0) {
    guarded([&] { editor->SetPowerSweepDisplay(); });
    s.NextSweepTime = now + 100;
  }
  if (control != nullptr) control->UserFunctionL("StreamToNowhere", n - s.LastStreamedSamples);
  s.LastStreamedSamples = n;
}
