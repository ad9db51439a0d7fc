#pragma once
// Takes one dropped item into the program: a wave or MP3 file, or the web
// address of one. A web file is downloaded, an MP3 file decoded into a wave
// file, the wave file taken in through the pool's door for sound files,
// entered into the sample catalogue and handed to the scene under the
// cursor, which makes it a clip of the song where it shows the song. An item
// that cannot be taken is named with the reason.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "control/AppState.h"
#include "control/FeatureController.h"

class MCToolBox2;

class OutsideDrops {
 public:
  // What the drop reaches outside itself; tests replace each.
  // How a download ended: the file there, the address not found (or not
  // reached), or the file not written (a full disk).
  enum class Download { Done, Failed, NotWritten };
  struct Neighbours {
    std::function<Download(const std::string& url, const std::string& target)> download;
    // True when the MP3 file was decoded into the wave file; false when it
    // failed or the user cancelled.
    std::function<bool(const std::string& mp3, const std::string& wave)> decode;
    // Whether the scene under the point takes sounds at all; a drop on one
    // that does not is refused before anything is taken in.
    std::function<bool(ScreenPoint at)> accepts;
    // The wave file entered as a sample of the catalogue (converted when it
    // is not in the program's form); none when it is refused, which it has told.
    std::function<std::optional<CatalogueEntry>(const std::string& path)> import;
    std::function<ScreenPoint()> cursor;
    // Hands the sample to the scene under the point: a clip where the scene
    // shows the song, the scene's own use elsewhere.
    std::function<void(ScreenPoint at, const CatalogueEntry& sample)> place;
    std::function<void(bool wait)> pointer;  // the wait cursor, or the normal one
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
  void placeSample(std::string& item, ScreenPoint at);
  ScreenPoint cursor();
  void refuse(const std::string& item, const std::string& reasonKey);

  AppState& state_;
  const MCToolBox2& tools_;
  Neighbours n_;
};
