#include "skin/scenes/MCCommunicationObject.h"

#include <limits>

#include "engine/qb_AudioProxy.h"
#include "foundation/Guarded.h"
#include "foundation/UB_ToolBox.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/text/Text.h"
#include "skin/scenes/MCSceneOrganizer.h"
#include "skin/scenes/SceneNameMatch.h"

namespace skin::scenes {

using plat::text::equalsNoCase;
namespace names = SceneNames;

namespace {

std::optional<double> numberOf(const skin::Variant& v) {
    if (v.isNumber()) return v.number();
    if (v.isText()) return plat::text::parseNumber(v.text());
    return std::nullopt;
}

std::optional<int32_t> wholeOf(const skin::Variant& v) {
    const auto n = numberOf(v);
    if (!n) return std::nullopt;
    return plat::text::toInt32(*n);
}

// A key code or shift state that does not fit 16 bits fails its conversion.
std::optional<int16_t> to16(int32_t v) {
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()) return std::nullopt;
    return static_cast<int16_t>(v);
}

// A published element index of 0 or -1 names no element.
bool is(int32_t element, int32_t published) { return published > 0 && element == published; }

}  // namespace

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
    guarded([&] { n_.router.DispatchCommand(befehl, befehlvalue, Elementname, elementindex, scrollValue.value_or("")); });
}

void MCCommunicationObject::TimerCallbackEvent() {
    guarded([&] {
        const std::string& scene = organizer_.actualScene;
        if (equalsNoCase(scene, names::ANIMATOR)) {
            n_.proxy.R_SendProxyCommand("Update3D", 0);
            n_.proxy.R_SendProxyCommand("UpdateArranger", 0);
        } else if (isAny(scene, {names::MAIN, names::MIXER, names::HYPERGENERATOR, names::BASSGENERATOR,
                                 names::DRUMMATRIX})) {
            n_.proxy.R_SendProxyCommand("UpdateArranger", 0);
        }
    });
    if (organizer_.poolInUse) guarded([&] { n_.proxy.R_SendProxyCommand("UpdateSampleWindow", 0); });
}

// ---------------------------------------------------------------- keys, mouse, drops

void MCCommunicationObject::KeyDownEvent(int32_t KeyCode, int32_t Shift) {
    trace("KeyDown");
    const auto key = to16(KeyCode);
    const auto shift = to16(Shift);
    if (key && shift) guarded([&] { n_.router.OrganizeKeyDown(*key, *shift); });
}

void MCCommunicationObject::KeyUpEvent(int32_t KeyCode, int32_t Shift) {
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
    if (x == 0.0f && y == 0.0f) return;
    guarded([&] { n_.router.OrganizeOLEDragOver(data, Effect, Button, Shift, x, y, state, scenename, sceneIndex); });
}

// ---------------------------------------------------------------- universal events

skin::Variant MCCommunicationObject::Universalereignis(const std::string& EventName, const skin::VariantList& values) {
    const auto is = [&](const char* word) { return equalsNoCase(EventName, word); };
    if (is("LoadBreak")) return skin::Variant::empty();
    if (is("ResizeEvent")) {
        guarded([&] { n_.router.RefreshKeys(); });
        guarded([&] { n_.skin.UniversalBefehl("UB_SetFocus", {}); });
        return skin::Variant::empty();
    }
    // The other events name their element in Value0; one that does not is
    // outside the contract and is ignored.
    const auto element = wholeOf(valueAt(values, 0));
    if (!element) return skin::Variant::empty();
    guarded([&] {
        if (is("SliderChanged"))
            sliderChanged(*element, values);
        else if (is("LostFocus"))
            lostFocus(*element);
        else if (is("MouseOverEvent"))
            mouseOver(*element);
        else if (is("MouseOutEvent"))
            mouseOut(*element);
        else if (is("ComboBoxEvent"))
            comboBoxEvent(*element, values);
    });
    return skin::Variant::empty();
}

void MCCommunicationObject::sliderChanged(int32_t element, const skin::VariantList& values) {
    const auto x = numberOf(valueAt(values, 1));
    const auto y = numberOf(valueAt(values, 2));
    if (!x || !y) return;
    FeatureRegistry& c = n_.controllers;
    if (is(element, c.view<SampleEditorController>().TIMEANDTUNE_I))
        c.view<SampleEditorController>().OrganizeTT(*x, *y);
    else if (is(element, c.view<NoiseGeneratorController>().INTENSITY_AND_PITCH_I))
        c.view<NoiseGeneratorController>().OrganizeTT(*x, *y);
}

void MCCommunicationObject::lostFocus(int32_t element) {
    FeatureRegistry& c = n_.controllers;
    const SampleEditorController& editor = c.view<SampleEditorController>();
    const VideoExportController& video = c.view<VideoExportController>();
    if (is(element, editor.WS_ORG_TEXT_I) || is(element, editor.WS_NEW_TEXT_I) || is(element, editor.NEW_TUNE_TEXT_I))
        c.view<SampleEditorController>().TakeValues(element);
    else if (is(element, c.view<RecordingStudioController>().RECORDTRACK_I))
        c.view<RecordingStudioController>().TakeValues(element);
    else if (is(element, video.A_WIDTH_I) || is(element, video.A_HEIGHT_I) || is(element, video.A_FRAMERATE_I) ||
             is(element, video.PATH_I))
        c.view<VideoExportController>().TakeValues(element);
}

