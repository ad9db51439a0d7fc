// The command router: the owner of an element is named by the first three
// letters of its name; "UB_" commands go to the skin engine's universal
// commands, every other known prefix to its controller's TakeCommand.
#include "app/UniMatrix.h"
#include "features/arranger/qb_Arranger.h"
#include "platform/text/Text.h"
#include "skin/engine/Guarded.h"
#include "skin/engine/SkinEngineFacade.h"

using skin::engine::guarded;

namespace {

// Element-name prefixes in the order they are tested; the universal-command
// interpreter stands as the main module itself.
constexpr std::pair<std::string_view, ControllerId> kPrefixes[] = {
    {"UB_", ControllerId::UniMatrix},
    {"AN_", ControllerId::qb_3DStudio},
    {"MA_", ControllerId::qb_Arranger},
    {"BG_", ControllerId::qb_BassGenerator},
    {"NG_", ControllerId::qb_NoiseGenerator},
    {"SC_", ControllerId::qb_ShortCuts},
    {"OB_", ControllerId::qb_Options},
    {"DB_", ControllerId::qb_Message},
    {"DM_", ControllerId::qb_DrumMatrix},
    {"DP_", ControllerId::qb_DrumPads},
    {"HG_", ControllerId::qb_HyperGenerator},
    {"IM_", ControllerId::qb_Impressum},
    {"MX_", ControllerId::qb_Mixer},
    {"RS_", ControllerId::qb_RecordingStudio},
    {"FX_", ControllerId::qb_SampleEditor},
    {"SP_", ControllerId::qb_SamplePool},
    {"VE_", ControllerId::qb_VideoExport},
    {"VA_", ControllerId::qb_VideoExport},
    {"VG_", ControllerId::qB_VoiceGenerator},
};

}  // namespace

int32_t UniMatrix::DispatchCommand(const std::string& befehl, const std::string& befehlValue,
                                   const std::string& elementName, int32_t elementIndex,
                                   const std::string& scrollValue) {
  AppState& s = state();
  const std::string prefix = elementName.substr(0, 3);
  // Moving the mouse out of the locked range closes the about page.
  if (plat::text::equalsNoCase(befehl, "UB_MausPosLockOff") && s.AboutPageShown)
    guarded([&] { organizer().SzenenUmschalten(s.SceneImpressum); });

  for (const auto& [known, owner] : kPrefixes) {
    if (!plat::text::equalsNoCase(prefix, known)) continue;
    if (owner == ControllerId::UniMatrix) {
      guarded([&] {
        universal(befehl, {skin::Variant(befehlValue), skin::Variant(elementName), skin::Variant(elementIndex),
                           skin::Variant(scrollValue)});
      });
      return 1;
    }
    if (owner == ControllerId::qb_Arranger) {
      // Any arranger command but the popup's own closes the clip-volume popup first.
      auto* arranger = controllerAs<qb_Arranger>(ControllerId::qb_Arranger);
      if (arranger != nullptr && elementIndex != arranger->SAMPLEVOLUME_SCROLL_I && s.VolumePopupShown)
        guarded([&] { skinEngine().PopupScroller_HidePopUpScroller(arranger->SAMPLEVOLUME_SCROLL_I); });
    }
    if (FeatureController* receiver = controller(owner))
      guarded([&] { receiver->TakeCommand(befehl, befehlValue, elementName, elementIndex, scrollValue); });
    return 1;
  }
  return 0;
}
