/*
 * Keeps a short word as a list of letters with a distortion and a colour, and draws it into a
 * window or a bitmap. Edits build a changed copy of the state and pass it to one function, which
 * records the old state for undo, drops the redo list and repaints. Drawing finds each letter's
 * picture or measures it in a font, has the layout turn the sizes into cells, then stretches, keys
 * and tints each picture into its cell. The background, the transparent colour and the letter
 * limit lie outside the state, so undo does not bring them back.
 */
#include "platform/lettertag/LetterTag.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

#include "platform/files/Files.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/Picture.h"
#include "platform/gui/WindowSystem.h"
#include "platform/text/Text.h"

namespace plat::lettertag {

namespace {

constexpr double kMargin = 0.1;
constexpr double kSmallest = 0.6;
constexpr std::string_view kMagic = "QBTAG1";

// How high a letter at `centre` (0 left end, 1 right end) stands, as a share
// of the full letter height.
double heightShare(int16_t distortion, double centre) {
  // A centre at 0.25 gives 0.5 here, so a concave or a convex letter there stands at 0.8 of the
  // full height.
  const double fromMiddle = std::abs(centre * 2.0 - 1.0);  // 0 in the middle, 1 at the ends
  if (distortion == Concave) return kSmallest + (1.0 - kSmallest) * fromMiddle;
  if (distortion == Convex) return 1.0 - (1.0 - kSmallest) * fromMiddle;
  return 1.0;
}

// The letter without its transparent pixels, in the tag colour when one is
// set: the colour scaled by each pixel's brightness, so the strip's shading
// stays.
Surface tinted(const Surface& letter, Pixel key, std::optional<uint32_t> colour) {
  Surface out = letter;
  const Pixel tint = colour ? fromColorref(*colour) : 0;
  for (int y = 0; y < out.height(); ++y)
    for (Pixel& p : std::span<Pixel>(out.row(y), std::size_t(out.width()))) {
      // Only the 24 colour bits are compared, so the top byte of either pixel does not matter. A
      // match becomes 0, which the alpha blit in render leaves out.
      if ((p & 0xFFFFFFu) == (key & 0xFFFFFFu)) {
        p = 0;
        continue;
      }
      if (!colour) continue;
      // Brightness is the plain mean of the three channels. A grey pixel of 128 under a tint
      // channel of 200 gives 200 * 128 / 255 = 100; white gives the tint itself and black stays
      // black.
      const int light = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
      auto scale = [&](int shift) { return uint8_t(((tint >> shift) & 0xFF) * light / 255); };
      p = rgb(scale(16), scale(8), scale(0));
    }
  return out;
}

std::optional<int64_t> number(std::string_view text) {
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text has to be digits with at most a leading minus: "12x", " 12" and an empty value
  // are refused, and so is a number beyond 64 bits.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

bool endsWithNoCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text::equalsNoCase(text.substr(text.size() - tail.size()), tail);
}

}  // namespace

// ---- layout

std::vector<Rect> layoutLetters(const std::vector<Size>& letters, Size area, int16_t distortion) {
  std::vector<Rect> out;
  // Still one rectangle per letter, each empty, so that callers can index the result alongside
  // their letters.
  if (letters.empty() || area.width <= 0 || area.height <= 0) return std::vector<Rect>(letters.size());
  const double full = area.height * (1.0 - 2 * kMargin);
  std::vector<double> widths;
  double total = 0;
  for (const Size& s : letters) {
    // A picture without height would divide by zero; it gets no width and takes no room.
    const double w = s.height > 0 ? full * s.width / s.height : 0;
    widths.push_back(w);
    total += w;
  }
  // Three 40x40 letters in an area of 100x50: full is 40, total 120, shrink 0.833, so each becomes
  // 33.3 wide and high. Height shrinks by the same factor, which keeps the proportions.
  const double shrink = total > area.width ? area.width / total : 1.0;
  double x = (area.width - total * shrink) / 2;
  const double middle = area.height / 2.0;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const double w = widths[i] * shrink;
    // Measured along the strip of letters, not the area, so the first and last letters of a short
    // word count as its ends too. The check on total avoids dividing by zero when no letter has a
    // width.
    const double centre = total > 0 ? (x - (area.width - total * shrink) / 2 + w / 2) / (total * shrink) : 0.5;
    const double h = full * shrink * heightShare(distortion, centre);
    // The edges are rounded, not the widths: one letter's right edge is the next one's left, so no
    // gap or overlap builds up. The three letters above end at 33, 67 and 100.
    out.push_back(Rect{int(std::lround(x)), int(std::lround(middle - h / 2)), int(std::lround(x + w)),
                       int(std::lround(middle + h / 2))});
    x += w;
  }
  return out;
}

