#pragma once
// The equalizer members the command facade and the universal commands call
// on an equalizer element. Every member defaults to "not answered", so the
// caller's default applies to an element of another kind.
#include <cstdint>
#include <string>

class EqualizerMembers {
 public:
  virtual ~EqualizerMembers() = default;
  // Ten band values 0..1000 joined by "$%$", band 0 first.
  virtual void SetEQValues(const std::string& values) { (void)values; }
  // A band's value 0..1000 as decimal text.
  virtual std::string GetEQBandValue(int32_t band) {
    (void)band;
    return {};
  }
};
