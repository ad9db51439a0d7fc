#include "skin/elements/MCTaktleiste.h"

#include <cmath>

#include "foundation/CF.h"
#include "platform/clock/Clock.h"
#include "platform/text/Text.h"
#include "skin/elements/AppMasterContract.h"
#include "skin/elements/MCBitmap.h"

MCTaktleiste::MCTaktleiste() = default;

MCTaktleiste::~MCTaktleiste() = default;

void MCTaktleiste::CreateElement(const ElementCreateArgs& args) {
  const MCTransferbutton* record = takeCreateArgs(args);
  if (!record) return;
  const MCTransferbutton& tb = *record;
  auto make = [&](const std::string& name) { return skin::cf::CreateElementBitmap(args, name); };
  active_ = make(tb.Active);
  passive_ = make(tb.Passive);
  activeRollover_ = make(tb.ActiveRollover);
  passiveRollover_ = make(tb.PassiveRollover);
  if (activeRollover_ || passiveRollover_) fade_ = make(tb.Passive);
  patterns_.make(args, tb);
  copyRecordTables(tb, 0, false);

  for (int32_t i = 1; i <= 99; ++i) {
    const std::string name = GetSpecialValue("takt" + plat::text::zeroPadded(i, 2));
    if (name.empty()) break;
    ledCount_ = i;
    leds_.push_back(args.appmasterobject ? args.appmasterobject->GetElement(name) : nullptr);
  }
  bpm_ = plat::text::toInt32(args.BPMs);
  if (bpm_ == 0)
    if (auto n = plat::text::parseNumber(GetSpecialValue("BPM"))) bpm_ = plat::text::toInt32(*n);
  if (auto s = stepFor(bpm_)) step_ = *s;
}

std::optional<double> MCTaktleiste::stepFor(int32_t bpm) const {
  if (ledCount_ == 0) return std::nullopt;
  return (bpm != 0 ? 240.0 / bpm * 1000.0 : 1000.0) / ledCount_;
}

ElementControl* MCTaktleiste::led(int32_t k) const {
  return k >= 1 && std::size_t(k) < leds_.size() ? leds_[std::size_t(k)] : nullptr;
}

void MCTaktleiste::switchTo(int32_t k) {
  if (ElementControl* before = led(lit_)) before->PaintSilent(ElementState::Passive);
  lit_ = k;
  if (ElementControl* now = led(lit_)) now->PaintSilent(ElementState::Active);
}

void MCTaktleiste::PlayMeExtern(double time, double taktbreite) {
  if (taktbreite == 0) return;
  running_ = true;
  const double q = time / taktbreite;
  if (std::isfinite(q)) {
    // A time a hair below a bar's start leaves a fraction that rounds up to
    // one whole bar: that is still the bar's last LED, not one past it.
    const double fraction = q - std::floor(q);
    const int32_t k = std::min(int32_t(fraction * ledCount_) + 1, std::max(ledCount_, 1));
    if (k != lit_) switchTo(k);
  }
  running_ = false;
}

void MCTaktleiste::PlayMe() {
  const int32_t s = plat::text::toInt32(step_);
  if (s <= 0 || ledCount_ == 0) return;
  const int32_t elapsed = plat::clock::elapsed(uint32_t(startTime_), plat::clock::now());
  // Whole steps counted down to minus infinity, so that a start still ahead
  // of the clock also selects an LED of the row.
  const int64_t steps = (int64_t(elapsed) - ((int64_t(elapsed) % s + s) % s)) / s;
  const int32_t k = int32_t((steps % ledCount_ + ledCount_) % ledCount_) + 1;
  if (k != lit_) switchTo(k);
}

void MCTaktleiste::PlayElement(int32_t spalte) {
  if (spalte != lit_) switchTo(spalte);
}

int32_t MCTaktleiste::StartMe(int32_t time) {
  startTime_ = startTime_ == 0 ? int32_t(plat::clock::now()) : time;
  running_ = true;
  return startTime_;
}

int32_t MCTaktleiste::StopMe() {
  startTime_ = 0;
  ResetMe();
  running_ = false;
  return 0;
}

void MCTaktleiste::ResetMe() {
  if (lit_ == 0) return;
  if (ElementControl* m = led(lit_)) m->PaintSilent(ElementState::Passive);
  // The dark LED is no longer lit: the next step that selects it lights it.
  lit_ = 0;
}

void MCTaktleiste::SetBPMZahl(double BPMs) {
  const int32_t bpm = plat::text::toInt32(BPMs);
  if (bpm == bpm_) return;
  // Without a tempo the step keeps its length.
  const std::optional<double> newStep = bpm != 0 ? stepFor(bpm) : std::optional<double>(step_);
  if (running_ && newStep) {
    // The new start keeps the number of whole steps elapsed (and the part of
    // the current one), so the lit LED stays the one the elapsed time
    // selected at the old tempo.
    const int32_t oldS = plat::text::toInt32(step_);
    const int32_t newS = plat::text::toInt32(*newStep);
    if (oldS > 0 && newS > 0) {
      const uint32_t now = plat::clock::now();
      const int64_t elapsed = plat::clock::elapsed(uint32_t(startTime_), now);
      const int64_t whole = elapsed >= 0 ? elapsed / oldS : -((-elapsed + oldS - 1) / oldS);
      const int64_t part = elapsed - whole * oldS;
      const int64_t scaled = whole * newS + part * newS / oldS;
      startTime_ = int32_t(now - uint32_t(scaled));
    }
  }
  if (newStep) step_ = *newStep;
  bpm_ = bpm;
}

void MCTaktleiste::LoadGraphics(MCSourceMaster* sourcemaster) { patterns_.load(sourcemaster); }

void MCTaktleiste::UnloadAll() {
  leds_.assign(1, nullptr);
  unloadPictures({&active_, &passive_, &activeRollover_, &passiveRollover_, &fade_});
  patterns_.unload();
  persistence_ = nullptr;
  canvas_ = nullptr;
  interface_ = nullptr;
  tables_.clear();
}
