/*
 * Runs a dialog for opening or saving files that paints itself into a popup window and uses child
 * widgets for the list, the name and the caller's own fields. start() builds the window, lists the
 * folder and posts the initialised message; keys, clicks and list events then lead to goTo() for a
 * folder, or to confirm() and finish() for an ending. finish() hides the window and raises
 * DIALOGEND, while the widgets live on until the next build() or the destructor. The caller's
 * controls outlast the window, so their texts, checks and selections return at the next showing.
 */
#include "platform/filedialog/FileDialog.h"

#include <algorithm>
#include <cstdlib>

#include "platform/editfield/EditField.h"
#include "platform/files/Files.h"
#include "platform/files/NameFaults.h"
#include "platform/gfx/Clusters.h"
#include "platform/gfx/DrawText.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/gui/Covering.h"
#include "platform/gui/TipWindow.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/WindowSystem.h"
#include "platform/listbox/ListBox.h"
#include "platform/text/Text.h"

namespace plat::filedialog {

// ---------------------------------------------------------------- names

std::vector<FilterEntry> parseFilter(std::string_view filter) {
  // Pieces between bars pair up as label and pattern: "Wave|*.wav|All|*.*" gives two entries. A
  // last piece without a partner is dropped.
  std::vector<FilterEntry> out;
  std::vector<std::string> parts;
  std::string part;
  for (char c : filter) {
    if (c == '|') {
      parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parts.push_back(part);
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    // An empty pair ends the filter; whatever follows it is ignored.
    if (parts[i].empty() && parts[i + 1].empty()) break;
    out.push_back({parts[i], parts[i + 1]});
  }
  // The list is never left empty: pattern() and paint() use size() - 1 of it, and click() divides
  // by its size.
  if (out.empty()) out.push_back({"*.*", "*.*"});
  return out;
}

bool passesPattern(std::string_view name, std::string_view pattern) {
  // Tries the parts between semicolons one after the other, blanks around them removed, so "*.wav;
  // *.aif" takes either ending. An empty part matches nothing, and so does an empty pattern.
  std::size_t start = 0;
  while (start <= pattern.size()) {
    std::size_t cut = pattern.find(';', start);
    if (cut == std::string_view::npos) cut = pattern.size();
    std::string one = text::trim(std::string(pattern.substr(start, cut - start)));
    // "*.*" takes a name without a dot as well.
    if (one == "*.*" || (!one.empty() && files::matchesWildcard(name, one))) return true;
    // After the last part this is size + 1, which ends the loop.
    start = cut + 1;
  }
  return false;
}

namespace {

// The ending of a pattern that is one "*.ext" ("" otherwise).
std::string singleEnding(std::string_view pattern) {
  const std::string p = text::trim(std::string(pattern));
  // "*.wav" gives ".wav"; "*.*", "*.w?v" and "*.wav;*.aif" give "", since none of them names one
  // ending to add.
  if (p.size() < 3 || p.rfind("*.", 0) != 0 || p.find_first_of("*?;", 2) != std::string::npos) return {};
  return p.substr(1);
}

std::string withSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\') folder.push_back('\\');
  return folder;
}

}  // namespace

// An empty path in the answer means that the text names nothing usable. With folder "C:\Songs\",
// saving and pattern "*.wav", typed "take" becomes "C:\Songs\take.wav", while "take.v2" already
// has a dot and stays as it is.
TypedName resolveTypedName(std::string_view folder, std::string_view typed, bool saveMode, std::string_view pattern) {
  TypedName out;
  std::string name = text::trim(std::string(typed));
  // Quotes around a name are the user's, not the name's.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  if (name.empty()) return out;
  // A path as the host writes it ("/home/me/a.wav") is taken by its Windows path.
  if (files::isHostPath(name)) {
    const std::string windows = files::toWindows(name);
    if (windows.empty()) return out;
    name = windows;
  }
  // The folder is joined on as it stands, so it must end in a backslash, as goTo() leaves it.
  std::string path = files::isRelative(name) ? std::string(folder) + name : name;
  path = files::normalize(path);
  // Asked before the ending is added, so that typing "Takes" opens that folder instead of naming
  // "Takes.wav".
  if (files::folderExists(path)) {
    out.isFolder = true;
    out.path = withSlash(path);
    return out;
  }
  if (!path.empty() && path.back() == '\\') return out;  // a folder that is not there
  const std::string ending = singleEnding(pattern);
  const bool hasEnding = files::fileName(path).find('.') != std::string::npos;
  // When opening, an existing file without an ending is taken as typed; when saving, the ending is
  // added even if such a file exists.
  if (!ending.empty() && !hasEnding && (saveMode || !files::fileExists(path))) path += ending;
  out.path = path;
  return out;
}

// ---------------------------------------------------------------- widget

namespace {

// Measuring and drawing share these flags, or a label found to fit could break into other lines
// when drawn.
constexpr unsigned kPlaceFlags = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
constexpr int kPlaceLines = 2;

bool fitsPlace(const Font& font, std::string_view label, int width) {
  // The great height keeps the rectangle from limiting the lines; the width decides where they
  // break.
  const TextLayout layout = layoutText(metricsOf(font), label, Rect{0, 0, width, 1 << 20}, kPlaceFlags);
  if (layout.lines.size() > std::size_t(kPlaceLines)) return false;
  // A word that breaking at blanks leaves too wide would pass the count of lines, so each width is
  // checked too.
  return std::all_of(layout.lines.begin(), layout.lines.end(), [&](const TextLine& l) { return l.width <= width; });
}

// A place's label as its button shows it: whole, on up to two lines; a name
// too long for them keeps its end, which tells like-named folders apart.
std::string fittedPlaceLabel(const Font& font, const std::string& label, int width) {
  if (fitsPlace(font, label, width)) return label;
  // Whole letters as they show: never a part of an emoji sequence or a conjunct.
  for (std::size_t from = clusters::next(label, 0); from < label.size(); from = clusters::next(label, from)) {
    // Each turn drops one more cluster from the front, so the first tail that fits is the longest
    // one.
    std::string tail = "\u2026" + label.substr(from);
    if (fitsPlace(font, tail, width)) return tail;
  }
  return "\u2026";
}

// A path as "Look in" shows it: each folder's name ordered alone (a name
// written right to left reads so within its own stretch), the folders left
// to right as the path goes. A path too long for the box keeps its end, the
// folder looked in, and shows an ellipsis for the folders before it; a last
// name too long even alone keeps its beginning. Answers whether it was cut.
bool drawPath(Painter& p, const Font& font, const std::string& path, const Rect& box, Pixel ink) {
  // "C:\Songs\Takes\" gives "C:", "Songs" and "Takes"; the closing backslash leaves no empty name,
  // as the loop ends there.
  std::vector<std::string> names;
  for (std::size_t from = 0; from < path.size();) {
    const std::size_t end = std::min(path.find('\\', from), path.size());
    names.push_back(path.substr(from, end - from));
    from = end + 1;
  }
  const std::string separator = "\\", ellipsis = "\u2026";
  const int separatorWidth = font.width(separator);
  // Width of the path from a given folder on, with a separator after each name and, when folders
  // are left out, the ellipsis and its own separator in front.
  const auto widthFrom = [&](std::size_t first) {
    int w = first > 0 ? font.width(ellipsis) + separatorWidth : 0;
    for (std::size_t i = first; i < names.size(); ++i) w += font.width(names[i]) + separatorWidth;
    return w;
  };
  // Stops at the last name at the latest, so one is left to draw even when it is too wide.
  std::size_t first = 0;
  while (first + 1 < names.size() && widthFrom(first) > box.width()) ++first;
  const int top = box.top + (box.height() - font.height()) / 2;
  p.pushClip(box);
  int x = box.left;
  const auto put = [&](const std::string& piece) {
    font.drawLine(p, {x, top}, piece, ink);
    x += font.width(piece);
  };
  if (first > 0) {
    put(ellipsis);
    put(separator);
  }
  bool cut = first > 0;
  for (std::size_t i = first; i < names.size(); ++i) {
    // True for the last name alone: the loop above went on until the rest fitted or one name was
    // left. Room for its closing separator is held back.
    if (font.width(names[i]) > box.right - x - separatorWidth) {
      const FittedLine last =
          drawFittedLine(p, font, names[i], {x, box.top, box.right - separatorWidth, box.bottom}, top, ink);
      // The separator follows where the fitted text ends, not at the edge of the box.
      x = last.x + last.width;
      cut = cut || last.cut;
    } else {
      put(names[i]);
    }
    put(separator);
  }
  p.popClip();
  return cut;
}

}  // namespace

namespace {

constexpr int kWidth = 620;
constexpr int kTitle = 24;
constexpr int kPad = 8;
constexpr int kRow = 22;
// The reason a typed name was not taken: broken into lines, a long name too.
constexpr unsigned kProblemFlags = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;
constexpr int kPlacesWidth = 84;
constexpr int kLookInWidth = 72;
// Below the title and the "Look in" row: 24 + 8 + 22 + 8 = 62.
constexpr int kListTop = 62;
constexpr int kListHeight = 220;
constexpr int kButtonWidth = 90;

constexpr Pixel kFace = rgb(236, 236, 236);
constexpr Pixel kTitleBar = rgb(40, 64, 112);
constexpr Pixel kInk = rgb(0, 0, 0);
constexpr Pixel kWhite = rgb(255, 255, 255);
constexpr Pixel kFrame = rgb(96, 96, 96);
constexpr Pixel kProblemInk = rgb(176, 0, 0);

// A control the caller added. It outlives the window: edit and list exist from build() to the next
// destroyWindow(), the other fields carry the state across.
struct UserControl {
  std::string id;
  UserControlType type = UserControlType::Static;
  Rect rect;
  // For an edit field, its text while no widget holds it.
  std::string caption;
  bool checked = false;
  std::vector<std::string> strings;
  // -1 stands for no selection.
  int32_t selection = -1;
  std::unique_ptr<editfield::EditField> edit;
  std::unique_ptr<listbox::ListBox> list;
};

constexpr const char* kUnreadableFolder = "(This folder cannot be read.)";

struct Entry {
  std::string name;
  bool folder = false;
};

}  // namespace

struct FileDialog::Impl {
  explicit Impl(gui::WindowSystem& w, FileDialog& o) : ws(w), owner(o) {}
  // Takes the filters and the window out of the window system, as their callbacks hold this
  // object's address.
  ~Impl() { destroyWindow(); }

