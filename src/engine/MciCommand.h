#pragma once
// Commands to the media control interface as the CD, WAV and intro players
// send them: a code-page command text, an answer buffer of 128 spaces with
// the length 127, a notification window (none for the CD and WAV players),
// the answer cut at its first zero.
// Errors are silent: the answer is then empty or the buffer's spaces.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

using MciSendString = std::function<int32_t(const char* command, char* answer, int32_t answerLength, int32_t window)>;

// The platform's media control interface.
MciSendString systemMci();
std::string sendMciCommand(const MciSendString& send, std::string_view command, int32_t window = 0);
// A numeric answer; 0 when it is empty or not a number.
int32_t mciNumber(std::string_view answer);
