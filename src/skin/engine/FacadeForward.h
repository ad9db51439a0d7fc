#pragma once
// Forwarding to the members the element contract does not carry yet, inside
// a member of the application master that has `elementindex`: the element's
// answer, or the caller's default when it has no such members.
#define FORWARD_THROUGH(members, fallback, call) \
    do {                                          \
        if (auto* p = members(elementindex)) {    \
            return p->call;                       \
        }                                         \
        return fallback;                          \
    } while (false)
#define FORWARD(fallback, call) FORWARD_THROUGH(pending, fallback, call)
// The same for the list members of list kinds.
#define FORWARD_LIST(fallback, call) FORWARD_THROUGH(lists, fallback, call)
// And for the members of text edits.
#define FORWARD_TEXT(fallback, call) FORWARD_THROUGH(textEdits, fallback, call)
// The same for the members of the list-view kinds.
#define FORWARD_LISTVIEW(fallback, call) FORWARD_THROUGH(listViews, fallback, call)
#define FORWARD_LISTVIEW_VOID(call)            \
    do {                                       \
        if (auto* p = listViews(elementindex)) \
            p->call;                           \
    } while (false)
#define FORWARD_VOID(call)                   \
    do {                                     \
        if (auto* p = pending(elementindex)) \
            p->call;                         \
    } while (false)
