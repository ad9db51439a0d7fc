#pragma once
// The members of the wave-editor control that a wave-display element hosts
// (its editor's editCtrl): a wave file shown by path and the set-up verbs.
// Each defaults to doing nothing.
#include <cstdint>
#include <string>

class WaveEditorMembers {
 public:
  virtual ~WaveEditorMembers() = default;
  virtual void LoadMix(const std::string& path) { (void)path; }
  virtual void UserFunction(const std::string& verb) { (void)verb; }
  virtual void UserFunctionS(const std::string& verb, const std::string& text) { (void)verb, (void)text; }
  virtual void UserFunctionSSS(const std::string& verb, const std::string& text1, const std::string& text2,
                               const std::string& text3) {
    (void)verb, (void)text1, (void)text2, (void)text3;
  }
  virtual void UserFunctionL(const std::string& verb, int32_t value) { (void)verb, (void)value; }
};
