/*
 * Checks the keyed text store of plat::threadvars and its trip through value text files on disk.
 * The fixture points the file root at a temporary folder, so C:\Program\x.dat lands in
 * c/Program/x.dat below it. The store outlives a single test, which is why it is emptied both
 * before and after each one. The tests compare the raw bytes of a saved file as well as the values
 * that loading brings back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files/Files.h"
#include "platform/threadvars/ThreadVars.h"
#include "support/TempDir.h"

namespace {

namespace tv = plat::threadvars;

class ThreadVars : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot_ = plat::files::root();
    plat::files::setRoot(dir_.path());
    std::filesystem::create_directories(dir_.path() / "c/Program");
    tv::TV_RemoveAll();
  }
  void TearDown() override {
    tv::TV_RemoveAll();
    plat::files::setRoot(savedRoot_);
  }
  std::string read(const std::string& name) const { return dir_.read("c/Program/" + name); }
  void write(const std::string& name, const std::string& bytes) const { dir_.write("c/Program/" + name, bytes); }

  testsupport::TempDir dir_;
  std::filesystem::path savedRoot_;
};

TEST_F(ThreadVars, ValuesAreKeptByKeyWithoutCase) {
  EXPECT_EQ(tv::VGet("missing"), "");
  tv::VSet("QuelbO_Result_Taskid", "12");
  tv::VSet("quelbo_result_taskid", "13");
  EXPECT_EQ(tv::VGet("QUELBO_RESULT_TASKID"), "13");
  tv::TV_RemoveAll();
  EXPECT_EQ(tv::VGet("QuelbO_Result_Taskid"), "");
}

TEST_F(ThreadVars, SavesAndLoadsTheValueTextFile) {
  tv::VSet("QuelbO_Result_Taskid", "42");
  // Line breaks and percent signs are escaped so that an entry stays on one line. An equals sign
  // is escaped only in a key, because loading splits at the first one. The umlauts go to disk as
  // single bytes and come back as UTF-8.
  tv::VSet("quelbo_result_title", "Grün = schön\r\n100%");
  tv::VSet("a=b", "");
  EXPECT_EQ(tv::TV_SaveValueTextFile("C:\\Program\\convertResult.dat"), 1);
  EXPECT_EQ(read("convertResult.dat"),
            "QuelbO_Result_Taskid=42\r\nquelbo_result_title=Gr\xFCn = sch\xF6n%0D%0A100%25\r\na%3Db=\r\n");

  tv::TV_RemoveAll();
  // Loading merges into the store: a key the file lacks stays, a key it holds is overwritten.
  tv::VSet("kept", "1");
  tv::VSet("quelbo_result_title", "old");
  EXPECT_EQ(tv::TV_LoadValueTextFile("C:\\Program\\convertResult.dat"), 1);
  EXPECT_EQ(tv::VGet("kept"), "1");
  EXPECT_EQ(tv::VGet("quelbo_result_title"), "Grün = schön\r\n100%");
  EXPECT_EQ(tv::VGet("a=b"), "");
  EXPECT_EQ(tv::VGet("quelbo_result_taskid"), "42");
}

TEST_F(ThreadVars, ReadsRequestFilesAndRefusesWhatIsNotThere) {
  // Bare \n line ends are accepted, a line without a separator is skipped without failing the
  // load, and blanks around the equals sign stay part of key and value.
  write("convertRequest.dat", "QuelbO_Request_Taskid=7\nno separator here\nQuelbO_Request_Infoonly = 1\n");
  EXPECT_EQ(tv::TV_LoadValueTextFile("C:\\Program\\convertRequest.dat"), 1);
  EXPECT_EQ(tv::VGet("QuelbO_Request_Taskid"), "7");
  EXPECT_EQ(tv::VGet("QuelbO_Request_Infoonly "), " 1");
  EXPECT_EQ(tv::TV_LoadValueTextFile("C:\\Program\\missing.dat"), 0);
  EXPECT_EQ(tv::TV_SaveValueTextFile("C:\\No\\Folder\\x.dat"), 0);
}

}  // namespace
