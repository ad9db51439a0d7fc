// The web sound archive pane: what a page hands over through its element
// "urls" reaches the downloader and the download queue, and the page's list
// is emptied in every case.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/WindowNeighbours.h"
#include "platform/downloader/Downloader.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "support/TempDir.h"
#include "support/world/HeadlessWorld.h"
#include "ui/qB_Archiv.h"

namespace {

class ArchivePane : public ::testing::Test {
 protected:
  ArchivePane() {
    EXPECT_TRUE(plat::files::createFolder("C:\\Quelbo\\"));
    EXPECT_TRUE(plat::files::createFolder("C:\\Quelbo\\Morvel4\\"));
    EXPECT_TRUE(plat::files::createFolder("C:\\Quelbo\\Morvel4\\Program\\"));
    qB_Archiv::Downloader d;
    d.IsActive = [this] { return running ? 1 : 0; };
    d.Initialize = [this] {
      calls.push_back("Initialize");
      running = true;
      return 1;
    };
    d.ShowDownloader = [this](int32_t show) {
      calls.push_back("Show " + std::to_string(show));
      return 1;
    };
    d.IsDownloadActive = [this](const std::string& url) { return url == active ? 1 : 0; };
    d.IsAlreadyDownloaded = [this](const std::string& url) { return url == done ? 1 : 0; };
    d.AddDownload = [this](const std::string& url, const std::string& description, const std::string& target) {
      calls.push_back("Add " + url + "|" + description + "|" + target);
      return url.find("full disk") != std::string::npos ? plat::downloader::kDownloadNotWritten : 0;
    };
    pane = std::make_unique<qB_Archiv>(queue, "C:\\Quelbo\\Morvel4\\Program\\", "file://host", std::move(d));
  }
  // A page with the list element holding `value`, shown and its script run.
  void handOver(const std::string& value, const std::string& extra = "") {
    EXPECT_TRUE(plat::files::writeAll("C:\\Quelbo\\page.html",
                                      "<h1>Archive</h1><input id=\"urls\" value=\"" + value + "\">" + extra));
    pane->SetURL("C:\\Quelbo\\page.html");
  }

  testsupport::HeadlessWorld world{1000, testsupport::HeadlessWorld::Root::Empty};
  DownloadQueue queue;
  std::vector<std::string> calls;
  bool running = false;
  std::string active, done;
  std::unique_ptr<qB_Archiv> pane;
};

constexpr const char* kWaves = "C:\\Quelbo\\WEBWAVES\\";

TEST_F(ArchivePane, AddressesBeforeEachSemicolonAreHandedOverAndQueued) {
  const struct {
    const char* value;
    std::vector<std::string> added;  // url|description
    bool shown;
    std::size_t unwritten = 0;  // of those added, files the disk did not take: told, not queued
  } cases[] = {
      {"a/b/x-y.wav;c/z.wav;", {"a/b/x-y.wav|x y.wav", "c/z.wav|z.wav"}, true},
      {"a/one.wav;a/two.wav", {"a/one.wav|one.wav"}, true},  // nothing after the last ";" is used
      {"a/one.wav", {}, false},                              // no ";": not even the downloader is shown
      {"a/one.wav;;b/two.wav;", {"a/one.wav|one.wav", "b/two.wav|two.wav"}, true},
      {"plain-name.wav;", {"plain-name.wav|plain name.wav"}, true},
      // A name that would write outside the download folder is left out.
      {"a/..\\..\\evil.wav;b/C:\\x.wav;c/good.wav;", {"c/good.wav|good.wav"}, true},
      // Fetched before or being fetched: not again, but the downloader still shows.
      {"a/done.wav;a/active.wav;", {}, true},
      {"a/full disk.wav;c/z.wav;", {"a/full disk.wav|full disk.wav", "c/z.wav|z.wav"}, true, 1},
  };
  active = "a/active.wav";
  done = "a/done.wav";
  for (const auto& c : cases) {
    calls.clear();
    queue = DownloadQueue{};
    handOver(c.value);
    std::vector<std::string> added;
    for (const std::string& call : calls)
      if (call.rfind("Add ", 0) == 0) {
        const std::size_t bar = call.rfind('|');
        EXPECT_EQ(call.substr(bar + 1).rfind(kWaves, 0), 0u) << call;
        added.push_back(call.substr(4, bar - 4));
      }
    EXPECT_EQ(added, c.added) << c.value;
    EXPECT_EQ(queue.addresses.size(), c.added.size() - c.unwritten) << c.value;
    EXPECT_EQ(queue.targets.size(), c.added.size() - c.unwritten) << c.value;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Show 1"), c.shown ? 1 : 0) << c.value;
    EXPECT_EQ(pane->qbi().getElementById("urls")->value, "") << c.value;
  }
  EXPECT_TRUE(running) << "started by the first list";
  EXPECT_TRUE(plat::files::folderExists(kWaves)) << "the download folder is made when missing";
}

// A download never takes the name of a file in the folder, whatever its
// letters' case (a person's converted sample), nor of one still on its way.
TEST_F(ArchivePane, ADownloadTakesAFreeNameBesideTheFilesThere) {
  EXPECT_TRUE(plat::files::createFolder(kWaves));
  ASSERT_TRUE(plat::files::writeAll(std::string(kWaves) + "kick.wav", "the person's kick"));
  ASSERT_TRUE(plat::files::writeAll(std::string(kWaves) + "Snare.wav", "the person's snare"));
  const struct {
    const char* value;
    std::vector<std::string> targets;
  } cases[] = {
      {"a/kick.wav;", {"kick (2).wav"}},
      {"a/snare.wav;", {"snare (2).wav"}},
      {"a/hat.wav;b/hat.wav;", {"hat.wav", "hat (2).wav"}},
  };
  for (const auto& c : cases) {
    queue = DownloadQueue{};
    handOver(c.value);
    std::vector<std::string> targets;
    for (const std::string& t : queue.targets) targets.push_back(t.substr(std::string(kWaves).size()));
    EXPECT_EQ(targets, c.targets) << c.value;
  }
  std::string bytes;
  ASSERT_TRUE(plat::files::readAll(std::string(kWaves) + "kick.wav", bytes));
  EXPECT_EQ(bytes, "the person's kick");
}

TEST_F(ArchivePane, APageWithoutTheListOrWithAnEmptyOneChangesNothing) {
  handOver("");
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(plat::files::writeAll("C:\\Quelbo\\page.html", "<p>no list here</p>"));
  pane->SetURL("C:\\Quelbo\\page.html");
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(queue.addresses.empty());
}

TEST_F(ArchivePane, ALinkOfThePageFillsTheListAndTheViewMovesInOnItsFirstPage) {
  EXPECT_EQ(plat::gui::ws().placement(pane->qbi().hWnd()).left, 1600) << "far right until a page is shown";
  handOver("", "<a data-urls=\"sounds/k.wav;\">Kick</a><a href=\"other.html\">More</a>");
  EXPECT_EQ(plat::gui::ws().placement(pane->qbi().hWnd()).left, 0);
  const auto& lines = pane->qbi().lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].text, "Kick");
  EXPECT_EQ(lines[2].href, "C:\\Quelbo\\other.html");
  pane->qbi().click(1);
  ASSERT_EQ(queue.addresses.size(), 1u);
  EXPECT_EQ(queue.addresses[0], "C:\\Quelbo\\sounds/k.wav");
  EXPECT_EQ(queue.targets[0], std::string(kWaves) + "k.wav");
}

}  // namespace
