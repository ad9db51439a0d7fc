#pragma once
// What the scenes layer calls of the application core's main module: the
// command and event router, the global key, mouse and drag handlers, and two refresh
// steps. The application core implements it; until then every member does
// nothing (a command reaches no controller).
#include <cstdint>
#include <memory>
#include <string>

#include "skin/elements/Variant.h"

namespace skin::scenes {

class CommandRouter {
 public:
  virtual ~CommandRouter() = default;

  // Picks the owning controller by the element name's prefix; 1 when a
  // prefix matched, else 0.
  virtual int32_t DispatchCommand(const std::string& command, const std::string& value, const std::string& elementName,
                                  int32_t elementIndex, const std::string& scrollerValue) {
    (void)command, (void)value, (void)elementName, (void)elementIndex, (void)scrollerValue;
    return 0;
  }
  // An element's event to the controller that owns the element name's
  // prefix (an empty name: the element's own name); 1 when a prefix matched.
  virtual int32_t DispatchEvent(const std::string& eventName, const std::string& elementName, int32_t elementIndex,
                                const skin::VariantList& values) {
    (void)eventName, (void)elementName, (void)elementIndex, (void)values;
    return 0;
  }

  virtual void OrganizeKeyDown(int16_t keyCode, int16_t shift) { (void)keyCode, (void)shift; }
  virtual void OrganizeKeyUp(int16_t keyCode, int16_t shift) { (void)keyCode, (void)shift; }
  virtual void OrganizeMausDown(int16_t button, int16_t shift, float x, float y, const std::string& sceneName,
                                int32_t sceneIndex) {
    (void)button, (void)shift, (void)x, (void)y, (void)sceneName, (void)sceneIndex;
  }
  virtual void OrganizeMausUp(int16_t button, int16_t shift, float x, float y, const std::string& sceneName,
                              int32_t sceneIndex) {
    (void)button, (void)shift, (void)x, (void)y, (void)sceneName, (void)sceneIndex;
  }
  virtual void OrganizeMausMove(int16_t button, int16_t shift, float x, float y, const std::string& sceneName,
                                int32_t sceneIndex) {
    (void)button, (void)shift, (void)x, (void)y, (void)sceneName, (void)sceneIndex;
  }
  virtual void OrganizeOLEDragDrop(std::shared_ptr<skin::DropData>& data, int32_t& effect, int16_t button,
                                   int16_t shift, float x, float y, const std::string& sceneName, int32_t sceneIndex) {
    (void)data, (void)effect, (void)button, (void)shift, (void)x, (void)y, (void)sceneName, (void)sceneIndex;
  }
  virtual void OrganizeOLEDragOver(std::shared_ptr<skin::DropData>& data, int32_t& effect, int16_t button,
                                   int16_t shift, float x, float y, int16_t state, const std::string& sceneName,
                                   int32_t sceneIndex) {
    (void)data, (void)effect, (void)button, (void)shift, (void)x, (void)y, (void)state, (void)sceneName,
        (void)sceneIndex;
  }

  // Forgets the key presses made so far.
  virtual void RefreshKeys() {}
  // Reads the current generator's or drum matrix's pattern from the engine
  // into its matrix element.
  virtual void RefreshMatrixDisplays() {}
};

}  // namespace skin::scenes
