#include "platform/loadimage/LoadImage.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <map>
#include <random>
#include <span>
#include <vector>

#include "platform/files/Files.h"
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

std::string key(std::string_view path) { return plat::text::toUpper(plat::files::normalize(path)); }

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

// A surface's pixels, row after row, each as 4 little-endian bytes.
void appendPixels(std::string& out, const Surface& s) {
  const std::size_t rowBytes = std::size_t(s.width()) * 4;
  std::size_t at = out.size();
  out.resize(at + rowBytes * std::size_t(s.height()));
  for (int y = 0; y < s.height(); ++y, at += rowBytes) {
    const Pixel* row = s.row(y);
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(out.data() + at, row, rowBytes);
    } else {
      for (int x = 0; x < s.width(); ++x)
        for (int b = 0; b < 4; ++b) out[at + std::size_t(x) * 4 + std::size_t(b)] = char((row[x] >> (8 * b)) & 0xFF);
    }
  }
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

int32_t ImageLibrary::LoadRGBBitmap(std::string_view path, int32_t& width, int32_t& height, int32_t& pitch,
                                    int32_t& data, int32_t& memdc) {
  width = height = pitch = data = memdc = 0;
  Picture picture{plat::files::normalize(path), nullptr, nullptr};
  Size size;
  if (const auto it = block_.find(key(path)); it != block_.end()) {
    picture.fromBlock = it->second;
    size = {it->second->width, it->second->height};
  } else if (auto loaded = plat::loadPictureFile(path)) {
    ++fileLoads_;
    picture.surface = std::make_shared<const Surface>(std::move(*loaded));
    size = {picture.surface->width(), picture.surface->height()};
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
  // Every pixel is read over, so none is filled first.
  auto surface = std::make_shared<Surface>(b.width, b.height, Surface::kUnfilled);
  const std::size_t bytes = std::size_t(b.width) * std::size_t(b.height) * sizeof(Pixel);
  if (!b.companion->readAt(b.offset, surface->data(), bytes)) return nullptr;
  if constexpr (std::endian::native == std::endian::big) {
    for (int y = 0; y < surface->height(); ++y)
      for (Pixel& p : std::span(surface->row(y), std::size_t(surface->width())))
        p = (p >> 24) | ((p >> 8) & 0xFF00u) | ((p << 8) & 0xFF0000u) | (p << 24);
  }
  b.surface = std::move(surface);
  return b.surface.get();
}

const Surface* ImageLibrary::pixelsOf(const Picture& picture) const {
  if (!picture.fromBlock) return picture.surface.get();
  const bool wasRead = picture.fromBlock->surface != nullptr;
  const Surface* pixels = readPixels(*picture.fromBlock);
  if (pixels != nullptr && !wasRead) decoded_.push_back(picture.fromBlock);
  return pixels;
}

void ImageLibrary::releaseDecoded() {
  for (const auto& b : decoded_) b->surface.reset();
  decoded_.clear();
}

void ImageLibrary::CloseRGB(int32_t memdc) { pictures_.erase(memdc); }

ImageLibrary::Held ImageLibrary::held() const {
  Held out;
  std::unordered_map<const Surface*, bool> counted;
  const auto count = [&](const Surface* s) {
    if (s == nullptr || !counted.emplace(s, true).second) return;
    ++out.decoded;
    out.bytes += std::size_t(s->width()) * std::size_t(s->height()) * sizeof(Pixel);
  };
  for (const auto& [handle, picture] : pictures_) count(picture.surface.get());
  for (const auto& b : decoded_) count(b->surface.get());
  return out;
}

const Surface* ImageLibrary::surfaceOf(int32_t memdc) const {
  const auto it = pictures_.find(memdc);
  return it == pictures_.end() ? nullptr : pixelsOf(it->second);
}

bool ImageLibrary::Save_Information(std::string_view folder, std::string_view name) {
  // One copy per path, in load order.
  std::map<int32_t, const Picture*> byHandle;
  for (const auto& [handle, picture] : pictures_) byHandle[handle] = &picture;
  std::vector<const Picture*> unique;
  std::unordered_map<std::string, bool> seen;
  for (const auto& [handle, picture] : byHandle)
    if (pixelsOf(*picture) != nullptr && seen.emplace(key(picture->path), true).second) unique.push_back(picture);

  std::random_device rd;
  const uint32_t saveId = rd() ^ static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // Each companion is written as soon as it is full, so the save holds one
  // companion's pixels beside the pictures, not a second copy of them all.
  std::vector<uint64_t> lengths;
  std::string companion;
  const auto writeCompanion = [&] {
    lengths.push_back(companion.size());
    const bool written = plat::files::writeAll(fileName(folder, name, uint32_t(lengths.size())), companion);
    companion.clear();
    return written;
  };
  std::vector<Placed> placed;
  std::string entries;
  for (const Picture* p : unique) {
    const Surface& s = *pixelsOf(*p);
    const std::size_t bytes = std::size_t(s.width()) * std::size_t(s.height()) * sizeof(Pixel);
    if (companion.empty() || (companion.size() > kDataHeader && companion.size() + bytes > kCompanionTarget)) {
      if (!companion.empty() && !writeCompanion()) return false;
      if (lengths.size() == kMaxCompanions) return false;
      companion.reserve(std::max(kCompanionTarget, kDataHeader + bytes));
      companion.assign(kDataMagic, 4);
      put32(companion, saveId);
    }
    if (p->path.size() > 0xFFFF) return false;
    const auto number = uint32_t(lengths.size() + 1);
    entries += char(p->path.size() & 0xFF);
    entries += char(p->path.size() >> 8);
    entries += p->path;
    put32(entries, uint32_t(s.width()));
    put32(entries, uint32_t(s.height()));
    put32(entries, number);
    put64(entries, companion.size());
    placed.push_back({p, number, companion.size()});
    appendPixels(companion, s);
  }
  if (!companion.empty() && !writeCompanion()) return false;
  std::string index(kIndexMagic, 4);
  put32(index, kFormat);
  put32(index, saveId);
  put32(index, uint32_t(lengths.size()));
  put32(index, uint32_t(unique.size()));
  for (const uint64_t length : lengths) put64(index, length);
  index += entries;
  if (!plat::files::writeAll(fileName(folder, name, 0), index)) return false;
  serveFromBlock(folder, name, placed);
  return true;
}

void ImageLibrary::serveFromBlock(std::string_view folder, std::string_view name, const std::vector<Placed>& placed) {
  std::vector<std::shared_ptr<const plat::files::FileReader>> companions;
  for (const Placed& p : placed) {
    if (p.companion > companions.size()) {
      auto reader = plat::files::FileReader::open(fileName(folder, name, p.companion));
      if (!reader) return;  // they stay held as they are
      companions.push_back(std::move(reader));
    }
  }
  // The pictures read from their files become the block's, held until
  // released as a warm start's are: the first start then settles with no
  // more pictures held than a later one.
  for (const Placed& p : placed) {
    if (p.picture->fromBlock) continue;
    const Surface& s = *p.picture->surface;
    auto b = std::make_shared<BlockPicture>(
        BlockPicture{companions[p.companion - 1], p.offset, s.width(), s.height(), p.picture->surface});
    decoded_.push_back(b);
    block_[key(p.picture->path)] = std::move(b);
  }
  for (auto& [handle, picture] : pictures_) {
    if (picture.fromBlock) continue;
    const auto it = block_.find(key(picture.path));
    if (it == block_.end()) continue;
    picture.fromBlock = it->second;
    picture.surface.reset();
  }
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
    auto c = plat::files::FileReader::open(fileName(folder, name, n + 1));
    char head[kDataHeader];
    if (!c || c->size() != lengths[n] || lengths[n] < kDataHeader || !c->readAt(0, head, kDataHeader) ||
        std::string_view(head, 4) != std::string_view(kDataMagic, 4))
      return false;
    Bytes id(std::string_view(head + 4, 4));
    if (uint32_t(id.take(4)) != saveId) return false;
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
    block[key(path)] =
        std::make_shared<BlockPicture>(BlockPicture{companions[companion - 1], offset, width, height, nullptr});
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
