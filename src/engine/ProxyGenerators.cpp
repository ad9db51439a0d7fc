// Groove, hyper, bass and chord generator members (the sound setters resolve
// their samples with the other resolving members).
#include "engine/ProxyCall.h"
#include "engine/qb_AudioProxy.h"
#include "platform/text/Text.h"

using proxycall::Ansi;
using proxycall::call;
using proxycall::call0;
using proxycall::outText;
namespace ae = plat::audioengine;

// ---------------------------------------------------------------- groove

int32_t qb_AudioProxy::R_GrooveCreateNewClip(int32_t mixPos, int32_t colour) {
  // The lambda returns nothing, so the int32_t that comes back is made by call0 and can't carry a
  // value from the engine. The same holds for each call0 member below; members that read an engine
  // value use call with the result type or fill a caller's variable.
  return call0(audioPI, [&] { ae::GrooveCreateNewClip(mixPos, colour); });
}
// Nothing is flipped here: use goes to the engine as given, so the caller decides the new state
// and passes it. R_GrooveGetPadFX reads the state back. padNo is 16 bits wide here but 32 in the
// getter.
int32_t qb_AudioProxy::R_GroovePadFxToggle(int16_t padNo, int32_t use) {
  return call0(audioPI, [&] { ae::GroovePadFx(padNo, use); });
}
int32_t qb_AudioProxy::R_GrooveSetPadPitch(int32_t padNo, double percent) {
  return call0(audioPI, [&] { ae::GrooveSetPadPitch(padNo, percent); });
}
int32_t qb_AudioProxy::R_GrooveSetPadVolume(int32_t padNo, double& percent) {
  // The test is written as a negation so that NaN is caught too, since every comparison with NaN
  // is false. So 1.5 and NaN both become 0.99, while 0.5 stays as it is. There is no lower bound:
  // a negative value passes through. The clamp comes before the ready guard, so the caller's
  // variable changes even while the engine isn't ready.
  if (!(percent <= 0.99)) percent = 0.99;  // the caller sees the clamped value too
  return call0(audioPI, [&] { ae::GrooveSetPadVolume(padNo, percent); });
}
int32_t qb_AudioProxy::R_GrooveSetPadPanorama(int32_t padNo, double percent) {
  return call0(audioPI, [&] { ae::GrooveSetPadPanorama(padNo, percent); });
}
// As with the effect switch, use is the wanted state and not a request to flip;
// R_GrooveGetPadReverse reads it back.
int32_t qb_AudioProxy::R_GroovePadReverseToggle(int32_t padNo, int32_t use) {
  return call0(audioPI, [&] { ae::GroovePadReverse(padNo, use); });
}
int32_t qb_AudioProxy::R_GroovePadInMatrixToggle(int32_t padNo, int32_t pos, int32_t setK) {
  return call0(true, [&] { ae::GroovePadInMatrixToggle(padNo, pos, setK); });
}
int32_t qb_AudioProxy::R_GetMatrixClipName(int32_t matrix, double pos, std::string& name) {
  // The engine writes plain characters through a raw pointer, so outText supplies the buffer and
  // stands between it and the caller's std::string. Don't pass the string's own storage instead.
  return outText(audioPI, name, [&](char* buffer) { ae::GetMatrixClipName(matrix, pos, buffer); });
}
int32_t qb_AudioProxy::R_GrooveGetPadFX(int32_t padNo) {
  // call<int32_t> hands the engine's own number back, so the lambda must return it; without the
  // return the template would have no value to pass on.
  return call<int32_t>(audioPI, [&] { return ae::GrooveGetPadFX(padNo); });
}
double qb_AudioProxy::R_GrooveGetPadVolume(int32_t padNo) {
  return call<double>(audioPI, [&] { return ae::GrooveGetPadVolume(padNo); });
}
double qb_AudioProxy::R_GrooveGetPadPitch(int32_t padNo) {
  return call<double>(audioPI, [&] { return ae::GrooveGetPadPitch(padNo); });
}
double qb_AudioProxy::R_GrooveGetPadPanorama(int32_t padNo) {
  return call<double>(audioPI, [&] { return ae::GrooveGetPadPanorama(padNo); });
}
int32_t qb_AudioProxy::R_GrooveGetPadReverse(int32_t padNo) {
  return call<int32_t>(audioPI, [&] { return ae::GrooveGetPadReverse(padNo); });
}
int32_t qb_AudioProxy::R_GroovePreview() {
  return call0(audioPI, [] { ae::GroovePreview(); });
}
int32_t qb_AudioProxy::R_GroovePlayPad(int16_t padNo) {
  // The trace comes before the ready guard, so a pad press is reported even when the engine call
  // is then held back.
  trace("GroovePlayPad: " + std::to_string(padNo));
  return call0(audioPI, [&] { ae::GroovePlayPad(padNo); });
}
int32_t qb_AudioProxy::R_GroovePlay(int32_t use) {
  return call0(audioPI, [&] { ae::GroovePlay(use); });
}
int32_t qb_AudioProxy::R_GrooveStop() {
  return call0(audioPI, [] { ae::GrooveStop(); });
}
int32_t qb_AudioProxy::R_GrooveClearMatrix() {
  return call0(audioPI, [] { ae::GrooveClearMatrix(); });
}
int32_t qb_AudioProxy::R_GrooveGetMatrixState(int32_t* matrixFirstElement, int32_t noRows, int32_t noColumns) {
  // matrixFirstElement points at storage the caller owns, and the engine gets it as a bare pointer
  // with the two counts. Nothing here checks that they agree, so the caller must size the array
  // for noRows by noColumns, for example 128 elements for 8 by 16.
  return call0(audioPI, [&] { ae::GrooveGetMatrixState(matrixFirstElement, noRows, noColumns); });
}

