/*
 * Gives the skin database tests everything a master needs to read a skin without the real program
 * folders. Constructing the install points the file layer at a temporary root; a test then writes
 * the full skin or its own files, and opening a master connects it to the recording sink and the
 * screen state before it reads the ini. Whatever the master reports ends up in the sink's lists,
 * where the test compares it. The texts are built so that comments, repeated children, bad numbers
 * and names reused in both scenes occur in one ordinary read.
 */
#pragma once
// A small skin installation in a temporary root: the application ini, a
// database XML with two scenes and their element files, with templates,
// ORDER, SHORTCUT and SPECIAL children.
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "skin/database/DataBaseMaster.h"
#include "skin/database/TraceSink.h"
#include "support/TempDir.h"

namespace skintest {

// Relative to the temporary root and with forward slashes, for writing files through the test
// folder; kAppFolder names the same folder as a Windows path, for calls into the code under test.
inline const std::string kProgram = "c/Quelbo/Morvel4/Program/";
inline const std::string kSkin = "c/Quelbo/Morvel4/QSB/Skin/";
inline const std::string kAppFolder = "C:\\Quelbo\\Morvel4\\Program\\";
inline const std::string kSkinWin = "C:\\Quelbo\\Morvel4\\QSB\\Skin\\";

// Copies each text it receives, so the lists stay valid after the caller's buffer is gone. Set
// spyOn before the call under test, since callers ask spy() while they run.
struct RecordingSink : skin::TraceSink {
  bool spyOn = false;
  std::vector<std::string> boxes, author, traces;
  int loadEvents = 0;
  bool spy() const override { return spyOn; }
  void messageBox(std::string_view text) override { boxes.emplace_back(text); }
  void writeAuthorDebug(std::string_view text) override { author.emplace_back(text); }
  void trace(std::string_view text) override { traces.emplace_back(text); }
  void loadImageEvent() override { ++loadEvents; }
  // Counts the texts of the three lists; load events are not included.
  std::size_t all() const { return boxes.size() + author.size() + traces.size(); }
};

// The settings test shows how the lines combine: the skin folder, the base name "skin" and the
// width 1024 give ..\QSB\Skin\skin1024.xml.
inline const char* kIni = "\"Testskin\"\r\n\"..\\QSB\\Pics\\\"\r\n\"..\\QSB\\Skin\\\"\r\n\"skin\"\r\n";

inline const char* kDatabase = R"(<?xml version="1.0" encoding="windows-1252"?>
<DATABASE>
  <APPLICATION TITLE="Test" TEXTPATH="texts\english.txt" RAWPATH="..\QSB\Skin\elements1024.raw"
               INIPATH="settings.ini" HELPPATH="\help\index.htm" QUICKTIPBACKCOLOR="0xFF"
               QUICKTIPFORECOLOR="&amp;H00FF00" QUICKTIPFONT="Arial" QUICKTIPFONTSIZE="8" BPM="120">
    <SPECIAL BPMBASE="120" HELPFILE="help.htm"/>
    <SPECIAL BLOCK="1"/>
  </APPLICATION>
  <SCENES>
    <!-- the main scene first -->
    <MAIN PATH="..\QSB\Skin\main1024.xml" INIFILE="main.ini">
      <WINDOW LEFT="100" TOP="50" WIDTH="1280" HEIGHT="960" WINDOWNAME="Main" MASK="mainmask.bmp"/>
      <FIRSTELEMENTS E1="MA_BACK"/>
      <SPECIAL PARENT="" AlwaysOnTop="1"/>
    </MAIN>
    <MIXER PATH="..\QSB\Skin\mixer1024.xml">
      <WINDOW LEFT="abc" TOP="40" WIDTH="400" HEIGHT="300"/>
      <SPECIAL FREEMOVEABLE="1"/>
      <SPECIAL PARENT="MAIN"/>
      <SECONDELEMENTS A="MI_BACK"/>
      <SECONDELEMENTS A="MI_FRONT"/>
    </MIXER>
  </SCENES>
</DATABASE>
)";

