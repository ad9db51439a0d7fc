#pragma once
// The application's tool box: program folder and start-up housekeeping, system
// facts, time texts, text replacement, random numbers, save names, file
// messages, the wait cursor and the trace routine. Apart from its two public
// truth values it keeps no state; it works on the program-wide values of its
// foundation context.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class FoundationContext;

// A table of rows x columns 32-bit integers (a two-dimensional array from 0).
struct Int32Table {
  int32_t rows = 0;
  int32_t columns = 0;
  std::vector<int32_t> cells;

  int32_t at(int32_t row, int32_t column) const { return cells[offset(row, column)]; }
  int32_t& at(int32_t row, int32_t column) { return cells[offset(row, column)]; }

 private:
  std::size_t offset(int32_t row, int32_t column) const { return static_cast<std::size_t>(row * columns + column); }
};

class UB_ToolBox {
 public:
  explicit UB_ToolBox(FoundationContext& context) : context_(context) {}
  UB_ToolBox(const UB_ToolBox&) = delete;
  UB_ToolBox& operator=(const UB_ToolBox&) = delete;

  // Set true when the screen has 16 bits per pixel; never set back.
  bool bit16 = false;
  // Owned by the full-screen 3D view and the key receiver: a screen mode was switched this run.
  bool switchModeUsed = false;

  // Time texts, text replacement, arrays and random numbers.
  void SwitchDim(const std::vector<int32_t>& oneArray, Int32Table& twoArray, int32_t rows, int32_t Columns) const;
  std::string Ersetzen(std::string_view Orginal, std::string_view zuersetzen, std::string_view ersetztendurch) const;
  std::string TimeToString(int32_t milliSekunden, int32_t bis, bool cdGrab) const;
  std::string TimeToString2(int32_t milliSekunden) const;
  std::string TrimNull(std::string_view MyString) const;
  std::string SubstituteString(std::string_view text, std::string_view lookFor, std::string_view useInstead) const;
  int32_t Zufall(int32_t max);
  int32_t ZufallMinusMax2MaxQUAD(int32_t max, bool neg);
  int32_t ZufallMin2Max(int32_t min, int32_t max);

  // Program folder, instances, drives, system folders and screen facts.
  bool CheckPrevinstance() const;
  std::string FindApplicationPath();
  std::string ShortName(std::string_view pfad) const;
  std::string FindCDDirectory() const;
  void FindCDBlock();
  std::string GetWindowsDir() const;
  std::string GetSysDir() const;
  std::string WoIstDerHintergrund() const;
  // The number of colours of the drawing context; sets ColourDepth, DisplayWidth, DisplayHeight.
  double DeviceColors(int64_t hdc);
  void SwitchBit(bool Redo) const;
  bool WavCheck(std::string_view pfad) const;

  // The trace routine: pIt protocol file, mIt message box, dIt debug log window.
  void MakeMSG(std::string_view msgText, bool pIt, bool mIt, bool dIt, bool firstCall);
  // Opens the channels whose switches are on: the protocol file anew, the debug log window.
  void OpenTraceChannels();
  // Shut-down: the protocol file is closed (later lines are lost).
  void CloseProtocolFile();

  // Save names, file-name cleaning, file messages and the wait cursor.
  std::string SearchSavePath(std::string_view sampleName, std::string_view scene, std::string& line2,
                             std::string_view endung);
  // The wave file a name typed into a save-name dialog names: the proposed
  // file for an empty name or the proposal's own, else the name in the
  // proposal's folder (or in a save folder the name starts with), ".wav"
  // added when missing. No character is dropped: a name no file can have
  // gives no path but the text key of the reason, for the dialog to ask again.
  struct TypedSaveName {
    std::string path;
    std::string trouble;
  };
  TypedSaveName CheckFile4Ext(std::string_view proposedPath, std::string_view typed) const;
  // The file a new sample is saved as, as CheckFile4Ext gives it; where a
  // file of that name is there already (its letters in any case), only when
  // the person says it may be replaced: else the reason's text key, the name
  // to be asked for again (also where a folder has that name). A save folder
  // removed since the start is made again. Every door that saves a sample
  // under a typed name goes through here.
  TypedSaveName SaveNameFor(std::string_view proposedPath, std::string_view typed);
  // The text key of the reason no file can be called `name`; "" when one can.
  std::string Check4Mist(std::string_view name) const;
  void NoFileFound(std::string_view pfad);
  // A notice with one OK button: the text of a key, then the file's path on a line of its own.
  void FileMessage(std::string_view textKey, std::string_view pfad);
  // A file the user's work depends on could not be written: said once a run
  // for each file, as a notice and on standard error (which outlasts a
  // notice shown while the program ends).
  void WriteFailed(std::string_view pfad);
  // `count` writes of a file the program keeps for itself failed (a copy of
  // the work against a crash): told once a run, as WriteFailed tells.
  void WritesFailed(std::string_view pfad, uint64_t count);
  // A copy of the person's unsaved work against a crash could not be
  // written: said once a run, naming the temporary folder where room is to
  // be made, not the working file; `count` failures counted now beyond the
  // first notice are told by it.
  void WorkCopyFailed(uint64_t count);
  // True when no file has that name, or the person says the one there may
  // be replaced; the question names the file as it is called there. The
  // file stays until the save puts a whole new one in its place.
  bool OverwriteFile(std::string_view Path);
  void ZeigeUhr();
  void ZeigeZeiger();

  // The save folder of a kind word, relative to the program folder ("" for no kind).
  static std::string saveFolderOf(std::string_view kind);

 private:
  std::string systemFolder(bool windowsFolder) const;
  void waitCursor(std::string_view command, int32_t value, std::string_view traceText);

  FoundationContext& context_;
  std::vector<std::string> writeFailuresTold_;
  bool workCopyFailureTold_ = false;
};
