/*
 * Stands in for the application master in element tests: it keeps what elements send and answers
 * their questions from values the test sets. Calls are appended to public vectors in the order
 * they arrive, while lookups of elements, scenes, coordinates and mouse position read public maps
 * and fields that a test fills beforehand. Nothing is forwarded or acted on, and nothing empties
 * the records between steps, so a test that checks one phase clears them itself. Mouse moves,
 * mouse releases, key releases and quick tip resets leave no trace.
 */
#pragma once
// An application master that records what the element kit asks of it.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "skin/elements/AppMasterContract.h"
#include "skin/elements/MCInterface.h"

// Equality compares all five fields, so FakeAppMaster::count finds a command only when its index
// and scroller value match too, not just its name and value.
struct RecordedCommand {
  std::string befehl, befehlvalue, Elementname;
  int32_t elementindex = 0;
  std::string scrollerValue;
  friend bool operator==(const RecordedCommand&, const RecordedCommand&) = default;
};

struct RecordedEvent {
  std::string name;
  skin::VariantList values;
};

// "NAME,value,value": numbers as whole numbers, texts as they are.
inline std::string eventLine(const std::string& name, const skin::VariantList& values) {
  std::string line = name;
  // The cast to int cuts a fraction off instead of rounding it: "VOL" with 3.7 and "abc" gives
  // "VOL,3,abc". A comma inside a text is not escaped.
  for (const auto& v : values) line += "," + (v.isNumber() ? std::to_string(static_cast<int>(v.number())) : v.text());
  return line;
}

class FakeAppMaster : public AppMasterContract {
 public:
  std::vector<RecordedCommand> commands;
  std::vector<RecordedEvent> events;
  std::vector<RecordedEvent> universalCommands;
  // Both matrix calls land here without the name they were given. A row of four numbers came from
  // SendMatrixBefehl, a row of five from SendMatrixBefehlEvent, the fifth being its ShortcutEvent.
  std::vector<std::vector<int32_t>> matrixEvents;
  // Runs in step with shortcutMessages: SetShortcut appends one entry to each, so the same index
  // in both belongs to the same call. Clear them together.
  std::vector<std::vector<int32_t>> shortcuts;  // scene, element, code, mask
  std::vector<std::string> shortcutMessages;
  std::vector<int32_t> pushed;
  std::vector<std::vector<int32_t>> keysDown;  // code, shift
  std::map<std::string, int32_t> elementIndexes;
  // Plain pointers that the fake neither owns nor deletes; the test keeps the elements alive for
  // as long as they can be looked up.
  std::map<std::string, ElementControl*> elements;
  std::map<std::string, int32_t> scenes;
  std::map<int32_t, int32_t> sceneLeft, sceneTop;
  int32_t centerX = 0, centerY = 0, mouseX = 0, mouseY = 0;
  // Thousandths by which CalcKoordinate scales; 1000 leaves coordinates as they are.
  int32_t coordinateFactorPermille = 1000;
  ElementCanvas* shapeBox = nullptr;

