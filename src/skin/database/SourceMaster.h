#pragma once
// The one cache of picture files for the whole skin. Each skin bitmap asks for
// its picture by source path and gets a position, through which it reads the
// picture's size, pitch, pixel data and memory drawing context. Bitmaps naming
// the same file share one loaded picture unless one asks for its own copy.
// Optionally all pictures come from one graphics block.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/MCToolBox2.h"
#include "platform/gfx/Surface.h"
#include "platform/loadimage/LoadImage.h"
#include "skin/database/NameIndex.h"
#include "skin/database/TraceSink.h"

namespace skin {

struct BitmapSource {
  std::string Path;  // application folder + picture folder + source path
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;
  int32_t data = 0;
  int32_t memdc = 0;
  bool loaded = false;
  int32_t memTop = 0;
};

}  // namespace skin

class MCSourceMaster {
 public:
  explicit MCSourceMaster(plat::loadimage::ImageLibrary& library = plat::loadimage::library());

  // No "LoadBreak" event after each new load.
  bool NoLoadBreakEvents = false;

  void SetInterface(skin::TraceSink* interfaceobject) { interface_ = interfaceobject; }
  void SaveGrafikBlock();
  // "data00.bin" exists in the folder.
  bool CheckBlockDatei(std::string_view blockPath) const;
  // With a block there: loads it. Without: begins a new one in the folder,
  // which the pictures go into as they load and SaveGrafikBlock completes.
  void BMPBlockbearbeitung(bool blockbearbeitung, std::string_view BlockPfad);
  // Lets go of the block's pictures read for drawing so far: they are read
  // again when next drawn. Only while no picture's pixels are in use.
  void ReleaseDecodedPictures();
  void SetPicPath(std::string_view picPath);
  // The file names of the shared sources, one a line.
  void PrintBmpListe(std::string_view path) const;
  void DeLoadAll();
  void SetAppPath(std::string_view applikationspfad);
  // The position of the picture, or -1 when it is missing or does not load.
  int32_t AddSource(std::string_view sourcepath, bool exclusive);
  // Positions may come as any number; outside the table: 0, "" or false.
  std::string GetPath(double index) const;
  int32_t GetData(double index) const;
  int32_t GetHeight(double index) const;
  bool GetState(double index) const;
  int32_t GetMemDC(double index) const;
  int32_t GetPitch(double index) const;
  int32_t GetmemTop(double index) const;
  int32_t GetWidth(double index) const;
  void UnloadAll();

  // What a skin bitmap draws from: the loaded picture of a position, or nullptr.
  const plat::Surface* GetSurface(double index) const;
  int32_t sourceCount() const { return int32_t(sources_.size()) - 1; }
  // Pictures whose files are there but could not be read, once each, in the order met.
  const std::vector<std::string>& unreadablePictures() const { return unreadable_; }

 private:
  const skin::BitmapSource* at(double index) const;
  void authorLine(std::string_view text) const;
  void noteUnreadable(std::string_view sourcepath);

  plat::loadimage::ImageLibrary& library_;
  std::string appFolder_;
  std::string picFolder_;
  MCToolBox2 toolBox_;
  skin::NameIndex SourceIndex_;
  std::vector<skin::BitmapSource> sources_;  // position 0 stays empty
  bool blockMode_ = false;
  std::string blockFolder_;
  skin::TraceSink* interface_ = nullptr;
  std::vector<std::string> unreadable_;
};
