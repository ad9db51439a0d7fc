#pragma once
// Stand-in for the downloader library QuelboDownloader.dll and the system's
// download of a web address to a file, over libcurl. Nothing downloads in the
// background, so no address is ever being downloaded.
#include <cstdint>
#include <string_view>

namespace plat::downloader {

// 1 while that address is being downloaded, else 0.
int32_t IsDownloadActive(std::string_view url);

// The downloader's queue of the web sound archive. A download runs to its end
// inside AddDownload, so none is ever active afterwards; the addresses that
// succeeded are remembered for the run.
int32_t IsActive();                    // 1 once started
int32_t Initialize();                  // starts it
int32_t ShowDownloader(int32_t show);  // it has no window of its own here: only remembered
bool downloaderShown();
int32_t IsAlreadyDownloaded(std::string_view url);
// Downloads the address into the target (a Windows path): as URLDownloadToFile.
int32_t AddDownload(std::string_view url, std::string_view description, std::string_view targetPath);
// Releases the library at shut-down.
void Release();
bool released();

// Downloads the address into the file (a Windows path) and returns when the
// download has ended: 0 when it succeeded, a failure code otherwise. A failed
// download leaves no file behind, as the system's download does.
constexpr int32_t kDownloadFailed = int32_t(0x800C0005u);  // the resource could not be found
// The file could not be written (a full disk, a folder one may not write).
constexpr int32_t kDownloadNotWritten = int32_t(0x80070070u);
[[nodiscard]] int32_t URLDownloadToFile(std::string_view url, std::string_view targetPath);

}  // namespace plat::downloader
