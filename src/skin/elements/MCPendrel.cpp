/*
 * Runs an element that draws a picture for its state and, for two sub-types, lays a host window
 * over it. CreateElement reads the record and the specials into definition tables and hands them
 * to a new list host; the list members then pass through to it, and without a host they do nothing
 * or answer 0 or an empty string. Input made in the list arrives at UniversalObjectBefehl, which
 * converts the arguments and sends them to the skin engine. The state field links the rest:
 * presses and state calls change it, and Paint picks the picture and the list's visibility from
 * it.
 */
#include "skin/elements/MCPendrel.h"

#include "foundation/Guarded.h"
#include "foundation/MCToolBox2.h"
#include "platform/gui/Gui.h"
#include "platform/gui/WindowSystem.h"
#include "platform/text/Text.h"
#include "skin/database/TransferRecords.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/WindowCanvas.h"

namespace {

namespace t = plat::text;

// A value as a number; none when it does not convert (the word is then not
// passed on).
std::optional<double> numberOf(const skin::Variant& v) {
  if (v.isNumber()) return v.number();
  if (v.isText()) return t::parseNumber(v.text());
  return std::nullopt;
}

std::optional<int32_t> wholeOf(const skin::Variant& v) {
  // A value that gives no number stays empty here rather than becoming 0, so callers can tell a
  // missing argument from a real 0.
  const auto n = numberOf(v);
  return n ? std::optional<int32_t>(t::toInt32(*n)) : std::nullopt;
}

}  // namespace

MCPendrel::MCPendrel() = default;

MCPendrel::~MCPendrel() = default;

// ---- list members: each passes its arguments to the host unchanged

void MCPendrel::ListViewSetListItemText(int32_t elementindex, int32_t subindex, const std::string& text) {
  if (list_) list_->SetListItemText(elementindex, subindex, text);
}

std::string MCPendrel::ListViewGetListItemText(int32_t elementindex, int32_t subindex) {
  return list_ ? list_->GetListItemText(elementindex, subindex) : std::string();
}

void MCPendrel::ListViewDeleteColumn(int32_t colindex) {
  if (list_) list_->DeleteColumn(colindex);
}

void MCPendrel::ListViewDeleteListItem(int32_t elementindex) {
  if (list_) list_->DeleteListItem(elementindex);
}

void MCPendrel::ListViewSelectListItem(int32_t elementindex) {
  if (list_) list_->SelectListItem(elementindex);
}

int32_t MCPendrel::ListViewInsertColumn(const std::string& coltitle, int32_t colwidth, int32_t colFontindex,
                                        const std::string& colBGPicture, int32_t colBGPictureHeight,
                                        int32_t colBGPictureWidth, int32_t colBGBlue, int32_t colBGGreen,
                                        int32_t colBGRed) {
  return list_ ? list_->InsertColumn(coltitle, colwidth, colFontindex, colBGPicture, colBGPictureHeight,
                                     colBGPictureWidth, colBGBlue, colBGGreen, colBGRed)
               : 0;
}

int32_t MCPendrel::ListViewGetSelectedListItem() { return list_ ? list_->GetSelectedListItem() : 0; }

int32_t MCPendrel::ListViewLastClickedListItem() { return list_ ? list_->LastClickedListItem() : 0; }

void MCPendrel::ListViewSetListItemFont(int32_t elementindex, int32_t Font) {
  if (list_) list_->SetListItemFont(elementindex, Font);
}

void MCPendrel::ListViewSetListItemColor(int32_t elementindex, int32_t Red, int32_t Green, int32_t Blue) {
  if (list_) list_->SetListItemColor(elementindex, Red, Green, Blue);
}

void MCPendrel::ListViewInsertListItem(int32_t elementindex, const std::string& itemtext, int32_t icon, int32_t Font) {
  if (list_) list_->InsertListItem(elementindex, itemtext, icon, Font);
}

void MCPendrel::ListViewScrollListPixels(int32_t x, int32_t y) {
  if (list_) list_->ScrollListPixels(x, y);
}

int32_t MCPendrel::ListViewGetListItemCount() { return list_ ? list_->GetListItemCount() : 0; }

