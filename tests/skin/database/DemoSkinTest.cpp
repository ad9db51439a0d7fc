// The demo installation's skin: it parses without a message, its caches are
// written and read back to the same records.
#include <gtest/gtest.h>

#include <filesystem>

#include "skin/database/DataBaseMaster.h"
#include "skin/database/TextMaster.h"
#include "SkinFixture.h"

using namespace skintest;
using skin::RecordSource;

namespace {

class DemoSkin : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto demo = testsupport::binaryDir() / "demo-root" / "c";
    if (!std::filesystem::exists(demo / "Quelbo" / "Morvel4" / "Program" / "Quelbo_AM.ini"))
      GTEST_SKIP() << "no demo installation in " << demo;
    // A copy, so that the caches written here do not touch the build's installation.
    std::filesystem::create_directories(install.dir.path() / kProgram);
    std::filesystem::copy(demo / "Quelbo" / "Morvel4" / "Program", install.dir.path() / kProgram,
                          std::filesystem::copy_options::recursive);
    install.sink.spyOn = true;
  }
  SkinInstall install;
};

}  // namespace

TEST_F(DemoSkin, ParsesQuietlyAndReadsBackFromItsCaches) {
  MCDataBaseMaster parsed;
  ASSERT_NE(install.open(parsed), "dbError");
  EXPECT_EQ(parsed.elementSource(), RecordSource::Xml);
  EXPECT_TRUE(parsed.cachesWritten());
  EXPECT_EQ(parsed.settings().Resolution, 1024);
  EXPECT_GT(parsed.GetSceneNumber(), 0);
  EXPECT_GT(parsed.GetButtonNumber(), 0);
  EXPECT_GT(parsed.GetBitmapNumber(), 0);
  EXPECT_EQ(install.sink.boxes, std::vector<std::string>{});
  EXPECT_EQ(install.sink.traces, std::vector<std::string>{});
  EXPECT_EQ(install.sink.author, std::vector<std::string>{});

  MCTextMaster texts;
  texts.SetInterface(&install.sink);
  EXPECT_GT(texts.ReadTexte(kAppFolder + parsed.applicationRecord().TextPath.substr(1)), 0);
  EXPECT_EQ(install.sink.author, std::vector<std::string>{});

  MCDataBaseMaster cached;
  ASSERT_NE(install.open(cached), "dbError");
  EXPECT_EQ(cached.applicationSource(), RecordSource::Cache);
  EXPECT_EQ(cached.elementSource(), RecordSource::Cache);
  EXPECT_EQ(cached.applicationRecord(), parsed.applicationRecord());
  EXPECT_EQ(cached.sceneRecords(), parsed.sceneRecords());
  EXPECT_EQ(cached.buttonRecords(), parsed.buttonRecords());
  EXPECT_EQ(cached.bitmapRecords(), parsed.bitmapRecords());
  // Reading the caches leaves them as they are, which diagnostic mode says.
  EXPECT_EQ(install.sink.boxes, std::vector<std::string>{"could not write RawFiles"});
  EXPECT_EQ(install.sink.traces, std::vector<std::string>{});
}
