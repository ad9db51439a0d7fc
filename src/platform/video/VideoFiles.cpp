/*
 * Picks FFmpeg encoders for AVI files, joins a sound track to a finished video and re-encodes a
 * video picture by picture. The join copies the video's packets undecoded and slips PCM packets in
 * between them: begin() opens both files and writes the header, repeated step() calls move the
 * data, and the one that reaches the end of the input writes the trailer. Re-encoding takes
 * decoded pictures from a VideoDecoder, and the sound from readSoundTrack when an audio encoder is
 * named, and gives both to a VideoWriter. Sound is counted throughout in stereo frames, two 16-bit
 * samples each.
 */
#include "platform/video/VideoFiles.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/text/Text.h"
#include "platform/video/Libav.h"
#include "platform/video/VideoDecoder.h"

namespace plat::video {

namespace {

// Frames per second. It also serves as the sound's time base, so a sound timestamp is simply a
// frame count.
constexpr int kSoundRate = 44100;

// One row of the table below: the name callers see, and the FFmpeg encoder that must be present
// for the row to count.
struct Compressor {
  const char* name;
  const char* encoder;
  // The encoder's own options, "name=value" with ":" between them; "" for none.
  const char* options = "";
  // Each keyframe's run of pictures can have an encoder of its own (VideoEncoding).
  bool keyframeRuns = false;
};

// The compressors, each on one of FFmpeg's encoders; the two MPEG-4 names
// both write MPEG-4 part 2 pictures, which every player reads. Cinepak's
// vector quantiser takes nearly all of an export's time (about 0.1 s of a
// core for a 320x240 picture): its codebooks are made once a picture,
// without the extra passes that refine them, for the whole picture as one
// strip (the encoder otherwise tries one, two and three strips and keeps the
// best, three times the work for a picture a little sharper); and as an
// inter picture refers only to the one before it, the runs from one
// keyframe to the next are encoded side by side, each by an encoder of its
// own. The others take a few milliseconds a picture on one encoder.
constexpr Compressor kCompressors[] = {
    {"Cinepak Codec von Radius", "cinepak", "max_extra_cb_iterations=0:min_strips=1:max_strips=1", true},
    {"Video 1 Compressor", "msvideo1"},
    {"MJPEG Compressor", "mjpeg"},
    {"Microsoft MPEG-4 Video Codec V1", "mpeg4"},
    {"Microsoft MPEG-4 Video Codec V3", "mpeg4"},
};

// Splits "a=1:b=2" into the pairs (a, 1) and (b, 2), in order. A piece without "=" is dropped, and
// an empty text gives no pairs.
std::vector<std::pair<std::string, std::string>> optionsOf(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> options;
  while (!text.empty()) {
    // The last piece has no ":" after it; find then gives npos, which min turns into the end of
    // the text.
    const std::size_t end = std::min(text.find(':'), text.size());
    const std::string_view option = text.substr(0, end);
    const std::size_t is = option.find('=');
    if (is != std::string_view::npos) options.emplace_back(option.substr(0, is), option.substr(is + 1));
    // Skips the piece and its ":". After the last piece end + 1 lies past the text, and
    // remove_prefix must not be given more than there is.
    text.remove_prefix(std::min(text.size(), end + 1));
  }
  return options;
}

// The libraries must be open before the lookup, so a machine without them answers false here.
bool hasEncoder(const char* name) { return openLibav() && libav().avcodec_find_encoder_by_name(name) != nullptr; }

// Appends the frame's samples to `out`, left and right in turn. Packed formats hold both channels
// in data[0], planar ones (the names ending in P) one channel in each plane. It reads two channels
// without checking, so the caller must have made sure of stereo.
void toStereo16(const AVFrame& f, std::vector<int16_t>& out) {
  const int n = f.nb_samples;
  // Full scale is 32768, one more than int16_t holds: 1.0 is held to 32767, while 0.5 gives 16384
  // and -1.0 gives -32768.
  auto clip = [](float v) { return static_cast<int16_t>(std::clamp(v * 32768.0f, -32768.0f, 32767.0f)); };
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < 2; ++c) {
      switch (f.format) {
        case AV_SAMPLE_FMT_S16:
          out.push_back(reinterpret_cast<const int16_t*>(f.data[0])[2 * i + c]);
          break;
        case AV_SAMPLE_FMT_S16P:
          out.push_back(reinterpret_cast<const int16_t*>(f.data[c])[i]);
          break;
        case AV_SAMPLE_FMT_FLT:
          out.push_back(clip(reinterpret_cast<const float*>(f.data[0])[2 * i + c]));
          break;
        case AV_SAMPLE_FMT_FLTP:
          out.push_back(clip(reinterpret_cast<const float*>(f.data[c])[i]));
          break;
        default:
          return;
      }
    }
  }
}

