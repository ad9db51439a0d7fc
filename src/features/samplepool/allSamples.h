#pragma once
// The sample pool's data: the catalogue read at start and written back, the
// 3D-mix and pattern lists, and the fill of the engine's sample list. One per
// run, owned by the pool controller.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "features/samplepool/SampleCatalogue.h"
#include "features/samplepool/SampleListFill.h"
#include "features/samplepool/SpecialLists.h"

class AppContext;
class qb_SamplePool;

class allSamples {
 public:
  allSamples(AppContext& app, qb_SamplePool& pool) : app_(app), pool_(pool) {}

  SampleCatalogue catalogue;
  SpecialList threeDList;   // groups 25 to 32
  SpecialList patternList;  // group 22
  SampleListFill fill;      // the row buffer, the row geometry and the rows per group

  // Start-up: reads the catalogue, gives the engine the library folders,
  // drops own samples whose file has gone, sorts, scans the 3D-mix and
  // pattern folders and measures the sample list.
  void InitSampleDatabase();
  // Writes the catalogue back through a temporary file. Refused (false) when
  // no whole catalogue was read at start, so a damaged or unreadable file is
  // never replaced.
  bool SaveSampleDatabase();
  // Why the catalogue found at start could not be read whole; "" when it
  // could, or when there was none.
  const std::string& loadProblem() const { return loadProblem_; }
  bool writable() const { return writable_; }

  void Scan3DSamples();
  void ScanMixFolder(const std::string& folder, int32_t group);
  void ReadPattern();

  // Rebuilds the engine's sample list with the entries of a group in a sort mode.
  void FillSampleWindow(const std::string& sortMode, int32_t group);

 private:
  std::string soundLibraryFolder() const;
  void readCatalogue();
  void giveBlockFoldersToEngine();
  void dropMissingOwnFiles();
  void measureRowGeometry();

  AppContext& app_;
  qb_SamplePool& pool_;
  std::string loadProblem_;
  bool writable_ = false;
};
