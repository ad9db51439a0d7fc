// The shut-down: what must survive the run is written first (start mix,
// settings, the settings ini), then the surface is hidden, the synthesizer
// and players released, the engine's views detached and the engine shut
// down, and the process ends. Every step is guarded, so the process always
// ends.
#include "app/UniMatrix.h"
#include "engine/qb_AudioProxy.h"
#include "foundation/FoundationContext.h"
#include "foundation/Guarded.h"
#include "platform/clock/Clock.h"
#include "platform/downloader/Downloader.h"
#include "platform/files/Files.h"
#include "platform/files/WorkingFiles.h"
#include "platform/gui/Gui.h"
#include "platform/toollib/ToolLib.h"
#include "skin/engine/MCAppMaster2.h"

void UniMatrix::PrepareExit() {
  AppState& s = state();
  guarded([&] {
    if (master_) master_->FreeQuicktip_Hide();
  });
  guarded([&] {
    if (services_.foundation.trace.ProtocolSwitch) services_.foundation.toolBox.CloseProtocolFile();
  });
  guarded([&] {
    if (app_.persistenceMaster != nullptr) app_.persistenceMaster->SetPersistantValue(2, "StartMix", s.CurrentMixPath);
  });
  ExitApplication();
}

void UniMatrix::ExitApplication() {
  guarded([&] { GlobalPersistenzenSchreiben(); });
  guarded([&] {
    if (master_ && master_->PersistenzSchreiben() == 0 && !master_->PersistenzPfad().empty())
      services_.foundation.toolBox.WriteFailed(master_->PersistenzPfad());
  });
  everyFeature(&FeatureController::SaveAtEnd);
  // What the run keeps for the next start is written: nothing else the person made may go now.
  guarded([&] { promises_->runEnds(personEnded_, hooks_.stepChecked); });
  guarded([&] { universal("UB_SetAppInvisible"); });
  plat::clock::sleep(100);
  // The speech form, the wave editors and the program-wide WAV player come
  // with their features; the tool boxes live as long as the process.
  everyFeature(&FeatureController::ReleaseAtEnd);
  guarded([&] { services_.poolPlayer.PlayerStop(); });
  guarded([&] { services_.proxy.R_SetArchiveParent(0, 0); });
  guarded([&] { services_.proxy.R_SetArrangerParent(0, 0); });
  guarded([&] { services_.proxy.R_DoAudioProxyCleanUp(); });
  guarded([&] { plat::downloader::Release(); });
  // A take not saved, a sample unpacked to be heard: nothing of it outlives the run.
  guarded([] { plat::files::removeOwnWorkingFiles(); });

  bool slowEnd = false;
  guarded([&] { slowEnd = plat::files::fileExists("c:\\tolvek_debug"); });
  if (!slowEnd) {
    endProcess(0);
    return;
  }
  // The slow end, for debugging: the skin engine unloads itself and the
  // remaining window messages are given a chance to run.
  guarded([&] { plat::toollib::AScreenExit(); });
  plat::clock::sleep(100);
  guarded([&] {
    if (master_) master_->UnloadAll();
  });
  plat::clock::sleep(100);
  guarded([&] {
    if (master_ && master_->ComObject != nullptr) master_->SetComObject(nullptr);
    app_.setSkinEngine(nullptr);
    master_.reset();
  });
  plat::clock::sleep(100);
  for (int i = 0; i < 101; ++i) {
    guarded([&] { plat::gui::ws().processPendingMessagesOnce(); });
    plat::clock::sleep(4);
  }
  endProcess(0);
}
