#pragma once
// The settings store: ten numbered groups of key/value entries, kept in the
// settings ini between runs. A group text is its entries one after the other,
// each key, "#°_#", value, "%°_%", the most recently changed last.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/MCToolBox2.h"

class MCPersistanceMaster2 {
 public:
  static constexpr int32_t kGroupCount = 10;
  static constexpr std::string_view kSeparator = "#\xC2\xB0_#";  // "#°_#"
  static constexpr std::string_view kEndMarker = "%\xC2\xB0_%";  // "%°_%"

  MCPersistanceMaster2();

  // The whole text of a group; "" for a number outside 1..10.
  std::string GetPersistanceString(int32_t group) const;
  // Replaces the whole text of a group; nothing for a number outside 1..10.
  void SetPersistanceString(int32_t group, std::string_view text);
  // "Preset" 1, "Globale" 2, "Mix" 3, "PresetSpecial" 4, "Gruppe1".."Gruppe3"
  // 5..7, "Hyper" 8, "User1" 9, "User2" 10 (any case); 0 for any other name.
  int32_t CPersistenz(std::string_view groupName) const;

  // Writes the ten groups through a temporary file renamed over the old one,
  // so a failed write keeps the good file. Always 1 for the callers; whether
  // the file was written is told by lastWriteSucceeded().
  [[nodiscard]] int32_t WriteIni(std::string_view path);
  // -1 when no file exists at the path (also for ""), the groups left as they
  // are; else reads it and gives 1.
  int32_t ReadIni(std::string_view path);
  bool lastWriteSucceeded() const { return lastWriteOk_; }

  // Stores the value under the key; always 1.
  int32_t SetPersistantValue(int32_t group, std::string_view key, std::string_view value);
  // The value under the key (or under a longer key ending with it); "" when none.
  std::string GetPersistantValue(std::string_view key, int32_t group) const;

  // Releases the private tool box and empties all ten groups.
  void UnloadAll();

  // One ini line (without its line end) for a group text, and back. Texts are
  // written as they stand in double quotes; one with a line break or a
  // character outside the code page is written escaped after a "~" ("%0D",
  // "%0A", "%25", UTF-8 bytes), so that it cannot shift the groups after it.
  static std::string encodeIniLine(std::string_view groupText);
  static std::string decodeIniLine(std::string_view lineBytes);

 private:
  std::string FindPersistantValue(int32_t group, std::string_view key) const;
  void StorePersistantValue(int32_t group, std::string_view key, std::string_view value);

  // The most a settings file, and a group's line of it, is read to.
  static constexpr std::size_t kMostIniBytes = std::size_t(16) << 20;
  void readLongIni(std::string_view path);

  static bool validGroup(int32_t group) { return group >= 1 && group <= kGroupCount; }
  std::string& groupText(int32_t group) { return groups_[static_cast<std::size_t>(group - 1)]; }
  const std::string& groupText(int32_t group) const { return groups_[static_cast<std::size_t>(group - 1)]; }

  std::array<std::string, kGroupCount> groups_;
  std::unique_ptr<MCToolBox2> toolBox_;
  bool lastWriteOk_ = true;
};
