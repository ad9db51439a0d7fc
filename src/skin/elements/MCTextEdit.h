#pragma once
// The text edit element: a text window (one-line, or multi-line for the
// special "Multiline" = "TRUE") placed over the element's rectangle in its
// scene, shown while the element is passive and hidden (with its invisible
// picture drawn instead) in state 4. The window does the editing and the
// reports; feature controllers read and write the text through the command
// facade. The element takes no mouse input: the field gets the mouse itself.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "skin/elements/StatePictureElement.h"
#include "skin/elements/TextWindows.h"

class MCTextEdit : public StatePictureElement {
 public:
  MCTextEdit();
  ~MCTextEdit() override;

  // ---- text settings (refresh true applies them at once)
  std::optional<std::string> GetTEText() override;
  void SetTEText(const std::string& value, bool refresh = true);
  void SetSelectedText(int32_t start, int32_t end, bool refresh = false) override;
  bool TakeKeyboard(bool selectAll) override;
  bool HoldsKeyboard() override;
  std::string GetSelectedText() { return GetEditSelectedText(); }
  void SetTEAlignment(const std::string& value, bool refresh = true);
  void SetTEBackcolor(const std::string& value, bool refresh = true);
  void SetTEFont(const std::string& value, bool refresh = true);
  void SetTEStyle(const std::string& value, bool refresh = true);
  void SetTEFontSize(int32_t value, bool refresh = true);
  void SetTEForeColor(const std::string& value, bool refresh = true);
  std::string GetTEAlignment() const { return host_ ? host_->TEAlignment : std::string(); }
  std::string GetTEBackcolor() const { return host_ ? host_->TEBackcolor : std::string(); }
  std::string GetTEFont() const { return host_ ? host_->TEFont : std::string(); }
  std::string GetTEStyle() const { return host_ ? host_->TEStyle : std::string(); }
  int32_t GetTEFontSize() const { return host_ ? host_->TEFontSize : 0; }
  std::string GetTEForeColor() const { return host_ ? host_->TEForeColor : std::string(); }
  void RefreshElement();

  // ---- the facade's members
  int32_t SetSignString(const std::string& text) override;
  std::string GetEditText() override;
  std::string GetEditSelectedText() override;
  int32_t SetEditTextSilent(const std::string& text) override;
  int32_t SetMaxLength(int32_t length) override;

  // ---- element contract
  // Text edits have no special lookup for the engine.
  std::string GetSpecialValue(const std::string&) override { return {}; }
  void CreateElement(const ElementCreateArgs& args) override;
  void UnloadAll() override;
  void SetElementVisible(bool visiblestate) override;
  void Paint() override;

  // The host window; null before CreateElement and after UnloadAll.
  TextWindow* host() const { return host_.get(); }

 private:
  template <class Member, class Value>
  void setAndRefresh(Member member, const Value& value, bool refresh);

  std::unique_ptr<TextWindow> host_;
  bool multiLine_ = false;
};
