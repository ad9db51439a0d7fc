#pragma once
// The window system: one tree of windows (32-bit handles), their messages,
// timers, the input state and the composited screen. One object serves the
// whole process (plat::gui::ws(), see Gui.h); tests make their own.
//
// Coordinates: a window's placement is relative to its parent's client area
// (a window has no frame, so client and window areas are the same); a
// top-level window is placed in screen pixels. Re-parenting keeps the
// placement's numbers, as the window system the program was written for
// does: a child detached from its parent (setParent(h, 0)) becomes a
// top-level window at those numbers taken as screen coordinates.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"
#include "platform/gui/Backend.h"
#include "platform/gui/Region.h"
#include "platform/gui/Types.h"

namespace plat::gui {

class InputScript;

class WindowSystem {
 public:
  // A handler answers true when it handled the message. Unhandled wheel
  // messages go on to the parent window.
  using Handler = std::function<bool(Message&)>;
  // A filter answering true in the Before phase swallows the message: the
  // window's handler, the filters installed before it and the After phase
  // do not see it. Its answer in the After phase is ignored.
  using Filter = std::function<bool(Message&, FilterPhase)>;
  using TimerCallback = std::function<void(uint32_t timerId)>;

  explicit WindowSystem(std::unique_ptr<Backend> backend);
  ~WindowSystem();
  WindowSystem(const WindowSystem&) = delete;
  WindowSystem& operator=(const WindowSystem&) = delete;

  Backend& backend();

  // ---- windows
  // A new window, hidden unless `windowStyle` holds style::Visible. A parent
  // that does not exist makes it top-level.
  Hwnd createWindow(Hwnd parent, const Rect& placement, uint32_t windowStyle = 0, std::string_view caption = {},
                    uint32_t extendedStyle = 0);
  // Sends Destroy to the window and then to its children, and removes them.
  void destroyWindow(Hwnd h);
  // How a widget lets go of its window: its handler dropped first, so the
  // Destroy messages no longer reach the widget being torn down; nothing
  // when the window went already (with its parent).
  void releaseWindow(Hwnd h);
  bool isWindow(Hwnd h) const;
  Hwnd parent(Hwnd h) const;
  // Returns the previous parent (0 for top-level), or 0 when it fails (a
  // missing window, or a parent that lies inside the window itself).
  Hwnd setParent(Hwnd h, Hwnd newParent);
  // Children from the bottom of the z-order to the top; 0 gives the top-level
  // windows (the topmost ones last).
  std::vector<Hwnd> children(Hwnd h) const;
  Hwnd topLevel(Hwnd h) const;
  bool isDescendant(Hwnd ancestor, Hwnd h) const;  // true for h itself too

  // Placement relative to the parent (screen for top-level windows).
  Rect placement(Hwnd h) const;
  Rect windowRect(Hwnd h) const;  // screen pixels
  Rect clientRect(Hwnd h) const;  // 0, 0, width, height
  // Places the window and orders it among its siblings: insertAfter is
  // HwndTop, HwndBottom, HwndTopmost, HwndNoTopmost or the sibling to lie
  // just below. Without swp::NoActivate a top-level window is activated.
  bool setWindowPos(Hwnd h, Hwnd insertAfter, int x, int y, int width, int height, uint32_t flags);
  bool moveWindow(Hwnd h, const Rect& placement);  // no z-order change, no activation
  bool bringToTop(Hwnd h);                         // top of its siblings
  bool sendToBottom(Hwnd h);
  bool setTopmost(Hwnd h, bool topmost);

  bool show(Hwnd h, bool visible);
  bool isVisible(Hwnd h) const;  // its own flag
  bool isShown(Hwnd h) const;    // it and every ancestor visible
  bool enable(Hwnd h, bool enabled);
  bool isEnabled(Hwnd h) const;
  // The whole style word, as set; Visible and Disabled in it show/hide and
  // enable/disable the window.
  uint32_t styleOf(Hwnd h) const;
  bool setStyle(Hwnd h, uint32_t windowStyle);
  uint32_t exStyleOf(Hwnd h) const;
  bool setExStyle(Hwnd h, uint32_t extendedStyle);
  std::string caption(Hwnd h) const;
  bool setCaption(Hwnd h, std::string_view text);
  const Surface* icon(Hwnd h) const;
  bool setIcon(Hwnd h, const Surface& picture);

