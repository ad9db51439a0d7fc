/*
 * Moves through a sound by hand movement: it draws the wave with a line and a movement over it,
 * adds up pointer moves and records them to a text file, and plays a movement live or renders it
 * to a wave file. All functions work on one shared state. Drawing goes in layers: a bitmap is
 * created and a wave loaded, the drawn wave is kept as a copy, the line restores that copy, and
 * the movement goes on top last. A recording gets its points only from reading the pointer
 * position between its start and its stop. Waves are brought to 44.1 kHz stereo on loading, and
 * the frame arithmetic depends on that.
 */
#include "platform/scratch/Scratch.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>

#include "platform/audioengine/AudioEngine.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/gfx/Painter.h"
#include "platform/gui/Gui.h"
#include "platform/media/WaveFile.h"

namespace plat::scratch {
namespace {

constexpr double kFramesPerMs = 44.1;
constexpr const char* kMovementHeader = "QSCRATCH 1";
const Pixel kBackground = rgb(16, 20, 26);
const Pixel kLine = rgb(255, 255, 255);

struct Library {
  Pixel colour = rgb(0, 0, 0);
  std::unique_ptr<Surface> bitmap;
  std::unique_ptr<Surface> waveLayer;  // the drawn wave, under the line and the movement
  std::optional<media::Pcm16> wave;
  std::vector<MovementStep> flow;
  bool flowOpen = false;
  // absolute cursor
  bool cursorOn = false;
  Rect cursorArea;
  Point lastPointer;
  // Sum of the horizontal pointer moves since scratchStartAbsoluteCursor(), not a place on the
  // screen.
  int32_t absoluteX = 0;
  // movement recording
  bool recordingMovement = false;
  std::string movementPath;
  uint32_t recordStart = 0;
  std::vector<MovementStep> recorded;
  // live scratch
  bool live = false;
  media::Pcm16 liveWave;
  int64_t liveFrame = 0;
  int32_t liveFactor = 1000, liveVolume = 0;
  // Empty until the first Supdate(), whose position becomes the zero point of the live movement.
  std::optional<int32_t> liveStartX;
  uint32_t liveLastTime = 0;
  int32_t soundsPlayed = 0;
};

Library& lib() {
  static Library l;
  return l;
}

// The wave as 16-bit stereo at 44.1 kHz; nothing when it cannot be read.
std::optional<media::Pcm16> readWave(const std::string& path) {
  media::Pcm16 pcm;
  if (path.empty() || !media::readWaveFile(path, pcm) || pcm.channels <= 0) return std::nullopt;
  if (pcm.rate != 44100 && !media::resample(pcm, 44100)) return std::nullopt;
  // A single channel is doubled to both sides; of more than two channels the first two are kept.
  // frameValue() indexes two values a frame and relies on this.
  if (pcm.channels != 2) {
    media::Pcm16 stereo;
    stereo.rate = 44100;
    stereo.channels = 2;
    for (int64_t i = 0; i < pcm.frames(); ++i) {
      const int16_t* f = &pcm.samples[std::size_t(i * pcm.channels)];
      stereo.samples.push_back(f[0]);
      stereo.samples.push_back(f[pcm.channels > 1 ? 1 : 0]);
    }
    return stereo;
  }
  return pcm;
}

// Frames before the start or past the end count as silence, so a movement may run off the wave.
// The wave has to be stereo.
int16_t frameValue(const media::Pcm16& w, int64_t frame, int channel) {
  if (frame < 0 || frame >= w.frames()) return 0;
  return w.samples[std::size_t(frame * 2 + channel)];
}

// The bitmap again: the wave, then the line and the movement drawn over it.
void restoreWave(Library& l) {
  if (!l.bitmap) return;
  // Assigning into the existing surface keeps the pointer that bitmap() gave out valid.
  if (l.waveLayer)
    *l.bitmap = *l.waveLayer;
  else
    Painter(*l.bitmap).fillRect(Rect::fromSize(0, 0, l.bitmap->width(), l.bitmap->height()), kBackground);
}

// Where the recorded movement stands at a time, by straight steps between its points.
double movementAt(const std::vector<MovementStep>& steps, double ms) {
  if (steps.empty()) return 0;
  // Before the first step and after the last the position holds still. Between steps at 0 ms, x
  // 100 and 10 ms, x 200, the time 4 ms gives 140. The steps must be in order of time, which
  // parseMovement() checks.
  if (ms <= steps.front().ms) return steps.front().x;
  for (std::size_t i = 1; i < steps.size(); ++i)
    if (ms <= steps[i].ms) {
      const MovementStep& a = steps[i - 1];
      const MovementStep& b = steps[i];
      const double span = double(b.ms) - a.ms;
      return span <= 0 ? b.x : a.x + (b.x - a.x) * (ms - a.ms) / span;
    }
  return steps.back().x;
}

bool readMovementFile(const std::string& path, std::vector<MovementStep>& out) {
  std::string text;
  return files::readAll(path, text) && parseMovement(text, out);
}

}  // namespace

// Reads the header line, then one "ms x" pair a line, with LF or CRLF endings. Blank lines are
// skipped after the header, but one before it fails. A header alone succeeds with no steps. On
// failure `out` may hold the steps read before the bad line, so the result has to be checked
// first.
bool parseMovement(std::string_view text, std::vector<MovementStep>& out) {
  out.clear();
  std::size_t at = 0;
  bool header = false;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!header) {
      if (line != kMovementHeader) return false;
      header = true;
      continue;
    }
    if (line.empty()) continue;
    MovementStep step;
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return false;
    const auto a = std::from_chars(line.data(), line.data() + space, step.ms);
    const auto b = std::from_chars(line.data() + space + 1, line.data() + line.size(), step.x);
    // Each number must fill its part of the line, so "12a 5" or a second space is refused. Times
    // may repeat but not go back, because movementAt() searches them in order.
    if (a.ec != std::errc() || b.ec != std::errc() || a.ptr != line.data() + space ||
        b.ptr != line.data() + line.size() || step.ms < 0 || (!out.empty() && step.ms < out.back().ms))
      return false;
    out.push_back(step);
  }
  return header;
}

