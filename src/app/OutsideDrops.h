#pragma once
// Takes one dropped item into the program: a wave or MP3 file, or the web
// address of one. A web file is downloaded, an MP3 file decoded into a wave
// file, the wave file checked, entered into the sample catalogue and placed
// as a clip of the arrangement at the cursor. An item that cannot be taken
// is dropped without a word.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "control/AppState.h"

class MCToolBox2;

class OutsideDrops {
 public:
  // The catalogue record of a sample entered.
  struct Sample {
    std::string name;
    std::string path;
    double length = 0;  // beats
    int16_t group = 12;
  };
  // What the drop reaches outside itself; tests replace each.
  struct Neighbours {
    // True when the address was downloaded into the file.
    std::function<bool(const std::string& url, const std::string& target)> download;
    // True when the MP3 file was decoded into the wave file; false when it
    // failed or the user cancelled.
    std::function<bool(const std::string& mp3, const std::string& wave)> decode;
    std::function<bool(const std::string& path)> wavCheck;
    std::function<std::optional<Sample>(const std::string& path)> insertNewSample;
    std::function<ScreenPoint()> cursor;
    std::function<void(int32_t x, int32_t y, const Sample& sample)> createClip;
    std::function<void(bool wait)> pointer;  // the wait cursor, or the normal one
    // The drag window's grab point.
    std::function<ScreenPoint()> grabPoint;
    // Tells the user that a dropped file was not taken.
    std::function<void(const std::string& item)> refused;
  };

  OutsideDrops(AppState& state, const MCToolBox2& tools, Neighbours neighbours);

  // The item, passed by reference: a web address is replaced by the path of
  // its download, a dropped MP3 file by its decoded wave file.
  void DropWebFile(std::string& item);

  // "..\..\WEBWAVES\" beside the program folder: downloads and decoded wave
  // files go there, never into the program folder.
  std::string WebWavesFolder() const;

 private:
  static bool isWebAddress(const std::string& item);
  // A file of that name in the folder that is not there yet: a file already
  // there is never replaced.
  std::string freeTarget(const std::string& folder, const std::string& name) const;
  bool placeSample(const std::string& wave);
  void refuse(const std::string& item);

  AppState& state_;
  const MCToolBox2& tools_;
  Neighbours n_;
};