  gui::WindowSystem& ws;
  FileDialog& owner;

  bool openMode = false;
  bool multi = false;
  bool places = false;
  std::string title;
  std::vector<FilterEntry> filters = parseFilter("");
  std::size_t filterIndex = 0;
  std::string initialFolder;
  std::string proposedName;
  std::vector<std::unique_ptr<UserControl>> controls;

  gui::Hwnd hwnd = 0;
  bool shown = false;
  std::vector<int> filterIds;
  std::unique_ptr<listbox::ListBox> list;
  std::unique_ptr<editfield::EditField> nameField;
  // Row i of the list shows entries[i]. The line for an unreadable folder is one row more, hence
  // the checks of a row against entries.size().
  std::vector<Entry> entries;
  std::string folder;
  // Paths of the files chosen; they stay readable after the end until a cancel clears them or
  // another confirm replaces them.
  std::vector<std::string> result;
  // Why the name typed last was not taken, shown under the buttons on as
  // many lines as it needs: it names what was typed, which may be long.
  std::string problem;
  // By how much the window has already grown for the reason; refuse() takes it off before adding
  // the new height.
  int problemHeight = 0;

  // Layout of the showing.
  int listLeft = kPad;
  int panelTop = 0;
  int nameTop = 0;
  Rect upRect, okRect, cancelRect, filterRect;
  std::vector<std::pair<Rect, std::string>> placeRects;
  // The whole text of a place or a list entry shown cut, while the pointer rests on it.
  gui::TipWindow tip{ws};
  // Where "Look in" shows the folder, and whether it shows it cut.
  Rect lookInRect;
  bool lookInCut = false;

