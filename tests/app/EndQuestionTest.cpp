// The end-program question and its answers, and the keys that ask it or
// answer the dialog it shows.
#include "app/MainModuleFixture.h"

using namespace programtest;

namespace {

// Follows the end-program question up to the exit flag, and checks which keys raise it or act on a
// dialog. AskEndProgram stops playback and shows the question; the answer arrives separately as a
// button number in EndProgram_Answer, while KillMix_Answer takes the answer to the discard
// question. The key tests go through OrganizeKeyDown, whose effect depends on whether a dialog is
// in use, on the modal flag and on the time until which Esc is blocked. Questions are logged with
// the buttons for Enter and Esc, which is what the tests compare.
class EndQuestionTest : public MainModuleTest {
 protected:
  void SetUp() override {
    MainModuleTest::SetUp();
    state().TextTitle = "Title";
    state().TextYes = "Yes";
    state().TextNo = "No";
  }
};

TEST_F(EndQuestionTest, TheQuestionStopsPlaybackAndAsksYesOrNo) {
  EXPECT_EQ(main->AskEndProgram(), 0);
  // The order counts: playback is stopped before the question appears. Asking alone leaves the
  // exit flag off; only an answer sets it.
  EXPECT_EQ(log, (Log{"OrganizePlay Ende", "ShowMessage enter 1 esc 2|Title|M_ENDPROGRAMM|Yes|No"}));
  EXPECT_FALSE(state().ExitFlag);
}

TEST_F(EndQuestionTest, YesWithNothingToLoseEndsWithoutASecondQuestion) {
  main->AskEndProgram();
  log.clear();
  main->EndProgram_Answer(1);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(state().ExitFlag);
}

TEST_F(EndQuestionTest, NoOrAnyOtherButtonGoesOn) {
  // 2 is the No button; 3 and 0 belong to no button of this question and must not end the program
  // either.
  for (int32_t button : {2, 3, 0}) {
    main->EndProgram_Answer(button);
    EXPECT_FALSE(state().ExitFlag) << button;
  }
}

TEST_F(EndQuestionTest, TheDiscardQuestionsAnswersSetAndClearTheExitFlag) {
  // Button 3 leaves a cleared flag as it is; only button 1 sets it.
  main->KillMix_Answer(3);
  EXPECT_FALSE(state().ExitFlag);
  main->KillMix_Answer(1);
  EXPECT_TRUE(state().ExitFlag);
  // No takes a set flag back.
  main->KillMix_Answer(2);
  EXPECT_FALSE(state().ExitFlag);
}

// ---- keys

constexpr int16_t kReturn = 13, kEscape = 27, kSpace = 32, kF4 = 115, kLetterE = 69;

TEST_F(EndQuestionTest, AltF4AndEscWithoutADialogAsk) {
  main->OrganizeKeyDown(kF4, 4);
  EXPECT_EQ(log, (Log{"OrganizePlay Ende", "ShowMessage enter 1 esc 2|Title|M_ENDPROGRAMM|Yes|No"}));
  log.clear();
  // The question just logged counts as shown. Without this reset, Esc would be taken as a key for
  // that dialog instead of asking again.
  message().messageInUse = false;
  main->OrganizeKeyDown(kEscape, 0);
  EXPECT_EQ(log, (Log{"OrganizePlay Ende", "ShowMessage enter 1 esc 2|Title|M_ENDPROGRAMM|Yes|No"}));
  log.clear();
  // The shift value is compared as a whole: 5 contains the 4 of Alt and still does not ask.
  for (int16_t shift : {1, 2, 3, 5}) main->OrganizeKeyDown(kF4, shift);  // only Alt alone asks
  main->OrganizeKeyDown(kLetterE, 4);
  EXPECT_TRUE(log.empty());
}

struct DialogKey {
  int16_t key;
  int32_t enter, esc;  // the buttons the question's Enter and Esc press
  bool closes;         // without an answer; otherwise a button is pushed
};

TEST_F(EndQuestionTest, EnterSpaceAndEscOnTheDialogPushTheQuestionsButtonOrCloseIt) {
  // Space presses the same button as Enter: with enter 0 and esc 1 it closes the dialog instead of
  // pushing 1. Numbers outside 1 to 3, here 0, 4 and -1, name no button, so the key closes the
  // dialog without an answer.
  const DialogKey cases[] = {
      {kReturn, 1, 2, false}, {kReturn, 0, 2, true},  {kReturn, 3, 0, false}, {kReturn, 4, 0, true},
      {kSpace, 1, 0, false},  {kSpace, 0, 1, true},   {kEscape, 1, 2, false}, {kEscape, 1, 0, true},
      {kEscape, 0, 3, false}, {kEscape, 0, -1, true},
  };
  for (const DialogKey& c : cases) {
    Question q;
    q.enter = c.enter;
    q.esc = c.esc;
    message().Ask(q);
    log.clear();
    // Set so that the closing cases can show that they end the editing.
    message().isEditing = true;
    main->OrganizeKeyDown(c.key, 0);
    if (c.closes) {
      EXPECT_EQ(log, Log{"SceneSwitch -1 none false"}) << c.key << " " << c.enter << " " << c.esc;
      EXPECT_FALSE(message().isEditing) << c.key << " " << c.enter << " " << c.esc;
    } else {
      EXPECT_TRUE(log.empty()) << c.key << " " << c.enter << " " << c.esc;  // the button's own command does the rest
    }
  }
}

TEST_F(EndQuestionTest, EscClosesAnEscNoteAndIsIgnoredForTwoSecondsAfterAlsoAcrossTheClocksWrap) {
  // The second start lies 1024 ms before the 32-bit clock wraps, so the block ends at 2000 - 1024
  // = 976, a smaller number than the start. A plain comparison of the two times would let Esc
  // through at once.
  for (uint32_t start : {100000u, 0xFFFFFC00u}) {
    plat::clock::useFakeClock(start);
    state().EscBlockedUntil = 0;  // never blocked before an Esc note was closed, whatever the clock says
    log.clear();
    message().messageInUse = false;
    main->OrganizeKeyDown(kEscape, 0);
    EXPECT_EQ(log, (Log{"OrganizePlay Ende", "ShowMessage enter 1 esc 2|Title|M_ENDPROGRAMM|Yes|No"})) << start;
    log.clear();
    message().messageInUse = true;
    message().escMessage = true;
    main->OrganizeKeyDown(kEscape, 0);
    EXPECT_FALSE(message().escMessage);
    EXPECT_EQ(state().EscBlockedUntil, start + 2000);
    EXPECT_EQ(log, Log{"SceneSwitch -1 none false"});

    message().messageInUse = false;
    log.clear();
    // One millisecond short of the 2000, Esc is still ignored; the next one ends the block.
    plat::clock::advance(1999);
    main->OrganizeKeyDown(kEscape, 0);
    EXPECT_TRUE(log.empty()) << start;
    plat::clock::advance(1);
    main->OrganizeKeyDown(kEscape, 0);
    EXPECT_EQ(log, (Log{"OrganizePlay Ende", "ShowMessage enter 1 esc 2|Title|M_ENDPROGRAMM|Yes|No"})) << start;
  }
}

TEST_F(EndQuestionTest, AModalSurfaceWithoutTheDialogTakesNoKey) {
  state().DialogModalFlag = true;
  message().messageInUse = false;
  for (int16_t key : {kEscape, kReturn, kSpace}) main->OrganizeKeyDown(key, 0);
  main->OrganizeKeyDown(kF4, 4);
  EXPECT_TRUE(log.empty());
  // With the dialog up, only Enter, Esc and Space reach it.
  message().Ask(Question::notice("Title", "Text", "OK"));
  // Ask writes its own line; it is removed so that only what the keys do is compared.
  log.clear();
  main->OrganizeKeyDown(kF4, 4);
  EXPECT_TRUE(log.empty());
  main->OrganizeKeyDown(kEscape, 0);
  EXPECT_EQ(log, Log{"SceneSwitch -1 none false"});
}

}  // namespace
