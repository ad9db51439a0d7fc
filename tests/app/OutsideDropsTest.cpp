// Files and web addresses dropped from outside: what is downloaded or decoded
// where, what is entered and placed, and what is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/OutsideDrops.h"
#include "foundation/MCToolBox2.h"
#include "platform/files/Files.h"
#include "support/world/HeadlessWorld.h"

namespace {

namespace fs = std::filesystem;

std::string waveOf(std::size_t bytes) {
  std::string w(bytes, '\0');
  w.replace(0, 4, "RIFF");
  return w;
}

class DroppedItems : public ::testing::Test {
 protected:
  DroppedItems() {
    state.ProgramFolder = testsupport::HeadlessWorld::kProgramFolder;
    state.TrackWindowRect = {100, 50, 600, 400};
    state.CenterOffsetX = 10;
    state.CenterOffsetY = 5;
    write("Quelbo/Morvel4/Program/metro.wav", waveOf(300));
    write("home/kick.WAV", waveOf(400));
    write("home/notes.txt", "some words");
    write("home/short.wav", waveOf(199));
    write("home/exact.wav", waveOf(200));
    write("home/song.mp3", "ID3 mp3");
  }

  void write(const std::string& relative, const std::string& bytes) { world.root().write("c/" + relative, bytes); }
  bool exists(const std::string& relative) const { return fs::exists(world.root().path() / "c" / relative); }

  OutsideDrops::Neighbours neighbours() {
    OutsideDrops::Neighbours n;
    n.download = [this](const std::string& url, const std::string& target) {
      log.push_back("download " + url + " -> " + target);
      if (url.find("missing") != std::string::npos) return OutsideDrops::Download::Failed;
      if (url.find("full disk") != std::string::npos) return OutsideDrops::Download::NotWritten;
      EXPECT_TRUE(plat::files::writeAll(target, url.find(".mp3") != std::string::npos ? "ID3 mp3" : waveOf(300)));
      return OutsideDrops::Download::Done;
    };
    n.decode = [this](const std::string& mp3, const std::string& wave) {
      log.push_back("decode " + mp3 + " -> " + wave);
      EXPECT_TRUE(plat::files::writeAll(wave, waveOf(cancelDecode ? 100 : 500)));  // a cancel leaves a part behind
      return !cancelDecode;
    };
    n.accepts = [this](ScreenPoint at) { return at.x == cursor.x && at.y == cursor.y && sceneTakesSounds; };
    // The library's door: here a RIFF file of 200 bytes or more is taken as it is.
    n.import = [this](const std::string& path) -> std::optional<CatalogueEntry> {
      // A file the drop left no trace of is refused as a short one is.
      std::string head;
      if (!plat::files::readAll(path, head) || head.rfind("RIFF", 0) != 0 || head.size() < 200) {
        log.push_back("intake refused " + path);
        return std::nullopt;
      }
      log.push_back("insert " + path);
      return CatalogueEntry{"name", path, 4.4, 12, 7};
    };
    n.cursor = [this] { return cursor; };
    n.place = [this](ScreenPoint at, const CatalogueEntry& s) {
      log.push_back("place " + std::to_string(at.x) + "," + std::to_string(at.y) + " " + s.file);
    };
    n.refused = [this](const std::string& item, const std::string& key) {
      log.push_back("refused " + item + " " + key);
    };
    return n;
  }

