#pragma once
// The member set every feature controller answers. The command router, the
// start-up, the scene organizer, the drop handling and the dialog scene's
// answer router call these members by name; each defaults to "not answered",
// so a controller has only the members it needs and the caller's default
// applies to the rest.
//
// Header only and below the scenes, the dialogs and the features, so that all
// of them, and the application core, speak this one protocol.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "skin/elements/Variant.h"

// A sound dropped on a scene: a sample carried out of the pool's list, or a
// file from outside that the sample library has just taken in.
struct SoundDrop {
  int32_t x = 0, y = 0;  // screen pixels
  std::string name;      // the sample's display name
  int32_t item = 0;      // its catalogue item; 0 when the drop does not know it
  bool fromOutside = false;
};

// What the scene under a drop did with it.
enum class DropAnswer {
  None,   // nothing there takes a sound; nothing happens
  Taken,  // the controller used it
  Clip,   // it lies on the song the scene shows: a clip of the arrangement at the point
  // The scene takes no sounds: the drop handling refuses it with a message.
  Refused,
};

// A dragged sound's window over the shown scene.
enum class DragStep { Opened, Moved, Closed };

// The points of a main loop pass where the features check their own state,
// in the order a pass reaches them. The points keep each check where it has
// always been among the main module's own: a feature's check may use what the
// work before its point left (the playheads moved, the LEDs drawn).
enum class PassPoint {
  First,           // before the generators' playheads: the effects studio's play cursor
  AfterTransport,  // after the playheads, the generators' stop and the wind and seek keys
  AfterLeds,       // after the effect LEDs
  Last,            // the pass's last check
};

// A sound file entered into the sample catalogue.
struct CatalogueEntry {
  std::string name;
  std::string file;
  double length = 0;  // beats
  int16_t group = 12;
  int32_t item = 0;
};

class FeatureController {
 public:
  virtual ~FeatureController() = default;
  // The state a controller publishes to the scenes layer (ArrangerController,
  // MixerController, ...); each such interface names itself here, so that a
  // controller is found under the view its class derives from.
  using PublishedView = FeatureController;

  // Resolves the controller's element names to element indexes; once, at start.
  virtual void FirstInit() {}
  virtual void SecondInit() {}
  // 1 when the element is one of the controller's own, 0 otherwise.
  virtual int32_t TakeCommand(const std::string& befehl, const std::string& befehlValue, const std::string& elementName,
                              int32_t elementIndex, const std::string& scrollValue) {
    (void)befehl, (void)befehlValue, (void)elementName, (void)elementIndex, (void)scrollValue;
    return 0;
  }
  // An event of one of the controller's elements (control/FeatureEvents.h
  // names them and reads their values); 1 when the controller took it.
  virtual int32_t TakeEvent(const std::string& eventName, const std::string& elementName, int32_t elementIndex,
                            const skin::VariantList& values) {
    (void)eventName, (void)elementName, (void)elementIndex, (void)values;
    return 0;
  }
  virtual void OrganizeContextMenu(const std::string& key) { (void)key; }

  // ---- keys and drops: the keyboard and the drop handling pick the
  // controller by the scene shown, as the router picks it by prefix.
  // A key pressed (down) or let go; shift is 1 with Shift, 2 with Ctrl, 4
  // with Alt. Offered to the controller of each scene shown, then to those
  // whose row takes keys on every scene; true when the controller took it.
  virtual bool TakeKey(int16_t keyCode, int16_t shift, bool down) {
    (void)keyCode, (void)shift, (void)down;
    return false;
  }
  // A sound dropped on one of the controller's scenes; only rows that say
  // they take drops are asked, every other scene refuses them.
  virtual DropAnswer TakeSoundDrop(const SoundDrop& drop) {
    (void)drop;
    return DropAnswer::None;
  }
  // Whether the point (screen pixels) of the controller's scene takes a sound
  // at all: a file dropped from outside where none is taken is refused before it is taken in.
  virtual bool TakesSoundAt(int32_t x, int32_t y) {
    (void)x, (void)y;
    return true;
  }
  // A sound dragged over the controller's scene, the pointer at x, y (screen pixels).
  virtual void FollowDrag(int32_t x, int32_t y, DragStep step) { (void)x, (void)y, (void)step; }

