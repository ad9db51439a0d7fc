#pragma once
// Text stores: user-visible texts addressed by text keys ("M_...", "K_...",
// "T_..."), filled from a text-resource file. Keys compare without case; a key
// without a stored text is shown as itself. Every key asked for is logged so
// that the list of keys in use can be written out.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/MCToolBox2.h"
#include "skin/database/NameIndex.h"
#include "skin/database/TraceSink.h"

namespace skin {

class TextStore {
 public:
  TextStore() = default;
  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;
  virtual ~TextStore() = default;

  // The shared tool box; a store without one uses its own.
  void SetToolObject(const MCToolBox2* toolobject) { toolBox_ = toolobject != nullptr ? toolobject : &ownToolBox_; }

  // Empties the store for good: afterwards every key is shown as itself and
  // nothing is logged.
  void UnloadAll();
  int32_t GetTextCount() const { return int32_t(index_.size()); }
  // The requested keys, one a line, in call order with repeats; result 0.
  int32_t WriteKonstListe(std::string_view path) const;
  // Every entry as its key line and its text; result: number of entries.
  int32_t WriteTexte(std::string_view path) const;
  // Adds the entries of a text-resource file (Windows-1252, CR LF); result: the
  // number of keys afterwards, or -1 when the file does not exist.
  int32_t ReadTexte(std::string_view TextPath);
  // Replaces the key's text or adds an entry; result: the entry number.
  int32_t SetText(std::string_view Textkonstante, std::string_view TextValue);
  // The key's text, or the key itself.
  std::string GetText(std::string_view Textkonstante);

  const std::vector<std::string>& requestLog() const { return requests_; }
  // Every key with a stored text, as the file wrote it; nothing is logged.
  std::vector<std::string> keys() const;

 protected:
  // A duplicate key or a read error in the named file.
  virtual void reportError(const std::string& fileName) = 0;

 private:
  void store(const std::string& key, const std::string& text, const std::string& fileName);

  struct Entry {
    std::string text;
    std::string key;
  };
  std::vector<Entry> entries_;  // entry i at i - 1
  NameIndex index_;
  std::vector<std::string> requests_;
  bool unloaded_ = false;
  MCToolBox2 ownToolBox_;
  const MCToolBox2* toolBox_ = &ownToolBox_;
};

}  // namespace skin

// The skin engine's text store; reports through the diagnostic switch.
class MCTextMaster : public skin::TextStore {
 public:
  void SetInterface(skin::TraceSink* interfaceobject) { interface_ = interfaceobject; }

 protected:
  void reportError(const std::string& fileName) override;

 private:
  skin::TraceSink* interface_ = nullptr;
};

// The start-up's own text store, used before the skin engine exists; reports
// through the program's trace routine.
class UB_TextMaster : public skin::TextStore {
 public:
  void SetTrace(skin::TraceSink* trace) { trace_ = trace; }

 protected:
  void reportError(const std::string& fileName) override;

 private:
  skin::TraceSink* trace_ = nullptr;
};
