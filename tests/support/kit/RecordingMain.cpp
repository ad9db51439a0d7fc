/*
 * Stands in for the main module and scene organizer: commands and notices go into lists a test can
 * check, index lookups try the test's own table before the skin, and optional callbacks let the
 * test act during a call.
 */
#include "support/kit/RecordingMain.h"

#include "platform/text/Text.h"
#include "skin/engine/SkinEngineFacade.h"

namespace kit {

int32_t RecordingMain::GetNameIndex(std::string_view name) {
  const auto it = indexes.find(std::string(name));
  if (it != indexes.end()) return it->second;
  const int32_t i = skin != nullptr ? skin->GetElementIndex(std::string(name)) : 0;
  // No skin, or an index from it not above 0, gives -1; a table entry is returned as it is.
  return i > 0 ? i : -1;
}

int32_t RecordingMain::DispatchCommand(const std::string& befehl, const std::string& value, const std::string& name,
                                       int32_t index, const std::string& scroll) {
  // Recorded before onCommand runs, so commands the callback sends are listed after this one.
  commands.push_back(name + " " + befehl);
  return onCommand ? onCommand(befehl, value, name, index, scroll) : 0;
}

int32_t RecordingMain::AskEndProgram() {
  log.push_back("AskEndProgram");
  return 0;
}

void RecordingMain::SetMixerEffectLeds(int32_t index, const std::string& key) {
  mixerLeds.push_back(key + " " + (skin != nullptr ? skin->GetButtonState(index) : std::string()));
}

int32_t RecordingOrganizer::GetSceneIndex(std::string_view name) {
  for (const auto& [scene, i] : sceneIndexes)
    if (plat::text::equalsNoCase(scene, name)) return i;
  return skin != nullptr ? skin->GetSceneIndex(std::string(name)) : 0;
}

void RecordingOrganizer::SzenenUmschalten(const std::string& name) {
  switches.push_back(name);
  note("SzenenUmschalten " + name);
}

void RecordingOrganizer::SceneSwitch(int32_t parent, const std::array<int32_t, 10>& children, bool show) {
  // The log tells only whether a child is non-zero: parent 3, all children 0 and show true give
  // "SceneSwitch 3 none true".
  bool none = true;
  for (int32_t c : children) none = none && c == 0;
  note("SceneSwitch " + std::to_string(parent) + (none ? " none " : " some ") + (show ? "true" : "false"));
  if (onSceneSwitch) onSceneSwitch(parent, show);
}

void RecordingOrganizer::note(const std::string& line) {
  log.push_back(line);
  if (onNote) onNote(line);
}

}  // namespace kit
