/*
 * Owns the single window system of the process and creates it on first use. Creation picks a
 * backend from the settings, then hands over the input script if one is named. After shutdown, a
 * call to ws() starts a new system, so code that must not start one asks running() first.
 */
#include "platform/gui/Gui.h"

#include <cstdio>

#include "platform/clock/Clock.h"
#include "platform/gui/HeadlessBackend.h"
#include "platform/gui/InputScript.h"
#include "platform/gui/SdlBackend.h"
#include "platform/gui/Settings.h"

namespace plat::gui {
namespace {

// Virtual time of a headless run starts here, like the real clock, away from 0.
constexpr uint32_t kHeadlessClockStart = 1000;

std::unique_ptr<WindowSystem>& current() {
  static std::unique_ptr<WindowSystem> system;
  return system;
}

std::unique_ptr<Backend> chooseBackend() {
  const Size screen = settings::screenSize();
  const auto choice = settings::backendChoice();
  if (choice != settings::BackendChoice::Headless) {
    // Without an explicit choice of SDL, a failed open falls through to headless silently.
    if (auto sdl = SdlBackend::open(screen)) return sdl;
    if (choice == settings::BackendChoice::Sdl) std::fprintf(stderr, "quelbo: no display opens, running headless\n");
  }
  // Headless time is virtual: waits take no real time and every run of an
  // input script gives the same result.
  if (!plat::clock::isFake()) plat::clock::useFakeClock(kHeadlessClockStart);
  return std::make_unique<HeadlessBackend>(screen);
}

void loadInputScript(WindowSystem& ws) {
  const std::string path = settings::inputScript();
  if (path.empty()) return;
  std::vector<ScriptError> errors;
  auto script = InputScript::load(path, &errors);
  if (!script) {
    std::fprintf(stderr, "quelbo: cannot read the input script %s\n", path.c_str());
    return;
  }
  // Lines that cannot be read are reported and left out; the rest of the script still runs.
  for (const auto& e : errors) std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), e.line, e.message.c_str());
  ws.setInputScript(std::move(script));
}

}  // namespace

WindowSystem& init() {
  if (!current()) {
    current() = std::make_unique<WindowSystem>(chooseBackend());
    loadInputScript(*current());
  }
  return *current();
}

WindowSystem& initWith(std::unique_ptr<Backend> backend) {
  // The old system is destroyed before the new one is built, so the two never exist side by side.
  // No input script is loaded on this path.
  current().reset();
  current() = std::make_unique<WindowSystem>(std::move(backend));
  return *current();
}

WindowSystem& ws() { return current() ? *current() : init(); }

bool running() { return current() != nullptr; }

void shutdown() { current().reset(); }

bool displayLost() { return XConnection::lost(); }

void sleep(uint32_t ms) {
  if (running())
    ws().sleep(ms);
  else
    plat::clock::sleep(ms);
}

}  // namespace plat::gui
