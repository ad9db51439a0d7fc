// The dialog scene as a person meets it: a name dialog takes what is typed
// at once, a click in a field puts the caret there, every message of the
// text file is shown whole, and what cannot be done (a help file, a wizard)
// is said rather than passed over.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>

#include "ProgramFixture.h"
#include "features/arranger/qb_Arranger.h"
#include "features/generators/qB_VoiceGenerator.h"
#include "platform/audioengine/AudioEngine.h"
#include "platform/audioengine/entry/EngineState.h"
#include "platform/media/WaveFile.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/Text.h"
#include "platform/gui/Process.h"
#include "skin/elements/MCButton.h"
#include "skin/elements/MCText.h"
#include "features/message/qb_Message.h"

using namespace programtest;

namespace {

class Dialogs : public DemoSongProgramTest {
 protected:
  void TearDown() override {
    plat::gui::setDesktopOpener({});
    DemoSongProgramTest::TearDown();
  }

  void run(const std::string& lines, uint32_t ms = 300) {
    script(lines + "wait 100\n");
    ASSERT_TRUE(runFor(ms));
  }
  void clickOn(const std::string& element) { run("click " + pointText(centreOf(element)) + "\n"); }
  void ctrlS() { run("key down CONTROL\nkey down S\nkey up S\nkey up CONTROL\n"); }
  void enter() { run("key down RETURN\nkey up RETURN\n"); }
  qb_Message& message() { return *main->features().find<qb_Message>(); }
  std::filesystem::path host(const std::string& rest) { return root.path() / "c" / "Quelbo" / rest; }
  MCAppMaster2& skin() { return *main->appMaster(); }
  // What the dialog's message label shows, as drawn.
  std::string messageShown() {
    auto* label = dynamic_cast<MCButton*>(skin().element(skin().GetElementIndex("DB_LABEL2")));
    MCBitmap* picture = label ? label->picture(ElementState::Passive) : nullptr;
    return picture && picture->Text() ? picture->Text()->shownText() : std::string("<no label>");
  }
  std::string text(const char* key) { return skin().GetKonstante(key); }
  // The scenes a notice is tried over, each shown by its button.
  static constexpr const char* kScenes[] = {
      "MA_MAIN", "MA_FXSTUDIO", "MA_RECORDINGSTUDIO", "MA_GROOVEGENERATOR", "MA_HYPERGENERATOR", "MA_VOICEGENERATOR"};
  // The engine's entry calls since the last look, each by its name and first
  // value (what moves with the clock, a position, left out), once, sorted.
  static std::vector<std::string> engineCallsSinceLastLook() {
    std::vector<std::string> made = plat::audioengine::recordedCalls();
    plat::audioengine::clearRecordedCalls();
    for (std::string& call : made) call = call.substr(0, call.find(',', call.find(',') + 1));
    // A question that changes nothing: after any input the program asks
    // whether the song has changes to copy against a crash.
    std::erase_if(made, [](const std::string& call) { return call.rfind("MainCanUndo", 0) == 0; });
    std::sort(made.begin(), made.end());
    made.erase(std::unique(made.begin(), made.end()), made.end());
    return made;
  }

