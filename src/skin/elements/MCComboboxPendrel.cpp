/*
 * Draws a combo box from state pictures and runs its drop-down list in a separate list form. The
 * state decides everything: PushMe flips it between passive and active, and the partial paint that
 * follows draws the button and then shows or closes the list to match. What happens in the list
 * comes back through UniversalObjectBefehl, which closes the list, puts the chosen entry into the
 * text field and passes the event on to the interface. CreateElement has to build the list form
 * first; until then, and again after UnloadAll, the list methods do nothing or answer with an
 * empty value.
 */
#include "skin/elements/MCComboboxPendrel.h"

#include "foundation/Guarded.h"
#include "foundation/MCToolBox2.h"
#include "platform/gui/Gui.h"
#include "platform/gui/WindowSystem.h"
#include "platform/text/Text.h"
#include "platform/treelist/TreeListLibrary.h"
#include "skin/database/TransferRecords.h"
#include "skin/elements/ListViewSettings.h"
#include "skin/elements/MCInterface.h"
#include "skin/elements/WindowCanvas.h"

namespace {

namespace t = plat::text;

// Both active states count as open, so a press while the pointer rests on the open button closes
// the list as well.
bool isPendrelOpen(int32_t state) { return state == ElementState::Active || state == ElementState::ActiveRollover; }

// Event values may arrive as numbers or as text: 12 and "12" both give 12. Text that is no number,
// such as "abc", gives 0, so callers can't tell it from a real 0.
int32_t numberAt(const skin::VariantList& values, std::size_t i) {
  const skin::Variant& v = skin::valueAt(values, i);
  if (v.isNumber()) return t::toInt32(v.number());
  const auto n = v.isText() ? t::parseNumber(v.text()) : std::nullopt;
  return n ? t::toInt32(*n) : 0;
}

// Works as numberAt does but keeps the fraction, since mouse positions are passed on as floats.
float floatAt(const skin::VariantList& values, std::size_t i) {
  const skin::Variant& v = skin::valueAt(values, i);
  if (v.isNumber()) return static_cast<float>(v.number());
  const auto n = v.isText() ? t::parseNumber(v.text()) : std::nullopt;
  return n ? static_cast<float>(*n) : 0.0f;
}

}  // namespace

MCComboboxPendrel::MCComboboxPendrel() {
  // The engine's mouse routing presses only elements that ask for it; the
  // start button has to be pressable.
  MAUSDOWNEVENT = true;
}

MCComboboxPendrel::~MCComboboxPendrel() = default;

// ---- items

void MCComboboxPendrel::AddListEntry(int32_t itemindex, const std::string& text, int32_t iconIndex, int32_t Fontindex) {
  if (host_) host_->InsertListItem(itemindex, text, iconIndex, Fontindex);
}

void MCComboboxPendrel::SetItemText(int32_t itemindex, int32_t subindex, const std::string& text) {
  if (host_) host_->SetListItemText(itemindex, subindex, text);
}

std::string MCComboboxPendrel::GetItemText(int32_t itemindex, int32_t subindex) {
  return host_ ? host_->GetListItemText(itemindex, subindex) : std::string();
}

void MCComboboxPendrel::DeleteItem(int32_t itemindex) {
  if (host_) host_->DeleteListItem(itemindex);
}

void MCComboboxPendrel::SelectItem(int32_t itemindex) {
  if (host_) host_->SelectListItem(itemindex);
}

// The callers here take a negative answer as no selection. Without a list form the answer is 0,
// which they treat as an entry.
int32_t MCComboboxPendrel::GetSelectedItem() { return host_ ? host_->GetSelectedListItem() : 0; }

int32_t MCComboboxPendrel::LastClickedItem() { return host_ ? host_->LastClickedListItem() : 0; }

void MCComboboxPendrel::SetItemFont(int32_t itemindex, int32_t Font) {
  if (host_) host_->SetListItemFont(itemindex, Font);
}

void MCComboboxPendrel::SetItemColor(int32_t itemindex, int32_t Red, int32_t Green, int32_t Blue) {
  if (host_) host_->SetListItemColor(itemindex, Red, Green, Blue);
}

void MCComboboxPendrel::List_SetListFocus() {
  if (host_) host_->ListSetListFocus();
}

