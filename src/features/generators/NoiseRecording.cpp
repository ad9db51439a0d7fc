// The noise generator's recording: the playing pattern recorded for 1 to 16
// bars and saved, under a name the user confirms, as a new pool sample.
#include <algorithm>
#include <cmath>

#include "engine/ProgramServices.h"
#include "skin/scenes/FeatureViews.h"
#include "control/ArrangerController.h"
#include "features/generators/qb_NoiseGenerator.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "platform/analogsynth/AnalogSynth.h"
#include "platform/files/Files.h"
#include "platform/text/Text.h"

namespace {

namespace synth = plat::analogsynth;
using plat::text::equalsNoCase;
using plat::text::toInt32;

}  // namespace

void qb_NoiseGenerator::recordCommand() {
  if (!active(RECORD_I)) {
    rec = false;  // ends unsaved; the pattern plays on
    guarded([] { synth::fnEndRecord(); });
    return;
  }
  if (!active(PLAY_I)) return;  // armed: PLAY starts the recording
  waitCursor();
  guarded([] { synth::fnStop(); });
  guarded([] { synth::fnPlay(); });  // again from the first step
  startRecording();
}

void qb_NoiseGenerator::startRecording() {
  rec = true;
  guarded([&] { facade().UniversalBefehl("UB_LockButton", {skin::Variant(LENGTH_COMBO_I)}); });
  guarded([] { synth::fnEndRecord(); });
  recLength = guardedOr(0, [&] { return synth::fnSetLength(1 << std::clamp(barListIndex, 0, 4)); });
  CalcScrollValues();
  guarded([] { synth::fnStartRecord(); });
}

void qb_NoiseGenerator::CalcScrollValues() {
  // A list entry past the five lengths counts as the longest.
  const int32_t bars = std::clamp(barListIndex, 0, 4);
  minVal = 0;  // 1
  for (int32_t i = 0; i < bars; ++i) minVal = toInt32(std::pow(2.0, i) * 4.0 + minVal + 1.0);
  minVal += 1;
  if (FoundationContext* f = foundation(); f != nullptr && f->trace.TraceOn)  // 2
    guarded([&] { f->toolBox.MakeMSG("minVal = " + std::to_string(minVal), false, false, true, false); });
  absLength = guardedOr(0, [&] { return synth::fnSetLength(1 << bars); });  // 3
  guarded([&] { facade().Animation_SetPhase(PROGRESS_I, minVal); });        // 4
}

// After the transport, each pass: the recording's progress, or, while it does
// not record, the length selector unlocked (the recording locks it).
void qb_NoiseGenerator::EachPass(PassPoint point) {
  if (point != PassPoint::AfterTransport) return;
  if (rec) {
    guarded([&] { ShowNoiseRecordProgress(); });
    return;
  }
  // The values are made again only for another selector: this runs on every pass.
  if (lengthUnlockIndex_ != LENGTH_COMBO_I) {
    lengthUnlockValues_ = {skin::Variant(LENGTH_COMBO_I)};
    lengthUnlockIndex_ = LENGTH_COMBO_I;
  }
  static const std::string kUnlock = "UB_UnLockButton";
  guarded([&] { facade().UniversalBefehl(kUnlock, lengthUnlockValues_); });
}

void qb_NoiseGenerator::ShowNoiseRecordProgress() {
  recPos = guardedOr(recPos, [] { return synth::fnGetRecordLength(); });
  if (absLength != 0) {
    const double bars = std::pow(2.0, std::clamp(barListIndex, 0, 4));
    const int32_t phase = toInt32(bars * (double(recPos) / double(absLength)) * 4.0 + minVal);
    guarded([&] { facade().Animation_SetPhase(PROGRESS_I, phase); });
  }
  if (recPos >= recLength) {
    rec = false;
    stopPushed();
  }
}

void qb_NoiseGenerator::SaveRecordingAsSample() { AskSampleName(); }

