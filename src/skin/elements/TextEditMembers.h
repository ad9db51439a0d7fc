#pragma once
// The text-field members the command facade calls on text edits. Every
// member defaults to "not answered", so a kind answers the ones it has and
// the facade gives its caller's default for the rest.
#include <cstdint>
#include <optional>
#include <string>

class TextEditMembers {
 public:
  virtual ~TextEditMembers() = default;

  virtual std::string GetEditText() { return {}; }
  virtual std::string GetEditSelectedText() { return {}; }
  virtual int32_t SetEditTextSilent(const std::string& text) {
    (void)text;
    return 0;
  }
  virtual void SetSelectedText(int32_t start, int32_t end, bool repaint = false) {
    (void)start, (void)end, (void)repaint;
  }
  virtual int32_t SetMaxLength(int32_t length) {
    (void)length;
    return 0;
  }
  virtual int32_t SetSignString(const std::string& text) {
    (void)text;
    return 0;
  }
  // Gives the field the keyboard, with its whole text selected when asked,
  // so typing replaces it. False when the field is not shown.
  virtual bool TakeKeyboard(bool selectAll) {
    (void)selectAll;
    return false;
  }
  // The field has the keyboard now.
  virtual bool HoldsKeyboard() { return false; }
  // Nothing when the edit field cannot be read.
  virtual std::optional<std::string> GetTEText() { return std::nullopt; }
};