int32_t MCPendrel::ListViewGetListItemsPerPage() { return list_ ? list_->GetListItemsPerPage() : 0; }

void MCPendrel::ListViewScrollListToBottom() {
  if (list_) list_->ScrollListToBottom();
}

void MCPendrel::ListViewScrollListToTop() {
  if (list_) list_->ScrollListToTop();
}

void MCPendrel::ListViewScrollListLineUp() {
  if (list_) list_->ScrollListLineUp();
}

void MCPendrel::ListViewScrollListLineDown() {
  if (list_) list_->ScrollListLineDown();
}

void MCPendrel::ListViewGetListScrollRange(int32_t& pos, int32_t& all) {
  // Without a list host both references keep what the caller put in them, so they need a value
  // before the call.
  if (list_) list_->GetListScrollRange(pos, all);
}

// ---- inbound words

skin::Variant MCPendrel::UniversalObjectBefehl(const std::string& FunctionName, const skin::VariantList& values) {
  using skin::valueAt;
  guarded([&] {
    if (!interface_) return;
    const bool keyUp = t::equalsNoCase(FunctionName, "ListKeyUp");
    if (keyUp || t::equalsNoCase(FunctionName, "ListKeyDown")) {
      // The key words carry six values: element index, key, shift, scene name, scene index,
      // element name. The engine call takes them in another order, with the key first and the
      // element index after the scene index.
      const auto index = wholeOf(valueAt(values, 0)), key = wholeOf(valueAt(values, 1)),
                 shift = wholeOf(valueAt(values, 2)), sceneIndex = wholeOf(valueAt(values, 4));
      // A single value that does not convert drops the whole word; nothing goes out with a made-up
      // 0 in its place.
      if (!index || !key || !shift || !sceneIndex) return;
      const std::string& sceneName = valueAt(values, 3).text();
      const std::string& element = valueAt(values, 5).text();
      if (keyUp)
        interface_->SendKeyUp(*key, *shift, sceneName, *sceneIndex, *index, element, FunctionName);
      else
        interface_->SendKeyDown(*key, *shift, sceneName, *sceneIndex, *index, element, FunctionName);
      return;
    }
    const bool up = t::equalsNoCase(FunctionName, "ListMouseUp");
    const bool move = t::equalsNoCase(FunctionName, "ListMouseMove");
    const bool down = t::equalsNoCase(FunctionName, "ListMouseDown");
    if (up || move || down) {
      // Mouse words carry x and y as well, at 3 and 4, so the scene name, scene index and element
      // name sit two places later than in the key words: 5, 6 and 7 instead of 3, 4 and 5.
      const auto index = wholeOf(valueAt(values, 0)), button = wholeOf(valueAt(values, 1)),
                 shift = wholeOf(valueAt(values, 2)), sceneIndex = wholeOf(valueAt(values, 6));
      const auto x = numberOf(valueAt(values, 3)), y = numberOf(valueAt(values, 4));
      if (!index || !button || !shift || !sceneIndex || !x || !y) return;
      const std::string& sceneName = valueAt(values, 5).text();
      const std::string& element = valueAt(values, 7).text();
      const auto fx = static_cast<float>(*x), fy = static_cast<float>(*y);
      if (up) {
        interface_->SendMouseUp(*button, *shift, fx, fy, sceneName, *sceneIndex, *index, element, FunctionName);
      } else if (move) {
        interface_->SendMouseMove(*button, *shift, fx, fy, sceneName, *sceneIndex, *index, element, FunctionName);
      } else {
        // The word itself holds no row, so the list host is asked for it at this moment; only the
        // mouse-down call passes one on.
        const int32_t row = ListViewLastClickedListItem();
        interface_->SendMouseDown(*button, *shift, fx, fy, sceneName, *sceneIndex, *index, element, FunctionName, row);
      }
      return;
    }
    // Of the words not handled above, only this one reaches the base class; the others end here
    // without effect.
    if (t::equalsNoCase(FunctionName, "OLEDragDrop")) ElementBase::UniversalObjectBefehl(FunctionName, values);
  });
  // The answer is empty for every word, handled or not; what the base class returns for a drop is
  // not passed on.
  return skin::Variant::empty();
}

// ---- state and input

