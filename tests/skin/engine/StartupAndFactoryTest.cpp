/*
 * Starts the engine on a skin held in memory and checks what it builds from the records: scene
 * windows, elements, and the index lists through which they are found. The tests add records to
 * the skin first and then call start(), since later additions would not be part of the build. Two
 * of them construct the engine by hand, to look at it before init or without it. Fake elements
 * keep the arguments, canvas and class they were given, so the factory tests can compare these
 * with the engine's own collections. Scene, element and list positions count from 1.
 */
#include "EngineFixture.h"

using namespace enginetest;
using skin::engine::ElementClass;

namespace {

class StartupTest : public EngineTest {};

// With the ini file gone the start gives up with -1 and leaves no scenes behind. The other file
// only makes sure that the folder itself is there.
TEST_F(StartupTest, MissingApplicationIniAnswersMinusOne) {
  root.write("c/app/other.txt", "");
  std::filesystem::remove(root.path() / "c/app/Quelbo_AM.ini");
  EXPECT_EQ(start(), -1);
  EXPECT_EQ(master->GetSceneNumber(), 0);
}

TEST_F(StartupTest, BuildsOneWindowPerSceneAndOneControlPerRecord) {
  skin.scenes.push_back(sceneRecord("MIXER", plat::Rect::fromSize(0, 0, 640, 480), {{"PARENT", "false"}}));
  // The name differs from the scene before only in case, which sets up the lookup check below. The
  // specials probe the reading of flags: "TRUE" counts as true, while "yes" does not, so this
  // scene ends up always on top but not free-moveable.
  skin.scenes.push_back(
      sceneRecord("Mixer", plat::Rect::fromSize(0, 0, 100, 100), {{"AlwaysOnTop", "TRUE"}, {"FREEMOVEABLE", "yes"}}));
  addElement(skin, {"MA_Play", "button push"});
  addElement(skin, {"MX_Vol", "scroller", "MIXER"});
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(master->GetSceneNumber(), 3);
  EXPECT_EQ(master->GetElementNumber(), 2);
  for (int s = 1; s <= 3; ++s) ASSERT_NE(master->sceneWindow(s), nullptr);
  EXPECT_EQ(master->GetSceneIndex("mixer"), 2);  // the first of two equal names wins
  EXPECT_TRUE(master->sceneWindow(2)->Free);
  EXPECT_TRUE(master->sceneWindow(2)->QTVisible().has_value());  // its own quicktip window
  EXPECT_FALSE(master->sceneWindow(1)->QTVisible().has_value());
  EXPECT_TRUE(master->sceneWindow(3)->alwaysOnTop);
  EXPECT_FALSE(master->sceneWindow(3)->freeMoveable);
  EXPECT_EQ(master->sceneWindow(2)->mvarSceneName, "MIXER");
  // The map is keyed by the window handle written as decimal text.
  const auto* found = master->SceneIndexByHwnd.find(std::to_string(master->sceneWindow(3)->hWnd()));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(*found, 3);
  // The element draws on the window of the scene its record names, here the second.
  EXPECT_EQ(el("MX_Vol")->canvas, master->sceneWindow(2));
  EXPECT_EQ(*master->GetNameIndexCollection().find("ma_play"), 1);
}

// A caller may take the reference before init and keep it, so init has to fill the existing
// collection. Replacing it would leave such a caller with a dangling reference.
TEST_F(StartupTest, NameCollectionHandedOutBeforeInitIsTheOneInitFills) {
  addElement(skin, {"MA_Play", "button"});
  classes.skinDatabase = [this] { return std::make_unique<FakeSkin>(skin, &log); };
  // Built by hand and not through start(), because the collection must be fetched between the
  // construction and init.
  master = std::make_unique<MCAppMaster2>(foundation, classes);
  KeyedCollection<int32_t>& names = master->GetNameIndexCollection();
  EXPECT_EQ(names.count(), 0);
  EXPECT_EQ(master->GetElementNumber(), 0);
  master->SetFlags("NOINTRO NoSleep");
  master->init("Quelbo_AM.ini", "Quelbo", "C:\\app", "", true, "", false, 0);
  EXPECT_EQ(names.count(), 1);
  // The path was passed without a closing backslash; init adds it, so file names can be appended
  // directly.
  EXPECT_EQ(master->AppPath, "C:\\app\\");
}

// Every call sets both list switches afresh. With both words given useContextList wins and the
// answer is 2; useNoSkin alone answers 1 and clears the other; a text with neither answers 0.
TEST_F(StartupTest, SetFlagsSwitches) {
  classes.skinDatabase = [this] {
    auto s = std::make_unique<FakeSkin>(skin, &log);
    // Ownership goes to the engine with the return; this plain pointer only lets the test look at
    // the skin and is valid no longer than the engine keeps it.
    skinSeen = s.get();
    return s;
  };
  master = std::make_unique<MCAppMaster2>(foundation, classes);
  EXPECT_EQ(master->SetFlags("useNoSkin useContextList"), 2);
  EXPECT_TRUE(master->InterfaceObject.useContextList);
  EXPECT_FALSE(master->InterfaceObject.useNoSkin);
  EXPECT_EQ(master->SetFlags("useNoSkin"), 1);
  EXPECT_TRUE(master->InterfaceObject.useNoSkin);
  EXPECT_FALSE(master->InterfaceObject.useContextList);
  EXPECT_EQ(master->SetFlags("NoLoadBreakEvents"), 0);
  // This flag is passed on to the skin database, which exists although init has not run.
  EXPECT_TRUE(skinSeen->noLoadBreakEvents);
}

// Size and bold come from the application's specials, while italic and the two colours are not
// given and show their defaults. The charset comes from a text entry instead: the name, here in
// lower case, becomes the Windows number 204 for Russian.
TEST_F(StartupTest, ContextMenuLookAndCharsetFromSpecialsAndTexts) {
  skin.application.AddSpecial("contextFontSize", "12");
  skin.application.AddSpecial("contextFontBold", "true");
  skin.texts["K_CHARSET"] = "russian_charset";
  start();
  const auto& io = master->InterfaceObject;
  EXPECT_EQ(io.contextFontSize, 12);
  EXPECT_TRUE(io.contextFontBold);
  EXPECT_FALSE(io.contextFontItalic);
  EXPECT_EQ(io.contextBgColor, "&HFFFFFF");
  EXPECT_EQ(io.contextForeColor, "&H000000");
  EXPECT_EQ(io.QT_CharSet, 204);
}

// Without pictures the intro counts as aborted at once, yet its window stays open until
// BeendeIntro closes it and sets the handle back to 0.
TEST_F(StartupTest, IntroWindowShowsUntilItIsEnded) {
  EXPECT_EQ(start(true), 0);
  ASSERT_NE(master->Introform, 0u);
  EXPECT_TRUE(plat::gui::ws().isWindow(master->Introform));
  EXPECT_TRUE(master->IntroAborted);  // the skin has no intro pictures
  master->BeendeIntro();
  EXPECT_EQ(master->Introform, 0u);
}

// ---- the element factory

class FactoryTest : public EngineTest {};

TEST_F(FactoryTest, ClassCanvasKindListAndLayerBySubtype) {
  // A record and what the factory should make of it: the class, whether the element was created
  // and given a canvas, and the lists it joins.
  struct Row {
    ElementDef desc;
    ElementClass cls;
    bool created;
    bool canvas;
    // A pointer to member, so the table can name a list of the engine before start() has made the
    // engine.
    IndexList MCAppMaster2::*kind;  // nullptr: none
    const char* layer;              // "first", "second", "last" or "" (none)
  };
  skin.scenes.push_back(sceneRecord("MIXER", plat::Rect::fromSize(0, 0, 100, 100)));
  // The less obvious rows: C holds two class words, and button wins over scroller. E has an extra
  // word after COMBOBOX and falls back to a bare button, as the empty subtype of F does. J names a
  // scene that does not exist, so it is created but gets neither canvas nor layer. K has an
  // unknown layer word: it keeps its canvas but joins no layer, whereas an empty layer, as in A,
  // means the last one.
  const std::vector<Row> rows = {
      {{"A", "PopupScroller"}, ElementClass::Scroller, true, true, &MCAppMaster2::ScrollerElements, "last"},
      {{"B", "button push", "MAIN", "SECOND"},
       ElementClass::Button,
       true,
       true,
       &MCAppMaster2::ButtonElements,
       "second"},
      {{"C", "scroller button"}, ElementClass::Button, true, true, &MCAppMaster2::ButtonElements, "last"},
      {{"D", "CONTEXTMENU", "MAIN", "first"}, ElementClass::ContextMenu, false, false, nullptr, "first"},
      {{"E", "COMBOBOX big"}, ElementClass::Button, false, false, nullptr, ""},
      {{"F", ""}, ElementClass::Button, false, false, nullptr, ""},
      {{"G", "listview"}, ElementClass::Pendrel, true, true, nullptr, "last"},
      {{"H", "STRIP", "MAIN", "LAST"}, ElementClass::Animation, true, true, &MCAppMaster2::ButtonElements, "last"},
      {{"I", "SAMPLEPOOL"}, ElementClass::SamplePool, true, false, nullptr, "last"},
      {{"J", "button", "NOSCENE"}, ElementClass::Button, true, false, &MCAppMaster2::ButtonElements, ""},
      {{"K", "button", "MAIN", "THIRD"}, ElementClass::Button, true, true, &MCAppMaster2::ButtonElements, ""},
      {{"L", "drummatrix"}, ElementClass::DrumMatrix, true, true, &MCAppMaster2::DrumMatrixElements, "last"},
      {{"M", "turner", "MIXER"}, ElementClass::TurnButton, true, true, &MCAppMaster2::TurnerElements, "last"},
  };
  for (const auto& r : rows) addElement(skin, r.desc);
  start();
  for (const auto& r : rows) {
    SCOPED_TRACE(r.desc.name + " / " + r.desc.subtype);
    const int32_t i = idx(r.desc.name);
    auto* e = dynamic_cast<FakeElement*>(master->element(i));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->cls, r.cls);
    EXPECT_EQ(e->created, r.created);
    EXPECT_EQ(e->canvas != nullptr, r.canvas);
    if (r.kind) {
      EXPECT_TRUE((master.get()->*r.kind).contains(i));
    }
    // An unknown scene gives 0, which is handled first so that the layer lists are not asked about
    // a scene that does not exist.
    const int32_t s = master->GetSceneIndex(r.desc.scene);
    const std::string layer = s == 0                                       ? ""
                              : master->SceneFirstElements[s].contains(i)  ? "first"
                              : master->SceneSecondElements[s].contains(i) ? "second"
                              : master->SceneLastElements[s].contains(i)   ? "last"
                                                                           : "";
    EXPECT_EQ(layer, r.layer);
  }
  // A bare button joins no kind list.
  EXPECT_FALSE(master->ButtonElements.contains(idx("E")));
  // E and F have the class Button like B, so the class alone does not decide the membership. The
  // loop skips the list check for rows without a kind, hence the separate one here.
  EXPECT_FALSE(master->ButtonElements.contains(idx("F")));
}

