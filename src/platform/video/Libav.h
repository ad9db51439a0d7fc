#pragma once
// FFmpeg's libraries, for this folder's own files only. They pull in more
// than a hundred others (codecs, network, encryption), so they are not
// linked with the program but loaded when video is first used, or ahead of
// that beside the start-up (loadVideoLibrariesAhead); their entry points
// are called through libav().
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

// Every entry point this folder calls (and the tests' video probe).
#define QUELBO_LIBAV_CALLS(X)        \
  X(av_channel_layout_copy)          \
  X(av_find_best_stream)             \
  X(av_frame_alloc)                  \
  X(av_frame_free)                   \
  X(av_frame_get_buffer)             \
  X(av_frame_make_writable)          \
  X(av_frame_unref)                  \
  X(av_guess_frame_rate)             \
  X(av_interleaved_write_frame)      \
  X(av_log_set_level)                \
  X(av_opt_set)                      \
  X(av_new_packet)                   \
  X(av_packet_alloc)                 \
  X(av_packet_free)                  \
  X(av_packet_rescale_ts)            \
  X(av_packet_unref)                 \
  X(av_read_frame)                   \
  X(av_rescale)                      \
  X(av_rescale_q)                    \
  X(av_seek_frame)                   \
  X(av_write_trailer)                \
  X(avcodec_alloc_context3)          \
  X(avcodec_find_encoder_by_name)    \
  X(avcodec_flush_buffers)           \
  X(avcodec_free_context)            \
  X(avcodec_get_name)                \
  X(avcodec_open2)                   \
  X(avcodec_parameters_copy)         \
  X(avcodec_parameters_from_context) \
  X(avcodec_parameters_to_context)   \
  X(avcodec_receive_frame)           \
  X(avcodec_receive_packet)          \
  X(avcodec_send_frame)              \
  X(avcodec_send_packet)             \
  X(avformat_alloc_output_context2)  \
  X(avformat_close_input)            \
  X(avformat_find_stream_info)       \
  X(avformat_free_context)           \
  X(avformat_new_stream)             \
  X(avformat_open_input)             \
  X(avformat_write_header)           \
  X(avio_closep)                     \
  X(avio_open)                       \
  X(sws_freeContext)                 \
  X(sws_getCachedContext)            \
  X(sws_scale)

namespace plat::video {

struct Libav {
#define QUELBO_LIBAV_ENTRY(name) decltype(&::name) name = nullptr;
  QUELBO_LIBAV_CALLS(QUELBO_LIBAV_ENTRY)
#undef QUELBO_LIBAV_ENTRY
};

// The loaded libraries, waiting for them when they are being loaded ahead;
// null when they are not installed.
const Libav* loadedLibav();
// Every entry point of this folder asks this first and fails as with an
// unreadable file when the answer is false.
inline bool openLibav() {
  if (!loadedLibav()) return false;
  // The libraries' notes on odd streams would go to stderr; only errors do.
  loadedLibav()->av_log_set_level(AV_LOG_ERROR);
  return true;
}
// The libraries, once openLibav() said they are there.
inline const Libav& libav() { return *loadedLibav(); }

}  // namespace plat::video