  // Every name dialog that saves a new sample: how a person brings it up,
  // and the folder the sample goes into (under C:\Quelbo).
  struct NameDialog {
    const char* what;
    std::function<void()> ask;
    const char* folder;
    std::function<void()> after;  // waits for the sample to be written
  };
  std::vector<NameDialog> nameDialogs() {
    auto waitForVoice = [this] {
      auto* voice = main->features().find<qB_VoiceGenerator>();
      for (int i = 0; i < 100 && voice->isSaving; ++i) ASSERT_TRUE(runFor(100));
    };
    auto sceneAndCtrlS = [this](const char* button) {
      return [this, button] {
        clickOn(button);
        ctrlS();
      };
    };
    return {
        {"hyper", sceneAndCtrlS("MA_HYPERGENERATOR"), "RECSAV", {}},
        {"bass", sceneAndCtrlS("MA_BASSGENERATOR"), "RECSAV", {}},
        {"groove", sceneAndCtrlS("MA_GROOVEGENERATOR"), "RECSAV", {}},
        {"voice", sceneAndCtrlS("MA_VOICEGENERATOR"), "RECSAV", waitForVoice},
        {"noise",
         [this] {
           clickOn("MA_CHORDGENERATOR");
           clickOn("NG_RECORD");
           clickOn("NG_PLAY");
           ASSERT_TRUE(runFor(2500));  // one bar, then the name is asked
         },
         "NOISESAV",
         {}},
        {"take",
         [this] {
           clickOn("MA_RECORDINGSTUDIO");
           clickOn("RS_RECORD");
           ASSERT_TRUE(runFor(2500));
           clickOn("RS_STOP");
           ctrlS();
         },
         "RECSAV",
         {}},
        {"fxstudio", sceneAndCtrlS("MA_FXSTUDIO"), "EFFECSAV", {}},
    };
  }
};

// Right after Ctrl+S the typed name replaces the proposal, in every scene
// that saves a new sample through the name dialog.
TEST_F(Dialogs, ANameTypedRightAfterCtrlSNamesTheNewSample) {
  started(false);
  ASSERT_TRUE(runFor(300));
  for (const NameDialog& d : nameDialogs()) {
    SCOPED_TRACE(d.what);
    d.ask();
    ASSERT_TRUE(message().messageInUse) << "no name dialog";
    EXPECT_TRUE(message().isEditing) << "no name dialog";
    const std::string typed = std::string("my ") + d.what;
    run("type " + typed + "\n");
    enter();
    if (d.after) d.after();
    EXPECT_FALSE(message().messageInUse);
    const std::filesystem::path saved = host(std::string(d.folder) + "/" + typed + ".wav");
    EXPECT_TRUE(std::filesystem::exists(saved)) << saved;
  }
}

// Every name dialog keeps what was typed: a name with a folder separator, a
// tab or a leading "." (a hidden file) is asked for again with the reason,
// the typed name standing in the field and nothing saved; a long name in
// other scripts with a "?" is saved whole.
class NameDialogAnswers : public Dialogs, public ::testing::WithParamInterface<Installation> {};

TEST_P(NameDialogAnswers, ANameNoFileCanHaveIsAskedForAgainAndAnyOtherIsKeptWhole) {
  startedOn(GetParam(), false);
  ASSERT_TRUE(runFor(300));
  const int32_t field = skin().GetElementIndex("DB_TEXTEDIT");
  const std::string kept =
      "\u00BFListo? ya \u2014 \u0917\u094D\u0930\u0942\u0935 \u0E09\u0E34\u0E48\u0E07 "
      "\u0631\u064A\u0645\u0643\u0633 \u05E9\u05D9\u05E8 \u0422\u0435\u043A\u0443\u0449\u0438\u0439 "
      "\u6DF7\u97F3 \uD55C\uAD6D\uC5B4 \U0001F1FB\U0001F1F3 and a long way to go";
  const auto wavesIn = [&](const char* folder) {
    std::error_code ec;
    auto files = std::filesystem::directory_iterator(host(folder), ec);
    return ec ? 0 : std::distance(begin(files), end(files));
  };
  for (const NameDialog& d : nameDialogs()) {
    SCOPED_TRACE(d.what);
    d.ask();
    ASSERT_TRUE(message().messageInUse) << "no name dialog";
    const auto before = wavesIn(d.folder);
    struct Refused {
      const char* typed;  // a "\t" is the Tab key
      const char* reason;
    };
    for (const Refused& r :
         {Refused{"a/b", "M_NAME_HOLDS_FOLDERS"}, Refused{"a\\b", "M_NAME_HOLDS_FOLDERS"},
          Refused{"a\tb", "M_NAME_HOLDS_CONTROL"}, Refused{".", "M_NAME_HIDDEN"}, Refused{"   ", "M_NAME_BLANK"}}) {
      SCOPED_TRACE(r.typed);
      const std::string_view typed = r.typed;
      std::string keys;
      std::size_t from = 0;
      for (std::size_t tab; (tab = typed.find('\t', from)) != std::string_view::npos; from = tab + 1)
        keys += "type " + std::string(typed.substr(from, tab - from)) + "\nkey down TAB\nkey up TAB\n";
      run(keys + "type " + std::string(typed.substr(from)) + "\n");
      enter();
      ASSERT_TRUE(message().messageInUse) << "the dialog went away";
      EXPECT_TRUE(message().question().name) << "the name is asked again";
      EXPECT_EQ(skin().TextEdit_GetText(field), r.typed);
      EXPECT_EQ(messageShown(), text(r.reason));
      EXPECT_EQ(wavesIn(d.folder), before);
    }
    run("screenshot " + (testsupport::binaryDir() / (std::string("name-asked-again-") + d.what + ".png")).string() +
        "\n");
    run("type " + kept + "\n");
    enter();
    if (d.after) d.after();
    EXPECT_FALSE(message().messageInUse);
    const std::filesystem::path saved = host(std::string(d.folder) + "/" + kept + ".wav");
    EXPECT_TRUE(std::filesystem::exists(saved)) << saved;
    std::filesystem::remove(saved);
  }
}

INSTANTIATE_TEST_SUITE_P(Installations, NameDialogAnswers, ::testing::ValuesIn(kBothInstallations), installationName);

// A click in a one-line field puts the caret at the character nearest to it,
// also where the field centres its text.
TEST_F(Dialogs, AClickInAFieldPutsTheCaretWhereItWasClicked) {
  started(false);
  ASSERT_TRUE(runFor(300));
  const int32_t field = skin().GetElementIndex("DB_TEXTEDIT");
  struct Case {
    double across;  // of the field's width
    const char* result;
  };
  for (const Case& c : {Case{0.97, "quelbox"}, Case{0.03, "xquelbo"}}) {
    SCOPED_TRACE(c.result);
    message().Ask(plainNameQuestion("Name the new sample", "quelbo"));
    ASSERT_TRUE(runFor(100));
    run("click " + pointText(pointIn("DB_TEXTEDIT", c.across, 0.5)) + "\ntype x\n");
    EXPECT_EQ(skin().TextEdit_GetText(field), c.result);
    run("key down ESCAPE\nkey up ESCAPE\n");
    ASSERT_FALSE(message().messageInUse);
  }

  // The save dialog's author field: a click behind the author's name and
  // typing add to it.
  script("move " + pointText(centreOf("MA_TRACKWINDOW")) + "\ndown right\nup right\nwait 100\n");
  ASSERT_TRUE(runFor(300));
  auto& menus = skin().InterfaceObject.activeContextFormColl;
  ASSERT_EQ(menus.size(), 1u);
  const plat::Rect m = plat::gui::ws().windowRect(static_cast<plat::gui::Hwnd>(menus[0]));
  run("click " + pointText({m.left + 10, m.top + (m.height() - 8) / 7 + (m.height() - 8) / 14}) + "\n");
  const skin::Variant h =
      skin().UniversalBefehl("UB_UniDialog_Gethwnd", {skin::Variant(skin().GetElementIndex("MA_UNIDLG_SAVEMIX"))});
  const plat::Rect d = plat::gui::ws().windowRect(static_cast<plat::gui::Hwnd>(h.number()));
  ASSERT_GT(d.width(), 0) << "the save dialog did not open";
  // The start song, the list's second row, fills in its author.
  run("click " + pointText({d.left + 110, d.top + 62 + 13 + 6}) + "\n");
  // The author field: 100 + 100 pixels in, 35 below the panel under the list (62 + 220 + 8), 220 wide.
  run("click " + pointText({d.left + 200 + 214, d.top + 290 + 35 + 10}) + "\ntype x\n");
  const skin::Variant author =
      skin().UniversalBefehl("UB_UNIDialogbefehl", {skin::Variant(skin().GetElementIndex("MA_UNIDLG_SAVEMIX")),
                                                    skin::Variant("GETTEXT"), skin::Variant("EDIT_SM_AUTHOR")});
  EXPECT_EQ(author.text(), "Quelbox");
}

// Every message of the program's text file is shown whole by the dialog,
// with a file name on a line of its own after the ones that name a file.
TEST_F(Dialogs, EveryMessageOfTheTextFileFitsTheDialog) {
  started(false);
  ASSERT_TRUE(runFor(300));
  std::ifstream in(program() / "Texts" / "english.txt");
  std::vector<std::string> keys;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const bool key = line.rfind("M_", 0) == 0 && std::all_of(line.begin(), line.end(), [](char c) {
                       return std::isupper(c) || std::isdigit(c) || c == '_';
                     });
    if (key) keys.push_back(line);
  }
  ASSERT_GT(keys.size(), 40u);
  std::vector<std::string> messages;
  for (const std::string& key : keys) {
    std::string m = text(key.c_str());
    // A long path, as the catalogue's is on an installation of its own.
    if (!m.empty() && m.back() == ':') m += "\r\nC:\\Quelbo\\Morvel4\\QSB\\Sounds of my own\\Morvel40 catalogue.inf";
    messages.push_back(m);
  }
  messages.push_back(text("M_NOWAV1") + "\r\n" + text("M_NOWAV2") + "\r\n" + text("M_NOWAV3"));
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const std::string& m = messages[i];
    message().Ask(Question::notice(text("M_TITLE"), m, text("M_OK")));
    ASSERT_TRUE(runFor(50));
    EXPECT_EQ(messageShown(), m);
    // Answered, so that the next notice shows at once instead of waiting its turn.
    if (i + 1 < messages.size()) run("key down RETURN\nkey up RETURN\n", 150);
  }

  // The missing-sounds notice as a person sees it: three lines of text.
  const plat::Point top = pointIn("DB_LABEL2", 0.0, 0.0), bottom = pointIn("DB_LABEL2", 1.0, 1.0);
  const plat::Surface& screen = plat::gui::ws().screen();
  int lines = 0;
  bool inLine = false;
  for (int y = top.y; y < bottom.y; ++y) {
    bool ink = false;
    for (int x = top.x; x < bottom.x && !ink; ++x) ink = screen.at(x, y) == plat::rgb(255, 255, 255);
    if (ink && !inLine) ++lines;
    inLine = ink;
  }
  EXPECT_EQ(lines, 3) << "the third line is shown";
  run("screenshot " + (testsupport::binaryDir() / "dialog-message.png").string() + "\n");
}