// The collections are compared by address: elements must share the engine's own lists, as a copy
// would miss later changes. Arguments that a class does not use stay null, such as myCollObject
// for a button.
TEST_F(FactoryTest, EachClassGetsItsOwnArguments) {
  skin.application.BPM = 120;
  addElement(skin, {"B", "button"});
  addElement(skin, {"M", "DRUMMATRIX"});
  addElement(skin, {"C", "COMBOBOX"});
  addElement(skin, {"S", "STRIP"});
  start();
  const auto& b = el("B")->args;
  EXPECT_EQ(b.appmasterobject, master.get());
  EXPECT_EQ(b.elementindex, idx("B"));
  EXPECT_EQ(b.buttoncoll, &master->ElementRecordByName);
  EXPECT_EQ(b.myCollObject, nullptr);
  const auto& m = el("M")->args;
  EXPECT_EQ(m.BPMs, 120);
  EXPECT_EQ(m.myCollObject, &master->MatrixDragList);
  EXPECT_EQ(m.buttoncoll, nullptr);
  EXPECT_EQ(m.appmasterobject, nullptr);
  EXPECT_EQ(el("C")->args.listcollection, &master->OpenComboLists);
  EXPECT_EQ(el("S")->args.AnimationOnColl, &master->AnimationOnList);
  EXPECT_EQ(el("S")->args.AnimationOffColl, &master->AnimationOffList);
}

