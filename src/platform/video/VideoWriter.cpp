#include "platform/video/VideoWriter.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files/LargePages.h"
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

// A frame for the encoder's pictures.
AVFrame* pictureFrame(const AVCodecContext& c) {
  AVFrame* frame = libav().av_frame_alloc();
  if (!frame) return nullptr;
  frame->format = c.pix_fmt;
  frame->width = c.width;
  frame->height = c.height;
  frame->quality = c.global_quality;
  if (libav().av_frame_get_buffer(frame, 0) < 0) libav().av_frame_free(&frame);
  return frame;
}

// `picture` into `frame`, in the encoder's format, as picture number `number`.
bool toFrame(SwsContext*& scaler, const Surface& picture, AVFrame& frame, int64_t number) {
  if (picture.width() != frame.width || picture.height() != frame.height) return false;
  if (libav().av_frame_make_writable(&frame) < 0) return false;
  scaler = libav().sws_getCachedContext(scaler, picture.width(), picture.height(), AV_PIX_FMT_RGB32, frame.width,
                                        frame.height, static_cast<AVPixelFormat>(frame.format), SWS_BILINEAR, nullptr,
                                        nullptr, nullptr);
  if (!scaler) return false;
  const uint8_t* planes[4] = {reinterpret_cast<const uint8_t*>(picture.data()), nullptr, nullptr, nullptr};
  const int strides[4] = {picture.pitch() * static_cast<int>(sizeof(Pixel)), 0, 0, 0};
  libav().sws_scale(scaler, planes, strides, 0, picture.height(), frame.data, frame.linesize);
  frame.pts = number;
  return true;
}

// The bytes every writer's encoders work in and the encoded pictures its
// encoders hold for the file.
std::atomic<std::size_t> g_encodingHeld{0};
// The pictures every writer holds until its encoders have taken them, in bytes.
std::atomic<std::size_t> g_picturesHeld{0};
// The most of both together since it was last taken.
std::atomic<std::size_t> g_mostHeld{0};

// Held while a picture, or an encoded one, goes with its count, while a
// picture comes, and while a measure reads the heap: a measure never finds
// one on the heap and not counted, nor counted and gone.
std::mutex& picturesMoving() {
  static std::mutex m;
  return m;
}

void noteMostHeld() {
  const std::size_t now = g_picturesHeld.load() + g_encodingHeld.load();
  std::size_t most = g_mostHeld.load();
  while (now > most && !g_mostHeld.compare_exchange_weak(most, now)) {
  }
}

// An encoded picture held for the file, as the heap holds it.
std::size_t bytesOf(const AVPacket& p) {
  return sizeof(AVPacket) + std::size_t(std::max(p.size, 0)) + AV_INPUT_BUFFER_PADDING_SIZE;
}

// An encoder makes its buffers as it opens and as it takes its first
// pictures: a keyframe, then one drawn from it, and, where the encoder keeps
// the pictures it was given for a while, a fresh buffer for each until the
// first comes back. A run's encoder keeps none; the measures of encoders
// side by side wait for one another, so theirs are few.
constexpr int64_t kPicturesMeasured = 4;
constexpr int64_t kRunPicturesMeasured = 2;

// What an encoder works in, counted from its opening to its end: the heap
// it took while it opened and took its first pictures. One encoder measures
// at a time, and what the export counts apart meanwhile (pictures handed
// over, pictures encoded) is left out; an encoder ends between measures.
class EncoderMemory {
 public:
  EncoderMemory() = default;
  ~EncoderMemory() { g_encodingHeld -= held(); }
  EncoderMemory(const EncoderMemory&) = delete;
  EncoderMemory& operator=(const EncoderMemory&) = delete;

  template <class Work>
  auto counted(Work&& work) {
    std::lock_guard lock(measuring());
    const int64_t before = uncounted();
    auto result = work();
    const int64_t took = uncounted() - before;
    // What one measure took another may give back (a picture's buffer the
    // encoder lets go of for a fresh one).
    const std::size_t was = held();
    took_ += took;
    g_encodingHeld += held() - was;
    noteMostHeld();
    return result;
  }

  // `freeing` frees what was counted, which is counted no more.
  template <class Work>
  void ends(Work&& freeing) {
    std::lock_guard lock(measuring());
    freeing();
    g_encodingHeld -= held();
    took_ = 0;
  }

