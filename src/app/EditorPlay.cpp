// The effects studio seen from the main module: its play cursor and level
// meter following the engine's editor playback, and its keys.
#include "app/UniMatrix.h"
#include "engine/qb_AudioProxy.h"
#include "features/arranger/qb_Arranger.h"
#include "features/fxstudio/qb_SampleEditor.h"
#include "foundation/Guarded.h"
#include "platform/clock/Clock.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/text/Text.h"
#include "platform/waveeditor/WaveEditor.h"
#include "skin/engine/MCAppMaster2.h"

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
  if (n < s.LastStreamedSamples) {
    s.LastStreamedSamples = 0;
    if (control != nullptr) {
      control->UserFunction("Stop");
      control->UserFunction("Play");
    }
  }
  const uint32_t now = plat::clock::now();
  if (plat::clock::elapsed(s.NextSweepTime, now) > 0) {
    guarded([&] { editor->SetPowerSweepDisplay(); });
    s.NextSweepTime = now + 100;
  }
  if (control != nullptr) control->UserFunctionL("StreamToNowhere", n - s.LastStreamedSamples);
  s.LastStreamedSamples = n;
}

bool UniMatrix::fxStudioKeys(int16_t keyCode, int16_t shift) {
  if (!sceneShown("FXBOX")) return false;
  auto* editor = features().find<qb_SampleEditor>();
  if (editor == nullptr) return false;
  plat::waveeditor::WaveEditor* control = editor->mainControl();
  namespace vk = plat::gui::vk;
  if (shift == 0 && keyCode == vk::Space) {
    if (editor->playEditor)
      skinEngine().PushButton(editor->STOP_I);
    else
      skinEngine().SetButtonState(editor->PLAY_I, "active", true);
    return true;
  }
  if (shift == 0 && keyCode == vk::Delete) {
    if (control != nullptr) control->UserFunction("Cut");
    return true;
  }
  if (shift != 2) return false;
  switch (keyCode) {
    case vk::KeyA + ('A' - 'A'):
      if (control != nullptr) control->UserFunction("SelectAll");
      {
        double value = -1.0;
        editor->UpDateEditorFromZoomScroller(value);
      }
      return true;
    case vk::KeyA + ('C' - 'A'):
      skinEngine().PushButton(editor->COPY_I);
      return true;
    case vk::KeyA + ('V' - 'A'):
      skinEngine().PushButton(editor->PASTE_I);
      return true;
    case vk::KeyA + ('X' - 'A'):
      skinEngine().PushButton(editor->CUT_I);
      return true;
    case vk::KeyA + ('Y' - 'A'):
      skinEngine().PushButton(editor->REDO_I);
      return true;
    case vk::KeyA + ('Z' - 'A'):
      skinEngine().PushButton(editor->UNDO_I);
      return true;
    case vk::KeyA + ('I' - 'A'):
      editor->OrganizeContextMenu("K_IMPORT_SAMPLE");
      return true;
    case vk::KeyA + ('S' - 'A'):
      editor->OrganizeContextMenu("K_SAVE_SAMPLE");
      return true;
    default:
      return false;
  }
}