// ---- tag file

std::string writeTagFile(const TagFile& file) {
  std::string out{kMagic};
  out += "\r\nid=" + file.id + "\r\ndistort=" + std::to_string(file.state.distortion) + "\r\n";
  // Left out when no colour is set; the reader then leaves the colour unset as well.
  if (file.state.colour) out += "colour=" + std::to_string(*file.state.colour) + "\r\n";
  for (const auto& l : file.state.letters) out += "letter=" + l.text + "|" + l.bitmap + "\r\n";
  return out;
}

// Reads line by line, taking both CRLF and bare LF endings. The first line must be the magic word;
// after it the fields may come in any order, empty lines are skipped, and a repeated id, distort
// or colour replaces the earlier one. One unknown key or malformed line refuses the whole file.
std::optional<TagFile> readTagFile(std::string_view bytes) {
  TagFile file;
  bool first = true;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (first) {
      if (line != kMagic) return std::nullopt;
      first = false;
      continue;
    }
    if (line.empty()) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "id") {
      file.id = value;
    } else if (key == "distort") {
      const auto v = number(value);
      // Checked at 64 bits before the cast, which would otherwise wrap 65537 round to 1.
      if (!v || *v < INT16_MIN || *v > INT16_MAX) return std::nullopt;
      file.state.distortion = int16_t(*v);
    } else if (key == "colour") {
      const auto v = number(value);
      if (!v || *v < 0 || *v > 0xFFFFFF) return std::nullopt;
      file.state.colour = uint32_t(*v);
    } else if (key == "letter") {
      const std::size_t bar = value.find('|');
      // The first bar divides the line, so the bitmap part may hold further bars or be empty,
      // while the letter itself must not be empty.
      if (bar == std::string_view::npos || bar == 0) return std::nullopt;
      file.state.letters.push_back({std::string(value.substr(0, bar)), std::string(value.substr(bar + 1))});
    } else {
      return std::nullopt;
    }
  }
  // Input with no lines at all never met the magic word, so it is refused here.
  if (first) return std::nullopt;
  return file;
}

// ---- the control

LetterTag::LetterTag(gui::WindowSystem& ws, gui::Hwnd parent) : ws_(ws) {
  // The handler captures this object, so the window must not outlive it; the destructor releases
  // it, and copying is ruled out in the class.
  hwnd_ = ws_.createWindow(parent, Rect::fromSize(0, 0, 1, 1), parent ? gui::style::Child : 0);
  // A window grown or uncovered asks for its content again.
  ws_.setHandler(hwnd_, [this](gui::Message& m) {
    if (m.type != gui::MessageType::Paint) return false;
    repaint();
    return true;
  });
}

LetterTag::~LetterTag() { ws_.releaseWindow(hwnd_); }

void LetterTag::setWidth(float pixels) { size_.width = std::max(0, int(std::lround(pixels))); }
void LetterTag::setHeight(float pixels) { size_.height = std::max(0, int(std::lround(pixels))); }

void LetterTag::setTransparentColor(uint32_t colorref) {
  transparent_ = colorref & 0xFFFFFFu;
  repaint();
}

// Forgets the history but keeps the letters, distortion and colour.
void LetterTag::init() {
  undo_.clear();
  redo_.clear();
  repaint();
}

void LetterTag::addLetter(const std::string& bitmap, int32_t position, const std::string& letter) {
  if (letter.empty() || letterCount() >= maxLetters_) return;
  TagState next = state_;
  // Any position is accepted: with three letters, -1 inserts at the front and 9 at the end.
  const auto at = std::clamp<int32_t>(position, 0, letterCount());
  next.letters.insert(next.letters.begin() + at, {letter, bitmap});
  change(std::move(next));
}

void LetterTag::removeLetter(int32_t position) {
  if (state_.letters.empty()) return;
  TagState next = state_;
  // The upper bound is the last letter, so it relies on the check for an empty list above.
  const auto at = std::clamp<int32_t>(position, 0, letterCount() - 1);
  next.letters.erase(next.letters.begin() + at);
  change(std::move(next));
}

void LetterTag::clear() {
  TagState next = state_;
  next.letters.clear();
  change(std::move(next));
}

void LetterTag::distort(int16_t mode) {
  TagState next = state_;
  next.distortion = mode;
  change(std::move(next));
}

void LetterTag::setColor(uint32_t colorref) {
  TagState next = state_;
  next.colour = colorref & 0xFFFFFFu;
  change(std::move(next));
}

// Moves the present state to the redo list before taking the last recorded one, so redo can return
// to it. It bypasses change, which would clear that list.
void LetterTag::undo() {
  if (undo_.empty()) return;
  redo_.push_back(state_);
  state_ = undo_.back();
  undo_.pop_back();
  repaint();
}

