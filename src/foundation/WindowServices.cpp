/*
 * Makes each helper window on demand and routes the trace's output to the debug log window. The
 * constructor registers a small link object with the context; a trace call through it reaches
 * debugWindow(), which builds the window if the pointer is still null, and then the window itself.
 * The destructor takes the link back out.
 */
#include "foundation/WindowServices.h"

#include "foundation/FoundationContext.h"
#include "foundation/DebugLogWindow.h"
#include "foundation/ExplorerHost.h"
#include "foundation/KeyReceiver.h"
#include "foundation/ProgressWindow.h"
#include "foundation/TimerWindow.h"

namespace {

// The trace's side of the debug log window: it makes the window on first use.
class DebugWindowLink : public DebugLogWindowCalls {
 public:
  explicit DebugWindowLink(WindowServices& services) : services_(services) {}
  void Load() override { services_.debugWindow().Load(); }
  void PrintListe(std::string_view text) override { services_.debugWindow().PrintListe(text); }

 private:
  WindowServices& services_;
};

}  // namespace

WindowServices::WindowServices(FoundationContext& context)
    : context(context), debugWindowLink_(std::make_unique<DebugWindowLink>(*this)) {
  // The link only stored a reference to this object, so registering it makes no window yet.
  context.neighbours.setDebugLogWindow(debugWindowLink_.get());
}

// Defined here because the header only forward-declares the window types, and their unique_ptrs
// need the full types to delete them. The body runs before the members go, so the trace lets go of
// the link while it still exists.
WindowServices::~WindowServices() {
  // Only when the trace still points here: another registered since.
  if (&context.neighbours.debugLogWindow() == debugWindowLink_.get()) context.neighbours.setDebugLogWindow(nullptr);
}

iconForm& WindowServices::timerWindow() {
  // The pointer is set only after the window's constructor returns: a constructor calling back
  // into this getter would find it null and start another window.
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

IlvanesDebugger& WindowServices::debugWindow() {
  if (!debugWindow_) debugWindow_ = std::make_unique<IlvanesDebugger>(*this);
  return *debugWindow_;
}
