/*
 * Funnels both state setters into one applyState call that differs in its last flag alone, while
 * BStatus stores the state directly, and hands the picture work on to pictures_.
 */
#include "skin/elements/StatePictureElement.h"

StatePictureElement::~StatePictureElement() = default;

bool StatePictureElement::BStatus(int32_t value) {
  state_ = value;
  keepStateWord(value, false);
  return true;
}

void StatePictureElement::LoadGraphics(MCSourceMaster* sourcemaster) { pictures_.load(sourcemaster); }

// The third flag, fromfade, is left unnamed because it makes no difference here.
void StatePictureElement::SetElementState(int32_t elementState, bool Paintforceflag, bool) {
  applyState(elementState, Paintforceflag, false);
}

void StatePictureElement::SetElementStateLoud(int32_t elementState, bool Paintforceflag) {
  applyState(elementState, Paintforceflag, true);
}

void StatePictureElement::SetElementVisible(bool visiblestate) { applyVisible(visiblestate); }

void StatePictureElement::makePictures(const ElementCreateArgs& args, const MCTransferbutton& record,
                                       bool withPassive) {
  pictures_.create(args, record, withPassive);
}

// With canvas_ cleared, paintInvisible draws nothing until SetLeinwand hands over a canvas again.
void StatePictureElement::releaseAll() {
  interface_ = nullptr;
  persistence_ = nullptr;
  tool_ = nullptr;
  canvas_ = nullptr;
  pictures_.unload();
  tables_.clear();
}

void StatePictureElement::paintInvisible() {
  if (state_ == ElementState::Invisible && pictures_.invisible && canvas_)
    pictures_.invisible->Paint(canvas_, this, 0, 0, false, true);
}
