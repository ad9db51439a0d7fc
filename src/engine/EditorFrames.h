#pragma once
// The wave editor's frames handed to the engine's editor buffer without a
// copy: the engine holds them as they are, and the editor never changes
// frames that others hold.
#include <cstdint>

#include "platform/files/SharedFrames.h"

class qb_AudioProxy;

// `count` frames of `frames` from frame `first` into the buffer the proxy
// allocated last (its editorSampleAddress); false when the engine is not
// ready, or that buffer is gone or shorter.
bool shareWithEditorBuffer(const qb_AudioProxy& proxy, const plat::files::SharedFrames& frames, int64_t first,
                           int32_t count);
