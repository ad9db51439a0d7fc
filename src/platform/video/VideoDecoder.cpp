/*
 * Decodes the pictures of a file's best video stream one after another and scales them into
 * surfaces. open() fills a State with the demuxer, decoder and buffers. next() takes a decoded
 * frame, feeding packets until there is one, and picture() converts the frame that next() left
 * behind. So next() must succeed before picture(), also after rewind().
 */
#include "platform/video/VideoDecoder.h"

#include "platform/video/Libav.h"

namespace plat::video {

struct VideoDecoder::State {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  int stream = -1;
  AVRational timeBase{1, 1000};
  int64_t startPts = 0;
  int32_t lengthMs = 0;
  int32_t frameMs = 40;
  int framesPerSecond = 25;
  int32_t pictureMs = 0;
  int64_t pictures = 0;  // decoded since the start, for streams without times
  bool havePicture = false;
  bool inputDone = false;

  // Also cleans up when open() gives up halfway: FFmpeg's free functions accept members that are
  // still null.
  ~State() {
    libav().sws_freeContext(scaler);
    libav().av_packet_free(&packet);
    libav().av_frame_free(&frame);
    libav().avcodec_free_context(&codec);
    libav().avformat_close_input(&format);
  }

  int32_t toMs(int64_t ticks) const {
    return static_cast<int32_t>(libav().av_rescale_q(ticks, timeBase, AVRational{1, 1000}));
  }

  // Packets of our stream into the decoder until it has a picture or the file ends.
  bool feed() {
    for (;;) {
      if (libav().av_read_frame(format, packet) < 0) {
        // After this null packet the decoder hands out its held pictures and then reports the end,
        // so next() must go on receiving once the file has run out.
        libav().avcodec_send_packet(codec, nullptr);  // drain what the decoder holds back
        inputDone = true;
        return true;
      }
      // Packets of other streams, such as sound, are skipped and the loop reads on.
      const bool ours = packet->stream_index == stream;
      const int sent = ours ? libav().avcodec_send_packet(codec, packet) : 0;
      // Each packet read is released, ours or not, because the same AVPacket takes the next read.
      libav().av_packet_unref(packet);
      if (ours) return sent >= 0 || sent == AVERROR(EAGAIN);
    }
  }
};

VideoDecoder::VideoDecoder(std::unique_ptr<State> s) : s_(std::move(s)) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::open(const std::filesystem::path& hostFile) {
  if (!openLibav()) return nullptr;
  auto s = std::make_unique<State>();
  if (libav().avformat_open_input(&s->format, hostFile.c_str(), nullptr, nullptr) < 0) return nullptr;
  if (libav().avformat_find_stream_info(s->format, nullptr) < 0) return nullptr;
  const AVCodec* codec = nullptr;
  s->stream = libav().av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (s->stream < 0 || codec == nullptr) return nullptr;
  AVStream* stream = s->format->streams[s->stream];
  s->codec = libav().avcodec_alloc_context3(codec);
  if (!s->codec || libav().avcodec_parameters_to_context(s->codec, stream->codecpar) < 0) return nullptr;
  // Pictures come out as soon as their packet went in, not a thread's worth later.
  s->codec->thread_count = 1;
  if (libav().avcodec_open2(s->codec, codec, nullptr) < 0 || s->codec->width <= 0 || s->codec->height <= 0)
    return nullptr;
  s->frame = libav().av_frame_alloc();
  s->packet = libav().av_packet_alloc();
  if (!s->frame || !s->packet) return nullptr;
  s->timeBase = stream->time_base;
  // Streams may start at a time other than 0; picture times are counted from this start.
  s->startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
  const AVRational rate = libav().av_guess_frame_rate(s->format, stream, nullptr);
  if (rate.num > 0 && rate.den > 0) {
    // At 25/1 this gives 40 ms and 25 per second. At 30000/1001 it gives 33 ms (33.37 rounded) and
    // 30 per second. The lower limit of 1 keeps very high or very low rates from becoming 0.
    // Without a usable rate the defaults of 40 and 25 stay.
    s->frameMs = std::max(1, static_cast<int>(libav().av_rescale(1000, rate.den, rate.num)));
    s->framesPerSecond = std::max(1, static_cast<int>(libav().av_rescale(1, rate.num, rate.den)));
  }
  // The stream's own duration comes first, then the container's, which is in microseconds. With
  // neither the length stays 0.
  if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
    s->lengthMs = s->toMs(stream->duration);
  else if (s->format->duration != AV_NOPTS_VALUE && s->format->duration > 0)
    s->lengthMs = static_cast<int32_t>(s->format->duration / (AV_TIME_BASE / 1000));
  return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(s)));
}

Size VideoDecoder::size() const { return {s_->codec->width, s_->codec->height}; }
int32_t VideoDecoder::lengthMs() const { return s_->lengthMs; }
int32_t VideoDecoder::frameMs() const { return s_->frameMs; }
int VideoDecoder::framesPerSecond() const { return s_->framesPerSecond; }
int32_t VideoDecoder::pictureTimeMs() const { return s_->pictureMs; }

bool VideoDecoder::next() {
  State& s = *s_;
  for (;;) {
    const int r = libav().avcodec_receive_frame(s.codec, s.frame);
    if (r == 0) {
      const int64_t pts = s.frame->best_effort_timestamp;
      // Without a timestamp the time comes from the count of earlier pictures: the tenth at 40 ms
      // each is at 9 * 40 = 360 ms.
      s.pictureMs = pts != AV_NOPTS_VALUE ? s.toMs(pts - s.startPts) : static_cast<int32_t>(s.pictures * s.frameMs);
      ++s.pictures;
      s.havePicture = true;
      return true;
    }
    // EAGAIN means the decoder wants more input. Any other result, the end included, stops here,
    // as does a failed feed.
    if (r != AVERROR(EAGAIN) || s.inputDone || !s.feed()) return false;
  }
}

bool VideoDecoder::picture(Surface& into) {
  State& s = *s_;
  if (!s.havePicture || into.empty()) return false;
  // Reuses the scaler while sizes and format stay the same and replaces it when they change, so
  // the old pointer must not be kept.
  s.scaler = libav().sws_getCachedContext(s.scaler, s.frame->width, s.frame->height, AVPixelFormat(s.frame->format),
                                          into.width(), into.height(), AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr,
                                          nullptr);
  if (!s.scaler) return false;
  uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(into.data()), nullptr, nullptr, nullptr};
  // FFmpeg wants bytes per line, so the pitch is multiplied by the pixel size.
  const int strides[4] = {into.pitch() * static_cast<int>(sizeof(Pixel)), 0, 0, 0};
  if (libav().sws_scale(s.scaler, s.frame->data, s.frame->linesize, 0, s.frame->height, planes, strides) <= 0)
    return false;
  // The top byte is alpha; setting it makes each pixel opaque whatever the scaler left there.
  for (int y = 0; y < into.height(); ++y)
    for (Pixel* p = into.row(y); p != into.row(y) + into.width(); ++p) *p |= 0xFF000000u;
  return true;
}

bool VideoDecoder::rewind() {
  State& s = *s_;
  if (libav().av_seek_frame(s.format, s.stream, s.startPts, AVSEEK_FLAG_BACKWARD) < 0) return false;
  // Drops frames of the old position and ends the draining state, in which the decoder would take
  // no new packets.
  libav().avcodec_flush_buffers(s.codec);
  s.inputDone = false;
  // picture() refuses until next() has decoded again, so the old frame is not shown as the first.
  s.havePicture = false;
  s.pictures = 0;
  return true;
}

}  // namespace plat::video
