// The outgoing road: commands, universal events, matrix events, mouse and
// drop events to the communication object, synchronous and in order.
#include "foundation/Guarded.h"
#include "skin/engine/CommandList.h"
#include "skin/engine/MCAppMaster2.h"

void MCAppMaster2::SendBefehl(const std::string& befehl, const std::string& befehlvalue, const std::string& Elementname,
                              int32_t elementindex, const std::string& scrollerValue) {
  if (!ComObjectSet || !ComObject) return;
  // An empty scroller text goes out as no value at all, so an empty string never reaches MCBefehl
  // as a scroll value.
  const std::optional<std::string> scroll =
      scrollerValue.empty() ? std::nullopt : std::optional<std::string>(scrollerValue);
  for (const auto& pair : skin::engine::splitCommandList(befehl, befehlvalue)) {
    // Each pair gets its own guarded call instead of one around the whole loop. All pairs of a
    // list share the same element name, index and scroll value.
    guarded([&] { ComObject->MCBefehl(pair.command, pair.value, Elementname, elementindex, scroll); });
  }
}

// The answer is the empty variant on every path. The values pass through givenValues before they
// leave.
skin::Variant MCAppMaster2::Universalereignis(const std::string& EventName, const skin::VariantList& values) {
  if (!ComObjectSet || !ComObject) return skin::Variant::empty();
  guarded([&] { ComObject->Universalereignis(EventName, skin::givenValues(values)); });
  return skin::Variant::empty();
}

// Widens the single value to 32 bits and wraps it in a one-entry list, so the object check and the
// guard of the list overload apply here too.
void MCAppMaster2::Universalereignis(const std::string& EventName, int16_t value0) {
  Universalereignis(EventName, skin::VariantList{skin::Variant(static_cast<int32_t>(value0))});
}

// Sends no shortcut value, which sets it apart from SendMatrixBefehlEvent. The answer is 0 whether
// or not an object was there to receive the event.
int32_t MCAppMaster2::SendMatrixBefehl(const std::string& Elementname, int32_t elementindex, int32_t x, int32_t y,
                                       int32_t status) {
  if (ComObjectSet && ComObject) ComObject->MatrixEvent(Elementname, elementindex, x, y, status, std::nullopt);
  return 0;
}

// Takes the same road as SendMatrixBefehl, but the shortcut is always present, even when it is 0.
int32_t MCAppMaster2::SendMatrixBefehlEvent(const std::string& Elementname, int32_t elementindex, int32_t x, int32_t y,
                                            int32_t status, int32_t ShortcutEvent) {
  if (ComObjectSet && ComObject) ComObject->MatrixEvent(Elementname, elementindex, x, y, status, ShortcutEvent);
  return 0;
}

// Button, shift state and position are handed on unchanged; no conversion of coordinates happens
// on this road.
void MCAppMaster2::SendMausDown(int16_t Button, int16_t Shift, float x, float y, const std::string& scenename,
                                int32_t sceneIndex) {
  if (ComObjectSet && ComObject) ComObject->mausDown(Button, Shift, x, y, scenename, sceneIndex);
}

void MCAppMaster2::SendMausUp(int16_t Button, int16_t Shift, float x, float y, const std::string& scenename,
                              int32_t sceneIndex) {
  if (ComObjectSet && ComObject) ComObject->MausUp(Button, Shift, x, y, scenename, sceneIndex);
}

void MCAppMaster2::SendMausMove(int16_t Button, int16_t Shift, float x, float y, const std::string& scenename,
                                int32_t sceneIndex) {
  if (ComObjectSet && ComObject) ComObject->MausMove(Button, Shift, x, y, scenename, sceneIndex);
}

// With no communication object set, data and Effect keep what the caller put in, so the caller
// must fill Effect beforehand. The returned 0 tells nothing about the drop.
int32_t MCAppMaster2::OLEDragDrop(std::shared_ptr<skin::DropData>& data, int32_t& Effect, int16_t Button, int16_t Shift,
                                  float x, float y, const std::string& mvarSceneName, int32_t mvarSceneIndex) {
  if (ComObjectSet && ComObject)
    ComObject->OLEDragDropEvent(data, Effect, Button, Shift, x, y, mvarSceneName, mvarSceneIndex);
  return 0;
}

// Differs from OLEDragDrop by the drag state it carries. Effect is again left as it came when
// nobody is connected.
int32_t MCAppMaster2::OLEDragOver(std::shared_ptr<skin::DropData>& data, int32_t& Effect, int16_t Button, int16_t Shift,
                                  float x, float y, int16_t dragstate, const std::string& mvarSceneName,
                                  int32_t mvarSceneIndex) {
  if (ComObjectSet && ComObject)
    ComObject->OLEDragOverEvent(data, Effect, Button, Shift, x, y, dragstate, mvarSceneName, mvarSceneIndex);
  return 0;
}
