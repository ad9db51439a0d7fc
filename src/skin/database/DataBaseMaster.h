#pragma once
// The skin database master: reads the application ini, chooses the resolution
// level for the screen, loads the application, scene, element and bitmap
// records from the XML database files or from their two record caches (by
// file times), rewrites the caches after a parse, scales skin coordinates to
// the level, and hands records out as transfer records. It only parses: the
// skin engine builds scene windows and controls from what it hands out.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/MCToolBox2.h"
#include "skin/database/NameIndex.h"
#include "skin/database/SkinRecords.h"
#include "skin/database/TraceSink.h"
#include "skin/database/TransferRecords.h"

class MCTextMaster;

namespace plat::xml {
class Document;
class Node;
}  // namespace plat::xml

namespace skin {

struct SkinDatabaseSettings {
  std::string XmlFile;  // the database folder after the ini, the database file after the level choice
  std::string RawFile;  // the application cache
  std::string PicPath;
  std::string DatabaseName;
  std::string FilePrefix;
  int32_t ScaleFactor = 0;  // fortieths; the percentage in scale mode 5
  int32_t Resolution = 0;
  std::string GrafikString;
  int32_t ScaleMode = 0;
};

struct SkinScaleLevel {
  int32_t width;           // also the file suffix
  int32_t maxScreenWidth;  // the last level takes any wider screen
  int32_t maxScreenHeight;
  const char* markerFolder;
  const char* grafikString;
  int32_t factor;   // fortieths
  int32_t percent;  // scale mode 5
};

extern const std::array<SkinScaleLevel, 6> SkinScaleLevels;

// The screen as the start-up measured it, and the skin width the level choice
// publishes for the rest of the program.
struct ScreenState {
  int32_t widthPixels = 1024;
  int32_t heightPixels = 768;
  int32_t SkinResolutionWidth = 0;
};

struct ProgramVersionNumbers {
  int32_t major = 0;
  int32_t minor = 0;
  int32_t revision = 0;
  friend bool operator==(const ProgramVersionNumbers&, const ProgramVersionNumbers&) = default;
};

// The running program's version, written at the head of both record caches.
ProgramVersionNumbers programVersion();

// Where the last load took a part of the database from.
enum class RecordSource { None, Xml, Cache };

}  // namespace skin

class MCDataBaseMaster {
 public:
  MCDataBaseMaster();

  void SetInterface(skin::TraceSink* interfaceobject) { interface_ = interfaceobject; }
  std::string GetPicPath() const { return settings_.PicPath; }
  std::string GetGrafikstring() const { return settings_.GrafikString; }
  // Kept for the caller's sake; nothing here reads it.
  void SetPersistanceMaster(const void* PersistanceMaster) { persistanceMaster_ = PersistanceMaster; }
  // Resolves quicktip and bitmap text keys in the hand-outs.
  void SetTextMaster(MCTextMaster* textMaster) { textMaster_ = textMaster; }
  int32_t GetButtonNumber() const { return upper(buttons_); }
  int32_t GetBitmapNumber() const { return upper(bitmaps_); }
  void GetBitmap(MCTransferBitmap& TransferBitmap, int32_t bmpIndex) const;
  void GetButton(MCTransferbutton& transferButton, int32_t butIndex) const;
  int32_t GetSceneNumber() const { return upper(scenes_); }
  void GetScene(MCTransferScene& TransferScene, int32_t sceneIndex) const;
  void GetApplication(MCTransferApplication& TransferApplication) const;
  // Opens the database; the result is the database name from the ini ("" without
  // one) or "dbError". UseOnlyRaw is turned on when the XML database file is missing.
  std::string ReadDataBase(std::string_view applikationsPath, std::string_view appIniPath, bool noResize,
                           int32_t forceResolution, bool& UseOnlyRaw);
  void UnloadAll();
  // Whether the installation has the skin a screen of that size would load:
  // the database file of the level chosen for it, or its record cache.
  static bool HasSkinFor(std::string_view applikationsPath, std::string_view appIniPath, int32_t screenWidth,
                         int32_t screenHeight);
  // One skin coordinate (given for the 1280 level) in pixels of the level
  // `XResolution`, or of the chosen level when it is 0.
  int32_t CalcCoordinate(int32_t koordinateValue, int32_t XResolution) const;

  // Off: a parse of the XML is not followed by rewriting the record caches
  // (a benchmark of the parse alone).
  void setRewriteCaches(bool rewrite) { rewriteCaches_ = rewrite; }

  // Not the engine's business, but the start-up's: the screen the level is chosen for.
  void SetScreenState(skin::ScreenState* screen) { screen_ = screen != nullptr ? screen : &ownScreen_; }

