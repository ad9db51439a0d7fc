#pragma once
// The values of the application state that the scene organizer, its
// composers and the communication object read and write. They belong to the
// application core, which answers each accessor with a reference to its own
// variable, so the key handlers and the arranger's scrolling read the very
// values the scenes write. SceneAppValues keeps them itself (tests, or a core
// that keeps them here). The bar position and the generators' sounds per bar
// live in the engine proxy's application state.
#include <array>
#include <cstdint>
#include <string>

namespace skin::scenes {

struct ArrangerRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const ArrangerRect&, const ArrangerRect&) = default;
};

class SceneAppState {
 public:
  virtual ~SceneAppState() = default;

  // A surface that owns the keyboard is up (message dialog, video export,
  // an arranger file dialog); every scene switch clears it.
  virtual bool& DialogModalFlag() = 0;
  // The about page is shown with the mouse position locked.
  virtual bool& ImpressumShownFlag() = 0;
  // Trace lines are wanted ("MakeMSG.txt" in the program folder).
  virtual bool TraceFlag() = 0;
  // Written only by the scene composers: bars kept left of the current bar,
  // and bars per horizontal scroll step of the arranger view.
  virtual int32_t& ArrangerLeadBars() = 0;
  virtual int32_t& ArrangerScrollStep() = 0;
  // Read once at start-up from the track elements of MAIN and ANIMATOR.
  virtual ArrangerRect MainArrangerRect() = 0;
  virtual ArrangerRect AnimatorArrangerRect() = 0;
  // The transport display's texts of display mode 0 to 7 (1 the mix, 2 the
  // effects studio's sample, 3 the recording take, 4 the voice text, 5 the
  // hyper sound, 6 the bass sound, 7 the noise generator).
  virtual std::string& DisplayTime(int32_t mode) = 0;
  virtual std::string& DisplayName(int32_t mode) = 0;
  virtual std::string& DisplayBar(int32_t mode) = 0;
  // The sum of the recording studio's playback (0 or 1), metronome (0 or 2)
  // and count-in (0 or 4) flags.
  virtual int32_t PlaybackType() = 0;
};

// One display mode's texts, in this order.
struct DisplayTextRecord {
  std::string time;
  std::string name;
  std::string bar;
};

// The values kept in the object itself.
class SceneAppValues : public SceneAppState {
 public:
  bool dialogModal = false;
  bool impressumShown = false;
  bool trace = false;
  int32_t leadBars = 0;
  int32_t scrollStep = 0;
  ArrangerRect mainArranger;
  ArrangerRect animatorArranger;
  std::array<DisplayTextRecord, 8> displayTexts;
  std::array<int32_t, 3> playbackTypeMask{};

  bool& DialogModalFlag() override { return dialogModal; }
  bool& ImpressumShownFlag() override { return impressumShown; }
  bool TraceFlag() override { return trace; }
  int32_t& ArrangerLeadBars() override { return leadBars; }
  int32_t& ArrangerScrollStep() override { return scrollStep; }
  ArrangerRect MainArrangerRect() override { return mainArranger; }
  ArrangerRect AnimatorArrangerRect() override { return animatorArranger; }
  std::string& DisplayTime(int32_t mode) override { return record(mode).time; }
  std::string& DisplayName(int32_t mode) override { return record(mode).name; }
  std::string& DisplayBar(int32_t mode) override { return record(mode).bar; }
  int32_t PlaybackType() override { return playbackTypeMask[0] + playbackTypeMask[1] + playbackTypeMask[2]; }

 private:
  DisplayTextRecord& record(int32_t mode) {
    return displayTexts[static_cast<std::size_t>(mode >= 0 && mode < 8 ? mode : 0)];
  }
};

}  // namespace skin::scenes
