#pragma once
// What the skin database, the graphics sources and the text stores tell the
// program around them. The skin engine plugs its interface object in here (the
// diagnostic switch, message boxes, the author trace file, the load-break
// event) and the foundation its trace routine; every member defaults to
// silence, so a store without a sink runs quietly.
#include <string_view>

namespace skin {

class TraceSink {
 public:
  virtual ~TraceSink() = default;
  // The diagnostic switch ("spy" file): message boxes and author lines only while on.
  virtual bool spy() const { return false; }
  // A diagnostic message box with an OK button.
  virtual void messageBox(std::string_view /*text*/) {}
  // One "qBAutor: " line in the author trace file.
  virtual void writeAuthorDebug(std::string_view /*text*/) {}
  // The program's trace routine, which itself stays silent unless switched on.
  virtual void trace(std::string_view /*text*/) {}
  // A picture was loaded: hands the universal event "LoadBreak" on.
  virtual void loadImageEvent() {}
};

}  // namespace skin