// ---- opening and closing

void MCComboboxPendrel::hideList() {
  // When the close began in PushMe the state is already Passive and this is skipped. When it began
  // with a click or a key in the list, the state is still Active and the button has to be set back
  // here.
  if (state_ == ElementState::Active) SetElementState(ElementState::Passive, true);
  if (host_) host_->Zeigen(false);
  // Counterpart of the add in paintPart; the element must leave the collection whenever its list
  // is hidden.
  if (openComboLists_) openComboLists_->remove(elementIndex_);
}

// SetText comes after hideList because it paints from the passive picture, which fits the face
// only once the state has gone back to Passive.
void MCComboboxPendrel::closeWith(int32_t item) {
  const std::string text = host_ ? host_->GetListItemText(item, 0) : std::string();
  hideList();
  SetText(text, "", "");
}

// Mouse events carry the element index, button, shift, x, y, scene name, scene index and element
// name, as values 0 to 7. Key events are shorter: element index, key, shift, scene name, scene
// index, element name. The two layouts must not be mixed, since value 4 is y in one and the scene
// index in the other. The answer is empty for every command.
skin::Variant MCComboboxPendrel::UniversalObjectBefehl(const std::string& name, const skin::VariantList& values) {
  guarded([&] {
    const auto sendDown = [&](const std::string& event, int32_t item) {
      if (interface_)
        interface_->SendMouseDown(numberAt(values, 1), numberAt(values, 2), floatAt(values, 3), floatAt(values, 4),
                                  skin::valueAt(values, 5).text(), numberAt(values, 6), numberAt(values, 0),
                                  skin::valueAt(values, 7).text(), event, item);
    };
    const auto sendKey = [&](bool up) {
      if (!interface_) return;
      const int32_t key = numberAt(values, 1), shift = numberAt(values, 2), sceneIndex = numberAt(values, 4),
                    index = numberAt(values, 0);
      const std::string& sceneName = skin::valueAt(values, 3).text();
      const std::string& element = skin::valueAt(values, 5).text();
      if (up)
        interface_->SendKeyUp(key, shift, sceneName, sceneIndex, index, element, name);
      else
        interface_->SendKeyDown(key, shift, sceneName, sceneIndex, index, element, name);
    };
    const auto mouse = [&](bool up) {
      if (!interface_) return;
      const int32_t button = numberAt(values, 1), shift = numberAt(values, 2), sceneIndex = numberAt(values, 6),
                    index = numberAt(values, 0);
      const float x = floatAt(values, 3), y = floatAt(values, 4);
      const std::string& sceneName = skin::valueAt(values, 5).text();
      const std::string& element = skin::valueAt(values, 7).text();
      if (up)
        interface_->SendMouseUp(button, shift, x, y, sceneName, sceneIndex, index, element, name);
      else
        interface_->SendMouseMove(button, shift, x, y, sceneName, sceneIndex, index, element, name);
    };
    if (t::equalsNoCase(name, "ListMouseDown")) {
      // The clicked entry is used rather than the selected one. A click beside the entries gives a
      // negative item: the list stays open, but the event still goes out with that item.
      const int32_t item = LastClickedItem();
      if (item >= 0) closeWith(item);
      sendDown(name, item);
    } else if (t::equalsNoCase(name, "ListMouseUp")) {
      mouse(true);
    } else if (t::equalsNoCase(name, "ListMouseMove")) {
      mouse(false);
    } else if (t::equalsNoCase(name, "ListKeyDown")) {
      // 13 is the Enter key. Any other key is only passed on, and the list stays open. Enter with
      // nothing selected is dropped without a report.
      if (numberAt(values, 1) != 13) return sendKey(false);
      const int32_t item = GetSelectedItem();
      if (item < 0) return;
      closeWith(item);
      // Enter reports the choice as the key it was, so receivers of keys learn of it.
      sendKey(false);
    } else if (t::equalsNoCase(name, "ListKeyUp")) {
      sendKey(true);
    } else if (t::equalsNoCase(name, "CloseList")) {
      // Closes like "Zuklappen" and also takes over the selected entry, but reports nothing to the
      // interface.
      const int32_t item = GetSelectedItem();
      if (item >= 0)
        closeWith(item);
      else
        hideList();
    } else if (t::equalsNoCase(name, "Zuklappen")) {
      const int32_t item = GetSelectedItem();
      // The start button closes the list also when nothing is selected.
      if (item >= 0)
        closeWith(item);
      else
        hideList();
      // Closing by the button is reported under the name of a list click, so receivers handle both
      // alike. The item is negative when nothing was selected.
      sendDown("ListMouseDown", item);
    } else if (t::equalsNoCase(name, "OLEDragDrop")) {
      ElementBase::UniversalObjectBefehl(name, values);
    }
  });
  return skin::Variant::empty();
}

