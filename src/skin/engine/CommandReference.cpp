// The universal command reference file, a diagnostic aid written by
// "UB_GetUniversalbefehle" while the diagnostics switch is on.
#include "skin/engine/CommandReference.h"

#include <initializer_list>

#include "platform/files/Files.h"
#include "platform/text/Text.h"
#include "skin/engine/MCAppMaster2.h"

namespace skin::engine {

namespace {

// One command as the listing prints it; the table is text and runs nothing. The value lists do not
// own their strings: the arrays behind them live as long as kEntries because the table is
// initialised directly at namespace scope. An Entry given a braced list by assignment at run time
// would be left pointing at an array that is already gone.
struct Entry {
  // Printed as it stands after "Functionname: ", so a change of spelling here changes the listing
  // and nothing else.
  const char* word;
  // Printed in this order, one line per label. The numbering is part of the label, since the code
  // adds none, so inserting a value means renumbering those after it by hand. "No Values" is an
  // ordinary label with a line of its own, unlike an empty list, which prints no line.
  std::initializer_list<const char*> values;  // the last two entries have none at all
  // Neighbouring literals in the table are joined by the compiler without a space, so a
  // description split over two lines needs its blank inside one of the parts. The German umlauts
  // in these texts are why the file version passes through toCodePage.
  const char* description;
};

// The labels are the file's own, spelling and spacing included ("Value3:width",
// "value4:height", "value0" on the drum entries, two spaces in entry 4).
const Entry kEntries[] = {
    {"UB_SetEQValues",
     {"Value0: 1000$%$1000$%$1000$%$1000$%$1000$%$750$%$500$%$250$%$0$%$0$%$FX_EQUALIZER"},
     "Setzt den FX_EQUALIZER auf die Werte 1000,1000,1000,1000,1000,750,500,250,0,0"},
    {"UB_PrintKonstListe",
     {"Value0: Path"},
     "schreibt eine Konstantenliste der in der Datenbank vorkommenden Konstanten"},
    {"UB_ShowHelp", {"Value0: Path"}, "Startet die Hilfedatei im übergebenen Pfad"},
    {"UB_Minimize", {"Value0: Szenenindex"}, "Minimiert die  Szene mit dem übergebenen Szenenindex"},
    {"UB_MausUhr", {"No Values"}, "Stellt den Mauszeiger auf Sanduhr um"},
    {"UB_MausZeiger", {"No Values"}, "Stellt den Mauszeiger auf Standardzeiger ein"},
    {"UB_Maximize", {"Value0: sceneindex"}, "Maximiert die übergebene Szene"},
    {"UB_StartDrumMatrix",
     {"value0: elementindex", "Optional Value1: Starttime in ms"},
     "Startet Drummatrix mit übergebenem Index und der optionalen Startzeit zur Synchronisation zwischen "
     "Taktleiste und Drummatrix"},
    {"UB_StopDrumMatrix", {"value0: elementindex"}, "Stoppt die Drummatrix mit dem übergebenen Elementindex"},
    {"UB_StopDrumTaktleiste", {"value0: elementindex"}, "Stoppt die Drumtaktleiste mit dem übergebenen Elementindex"},
    {"UB_StartDrumTaktleiste",
     {"value0: elementindex", "Optional Value1: Starttime in ms"},
     "Startet Drumtaktleiste mit übergebenem Index und der optionalen Startzeit zur Synchronisation zwischen "
     "Taktleiste und Drummatrix"},
    {"UB_ResetDrumMatrix", {"value0: elementindex"}, "Resettet Drummatrix mit übergebenem Elementindex"},
    {"UB_GetUniversalbefehle", {"Value0: Path"}, "Schreibt eine Dokumentation der Universalbefehle"},
    {"UB_WWWViaFile", {"Value0: Path of htmlfile"}, "Startet das html-file im browser"},
    {"UB_WWWViaURL", {"Value0: URL"}, "Startet die URL im Browserfenster"},
    {"UB_QuicktipsOn", {"No Values"}, "Schaltet Quicktips ein"},
    {"UB_QuicktipsOff", {"No Values"}, "Schaltet Quicktips aus"},
    {"UB_LockSurface", {"No Values"}, "Sperrt die Oberfläche "},
    {"UB_UnlockSurface", {"No Values"}, "Entsperrt die Oberfläche"},
    {"UB_AnimationOn", {"No Values"}, "Schaltet Rolloverfades, Animationen und Quicktips ein"},
    {"UB_AnimationOff", {"No Values"}, "Schaltet Rolloverfades, Animationen und Quicktips aus"},
    {"UB_MausHand", {"No Values"}, "Stellt den Mauszeiger auf Hand"},
    {"UB_PrintBMPListe", {"Value0: Ausgabepfad"}, "Schreibt eine Liste aller geladenen BMPs"},
    {"UB_ShowDialog", {"Value0: Dialogindex"}, "Ruft den Dialog mit dem entsprechenden Index auf"},
    {"UB_SetWindow",
     {"Value0: Windowindex", "Value1: left", "Value2: top", "Value3:width", "value4:height"},
     "Setzt das Fenster mit dem entsprechenden Index auf die Position und Größe"},
    {"UB_SetWindowPos",
     {"Value0: Windowindex", "Value1: left", "Value2: top"},
     "Setzt das Fenster mit dem entsprechenden Index auf die Position"},
    {"UB_SetWindowSize",
     {"Value0: Windowindex", "Value1: width", "Value2: height"},
     "Setzt das Fenster mit dem entsprechenden Index auf die Größe"},
    {"UB_SetJumpStep", {"Value0: scrollerindex", "Value1: jumpstep"}, "Setzt die Schrittweite für blätternde Scroller"},
    {"UB_LoadSample",
     {"Value0: elementindex", "Value1: samplepfad"},
     "Lädt ein Sample in das entsprechende Grafikelement"},
    {"UB_UNIDialogbefehl",
     {"Value0: dialogindex", "Value1: befehl", "optional Value2: parameter1", "optional Value3: parameter2"},
     "Gibt Befehle an den Unidialog mit dem entsprechenden Index weiter und gibt eventuelle Rückgabewerte weiter"},
    {"UB_LockMousePos",
     {"Value0: xpos", "Value1: ypos", "Value2: xrange", "Value3: yrange"},
     "sperrt die Maus an der stelle xpos,ypos im bereich xrange, yrange ein und gibt event bei verlassen des "
     "Bereichs"},
    {"UB_SetFocus",
     {"optional Value0: sceneindex"},
     "setzt den focus auf die szene mit dem Szenenindex, sonst auf den Hintergrund"},
    {"UB_GetSceneWindow", {"Value0: index"}, "Gibt das Szenenfenster mit dem index als object zurück"},
    {"UB_SendUniversalEventsToCom",
     {"Optional Value0: sceneindex"},
     "Schaltet die Universalevents auf der Szene mit dem Sceneindex ein, ohne index bei allen"},
    {"UB_SendNoUniversalEventsToCom",
     {"Optional Value0: sceneindex"},
     "Schaltet die Universalevents auf der Szene mit dem Sceneindex aus, ohne index bei allen"},
    {"UB_SendDragEventsToCom",
     {"Optional Value0: sceneindex"},
     "Schaltet die Dragevents auf der Szene mit dem Sceneindex ein, ohne index bei allen"},
    {"UB_SendNoDragEventsToCom",
     {"Optional Value0: sceneindex"},
     "Schaltet die Dragevents auf der Szene mit dem Sceneindex aus, ohne index bei allen"},
    {"UB_SendMausEventsToCom",
     {"Optional Value0: sceneindex"},
     "Schaltet die Mausevents auf der Szene mit dem Sceneindex ein , bei 0 Hintergrund, ohne index bei allen"},
    {"UB_SendNoMausEventsToCom",
     {"Optional Value0: sceneindex"},
     "Schaltet die Mausevents auf der Szene mit dem Sceneindex aus , bei 0 Hintergrund, ohne index bei allen"},
    {"UB_StartTurntable",
     {"Value0: index", "Optional Value1: speed"},
     "Startet TurnTable mit dem index und wenn angegeben der speed, sonst mit standardspeed"},
    {"UB_SetTurntableSpeed",
     {"Value0: index", "Value1: speed"},
     "Setzt die TurntableSpeed auf den Wert Speed, auch während des spielens"},
    {"UB_StopTurntable", {"Value0: index"}, "Stoppt den TurnTable mit dem Index"},
    {"UB_SetAppVisibe", {}, "Schaltet die Applikation visible"},
    {"UB_SetAppInvisible", {}, "Schaltet die Applikation Invisible"},
};

// As long as "Functionname: ", so the labels and the description line up under the command word. A
// change to that heading needs the same change here.
constexpr const char* kIndent = "              ";  // 14 spaces
// The line break is spelled out as carriage return and line feed, so the returned text has it too,
// not just the file.
constexpr const char* kLineEnd = "\r\n";

}  // namespace

// Builds the whole listing in table order, one block per entry. UB_MausUhr gives four lines: its
// name, "No Values", the description and a blank one. UB_SetAppInvisible has an empty list and
// gives three.
std::string universalCommandReference() {
  std::string text;
  for (const Entry& e : kEntries) {
    // The literal is wrapped in std::string because two character pointers cannot be joined with
    // +; the same holds for the indent below.
    text += std::string("Functionname: ") + e.word + kLineEnd;
    for (const char* label : e.values) text += std::string(kIndent) + label + kLineEnd;
    text += std::string(kIndent) + "Beschreibung: " + e.description + kLineEnd;
    // The blank line follows the last block as well, so the text ends in two line breaks, and in
    // three once WriteUniversalCommandDoc has added its own for the file.
    text += kLineEnd;
  }
  return text;
}

}  // namespace skin::engine

// Has two ways out: an empty path returns the listing to the caller, any other path sends it to
// that file and returns an empty text. A caller that wants the text must therefore pass no path.
std::string MCAppMaster2::WriteUniversalCommandDoc(const std::string& path) {
  // Reads the interface object's SPY, which the master's constructor sets together with its own.
  // With it off the text is empty: a call without a path returns nothing, and one with a path
  // still writes, but just the closing line break.
  const std::string text = InterfaceObject.SPY ? skin::engine::universalCommandReference() : std::string();
  // This text is handed back before the code page conversion and without the extra line break that
  // the file gets.
  if (path.empty()) return text;
  // Written as one printed line: a line break follows the text. The file is
  // in the system code page.
  // The skin author's listing: one that could not be written is not there to read.
  static_cast<void>(plat::files::writeAll(path, plat::text::toCodePage(text + "\r\n")));
  // The same empty result whether or not the write succeeded, so it tells the caller nothing about
  // the file.
  return {};
}