 private:
  static std::mutex& measuring() {
    static std::mutex m;
    return m;
  }
  static int64_t uncounted() {
    std::lock_guard lock(picturesMoving());
    return int64_t(plat::files::heapInUseBytes()) - int64_t(g_picturesHeld.load()) - int64_t(g_encodingHeld.load());
  }
  std::size_t held() const { return took_ > 0 ? std::size_t(took_) : 0; }
  int64_t took_ = 0;
};

// An encoded picture, counted as held from when it comes.
AVPacket* countedPacket(AVPacket* p) {
  g_encodingHeld += bytesOf(*p);
  noteMostHeld();
  return p;
}

}  // namespace

struct VideoWriter::State {
  std::filesystem::path file;
  VideoEncoding encoding;
  Size size;
  int framesPerSecond = 0;
  bool globalHeader = false;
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
  EncoderMemory working;  // what the writer made, counted until it is freed below

  ~State() {
    working.ends([&] {
      if (format && format->pb) libav().avio_closep(&format->pb);
      libav().sws_freeContext(scaler);
      libav().av_packet_free(&packet);
      libav().av_frame_free(&frame);
      libav().av_frame_free(&soundFrame);
      libav().avcodec_free_context(&codec);
      libav().avcodec_free_context(&sound);
      libav().avformat_free_context(format);
    });
    std::error_code ec;
    if (headerWritten && !finished) std::filesystem::remove(file, ec);
  }

