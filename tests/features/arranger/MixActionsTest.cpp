// The arithmetic and texts behind the mix actions: the save dialog's result
// as the File menu reads it, the wizards' command lines, the expected size
// of a WAV export; and what the reset and the dialog cancellation leave.
#include "ArrangerFixture.h"
#include "features/arranger/MainFileMenu.h"

using namespace arrangertest;

namespace {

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

TEST(WizardCommandLines, NameTheMixTheWindowAndTheProduct) {
  EXPECT_EQ(MainFileMenu::WizardCommandLine("Wizards\\QuelboCDWizard.exe ", "C:\\P\\export_temp.mix",
                                            " /runwizardascomponent /quelbohwnd ", 42, "QuelboMorvel4Respun"),
            "Wizards\\QuelboCDWizard.exe \"C:\\P\\export_temp.mix\" /runwizardascomponent /quelbohwnd 42 "
            "/parentproductid QuelboMorvel4Respun");
}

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
  EXPECT_EQ(qb_Arranger::ExportSizeKB(8, 140, 0), std::nullopt) << "a tempo of 0 keeps the last figure";
}

class MixActions : public ArrangerFixture {};

TEST_F(MixActions, ResetWithoutChangesEmptiesTheSongAndNamesItNew) {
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
  EXPECT_EQ(arranger->OrganizeFiledialog("MA_UNIFDLG_DIALOGEND", "CANCEL", "MA_UNIDLG_LOADMIX",
                                         arranger->UNIDLG_LOADMIX_I, ""),
            0);
  EXPECT_EQ(app.state.OpenFileDialog, 0);
  EXPECT_FALSE(app.state.FileDialogPending);
  EXPECT_FALSE(app.state.DialogModalFlag);
  EXPECT_EQ(app.state.FileDialogTitle, "");
}

TEST_F(MixActions, AnEndWithoutAnOpenDialogStillGivesTheSurfaceBack) {
  master->UniversalBefehl("UB_LockSurface", {});
  ASSERT_TRUE(master->SurfaceLocked);
  app.state.OpenFileDialog = 0;
  EXPECT_EQ(arranger->OrganizeFiledialog("MA_UNIFDLG_DIALOGEND", "CANCEL", "MA_UNIDLG_LOADMIX",
                                         arranger->UNIDLG_LOADMIX_I, ""),
            1);
  EXPECT_FALSE(master->SurfaceLocked);
}

}  // namespace
