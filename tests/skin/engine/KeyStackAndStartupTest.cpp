/*
 * Exercises two small engine parts: a fixed-size ring of key entries, and the parsing of start-up
 * words, character set names and context font sizes. The ring is filled past its capacity, shrunk
 * and released; the parsers get mixed case, unknown names and empty texts.
 */
#include <gtest/gtest.h>

#include "skin/engine/KeyStack.h"
#include "skin/engine/StartupSettings.h"

using namespace skin::engine;

namespace {

TEST(KeyStack, The51stEntryWrapsToPosition1) {
  KeyStack ring(50);
  for (int i = 1; i <= 51; ++i) ring.push({i, 0, -1});
  EXPECT_EQ(ring.writePosition(), 1);
  EXPECT_EQ(ring.at(1).keyCode, 51);
  EXPECT_EQ(ring.at(50).keyCode, 50);
  EXPECT_EQ(ring.pop().keyCode, 51);
  // After 51 the next pop gives 2, the entry in slot 2, and not 50, the key pushed just before 51.
  EXPECT_EQ(ring.pop().keyCode, 2);
}

TEST(KeyStack, ResizeKeepsWhatFits) {
  KeyStack ring(3);
  ring.push({7, 1, 1});
  ring.resize(1);
  EXPECT_EQ(ring.at(1), (KeyStackEntry{7, 1, 1}));
  ring.release();
  ring.push({8, 0, -1});  // no usable slot left: nothing happens
  EXPECT_EQ(ring.pop(), KeyStackEntry{});
}

TEST(StartupFlags, WordsAndCounts) {
  EXPECT_EQ(parseStartupFlags("").counted, 0);
  auto w = parseStartupFlags("NoLoadBreakEvents");
  EXPECT_TRUE(w.noLoadBreakEvents);
  // This word sets its flag but does not add to counted.
  EXPECT_EQ(w.counted, 0);
  w = parseStartupFlags("nosleep useraw");
  EXPECT_TRUE(w.noSleep);
  EXPECT_TRUE(w.useRaw);
  EXPECT_EQ(w.counted, 2);
  w = parseStartupFlags("NOINTRO");
  EXPECT_TRUE(w.noIntro);
  w = parseStartupFlags("useNoSkin useContextList");
  EXPECT_EQ(w.counted, 2);
  EXPECT_TRUE(w.useNoSkin && w.useContextList);
}

TEST(StartupFlags, CharsetsAndContextFontSize) {
  EXPECT_EQ(charsetFromName("russian_charset", 0), 204);
  EXPECT_EQ(charsetFromName("GREEK_CHARSET", 0), 161);
  EXPECT_EQ(charsetFromName("K_CHARSET", 77), 77);
  EXPECT_EQ(charsetFromName("", 77), 77);
  EXPECT_EQ(contextFontSizeFor("12", 15), 12);
  // A size equal to the second argument falls back to 10, as an empty text does.
  EXPECT_EQ(contextFontSizeFor("12", 12), 10);
  EXPECT_EQ(contextFontSizeFor("", 15), 10);
}

}  // namespace
