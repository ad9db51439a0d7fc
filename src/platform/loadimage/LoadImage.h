#pragma once
// The picture library: loads picture files into memory pictures, each with
// its size, row pitch and a memory drawing context (a handle), releases them,
// and saves or loads every loaded picture at once as a graphics block
// ("data00.bin" and its companions "data01.bin", ...), so that single picture
// files need not exist. A picture from a loaded block costs nothing until its
// pixels are asked for (surfaceOf): only then is it read, into memory of its
// own (a block file cut short later changes no picture read), and it is held
// until releaseDecoded lets it go. A block can also be written while the
// pictures load (beginBlock), each picture going into it as it is read, so
// that building a block never holds all its pictures at once.
//
// Handles are small positive numbers; 0 is no picture. A picture that cannot
// be loaded gets no handle: its size and handle come back 0.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/files/Files.h"
#include "platform/gfx/Surface.h"

namespace plat::loadimage {

class ImageLibrary {
 public:
  // Loads the picture (a Windows path); from the loaded graphics block when
  // it holds the path, else from the file. Fills the five values and returns
  // the handle as well (0 when nothing was loaded). `data` is the handle of
  // the pixel data, which surfaceOf gives.
  int32_t LoadRGBBitmap(std::string_view path, int32_t& width, int32_t& height, int32_t& pitch, int32_t& data,
                        int32_t& memdc);
  // Releases the picture; an unknown handle is ignored.
  void CloseRGB(int32_t memdc);
  // Loads the block `name` ("data": data00.bin first) from the folder: its
  // index, with its companions held open. A block that is incomplete, garbled
  // or from another save is refused as a whole.
  bool Load_Information(std::string_view folder, std::string_view name);
  // Writes every picture held now as the block `name` into the folder; the
  // pictures read from their files are then the block's, let go by
  // releaseDecoded like those of a loaded block. Completes the block begun
  // there, if any: the pictures already in it are not written again.
  [[nodiscard]] bool Save_Information(std::string_view folder, std::string_view name);
  // Begins the block `name` in the folder: from now on each picture read from
  // its file goes into the block at once and is let go when the next one
  // loads (or at releaseDecoded), to be read again when drawn. Save_Information
  // into the same folder and name completes it; until then the block's index
  // is not written, so the block is not there for a later start. A picture
  // the block cannot take (the disk full) stays held as it was read.
  void beginBlock(std::string_view folder, std::string_view name);

  // The picture behind a handle; nullptr for none.
  const Surface* surfaceOf(int32_t memdc) const;
  // Lets go of the pixels of the block's pictures read so far; each is read
  // again when next asked for. Pointers surfaceOf gave for them become
  // invalid, so this is for moments when none is in use. Pictures read from
  // their own files and not saved in a block since stay.
  void releaseDecoded();
  std::size_t pictureCount() const { return pictures_.size(); }
  std::size_t blockCount() const { return block_.size(); }
  // How many loads read a picture file (the rest came from the block).
  int32_t fileLoads() const { return fileLoads_; }
  // The pictures held decoded now (each shared surface once) and their bytes.
  struct Held {
    std::size_t decoded = 0;
    std::size_t bytes = 0;
  };
  Held held() const { return {tally_->decoded, tally_->bytes}; }
  // The most bytes of pictures held decoded at one time so far.
  std::size_t peakHeldBytes() const { return tally_->peakBytes; }

 private:
  // A picture of a block: where its pixels are, and once read, the picture.
  struct BlockPicture {
    // None while the companion is still being written: the picture is then
    // read from its own file.
    std::shared_ptr<const plat::files::FileReader> companion;
    uint64_t offset = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::shared_ptr<const Surface> surface;
    std::string file;
    bool held = false;  // in decoded_
  };
  struct Picture {
    std::string path;
    std::shared_ptr<const Surface> surface;  // one read from its file
    std::shared_ptr<BlockPicture> fromBlock;
  };
  // A block being written: its companions one after the other, its index last.
  struct Building {
    std::string folder;
    std::string name;
    uint32_t saveId = 0;
    std::unique_ptr<plat::files::FileWriter> companion;  // the one being written
    uint64_t written = 0;                                // its bytes so far
    std::vector<uint64_t> lengths;                       // of the companions written
    std::vector<std::shared_ptr<BlockPicture>> waiting;  // served from the companion being written
    std::string entries;
    uint32_t entryCount = 0;
    std::unordered_set<std::string> paths;  // upper-case, as in block_
  };
  // The pictures decoded now and their bytes, kept by the pictures' own release.
  struct Tally {
    std::size_t decoded = 0;
    std::size_t bytes = 0;
    std::size_t peakBytes = 0;
  };

  std::shared_ptr<const Surface> tracked(Surface&& surface) const;
  const Surface* pixelsOf(const Picture& picture) const;
  const Surface* readPixels(BlockPicture& b) const;
  const Surface* readOwnFile(BlockPicture& b) const;
  // Puts the picture's pixels into the block being written; `serve`, when
  // given, is then served from there. False when the block could not take
  // it: the block is then given up.
  bool addToBlock(const std::string& path, const Surface& pixels, const std::shared_ptr<BlockPicture>& serve);
  bool finishCompanion();
  // The picture read last while a block is written is let go unless it was asked for.
  void letGoOfLastRead();

  std::unordered_map<int32_t, Picture> pictures_;
  std::unordered_map<std::string, std::shared_ptr<BlockPicture>> block_;  // by upper-case path
  mutable std::vector<std::shared_ptr<BlockPicture>> decoded_;            // the block's pictures held read
  // The companions' files (host paths), to name one found cut short.
  std::unordered_map<const plat::files::FileReader*, std::string> companionFiles_;
  std::unique_ptr<Building> building_;
  std::shared_ptr<BlockPicture> lastRead_;
  std::shared_ptr<Tally> tally_ = std::make_shared<Tally>();
  int32_t nextHandle_ = 1;
  mutable int32_t fileLoads_ = 0;
};

// The program's one picture library, as the DLL would be.
ImageLibrary& library();

// Forgets every picture and block: a fresh start (tests).
void resetLibrary();

}  // namespace plat::loadimage
