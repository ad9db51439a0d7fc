/*
 * Passes the platform engine's sound count and byte total on unchanged.
 */
#include "engine/HeldSounds.h"

#include "platform/audioengine/AudioEngine.h"

HeldSoundTotals heldSoundTotals() {
  const plat::audioengine::HeldSounds held = plat::audioengine::heldSounds();
  return {held.sounds, held.bytes};
}