// ---- text field

void MCComboboxPendrel::SetText(const std::string& text, const std::string& Textcolor, const std::string&) {
  // An empty colour is passed on as it is; only a given one is converted.
  const std::string colour = Textcolor.empty() ? Textcolor : MCToolBox2().RGBHexen(Textcolor);
  // All four pictures get the text, so it stays the same whichever state is drawn next.
  SetTextOnStatePictures({pictures_.passive.get(), pictures_.passiveRollover.get(), pictures_.active.get(),
                          pictures_.activeRollover.get()},
                         text, colour, "");
  if (pictures_.passive && canvas_)
    guarded([&] {
      // Only the text field is copied to the canvas, from the same place within the picture. With
      // BLeft 100 and a field left of 5, column 5 of the picture lands at 105.
      pictures_.passive->PartialPaint(canvas_, BLeft + textField_.left, BTop + textField_.top, textField_.width,
                                      textField_.height, 0, 0, textField_.left, textField_.top, true);
    });
}

std::string MCComboboxPendrel::shownText() const {
  // Reading the passive picture is enough, since SetText writes the same text to all four.
  MCText* text = pictures_.passive ? pictures_.passive->Text() : nullptr;
  return text ? text->TText() : std::string();
}

// ---- mouse

bool MCComboboxPendrel::HitTest(int32_t x, int32_t y) const {
  // Only the start button reacts, not the text field. The edges themselves don't count: with the
  // button's left at 10 and a width of 20, x from 11 to 29 hits, while 10 and 30 miss.
  return state_ != ElementState::Invisible && BLeft + startButton_.left < x &&
         x < BLeft + startButton_.left + startButton_.width && BTop + startButton_.top < y &&
         y < BTop + startButton_.top + startButton_.height;
}

bool MCComboboxPendrel::MausMoveCheck(int32_t mausx, int32_t mausy, int32_t, int32_t) { return HitTest(mausx, mausy); }

bool MCComboboxPendrel::MausDownCheck(int32_t mausx, int32_t mausy, int32_t, int32_t, bool) {
  if (!HitTest(mausx, mausy)) return false;
  // Passing false keeps BefehlDown from being sent; the list still opens or closes.
  PushMe(false);
  return true;
}

bool MCComboboxPendrel::MausUpCheck(int32_t mausx, int32_t mausy, bool) { return HitTest(mausx, mausy); }

// The state changes only if the picture for the new state is loaded. BStatus merely records it;
// the paint of the start button below is what opens or closes the list, so it has to come after
// the change.
void MCComboboxPendrel::PushMe(bool DoCalls) {
  if (isPendrelOpen(state_)) {
    if (pictures_.passive) BStatus(ElementState::Passive);
  } else if ((state_ == ElementState::Passive || state_ == ElementState::PassiveRollover) && pictures_.active) {
    BStatus(ElementState::Active);
  }
  paintPart(startButton_.left, startButton_.top, startButton_.width, startButton_.height);
  if (DoCalls && interface_) interface_->BefehlDown(BFunctionName, BFunctionValue, BName, elementIndex_, "");
}

// ---- state and drawing

bool MCComboboxPendrel::BStatus(int32_t value) {
  state_ = value;
  keepStateWord(value, true);
  return true;
}

// The first paint only: the list never moves again.
void MCComboboxPendrel::place() {
  // Leaving here keeps placed_ false, so a paint that comes before the window exists doesn't use
  // up the one placement; the next paint tries again.
  if (placed_ || !host_ || !host_->hwnd() || !plat::gui::running()) return;
  const plat::gui::Hwnd window = host_->hwnd();
  // The list position is relative to the element: BLeft 100 and a list left of 5 put the window at
  // 105. NoActivate keeps the move from taking the focus.
  plat::gui::ws().setWindowPos(window, 0, BLeft + list_.left, BTop + list_.top, list_.width, list_.height,
                               plat::gui::swp::NoActivate);
  adoptDropDownList(window, canvas_);
  placed_ = true;
}

