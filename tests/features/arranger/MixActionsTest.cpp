// The arithmetic and texts behind the mix actions: the save dialog's result
// as the File menu reads it, the wizards' command lines, the expected size
// of a WAV export; and what the reset and the dialog cancellation leave.
#include <algorithm>

#include "ArrangerFixture.h"
#include "engine/qb_Mix.h"
#include "features/arranger/MainFileMenu.h"
#include "platform/files/Files.h"

using namespace arrangertest;

namespace {

// The path is the text before the first bar sign, and may be empty. Each marker is found in any
// letter case, the one character after it is skipped, and its value runs to the next bar sign or
// the end. A marker that is absent or has nothing behind it gives an empty text.
TEST(SaveDialogResult, PathTitleAndAuthorComeFromTheirMarkers) {
  struct Case {
    const char* result;
    const char* path;
    const char* title;
    const char* author;
    bool wizard;
  };
  const Case cases[] = {
      {"C:\\Mixes\\a.mix|MixTitle=Song|MixAuthor=Me", "C:\\Mixes\\a.mix", "Song", "Me", false},
      {"C:\\Mixes\\a.mix|MixTitle#Song|MixAuthor:Me", "C:\\Mixes\\a.mix", "Song", "Me", false},  // any separator
      {"C:\\Mixes\\a.mix|mixtitle=Song|MIXAUTHOR=Me", "C:\\Mixes\\a.mix", "Song", "Me", false},  // any case
      {"C:\\Mixes\\a.mix|MixTitle=Song", "C:\\Mixes\\a.mix", "Song", "", false},                 // no author marker
      {"C:\\Mixes\\a.mix|MixAuthor=Me", "C:\\Mixes\\a.mix", "", "Me", false},                    // no title marker
      {"C:\\Mixes\\a.mix|MixTitle=|MixAuthor=", "C:\\Mixes\\a.mix", "", "", false},
      {"C:\\Mixes\\a.mix", "C:\\Mixes\\a.mix", "", "", false},
      {"|MixTitle=Song|MixAuthor=Me|QuelboVideoWizard", "", "Song", "Me", true},
  };
  for (const Case& c : cases) {
    const MainFileMenu::SaveResult r = MainFileMenu::ParseSaveResult(c.result);
    EXPECT_EQ(r.path, c.path) << c.result;
    EXPECT_EQ(r.title, c.title) << c.result;
    EXPECT_EQ(r.author, c.author) << c.result;
    EXPECT_EQ(r.wizard, c.wizard) << c.result;
  }
}

// The program part brings its own trailing blank and is put in front as it stands. The mix path
// goes in quotes, which keeps a path with blanks together as one argument; the window follows as a
// decimal number.
TEST(WizardCommandLines, NameTheMixTheWindowAndTheProduct) {
  EXPECT_EQ(MainFileMenu::WizardCommandLine("Wizards\\QuelboCDWizard.exe ", "C:\\P\\export_temp.mix",
                                            " /runwizardascomponent /quelbohwnd ", 42, "QuelboMorvel4Respun"),
            "Wizards\\QuelboCDWizard.exe \"C:\\P\\export_temp.mix\" /runwizardascomponent /quelbohwnd 42 "
            "/parentproductid QuelboMorvel4Respun");
}

// The size falls as the tempo rises, since the same bars take less time: at 280, twice the base,
// the 2362 KB halve to 1181.
TEST(ExportSize, EightBarsAtTheBaseTempoAndFaster) {
  struct Case {
    double bars, base;
    int32_t tempo;
    int32_t kb;
  };
  const Case cases[] = {
      {8, 140, 140, 2362},  // 2362.5 rounds to the even 2362
      {8, 140, 120, 2756},  // 2362 x 140 / 120 = 2755.67
      {8, 140, 280, 1181},
      {0, 140, 140, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(qb_Arranger::ExportSizeKB(c.bars, c.base, c.tempo), c.kb) << c.tempo;
  // A tempo of 0 would mean a division by zero; the empty optional tells the caller that there is
  // no new figure.
  EXPECT_EQ(qb_Arranger::ExportSizeKB(8, 140, 0), std::nullopt) << "a tempo of 0 keeps the last figure";
}

class MixActions : public ArrangerFixture {};

// Every door saves through the one save: the track window's "Save mix…" with
// the dialog's title and author, the File menu's Save with the song's own.
TEST_F(MixActions, AMixWrittenWholeBecomesTheSongsNameFolderTitleAndAuthor) {
  struct Case {
    const char* door;
    const char* path;
    const char* folder;
    const char* name;
  };
  // The second folder has .mix in its own name, so folder and name must be parted at the last
  // backslash. The third name is long and holds UTF-8 beyond ASCII; it has to come back whole.
  const Case cases[] = {
      {"dialog", "C:\\Mixes\\Song.mix", "C:\\Mixes\\", "Song.mix"},
      {"file menu", "C:\\Song.mix files\\Song.mix", "C:\\Song.mix files\\", "Song.mix"},
      {"dialog", "C:\\Mixes\\\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F \xE6\x9B\xB2 a rather long name of a song.mix",
       "C:\\Mixes\\", "\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F \xE6\x9B\xB2 a rather long name of a song.mix"},
  };
  // A save into a missing folder fails, as the next test relies on, so both folders are created
  // first.
  for (const char* folder : {"C:\\Mixes\\", "C:\\Song.mix files\\"}) EXPECT_TRUE(plat::files::createFolder(folder));
  songOfBars(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.door) + " " + c.path);
    engineCalls({});
    if (std::string(c.door) == "dialog") {
      EXPECT_TRUE(arranger->SaveMix(c.path, "Me", "Song"));
    } else {
      // The menu's Save takes path, author and title from the state instead of from arguments, so
      // they have to be set before act(3). LastMixPath and MixFolder then show that the save
      // itself ran.
      app.state.CurrentMixPath = c.path;
      app.state.MixAuthor = "Me";
      app.state.MixTitle = "Song";
      arranger->mainFileMenu.act(3);
    }
    EXPECT_TRUE(plat::files::fileExists(c.path));
    EXPECT_EQ(services().mix.ReadTitel(c.path), "Song");
    EXPECT_EQ(services().mix.ReadAutor(c.path), "Me");
    EXPECT_EQ(app.state.CurrentMixPath, c.path);
    EXPECT_EQ(app.state.LastMixPath, c.path);
    EXPECT_EQ(app.state.MixFolder, c.folder);
    EXPECT_EQ(app.state.MixTitle, "Song");
    EXPECT_EQ(app.state.MixAuthor, "Me");
    EXPECT_EQ(app.state.DisplayTexts[1].NameText, c.name);
    EXPECT_EQ(std::count(mainModule.log.begin(), mainModule.log.end(), "SongSaved"), 1);
    // Cleared for each case; the count of 1 above would otherwise grow from one save to the next.
    mainModule.log.clear();
  }
}

TEST_F(MixActions, AMixNotWrittenLeavesTheSongsNameTitleAndUndoHistory) {
  app.state.CurrentMixPath = "C:\\Mixes\\Old.mix";
  app.state.MixFolder = "C:\\Mixes\\";
  app.state.MixTitle = "Old";
  app.state.DisplayTexts[1].NameText = "Old.mix";
  songOfBars(2);
  engineCalls({});
  // The missing folder makes the write fail. Path, folder, title and display name may be taken
  // over only once the file is written, which is what the old values below check.
  EXPECT_FALSE(arranger->SaveMix("C:\\No such folder\\New.mix", "Me", "New"));
  EXPECT_EQ(app.state.CurrentMixPath, "C:\\Mixes\\Old.mix");
  EXPECT_EQ(app.state.MixFolder, "C:\\Mixes\\");
  EXPECT_EQ(app.state.MixTitle, "Old");
  EXPECT_EQ(app.state.DisplayTexts[1].NameText, "Old.mix");
  EXPECT_TRUE(engineCalls({"ClearUndoStack"}).empty());
  EXPECT_EQ(std::count(mainModule.log.begin(), mainModule.log.end(), "SongSaved"), 0)
      << "the song is not taken for saved";
}

TEST_F(MixActions, TheWizardsMixLeavesTheEditedMixAsItWas) {
  app.state.ProgramFolder = "C:\\Quelbo\\Morvel4\\Program\\";
  app.state.CurrentMixPath = "C:\\Mixes\\Song.mix";
  songOfBars(2);
  engineCalls({});
  // The wizard gets a copy under a fixed name in the program folder. Unlike SaveMix, this leaves
  // CurrentMixPath and LastMixPath untouched, so a later Save from the menu still goes to the
  // user's own file.
  EXPECT_TRUE(arranger->SaveExportTempMix());
  EXPECT_TRUE(plat::files::fileExists("C:\\Quelbo\\Morvel4\\Program\\export_temp.mix"));
  EXPECT_TRUE(engineCalls({"ClearUndoStack", "LoadMix"}).empty()) << "the undo history stays, nothing is loaded back";
  EXPECT_EQ(app.state.CurrentMixPath, "C:\\Mixes\\Song.mix");
  EXPECT_EQ(app.state.LastMixPath, "");
}

TEST_F(MixActions, ResetWithoutChangesEmptiesTheSongAndNamesItNew) {
  // The name new.mix is joined straight to this folder, which therefore has to end in a backslash.
  app.state.MixFolder = "C:\\Quelbo\\Mix\\";
  app.state.CurrentBar = 5;
  arranger->OrganizeContextMenu("k_reset_all");
  EXPECT_EQ(app.state.CurrentMixPath, "C:\\Quelbo\\Mix\\new.mix");
  EXPECT_EQ(app.state.DisplayTexts[1].NameText, "new.mix");
  EXPECT_EQ(app.state.CurrentBar, 1);
  EXPECT_FALSE(engineCalls({"ClearAll"}).empty());
  EXPECT_EQ(app.state.CurrentTempo, int32_t(app.state.BpmBase)) << "the tempo command ran";
}

TEST_F(MixActions, AFileDialogTheSkinLacksLeavesNothingPending) {
  // -1 is the index of a dialog the skin does not have. The command must not leave a dialog marked
  // as pending, or the program would wait for an answer that cannot come.
  arranger->UNIDLG_WAVEXPORT_I = -1;
  skinWords.words.clear();
  arranger->OrganizeContextMenu("K_EXPORT_SONG");
  EXPECT_FALSE(app.state.FileDialogPending);
  EXPECT_EQ(app.state.OpenFileDialog, 0);
  ASSERT_FALSE(skinWords.words.empty());
  EXPECT_EQ(skinWords.words.back(), "UB_MausZeiger") << "the normal cursor, not the wait cursor";
}

TEST_F(MixActions, ACancelledDialogClearsTheOpenDialogAndItsFlags) {
  app.state.OpenFileDialog = arranger->UNIDLG_LOADMIX_I;
  app.state.FileDialogPending = true;
  app.state.DialogModalFlag = true;
  app.state.FileDialogTitle = "Load mix";
  // With a dialog open, its end is answered with 0; the next test gets 1 because OpenFileDialog is
  // 0.
  EXPECT_EQ(arranger->OrganizeFiledialog("MA_UNIFDLG_DIALOGEND", "CANCEL", "MA_UNIDLG_LOADMIX",
                                         arranger->UNIDLG_LOADMIX_I, ""),
            0);
  EXPECT_EQ(app.state.OpenFileDialog, 0);
  EXPECT_FALSE(app.state.FileDialogPending);
  EXPECT_FALSE(app.state.DialogModalFlag);
  EXPECT_EQ(app.state.FileDialogTitle, "");
}

TEST_F(MixActions, AnEndWithoutAnOpenDialogStillGivesTheSurfaceBack) {
  // The surface is locked first, because the dialog's end has to release it even when no dialog is
  // recorded as open; otherwise the screen would stay locked.
  master->UniversalBefehl("UB_LockSurface", {});
  ASSERT_TRUE(master->SurfaceLocked);
  app.state.OpenFileDialog = 0;
  EXPECT_EQ(arranger->OrganizeFiledialog("MA_UNIFDLG_DIALOGEND", "CANCEL", "MA_UNIDLG_LOADMIX",
                                         arranger->UNIDLG_LOADMIX_I, ""),
            1);
  EXPECT_FALSE(master->SurfaceLocked);
}

}  // namespace
