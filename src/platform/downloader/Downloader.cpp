#include "platform/downloader/Downloader.h"

#include <atomic>

namespace plat::downloader {
namespace {

std::atomic<bool> g_released{false};

}  // namespace

int32_t IsDownloadActive(std::string_view /*url*/) { return 0; }

void Release() { g_released = true; }

bool released() { return g_released; }

}  // namespace plat::downloader
