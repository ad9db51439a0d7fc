/*
 * Sends a text command through a replaceable function and turns its answer into text or a number.
 */
#include "engine/MciCommand.h"

#include <string>

#include "foundation/Guarded.h"
#include "platform/media/Mci.h"
#include "platform/text/Text.h"

MciSendString systemMci() { return plat::media::mciSendString; }

std::string sendMciCommand(const MciSendString& send, std::string_view command, int32_t window) {
  std::string buffer(128, ' ');
  const std::string bytes = plat::text::toCodePage(command);
  if (send) {
    guarded([&] { send(bytes.c_str(), buffer.data(), 127, window); });
  }
  // Without a zero in the buffer, as when no function is set, find gives npos and all 128
  // characters are kept.
  return plat::text::fromCodePage(buffer.substr(0, buffer.find('\0')));
}

int32_t mciNumber(std::string_view answer) {
  const std::optional<double> n = plat::text::parseNumber(answer);
  return n ? plat::text::toInt32(*n) : 0;
}
