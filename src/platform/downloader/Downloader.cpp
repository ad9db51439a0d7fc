#include "platform/downloader/Downloader.h"

// The entry points are called through pointers, which the header's type
// checking macros would not let through.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <system_error>

#include "platform/files/Files.h"
#include "platform/files/SharedLibraries.h"

namespace plat::downloader {
namespace {

std::atomic<bool> g_released{false};
std::atomic<bool> g_active{false};
std::atomic<bool> g_shown{false};

std::mutex g_doneLock;
std::set<std::string>& done() {
  static std::set<std::string> addresses;
  return addresses;
}

// libcurl brings the network and encryption libraries with it: it is loaded
// by the first download, not with the program.
struct Curl {
  decltype(&::curl_easy_init) init = nullptr;
  decltype(&::curl_easy_setopt) setopt = nullptr;
  decltype(&::curl_easy_perform) perform = nullptr;
  decltype(&::curl_easy_cleanup) cleanup = nullptr;
};

constexpr const char* kCurl = "libcurl.so.4";  // its file name since libcurl 7.16

// Null when libcurl is not installed: every download then fails.
const Curl* curl() {
  static const std::unique_ptr<const Curl> loaded = [] {
    const plat::files::SharedLibraries library({kCurl});
    auto c = std::make_unique<Curl>();
    const bool ok = library.ok() && library.find("curl_easy_init", c->init) &&
                    library.find("curl_easy_setopt", c->setopt) && library.find("curl_easy_perform", c->perform) &&
                    library.find("curl_easy_cleanup", c->cleanup);
    return ok ? std::move(c) : nullptr;
  }();
  return plat::files::SharedLibraries::missing(kCurl) ? nullptr : loaded.get();
}

// The file a transfer goes into, and whether it refused a write.
struct Target {
  plat::files::FileWriter* file = nullptr;
  bool refused = false;
};

size_t writeToFile(char* data, size_t size, size_t count, void* target) {
  // A write that fails (a full disk) ends the transfer: curl takes fewer bytes than given as an error.
  auto* t = static_cast<Target*>(target);
  if (t->file->write(std::string_view(data, size * count))) return size * count;
  t->refused = true;
  return 0;
}

// The whole transfer into the target; true when it completed with a
// success status (a web server's error page is no download).
bool transfer(const std::string& url, Target& target) {
  const Curl* c = curl();
  CURL* handle = c ? c->init() : nullptr;
  if (handle == nullptr) return false;
  c->setopt(handle, CURLOPT_URL, url.c_str());
  c->setopt(handle, CURLOPT_WRITEFUNCTION, writeToFile);
  c->setopt(handle, CURLOPT_WRITEDATA, &target);
  c->setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  c->setopt(handle, CURLOPT_FAILONERROR, 1L);
  c->setopt(handle, CURLOPT_NOSIGNAL, 1L);
  c->setopt(handle, CURLOPT_CONNECTTIMEOUT, 20L);
  c->setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https,ftp,file");
  const CURLcode result = c->perform(handle);
  c->cleanup(handle);
  return result == CURLE_OK;
}

}  // namespace

int32_t IsDownloadActive(std::string_view /*url*/) { return 0; }

void Release() { g_released = true; }

int32_t IsActive() { return g_active ? 1 : 0; }

int32_t Initialize() {
  g_active = true;
  return 1;
}

int32_t ShowDownloader(int32_t show) {
  g_shown = show != 0;
  return 1;
}

bool downloaderShown() { return g_shown; }

int32_t IsAlreadyDownloaded(std::string_view url) {
  const std::lock_guard<std::mutex> lock(g_doneLock);
  return done().count(std::string(url)) != 0 ? 1 : 0;
}

int32_t AddDownload(std::string_view url, std::string_view /*description*/, std::string_view targetPath) {
  const int32_t result = URLDownloadToFile(url, targetPath);
  if (result == 0) {
    const std::lock_guard<std::mutex> lock(g_doneLock);
    done().insert(std::string(url));
  }
  return result;
}

bool released() { return g_released; }

int32_t URLDownloadToFile(std::string_view url, std::string_view targetPath) {
  if (url.empty() || targetPath.empty()) return kDownloadFailed;
  // Through the files layer's writer: a failed download leaves no file, nor
  // destroys one that was there.
  const std::unique_ptr<plat::files::FileWriter> file = plat::files::FileWriter::create(targetPath);
  if (file == nullptr) return kDownloadNotWritten;
  // A transfer ended by a write the disk refused is no missing address.
  Target target{file.get()};
  if (!transfer(std::string(url), target)) return target.refused ? kDownloadNotWritten : kDownloadFailed;
  return file->commit() ? 0 : kDownloadNotWritten;
}

}  // namespace plat::downloader