  testsupport::HeadlessWorld world{1000, testsupport::HeadlessWorld::Root::Empty};
  AppState state;
  MCToolBox2 tools;
  ScreenPoint cursor{400, 300};
  bool cancelDecode = false;
  bool sceneTakesSounds = true;
  std::vector<std::string> log;
};

constexpr const char* kWebWaves = "C:\\Quelbo\\WEBWAVES\\";

TEST_F(DroppedItems, EachKindOfItem) {
  // A file has no picture whose corner could be placed: it goes to the point under the pointer.
  const std::string clip = "place 400,300 ";
  struct Case {
    const char* name;
    std::string item;
    std::vector<std::string> log;
    std::string itemAfter;
  };
  const std::string ww = kWebWaves;
  const Case cases[] = {
      {"wave file in capitals",
       "C:\\home\\kick.WAV",
       {"insert C:\\home\\kick.WAV", clip + "C:\\home\\kick.WAV"},
       "C:\\home\\kick.WAV"},
      {"text file", "C:\\home\\notes.txt", {"refused C:\\home\\notes.txt M_NO_FILE_DROP"}, "C:\\home\\notes.txt"},
      {"refused by the intake", "C:\\home\\short.wav", {"intake refused C:\\home\\short.wav"}, "C:\\home\\short.wav"},
      // A host name with a "\\" has no Windows path and comes as the host path.
      {"unnamable host file",
       "/home/me/a\\b.wav",
       {"refused /home/me/a\\b.wav M_IMPORT_BAD_NAME"},
       "/home/me/a\\b.wav"},
      {"200 bytes",
       "C:\\home\\exact.wav",
       {"insert C:\\home\\exact.wav", clip + "C:\\home\\exact.wav"},
       "C:\\home\\exact.wav"},
      {"blank name", "   ", {}, "   "},
      {"wave address",
       "http://host/loops/beat.wav",
       {"download http://host/loops/beat.wav -> " + ww + "beat.wav", "insert " + ww + "beat.wav",
        clip + ww + "beat.wav"},
       ww + "beat.wav"},
      {"secured address is a path", "https://host/a.wav", {"intake refused https://host/a.wav"}, "https://host/a.wav"},
      {"failed download",
       "http://host/missing.wav",
       {"download http://host/missing.wav -> " + ww + "missing.wav", "intake refused " + ww + "missing.wav"},
       ww + "missing.wav"},
      // The disk took none of it: that is said, with where it was to go, and nothing is taken in.
      {"download onto a full disk",
       "http://host/full disk.wav",
       {"download http://host/full disk.wav -> " + ww + "full disk.wav",
        "refused " + ww + "full disk.wav M_WRITE_FAILED"},
       ww + "full disk.wav"},
      {"MP3 file",
       "C:\\home\\song.mp3",
       {"decode C:\\home\\song.mp3 -> " + ww + "song.wav", "insert " + ww + "song.wav", clip + ww + "song.wav"},
       ww + "song.wav"},
      // A name that climbs out of its folder or names a drive stays in the folder.
      {"climbing name",
       "http://host/..\\..\\Morvel4\\Program\\metro.wav",
       {"download http://host/..\\..\\Morvel4\\Program\\metro.wav -> " + ww + "metro.wav", "insert " + ww + "metro.wav",
        clip + ww + "metro.wav"},
       ww + "metro.wav"},
      {"drive in the name",
       "http://host/C:metro.wav",
       {"download http://host/C:metro.wav -> " + ww + "metro (2).wav", "insert " + ww + "metro (2).wav",
        clip + ww + "metro (2).wav"},
       ww + "metro (2).wav"},
  };
  OutsideDrops drops(state, tools, neighbours());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    std::string item = c.item;
    drops.DropWebFile(item);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(item, c.itemAfter);
  }
  EXPECT_EQ(plat::files::fileLength("C:\\Quelbo\\Morvel4\\Program\\metro.wav"), 300);  // the program's own file
}

TEST_F(DroppedItems, ADownloadNeverReplacesAFile) {
  write("Quelbo/WEBWAVES/beat.wav", "mine");
  OutsideDrops drops(state, tools, neighbours());
  std::string item = "http://host/beat.wav";
  drops.DropWebFile(item);
  EXPECT_EQ(item, std::string(kWebWaves) + "beat (2).wav");
  EXPECT_EQ(world.root().read("c/Quelbo/WEBWAVES/beat.wav"), "mine");
}

TEST_F(DroppedItems, ADownloadedMp3IsDecodedAndDeleted) {
  OutsideDrops drops(state, tools, neighbours());
  std::string item = "http://host/tune.mp3";
  drops.DropWebFile(item);
  EXPECT_EQ(item, std::string(kWebWaves) + "tune.wav");
  EXPECT_FALSE(exists("Quelbo/WEBWAVES/tune.mp3"));
  EXPECT_TRUE(exists("Quelbo/WEBWAVES/tune.wav"));
}

TEST_F(DroppedItems, ACancelledDecodeImportsNothing) {
  cancelDecode = true;
  OutsideDrops drops(state, tools, neighbours());
  std::string item = "C:\\home\\song.mp3";
  drops.DropWebFile(item);
  EXPECT_EQ(log, std::vector<std::string>{"decode C:\\home\\song.mp3 -> " + std::string(kWebWaves) + "song.wav"});
  EXPECT_FALSE(exists("Quelbo/WEBWAVES/song.wav"));
  EXPECT_TRUE(exists("home/song.mp3"));  // the user's own file stays
}

// On a scene that takes no sounds nothing is fetched, decoded or entered:
// each item is refused, named with the reason.
TEST_F(DroppedItems, ASceneThatTakesNoSoundsRefusesEveryItemBeforeTakingItIn) {
  sceneTakesSounds = false;
  OutsideDrops drops(state, tools, neighbours());
  for (std::string item : {"C:\\home\\kick.WAV", "http://host/loops/beat.wav", "C:\\home\\song.mp3"}) {
    log.clear();
    const std::string dropped = item;
    drops.DropWebFile(item);
    EXPECT_EQ(log, std::vector<std::string>{"refused " + dropped + " M_NO_DROP_HERE"});
  }
  EXPECT_FALSE(exists("Quelbo/WEBWAVES/beat.wav"));
  EXPECT_FALSE(exists("Quelbo/WEBWAVES/song.wav"));
}

}  // namespace
