#include "platform/video/VideoWriter.h"

#include <system_error>
#include <utility>
#include <vector>

#include "platform/video/Libav.h"

namespace plat::video {

namespace {

// A fixed quantiser: small pictures of flat colours stay sharp and small.
constexpr int kQuantiser = 3;
constexpr int kWriterSoundRate = 44100;
// Sound handed to an encoder that takes any amount at once, per call.
constexpr int kSoundChunk = 1152;

// The encoder's first picture format, or the one that suits it in an AVI.
AVPixelFormat pictureFormat(const AVCodec& codec) {
  if (codec.id == AV_CODEC_ID_RAWVIDEO) return AV_PIX_FMT_BGR24;
  if (codec.pix_fmts != nullptr && codec.pix_fmts[0] != AV_PIX_FMT_NONE) return codec.pix_fmts[0];
  return AV_PIX_FMT_YUV420P;
}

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
  // The sound track, when there is one.
  AVCodecContext* sound = nullptr;
  AVStream* soundStream = nullptr;
  AVFrame* soundFrame = nullptr;
  std::vector<int16_t> pending;  // interleaved frames not yet encoded
  int64_t soundFrames = 0;       // handed to the encoder so far
  bool headerWritten = false;
  bool finished = false;

  ~State() {
    if (format && format->pb) libav().avio_closep(&format->pb);
    libav().sws_freeContext(scaler);
    libav().av_packet_free(&packet);
    libav().av_frame_free(&frame);
    libav().av_frame_free(&soundFrame);
    libav().avcodec_free_context(&codec);
    libav().avcodec_free_context(&sound);
    libav().avformat_free_context(format);
    std::error_code ec;
    if (headerWritten && !finished) std::filesystem::remove(file, ec);
  }

  // Everything an encoder has ready goes into the file.
  bool drain(AVCodecContext* from, AVStream* to) {
    for (;;) {
      const int r = libav().avcodec_receive_packet(from, packet);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      libav().av_packet_rescale_ts(packet, from->time_base, to->time_base);
      packet->stream_index = to->index;
      if (libav().av_interleaved_write_frame(format, packet) < 0) return false;
    }
  }

  int soundFrameSize() const { return sound->frame_size > 0 ? sound->frame_size : kSoundChunk; }

  // One block of `frames` stereo frames from the front of `pending`.
  bool encodeSound(int frames) {
    if (libav().av_frame_make_writable(soundFrame) < 0) return false;
    soundFrame->nb_samples = frames;
    const int16_t* in = pending.data();
    switch (sound->sample_fmt) {
      case AV_SAMPLE_FMT_S16:
        std::copy(in, in + 2 * frames, reinterpret_cast<int16_t*>(soundFrame->data[0]));
        break;
      case AV_SAMPLE_FMT_FLTP:
        for (int c = 0; c < 2; ++c) {
          auto* out = reinterpret_cast<float*>(soundFrame->data[c]);
          for (int i = 0; i < frames; ++i) out[i] = static_cast<float>(in[2 * i + c]) / 32768.0f;
        }
        break;
      case AV_SAMPLE_FMT_FLT: {
        auto* out = reinterpret_cast<float*>(soundFrame->data[0]);
        for (int i = 0; i < 2 * frames; ++i) out[i] = static_cast<float>(in[i]) / 32768.0f;
        break;
      }
      default:
        return false;
    }
    soundFrame->pts = soundFrames;
    soundFrames += frames;
    pending.erase(pending.begin(), pending.begin() + 2 * frames);
    return libav().avcodec_send_frame(sound, soundFrame) >= 0 && drain(sound, soundStream);
  }

