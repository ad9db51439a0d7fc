/*
 * Lets a test drive the audio proxy and check it from two sides: the calls that reach the engine,
 * read through calls() and names(), and the effects on its surroundings, gathered in the
 * neighbours' log. SetUp connects the fake neighbours and fills the application state, but leaves
 * the engine stopped. A test that needs the engine calls startEngine() itself, which also empties
 * the call record, so later comparisons start from nothing.
 */
#pragma once
// A proxy of its own over a fresh simulated engine whose calls are recorded,
// with neighbours that answer from tables the test fills.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/ProgramServices.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/gfx/Geometry.h"
#include "support/program/ProgramWorld.h"

// Questions are answered from the fields at the moment of the call and leave no trace in the log,
// so a test may change a table between two proxy calls. Logged actions change no field: after
// closePool() the pool still counts as in use until the test resets it.
class FakeNeighbours : public ProxyNeighbours {
 public:
  std::map<int32_t, plat::Rect> elements;  // element index -> rectangle
  std::string graphics = "grafika\\";
  std::map<std::string, int32_t> scenes = {{"MAIN", 1}, {"SAMPLEPOOL", 2}, {"ANIMATOR", 3}};
  // Each scene has its own handle, so a recorded parent names its scene: ANIMATOR is 3, hence 503.
  // Index 0, which GetSceneIndex also returns for an unknown name, leads to 500.
  std::map<int32_t, int32_t> sceneWindows = {{0, 500}, {1, 501}, {2, 502}, {3, 503}};
  std::vector<CatalogueSample> catalogue;  // item i is catalogue[i - 1]
  std::map<int32_t, std::string> libraryPaths;
  std::map<int32_t, CatalogueSample> rows;
  std::vector<std::string> log;  // what the proxy did to its neighbours
  int32_t groupShown = 1;
  bool playing = false, pool = false, modeUsed = false;

  // The count() test comes first because operator[] would insert an empty rectangle for an unknown
  // index.
  int32_t GetElemetLeft(int32_t i) override { return elements.count(i) ? elements[i].left : 0; }
  int32_t GetElemetTop(int32_t i) override { return elements.count(i) ? elements[i].top : 0; }
  int32_t GetElemetWidth(int32_t i) override { return elements.count(i) ? elements[i].width() : 0; }
  int32_t GetElemetHeight(int32_t i) override { return elements.count(i) ? elements[i].height() : 0; }
  std::string GetGrafikStr() override { return graphics; }
  int32_t GetSceneWindowHwnd(int32_t s) override { return sceneWindows.count(s) ? sceneWindows[s] : 0; }
  int32_t GetSceneIndex(std::string_view name) override {
    auto it = scenes.find(std::string(name));
    return it != scenes.end() ? it->second : 0;
  }
  void SetText(int32_t i, std::string_view text) override {
    log.push_back("SetText " + std::to_string(i) + " " + std::string(text));
  }
  void RefreshElement(int32_t i) override { log.push_back("RefreshElement " + std::to_string(i)); }
  void UniversalBefehl(std::string_view c) override { log.push_back(std::string(c)); }
  void ShowPlayTime(int32_t mode, double bar) override {
    // The cast cuts the fraction off, so bar 3.75 is logged as 3.
    log.push_back("ShowPlayTime " + std::to_string(mode) + " " + std::to_string(int(bar)));
  }
  bool poolInUse() override { return pool; }
  int32_t TRACKWINDOW_I() override { return 7; }
  int32_t DISPLAY_TAKT_I() override { return 8; }
  void closePool() override { log.push_back("closePool"); }
  int32_t SAMPLE_WINDOW_I() override { return 10; }
  int32_t PREVIEWWINDOW_I() override { return 11; }
  bool isPlaying() override { return playing; }
  bool catalogueItem(std::string_view name, int32_t& item) override {
    // The comparison is case-sensitive and the first of several equal names wins; without a match,
    // item keeps the caller's value.
    for (std::size_t i = 0; i < catalogue.size(); ++i)
      if (catalogue[i].displayName == name) {
        item = int32_t(i) + 1;
        return true;
      }
    return false;
  }
  bool catalogueRecord(int32_t item, CatalogueSample& r) override {
    // Items count from 1, so 0 must be refused before the subtraction below; with two records only
    // 1 and 2 pass.
    if (item < 1 || item > int32_t(catalogue.size())) return false;
    r = catalogue[static_cast<std::size_t>(item - 1)];
    return true;
  }
  void setCatalogueFile(int32_t item, std::string_view file) override {
    // Only logged: catalogueRecord() goes on returning the old file.
    log.push_back("setCatalogueFile " + std::to_string(item) + " " + std::string(file));
  }
  std::string libraryPathForBlock(int32_t block) override {
    return libraryPaths.count(block) ? libraryPaths[block] : "";
  }
  bool poolRowEntry(int32_t i, CatalogueSample& e) override {
    if (!rows.count(i)) return false;
    e = rows[i];
    return true;
  }
  void setPoolRowTexts(int32_t i, std::string_view name, std::string_view file, std::string_view second) override {
    log.push_back("setPoolRowTexts " + std::to_string(i) + " " + std::string(name) + "|" + std::string(file) + "|" +
                  std::string(second));
  }
  int32_t actualGroupNum() override { return groupShown; }
  void SetPersistantValue(int32_t g, std::string_view k, std::string_view v) override {
    log.push_back("SetPersistantValue " + std::to_string(g) + " " + std::string(k) + " " + std::string(v));
  }
  std::string actualCompressor() override { return "Cinepak"; }
  int32_t userWidth() override { return 320; }
  int32_t userHeight() override { return 240; }
  void screenMode(ScreenModeCall c, int32_t w, int32_t h, int32_t d) override {
    static const char* names[] = {"AScreenMode", "AScreenMode98", "AScreenChange"};
    // The call's numeric value picks the name, so the table must keep the order of ScreenModeCall.
    log.push_back(std::string(names[int(c)]) + " " + std::to_string(w) + " " + std::to_string(h) + " " +
                  std::to_string(d));
  }
  bool switchModeUsed() override { return modeUsed; }
  // Stored rather than logged, so switchModeUsed() returns the last value set.
  void setSwitchModeUsed(bool used) override { modeUsed = used; }
  int32_t receiverHwnd() override { return 600; }
  void setReceiverFullScreenInUse(bool inUse) override { log.push_back(inUse ? "fullScreenInUse" : "notInUse"); }
};

class ProxyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The keys must equal what TRACKWINDOW_I, SAMPLE_WINDOW_I and PREVIEWWINDOW_I return. The
    // rectangles all differ, so a recorded 50,60,320,240 can be traced to element 11.
    n_.elements[7] = plat::Rect::fromSize(10, 20, 480, 280);   // MA_TRACKWINDOW
    n_.elements[10] = plat::Rect::fromSize(30, 40, 400, 200);  // the pool's sample window
    n_.elements[11] = plat::Rect::fromSize(50, 60, 320, 240);  // AN_PREVIEWWINDOW
    proxy_.setNeighbours(&n_);
    ProxyAppState& app = proxy_.appState();
    app.ProgramFolder = "C:\\Quelbo\\Morvel4\\Program\\";
    app.BaseTempo = 140.0;
    app.BarLabelText = "Bar";
    app.BlockAPath = "C:\\Quelbo\\Morvel4\\QSB\\BlockA.qsb";
    app.BlockBPath = "C:\\Quelbo\\Morvel4\\QSB\\BlockB.qsb";
    // Expected positions depend on this size: a 320 by 240 view in the bottom right corner starts
    // at 1024 - 320 = 704 and 768 - 240 = 528.
    app.ScreenWidth = 1024;
    app.ScreenHeight = 768;
    app.ColourDepth = 32;
    app.WindowsVersionWord = "winxp";
  }
  // Starts the engine through the proxy, then forgets the calls of the start.
  void startEngine() {
    proxy_.EngineStart();
    // A failed ASSERT leaves only this helper, before the record is cleared; the test body still
    // runs on.
    ASSERT_TRUE(proxy_.audioPI);
    plat::audioengine::clearRecordedCalls();
  }
  static std::vector<std::string> calls() { return testsupport::ProgramWorld::engineCalls(); }
  static void forgetCalls() { testsupport::ProgramWorld::forgetEngineCalls(); }
  // The recorded calls' names only.
  static std::vector<std::string> names() { return testsupport::ProgramWorld::engineCallNames(); }

  // Must stay ahead of temp_ and proxy_, which are references into it and are bound in declaration
  // order.
  testsupport::ProgramWorld world_{1000, testsupport::HeadlessWorld::Root::Empty, true};
  const testsupport::TempDir& temp_ = world_.root();
  FakeNeighbours n_;
  qb_AudioProxy& proxy_ = world_.services().proxy;
};
