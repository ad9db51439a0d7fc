#pragma once
// Whether a mix file carries samples inside it: the waves behind its
// engine part, put there when it was saved with "Save imported samples with
// the mix" ticked. A mix that carries them is saved with them again.
#include <string_view>

namespace mixfile {

// False also for a file that is not there or is no mix.
bool carriesSamples(std::string_view winPath);

}  // namespace mixfile
