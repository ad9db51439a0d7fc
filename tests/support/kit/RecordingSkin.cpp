/*
 * Plays a skin engine out of plain maps and vectors, most of them keyed by element index. A
 * typical setter notes its line first, then changes the map if isElement accepts the index, so the
 * log also shows calls aimed at elements that do not exist. The loud members store the new state
 * before they call send, which records the command and hands it to onCommand; a handler that reads
 * the element back therefore sees the new value. Indexes of scenes and elements count from 1 and 0
 * means none, while rows of lists and combo boxes count from 0.
 */
#include "support/kit/RecordingSkin.h"

#include <algorithm>

#include "control/FeatureController.h"
#include "platform/text/Text.h"

namespace kit {

namespace {
// Log lines and the scroll value of a command share this one formatter, so a number reads the same
// in both.
std::string number(double v) { return plat::text::numberToText(v); }
}  // namespace

// Index 1 is names[0]; zero, negative and too large indexes give an empty text. Names in `indexes`
// are not looked up, so such an element is logged by its number and its command goes out with an
// empty name.
std::string RecordingSkin::nameOf(int32_t index) const {
  return index > 0 && index <= static_cast<int32_t>(names.size()) ? names[std::size_t(index - 1)] : std::string();
}

bool RecordingSkin::isElement(int32_t index) const {
  if (names.empty() && indexes.empty() && elements.empty()) return true;
  // An empty text in names leaves a gap: with "A", "", "C", index 2 is an element only if
  // `elements` or `indexes` has it.
  if (!nameOf(index).empty() || elements.count(index) != 0) return true;
  for (const auto& [name, i] : indexes)
    if (i == index) return true;
  return false;
}

std::string RecordingSkin::label(int32_t index) const {
  const std::string name = nameOf(index);
  return name.empty() ? std::to_string(index) : name;
}

void RecordingSkin::sendTo(FeatureController* controller) {
  // Replaces whatever handler was set before, one from routeTo included. The pointer is captured
  // as it is, so the controller must live as long as commands may be sent.
  onCommand = [controller](int32_t index, const std::string& name, const std::string& scroll) {
    controller->TakeCommand("CMD", "", name, index, scroll);
  };
}

void RecordingSkin::routeTo(std::map<std::string, FeatureController*> owners) {
  // The handler keeps its own copy of the map, but not the controllers, which must outlive it.
  onCommand = [owners = std::move(owners)](int32_t index, const std::string& name, const std::string& scroll) {
    // The first three characters choose the owner, so "DP_Play" goes to the entry "DP_". A name
    // without an owner reaches no controller, yet send has already recorded it.
    const auto it = owners.find(name.substr(0, 3));
    if (it != owners.end()) it->second->TakeCommand("CMD", "", name, index, scroll);
  };
}

// Both records are written before the handler runs, so commands that the handler sets off in turn
// stand behind the one that caused them.
void RecordingSkin::send(int32_t index, const std::string& scroll) {
  if (!isElement(index)) return;
  commands.push_back(label(index));
  sent.push_back(label(index));
  if (onCommand) onCommand(index, nameOf(index), scroll);
}

Log RecordingSkin::calls(const std::string& prefix) const {
  Log out;
  // A match counts at the start of the line only, and an empty prefix gives the whole log. The
  // prefix "SetScrollerValue" also finds the "SetScrollerValueSilent" lines; a space at its end
  // keeps them out.
  for (const auto& line : log)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

// ---- scenes

int32_t RecordingSkin::GetSceneNumber() { return static_cast<int32_t>(scenes.size()); }

std::string RecordingSkin::GetSceneName(int32_t i) {
  return i >= 1 && i <= GetSceneNumber() ? scenes[std::size_t(i - 1)] : std::string();
}

// The scene list goes before `sceneIndexes`, both compared without regard to case, and the first
// match wins. An unknown name answers 0.
int32_t RecordingSkin::GetSceneIndex(const std::string& name) {
  for (std::size_t i = 0; i < scenes.size(); ++i)
    if (plat::text::equalsNoCase(scenes[i], name)) return static_cast<int32_t>(i + 1);
  for (const auto& [scene, i] : sceneIndexes)
    if (plat::text::equalsNoCase(scene, name)) return i;
  return 0;
}

int32_t RecordingSkin::GetSceneWindowHwnd(int32_t i) {
  const auto it = sceneWindows.find(i);
  return it != sceneWindows.end() ? it->second : 0;
}

int32_t RecordingSkin::LoadSources(int32_t i) { return noted("LoadSources " + std::to_string(i)); }

int32_t RecordingSkin::PaintScene(int32_t i) { return noted("PaintScene " + std::to_string(i)); }

int32_t RecordingSkin::SetScene(int32_t parent, const SceneChildren& children) {
  // The children follow the parent, joined by commas without spaces: parent 2 with children 5, 7,
  // 0 and so on starts as "SetScene 2 5,7,0".
  std::string line = "SetScene " + std::to_string(parent) + " ";
  for (std::size_t c = 0; c < children.size(); ++c) line += (c == 0 ? "" : ",") + std::to_string(children[c]);
  return noted(line);
}

int32_t RecordingSkin::Scene_ResetScenePos(int32_t i) { return noted("Scene_ResetScenePos " + std::to_string(i)); }

int32_t RecordingSkin::Scene_SetFreeSceneOnTop(int32_t i) {
  return noted("Scene_SetFreeSceneOnTop " + std::to_string(i));
}

// Multiplying first keeps the precision, and the division drops the remainder: 7 gives 28 / 5 = 5.
// The resolution has no influence.
int32_t RecordingSkin::CalcKoordinate(int32_t v, int32_t) { return v * 4 / 5; }

// The count test comes first because operator[] would add an entry for a scene the test never
// placed.
int32_t RecordingSkin::Scene_GetSceneTop(int32_t i) { return sceneTops.count(i) ? sceneTops[i] : 0; }
int32_t RecordingSkin::Scene_GetSceneLeft(int32_t i) { return sceneLefts.count(i) ? sceneLefts[i] : 0; }

// ---- elements

int32_t RecordingSkin::GetElementIndex(const std::string& name) {
  // Element names must match in case, unlike scene names. A name in the table wins over the same
  // name in `indexes`.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int32_t>(i + 1);
  const auto it = indexes.find(name);
  return it != indexes.end() ? it->second : 0;
}

void RecordingSkin::PushButton(int32_t i) {
  note("PushButton " + label(i));
  // The switch must come before send, so that the handler reads the state after the push. Any
  // state other than "active", an unset one too, becomes "active".
  if (pushToggles && isElement(i))
    states[i] = plat::text::equalsNoCase(GetButtonState(i), "active") ? "passive" : "active";
  send(i);
}

// Switches the state as PushButton does but sends no command.
void RecordingSkin::ShowButtonPushed(int32_t i) {
  note("ShowButtonPushed " + label(i));
  if (pushToggles && isElement(i))
    states[i] = plat::text::equalsNoCase(GetButtonState(i), "active") ? "passive" : "active";
}

std::string RecordingSkin::GetButtonState(int32_t i) {
  // An index that is no element answers the default even if the test put a state for it in the
  // map.
  if (!isElement(i)) return defaultState;
  const auto it = states.find(i);
  return it != states.end() ? it->second : defaultState;
}

// The log keeps the state as the caller spelled it, the map keeps it in lower case. `force` shows
// in the log only, and the command goes out even when the state does not change.
void RecordingSkin::SetButtonStateAndSend(int32_t i, const std::string& state, bool force) {
  note("SetButtonStateAndSend " + label(i) + " " + state + (force ? " force" : ""));
  if (!isElement(i)) return;
  states[i] = plat::text::toLower(state);
  send(i);
}

void RecordingSkin::SetButtonStateSilent(int32_t i, const std::string& state, bool force) {
  note("SetButtonStateSilent " + label(i) + " " + state + (force ? " force" : ""));
  if (isElement(i)) states[i] = plat::text::toLower(state);
}

void RecordingSkin::SetElementVisible(int32_t i, bool v) {
  note("SetElementVisible " + label(i) + " " + (v ? "true" : "false"));
  if (isElement(i)) visible[i] = v;
}

std::string RecordingSkin::SetText(int32_t i, const std::string& text, const std::string& colour,
                                   const std::string& state) {
  // The button state is kept in the log line only; the label holds just the text and the colour.
  note("SetText " + label(i) + " '" + text + "' '" + colour + "' '" + state + "'");
  if (isElement(i)) labels[i] = {text, colour};
  return {};
}

void RecordingSkin::RefreshElement(int32_t i) {
  note("RefreshElement " + label(i));
  if (isElement(i)) refreshed.push_back(label(i));
}

std::string RecordingSkin::GetElemetSpecial(int32_t i, const std::string& key) {
  const auto it = specials.find(i);
  if (it == specials.end()) return {};
  // The keys are compared one by one because a map lookup would insist on the same case.
  for (const auto& [k, v] : it->second)
    if (plat::text::equalsNoCase(k, key)) return v;
  return {};
}

Rect RecordingSkin::rect(const skin::Variant& index) const {
  const auto it = rects.find(plat::text::toInt32(index.number()));
  return it != rects.end() ? it->second : Rect{};
}

int32_t RecordingSkin::SetDrumMatrixElement(int32_t i, int32_t x, int32_t y, int32_t status) {
  note("SetDrumMatrixElement " + label(i) + " " + std::to_string(x) + "," + std::to_string(y) + "=" +
       std::to_string(status));
  // Positions count from 1: a size of 16 by 4 takes x from 1 to 16 and y from 1 to 4. A call
  // outside is still in the log but changes no cell.
  if (matrixSize && (x < 1 || x > matrixSize->first || y < 1 || y > matrixSize->second)) return 0;
  // Any status but 0 sets the cell, and setting it twice leaves one entry.
  if (status != 0)
    cells[i].insert({x, y});
  else
    cells[i].erase({x, y});
  return 0;
}

void RecordingSkin::PlayMe(int32_t i, double time, double bar) {
  note("PlayMe " + label(i) + " " + number(time) + " " + number(bar));
}

void RecordingSkin::StopMe(int32_t i) { note("StopMe " + label(i)); }

// ---- scrollers

double RecordingSkin::clamped(int32_t i, double value) const {
  // An element's own range goes before the shared `range`; with neither, the value passes
  // unchanged. With the default limits 0 and 1000, 1200 becomes 1000. Low must not exceed high, as
  // std::clamp requires.
  const auto it = ranges.find(i);
  if (it != ranges.end()) return std::clamp(value, it->second.low, it->second.high);
  return range ? std::clamp(value, range->low, range->high) : value;
}

int32_t RecordingSkin::GetScrollerValue(int32_t i) { return plat::text::toInt32(GetScrollerValue_dbl(i)); }

double RecordingSkin::GetScrollerValue_dbl(int32_t i) {
  const auto it = scrollers.find(i);
  return it != scrollers.end() ? it->second : 0.0;
}

void RecordingSkin::SetScrollerValue(int32_t i, double value) {
  // The log has the value asked for, the command the value stored: with a range of 0 to 100,
  // asking for 150 logs 150 but stores and sends 100.
  note("SetScrollerValue " + label(i) + " " + number(value));
  if (!isElement(i)) return;
  scrollers[i] = clamped(i, value);
  send(i, number(scrollers[i]));
}

void RecordingSkin::SetScrollerValueSilent(int32_t i, double value, bool) {
  note("SetScrollerValueSilent " + label(i) + " " + number(value));
  if (isElement(i)) scrollers[i] = clamped(i, value);
}

void RecordingSkin::SetScrollerPromilleSilent(int32_t i, int32_t value, bool) {
  note("SetScrollerPromilleSilent " + label(i) + " " + std::to_string(value));
  // Stored without clamping: at a promille factor of 0.5, a value of 300 is kept as 150.
  if (isElement(i)) scrollers[i] = value * promille;
}

bool RecordingSkin::PopupScroller_HidePopUpScroller(int32_t i) {
  note("PopupScroller_HidePopUpScroller " + label(i));
  return true;
}

// ---- pictures and wave editors

ElementControl* RecordingSkin::GetWaveeditorElement(const std::string& name) {
  const auto it = waveEditors.find(name);
  return it != waveEditors.end() ? it->second : nullptr;
}

const plat::Surface* RecordingSkin::SamplePool_GetMemDC(int32_t i, const std::string& name) {
  // The pointer leads into the map's own entry, so it holds only while the test keeps that entry.
  // The height comes from a map of its own and has to be set separately.
  const auto it = memPictures.find({i, name});
  return it != memPictures.end() ? &it->second : nullptr;
}

int32_t RecordingSkin::SamplePool_GetMemDCHeight(int32_t i, const std::string& name) {
  const auto it = memPictureHeights.find({i, name});
  return it != memPictureHeights.end() ? it->second : 0;
}

// ---- combo boxes

int32_t RecordingSkin::ComboBox2_AddElement(int32_t i, const std::string& text) {
  // The first use of an index creates its combo box, with no test of isElement.
  combos[i].entries.push_back(text);
  return 0;
}

int32_t RecordingSkin::ComboBox2_SetSelectedIndex(int32_t i, int32_t entry) {
  // This choice is noted but sends no command, and the entry is stored without a check against the
  // list.
  note("ComboBox2_SetSelectedIndex " + label(i) + " " + std::to_string(entry));
  combos[i].selected = entry;
  return 0;
}

int32_t RecordingSkin::ComboBox2_SetSelectedIndexSilent(int32_t i, int32_t entry) {
  combos[i].selected = entry;
  return 0;
}

int32_t RecordingSkin::ComboBox2_GetListCount(int32_t i) {
  const auto it = combos.find(i);
  return it != combos.end() ? static_cast<int32_t>(it->second.entries.size()) : 0;
}

void RecordingSkin::ComboBox2_SetText(int32_t i, const std::string& text, const std::string&) { combos[i].text = text; }

std::string RecordingSkin::ComboBox2_GetItemText(int32_t i, int32_t entry) {
  const auto it = combos.find(i);
  if (it == combos.end()) return {};
  const auto& e = it->second.entries;
  return entry >= 0 && entry < static_cast<int32_t>(e.size()) ? e[std::size_t(entry)] : std::string();
}

// ---- lists

List& RecordingSkin::list(int32_t i) {
  // Any access, a read too, creates the list. The skin's visibleRows is copied at that moment, so
  // a later change leaves existing lists as they are. References stay valid while other lists are
  // added, since std::map does not move its entries.
  auto [it, made] = lists.try_emplace(i);
  if (made) it->second.visibleRows = visibleRows;
  return it->second;
}

int32_t RecordingSkin::List_AddElement(int32_t i, const std::string& text) {
  list(i).entries.push_back(text);
  return 0;
}

int32_t RecordingSkin::List_DeleteElement(int32_t i, int32_t entry) {
  auto& e = list(i).entries;
  // The rows behind the deleted one move up, while `selected` and `top` keep their numbers.
  if (entry >= 0 && entry < static_cast<int32_t>(e.size())) e.erase(e.begin() + entry);
  return 0;
}

int32_t RecordingSkin::List_GetListCount(int32_t i) { return static_cast<int32_t>(list(i).entries.size()); }
int32_t RecordingSkin::List_GetSelectedIndex(int32_t i) { return list(i).selected; }

int32_t RecordingSkin::List_SetSelectedIndexSilent(int32_t i, int32_t entry) {
  List& l = list(i);
  // Here -1 is allowed and clears the selection; any other row outside the list leaves the old
  // selection in place.
  if (entry >= -1 && entry < static_cast<int32_t>(l.entries.size())) l.selected = entry;
  return 0;
}

int32_t RecordingSkin::List_SetSelectedIndex(int32_t i, int32_t entry) {
  // A row the list does not have selects nothing and sends nothing.
  List& l = list(i);
  if (entry < 0 || entry >= static_cast<int32_t>(l.entries.size())) return 0;
  // Stored before send, so the handler finds the new row selected.
  l.selected = entry;
  send(i);
  return 0;
}

int32_t RecordingSkin::List_GetElementsVisible(const skin::Variant& i) {
  return list(plat::text::toInt32(i.number())).visibleRows;
}

int32_t RecordingSkin::List_GetTopElement(int32_t i) { return list(i).top; }

int32_t RecordingSkin::List_SetTopElement(int32_t i, const skin::Variant& entry) {
  // The top row is taken as given, without a check against the number of entries.
  list(i).top = plat::text::toInt32(entry.number());
  return 0;
}

// ---- text edits, pads, animations

std::string RecordingSkin::TextEdit_GetSelectedText(int32_t) { return selection; }

std::string RecordingSkin::TextEdit_GetText(int32_t i) {
  const auto it = fields.find(i);
  return it != fields.end() ? it->second : std::string();
}

int32_t RecordingSkin::TextEdit_SetTextSilent(int32_t i, const std::string& text) {
  fields[i] = text;
  return 0;
}

void RecordingSkin::TimeAndTune_SetValues(int32_t i, double x, double y, int32_t knob) {
  note("TimeAndTune_SetValues " + label(i) + " " + number(x) + " " + number(y) + " " + std::to_string(knob));
  // Each knob of an element keeps its own pair, so setting one leaves the others alone.
  knobs[{i, knob}] = {x, y};
}

int32_t RecordingSkin::Animation_SetPhase(int32_t i, int32_t phase) {
  note("Animation_SetPhase " + label(i) + " " + std::to_string(phase));
  phases[i] = phase;
  return 0;
}

// ---- texts, the application record, universal commands

std::string RecordingSkin::GetKonstante(const std::string& key) {
  const auto it = konstanten.find(key);
  // A key that is present with an empty text answers that empty text; only a missing key falls
  // through to itself or its bracketed form, such as "<KEY>".
  if (it != konstanten.end()) return it->second;
  return bracketsUnknownTexts && !key.empty() ? "<" + key + ">" : key;
}

std::string RecordingSkin::GetApplicationSpecialValue(const std::string& key) {
  const auto it = applicationValues.find(key);
  return it != applicationValues.end() ? it->second : std::string();
}

skin::Variant RecordingSkin::UniversalBefehl(const std::string& word, const skin::VariantList& values) {
  // Callers pad the values with zeros and empty texts; the line leaves those out.
  std::size_t used = values.size();
  // Trimming runs from the end and stops at the first value with content: 5, 0, "" leaves just 5,
  // while 0, 3, 0 keeps the leading zero that holds its place.
  while (used > 0 && (values[used - 1].isText() ? values[used - 1].text().empty() : values[used - 1].number() == 0))
    --used;
  std::string line = word;
  for (std::size_t v = 0; v < used; ++v)
    line += " " + (values[v].isText() ? values[v].text() : number(values[v].number()));
  note(line);
  // Universal commands go into `sent` but not into `commands`, and onCommand does not see them.
  sent.push_back(line);
  // Empties the cells of every matrix, whatever values came with the command.
  if (plat::text::equalsNoCase(word, "UB_ResetDrumMatrix")) cells.clear();
  return universalAnswer;
}

}  // namespace kit