  // The file made and its header written, its picture encoder (and sound
  // encoder) opened; false when any of that cannot be.
  bool open(const std::filesystem::path& hostFile, Size pictureSize, int fps, const VideoEncoding& with) {
    file = hostFile;
    if (libav().avformat_alloc_output_context2(&format, nullptr, with.container.c_str(), hostFile.c_str()) < 0)
      return false;
    const AVCodec* picture = libav().avcodec_find_encoder_by_name(with.encoder.c_str());
    if (!picture || picture->type != AVMEDIA_TYPE_VIDEO) return false;
    stream = libav().avformat_new_stream(format, nullptr);
    if (!stream) return false;
    encoding = with;
    size = pictureSize;
    framesPerSecond = fps;
    globalHeader = (format->oformat->flags & AVFMT_GLOBALHEADER) != 0;
    codec = openPictureEncoder();
    if (!codec) return false;
    if (libav().avcodec_parameters_from_context(stream->codecpar, codec) < 0) return false;
    stream->time_base = codec->time_base;
    stream->avg_frame_rate = codec->framerate;
    if (!with.audioEncoder.empty() && !openSound(with)) return false;
    frame = pictureFrame(*codec);
    packet = libav().av_packet_alloc();
    if (!frame || !packet) return false;
    if (libav().avio_open(&format->pb, hostFile.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    // No library version in the file: the same pictures give the same bytes.
    format->flags |= AVFMT_FLAG_BITEXACT;
    if (libav().avformat_write_header(format, nullptr) < 0) return false;
    headerWritten = true;
    return true;
  }

  // A picture encoder as this file's settings ask, opened; nullptr when it cannot be.
  AVCodecContext* openPictureEncoder() const {
    const AVCodec* codec = libav().avcodec_find_encoder_by_name(encoding.encoder.c_str());
    AVCodecContext* c = codec ? libav().avcodec_alloc_context3(codec) : nullptr;
    if (!c) return nullptr;
    c->width = size.width;
    c->height = size.height;
    c->time_base = AVRational{1, framesPerSecond};
    c->framerate = AVRational{framesPerSecond, 1};
    c->pix_fmt = pictureFormat(*codec);
    if (c->pix_fmt == AV_PIX_FMT_YUVJ420P) c->color_range = AVCOL_RANGE_JPEG;
    c->gop_size = framesPerSecond;
    c->max_b_frames = 0;
    c->thread_count = 1;
    c->flags |= AV_CODEC_FLAG_BITEXACT;
    if (encoding.bitRate > 0) {
      c->bit_rate = encoding.bitRate;
    } else {
      c->flags |= AV_CODEC_FLAG_QSCALE;
      c->global_quality = FF_QP2LAMBDA * kQuantiser;
    }
    if (globalHeader) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    bool ok = true;
    for (const auto& [name, value] : encoding.options)
      ok = ok && libav().av_opt_set(c->priv_data, name.c_str(), value.c_str(), 0) >= 0;
    if (!ok || libav().avcodec_open2(c, codec, nullptr) < 0) libav().avcodec_free_context(&c);
    return c;
  }

  // One packet of `from`, an encoder of this file's settings, into the file.
  bool write(AVPacket* p, const AVCodecContext* from, const AVStream* to) {
    libav().av_packet_rescale_ts(p, from->time_base, to->time_base);
    p->stream_index = to->index;
    return libav().av_interleaved_write_frame(format, p) >= 0;
  }

  // Everything an encoder has ready goes into the file.
  bool drain(AVCodecContext* from, AVStream* to) {
    for (;;) {
      const int r = libav().avcodec_receive_packet(from, packet);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0 || !write(packet, from, to)) return false;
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
  // All the writer makes (the file's format, its encoders and their
  // pictures) is its encoding's.
  if (!s->working.counted([&] { return s->open(hostFile, size, framesPerSecond, encoding); })) return nullptr;
  return std::unique_ptr<VideoWriter>(new VideoWriter(std::move(s)));
}

bool VideoWriter::add(const Surface& picture) {
  State& s = *s_;
  const auto encode = [&] {
    if (s.finished || !toFrame(s.scaler, picture, *s.frame, s.count++)) return false;
    return libav().avcodec_send_frame(s.codec, s.frame) >= 0 && s.drain(s.codec, s.stream);
  };
  return s.count < kPicturesMeasured ? s.working.counted(encode) : encode();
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

namespace {

// A keyframe run's pictures are held while they wait for their encoder, up
// to a run per encoder: more encoders need room for more runs, but never
// more than this many bytes of pictures (on large pictures, fewer encoders
// are kept busy instead).
constexpr std::size_t kHeldBytes = std::size_t{32} << 20;
// One encoder takes all the pictures, a few of them waiting.
constexpr std::size_t kOneEncoderWaiting = 4;
constexpr int kMostEncoders = 4;

std::size_t bytesOf(const Surface& picture) {
  return std::size_t(picture.width()) * std::size_t(picture.height()) * sizeof(Pixel);
}

// One for each core this program may run on (fewer than the machine has when
// it is held to some), the drawing beside them.
int encodersForThisMachine() {
  cpu_set_t cpus;
  const int cores = sched_getaffinity(0, sizeof cpus, &cpus) == 0
                        ? CPU_COUNT(&cpus)
                        : static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores, 2, kMostEncoders);
}

void freePackets(std::vector<AVPacket*>& packets) {
  for (AVPacket*& p : packets) libav().av_packet_free(&p);
  packets.clear();
}

// Encodes one run of pictures with an encoder opened for it alone.
class RunEncoder {
 public:
  // Opens its encoder with `open`, which returns it opened (nullptr when it could not be).
  template <class Open>
  explicit RunEncoder(Open&& open) {
    working_.counted([&] {
      codec_ = open();
      frame_ = codec_ ? pictureFrame(*codec_) : nullptr;
      return true;
    });
  }
  ~RunEncoder() {
    working_.ends([&] {
      libav().sws_freeContext(scaler_);
      libav().av_frame_free(&frame_);
      libav().avcodec_free_context(&codec_);
    });
  }
  RunEncoder(const RunEncoder&) = delete;
  RunEncoder& operator=(const RunEncoder&) = delete;

  // Picture number `number` of the file; what the encoder has ready goes to `out`.
  bool add(const Surface& picture, int64_t number, std::vector<AVPacket*>& out) {
    const auto encode = [&] { return frame_ && toFrame(scaler_, picture, *frame_, number) && send(frame_, out); };
    if (taken_++ >= kRunPicturesMeasured) return encode();
    return working_.counted(encode);
  }
  // The rest of the run's packets.
  bool end(std::vector<AVPacket*>& out) { return codec_ && send(nullptr, out); }

 private:
  bool send(const AVFrame* frame, std::vector<AVPacket*>& out) {
    if (libav().avcodec_send_frame(codec_, frame) < 0) return false;
    for (;;) {
      AVPacket* p = libav().av_packet_alloc();
      if (!p) return false;
      const int r = libav().avcodec_receive_packet(codec_, p);
      if (r < 0) {
        libav().av_packet_free(&p);
        return r == AVERROR(EAGAIN) || r == AVERROR_EOF;
      }
      out.push_back(countedPacket(p));
    }
  }

  EncoderMemory working_;  // counted until the encoder is freed
  int64_t taken_ = 0;      // pictures
  AVCodecContext* codec_ = nullptr;
  AVFrame* frame_ = nullptr;
  SwsContext* scaler_ = nullptr;
};

}  // namespace

// The pictures are cut into runs, taken by the encoders in order; a run's
// packets go into the file once every run before it is in.
struct VideoWriterThread::Work {
  struct Run {
    int64_t first = 0;  // the number of its first picture in the file
    int64_t given = 0;  // pictures handed over for it so far
    std::deque<Surface> waiting;
    std::vector<AVPacket*> packets;  // encoded, in the time base of the writer's encoder
    std::size_t packetBytes = 0;     // theirs, until the file takes them
    bool taken = false, encoded = false;
    ~Run() {
      std::lock_guard gone(picturesMoving());
      freePackets(packets);
      g_encodingHeld -= packetBytes;
    }
    // Encoded pictures (counted as they came) now held for the file.
    void hold(std::vector<AVPacket*>& more) {
      for (const AVPacket* p : more) packetBytes += bytesOf(*p);
      packets.insert(packets.end(), more.begin(), more.end());
      more.clear();
    }
  };

  std::unique_ptr<VideoWriter> writer;
  int64_t runLength = 0;     // pictures a run holds at most
  std::size_t mostHeld = 0;  // pictures waiting or being encoded, at most
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::unique_ptr<Run>> runs;  // from the oldest not yet in the file
  std::size_t held = 0;
  int64_t given = 0, encoded = 0;
  int working = 0;       // encoders not ended
  bool writing = false;  // an encoder puts runs into the file
  bool failed = false;
  bool ending = false;    // no more pictures come
  bool stopping = false;  // the waiting ones are dropped
  bool finished = false;
  std::vector<std::thread> encoders;

  bool complete(const Run& r) const { return r.given == runLength || ending; }
  bool quit() const { return stopping || failed; }

  Run* nextRun() {
    for (auto& r : runs)
      if (!r->taken) return r.get();
    return nullptr;
  }

  void encode() {
    for (;;) {
      Run* run = nullptr;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return quit() || nextRun() != nullptr || ending; });
        run = quit() ? nullptr : nextRun();
        if (run == nullptr) {
          --working;
          changed.notify_all();
          return;
        }
        run->taken = true;
      }
      const bool ok = encodeRun(*run);
      std::unique_lock lock(mutex);
      failed = failed || !ok;
      if (!quit()) writeEncodedRuns(*run, lock);
    }
  }

