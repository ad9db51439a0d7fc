#include "platform/media/MciVideo.h"

#include <algorithm>

#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "platform/media/Mci.h"
#include "platform/video/VideoDecoder.h"
#include "platform/video/VideoLibraries.h"

namespace plat::media {

using namespace mci;

namespace {

// Marks the device's own window among the windows that may get its handle.
constexpr const char* kWindowCaption = "MCI mpegVideo";
constexpr int32_t kWaitingPeriodMs = 10;

}  // namespace

std::unique_ptr<VideoDevice> VideoDevice::open(const Words& w, int32_t& error) {
  std::unique_ptr<VideoDevice> d(new VideoDevice());
  d->path_ = w[1];
  d->alias_ = w[1];
  int32_t parent = 0;
  for (std::size_t i = 2; i < w.size(); ++i) {
    if (is(w, i, "alias") && i + 1 < w.size())
      d->alias_ = w[++i];
    else if (is(w, i, "parent"))
      parent = numberAt(w, ++i).value_or(0);
    else if (is(w, i, "type") || is(w, i, "style"))
      ++i;
  }
  if (!plat::files::fileExists(d->path_)) {
    error = kMciErrFileNotFound;
    return nullptr;
  }
  // The start-up's preloader opens while the video libraries are still
  // being loaded on their thread: its window stands black and the program
  // goes on starting behind it instead of waiting, and the file is opened
  // at the first message pass after they came. The fake clock waits for
  // them, so that every run shows the same pictures at the same times.
  d->waiting_ = !plat::clock::isFake() && plat::video::videoLibrariesLoading();
  if (!d->waiting_ && !d->openDecoder()) {
    error = kMciErrInvalidFile;
    return nullptr;
  }
  auto& ws = plat::gui::ws();
  const plat::Size size = d->decoder_ ? d->decoder_->size() : plat::Size{1, 1};
  const uint32_t style = (parent != 0 ? plat::gui::style::Child : plat::gui::style::Popup) | plat::gui::style::Visible;
  d->window_ =
      ws.createWindow(static_cast<plat::gui::Hwnd>(parent), plat::Rect::fromSize(0, 0, size.width, size.height), style,
                      kWindowCaption, plat::gui::exstyle::ToolWindow);
  ws.setBackground(d->window_, 0xFF000000u);
  d->showPicture();
  error = kMciOk;
  return d;
}

bool VideoDevice::openDecoder() {
  decoder_ = plat::video::VideoDecoder::open(plat::files::toHost(path_));
  if (!decoder_ || !decoder_->next()) {
    decoder_.reset();
    return false;
  }
  lengthMs_ = std::max(decoder_->lengthMs(), decoder_->frameMs());
  return true;
}

bool VideoDevice::decoderReady(bool wait) {
  if (!waiting_) return decoder_ != nullptr;
  if (!wait && plat::video::videoLibrariesLoading()) return false;
  waiting_ = false;
  plat::gui::WindowSystem* ws = windows();
  if (!openDecoder()) {
    // A file the libraries cannot read shows nothing and has ended.
    if (ws != nullptr && timer_ != 0) ws->killTimer(window_, timer_);
    timer_ = 0;
    mode_ = Mode::Stopped;
    positionMs_ = 0;
    return false;
  }
  if (ws != nullptr && !placed_) {
    const plat::Size size = decoder_->size();
    ws->moveWindow(window_, plat::Rect::fromSize(0, 0, size.width, size.height));
  }
  // A play asked for meanwhile starts now, at its first picture.
  if (mode_ == Mode::Playing) {
    positionMs_ = 0;
    startedAt_ = plat::clock::now();
    if (ws != nullptr)
      timer_ = ws->setTimer(window_, 1, static_cast<uint32_t>(decoder_->frameMs()), [this](uint32_t) { advance(); });
  }
  showPicture();
  return true;
}

VideoDevice::~VideoDevice() {
  plat::gui::WindowSystem* ws = windows();
  if (ws == nullptr) return;
  ws->destroyWindow(window_);  // its timer goes with it
}

plat::gui::WindowSystem* VideoDevice::windows() const {
  if (!plat::gui::running()) return nullptr;
  plat::gui::WindowSystem& ws = plat::gui::ws();
  return ws.isWindow(window_) && ws.caption(window_) == kWindowCaption ? &ws : nullptr;
}

bool VideoDevice::playing() {
  position();
  return mode_ == Mode::Playing;
}

int32_t VideoDevice::position() {
  if (mode_ != Mode::Playing || !decoder_) return positionMs_;
  const int32_t p = positionMs_ + std::max(0, plat::clock::elapsed(startedAt_, plat::clock::now()));
  if (repeat_) return p % lengthMs_;
  if (p < lengthMs_) return p;
  halt(Mode::Stopped);
  positionMs_ = lengthMs_;
  return lengthMs_;
}

void VideoDevice::play(int32_t fromMs) {
  if (!decoder_ && !waiting_) return;
  // A video that played to its end, or one asked to go back, starts over.
  if (decoder_ && (fromMs >= lengthMs_ || fromMs < decoder_->pictureTimeMs())) {
    fromMs = fromMs >= lengthMs_ ? 0 : fromMs;
    if (decoder_->rewind() && decoder_->next()) showPicture();
  }
  positionMs_ = fromMs;
  startedAt_ = plat::clock::now();
  mode_ = Mode::Playing;
  // Until the decoder is there, the timer asks after the libraries.
  const int32_t period = decoder_ ? decoder_->frameMs() : kWaitingPeriodMs;
  if (plat::gui::WindowSystem* ws = windows())
    timer_ = ws->setTimer(window_, 1, static_cast<uint32_t>(period), [this](uint32_t) { advance(); });
  advance();
}

void VideoDevice::halt(Mode to) {
  if (mode_ == Mode::Playing)
    positionMs_ = std::min(lengthMs_, positionMs_ + std::max(0, plat::clock::elapsed(startedAt_, plat::clock::now())));
  mode_ = to;
  if (plat::gui::WindowSystem* ws = windows(); ws != nullptr && timer_ != 0) ws->killTimer(window_, timer_);
  timer_ = 0;
}

void VideoDevice::advance() {
  if (mode_ != Mode::Playing || !decoderReady(false)) return;
  int32_t pos = positionMs_ + std::max(0, plat::clock::elapsed(startedAt_, plat::clock::now()));
  // A pass that came whole loops late skips them instead of decoding them.
  if (repeat_ && pos - decoder_->pictureTimeMs() > lengthMs_) {
    const int32_t skipped = (pos - decoder_->pictureTimeMs()) / lengthMs_ * lengthMs_;
    positionMs_ -= skipped;
    pos -= skipped;
  }
  bool changed = false;
  while (decoder_->pictureTimeMs() + decoder_->frameMs() <= pos) {
    if (decoder_->next()) {
      changed = true;
      continue;
    }
    if (!repeat_ || !decoder_->rewind() || !decoder_->next()) {
      halt(Mode::Stopped);
      positionMs_ = lengthMs_;
      break;
    }
    positionMs_ -= lengthMs_;
    pos -= lengthMs_;
    changed = true;
  }
  if (changed) showPicture();
}

void VideoDevice::showPicture() {
  plat::gui::WindowSystem* ws = windows();
  plat::Surface* surface = ws != nullptr && decoder_ ? ws->surface(window_) : nullptr;
  if (surface != nullptr && decoder_->picture(*surface)) ws->contentChanged(window_);
}

Result VideoDevice::command(const std::string& verb, const Words& w) {
  if (verb == "play") {
    repeat_ = is(w, 2, "repeat");
    play(position());
    return ok();
  }
  if (verb == "stop" || verb == "pause") {
    halt(verb == "stop" ? Mode::Stopped : Mode::Paused);
    return ok();
  }
  if (verb == "resume") {
    if (mode_ == Mode::Paused) play(positionMs_);
    return ok();
  }
  if (verb == "status") {
    decoderReady(true);
    if (is(w, 2, "mode")) {
      position();  // a video that reached its end has stopped
      return ok(mode_ == Mode::Playing ? "playing" : mode_ == Mode::Paused ? "paused" : "stopped");
    }
    if (is(w, 2, "length")) return ok(std::to_string(lengthMs_));
    if (is(w, 2, "position")) return ok(std::to_string(position()));
    return fail(kMciErrUnrecognizedCommand);
  }
  if (verb == "put" && is(w, 2, "window") && is(w, 3, "at")) {
    const auto x = signedNumberAt(w, 4), y = signedNumberAt(w, 5), width = numberAt(w, 6), height = numberAt(w, 7);
    if (!x || !y || !width || !height) return fail(kMciErrMissingParameter);
    if (plat::gui::WindowSystem* ws = windows()) ws->moveWindow(window_, plat::Rect::fromSize(*x, *y, *width, *height));
    placed_ = true;
    showPicture();
    return ok();
  }
  return fail(kMciErrUnrecognizedCommand);
}

}  // namespace plat::media
