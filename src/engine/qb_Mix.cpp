#include "engine/qb_Mix.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <vector>

#include "engine/ImportSamplesList.h"
#include "engine/MixFile.h"
#include "engine/SongSoundsReadNext.h"
#include "engine/qb_AudioProxy.h"
#include "foundation/FoundationContext.h"
#include "foundation/WorkInSteps.h"
#include "platform/clock/Clock.h"
#include "platform/files/Changes.h"
#include "platform/files/Files.h"
#include "platform/gui/Gui.h"
#include "platform/files/WorkingFiles.h"
#include "platform/media/MixCleaner.h"
#include "platform/media/WaveEmbed.h"
#include "platform/text/Graphemes.h"
#include "platform/text/Text.h"

namespace files = plat::files;
namespace text = plat::text;
namespace media = plat::media;

namespace {

constexpr int32_t kGroup5 = 5;
constexpr std::string_view kImportKey = "ImportSamples";
constexpr std::size_t kImportNameBuffer = 500;

std::string cp(std::string_view utf8) { return text::toCodePage(utf8); }

bool onlySpaces(std::string_view t) { return t.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

qb_Mix::qb_Mix(qb_AudioProxy& proxy, FoundationContext& foundation) : proxy_(proxy), foundation_(foundation) {}

void qb_Mix::setNeighbours(MediaNeighbours* neighbours) {
  neighbours_ = neighbours != nullptr ? neighbours : &unanswered_;
}

std::string qb_Mix::workFile(std::string_view name) const {
  // In the user's temporary folder: a program folder one may not write into
  // (an installation for all users) must not stop a save into one's own folder.
  // Named for this process: a start after it was killed mid-save removes them.
  return files::workingName(files::tempFolder() + std::string(name));
}

std::string qb_Mix::extractionFolder() const {
  const MCToolBox2& tb = foundation_.toolBox2;
  return tb.NormalizePath(tb.AddPaths(proxy_.appState().ProgramFolder, "..\\..\\MIXWAVES\\"));
}

void qb_Mix::trace(std::string_view line) {
  if (proxy_.appState().TraceSwitch) foundation_.toolBox.MakeMSG(line, false, false, true, false);
}

void qb_Mix::showMessage(std::string_view textKey, std::string_view path) {
  if (workCopy_) return;
  SkinEngineCalls& skin = foundation_.neighbours.skinEngine();
  MessageDialogCalls& dialog = foundation_.neighbours.messageDialog();
  dialog.Ask(Question::notice(skin.GetKonstante("M_TITLE"), skin.GetKonstante(textKey) + "\r\n" + std::string(path),
                              skin.GetKonstante("M_OK")));
}

// ---------------------------------------------------------------- version, author, title

std::string qb_Mix::MixErkennung(std::string_view mixpfad) {
  if (mixpfad.empty() || !foundation_.toolBox2.CheckFile(mixpfad)) return {};
  const std::string code = files::readPart(mixpfad, 0, 2);
  if (code.size() < 2) return "-";
  return mixfile::versionLabel(static_cast<int16_t>(
      static_cast<uint16_t>(static_cast<unsigned char>(code[0]) | (static_cast<unsigned char>(code[1]) << 8))));
}

std::string qb_Mix::headerArea(std::string_view path) const {
  return files::readPart(path, mixfile::kHeaderAt, mixfile::kHeaderArea);
}

std::string qb_Mix::ReadTitel(std::string_view mixfile) {
  if (mixfile.empty() || !foundation_.toolBox2.CheckFile(mixfile)) return {};
  return text::fromCodePage(mixfile::titleOf(headerArea(mixfile)));
}

std::string qb_Mix::ReadAutor(std::string_view fileName) {
  if (fileName.empty() || !foundation_.toolBox2.CheckFile(fileName)) return {};
  return text::fromCodePage(mixfile::authorOf(headerArea(fileName)));
}

// ---------------------------------------------------------------- loading

bool qb_Mix::readParts(std::string_view fileName, std::shared_ptr<const files::FileReader>& in, mixfile::Parts& parts,
                       mixfile::EnginePart& engine) {
  if (fileName.empty() || !foundation_.toolBox2.CheckFile(fileName)) return false;
  in = files::FileReader::open(fileName);
  const mixfile::ReadBytes read = [&in](uint64_t at, std::size_t count) {
    std::string bytes(count, '\0');
    return in->readAt(at, bytes.data(), count) ? bytes : std::string();
  };
  // A file cut short inside the samples it carries keeps its song and the
  // samples before the cut; one cut inside its song is no song.
  if (in != nullptr && mixfile::parseFront(in->size(), read, parts, engine) &&
      (!engine.cut || media::bytesBeforeWaves(*in, engine.at, engine.size, true) < engine.size))
    return true;
  showMessage("M_MIX_DAMAGED", fileName);
  return false;
}

bool qb_Mix::CheckMix(std::string_view fileName) {
  std::shared_ptr<const files::FileReader> in;
  mixfile::Parts parts;
  mixfile::EnginePart engine;
  return readParts(fileName, in, parts, engine);
}

// The share of a long open's progress that taking the samples out of the
// mix takes (reading or writing all of them); reading the song's sounds for
// the engine is the rest.
constexpr double kUnpackShare = 0.5;

bool qb_Mix::ReadPersistenz(std::string_view fileName, bool noLoading, const std::function<void()>& taken) {
  trace("ReadPersistenz: Start   " + text::numberToText(plat::clock::now() / 1000.0));
  // A mix with an hour of sound inside takes seconds to open: the progress
  // window shows it from its first half second. Its Cancel gives the open up
  // while the samples are taken out, the song before kept; once the engine
  // has the new song, the rest is read without it.
  std::optional<WorkInSteps> work;
  if (VerlaufForm* window = neighbours_->progressWindow(); window != nullptr && plat::gui::running())
    work.emplace(*window, foundation_.neighbours.skinEngine().GetKonstante("M_LOAD_PROGRESS"), WorkInSteps::kParts);
  std::shared_ptr<const files::FileReader> in;
  mixfile::Parts parts;
  mixfile::EnginePart engine;
  // Refused before anything is changed: no group and no engine data of a damaged file is taken.
  if (!readParts(fileName, in, parts, engine)) return false;
  // The engine is handed its own data without the samples embedded behind
  // it, which it would pass over anyway: those are taken from the mix file
  // itself, and only when a sample needs unpacking.
  if (!noLoading) {
    parts.engine.resize(static_cast<std::size_t>(media::bytesBeforeWaves(*in, engine.at, engine.size, engine.cut)));
    if (!in->readAt(engine.at, parts.engine.data(), parts.engine.size())) parts.engine.clear();
  }
  MCPersistanceMaster2& store = neighbours_->persistence();
  std::array<std::string, 3> before;
  for (int32_t g = 0; g < 3; ++g) {
    before[static_cast<std::size_t>(g)] = store.GetPersistanceString(kGroup5 + g);
    store.SetPersistanceString(kGroup5 + g, text::fromCodePage(parts.groups[static_cast<std::size_t>(g)]));
  }
  const auto restoreGroups = [&] {
    for (int32_t g = 0; g < 3; ++g) store.SetPersistanceString(kGroup5 + g, before[static_cast<std::size_t>(g)]);
  };
  Unpacked unpacked;
  const auto unpacking = [&](double done) { return !work || work->nextPart(done * kUnpackShare); };
  if (!unpackImports(fileName, engine, unpacking, unpacked)) {
    restoreGroups();
    return false;
  }
  // The engine reads its part from a file that is only held in memory:
  // loading writes nothing, so it works on a full disk or a read-only installation.
  const files::HeldFile engineFile("mix4.tmp", std::move(parts.engine));
  const int32_t loaded = noLoading ? 0 : proxy_.R_LoadMix(engineFile.path());
  // Engine data it cannot read leaves its song as it was, and the groups with it.
  if (loaded == 1) {
    restoreGroups();
    work.reset();
    showMessage("M_MIX_DAMAGED", fileName);
    return false;
  }
  const bool poolChanged = takeImports(unpacked);
  if (work) work->withoutCancel();
  if (taken) {
    songsounds::readNext() = !noLoading;
    taken();
    songsounds::readNext() = false;
  }
  // Read here, a stretch at a time: the playback would read an hour-long
  // sample whole at its next turn, holding the screen.
  if (!noLoading) {
    proxy_.R_ReadSongSounds(
        [&](double done) { return !work || work->nextPart(kUnpackShare + done * (1.0 - kUnpackShare)); });
  }
  work.reset();
  // Clips the song has no track for, and lines the engine could not read,
  // are not kept: said now, before a save under the same name loses them.
  if (loaded == 2) showMessage("M_MIX_CLIPS_LEFT_OUT", fileName);
  if (loaded == 3) showMessage("M_MIX_PARTLY_DAMAGED", fileName);
  // Their clips stay silent: said, with the folder that would not take them.
  if (unpacked.notWritten) showMessage("M_MIX_SAMPLES_NOT_UNPACKED", extractionFolder());
  if (!unpacked.lost.empty()) {
    std::string names;
    for (const std::string& name : unpacked.lost) names += (names.empty() ? "" : ", ") + name;
    showMessage("M_MIX_SAMPLES_LOST", names);
  }
  if (!noLoading) tellSamplesNotFound(unpacked);
  if (poolChanged) neighbours_->ChangePool(neighbours_->actualScene());
  trace("ReadPersistenz: End   " + text::numberToText(plat::clock::now() / 1000.0));
  return true;
}

// A sample from outside whose file went away (a stick pulled out, a folder
// moved) leaves its clips silent: said as the mix opens, before a save under
// its name. The names are cut to what the notice shows whole.
void qb_Mix::tellSamplesNotFound(const Unpacked& unpacked) {
  constexpr std::size_t kMostLettersNamed = 160;
  std::set<std::string> told;
  for (const std::string& name : unpacked.lost) told.insert(text::toLower(name));
  if (unpacked.notWritten)
    for (const importlist::Entry& e : unpacked.entries) told.insert(text::toLower(e.name));
  std::string names;
  for (const qb_AudioProxy::SongSample& sample : proxy_.songSamples())
    if (!told.contains(text::toLower(sample.name)) && !foundation_.toolBox2.CheckFile(sample.file))
      names += (names.empty() ? "" : ", ") + sample.name;
  if (!names.empty()) showMessage("M_MIX_SAMPLES_NOT_FOUND", text::firstLetters(names, kMostLettersNamed, "..."));
}

int32_t qb_Mix::catalogueEntryFor(const std::string& name, const std::string& listedPath, const std::string& newPath) {
  if (newPath.empty()) return neighbours_->InsertNewSample(listedPath);
  if (!text::equalsNoCase(newPath, listedPath)) return neighbours_->InsertNewSample(newPath);
  int32_t item = 0;
  CatalogueSample record;
  if (proxy_.neighbours().catalogueItem(name, item) && proxy_.neighbours().catalogueRecord(item, record) &&
      text::equalsNoCase(record.file, listedPath))
    return item;
  return neighbours_->InsertNewSample(listedPath);
}

bool qb_Mix::unpackImports(std::string_view fileName, const mixfile::EnginePart& engine,
                           const std::function<bool(double)>& goOn, Unpacked& out) {
  out.stored = neighbours_->persistence().GetPersistantValue(kImportKey, kGroup5);
  if (out.stored.empty()) return true;
  // A mix without waves inside still delivers the listed files that are there.
  static_cast<void>(media::openMixFileStretch(fileName, engine.at, engine.size, engine.cut));
  media::fnSetDefaultDestination(cp(extractionFolder()).c_str());
  media::fnReadWaveList();
  out.entries = importlist::read(out.stored);
  out.newPaths.assign(out.entries.size(), std::nullopt);
  // Telling an hour-long sample's file from the one embedded reads all of
  // it, and unpacking one writes it.
  bool stopped = false;
  for (std::size_t i = 0; i < out.entries.size() && !stopped; ++i) {
    const importlist::Entry& e = out.entries[i];
    std::string buffer(media::kWaveEmbedPathBuffer, ' ');
    const auto part = [&](double done) {
      return goOn((static_cast<double>(i) + done) / static_cast<double>(out.entries.size()));
    };
    if (media::createNextWaveFile(cp(e.name).c_str(), cp(e.path).c_str(), buffer.data(), part, stopped) == 0) {
      // Not delivered now, perhaps on a later load: the entry stays listed as it was.
      if (!stopped && media::waveListDamaged()) out.lost.push_back(e.name);
      continue;
    }
    std::string newPath = text::fromCodePage(foundation_.toolBox.TrimNull(buffer));
    if (onlySpaces(newPath)) newPath.clear();
    // A sample unpacked into a new file is part of the mix the person opened.
    if (!newPath.empty() && !text::equalsNoCase(newPath, e.path)) files::confirmChange(newPath);
    out.newPaths[i] = newPath;
  }
  out.notWritten = media::waveNotWritten();
  // Closing a file that was only read writes nothing: it cannot fail to.
  static_cast<void>(media::fnCloseMixFile());
  return !stopped;
}

bool qb_Mix::takeImports(const Unpacked& unpacked) {
  std::vector<importlist::Entry> rebuilt;
  for (std::size_t i = 0; i < unpacked.entries.size(); ++i) {
    const importlist::Entry& e = unpacked.entries[i];
    if (!unpacked.newPaths[i]) {
      rebuilt.push_back(e);
      continue;
    }
    const std::string& newPath = *unpacked.newPaths[i];
    const int32_t item = catalogueEntryFor(e.name, e.path, newPath);
    CatalogueSample record;
    if (item <= 0 || !proxy_.neighbours().catalogueRecord(item, record)) continue;
    if (record.displayName != e.name) proxy_.R_ReplaceText(e.name, record.displayName);
    if (!text::equalsNoCase(newPath, e.path)) proxy_.R_ReplacePathForText(record.displayName, record.file);
    rebuilt.push_back({record.displayName, record.file});
  }
  if (unpacked.stored.empty()) return false;
  const std::string list = importlist::write(rebuilt);
  if (text::equalsNoCase(list, unpacked.stored)) return false;
  neighbours_->persistence().SetPersistantValue(kGroup5, kImportKey, list);
  return true;
}

// ---------------------------------------------------------------- saving

// The share of a long save's progress that embedding the samples takes;
// copying the mix into its file is the rest.
constexpr double kEmbeddingShare = 0.8;

// `stopped` also when the list could not be written whole (a disk filling up).
bool qb_Mix::embedImports(const std::string& engineFile, const std::function<bool(double)>& goOn, bool& stopped,
                          std::string& unreadable) {
  if (media::fnOpenMixFile(cp(engineFile).c_str()) != 1 || media::fnWriteWaveList() != 1) {
    static_cast<void>(media::fnCloseMixFile());  // nothing was written into it yet
    stopped = true;
    return false;
  }
  std::vector<importlist::Entry> list;
  bool embedded = false;
  std::set<std::string> seen;
  const std::vector<qb_AudioProxy::SongSample> played = proxy_.songSamples();
  for (;;) {
    std::string name(kImportNameBuffer, ' ');
    proxy_.R_GetImportSample(name);
    name = foundation_.toolBox.TrimNull(name);
    // An empty answer ends the list, so does the untouched buffer of a failed call; a name
    // given twice means the engine has gone round.
    if (name.empty() || onlySpaces(name) || !seen.insert(name).second) break;
    int32_t item = 0;
    CatalogueSample record;
    std::string file;
    if (proxy_.neighbours().catalogueItem(name, item) && proxy_.neighbours().catalogueRecord(item, record)) {
      if (record.file.empty()) continue;
      file = record.file;
    } else {
      // One the pool no longer lists (its file was gone at the start) is
      // still the song's: it goes in from the file the song plays it from.
      for (const qb_AudioProxy::SongSample& sample : played)
        if (text::equalsNoCase(sample.name, name)) file = sample.file;
      if (file.empty()) continue;
    }
    // A sample whose file has gone (a stick pulled out) cannot go in: a mix
    // without it must not replace one that may still hold it. The engine's
    // list is still asked to its end, so the next save starts at its top,
    // and every such file is named.
    if (media::fnWriteNextWave(cp(name).c_str(), cp(file).c_str()) != 1) {
      unreadable += (unreadable.empty() ? "" : "\r\n") + file;
      continue;
    }
    list.push_back({name, file});
    embedded = true;
  }
  if (!unreadable.empty()) {
    media::fnAbandonWaveList();
    stopped = true;
    return false;
  }
  // The samples are read and written a piece at a time: an hour-long one
  // would otherwise hold the program for seconds with nothing moving.
  double done = 0.0;
  int32_t step = 1;
  while (step == 1) {
    step = media::fnWriteWaveListStep(&done);
    if (step == 1 && goOn && !goOn(done * kEmbeddingShare)) {
      media::fnAbandonWaveList();
      stopped = true;
      return false;
    }
  }
  // A list that could not be written whole (the disk filled up) is no save:
  // a mix without the samples it was asked to carry must not replace one.
  if (step < 0) {
    stopped = true;
    return false;
  }
  neighbours_->persistence().SetPersistantValue(kGroup5, kImportKey, importlist::write(list));
  return embedded;
}

bool qb_Mix::SaveWorkCopy(std::string_view Path, std::string_view autor, std::string_view Titel) {
  struct Marked {
    bool& on;
    ~Marked() { on = false; }
  } marked{workCopy_ = true};
  return SaveFinalMix(Path, autor, Titel, 1);
}

bool qb_Mix::SaveFinalMix(std::string_view Path, std::string_view autor, std::string_view Titel, int32_t newMix,
                          const std::function<bool(double)>& goOn) {
  if (Path.empty()) return false;
  const MCToolBox2& tb = foundation_.toolBox2;
  // A failed save leaves the file at the path as it was; under a new name
  // there is none, and the words say that no file was written.
  const auto notSaved = [&](const std::string& key, std::string_view detail) {
    showMessage(files::fileExists(Path) ? key : key + "_NEW", detail);
  };
  const std::string saved = workFile("mix1.tmp");
  const std::string moved = workFile("mix1.mix");
  const std::string cleaned = workFile("mix5.mix");
  // Working files of the temporary folder, each written anew by the next
  // save: one that cannot go costs nothing but its room.
  const auto drop = [&tb](const std::string& f) { static_cast<void>(tb.WaitKill(f)); };

  drop(saved);
  const bool engineSaved = proxy_.R_SaveMix(saved, newMix == 1 ? 1 : 0) == 0;
  // Without the engine's data there is no mix to write: the file at the path stays as it was.
  if (!engineSaved || files::fileLength(saved) <= 0) {
    drop(saved);
    // The engine writes its data into the temporary folder first: where that
    // takes no file, it is the folder to name, by its place on the computer.
    const bool tempTakesFiles = files::writeAll(saved, std::string(1, '\0'));
    drop(saved);
    if (tempTakesFiles)
      notSaved("M_MIX_NOT_SAVED", Path);
    else
      notSaved("M_MIX_TEMP_UNWRITABLE", std::string(Path) + "\r\n" + files::toHost(files::tempFolder()).string());
    return false;
  }
  // A stop the person asked for is no failure to tell of; samples that
  // could not all be written are.
  bool stopped = false, asked = false;
  const auto goOnAsked = [&](double done) {
    if (goOn && !goOn(done)) asked = true;
    return !asked;
  };
  std::string unreadable;
  const bool embedded = !workCopy_ && neighbours_->saveImports() && embedImports(saved, goOnAsked, stopped, unreadable);
  if (stopped) {
    drop(saved);
    if (!unreadable.empty())
      notSaved("M_MIX_SAMPLE_UNREADABLE", std::string(Path) + "\r\n" + unreadable);
    else if (!asked)
      notSaved("M_MIX_NOT_SAVED", Path);
    return false;
  }
  const std::string source = files::renameFile(saved, moved) ? moved : saved;
  drop(cleaned);
  const bool clean = !embedded && media::fnCleanMixFile(cp(source).c_str(), cp(cleaned).c_str(), "", 0) != 0;

  // The engine's data goes from its file into the mix file by the system, not
  // through memory; the other working files go now.
  std::shared_ptr<const files::FileReader> engine = clean ? files::FileReader::open(cleaned) : nullptr;
  const bool fromCleaned = engine != nullptr && engine->size() > 0;
  if (!fromCleaned) engine = files::FileReader::open(source);
  const std::string& engineFile = fromCleaned ? cleaned : source;
  for (const std::string& f : {moved, cleaned, saved})
    if (f != engineFile) drop(f);

  mixfile::Parts parts;
  parts.header = mixfile::headerText(cp(autor), cp(Titel));
  const MCPersistanceMaster2& store = neighbours_->persistence();
  for (int32_t g = 0; g < 3; ++g)
    parts.groups[static_cast<std::size_t>(g)] = cp(store.GetPersistanceString(kGroup5 + g));
  // The whole new mix goes to a temporary file beside the target first, which then replaces the old one.
  const uint64_t engineSize = engine != nullptr ? engine->size() : 0;
  const std::unique_ptr<files::FileWriter> out = engineSize > 0 ? files::FileWriter::create(Path) : nullptr;
  bool written = out != nullptr && out->write(mixfile::head(parts, engineSize));
  // Copied in pieces, so a stop comes soon and the window's bar moves; until
  // commit() the old file stays. A piece is copied by the file system, byte
  // for byte: on a busy machine one of 64 MiB took most of a second.
  constexpr uint64_t kCopyPiece = uint64_t{4} << 20;
  const double copyStart = embedded ? kEmbeddingShare : 0.0;
  bool goesOn = true;
  for (uint64_t at = 0; written && goesOn && at < engineSize; at += kCopyPiece) {
    goesOn = !goOn || goOn(copyStart + (1.0 - copyStart) * static_cast<double>(at) / static_cast<double>(engineSize));
    if (goesOn) written = out->copyFrom(*engine, at, std::min(kCopyPiece, engineSize - at));
  }
  // The engine's file holds every sample inside: the system takes a while to
  // give back so much at once, so it goes a stretch at a time, still asked.
  engine.reset();
  if (written && goesOn) goesOn = files::deleteFileInStretches(engineFile, [&] { return !goOn || goOn(1.0); });
  drop(engineFile);
  if (!goesOn) return false;
  if (!written || !out->commit()) {
    notSaved("M_MIX_NOT_SAVED", Path);
    return false;
  }
  return true;
}
