#pragma once
// The web sound archive pane: a borderless window with one page view that
// shows the sound-archive page over the sample pool's list. The page hands
// over download addresses through its element "urls"; each new address goes
// to the downloader and into the download queue, whose drain imports the
// downloaded files into the pool.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gui/Types.h"
#include "platform/pageview/PageView.h"

struct DownloadQueue;

class qB_Archiv {
 public:
  // The downloader library's six operations. AddDownload answers 0 when it
  // started (or did) the download, plat::downloader::kDownloadNotWritten when
  // the file could not be written, which it has told: nothing is then queued
  // to be taken in, where the person would hear of a file not found.
  struct Downloader {
    std::function<int32_t()> IsActive;
    std::function<int32_t()> Initialize;
    std::function<int32_t(int32_t show)> ShowDownloader;
    std::function<int32_t(const std::string& url)> IsDownloadActive;
    std::function<int32_t(const std::string& url)> IsAlreadyDownloaded;
    std::function<int32_t(const std::string& url, const std::string& description, const std::string& target)>
        AddDownload;
  };

  // Loads the window, hidden, with its page view far to the right of what it shows.
  // `programFolder` ends in "\"; `archiveHost` is the sound-archive server's address.
  qB_Archiv(DownloadQueue& queue, std::string programFolder, std::string archiveHost, Downloader downloader);
  ~qB_Archiv();
  qB_Archiv(const qB_Archiv&) = delete;
  qB_Archiv& operator=(const qB_Archiv&) = delete;

  plat::gui::Hwnd hWnd() const { return hwnd_; }
  plat::pageview::PageView& qbi() { return *qbi_; }

  void SetVisible(bool value);
  void SetHeigth(int32_t h);
  void SetWidth(int32_t w);
  void SetTop(int32_t y);
  void SetLeft(int32_t x);
  void SetURL(const std::string& adresse);

  // The sound-archive page of this product on the archive server.
  std::string soundArchivePage() const;
  // "..\..\WEBWAVES\" beside the program folder, where downloads go.
  std::string webWavesFolder() const;

  // The browser's events.
  void qbi_CommandStateChange();
  void qbi_NavigateComplete2();

 private:
  void fitBrowser();
  // Hands each address of the page's list to the downloader; throws on a failing step.
  void handOver(plat::pageview::PageView::Element& urls);
  // A download of the queue goes to that file (any case).
  bool queued(const std::string& target) const;

  DownloadQueue& queue_;
  std::string programFolder_;
  std::string archiveHost_;
  Downloader downloader_;
  plat::gui::Hwnd hwnd_ = 0;
  std::unique_ptr<plat::pageview::PageView> qbi_;
};
