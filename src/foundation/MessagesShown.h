#pragma once
// The notices and questions the program showed (or queued behind one shown)
// since it started: what tells a person of a failure.
#include <cstdint>

void noteMessageShown();
uint64_t messagesShown();
// The failures not told before (plat::files) there were when the last notice
// or question came: it tells of those, not of a failure after it (a Yes to
// replace a file, then the write failing untold).
uint64_t failuresBeforeLastMessage();