void MCComboboxPendrel::paintPart(int32_t left, int32_t top, int32_t width, int32_t height) {
  // The list window must be in place before Zeigen below can show it.
  guarded([&] { place(); });  // 1
  MCBitmap* b = pictures_.of(state_);
  // A -1 in any argument asks for the whole picture. Such a paint only draws and leaves before the
  // list is touched.
  const bool whole = left == -1 || top == -1 || width == -1 || height == -1;
  if (b && canvas_)  // 2
    guarded([&] {
      if (whole)
        b->Paint(canvas_, this, 0, 0, false, true);
      else
        b->PartialPaint(canvas_, BLeft + left, BTop + top, width, height, 0, 0, left, top, false);
    });
  if (whole) return;
  // A partial paint does more than draw: in the Passive state it closes the list and sends a
  // report, in the Active state it shows the list. It must not be used just to refresh a piece of
  // the face. A missing picture skips the drawing but not this step.
  if (state_ == ElementState::Passive) {
    const int32_t sceneIndex = interface_ ? interface_->GetSceneIndex(scene) : 0;
    // The values follow the mouse layout that UniversalObjectBefehl reads, with button, shift and
    // position as 0 because no list click stands behind them.
    UniversalObjectBefehl("Zuklappen", {elementIndex_, 0, 0, 0, 0, scene, sceneIndex, BName});
  } else if (state_ == ElementState::Active) {
    if (host_) guarded([&] { host_->Zeigen(true); });
    if (openComboLists_) openComboLists_->add(elementIndex_);
  }
}

void MCComboboxPendrel::PaintSilent(int32_t elementState) {
  BStatus(elementState);
  Paint();
}

void MCComboboxPendrel::SetElementVisible(bool visiblestate) {
  // Only elements whose BSubTyp contains "Invisible", in any letter case, can be shown or hidden;
  // for others the call has no effect.
  if (t::findNoCase(BSubTyp, "Invisible") == std::string::npos) return;
  applyVisible(visiblestate);
}

void MCComboboxPendrel::SetElementState(int32_t elementState, bool Paintforceflag, bool) {
  applyState(elementState, Paintforceflag, false);
}

void MCComboboxPendrel::SetElementStateLoud(int32_t elementState, bool Paintforceflag) {
  applyState(elementState, Paintforceflag, true);
}

void MCComboboxPendrel::LoadGraphics(MCSourceMaster* sourcemaster) { pictures_.load(sourcemaster); }

// ---- life

void MCComboboxPendrel::readSpecials(const MCTransferbutton& tb) {
  // Whole pixels as written: these are not scaled to the screen.
  auto pixels = [](const std::string& value, int32_t& into) {
    // Text that is no number leaves the field at the value it had.
    if (const auto n = t::parseNumber(value)) into = t::toInt32(*n);
  };
  // Each row ties a key to one field of one box through member pointers. "ListTop" with the value
  // "40" sets list_.top to 40, and a new key needs only a new row.
  struct Geometry {
    const char* key;
    int32_t Box::*field;
    Box MCComboboxPendrel::*box;
  };
  using C = MCComboboxPendrel;
  static const Geometry kGeometry[] = {{"TextFieldLeft", &Box::left, &C::textField_},
                                       {"TextFieldTop", &Box::top, &C::textField_},
                                       {"TextFieldWidth", &Box::width, &C::textField_},
                                       {"TextFieldHeight", &Box::height, &C::textField_},
                                       {"StartButtonLeft", &Box::left, &C::startButton_},
                                       {"StartButtonTop", &Box::top, &C::startButton_},
                                       {"StartButtonWidth", &Box::width, &C::startButton_},
                                       {"StartButtonHeight", &Box::height, &C::startButton_},
                                       {"ListLeft", &Box::left, &C::list_},
                                       {"ListTop", &Box::top, &C::list_},
                                       {"ListWidth", &Box::width, &C::list_},
                                       {"ListHeight", &Box::height, &C::list_}};
  copyRecordTables(tb, elementIndex_, false, [&](const std::string& key, const std::string& value) {
    // Keys match in any letter case, and the first match ends the search for that entry.
    for (const Geometry& g : kGeometry)
      if (t::equalsNoCase(key, g.key)) return pixels(value, (this->*g.box).*g.field);
    if (t::equalsNoCase(key, "BGPICTURE") && interface_) BGPicPath = interface_->GrafikPath + value;
  });
}

