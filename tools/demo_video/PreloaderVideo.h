#pragma once
// The demo installation's preloader video: the program's name with a light
// sweeping over it and a bar running below, a loop of two seconds in the
// 320 x 100 window the start-up shows it in. Drawn from fixed formulas and a
// system font, so every build writes the same pictures.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/Surface.h"

namespace demo {

constexpr int kPreloaderWidth = 320;
constexpr int kPreloaderHeight = 100;
constexpr int kPreloaderFramesPerSecond = 24;
constexpr int kPreloaderFrames = 48;
// Where the start-up looks first: the media folder below the Windows folder.
// Only the preloader is made; with no intro the start-up skips it.
constexpr const char* kPreloaderPath = "WINDOWS\\quelboMedia\\Morvel4\\preloader_int.avi";

std::vector<plat::Surface> preloaderPictures();
// Encodes the pictures into `hostFile`; false when that fails.
bool writePreloaderVideo(const std::filesystem::path& hostFile);

}  // namespace demo
