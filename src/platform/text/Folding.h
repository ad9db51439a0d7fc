#pragma once
// Names compared without case: as the full Unicode case folding folds them,
// in every script ("БАС" is "бас", "ẞ" and "ß" are "ss"), the same on every
// machine (no language's own rules: a Turkish dotted capital I folds to i
// with a dot above). Text.h's equalsNoCase and compareNoCase compare so; a
// map of names without case keys them by this.
#include <string>
#include <string_view>

namespace plat::text {

std::string foldCase(std::string_view utf8);

}  // namespace plat::text
