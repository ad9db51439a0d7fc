#include "skin/elements/SourceAccess.h"

// The bitmap source cache is not in yet: every picture counts as missing, so
// bitmaps keep what their records give them.
namespace skin::source {

int32_t AddSource(MCSourceMaster*, const std::string&, bool) { return -1; }

SourceInfo Info(MCSourceMaster*, int32_t) { return {}; }

}  // namespace skin::source
