#pragma once
// Stand-in for the downloader library QuelboDownloader.dll. Nothing downloads
// here yet, so no address is ever being downloaded.
#include <cstdint>
#include <string_view>

namespace plat::downloader {

// 1 while that address is being downloaded, else 0.
int32_t IsDownloadActive(std::string_view url);
// Releases the library at shut-down.
void Release();
bool released();

}  // namespace plat::downloader
