#pragma once
// Where a line of text may end, as each script allows: at a blank, after a
// hyphen, between two ideographs, and between the words of a script written
// without blanks (Thai, Lao, Khmer, Myanmar), which a dictionary finds. Never
// inside a letter as a person sees it nor inside a word of such a script,
// nor before a folder's separator in a path.
// Every place that breaks a text into lines asks here.
#include <cstddef>
#include <string_view>
#include <vector>

namespace plat::linebreaks {

// The byte offsets, in increasing order, at which a next line may start:
// after the blanks that end a line, so that they stay behind on it. The
// text's length is the last; an empty text has none.
std::vector<std::size_t> opportunities(std::string_view utf8);

}  // namespace plat::linebreaks
