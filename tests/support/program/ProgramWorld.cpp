#include "support/program/ProgramWorld.h"

#include "platform/audioengine/AudioEngine.h"

namespace testsupport {

ProgramWorld::ProgramWorld(uint32_t clockStart, Root root, bool recordEngineCalls) : HeadlessWorld(clockStart, root) {
  plat::audioengine::resetForTests();
  plat::audioengine::recordCalls(recordEngineCalls);
  plat::audioengine::clearRecordedCalls();
}

ProgramWorld::~ProgramWorld() {
  services_.reset();
  plat::audioengine::recordCalls(false);
  plat::audioengine::resetForTests();
}

ProgramServices& ProgramWorld::services() {
  if (!services_) services_ = std::make_unique<ProgramServices>();
  return *services_;
}

std::vector<std::string> ProgramWorld::engineCalls() { return plat::audioengine::recordedCalls(); }

std::vector<std::string> ProgramWorld::engineCallNames() {
  std::vector<std::string> names;
  for (const std::string& call : engineCalls()) names.push_back(call.substr(0, call.find(',')));
  return names;
}

void ProgramWorld::forgetEngineCalls() { plat::audioengine::clearRecordedCalls(); }

}  // namespace testsupport
