#pragma once
// The one sink through which the skin engine hands what happens on the
// surface to the application: element commands and the events of feature
// elements (slider pads, lost focus, combo boxes, step matrices) go to the
// router, which hands them to the feature owning the element; keys, mouse and
// drag reports go to the global handlers; the rollover events of scene
// buttons are the scenes layer's own. The skinned dialog forms' callback timer asks it
// to refresh the engine views of the current scene.
#include <cstdint>
#include <optional>
#include <string>

#include "skin/engine/CommunicationObject.h"
#include "skin/scenes/SceneNeighbours.h"

namespace skin::scenes {

class MCSceneOrganizer;

class MCCommunicationObject : public CommunicationObject {
 public:
  MCCommunicationObject(SceneNeighbours neighbours, MCSceneOrganizer& organizer);

  // The element under the mouse, for the scene-button caption; never cleared.
  int32_t lastMouseOverElement = 0;

  void MCBefehl(const std::string& befehl, const std::string& befehlvalue, const std::string& Elementname,
                int32_t elementindex, const std::optional<std::string>& scrollValue) override;
  void TimerCallbackEvent();
  void KeyDownEvent(int32_t KeyCode, int32_t Shift) override;
  void KeyUpEvent(int32_t KeyCode, int32_t Shift) override;
  void mausDown(int16_t Button, int16_t Shift, float x, float y, const std::string& scenename,
                int32_t sceneIndex) override;
  void MausUp(int16_t Button, int16_t Shift, float x, float y, const std::string& scenename,
              int32_t sceneIndex) override;
  void MausMove(int16_t Button, int16_t Shift, float x, float y, const std::string& scenename,
                int32_t sceneIndex) override;
  void OLEDragDropEvent(std::shared_ptr<skin::DropData>& data, int32_t& Effect, int16_t Button, int16_t Shift, float x,
                        float y, const std::string& scenename, int32_t sceneIndex) override;
  void OLEDragOverEvent(std::shared_ptr<skin::DropData>& data, int32_t& Effect, int16_t Button, int16_t Shift, float x,
                        float y, int16_t state, const std::string& scenename, int32_t sceneIndex) override;
  // Always answers an empty value.
  skin::Variant Universalereignis(const std::string& EventName, const skin::VariantList& values) override;
  void MatrixEvent(const std::string& Elementname, int32_t elementindex, int32_t matrixElementX, int32_t matrixElementY,
                   int32_t elementStatus, std::optional<int32_t> shortcuts) override;

 private:
  void mouseOver(int32_t element);
  void mouseOut(int32_t element);
  void trace(const std::string& text);

  SceneNeighbours n_;
  MCSceneOrganizer& organizer_;
};

}  // namespace skin::scenes
