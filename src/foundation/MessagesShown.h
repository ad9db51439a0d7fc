#pragma once
// The notices and questions the program showed (or queued behind one shown)
// since it started: what tells a person of a failure.
#include <cstdint>

void noteMessageShown();
uint64_t messagesShown();
