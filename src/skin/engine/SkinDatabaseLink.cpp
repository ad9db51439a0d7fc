/*
 * Joins the skin database, the text table and the picture cache behind one link object, which owns
 * all three and mostly passes calls straight on. The database and the cache exist from
 * construction, while the text master appears only with LoadTexts. Opening the database replaces
 * its object, so whatever was set on the old one must be set again; the screen state and the text
 * master are reattached here. The unload calls empty the masters but keep the objects, so the
 * pointers handed out stay valid until a master is replaced or the link goes.
 */
#include "skin/engine/SkinDatabaseLink.h"

#include "platform/gui/Gui.h"
#include "skin/database/DataBaseMaster.h"
#include "skin/database/SourceMaster.h"
#include "skin/database/TextMaster.h"

namespace {

// The skin database master, the text master and the picture cache.
class DatabaseMasterLink : public SkinDatabaseLink {
 public:
  DatabaseMasterLink()
      : database_(std::make_unique<MCDataBaseMaster>()), sources_(std::make_unique<MCSourceMaster>()) {}

  // The persistence master is not carried over to the new database, so SetPersistanceMaster has to
  // follow this call. A pointer taken earlier from Database() is dead afterwards.
  void OpenDatabase(skin::TraceSink* trace) override {
    database_ = std::make_unique<MCDataBaseMaster>();
    database_->SetInterface(trace);
    // Without a running window system no size is asked for, and screen_ keeps the values it had.
    if (plat::gui::running()) {
      const plat::Size screen = plat::gui::ws().screenSize();
      screen_.widthPixels = screen.width;
      screen_.heightPixels = screen.height;
    }
    database_->SetScreenState(&screen_);
    // Texts loaded before a reopening stay in use; on a first opening there are none yet, and
    // LoadTexts attaches them later.
    if (texts_) database_->SetTextMaster(texts_.get());
  }
  std::string ReadDataBase(const std::string& applikationsPath, const std::string& appIniPath, bool noResize,
                           int32_t forceResolution, bool& useOnlyRaw) override {
    return database_->ReadDataBase(applikationsPath, appIniPath, noResize, forceResolution, useOnlyRaw);
  }
  std::string UnreadableFile() override { return database_->unreadable(); }
  std::string SkinListFile() override { return database_->settings().XmlFile; }
  std::string GetPicPath() override { return database_->GetPicPath(); }
  std::string GetGrafikstring() override { return database_->GetGrafikstring(); }
  void GetApplication(MCTransferApplication& record) override { database_->GetApplication(record); }
  int32_t GetSceneNumber() override { return database_->GetSceneNumber(); }
  void GetScene(MCTransferScene& record, int32_t sceneIndex) override { database_->GetScene(record, sceneIndex); }
  bool GetButton(MCTransferbutton& record, int32_t butIndex) override {
    database_->GetButton(record, butIndex);
    return true;
  }
  int32_t GetButtonNumber() override { return database_->GetButtonNumber(); }
  void GetBitmap(MCTransferBitmap& record, int32_t bmpIndex) override { database_->GetBitmap(record, bmpIndex); }
  int32_t GetBitmapNumber() override { return database_->GetBitmapNumber(); }
  int32_t CalcCoordinate(int32_t coordinate, int32_t resolution) override {
    return database_->CalcCoordinate(coordinate, resolution);
  }
  void SetPersistanceMaster(MCPersistanceMaster2* persistence) override {
    database_->SetPersistanceMaster(persistence);
  }
  void UnloadDatabase() override { database_->UnloadAll(); }
  const MCDataBaseMaster* Database() const override { return database_.get(); }

  // Trace sink and tool box are set before the file is read, and the database gets the new master
  // once reading is done. A second call destroys the former master, so pointers from
  // TextMasterObject and Texts must be fetched again.
  void LoadTexts(skin::TraceSink* trace, MCToolBox2* toolBox, const std::string& textFile) override {
    texts_ = std::make_unique<MCTextMaster>();
    texts_->SetInterface(trace);
    texts_->SetToolObject(toolBox);
    texts_->ReadTexte(textFile);
    database_->SetTextMaster(texts_.get());
  }
  // Before LoadTexts the key comes back unchanged, so "PLAY" gives "PLAY".
  std::string GetText(const std::string& key) override { return texts_ ? texts_->GetText(key) : key; }
  // The address is that of an MCTextMaster, so a receiver must cast it back to exactly that type,
  // not to skin::TextStore.
  void* TextMasterObject() override { return texts_.get(); }
  const skin::TextStore* Texts() const override { return texts_.get(); }
  void UnloadTexts() override {
    if (texts_) texts_->UnloadAll();
  }

  MCSourceMaster* SourceMaster() override { return sources_.get(); }
  void SetSourceInterface(skin::TraceSink* trace) override { sources_->SetInterface(trace); }
  void SetNoLoadBreakEvents(bool on) override { sources_->NoLoadBreakEvents = on; }
  void SetSourcePaths(const std::string& appPath, const std::string& picPath) override {
    sources_->SetAppPath(appPath);
    sources_->SetPicPath(picPath);
  }
  bool CheckBlockDatei(const std::string& blockFolder) override { return sources_->CheckBlockDatei(blockFolder); }
  void BMPBlockbearbeitung(bool blockPresent, const std::string& blockFolder) override {
    sources_->BMPBlockbearbeitung(blockPresent, blockFolder);
  }
  void SaveGrafikBlock() override { sources_->SaveGrafikBlock(); }
  void DeLoadAll() override { sources_->DeLoadAll(); }
  void UnloadSources() override { sources_->UnloadAll(); }
  int32_t LoadedSourceCount() override {
    // Source positions run from 1 to sourceCount() inclusive. With three sources of which the
    // second has no state set, the answer is 2.
    int32_t n = 0;
    for (int32_t i = 1; i <= sources_->sourceCount(); ++i)
      if (sources_->GetState(i)) ++n;
    return n;
  }
  std::optional<plat::Surface> LoadIntroPicture(const std::string& relativePath) override {
    // Only a position above 0 counts as a source; for 0 or less the cache is not asked for a
    // surface and the caller gets nothing.
    const int32_t position = sources_->AddSource(relativePath, false);
    const plat::Surface* picture = position > 0 ? sources_->GetSurface(position) : nullptr;
    if (!picture) return std::nullopt;
    // Hands back a Surface object of the caller's own instead of a pointer into the cache.
    return *picture;
  }
  void WriteKonstListe(const std::string& path) override {
    if (texts_) texts_->WriteKonstListe(path);
  }
  void PrintBmpListe(const std::string& path) override { sources_->PrintBmpListe(path); }

 private:
  // The database keeps the address of this member, so it is declared first and destroyed after
  // database_.
  skin::ScreenState screen_;
  std::unique_ptr<MCDataBaseMaster> database_;
  std::unique_ptr<MCTextMaster> texts_;
  std::unique_ptr<MCSourceMaster> sources_;
};

}  // namespace

std::unique_ptr<SkinDatabaseLink> makeSkinDatabaseLink(const SkinDatabaseLinkFactory& factory) {
  // The factory's result is passed on as it is: a factory that gives nullptr yields nullptr, with
  // no fallback to the real masters.
  if (factory) return factory();
  return std::make_unique<DatabaseMasterLink>();
}
