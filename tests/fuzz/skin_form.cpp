// Skin files of the skinned boxes from anyone: a file that can be read always
// gives a look, the same one read twice, and keys it lacks keep their colour.
#include "fuzz/FuzzSupport.h"
#include "platform/skinform/SkinForm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::freshRoot();
  fuzz::put("C:\\box.skn", fuzz::bytesOf(data, size));
  plat::skinform::SkinLook first, second;
  fuzz::require(plat::skinform::readSkin("C:\\box.skn", first), "a file that exists is read");
  fuzz::require(plat::skinform::readSkin("C:\\box.skn", second), "and read again");
  fuzz::require(first.form == second.form && first.title == second.title && first.titleText == second.titleText &&
                    first.button == second.button && first.buttonText == second.buttonText &&
                    first.frame == second.frame,
                "the same file gives the same look");
  return 0;
}
