#pragma once
// The headless world with what the layers from the engine up share: a fresh
// simulated engine (recording its calls when asked), the other platform
// libraries as a fresh process finds them, and a fresh set of the
// program-wide services, made on first use. The services go first when the
// world goes, while the window system still runs.
#include <memory>
#include <string>
#include <vector>

#include "engine/ProgramServices.h"
#include "support/world/HeadlessWorld.h"

namespace testsupport {

class ProgramWorld : public HeadlessWorld {
 public:
  explicit ProgramWorld(uint32_t clockStart = 1000, Root root = Root::Process, bool recordEngineCalls = false);
  ~ProgramWorld();

  ProgramServices& services();

  // The engine's recorded calls, whole or by name only; forgets them.
  static std::vector<std::string> engineCalls();
  static std::vector<std::string> engineCallNames();
  static void forgetEngineCalls();

 private:
  std::unique_ptr<ProgramServices> services_;
};

}  // namespace testsupport
