#pragma once
// The text list box element: an ordered list of texts (entries 1 to count)
// of which only the top entry shows, as the text of the element's passive
// picture. It has no window and takes no mouse or keys; feature code fills,
// steps and reads it through the command facade, and it sends nothing of its
// own.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "skin/elements/StatePictureElement.h"

class MCText;

class MCTextListBox : public StatePictureElement {
 public:
  MCTextListBox();
  ~MCTextListBox() override;

  // ---- list members
  // -1 for a file that cannot be read: the list stays as it was.
  int32_t FillListByTextfile(const std::string& path) override;
  // The pattern alone selects the names; the flag and the filter are not used.
  int32_t FillListByScanDir(const std::string& pattern, bool cutExtension, const std::string& filter) override;
  int32_t AddToList(const std::string& text) override;
  int32_t RemoveFromList(int32_t entry) override;
  void ResetList();
  int32_t SetTopElement(const skin::Variant& entry) override;
  int32_t SetTopElementUp(int32_t step) override;
  int32_t SetTopElementDown(int32_t step) override;
  std::string GetTopelement();
  // The text the picture shows ("" without a passive picture).
  std::string ShownText() const;
  int32_t GetTopIndex() override { return top_; }
  int32_t GetElementNumber() override;
  std::string GetElement(int32_t entry) override;

  // ---- the overlay's text settings (refresh true repaints)
  void SetTEAlignment(const std::string& value, bool refresh = true);
  std::string GetTEAlignment();
  void SetTEFont(const std::string& value, bool refresh = true);
  std::string GetTEFont();
  void SetTEStyle(const std::string& value, bool refresh = true);
  std::string GetTEStyle();
  void SetTEFontSize(int32_t value, bool refresh = true);
  int32_t GetTEFontSize();
  void SetTEForeColor(const std::string& value, bool refresh = true);
  std::string GetTEForeColor();
  void RefreshElement() { Paint(); }

  // ---- element contract
  void CreateElement(const ElementCreateArgs& args) override;
  void UnloadAll() override;
  void Paint() override;

  // The style number of a whole style word, nothing for a word not known.
  static std::optional<int32_t> styleNumber(const std::string& word);

 private:
  MCText* overlay() const;
  void show(int32_t index);
  void showFirst();
  void refreshIf(bool refresh) {
    if (refresh) RefreshElement();
  }

  // Null until CreateElement makes it, so members called before do nothing.
  std::optional<std::vector<std::string>> entries_;
  int32_t top_ = 0;
};
