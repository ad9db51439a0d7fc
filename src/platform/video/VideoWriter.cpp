#include "platform/video/VideoWriter.h"

#include <system_error>

#include "platform/video/Libav.h"

namespace plat::video {

namespace {

// A fixed quantiser: small pictures of flat colours stay sharp and small.
constexpr int kQuantiser = 3;

}  // namespace

struct VideoWriter::State {
  std::filesystem::path file;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  int64_t count = 0;
  bool headerWritten = false;
  bool finished = false;

  ~State() {
    if (format && format->pb) avio_closep(&format->pb);
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avformat_free_context(format);
    std::error_code ec;
    if (headerWritten && !finished) std::filesystem::remove(file, ec);
  }

  // Everything the encoder has ready goes into the file.
  bool drain() {
    for (;;) {
      const int r = avcodec_receive_packet(codec, packet);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if (av_interleaved_write_frame(format, packet) < 0) return false;
    }
  }
};

VideoWriter::VideoWriter(std::unique_ptr<State> s) : s_(std::move(s)) {}
VideoWriter::~VideoWriter() = default;

std::unique_ptr<VideoWriter> VideoWriter::create(const std::filesystem::path& hostFile, Size size,
                                                 int framesPerSecond) {
  quietLibav();
  if (size.width <= 0 || size.height <= 0 || size.width % 2 || size.height % 2 || framesPerSecond <= 0) return nullptr;
  auto s = std::make_unique<State>();
  s->file = hostFile;
  if (avformat_alloc_output_context2(&s->format, nullptr, "avi", hostFile.c_str()) < 0) return nullptr;
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!codec) return nullptr;
  s->stream = avformat_new_stream(s->format, nullptr);
  s->codec = avcodec_alloc_context3(codec);
  if (!s->stream || !s->codec) return nullptr;
  AVCodecContext& c = *s->codec;
  c.width = size.width;
  c.height = size.height;
  c.time_base = AVRational{1, framesPerSecond};
  c.framerate = AVRational{framesPerSecond, 1};
  c.pix_fmt = AV_PIX_FMT_YUV420P;
  c.gop_size = framesPerSecond;
  c.max_b_frames = 0;
  c.thread_count = 1;
  c.flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
  c.global_quality = FF_QP2LAMBDA * kQuantiser;
  if (s->format->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(s->codec, codec, nullptr) < 0) return nullptr;
  if (avcodec_parameters_from_context(s->stream->codecpar, s->codec) < 0) return nullptr;
  s->stream->time_base = c.time_base;
  s->frame = av_frame_alloc();
  s->packet = av_packet_alloc();
  if (!s->frame || !s->packet) return nullptr;
  s->frame->format = c.pix_fmt;
  s->frame->width = c.width;
  s->frame->height = c.height;
  s->frame->quality = c.global_quality;
  if (av_frame_get_buffer(s->frame, 0) < 0) return nullptr;
  if (avio_open(&s->format->pb, hostFile.c_str(), AVIO_FLAG_WRITE) < 0) return nullptr;
  // No library version in the file: the same pictures give the same bytes.
  s->format->flags |= AVFMT_FLAG_BITEXACT;
  if (avformat_write_header(s->format, nullptr) < 0) return nullptr;
  s->headerWritten = true;
  return std::unique_ptr<VideoWriter>(new VideoWriter(std::move(s)));
}

bool VideoWriter::add(const Surface& picture) {
  State& s = *s_;
  if (s.finished || picture.width() != s.codec->width || picture.height() != s.codec->height) return false;
  if (av_frame_make_writable(s.frame) < 0) return false;
  s.scaler = sws_getCachedContext(s.scaler, picture.width(), picture.height(), AV_PIX_FMT_RGB32, s.codec->width,
                                  s.codec->height, s.codec->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!s.scaler) return false;
  const uint8_t* planes[4] = {reinterpret_cast<const uint8_t*>(picture.data()), nullptr, nullptr, nullptr};
  const int strides[4] = {picture.pitch() * static_cast<int>(sizeof(Pixel)), 0, 0, 0};
  sws_scale(s.scaler, planes, strides, 0, picture.height(), s.frame->data, s.frame->linesize);
  s.frame->pts = s.count++;
  return avcodec_send_frame(s.codec, s.frame) >= 0 && s.drain();
}

bool VideoWriter::finish() {
  State& s = *s_;
  if (s.finished) return true;
  if (avcodec_send_frame(s.codec, nullptr) < 0 || !s.drain()) return false;
  if (av_write_trailer(s.format) < 0) return false;
  if (avio_closep(&s.format->pb) < 0) return false;
  s.finished = true;
  return true;
}

}  // namespace plat::video
