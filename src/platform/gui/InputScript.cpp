#include "platform/gui/InputScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "platform/clock/Clock.h"
#include "platform/files/WorkingFiles.h"
#include "platform/gui/StepWatch.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/WindowSystem.h"
#include "platform/text/Text.h"

namespace plat::gui {
namespace {

constexpr uint32_t kWaitStepMs = 10;

using Kind = ScriptCommand::Kind;

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Splits off the first word; `rest` keeps what follows, trimmed.
std::string_view word(std::string_view& rest) {
  rest = trim(rest);
  std::size_t n = 0;
  while (n < rest.size() && !std::isspace(static_cast<unsigned char>(rest[n]))) ++n;
  std::string_view w = rest.substr(0, n);
  rest = trim(rest.substr(n));
  return w;
}

std::optional<int> integer(std::string_view s) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<double> decimal(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::string text(s);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> buttonNamed(std::string_view s) {
  const std::string l = plat::text::toLower(s);
  if (l == "left") return 1;
  if (l == "right") return 2;
  if (l == "middle") return 4;
  return std::nullopt;
}

// Reads "X Y" from the front of `rest`.
bool point(std::string_view& rest, ScriptCommand& c) {
  const auto x = integer(word(rest));
  const auto y = integer(word(rest));
  if (!x || !y) return false;
  c.x = *x;
  c.y = *y;
  return true;
}

// One line to a command; the error text when it cannot be read.
std::optional<std::string> parseLine(std::string_view line, ScriptCommand& c) {
  std::string_view rest = line;
  const std::string name = plat::text::toLower(word(rest));
  if (name == "wait") {
    const auto ms = integer(word(rest));
    if (!ms || *ms < 0 || !rest.empty()) return "wait needs a number of milliseconds";
    c.kind = Kind::Wait;
    c.value = *ms;
  } else if (name == "move") {
    c.kind = Kind::Move;
    if (!point(rest, c) || !rest.empty()) return "move needs X Y";
  } else if (name == "down" || name == "up") {
    c.kind = name == "down" ? Kind::Down : Kind::Up;
    const auto b = buttonNamed(word(rest));
    if (!b || !rest.empty()) return name + " needs left, right or middle";
    c.value = *b;
  } else if (name == "click") {
    c.kind = Kind::Click;
    if (!point(rest, c)) return "click needs X Y";
    c.value = 1;
    if (!rest.empty()) {
      const auto b = buttonNamed(word(rest));
      if (!b || !rest.empty()) return "click takes left, right or middle after X Y";
      c.value = *b;
    }
  } else if (name == "wheel") {
    const auto notches = decimal(word(rest));
    if (!notches || !rest.empty()) return "wheel needs a number of notches";
    c.kind = Kind::Wheel;
    // Held to what one wheel message carries (16 bits): a larger turn keeps its direction.
    c.value = int(std::lround(std::clamp(*notches * 120.0, -32768.0, 32767.0)));
  } else if (name == "key") {
    const std::string dir = plat::text::toLower(word(rest));
    const auto key = vk::fromName(word(rest));
    if ((dir != "down" && dir != "up") || !key || !rest.empty()) return "key needs down or up and a key";
    c.kind = dir == "down" ? Kind::KeyDown : Kind::KeyUp;
    c.value = *key;
  } else if (name == "type") {
    c.kind = Kind::Type;
    // The text is the rest of the line after the one space behind the
    // word, as it stands: spaces are typed too, even a single one.
    const std::size_t after = line.find_first_not_of(" \t");
    const std::size_t text = after + name.size() + 1;
    c.text = text < line.size() ? std::string(line.substr(text)) : std::string();
    if (c.text.empty()) return "type needs a text";
  } else if (name == "drop") {
    c.kind = Kind::Drop;
    if (!point(rest, c) || rest.empty()) return "drop needs X Y PATH";
    c.text = std::string(rest);
  } else if (name == "screenshot") {
    c.kind = Kind::Screenshot;
    c.text = std::string(rest);
    if (c.text.empty()) return "screenshot needs a file name";
  } else if (name == "disk") {
    c.kind = Kind::Disk;
    const std::string room = plat::text::toLower(word(rest));
    const auto bytes = room == "free" ? std::optional<int>(-1) : integer(room);
    if (!bytes || (*bytes < 0 && room != "free") || !rest.empty()) return "disk needs a number of bytes or free";
    c.value = *bytes;
  } else if (name == "quit") {
    c.kind = Kind::Quit;
    if (!rest.empty()) return "quit takes nothing";
  } else {
    return "unknown command \"" + name + "\"";
  }
  return std::nullopt;
}

}  // namespace

InputScript InputScript::parse(std::string_view text, std::vector<ScriptError>* errors) {
  InputScript script;
  int lineNo = 0;
  while (!text.empty()) {
    const auto eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    ++lineNo;
    // A "#" starts a comment, except in the free text of type and drop.
    std::string_view probe = line;
    const std::string first = plat::text::toLower(word(probe));
    if (first != "type" && first != "drop") line = line.substr(0, line.find('#'));
    // A typed text keeps its spaces at the end; only the line's end goes.
    if (first == "type") {
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
      while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
    } else {
      line = trim(line);
    }
    if (line.empty()) continue;
    ScriptCommand c;
    c.line = lineNo;
    if (auto error = parseLine(line, c)) {
      if (errors) errors->push_back({lineNo, *error});
      continue;
    }
    script.commands_.push_back(std::move(c));
  }
  return script;
}

std::unique_ptr<InputScript> InputScript::load(const std::string& hostPath, std::vector<ScriptError>* errors) {
  std::ifstream in(hostPath, std::ios::binary);
  if (!in) return nullptr;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return std::make_unique<InputScript>(parse(text, errors));
}

void InputScript::tellDone() const {
  if (next_ > told_ && stepsDone(int(told_) + 1, int(next_))) told_ = next_;
}

void InputScript::step(WindowSystem& ws) {
  const uint32_t now = plat::clock::now();
  const bool clockMoved = !clockSeen_ || now != lastClock_;
  bool inputSent = false;
  while (next_ < commands_.size()) {
    const ScriptCommand& c = commands_[next_];
    // What was done is told before the next command starts, once its input was handled.
    if (!inputSent && !(c.kind == Kind::Wait && waiting_)) tellDone();
    if (c.kind == Kind::Wait) {
      if (!waiting_) {
        waiting_ = true;
        waitUntil_ = now + uint32_t(c.value);
      }
      if (!plat::clock::reached(now, waitUntil_)) {
        if (plat::clock::isFake() && !clockMoved)
          plat::clock::advance(std::min<uint32_t>(kWaitStepMs, uint32_t(plat::clock::elapsed(now, waitUntil_))));
        break;
      }
      waiting_ = false;
      ++next_;
      continue;
    }
    // The program handles the input before the screenshot in a pass of its own.
    if (c.kind == Kind::Screenshot && inputSent) break;
    // Input the program is not ready for waits, as a person would; the
    // clock goes on meanwhile. The disk fills whatever the program does.
    if (ws.scriptInputHeld() && c.kind != Kind::Screenshot && c.kind != Kind::Quit && c.kind != Kind::Disk) {
      if (plat::clock::isFake() && !clockMoved) plat::clock::advance(kWaitStepMs);
      break;
    }
    ++next_;
    // Where the hand puts the pointer: moved on from where the program put it
    // while a button is held.
    const Point shift = ws.pointerShift();
    const Point to{c.x + shift.x, c.y + shift.y};
    switch (c.kind) {
      case Kind::Move:
        ws.injectMouseMove(to);
        break;
      case Kind::Down:
      case Kind::Up:
        ws.injectMouseButton(c.value, c.kind == Kind::Down);
        break;
      case Kind::Click:
        ws.injectMouseMove(to);
        ws.injectMouseButton(c.value, true);
        ws.injectMouseButton(c.value, false);
        break;
      case Kind::Wheel:
        ws.injectWheel(c.value);
        break;
      case Kind::KeyDown:
      case Kind::KeyUp:
        ws.injectKey(c.value, c.kind == Kind::KeyDown);
        break;
      case Kind::Type:
        ws.injectText(c.text);
        break;
      case Kind::Drop:
        // Things are dropped where the pointer is.
        ws.injectMouseMove({c.x, c.y});
        ws.injectDrop({c.x, c.y}, c.text);
        break;
      case Kind::Screenshot:
        if (!ws.saveScreenshot(c.text)) std::fprintf(stderr, "input script: cannot write %s\n", c.text.c_str());
        break;
      case Kind::Quit:
        ws.requestQuit();
        break;
      case Kind::Disk:
        plat::files::setWriteBudget(c.value);
        break;
      case Kind::Wait:
        break;
    }
    inputSent = inputSent || (c.kind != Kind::Screenshot && c.kind != Kind::Disk);
  }
  if (next_ >= commands_.size() && !inputSent) tellDone();
  if (next_ >= commands_.size() && !quitSent_) {
    quitSent_ = true;
    ws.requestEnd();
  }
  clockSeen_ = true;
  lastClock_ = plat::clock::now();
}

}  // namespace plat::gui
