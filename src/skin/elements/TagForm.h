#pragma once
// The borderless window that carries the lettering-tag control of a
// lettering-tag element. It sizes and sets up the control when the element
// is built, keeps the tag's current text and the letters' font path, turns
// each change of the text into single letter additions and removals on the
// control, and passes the element's other tag operations on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gui/Types.h"

class ElementControl;
class MCInterface;
class MCPersistanceMaster2;
class MCToolBox2;

// The tag control as the host calls it; colours are COLORREFs. Addition
// positions count from 0 (insert before that letter), removal positions name
// the letter; either is held to the letters there are.
class TagControl {
 public:
  virtual ~TagControl() = default;
  virtual plat::gui::Hwnd hwnd() const = 0;
  virtual void place(const plat::Rect& placement) = 0;
  virtual void show(bool visible) = 0;
  virtual void TagTempPath(const std::string& folder) = 0;
  virtual void TagMaxLetters(int32_t count) = 0;
  virtual void TagLetterCount(int32_t count) = 0;
  virtual void TagWidth(float pixels) = 0;
  virtual void TagHeight(float pixels) = 0;
  virtual void TagTransparentColor(int32_t colour) = 0;
  virtual void TagInit() = 0;
  virtual void TagAddLetter(const std::string& bitmap, int32_t position, const std::string& letter) = 0;
  virtual void TagRemoveLetter(int32_t position) = 0;
  virtual void TagClear() = 0;
  virtual void TagDistort(int16_t mode) = 0;
  virtual void TagUndo() = 0;
  virtual void TagRedo() = 0;
  virtual std::string TagLoad(const std::string& path) = 0;
  // False when the file could not be written.
  [[nodiscard]] virtual bool TagSave(const std::string& path, const std::string& id) = 0;
  virtual void TagLoadBackground(const std::string& path) = 0;
  virtual void TagSetColor(int32_t colour) = 0;
  virtual void TagSetMarkColors(int32_t inside, int32_t outside, int32_t point) = 0;
  [[nodiscard]] virtual bool TagExport(int16_t x, int16_t y, float width, float height, const std::string& path,
                                       plat::gui::Hwnd window) = 0;
};

// Makes the control as a child of the host window.
using TagControlMaker = std::function<std::unique_ptr<TagControl>(plat::gui::Hwnd host)>;
// The lettering-tag widget of the platform behind the control's calls.
std::unique_ptr<TagControl> makeLetterTagControl(plat::gui::Hwnd host);

class TagForm {
 public:
  explicit TagForm(TagControlMaker maker = makeLetterTagControl);
  ~TagForm();
  TagForm(const TagForm&) = delete;
  TagForm& operator=(const TagForm&) = delete;

  // Makes the hidden host window with its control (when there is a window
  // system); the element calls it before CreateElement.
  void make();
  plat::gui::Hwnd hwnd() const { return window_; }
  TagControl* control() const { return control_.get(); }

  void UnloadAll();
  void CreateElement(ElementControl* element, MCPersistanceMaster2* persistence, MCInterface* interfaceobject,
                     MCToolBox2* toolobject, std::string& applicationFolder, int32_t transparentColour,
                     int32_t maxLetters, int32_t markOutside, int32_t markInside, int32_t markPoint);
  void SetTempPath(const std::string& path);
  void Distort_Concave();
  void Distort(int32_t mode);
  void Set_Text(const std::string& text);
  void Change_Text(const std::string& text);
  void Undo();
  void Redo();
  void ChangeTagColor(int32_t colour);
  void ChangeFontPath(const std::string& path) { fontPath_ = path; }
  void LoadBGPic(std::string& path);
  [[nodiscard]] bool SaveTagAsFile(const std::string& path, const std::string& tagId);
  std::string LoadTagFromFile(const std::string& path);
  void ClearTag();
  [[nodiscard]] bool ExportTag(const std::string& path);
  [[nodiscard]] bool ExportMiniTag(int32_t height, int32_t width, const std::string& path);

  const std::string& currentText() const { return currentText_; }
  const std::string& fontPath() const { return fontPath_; }

 private:
  struct Comparison {
    int32_t position = 0;
    int32_t difference = 0;
    std::string letter;
  };
  Comparison CompareTagText(const std::vector<std::string>& next) const;
  std::string letterFile(const std::string& letter) const { return fontPath_ + letter + ".bmp"; }
  // Runs one call on the control, when there is one; a failing call is skipped.
  void call(const std::function<void(TagControl&)>& step);

  TagControlMaker maker_;
  std::unique_ptr<TagControl> control_;
  plat::gui::Hwnd window_ = 0;
  std::string currentText_;
  std::string fontPath_;
  ElementControl* element_ = nullptr;
  MCToolBox2* tool_ = nullptr;
  MCPersistanceMaster2* persistence_ = nullptr;
  MCInterface* interface_ = nullptr;
};
