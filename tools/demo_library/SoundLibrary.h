#pragma once
// The demo installation's sound library: the demo sounds packed into the
// library's block files, with the catalogue that names them.
//
// A block file is one 16-bit stereo WAV at 44.1 kHz that holds its samples
// one after another; a sample is the stretch of frames its catalogue record
// gives (block start, block length). A looped sample's loop part is the
// stretch of the record that follows it. Block A ("QSBBLOCKA") holds the
// sample numbers from 21500, block B from 36693, and block 1 ("krumo20" in
// the folder the catalogue header's seventh item names) numbers of its own;
// so every way a record names its sound is used. The catalogue names the
// library's samples and then the loose demo sounds as own samples, in the
// catalogue file's own form: items one a line, texts quoted, CR LF.
#include <cstdint>
#include <string>
#include <vector>

#include "common/OutputFile.h"

namespace demo {

struct LibrarySample {
  int32_t number = 0;
  int16_t block = 0;
  std::string taggedName;
  std::string name;
  std::string suffix;  // "" or one blank followed by the text
  int16_t group = 0;
  int32_t blockStart = 0;   // frames into its block file
  int32_t blockLength = 0;  // frames
  int32_t bars = 0;         // whole bars, at least 1
};

struct SoundLibrary {
  std::vector<LibrarySample> samples;  // the library's, in catalogue order
  std::vector<Output> files;           // the block files and the catalogue
};

// Folder of the library (block A and B, block 1's "krumo20", the catalogue).
inline constexpr const char* kLibraryFolder = "Quelbo\\Morvel4\\QSB\\";
inline constexpr const char* kCatalogueName = "Morvel40.inf";

SoundLibrary makeSoundLibrary();

}  // namespace demo
