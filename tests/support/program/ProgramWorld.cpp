/*
 * Surrounds a test with platform libraries in their starting state, resetting them both when the
 * world is made and when it goes. The base class has already set up the clock and window system
 * when the constructor here runs, and takes them down after the destructor. The engine's call log
 * is shared by the whole process, which is why the functions that read it are static.
 */
#include "support/program/ProgramWorld.h"

#include "platform/analogsynth/AnalogSynth.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/fader/Fader.h"
#include "platform/language/LanguageLibrary.h"
#include "platform/loadimage/LoadImage.h"
#include "platform/media/Mci.h"
#include "platform/media/QsbKom.h"
#include "platform/media/WaveEmbed.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/threadvars/ThreadVars.h"
#include "platform/toollib/ToolLib.h"
#include "platform/volume/VolumeLibrary.h"

namespace testsupport {

namespace {

// The libraries the program reaches beside the window system, as a fresh
// process finds them.
void freshLibraries() {
  plat::audioengine::resetForTests();
  plat::media::resetMciForTests();
  plat::media::resetWaveEmbed();
  plat::media::resetQsbKom();
  plat::loadimage::resetLibrary();
  plat::fader::reset();
  plat::toollib::reset();
  plat::analogsynth::reset();
  plat::threadvars::TV_RemoveAll();
  plat::msgbox::reset();
  plat::language::reset();
  plat::volume::resetTriggers();
}

}  // namespace

ProgramWorld::ProgramWorld(uint32_t clockStart, Root root, bool recordEngineCalls) : HeadlessWorld(clockStart, root) {
  freshLibraries();
  plat::audioengine::recordCalls(recordEngineCalls);
  // Emptied even when recording is off, so no calls from an earlier world show up in engineCalls.
  plat::audioengine::clearRecordedCalls();
}

ProgramWorld::~ProgramWorld() {
  // Left to the member's own destruction, the services would outlive the library resets below;
  // resetting them here lets them finish with the libraries still in their working state.
  services_.reset();
  plat::audioengine::recordCalls(false);
  freshLibraries();
}

ProgramServices& ProgramWorld::services() {
  if (!services_) services_ = std::make_unique<ProgramServices>();
  return *services_;
}

std::vector<std::string> ProgramWorld::engineCalls() { return plat::audioengine::recordedCalls(); }

std::vector<std::string> ProgramWorld::engineCallNames() {
  std::vector<std::string> names;
  // Cuts at the first comma: "Play,3" gives "Play". Without a comma find returns npos and substr
  // keeps the whole call.
  for (const std::string& call : engineCalls()) names.push_back(call.substr(0, call.find(',')));
  return names;
}

void ProgramWorld::forgetEngineCalls() { plat::audioengine::clearRecordedCalls(); }

}  // namespace testsupport
