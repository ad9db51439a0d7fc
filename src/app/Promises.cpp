#include "app/Promises.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <utility>

#include <unistd.h>

#include "app/StartupFigures.h"
#include "control/AppContext.h"
#include "control/ShownValues.h"
#include "engine/EngineFacts.h"
#include "engine/ProgramServices.h"
#include "foundation/Guarded.h"
#include "foundation/MessagesShown.h"
#include "foundation/ProgressShown.h"
#include "platform/clock/Clock.h"
#include "platform/clock/RealTime.h"
#include "platform/files/Changes.h"
#include "platform/files/Failures.h"
#include "platform/files/Files.h"
#include "platform/files/LargePages.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/toollib/ToolLib.h"
#include "platform/video/VideoWriter.h"
#include "platform/gfx/TextCuts.h"
#include "platform/gui/Covering.h"
#include "platform/gui/Gui.h"
#include "platform/gui/StepWatch.h"
#include "platform/text/Text.h"
#include "skin/engine/SceneWindowContract.h"
#include "skin/engine/SkinEngineFacade.h"

namespace {

// Beats are sums of quarters and tempo fractions: a hair's overlap is none.
constexpr double kBeatTolerance = 1e-6;

std::string number(double b) { return plat::text::numberToText(b); }

// When the last pass of the main loop (not a nested one) began, for the benches' input_answered figure.
uint64_t g_outerPassStart = 0;

// Microseconds of [from, to] the progress window showed in.
uint64_t progressShownIn(uint64_t from, uint64_t to) {
  const uint64_t shown = progressShownAtMicros();
  if (shown == 0) return 0;
  const uint64_t hidden = progressHiddenAtMicros() == 0 ? to : progressHiddenAtMicros();
  const uint64_t a = std::max(from, shown);
  const uint64_t b = std::min(to, hidden);
  return b > a ? b - a : 0;
}

// The memory the program holds: resident, or in a sanitized build the heap
// in use as the sanitizer's allocator counts it (a sum it keeps, cheap to read).
uint64_t heldBytes() {
  return ProgramPromises::kSanitized ? plat::files::heapInUseBytes() : plat::files::residentBytes();
}

// `host` is `folder` or lies inside it.
bool inside(const std::filesystem::path& host, const std::filesystem::path& folder) {
  if (folder.empty()) return false;
  const std::string f = folder.lexically_normal().string(), h = host.lexically_normal().string();
  return h.rfind(f, 0) == 0 && (h.size() == f.size() || f.back() == '/' || h[f.size()] == '/');
}

// A path as a line may show it: its Windows spelling, a byte of no whole
// letter written as "\xE9" so that the line stays whole text.
std::string readable(const std::filesystem::path& host) {
  std::string name = plat::files::toWindows(host);
  if (name.empty()) name = host.string();
  std::string out;
  const std::vector<std::size_t> broken = plat::text::brokenBytes(name);
  std::size_t from = 0;
  for (const std::size_t at : broken) {
    out.append(name, from, at - from);
    out += "\\x" + plat::text::hex(static_cast<unsigned char>(name[at]), 2);
    from = at + 1;
  }
  return out.append(name, from);
}

std::string mib(double bytes) { return std::to_string(int64_t(bytes / 1048576.0 + 0.5)) + " MiB"; }
// A factor as a person writes it ("2.2").
std::string factor(double f) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", f);
  return text;
}

// The pool's sample list as heldBytes sees it: a sanitized build's heap
// holds none of its blocks, mapped apart.
uint64_t sampleListBytes() {
  const enginefacts::SampleListBytes list = enginefacts::sampleListBytes();
  return list.heap + (ProgramPromises::kSanitized ? 0 : list.mapped);
}

// The takes held as heldBytes sees them: a sanitized build's heap counts
// each of their pieces whole.
uint64_t takeHeldBytes() {
  const plat::toollib::TakeMemory take = plat::toollib::takeMemory();
  return ProgramPromises::kSanitized ? take.reserved : take.written;
}

}  // namespace

// ---- the breaks still known, each allowed by name with why it still
// breaks; a test shows each one still breaking, and an entry whose fault is
// mended goes.
namespace {

constexpr AllowedBreak kAllowedBreaks[] = {
    {promise::kWorkKept, "as the run ended without a question",
     "the end of an input script asks nothing: a take, the effects studio's edits and the song's pattern and "
     "mixer edits not saved, and a sample the pool took in while its catalogue could not be written (a full "
     "disk), go with it, and nothing keeps them for the next start"},
};

}  // namespace

std::span<const AllowedBreak> allowedBreaks() { return kAllowedBreaks; }

const AllowedBreak* allowedBreakOf(const BrokenPromise& b) {
  for (const AllowedBreak& a : kAllowedBreaks) {
    if (b.promise != a.promise) continue;
    bool all = true;
    for (std::string_view what = a.what; all && !what.empty();) {
      const std::size_t bar = what.find('|');
      all = b.differs.find(what.substr(0, bar)) != std::string::npos;
      what = bar == std::string_view::npos ? std::string_view() : what.substr(bar + 1);
    }
    if (all) return &a;
  }
  return nullptr;
}

ProgramPromises::ProgramPromises(AppContext& app, ProgramServices& services) : app_(app), services_(services) {
  if (const char* log = std::getenv("QUELBO_STEP_LOG")) stepLog_ = log;
}

