#include "foundation/WindowServices.h"

#include "foundation/FoundationContext.h"
#include "foundation/ExplorerHost.h"
#include "foundation/KeyReceiver.h"
#include "foundation/ProgressWindow.h"
#include "foundation/TimerWindow.h"

WindowServices::WindowServices(FoundationContext& context) : context(context) {}

WindowServices::~WindowServices() = default;

iconForm& WindowServices::timerWindow() {
  if (!timerWindow_) timerWindow_ = std::make_unique<iconForm>(*this);
  return *timerWindow_;
}

Receiver& WindowServices::keyReceiver() {
  if (!keyReceiver_) keyReceiver_ = std::make_unique<Receiver>(*this);
  return *keyReceiver_;
}

qB_Ex& WindowServices::explorerHost() {
  if (!explorerHost_) explorerHost_ = std::make_unique<qB_Ex>(*this);
  return *explorerHost_;
}

VerlaufForm& WindowServices::progressWindow() {
  if (!progressWindow_) progressWindow_ = std::make_unique<VerlaufForm>();
  return *progressWindow_;
}

WindowServices& windowServices() {
  static WindowServices services(foundation());
  return services;
}
