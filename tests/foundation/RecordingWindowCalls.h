/*
 * Takes the place of four call interfaces at once, so that calls from different interfaces fall
 * into one log in the order they came. Constructing it hooks it into the services and the
 * context's neighbours; after that the code under test reaches it through them. Commands add a
 * line of text, while questions such as the scene or the title are answered from public fields a
 * test can set beforehand and leave no line.
 */
#pragma once
// The neighbours of the foundation's windows, writing every call into one
// log, one line each, so that tests can check what was called in what order.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/FoundationContext.h"
#include "foundation/WindowServices.h"
#include "platform/text/Text.h"

class RecordingWindowCalls : public HiddenWindowCalls,
                             public SkinEngineCalls,
                             public EngineProxyCalls,
                             public MessageDialogCalls {
 public:
  // The object hands out its own address and has no destructor that takes it back. It has to live
  // as long as the services or the context may still call it.
  explicit RecordingWindowCalls(WindowServices& services) {
    services.setCalls(this);
    Neighbours& n = services.context.neighbours;
    n.setSkinEngine(this);
    n.setEngineProxy(this);
    n.setMessageDialog(this);
  }

  std::vector<std::string> log;
  std::string scene = "MAIN";
  std::string title = "My Song";
  std::string author = "Me";
  double lengthInBars = 60;
  int32_t firstBar = 4;
  int32_t fullScreenButton = 77;

  // Whole numbers come out without a decimal part, so a double 4 and an int32_t 4 both read "4" in
  // the expected lines.
  static std::string num(double v) { return plat::text::numberToText(v); }

  void R_UpdateDisplayWindows() override { log.push_back("R_UpdateDisplayWindows"); }
  void R_SeekToBar(double bar) override { log.push_back("R_SeekToBar " + num(bar)); }
  void R_ExportInterleaved(const std::string& fileName, const std::string& initialAviFile) override {
    log.push_back("R_ExportInterleaved " + fileName + " " + initialAviFile);
  }
  bool R_DoLive3DExport(const std::string& fileName, double start, double endP, int32_t width, int32_t height,
                        int32_t fps, const std::string& codec) override {
    // The codec stands in brackets so that an empty one still shows, as "[]".
    log.push_back("R_DoLive3DExport " + fileName + " " + num(start) + " " + num(endP) + " " + num(width) + " " +
                  num(height) + " " + num(fps) + " [" + codec + "]");
    // The timer's video job goes on to R_ExportInterleaved after this answer.
    return false;
  }
  void R_Move3DWindow(int32_t x, int32_t y, int32_t w, int32_t h) override {
    log.push_back("R_Move3DWindow " + num(x) + " " + num(y) + " " + num(w) + " " + num(h));
  }
  void R_Set3DParent(int32_t parent, int32_t mode) override {
    log.push_back("R_Set3DParent " + num(parent) + " " + num(mode));
  }
  std::string actualScene() override { return scene; }
  void SceneSwitch(int32_t parent, const std::array<int32_t, 10>& children, bool showMessage) override {
    std::string line = "SceneSwitch " + num(parent);
    for (int32_t c : children) line += " " + num(c);
    log.push_back(line + (showMessage ? " show" : " quiet"));
  }
  void Scene_ResetSceneModal() override { log.push_back("Scene_ResetSceneModal"); }
  void SetButtonStateSilent(int32_t element, const std::string& state, bool force) override {
    log.push_back("SetButtonStateSilent " + num(element) + " " + state + (force ? " force" : ""));
  }
  int32_t FullScreenButtonIndex() override { return fullScreenButton; }
  // Index 1 alone has a window, and its handle too is 0 until a test sets sceneWindow.
  int32_t GetSceneWindowHwnd(int32_t sceneIndex) override { return sceneIndex == 1 ? sceneWindow : 0; }
  void setEscMessage(bool value) override { log.push_back(std::string("escMessage ") + (value ? "true" : "false")); }
  void ImportDroppedFiles(const std::string& pathList) override { log.push_back("ImportDroppedFiles " + pathList); }
  void PlayerStart(const std::string& path) override { log.push_back("PlayerStart " + path); }
  std::string MixTitle() override { return title; }
  std::string MixAuthor() override { return author; }
  double MixFileLength() override { return lengthInBars; }
  int32_t ViewFirstBar() override { return firstBar; }
  // Kept in a field and not logged, because the value depends on the clock; a test compares it
  // with its own start time plus 2000.
  void setEscBlockedUntil(uint32_t clockValue) override { escBlockedUntil = clockValue; }

  int32_t UniversalBefehl(std::string_view word) override {
    // The word stands in the log without the method's name, so expected lines read
    // "UB_UpdateWindow".
    log.push_back(std::string(word));
    return 1;
  }
  int32_t R_SendProxyCommand(std::string_view word, int32_t value) override {
    log.push_back("R_SendProxyCommand " + std::string(word) + " " + num(value));
    return 0;
  }

  uint32_t escBlockedUntil = 0;
  int32_t sceneWindow = 0;
};
