#pragma once
// The application context on the demo installation's skin, headless and on
// the fake clock: the skin engine started on a copy of the demo tree, buttons
// that remember the text last set on them, the test kit's main module
// resolving names through the skin and handing each element command to the
// controller its prefix names, and its scene organizer keeping the dialog
// flags as the real one does.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FeatureTable.h"
#include "control/AppContext.h"
#include "engine/ProgramServices.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/elements/MCButton.h"
#include "skin/engine/EngineClasses.h"
#include "skin/engine/MCAppMaster2.h"
#include "skin/scenes/ScenesInstall.h"
#include "support/kit/RecordingMain.h"
#include "support/program/ProgramWorld.h"

namespace apptest {

// A button that remembers what was written on it.
class TextButton : public MCButton {
 public:
  void SetText(const std::string& text, const std::string& colour, const std::string& state) override {
    shown = text;
    MCButton::SetText(text, colour, state);
  }
  std::optional<std::string> shown;
};

// Element commands go straight to the main module's router.
class RoutingCom : public CommunicationObject {
 public:
  explicit RoutingCom(MainModuleCalls& main) : main_(main) {}
  void MCBefehl(const std::string& befehl, const std::string& value, const std::string& name, int32_t index,
                const std::optional<std::string>& scroll) override {
    main_.DispatchCommand(befehl, value, name, index, scroll.value_or(""));
  }

 private:
  MainModuleCalls& main_;
};

// The application context without a skin, in a world of its own (an empty
// installation by default): controllers and organizer only.
class AppFixture : public ::testing::Test {
 protected:
  using Root = testsupport::HeadlessWorld::Root;
  explicit AppFixture(uint32_t clockStart = 1000, Root root = Root::Empty) : world(clockStart, root) {
    app.services = &world.services();
    app.setMain(&main);
    app.setOrganizer(&organizer);
    // The arranger's commands are only recorded: its own behaviour is not under test here.
    main.onCommand = [this](const std::string& befehl, const std::string& value, const std::string& name, int32_t index,
                            const std::string& scroll) {
      static const std::map<std::string, std::string> prefixes{{"DB_", "qb_Message"}, {"DP_", "qb_DrumPads"}};
      auto it = prefixes.find(plat::text::toUpper(name.substr(0, 3)));
      if (it == prefixes.end()) return 0;
      for (const FeatureRegistry::Entry& e : app.features.entries())
        if (e.name == it->second && e.controller) e.controller->TakeCommand(befehl, value, name, index, scroll);
      return 1;
    };
    // The dialog slot (parent -1) keeps the flags the dialog and the key handler read.
    organizer.onSceneSwitch = [this](int32_t parent, bool show) {
      if (parent != -1) return;
      app.state.DialogModalFlag = show;
      if (onDialogSlot) onDialogSlot(show);
    };
  }
  // Under its feature table row when it is of the row's class, so the row's
  // settings hooks and answer routes reach it.
  template <class C>
  void add(std::string_view name, C& c) {
    for (const FeatureRow& row : featureTable())
      if (row.name == name && row.classTag == typeTag<C>()) return app.features.add(row, &c);
    app.features.add(name, c);
  }
  // A row alone, as the program registers a feature it did not make: what
  // the row says of its scenes holds without a controller.
  void addRow(std::string_view name) {
    for (const FeatureRow& row : featureTable())
      if (row.name == name) return app.features.add(row, nullptr);
  }
  ProgramServices& services() { return world.services(); }

  testsupport::ProgramWorld world;
  AppContext app;
  kit::RecordingMain main;
  kit::RecordingOrganizer organizer;
  std::function<void(bool)> onDialogSlot;  // messageInUse lives with the dialog controller
};

// The same on the demo installation's skin.
class AppSkinFixture : public AppFixture {
 protected:
  AppSkinFixture() : AppFixture(100000, Root::Demo) {}
  void SetUp() override {
    if (!world.demoInstalled()) GTEST_SKIP() << "demo installation not assembled";
    EngineClasses classes;
    skin::scenes::installSceneClasses(classes);  // the scene windows and the window mover, as the program has them
    classes.registerElementClass(skin::engine::ElementClass::Button, [] { return std::make_unique<TextButton>(); });
    master = std::make_unique<MCAppMaster2>(services().foundation, std::move(classes));
    for (const char* flag : {"UseContextList", "NoSleep", "NOINTRO"}) master->SetFlags(flag);
    ASSERT_NE(master->init("Quelbo_AM.ini", "Quelbo", "C:\\Quelbo\\Morvel4\\Program\\", "icon.ico", true, "", false, 0),
              -1);
    master->SetComObject(&com);
    app.setSkinEngine(master.get());
    app.persistenceMaster = master->GetPersistenzmaster();
    main.skin = master.get();
    organizer.skin = master.get();
  }
  void TearDown() override {
    if (master) master->UnloadAll();
    master.reset();
  }

  int32_t index(const std::string& name) { return master->GetElementIndex(name); }
  // The text last written on a button; nothing when none was.
  std::optional<std::string> shownText(const std::string& name) {
    auto* b = dynamic_cast<TextButton*>(master->element(index(name)));
    return b != nullptr ? b->shown : std::nullopt;
  }
  std::string state(const std::string& name) { return master->GetButtonState(index(name)); }

  std::unique_ptr<MCAppMaster2> master;
  RoutingCom com{main};
};

}  // namespace apptest