  UserControl* control(std::string_view id) const {
    for (const auto& c : controls)
      if (text::equalsNoCase(c->id, id)) return c.get();
    return nullptr;
  }

  void raise(const std::string& word, const std::string& param, int32_t number) {
    if (owner.onEvent) {
      // Called through a copy, so a handler that assigns a new onEvent does not destroy the
      // function it is running in.
      const EventHandler handler = owner.onEvent;
      handler(word, param, number);
    }
  }

  const std::string& pattern() const { return filters[std::min(filterIndex, filters.size() - 1)].pattern; }

  // ---- the window

  void destroyWindow() {
    tip.hide();
    if (hwnd == 0) return;
    // The filters go first, while the fields they watch still exist; the child widgets go before
    // their parent window.
    for (const int id : filterIds) ws.removeFilter(id);
    filterIds.clear();
    for (auto& c : controls) {
      // Just the widgets go; the control itself keeps its state for the next build().
      c->edit.reset();
      c->list.reset();
    }
    list.reset();
    nameField.reset();
    ws.destroyWindow(hwnd);
    hwnd = 0;
  }

  void build() {
    // Clears what the last showing left behind, since finish() merely hides the window.
    destroyWindow();
    listLeft = places ? kPad + kPlacesWidth + kPad : kPad;
    const int listWidth = kWidth - kPad - listLeft;
    panelTop = kListTop + kListHeight + kPad;
    int panelHeight = 0;
    // The panel for the caller's controls is as tall as the lowest one reaches, and takes no room
    // without them. Then panelTop and nameTop are both 62 + 220 + 8 = 290, and the window is 290 +
    // 2 * 30 + 8 = 358 high.
    for (const auto& c : controls) panelHeight = std::max(panelHeight, c->rect.bottom);
    if (panelHeight > 0) panelHeight += kPad;
    nameTop = panelTop + panelHeight;
    problem.clear();
    problemHeight = 0;
    const int height = nameTop + 2 * (kRow + kPad) + kPad;
    const Size screen = ws.screenSize();
    hwnd = ws.createWindow(0,
                           Rect::fromSize(std::max(0, (screen.width - kWidth) / 2),
                                          std::max(0, (screen.height - height) / 2), kWidth, height),
                           gui::style::Popup, title, gui::exstyle::ToolWindow);
    // A dialog over its owner, from its first paint on.
    gui::coverOnPurpose(ws, hwnd);
    ws.setHandler(hwnd, [this](gui::Message& m) { return handle(m); });

    upRect = Rect::fromSize(kWidth - kPad - 50, kTitle + kPad, 50, kRow);
    placeRects.clear();
    if (places) {
      int y = kListTop;
      for (const std::string& path : files::places(initialFolder)) {
        placeRects.push_back({Rect::fromSize(kPad, y, kPlacesWidth, 40), path});
        y += 48;
      }
    }

    list = std::make_unique<listbox::ListBox>(ws, hwnd, multi, false);
    list->place(Rect::fromSize(listLeft, kListTop, listWidth, kListHeight));
    list->onClick = [this] { listChanged(); };
    list->onDblClick = [this] { listActivated(); };
    list->onHover = [this](int index, bool cut, Point screen) {
      if (cut)
        showTip(list->text(index), screen);
      else
        hideTip();
    };
    // Keys pressed in the list act as in the name field, except that Return on a folder opens it.
    list->onKeyDown = [this](int key, int) {
      if (key == gui::vk::Return)
        listActivated();
      else if (key == gui::vk::Escape)
        finish(false);
    };
    list->show(true);

    // Needs hwnd, listLeft and panelTop, all set above.
    for (auto& c : controls) makeControl(*c);

    // The 100 leaves room for the captions, 96 wide, that paint() draws left of the field. Without
    // places the field is 620 - 8 - 90 - 8 - 108 = 406 wide, with them 314.
    const int fieldLeft = listLeft + 100;
    const int fieldWidth = kWidth - kPad - kButtonWidth - kPad - fieldLeft;
    nameField = std::make_unique<editfield::EditField>(ws, hwnd, false);
    nameField->place(Rect::fromSize(fieldLeft, nameTop, fieldWidth, kRow));
    nameField->setText(proposedName);
    // The proposed name is selected, so typing replaces it.
    nameField->setSelStart(0);
    nameField->setSelLength(nameField->length());
    nameField->show(true);
    filterIds.push_back(ws.addFilter(nameField->hwnd(), [this](gui::Message& m, gui::FilterPhase phase) {
      // Looks at the key in the phase before the field; answers true for the two keys handled here
      // and false for the rest.
      if (phase != gui::FilterPhase::Before || m.type != gui::MessageType::KeyDown) return false;
      if (m.key == gui::vk::Return) {
        confirm();
        return true;
      }
      if (m.key == gui::vk::Escape) {
        finish(false);
        return true;
      }
      return false;
    }));
    filterRect = Rect::fromSize(fieldLeft, nameTop + kRow + kPad, fieldWidth, kRow);
    okRect = Rect::fromSize(kWidth - kPad - kButtonWidth, nameTop, kButtonWidth, kRow + 2);
    cancelRect = Rect::fromSize(kWidth - kPad - kButtonWidth, nameTop + kRow + kPad, kButtonWidth, kRow + 2);
  }

