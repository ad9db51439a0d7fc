/*
 * Builds the passive picture and an optional context menu for a rectangle that reacts to presses.
 * Creation makes the menu from the specials, a press inside sends the command and then shows it,
 * and unloading releases it before the place itself.
 */
#include "skin/elements/MCTrackwindow.h"

#include "platform/text/Text.h"
#include "skin/elements/MCBitmap.h"
#include "skin/elements/MCInterface.h"

MCTrackwindow::MCTrackwindow() = default;

MCTrackwindow::~MCTrackwindow() = default;

void MCTrackwindow::CreateElement(const ElementCreateArgs& args) {
  const MCTransferbutton* record = takeCreateArgs(args);
  if (!record) return;
  const MCTransferbutton& tb = *record;
  makePictures(args, tb);
  copyRecordTables(tb, elementIndex_, false, [&](const std::string& key, const std::string& value) {
    if (!plat::text::equalsNoCase(key, "CONTEXTMENU")) return;
    // Set before the menu is made, so it can be true while menu_ is null; the press handler
    // therefore tests both.
    hasMenu_ = true;
    // A repeated special replaces the earlier menu.
    menu_.reset();
    if (!interface_ || !interface_->MakeContextMenu) return;
    // A menu whose record is missing is still made, with no entries.
    const MCTransferbutton* record = args.buttoncoll ? args.buttoncoll->find(value) : nullptr;
    menu_ = interface_->MakeContextMenu(record ? *record : MCTransferbutton{}, this);
  });
}

bool MCTrackwindow::MausDownCheck(int32_t mausx, int32_t mausy, int32_t, int32_t, bool) {
  const bool hit = HitTest(mausx, mausy);
  if (!hit) return false;
  PushMe(true);
  if (hasMenu_ && menu_) menu_->ShowContext(-1, -1);
  return true;
}

const plat::Surface* MCTrackwindow::GetMemDC(const std::string& bitmap) const {
  if (!plat::text::equalsNoCase(bitmap, "passive") || !passive_) return nullptr;
  return passive_->memdc;
}

void MCTrackwindow::LoadGraphics(MCSourceMaster* sourcemaster) { loadPictures(sourcemaster); }

void MCTrackwindow::UnloadAll() {
  // The menu has to unload while it still exists, so this precedes the reset.
  if (menu_) menu_->UnloadAll();
  menu_.reset();
  unloadPlace();
}
