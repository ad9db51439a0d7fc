/*
 * Stores the count of untold failures before raising the message count, so a reader who sees the
 * new count finds that message's failures, or a later one's.
 */
#include "foundation/MessagesShown.h"

#include <atomic>

#include "platform/files/Failures.h"

namespace {
std::atomic<uint64_t> g_messagesShown{0};
std::atomic<uint64_t> g_failuresBefore{0};
}  // namespace

void noteMessageShown() {
  g_failuresBefore = plat::files::failures() + plat::files::failedWritersOpen() - plat::files::failuresToldBefore();
  ++g_messagesShown;
}

uint64_t messagesShown() { return g_messagesShown.load(); }

uint64_t failuresBeforeLastMessage() { return g_failuresBefore.load(); }
