#pragma once
// The mix container: a song saved as one mix file (version code, author and
// title, the texts of settings groups 5 to 7, the engine's own mix data) and
// read back; user samples the arrangement uses can travel inside the engine
// data and are unpacked into "MIXWAVES" on loading. It also tells the version
// label, author and title of a mix file for the load dialog.
//
// It keeps nothing between calls: each member works on the path it is given,
// on fixed working files in the user's temporary folder ("mix1.tmp",
// "mix1.mix" and "mix5.mix" while saving; loading hands the engine its part
// as "mix4.tmp" held in memory), the settings store and the engine.
//
// A damaged or foreign file is refused whole, with the program's message
// ("M_MIX_DAMAGED"); a save that cannot complete leaves the old file as it
// was and says so ("M_MIX_NOT_SAVED").
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ImportSamplesList.h"
#include "engine/MediaNeighbours.h"

class qb_AudioProxy;
class FoundationContext;
namespace mixfile {
struct Parts;
struct EnginePart;
}  // namespace mixfile
namespace plat::files {
class FileReader;
}

class qb_Mix {
 public:
  qb_Mix(qb_AudioProxy& proxy, FoundationContext& foundation);
  qb_Mix(const qb_Mix&) = delete;
  qb_Mix& operator=(const qb_Mix&) = delete;

  void setNeighbours(MediaNeighbours* neighbours);

  // The version label; "" for an empty path or a missing file.
  std::string MixErkennung(std::string_view mixpfad);
  // Title and author of the header; "" for an empty path or a missing file.
  std::string ReadTitel(std::string_view mixfile);
  std::string ReadAutor(std::string_view fileName);
  // Restores groups 5 to 7, hands the engine its data (unless noLoading) and
  // unpacks embedded samples. False when nothing was loaded: no path, no
  // file, or a file refused as damaged (the engine's part too), which is said.
  // `taken` runs once the engine holds the new song, before its sounds are
  // read: what the screen shows of the song besides its clips (its name,
  // its tempo) changes with them, never after a long read.
  [[nodiscard]] bool ReadPersistenz(std::string_view fileName, bool noLoading, const std::function<void()>& taken = {});
  // True when the file is a mix that ReadPersistenz would load; otherwise
  // false, with the damaged-file message for a file that is there. Nothing
  // is loaded.
  bool CheckMix(std::string_view fileName);
  // Saves the current song (newMix 1: the engine saves it as a new mix). False
  // when the mix was not written; the file at the path is then as it was.
  // Between the pieces of a long save (samples embedded, a large file copied)
  // `goOn` is asked with the part done (0 to 1); once it answers false the
  // save stops there, unsaid, and the file at the path is as it was.
  [[nodiscard]] bool SaveFinalMix(std::string_view Path, std::string_view autor, std::string_view Titel, int32_t newMix,
                                  const std::function<bool(double)>& goOn = {});

  // The song as a copy of the person's work not saved yet: the samples it
  // uses stay where they are (none is carried inside), and a copy that
  // cannot be written is told to no one; false then.
  [[nodiscard]] bool SaveWorkCopy(std::string_view Path, std::string_view autor, std::string_view Titel);

  // Says that the mix at the path held values no song can have, which were left out.
  void tellPartlyDamaged(std::string_view path) { showMessage("M_MIX_PARTLY_DAMAGED", path); }

  // The folder embedded samples are unpacked into: "MIXWAVES" two levels above the program folder.
  std::string extractionFolder() const;

 private:
  std::string workFile(std::string_view name) const;
  std::string headerArea(std::string_view path) const;
  // Reads the mix's parts but the engine's, which it only finds, through `in`
  // (opened here): a long engine part with its samples is never read whole.
  [[nodiscard]] bool readParts(std::string_view fileName, std::shared_ptr<const plat::files::FileReader>& in,
                               mixfile::Parts& parts, mixfile::EnginePart& engine);
  // Whether samples went into the engine's file; `stopped` when `goOn` said
  // no, when the list could not be written whole, or when a sample's file
  // could not be read (those files then in `unreadable`, one a line).
  [[nodiscard]] bool embedImports(const std::string& engineFile, const std::function<bool(double)>& goOn, bool& stopped,
                                  std::string& unreadable);
  // The samples a mix carries, taken out of it (or found where they are
  // listed) before the engine has the song: the path each was delivered at,
  // none where it was not.
  struct Unpacked {
    std::string stored;
    std::vector<importlist::Entry> entries;
    std::vector<std::optional<std::string>> newPaths;
    std::vector<std::string> lost;  // samples a damaged list lost, by name
    bool notWritten = false;
  };
  // False once `goOn` (asked with the part done, 0 to 1) gave it up.
  bool unpackImports(std::string_view fileName, const mixfile::EnginePart& engine,
                     const std::function<bool(double)>& goOn, Unpacked& out);
  // Enters the delivered samples into the pool and the engine's song; true
  // when the list of the mix's samples changed with it.
  bool takeImports(const Unpacked& unpacked);
  int32_t catalogueEntryFor(const std::string& name, const std::string& listedPath, const std::string& newPath);
  void showMessage(std::string_view textKey, std::string_view path);
  // The song's own samples whose files are not there, named in one notice
  // (those a notice of the unpacking named already left out).
  void tellSamplesNotFound(const Unpacked& unpacked);
  void trace(std::string_view line);

  qb_AudioProxy& proxy_;
  FoundationContext& foundation_;
  MediaNeighbours unanswered_;
  bool workCopy_ = false;  // a copy of the work is written: nothing carried inside, nothing told
  MediaNeighbours* neighbours_ = &unanswered_;
};