// Must name the same formats as the switch in toStereo16, which adds nothing for others.
bool knownSampleFormat(int format) {
  return format == AV_SAMPLE_FMT_S16 || format == AV_SAMPLE_FMT_S16P || format == AV_SAMPLE_FMT_FLT ||
         format == AV_SAMPLE_FMT_FLTP;
}

}  // namespace

std::vector<std::string> installedCompressors() {
  std::vector<std::string> names;
  for (const Compressor& c : kCompressors)
    if (hasEncoder(c.encoder)) names.emplace_back(c.name);
  return names;
}

// The first row whose name matches and whose encoder is present decides. A known name without its
// encoder ends as nullopt, just like an unknown one.
std::optional<VideoEncoding> aviEncoding(std::string_view compressor) {
  VideoEncoding e;
  if (compressor.empty()) {
    e.encoder = "rawvideo";
    return e;
  }
  for (const Compressor& c : kCompressors) {
    if (!plat::text::equalsNoCase(compressor, c.name) || !hasEncoder(c.encoder)) continue;
    e.encoder = c.encoder;
    e.options = optionsOf(c.options);
    e.keyframeRuns = c.keyframeRuns;
    return e;
  }
  return std::nullopt;
}

// Frees what the copying of a video opened, and removes a target it did not
// finish; keeps where the copy has come to between the steps.
struct SoundTrackJoin::Remux {
  AVFormatContext* in = nullptr;
  AVFormatContext* out = nullptr;
  AVPacket* packet = nullptr;
  std::filesystem::path target;
  bool headerWritten = false, finished = false;
  int videoIndex = -1;
  const AVStream* inVideo = nullptr;
  AVStream* outVideo = nullptr;
  AVStream* outSound = nullptr;
  // Both in frames. `written` is also the timestamp of the next sound packet, so it must grow by
  // exactly what was written.
  int64_t soundFrames = 0, written = 0;
  Sound sound;

  // Runs for a half-opened join too, so members may still be null. The output is closed before its
  // context is freed, since the context holds the handle, and before the file is removed.
  ~Remux() {
    libav().av_packet_free(&packet);
    if (out && out->pb) libav().avio_closep(&out->pb);
    libav().avformat_free_context(out);
    libav().avformat_close_input(&in);
    std::error_code ec;
    if (headerWritten && !finished) std::filesystem::remove(target, ec);
  }

  // The sound goes in beside the pictures, up to the end of each one, so a
  // player never waits for one while holding the other.
  bool writeSoundUpTo(int64_t frame) {
    // Pictures may run on longer than the sound; past its end nothing more is written.
    frame = std::min(frame, soundFrames);
    while (written < frame) {
      // At most a tenth of a second a packet: 4410 frames, 17640 bytes at 4 bytes a frame.
      const int64_t n = std::min<int64_t>(frame - written, kSoundRate / 10);
      if (libav().av_new_packet(packet, static_cast<int>(n * 4)) < 0) return false;
      // The callback is told no position: it is asked for consecutive stretches, from the first
      // frame on, and must keep its own place.
      sound(reinterpret_cast<int16_t*>(packet->data), n);
      packet->pts = packet->dts = written;
      packet->duration = n;
      packet->stream_index = outSound->index;
      packet->flags |= AV_PKT_FLAG_KEY;
      // Writing the header may have given the stream another time base than the one begin() asked
      // for, so the timestamps are converted to the one it has now.
      libav().av_packet_rescale_ts(packet, AVRational{1, kSoundRate}, outSound->time_base);
      // The muxer takes over the packet's data and leaves the packet blank, which is why one
      // packet serves the whole join.
      if (libav().av_interleaved_write_frame(out, packet) < 0) return false;
      written += n;
    }
    return true;
  }
};

