#pragma once
// What the foundation services need of the subsystems built above them: the
// skin engine, the engine proxy, the dialog scene, the window system and the
// debug log window. Each of those implements its interface and registers it
// with the foundation context; until then every call is "not answered" and
// does nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/Question.h"

class SkinEngineCalls {
 public:
  virtual ~SkinEngineCalls() = default;
  // MCAppMaster2.UniversalBefehl with every value missing; 0 when not answered.
  virtual int32_t UniversalBefehl(std::string_view /*word*/) { return 0; }
  // MCAppMaster2.GetKonstante: the text of a key; the key itself when it has none.
  virtual std::string GetKonstante(std::string_view key) { return std::string(key); }
  // MCAppMaster2.GetApplicationSpecialValue; "" when there is none.
  virtual std::string GetApplicationSpecialValue(std::string_view /*key*/) { return {}; }
};

class EngineProxyCalls {
 public:
  virtual ~EngineProxyCalls() = default;
  // qb_AudioProxy.R_SendProxyCommand; always 0.
  virtual int32_t R_SendProxyCommand(std::string_view /*word*/, int32_t /*value*/) { return 0; }
};

class MessageDialogCalls {
 public:
  virtual ~MessageDialogCalls() = default;
  // qb_Message.Ask: the skinned dialog scene asks the question, shown modally; returns at once.
  virtual void Ask(const Question& /*question*/) {}
};

enum class MessageBoxButtons { Ok, YesNo };
enum class MessageBoxAnswer { None, Ok, Yes, No };

class WindowSystemCalls {
 public:
  virtual ~WindowSystemCalls() = default;
  // A system message box; returns when it is closed. None when nothing could be shown.
  virtual MessageBoxAnswer MsgBox(std::string_view /*text*/, MessageBoxButtons /*buttons*/,
                                  std::string_view /*title*/) {
    return MessageBoxAnswer::None;
  }
};

// The trace's debug log window (IlvanesDebugger).
class DebugLogWindowCalls {
 public:
  virtual ~DebugLogWindowCalls() = default;
  virtual void Load() {}  // loads and shows the window
  virtual void PrintListe(std::string_view /*text*/) {}
};

class Neighbours {
 public:
  void setSkinEngine(SkinEngineCalls* calls) { skin_ = calls; }
  void setEngineProxy(EngineProxyCalls* calls) { proxy_ = calls; }
  void setMessageDialog(MessageDialogCalls* calls) { message_ = calls; }
  void setWindowSystem(WindowSystemCalls* calls) { windows_ = calls; }
  void setDebugLogWindow(DebugLogWindowCalls* calls) { debugWindow_ = calls; }

  SkinEngineCalls& skinEngine() { return skin_ != nullptr ? *skin_ : unanswered_.skin; }
  EngineProxyCalls& engineProxy() { return proxy_ != nullptr ? *proxy_ : unanswered_.proxy; }
  MessageDialogCalls& messageDialog() { return message_ != nullptr ? *message_ : unanswered_.message; }
  WindowSystemCalls& windowSystem() { return windows_ != nullptr ? *windows_ : unanswered_.windows; }
  DebugLogWindowCalls& debugLogWindow() { return debugWindow_ != nullptr ? *debugWindow_ : unanswered_.debugWindow; }

 private:
  struct Unanswered {
    SkinEngineCalls skin;
    EngineProxyCalls proxy;
    MessageDialogCalls message;
    WindowSystemCalls windows;
    DebugLogWindowCalls debugWindow;
  };
  SkinEngineCalls* skin_ = nullptr;
  EngineProxyCalls* proxy_ = nullptr;
  MessageDialogCalls* message_ = nullptr;
  WindowSystemCalls* windows_ = nullptr;
  DebugLogWindowCalls* debugWindow_ = nullptr;
  Unanswered unanswered_;
};
