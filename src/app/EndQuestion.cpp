// The end of the program is asked for: the end-program question, and the
// discard question when it would lose the person's work (the song's changes,
// a take or a sample's edits not saved); a confirmed end sets the exit flag,
// which ends the main loop. What a door would lose is told here for every
// door: the end's and those that put another song in the current one's place.
#include <functional>
#include <utility>
#include <vector>

#include "app/Settings.h"
#include "app/UniMatrix.h"
#include "control/KeptWork.h"
#include "engine/qb_AudioProxy.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "platform/gui/Gui.h"
#include "platform/gui/Process.h"
#include "skin/engine/SkinEngineFacade.h"
#include "skin/scenes/FeatureViews.h"

namespace {

// Yes or No, Enter Yes and Esc No; `answer` is told Yes (1) and No (2).
Question yesOrNo(const AppState& s, std::string text, std::function<void(int32_t)> answer) {
  Question q;
  q.title = s.TextTitle;
  q.text = std::move(text);
  q.button1 = s.TextYes;
  q.button2 = s.TextNo;
  q.esc = 2;
  q.answer = [answer = std::move(answer)](const QuestionAnswer& a) {
    if (a.button == 1 || a.button == 2) answer(a.button);
  };
  return q;
}

}  // namespace

int32_t UniMatrix::AskEndProgram() {
  AppState& s = state();
  guarded([&] { organizer().OrganizePlay("Ende"); });
  std::string text;
  guarded([&] { text = skinEngine().GetKonstante("M_ENDPROGRAMM"); });
  auto* message = features().published<skin::scenes::MessageController>();
  if (message == nullptr) return 0;
  guarded([&] { message->Ask(yesOrNo(s, text, [this](int32_t button) { EndProgram_Answer(button); })); });
  return 0;
}

void UniMatrix::SongSaved() {
  guarded([&] { services_.proxy.R_ClearUndoStack(); });
  savedSong_ = guardedOr(std::optional<uint64_t>(), [&] { return std::optional(settings_->songDigest()); });
}

bool UniMatrix::songChanged() {
  if (guardedOr(0, [&] { return services_.proxy.R_MainCanUndo(); }) == 1) return true;
  return savedSong_ && guardedOr(*savedSong_, [&] { return settings_->songDigest(); }) != *savedSong_;
}

std::string UniMatrix::WorkToLose(bool programEnds) {
  std::vector<std::string> keys;
  if (programEnds)
    eachFeature([&](FeatureController& c) {
      if (std::string key = c.WorkLostAtEnd(); !key.empty()) keys.push_back(std::move(key));
    });
  const bool song = songChanged();
  if (keys.empty() && !song) return {};
  // Each piece of work a line; the song's question, which names the mix, or
  // the question for the rest, ends it.
  keys.push_back(song ? "M_KILLMIX" : "M_KILLWORK");
  std::string text;
  for (const std::string& key : keys) {
    if (!text.empty()) text += "\r\n";
    text += guardedOr(key, [&] { return skinEngine().GetKonstante(key); });
  }
  return text;
}

void UniMatrix::closeRequested() {
  plat::gui::WindowSystem& ws = plat::gui::ws();
  if (!ws.quitMayAsk() || WorkToLose(true).empty()) {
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
  const std::string text = WorkToLose(true);
  if (text.empty()) {
    s.ExitFlag = true;
    personEnded_ = true;
    guarded([&] { services_.foundation.toolBox.ZeigeUhr(); });
    return;
  }
  auto* message = features().published<skin::scenes::MessageController>();
  if (message == nullptr) return;
  // Yes lets go all the run's unsaved work goes with.
  guarded([&] {
    message->Ask(yesOrNo(s, text, [this](int32_t button) {
      if (button == 1) keptwork::discardWord();
      KillMix_Answer(button);
    }));
  });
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