  void makeControl(UserControl& c) {
    // The caller's positions count from the panel's corner. click() and paint() work out the same
    // rectangle, so a change here belongs there too.
    const Rect r = Rect::fromSize(listLeft + c.rect.left, panelTop + c.rect.top, c.rect.width(), c.rect.height());
    if (c.type == UserControlType::Edit) {
      const std::string keep = c.caption;
      c.edit = std::make_unique<editfield::EditField>(ws, hwnd, false);
      c.edit->place(r);
      c.edit->setText(keep);
      c.edit->show(true);
      // Esc closes the dialog from any of its fields, as from the name field.
      filterIds.push_back(ws.addFilter(c.edit->hwnd(), [this](gui::Message& m, gui::FilterPhase phase) {
        if (phase != gui::FilterPhase::Before || m.type != gui::MessageType::KeyDown || m.key != gui::vk::Escape)
          return false;
        finish(false);
        return true;
      }));
    } else if (c.type == UserControlType::ComboBox || c.type == UserControlType::ListBox) {
      // A combo box becomes a list box as well; the two differ in the event they raise.
      c.list = std::make_unique<listbox::ListBox>(ws, hwnd, false, false);
      c.list->place(r);
      for (const std::string& s : c.strings) c.list->addString(s);
      if (c.selection >= 0) c.list->select(c.selection);
      const bool combo = c.type == UserControlType::ComboBox;
      // The control lives on the heap, so its address holds when the controls vector grows.
      UserControl* cp = &c;
      c.list->onClick = [this, combo, cp] {
        // Kept in the control as well, since the list widget is destroyed before the next showing.
        cp->selection = cp->list->currentIndex();
        raise(combo ? "COMBOBOXCHANGE" : "LISTBOXCHANGE", "", 0);
      };
      c.list->show(true);
    }
  }

  // The texts of the user edit fields stay readable once the dialog is gone.
  void keepControlTexts() {
    for (auto& c : controls)
      if (c->edit) c->caption = c->edit->text();
  }

  // ---- the folder

  void fill() {
    entries.clear();
    // A root such as "C:\" is 3 characters long and has no parent to offer.
    if (folder.size() > 3) entries.push_back({"..", true});
    const bool readable = files::folderReadable(folder);
    if (readable) {
      // Folders come first and are not held against the pattern, so the way down stays open
      // whatever the filter.
      for (const std::string& name : files::list(folder + "*", true)) entries.push_back({name, true});
      for (const std::string& name : files::list(folder + "*")) {
        if (passesPattern(name, pattern())) entries.push_back({name, false});
      }
    }
    if (!list) return;
    list->clear();
    // The brackets are for show: a folder "Takes" reads "[Takes]" in the list, so paths are built
    // from entries, not from the text of the rows.
    for (const Entry& e : entries) list->addString(e.folder ? "[" + e.name + "]" : e.name);
    // An empty list would say the folder is empty; a line past the entries
    // says why nothing shows.
    if (!readable) list->addString(kUnreadableFolder);
    paint();
  }

  void goTo(const std::string& to, bool tell) {
    // Keeps the rule the rest relies on: folder ends in a backslash and existed when it was
    // entered. If the new one does not exist, the present folder and its list stay untouched.
    std::string f = withSlash(files::normalize(to));
    if (!files::folderExists(f)) return;
    folder = f;
    fill();
    if (tell) raise("DIRECTORYCHANGED", folder, 0);
  }

  void goUp() {
    if (folder.size() <= 3) return;
    // From "C:\Songs\Takes\" the closing backslash goes first, or the search would find that one;
    // the cut after the next gives "C:\Songs\".
    std::string f = folder.substr(0, folder.size() - 1);
    const std::size_t cut = f.find_last_of('\\');
    if (cut == std::string::npos) return;
    goTo(f.substr(0, cut + 1), true);
  }

  // The path a listed file is handed out by: its Windows path, or, for a
  // host name holding a "\" (which no Windows path can name), its host
  // path, so the caller can refuse it for what it is.
  std::string pathOf(const Entry& e) const {
    if (e.name.find('\\') == std::string::npos) return folder + e.name;
    return (files::toHost(folder) / e.name).string();
  }

  std::vector<std::string> selectedFiles() const {
    std::vector<std::string> out;
    if (!list) return out;
    for (int i = 0; i < list->count() && i < int(entries.size()); ++i)
      if (list->isSelected(i) && !entries[std::size_t(i)].folder) out.push_back(pathOf(entries[std::size_t(i)]));
    return out;
  }

