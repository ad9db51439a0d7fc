#include "skin/elements/StatePictureElement.h"

StatePictureElement::~StatePictureElement() = default;

bool StatePictureElement::BStatus(int32_t value) {
  state_ = value;
  keepStateWord(value, false);
  return true;
}

void StatePictureElement::LoadGraphics(MCSourceMaster* sourcemaster) {
  for (MCBitmap* b :
       {invisible_.get(), passive_.get(), patternP_.get(), patternA_.get(), patternPR_.get(), patternAR_.get()})
    if (b) b->LoadGraphics(sourcemaster, false);
}

void StatePictureElement::SetElementState(int32_t elementState, bool Paintforceflag, bool) {
  applyState(elementState, Paintforceflag, false);
}

void StatePictureElement::SetElementStateLoud(int32_t elementState, bool Paintforceflag) {
  applyState(elementState, Paintforceflag, true);
}

void StatePictureElement::SetElementVisible(bool visiblestate) {
  if (visiblestate && state_ == ElementState::Invisible) {
    BStatus(ElementState::Passive);
    Paint();
  } else if (!visiblestate && state_ != ElementState::Invisible) {
    BStatus(ElementState::Invisible);
    Paint();
  }
}

void StatePictureElement::makePictures(const ElementCreateArgs& args, const MCTransferbutton& record,
                                       bool withPassive) {
  auto make = [&](const std::string& name, bool forceText = false) {
    return skin::cf::CreateElementBitmap(args, name, forceText);
  };
  invisible_ = make(record.Invisible);
  if (withPassive) passive_ = make(record.Passive, true);
  patternP_ = make(record.ResizePattern_P);
  patternA_ = make(record.ResizePattern_A);
  patternPR_ = make(record.ResizePattern_PR);
  patternAR_ = make(record.ResizePattern_AR);
}

void StatePictureElement::releaseAll() {
  interface_ = nullptr;
  persistence_ = nullptr;
  tool_ = nullptr;
  canvas_ = nullptr;
  unloadPictures({&invisible_, &patternP_, &patternA_, &patternPR_, &patternAR_, &passive_});
  tables_.clear();
}

void StatePictureElement::paintInvisible() {
  if (state_ == ElementState::Invisible && invisible_ && canvas_) invisible_->Paint(canvas_, this, 0, 0, false, true);
}
