#pragma once
// The dialog scene's messages as a test reads them: each shown text, its
// first line break written as "|" (a notice's text, then the file it is about).
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Neighbours.h"

namespace kit {

class RecordingMessages : public MessageDialogCalls {
 public:
  std::vector<std::string> shown;
  void Ask(const Question& q) override {
    std::string t(q.text);
    if (const std::size_t cut = t.find("\r\n"); cut != std::string::npos) t.replace(cut, 2, "|");
    shown.push_back(t);
  }
};

}  // namespace kit
