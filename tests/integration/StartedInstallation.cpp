// The whole-program tests start on a copy of the demo installation the
// program started on once: with the graphics block its first start wrote, so
// each start reads the pictures as every later start does instead of
// decoding the whole skin and writing the block again, a good part of a
// sanitized test's time. The tests of the first start take the block away
// (testsupport::forgetGraphicsBlock).
#include "support/DemoInstallation.h"

namespace started_installation {

const bool kBlockCopied = (testsupport::copyGraphicsBlockToo(), true);

}  // namespace started_installation