  bool openSound(const VideoEncoding& encoding) {
    const AVCodec* codec = libav().avcodec_find_encoder_by_name(encoding.audioEncoder.c_str());
    if (!codec) return false;
    soundStream = libav().avformat_new_stream(format, nullptr);
    sound = libav().avcodec_alloc_context3(codec);
    if (!soundStream || !sound) return false;
    sound->sample_rate = kWriterSoundRate;
    sound->time_base = AVRational{1, kWriterSoundRate};
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (libav().av_channel_layout_copy(&sound->ch_layout, &stereo) < 0) return false;
    sound->sample_fmt = codec->sample_fmts != nullptr ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    if (encoding.audioBitRate > 0) sound->bit_rate = encoding.audioBitRate;
    sound->flags |= AV_CODEC_FLAG_BITEXACT;
    if (format->oformat->flags & AVFMT_GLOBALHEADER) sound->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (libav().avcodec_open2(sound, codec, nullptr) < 0) return false;
    if (libav().avcodec_parameters_from_context(soundStream->codecpar, sound) < 0) return false;
    soundStream->time_base = sound->time_base;
    soundFrame = libav().av_frame_alloc();
    if (!soundFrame) return false;
    soundFrame->format = sound->sample_fmt;
    soundFrame->sample_rate = kWriterSoundRate;
    if (libav().av_channel_layout_copy(&soundFrame->ch_layout, &stereo) < 0) return false;
    soundFrame->nb_samples = soundFrameSize();
    return libav().av_frame_get_buffer(soundFrame, 0) >= 0;
  }
};

VideoWriter::VideoWriter(std::unique_ptr<State> s) : s_(std::move(s)) {}
VideoWriter::~VideoWriter() = default;

std::unique_ptr<VideoWriter> VideoWriter::create(const std::filesystem::path& hostFile, Size size, int framesPerSecond,
                                                 const VideoEncoding& encoding) {
  if (!openLibav()) return nullptr;
  if (size.width <= 0 || size.height <= 0 || size.width % 2 || size.height % 2 || framesPerSecond <= 0) return nullptr;
  auto s = std::make_unique<State>();
  s->file = hostFile;
  if (libav().avformat_alloc_output_context2(&s->format, nullptr, encoding.container.c_str(), hostFile.c_str()) < 0)
    return nullptr;
  const AVCodec* codec = libav().avcodec_find_encoder_by_name(encoding.encoder.c_str());
  if (!codec || codec->type != AVMEDIA_TYPE_VIDEO) return nullptr;
  s->stream = libav().avformat_new_stream(s->format, nullptr);
  s->codec = libav().avcodec_alloc_context3(codec);
  if (!s->stream || !s->codec) return nullptr;
  AVCodecContext& c = *s->codec;
  c.width = size.width;
  c.height = size.height;
  c.time_base = AVRational{1, framesPerSecond};
  c.framerate = AVRational{framesPerSecond, 1};
  c.pix_fmt = pictureFormat(*codec);
  if (c.pix_fmt == AV_PIX_FMT_YUVJ420P) c.color_range = AVCOL_RANGE_JPEG;
  c.gop_size = framesPerSecond;
  c.max_b_frames = 0;
  c.thread_count = 1;
  c.flags |= AV_CODEC_FLAG_BITEXACT;
  if (encoding.bitRate > 0) {
    c.bit_rate = encoding.bitRate;
  } else {
    c.flags |= AV_CODEC_FLAG_QSCALE;
    c.global_quality = FF_QP2LAMBDA * kQuantiser;
  }
  if (s->format->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  for (const auto& [name, value] : encoding.options)
    if (libav().av_opt_set(c.priv_data, name.c_str(), value.c_str(), 0) < 0) return nullptr;
  if (libav().avcodec_open2(s->codec, codec, nullptr) < 0) return nullptr;
  if (libav().avcodec_parameters_from_context(s->stream->codecpar, s->codec) < 0) return nullptr;
  s->stream->time_base = c.time_base;
  s->stream->avg_frame_rate = c.framerate;
  if (!encoding.audioEncoder.empty() && !s->openSound(encoding)) return nullptr;
  s->frame = libav().av_frame_alloc();
  s->packet = libav().av_packet_alloc();
  if (!s->frame || !s->packet) return nullptr;
  s->frame->format = c.pix_fmt;
  s->frame->width = c.width;
  s->frame->height = c.height;
  s->frame->quality = c.global_quality;
  if (libav().av_frame_get_buffer(s->frame, 0) < 0) return nullptr;
  if (libav().avio_open(&s->format->pb, hostFile.c_str(), AVIO_FLAG_WRITE) < 0) return nullptr;
  // No library version in the file: the same pictures give the same bytes.
  s->format->flags |= AVFMT_FLAG_BITEXACT;
  if (libav().avformat_write_header(s->format, nullptr) < 0) return nullptr;
  s->headerWritten = true;
  return std::unique_ptr<VideoWriter>(new VideoWriter(std::move(s)));
}

bool VideoWriter::add(const Surface& picture) {
  State& s = *s_;
  if (s.finished || picture.width() != s.codec->width || picture.height() != s.codec->height) return false;
  if (libav().av_frame_make_writable(s.frame) < 0) return false;
  s.scaler = libav().sws_getCachedContext(s.scaler, picture.width(), picture.height(), AV_PIX_FMT_RGB32, s.codec->width,
                                          s.codec->height, s.codec->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!s.scaler) return false;
  const uint8_t* planes[4] = {reinterpret_cast<const uint8_t*>(picture.data()), nullptr, nullptr, nullptr};
  const int strides[4] = {picture.pitch() * static_cast<int>(sizeof(Pixel)), 0, 0, 0};
  libav().sws_scale(s.scaler, planes, strides, 0, picture.height(), s.frame->data, s.frame->linesize);
  s.frame->pts = s.count++;
  return libav().avcodec_send_frame(s.codec, s.frame) >= 0 && s.drain(s.codec, s.stream);
}

bool VideoWriter::addSound(const int16_t* frames, int64_t count) {
  State& s = *s_;
  if (s.finished || s.sound == nullptr || count < 0) return false;
  s.pending.insert(s.pending.end(), frames, frames + 2 * count);
  const int block = s.soundFrameSize();
  while (static_cast<int64_t>(s.pending.size()) >= 2 * block)
    if (!s.encodeSound(block)) return false;
  return true;
}

bool VideoWriter::finish() {
  State& s = *s_;
  if (s.finished) return true;
  if (libav().avcodec_send_frame(s.codec, nullptr) < 0 || !s.drain(s.codec, s.stream)) return false;
  if (s.sound != nullptr) {
    if (!s.pending.empty()) {
      const auto rest = static_cast<int>(s.pending.size() / 2);
      // An encoder of fixed blocks gets its last one filled up with silence.
      const bool variable =
          (s.sound->codec->capabilities & (AV_CODEC_CAP_VARIABLE_FRAME_SIZE | AV_CODEC_CAP_SMALL_LAST_FRAME)) != 0 ||
          s.sound->frame_size == 0;
      const int block = variable ? rest : s.soundFrameSize();
      s.pending.resize(static_cast<std::size_t>(2 * block), 0);
      if (!s.encodeSound(block)) return false;
    }
    if (libav().avcodec_send_frame(s.sound, nullptr) < 0 || !s.drain(s.sound, s.soundStream)) return false;
  }
  if (libav().av_write_trailer(s.format) < 0) return false;
  if (libav().avio_closep(&s.format->pb) < 0) return false;
  s.finished = true;
  return true;
}

std::unique_ptr<VideoWriterThread> VideoWriterThread::create(const std::filesystem::path& hostFile, Size size,
                                                             int framesPerSecond, const VideoEncoding& encoding) {
  std::unique_ptr<VideoWriter> writer = VideoWriter::create(hostFile, size, framesPerSecond, encoding);
  if (!writer) return nullptr;
  return std::unique_ptr<VideoWriterThread>(new VideoWriterThread(std::move(writer)));
}

VideoWriterThread::VideoWriterThread(std::unique_ptr<VideoWriter> writer)
    : writer_(std::move(writer)), encoder_([this] { encode(); }) {}

VideoWriterThread::~VideoWriterThread() {
  {
    std::lock_guard lock(mutex_);
    ending_ = stopping_ = true;
  }
  changed_.notify_all();
  if (encoder_.joinable()) encoder_.join();
  // The writer, unfinished, removes its file.
}

void VideoWriterThread::encode() {
  for (;;) {
    Surface picture;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || !waiting_.empty() || ending_; });
      if (stopping_ || (waiting_.empty() && ending_)) return;
      picture = std::move(waiting_.front());
      waiting_.pop_front();
    }
    changed_.notify_all();
    if (failed_) continue;
    const bool added = writer_->add(picture);
    if (!added) {
      std::lock_guard lock(mutex_);
      failed_ = true;
    }
  }
}

bool VideoWriterThread::add(Surface picture) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return failed_ || waiting_.size() < kWaiting; });
  if (failed_ || ending_) return false;
  waiting_.push_back(std::move(picture));
  lock.unlock();
  changed_.notify_all();
  return true;
}

bool VideoWriterThread::finish() {
  {
    std::lock_guard lock(mutex_);
    if (finished_) return !failed_;
    ending_ = true;
  }
  changed_.notify_all();
  if (encoder_.joinable()) encoder_.join();
  finished_ = true;
  failed_ = failed_ || !writer_->finish();
  return !failed_;
}

}  // namespace plat::video
