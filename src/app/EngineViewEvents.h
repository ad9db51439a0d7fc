#pragma once
// What the main loop does with the engine's clicks in its own views and its
// quicktip requests: the clip-volume popup shown over the clip clicked in the
// arranger and hidden again by its rules, the archive's context menu for the
// sample under the mouse, pre-listening the archive sample the engine names,
// and the free quicktip the engine asks for.
#include <functional>

#include "control/AppContext.h"

class MCAppMaster2;
class qb_AudioProxy;
class FoundationContext;

class EngineViewEvents {
 public:
  EngineViewEvents(AppContext& app, qb_AudioProxy& proxy, FoundationContext& foundation,
                   std::function<MCAppMaster2*()> master);

  void ShowClipVolumeScroller();
  void AutoHideVolumeScroller();
  void HideVolumeScroller();
  void HideVolumeScrollerOnRelease();
  void CallArchiveContextMenu();
  // Plays the sample the engine names; a drag window that is open closes.
  void PreListenArchiveSample(const std::function<void()>& closeDragWindow);
  void OrganizeQuicktip();
  // The menu number the archive opens for a sample name: 1 for none or a
  // sample of the sound library, 2 for a sample with its own wave file.
  int32_t archiveMenuNumber(const std::string& sampleName);

 private:
  // Hides the popup and forgets that it is shown: however it closes, the
  // auto-hide stops with it.
  void hidePopup();
  std::string archiveSampleName();

  AppContext& app_;
  qb_AudioProxy& proxy_;
  FoundationContext& foundation_;
  std::function<MCAppMaster2*()> master_;
};
