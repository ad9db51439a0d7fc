#pragma once
// The skin database opened as the program opens it, from an installation
// under the fuzz root: the application ini, the 1024 level's database file
// Skin\Quelbo1024.xml and the scenes' element files it names. What the load
// parsed it writes to the record caches; a second load then reads those and
// must come out as the same caches. (Records themselves may differ: the
// caches keep texts in the code page, so a character outside it comes back
// as "?".)
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "skin/database/DataBaseMaster.h"
#include "skin/database/RecordCache.h"

namespace fuzz {

inline constexpr std::string_view kSkinFolder = "C:\\Q\\";
inline constexpr std::string_view kSkinDatabase = "C:\\Q\\Skin\\Quelbo1024.xml";

inline void putSkinIni() { put("C:\\Q\\app.ini", "Quelbo\r\nSkin\\\r\nSkin\\\r\nQuelbo\r\n"); }

inline std::string cachesOf(const MCDataBaseMaster& db) {
  std::string application, elements;
  skin::cache::encodeApplication(skin::programVersion(), db.applicationRecord(), db.sceneRecords(), application);
  skin::cache::encodeElements(skin::programVersion(), db.buttonRecords(), db.bitmapRecords(), elements);
  return application + elements;
}

inline void loadSkinTwice() {
  bool rawOnly = false;
  MCDataBaseMaster first;
  if (first.ReadDataBase(kSkinFolder, "app.ini", false, 1024, rawOnly) == "dbError" || !first.cachesWritten()) return;
  rawOnly = false;
  MCDataBaseMaster second;
  second.ReadDataBase(kSkinFolder, "app.ini", false, 1024, rawOnly);
  require(cachesOf(second) == cachesOf(first), "a skin read from its caches writes the same caches again");
}

}  // namespace fuzz
