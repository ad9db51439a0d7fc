// An input script (QUELBO_INPUT): written by hand, so anything may be in it.
#include "fuzz/FuzzSupport.h"
#include "platform/gui/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<plat::gui::ScriptError> errors;
  plat::gui::InputScript::parse(fuzz::bytesOf(data, size), &errors);
  return 0;
}
