#pragma once
// FFmpeg's libraries, for this folder's own files only.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace plat::video {

// The libraries' notes on odd streams would go to stderr; only errors do.
inline void quietLibav() { av_log_set_level(AV_LOG_ERROR); }

}  // namespace plat::video
