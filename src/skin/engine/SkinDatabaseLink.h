#pragma once
// What the application master uses of the skin database side: the database
// master that hands out records, the text master and the bitmap-source cache.
// One object holds the three so that start-up can be run on a small skin
// made in a test as well as on the real database.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Surface.h"
#include "skin/database/TransferRecords.h"

class MCSourceMaster;
class MCInterface;
class MCDataBaseMaster;
namespace skin {
class TraceSink;
class TextStore;
}  // namespace skin
class MCPersistanceMaster2;
class MCToolBox2;

class SkinDatabaseLink {
 public:
  virtual ~SkinDatabaseLink() = default;

  // --- database master ---
  // Replaces the database master by a fresh one that reports to the sink.
  virtual void OpenDatabase(skin::TraceSink* trace) = 0;
  // "dbError" when the database cannot be read.
  virtual std::string ReadDataBase(const std::string& applikationsPath, const std::string& appIniPath, bool noResize,
                                   int32_t forceResolution, bool& useOnlyRaw) = 0;
  // The first database file the read could not take, and why; "" when all was read.
  virtual std::string UnreadableFile() { return {}; }
  // The skin list the database read, under the program folder ("Skin\Quelbo1024.xml").
  virtual std::string SkinListFile() { return {}; }
  virtual std::string GetPicPath() = 0;
  virtual std::string GetGrafikstring() = 0;
  virtual void GetApplication(MCTransferApplication& record) = 0;
  virtual int32_t GetSceneNumber() = 0;
  virtual void GetScene(MCTransferScene& record, int32_t sceneIndex) = 0;
  // False when anything failed for the record (a repeated name, say).
  virtual bool GetButton(MCTransferbutton& record, int32_t butIndex) = 0;
  virtual int32_t GetButtonNumber() = 0;
  virtual void GetBitmap(MCTransferBitmap& record, int32_t bmpIndex) = 0;
  virtual int32_t GetBitmapNumber() = 0;
  virtual int32_t CalcCoordinate(int32_t coordinate, int32_t resolution) = 0;
  virtual void SetPersistanceMaster(MCPersistanceMaster2* persistence) = 0;
  virtual void UnloadDatabase() = 0;
  // The records as read, for the start's check of the skin against the
  // feature table; nullptr from a link without a database master.
  virtual const MCDataBaseMaster* Database() const { return nullptr; }

  // --- text master ---
  // A fresh text master reads the text file; the database master resolves
  // quicktip and bitmap text keys through it from then on.
  virtual void LoadTexts(skin::TraceSink* trace, MCToolBox2* toolBox, const std::string& textFile) = 0;
  // A missing key answers the key itself.
  virtual std::string GetText(const std::string& key) = 0;
  // Handed to the elements that take the text master.
  virtual void* TextMasterObject() = 0;
  // The texts as read (nullptr before LoadTexts, or without a text master).
  virtual const skin::TextStore* Texts() const { return nullptr; }
  virtual void UnloadTexts() = 0;

  // --- bitmap sources ---
  // Handed to every element (nullptr when there is none).
  virtual MCSourceMaster* SourceMaster() = 0;
  virtual void SetSourceInterface(skin::TraceSink* trace) = 0;
  virtual void SetNoLoadBreakEvents(bool on) = 0;
  virtual void SetSourcePaths(const std::string& appPath, const std::string& picPath) = 0;
  virtual bool CheckBlockDatei(const std::string& blockFolder) = 0;
  virtual void BMPBlockbearbeitung(bool blockPresent, const std::string& blockFolder) = 0;
  virtual void SaveGrafikBlock() = 0;
  // Frees every cached picture, then (UnloadSources) the cache itself.
  virtual void DeLoadAll() = 0;
  virtual void UnloadSources() = 0;
  // Pictures held by the cache (for the shut-down order).
  virtual int32_t LoadedSourceCount() = 0;
  // Loads a picture through the cache (application and picture folder put in
  // front of the path) for the intro; nothing when it fails.
  virtual std::optional<plat::Surface> LoadIntroPicture(const std::string& relativePath) = 0;

  // --- diagnostics the universal commands write
  // Every text key asked for so far (text master's WriteKonstListe).
  virtual void WriteKonstListe(const std::string& path) { (void)path; }
  // The file name of every cached picture (source master's PrintBmpListe).
  virtual void PrintBmpListe(const std::string& path) { (void)path; }
};

// How the application master gets its link; a test may put a small skin in.
using SkinDatabaseLinkFactory = std::function<std::unique_ptr<SkinDatabaseLink>()>;
// The factory's link, or the one to the skin database masters when it is empty.
std::unique_ptr<SkinDatabaseLink> makeSkinDatabaseLink(const SkinDatabaseLinkFactory& factory);
