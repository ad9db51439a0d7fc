/*
 * Decodes an MPEG sound into a 16-bit WAV file a step at a time, with one conversion held for the
 * whole process. SoundPlay opens source and destination and sets that state up; each SoundSchritt
 * call then decodes and writes one block and returns the progress. The stream's end commits the
 * WAV file, while a cancel, a failed write, a new start or a reset abandons it. The calls share
 * the state without a lock, so they must not overlap.
 */
#include "platform/media/QsbKom.h"

#include <mpg123.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/files/Files.h"
#include "platform/media/WaveFile.h"
#include "platform/text/Text.h"

namespace plat::media {

namespace {

struct HandleDeleter {
  void operator()(mpg123_handle* h) const {
    mpg123_close(h);
    mpg123_delete(h);
  }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

struct Conversion {
  Handle decoder;
  WaveWriter writer;
  int32_t channels = 0;
  int64_t totalFrames = 0;  // 0 when unknown
  int64_t doneFrames = 0;
  bool finished = true;
  bool notWritten = false;  // the WAV file could not be written
};

Conversion& conversion() {
  static Conversion c;
  return c;
}

// A decoder giving 16-bit samples at whatever rate and channel count the file has.
Handle openDecoder(const std::string& hostPath) {
  // Tried once per process: a failure is remembered, and every later open returns null.
  static const bool initialised = mpg123_init() == MPG123_OK;
  if (!initialised) return nullptr;
  int err = 0;
  Handle h(mpg123_new(nullptr, &err));
  if (!h) return nullptr;
  mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  mpg123_format_none(h.get());
  const long* rates = nullptr;
  std::size_t count = 0;
  mpg123_rates(&rates, &count);
  for (std::size_t i = 0; i < count; ++i)
    mpg123_format(h.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open(h.get(), hostPath.c_str()) != MPG123_OK) return nullptr;
  return h;
}

void finish(Conversion& c, bool complete) {
  if (complete) {
    // A WAV file that could not be put in place is not there, and the
    // caller goes by the file: a conversion that leaves none has failed.
    c.notWritten = !c.writer.commit();
  } else {
    c.writer.abandon();
  }
  c.decoder.reset();
  c.finished = true;
}

// Thousandths of the length: 30000 of 40000 frames give 750. The cap at 999 holds when more frames
// come than the length foretold; an unknown length gives a steady 500.
int32_t progress(const Conversion& c) {
  if (c.finished) return kSoundStepDone;
  if (c.totalFrames <= 0) return 500;
  return static_cast<int32_t>(std::min<int64_t>(999, c.doneFrames * 1000 / c.totalFrames));
}

int32_t step(Conversion& c) {
  if (c.finished) return kSoundStepDone;
  std::vector<int16_t> buffer(static_cast<std::size_t>(kSoundStepFrames) * static_cast<std::size_t>(c.channels));
  const std::size_t frameBytes = sizeof(int16_t) * static_cast<std::size_t>(c.channels);
  std::size_t filled = 0;  // bytes
  bool ended = false;
  while (filled < buffer.size() * sizeof(int16_t)) {
    std::size_t got = 0;
    const int r = mpg123_read(c.decoder.get(), reinterpret_cast<unsigned char*>(buffer.data()) + filled,
                              buffer.size() * sizeof(int16_t) - filled, &got);
    // Counted before the result is looked at, since the call that reports the end may also deliver
    // bytes.
    filled += got;
    // A new format may be announced with no bytes at all, so only an empty MPG123_OK counts as the
    // end.
    if (r == MPG123_NEW_FORMAT || (r == MPG123_OK && got > 0)) continue;
    // The end of the stream, or a fault in it: what was decoded so far is the file.
    ended = true;
    break;
  }
  // Whole frames only: in stereo a frame is 4 bytes, so 4098 bytes give 1024 frames.
  const auto frames = static_cast<int64_t>(filled / frameBytes);
  c.doneFrames += frames;
  if (!c.writer.write(buffer.data(), frames)) {
    finish(c, false);
    c.notWritten = true;
    return kSoundStepDone;
  }
  if (ended) finish(c, true);
  return progress(c);
}

}  // namespace

int32_t SoundPlay(const char* source, int32_t /*mode*/, const char* destination) {
  Conversion& c = conversion();
  if (!c.finished) finish(c, false);
  c.notWritten = false;
  if (source == nullptr || destination == nullptr) return kSoundCannotOpen;
  const std::string sourcePath = plat::text::fromCodePage(source);
  if (!plat::files::fileExists(sourcePath)) return kSoundCannotOpen;
  Handle decoder = openDecoder(plat::files::toHost(sourcePath).string());
  if (!decoder) return kSoundCannotOpen;
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  if (mpg123_getformat(decoder.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels <= 0)
    return kSoundNotMpeg;
  // Holds the decoder to the format just found, because the WAV file is opened with a single rate
  // and channel count.
  mpg123_format_none(decoder.get());
  mpg123_format(decoder.get(), rate, channels, encoding);
  // Walks the whole file so that mpg123_length below is exact rather than an estimate.
  mpg123_scan(decoder.get());
  if (!c.writer.open(plat::text::fromCodePage(destination), static_cast<int32_t>(rate), channels)) {
    c.notWritten = true;
    return kSoundCannotOpen;
  }
  c.decoder = std::move(decoder);
  c.channels = channels;
  // A negative length, mpg123's error, becomes 0, which progress() takes as unknown.
  c.totalFrames = std::max<int64_t>(0, mpg123_length(c.decoder.get()));
  c.doneFrames = 0;
  c.finished = false;
  return kSoundStarted;
}

// Passing kSoundStepDone cancels a running conversion; any other value asks for the next block.
int32_t SoundSchritt(int32_t value) {
  Conversion& c = conversion();
  if (value == kSoundStepDone) {
    if (!c.finished) finish(c, false);
    return kSoundStepDone;
  }
  return step(c);
}

bool SoundNotWritten() { return conversion().notWritten; }

void resetQsbKom() {
  Conversion& c = conversion();
  if (!c.finished) finish(c, false);
  c.channels = 0;
  c.totalFrames = 0;
  c.doneFrames = 0;
  c.notWritten = false;
}

}  // namespace plat::media
