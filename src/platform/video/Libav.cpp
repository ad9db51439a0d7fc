/*
 * Loads the video libraries once per process on a thread of its own. The callers share one future:
 * one starts the load, one polls it, and loadedLibav() waits for it.
 */
#include "platform/video/Libav.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>

#include "platform/files/SharedLibraries.h"
#include "platform/video/VideoLibraries.h"

namespace plat::video {
namespace {

// libavformat brings libavcodec and libavutil with it.
constexpr const char* kFormats = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);
constexpr const char* kScaler = "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR);

std::unique_ptr<const Libav> load() {
  const plat::files::SharedLibraries libraries({kFormats, kScaler});
  auto l = std::make_unique<Libav>();
  bool ok = libraries.ok();
// After the first failure the rest is skipped and the table dropped, so a table handed out has
// every entry set.
#define QUELBO_LIBAV_FIND(name) ok = ok && libraries.find(#name, l->name);
  QUELBO_LIBAV_CALLS(QUELBO_LIBAV_FIND)
#undef QUELBO_LIBAV_FIND
  return ok ? std::move(l) : nullptr;
}

std::shared_future<std::shared_ptr<const Libav>>& loading() {
  static std::shared_future<std::shared_ptr<const Libav>> f =
      std::async(std::launch::async, [] { return std::shared_ptr<const Libav>(load()); }).share();
  return f;
}

std::atomic<bool> loadingAhead{false};

}  // namespace

void loadVideoLibrariesAhead() {
  loading();
  loadingAhead = true;
}

bool videoLibrariesLoading() {
  // The flag is tested first, so that merely asking does not start the load.
  return loadingAhead && loading().wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

const Libav* loadedLibav() {
  static const Libav* const loaded = loading().get().get();
  using plat::files::SharedLibraries;
  // The load result is fixed, but missing() is asked on each call.
  return SharedLibraries::missing(kFormats) || SharedLibraries::missing(kScaler) ? nullptr : loaded;
}

}  // namespace plat::video
