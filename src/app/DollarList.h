#pragma once
// The "$%$" list format in which the effect-LED sets are stored: a count of
// at least two digits, "$%$", then every item followed by "$%$".
#include <string>
#include <string_view>

#include "foundation/KeyedCollection.h"

// The set's keys in its order; an empty set gives "00$%$".
std::string writeDollarList(const KeyedCollection<std::string>& set);
// Adds the listed items the set does not hold yet (keys ignore case); a list
// whose first two characters are no number adds nothing.
void readDollarList(std::string_view list, KeyedCollection<std::string>& set);