  // The file picked in the list while its name stands unchanged in the name field.
  const Entry* pickedEntry() const {
    if (!list || !nameField) return nullptr;
    const int i = list->currentIndex();
    if (i < 0 || i >= int(entries.size()) || !list->isSelected(i)) return nullptr;
    const Entry& e = entries[std::size_t(i)];
    // The pointer leads into entries and holds until the next fill().
    return !e.folder && nameField->text() == e.name ? &e : nullptr;
  }

  void listChanged() {
    const int i = list->currentIndex();
    if (i < 0 || i >= int(entries.size())) return;
    const Entry& e = entries[std::size_t(i)];
    // Clicking a folder leaves the typed name alone and raises nothing.
    if (e.folder) return;
    if (multi) {
      // The names as listed: a host name holding a "\\" is no path to be cut.
      std::vector<std::string> chosen;
      for (int k = 0; k < list->count() && k < int(entries.size()); ++k)
        if (list->isSelected(k) && !entries[std::size_t(k)].folder) chosen.push_back(entries[std::size_t(k)].name);
      std::string names;
      // Several names are shown each in quotes with a blank between them; a single one stands
      // bare, so that pickedEntry() can match it.
      for (const std::string& n : chosen) names += (names.empty() ? "\"" : " \"") + n + "\"";
      nameField->setText(chosen.size() == 1 ? chosen[0] : names);
    } else {
      nameField->setText(e.name);
    }
    raise("FILECHANGED", pathOf(e), 0);
  }

  void listActivated() {
    // A folder is entered. A file, no row at all or the line for an unreadable folder goes on to
    // confirm(), where the selection and the name field decide.
    const int i = list->currentIndex();
    if (i >= 0 && i < int(entries.size()) && entries[std::size_t(i)].folder) {
      if (entries[std::size_t(i)].name == "..")
        goUp();
      else
        goTo(folder + entries[std::size_t(i)].name, true);
      return;
    }
    confirm();
  }

  // ---- ending

  void confirm() {
    // Once the dialog is hidden, a late key or click must not change the result.
    if (!shown) return;
    if (multi) {
      const std::vector<std::string> chosen = selectedFiles();
      // Several selected files are taken from the list itself; the quoted names in the field are
      // never split up again.
      if (chosen.size() > 1) {
        result = chosen;
        finish(true);
        return;
      }
    }
    // Opening takes a listed file by its entry, as resolving the text would trim blanks that
    // belong to the name. Saving goes on to the checks below.
    if (const Entry* e = pickedEntry(); e != nullptr && openMode) {
      result = {pathOf(*e)};
      finish(true);
      return;
    }
    const TypedName typed = resolveTypedName(folder, nameField ? nameField->text() : "", !openMode, pattern());
    // Nothing usable was typed: the dialog stays as it is, without a new reason shown.
    if (typed.path.empty()) return;
    if (typed.isFolder) {
      // The name was a step on the way, not a file, so the field is emptied and the dialog stays
      // open.
      nameField->setText("");
      goTo(typed.path, true);
      return;
    }
    // A name that names no file to open, or none that can be made, is
    // refused with the reason, the name left standing to be mended.
    const std::string folderTyped = files::folderOf(typed.path);
    if (!files::folderExists(folderTyped))
      return refuse("No folder \"" + folderTyped + "\": a name cannot hold \"/\" or \"\\\".");
    // A new file's name as the studios' name dialogs take it: none that
    // would be hidden, or hold a tab or a line break.
    if (!openMode) {
      const files::NameFault fault = files::nameFault(files::fileName(typed.path));
      if (fault == files::NameFault::HoldsControl)
        return refuse("A file name cannot hold a tab, a line break or another control character.");
      if (fault == files::NameFault::Hidden)
        return refuse("A file name cannot begin with \".\": the file would be hidden.");
    }
    if (files::nameTooLong(typed.path))
      return refuse("This name is longer than a file name may be (" + std::to_string(files::kMostNameBytes) +
                    " bytes).");
    if (openMode && !files::fileExists(typed.path))
      return refuse("There is no file \"" + files::fileName(typed.path) + "\" here.");
    // The name with the ending the dialog gave it may be a folder's: no file
    // can be written there, and the save would fail as on a full disk.
    if (!openMode && files::folderExists(typed.path))
      return refuse("\"" + files::fileName(typed.path) + "\" is a folder: a file cannot replace it.");
    result = {typed.path};
    finish(true);
  }

  void refuse(const std::string& why) {
    // The dialog grows by the reason's lines, and moves up where it would
    // reach below the screen.
    const int lines =
        layoutText(metricsOf(*dialogFont()), why, Rect{0, 0, kWidth - 2 * kPad, 1 << 20}, kProblemFlags).result;
    // One row at least; paint() compares with kRow to choose how the reason is drawn.
    const int height = std::max(kRow, lines + kPad / 2);
    const Rect r = ws.windowRect(hwnd);
    // A new reason replaces the last one: a window of 358 that grew by 22 to 380 becomes 380 - 22
    // + 34 = 392 for a reason 34 high.
    const int grown = r.height() - problemHeight + height;
    // Moved up just as far as needed, and not past the top of the screen.
    const int top = std::max(0, std::min(r.top, ws.screenSize().height - grown));
    ws.moveWindow(hwnd, Rect::fromSize(r.left, top, r.width(), grown));
    problem = why;
    problemHeight = height;
    paint();
  }

  void finish(bool ok) {
    if (!shown) return;
    // Cleared first, so that a call coming back here from the focus change or a handler returns at
    // once.
    shown = false;
    if (!ok) result.clear();
    // Copied while the fields still exist; the next build() destroys them and fills new ones from
    // the captions.
    keepControlTexts();
    // Hidden now and destroyed at the next showing: this may run inside one of its own windows' handlers.
    if (ws.isDescendant(hwnd, ws.focus())) ws.setFocus(ws.parent(hwnd));
    ws.show(hwnd, false);
    hideTip();
    // Raised last, so the handler finds the window hidden, the files in place and showing() false.
    raise("DIALOGEND", "", ok ? 1 : 0);
  }

