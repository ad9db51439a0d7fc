#pragma once
// The effects studio on the whole program: the demo sound library beside the
// program folder, the studio's controller and its main wave editor.
#include <sndfile.h>

#include "ProgramFixture.h"
#include "features/fxstudio/qb_SampleEditor.h"
#include "platform/waveeditor/WaveEditor.h"
#include "skin/elements/MCTimeAndTune.h"

namespace studiotest {

using namespace programtest;

// A WAV file's 16-bit samples, interleaved, and its channel count.
inline std::vector<int16_t> readWave(const std::filesystem::path& path, int& channels) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (f == nullptr) return {};
  std::vector<int16_t> out(static_cast<std::size_t>(info.frames * info.channels));
  sf_readf_short(f, out.data(), info.frames);
  sf_close(f);
  channels = info.channels;
  return out;
}

class EffectsStudioTest : public ProgramTest {
 protected:
  // The demo installation's sound library and catalogue beside its program folder.
  void SetUp() override {
    ProgramTest::SetUp();
    copyDemoLibrary(std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
  }
  qb_SampleEditor& studio() { return *main->features().find<qb_SampleEditor>(); }
  MCTimeAndTune* pad(const std::string& name) {
    MCAppMaster2* m = main->appMaster();
    return dynamic_cast<MCTimeAndTune*>(m->element(m->GetElementIndex(name)));
  }
  std::string stateOf(const std::string& name) {
    MCAppMaster2* m = main->appMaster();
    return m->GetButtonState(m->GetElementIndex(name));
  }
  // Only the shown page's button is lit.
  void expectPageLit(const std::string& page) {
    for (const char* b : {"FX_FXEQ", "FX_FXPOWERSWEEP", "FX_FXVOCODER", "FX_FXTIME"})
      EXPECT_EQ(stateOf(b), b == page ? "active" : "passive") << "on " << page << ": " << b;
  }
  plat::waveeditor::WaveEditor& control() { return *studio().mainControl(); }
  static Log engineCalls(std::initializer_list<const char*> names) {
    Log out;
    for (const std::string& call : testsupport::ProgramWorld::engineCalls())
      for (const char* name : names)
        if (call.rfind(std::string(name) + ",", 0) == 0 || call == name) out.push_back(call);
    return out;
  }
  // Pixels of the editor's window that are neither its background nor its zero line.
  int wavePixels() {
    const plat::Surface* s = plat::gui::ws().surface(control().hwnd());
    int n = 0;
    for (int y = 0; y < s->height(); ++y)
      for (int x = 0; x < s->width(); ++x) {
        const plat::Pixel p = s->at(x, y) & 0xFFFFFFu;
        if (p != 0 && p != 0xd4d4d4u) ++n;
      }
    return n;
  }
};

}  // namespace studiotest
