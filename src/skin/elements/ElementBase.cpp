/*
 * Gives element kinds their shared creation, record, state and picture handling. A kind's creation
 * has to run takeCreateArgs first, because the later helpers work through the pointers it stores
 * and quietly skip the settings or the facade when these are null. State changes go through the
 * kind's own BStatus and are followed by Paint. The stored pointers are borrowed: nothing here
 * deletes them.
 */
#include "skin/elements/ElementBase.h"

#include "foundation/CF.h"
#include "foundation/MCPersistanceMaster2.h"
#include "skin/database/TransferRecords.h"
#include "skin/elements/MCBitmap.h"
#include "skin/elements/MCInterface.h"

ElementBase::~ElementBase() = default;

std::string ElementBase::GetSpecialValue(const std::string& key) { return tables_.GetSpecialValue(key); }

void ElementBase::AddShortCut(const std::string& name, const std::string& value) { tables_.AddShortCut(name, value); }

void ElementBase::AddSpecial(const std::string& name, const std::string& value) { tables_.AddSpecial(name, value); }

skin::Variant ElementBase::UniversalObjectBefehl(const std::string& FunctionName, const skin::VariantList& values) {
  return skin::forwardDrop(interface_, dragDrop_, FunctionName, values);
}

void ElementBase::ActivateDragDrop(bool dragdrop) { dragDrop_ = dragdrop; }

skin::Variant ElementBase::GetValue(const std::string&) { return skin::Variant::empty(); }

void ElementBase::SetValue(const std::string&, const skin::Variant&) {}

void ElementBase::SetBPMZahl(double) {}

const MCTransferbutton* ElementBase::takeCreateArgs(const ElementCreateArgs& args) {
  interface_ = args.interfaceobject;
  tool_ = args.toolobject;
  persistence_ = args.PersistanceMaster;
  appMaster_ = args.appmasterobject;
  elementIndex_ = args.elementindex;
  if (args.TB) CF::CopyElementAttributes(*this, *args.TB);
  return args.TB;
}

// Record entries count from 1. Without a facade the shortcuts still reach the element's own table,
// but none is registered with the scene.
void ElementBase::copyRecordTables(const MCTransferbutton& record, int32_t elementIndex, bool registerKeys,
                                   const std::function<void(const std::string&, const std::string&)>& interpret) {
  std::string name, value;
  const int32_t sceneIndex = registerKeys && interface_ ? interface_->GetSceneIndex(scene) : 0;
  for (int32_t i = 1; i <= record.GetShortcutNumber(); ++i) {
    record.GetShortcut(i, name, value);
    AddShortCut(name, value);
    if (registerKeys && interface_) interface_->SetShorcut(sceneIndex, elementIndex, name, value);
  }
  for (int32_t i = 1; i <= record.GetSpecialNumber(); ++i) {
    record.GetSpecial(i, name, value);
    AddSpecial(name, value);
    if (interpret) interpret(name, value);
  }
}

// Defined here because the header only forward-declares MCBitmap, and unique_ptr needs the
// complete type to delete it.
HostedPictures::HostedPictures() = default;
HostedPictures::~HostedPictures() = default;

void HostedPictures::create(const ElementCreateArgs& args, const MCTransferbutton& record, bool withPassive) {
  auto make = [&](const std::string& name, bool forceText = false) {
    return skin::cf::CreateElementBitmap(args, name, forceText);
  };
  invisible = make(record.Invisible);
  if (withPassive) passive = make(record.Passive, true);
  patternP = make(record.ResizePattern_P);
  patternA = make(record.ResizePattern_A);
  patternPR = make(record.ResizePattern_PR);
  patternAR = make(record.ResizePattern_AR);
}

void HostedPictures::load(MCSourceMaster* sourcemaster) {
  for (MCBitmap* b : {invisible.get(), passive.get(), patternP.get(), patternA.get(), patternPR.get(), patternAR.get()})
    if (b) b->LoadGraphics(sourcemaster, false);
}

// Releases the bitmaps as well as their graphics, so a later load does nothing until create has
// run again.
void HostedPictures::unload() {
  for (auto* slot : {&invisible, &patternP, &patternA, &patternPR, &patternAR, &passive}) {
    if (*slot) (*slot)->UnloadAll();
    slot->reset();
  }
}

void ElementBase::applyVisible(bool visible) {
  const bool invisible = BStatus() == ElementState::Invisible;
  // Any state but Invisible counts as shown, so showing an active element leaves it active. Hiding
  // it and showing it again brings it back as Passive.
  if (visible == !invisible) return;
  BStatus(visible ? ElementState::Passive : ElementState::Invisible);
  Paint();
}

void ElementBase::unloadPictures(std::initializer_list<std::unique_ptr<MCBitmap>*> pictures) {
  for (auto* slot : pictures) {
    if (*slot) (*slot)->UnloadAll();
    slot->reset();
  }
}

// Needs BName and BPersistenz filled in beforehand. An empty kept value counts as none, so the
// record's state applies.
int32_t ElementBase::startState(const MCTransferbutton& record) const {
  std::string kept;
  if (!BPersistenz.empty() && persistence_)
    kept = persistence_->GetPersistantValue(BName, persistence_->CPersistenz(record.Persistent));
  return CF::GetPhaseIndex(kept.empty() ? record.state : kept);
}

void ElementBase::keepStateWord(int32_t state, bool keepsActive) const {
  if (BPersistenz.empty() || !persistence_) return;
  // Rollover states have no word, nor has Active unless keepsActive is set. Nothing is written for
  // them, and the word stored earlier stays in force.
  const char* word = state == ElementState::Passive                 ? "passive"
                     : state == ElementState::Invisible             ? "invisible"
                     : keepsActive && state == ElementState::Active ? "active"
                                                                    : nullptr;
  if (word) persistence_->SetPersistantValue(persistence_->CPersistenz(BPersistenz), BName, word);
}

void ElementBase::applyState(int32_t state, bool force, bool loud) {
  // An unforced repeat of the current state ends here, so it neither repaints nor sends the
  // command, even when loud.
  if (!force && BStatus() == state) return;
  BStatus(state);
  Paint();
  if (loud && interface_) interface_->BefehlDown(BFunctionName, BFunctionValue, BName, elementIndex_, "");
}