// ---------------------------------------------------------------- hyper

int32_t qb_AudioProxy::R_HyperCreateNewClip(int32_t mixPos, const std::string& sample, int32_t colour) {
  // This engine call takes the colour as text, so 255 travels as "255", unlike the groove clip,
  // which passes the number. Both Ansi objects are named locals because the lambda uses their
  // pointers, which must stay valid until call0 returns. The sample is passed as it stands,
  // without the catalogue lookup that R_HyperSetSound makes.
  Ansi s(sample), c(std::to_string(colour));
  return call0(audioPI, [&] { ae::HyperCreateNewClip(mixPos, s.p(), c.p(), 1, -1, 0, 0, 0, 0); });
}
int32_t qb_AudioProxy::R_HyperKeyToggle(int32_t keyNo, int32_t pos, int32_t setK) {
  return call0(audioPI, [&] { ae::HyperKeyToggle(keyNo, pos, setK); });
}
int32_t qb_AudioProxy::R_HyperKeyConnect(int32_t keyNo, int32_t pos, int32_t setK) {
  return call0(audioPI, [&] { ae::HyperKeyConnect(keyNo, pos, setK); });
}
// No wanted state is passed here, unlike R_HyperKeyToggle with its setK. A caller that needs to
// know the outcome has to ask R_HyperGetKeyAccent.
int32_t qb_AudioProxy::R_HyperKeyAccentToggle(int32_t keyNo, int32_t pos) {
  return call0(audioPI, [&] { ae::HyperKeyAccentToggle(keyNo, pos); });
}
int32_t qb_AudioProxy::R_HyperGetKeyAccent(int32_t keyNo, int32_t pos, int32_t& accent) {
  // The engine writes straight into the caller's variable. If the ready guard holds the call back,
  // accent keeps its old value, so callers should set it beforehand.
  return call0(audioPI, [&] { ae::HyperGetKeyAccent(keyNo, pos, &accent); });
}
int32_t qb_AudioProxy::R_HyperGetMatrixState(int32_t* matrixFirstElement, int32_t noRows, int32_t noColumns) {
  // The play position is asked for only while tracing, which spares the extra engine query in
  // normal runs. pos starts at 0.0, so a query that doesn't set it is logged as 0.
  if (app_.TraceSwitch) {
    double pos = 0.0;
    R_GetPlayPos(pos);
    trace("HyperGetMatrixState at Pos: " + plat::text::numberToText(pos));
  }
  return call0(audioPI, [&] { ae::HyperGetMatrixState(matrixFirstElement, noRows, noColumns); });
}
int32_t qb_AudioProxy::R_HyperPreview() {
  return call0(audioPI, [] { ae::HyperPreview(); });
}
int32_t qb_AudioProxy::R_HyperPlayKey(int32_t keyNo) {
  return call0(audioPI, [&] { ae::HyperPlayKey(keyNo); });
}
int32_t qb_AudioProxy::R_HyperPlay(int32_t use) {
  return call0(audioPI, [&] { ae::HyperPlay(use); });
}
int32_t qb_AudioProxy::R_HyperStop() {
  return call0(audioPI, [] { ae::HyperStop(); });
}
int32_t qb_AudioProxy::R_HyperClearMatrix() {
  return call0(audioPI, [] { ae::HyperClearMatrix(); });
}

// ---------------------------------------------------------------- bass

