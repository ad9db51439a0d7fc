#include "foundation/WindowServices.h"

#include "foundation/FoundationContext.h"
#include "foundation/TimerWindow.h"

WindowServices::WindowServices(FoundationContext& context) : context(context) {}

WindowServices::~WindowServices() = default;

iconForm& WindowServices::timerWindow() {
  if (!timerWindow_) timerWindow_ = std::make_unique<iconForm>(*this);
  return *timerWindow_;
}

WindowServices& windowServices() {
  static WindowServices services(foundation());
  return services;
}
