#include "demo_mix/DemoMix.h"

#include "engine/MixFile.h"

namespace demo {
namespace {

using plat::audioengine::Clip;
using plat::audioengine::MixDocument;

struct Part {
  const char* name;
  const char* file;
  int track;
  double length;       // beats
  int fromBar, toBar;  // 1-based, inclusive
  double everyBeats;   // distance between clip starts
  double volume;       // kept low enough that the four together do not overdrive the meters
};

// Drums throughout, bass from bar 2, pad chords from bar 3, lead in the second half.
constexpr Part kParts[] = {
    {"Demo Loop", "C:\\Quelbo\\MIXWAVES\\Demo Loop.wav", 0, 4.0, 1, kDemoSongBars, 4.0, 0.6},
    {"Bass C", "C:\\Quelbo\\Morvel4\\QSB\\Bass C.wav", 1, 4.0, 2, kDemoSongBars, 4.0, 0.5},
    {"Pad C Major", "C:\\Quelbo\\Morvel4\\QSB\\Pad C Major.wav", 2, 8.0, 3, kDemoSongBars, 8.0, 0.35},
    {"Lead A", "C:\\Quelbo\\Morvel4\\QSB\\Lead A.wav", 3, 2.0, 5, kDemoSongBars, 4.0, 0.35},
};

}  // namespace

MixDocument demoSong() {
  MixDocument doc;
  doc.song.tracks.resize(4);
  int32_t id = 1;
  for (const Part& p : kParts) {
    const double end = kDemoSongBars * 4.0;
    for (double pos = (p.fromBar - 1) * 4.0; pos < p.toBar * 4.0 && pos + p.length <= end; pos += p.everyBeats) {
      Clip c;
      c.id = id++;
      c.track = p.track;
      c.pos = pos;
      c.length = p.length;
      c.colour = p.track;
      c.volume = p.volume;
      c.sound.name = p.name;
      c.sound.file = p.file;
      doc.song.clips.push_back(c);
    }
  }
  doc.song.nextClipId = id;
  return doc;
}

std::string demoMixBytes() {
  mixfile::Parts parts;
  parts.header = mixfile::headerText("Quelbo", "Demo Song");
  // The groove's first four pads play the demo drums (the mix-level settings'
  // third group, as the program stores it: key, separator, value, end marker).
  for (const auto& [pad, sample] :
       {std::pair{"01", "Kick"}, std::pair{"02", "Snare"}, std::pair{"03", "HiHat"}, std::pair{"04", "Clap"}})
    parts.groups[2] += std::string("dpName") + pad + "#\xB0_#" + sample + "%\xB0_%";
  parts.engine = plat::audioengine::serializeMix(demoSong());
  return mixfile::compose(parts);
}

}  // namespace demo
