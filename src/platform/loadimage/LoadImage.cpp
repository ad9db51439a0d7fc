#include "platform/loadimage/LoadImage.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <map>
#include <random>
#include <span>
#include <vector>

#include "platform/files/Files.h"
#include "platform/files/MappedFiles.h"
#include "platform/text/Folding.h"
#include "platform/gfx/Picture.h"
#include "platform/text/Text.h"

namespace plat::loadimage {

namespace {

// The block's layout. The first file holds the index:
//   "QGB1", u32 format 1, u32 save id, u32 companion count C, u32 entry count E,
//   C x u64 companion length,
//   E x (u16 path length, path bytes (UTF-8), i32 width, i32 height,
//        u32 companion number 1..C, u64 offset of the pixels in it).
// Companion n ("data01.bin", ...) starts with "QGBD" and the same save id;
// pixels are 32-bit little-endian 0xAARRGGBB, rows top first. Companions are
// written before the index, so an interrupted save leaves an index whose save
// id its companions do not match, and the block is refused as a whole.
constexpr char kIndexMagic[] = "QGB1";
constexpr char kDataMagic[] = "QGBD";
constexpr uint32_t kFormat = 1;
constexpr std::size_t kDataHeader = 8;
constexpr std::size_t kCompanionTarget = 16u << 20;
constexpr uint32_t kMaxCompanions = 99;

std::string key(std::string_view path) { return plat::text::foldCase(plat::files::normalize(path)); }

std::string fileName(std::string_view folder, std::string_view name, uint32_t number) {
  std::string out(folder);
  if (!out.empty() && out.back() != '\\') out += '\\';
  return out + std::string(name) + plat::text::zeroPadded(number, 2) + ".bin";
}

void put32(std::string& out, uint32_t v) {
  for (int s = 0; s < 32; s += 8) out += char((v >> s) & 0xFF);
}
void put64(std::string& out, uint64_t v) {
  for (int s = 0; s < 64; s += 8) out += char((v >> s) & 0xFF);
}

// A surface's pixels, row after row, each as 4 little-endian bytes: on a
// little-endian machine the surface's own memory (its rows follow each other
// without gaps, as the block's do), elsewhere a copy made in `scratch`.
std::string_view pixelBytes(const Surface& s, std::string& scratch) {
  const std::size_t rowBytes = std::size_t(s.width()) * 4;
  if constexpr (std::endian::native == std::endian::little)
    return {reinterpret_cast<const char*>(s.data()), rowBytes * std::size_t(s.height())};
  scratch.assign(rowBytes * std::size_t(s.height()), '\0');
  for (int y = 0; y < s.height(); ++y) {
    const Pixel* row = s.row(y);
    for (int x = 0; x < s.width(); ++x)
      for (int b = 0; b < 4; ++b)
        scratch[std::size_t(y) * rowBytes + std::size_t(x) * 4 + std::size_t(b)] = char((row[x] >> (8 * b)) & 0xFF);
  }
  return scratch;
}

class Bytes {
 public:
  explicit Bytes(std::string_view in) : in_(in) {}
  bool ok = true;
  std::size_t left() const { return in_.size() - pos_; }
  uint64_t take(std::size_t n) {
    if (!ok || n > left()) {
      ok = false;
      return 0;
    }
    uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= uint64_t(static_cast<unsigned char>(in_[pos_ + i])) << (8 * i);
    pos_ += n;
    return v;
  }
  std::string_view text(std::size_t n) {
    if (!ok || n > left()) {
      ok = false;
      return {};
    }
    const auto s = in_.substr(pos_, n);
    pos_ += n;
    return s;
  }

