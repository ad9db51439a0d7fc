/*
 * Cuts commands and values at the separator and pairs the pieces by position; a single command's
 * value is left uncut.
 */
#include "skin/engine/CommandList.h"

#include "platform/text/Text.h"

namespace skin::engine {

std::vector<CommandPair> splitCommandList(std::string_view befehl, std::string_view befehlvalue) {
  if (befehl.find(kCommandSeparator) == std::string_view::npos)
    return {{std::string(befehl), std::string(befehlvalue)}};

  const auto commands = plat::text::split(befehl, kCommandSeparator);
  std::vector<CommandPair> out;
  if (befehlvalue.empty()) {
    for (const auto& c : commands) out.push_back({c, ""});
    return out;
  }
  const auto values = plat::text::split(befehlvalue, kCommandSeparator);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Commands a, b with values 1, 2, 3, 4 give a/1, b/2, an empty pair, then an empty command
    // with 4.
    if (i < commands.size())
      out.push_back({commands[i], values[i]});
    else
      out.push_back({"", i + 1 == values.size() ? values[i] : std::string()});
  }
  return out;
}

}  // namespace skin::engine
