/*
 * Builds the world the pool tests run in and reads results back from it. The constructor creates
 * the folders and fills the application state, after which a test puts its files, calls
 * startEngine if it needs engine calls, and then start to write and load a catalogue. The engine's
 * calls collect in one log shared through ProgramWorld, which startEngine empties and engineCalls
 * filters.
 */
#include "PoolFixture.h"

#include "engine/qb_AudioProxy.h"
#include "platform/audioengine/AudioEngine.h"

namespace files = plat::files;

namespace pooltest {

namespace {

std::string le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string le16(uint16_t v) { return {char(v), char(v >> 8)}; }

}  // namespace

std::string wave(int64_t dataBytes, int channels, int rate, int bits, const std::string& before,
                 const std::string& after) {
  // Bytes for one sample across the channels: 2 channels of 16 bits give 4, and at 44100 Hz that
  // makes 176400 bytes a second.
  const uint16_t align = uint16_t(channels * bits / 8);
  std::string body = "WAVEfmt " + le32(16) + le16(1) + le16(uint16_t(channels)) + le32(uint32_t(rate)) +
                     le32(uint32_t(rate) * align) + le16(align) + le16(uint16_t(bits)) + before + "data" +
                     le32(uint32_t(dataBytes)) + std::string(std::size_t(dataBytes), '\0') + after;
  // The RIFF size counts from "WAVE" on, without the 8 bytes of tag and size before it.
  return "RIFF" + le32(uint32_t(body.size())) + body;
}

PoolTest::PoolTest() {
  for (const char* folder : {"C:\\Quelbo\\", "C:\\Quelbo\\Morvel4\\", kProgram, kLibrary, "C:\\WINDOWS\\"})
    EXPECT_TRUE(files::createFolder(folder));
  app.services = &world.services();
  skin.applicationValues["INSERT_SAMPLE_NUMMER"] = "60000";
  app.setSkinEngine(&skin);
  app.state.ProgramFolder = kProgram;
  app.state.SoundLibraryFolder = kLibrary;
  app.state.BlockAPath = std::string(kLibrary) + "QSBBLOCKA";
  app.state.BlockBPath = std::string(kLibrary) + "QSBBLOCKB";
  app.state.BlockAFirst = 21500, app.state.BlockALast = 36692;
  app.state.BlockBFirst = 36693, app.state.BlockBLast = 37674;
  app.state.CurrentTempo = 140;
  world.services().foundation.neighbours.setMessageDialog(&notices);
}

// The world is declared before the recorder and the engine side, so it outlives both. Its pointers
// to them are cleared here, before those members are destroyed.
PoolTest::~PoolTest() {
  world.services().foundation.neighbours.setMessageDialog(nullptr);
  world.services().proxy.setNeighbours(nullptr);
}

// The neighbours and the program folder are set before the proxy starts, and the log is emptied
// last so that the start's own calls don't count.
void PoolTest::startEngine() {
  qb_AudioProxy& proxy = world.services().proxy;
  proxy.setNeighbours(&engineSide);
  proxy.appState().ProgramFolder = kProgram;
  proxy.R_DoAudioProxyInit();
  ASSERT_TRUE(plat::audioengine::isRunning());
  testsupport::ProgramWorld::forgetEngineCalls();
}

void PoolTest::start(const std::vector<cattest::Rec>& records) {
  put(kCatalogue, cattest::catalogueOf(records));
  samples().InitSampleDatabase();
}

// Returns a copy, so a test can keep it while the catalogue changes.
SampleRecord PoolTest::record(const std::string& displayName) {
  const SampleRecord* r = cat().record(cat().find(displayName));
  return r != nullptr ? *r : SampleRecord{};
}

std::vector<std::string> PoolTest::engineCalls(const std::string& entryPoint) {
  std::vector<std::string> out;
  for (const std::string& call : testsupport::ProgramWorld::engineCalls())
    if (call.rfind(entryPoint + ",", 0) == 0) out.push_back(call);
  return out;
}

// Block 99 and group 12 mark the record as the user's own, where a plain Rec has block 1 and group
// 13. Records used together need different numbers, passed by the caller.
cattest::Rec own(const std::string& name, const std::string& file, const std::string& number) {
  cattest::Rec r;
  r.name = name, r.block = "99", r.tagged = name, r.file = file, r.group = "12", r.number = number, r.bars = "1";
  return r;
}

}  // namespace pooltest