 private:
  std::string_view in_;
  std::size_t pos_ = 0;
};

}  // namespace

std::shared_ptr<const Surface> ImageLibrary::tracked(Surface&& surface) const {
  const std::size_t bytes = std::size_t(surface.width()) * std::size_t(surface.height()) * sizeof(Pixel);
  Tally& t = *tally_;
  ++t.decoded;
  t.bytes += bytes;
  t.peakBytes = std::max(t.peakBytes, t.bytes);
  return std::shared_ptr<const Surface>(new Surface(std::move(surface)), [tally = tally_, bytes](const Surface* p) {
    --tally->decoded;
    tally->bytes -= bytes;
    delete p;
  });
}

int32_t ImageLibrary::LoadRGBBitmap(std::string_view path, int32_t& width, int32_t& height, int32_t& pitch,
                                    int32_t& data, int32_t& memdc) {
  width = height = pitch = data = memdc = 0;
  Picture picture{plat::files::normalize(path), nullptr, nullptr};
  Size size;
  if (const auto it = block_.find(key(path)); it != block_.end()) {
    picture.fromBlock = it->second;
    size = {it->second->width, it->second->height};
  } else {
    // While a block is written, the picture read last goes before the next is read.
    if (building_) letGoOfLastRead();
    if (auto loaded = plat::loadPictureFile(path)) {
      ++fileLoads_;
      auto surface = tracked(std::move(*loaded));
      size = {surface->width(), surface->height()};
      auto b = building_ ? std::make_shared<BlockPicture>(
                               BlockPicture{nullptr, 0, size.width, size.height, surface, picture.path, false})
                         : nullptr;
      if (b && addToBlock(picture.path, *surface, b)) {
        // Whoever loads a picture may look at it at once: it is let go when the next one loads.
        lastRead_ = b;
        picture.fromBlock = b;
        block_[key(path)] = std::move(b);
      } else {
        picture.surface = std::move(surface);
      }
    }
  }
  if (size.width <= 0 || size.height <= 0) return 0;
  const int32_t handle = nextHandle_++;
  pictures_[handle] = std::move(picture);
  width = size.width;
  height = size.height;
  // A surface's rows follow each other without gaps.
  pitch = size.width * int32_t(sizeof(Pixel));
  data = handle;
  memdc = handle;
  return handle;
}

const Surface* ImageLibrary::readPixels(BlockPicture& b) const {
  if (b.surface) return b.surface.get();
  if (b.companion) {
    // Read into the program's own memory, never drawn from the file itself:
    // another program may cut the file short or write over it while the
    // picture is shown, and what is shown must not change with it.
    const std::size_t bytes = std::size_t(b.width) * std::size_t(b.height) * sizeof(Pixel);
    // Every pixel is read over, so none is filled first.
    Surface surface(b.width, b.height, Surface::kUnfilled);
    if (b.companion->readAt(b.offset, surface.data(), bytes)) {
      if constexpr (std::endian::native == std::endian::big) {
        for (int y = 0; y < surface.height(); ++y)
          for (Pixel& p : std::span(surface.row(y), std::size_t(surface.width())))
            p = (p >> 24) | ((p >> 8) & 0xFF00u) | ((p << 8) & 0xFF0000u) | (p << 24);
      }
      b.surface = tracked(std::move(surface));
      return b.surface.get();
    }
    // The block was whole when loaded: another program cut it short since.
    if (const auto it = companionFiles_.find(b.companion.get()); it != companionFiles_.end())
      plat::files::noteMappedFileCutShort(it->second);
  }
  // Its companion is not written yet, or another program cut it short: the
  // picture's own file has the same pixels.
  return readOwnFile(b);
}

const Surface* ImageLibrary::readOwnFile(BlockPicture& b) const {
  auto loaded = plat::loadPictureFile(b.file);
  if (!loaded || loaded->width() != b.width || loaded->height() != b.height) return nullptr;
  ++fileLoads_;
  b.surface = tracked(std::move(*loaded));
  return b.surface.get();
}

const Surface* ImageLibrary::pixelsOf(const Picture& picture) const {
  if (!picture.fromBlock) return picture.surface.get();
  BlockPicture& b = *picture.fromBlock;
  const Surface* pixels = readPixels(b);
  if (pixels != nullptr && !b.held) {
    b.held = true;
    decoded_.push_back(picture.fromBlock);
  }
  return pixels;
}

void ImageLibrary::letGoOfLastRead() {
  if (lastRead_ && !lastRead_->held) lastRead_->surface.reset();
  lastRead_.reset();
}

void ImageLibrary::releaseDecoded() {
  letGoOfLastRead();
  for (const auto& b : decoded_) {
    b->surface.reset();
    b->held = false;
  }
  decoded_.clear();
}

void ImageLibrary::CloseRGB(int32_t memdc) { pictures_.erase(memdc); }

const Surface* ImageLibrary::surfaceOf(int32_t memdc) const {
  const auto it = pictures_.find(memdc);
  return it == pictures_.end() ? nullptr : pixelsOf(it->second);
}

void ImageLibrary::beginBlock(std::string_view folder, std::string_view name) {
  std::random_device rd;
  building_ = std::make_unique<Building>();
  building_->folder = std::string(folder);
  building_->name = std::string(name);
  building_->saveId = rd() ^ static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

bool ImageLibrary::finishCompanion() {
  Building& k = *building_;
  const bool written = k.companion->commit();
  k.companion.reset();
  if (!written) return false;
  k.lengths.push_back(k.written);
  // Read from here on; should it not open, its pictures come from their files.
  const std::string file = fileName(k.folder, k.name, uint32_t(k.lengths.size()));
  const auto reader = plat::files::FileReader::open(file);
  if (reader) companionFiles_[reader.get()] = plat::files::toHost(file).string();
  for (const auto& b : k.waiting) b->companion = reader;
  k.waiting.clear();
  return true;
}

bool ImageLibrary::addToBlock(const std::string& path, const Surface& pixels,
                              const std::shared_ptr<BlockPicture>& serve) {
  Building& k = *building_;
  const std::size_t bytes = std::size_t(pixels.width()) * std::size_t(pixels.height()) * sizeof(Pixel);
  const auto giveUp = [this] {
    building_.reset();
    return false;
  };
  if (path.size() > 0xFFFF) return giveUp();
  if (k.companion && k.written > kDataHeader && k.written + bytes > kCompanionTarget && !finishCompanion())
    return giveUp();
  if (!k.companion) {
    if (k.lengths.size() == kMaxCompanions) return giveUp();
    k.companion = plat::files::FileWriter::create(fileName(k.folder, k.name, uint32_t(k.lengths.size() + 1)));
    std::string head(kDataMagic, 4);
    put32(head, k.saveId);
    if (!k.companion || !k.companion->write(head)) return giveUp();
    k.written = kDataHeader;
  }
  std::string scratch;
  if (!k.companion->write(pixelBytes(pixels, scratch))) return giveUp();
  k.entries += char(path.size() & 0xFF);
  k.entries += char(path.size() >> 8);
  k.entries += path;
  put32(k.entries, uint32_t(pixels.width()));
  put32(k.entries, uint32_t(pixels.height()));
  put32(k.entries, uint32_t(k.lengths.size() + 1));
  put64(k.entries, k.written);
  if (serve) {
    serve->offset = k.written;
    k.waiting.push_back(serve);
  }
  k.written += bytes;
  ++k.entryCount;
  k.paths.insert(key(path));
  return true;
}

bool ImageLibrary::Save_Information(std::string_view folder, std::string_view name) {
  if (!building_ || key(fileName(building_->folder, building_->name, 0)) != key(fileName(folder, name, 0)))
    beginBlock(folder, name);
  // One copy per path, in load order, of the pictures not in the block yet.
  std::map<int32_t, Picture*> byHandle;
  for (auto& [handle, picture] : pictures_) byHandle[handle] = &picture;
  std::vector<std::pair<Picture*, std::shared_ptr<BlockPicture>>> served;
  for (const auto& [handle, picture] : byHandle) {
    if (building_->paths.contains(key(picture->path))) continue;
    const Surface* pixels = pixelsOf(*picture);
    if (pixels == nullptr) continue;
    std::shared_ptr<BlockPicture> b;
    if (!picture->fromBlock)
      b = std::make_shared<BlockPicture>(
          BlockPicture{nullptr, 0, pixels->width(), pixels->height(), picture->surface, picture->path, false});
    if (!addToBlock(picture->path, *pixels, b)) return false;
    if (b) served.emplace_back(picture, std::move(b));
  }
  Building& k = *building_;
  if (k.companion && !finishCompanion()) {
    building_.reset();
    return false;
  }
  std::string index(kIndexMagic, 4);
  put32(index, kFormat);
  put32(index, k.saveId);
  put32(index, uint32_t(k.lengths.size()));
  put32(index, k.entryCount);
  for (const uint64_t length : k.lengths) put64(index, length);
  index += k.entries;
  const bool written = plat::files::writeAll(fileName(folder, name, 0), index);
  building_.reset();
  if (!written) return false;
  // The pictures read from their files become the block's, held until
  // released as a warm start's are: the first start then settles with no
  // more pictures held than a later one.
  for (auto& [picture, b] : served) {
    b->held = true;
    decoded_.push_back(b);
    block_[key(picture->path)] = std::move(b);
  }
  for (auto& [handle, picture] : pictures_) {
    if (picture.fromBlock) continue;
    const auto it = block_.find(key(picture.path));
    if (it == block_.end()) continue;
    picture.fromBlock = it->second;
    picture.surface.reset();
  }
  return true;
}

bool ImageLibrary::Load_Information(std::string_view folder, std::string_view name) {
  std::string indexBytes;
  if (!plat::files::readAll(fileName(folder, name, 0), indexBytes)) return false;
  Bytes in(indexBytes);
  if (in.text(4) != std::string_view(kIndexMagic, 4) || in.take(4) != kFormat) return false;
  const auto saveId = uint32_t(in.take(4));
  const auto companionCount = uint32_t(in.take(4));
  const auto entryCount = uint32_t(in.take(4));
  if (!in.ok || companionCount > kMaxCompanions || uint64_t(companionCount) * 8 > in.left()) return false;

  std::vector<std::shared_ptr<const plat::files::FileReader>> companions(companionCount);
  std::vector<uint64_t> lengths(companionCount);
  for (uint32_t n = 0; n < companionCount; ++n) {
    lengths[n] = in.take(8);
    if (!in.ok) return false;
    const std::string file = fileName(folder, name, n + 1);
    auto c = plat::files::FileReader::open(file);
    char head[kDataHeader];
    if (!c || c->size() != lengths[n] || lengths[n] < kDataHeader || !c->readAt(0, head, kDataHeader) ||
        std::string_view(head, 4) != std::string_view(kDataMagic, 4))
      return false;
    Bytes id(std::string_view(head + 4, 4));
    if (uint32_t(id.take(4)) != saveId) return false;
    companionFiles_[c.get()] = plat::files::toHost(file).string();
    companions[n] = std::move(c);
  }
  // Each entry takes at least 22 bytes.
  if (uint64_t(entryCount) * 22 > in.left()) return false;
  std::unordered_map<std::string, std::shared_ptr<BlockPicture>> block;
  for (uint32_t e = 0; e < entryCount; ++e) {
    const auto pathLength = std::size_t(in.take(2));
    const std::string path(in.text(pathLength));
    const auto width = int32_t(in.take(4));
    const auto height = int32_t(in.take(4));
    const auto companion = uint32_t(in.take(4));
    const uint64_t offset = in.take(8);
    if (!in.ok || width <= 0 || height <= 0 || companion < 1 || companion > companionCount) return false;
    const uint64_t length = lengths[companion - 1];
    const uint64_t bytes = uint64_t(width) * uint64_t(height) * sizeof(Pixel);
    if (offset < kDataHeader || offset > length || bytes > length - offset) return false;
    block[key(path)] = std::make_shared<BlockPicture>(
        BlockPicture{companions[companion - 1], offset, width, height, nullptr, path, false});
  }
  if (in.left() != 0) return false;
  block_ = std::move(block);
  return true;
}

ImageLibrary& library() {
  static ImageLibrary instance;
  return instance;
}

void resetLibrary() { library() = ImageLibrary(); }

}  // namespace plat::loadimage