  // ---- the main loop. At each point of every pass, every controller in the
  // feature table's order; that order is the order the checks have within a
  // point (the drum pads before the recording studio before the noise
  // generator), so a new feature's row decides where its check runs.
  virtual void EachPass(PassPoint point) { (void)point; }
  // The mouse button let go anywhere, after the drag window closed: whatever
  // a held press started (a wind, a held pad, a repeat) ends. In the table's order.
  virtual void MouseReleased() {}
  // The window of its scene that a click in the engine's track view over the
  // scene reaches, as a press and a release; 0: such clicks reach nothing.
  virtual int32_t TrackViewClickWindow() { return 0; }
  // The LED elements of the effect group the effect key (a button's key in
  // the scene's LED set) belongs to; none for a key of no group.
  virtual std::vector<int32_t> EffectGroupLeds(std::string_view effectKey) {
    (void)effectKey;
    return {};
  }

  // ---- what the scene organizer asks of the controller of a scene it composes.
  // The page of its scene it shows (the name of a scene of its own); "" none.
  virtual std::string ShownPage() { return {}; }
  // The element whose place the engine's arranger view takes on its scene; 0 none.
  virtual int32_t TrackListElement() { return 0; }
  // Its scene is left (`samePlace`: for the same scene again, another page
  // of it): what plays there stops and its metronome goes off, by the
  // controller's own members, as a click on its Stop or Metro would.
  virtual void LeaveScene(bool samePlace) { (void)samePlace; }

  // ---- the sample library: answered by the controller whose row keeps the
  // catalogue. A sound file entered as a sample, converted where it must be;
  // none when it is refused, which the library has told the user.
  [[nodiscard]] virtual std::optional<CatalogueEntry> ImportSoundFile(const std::string& path) {
    (void)path;
    return std::nullopt;
  }
  // The pool group the library's list shows; 0 when none.
  virtual int32_t ShownSampleGroup() { return 0; }

  // ---- a generator's step matrix, which the main loop keeps in step with
  // the engine while the generator's scene shows.
  // The engine's pattern into the matrix: with `reportedOnly` (every pass)
  // only once the engine reported a change; otherwise always (a switch to
  // the scene, which also gives the engine the scene's metronome).
  virtual void ShowEnginePattern(bool reportedOnly) { (void)reportedOnly; }
  // The playheads follow the generator's playback, or the song's while it
  // plays (songPlays); false when neither runs.
  virtual bool FollowPlayback(bool songPlays) {
    (void)songPlays;
    return false;
  }
  // The song stopped: the generator's own playback stops too, on its own
  // scene (onItsScene) always, elsewhere where it goes on playing unseen;
  // false when it stopped nothing.
  virtual bool StopWithSong(bool onItsScene) {
    (void)onItsScene;
    return false;
  }
  // The playheads of a playback that stopped end; false when none had stopped.
  virtual bool EndStoppedPlayheads() { return false; }

  // ---- what the end of the program would lose of the person's work beside
  // the song (a take, a sample's edits): the text key that names it, "" for nothing.
  virtual std::string WorkLostAtEnd() { return {}; }

  // ---- the end of the program, once the settings are written: first what
  // the feature keeps on disk besides them, then, with the window gone, the
  // players and libraries it holds are let go.
  virtual void SaveAtEnd() {}
  virtual void ReleaseAtEnd() {}

  // ---- the start: the page of its scene the controller shows first (as its
  // row names it), once its element names are resolved.
  virtual void ShowPageFirst(const std::string& page) { (void)page; }
  // Its files read once every controller has its elements and the settings
  // store is there; and, once the surface is up, what went wrong with them told.
  virtual void LoadAtStart() {}
  // After a person's input: what the feature holds that the run must not
  // lose to a kill is kept where the next start finds it (written only
  // when it changed).
  virtual void KeepWorkCopy() {}
  // Once the start is over: the work a killed run left with the feature
  // (KeepWorkCopy's) opened again, unsaved; its name for the start's
  // notice, "" when there was none.
  virtual std::string OfferWorkBack() { return {}; }
  virtual void TellStartProblems() {}
};