bool MCPendrel::HitTest(int32_t x, int32_t y) const {
  // Both edges are outside: with BLeft 10 and BWidth 5, x hits from 11 to 14, while 10 and 15
  // miss. An element of width or height 1 or less can therefore never be hit.
  return ActiveElement && state_ != ElementState::Invisible && BLeft < x && x < BLeft + BWidth && BTop < y &&
         y < BTop + BHeight;
}

bool MCPendrel::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t, int32_t) { return HitTest(mausx, mausy); }

bool MCPendrel::MausDownCheck(int32_t mausx, int32_t mausy, int32_t, int32_t, bool) {
  // The hit is taken before PushMe, which may change the state and sends the command; testing
  // afterwards could give a different answer for the same press.
  const bool hit = HitTest(mausx, mausy);
  if (hit) PushMe(true);
  return hit;
}

bool MCPendrel::MausUpCheck(int32_t mausx, int32_t mausy, bool) { return HitTest(mausx, mausy); }

void MCPendrel::PushMe(bool DoCalls) {
  // A press toggles between active and passive, and a rollover state counts as its plain one. The
  // switch needs a picture for the target state; without one the state stays, yet the repaint and
  // the command below still happen.
  if ((state_ == ElementState::Active || state_ == ElementState::ActiveRollover) && pictures_.passive) {  // 1
    BStatus(ElementState::Passive);
  } else if ((state_ == ElementState::Passive || state_ == ElementState::PassiveRollover) && pictures_.active) {
    BStatus(ElementState::Active);
  }
  Paint();                                                                                                     // 2
  if (DoCalls && interface_) interface_->BefehlDown(BFunctionName, BFunctionValue, BName, elementIndex_, "");  // 3
}

bool MCPendrel::BStatus(int32_t value) {
  // Only records the state and draws nothing; PushMe and PaintSilent call Paint afterwards to show
  // it.
  state_ = value;
  keepStateWord(value, true);
  return true;
}

void MCPendrel::PaintSilent(int32_t elementState) {
  BStatus(elementState);
  Paint();
}

void MCPendrel::SetElementState(int32_t elementState, bool Paintforceflag, bool) {
  // Differs from SetElementStateLoud only in the last argument; the fade flag is ignored.
  applyState(elementState, Paintforceflag, false);
}

void MCPendrel::SetElementStateLoud(int32_t elementState, bool Paintforceflag) {
  applyState(elementState, Paintforceflag, true);
}

// ---- life

void MCPendrel::LoadGraphics(MCSourceMaster* sourcemaster) { pictures_.load(sourcemaster); }

void MCPendrel::readListSpecials() {
  ListViewSettingSource source;
  source.setting = [this](const std::string& key) { return GetSpecialValue(key); };
  source.text = [this](const std::string& key) {
    // GetText gets a copy because the key is const here. Without the engine the key itself serves
    // as the text.
    std::string k = key;
    return interface_ ? interface_->GetText(k) : key;
  };
  source.scale = [this](int32_t v) { return interface_ ? interface_->CalcKoord(v) : v; };
  // Worked out anew at each use.
  source.pictureFolder = [this] {
    // The folder is the program path, then the engine's picture path, then its graphics string;
    // without the engine it is the program path alone.
    if (!interface_) return appPath_;
    const MCToolBox2 tools;
    return tools.AddPaths(tools.AddPaths(appPath_, interface_->GetPicPath()), interface_->GetGrafikstring());
  };
  const std::string picture = GetSpecialValue("BGPICTURE");  // 2
  // Folder and name are joined as they are, with no separator put between them.
  if (!picture.empty()) BGPicPath = source.pictureFolder() + picture;
  // These two flags are only ever switched on here; any other text, or none, leaves them as they
  // were.
  if (t::equalsNoCase(GetSpecialValue("NOHEADER"), "TRUE")) NoHeader = true;  // 3
  if (t::equalsNoCase(GetSpecialValue("STANDARDHEADER"), "TRUE")) UseStandardHeader = true;
  // New entries go behind those the tables already hold. CreateElement starts reading at index 1,
  // so whatever sits at index 0 never reaches the host.
  for (ListViewColumn& c : readListViewColumns(source)) definitions_.columns.push_back(std::move(c));  // 4
  for (ListViewIcon& i : readListViewIcons(source)) definitions_.icons.push_back(std::move(i));
  for (ListViewFont& f : readListViewFonts(source)) definitions_.fonts.push_back(std::move(f));
}