  // The run's pictures as they come; false when one could not be encoded.
  // Without keyframe runs the one run is every picture, for the writer's own encoder.
  bool encodeRun(Run& run) {
    std::optional<RunEncoder> encoder;
    if (writer->s_->encoding.keyframeRuns) encoder.emplace([&] { return writer->s_->openPictureEncoder(); });
    std::vector<AVPacket*> packets;
    for (int64_t number = run.first;; ++number) {
      Surface picture;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return quit() || !run.waiting.empty() || complete(run); });
        if (quit()) return true;
        if (run.waiting.empty()) break;
        picture = std::move(run.waiting.front());
        run.waiting.pop_front();
      }
      const bool ok = encoder ? encoder->add(picture, number, packets) : writer->add(picture);
      {
        std::lock_guard gone(picturesMoving());
        const std::size_t bytes = bytesOf(picture);
        picture = Surface();
        g_picturesHeld -= bytes;
      }
      {
        std::lock_guard lock(mutex);
        --held;
        ++encoded;
        run.hold(packets);
      }
      changed.notify_all();
      if (!ok) return false;
    }
    if (!encoder) return true;
    const bool ended = encoder->end(packets);
    std::lock_guard lock(mutex);
    run.hold(packets);
    return ended;
  }

  // Marks `run` encoded and puts every encoded run at the front into the
  // file, unless another encoder does that already.
  void writeEncodedRuns(Run& run, std::unique_lock<std::mutex>& lock) {
    run.encoded = true;
    if (writing) return;
    writing = true;
    while (!quit() && !runs.empty() && runs.front()->encoded) {
      std::unique_ptr<Run> front = std::move(runs.front());
      runs.pop_front();
      lock.unlock();
      bool ok = true;
      VideoWriter::State& file = *writer->s_;
      for (AVPacket* p : front->packets) {
        // The file takes the packet's contents: no longer held here.
        std::lock_guard gone(picturesMoving());
        const std::size_t bytes = bytesOf(*p);
        ok = ok && file.write(p, file.codec, file.stream);
        front->packetBytes -= bytes;
        g_encodingHeld -= bytes;
      }
      front.reset();
      lock.lock();
      failed = failed || !ok;
    }
    writing = false;
    changed.notify_all();
  }
};

