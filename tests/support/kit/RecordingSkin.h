#pragma once
// A skin facade for tests: it keeps what the program sets on its elements
// (states, scroller values, labels, fields, lists, combo boxes, matrices ...)
// and notes the calls whose order matters in `log`, so that a test can both
// read an element back as the program would and check what was asked in which
// order. A loud member (a push, a loud state or value, a list click) sends
// the element's command through `onCommand`, as the skin engine does.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/Surface.h"
#include "skin/engine/SkinEngineFacade.h"

class FeatureController;

namespace kit {

using Log = std::vector<std::string>;

struct Rect {
  int32_t left = 0, top = 0, width = 0, height = 0;
};
struct Label {
  std::string text, colour;
};
struct Combo {
  std::vector<std::string> entries;
  int32_t selected = -1;
  std::string text;
};
struct List {
  std::vector<std::string> entries;
  int32_t visibleRows = 8, top = 0, selected = -1;
};
struct Range {
  double low = 0, high = 1000;
};

class RecordingSkin : public SkinEngineFacade {
 public:
  // ---- the element table: index i + 1 is names[i]; `indexes` adds names
  // outside it, `elements` elements without a name. With all three empty every
  // index is an element; else an index outside them is none: setting it does
  // nothing and reading it answers the default.
  std::vector<std::string> names;
  std::map<std::string, int32_t> indexes;
  std::set<int32_t> elements;
  std::string nameOf(int32_t index) const;
  bool isElement(int32_t index) const;
  // The element's name, or its number where it has none (for the log).
  std::string label(int32_t index) const;

  // ---- where the commands of loud members go: element, name, scroll value.
  std::function<void(int32_t, const std::string&, const std::string&)> onCommand;
  // Sends the commands to a controller's TakeCommand, as the router would.
  void sendTo(FeatureController* controller);
  // Sends each command to the controller of its element's prefix ("DP_" ...), as the router does.
  void routeTo(std::map<std::string, FeatureController*> owners);
  // Sends the element's command as a click would (elements only).
  void send(int32_t index, const std::string& scroll = {});
  std::vector<std::string> commands;  // names of the elements whose commands were sent
  std::vector<std::string> sent;      // the same and the universal commands with their values, in order

  // ---- what the elements hold
  std::map<int32_t, std::string> states;  // in lower case
  std::string defaultState;               // the state of an element never set
  bool pushToggles = false;               // a push switches active and passive, as a click does
  std::map<int32_t, double> scrollers;
  std::map<int32_t, Range> ranges;  // scrollers clamp to their range, or to `range`
  std::optional<Range> range;
  double promille = 1.0;  // SetScrollerPromilleSilent stores value * promille
  std::map<int32_t, Label> labels;
  std::map<int32_t, bool> visible;
  std::vector<std::string> refreshed;     // labels of the repainted elements
  std::map<int32_t, std::string> fields;  // text edits
  std::string selection;                  // the selected text of any text edit
  std::map<int32_t, Combo> combos;
  std::map<int32_t, List> lists;
  int32_t visibleRows = 8;  // a new list's visible rows
  std::map<int32_t, int32_t> phases;
  std::map<std::pair<int32_t, int32_t>, std::pair<double, double>> knobs;  // (element, knob) -> x, y
  std::map<int32_t, std::set<std::pair<int32_t, int32_t>>> cells;          // set matrix cells
  std::optional<std::pair<int32_t, int32_t>> matrixSize;                   // cells outside are ignored
  std::map<int32_t, std::map<std::string, std::string>> specials;          // keys in any case
  std::map<int32_t, Rect> rects;
  std::map<std::pair<int32_t, std::string>, plat::Surface> memPictures;
  std::map<std::pair<int32_t, std::string>, int32_t> memPictureHeights;
  std::map<std::string, ElementControl*> waveEditors;
  int32_t hitButton = 0;  // the button under any point

  // ---- scenes: scene i is scenes[i - 1]; `sceneIndexes` adds names outside the list.
  std::vector<std::string> scenes;
  std::map<std::string, int32_t> sceneIndexes;
  std::map<int32_t, int32_t> sceneWindows;  // scene -> window handle
  std::map<int32_t, int32_t> sceneLefts, sceneTops;
  int32_t centerX = 0, centerY = 0;

  // ---- texts and the application record
  std::map<std::string, std::string> konstanten;
  // How a key without a text answers: itself, or "<key>".
  bool bracketsUnknownTexts = false;
  std::map<std::string, std::string> applicationValues;
  skin::Variant universalAnswer;

  // The calls whose order a test checks (scenes, buttons, visibility, texts,
  // scrollers, pads, animations, matrices, a combo box's loud choice and
  // universal commands; not the reads nor the list and field fillers), as
  // "Member element arguments" with the element by name where the table has
  // one; a universal command as its word and values, without the zeros it is
  // padded with.
  Log log;
  // Sees each line as it is noted (a test that keeps one log for several stand-ins).
  std::function<void(const std::string&)> onNote;
  // The calls whose text begins with the prefix.
  Log calls(const std::string& prefix) const;

