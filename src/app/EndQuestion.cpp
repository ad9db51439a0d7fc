// The end of the program is asked for: the end-program question, and the
// discard question when the arrangement has changes; a confirmed end sets the
// exit flag, which ends the main loop.
#include "app/UniMatrix.h"
#include "engine/qb_AudioProxy.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "platform/gui/Gui.h"
#include "platform/gui/Process.h"
#include "skin/engine/SkinEngineFacade.h"
#include "skin/scenes/FeatureViews.h"

namespace {

constexpr int32_t kEndProgramAnswer = 11;
constexpr int32_t kKillMixAnswer = 20;

}  // namespace

int32_t UniMatrix::AskEndProgram() {
  AppState& s = state();
  guarded([&] { organizer().OrganizePlay("Ende"); });
  std::string text;
  guarded([&] { text = skinEngine().GetKonstante("M_ENDPROGRAMM"); });
  auto* message = features().published<skin::scenes::MessageController>();
  if (message == nullptr) return 0;
  guarded([&] { message->answerTo = kEndProgramAnswer; });
  guarded([&] { message->ShowMessage(s.TextTitle, text, s.TextYes, s.TextNo, "", "", false); });
  return 0;
}

void UniMatrix::closeRequested() {
  plat::gui::WindowSystem& ws = plat::gui::ws();
  int32_t canUndo = 0;
  if (ws.quitMayAsk()) guarded([&] { canUndo = services_.proxy.R_MainCanUndo(); });
  if (canUndo != 1) {
    // The person's close, or the end of an input script, which asks nothing.
    personEnded_ = ws.quitMayAsk();
    state().ExitFlag = true;
    return;
  }
  // Asked as the scene's close button asks; a question already on the
  // screen is answered first.
  ws.clearQuitRequest();
  auto* message = features().published<skin::scenes::MessageController>();
  if (message != nullptr && !message->messageInUse) AskEndProgram();
}

void UniMatrix::EndProgram_Answer(int32_t button) {
  AppState& s = state();
  if (button != 1) return;
  int32_t canUndo = 0;
  guarded([&] { canUndo = services_.proxy.R_MainCanUndo(); });
  if (canUndo != 1) {
    s.ExitFlag = true;
    personEnded_ = true;
    guarded([&] { services_.foundation.toolBox.ZeigeUhr(); });
    return;
  }
  std::string text;
  guarded([&] { text = skinEngine().GetKonstante("M_KILLMIX"); });
  auto* message = features().published<skin::scenes::MessageController>();
  if (message == nullptr) return;
  guarded([&] { message->answerTo = kKillMixAnswer; });
  guarded([&] { message->ShowMessage(s.TextTitle, text, s.TextYes, s.TextNo, "", "", false); });
}

void UniMatrix::KillMix_Answer(int32_t button) {
  if (button == 2) {
    state().ExitFlag = false;
  } else if (button == 1) {
    state().ExitFlag = true;
    personEnded_ = true;
    guarded([&] { services_.foundation.toolBox.ZeigeUhr(); });
  }
}

void UniMatrix::OpenWebPage(const std::string& address) {
  guarded([&] { plat::gui::openWithDesktop("http://" + address); });
}