ProgramPromises::~ProgramPromises() = default;

std::vector<BrokenPromise> ProgramPromises::broken() {
  std::vector<BrokenPromise> out;
  const auto add = [&out](std::vector<BrokenPromise> more) {
    out.insert(out.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  };
  // Listed once: a list may tell what changed since it was last asked.
  const std::vector<ShownValue> shown = shownvalues::all(app_);
  add(playLight(shown));
  add(clipsApart());
  add(controlValues(shown));
  add(failureTold());
  add(filesUntouched());
  add(memory());
  add(textWhole());
  add(keysReachTop());
  add(workKept());
  add(std::exchange(held_, {}));
  return out;
}

// ---- play-light: every transport light that shows (the main scene's Play,
// a generator's, the effects studio's, Record, the voice's) is lit exactly
// while what it starts plays, as the features list them beside their controls.
std::vector<BrokenPromise> ProgramPromises::playLight(const std::vector<ShownValue>& shown) {
  std::vector<BrokenPromise> out;
  for (const ShownValue& v : shown) {
    const bool lit = v.shown != 0.0;
    if (v.light && lit != (v.engine != 0.0))
      out.push_back({promise::kPlayLight, lit ? v.control + " is lit and what it starts does not play"
                                              : "what " + v.control + " starts plays and it is not lit"});
  }
  return out;
}

// ---- screen-state: every shown element's pixels are what its Paint draws
// from its state now (a switch that is on shows lit).
std::vector<BrokenPromise> ProgramPromises::screenState() {
  std::vector<BrokenPromise> out;
  // The fresh paint draws the texts again where they were.
  const plat::textcuts::Paused paused;
  for (const StalePicture& p : app_.skinEngine().StalePictures())
    out.push_back({promise::kScreenState,
                   p.scene + " " + p.element + ": " + std::to_string(p.pixels) + " pixels not as its state draws"});
  const plat::gui::WindowSystem::StaleScreen stale = plat::gui::ws().staleScreen();
  if (stale.pixels > 0)
    out.push_back({promise::kScreenState,
                   "the screen shows " + std::to_string(stale.pixels) + " pixels its windows no longer hold, within " +
                       std::to_string(stale.area.left) + "," + std::to_string(stale.area.top) + " to " +
                       std::to_string(stale.area.right) + "," + std::to_string(stale.area.bottom)});
  return out;
}

// ---- screen-state, its keys: while a scene holds the others (a notice, a
// question), the keyboard's focus lies where the keys reach the program,
// not in a scene held beneath, which passes none on: there the keys that
// answer the scene on top would be lost.
std::vector<BrokenPromise> ProgramPromises::keysReachTop() {
  if (!plat::gui::running()) return {};
  const plat::gui::Hwnd focus = plat::gui::ws().focus();
  if (focus == 0) return {};
  // The scene the focus lies in: the innermost whose window holds it (a
  // scene may lie within another's window).
  SkinEngineFacade& skin = app_.skinEngine();
  const int32_t scenes = skin.GetSceneNumber();
  int32_t in = 0;
  plat::gui::Hwnd inWindow = 0;
  for (int32_t s = 1; s <= scenes; ++s) {
    const auto window = static_cast<plat::gui::Hwnd>(skin.GetSceneWindowHwnd(s));
    if (window == 0 || !plat::gui::ws().isDescendant(window, focus)) continue;
    if (inWindow == 0 || plat::gui::ws().isDescendant(inWindow, window)) in = s, inWindow = window;
  }
  const SceneWindow* w = in != 0 ? skin.GetSceneWindow(in) : nullptr;
  if (w == nullptr || !w->ichDarfNichtSenden) return {};
  return {{promise::kScreenState, "the keys go to " + skin.GetSceneName(in) + ", which " +
                                      app_.organizer().sceneOnTop() + " holds: they reach nothing"}};
}

// ---- text-whole: every text drawn into a shown window in the step shows
// whole within its place and on the screen; a name cut by design ends in an
// ellipsis and fits, a view a person scrolls is not cut. The drawing notes
// what it drew cut, and where each line lies on its window; here each is
// named by its scene and element (or the window that is no scene's). A
// line the screen's edge cuts, or that lies under a window that does not
// cover it on purpose (a menu, a pop-up, a tip, a drag, a modal window over
// those it holds back do), is lost to the person as well.
namespace {

// Every shown window, each with what of it lies on the screen (screen pixels).
void shownWindows(plat::gui::Hwnd parent, const plat::Rect& room,
                  std::vector<std::pair<plat::gui::Hwnd, plat::Rect>>& out) {
  auto& ws = plat::gui::ws();
  for (plat::gui::Hwnd h : ws.children(parent)) {
    if (!ws.isVisible(h)) continue;
    const plat::Rect seen = ws.windowRect(h).intersect(room);
    out.emplace_back(h, seen);
    shownWindows(h, seen, out);
  }
}

std::string rectText(const plat::Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// A letter's soft edge may reach a pixel past the rest of the line: what a
// person must see of a line lies within it.
plat::Rect inkCore(const plat::Rect& ink) {
  const plat::Rect core{ink.left + 1, ink.top + 1, ink.right - 1, ink.bottom - 1};
  return core.empty() ? ink : core;
}

}  // namespace

std::vector<BrokenPromise> ProgramPromises::textWhole() {
  std::vector<plat::textcuts::Cut> cuts = plat::textcuts::take();
  std::vector<plat::textcuts::Shown> lines = plat::textcuts::takeShown();
  if (!plat::gui::running()) return {};
  auto& ws = plat::gui::ws();
  const plat::Size size = ws.screenSize();
  const plat::Rect screen{0, 0, size.width, size.height};
  std::vector<std::pair<plat::gui::Hwnd, plat::Rect>> shown;
  shownWindows(0, screen, shown);
  std::vector<BrokenPromise> out;
  // A window with a caption of its own names itself; a scene's by the scene
  // and its element under the text.
  SkinEngineFacade& skin = app_.skinEngine();
  const auto where = [&](plat::gui::Hwnd h, const plat::Rect& ink) {
    for (plat::gui::Hwnd w = h; w != 0; w = ws.parent(w))
      for (int32_t s = 1; s <= skin.GetSceneNumber(); ++s)
        if (skin.GetSceneWindowHwnd(s) == int32_t(w)) {
          const int x = ws.windowRect(h).left - ws.windowRect(w).left + (ink.left + ink.right) / 2;
          const int y = ws.windowRect(h).top - ws.windowRect(w).top + (ink.top + ink.bottom) / 2;
          std::string element = skin.ElementAt(s, x, y);
          return skin.GetSceneName(s) + " " + (element.empty() ? "-" : element);
        }
    const std::string caption = ws.caption(h);
    return "window \"" + (caption.empty() ? std::to_string(h) : caption) + "\"";
  };
  // The shown window each surface is the content of.
  std::map<const plat::Surface*, std::pair<plat::gui::Hwnd, plat::Rect>> windowOf;
  if (!cuts.empty() || !lines.empty())
    for (const auto& [h, seen] : shown) windowOf[ws.surface(h)] = {h, seen};
  for (const plat::textcuts::Cut& cut : cuts) {
    const auto it = windowOf.find(cut.surface);
    if (it == windowOf.end()) continue;
    const std::string how = cut.ink == cut.place
                                ? " is shortened to fit its place " + rectText(cut.place)
                                : " reaches " + rectText(cut.ink) + " beyond its place " + rectText(cut.place);
    out.push_back({promise::kTextWhole, where(it->second.first, cut.ink) + ": \"" + cut.text + "\"" + how});
  }
  // What the screen shows of each line; a text told of once.
  std::vector<std::pair<const plat::Surface*, std::string>> told;
  for (const plat::textcuts::Cut& cut : cuts) told.emplace_back(cut.surface, cut.text);
  // The scene a window is or lies in (0: none): a scene opened over
  // another (a dialog, the pool beside the song, a page) covers it on
  // purpose, as a menu does; a window over its own scene's text hides it.
  std::set<plat::gui::Hwnd> scenes;
  for (int32_t s = 1; s <= skin.GetSceneNumber(); ++s) scenes.insert(plat::gui::Hwnd(skin.GetSceneWindowHwnd(s)));
  const auto sceneOf = [&](plat::gui::Hwnd w) {
    while (w != 0 && !scenes.contains(w)) w = ws.parent(w);
    return w;
  };
  for (const plat::textcuts::Shown& line : lines) {
    const auto it = windowOf.find(line.surface);
    if (it == windowOf.end()) continue;
    const auto [h, seen] = it->second;
    if (std::find(told.begin(), told.end(), std::pair(line.surface, line.text)) != told.end()) continue;
    const plat::Rect origin = ws.windowRect(h);
    const plat::Rect ink = inkCore(line.ink).offset(origin.left, origin.top);
    const plat::Rect box = line.box.offset(origin.left, origin.top);
    // A view that scrolls reaches a line partly beyond what shows of it by
    // scrolling; a line within it shows whole.
    const bool across = (ink.left < seen.left || ink.right > seen.right) &&
                        !(line.scrollsAcross && (box.left < seen.left || box.right > seen.right));
    const bool down = (ink.top < seen.top || ink.bottom > seen.bottom) &&
                      !(line.scrollsDown && (box.top < seen.top || box.bottom > seen.bottom));
    std::string how;
    if (across || down) {
      how = ink.intersect(screen) != ink
                ? " reaches " + rectText(ink) + " beyond the screen's edge"
                : " reaches " + rectText(ink) + " beyond the window it lies in, " + rectText(seen) + " on the screen";
    } else if (const plat::Rect part = ink.intersect(seen); !part.empty()) {
      const std::vector<plat::gui::Hwnd> owners = ws.shownAt(part);
      const plat::gui::Hwnd scene = sceneOf(h);
      for (std::size_t i = 0; i < owners.size() && how.empty(); ++i) {
        const plat::gui::Hwnd over = owners[i];
        if (over == h || (over != 0 && plat::gui::coversOnPurpose(ws, over))) continue;
        if (const plat::gui::Hwnd overScene = sceneOf(over); overScene != 0 && overScene != scene) continue;
        if (over == 0) {
          how = " at " + rectText(part) + " lies beyond its window's shape";
        } else {
          const plat::Rect at = ws.windowRect(over);
          how = " at " + rectText(part) + " lies under " + where(over, part.offset(-at.left, -at.top));
        }
      }
    }
    if (how.empty()) continue;
    told.emplace_back(line.surface, line.text);
    out.push_back({promise::kTextWhole, where(h, line.ink) + ": \"" + line.text + "\"" + how});
  }
  return out;
}

// ---- clips-overlap: no two clips of the song lie on one another on a track.
std::vector<BrokenPromise> ProgramPromises::clipsApart() {
  std::map<int32_t, std::vector<enginefacts::SongClip>> byTrack;
  for (enginefacts::SongClip& c : enginefacts::songClips()) byTrack[c.track].push_back(std::move(c));
  std::vector<BrokenPromise> out;
  for (auto& [track, clips] : byTrack) {
    std::sort(clips.begin(), clips.end(), [](const auto& a, const auto& b) { return a.pos < b.pos; });
    // Each clip against the one reaching furthest among those before it.
    std::size_t reach = 0;
    for (std::size_t i = 1; i < clips.size(); ++i) {
      const auto& before = clips[reach];
      if (clips[i].pos < before.pos + before.length - kBeatTolerance)
        out.push_back({promise::kClipsOverlap, "track " + std::to_string(track + 1) + ": \"" + clips[i].name +
                                                   "\" at beat " + number(clips[i].pos) + " lies on \"" + before.name +
                                                   "\" at beat " + number(before.pos) + " (" + number(before.length) +
                                                   " beats long)"});
      if (clips[i].pos + clips[i].length > before.pos + before.length) reach = i;
    }
  }
  return out;
}

// ---- control-value: every control whose value the engine holds shows that
// value, as the features' own tables list them (the tables that tell the
// engine what the screen shows when they start).
std::vector<BrokenPromise> ProgramPromises::controlValues(const std::vector<ShownValue>& shown) {
  // A slider's place is a whole promille: a value sent between two is still the one shown.
  constexpr double kTolerance = 0.0015;
  std::vector<BrokenPromise> out;
  for (const ShownValue& v : shown)
    if (!v.light && !(std::abs(v.shown - v.engine) <= kTolerance))
      out.push_back({promise::kControlValue,
                     v.control + " shows " + number(v.shown) + " and the engine holds " + number(v.engine)});
  return out;
}

// ---- failure-told: a write, conversion or unpacking that failed is told in
// the step it failed in, by a notice or a question (the program's own or the
// system's message box).
uint64_t ProgramPromises::messagesShown() { return ::messagesShown() + uint64_t(plat::msgbox::lastShown().count); }

std::vector<BrokenPromise> ProgramPromises::failureTold() {
  // A file told of once a run was told at its first failure.
  const uint64_t failures = plat::files::failures() - plat::files::failuresToldBefore();
  const uint64_t messages = messagesShown();
  const uint64_t fresh = failures - std::exchange(failuresSeen_, failures);
  // A notice of this step tells of the failures before it only: the question
  // whether to replace the file, answered before its write failed, told nothing.
  const bool told = messages != std::exchange(messagesSeen_, messages) && failuresBeforeLastMessage() >= failures;
  if (fresh == 0 || told) return {};
  return {{promise::kFailureTold, std::to_string(fresh) + (fresh == 1 ? " write failed" : " writes failed") +
                                      " in this step and no notice was shown"}};
}

// ---- file-untouched: a file a person keeps changes only in the step a save,
// export or import of exactly that file was confirmed in. A person's files
// are those of the installation's folder (C:\Quelbo\: the mixes, the save
// folders, backgrounds, videos, downloads and the samples mixes bring) but
// its product folder (the program beside its skin, settings and catalogue,
// and the sound library), and every file outside the installation but the
// temporary folder's.
void ProgramPromises::personsFolder(const std::filesystem::path& host) { personsFolders_.push_back(host); }

bool ProgramPromises::personsFile(const std::filesystem::path& host) const {
  for (const auto& folder : programsFolders_)
    if (inside(host, folder)) return false;
  for (const auto& folder : personsFolders_)
    if (inside(host, folder)) return true;
  return !inside(host, plat::files::root());
}

// A confirmation holds in the step it was given in and the next (the work it
// starts may go on under a progress window while the next lines of input are
// handled), on while its file is being written (a decoding of minutes is put
// in place at its end) and while its file keeps changing.
// A door's word counts only where the person was asked: a file that lay
// there (in any capitals) is confirmed by their Yes alone, whatever the door
// says; and only for the file the disk names so, not one in other capitals.
std::vector<BrokenPromise> ProgramPromises::filesUntouched() {
  using plat::files::Changes;
  const Changes changes = plat::files::takeChanges();
  std::set<std::string> unasked;  // a door confirmed them over a file that lay there, and nobody was asked
  for (const auto& [key, confirmation] : changes.confirmed)
    if (changes.asked(key)) {
      confirmed_[key] = 2;
      confirmedAnew_.insert(key);
    } else {
      unasked.insert(key);
    }
  for (const std::string& key : changes.writing)
    if (const auto it = confirmed_.find(key); it != confirmed_.end()) it->second = 2;
  std::vector<BrokenPromise> out;
  for (const auto& [host, what] : changes.changed)
    if (const auto it = confirmed_.find(Changes::key(host)); it != confirmed_.end()) {
      it->second = 2;
    } else if (personsFile(host)) {
      out.push_back({promise::kFileUntouched,
                     readable(host) + " was " + what +
                         (unasked.contains(Changes::key(host))
                              ? ": a file of that name lay there, and nobody was asked whether it may be replaced"
                              : ", and no save, export or import of exactly that file was confirmed")});
    }
  // A name the program made holds whole letters wherever the names it came from did.
  for (const auto& [host, at] : changes.cutNames)
    if (personsFile(host))
      out.push_back({promise::kFileUntouched, readable(host) + " was named with a letter cut short at byte " +
                                                  std::to_string(at + 1) +
                                                  " of its name, where the names it came from hold whole letters"});
  for (auto it = confirmed_.begin(); it != confirmed_.end();)
    it = --it->second <= 0 ? confirmed_.erase(it) : std::next(it);
  return out;
}

// ---- memory: held within the idle size plus kSoundsFactor times the sounds held,
// a take the recording holds in memory (its frames as they come), the
// pool's sample list (a row of the list for every sample of its category)
// and a video being exported: the pictures it holds for its encoders, and
// what they work in and have encoded for the file.
std::vector<BrokenPromise> ProgramPromises::memory() {
  if (idleBytes_ == 0) return {};
  const double sounds = double(enginefacts::soundBytes());
  const double take = double(takeHeldBytes());
  const double list = double(sampleListBytes());
  const double video = double(plat::video::picturesHeldForEncoders());
  const double encoding = double(plat::video::encodingHeld());
  const double held = double(heldBytes());
  const double allowed =
      double(idleBytes_ + kScenesMarginBytes) + kSoundsFactor * sounds + take + list + video + encoding;
  if (held <= allowed) return {};
  return {{promise::kMemory, std::string(kSanitized ? "heap in use " : "resident ") + mib(held) + " where idle " +
                                 mib(double(idleBytes_)) + " + " + mib(double(kScenesMarginBytes)) + " + " +
                                 factor(kSoundsFactor) + " x " + mib(sounds) + " of sounds held + " + mib(take) +
                                 " of a take + " + mib(list) + " of the sample list + " + mib(video) +
                                 " of a video's pictures + " + mib(encoding) + " of its encoders allow " +
                                 mib(allowed)}};
}

// ---- held-screen: a pass of the interface thread's own work (what it
// slept not counted) over the limit while no progress window showed.
void ProgramPromises::watchPasses(bool on) {
  watching_ = on;
  plat::textcuts::watch(on);
  // What failed and what was told while the program started is the start's.
  failuresSeen_ = plat::files::failures() - plat::files::failuresToldBefore();
  messagesSeen_ = messagesShown();
  // So is what it wrote; the folders are known now.
  plat::files::takeChanges();
  confirmed_.clear();
  confirmedAnew_.clear();
  const std::string& program = app_.state.ProgramFolder;
  std::erase_if(personsFolders_, [this](const auto& f) { return f == installationFolder_; });
  programsFolders_.clear();
  installationFolder_.clear();
  if (on && !program.empty()) {
    installationFolder_ = plat::files::toHost(plat::files::normalize(program + "..\\..\\"));
    personsFolders_.push_back(installationFolder_);
    programsFolders_ = {plat::files::toHost(plat::files::normalize(program + "..\\")),
                        plat::files::toHost(plat::files::tempFolder())};
  }
  const uint64_t held = heldBytes(), counted = enginefacts::soundBytes() + sampleListBytes();
  idleBytes_ = on && held > counted ? held - counted : 0;
  passStartsNow();
}

void ProgramPromises::passStartsNow() {
  passStart_ = plat::clock::realMicros();
  g_outerPassStart = passStart_;
  sleptAtStart_ = plat::clock::realMicrosSlept();
  cpuAtStart_ = plat::clock::threadCpuMicros();
  readyAtStart_ = plat::clock::threadReadyMicros();
  ownWaitsAtStart_ = plat::clock::threadOwnWaits();
  plat::clock::takeLongestWork(0);
}

void ProgramPromises::leavesLoop() { passStarts(); }

void ProgramPromises::backInLoop() {
  if (watching_) passStartsNow();
}

void ProgramPromises::passStarts() {
  if (!watching_) return;
  const uint64_t now = plat::clock::realMicros();
  const uint64_t slept = plat::clock::realMicrosSlept();
  const uint64_t span = now - passStart_;
  const uint64_t asleep = std::min(span, slept - sleptAtStart_);
  const uint64_t shown = progressShownIn(passStart_, now);
  const uint64_t cpu = plat::clock::threadCpuMicros();
  const uint64_t ready = plat::clock::threadReadyMicros();
  const uint64_t ownWaits = plat::clock::threadOwnWaits();
  const uint64_t awake = span - asleep;
  uint64_t work = awake - std::min(awake, shown);
  // While the thread was ready to run, the machine gave the processor to
  // other work: time the program did not spend. It is spread over the pass,
  // the part the progress window showed in included.
  if (awake > 0) work -= std::min(work, uint64_t(double(ready - readyAtStart_) * double(work) / double(awake)));
  // A pass in which the thread never waited of its own (for a lock, another
  // thread or the disk) spent the time it did not run waiting for a
  // processor, told as such or not: only its own work counts.
  if (kHeldByOwnWorkOnly || ownWaits == ownWaitsAtStart_) work = std::min(work, cpu - cpuAtStart_);
  passStart_ = now;
  sleptAtStart_ = slept;
  cpuAtStart_ = cpu;
  readyAtStart_ = ready;
  ownWaitsAtStart_ = ownWaits;
  // For the benches: how long after the person's input the progress window came.
  if (const uint64_t came = progressAppearedAtMicros(); came != progressSeen_) {
    progressSeen_ = came;
    const uint64_t input = plat::gui::inputHandledAtMicros();
    writeStartupFigures("progress_shown after_input_ms " + std::to_string(came > input ? (came - input) / 1000 : 0));
  }
  // For the benches: how long after the person's input long work under its window was done.
  if (const uint64_t gone = progressGoneAtMicros(); gone != progressGone_) {
    progressGone_ = gone;
    const uint64_t input = plat::gui::inputHandledAtMicros();
    writeStartupFigures("progress_gone after_input_ms " + std::to_string(gone > input ? (gone - input) / 1000 : 0));
  }
  // For the benches: a pass that kept the screen waiting a tenth of a second or more, however short of the limit.
  if (work >= 100'000) writeStartupFigures("screen_waited ms " + std::to_string(work / 1000));
  // For the benches: how long after the person's input the pass that took it was over and the screen redrawn.
  // A dialog, or long work under its progress window, passes the loop inside that pass of the main loop, so
  // its end is the start of the main loop's next pass.
  if (plat::gui::passDepth() == 1) {
    const uint64_t input = plat::gui::inputHandledAtMicros();
    if (input >= g_outerPassStart && input != 0)
      writeStartupFigures("input_answered after_input_ms " + std::to_string((now - input) / 1000));
    g_outerPassStart = now;
  }
  if (work <= uint64_t(kHeldScreenMs) * 1000) {
    plat::clock::takeLongestWork(0);
    return;
  }
  std::string what = plat::clock::takeLongestWork(work);
  if (what.empty()) what = "the main loop's pass";
  const std::string ms = std::to_string(work / 1000);
  std::fprintf(stderr, "quelbo: the screen was held %s ms by %s\n", ms.c_str(), what.c_str());
  held_.push_back({promise::kHeldScreen, ms + " ms by " + what});
}

void ProgramPromises::stepsDone(int firstStep, int lastStep, const std::function<void(const StepCheck&)>& told) {
  StepCheck check;
  check.firstStep = firstStep;
  check.lastStep = lastStep;
  lastStep_ = lastStep;
  check.scene = app_.organizer().sceneOnTop();
  std::replace(check.scene.begin(), check.scene.end(), ' ', '_');
  if (check.scene.empty()) check.scene = "-";
  check.broken = broken();
  // A fresh paint of every shown element costs a sanitized build a third of
  // a second: a step log weighs the screen against the elements' state when
  // another scene or page came on top (where a picture left from before
  // shows); the whole-program tests weigh it at each test's end.
  if (!stepLog_.empty() && check.scene != screenCheckedIn_) {
    screenCheckedIn_ = check.scene;
    for (BrokenPromise& b : screenState()) check.broken.push_back(std::move(b));
  }
  for (BrokenPromise& b : check.broken) b.allowedBy = allowedBreakOf(b);
  logLines(check);
  confirmedAnew_.clear();
  if (told) told(check);
}

void ProgramPromises::logLines(const StepCheck& check) {
  if (stepLog_.empty()) return;
  std::FILE* f = std::fopen(stepLog_.c_str(), "a");
  if (f == nullptr) return;
  for (int n = check.firstStep; n <= check.lastStep; ++n) {
    const std::string head = "step " + std::to_string(n) + " " + check.scene;
    if (check.broken.empty()) std::fprintf(f, "%s ok\n", head.c_str());
    for (const BrokenPromise& b : check.broken)
      std::fprintf(f, "%s %s: %s: %s\n", head.c_str(), b.allowedBy != nullptr ? "allowed" : "broken", b.promise.c_str(),
                   b.differs.c_str());
  }
  if (songDigest_) {
    const uint64_t song = guardedOr(uint64_t(0), songDigest_);
    std::fprintf(f, "song %d %016llx\n", check.lastStep, static_cast<unsigned long long>(song));
  }
  // What the memory promise counts beside the idle size and the sounds (a
  // take, the sample list, and the most a video export held since the last
  // line), for the walk's weighing of the resident size from outside.
  const uint64_t counted = takeHeldBytes() + sampleListBytes() + plat::video::takeMostHeldForExports();
  if (counted > 0) std::fprintf(f, "memory %d %llu\n", check.lastStep, static_cast<unsigned long long>(counted >> 10));
  // Where the song began to play in the sound written out, and what its
  // clips should make heard there, for the walk to listen to.
  for (const plat::audioengine::PlayStart& p : enginefacts::playStarts())
    std::fprintf(f, "played %d %lld %.6f %.6f %lld %s %.6f %.6f %lld\n", check.lastStep,
                 static_cast<long long>(p.frame), p.beat, p.framesPerBeat, static_cast<long long>(p.frames),
                 p.alone ? "alone" : "mixed", p.level, p.heard, static_cast<long long>(p.silent));
  // Where the steps went, for the walk's count of what it never reaches.
  for (const std::string& what : plat::gui::takeReached())
    std::fprintf(f, "reached %d %s\n", check.lastStep, what.c_str());
  // The files the person asked for in these steps, by whatever door: the
  // walk's look at the disk from outside takes the same word for them.
  for (const std::string& key : confirmedAnew_) std::fprintf(f, "confirmed %d %s\n", check.lastStep, key.c_str());
  std::fclose(f);
}

// ---- work-kept: what a person made that exists only in this run (a take
// or the effects studio's edits not saved, the voice generator's text and
// settings, the song's pattern and mixer edits, a sample the pool took in)
// is still held after each step, or went by their word: a save, the discard
// question answered, a confirmed delete of exactly that sample. What a run
// left without that word (the program keeps some of it itself, a killed run
// all it held) is offered back at the next start, as it was left.
namespace {

constexpr const char* kWorkRecord = "quelbo-work-left";

std::string described(const KeptWork& w) { return "the " + w.kind + (w.name.empty() ? "" : " \"" + w.name + "\""); }

// Long contents (a typed text, a set's digits) are named from a little
// before where they differ from the contents they are told against: two
// that begin alike would read the same.
std::string contentText(const std::string& content, const std::string& against) {
  constexpr std::size_t kShown = 80, kBefore = 20;
  if (content.size() <= kShown) return "\"" + content + "\"";
  std::size_t differs = 0;
  while (differs < content.size() && differs < against.size() && content[differs] == against[differs]) ++differs;
  const auto letterStart = [&](std::size_t at) {
    while (at > 0 && at < content.size() && (static_cast<unsigned char>(content[at]) & 0xC0) == 0x80) --at;
    return at;
  };
  const std::size_t from = letterStart(differs > kBefore ? differs - kBefore : 0);
  const std::size_t to = letterStart(std::min(content.size(), from + kShown));
  return "\"" + std::string(from > 0 ? "..." : "") + content.substr(from, to - from) +
         (to < content.size() ? "..." : "") + "\"";
}

std::string notBackAsLeft(const KeptWork& back, const KeptWork& left) {
  return described(left) + " is offered back as " + contentText(back.content, left.content) +
         " where the last run left " + contentText(left.content, back.content);
}

bool givenWord(const std::vector<keptwork::Word>& words, const KeptWork& w) {
  return std::any_of(words.begin(), words.end(), [&](const keptwork::Word& word) {
    return word.kind == w.kind && (word.name.empty() || word.name == w.name);
  });
}

std::string workKey(const KeptWork& w) { return w.kind + '\t' + w.name; }

const KeptWork* sameWork(const std::vector<KeptWork>& list, const KeptWork& w) {
  for (const KeptWork& k : list)
    if (k.kind == w.kind && k.name == w.name) return &k;
  return nullptr;
}

// The record a run leaves of its work: a line per piece, its fields split by tabs.
std::string recordText(const std::vector<KeptWork>& work) {
  std::string out;
  const auto field = [](std::string text) {
    std::replace(text.begin(), text.end(), '\t', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
  };
  for (const KeptWork& w : work)
    out += field(w.kind) + "\t" + field(w.name) + "\t" + field(w.content) + "\t" + (w.outlivesRun ? "1" : "0") + "\n";
  return out;
}

std::vector<KeptWork> recordRead(const std::filesystem::path& file) {
  std::vector<KeptWork> out;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    for (std::size_t at = 0;;) {
      const std::size_t tab = line.find('\t', at);
      fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
      if (tab == std::string::npos) break;
      at = tab + 1;
    }
    if (fields.size() == 4) out.push_back({fields[0], fields[1], fields[2], fields[3] == "1"});
  }
  return out;
}

// The content of a typed text or of settings written the way the program
// writes its files may end in a space the record keeps: compared whole.
bool sameContent(const KeptWork& a, const KeptWork& b) {
  std::string x = a.content, y = b.content;
  for (std::string* t : {&x, &y}) std::replace(t->begin(), t->end(), '\t', ' ');
  for (std::string* t : {&x, &y}) std::replace(t->begin(), t->end(), '\n', ' ');
  for (std::string* t : {&x, &y}) std::replace(t->begin(), t->end(), '\r', ' ');
  return x == y;
}

}  // namespace

std::vector<KeptWork> ProgramPromises::songWork(const std::vector<keptwork::Word>& words) {
  const int32_t opened = app_.state.SongsOpened;
  const bool newSong = std::exchange(songsOpened_, opened) != opened;
  songReplaced_ = newSong;
  std::vector<KeptWork> out;
  for (SongPart& part : song_) {
    if (const std::optional<std::string> print = enginefacts::workPrint(part.generator)) part.last = *print;
    // Opened anew, or given the person's word: the song's state now is theirs.
    if (newSong || givenWord(words, {part.kind, "", "", false})) part.opened = part.last;
    if (part.last != part.opened) out.push_back({part.kind, "", "", false});
  }
  return out;
}

// A pattern or the mixer as the song was opened again, with no other song in
// its place, is the person's own edit (a step set and cleared, a switch
// turned back, the mixer's reset): only another song can take it away.
bool ProgramPromises::editedBack(const KeptWork& w) const {
  return !songReplaced_ && std::any_of(song_.begin(), song_.end(), [&](const SongPart& p) { return w.kind == p.kind; });
}

std::vector<BrokenPromise> ProgramPromises::workKept() {
  if (workRecord_.empty()) return {};
  const std::vector<keptwork::Word> words = keptwork::takeWords();
  std::vector<KeptWork> now = keptwork::held(app_);
  for (KeptWork& w : songWork(words)) now.push_back(std::move(w));
  // The first look after the start: what the last run left is back.
  std::vector<BrokenPromise> out = std::exchange(leftNotBack_, {});
  for (const KeptWork& left : std::exchange(leftToLook_, {})) {
    const KeptWork* back = sameWork(now, left);
    if (back == nullptr && keptwork::holdsFromBefore(app_, left)) continue;
    // A pool sample whose file went away between the runs is no longer there to offer.
    if (back == nullptr && left.kind == "pool sample" && !plat::files::fileExists(left.name)) continue;
    if (back == nullptr)
      out.push_back({promise::kWorkKept,
                     described(left) + ", which the last run left without the person's word, is not offered back"});
    else if (!sameContent(*back, left))
      out.push_back({promise::kWorkKept, notBackAsLeft(*back, left)});
  }
  for (const KeptWork& was : work_)
    if (sameWork(now, was) == nullptr && !givenWord(words, was) && !editedBack(was))
      out.push_back(
          {promise::kWorkKept, described(was) + " went, and the person neither saved it nor said to let it go"});
  // Work the person let go that is still held (the discard question
  // answered as the program ends) goes at the end by that word.
  std::set<std::string> held;
  for (const KeptWork& w : now) {
    held.insert(workKey(w));
    if (givenWord(words, w)) letGo_.insert(workKey(w));
  }
  std::erase_if(letGo_, [&](const std::string& key) { return !held.contains(key); });
  work_ = now;
  writeWorkLeft(now);
  return out;
}

void ProgramPromises::writeWorkLeft(const std::vector<KeptWork>& left) {
  std::string text = recordText(left);
  if (text == workRecorded_) return;
  std::ofstream(workRecord_, std::ios::binary | std::ios::trunc) << text;
  workRecorded_ = std::move(text);
}

void ProgramPromises::runEnds(bool personEnded, const std::function<void(const StepCheck&)>& told) {
  if (workRecord_.empty()) return;
  StepCheck check;
  // Told after the last step, on the scene the run ended on.
  check.firstStep = check.lastStep = lastStep_ + 1;
  check.scene = app_.organizer().sceneOnTop();
  std::replace(check.scene.begin(), check.scene.end(), ' ', '_');
  if (check.scene.empty()) check.scene = "-";
  const std::vector<keptwork::Word> words = keptwork::takeWords();
  std::vector<KeptWork> now = keptwork::held(app_);
  for (KeptWork& w : songWork(words)) now.push_back(std::move(w));
  const std::string how =
      personEnded ? " as the person ended the program, named by no question" : " as the run ended without a question";
  std::vector<KeptWork> left;
  for (const KeptWork& w : now) {
    const KeptWork* before = sameWork(work_, w);
    if (givenWord(words, w) || letGo_.contains(workKey(w))) continue;
    if (!w.outlivesRun) {
      check.broken.push_back({promise::kWorkKept, described(w) + " went" + how});
    } else if (before != nullptr && !sameContent(*before, w)) {
      // What the run keeps for the next start is what the person left.
      check.broken.push_back({promise::kWorkKept, described(w) + " was " + contentText(before->content, w.content) +
                                                      " and is kept as " + contentText(w.content, before->content) +
                                                      how});
      left.push_back(*before);
    } else {
      left.push_back(w);
    }
  }
  for (const KeptWork& was : work_)
    if (sameWork(now, was) == nullptr && !givenWord(words, was) && !editedBack(was))
      check.broken.push_back({promise::kWorkKept, described(was) + " went" + how});
  writeWorkLeft(left);
  // The run's work is judged once, here: the end may come within a step (the
  // discard question's Yes), and what the end lets go afterwards is not lost,
  // nor may a later look write over what is kept for the next start.
  workRecord_.clear();
  for (BrokenPromise& b : check.broken) b.allowedBy = allowedBreakOf(b);
  if (check.broken.empty()) return;
  logLines(check);
  if (told) told(check);
}

// What the person makes is watched from the end of the start: the start
// song as it was opened, the work the features hold, and what the last run
// left, kept in the program folder from one run to the next.
void ProgramPromises::watchWork(bool on) {
  const std::string& programFolder = app_.state.ProgramFolder;
  keptwork::takeWords();
  work_.clear();
  song_.clear();
  workRecord_.clear();
  workRecorded_.clear();
  leftByLastRun_.clear();
  letGo_.clear();
  leftNotBack_.clear();
  leftToLook_.clear();
  if (!on || programFolder.empty()) return;
  workRecord_ = plat::files::toHost(programFolder + kWorkRecord);
  leftByLastRun_ = recordRead(workRecord_);
  workRecorded_ = recordText(leftByLastRun_);
  songsOpened_ = app_.state.SongsOpened;
  for (const auto& [kind, generator] : {std::pair{"hyper pattern", 1}, std::pair{"bass pattern", 2},
                                        std::pair{"groove pattern", 3}, std::pair{"mixer", 0}}) {
    const std::string print = enginefacts::workPrint(generator).value_or(std::string());
    song_.push_back({kind, generator, print, print});
  }
  work_ = keptwork::held(app_);
  // What the last run left and the start holds already is looked at now,
  // before the person's first step can change it; what comes back in the
  // first passes (a song's copy after a crash) at the first look.
  for (const KeptWork& left : leftByLastRun_) {
    const KeptWork* back = sameWork(work_, left);
    if (back == nullptr)
      leftToLook_.push_back(left);
    else if (!sameContent(*back, left))
      leftNotBack_.push_back({promise::kWorkKept, notBackAsLeft(*back, left)});
  }
}
