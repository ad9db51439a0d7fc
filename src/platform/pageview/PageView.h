#pragma once
// Stand-in for the web browser control of the sound-archive pane: a plain
// page view of our own in a child window. It shows local pages only (a
// "file:" address or a Windows path; a query is ignored): headings,
// paragraphs and links, one a line, a link followed when it is clicked. Of
// the page's script it knows one thing: a link with a "data-urls" attribute
// adds those addresses to the value of the page element its "data-target" names ("urls" when it names none), as
// the archive page's download buttons do; then the view reports a command
// state change. A link with an "href" opens that page.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gui/Types.h"

namespace plat::pageview {

class PageView {
 public:
  enum ReadyState : int { kUninitialized = 0, kLoading = 1, kInteractive = 3, kComplete = 4 };

  struct Element {
    std::string id;
    std::string value;
  };
  struct Line {
    std::string text;
    bool heading = false;
    std::string href;    // resolved address of a link to another page
    std::string urls;    // addresses a download link puts into the page (as written, relative ones resolved)
    std::string target;  // id of the element they go to
  };

  // A child window of `parent` at `placement` (the parent's pixels), shown.
  PageView(gui::Hwnd parent, const Rect& placement);
  ~PageView();
  PageView(const PageView&) = delete;
  PageView& operator=(const PageView&) = delete;

  gui::Hwnd hWnd() const { return hwnd_; }
  void setLeft(int x);
  void setSize(int width, int height);

  // No dialog boxes of its own (it never shows any).
  bool Silent = false;
  // Opens a page; a page that cannot be read shows a line saying so and
  // completes all the same.
  void Navigate2(std::string_view address);
  int readyState() const { return readyState_; }
  const std::string& locationURL() const { return location_; }

  // The page element with that id; nullptr when the page has none.
  Element* getElementById(std::string_view id);
  const std::vector<Line>& lines() const { return lines_; }
  // A press on a line (0 = the first line of the page).
  void click(int line);
  int lineHeight() const;

  // The page (or one of its frames) has been opened.
  std::function<void()> NavigateComplete2;
  // The page's state changed (a script ran).
  std::function<void()> CommandStateChange;

  // The address as a host path, for "file:" addresses and Windows paths; "" for any other.
  static std::string hostPathOf(std::string_view address);
  // A page's text: its lines and elements, relative addresses resolved against `base` (a folder address).
  static void parse(std::string_view html, std::string_view base, std::vector<Line>& lines,
                    std::vector<Element>& elements);

 private:
  bool handle(gui::Message& m);
  void draw();
  int lineAt(int y) const;  // the page's line at that height of the window

  gui::Hwnd hwnd_ = 0;
  std::string location_;
  int readyState_ = kUninitialized;
  std::vector<Line> lines_;
  std::vector<Element> elements_;
  int topLine_ = 0;
  int pressedLine_ = -1;  // the line the left button was pressed on, while it is held
};

}  // namespace plat::pageview
