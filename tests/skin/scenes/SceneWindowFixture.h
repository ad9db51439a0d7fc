#pragma once
// The skin engine's test skin with the scenes layer's own window class: every
// scene window is an MCSceneWindow, and the communication object also
// records the mouse and drop reports.
#include "skin/engine/EngineFixture.h"
#include "skin/scenes/MCSceneWindow.h"
#include "skin/scenes/ScenesInstall.h"

namespace scenetest {

class ReportingCom : public enginetest::RecordingCom {
 public:
  void mausDown(int16_t b, int16_t s, float x, float y, const std::string& scene, int32_t index) override {
    note("mausDown", b, s, x, y, scene, index);
  }
  void MausUp(int16_t b, int16_t s, float x, float y, const std::string& scene, int32_t index) override {
    note("MausUp", b, s, x, y, scene, index);
  }
  void MausMove(int16_t b, int16_t s, float x, float y, const std::string& scene, int32_t index) override {
    note("MausMove", b, s, x, y, scene, index);
  }
  void OLEDragDropEvent(std::shared_ptr<skin::DropData>& data, int32_t&, int16_t b, int16_t s, float x, float y,
                        const std::string& scene, int32_t index) override {
    note("OLEDragDropEvent", b, s, x, y, scene, index);
    if (data && !data->files.empty()) calls.back().args.push_back(data->files.front());
  }
  // The members called, in order.
  std::vector<std::string> members() const {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.member);
    return out;
  }

 private:
  void note(const std::string& member, int16_t b, int16_t s, float x, float y, const std::string& scene,
            int32_t index) {
    calls.push_back({member,
                     {std::to_string(b), std::to_string(s), plat::text::numberToText(x), plat::text::numberToText(y),
                      scene, std::to_string(index)}});
  }
};

class SceneWindowTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    skin::scenes::installSceneClasses(classes);
    // The window mover as the program makes it, among the recording fakes.
    classes.registerElementClass(skin::engine::ElementClass::WindowMover,
                                 EngineClasses::standardElementClass(skin::engine::ElementClass::WindowMover));
  }
  // Starts the engine and reports to `reports`.
  void startScenes() {
    ASSERT_NE(start(), -1);
    master->SetComObject(&reports);
  }
  MCSceneWindow* window(int32_t scene) { return dynamic_cast<MCSceneWindow*>(master->sceneWindow(scene)); }

  ReportingCom reports;
};

}  // namespace scenetest