int32_t qb_AudioProxy::R_BassCreateNewClip(int32_t mixPos, const std::string& sample, int32_t colour) {
  // Same form as the hyper clip: the colour becomes decimal text, and the two buffers must outlive
  // the lambda that reads their pointers.
  Ansi s(sample), c(std::to_string(colour));
  return call0(audioPI, [&] { ae::BassCreateNewClip(mixPos, s.p(), c.p(), 1, -1, 0, 0, 0, 0); });
}
int32_t qb_AudioProxy::R_BassPreview() {
  return call0(audioPI, [] { ae::BassPreview(); });
}
int32_t qb_AudioProxy::R_BassKeyToggle(int32_t keyNo, int32_t pos, int32_t setK) {
  return call0(audioPI, [&] { ae::BassKeyToggle(keyNo, pos, setK); });
}
int32_t qb_AudioProxy::R_BassKeyConnect(int32_t keyNo, int32_t pos, int32_t setK) {
  return call0(audioPI, [&] { ae::BassKeyConnect(keyNo, pos, setK); });
}
int32_t qb_AudioProxy::R_BassKeyAccentToggle(int32_t keyNo, int32_t pos) {
  return call0(audioPI, [&] { ae::BassKeyAccentToggle(keyNo, pos); });
}
// Sliding up and sliding down are set through separate calls, but R_BassGetKeySlide reads them
// back as one number. A display should refresh from that number after either call.
int32_t qb_AudioProxy::R_BassKeySlideUpToggle(int32_t keyNo, int32_t pos) {
  return call0(audioPI, [&] { ae::BassKeySlideUpToggle(keyNo, pos); });
}
int32_t qb_AudioProxy::R_BassKeySlideDownToggle(int32_t keyNo, int32_t pos) {
  return call0(audioPI, [&] { ae::BassKeySlideDownToggle(keyNo, pos); });
}
int32_t qb_AudioProxy::R_BassGetKeyAccent(int32_t keyNo, int32_t pos, int32_t& accent) {
  return call0(audioPI, [&] { ae::BassGetKeyAccent(keyNo, pos, &accent); });
}
int32_t qb_AudioProxy::R_BassGetKeySlide(int32_t keyNo, int32_t pos, int32_t& slide) {
  // slide is written through its address and stays untouched when the call is held back, so it
  // needs a starting value from the caller.
  return call0(audioPI, [&] { ae::BassGetKeySlide(keyNo, pos, &slide); });
}
int32_t qb_AudioProxy::R_BassGetMatrixState(int32_t* matrixFirstElement, int32_t noRows, int32_t noColumns) {
  // The same contract as for the groove and hyper matrices: the caller owns the array and must
  // size it for the two counts passed along.
  return call0(audioPI, [&] { ae::BassGetMatrixState(matrixFirstElement, noRows, noColumns); });
}
int32_t qb_AudioProxy::R_BassPlayKey(int32_t keyNo) {
  return call0(audioPI, [&] { ae::BassPlayKey(keyNo); });
}
int32_t qb_AudioProxy::R_BassPlay(int32_t use) {
  return call0(audioPI, [&] { ae::BassPlay(use); });
}
int32_t qb_AudioProxy::R_BassClearMatrix() {
  return call0(audioPI, [] { ae::BassClearMatrix(); });
}

// ---------------------------------------------------------------- chord

int32_t qb_AudioProxy::R_ChordCreateNewClip() {
  // No position, sample or colour is given, unlike the hyper and bass clips, so the result rests
  // on what the engine already holds when this is called.
  return call0(audioPI, [] { ae::ChordCreateNewClip(); });
}
int32_t qb_AudioProxy::R_ChordSetEffect(int32_t effect) {
  return call0(audioPI, [&] { ae::ChordSetEffect(effect); });
}
int32_t qb_AudioProxy::R_ChordPlay(int32_t play) {
  return call0(audioPI, [&] { ae::ChordPlay(play); });
}
int32_t qb_AudioProxy::R_ChordCreateStroke(int32_t key, int32_t pos, int32_t length) {
  return call0(audioPI, [&] { ae::ChordCreateStroke(key, pos, length); });
}
int32_t qb_AudioProxy::R_ChordSave(const std::string& filePath) {
  Ansi p(filePath);
  // The save goes through writing instead of call0, and its lambda returns the engine's result, so
  // the wrapper can see how the save went. p has to live until the call is over.
  return proxycall::writing(audioPI, [&] { return ae::ChordSave(p.p()); });
}
int32_t qb_AudioProxy::R_ChordLoopToggle(int32_t use) {
  return call0(audioPI, [&] { ae::ChordLoop(use); });
}
double qb_AudioProxy::R_GetChordPlayPos() {
  // The position comes back as the return value, whereas R_GetPlayPos fills a variable passed by
  // reference.
  return call<double>(audioPI, [] { return ae::GetChordPlayPos(); });
}