void LetterTag::redo() {
  if (redo_.empty()) return;
  undo_.push_back(state_);
  state_ = redo_.back();
  redo_.pop_back();
  repaint();
}

void LetterTag::change(TagState next) {
  // An edit that changes nothing leaves no undo step and keeps the redo list.
  if (next == state_) return;
  undo_.push_back(std::move(state_));
  redo_.clear();
  state_ = std::move(next);
  repaint();
}

std::string LetterTag::load(const std::string& path) {
  std::string bytes;
  if (!files::readAll(path, bytes)) return {};
  std::optional<TagFile> file = readTagFile(bytes);
  if (!file) return {};
  // Surplus letters are cut from the end; a negative limit counts as none.
  if (int32_t(file->state.letters.size()) > maxLetters_) file->state.letters.resize(std::max(0, maxLetters_));
  // Loading is an ordinary edit, so undo brings back the tag shown before.
  change(std::move(file->state));
  return file->id;
}

bool LetterTag::save(const std::string& path, const std::string& id) {
  return files::writeAll(path, writeTagFile({id, state_}));
}

void LetterTag::loadBackground(const std::string& path) {
  background_ = path.empty() ? std::nullopt : loadPictureFile(path);
  repaint();
}

void LetterTag::setMarkColors(uint32_t inside, uint32_t outside, uint32_t point) {
  marks_[0] = inside;
  marks_[1] = outside;
  marks_[2] = point;
}

bool LetterTag::exportBitmap(int32_t width, int32_t height, const std::string& path) {
  if (width <= 0 || height <= 0) return false;
  return saveBmpFile(render({width, height}), path, 24);
}

std::string LetterTag::text() const {
  std::string out;
  for (const auto& l : state_.letters) out += l.text;
  return out;
}

// Tries the bitmap as a complete file name first, then as a prefix: "fonts/red_" with the letter
// "A" looks for "fonts/red_A.bmp". The caller draws the letter in a font when neither exists.
std::optional<Surface> LetterTag::letterPicture(const TagState::Letter& letter) const {
  if (endsWithNoCase(letter.bitmap, ".bmp") && files::fileExists(letter.bitmap)) return loadPictureFile(letter.bitmap);
  const std::string strip = letter.bitmap + letter.text + ".bmp";
  if (files::fileExists(strip)) return loadPictureFile(strip);
  return std::nullopt;
}

Surface LetterTag::render(Size size) const {
  // Starts from the transparent colour, so whatever neither background nor letters cover keeps it,
  // in an export as well.
  Surface out(size.width, size.height, fromColorref(transparent_));
  Painter p(out);
  if (background_) p.stretchBlit(*background_, background_->bounds(), out.bounds());
  std::vector<std::optional<Surface>> pictures;
  std::vector<Size> sizes;
  // Used only to measure letters without a picture, so they take a share of the row in proportion
  // to their text. The floor of 1 keeps the size from falling to 0 at tiny heights.
  const FontHandle font = fonts().resolve({"DejaVu Sans", -std::max(1, size.height * 3 / 4), true});
  for (const auto& l : state_.letters) {
    pictures.push_back(letterPicture(l));
    sizes.push_back(pictures.back() ? Size{pictures.back()->width(), pictures.back()->height()}
                                    : Size{std::max(1, font->width(l.text)), font->height()});
  }
  const std::vector<Rect> cells = layoutLetters(sizes, size, state_.distortion);
  const Pixel ink = state_.colour ? fromColorref(*state_.colour) : rgb(255, 255, 255);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].empty()) continue;
    if (pictures[i]) {
      Surface letter(cells[i].width(), cells[i].height(), 0);
      Painter(letter).stretchBlit(*pictures[i], pictures[i]->bounds(), letter.bounds());
      const Surface shown = tinted(letter, fromColorref(transparent_), state_.colour);
      p.blitAlpha(shown, shown.bounds(), {cells[i].left, cells[i].top});
    } else {
      // No picture for the letter: the system font, as high as the cell.
      const FontHandle f = fonts().resolve({"DejaVu Sans", -std::max(1, cells[i].height() * 3 / 4), true});
      // Centred in the cell; text wider than the cell sticks out equally on both sides.
      const int x = cells[i].left + (cells[i].width() - f->width(state_.letters[i].text)) / 2;
      f->drawLine(p, {x, cells[i].top + (cells[i].height() - f->height()) / 2}, state_.letters[i].text, ink);
    }
  }
  return out;
}

void LetterTag::repaint() {
  Surface* s = ws_.surface(hwnd_);
  if (!s) return;
  *s = render({s->width(), s->height()});
  ws_.contentChanged(hwnd_);
}

}  // namespace plat::lettertag
