/*
 * Runs splitCommandList over one table of command and value texts, expecting both to be split at
 * %&% and paired by position.
 */
#include "skin/engine/CommandList.h"

#include <gtest/gtest.h>

using skin::engine::CommandPair;
using skin::engine::splitCommandList;

namespace {

TEST(CommandList, SplitsAndPairsByPosition) {
  struct Case {
    const char* befehl;
    const char* value;
    std::vector<CommandPair> expected;
  };
  // With more than one command, a command past the last value is dropped: A, B and C with two
  // values give two pairs.
  const Case cases[] = {
      {"A", "1", {{"A", "1"}}},
      {"A", "1%&%2", {{"A", "1%&%2"}}},  // one command keeps its value whole
      {"A%&%B", "1%&%2", {{"A", "1"}, {"B", "2"}}},
      {"A%&%B", "", {{"A", ""}, {"B", ""}}},
      {"A%&%", "", {{"A", ""}, {"", ""}}},
      {"A%&%B%&%C", "1%&%2", {{"A", "1"}, {"B", "2"}}},
      {"A%&%B", "5", {{"A", "5"}}},
      {"A%&%B", "1%&%2%&%3%&%4", {{"A", "1"}, {"B", "2"}, {"", ""}, {"", "4"}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(splitCommandList(c.befehl, c.value), c.expected) << c.befehl << " / " << c.value;
}

}  // namespace