// Each early return destroys `r`, and its destructor frees whatever was opened by then.
std::unique_ptr<SoundTrackJoin> SoundTrackJoin::begin(const std::filesystem::path& video,
                                                      const std::filesystem::path& target, int64_t soundFrames,
                                                      Sound sound) {
  if (!openLibav() || !sound) return nullptr;
  auto r = std::make_unique<Remux>();
  r->target = target;
  r->soundFrames = std::max<int64_t>(0, soundFrames);
  r->sound = std::move(sound);
  if (libav().avformat_open_input(&r->in, video.c_str(), nullptr, nullptr) < 0) return nullptr;
  if (libav().avformat_find_stream_info(r->in, nullptr) < 0) return nullptr;
  r->videoIndex = libav().av_find_best_stream(r->in, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (r->videoIndex < 0) return nullptr;
  r->inVideo = r->in->streams[r->videoIndex];
  if (libav().avformat_alloc_output_context2(&r->out, nullptr, "avi", target.c_str()) < 0) return nullptr;
  r->outVideo = libav().avformat_new_stream(r->out, nullptr);
  r->outSound = libav().avformat_new_stream(r->out, nullptr);
  if (!r->outVideo || !r->outSound) return nullptr;
  // The pictures are copied as they are, so the new stream needs the source's codec description,
  // not an encoder.
  if (libav().avcodec_parameters_copy(r->outVideo->codecpar, r->inVideo->codecpar) < 0) return nullptr;
  r->outVideo->time_base = r->inVideo->time_base;
  r->outVideo->avg_frame_rate = r->inVideo->avg_frame_rate;
  AVCodecParameters& a = *r->outSound->codecpar;
  a.codec_type = AVMEDIA_TYPE_AUDIO;
  a.codec_id = AV_CODEC_ID_PCM_S16LE;
  a.sample_rate = kSoundRate;
  const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  if (libav().av_channel_layout_copy(&a.ch_layout, &stereo) < 0) return nullptr;
  a.format = AV_SAMPLE_FMT_S16;
  // 16 bits for each of two channels make 4 bytes a frame, and 44100 * 32 = 1411200 bits a second.
  a.bits_per_coded_sample = 16;
  a.block_align = 4;
  a.bit_rate = int64_t{kSoundRate} * 32;
  r->outSound->time_base = AVRational{1, kSoundRate};
  r->packet = libav().av_packet_alloc();
  if (!r->packet) return nullptr;
  if (libav().avio_open(&r->out->pb, target.c_str(), AVIO_FLAG_WRITE) < 0) return nullptr;
  // Has to be set before the header is written, as it governs what goes into it.
  r->out->flags |= AVFMT_FLAG_BITEXACT;
  if (libav().avformat_write_header(r->out, nullptr) < 0) return nullptr;
  // From here on, a join dropped before it has finished removes its target.
  r->headerWritten = true;
  return std::unique_ptr<SoundTrackJoin>(new SoundTrackJoin(std::move(r)));
}

SoundTrackJoin::SoundTrackJoin(std::unique_ptr<Remux> remux) : remux_(std::move(remux)) {}

SoundTrackJoin::~SoundTrackJoin() = default;

bool SoundTrackJoin::complete() const { return remux_->finished; }

// Without sound there is nothing to divide by, so the answer jumps from 0 to 1 at the end. When
// the pictures outlast the sound it reaches 1 before complete() is true.
double SoundTrackJoin::done() const {
  if (remux_->finished || remux_->soundFrames == 0) return remux_->finished ? 1.0 : 0.0;
  return double(remux_->written) / double(remux_->soundFrames);
}

bool SoundTrackJoin::step() {
  Remux& r = *remux_;
  if (r.finished) return true;
  // A second of the sound, or as many pictures where the sound has ended.
  const int64_t stretchEnd = r.written + kSoundRate;
  // At 25 pictures a second each brings 1764 frames of sound, so 25 of them fill a stretch. Once
  // the sound has ended `written` stands still, and the count of 50 ends the loop instead.
  for (int pictures = 0; r.written < stretchEnd && pictures < 50;) {
    if (libav().av_read_frame(r.in, r.packet) < 0) {
      // Sound longer than the pictures goes in here, in one go, before the trailer closes the
      // file.
      if (!r.writeSoundUpTo(r.soundFrames)) return false;
      // Closing flushes what is still buffered and can fail as well, so `finished` is set after
      // both have succeeded.
      if (libav().av_write_trailer(r.out) < 0 || libav().avio_closep(&r.out->pb) < 0) return false;
      r.finished = true;
      return true;
    }
    if (r.packet->stream_index != r.videoIndex) {
      libav().av_packet_unref(r.packet);
      continue;
    }
    // Where the picture ends, in the input's time base. This has to be worked out before the
    // packet is rescaled and handed over below. With a time base of 1/25, dts 10 and duration 1
    // the end is 11, or sound frame 19404.
    int64_t end = r.packet->dts != AV_NOPTS_VALUE ? r.packet->dts : r.packet->pts;
    if (end == AV_NOPTS_VALUE) end = 0;
    end += std::max<int64_t>(r.packet->duration, 1);
    const int64_t soundEnd = libav().av_rescale_q(end, r.inVideo->time_base, AVRational{1, kSoundRate});
    libav().av_packet_rescale_ts(r.packet, r.inVideo->time_base, r.outVideo->time_base);
    r.packet->stream_index = r.outVideo->index;
    // The byte position belonged to the source file and means nothing in the new one.
    r.packet->pos = -1;
    if (libav().av_interleaved_write_frame(r.out, r.packet) < 0) return false;
    if (!r.writeSoundUpTo(soundEnd)) return false;
    ++pictures;
  }
  return true;
}

// Runs a whole join from memory. The callback moves `at` along, relying on being asked in order
// and never for more than sound.size() / 2 frames. On failure the join's destructor removes the
// unfinished target.
bool addSoundTrack(const std::filesystem::path& video, const std::filesystem::path& target,
                   const std::vector<int16_t>& sound) {
  int64_t at = 0;
  auto join =
      SoundTrackJoin::begin(video, target, static_cast<int64_t>(sound.size() / 2), [&](int16_t* out, int64_t frames) {
        std::copy_n(sound.data() + 2 * at, 2 * frames, out);
        at += frames;
      });
  if (!join) return false;
  while (!join->complete())
    if (!join->step()) return false;
  return true;
}

// The work sits in a lambda so that each failure falls through to the one set of freeing calls
// below. `result` is set as its last step, so a track that yields no samples gives an empty
// vector, not nullopt.
std::optional<std::vector<int16_t>> readSoundTrack(const std::filesystem::path& video) {
  if (!openLibav()) return std::nullopt;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = libav().av_packet_alloc();
  AVFrame* frame = libav().av_frame_alloc();
  std::optional<std::vector<int16_t>> result;
  auto run = [&]() -> bool {
    if (!packet || !frame) return false;
    if (libav().avformat_open_input(&format, video.c_str(), nullptr, nullptr) < 0) return false;
    if (libav().avformat_find_stream_info(format, nullptr) < 0) return false;
    const AVCodec* decoder = nullptr;
    const int index = libav().av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (index < 0 || decoder == nullptr) return false;
    codec = libav().avcodec_alloc_context3(decoder);
    if (!codec || libav().avcodec_parameters_to_context(codec, format->streams[index]->codecpar) < 0) return false;
    if (libav().avcodec_open2(codec, decoder, nullptr) < 0) return false;
    // Nothing is resampled or mixed down here: another rate, channel count or sample format is
    // refused.
    if (codec->sample_rate != kSoundRate || codec->ch_layout.nb_channels != 2 || !knownSampleFormat(codec->sample_fmt))
      return false;
    std::vector<int16_t> out;
    auto receive = [&] {
      while (libav().avcodec_receive_frame(codec, frame) == 0) {
        toStereo16(*frame, out);
        libav().av_frame_unref(frame);
      }
    };
    while (libav().av_read_frame(format, packet) >= 0) {
      if (packet->stream_index == index && libav().avcodec_send_packet(codec, packet) >= 0) receive();
      libav().av_packet_unref(packet);
    }
    // A null packet tells the decoder that the input has ended, so it gives out the frames it
    // still holds back.
    libav().avcodec_send_packet(codec, nullptr);
    receive();
    result = std::move(out);
    return true;
  };
  run();
  libav().av_frame_free(&frame);
  libav().av_packet_free(&packet);
  libav().avcodec_free_context(&codec);
  libav().avformat_close_input(&format);
  return result;
}

// With no audio encoder named the source's sound is not even read. With one named, a source
// without a usable track fails before the target is made.
bool reencode(const std::filesystem::path& source, const std::filesystem::path& target, const VideoEncoding& encoding) {
  auto decoder = VideoDecoder::open(source);
  if (!decoder) return false;
  std::vector<int16_t> sound;
  if (!encoding.audioEncoder.empty()) {
    auto track = readSoundTrack(source);
    if (!track) return false;
    sound = std::move(*track);
  }
  // A whole number, so it sets the new file's timing: picture n starts at n / fps seconds,
  // whatever the source's own timestamps say.
  const int fps = decoder->framesPerSecond();
  auto writer = VideoWriter::create(target, decoder->size(), fps, encoding);
  if (!writer) return false;
  Surface picture(decoder->size().width, decoder->size().height);
  const auto soundFrames = static_cast<int64_t>(sound.size() / 2);
  int64_t pictures = 0, written = 0;
  // Hands over the sound from `written` to `frame`, held to the track's length; a place already
  // passed is no error.
  auto soundUpTo = [&](int64_t frame) {
    frame = std::min(frame, soundFrames);
    if (frame <= written) return true;
    const bool ok = writer->addSound(sound.data() + 2 * written, frame - written);
    written = frame;
    return ok;
  };
  while (decoder->next()) {
    if (!decoder->picture(picture) || !writer->add(picture)) return false;
    ++pictures;
    // Worked out from the picture count each time, so rounding never adds up: at 24 a second the
    // first picture ends at frame 1837 (1837.5 cut off), the second at exactly 3675.
    if (!encoding.audioEncoder.empty() && !soundUpTo(pictures * kSoundRate / fps)) return false;
  }
  if (pictures == 0) return false;
  // Sound that outlasts the pictures still goes in whole.
  if (!encoding.audioEncoder.empty() && !soundUpTo(soundFrames)) return false;
  return writer->finish();
}

}  // namespace plat::video
