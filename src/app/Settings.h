#pragma once
// Application-level settings (group 2 of the settings store: applied at
// start-up, stored at shut-down) and mix-level settings (groups 5 to 7, which
// travel inside every mix file: gathered before a save, applied after a
// load), and the main-loop step that loads the current mix with its settings.
// The main module owns a few keys itself (the arranger's tempo and volume
// among them); every other feature stores and applies its own through the
// hooks of its row in the feature table.
#include <cstdint>
#include <string>
#include <string_view>

#include "control/AppContext.h"
#include "control/FeatureRow.h"

class FoundationContext;
class MCPersistanceMaster2;
class qb_AudioProxy;
class qb_Mix;

class AppSettings : private SettingsAccess {
 public:
  AppSettings(AppContext& app, qb_AudioProxy& proxy, qb_Mix& mix, FoundationContext& foundation);

  void GlobalPersistenzenUebernehmen();
  void GlobalPersistenzenSchreiben();
  void MixPersistenzenSchreiben();
  void MixPersistenzenAnwenden();
  void MixPersistenzenUebernehmen();
  // A copy of a song a killed run left, in place of the song the start
  // opened, under the name it had (`songPath`, "" to keep the one shown);
  // counted as no new song: it is the person's work on theirs, not saved.
  [[nodiscard]] bool openSongCopy(const std::string& copy, const std::string& songPath);
  // A number for everything a save would put into the mix now (the engine's
  // data and groups 5 to 7 as gathered for a save): equal songs, equal
  // numbers. The store is left as it was.
  uint64_t songDigest();

 private:
  MCPersistanceMaster2* store();
  std::string get(std::string_view key, int32_t group) override;
  void set(int32_t group, std::string_view key, std::string_view value) override;
  std::string buttonState(int32_t elementIndex) override;
  void showText(int32_t elementIndex, const std::string& text);
  // Each made feature's hook of that kind, in the table's order.
  void runHooks(SettingsHook FeatureRow::*hook);
  void trace(const std::string& line);

  void readGeneratorSoundsPerBar();
  void applyTempo();
  void applyMasterVolume();
  void applyBackgroundPicture();

  AppContext& app_;
  qb_AudioProxy& proxy_;
  qb_Mix& mix_;
  FoundationContext& foundation_;
};
