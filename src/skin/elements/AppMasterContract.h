#pragma once
// What the element kit needs of the layers above it. Elements and the facade
// never see the skin engine's application master or the communication object
// themselves: the application master implements AppMasterContract and the
// communication object ComObjectContract (dependencies point down).
#include <cstdint>
#include <optional>
#include <string>

#include "skin/elements/ElementContract.h"
#include "skin/elements/Variant.h"

// The members of the skin engine's application master (MCAppMaster2) that the
// element facade and the element classes call. Every member answers its
// default (0, "", nullptr, Empty) when it cannot do its work.
class AppMasterContract {
 public:
  virtual ~AppMasterContract() = default;

  // Outgoing: once the communication object is set, hands the command to it
  // (splitting "%&%" lists); the scroller value only when it is not empty.
  virtual void SendBefehl(const std::string& befehl, const std::string& befehlvalue, const std::string& Elementname,
                          int32_t elementindex, const std::string& scrollerValue) = 0;
  virtual int32_t SendMatrixBefehl(const std::string& Elementname, int32_t elementindex, int32_t x, int32_t y,
                                   int32_t status) = 0;
  virtual int32_t SendMatrixBefehlEvent(const std::string& Elementname, int32_t elementindex, int32_t x, int32_t y,
                                        int32_t status, int32_t ShortcutEvent) = 0;
  // Universal event with exactly the values given (the list holds no value
  // left out); nothing before the communication object is set.
  virtual skin::Variant Universalereignis(const std::string& EventName, const skin::VariantList& values) = 0;
  // Universal command ("UB_..."), Value0 ... Value9.
  virtual skin::Variant UniversalBefehl(const std::string& command, const skin::VariantList& values) = 0;

  // Elements by name and index.
  virtual int32_t GetElementIndex(const std::string& Elementname) = 0;
  virtual ElementControl* GetElement(const std::string& Elementname) = 0;

  // Mouse and keys from an element's own window.
  virtual int32_t ElementMausDown(int32_t Button, int32_t Shift, int32_t x, int32_t y, const std::string& scenename,
                                  int32_t sceneIndex, int32_t elementindex) = 0;
  virtual int32_t ElementMausMove(int32_t Button, int32_t Shift, int32_t x, int32_t y, const std::string& scenename,
                                  int32_t sceneIndex, int32_t elementindex) = 0;
  virtual int32_t ElementMausUp(int32_t Button, int32_t Shift, int32_t x, int32_t y, const std::string& scenename,
                                int32_t sceneIndex, int32_t elementindex) = 0;
  virtual void KeyDown(int32_t KeyCode, int32_t Shift) = 0;
  virtual void KeyUp(int32_t KeyCode, int32_t Shift) = 0;
  virtual int32_t GetMainLoopMouseX() = 0;
  virtual int32_t GetMainLoopMouseY() = 0;
  virtual void ResetQuickTipStartTime(int32_t elementindex) = 0;

  // Tick lists and shortcuts.
  virtual void AddToPushColl(int32_t elementindex) = 0;
  virtual void SetShortcut(int32_t sceneIndex, int32_t elementindex, const std::string& message, int32_t keycode,
                           int32_t mask) = 0;
  // Has the scene window of that scene make a shape box for the element; the
  // scene window hands it over through the element's SetShapeBox before this
  // returns.
  virtual int32_t Intern_CreateShapeBox(int32_t sceneIndex, ElementControl* element) = 0;

  // Scenes, geometry and texts. Scene index 0 is the background window.
  virtual int32_t GetSceneIndex(const std::string& scenename) = 0;
  virtual int32_t GetSceneLeft(int32_t sceneIndex) = 0;
  virtual int32_t GetSceneTop(int32_t sceneIndex) = 0;
  virtual int32_t GetSceneWindowHwnd(int32_t sceneIndex) = 0;
  virtual int32_t GetCenterX() = 0;
  virtual int32_t GetCenterY() = 0;
  virtual int32_t CalcKoordinate(int32_t coordinate, int32_t resolution) = 0;
  virtual std::string GetKonstante(const std::string& textkey) = 0;
  virtual std::string GetPicturePath() = 0;
  virtual std::string GetGrafikStr() = 0;
};

// The members of the communication object that the facade and element kinds
// call directly: dropped data goes straight to it, with the seven values
// unchanged; an element's own command (the animation host's timer) may too.
class ComObjectContract {
 public:
  virtual ~ComObjectContract() = default;
  virtual skin::Variant Universalereignis(const std::string& EventName, const skin::VariantList& values) = 0;
  // A command of an element. scrollValue is left out (nullopt) when the
  // sender had none; the receiver then takes "".
  virtual void MCBefehl(const std::string& befehl, const std::string& befehlvalue, const std::string& Elementname,
                        int32_t elementindex, const std::optional<std::string>& scrollValue) {
    (void)befehl, (void)befehlvalue, (void)Elementname, (void)elementindex, (void)scrollValue;
  }
};
