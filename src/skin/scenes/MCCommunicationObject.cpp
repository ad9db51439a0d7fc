/*
 * Takes the skin engine's callbacks, drops the reports that must not go further and passes the
 * others on inside guarded. Commands and matrix events go straight to the router, while
 * Universalereignis sorts its events by name: some are settled here, rollovers go to the
 * organizer's caption, and listed feature events go to the router. Keys are narrowed to 16 bits on
 * the way. Rollover handling rests on lastMouseOverElement, which mouseOver sets and mouseOut
 * compares. TimerCallbackEvent works the other way round: it reads the organizer's current scene
 * and sends redraw commands to the engine.
 */
#include "skin/scenes/MCCommunicationObject.h"

#include <limits>

#include "control/FeatureEvents.h"
#include "engine/qb_AudioProxy.h"
#include "foundation/Guarded.h"
#include "foundation/UB_ToolBox.h"
#include "platform/text/Text.h"
#include "skin/scenes/MCSceneOrganizer.h"
#include "skin/scenes/DisplayModes.h"

namespace skin::scenes {

using plat::text::equalsNoCase;

namespace {

// A key code or shift state that does not fit 16 bits fails its conversion.
std::optional<int16_t> to16(int32_t v) {
  // The range is tested before the cast: 40000 gives nothing, where a bare cast would wrap it to
  // -25536 and report another key.
  if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()) return std::nullopt;
  return static_cast<int16_t>(v);
}

// The events the feature that owns the element takes.
bool isFeatureEvent(const std::string& name) {
  // An element event missing from kElementEvents is dropped by Universalereignis, so a new one has
  // to be listed there to reach its feature.
  for (std::string_view event : featureevents::kElementEvents)
    if (featureevents::is(name, event)) return true;
  return false;
}

}  // namespace

// The organizer is kept as a reference and has to outlive this object.
MCCommunicationObject::MCCommunicationObject(SceneNeighbours neighbours, MCSceneOrganizer& organizer)
    : n_(neighbours), organizer_(organizer) {}

void MCCommunicationObject::trace(const std::string& text) {
  if (n_.app.TraceFlag()) guarded([&] { n_.toolBox.MakeMSG(text, false, false, true, false); });
}

// ---------------------------------------------------------------- commands

void MCCommunicationObject::MCBefehl(const std::string& befehl, const std::string& befehlvalue,
                                     const std::string& Elementname, int32_t elementindex,
                                     const std::optional<std::string>& scrollValue) {
  // The wave editors' scroll-position reports reach no controller.
  if (equalsNoCase(befehlvalue, "WE_ScrollPosCHANGED")) return;
  // A missing scroll value goes on as "", so the router cannot tell it from an empty one.
  guarded([&] { n_.router.DispatchCommand(befehl, befehlvalue, Elementname, elementindex, scrollValue.value_or("")); });
}

// The scene is looked up afresh on each call, so a switch takes effect with the next tick.
void MCCommunicationObject::TimerCallbackEvent() {
  // The engine redraws the arranger view of a scene that shows one.
  const ArrangerView view = sceneOf(n_.controllers, organizer_.actualScene).arranger;
  if (view != ArrangerView::None)
    guarded([&] {
      // An animator view takes both commands, Update3D first; other arranger views take only the
      // second.
      if (view == ArrangerView::Animator) n_.proxy.R_SendProxyCommand("Update3D", 0);
      n_.proxy.R_SendProxyCommand("UpdateArranger", 0);
    });
  // The pool can lie over a scene of another kind, so its sample window is refreshed whatever the
  // arranger view is.
  if (organizer_.poolInUse) guarded([&] { n_.proxy.R_SendProxyCommand("UpdateSampleWindow", 0); });
}

// ---------------------------------------------------------------- keys, mouse, drops

void MCCommunicationObject::KeyDownEvent(int32_t KeyCode, int32_t Shift) {
  trace("KeyDown");
  const auto key = to16(KeyCode);
  const auto shift = to16(Shift);
  // Both values must fit; if either does not, the whole key press is dropped rather than sent on
  // with one half missing.
  if (key && shift) guarded([&] { n_.router.OrganizeKeyDown(*key, *shift); });
}

void MCCommunicationObject::KeyUpEvent(int32_t KeyCode, int32_t Shift) {
  // Releases stop here while a modal dialog is up. KeyDownEvent makes no such test, so presses
  // still reach the router.
  if (n_.app.DialogModalFlag()) return;
  const auto key = to16(KeyCode);
  const auto shift = to16(Shift);
  if (key && shift) guarded([&] { n_.router.OrganizeKeyUp(*key, *shift); });
}

void MCCommunicationObject::mausDown(int16_t Button, int16_t Shift, float x, float y, const std::string& scenename,
                                     int32_t sceneIndex) {
  guarded([&] { n_.router.OrganizeMausDown(Button, Shift, x, y, scenename, sceneIndex); });
}