void MCCommunicationObject::mouseOver(int32_t element) {
    lastMouseOverElement = element;
    // A scene button's caption previews in the hover colour.
    organizer_.ShowCaptionInColour(element, "COLOR1");
}

void MCCommunicationObject::mouseOut(int32_t element) {
    if (element != lastMouseOverElement) return;
    const ArrangerController& arranger = n_.controllers.view<ArrangerController>();
    if (arranger.isSceneButton(element)) {
        guarded([&] { n_.skin.SetText(arranger.WORKINGAREA_NAME_I, "", "", ""); });
        guarded([&] { n_.skin.RefreshElement(arranger.WORKINGAREA_NAME_I); });
    }
    organizer_.ShowCaption(organizer_.lastButton);
}

void MCCommunicationObject::comboBoxEvent(int32_t element, const skin::VariantList& values) {
    // A list closed without a chosen position (a close forced from outside,
    // before a context menu for instance) changes no preset.
    const auto chosen = wholeOf(valueAt(values, 4));
    if (!chosen || *chosen < 0) return;
    const int32_t position = *chosen;
    FeatureRegistry& c = n_.controllers;

    auto effectPreset = [&](EffectPresetController& owner, int32_t combo, int32_t& listIndex) {
        owner.WriteString(combo, listIndex);
        listIndex = position;
        owner.ReadString(combo, listIndex);
    };
    auto equalizerPreset = [&](EffectPresetController& owner) {
        owner.WriteEQString(owner.eqListIndex);
        owner.eqListIndex = position;
        owner.ReadEQString(owner.eqListIndex);
        // The switch sends its own command, so the owner turns the equalizer on.
        if (!owner.equalOn) n_.skin.SetButtonState(owner.EQ_ON_I, "active", true);
    };

    const std::string& scene = organizer_.actualScene;
    if (equalsNoCase(scene, names::MIXER)) {
        MixerController& mixer = c.view<MixerController>();
        if (is(element, mixer.COMBOBOX_CHORUS_I))
            effectPreset(mixer, element, mixer.cListIndex);
        else if (is(element, mixer.COMBOBOX_ECHO_I))
            effectPreset(mixer, element, mixer.eListIndex);
        else if (is(element, mixer.COMBOBOX_REVERB_I))
            effectPreset(mixer, element, mixer.rListIndex);
        else if (is(element, mixer.COMBOBOX_EQ_I))
            equalizerPreset(mixer);
    } else if (equalsNoCase(scene, names::FXBOX)) {
        SampleEditorController& editor = c.view<SampleEditorController>();
        if (is(element, editor.CHORUS_COMBOBOX_I))
            effectPreset(editor, element, editor.cListIndex);
        else if (is(element, editor.ECHO_COMBOBOX_I))
            effectPreset(editor, element, editor.eListIndex);
        else if (is(element, editor.POWERSWEEP_COMBOBOX_I))
            effectPreset(editor, element, editor.pListIndex);
        else if (is(element, editor.REVERB_COMBOBOX_I))
            effectPreset(editor, element, editor.rListIndex);
        else if (is(element, editor.EQ_COMBOBOX_I))
            equalizerPreset(editor);
        else if (is(element, editor.COMBOBOX_PRESET_I)) {
            // A user row (11 to 20) being left is saved first; a factory row never is.
            if (editor.allFXIndex > 10) {
                editor.WriteEQString(editor.eqListIndex);
                editor.WriteAllFXPreset(editor.allFXIndex);
            }
            editor.aListIndex = position;
            editor.allFXIndex = editor.aListIndex + 1;
            editor.ReadAllFXPreset(editor.allFXIndex);
        }
    } else if (equalsNoCase(scene, names::NOISEGENERATOR)) {
        NoiseGeneratorController& noise = c.view<NoiseGeneratorController>();
        if (is(element, noise.LENGTH_COMBO_I)) {
            noise.barListIndex = position;
            noise.CalcScrollValues();
        }
    }
}

// ---------------------------------------------------------------- step matrices

void MCCommunicationObject::MatrixEvent(const std::string& Elementname, int32_t elementindex, int32_t matrixElementX,
                                        int32_t matrixElementY, int32_t elementStatus,
                                        std::optional<int32_t> shortcuts) {
    const std::string prefix = Elementname.substr(0, 3);
    const int32_t kind = shortcuts.value_or(0);
    FeatureRegistry& c = n_.controllers;
    guarded([&] {
        if (equalsNoCase(prefix, "HG_"))
            c.view<HyperGeneratorController>().MatrixEvent(Elementname, elementindex, matrixElementX, matrixElementY, elementStatus, kind);
        else if (equalsNoCase(prefix, "BG_"))
            c.view<BassGeneratorController>().MatrixEvent(Elementname, elementindex, matrixElementX, matrixElementY, elementStatus, kind);
        else if (equalsNoCase(prefix, "DM_"))
            // Straight to the engine library: pad = row - 1, step = column - 1.
            plat::audioengine::GroovePadInMatrixToggle(matrixElementY - 1, matrixElementX - 1, elementStatus);
        else if (equalsNoCase(prefix, "NG_"))
            c.view<NoiseGeneratorController>().MatrixEvent(Elementname, elementindex, matrixElementX, matrixElementY, elementStatus,
                                          kind);
    });
}

}  // namespace skin::scenes
