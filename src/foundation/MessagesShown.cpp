#include "foundation/MessagesShown.h"

#include <atomic>

namespace {
std::atomic<uint64_t> g_messagesShown{0};
}  // namespace

void noteMessageShown() { ++g_messagesShown; }

uint64_t messagesShown() { return g_messagesShown.load(); }
