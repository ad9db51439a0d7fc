#pragma once
// Stand-in for the tool library's raw pictures: a picture file made into a
// memory picture of a given size, kept until the library is told to let its
// temporary picture go. The file may be in any format the picture layer reads.
#include <cstdint>
#include <string>

namespace plat {
class Surface;
}

namespace plat::toollib {

// The picture in `file` (a Windows path) stretched to width x height. The
// answer stays valid until the next call or ATempPic; nullptr when the file
// cannot be read or the size is empty.
const plat::Surface* ARaw2MemBild(const std::string& file, int32_t width, int32_t height);
// Lets the temporary picture go (the three values are the library's own and unused here).
void ATempPic(int32_t a, int32_t b, int32_t c);

}  // namespace plat::toollib
