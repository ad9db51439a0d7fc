#pragma once
// The engine's own mix data: what SaveMix writes and LoadMix reads, the
// engine part of a mix file.
//
// Layout: the eight bytes "QBENGMIX", a 32-bit little-endian version (1), a
// 32-bit little-endian length N, and N bytes of song text. Whatever follows
// the song text is not the engine's: other libraries (the wave embedder) may
// append their own data there, and the reader ignores it. mixSectionSize
// tells where the engine's part ends.
//
// The song text is lines in the system code page, ended by CR LF, each a
// record name and comma-separated fields; "%", ",", CR and LF inside a text
// field are written as %25, %2C, %0D, %0A:
//   pitch,<tempo ratio>
//   track,<index>,<volume>,<pan>,<chorus>,<reverb>,<echo>,<mute>,<solo>
//   clip,<id>,<track>,<pos>,<length>,<kind>,<colour>,<volume>,<pan>,<mute>,<solo>,
//        <isWave>,<start>,<len>,<start2>,<len2>,<blockType>,<name>,<file>,<pattern>
//   hyper|bass,<isWave>,<start>,<len>,<start2>,<len2>,<blockType>,<name>,<file>,<pattern>
//   groove,<pattern>
//   pad,<index>,<length>,<fx>,<pitch>,<volume>,<pan>,<reverse>,<isWave>,<start>,<len>,
//       <start2>,<len2>,<blockType>,<name>,<file>
// A pattern is its cell words in decimal, separated by blanks (empty for none).
// Unknown records (a name of lower-case letters and digits) are skipped, so
// later versions can add some; a line of any other name is damaged.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/audioengine/generators/Generators.h"
#include "platform/audioengine/song/SongModel.h"

namespace plat::audioengine {

struct MixDocument {
  Song song;
  double pitch = 1.0;
  Pattern groove{kPads};
  Pattern hyper{kKeys};
  Pattern bass{kKeys};
  SoundRef hyperSound;
  SoundRef bassSound;
  std::array<Pad, kPads> pads;
  // Clips the data names that fit no track of a song (or are damaged): not
  // taken, only counted, so the loader can say so.
  int32_t clipsLeftOut = 0;
  // Lines of the data that could not be read (damaged, or values no song can
  // have): left out, only counted, so the loader can say so.
  int32_t linesDamaged = 0;
};

std::string serializeMix(const MixDocument& doc);
// False (and `out` untouched) when the bytes are not engine mix data or are cut short.
bool parseMix(std::string_view bytes, MixDocument& out);
// Bytes of the engine's part (header and song text) at the start of `bytes`;
// 0 when they do not begin with engine mix data or are cut short.
std::size_t mixSectionSize(std::string_view bytes);

}  // namespace plat::audioengine