  // Read-only views of what was loaded (tables keep an empty record at position 0).
  const skin::SkinDatabaseSettings& settings() const { return settings_; }
  const std::string& appFolder() const { return AppFolder_; }
  const skin::SkinApplicationRecord& applicationRecord() const { return application_; }
  const std::vector<skin::SkinSceneRecord>& sceneRecords() const { return scenes_; }
  const std::vector<skin::SkinButtonRecord>& buttonRecords() const { return buttons_; }
  const std::vector<skin::SkinBitmapRecord>& bitmapRecords() const { return bitmaps_; }
  const skin::NameIndex& sceneIndex() const { return SceneIndex_; }
  const skin::NameIndex& buttonIndex() const { return ButtonIndex_; }
  const skin::NameIndex& bitmapIndex() const { return BitmapIndex_; }
  bool noRawRewrite() const { return NoRawRewrite_; }
  skin::RecordSource applicationSource() const { return applicationFrom_; }
  skin::RecordSource elementSource() const { return elementsFrom_; }
  // Whether the last load wrote both caches and stamped the files.
  bool cachesWritten() const { return cachesWritten_; }
  // The first database file the last load could not read, and why ("" when
  // every file was read).
  const std::string& unreadable() const { return unreadable_; }

 private:
  template <class T>
  static int32_t upper(const std::vector<T>& table) {
    return table.empty() ? 0 : int32_t(table.size()) - 1;
  }
  std::string full(std::string_view relative) const;
  bool spy() const { return interface_ != nullptr && interface_->spy(); }
  void message(std::string_view text) const;
  void trace(std::string_view text) const;

  // Opening.
  void ReadAppIni(std::string_view appIniPath);
  void ChooseResolution(bool noResize, int32_t forceResolution);
  bool LoadDataBase(bool& UseOnlyRaw);
  bool CheckRawFileTimes(std::string_view xml, std::string_view cache);
  struct FileFacts {
    bool file = false;      // a file that is not hidden
    bool writable = false;  // its owner may write it
    int64_t seconds = 0;    // last write, whole seconds
  };
  const FileFacts& facts(std::string_view relative);
  void WriteRawFiles();
  void StampFileTimes();
  void placeCachedElements();

  // The XML database: application and scenes.
  int32_t ParseApplicationXml(const std::string& path);
  void readApplication(const plat::xml::Document& doc, const std::string& path);
  void readScene(const plat::xml::Node& element, skin::SkinSceneRecord& scene);
  // The scenes' element files.
  void ParseSceneElements();
  struct SectionPass;
  void ParseBitmapSection(const SectionPass& pass, const skin::SkinSceneRecord& scene,
                          std::vector<skin::SkinBitmapRecord>& records, skin::NameIndex& index);
  void ParseButtonSection(const SectionPass& pass, const skin::SkinSceneRecord& scene,
                          std::vector<skin::SkinButtonRecord>& records, skin::NameIndex& index);
  void placeElement(const skin::SkinButtonRecord& record);
  void readCoordinate(std::string_view value, int32_t& field) const;
  // The attributes the attribute table places in `place` ("" for the record element itself).
  void readButtonAttributes(const plat::xml::Node& node, std::string_view place, skin::SkinButtonRecord& r) const;

  // The record caches.
  bool ReadRawApplication(const std::string& path);
  bool ReadRawElements(const std::string& path);
  [[nodiscard]] bool WriteRawApplication(const std::string& path);
  [[nodiscard]] bool WriteRawElements(const std::string& path);
  void IndexButtonRecords();
  void IndexBitmapRecords();

  skin::ProgramVersionNumbers ProgramVersion_;
  bool NoRawRewrite_ = false;
  bool rewriteCaches_ = true;
  skin::SkinDatabaseSettings settings_;
  MCToolBox2 toolBox_;
  skin::SkinApplicationRecord application_;
  std::vector<skin::SkinSceneRecord> scenes_;
  skin::NameIndex SceneIndex_;
  std::string AppFolder_;
  std::vector<skin::SkinBitmapRecord> bitmaps_;
  std::vector<skin::SkinButtonRecord> buttons_;
  std::vector<skin::SkinBitmapRecord> DefaultBitmaps_;
  std::vector<skin::SkinButtonRecord> DefaultButtons_;
  skin::NameIndex BitmapIndex_;
  skin::NameIndex ButtonIndex_;
  skin::NameIndex DefaultIndex_;
  const void* persistanceMaster_ = nullptr;
  MCTextMaster* textMaster_ = nullptr;
  skin::TraceSink* interface_ = nullptr;

  std::unordered_map<std::string, FileFacts> factsMemo_;  // during one load only
  skin::ScreenState ownScreen_;
  skin::ScreenState* screen_ = &ownScreen_;
  bool levelChosen_ = false;
  bool cacheDamaged_ = false;
  std::string unreadable_;
  void noteUnreadable(std::string_view path, std::string_view why);
  bool cachesWritten_ = false;
  skin::RecordSource applicationFrom_ = skin::RecordSource::None;
  skin::RecordSource elementsFrom_ = skin::RecordSource::None;
};
