#include "skin/elements/MCTrackwindow.h"

#include "foundation/CF.h"
#include "platform/text/Text.h"
#include "skin/elements/MCBitmap.h"
#include "skin/elements/MCInterface.h"

MCTrackwindow::MCTrackwindow() { MAUSDOWNEVENT = true; }

MCTrackwindow::~MCTrackwindow() = default;

void MCTrackwindow::CreateElement(const ElementCreateArgs& args) {
  const MCTransferbutton* record = takeCreateArgs(args);
  if (!record) return;
  const MCTransferbutton& tb = *record;
  auto make = [&](const std::string& name) { return skin::cf::CreateElementBitmap(args, name); };
  active_ = make(tb.Active);
  invisible_ = make(tb.Invisible);
  activeRollover_ = make(tb.ActiveRollover);
  passive_ = make(tb.Passive);
  passiveRollover_ = make(tb.PassiveRollover);
  patterns_.make(args, tb);
  state_ = CF::GetPhaseIndex(tb.state);
  copyRecordTables(tb, elementIndex_, false, [&](const std::string& key, const std::string& value) {
    if (!plat::text::equalsNoCase(key, "CONTEXTMENU")) return;
    hasMenu_ = true;
    menu_.reset();
    if (!interface_ || !interface_->MakeContextMenu) return;
    // A menu whose record is missing is still made, with no entries.
    const MCTransferbutton* record = args.buttoncoll ? args.buttoncoll->find(value) : nullptr;
    menu_ = interface_->MakeContextMenu(record ? *record : MCTransferbutton{}, this);
  });
}

bool MCTrackwindow::HitTest(int32_t x, int32_t y) const {
  return BLeft < x && int64_t(x) < int64_t(BLeft) + BWidth && BTop < y && int64_t(y) < int64_t(BTop) + BHeight;
}

bool MCTrackwindow::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t, int32_t) { return HitTest(mausx, mausy); }

bool MCTrackwindow::MausDownCheck(int32_t mausx, int32_t mausy, int32_t, int32_t, bool) {
  const bool hit = HitTest(mausx, mausy);
  if (!hit) return false;
  PushMe(true);
  if (hasMenu_ && menu_) menu_->ShowContext(-1, -1);
  return true;
}

void MCTrackwindow::PushMe(bool DoCalls) {
  if (DoCalls && interface_) interface_->BefehlDown(BFunctionName, BFunctionValue, BName, elementIndex_, "");
}

bool MCTrackwindow::MausUpCheck(int32_t mausx, int32_t mausy, bool) { return HitTest(mausx, mausy); }

const plat::Surface* MCTrackwindow::GetMemDC(const std::string& bitmap) const {
  if (!plat::text::equalsNoCase(bitmap, "passive") || !passive_) return nullptr;
  return passive_->memdc;
}

MCBitmap* MCTrackwindow::picture(const std::string& field) const {
  using plat::text::equalsNoCase;
  if (equalsNoCase(field, "Active")) return active_.get();
  if (equalsNoCase(field, "Invisible")) return invisible_.get();
  if (equalsNoCase(field, "ActiveRollover")) return activeRollover_.get();
  if (equalsNoCase(field, "Passive")) return passive_.get();
  if (equalsNoCase(field, "PassiveRollover")) return passiveRollover_.get();
  return nullptr;
}

void MCTrackwindow::LoadGraphics(MCSourceMaster* sourcemaster) {
  // Only the passive picture and the resize patterns are ever drawn from.
  if (passive_) passive_->LoadGraphics(sourcemaster, false);
  patterns_.load(sourcemaster);
}

void MCTrackwindow::UnloadAll() {
  if (menu_) menu_->UnloadAll();
  menu_.reset();
  interface_ = nullptr;
  persistence_ = nullptr;
  tool_ = nullptr;
  canvas_ = nullptr;
  unloadPictures({&active_, &invisible_, &activeRollover_, &passive_, &passiveRollover_});
  patterns_.unload();
  tables_.clear();
}

void MCTrackwindow::SetLeinwand(ElementCanvas* F) { canvas_ = F; }
