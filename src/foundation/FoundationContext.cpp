/*
 * Hands out one shared context, built on the first call.
 */
#include "foundation/FoundationContext.h"

FoundationContext& foundation() {
  static FoundationContext context;
  return context;
}
