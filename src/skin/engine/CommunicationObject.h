#pragma once
// The communication object as the skin engine sees it: everything the engine
// tells the rest of the application leaves through these members, with the
// arguments in this order. The scenes' communication object implements it;
// every member defaults to "not answered" (nothing happens).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "skin/elements/AppMasterContract.h"
#include "skin/elements/Variant.h"

class CommunicationObject : public ComObjectContract {
 public:
  ~CommunicationObject() override = default;

  // Exactly the values given (none left out in the list).
  skin::Variant Universalereignis(const std::string& EventName, const skin::VariantList& values) override {
    (void)EventName, (void)values;
    return skin::Variant::empty();
  }
  // shortcuts left out (nullopt) counts as 0 at the receiver.
  virtual void MatrixEvent(const std::string& Elementname, int32_t elementindex, int32_t matrixElementX,
                           int32_t matrixElementY, int32_t elementStatus, std::optional<int32_t> shortcuts) {
    (void)Elementname, (void)elementindex, (void)matrixElementX, (void)matrixElementY, (void)elementStatus,
        (void)shortcuts;
  }
  virtual void KeyDownEvent(int32_t KeyCode, int32_t Shift) { (void)KeyCode, (void)Shift; }
  virtual void KeyUpEvent(int32_t KeyCode, int32_t Shift) { (void)KeyCode, (void)Shift; }
  virtual void mausDown(int16_t Button, int16_t Shift, float x, float y, const std::string& scenename,
                        int32_t sceneIndex) {
    (void)Button, (void)Shift, (void)x, (void)y, (void)scenename, (void)sceneIndex;
  }
  virtual void MausUp(int16_t Button, int16_t Shift, float x, float y, const std::string& scenename,
                      int32_t sceneIndex) {
    (void)Button, (void)Shift, (void)x, (void)y, (void)scenename, (void)sceneIndex;
  }
  virtual void MausMove(int16_t Button, int16_t Shift, float x, float y, const std::string& scenename,
                        int32_t sceneIndex) {
    (void)Button, (void)Shift, (void)x, (void)y, (void)scenename, (void)sceneIndex;
  }
  // Effect goes by reference: a drop effect the receiver sets reaches the
  // window's drag event; the receiver may replace the data object.
  virtual void OLEDragDropEvent(std::shared_ptr<skin::DropData>& data, int32_t& Effect, int16_t Button, int16_t Shift,
                                float x, float y, const std::string& scenename, int32_t sceneIndex) {
    (void)data, (void)Effect, (void)Button, (void)Shift, (void)x, (void)y, (void)scenename, (void)sceneIndex;
  }
  virtual void OLEDragOverEvent(std::shared_ptr<skin::DropData>& data, int32_t& Effect, int16_t Button, int16_t Shift,
                                float x, float y, int16_t state, const std::string& scenename, int32_t sceneIndex) {
    (void)data, (void)Effect, (void)Button, (void)Shift, (void)x, (void)y, (void)state, (void)scenename,
        (void)sceneIndex;
  }
};
