#pragma once
// What the simulated engine was asked since the last look (it records only
// in a program world made to record): the look forgets the calls.
#include <initializer_list>
#include <string>
#include <vector>

namespace kit {

// Every call ("Name,arg,arg"), without the cursor's.
std::vector<std::string> takeEngineCalls();
// The calls to these entry points, in order; a name may hold leading
// arguments too ("SendProxyCommand,UpdateArranger").
std::vector<std::string> takeEngineCalls(std::initializer_list<const char*> names);

}  // namespace kit
