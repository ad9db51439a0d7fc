// The element factory: one control object per element record, made by the
// record's sub-type keyword, built from its record, given its canvas and
// filed in its kind list and its scene's layer list; then every combo box is
// linked to the scroller of its drop-down list.
#include "foundation/Guarded.h"
#include "skin/engine/ElementSubtypes.h"
#include "skin/engine/MCAppMaster2.h"

using skin::engine::CreateArg;
using skin::engine::ElementLayer;
using skin::engine::FurtherCall;
using skin::engine::KindList;

namespace {

// Maps the table's kind to the master's own list and returns a pointer into the master, so
// additions take effect there directly. KindList::None gives nullptr, which the caller must test;
// such elements are not filed by kind.
IndexList* kindListOf(MCAppMaster2& m, KindList kind) {
  switch (kind) {
    case KindList::Button:
      return &m.ButtonElements;
    case KindList::Scroller:
      return &m.ScrollerElements;
    case KindList::Turner:
      return &m.TurnerElements;
    case KindList::ComboBox:
      return &m.ComboBoxElements;
    case KindList::TextEdit:
      return &m.TextEditElements;
    case KindList::ListBox:
      return &m.ListBoxElements;
    case KindList::TextListBox:
      return &m.TextListBoxElements;
    case KindList::Turntable:
      return &m.TurntableElements;
    case KindList::Equalizer:
      return &m.EqualizerElements;
    case KindList::WaveGraph:
      return &m.WaveGraphElements;
    case KindList::Taktleiste:
      return &m.TaktleisteElements;
    case KindList::DrumMatrix:
      return &m.DrumMatrixElements;
    case KindList::None:
      break;
  }
  return nullptr;
}

}  // namespace

// Fills only the fields that the sub-type's table row names; the others keep their defaults. Most
// entries are bare pointers into the master, the skin or the records, so these must outlive any
// element that keeps them.
ElementCreateArgs MCAppMaster2::CreateArgsFor(int32_t i) {
  ElementCreateArgs a;
  const auto* row = skin::engine::classifySubtype(ElementRecords[static_cast<std::size_t>(i)]->Buttonsubtyp);
  // An unknown sub-type has no row and so gets the default arguments.
  if (!row) return a;
  for (CreateArg code : row->args) {
    switch (code) {
      case CreateArg::Record:
        a.TB = ElementRecords[static_cast<std::size_t>(i)].get();
        break;
      case CreateArg::BitmapRecords:
        a.bitmapcoll = &BitmapRecordByName;
        break;
      case CreateArg::ElementRecords:
        a.buttoncoll = &ElementRecordByName;
        break;
      case CreateArg::Persistence:
        a.PersistanceMaster = PersistenceMaster.get();
        break;
      case CreateArg::SourceMaster:
        a.sourcemaster = Skin ? Skin->SourceMaster() : nullptr;
        break;
      case CreateArg::ToolBox:
        a.toolobject = ToolBox.get();
        break;
      case CreateArg::Interface:
        a.interfaceobject = &InterfaceObject;
        break;
      case CreateArg::AppMaster:
        a.appmasterobject = this;
        break;
      case CreateArg::Index:
        a.elementindex = i;
        break;
      case CreateArg::Bpm:
        // This is the tempo at the moment of creation; later changes reach the elements through
        // SetBPM.
        a.BPMs = ApplicationRecord ? ApplicationRecord->BPM : 0;
        break;
      case CreateArg::AppPath:
        a.applikationspfad = AppPath;
        break;
      case CreateArg::TextMaster:
        a.textMasterobject = Skin ? Skin->TextMasterObject() : nullptr;
        break;
      case CreateArg::MatrixDragList:
        a.myCollObject = &MatrixDragList;
        break;
      case CreateArg::AnimationOnList:
        a.AnimationOnColl = &AnimationOnList;
        break;
      case CreateArg::AnimationOffList:
        a.AnimationOffColl = &AnimationOffList;
        break;
      case CreateArg::OpenComboLists:
        a.listcollection = &OpenComboLists;
        break;
    }
  }
  return a;
}