void MCComboboxPendrel::CreateElement(const ElementCreateArgs& args) {
  const MCTransferbutton* record = takeCreateArgs(args);  // 1
  openComboLists_ = static_cast<skin::ElementIndexList*>(args.listcollection);
  if (interface_) appPath_ = interface_->appPath;
  UseStandardHeader = true;
  NoHeader = true;
  // Without a record no list form is built, so the list methods stay without effect.
  if (!record) return;
  const MCTransferbutton& tb = *record;
  pictures_.create(args, tb);  // 2
  guarded([&] { BStatus(startState(tb)); });
  readSpecials(tb);                             // 3
  host_ = std::make_unique<PendrelListForm>();  // 4
  ListViewSettingSource source;
  source.setting = [this](const std::string& key) { return GetSpecialValue(key); };
  source.text = [](const std::string& key) { return key; };
  // Sizes from the list settings are scaled through the interface, unlike the box geometry in
  // readSpecials.
  source.scale = [this](int32_t v) { return interface_ ? interface_->CalcKoord(v) : v; };
  source.pictureFolder = [this] {
    if (!interface_) return appPath_;
    const MCToolBox2 tools;
    return tools.AddPaths(tools.AddPaths(appPath_, interface_->GetPicPath()), interface_->GetGrafikstring());
  };
  guarded([&] {
    // Icons and fonts share one guard: if reading the icons throws, the fonts are not read either.
    for (ListViewIcon& i : readListViewIcons(source)) definitions_.icons.push_back(std::move(i));  // 5
    for (ListViewFont& f : readListViewFonts(source)) definitions_.fonts.push_back(std::move(f));  // 6
  });
  // The list's own column has no title and is as wide as the element.
  definitions_.columns.push_back({"", BWidth, 1, "", 0, 0, 0, 0, 0});  // 7
  // Columns, fonts and icons are handed over from index 1 on, so whatever stands at index 0
  // doesn't reach the form. All three go in before the form's CreateElement is called.
  for (std::size_t i = 1; i < definitions_.columns.size(); ++i) {      // 8, 9
    const ListViewColumn& c = definitions_.columns[i];
    host_->InitColumn(c.title, c.width, c.fontIndex, c.picture, c.pictureHeight, c.pictureWidth, c.blue, c.green,
                      c.red);
  }
  for (std::size_t i = 1; i < definitions_.fonts.size(); ++i) {
    const ListViewFont& f = definitions_.fonts[i];
    host_->InitFont(f.name, f.red, f.green, f.blue, f.bold, f.italic, f.height, f.width);
  }
  for (std::size_t i = 1; i < definitions_.icons.size(); ++i)
    host_->InitIcon(definitions_.icons[i].name, definitions_.icons[i].path, definitions_.icons[i].type);
  // The size passed is the list's less the element's: a list 300 wide under an element 120 wide
  // gives 180. The first paint then sets the window to the full list size in place().
  host_->CreateElement(this, this, persistence_, tool_, interface_, elementIndex_, appPath_, list_.left,  // 10
                       list_.top, list_.width - BWidth, list_.height - BHeight);
}

void MCComboboxPendrel::UnloadAll() {
  // The interface goes first, so an event that the list sends while it is being taken down finds
  // no receiver. These pointers are only cleared, not deleted.
  interface_ = nullptr;
  persistence_ = nullptr;
  tool_ = nullptr;
  canvas_ = nullptr;
  // The form unloads while it still exists, then the tree list library, and only then is the form
  // destroyed. From there on the checks of host_ turn list calls into no-ops.
  if (host_) host_->UnloadAll();
  plat::treelist::library().UnloadAll();
  host_.reset();
  openComboLists_ = nullptr;
  pictures_.unload();
  tables_.clear();
  definitions_ = ListViewTables();
}
