/*
 * Ties the foundation to the engine proxy for the lifetime of the services, through a small
 * adapter that copies each command word into a string, and makes the MP3 decoder on demand.
 */
#include "engine/ProgramServices.h"

#include <string>

#include "engine/MP3Decode.h"

namespace {

// Lets the foundation's wait cursor reach the engine's views.
class ProxyCallsLink : public EngineProxyCalls {
 public:
  explicit ProxyCallsLink(qb_AudioProxy& proxy) : proxy_(proxy) {}
  int32_t R_SendProxyCommand(std::string_view word, int32_t value) override {
    return proxy_.R_SendProxyCommand(std::string(word), value);
  }

 private:
  qb_AudioProxy& proxy_;
};

}  // namespace

ProgramServices::ProgramServices() : proxyLink_(std::make_unique<ProxyCallsLink>(proxy)) {
  foundation.neighbours.setEngineProxy(proxyLink_.get());
}

// Unhooks first: the link is destroyed before foundation, which would otherwise hold a dangling
// pointer.
ProgramServices::~ProgramServices() { foundation.neighbours.setEngineProxy(nullptr); }

MP3Decode& ProgramServices::mp3Decode() {
  if (!mp3Decode_) mp3Decode_ = std::make_unique<MP3Decode>(foundation, windows.progressWindow());
  return *mp3Decode_;
}
