// The list of samples a mix carries inside: lists stored by earlier saves
// read as they always did, and names and paths holding the separators come
// back as written.
#include <gtest/gtest.h>

#include "engine/ImportSamplesList.h"

namespace {

using importlist::Entry;

TEST(ImportSamplesList, StoredListsReadAsBefore) {
  const struct {
    const char* name;
    const char* list;
    std::vector<Entry> entries;
    bool writtenSo;  // the entries are written as this list again
  } cases[] = {
      {"empty", "", {}, true},
      {"two samples",
       "Low$#$C:\\S\\low.wav$%$Kick$#$C:\\S\\kick.wav$%$",
       {{"Low", "C:\\S\\low.wav"}, {"Kick", "C:\\S\\kick.wav"}},
       true},
      {"dollars that are no separator", "Cost $5$#$C:\\$\\a$b.wav$%$", {{"Cost $5", "C:\\$\\a$b.wav"}}, true},
      {"a last path without its end", "Low$#$C:\\S\\low.wav", {{"Low", "C:\\S\\low.wav"}}, false},
      {"a tail that is no entry", "Low$#$C:\\S\\low.wav$%$junk", {{"Low", "C:\\S\\low.wav"}}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(importlist::read(c.list), c.entries) << c.name;
    if (c.writtenSo) {
      EXPECT_EQ(importlist::write(c.entries), c.list) << c.name;
    }
  }
}

TEST(ImportSamplesList, AnyNameAndPathComeBackAsWritten) {
  const std::vector<std::vector<Entry>> lists = {
      {{"Kick $#$ 1", "C:\\S\\kick.wav"}, {"Low", "C:\\S\\low.wav"}},
      {{"Snare $%$ 2", "C:\\S\\snare.wav"}, {"Low", "C:\\S\\low.wav"}},
      {{"a", "C:\\S\\a$%$b.wav"}, {"Low", "C:\\S\\low.wav"}},
      {{"a", "C:\\S\\a$#$b.wav"}, {"Low", "C:\\S\\low.wav"}},
      {{"ends in $#", "C:\\S\\p$"}, {"$", "$$"}, {"$%", "%$"}},
      {{"", ""}, {"Low", "C:\\S\\low.wav"}},
      {{"$#$$%$", "$#$$%$"}},
  };
  for (const auto& entries : lists) {
    const std::string list = importlist::write(entries);
    EXPECT_EQ(importlist::read(list), entries) << list;
  }
}

}  // namespace
