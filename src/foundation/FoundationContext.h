#pragma once
// The foundation's program-wide objects and values. The main module owns the
// program's one (ProgramServices); tests make their own.
#include <cstdint>
#include <string>

#include "foundation/MCToolBox2.h"
#include "foundation/Neighbours.h"
#include "foundation/SystemFacts.h"
#include "foundation/UB_ToolBox.h"
#include "foundation/VbRandom.h"
#include "foundation/WindowHooks.h"

// Values of the application state that the foundation services read or write.
struct ProgramValues {
  std::string ProgramFolder;  // with a trailing "\"
  int32_t ScreenWidthPixels = 0;
  int32_t ScreenHeightPixels = 0;
  int32_t ColourDepth = 0;  // bits per pixel
  int32_t DisplayWidth = 0;
  int32_t DisplayHeight = 0;
  std::string BlockBPath;      // the sound library's block B file
  uint32_t StartTime = 0;      // millisecond clock at start, before the first trace call
  std::string FullScreenFlag;  // "true" while the 3D view fills the screen
};

// The trace's switches, settled by its first call.
struct TraceSwitches {
  bool TraceOn = false;
  bool ProtocolSwitch = false;
  bool MessageBoxSwitch = false;
  bool DebugWindowSwitch = false;
  bool SortDepthSwitch = false;       // line 4: counting the sample table's sort depth
  bool NoIntroSwitch = false;         // line 5: start without the intro videos
  bool MainLoopSwitch = false;        // line 6: the main loop turns it on anyway
  bool OldWindowsPathSwitch = false;  // line 7: start on the older Windows family's path
  std::string protocolPath;           // "Protokoll.txt" while it is open, else ""
};

class FoundationContext {
 public:
  FoundationContext() = default;
  FoundationContext(const FoundationContext&) = delete;
  FoundationContext& operator=(const FoundationContext&) = delete;

  ProgramValues values;
  TraceSwitches trace;
  SystemFacts facts = platformSystemFacts();
  Neighbours neighbours;
  VbRandom random;
  MyHookProc hooks;            // the window-hook module
  MCToolBox2 toolBox2{facts};  // the program-wide framework tool box
  UB_ToolBox toolBox{*this};
};