  // The window's retained content, as large as the window. Its owner paints
  // into it and then calls invalidate so that the screen shows the change.
  Surface* surface(Hwnd h);
  const Surface* surface(Hwnd h) const;
  // The content for a drawing that covers `area` (client pixels) at once:
  // when that is the whole window, what it showed before may be left
  // undefined instead of being laid out first.
  Surface* surfaceToCover(Hwnd h, const Rect& area);
  // Every window's retained content together: the windows and their bytes.
  struct SurfaceTotals {
    std::size_t windows = 0;
    std::size_t bytes = 0;
  };
  SurfaceTotals surfaceTotals() const;
  // The content of windows not shown is packed at the end of each pass once
  // nobody has asked for it for a whole pass; this packs it now, for points
  // where no caller holds a window's pixels.
  void packHiddenContent();
  // Colour of the content a window starts with and grows by.
  bool setBackground(Hwnd h, Pixel colour);
  // Marks (part of) the window to be recomposited and sends it one Paint
  // message, coalesced, at the end of the current pass.
  bool invalidate(Hwnd h, std::optional<Rect> clientArea = std::nullopt);
  // Marks (part of) the window to be recomposited without a Paint message:
  // for owners that have already drawn the new content, so that drawing in
  // answer to a Paint does not ask for the next one.
  bool contentChanged(Hwnd h, std::optional<Rect> clientArea = std::nullopt);
  // Delivers a pending Paint at once. Outside the message loop the screen
  // is recomposited and shown too; within a pass, the pass shows it at its end.
  bool updateWindow(Hwnd h);
  // A Paint is asked for and not delivered yet: asking again adds nothing.
  bool paintPending(Hwnd h) const;

  // The shape: clips drawing and hit testing, in window coordinates. nullopt
  // takes it away (the window is a rectangle again).
  bool setRegion(Hwnd h, std::optional<Region> region);
  const Region* region(Hwnd h) const;

  // ---- queries
  // The window that takes the mouse at a screen point: the deepest shown
  // window there, by z-order and region. A disabled child gives its parent;
  // 0 when only the desktop lies there.
  Hwnd windowFromPoint(Point screen) const;
  // The child of `parent` at a point of its client area (cwp flags); the
  // parent itself when no child lies there, 0 when the point is outside it.
  Hwnd childFromPoint(Hwnd parent, Point client, uint32_t flags = cwp::All) const;
  Point screenToClient(Hwnd h, Point screen) const;
  Point clientToScreen(Hwnd h, Point client) const;
  // The first top-level window (top of the z-order first) whose caption is
  // `caption`, without regard to case; 0 when there is none.
  Hwnd findWindow(std::string_view caption) const;

  Hwnd activeWindow() const;
  Hwnd setActiveWindow(Hwnd h);  // activates h's top level; returns the previous
  Hwnd focus() const;
  Hwnd setFocus(Hwnd h);  // returns the previous focus
  Hwnd capture() const;
  Hwnd setCapture(Hwnd h);  // returns the previous capture
  void releaseCapture();

  // ---- messages
  void setHandler(Hwnd h, Handler handler);
  // A filter for one window, or for every window when h is 0. Filters
  // installed later see a message first (Before) and last (After).
  int addFilter(Hwnd h, Filter filter);
  void removeFilter(int filterId);
  // Queued until the next pass. Input with hwnd 0 is routed when it is
  // taken from the queue (capture, z-order and regions of that moment).
  void postMessage(Message m);
  // Delivers at once through the filters and the handler; true when handled.
  bool sendMessage(Message& m);
  // Whether the message next in the queue is a letter typed to `h` (to the
  // focus, when that is h): a field may answer a run of letters once.
  bool letterQueuedFor(Hwnd h) const;
  // One pass: the platform's input, every message queued before the pass,
  // the timers that are due, paints, compositing.
  void processPendingMessagesOnce();
  // The pause a polling loop makes between its passes (see Backend::sleep).
  void sleep(uint32_t ms);
  // Drops the presses, wheel turns and typed keys that have come in and not
  // been handled yet (the backend's too): what the user did while the
  // program could not answer is not done afterwards.
  void discardPendingInput();
  // Passes until `until` answers true, or `modal` (when not 0) is destroyed
  // or hidden, or a quit is requested. Meanwhile input to windows outside
  // `modal` and its descendants is dropped. Loops nest. Answers false when it
  // ended by a quit request. `until` is asked after each message too, since
  // the input behind the one that ends the loop is the loop outside's: it
  // only looks, and counts nothing.
  bool runModalLoop(Hwnd modal, const std::function<bool()>& until);
  // One pass of a modal loop over `modal`: what has come is handled, input
  // to windows outside it dropped, as while a modal dialog shows.
  void runModalPass(Hwnd modal);
  // A window shown modally while the program's own loop goes on (its
  // skinned dialogs): until it is let go, or while it is hidden, the mouse
  // and drops reach only it and its descendants, as in a modal loop; the
  // keys still go to the focus, and the program keeps back those that do
  // not answer the window. Holds and loops nest.
  void holdModal(Hwnd modal);
  void letGoModal(Hwnd modal);
  Hwnd modalWindow() const;  // the innermost modal window, 0 when none
  // The close request a window manager sends: Close to every shown top-level
  // window (to every top-level window when none is shown), and quitRequested.
  // The program may ask the person before it ends (quitMayAsk).
  void requestQuit();
  // The screen's window put away by the desktop (see Backend::minimize);
  // false when the backend has nowhere to put it.
  bool minimizeScreen();
  // The same for an end nobody can be asked about (the end of an input
  // script, a lost display): quitMayAsk is false.
  void requestEnd();
  bool quitRequested() const;
  bool quitMayAsk() const;
  void clearQuitRequest();