  // ---- input

  bool handle(gui::Message& m) {
    switch (m.type) {
      case gui::MessageType::MouseDown:
        hideTip();
        if (m.buttons == gui::button::Left) click({m.x, m.y});
        return true;
      case gui::MessageType::MouseMove:
        hover({m.x, m.y}, {m.screenX, m.screenY});
        return true;
      case gui::MessageType::KeyDown:
        if (m.key == gui::vk::Return)
          confirm();
        else if (m.key == gui::vk::Escape)
          finish(false);
        return true;
      case gui::MessageType::SetFocus:
        // Focus given to the dialog itself passes on to the name field.
        if (nameField) ws.setFocus(nameField->hwnd());
        return true;
      case gui::MessageType::Close:
        finish(false);
        return true;
      case gui::MessageType::User:
        // start() posted this message; the dialog may have been closed before it arrives.
        if (m.param == kInitialized && shown) raise("DIALOGINITIALIZED", "", 0);
        return true;
      case gui::MessageType::Paint:
        paint();
        return true;
      default:
        return false;
    }
  }

  // paint(), hover() and placeLabels() must measure with the same inset, or the tip would not
  // match what the button shows.
  static constexpr int kPlaceInset = 4;
  FontHandle dialogFont() const { return fonts().resolve({"", 9}); }

  void hover(Point p, Point screen) {
    const FontHandle font = dialogFont();
    for (const auto& [r, path] : placeRects)
      if (r.contains(p)) {
        const std::string label = files::placeName(path);
        // A fitted label that differs from the whole one was cut; the tip then gives the full
        // path.
        if (fittedPlaceLabel(*font, label, r.width() - 2 * kPlaceInset) != label) return showTip(path, screen);
      }
    // Both were set by the last paint().
    if (lookInCut && lookInRect.contains(p)) return showTip(folder, screen);
    hideTip();
  }

  void showTip(const std::string& text, Point screen) { tip.show(text, screen, {"", 9}); }

  void hideTip() { tip.hide(); }

  void click(Point p) {
    if (upRect.contains(p)) return goUp();
    if (okRect.contains(p)) return confirm();
    if (cancelRect.contains(p)) return finish(false);
    if (filterRect.contains(p)) {
      // Each click steps to the next filter and wraps round: with 3 filters, index 2 is followed
      // by 0.
      filterIndex = (filterIndex + 1) % filters.size();
      fill();
      return;
    }
    for (const auto& [r, path] : placeRects)
      if (r.contains(p)) return goTo(path, true);
    for (auto& c : controls) {
      const Rect r = Rect::fromSize(listLeft + c->rect.left, panelTop + c->rect.top, c->rect.width(), c->rect.height());
      // The first control under the pointer ends the search, even one that does nothing on a
      // click.
      if (!r.contains(p)) continue;
      if (c->type == UserControlType::Button) {
        raise("BUTTONCLICK", c->id, 0);
      } else if (c->type == UserControlType::CheckBox) {
        // Switched and drawn before the event, so a handler asking getCheck() gets the new state.
        c->checked = !c->checked;
        paint();
        raise("CHECKBOXCLICK", c->id, c->checked ? 1 : 0);
      }
      return;
    }
  }

  static constexpr int64_t kInitialized = 1;

  // ---- drawing

