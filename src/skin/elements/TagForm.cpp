/*
 * Hosts a lettering-tag control in a window of its own and turns whole texts into steps on single
 * letters. make() has to come first, since it creates the window and then the control inside it;
 * CreateElement then sizes and sets up both. After that each operation goes through call(), which
 * does nothing while there is no control. Change_Text compares the new text with currentText_ to
 * find the letters to add or remove, whereas Set_Text rebuilds them all, so currentText_ has to
 * follow what was last sent to the control.
 */
#include "skin/elements/TagForm.h"

#include <cmath>

#include "foundation/Guarded.h"
#include "foundation/MCToolBox2.h"
#include "platform/gfx/Utf8.h"
#include "platform/gui/Gui.h"
#include "platform/lettertag/LetterTag.h"
#include "platform/text/Text.h"
#include "skin/elements/ElementContract.h"
#include "skin/elements/MCInterface.h"

namespace {

// The text as its characters, each one UTF-8 sequence.
std::vector<std::string> characters(const std::string& text) {
  // Positions on the control count letters, not bytes: "äb" is three bytes in UTF-8 but gives two
  // entries here.
  std::vector<std::string> out;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    // next() moves pos past one sequence, which both ends the loop and marks where the slice
    // stops.
    plat::utf8::next(text, pos);
    out.push_back(text.substr(start, pos - start));
  }
  return out;
}

// Signed, so that a shorter new text gives a negative difference instead of wrapping round.
int32_t count(const std::vector<std::string>& chars) { return static_cast<int32_t>(chars.size()); }

// Adapts the platform widget to TagControl. Colours arrive as signed numbers and are cast to the
// unsigned form the widget takes.
class LetterTagControl : public TagControl {
 public:
  explicit LetterTagControl(plat::gui::Hwnd host) : tag_(plat::gui::ws(), host) {}
  plat::gui::Hwnd hwnd() const override { return tag_.hwnd(); }
  void place(const plat::Rect& placement) override { plat::gui::ws().moveWindow(tag_.hwnd(), placement); }
  void show(bool visible) override { plat::gui::ws().show(tag_.hwnd(), visible); }
  void TagTempPath(const std::string& folder) override { tag_.setTempPath(folder); }
  void TagMaxLetters(int32_t n) override { tag_.setMaxLetters(n); }
  void TagLetterCount(int32_t n) override { tag_.setLetterCount(n); }
  void TagWidth(float pixels) override { tag_.setWidth(pixels); }
  void TagHeight(float pixels) override { tag_.setHeight(pixels); }
  void TagTransparentColor(int32_t colour) override { tag_.setTransparentColor(uint32_t(colour)); }
  void TagInit() override { tag_.init(); }
  void TagAddLetter(const std::string& bitmap, int32_t position, const std::string& letter) override {
    tag_.addLetter(bitmap, position, letter);
  }
  void TagRemoveLetter(int32_t position) override { tag_.removeLetter(position); }
  void TagClear() override { tag_.clear(); }
  void TagDistort(int16_t mode) override { tag_.distort(mode); }
  void TagUndo() override { tag_.undo(); }
  void TagRedo() override { tag_.redo(); }
  std::string TagLoad(const std::string& path) override { return tag_.load(path); }
  bool TagSave(const std::string& path, const std::string& id) override { return tag_.save(path, id); }
  void TagLoadBackground(const std::string& path) override { tag_.loadBackground(path); }
  void TagSetColor(int32_t colour) override { tag_.setColor(uint32_t(colour)); }
  void TagSetMarkColors(int32_t inside, int32_t outside, int32_t point) override {
    tag_.setMarkColors(uint32_t(inside), uint32_t(outside), uint32_t(point));
  }
  // The offsets and the window are ignored; the float sizes are rounded to whole pixels, so 99.5
  // becomes 100.
  bool TagExport(int16_t, int16_t, float width, float height, const std::string& path, plat::gui::Hwnd) override {
    return tag_.exportBitmap(static_cast<int32_t>(std::lround(width)), static_cast<int32_t>(std::lround(height)), path);
  }

 private:
  plat::lettertag::LetterTag tag_;
};

}  // namespace

std::unique_ptr<TagControl> makeLetterTagControl(plat::gui::Hwnd host) {
  return std::make_unique<LetterTagControl>(host);
}

TagForm::TagForm(TagControlMaker maker) : maker_(std::move(maker)) {}

// The control is a child of the window, so it goes first; left to member destruction it would
// outlive its host. The window may already be gone by then, hence the isWindow check.
TagForm::~TagForm() {
  control_.reset();
  if (window_ && plat::gui::running() && plat::gui::ws().isWindow(window_)) plat::gui::ws().destroyWindow(window_);
}

