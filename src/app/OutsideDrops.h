#pragma once
// Takes one dropped item into the program: a wave or MP3 file, or the web
// address of one. A web file is downloaded, an MP3 file decoded into a wave
// file, the wave file taken in through the pool's door for sound files,
// entered into the sample catalogue and placed as a clip of the arrangement
// under the cursor. An item that cannot be taken is named with the reason.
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
    int32_t item = 0;  // its catalogue item
  };
  // What the drop reaches outside itself; tests replace each.
  struct Neighbours {
    // True when the address was downloaded into the file.
    std::function<bool(const std::string& url, const std::string& target)> download;
    // True when the MP3 file was decoded into the wave file; false when it
    // failed or the user cancelled.
    std::function<bool(const std::string& mp3, const std::string& wave)> decode;
    // The wave file a dropped WAV enters the pool as (converted when it is
    // not in the program's form); "" when it is refused, which it has told.
    std::function<std::string(const std::string& path)> intake;
    std::function<std::optional<Sample>(const std::string& path)> insertNewSample;
    std::function<ScreenPoint()> cursor;
    std::function<void(int32_t x, int32_t y, const Sample& sample)> createClip;
    std::function<void(bool wait)> pointer;  // the wait cursor, or the normal one
    // The grab point of a dragged picture the clip's corner follows; none
    // for a file from outside, which lands under the pointer.
    std::function<ScreenPoint()> grabPoint;
    // Tells the user that a dropped item was not taken, and why (a text key).
    std::function<void(const std::string& item, const std::string& reasonKey)> refused;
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
  void placeSample(std::string& item);
  void refuse(const std::string& item, const std::string& reasonKey);

  AppState& state_;
  const MCToolBox2& tools_;
  Neighbours n_;
};