// Help and the wizards say so when they cannot be opened; the help shipped
// with the installation goes to the desktop's handler.
TEST_F(Dialogs, HelpAndWizardsThatCannotBeOpenedAreSaid) {
  std::vector<std::string> opened;
  bool handlerThere = true;
  plat::gui::setDesktopOpener([&](const std::string& path) {
    opened.push_back(path);
    return handlerThere;
  });
  const std::filesystem::path shipped = testsupport::binaryDir() / "demo-root" / "c" / "Quelbo" / "Quelbo.html";
  ASSERT_TRUE(std::filesystem::exists(shipped)) << "the installation has its help";
  const std::string helpFile = (root.path() / "c" / "Quelbo" / "Quelbo.html").string();
  std::filesystem::copy_file(shipped, helpFile);
  started(false);
  ASSERT_TRUE(runFor(300));
  auto f1 = [&] { run("key down F1\nkey up F1\n"); };
  auto noticeSays = [&](const char* key, const std::string& detail) {
    EXPECT_TRUE(message().messageInUse);
    EXPECT_EQ(messageShown(), text(key) + "\r\n" + detail);
    enter();
    EXPECT_FALSE(message().messageInUse);
  };

  f1();
  EXPECT_EQ(opened, std::vector<std::string>{helpFile});
  EXPECT_FALSE(message().messageInUse) << "nothing to say when the help opens";

  handlerThere = false;
  f1();
  noticeSays("M_NO_HELP_VIEWER", "C:\\Quelbo\\Quelbo.html");

  std::filesystem::remove(helpFile);
  plat::files::noteChanged(helpFile);
  f1();
  noticeSays("M_NO_HELPFILE", "C:\\Quelbo\\Quelbo.html");

  main->features().find<qb_Arranger>()->mainFileMenu.act(7);
  ASSERT_TRUE(runFor(100));
  noticeSays("M_NO_WIZARD", std::string(kProgramFolder) + "Wizards\\QuelboCDWizard.exe");
}

