/*
 * Both looks copy what they want from ProgramWorld's record and then clear all of it, so calls a
 * filter leaves out are gone for later looks.
 */
#include "support/kit/EngineCalls.h"

#include "support/program/ProgramWorld.h"

namespace kit {

std::vector<std::string> takeEngineCalls() {
  std::vector<std::string> calls = testsupport::ProgramWorld::engineCalls();
  std::erase_if(calls, [](const std::string& c) { return c.rfind("SendProxyCommand,MousePointer", 0) == 0; });
  testsupport::ProgramWorld::forgetEngineCalls();
  return calls;
}

std::vector<std::string> takeEngineCalls(std::initializer_list<const char*> names) {
  std::vector<std::string> out;
  for (const std::string& c : testsupport::ProgramWorld::engineCalls())
    for (const char* n : names)
      if (c == n || c.rfind(std::string(n) + ",", 0) == 0) out.push_back(c);
  testsupport::ProgramWorld::forgetEngineCalls();
  return out;
}

}  // namespace kit