void scratchRGB(int32_t red, int32_t green, int32_t blue) {
  // Takes effect at the next scratchDrawWave(); what is already drawn keeps its colour.
  lib().colour =
      rgb(uint8_t(std::clamp(red, 0, 255)), uint8_t(std::clamp(green, 0, 255)), uint8_t(std::clamp(blue, 0, 255)));
}

int32_t scratchCreateBitmap(int32_t width, int32_t height) {
  Library& l = lib();
  // The kept wave belongs to the old bitmap; left in place, restoreWave() would copy the old
  // picture and size over the new one.
  l.waveLayer.reset();
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    l.bitmap.reset();
    return 0;
  }
  l.bitmap = std::make_unique<Surface>(width, height, kBackground);
  return 1;
}

void scratchDeleteBitmap() {
  lib().bitmap.reset();
  lib().waveLayer.reset();
}

int32_t scratchLoadWave(const std::string& wavePath) {
  // A failed load also drops the wave held before. The picture changes only when scratchDrawWave()
  // runs again.
  lib().wave = readWave(wavePath);
  return lib().wave ? 1 : 0;
}

// Each column shows the loudest and softest value of its stretch of the wave.
int32_t scratchDrawWave() {
  Library& l = lib();
  if (!l.bitmap) return 0;
  Painter p(*l.bitmap);
  const int w = l.bitmap->width(), h = l.bitmap->height();
  p.fillRect(Rect::fromSize(0, 0, w, h), kBackground);
  if (l.wave && l.wave->frames() > 0) {
    const int64_t frames = l.wave->frames();
    for (int x = 0; x < w; ++x) {
      // Multiplying before dividing makes the columns meet without gaps: 10 frames on 4 columns
      // give 0-2, 2-5, 5-7 and 7-10. The maximum gives each column at least one frame when the
      // bitmap is wider than the wave has frames.
      const int64_t from = frames * x / w, to = std::max(from + 1, frames * (x + 1) / w);
      // Starting both at 0 makes each column reach the middle line, even where the wave stays on
      // one side of it.
      int lo = 0, hi = 0;
      for (int64_t f = from; f < to; ++f) {
        const int v = (frameValue(*l.wave, f, 0) + frameValue(*l.wave, f, 1)) / 2;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
      // Height runs downwards, so the loud side is subtracted: with a height of 200, a peak of
      // 16384 lands at 100 - 50 = 50.
      p.drawLine(Point{x, h / 2 - hi * (h / 2) / 32768}, Point{x, h / 2 - lo * (h / 2) / 32768}, l.colour);
    }
  }
  // Kept without a wave too, as plain background, so the line can be moved by restoring this copy
  // instead of reading the wave again.
  l.waveLayer = std::make_unique<Surface>(*l.bitmap);
  return 1;
}

void scratchDeleteWave() { lib().wave.reset(); }

void scratchDrawLine(int32_t x, int32_t) {
  Library& l = lib();
  // Wipes the previous line and any movement drawn, so scratchDrawFlow() has to come after this
  // call.
  restoreWave(l);
  if (l.bitmap) Painter(*l.bitmap).drawLine(Point{x, 0}, Point{x, l.bitmap->height() - 1}, kLine);
}

void scratchGetLineUpdate(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
  left = top = 0;
  // The whole bitmap counts as changed. Without one, right and bottom keep the caller's values, so
  // they must be set before the call.
  right = lib().bitmap ? lib().bitmap->width() : right;
  bottom = lib().bitmap ? lib().bitmap->height() : bottom;
}

void scratchStartFlow(const std::string& movementPath) {
  Library& l = lib();
  // An unreadable file may leave older steps in `flow`; the flag is what keeps scratchDrawFlow()
  // from using them.
  l.flowOpen = readMovementFile(movementPath, l.flow);
}

// The movement from the line on: its position across the width (one width
// per wave length at flow factor 1000), its time down the height.
void scratchDrawFlow(int32_t x, int32_t, int32_t flowFactor, int32_t waveBytes) {
  Library& l = lib();
  if (!l.flowOpen || !l.bitmap || l.flow.empty() || waveBytes <= 0) return;
  // 176.4 bytes make a millisecond: 44.1 frames of two 16-bit channels. 176400 bytes are 1000 ms.
  const double waveMs = waveBytes / 176.4;
  const int w = l.bitmap->width(), h = l.bitmap->height();
  // At least 1, since a movement whose steps are all at 0 ms would divide by zero below.
  const double lastMs = std::max(1, l.flow.back().ms);
  Painter p(*l.bitmap);
  std::optional<Point> previous;
  for (const MovementStep& s : l.flow) {
    // Measured from the first step, because a recording need not begin at 0. At factor 1000 one
    // unit of x is a millisecond: 250 in a wave of 1000 ms moves 100 pixels on a width of 400.
    const double moved = double(s.x - l.flow.front().x) * flowFactor / 1000.0;
    const int px = int(std::lround(x + moved / waveMs * w)) % std::max(w, 1);
    // The remainder keeps its sign, so a position left of the bitmap gets one width added and
    // comes in from the right.
    const Point pt{px < 0 ? px + w : px, int(std::lround(s.ms / lastMs * (h - 1)))};
    // A jump of half the width or more is taken as a wrap: on a width of 400, going from 390 to 20
    // draws nothing instead of a line across the picture.
    if (previous && std::abs(previous->x - pt.x) < w / 2) p.drawLine(*previous, pt, kLine);
    previous = pt;
  }
}

void scratchGetFlowUpdate(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
  scratchGetLineUpdate(left, top, right, bottom);
}

void scratchStopFlow() {
  lib().flowOpen = false;
  lib().flow.clear();
}

void scratchStartAbsoluteCursor(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t) {
  Library& l = lib();
  l.cursorOn = true;
  l.cursorArea = Rect{left, top, right, bottom};
  l.absoluteX = 0;
  // The first reading then counts only what the pointer moved after this call.
  l.lastPointer = gui::running() ? gui::ws().cursorPos() : Point{};
}

// The pointer's moves added up; one that leaves the area is taken back to
// its middle, so the hand can go on in one direction without end.
int32_t scratchGetAbsoluteCursorX() {
  Library& l = lib();
  if (l.cursorOn && gui::running()) {
    Point now = gui::ws().cursorPos();
    l.absoluteX += now.x - l.lastPointer.x;
    if (!l.cursorArea.contains(now)) {
      now = Point{(l.cursorArea.left + l.cursorArea.right) / 2, (l.cursorArea.top + l.cursorArea.bottom) / 2};
      gui::ws().setCursorPos(now);
    }
    // After a jump to the middle this is the middle, so the jump itself is not counted. In an area
    // from 0 to 200, a move from 190 to 205 adds 15 and puts the pointer at 100; a next reading at
    // 110 adds 10.
    l.lastPointer = now;
  }
  // Each call during a recording adds a step, even when nothing moved, so the rate of calls sets
  // how fine the recording is.
  if (l.recordingMovement) l.recorded.push_back({clock::elapsed(l.recordStart, clock::now()), l.absoluteX});
  return l.absoluteX;
}

void scratchStopAbsoluteCursor() { lib().cursorOn = false; }

// Only notes the path and the start time; the file is written by scratchStopRecord(). The position
// is not set back, which is why readers subtract the first step's x.
int32_t scratchStartRecord(const std::string& movementPath) {
  Library& l = lib();
  if (movementPath.empty()) return 0;
  l.recordingMovement = true;
  l.movementPath = movementPath;
  l.recordStart = clock::now();
  l.recorded.clear();
  return 1;
}

int32_t scratchStopRecord() {
  Library& l = lib();
  if (!l.recordingMovement) return 0;
  l.recordingMovement = false;
  // Written in the form parseMovement() reads. With no steps recorded the file holds just the
  // header, and scratchSaveAudioStreamWithVolume() answers 0 for it.
  std::string text = std::string(kMovementHeader) + "\r\n";
  for (const MovementStep& s : l.recorded) text += std::to_string(s.ms) + " " + std::to_string(s.x) + "\r\n";
  return files::writeAll(l.movementPath, text) ? 1 : 0;
}

int32_t scratchSaveAudioStreamWithVolume(const std::string& wavePath, const std::string& target,
                                         const std::string& movementPath, int32_t startMs, int32_t flowFactor,
                                         int32_t attenuation) {
  const std::optional<media::Pcm16> wave = readWave(wavePath);
  std::vector<MovementStep> steps;
  if (!wave || !readMovementFile(movementPath, steps) || steps.empty()) return 0;
  // The attenuation counts in thousandths: 0 is full volume, 300 leaves 0.7 and 1000 is silence.
  // The gain never exceeds 1, so the products below still fit 16 bits.
  const double gain = std::clamp(1000 - attenuation, 0, 1000) / 1000.0;
  // The movement sets the length of the output, not the wave: a last step at 2000 ms gives 88200
  // frames. More than an hour is refused before memory is taken.
  const int64_t frames = int64_t(std::llround(steps.back().ms * kFramesPerMs));
  if (frames <= 0 || frames > int64_t(44100) * 3600) return 0;
  media::Pcm16 out;
  out.rate = 44100;
  out.channels = 2;
  out.samples.resize(std::size_t(frames) * 2);
  for (int64_t i = 0; i < frames; ++i) {
    const double moved = (movementAt(steps, i / kFramesPerMs) - steps.front().x) * flowFactor / 1000.0;
    // Picks the nearest frame for the hand's position: start 500 ms and a move of 200 at factor
    // 1000 give 700 ms, frame 30870.
    const int64_t at = int64_t(std::llround((startMs + moved) * kFramesPerMs));
    for (int c = 0; c < 2; ++c)
      out.samples[std::size_t(i * 2 + c)] = int16_t(std::lround(frameValue(*wave, at, c) * gain));
  }
  return media::writeWaveFile(target, out) ? 1 : 0;
}

// ---------------------------------------------------------------- live scratch

void Sinit(const std::string& wavePath, int32_t startOffset, int32_t flowFactor, int32_t volume) {
  Library& l = lib();
  // Closes the earlier session first, so a wave that cannot be read leaves nothing live and
  // Supdate() returns at once.
  Sclose();
  const std::optional<media::Pcm16> wave = readWave(wavePath);
  if (!wave) return;
  l.live = true;
  l.liveWave = *wave;
  l.liveFrame = std::max(startOffset, 0) / 2;  // the offset counts the 16-bit values of both channels
  l.liveFactor = flowFactor;
  l.liveVolume = std::clamp(volume, 0, 32767);
  l.liveStartX.reset();
  l.liveLastTime = clock::now();
}

// The stretch of the wave the hand moved over since the last step, played in
// the time that move took: fast moves play high and short, backward moves
// play the wave backwards.
void Supdate(int32_t absoluteX) {
  Library& l = lib();
  if (!l.live) return;
  if (!l.liveStartX) l.liveStartX = absoluteX;
  const int64_t frames = l.liveWave.frames();
  // An empty wave would make the remainder below divide by zero.
  if (frames <= 0) return;
  const double moved = double(absoluteX - *l.liveStartX) * l.liveFactor / 1000.0;
  // Wraps the position into the wave, backwards too: with 1000 frames, -30 becomes 970.
  const int64_t target = ((int64_t(std::llround(moved * kFramesPerMs)) % frames) + frames) % frames;
  const uint32_t now = clock::now();
  // At least 441 frames, 10 ms, so two calls close together still give a sound of some length.
  const int64_t duration = std::max<int64_t>(int64_t(clock::elapsed(l.liveLastTime, now) * kFramesPerMs), 441);
  // Moves on even when the position did not, so time spent holding still between calls does not
  // stretch the next sound.
  l.liveLastTime = now;
  const int64_t from = l.liveFrame;
  l.liveFrame = target;
  if (from == target) return;
  // Brings 16-bit values to the range -1 to 1, with 32767 as full volume.
  const float gain = float(l.liveVolume) / 32767.0f / 32768.0f;
  std::vector<float> sound(std::size_t(duration) * 2);
  for (int64_t i = 0; i < duration; ++i) {
    // Spreads the distance evenly over the sound: from 1000 to 1882 in 441 frames takes every
    // second frame, an octave higher. The target itself is left for the next sound to start on.
    const int64_t at = from + (target - from) * i / duration;
    for (int c = 0; c < 2; ++c) sound[std::size_t(i * 2 + c)] = frameValue(l.liveWave, at, c) * gain;
  }
  if (audioengine::playOutside(std::move(sound))) ++l.soundsPlayed;
}

// Frees the live wave; the last frame and the count of sounds stay readable.
void Sclose() {
  Library& l = lib();
  l.live = false;
  l.liveWave = {};
}

// The length in bytes the wave would have as 44.1 kHz 16-bit stereo, whatever its own format, as
// scratchDrawFlow() takes it: 22050 frames at 22050 Hz are 1000 ms and give 176400. Answers 0 when
// the file's details cannot be read, and stops at the largest 32-bit value.
int32_t AWaveDauer(const std::string& wavePath) {
  int64_t frames = 0;
  int32_t rate = 0, channels = 0;
  if (!media::waveFileInfo(wavePath, frames, rate, channels) || rate <= 0) return 0;
  const double ms = frames * 1000.0 / rate;
  return int32_t(std::min<double>(std::llround(ms * 176.4), 2147483647.0));
}

// Null when there is no bitmap. The surface stays owned here, and the pointer ends with the next
// create, delete or reset.
const Surface* bitmap() { return lib().bitmap.get(); }
bool liveOpen() { return lib().live; }
int64_t liveFrame() { return lib().liveFrame; }
int32_t liveSoundsPlayed() { return lib().soundsPlayed; }

// A recording under way is dropped without being written.
void reset() { lib() = Library{}; }

}  // namespace plat::scratch
