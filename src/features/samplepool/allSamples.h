#pragma once
// The sample pool's data: the catalogue read at start and written back, the
// 3D-mix and pattern lists, and the fill of the engine's sample list. One per
// run, owned by the pool controller.
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/MP3Decode.h"
#include "platform/soundfile/SoundFile.h"
#include "features/samplepool/SampleCatalogue.h"
#include "features/samplepool/SampleImport.h"
#include "features/samplepool/SampleListFill.h"
#include "features/samplepool/MixPatternLists.h"

class AppContext;
class qb_SamplePool;

class allSamples {
 public:
  allSamples(AppContext& app, qb_SamplePool& pool) : app_(app), pool_(pool) {}

  SampleCatalogue catalogue;
  // The first item stored in this run: those from here on the pool took in now.
  int32_t firstItemOfRun = 1;
  MixPatternList threeDList;   // groups 25 to 32
  MixPatternList patternList;  // group 22
  SampleListFill fill;         // the row buffer, the row geometry and the rows per group

  // Start-up: reads the catalogue, gives the engine the library folders,
  // drops own samples whose file has gone, sorts, scans the 3D-mix and
  // pattern folders and measures the sample list.
  void InitSampleDatabase();
  // Writes the catalogue back through a temporary file. Refused (false) when
  // the catalogue found at start could not be read whole and could not be
  // moved aside either, so a damaged or unreadable file is never lost. A
  // write that fails is told here (WriteFailed), so a caller with nothing
  // else to do may go on without looking.
  bool SaveSampleDatabase();
  // Why the catalogue found at start could not be read whole; "" when it
  // could, or when there was none.
  const std::string& loadProblem() const { return loadProblem_; }
  // Where the damaged catalogue was kept when it was moved aside; "" otherwise.
  const std::string& damagedCopy() const { return damagedCopy_; }
  bool writable() const { return writable_; }
  // Whether the catalogue on the disk holds the sample of this run with that
  // file: one taken in while it could not be written (a full disk) is not
  // kept for the next start, whatever the pool shows now.
  bool keptOnDisk(std::string_view file) const { return keptOfRun_.contains(file); }

  void Scan3DSamples();
  void ScanMixFolder(const std::string& folder, int32_t group);
  void ReadPattern();

  // Rebuilds the engine's sample list with the entries of a group in a sort mode.
  void FillSampleWindow(const std::string& sortMode, int32_t group);

  // ---- adding and importing
  // Makes a wave file a pool sample in a group (0: the own imports, 12) and
  // gives its item; 0 when it is refused, with a notice saying why unless
  // the file is missing. With refresh the stacks are sorted, a shown group
  // is laid out again and the catalogue is written.
  int32_t InsertNewSample(const std::string& path, bool refresh, const std::string& name, int32_t group);
  // Imports every path of a text (each with its drive letter): MP3s decoded
  // and other WAV forms converted into the WEBWAVES folder first; one refresh
  // for the lot.
  void ImportDroppedFiles(const std::string& paths);
  // Imports files one after the other as IntakeSoundFile takes them. A long
  // import shows the progress window, whose Cancel keeps the files taken in
  // so far; one refresh for the lot.
  void ImportFiles(const std::vector<std::string>& paths);
  // Decodes an MP3 into the WEBWAVES folder; once decoded, the path becomes the WAV's.
  MP3Decode::Outcome ImportToWebWaves(std::string& path);
  // The one way a sound file from elsewhere (a drop, either import dialog)
  // comes in: the wave file it enters the pool as. A WAV in the program's
  // form is taken as it is; an MP3 is decoded and a WAV of any other form
  // converted into the WEBWAVES folder. "" when it cannot be taken, and a
  // notice names the file and says why. A conversion asks `goOn` (the part
  // done, 0 to 1) between its blocks, or without it shows the progress
  // window itself once it takes a while; Cancel there takes nothing in and
  // tells nothing.
  std::string IntakeSoundFile(const std::string& path, const std::function<bool(double)>& goOn = {});

