// The trace routine: a protocol file, a message box and the debug log window,
// switched by "MakeMSG.txt" in the program folder at the first call.
#include "foundation/FoundationContext.h"
#include "foundation/SystemTime.h"
#include "foundation/UB_ToolBox.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/text/Text.h"

namespace files = plat::files;
namespace text = plat::text;

namespace {

// Line n of the switch file turns its switch on when it holds the number n. A
// missing line or one that is no number repeats the number before it.
void readSwitchFile(const std::string& path, TraceSwitches& t) {
  std::string bytes;
  // A file that cannot be read turns no switch on, as one that is not there.
  static_cast<void>(files::readAll(path, bytes));
  const std::vector<std::string> lines = text::splitLines(bytes);
  bool* const switches[7] = {&t.ProtocolSwitch, &t.MessageBoxSwitch, &t.DebugWindowSwitch,   &t.SortDepthSwitch,
                             &t.NoIntroSwitch,  &t.MainLoopSwitch,   &t.OldWindowsPathSwitch};
  double number = 0;
  for (int n = 1; n <= 7; ++n) {
    if (static_cast<std::size_t>(n) <= lines.size()) {
      if (const auto read = text::parseNumber(lines[static_cast<std::size_t>(n - 1)])) number = *read;
    }
    if (number == n) *switches[n - 1] = true;
  }
}

std::string protocolLine(std::string_view msgText, const SystemTime& now) {
  return text::zeroPadded(now.wHour, 2) + ":" + text::zeroPadded(now.wMinute, 2) + ":" +
         text::zeroPadded(now.wSecond, 2) + ":" + text::zeroPadded(now.wMilliseconds, 3) + "\t" + std::string(msgText) +
         "\r\n";
}

}  // namespace

void UB_ToolBox::MakeMSG(std::string_view msgText, bool pIt, bool mIt, bool dIt, bool firstCall) {
  TraceSwitches& t = context_.trace;
  if (firstCall) {
    const std::string switchFile = context_.values.ProgramFolder + "MakeMSG.txt";
    if (context_.toolBox2.CheckFile(switchFile)) {
      t.TraceOn = true;
      readSwitchFile(switchFile, t);
    }
    // The channels stay off whatever the file says; only TraceOn and the
    // main loop's switch remain of it.
    t.ProtocolSwitch = t.MessageBoxSwitch = t.DebugWindowSwitch = false;
    t.SortDepthSwitch = t.NoIntroSwitch = t.OldWindowsPathSwitch = false;
    OpenTraceChannels();
  }
  if (pIt && t.ProtocolSwitch && !t.protocolPath.empty()) {
    // The trace is the author's: a line it could not take must not stop the work it traces.
    static_cast<void>(
        files::appendAll(t.protocolPath, text::toCodePage(protocolLine(msgText, context_.facts.systemTime()))));
  }
  if (mIt && t.MessageBoxSwitch) {
    context_.neighbours.windowSystem().MsgBox(msgText, MessageBoxButtons::Ok, "MakeMSG");
  }
  if (dIt && t.DebugWindowSwitch) {
    const double seconds = plat::clock::elapsed(context_.values.StartTime, plat::clock::now()) / 1000.0;
    context_.neighbours.debugLogWindow().PrintListe(std::string(msgText) + "\t" + text::numberToText(seconds));
  }
}

void UB_ToolBox::OpenTraceChannels() {
  TraceSwitches& t = context_.trace;
  if (t.ProtocolSwitch) {
    t.protocolPath = context_.values.ProgramFolder + "Protokoll.txt";
    static_cast<void>(context_.toolBox2.WaitKill(t.protocolPath));     // the write below replaces one that stays
    if (!files::writeAll(t.protocolPath, "")) t.protocolPath.clear();  // its lines are lost
  }
  if (t.DebugWindowSwitch) context_.neighbours.debugLogWindow().Load();
}

void UB_ToolBox::CloseProtocolFile() { context_.trace.protocolPath.clear(); }