void MCPendrel::CreateElement(const ElementCreateArgs& args) {
  const MCTransferbutton* record = takeCreateArgs(args);  // 1, 2
  if (interface_) appPath_ = interface_->appPath;
  // With no record there is neither a picture nor a host, and the list members keep to their
  // answers without one.
  if (!record) return;
  const MCTransferbutton& tb = *record;
  pictures_.create(args, tb);                  // 3
  guarded([&] { BStatus(startState(tb)); });   // 4
  copyRecordTables(tb, elementIndex_, false);  // 5
  if (t::equalsNoCase(BSubTyp, "LISTVIEW")) {  // 6
    list_ = std::make_unique<PendrelListForm>();
    guarded([&] { readListSpecials(); });
    // Columns, fonts and icons are all handed over before the host's own CreateElement runs; keep
    // that order when adding another table.
    for (std::size_t i = 1; i < definitions_.columns.size(); ++i) {
      const ListViewColumn& c = definitions_.columns[i];
      list_->InitColumn(c.title, c.width, c.fontIndex, c.picture, c.pictureHeight, c.pictureWidth, c.blue, c.green,
                        c.red);
    }
    for (std::size_t i = 1; i < definitions_.fonts.size(); ++i) {
      const ListViewFont& f = definitions_.fonts[i];
      list_->InitFont(f.name, f.red, f.green, f.blue, f.bold, f.italic, f.height, f.width);
    }
    for (std::size_t i = 1; i < definitions_.icons.size(); ++i)
      list_->InitIcon(definitions_.icons[i].name, definitions_.icons[i].path, definitions_.icons[i].type);
    list_->CreateElement(this, this, persistence_, tool_, interface_, elementIndex_, appPath_);
  } else if (t::equalsNoCase(BSubTyp, "TREEVIEW")) {  // 7
    tree_ = std::make_unique<PendrelTreeForm>();
    tree_->CreateElement(this, tool_, interface_);
  }
}

// The list host goes first, then the tree host; 0 means neither exists, and Paint then stops after
// the picture.
plat::gui::Hwnd MCPendrel::hostWindow() const { return list_ ? list_->hwnd() : tree_ ? tree_->hwnd() : 0; }

void MCPendrel::Paint() {
  if (MCBitmap* b = pictures_.of(state_); b && canvas_)  // 1
    guarded([&] { b->Paint(canvas_, this, 0, 0, false, true); });
  const plat::gui::Hwnd window = hostWindow();
  if (!window || !plat::gui::running()) return;
  auto& ws = plat::gui::ws();
  guarded([&] {  // 2
    // The rectangle is applied at each paint, so a changed position or size reaches the host
    // window with the next Paint.
    ws.setWindowPos(window, plat::gui::HwndTop, BLeft, BTop, BWidth, BHeight, plat::gui::swp::NoActivate);
  });
  guarded([&] { adoptHostWindow(window, canvas_); });  // 3, 4
  // An invisible list view keeps its list hidden (its picture stands alone).
  const bool shown = state_ != ElementState::Invisible;  // 5
  // Visibility follows the state on each paint, so leaving the invisible state brings the list
  // back. The tree host gets no such call.
  if (list_) guarded([&] { list_->Zeigen(shown); });
  guarded([&] { ws.updateWindow(window); });  // 6
}

void MCPendrel::UnloadAll() {
  // The hosts are unloaded and released before the pointers below are cleared, as they were given
  // the same engine, tool and persistence objects. Once interface_ is null, inbound words are
  // dropped and PushMe sends no command.
  if (list_) list_->UnloadAll();
  if (tree_) tree_->UnloadAll();
  list_.reset();
  tree_.reset();
  interface_ = nullptr;
  persistence_ = nullptr;
  tool_ = nullptr;
  canvas_ = nullptr;
  pictures_.unload();
  // The definitions stay: they describe the list, not a resource.
  tables_.clear();
}