  void paint() {
    // The setters call this before the first showing too; without a window or a surface there is
    // nothing to draw on.
    if (hwnd == 0) return;
    Surface* surface = ws.surface(hwnd);
    if (surface == nullptr) return;
    Painter p(*surface);
    const Rect all = ws.clientRect(hwnd);
    const FontHandle font = dialogFont();
    auto textAt = [&](std::string_view t, Rect r, unsigned flags, Pixel colour) {
      drawText(p, *font, t, r, flags | DT_NOPREFIX | DT_SINGLELINE, colour);
    };
    auto button = [&](const Rect& r, std::string_view t) {
      p.fillRect(r, kWhite);
      p.frameRect(r, kFrame);
      textAt(t, r, DT_CENTER | DT_VCENTER, kInk);
    };
    p.fillRect(all, kFace);
    p.frameRect(all, kFrame);
    p.fillRect(Rect::fromSize(0, 0, all.width(), kTitle), kTitleBar);
    textAt(title, Rect::fromSize(kPad, 0, all.width() - 2 * kPad, kTitle), DT_LEFT | DT_VCENTER, kWhite);
    textAt("Look in:", Rect::fromSize(kPad, kTitle + kPad, 90, kRow), DT_LEFT | DT_VCENTER, kInk);
    // Without the places column the box still leaves room for its caption.
    const int boxLeft = std::max(listLeft, kPad + kLookInWidth);
    const Rect folderBox = Rect::fromSize(boxLeft, kTitle + kPad, upRect.left - kPad - boxLeft, kRow);
    p.fillRect(folderBox, kWhite);
    p.frameRect(folderBox, kFrame);
    lookInRect = folderBox;
    // Remembered for hover(), which shows the whole folder when it was cut here.
    lookInCut = drawPath(p, *font, folder,
                         Rect::fromSize(folderBox.left + 4, folderBox.top, folderBox.width() - 8, kRow), kInk);
    button(upRect, "Up");
    for (const auto& [r, path] : placeRects) {
      const Rect inner{r.left + kPlaceInset, r.top, r.right - kPlaceInset, r.bottom};
      const std::string label = fittedPlaceLabel(*font, files::placeName(path), inner.width());
      // Labels that fit on one line are centred by button(); the others need their block measured
      // first.
      if (font->width(label) <= inner.width()) {
        button(r, label);
        continue;
      }
      p.fillRect(r, kWhite);
      p.frameRect(r, kFrame);
      // Centred as a block of its lines.
      Rect measured = inner;
      // DT_CALCRECT draws nothing and writes the text's size into measured; a block 26 high in a
      // button of 40 then starts 7 down.
      drawText(p, *font, label, measured, kPlaceFlags | DT_CALCRECT, kInk);
      Rect shown = inner;
      shown.top += std::max(0, (inner.height() - measured.height()) / 2);
      drawText(p, *font, label, shown, kPlaceFlags, kInk);
    }
    // The frame lies one pixel outside the child, whose own window covers the inside.
    auto sunken = [&](Rect r) { p.frameRect(Rect{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, kFrame); };
    if (list) sunken(list->placement());
    if (nameField) sunken(nameField->placement());
    for (const auto& c : controls) {
      const Rect r = Rect::fromSize(listLeft + c->rect.left, panelTop + c->rect.top, c->rect.width(), c->rect.height());
      if (c->edit || c->list) sunken(r);
      if (c->type == UserControlType::Static) {
        textAt(c->caption, r, DT_LEFT | DT_VCENTER, kInk);
      } else if (c->type == UserControlType::Button) {
        button(r, c->caption);
      } else if (c->type == UserControlType::CheckBox) {
        // A box of 14 in a row of 22 starts 4 down; the caption at 20 leaves a gap of 6 beside it.
        const Rect box = Rect::fromSize(r.left, r.top + (r.height() - 14) / 2, 14, 14);
        p.fillRect(box, kWhite);
        p.frameRect(box, kFrame);
        if (c->checked) {
          p.drawLine({box.left + 3, box.top + 3}, {box.right - 4, box.bottom - 4}, kInk);
          p.drawLine({box.right - 4, box.top + 3}, {box.left + 3, box.bottom - 4}, kInk);
        }
        textAt(c->caption, Rect::fromSize(r.left + 20, r.top, r.width() - 20, r.height()), DT_LEFT | DT_VCENTER, kInk);
      }
    }
    textAt("File name:", Rect::fromSize(listLeft, nameTop, 96, kRow), DT_LEFT | DT_VCENTER, kInk);
    textAt("Files of type:", Rect::fromSize(listLeft, filterRect.top, 96, kRow), DT_LEFT | DT_VCENTER, kInk);
    p.fillRect(filterRect, kWhite);
    p.frameRect(filterRect, kFrame);
    textAt(filters[std::min(filterIndex, filters.size() - 1)].label,
           Rect::fromSize(filterRect.left + 4, filterRect.top, filterRect.width() - 8, kRow), DT_LEFT | DT_VCENTER,
           kInk);
    button(okRect, openMode ? "Open" : "Save");
    button(cancelRect, "Cancel");
    // A reason of one row is centred in it; a taller one is broken into lines with the same width
    // and flags that refuse() measured with.
    if (problemHeight == kRow) {
      textAt(problem, Rect::fromSize(kPad, cancelRect.bottom + kPad / 2, all.width() - 2 * kPad, kRow),
             DT_LEFT | DT_VCENTER, kProblemInk);
    } else if (!problem.empty()) {
      Rect place = Rect::fromSize(kPad, cancelRect.bottom + kPad / 2, all.width() - 2 * kPad, problemHeight);
      drawText(p, *font, problem, place, kProblemFlags, kProblemInk);
    }
    ws.invalidate(hwnd);
  }
};

FileDialog::FileDialog(gui::WindowSystem& ws) : impl_(std::make_unique<Impl>(ws, *this)) {}
FileDialog::~FileDialog() = default;

void FileDialog::setDialogMode(bool open, bool multiSelection) {
  impl_->openMode = open;
  impl_->multi = multiSelection;
}
// Counts from the next start(), when build() lays out the column.
void FileDialog::showPlacesBar() { impl_->places = true; }
void FileDialog::setTitle(std::string_view title) { impl_->title = std::string(title); }
void FileDialog::setFilter(std::string_view filter) {
  impl_->filters = parseFilter(filter);
  // The old index could lie past the end of the new list.
  impl_->filterIndex = 0;
}
void FileDialog::setInitialDirectory(std::string_view folder) { impl_->initialFolder = std::string(folder); }
void FileDialog::setDefPathAndFile(std::string_view path) {
  const std::string folder = files::folderOf(path);
  // Without a folder in the path, the initial folder set before stays in force.
  if (!folder.empty()) impl_->initialFolder = folder;
  impl_->proposedName = files::fileName(path);
}

void FileDialog::addControl(std::string_view id, UserControlType type, int32_t left, int32_t top, int32_t width,
                            int32_t height, std::string_view caption) {
  // Added again at a later showing: the control keeps its state, takes the new place.
  UserControl* c = impl_->control(id);
  if (c == nullptr) {
    impl_->controls.push_back(std::make_unique<UserControl>());
    c = impl_->controls.back().get();
    c->id = std::string(id);
    c->type = type;
    // An edit field's caption is its text, so the one given here is left out and the field starts
    // empty.
    if (type != UserControlType::Edit) c->caption = std::string(caption);
  }
  c->rect = Rect::fromSize(std::max(0, left), std::max(0, top), std::max(0, width), std::max(0, height));
}

void FileDialog::setText(std::string_view id, std::string_view t) {
  UserControl* c = impl_->control(id);
  if (c == nullptr) return;
  // Both are written: the caption for the next showing, the live field for this one.
  c->caption = std::string(t);
  if (c->edit) c->edit->setText(t);
  impl_->paint();
}

std::string FileDialog::getText(std::string_view id) const {
  const UserControl* c = impl_->control(id);
  if (c == nullptr) return {};
  // The live field comes first, as the caption takes over typed text no sooner than the dialog
  // ends.
  return c->edit ? c->edit->text() : c->caption;
}

void FileDialog::setCheck(std::string_view id, bool checked) {
  UserControl* c = impl_->control(id);
  if (c == nullptr) return;
  c->checked = checked;
  impl_->paint();
}

bool FileDialog::hasCheck(std::string_view id) const {
  const UserControl* c = impl_->control(id);
  return c != nullptr && c->type == UserControlType::CheckBox;
}

bool FileDialog::getCheck(std::string_view id) const {
  const UserControl* c = impl_->control(id);
  return c != nullptr && c->checked;
}

void FileDialog::addString(std::string_view id, std::string_view t) {
  UserControl* c = impl_->control(id);
  if (c == nullptr) return;
  // Kept for later showings too, when makeControl() fills a new list.
  c->strings.emplace_back(t);
  if (c->list) c->list->addString(t);
}

void FileDialog::setControlHeight(std::string_view id, int32_t height) {
  UserControl* c = impl_->control(id);
  if (c == nullptr || height <= 0) return;
  c->rect = Rect::fromSize(c->rect.left, c->rect.top, c->rect.width(), height);
}

void FileDialog::setCurrentSelection(std::string_view id, int32_t index) {
  UserControl* c = impl_->control(id);
  if (c == nullptr) return;
  c->selection = index;
  if (c->list) c->list->select(index);
}

int32_t FileDialog::getCurrentSelection(std::string_view id) const {
  const UserControl* c = impl_->control(id);
  if (c == nullptr) return -1;
  // Once built, the list widget answers, hidden or not; before that, the stored selection does.
  return c->list ? c->list->currentIndex() : c->selection;
}

void FileDialog::start() {
  Impl& d = *impl_;
  // The window must stand before goTo() fills its list.
  d.build();
  d.shown = true;
  d.folder.clear();
  std::string start = d.initialFolder.empty() ? files::currentFolder() : d.initialFolder;
  // An initial folder that does not exist gives way to the current one.
  if (!files::folderExists(start)) start = files::currentFolder();
  // The starting folder is not reported as a change.
  d.goTo(start, false);
  d.paint();
  auto& ws = d.ws;
  ws.show(d.hwnd, true);
  ws.setActiveWindow(d.hwnd);
  ws.setFocus(d.nameField->hwnd());
  // DIALOGINITIALIZED is raised by handle() when this message arrives, not directly by start().
  gui::Message m;
  m.type = gui::MessageType::User;
  m.hwnd = d.hwnd;
  m.param = Impl::kInitialized;
  ws.postMessage(m);
}

void FileDialog::end(std::string_view how) {
  // A confirm that is refused, or that merely enters a folder, leaves the dialog showing, and the
  // next line then ends it as cancelled.
  if (text::equalsNoCase(how, "OK")) impl_->confirm();
  if (impl_->shown) impl_->finish(false);
}

void FileDialog::selectAllItems() {
  Impl& d = *impl_;
  // Needs a list that was built and a dialog that takes several files; otherwise the selection
  // stays as it is.
  if (!d.list || !d.multi) return;
  // All at once: the name field and the dialog's owner hear of the whole
  // selection once, not of each of thousands of files as it is added.
  std::vector<int> files;
  for (int i = 0; i < d.list->count() && i < int(d.entries.size()); ++i)
    if (!d.entries[std::size_t(i)].folder) files.push_back(i);
  d.list->selectEach(files);
}

bool FileDialog::showing() const { return impl_->shown; }
// A hidden window still exists until the next build(), but is not given out.
gui::Hwnd FileDialog::hwnd() const { return impl_->shown ? impl_->hwnd : 0; }

std::string FileDialog::selectedFileName() const { return impl_->result.empty() ? std::string() : impl_->result[0]; }
int32_t FileDialog::fileNameCount() const { return int32_t(impl_->result.size()); }
std::string FileDialog::fileName(int32_t index) const {
  // An index out of range gives an empty string, as selectedFileName() does without a result.
  return index >= 0 && index < fileNameCount() ? impl_->result[std::size_t(index)] : std::string();
}
std::string FileDialog::folder() const { return impl_->folder; }
std::string FileDialog::problem() const { return impl_->problem; }

std::vector<std::string> FileDialog::placeLabels() const {
  std::vector<std::string> out;
  // Font and width are those of paint(), so these are the labels as the buttons show them, cut
  // ones included.
  const FontHandle font = impl_->dialogFont();
  for (const auto& [r, path] : impl_->placeRects)
    out.push_back(fittedPlaceLabel(*font, files::placeName(path), r.width() - 2 * Impl::kPlaceInset));
  return out;
}

std::vector<std::string> FileDialog::lines() const {
  std::vector<std::string> out;
  // The rows as displayed: folders in brackets, and the line for an unreadable folder included.
  if (impl_->list)
    for (int i = 0; i < impl_->list->count(); ++i) out.push_back(impl_->list->text(i));
  return out;
}

}  // namespace plat::filedialog
