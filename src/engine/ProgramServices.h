#pragma once
// The program-wide services below the application core: the foundation's
// context and hidden windows, the engine proxy, the mix container and the CD
// player. The main module owns one and hands it by reference to what uses
// it; tests make their own, so no test sees another's state.
#include <memory>

#include "engine/qb_AudioProxy.h"
#include "engine/qb_Mix.h"
#include "engine/qb_WavPlayer.h"
#include "engine/qb_cdPlayer.h"
#include "foundation/FoundationContext.h"
#include "foundation/WindowServices.h"

class MP3Decode;

class ProgramServices {
 public:
  // Links the proxy with the foundation, so the wait cursor reaches the engine's views.
  ProgramServices();
  ~ProgramServices();
  ProgramServices(const ProgramServices&) = delete;
  ProgramServices& operator=(const ProgramServices&) = delete;

  FoundationContext foundation;
  WindowServices windows{foundation};
  qb_AudioProxy proxy{foundation};
  qb_Mix mix{proxy, foundation};
  qb_cdPlayer cdPlayer{foundation};
  // The sample pool's pre-listen player, stopped by the arrangement's stop,
  // the scene switches and the pool's closing.
  qb_WavPlayer poolPlayer{foundation};
  // The MP3 decoder form under the progress window, made on first use.
  MP3Decode& mp3Decode();

 private:
  std::unique_ptr<EngineProxyCalls> proxyLink_;
  std::unique_ptr<MP3Decode> mp3Decode_;
};