// A second call changes nothing. Without a window system both window_ and control_ stay empty, and
// the later methods cope with that.
void TagForm::make() {
  if (window_ || !plat::gui::running()) return;
  window_ = plat::gui::ws().createWindow(0, plat::Rect::fromSize(0, 0, 1, 1), 0, {},
                                         plat::gui::exstyle::ToolWindow | plat::gui::exstyle::NoActivate);
  guarded([&] { control_ = maker_(window_); });
}

// The step runs before this returns, so callers may capture locals by reference and read a result
// straight afterwards. A result keeps its initial value when the step is skipped.
void TagForm::call(const std::function<void(TagControl&)>& step) {
  if (control_) guarded([&] { step(*control_); });
}

// Hides the window but keeps it, the control and the current text; the destructor is what destroys
// the window.
void TagForm::UnloadAll() {
  if (window_ && plat::gui::running()) plat::gui::ws().show(window_, false);
  element_ = nullptr;
  tool_ = nullptr;
  persistence_ = nullptr;
  interface_ = nullptr;
}

void TagForm::CreateElement(ElementControl* element, MCPersistanceMaster2* persistence, MCInterface* interfaceobject,
                            MCToolBox2* toolobject, std::string& applicationFolder, int32_t transparentColour,
                            int32_t maxLetters, int32_t markOutside, int32_t markInside, int32_t markPoint) {
  element_ = element;  // 1
  tool_ = toolobject;
  persistence_ = persistence;
  interface_ = interfaceobject;
  // The caller's string is overwritten with the application path, and left alone when there is no
  // interface object.
  if (interface_) applicationFolder = interface_->appPath;
  const bool windows = window_ && plat::gui::running();
  if (windows) plat::gui::ws().setBackground(window_, plat::fromColorref(uint32_t(transparentColour)));  // 2
  call([&](TagControl& c) { c.TagMaxLetters(maxLetters); });                                             // 3
  call([&](TagControl& c) { c.TagTransparentColor(transparentColour); });
  if (windows && element_)  // 4
    guarded([&] {
      // Not activated: the window is hidden until its scene adopts it.
      plat::gui::ws().setWindowPos(window_, plat::gui::HwndTop, element_->BLeft, element_->BTop, element_->BWidth,
                                   element_->BHeight, plat::gui::swp::NoActivate);
    });
  // Read only after the window has taken the element's size, because the control's placement,
  // height and width all come from it. Without a window the rectangle is empty.
  const plat::Rect client = windows ? plat::gui::ws().clientRect(window_) : plat::Rect{};
  call([&](TagControl& c) { c.place(client); });                                   // 5
  call([&](TagControl& c) { c.TagHeight(static_cast<float>(client.height())); });  // 6
  call([&](TagControl& c) { c.TagWidth(static_cast<float>(client.width())); });
  call([](TagControl& c) { c.TagInit(); });                                              // 7
  // The control wants the inside colour first, while this method receives the outside one first.
  // All are plain integers, so the compiler would not notice a swap.
  call([&](TagControl& c) { c.TagSetMarkColors(markInside, markOutside, markPoint); });  // 8
  call([](TagControl& c) { c.show(true); });                                             // 9
  if (windows) plat::gui::ws().invalidate(window_);
}

// Drops one trailing backslash, so "C:\tmp\" is passed on as "C:\tmp".
void TagForm::SetTempPath(const std::string& path) {
  const bool slash = !path.empty() && path.back() == '\\';
  call([&](TagControl& c) { c.TagTempPath(slash ? path.substr(0, path.size() - 1) : path); });
}

void TagForm::Distort_Concave() {
  call([](TagControl& c) { c.TagDistort(1); });
}

void TagForm::Distort(int32_t mode) {
  // A mode outside 16 bits is ignored, as the cast would turn it into another mode: 65537 would
  // become 1.
  if (mode < INT16_MIN || mode > INT16_MAX) return;
  call([&](TagControl& c) { c.TagDistort(static_cast<int16_t>(mode)); });
}

void TagForm::Set_Text(const std::string& text) {
  // Removed from the last letter to the first, so the numbers of the letters still to go do not
  // shift.
  for (int32_t p = count(characters(currentText_)); p >= 1; --p) call([&](TagControl& c) { c.TagRemoveLetter(p); });
  const std::vector<std::string> next = characters(text);
  // Each letter names its own picture, so the whole rebuild shows the letters.
  for (int32_t i = 1; i <= count(next); ++i) {
    const std::string& letter = next[std::size_t(i - 1)];
    // letterFile joins the font path and the letter directly, so fontPath_ has to bring its own
    // separator.
    call([&](TagControl& c) { c.TagAddLetter(letterFile(letter), i, letter); });
  }
  currentText_ = text;
}

