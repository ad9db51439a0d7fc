#pragma once
// Forwarding to an element member inside a member of the application master
// that has `elementindex`: the element's answer, or the caller's default when
// there is no element at that index (a kind that lacks the member answers
// the contract's default).
#define FORWARD_THROUGH(members, fallback, call) \
  do {                                           \
    if (auto* p = members(elementindex)) {       \
      return p->call;                            \
    }                                            \
    return fallback;                             \
  } while (false)
#define FORWARD(fallback, call) FORWARD_THROUGH(element, fallback, call)
// The same for the members of the list-view kinds.
#define FORWARD_LISTVIEW(fallback, call) FORWARD_THROUGH(listViews, fallback, call)
#define FORWARD_LISTVIEW_VOID(call)                 \
  do {                                              \
    if (auto* p = listViews(elementindex)) p->call; \
  } while (false)
#define FORWARD_VOID(call)                        \
  do {                                            \
    if (auto* p = element(elementindex)) p->call; \
  } while (false)