void MCCommunicationObject::MausUp(int16_t Button, int16_t Shift, float x, float y, const std::string& scenename,
                                   int32_t sceneIndex) {
  guarded([&] { n_.router.OrganizeMausUp(Button, Shift, x, y, scenename, sceneIndex); });
}

void MCCommunicationObject::MausMove(int16_t Button, int16_t Shift, float x, float y, const std::string& scenename,
                                     int32_t sceneIndex) {
  guarded([&] { n_.router.OrganizeMausMove(Button, Shift, x, y, scenename, sceneIndex); });
}

void MCCommunicationObject::OLEDragDropEvent(std::shared_ptr<skin::DropData>& data, int32_t& Effect, int16_t Button,
                                             int16_t Shift, float x, float y, const std::string& scenename,
                                             int32_t sceneIndex) {
  guarded([&] { n_.router.OrganizeOLEDragDrop(data, Effect, Button, Shift, x, y, scenename, sceneIndex); });
}

void MCCommunicationObject::OLEDragOverEvent(std::shared_ptr<skin::DropData>& data, int32_t& Effect, int16_t Button,
                                             int16_t Shift, float x, float y, int16_t state,
                                             const std::string& scenename, int32_t sceneIndex) {
  // Only a report with both coordinates at zero is dropped: (0, 0) goes no further, (0, 5) does.
  // The drop itself has no such test.
  if (x == 0.0f && y == 0.0f) return;
  guarded([&] { n_.router.OrganizeOLEDragOver(data, Effect, Button, Shift, x, y, state, scenename, sceneIndex); });
}

// ---------------------------------------------------------------- universal events

skin::Variant MCCommunicationObject::Universalereignis(const std::string& EventName, const skin::VariantList& values) {
  const auto is = [&](const char* word) { return equalsNoCase(EventName, word); };
  if (is("LoadBreak")) return skin::Variant::empty();
  if (is("ResizeEvent")) {
    // These events are answered before Value0 is read, since they need not name an element.
    guarded([&] { n_.router.RefreshKeys(); });
    guarded([&] { n_.skin.UniversalBefehl("UB_SetFocus", {}); });
    return skin::Variant::empty();
  }
  // The other events name their element in Value0; one that does not is
  // outside the contract and is ignored.
  const auto element = featureevents::wholeAt(values, 0);
  // An empty value list, or a first value that is not a whole number, ends here.
  if (!element) return skin::Variant::empty();
  // Rollovers are tested first and stay in this layer. A feature event goes out with an empty
  // element name, so the element's index in Value0 is what identifies it; names on neither path
  // are ignored.
  guarded([&] {
    if (is("MouseOverEvent"))
      mouseOver(*element);
    else if (is("MouseOutEvent"))
      mouseOut(*element);
    else if (isFeatureEvent(EventName))
      n_.router.DispatchEvent(EventName, "", *element, values);
  });
  return skin::Variant::empty();
}

void MCCommunicationObject::mouseOver(int32_t element) {
  // Stored for every element, not only scene buttons, because mouseOut compares against it.
  lastMouseOverElement = element;
  // A scene button's caption previews in the hover colour.
  organizer_.ShowCaptionInColour(element, "COLOR1");
}

void MCCommunicationObject::mouseOut(int32_t element) {
  // An out event can arrive after the next element's over event. With over 5, over 7, out 5 the
  // stored element is 7, so the caption of 7 is left alone.
  if (element != lastMouseOverElement) return;
  const ArrangerController& arranger = n_.controllers.view<ArrangerController>();
  if (arranger.isSceneButton(element)) {
    // The hover preview is wiped from the name field and the field redrawn before ShowCaption puts
    // back the caption of lastButton.
    guarded([&] { n_.skin.SetText(arranger.WORKINGAREA_NAME_I, "", "", ""); });
    guarded([&] { n_.skin.RefreshElement(arranger.WORKINGAREA_NAME_I); });
  }
  organizer_.ShowCaption(organizer_.lastButton);
}

// ---------------------------------------------------------------- step matrices

void MCCommunicationObject::MatrixEvent(const std::string& Elementname, int32_t elementindex, int32_t matrixElementX,
                                        int32_t matrixElementY, int32_t elementStatus,
                                        std::optional<int32_t> shortcuts) {
  guarded([&] {
    // The handler reads these by position: x, y, status, shortcuts. A missing shortcuts value
    // arrives as 0.
    n_.router.DispatchEvent(std::string(featureevents::kMatrix), Elementname, elementindex,
                            {matrixElementX, matrixElementY, elementStatus, shortcuts.value_or(0)});
  });
}

}  // namespace skin::scenes
