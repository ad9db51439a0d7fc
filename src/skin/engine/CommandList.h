#pragma once
// Commands joined by "%&%" in one text, with their values joined the same way
// in a second text, paired by position for sending one after the other.
#include <string>
#include <string_view>
#include <vector>

namespace skin::engine {

struct CommandPair {
  std::string command;
  std::string value;
  friend bool operator==(const CommandPair&, const CommandPair&) = default;
};

inline constexpr std::string_view kCommandSeparator = "%&%";

// A text without the separator is one command with the value as it stands.
// Otherwise: an empty value text gives every command the value ""; else there
// is one pair per value, commands beyond the values are not sent, and values
// beyond the commands go out with an empty command (all but the last of them
// with an empty value as well).
std::vector<CommandPair> splitCommandList(std::string_view befehl, std::string_view befehlvalue);

}  // namespace skin::engine
