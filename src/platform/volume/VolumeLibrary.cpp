/*
 * Every access to the shared record goes through one mutex, so a copy taken on one thread never
 * mixes the values of two calls made on others.
 */
#include "platform/volume/VolumeLibrary.h"

#include <mutex>

namespace plat::volume {

namespace {

std::mutex& lock() {
  static std::mutex m;
  return m;
}

Triggers& state() {
  static Triggers t;
  return t;
}

}  // namespace

int32_t QuelboVolume_TriggerVolume(int32_t first, int32_t second) {
  std::lock_guard guard(lock());
  ++state().count;
  state().first = first;
  state().second = second;
  return 0;
}

Triggers triggers() {
  std::lock_guard guard(lock());
  return state();
}

void resetTriggers() {
  std::lock_guard guard(lock());
  state() = {};
}

}  // namespace plat::volume