  // ---- timers: they fire from any pass, modal loops included. A timer
  // with a callback calls it; one without sends Timer to its window. Setting
  // an existing (window, id) pair restarts it. With h 0 and id 0 a new id is
  // chosen. Returns the id, 0 on failure.
  uint32_t setTimer(Hwnd h, uint32_t id, uint32_t periodMs, TimerCallback callback = {});
  bool killTimer(Hwnd h, uint32_t id);
  // Milliseconds until the next timer is due (0 when one is due), or nullopt.
  std::optional<uint32_t> nextTimerDue() const;

  // ---- input, as the backends and tests inject it (screen coordinates,
  // clamped to the screen)
  void injectMouseMove(Point screen);
  void injectMouseButton(int button, bool down);
  void injectWheel(int delta);
  void injectKey(int virtualKey, bool down);
  void injectText(std::string_view utf8);
  void injectDrop(Point screen, std::string_view pathOrText, bool isText = false);
  void setInputScript(std::unique_ptr<InputScript> script);
  const InputScript* inputScript() const;
  // While held, the input script's input waits (the program is not ready
  // for it yet); its waits and screenshots go on.
  void holdScriptInput(bool held);
  bool scriptInputHeld() const;

  // ---- input state
  // As the asynchronous key-state query: 0x8000 while the key is down, bit 0
  // when it was pressed since the previous query of that key (then cleared).
  int16_t getAsyncKeyState(int virtualKey);
  bool isKeyDown(int virtualKey) const;
  int mouseButtons() const;
  int shiftState() const;
  Point cursorPos() const;
  // How far the program has moved the cursor since the mouse buttons were
  // pressed: a hand on a mouse moves the cursor on from where the program
  // put it, so a replayed move made while a button is held is shifted by this.
  Point pointerShift() const;
  // Moves the cursor (the backend's too) and sends the move as input.
  void setCursorPos(Point screen);
  // The nearest point on the screen.
  Point onScreen(Point screen) const;
  void setCursorShape(CursorShape shape);
  CursorShape cursorShape() const;
  // As ShowCursor: a counter, the cursor shows while it is 0 or more.
  int showCursor(bool show);
  bool cursorVisible() const;
  // The text clipboard the edit fields share (UTF-8).
  std::string clipboardText() const;
  void setClipboardText(std::string_view utf8);

  // ---- screen
  Size screenSize() const;
  Size screenSizeTwips() const;
  int colourDepth() const { return 32; }
  int dpi() const { return 96; }
  bool setScreenSize(Size size);
  // The composite of every shown window, brought up to date.
  const Surface& screen();
  // Recomposites what changed and shows it; the changed area, empty when none.
  Rect composite();
  // Where the screen, brought up to date, differs from every shown window
  // composited afresh (a window's pixels changed without being marked):
  // the pixels that differ and the area holding them.
  struct StaleScreen {
    int pixels = 0;
    Rect area;
  };
  StaleScreen staleScreen();
  // Whose content the screen shows at each pixel of a screen area, row by
  // row: 0 where only the desktop shows.
  std::vector<Hwnd> shownAt(const Rect& screenArea) const;
  bool saveScreenshot(const std::string& hostPath);

  struct State;

 private:
  void fireDueTimers();
  void deliverPaints();
  void activate(Hwnd top, bool moveFocus);
  bool notify(Hwnd h, MessageType type, int64_t param = 0);  // sent at once
  void sendPaint(Hwnd h);

  std::unique_ptr<State> s_;
};

}  // namespace plat::gui