// An element finds the records its specials name among the ones the engine
// keeps by position, not in a copy of its own: without case, the first of
// two equal names, nothing for a name no record has.
TEST_F(FactoryTest, RecordsByNameAreTheRecordsKeptByPosition) {
  addElement(skin, {"Pad", "button"});
  addElement(skin, {"PAD", "button"});
  for (const char* name : {"Knob", "KNOB"}) {
    MCTransferBitmap picture;
    picture.name = name;
    skin.bitmaps.push_back(picture);
  }
  start();
  const auto& args = el("Pad")->args;
  ASSERT_NE(args.buttoncoll, nullptr);
  ASSERT_NE(args.bitmapcoll, nullptr);
  // Both "Pad" and "PAD" match, and the first record, at position 1, is the answer. A longer name
  // such as "Pads" finds nothing, so the whole name has to match.
  EXPECT_EQ(args.buttoncoll->find("pAd"), master->ElementRecords[1].get());
  EXPECT_EQ(args.buttoncoll->find("Pads"), nullptr);
  EXPECT_EQ(args.bitmapcoll->find("knob"), master->BitmapRecords[1].get());
  EXPECT_EQ(args.bitmapcoll->find(""), nullptr);
}

TEST_F(FactoryTest, ComboBoxesAreLinkedToTheirListScrollers) {
  addElement(skin, {"SC", "scroller"});
  addElement(skin, {"C1", "COMBOBOX"});
  addElement(skin, {"C2", "COMBOBOX"});
  addElement(skin, {"C3", "COMBOBOX"});
  classes.registerElementClass(ElementClass::ComboBox, [this] {
    auto e = std::make_unique<FakeElement>(ElementClass::ComboBox, &log, &skinSeen);
    // The count of elements made so far picks the name: SC makes it 1, so C1 sees 1 and C2 sees 2
    // and both get "sc", while C3 sees 3 and names no scroller. The lower case also shows that the
    // link ignores case.
    e->listScrollerName = made.size() < 3 ? "sc" : "";
    made.push_back(e.get());
    return e;
  });
  start();
  EXPECT_EQ(el("C1")->listScroller, el("SC"));
  EXPECT_EQ(el("C2")->listScroller, el("SC"));
  EXPECT_EQ(el("C3")->listScroller, nullptr);
}

