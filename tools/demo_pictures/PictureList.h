#pragma once
// The demo skin's picture description: a small text file, one picture a line.
//
//   # comment
//   level 1024                      sizes below are skin coordinates (the 1280
//                                   level) and are drawn at this level's scale
//   folder Quelbo\...\grafike       output folder (Windows path below drive C)
//   style NAME key=value ...        a named set of parameters
//   KIND NAME WxH [STYLE] [key=value ...] ["Label"]
//
// Kinds: fill, frame, scene, button (four state pictures NAME_p, NAME_pr,
// NAME_a, NAME_ar), combo (a text field and a drop button: NAME_p and NAME_a),
// letters (a letter strip: NAME + letter + ".bmp" for each letter of the
// label), meter and knob (multi-phase strips). Colours are #RRGGBB.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace demo {

struct PictureDesc {
  int line = 0;
  std::string kind;
  std::string name;
  std::string folder;  // Windows path below drive C, without a trailing "\"
  int skinWidth = 0;   // as written
  int skinHeight = 0;
  int width = 0;  // pixels at the level in force
  int height = 0;
  std::string label;
  std::map<std::string, std::string> params;  // style values, then the line's own

  // Parameter helpers; a missing or malformed value gives the fallback.
  uint32_t colour(const std::string& key, uint32_t fallback) const;  // 0xAARRGGBB
  int number(const std::string& key, int fallback) const;
};

// One output file of a picture.
struct PictureFile {
  std::string path;   // Windows path below drive C
  std::string state;  // button or combo state ("p", "pr", "a", "ar"), the letter of a strip, else empty
};

struct PictureList {
  std::vector<PictureDesc> pictures;
  std::vector<std::string> errors;  // "LINE: message"
};

PictureList parsePictureList(std::string_view text);

// Pixel size of each file of a picture: strips hold all their frames, a
// meter's side by side ("up") or one below the other ("right"), a knob's one
// below the other, as the skin's multi-phase pictures expect them.
int pictureWidth(const PictureDesc& desc);
int pictureHeight(const PictureDesc& desc);
// A meter's frames in groups (groups=5,9: frames 0..4 fill once, 5..13 again);
// one group of all its phases without the key, none when the key is garbled.
std::vector<int> meterGroups(const PictureDesc& desc);
bool meterFramesAcross(const PictureDesc& desc);

// The files a picture is written to.
std::vector<PictureFile> outputFiles(const PictureDesc& desc);

// A skin coordinate at a level width (640 .. 1600), as the skin database scales it.
int scaleToLevel(int skinValue, int levelWidth);

// "#RRGGBB" to 0xFFRRGGBB.
bool parseColour(std::string_view text, uint32_t& out);

}  // namespace demo
