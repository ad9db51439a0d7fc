#pragma once
// The lettering-tag members the command facade calls on a lettering-tag
// element. Every member defaults to "not answered", so the facade gives its
// caller's default for an element of another kind.
#include <cstdint>
#include <string>

namespace plat {
class Surface;
}

class TagMembers {
 public:
  virtual ~TagMembers() = default;
  virtual void Distort_Concave() {}
  virtual void Change_Text(const std::string& text) { (void)text; }
  virtual void Distort(int32_t mode) { (void)mode; }
  virtual void Undo() {}
  virtual void Redo() {}
  virtual void ChangeTagColor(int32_t colour) { (void)colour; }
  virtual void ChangeFontPath(const std::string& path) { (void)path; }
  // The caller's path is emptied when the picture does not exist.
  virtual void LoadBGPicture(std::string& path) { (void)path; }
  // The saves and exports: false when no file was written.
  [[nodiscard]] virtual bool SaveTag(const std::string& path, const std::string& tagId) {
    (void)path, (void)tagId;
    return false;
  }
  virtual std::string LoadTag(const std::string& path) {
    (void)path;
    return {};
  }
  virtual void Clear_Tag() {}
  virtual void TagSetTempPath(const std::string& path) { (void)path; }
  virtual void Tag_TagBlt(plat::Surface* dc, const std::string& path, int32_t left, int32_t top, int32_t width,
                          int32_t height) {
    (void)dc, (void)path, (void)left, (void)top, (void)width, (void)height;
  }
  [[nodiscard]] virtual bool Tag_ExportTag(const std::string& path) {
    (void)path;
    return false;
  }
  [[nodiscard]] virtual bool Tag_ExportMiniTag(int32_t height, int32_t width, const std::string& path) {
    (void)height, (void)width, (void)path;
    return false;
  }
};
