#pragma once
// What a player learns from a video file: its format, the picture stream's
// encoder, size, frame rate and picture count, and the sound stream's
// encoder, rate and channels, read with FFmpeg's libraries as the program
// loads them: linked into a test program, they and the hundred libraries
// they bring would be loaded at every start of it.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/video/Libav.h"

namespace testsupport {

struct VideoProbe {
  bool opened = false;
  std::string format;  // the demuxer's name, e.g. "avi" or "asf"
  std::string videoCodec, audioCodec;
  int width = 0, height = 0;
  double framesPerSecond = 0.0;
  int pictures = 0;              // picture packets in the file
  std::vector<int> keyPictures;  // which of them are keyframes, from 0
  int sampleRate = 0, channels = 0;
  double seconds = 0.0;  // the file's length as its index gives it
};

inline VideoProbe probeVideo(const std::filesystem::path& file) {
  VideoProbe p;
  if (!plat::video::openLibav()) return p;
  const plat::video::Libav& av = plat::video::libav();
  AVFormatContext* f = nullptr;
  if (av.avformat_open_input(&f, file.c_str(), nullptr, nullptr) < 0) return p;
  if (av.avformat_find_stream_info(f, nullptr) >= 0) {
    p.opened = true;
    p.format = f->iformat->name;
    if (f->duration != AV_NOPTS_VALUE) p.seconds = double(f->duration) / AV_TIME_BASE;
    int video = -1;
    for (unsigned i = 0; i < f->nb_streams; ++i) {
      const AVStream* s = f->streams[i];
      const AVCodecParameters* c = s->codecpar;
      if (c->codec_type == AVMEDIA_TYPE_VIDEO && video < 0) {
        video = static_cast<int>(i);
        p.videoCodec = av.avcodec_get_name(c->codec_id);
        p.width = c->width;
        p.height = c->height;
        const AVRational r = av.av_guess_frame_rate(f, const_cast<AVStream*>(s), nullptr);
        if (r.den != 0) p.framesPerSecond = av_q2d(r);
      } else if (c->codec_type == AVMEDIA_TYPE_AUDIO && p.audioCodec.empty()) {
        p.audioCodec = av.avcodec_get_name(c->codec_id);
        p.sampleRate = c->sample_rate;
        p.channels = c->ch_layout.nb_channels;
      }
    }
    AVPacket* packet = av.av_packet_alloc();
    while (packet != nullptr && av.av_read_frame(f, packet) >= 0) {
      if (packet->stream_index == video && (packet->flags & AV_PKT_FLAG_KEY)) p.keyPictures.push_back(p.pictures);
      if (packet->stream_index == video) ++p.pictures;
      av.av_packet_unref(packet);
    }
    av.av_packet_free(&packet);
  }
  av.avformat_close_input(&f);
  return p;
}

}  // namespace testsupport
