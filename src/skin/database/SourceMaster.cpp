#include "skin/database/SourceMaster.h"

#include "platform/files/Files.h"
#include "platform/text/Text.h"

using skin::BitmapSource;

MCSourceMaster::MCSourceMaster(plat::loadimage::ImageLibrary& library) : library_(library), sources_(1) {}

void MCSourceMaster::authorLine(std::string_view text) const {
  if (interface_ != nullptr && interface_->spy()) interface_->writeAuthorDebug(text);
}

void MCSourceMaster::SetAppPath(std::string_view applikationspfad) {
  appFolder_ = applikationspfad.empty() ? toolBox_.FindAppPath() : std::string(applikationspfad);
  if (appFolder_.empty() || appFolder_.back() != '\\') appFolder_ += '\\';
}

void MCSourceMaster::SetPicPath(std::string_view picPath) {
  if (!picPath.empty() && picPath.front() == '\\') picPath.remove_prefix(1);
  picFolder_ = std::string(picPath);
}

int32_t MCSourceMaster::AddSource(std::string_view sourcepath, bool exclusive) {
  const bool known = SourceIndex_.contains(sourcepath);
  if (known && !exclusive) return SourceIndex_.find(sourcepath);

  BitmapSource s;
  s.Path = appFolder_ + picFolder_ + std::string(sourcepath);
  // In block mode the file's presence decides nothing: it is not looked for.
  if (!blockMode_ && !toolBox_.CheckFile(s.Path)) {
    authorLine(sourcepath);
    return -1;
  }
  s.memTop = library_.LoadRGBBitmap(s.Path, s.width, s.height, s.pitch, s.data, s.memdc);
  // A picture that did not load is as missing as one without a file: handing
  // out a position would let its bitmap draw from nothing.
  if (s.memdc == 0) {
    authorLine(sourcepath);
    if (!blockMode_) noteUnreadable(sourcepath);
    return -1;
  }
  s.loaded = true;
  sources_.push_back(std::move(s));
  const auto n = int32_t(sources_.size()) - 1;
  if (!known) SourceIndex_.add(sourcepath, n);
  if (!NoLoadBreakEvents && interface_ != nullptr) interface_->loadImageEvent();
  return n;
}

void MCSourceMaster::noteUnreadable(std::string_view sourcepath) {
  for (const std::string& known : unreadable_)
    if (plat::text::equalsNoCase(known, sourcepath)) return;
  unreadable_.emplace_back(sourcepath);
}

void MCSourceMaster::ReleaseDecodedPictures() { library_.releaseDecoded(); }

bool MCSourceMaster::CheckBlockDatei(std::string_view blockPath) const {
  return toolBox_.CheckFile(toolBox_.NormalizePath(blockPath) + "data00.bin");
}

void MCSourceMaster::BMPBlockbearbeitung(bool blockbearbeitung, std::string_view BlockPfad) {
  blockFolder_ = std::string(BlockPfad);
  blockMode_ = blockbearbeitung;
  if (!blockFolder_.empty() && blockFolder_.back() == '\\') blockFolder_.pop_back();
  if (!blockMode_) {
    // No block there yet: the pictures go into a new one as they load, which
    // SaveGrafikBlock completes.
    if (!blockFolder_.empty()) library_.beginBlock(blockFolder_, "data");
    return;
  }
  authorLine("blockbearbeitung Load");
  library_.Load_Information(blockFolder_, "data");
}

void MCSourceMaster::SaveGrafikBlock() {
  authorLine("blockbearbeitung Save" + blockFolder_);
  // The block only spares a later start reading every picture on its own:
  // one that could not be written is made again then.
  static_cast<void>(library_.Save_Information(blockFolder_, "data"));
}

void MCSourceMaster::PrintBmpListe(std::string_view path) const {
  std::string out;
  for (const auto& [name, position] : SourceIndex_.entries())
    out += toolBox_.FindFile(sources_[std::size_t(position)].Path) + "\r\n";
  // The skin author's listing, asked for by a command that answers nothing.
  static_cast<void>(plat::files::writeAll(path, plat::text::toCodePage(out)));
}

void MCSourceMaster::DeLoadAll() {
  for (std::size_t i = 1; i < sources_.size(); ++i) {
    library_.CloseRGB(sources_[i].memdc);
    sources_[i].loaded = false;
  }
}

void MCSourceMaster::UnloadAll() {
  sources_.resize(1);
  SourceIndex_.clear();
  unreadable_.clear();
  interface_ = nullptr;
}

const BitmapSource* MCSourceMaster::at(double index) const {
  const int32_t i = plat::text::toInt32(index);
  return (i >= 1 && i < int32_t(sources_.size())) ? &sources_[std::size_t(i)] : nullptr;
}

std::string MCSourceMaster::GetPath(double index) const { return at(index) ? at(index)->Path : std::string(); }
int32_t MCSourceMaster::GetData(double index) const { return at(index) ? at(index)->data : 0; }
int32_t MCSourceMaster::GetHeight(double index) const { return at(index) ? at(index)->height : 0; }
bool MCSourceMaster::GetState(double index) const { return at(index) && at(index)->loaded; }
int32_t MCSourceMaster::GetMemDC(double index) const { return at(index) ? at(index)->memdc : 0; }
int32_t MCSourceMaster::GetPitch(double index) const { return at(index) ? at(index)->pitch : 0; }
int32_t MCSourceMaster::GetmemTop(double index) const { return at(index) ? at(index)->memTop : 0; }
int32_t MCSourceMaster::GetWidth(double index) const { return at(index) ? at(index)->width : 0; }

const plat::Surface* MCSourceMaster::GetSurface(double index) const {
  const BitmapSource* s = at(index);
  return s != nullptr && s->loaded ? library_.surfaceOf(s->memdc) : nullptr;
}
