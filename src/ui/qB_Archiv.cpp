#include "ui/qB_Archiv.h"

#include <stdexcept>
#include <vector>

#include "foundation/Guarded.h"
#include "foundation/WindowNeighbours.h"
#include "platform/downloader/Downloader.h"
#include "platform/files/Changes.h"
#include "platform/files/Files.h"
#include "platform/gui/Covering.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"

namespace {

namespace gui = plat::gui;

constexpr int kDesignedLeft = 1600;  // the page view's place until its first page is shown
constexpr int kDesignedWidth = 372, kDesignedHeight = 304;
constexpr const char* kArchivePath = "/software/int/soundarchive.hbs";
constexpr const char* kProductId = "QuelboMorvel4Respun";

std::vector<std::string> splitAtSemicolons(const std::string& value) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t semi = value.find(';'); semi != std::string::npos; semi = value.find(';', from)) {
    parts.push_back(value.substr(from, semi - from));
    from = semi + 1;
  }
  parts.push_back(value.substr(from));
  return parts;
}

}  // namespace

qB_Archiv::qB_Archiv(DownloadQueue& queue, std::string programFolder, std::string archiveHost, Downloader downloader)
    : queue_(queue),
      programFolder_(std::move(programFolder)),
      archiveHost_(std::move(archiveHost)),
      downloader_(std::move(downloader)) {
  gui::WindowSystem& ws = gui::ws();
  hwnd_ = ws.createWindow(0, plat::Rect::fromSize(0, 0, kDesignedWidth, kDesignedHeight), gui::style::Popup, "",
                          gui::exstyle::ToolWindow);
  // It covers the pool's list instead of it while it shows.
  gui::coverOnPurpose(ws, hwnd_);
  ws.setBackground(hwnd_, plat::rgb(0, 0, 64));
  // Drag-over and drops on the pane are nothing to it; its setters fit the page view to it.
  ws.setHandler(hwnd_, [](gui::Message&) { return false; });
  qbi_ = std::make_unique<plat::pageview::PageView>(
      hwnd_, plat::Rect::fromSize(kDesignedLeft, 0, kDesignedWidth, kDesignedHeight));
  qbi_->CommandStateChange = [this] { qbi_CommandStateChange(); };
  qbi_->NavigateComplete2 = [this] { qbi_NavigateComplete2(); };
}

qB_Archiv::~qB_Archiv() {
  qbi_.reset();
  if (hwnd_ != 0 && gui::running()) gui::ws().releaseWindow(hwnd_);
}

std::string qB_Archiv::soundArchivePage() const { return archiveHost_ + kArchivePath + "?productid=" + kProductId; }

// Written without its "..": the catalogue then names each download by one path.
std::string qB_Archiv::webWavesFolder() const {
  std::string folder = plat::files::normalize(programFolder_ + "..\\..\\WEBWAVES");
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

void qB_Archiv::fitBrowser() {
  const plat::Rect r = gui::ws().clientRect(hwnd_);
  qbi_->setSize(r.width(), r.height());
}

void qB_Archiv::SetVisible(bool value) {
  guarded([&] { gui::ws().show(hwnd_, value); });
  guarded([&] { fitBrowser(); });
}

void qB_Archiv::SetHeigth(int32_t h) {
  guarded([&] {
    const plat::Rect r = gui::ws().placement(hwnd_);
    gui::ws().moveWindow(hwnd_, plat::Rect::fromSize(r.left, r.top, r.width(), h));
  });
  guarded([&] { fitBrowser(); });
}

void qB_Archiv::SetWidth(int32_t w) {
  guarded([&] {
    const plat::Rect r = gui::ws().placement(hwnd_);
    gui::ws().moveWindow(hwnd_, plat::Rect::fromSize(r.left, r.top, w, r.height()));
  });
  guarded([&] { fitBrowser(); });
}

void qB_Archiv::SetTop(int32_t y) {
  guarded([&] {
    const plat::Rect r = gui::ws().placement(hwnd_);
    gui::ws().moveWindow(hwnd_, plat::Rect::fromSize(r.left, y, r.width(), r.height()));
  });
}

void qB_Archiv::SetLeft(int32_t x) {
  guarded([&] {
    const plat::Rect r = gui::ws().placement(hwnd_);
    gui::ws().moveWindow(hwnd_, plat::Rect::fromSize(x, r.top, r.width(), r.height()));
  });
}

void qB_Archiv::SetURL(const std::string& adresse) {
  guarded([&] { qbi_->Silent = true; });
  guarded([&] { qbi_->Navigate2(adresse); });
  guarded([&] { fitBrowser(); });
}

void qB_Archiv::qbi_NavigateComplete2() {
  guarded([&] { qbi_->setLeft(0); });
}

void qB_Archiv::qbi_CommandStateChange() {
  qbi_->Silent = true;
  using plat::pageview::PageView;
  try {
    const int ready = qbi_->readyState();
    if (ready != PageView::kComplete && ready != PageView::kInteractive) return;
    PageView::Element* urls = qbi_->getElementById("urls");
    if (urls == nullptr || urls->value.empty()) return;
    handOver(*urls);
    urls->value.clear();
  } catch (...) {
    // A list whose hand-over failed is emptied all the same, so it is not looked at again.
    guarded([&] {
      if (PageView::Element* urls = qbi_->getElementById("urls")) urls->value.clear();
    });
  }
}

bool qB_Archiv::queued(const std::string& target) const {
  for (const std::string& t : queue_.targets)
    if (plat::text::equalsNoCase(t, target)) return true;
  return false;
}

void qB_Archiv::handOver(plat::pageview::PageView::Element& urls) {
  const std::vector<std::string> parts = splitAtSemicolons(urls.value);
  if (parts.size() < 2) return;
  const Downloader& d = downloader_;
  if (!d.IsActive || !d.Initialize || !d.ShowDownloader || !d.IsDownloadActive || !d.IsAlreadyDownloaded ||
      !d.AddDownload)
    throw std::runtime_error("no downloader");
  if (d.IsActive() != 1) d.Initialize();
  d.ShowDownloader(1);
  // The text after the last ";" is no address.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.empty()) continue;
    const std::size_t slash = part.rfind('/');
    const std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
    // Only a plain file name: "..\", a drive or a folder in it could write
    // outside the download folder.
    if (name.empty() || name != plat::files::plainFileName(name)) continue;
    if (d.IsDownloadActive(part) == 1 || d.IsAlreadyDownloaded(part) == 1) continue;
    const std::string folder = webWavesFolder();
    // A folder not made is told by the download's write into it.
    if (!plat::files::folderExists(folder)) static_cast<void>(plat::files::createFolder(folder));
    // A file there (a person's converted sample, whatever the case of its
    // letters) or one still on its way keeps its name: this one is numbered.
    const std::string target =
        plat::files::freeFileName(folder, name, [&](const std::string& path) { return queued(path); });
    // The person's click on the page's sound asked for exactly this new file.
    plat::files::confirmChange(target);
    if (d.AddDownload(part, plat::text::replaceAll(name, "-", " "), target) == plat::downloader::kDownloadNotWritten)
      continue;
    queue_.add(part, target);
  }
}