// With no class registered the engine still puts an element at each position. A gap would shift
// the indexes that names, layers and kind lists refer to.
TEST_F(FactoryTest, UnbuiltClassesStillGiveEveryRecordItsIndex) {
  classes.forgetElementClasses();
  addElement(skin, {"A", "WAVEEDITOR"});
  addElement(skin, {"B", "button"});
  start();
  ASSERT_NE(master->element(1), nullptr);
  ASSERT_NE(master->element(2), nullptr);
  EXPECT_EQ(idx("B"), 2);
  EXPECT_TRUE(master->ButtonElements.contains(2));
}

// Painting goes first, second, last layer, so the search runs the other way and meets the topmost
// element first. Within a layer the record order stays: L1 comes before L2, its empty layer
// counting as the last. The radio group R1 is no hover candidate and is left out.
TEST_F(FactoryTest, HitTestListsHoldHoverCandidatesLastLayerFirst) {
  addElement(skin, {"F1", "button", "MAIN", "FIRST"});
  addElement(skin, {"L1", "button", "MAIN", ""});
  addElement(skin, {"S1", "scroller", "MAIN", "SECOND"});
  addElement(skin, {"R1", "RADIOGROUP", "MAIN", ""});
  addElement(skin, {"L2", "TURNER", "MAIN", "LAST"});
  start();
  const auto& list = master->HitTestLists[1];
  std::vector<std::string> names;
  for (int32_t p = 1; p <= list.count(); ++p) names.push_back(list.keyAt(p));
  EXPECT_EQ(names, (std::vector<std::string>{"L1", "L2", "S1", "F1"}));
}

}  // namespace