std::unique_ptr<VideoWriterThread> VideoWriterThread::create(const std::filesystem::path& hostFile, Size size,
                                                             int framesPerSecond, const VideoEncoding& encoding,
                                                             int encoders) {
  std::unique_ptr<VideoWriter> writer = VideoWriter::create(hostFile, size, framesPerSecond, encoding);
  if (!writer) return nullptr;
  auto w = std::make_unique<Work>();
  w->writer = std::move(writer);
  if (encoding.keyframeRuns) {
    w->runLength = framesPerSecond;
    const std::size_t pictureBytes = std::size_t(size.width) * std::size_t(size.height) * sizeof(Pixel);
    const int count = encoders > 0 ? encoders : encodersForThisMachine();
    w->mostHeld = std::clamp(std::size_t(count) * std::size_t(framesPerSecond), kOneEncoderWaiting,
                             std::max(kOneEncoderWaiting, kHeldBytes / pictureBytes));
    w->working = count;
  } else {
    w->runLength = std::numeric_limits<int64_t>::max();
    w->mostHeld = kOneEncoderWaiting;
    w->working = 1;
  }
  Work* work = w.get();
  for (int i = 0; i < w->working; ++i)
    w->encoders.emplace_back([work] {
      work->encode();
      plat::files::markThreadHeap();
    });
  return std::unique_ptr<VideoWriterThread>(new VideoWriterThread(std::move(w)));
}

VideoWriterThread::VideoWriterThread(std::unique_ptr<Work> work) : w_(std::move(work)) {}

VideoWriterThread::~VideoWriterThread() {
  {
    std::lock_guard lock(w_->mutex);
    w_->ending = w_->stopping = true;
  }
  w_->changed.notify_all();
  for (std::thread& t : w_->encoders)
    if (t.joinable()) t.join();
  // The runs' packets go before the writer, which, unfinished, removes its file.
  for (const auto& run : w_->runs)
    for (const Surface& picture : run->waiting) g_picturesHeld -= bytesOf(picture);
  w_->runs.clear();
  // The encoders ended: what their heaps kept goes back.
  plat::files::letGoOfEndedThreadsHeaps();
}

bool VideoWriterThread::add(const Surface& picture) {
  Work& w = *w_;
  std::unique_lock lock(w.mutex);
  w.changed.wait(lock, [&] { return w.failed || w.held < w.mostHeld; });
  if (w.failed || w.ending) return false;
  if (w.runs.empty() || w.runs.back()->given == w.runLength) {
    w.runs.push_back(std::make_unique<Work::Run>());
    w.runs.back()->first = w.given;
  }
  {
    std::lock_guard comes(picturesMoving());
    w.runs.back()->waiting.push_back(picture);
    g_picturesHeld += bytesOf(picture);
  }
  noteMostHeld();
  ++w.runs.back()->given;
  ++w.given;
  ++w.held;
  lock.unlock();
  w.changed.notify_all();
  return true;
}

int64_t VideoWriterThread::encoded() const {
  std::lock_guard lock(w_->mutex);
  return w_->encoded;
}

std::optional<bool> VideoWriterThread::finishWithin(std::chrono::milliseconds most) {
  Work& w = *w_;
  {
    std::unique_lock lock(w.mutex);
    if (!w.finished) {
      w.ending = true;
      w.changed.notify_all();
      if (!w.changed.wait_for(lock, most, [&] { return w.working == 0; })) return std::nullopt;
    }
  }
  return finish();
}

bool VideoWriterThread::finish() {
  Work& w = *w_;
  {
    std::lock_guard lock(w.mutex);
    if (w.finished) return !w.failed;
    w.ending = true;
  }
  w.changed.notify_all();
  for (std::thread& t : w.encoders)
    if (t.joinable()) t.join();
  w.finished = true;
  // Every run is in the file unless an encoder failed.
  w.failed = w.failed || !w.runs.empty() || !w.writer->finish();
  plat::files::letGoOfEndedThreadsHeaps();
  return !w.failed;
}

std::size_t picturesHeldForEncoders() { return g_picturesHeld.load(); }

std::size_t encodingHeld() { return g_encodingHeld.load(); }

std::size_t takeMostHeldForExports() { return g_mostHeld.exchange(g_picturesHeld.load() + g_encodingHeld.load()); }

}  // namespace plat::video