// A notice up over a scene shows what it says and keeps the keyboard to
// itself: a fresh paint of the screen (the program's own check) brings back
// no field it hid, and no key of the key table reaches the scene beneath it
// (a pad played, a take started, clips deleted); only Enter, Esc and Space
// answer it.
TEST_F(Dialogs, ANoticeShowsNoFieldAndKeepsTheKeysFromTheSceneBeneath) {
  started(false);
  ASSERT_TRUE(runFor(300));
  const std::vector<std::string> chords[] = {{"0x24"},
                                             {"0x23"},
                                             {"UP"},
                                             {"DOWN"},
                                             {"LEFT"},
                                             {"RIGHT"},
                                             {"DELETE"},
                                             {"0x21"},
                                             {"0x22"},
                                             {"E"},
                                             {"D"},
                                             {"C"},
                                             {"R"},
                                             {"F"},
                                             {"V"},
                                             {"1"},
                                             {"5"},
                                             {"0"},
                                             {"CONTROL", "A"},
                                             {"CONTROL", "C"},
                                             {"CONTROL", "X"},
                                             {"CONTROL", "V"},
                                             {"CONTROL", "Z"},
                                             {"CONTROL", "Y"},
                                             {"CONTROL", "D"},
                                             {"CONTROL", "I"},
                                             {"CONTROL", "F"},
                                             {"CONTROL", "S"},
                                             {"CONTROL", "SPACE"},
                                             {"SHIFT", "K"},
                                             {"SHIFT", "LEFT"},
                                             {"SHIFT", "RIGHT"}};
  const plat::Point field = centreOf("DB_TEXTEDIT");
  const auto calls = engineCallsSinceLastLook;
  for (const char* scene : kScenes) {
    clickOn(scene);
    {
      // The screen's own check paints every shown element afresh: the notice keeps its field hidden.
      SCOPED_TRACE(scene);
      message().ShowNotice("M_WRITE_FAILED", "C:\\Quelbo\\Mix\\a.mix");
      ASSERT_TRUE(runFor(300));
      const uint32_t ground = plat::gui::ws().screen().at(field.x, field.y) & 0xFFFFFFu;
      // The field is white; the dialog around it is not.
      EXPECT_NE(ground, 0xFFFFFFu) << "a field shows in the notice as it is shown";
      main->promises().screenState();
      ASSERT_TRUE(runFor(100));
      EXPECT_EQ(plat::gui::ws().screen().at(field.x, field.y) & 0xFFFFFFu, ground) << "a field shows in the notice";
      enter();
    }
    for (const std::vector<std::string>& chord : chords) {
      std::string keys, name;
      for (const std::string& k : chord) keys += "key down " + k + "\n", name += k + " ";
      for (auto k = chord.rbegin(); k != chord.rend(); ++k) keys += "key up " + *k + "\n";
      SCOPED_TRACE(std::string(scene) + ": " + name);
      message().ShowNotice("M_WRITE_FAILED", "C:\\Quelbo\\Mix\\a.mix");
      ASSERT_TRUE(runFor(300));
      const std::string shown = messageShown();
      const uint32_t ground = plat::gui::ws().screen().at(field.x, field.y) & 0xFFFFFFu;
      plat::audioengine::recordCalls(true);
      calls();
      ASSERT_TRUE(runFor(300));
      const std::vector<std::string> idle = calls();
      run(keys);
      std::vector<std::string> made = calls();
      plat::audioengine::recordCalls(false);
      std::erase_if(made, [&](const std::string& c) { return std::binary_search(idle.begin(), idle.end(), c); });
      EXPECT_EQ(made, std::vector<std::string>{}) << "the engine was told by the scene beneath";
      EXPECT_TRUE(message().messageInUse);
      EXPECT_EQ(messageShown(), shown);
      EXPECT_EQ(plat::gui::ws().screen().at(field.x, field.y) & 0xFFFFFFu, ground) << "a field shows in the notice";
      enter();
      ASSERT_FALSE(message().messageInUse) << "Enter answers the notice";
    }
  }
}