  // ---- the facade
  int32_t GetSceneNumber() override;
  std::string GetSceneName(int32_t sceneIndex) override;
  int32_t GetSceneIndex(const std::string& scenename) override;
  int32_t GetSceneWindowHwnd(int32_t sceneIndex) override;
  int32_t LoadSources(int32_t sceneIndex) override;
  int32_t PaintScene(int32_t sceneIndex) override;
  int32_t SetScene(int32_t parentindex, const SceneChildren& children) override;
  int32_t Scene_ResetScenePos(int32_t sceneIndex) override;
  int32_t Scene_SetFreeSceneOnTop(int32_t sceneIndex) override;
  // Skin coordinates scale by 4/5 to screen pixels.
  int32_t CalcKoordinate(int32_t koordinateValue, int32_t XResolution) override;
  int32_t Scene_GetSceneTop(int32_t sceneIndex) override;
  int32_t Scene_GetSceneLeft(int32_t sceneIndex) override;
  int32_t GetCenterX() override { return centerX; }
  int32_t GetCenterY() override { return centerY; }

  int32_t GetElementIndex(const std::string& Elementname) override;
  void PushButton(int32_t elementindex) override;
  void ShowButtonPushed(int32_t elementindex) override;
  std::string GetButtonState(int32_t elementindex) override;
  void SetButtonStateAndSend(int32_t elementindex, const std::string& elementState, bool Paintforceflag) override;
  void SetButtonStateSilent(int32_t elementindex, const std::string& elementState, bool Paintforceflag) override;
  void SetElementVisible(int32_t elementindex, bool visiblestate) override;
  int32_t GetHitButton(int32_t, int32_t) override { return hitButton; }
  void MoveOverScene(int32_t x, int32_t y) override {
    note("MoveOverScene " + std::to_string(x) + "," + std::to_string(y));
  }
  std::string SetText(int32_t elementindex, const std::string& text, const std::string& Textcolor,
                      const std::string& Buttonstate) override;
  void RefreshElement(int32_t elementindex) override;
  std::string GetElemetSpecial(int32_t elementindex, const std::string& key) override;
  int32_t GetElemetLeft(const skin::Variant& elementindex) override { return rect(elementindex).left; }
  int32_t GetElemetTop(const skin::Variant& elementindex) override { return rect(elementindex).top; }
  int32_t GetElemetWidth(const skin::Variant& elementindex) override { return rect(elementindex).width; }
  int32_t GetElemetHeight(const skin::Variant& elementindex) override { return rect(elementindex).height; }
  int32_t SetDrumMatrixElement(int32_t elementindex, int32_t x, int32_t y, int32_t status) override;
  void PlayMe(int32_t elementindex, double time, double barWidth) override;
  void StopMe(int32_t elementindex) override;
  int32_t GetScrollerValue(int32_t elementindex) override;
  void SetScrollerValue(int32_t elementindex, double value) override;
  void SetScrollerValueSilent(int32_t elementindex, double value, bool paintforceflag) override;
  void SetScrollerPromilleSilent(int32_t elementindex, int32_t value, bool paintforceflag) override;
  double GetScrollerValue_dbl(int32_t elementindex) override;
  ElementControl* GetWaveeditorElement(const std::string& Elementname) override;
  const plat::Surface* SamplePool_GetMemDC(int32_t elementindex, const std::string& name) override;
  int32_t SamplePool_GetMemDCHeight(int32_t elementindex, const std::string& name) override;
  bool PopupScroller_HidePopUpScroller(int32_t elementindex) override;
  int32_t ComboBox2_AddElement(int32_t elementindex, const std::string& text) override;
  int32_t ComboBox2_SetSelectedIndex(int32_t elementindex, int32_t entry) override;
  int32_t ComboBox2_SetSelectedIndexSilent(int32_t elementindex, int32_t entry) override;
  int32_t ComboBox2_GetListCount(int32_t elementindex) override;
  void ComboBox2_SetText(int32_t elementindex, const std::string& text, const std::string& Textcolor) override;
  std::string ComboBox2_GetItemText(int32_t elementindex, int32_t entry) override;
  int32_t List_AddElement(int32_t elementindex, const std::string& text) override;
  int32_t List_DeleteElement(int32_t elementindex, int32_t entry) override;
  int32_t List_GetListCount(int32_t elementindex) override;
  int32_t List_GetSelectedIndex(int32_t elementindex) override;
  int32_t List_SetSelectedIndexSilent(int32_t elementindex, int32_t entry) override;
  int32_t List_SetSelectedIndex(int32_t elementindex, int32_t entry) override;
  std::string TextEdit_GetSelectedText(int32_t elementindex) override;
  int32_t List_GetElementsVisible(const skin::Variant& elementindex) override;
  int32_t List_GetTopElement(int32_t elementindex) override;
  int32_t List_SetTopElement(int32_t elementindex, const skin::Variant& entry) override;
  void TimeAndTune_SetValues(int32_t elementindex, double x, double y, int32_t knob) override;
  int32_t Animation_SetPhase(int32_t elementindex, int32_t phase) override;
  std::string TextEdit_GetText(int32_t elementindex) override;
  int32_t TextEdit_SetTextSilent(int32_t elementindex, const std::string& text) override;
  std::string GetKonstante(const std::string& textkey) override;
  std::string GetApplicationSpecialValue(const std::string& key) override;
  skin::Variant UniversalBefehl(const std::string& FunctionName, const skin::VariantList& values) override;

 protected:
  void note(const std::string& line) {
    log.push_back(line);
    if (onNote) onNote(line);
  }
  // Notes the line; the answer of a member that only reports.
  int32_t noted(const std::string& line) {
    note(line);
    return 0;
  }
  List& list(int32_t index);
  Rect rect(const skin::Variant& index) const;
  double clamped(int32_t index, double value) const;
};

}  // namespace kit
