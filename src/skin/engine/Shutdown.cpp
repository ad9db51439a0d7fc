// Shut-down of the application master: the settings written back, then
// everything it holds released in a fixed order, each step guarded.
#include <functional>

#include "foundation/Guarded.h"
#include "platform/files/Files.h"
#include "platform/gfx/Font.h"
#include "skin/engine/MCAppMaster2.h"

// Gives an empty string without a tool box or application record. One leading backslash is cut so
// that the stored path joins on as relative to AppPath: "\Data\a.ini" goes to AddPaths as
// "Data\a.ini".
std::string MCAppMaster2::PersistenzPfad() const {
  if (!ToolBox || !ApplicationRecord) return {};
  std::string path = ApplicationRecord->PersistancePath;
  if (!path.empty() && path.front() == '\\') path.erase(0, 1);
  return ToolBox->AddPaths(AppPath, path);
}

// Has to run before UnloadAll, which drops PersistenceMaster in step 16; from then on this answers
// 0 and writes nothing.
int32_t MCAppMaster2::PersistenzSchreiben() {
  if (!PersistenceMaster || !ToolBox || !ApplicationRecord) return 0;
  const int32_t result = PersistenceMaster->WriteIni(PersistenzPfad());
  // The store answers 1 even when the file could not be written; a write
  // that failed must not read as success.
  return PersistenceMaster->lastWriteSucceeded() ? result : 0;
}

// Each guard holds one step, so a failure in one does not keep the later ones from running. The
// order carries the meaning: lists and elements go before the windows, and the pictures go last.
void MCAppMaster2::UnloadAll() {
  guarded([&] { keyStack.release(); });  // 1
  guarded([&] {                          // 2
    // RegisteredFonts counts from 1 and must still be filled here, since step 5 empties it.
    for (int32_t i = 1; i <= RegisteredFonts.count(); ++i)
      plat::fonts().removeFontFile(plat::files::toHost(AppPath + *RegisteredFonts.at(i)));
  });
  // 3: the brushes belong to the element kit's facade.
  guarded([&] {  // 4
    if (FreeQuicktipShown && FreeQuicktipForm) {
      FreeQuicktipForm->Visible(false);
      FreeQuicktipForm->UnloadAll();
      FreeQuicktipForm.reset();
    }
  });
  guarded([&] {  // 5
    FontFileNames.clear();
    RegisteredFonts.clear();
    for (IndexList* l : {&ResizeList, &PressList, &AnimList, &PushList, &AnimationOnList, &AnimationOffList,
                         &TurntableList, &TextEditElements, &ListBoxElements, &TextListBoxElements, &ComboBoxElements,
                         &TurntableElements, &sceneBatch})
      l->clear();
    SceneIndexByHwnd.clear();
  });
  guarded([&] {  // 6
    // The layers hold element indexes, not elements, so clearing them destroys nothing; the
    // elements themselves go in step 11. The outer vectors keep their size.
    for (auto* layers : {&SceneFirstElements, &SceneSecondElements, &SceneLastElements})
      for (auto& l : *layers) l.clear();
  });
  guarded([&] {  // 7
    ResizeFrameLeft.reset();
    ResizeFrameTop.reset();
    ResizeFrameRight.reset();
    ResizeFrameBottom.reset();
  });
  // The cached pictures are freed only after the elements and windows that
  // draw them are gone (below), never while something may still paint them.
  guarded([&] { HideAllScenes(); });  // 9
  guarded([&] {                       // 10
    OpenComboLists.clear();
    if (Hintergrund) Hintergrund->Visible(false);
  });
  for (std::size_t i = 1; i < Elements.size(); ++i) {  // 11
    guarded([&] {
      if (Elements[i]) Elements[i]->UnloadAll();
    });
    // The reset stands outside the guard, so the slot is emptied even when the element's UnloadAll
    // fails. Slot 0 is passed over: with a size of 4, slots 1, 2 and 3 are released.
    Elements[i].reset();
  }
  WindowDragList.clear();  // 12
  guarded([&] {            // 13
    if (Cursor) Cursor->UnloadAll();
    Cursor.reset();
  });
  guarded([&] {  // 14
    // The link object itself stays, because steps 16 and 8 still call it for the texts and
    // pictures.
    if (Skin) Skin->UnloadDatabase();
  });
  for (std::size_t i = 1; i < ElementRecords.size(); ++i) {  // 15
    guarded([&] {
      if (ElementRecords[i]) ElementRecords[i]->UnloadAll();
    });
    ElementRecords[i].reset();
  }
  guarded([&] {  // 16
    if (Skin) Skin->UnloadTexts();
    if (PersistenceMaster) PersistenceMaster->UnloadAll();
    // The database was handed this object as a plain pointer, so it goes only after the database
    // was unloaded in step 14.
    PersistenceMaster.reset();
    InterfaceObject.UnloadAll();
  });
  for (std::size_t i = 1; i < BitmapRecords.size(); ++i) BitmapRecords[i].reset();  // 17
  guarded([&] {                                                                     // 18
    BitmapIndexByName.clear();
    ElementIndexByName.clear();
    for (IndexList* l : {&PlayingList, &FadeList, &ScrollDragList, &MatrixDragList}) l->clear();
  });
  for (auto& l : HitTestLists) l.clear();  // 19
  guarded([&] {                            // 20
    for (IndexList* l : {&HoldList, &ScrollerElements, &TaktleisteElements, &DrumMatrixElements, &WaveGraphElements,
                         &EqualizerElements, &ButtonElements, &TurnerElements})
      l->clear();
    ComObject = nullptr;
  });
  for (std::size_t i = 1; i < SceneRecords.size(); ++i) {  // 21
    guarded([&] {
      if (SceneRecords[i]) SceneRecords[i]->UnloadAll();
    });
    SceneRecords[i].reset();
  }
  guarded([&] {  // 22
    if (ApplicationRecord) ApplicationRecord->UnloadAll();
  });
  guarded([&] {  // 23
    // The return leaves only this step's lambda; the steps below still run. The background was
    // merely hidden in step 10 and is destroyed here, after the elements.
    if (!Hintergrund) return;
    Hintergrund->UnloadAll();
    Hintergrund->Unload();
    Hintergrund.reset();
  });
  // A scene window is the canvas its elements draw on, so it must outlive them; step 11 has
  // already destroyed them.
  for (std::size_t i = 1; i < SceneWindows.size(); ++i) {  // 24
    guarded([&] {
      if (SceneWindows[i]) SceneWindows[i]->UnloadAll();
    });
    SceneWindows[i].reset();
  }
  guarded([&] {  // 25
    SceneIndexByName.clear();
    Display.ShownScenes.clear();
  });
  guarded([&] {  // 8, 16: pictures last
    if (!Skin) return;
    Skin->DeLoadAll();
    Skin->UnloadSources();
  });
}