void qb_NoiseGenerator::AskSampleName() {
  FoundationContext* f = foundation();
  if (f == nullptr) return;
  guarded([&] {  // 1
    std::string label;
    recordPath = f->toolBox.SearchSavePath(app_.state.CurrentMixName, "moph", label, "");
  });
  const std::string edit = f->toolBox2.FindFile(recordPath);  // 2
  auto& message = app_.features.view<skin::scenes::MessageController>();
  SkinEngineFacade& skin = facade();  // 3
  guarded([&] {
    // Save and Edit both take the name; Quit and Esc go without it.
    Question q;
    q.title = skin.GetKonstante("M_SAMPLE_NAME");
    q.text = skin.GetKonstante("M_CHANGE_SAMPLE_NAME_1") + "\r\n" + skin.GetKonstante("M_CHANGE_SAMPLE_NAME_2");
    q.name = edit;
    q.button1 = skin.GetKonstante("K_SAVE");
    q.label = recordPath;
    q.button2 = skin.GetKonstante("M_QUIT");
    q.button3 = skin.GetKonstante("K_EDIT");
    q.answer = [this](const QuestionAnswer& a) {
      if (a.button == 1 || a.button == 3) DLT001_SampleName_Answer(a.button, a.text);
    };
    message.Ask(std::move(q));
  });
}

void qb_NoiseGenerator::DLT001_SampleName_Answer(int32_t answer, const std::string& name) {
  if (answer != 1 && answer != 3) return;
  FoundationContext* f = foundation();
  if (f == nullptr || recordPath.empty()) return;
  // 1. A name no file can have is asked for again, with the reason.
  const UB_ToolBox::TypedSaveName typed = f->toolBox.SaveNameFor(recordPath, name);
  if (!typed.trouble.empty())
    return app_.features.view<skin::scenes::MessageController>().AskNameAgain(typed.trouble, name);
  recordPath = typed.path;
  // 2. A recording that was not written is not offered to the pool: the pool
  // would wait for a file that never comes and list a sample without sound.
  const bool written =
      guardedOr(0, [&] { return synth::fnWriteFile(recordPath); }) == 1 && plat::files::fileExists(recordPath);
  if (!written) {
    if (!synth::lastRecording().empty()) guarded([&] { f->toolBox.FileMessage("M_WRITE_FAILED", recordPath); });
    return;
  }
  auto* pool = app_.features.published<skin::scenes::SamplePoolController>();  // 3
  if (pool == nullptr) return;
  recordSampleIndex = guardedOr(0, [&] { return pool->AddSample(recordPath); });
  if (answer != 3 || recordSampleIndex == 0) return;  // 4
  CatalogueSample record;
  if (!pool->catalogueRecord(recordSampleIndex, record)) return;
  if (auto* editor = app_.features.published<SampleEditorController>())
    guarded([&] { editor->OpenSample(record.displayName, recordSampleIndex); });
  auto& arranger = app_.features.view<skin::scenes::ArrangerController>();
  guarded([&] { arranger.showSceneOf(arranger.FXSTUDIO_I); });
}

// Space in the scene. With the pattern playing and RECORD off, RECORD is
// switched on alone: the pattern starts again from its first step with the
// recording, and goes on playing, so the recording ends with its name dialog
// like any other (stopping first would leave the stop request to clear the
// play state under the running recording, which would then be lost).
void qb_NoiseGenerator::OrganizeKeyEvent() {
  const bool playing = active(PLAY_I);
  const bool armed = active(RECORD_I);
  // A button set as a click leaves it, and its work done as its click does it.
  using Work = void (qb_NoiseGenerator::*)();
  const auto set = [&](int32_t element, const char* state, Work work) {
    if (element <= 0) return;
    guarded([&] { facade().SetButtonStateSilent(element, state, true); });
    guarded([&] { (this->*work)(); });
    normalCursor();
  };
  if (!playing && !armed) {
    set(RECORD_I, "active", &qb_NoiseGenerator::recordCommand);
    set(PLAY_I, "active", &qb_NoiseGenerator::playCommand);
  } else if (!playing) {
    set(PLAY_I, "active", &qb_NoiseGenerator::playCommand);
  } else if (armed) {
    set(STOP_I, "passive", &qb_NoiseGenerator::stopCommand);
    set(RECORD_I, "passive", &qb_NoiseGenerator::recordCommand);
  } else {
    set(RECORD_I, "active", &qb_NoiseGenerator::recordCommand);
  }
}
