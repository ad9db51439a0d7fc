/*
 * Puts one object in place of five neighbours of the foundation code, so that a test can check
 * which calls went out, with what arguments and in what order across all five. Constructing it on
 * a context is enough to hook it in; recorded calls then go into one shared list, and callers get
 * fixed or preset answers.
 */
#pragma once
// Stand-ins for the skin engine, engine proxy, dialog scene, window system and
// debug log window that write down every call, one line each.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/FoundationContext.h"

class RecordingNeighbours : public SkinEngineCalls,
                            public EngineProxyCalls,
                            public MessageDialogCalls,
                            public WindowSystemCalls,
                            public DebugLogWindowCalls {
 public:
  explicit RecordingNeighbours(FoundationContext& context) {
    Neighbours& n = context.neighbours;
    // The context is handed this object's address, so the object must stay in place for as long as
    // the context may call it.
    n.setSkinEngine(this);
    n.setEngineProxy(this);
    n.setMessageDialog(this);
    n.setWindowSystem(this);
    n.setDebugLogWindow(this);
  }

  std::vector<std::string> calls;
  // Given back by MsgBox; set it before the call whose answer matters.
  MessageBoxAnswer answer = MessageBoxAnswer::No;

  int32_t UniversalBefehl(std::string_view word) override {
    calls.push_back("UniversalBefehl " + std::string(word));
    return 1;
  }
  // The two lookups leave no line in calls; the brackets tell them apart in a finished text, angle
  // ones here and curly ones below.
  std::string GetKonstante(std::string_view key) override { return "<" + std::string(key) + ">"; }
  std::string GetApplicationSpecialValue(std::string_view key) override { return "{" + std::string(key) + "}"; }
  int32_t R_SendProxyCommand(std::string_view word, int32_t value) override {
    calls.push_back("R_SendProxyCommand " + std::string(word) + " " + std::to_string(value));
    return 0;
  }
  // The question asked last, to be answered as the person would.
  void Ask(const Question& q) override {
    calls.push_back("ShowMessage " + q.title + "|" + q.text + "|" + q.button1 + "|" + q.button2 + "|" + q.label + "|" +
                    q.checkLabel + "|" + (q.checked ? "1" : "0"));
    asked = q;
  }
  Question asked;
  MessageBoxAnswer MsgBox(std::string_view text, MessageBoxButtons buttons, std::string_view title) override {
    calls.push_back("MsgBox " + std::string(text) + "|" + (buttons == MessageBoxButtons::YesNo ? "YesNo" : "Ok") + "|" +
                    std::string(title));
    return answer;
  }
  void Load() override { calls.push_back("Load"); }
  void PrintListe(std::string_view text) override { calls.push_back("PrintListe " + std::string(text)); }
};