inline const char* kMainScene = R"(<SKIN>
  <DEFAULT>
    <BITMAP>
      <DEFAULT SUBTYP="plain"><SOURCEPOSITION LEFT="10" PATH="buttons\default.bmp"/><TEXT FONT="Arial" SIZE="20"/></DEFAULT>
    </BITMAP>
    <BUTTON><DEFAULT ORDER="first"/></BUTTON>
  </DEFAULT>
  <BITMAP>
    <!-- pictures of the transport -->
    <PLAY_P><SOURCEPOSITION TOP="100" WIDTH="40" HEIGHT="20" PATH="buttons\play.bmp"/><TEXT TEXT="T_PLAY"/></PLAY_P>
    <STOP_P><SOURCEPOSITION LEFT="abc" PATH="stop.bmp"/></STOP_P>
  </BITMAP>
  <CURSOR><HAND SUBTYP="cursor"/></CURSOR>
  <BUTTON>
    <MA_PLAY SUBTYP="BUTTON" QUICKTIP="K_PLAY" ORDER="First">
      <SOURCE PASSIVE="PLAY_P" ACTIVE="PLAY_P"/>
      <POSITION LEFT="101" TOP="20" WIDTH="40" HEIGHT="20"/>
      <FUNCTION FUNCTIONNAME="MA_Play" FUNCTIONVALUE="1"/>
      <SHORTCUT PUSH="Space" PUSH2="P+Control"/>
      <SHORTCUT RELEASE=""/>
      <SPECIAL NOFADE="1"/>
      <SPECIAL TIP="x"/>
    </MA_PLAY>
    <!-- a stop button without anything -->
    <MA_STOP/>
  </BUTTON>
  <SCROLLER>
    <MA_VOLUME SUBTYP="scroller" ORDER="second"><VALUES MIN="0" MAX="1000" POINTERMIN="100" STARTWERT="2.5"/></MA_VOLUME>
  </SCROLLER>
</SKIN>
)";

// Repeats STOP_P and, in lower case, MA_PLAY from the main scene, so name lookups have a duplicate
// to decide on. SPECIAL stands before BUTTON here, although the button's record comes first.
inline const char* kMixerScene = R"(<SKIN>
  <BITMAP><STOP_P SUBTYP="x"/></BITMAP>
  <SPECIAL><MI_KNOB SUBTYP="TURNER" ORDER="top"/></SPECIAL>
  <BUTTON><ma_play/></BUTTON>
</SKIN>
)";

// The installation in a temporary root, with drive C under it.
class SkinInstall {
 public:
  // Writes no files, so a test can lay out its own. The root is set through a free function, not
  // per object: a second install redirects Windows paths for the first one too.
  SkinInstall() {
    plat::files::setRoot(dir.path());
    plat::files::setCurrentFolder(kAppFolder);
  }
  void writeAll() {
    dir.write(kProgram + "Quelbo_AM.ini", kIni);
    dir.write(kSkin + "skin1024.xml", kDatabase);
    dir.write(kSkin + "main1024.xml", kMainScene);
    dir.write(kSkin + "mixer1024.xml", kMixerScene);
  }
  // Opens a new master on a 1024 x 768 screen.
  std::string open(MCDataBaseMaster& master, bool& useOnlyRaw) {
    // The sink and the screen state have to be in place before ReadDataBase, which reports to the
    // one and fills in the other. Both are members of this object, so it should outlive the
    // master.
    master.SetInterface(&sink);
    master.SetScreenState(&screen);
    return master.ReadDataBase(kAppFolder, "Quelbo_AM.ini", false, 0, useOnlyRaw);
  }
  std::string open(MCDataBaseMaster& master) {
    bool useOnlyRaw = false;
    return open(master, useOnlyRaw);
  }
  std::string hostPath(const std::string& winPath) const { return plat::files::toHost(winPath).string(); }

  testsupport::TempDir dir;
  RecordingSink sink;
  skin::ScreenState screen;
};

}  // namespace skintest
