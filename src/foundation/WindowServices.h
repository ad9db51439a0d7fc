#pragma once
// The foundation's hidden and helper windows (timer window, key receiver,
// explorer host, progress window, debug log window), the application state
// they own or share, and their neighbours above the foundation. The windows
// come into being on first use and live as long as this object, which must
// go before the window system does; the program has one (ProgramServices),
// tests make their own.
#include <cstdint>
#include <memory>

#include "foundation/Neighbours.h"
#include "foundation/WindowNeighbours.h"

class FoundationContext;
class iconForm;
class Receiver;
class qB_Ex;
class VerlaufForm;
class IlvanesDebugger;

struct WindowServiceValues {
  // 1 while an outside program or the main menu holds the user-interface
  // thread modally, else 0.
  int32_t ExternalModalFlag = 0;
  // Conversion requests are polled once set; never cleared.
  bool ConversionPollFlag = false;
  // Task id of the conversion request handled last.
  int32_t LastConversionTaskId = 0;
  // The 3D view fills the screen.
  bool FullScreen3D = false;
  // Downloads of the web sound archive waiting to be taken in.
  DownloadQueue downloadQueue;
};

class WindowServices {
 public:
  // Registers the debug log window with the context's trace; the window is
  // made when the trace first loads it.
  explicit WindowServices(FoundationContext& context);
  ~WindowServices();
  WindowServices(const WindowServices&) = delete;
  WindowServices& operator=(const WindowServices&) = delete;

  FoundationContext& context;
  WindowServiceValues values;

  // The layers above register their side; until then nothing is answered.
  void setCalls(HiddenWindowCalls* calls) { calls_ = calls; }
  HiddenWindowCalls& calls() { return calls_ != nullptr ? *calls_ : unanswered_; }

  iconForm& timerWindow();
  Receiver& keyReceiver();
  qB_Ex& explorerHost();
  VerlaufForm& progressWindow();
  IlvanesDebugger& debugWindow();

 private:
  HiddenWindowCalls* calls_ = nullptr;
  HiddenWindowCalls unanswered_;
  std::unique_ptr<iconForm> timerWindow_;
  std::unique_ptr<Receiver> keyReceiver_;
  std::unique_ptr<qB_Ex> explorerHost_;
  std::unique_ptr<VerlaufForm> progressWindow_;
  std::unique_ptr<IlvanesDebugger> debugWindow_;
  std::unique_ptr<DebugLogWindowCalls> debugWindowLink_;
};
