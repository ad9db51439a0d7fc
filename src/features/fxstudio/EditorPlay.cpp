// The effects studio in the main loop: its play cursor and level meter follow
// the engine's editor playback, a release ends a held edit button, and the
// LEDs of its effect groups flicker.
#include "control/ArrangerController.h"
#include "engine/ProgramServices.h"
#include "features/fxstudio/qb_SampleEditor.h"
#include "foundation/Guarded.h"
#include "platform/clock/Clock.h"
#include "platform/text/Text.h"
#include "platform/waveeditor/WaveEditor.h"

void qb_SampleEditor::EachPass(PassPoint point) {
  if (point == PassPoint::First && playEditor) FollowEditorPlay();
  // The copy of an edit made while the last one was written follows it.
  if (point == PassPoint::Last && copyPending_) keepEditCopy();
}

void qb_SampleEditor::MouseReleased() { Hold = false; }

std::vector<int32_t> qb_SampleEditor::EffectGroupLeds(std::string_view effectKey) {
  struct Group {
    std::vector<const char*> keys;
    int32_t qb_SampleEditor::*led;
  };
  static const Group kGroups[] = {
      {{"fxEQ"}, &qb_SampleEditor::LED_ACTIVE01_I},
      {{"fxEcho1", "fxEcho2", "fxPower1", "fxPower2", "fxPower3"}, &qb_SampleEditor::LED_ACTIVE02_I},
      {{"fxVoc1", "fxVoc2"}, &qb_SampleEditor::LED_ACTIVE04_I},
      {{"fxTime"}, &qb_SampleEditor::LED_ACTIVE05_I},
  };
  for (const Group& g : kGroups)
    for (const char* key : g.keys)
      if (plat::text::equalsNoCase(key, effectKey)) return {this->*g.led};
  return {};
}

void qb_SampleEditor::FollowEditorPlay() {
  qb_AudioProxy* engine = proxy();
  if (engine == nullptr) return;
  AppState& s = app_.state;
  guarded([&] { app_.features.view<ArrangerController>().ShowPegel(false); });
  const int32_t n = engine->R_GetNoStreamedSamples();
  if (n == -1) {
    if (STOP_I > 0) {  // as the Stop button's click does it
      guarded([&] { app_.skinEngine().SetButtonStateSilent(STOP_I, "passive", true); });
      guarded([&] { stop(); });
      normalPointer();
    }
    return;
  }
  plat::waveeditor::WaveEditor* control = mainControl();
  if (n < s.LastStreamedSamples) {
    s.LastStreamedSamples = 0;
    if (control != nullptr) {
      control->UserFunction("Stop");
      control->UserFunction("Play");
    }
  }
  const uint32_t now = plat::clock::now();
  if (plat::clock::elapsed(s.NextSweepTime, now) > 0) {
    guarded([&] { SetPowerSweepDisplay(); });
    s.NextSweepTime = now + 100;
  }
  if (control != nullptr) control->UserFunctionL("StreamToNowhere", n - s.LastStreamedSamples);
  s.LastStreamedSamples = n;
}