void MCAppMaster2::CreateElements() {
  // Clearing before resizing destroys the old elements and leaves every slot empty. Elements then
  // has the same size as ElementRecords, so one index addresses both the record and its control.
  Elements.clear();
  Elements.resize(ElementRecords.size());
  // Slot 0 is left out and stays empty, which is what lets index 0 mean "no element" in the
  // facade.
  for (int32_t i = 1; i < static_cast<int32_t>(ElementRecords.size()); ++i) {
    // Between two elements the pause releases decoded pictures and lets waiting window messages
    // through, so handlers can run while later slots are still empty.
    Pause(1);
    // One guard per element: a record that cannot be built does not stop the ones after it.
    guarded([&] { CreateOneElement(i); });
  }
  // Linking has to wait until the loop is done, because a combo box may name a scroller with a
  // higher index than its own.
  LinkComboBoxes();
}

void MCAppMaster2::CreateOneElement(int32_t i) {
  const MCTransferbutton* record = ElementRecords[static_cast<std::size_t>(i)].get();
  if (!record) return;
  const int32_t* found = SceneIndexByName.find(record->scene);
  // An unknown scene name gives 0. The element is still created and filed by kind, but it enters
  // no layer list.
  const int32_t s = found ? *found : 0;
  const skin::engine::SubtypeRow* row = skin::engine::classifySubtype(record->Buttonsubtyp);
  auto& slot = Elements[static_cast<std::size_t>(i)];
  if (!row) {
    // An unrecognised sub-type makes a bare button that nothing reaches
    // through the lists; only the facade can still address it by index.
    guarded([&] { slot = Classes.makeElement(skin::engine::ElementClass::Button); });
    return;
  }
  // Creation and the setup steps below are guarded one by one, so a failure in one does not skip
  // the next. If creation itself fails, the slot stays empty and e is null.
  guarded([&] { slot = Classes.makeElement(row->cls); });
  ElementControl* e = slot.get();
  // CreateElement runs before the fade list, interface and canvas are handed over, so an element's
  // CreateElement must not count on having them.
  if (e && row->callsCreateElement) guarded([&] { e->CreateElement(CreateArgsFor(i)); });
  if (e && row->further == FurtherCall::SetSpecialFadeColl) guarded([&] { e->SetSpecialFadeColl(&FadeList); });
  if (e && row->further == FurtherCall::SetInterface)
    guarded([&] {
      if (auto* p = e) p->SetInterface(&InterfaceObject);
    });
  if (e && row->canvasAtCreation)
    guarded([&] {
      // Only rows marked canvasAtCreation receive the window here, and only if the scene already
      // has one.
      if (SceneWindow* w = sceneWindow(s)) e->SetLeinwand(w);
    });
  // The index is filed even when e is null, so whoever walks a kind list must test element(i), as
  // SetBPM does.
  if (IndexList* kind = kindListOf(*this, row->kindList)) kind->add(i);
  // Scene 0 means "not found", and the upper bound protects the unchecked layer accesses below,
  // which use s as their index.
  if (s == 0 || s >= static_cast<int32_t>(SceneWindows.size())) return;
  switch (skin::engine::layerOfOrder(record->Order)) {
    case ElementLayer::First:
      SceneFirstElements[static_cast<std::size_t>(s)].add(i);
      break;
    case ElementLayer::Second:
      SceneSecondElements[static_cast<std::size_t>(s)].add(i);
      break;
    case ElementLayer::Last:
      SceneLastElements[static_cast<std::size_t>(s)].add(i);
      break;
    case ElementLayer::None:
      break;
  }
}

void MCAppMaster2::LinkComboBoxes() {
  // Works on a copy of the list, so calls into the elements cannot disturb the loop.
  const std::vector<int32_t> combos = ComboBoxElements.items();
  for (int32_t k : combos) {
    guarded([&] {
      auto* combo = element(k);
      if (!combo) return;
      const std::string name = combo->GetListScrollerName();
      // A combo box that names no scroller is left as it is; so is one whose name is not in the
      // index.
      if (name.empty()) return;
      const int32_t* target = ElementIndexByName.find(name);
      if (target) combo->SetListScroller(element(*target));
    });
  }
}