  // ---- renaming, regrouping, deleting, pre-listening (own samples only, but the last)
  // The display name the sample has now (made unique); "" when nothing was
  // renamed. Without refresh the caller sorts, lays out and saves afterwards.
  std::string RenameSample(const std::string& oldName, const std::string& newName, bool refresh = true);
  void ChangeSampleGroup(const std::string& displayName, int32_t newGroup);
  void DeleteSample(const std::string& displayName, bool refresh);
  // A library sample out of its block file into a wave file.
  // False when the sample's wave could not be written there.
  [[nodiscard]] bool DecompressQsbSample(int32_t item, const std::string& target);
  void PreviewSample(const std::string& displayName);
  static float PreviewPitchFactor(int32_t tempo);

  // ---- the main file menu's wizards and texts
  // False when the program is not there, so nothing ran.
  bool ShellModal(const std::string& commandLine);
  static std::string StripLineBreaks(const std::string& text);
  static std::string GetLanguageString(const std::string& section, const std::string& key, const std::string& text3,
                                       const std::string& text4);

 private:
  // A WAV of another form converted into the program's, asking `goOn`, or
  // under the progress window without it.
  plat::soundfile::Conversion convertShown(const std::string& source, const std::string& target,
                                           const std::function<bool(double)>& goOn);
  std::string soundLibraryFolder() const;
  void readCatalogue();
  void keepDamagedCatalogue();
  void giveBlockFoldersToEngine();
  void dropMissingOwnFiles();
  void measureRowGeometry();
  // Own samples whose file was written since the pool last looked (a song
  // exported over one, another program) are measured again, so that a list
  // made from the catalogue, and its fingerprint, hold what the disk holds.
  void measureChangedOwnFiles();
  // Notes the last write of an own sample's file just measured.
  void noteMeasured(int32_t item, const std::string& file);

  void reportRefusal(sampleimport::Refusal refusal, const std::string& path);
  // The import numbers, read at the first insertion of a run.
  void numberImports();
  // The live own import of a file, 0 when there is none.
  int32_t importedBefore(const std::string& path) const;
  // While on, the imports are looked up by file (see ImportFiles).
  void indexImports(bool on);
  // Stores a measured file as a new record (or brings an imported one back).
  int32_t storeNewSample(const std::string& path, bool refresh, const std::string& name, int32_t group, float length);
  void refreshAfterChange(int32_t group);
  // The shown group's list is laid out again, if the scene changed since.
  void relayoutIfShown(int32_t group);
  // A record retired for another of the same sound (renamed, or in another
  // category), or for none (0: deleted): the generators' bars that named it
  // by its item name the new one, so the transport display still finds it.
  void itemMoved(int32_t from, int32_t to);
  std::string webWavesTarget(const std::string& waveName);
  std::string blockFileOf(const SampleRecord& record) const;
  int32_t previewTempo();

  AppContext& app_;
  qb_SamplePool& pool_;
  std::string loadProblem_;
  std::string damagedCopy_;
  bool writable_ = false;
  bool madeNew_ = false;  // no catalogue was there at the start
  // The files of this run's samples in the catalogue last written whole.
  std::set<std::string, std::less<>> keptOfRun_;
  int32_t firstImportNumber_ = 0;
  int32_t lastImportNumber_ = 0;  // the number given last; 0 before the first insertion
  // Lower-cased file to its imports' items, oldest first: files whose names
  // differ only in case share a key, each its own sample.
  std::unordered_map<std::string, std::vector<int32_t>> importsByFile_;
  bool importsIndexed_ = false;
  // Own samples' items to their file's last write when last measured (or,
  // for the samples found at the start, when the catalogue's length was taken).
  std::unordered_map<int32_t, int64_t> measuredWrites_;
};