// Finds the first place where the texts differ, ignoring case. From "ab" to "abcd" the difference
// is 2, the position 2 and the letter "c". A longer text always ends inside the loop, at the
// latest at the first letter beyond the current ones.
TagForm::Comparison TagForm::CompareTagText(const std::vector<std::string>& next) const {
  const std::vector<std::string> current = characters(currentText_);
  Comparison r;
  r.difference = count(next) - count(current);
  for (int32_t i = 0; i < count(next); ++i) {
    if (i < count(current) && plat::text::equalsNoCase(next[std::size_t(i)], current[std::size_t(i)])) continue;
    r.position = i;
    if (r.difference > 0) r.letter = next[std::size_t(i)];
    return r;
  }
  // Reached when the new text is the start of the current one. These positions name letters from
  // 1: "abc" to "ab" gives 3, the last letter, and "abcde" to "ab" also gives 3, the first surplus
  // one.
  if (r.difference == -1)
    r.position = count(current);
  else if (r.difference < -1)
    r.position = count(next) + 1;
  return r;
}

void TagForm::Change_Text(const std::string& text) {
  if (text.empty()) {  // 1
    currentText_.clear();
    call([](TagControl& c) { c.TagClear(); });
    return;
  }
  const std::vector<std::string> next = characters(text);
  // Has to be taken before currentText_ is replaced at the end.
  const std::vector<std::string> current = characters(currentText_);
  call([&](TagControl& c) { c.TagLetterCount(count(next)); });  // 2
  const Comparison cmp = CompareTagText(next);                  // 3
  const int32_t d = cmp.difference;                             // 4
  const int32_t at = cmp.position;
  if (d == 1) {
    call([&](TagControl& c) { c.TagAddLetter(letterFile(cmp.letter), at, cmp.letter); });
  } else if (d == -1) {
    call([&](TagControl& c) { c.TagRemoveLetter(at); });
  } else if (d < -1) {
    // For "abcde" to "ab" this runs three times, announcing 4, 3 and 2 letters. The position stays
    // 3 because the next surplus letter moves into the freed place.
    for (int32_t k = 0; k <= -d - 1; ++k) {
      call([&](TagControl& c) { c.TagLetterCount(count(current) - (k + 1)); });
      call([&](TagControl& c) { c.TagRemoveLetter(at); });
    }
  } else if (d > 1) {
    // For "ab" to "abcd" this inserts "c" at 2 and "d" at 3. The index stays within the new text
    // because the first difference lies no further than the current text's length.
    for (int32_t k = 1; k <= d; ++k) {
      const std::string& letter = next[std::size_t(at + k - 1)];
      call([&](TagControl& c) { c.TagAddLetter(letterFile(letter), at + k - 1, letter); });
    }
  } else {
    // Same length: every letter that changed, case included, is drawn anew,
    // or the tag would go on showing the old letters.
    for (int32_t i = 0; i < count(next); ++i) {
      const std::string& letter = next[std::size_t(i)];
      if (letter == current[std::size_t(i)]) continue;
      call([&](TagControl& c) { c.TagRemoveLetter(i); });
      call([&](TagControl& c) { c.TagAddLetter(letterFile(letter), i, letter); });
    }
  }
  // Comes last, since CompareTagText reads the old text from here. It is set even when there is no
  // control.
  currentText_ = text;  // 5
}

void TagForm::Undo() {
  call([](TagControl& c) { c.TagUndo(); });
}
void TagForm::Redo() {
  call([](TagControl& c) { c.TagRedo(); });
}
void TagForm::ChangeTagColor(int32_t colour) {
  call([&](TagControl& c) { c.TagSetColor(colour); });
}

// Without a tool object, or when its check fails, the picture counts as missing. The control is
// still called then, with the emptied path.
void TagForm::LoadBGPic(std::string& path) {
  bool exists = false;
  guarded([&] { exists = tool_ && tool_->CheckFile(path); });
  if (!exists) path.clear();
  call([&](TagControl& c) { c.TagLoadBackground(path); });
}

bool TagForm::SaveTagAsFile(const std::string& path, const std::string& tagId) {
  bool saved = false;
  call([&](TagControl& c) { saved = c.TagSave(path, tagId); });
  return saved;
}

std::string TagForm::LoadTagFromFile(const std::string& path) {
  std::string result;
  call([&](TagControl& c) { result = c.TagLoad(path); });
  return result;
}

// Forgetting the text as well makes the next Change_Text count from no letters: "ab" then adds
// both.
void TagForm::ClearTag() {
  call([](TagControl& c) { c.TagClear(); });
  currentText_.clear();
}

// Exports at the size of the window's client area.
bool TagForm::ExportTag(const std::string& path) {
  const plat::Rect r = window_ && plat::gui::running() ? plat::gui::ws().clientRect(window_) : plat::Rect{};
  bool exported = false;
  call([&](TagControl& c) {
    exported = c.TagExport(0, 0, static_cast<float>(r.width()), static_cast<float>(r.height()), path, window_);
  });
  return exported;
}

// Takes height before width, but the control takes width first.
bool TagForm::ExportMiniTag(int32_t height, int32_t width, const std::string& path) {
  bool exported = false;
  call([&](TagControl& c) {
    exported = c.TagExport(0, 0, static_cast<float>(width), static_cast<float>(height), path, window_);
  });
  return exported;
}