  // How often this very command went out.
  size_t count(const RecordedCommand& command) const {
    return size_t(std::count(commands.begin(), commands.end(), command));
  }
  void SendBefehl(const std::string& befehl, const std::string& befehlvalue, const std::string& Elementname,
                  int32_t elementindex, const std::string& scrollerValue) override {
    commands.push_back({befehl, befehlvalue, Elementname, elementindex, scrollerValue});
  }
  int32_t SendMatrixBefehl(const std::string&, int32_t elementindex, int32_t x, int32_t y, int32_t status) override {
    matrixEvents.push_back({elementindex, x, y, status});
    return 0;
  }
  int32_t SendMatrixBefehlEvent(const std::string&, int32_t elementindex, int32_t x, int32_t y, int32_t status,
                                int32_t ShortcutEvent) override {
    matrixEvents.push_back({elementindex, x, y, status, ShortcutEvent});
    return 0;
  }
  skin::Variant Universalereignis(const std::string& EventName, const skin::VariantList& values) override {
    events.push_back({EventName, values});
    return skin::Variant::empty();
  }
  skin::Variant UniversalBefehl(const std::string& command, const skin::VariantList& values) override {
    universalCommands.push_back({command, values});
    return skin::Variant::empty();
  }
  int32_t GetElementIndex(const std::string& name) override {
    auto it = elementIndexes.find(name);
    // An unknown name answers 0 and is not added to the map, so a test can't tell it from a name
    // registered with index 0.
    return it == elementIndexes.end() ? 0 : it->second;
  }
  ElementControl* GetElement(const std::string& name) override {
    auto it = elements.find(name);
    return it == elements.end() ? nullptr : it->second;
  }
  std::vector<std::vector<int32_t>> downs;  // button, x, y, scene index, element index
  int32_t ElementMausDown(int32_t Button, int32_t, int32_t x, int32_t y, const std::string&, int32_t sceneIndex,
                          int32_t elementindex) override {
    downs.push_back({Button, x, y, sceneIndex, elementindex});
    return 0;
  }
  int32_t ElementMausMove(int32_t, int32_t, int32_t, int32_t, const std::string&, int32_t, int32_t) override {
    return 0;
  }
  int32_t ElementMausUp(int32_t, int32_t, int32_t, int32_t, const std::string&, int32_t, int32_t) override { return 0; }
  void KeyDown(int32_t code, int32_t shift) override { keysDown.push_back({code, shift}); }
  void KeyUp(int32_t, int32_t) override {}
  int32_t GetMainLoopMouseX() override { return mouseX; }
  int32_t GetMainLoopMouseY() override { return mouseY; }
  void ResetQuickTipStartTime(int32_t) override {}
  void AddToPushColl(int32_t elementindex) override { pushed.push_back(elementindex); }
  void SetShortcut(int32_t sceneIndex, int32_t elementindex, const std::string& message, int32_t keycode,
                   int32_t mask) override {
    shortcuts.push_back({sceneIndex, elementindex, keycode, mask});
    shortcutMessages.push_back(message);
  }
  int32_t Intern_CreateShapeBox(int32_t, ElementControl* element) override {
    // The box is handed over during the call itself, and only when the test has set one. The
    // return value is 0 either way, so a caller learns of the box through SetShapeBox alone.
    if (element && shapeBox) element->SetShapeBox(shapeBox);
    return 0;
  }
  int32_t GetSceneIndex(const std::string& name) override {
    auto it = scenes.find(name);
    return it == scenes.end() ? 0 : it->second;
  }
  // Indexing a std::map inserts what it lacks: a scene without an entry answers 0 and has one from
  // then on. GetSceneTop does the same.
  int32_t GetSceneLeft(int32_t sceneIndex) override { return sceneLeft[sceneIndex]; }
  int32_t GetSceneTop(int32_t sceneIndex) override { return sceneTop[sceneIndex]; }
  std::map<int32_t, int32_t> sceneHwnds;  // scenes without an entry answer 100 + index
  int32_t GetSceneWindowHwnd(int32_t sceneIndex) override {
    auto it = sceneHwnds.find(sceneIndex);
    // The default differs from scene to scene, 103 for scene 3, so a mixed-up window shows without
    // any setup.
    return it == sceneHwnds.end() ? 100 + sceneIndex : it->second;
  }
  int32_t GetCenterX() override { return centerX; }
  int32_t GetCenterY() override { return centerY; }
  // Multiplies before dividing, so that small coordinates keep their precision, and cuts the rest
  // off: at 800 thousandths, 7 becomes 5600 / 1000 = 5.
  int32_t CalcKoordinate(int32_t coordinate, int32_t) override { return coordinate * coordinateFactorPermille / 1000; }
  // Handing the key back lets a test see which constant was asked for in the text that results.
  std::string GetKonstante(const std::string& key) override { return key; }
  std::string GetPicturePath() override { return "pics\\"; }
  std::string GetGrafikStr() override { return "grafika\\"; }
};

// A communication object that records the events the facade hands it.
struct ComEventRecorder : ComObjectContract {
  std::vector<RecordedEvent> events;
  skin::Variant Universalereignis(const std::string& name, const skin::VariantList& values) override {
    events.push_back({name, values});
    return skin::Variant::empty();
  }
};