// A notice up over a scene keeps the mouse and what is dropped from
// outside to itself as it keeps the keys: no gesture on any element the
// skin shows beneath it (a click, a double or right click, a drag, the
// wheel, a file dropped, the pointer resting there) reaches the scene, the
// engine's views in it, or the pop-ups and lists of its elements.
TEST_F(Dialogs, ANoticeKeepsTheMouseAndDropsFromTheScenesBeneath) {
  started(false);
  ASSERT_TRUE(runFor(300));
  const std::string dropped = (root.path() / "c" / "dropped.wav").string();
  {
    plat::media::Pcm16 sound;
    sound.rate = 44100;
    sound.channels = 1;
    sound.samples.assign(44100, 1000);
    ASSERT_TRUE(plat::media::writeWaveFile("C:\\dropped.wav", sound));
  }
  const auto at = [](plat::Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
  const struct {
    const char* door;
    std::function<std::string(plat::Point)> gesture;
  } doors[] = {
      {"a click", [&](plat::Point p) { return "click " + at(p) + "\nwait 20\n"; }},
      {"a double click", [&](plat::Point p) { return "click " + at(p) + "\nclick " + at(p) + "\nwait 20\n"; }},
      {"a right click", [&](plat::Point p) { return "click " + at(p) + " right\nwait 20\n"; }},
      {"a drag",
       [&](plat::Point p) {
         return "move " + at(p) + "\ndown left\nwait 20\nmove " + at({p.x + 25, p.y + 8}) + "\nwait 20\nup left\n";
       }},
      {"the wheel", [&](plat::Point p) { return "move " + at(p) + "\nwheel 2\nwheel -3\nwait 20\n"; }},
      {"a drop", [&](plat::Point p) { return "drop " + at(p) + " " + dropped + "\nwait 20\n"; }},
      {"the pointer resting", [&](plat::Point p) { return "move " + at(p) + "\nwait 40\n"; }},
  };
  MCAppMaster2& m = skin();
  plat::gui::WindowSystem& ws = plat::gui::ws();
  const int32_t dialogScene = m.GetSceneIndex("DIALOGBOX");
  const auto dialog = static_cast<plat::gui::Hwnd>(m.sceneWindow(dialogScene)->hWnd());
  const auto& clips = plat::audioengine::detail::state().model.song().clips;
  // Whatever a gesture beneath could change, as it stands.
  struct Seen {
    std::vector<std::string> states;
    std::vector<plat::audioengine::Clip> clips;
    std::string scene;
    bool operator==(const Seen&) const = default;
  };
  const auto seen = [&] {
    Seen now{{}, clips, main->organizer().actualScene()};
    for (std::size_t i = 1; i < m.ElementRecords.size(); ++i)
      if (m.element(int32_t(i)) != nullptr && m.ElementRecords[i] &&
          !plat::text::equalsNoCase(m.ElementRecords[i]->scene, "DIALOGBOX"))
        now.states.push_back(m.GetButtonState(int32_t(i)) + " " + std::to_string(m.GetScrollerValue(int32_t(i))));
    return now;
  };
  // The centre of every element the skin puts in a scene shown, where the pointer finds it and not the notice.
  const auto targets = [&] {
    std::vector<std::pair<std::string, plat::Point>> out;
    for (int32_t scene : m.Display.ShownScenes.items()) {
      SceneWindow* w = m.sceneWindow(scene);
      if (w == nullptr || scene == dialogScene) continue;
      const auto window = static_cast<plat::gui::Hwnd>(w->hWnd());
      for (std::size_t i = 1; i < m.ElementRecords.size(); ++i) {
        ElementControl* e = m.element(int32_t(i));
        if (e == nullptr || !m.ElementRecords[i] ||
            !plat::text::equalsNoCase(m.ElementRecords[i]->scene, w->mvarSceneName))
          continue;
        const plat::Point p = ws.clientToScreen(window, {e->BLeft + e->BWidth / 2, e->BTop + e->BHeight / 2});
        const plat::gui::Hwnd under = ws.windowFromPoint(p);
        if (under != 0 && !ws.isDescendant(dialog, under) && ws.onScreen(p) == p) out.push_back({e->BName, p});
      }
    }
    // The engine's own view takes the mouse itself: the song's first clip in it.
    const auto view = plat::gui::Hwnd(plat::audioengine::arrangerWindow());
    if (const plat::Point clip = ws.clientToScreen(view, {20, 32});
        ws.isShown(view) && ws.windowFromPoint(clip) == view)
      out.push_back({"a clip in the track window", clip});
    return out;
  };
  // An element of a scene beneath lit by the pointer, or its quicktip shown.
  const auto hoveredBeneath = [&] {
    const int32_t hover = m.Mouse.HoverElement;
    return m.Quicktip.Visible || (hover != 0 && m.ElementRecords[std::size_t(hover)] &&
                                  !plat::text::equalsNoCase(m.ElementRecords[std::size_t(hover)]->scene, "DIALOGBOX"));
  };
  const auto noticeUp = [&] {
    if (message().messageInUse) return;
    message().ShowNotice("M_WRITE_FAILED", "C:\\Quelbo\\Mix\\a.mix");
    ASSERT_TRUE(runFor(300));
  };
  // The gestures made, and what came of them beyond what the program does by
  // itself meanwhile: nothing when the notice kept them.
  const auto cameThrough = [&](const std::string& gestures, uint32_t ms) {
    noticeUp();
    plat::audioengine::recordCalls(true);
    runFor(300);
    const std::vector<std::string> idle = engineCallsSinceLastLook();
    const Seen before = seen();
    const std::string shown = messageShown();
    script(gestures + "move 1 1\nwait 100\n");
    bool hovered = false;
    for (uint32_t t = 0; t < ms + 300; t += 20) {
      runFor(20);
      hovered = hovered || hoveredBeneath();
    }
    std::vector<std::string> made = engineCallsSinceLastLook();
    plat::audioengine::recordCalls(false);
    std::erase_if(made, [&](const std::string& c) { return std::binary_search(idle.begin(), idle.end(), c); });
    std::string through;
    for (const std::string& call : made) through += " the engine told " + call + ";";
    if (!(seen() == before)) through += " the scene beneath changed;";
    if (!message().messageInUse || messageShown() != shown) through += " the notice went;";
    if (hovered) through += " the pointer lit an element beneath or showed its quicktip;";
    if (!m.InterfaceObject.activeContextFormColl.empty() || main->state().VolumePopupShown)
      through += " a menu opened;";
    return through;
  };
  for (const char* scene : kScenes) {
    clickOn(scene);
    noticeUp();
    const auto points = targets();
    ASSERT_FALSE(points.empty()) << scene;
    for (const auto& door : doors) {
      std::string gestures;
      for (const auto& [name, p] : points) gestures += door.gesture(p);
      const std::string through = cameThrough(gestures, uint32_t(points.size()) * 60);
      if (through.empty()) continue;
      // The first element that lets it through on its own is named.
      std::string first = "no element on its own";
      for (const auto& [name, p] : points)
        if (const std::string alone = cameThrough(door.gesture(p), 60); !alone.empty()) {
          first = name + ":" + alone;
          break;
        }
      ADD_FAILURE() << scene << ", " << door.door << " reached the scene beneath:" << through << " first " << first;
    }
    if (message().messageInUse) enter();
    ASSERT_FALSE(message().messageInUse) << "Enter answers the notice";
  }
}

// A person who answers a dialog with a key and clicks at once: the click
// comes in the same pass as the key, behind it. It reaches what is beneath
// the dialog, as it would a moment later, and only after the dialog's
// answer was taken (a question's caller has its answer before the click
// acts), whichever dialog it was and whichever key closed it.
TEST_F(Dialogs, AClickRightBehindTheKeyThatClosesADialogReachesTheSceneBeneath) {
  started(false);
  ASSERT_TRUE(runFor(300));
  std::ofstream(host("Mix/there.mix")) << "a person's mix";
  const std::string there = "C:\\Quelbo\\Mix\\there.mix";
  // The scene the click leads to, and how it was when the dialog's caller had its answer.
  std::string sceneAtAnswer;
  const auto notice = [&](const std::string& input) {
    message().ShowNotice("M_WRITE_FAILED", "C:\\Quelbo\\Mix\\a.mix");
    ASSERT_TRUE(runFor(300));
    ASSERT_TRUE(message().messageInUse);
    run(input);
    sceneAtAnswer = "MAIN";  // a notice's answer is taken as its key is
  };
  const auto nameDialog = [&](const std::string& input) {
    nameDialogs()[0].ask();
    ASSERT_TRUE(message().messageInUse);
    sceneAtAnswer = main->organizer().actualScene();
    run(input);
  };
  const auto question = [&](const std::string& input) {
    script("wait 100\n" + input + "wait 100\n");
    const int asked = plat::msgbox::lastShown().count;
    static_cast<void>(main->services().foundation.toolBox.OverwriteFile(there));
    ASSERT_EQ(plat::msgbox::lastShown().count, asked + 1) << "no question was asked";
    sceneAtAnswer = main->organizer().actualScene();
    ASSERT_TRUE(runFor(300));
  };
  const auto fileDialog = [&](const std::string& input) {
    ctrlS();  // "Save mix..." on the main scene
    ASSERT_TRUE(main->state().DialogModalFlag);
    sceneAtAnswer = main->organizer().actualScene();
    run(input);
    EXPECT_FALSE(main->state().DialogModalFlag) << "the key did not close the file dialog";
  };
  const struct {
    const char* what;
    const char* key;
    std::function<void(const std::string&)> answer;
  } rows[] = {
      {"a file dialog closed by Escape", "ESCAPE", fileDialog},
      {"a notice closed by Enter", "RETURN", notice},
      {"a notice closed by Escape", "ESCAPE", notice},
      {"a notice closed by Space", "SPACE", notice},
      {"a name asked for, given by Enter", "RETURN", nameDialog},
      {"a name asked for, not given by Escape", "ESCAPE", nameDialog},
      {"a question answered Yes by Enter", "RETURN", question},
      {"a question answered No by Escape", "ESCAPE", question},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    clickOn("MA_MAIN");
    ASSERT_NE(main->organizer().actualScene(), "DRUMPADS");
    const std::string input = std::string("key down ") + row.key + "\nkey up " + row.key + "\nclick " +
                              pointText(centreOf("MA_GROOVEGENERATOR")) + "\n";
    row.answer(input);
    EXPECT_FALSE(message().messageInUse) << "the key did not close the dialog";
    EXPECT_EQ(main->organizer().actualScene(), "DRUMPADS") << "the click was lost";
    EXPECT_NE(sceneAtAnswer, "DRUMPADS") << "the click acted before the dialog's answer was taken";
    if (message().messageInUse) enter();
  }
}

}  // namespace
