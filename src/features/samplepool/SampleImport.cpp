#include "features/samplepool/SampleImport.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

#include "control/AppContext.h"
#include "control/LongWork.h"
#include "engine/MP3Decode.h"
#include "engine/ProgramServices.h"
#include "features/samplepool/allSamples.h"
#include "features/samplepool/qb_SamplePool.h"
#include "foundation/Guarded.h"
#include "foundation/WorkInSteps.h"
#include "platform/clock/Clock.h"
#include "platform/files/Changes.h"
#include "platform/files/Files.h"
#include "platform/files/SoundFrames.h"
#include "platform/text/Folding.h"
#include "platform/gui/Gui.h"
#include "platform/media/WaveFile.h"
#include "platform/soundfile/SoundFile.h"
#include "platform/text/Text.h"

namespace files = plat::files;
namespace sf = plat::soundfile;
namespace text = plat::text;

namespace sampleimport {

float lengthOfFrames(int64_t frames) {
  const int64_t bars = frames / kBarFrames;
  const int64_t rest = frames - kBarFrames * bars;
  return static_cast<float>(4 * bars + (rest > kRestFrames ? 4 : 0));
}

int64_t framesOf(int64_t dataBytes, int32_t blockAlign) {
  if (blockAlign <= 0 || dataBytes <= 0) return 0;
  return static_cast<int64_t>(std::nearbyint(static_cast<double>(dataBytes) / blockAlign));
}

std::string_view refusalMessageKey(Refusal refusal) {
  switch (refusal) {
    case Refusal::Held:
      return "M_IMPORT_FILE_IN_USE";
    case Refusal::Unreadable:
      return "M_IMPORT_FILE_UNREADABLE";
    case Refusal::TooShort:
      return "M_IMPORT_FILE_TOO_SHORT";
    case Refusal::TooLong:
      return "M_IMPORT_FILE_TOO_LONG";
    case Refusal::NotSound:
      return "M_IMPORT_NOT_A_SOUND";
    case Refusal::BadName:
      return "M_IMPORT_BAD_NAME";
    default:
      return {};
  }
}

namespace {

// The header, read again a few times while another program holds the file.
Refusal readPatiently(const std::string& path, sf::WaveHeader& h) {
  sf::Access access = sf::readWaveHeader(path, h);
  for (int32_t attempt = 1; attempt < kHeldFileAttempts && access == sf::Access::Locked; ++attempt) {
    plat::clock::sleep(kHeldFilePause);
    access = sf::readWaveHeader(path, h);
  }
  switch (access) {
    case sf::Access::Missing:
      return Refusal::Missing;
    case sf::Access::Locked:
      return Refusal::Held;
    case sf::Access::Unreadable:
      return Refusal::Unreadable;
    case sf::Access::Read:
      break;
  }
  return Refusal::None;
}

}  // namespace

Refusal refusalBeforeConversion(const std::string& path) {
  sf::WaveHeader h;
  if (const Refusal r = readPatiently(path, h); r != Refusal::None) return r;
  // A file of another layout (or another kind libsndfile reads) is judged by its conversion.
  if (!h.riff || !h.hasFormat || !h.hasData || h.blockAlign <= 0 || h.rate <= 0 || h.channels <= 0)
    return Refusal::None;
  const int64_t channels = std::min<int32_t>(h.channels, 2);
  // Frames as a fraction, so a file in the program's own form is judged by its
  // data bytes exactly as the drop's own check judges it.
  const double frames = static_cast<double>(h.dataBytes) / h.blockAlign * sf::kProgramRate / h.rate;
  return frames * static_cast<double>(2 * channels) < static_cast<double>(kMinDataBytes) ? Refusal::TooShort
                                                                                         : Refusal::None;
}

Refusal refusalOfFailedConversion(const std::string& path) {
  int64_t frames = 0;
  int32_t rate = 0;
  int32_t channels = 0;
  if (plat::media::waveFileInfo(path, frames, rate, channels) && frames > files::mostSoundFramesAt(rate))
    return Refusal::TooLong;
  return Refusal::NotSound;
}

Measured measureWave(const std::string& path) {
  sf::WaveHeader h;
  if (const Refusal r = readPatiently(path, h); r != Refusal::None) return {r};
  if (!h.riff || !h.hasFormat || !h.hasData || h.blockAlign <= 0) return {Refusal::NotSound};
  if (h.dataBytes < kMinDataBytes) return {Refusal::TooShort};
  const int64_t frames = framesOf(h.dataBytes, h.blockAlign);
  if (frames > files::mostSoundFramesAt(h.rate)) return {Refusal::TooLong};
  // A sample takes whole bars, and at least one: a shorter sound (a drum hit)
  // would otherwise take none and could never be placed as a clip.
  return {Refusal::None, std::max(lengthOfFrames(frames), 4.0f)};
}

bool namesOneFile(std::string_view a, std::string_view b) {
  if (a == b) return true;
  return text::equalsNoCase(a, b) && files::toHost(a) == files::toHost(b);
}

std::vector<std::string> cutDroppedPaths(std::string_view t) {
  std::vector<std::string> out;
  // Positions of ":\" from the second character on: each is a drive letter's colon.
  std::vector<std::size_t> drives;
  for (std::size_t p = t.find(":\\", 1); p != std::string_view::npos; p = t.find(":\\", p + 1)) drives.push_back(p);
  const std::string lead = text::trim(t.substr(0, drives.empty() ? t.size() : drives[0] - 1));
  // The paths taken, without case: a drop of thousands of files is checked in time linear in their number.
  std::unordered_set<std::string> seen;
  if (files::isHostPath(lead)) {
    out.push_back(lead);
    seen.insert(text::foldCase(lead));
  }
  for (std::size_t i = 0; i < drives.size(); ++i) {
    const std::size_t from = drives[i] - 1;
    const std::size_t to = i + 1 < drives.size() ? drives[i + 1] - 1 : t.size();
    // Blanks and line breaks around a path (a list pasted or chosen) are no part of it.
    std::string piece = text::trim(t.substr(from, to - from));
    while (!piece.empty() && (piece.back() == '\r' || piece.back() == '\n')) piece.pop_back();
    piece = text::trim(piece);
    if (seen.insert(text::foldCase(piece)).second) out.push_back(piece);
  }
  return out;
}

}  // namespace sampleimport

using namespace sampleimport;

// ---------------------------------------------------------------- allSamples

void allSamples::reportRefusal(Refusal refusal, const std::string& path) {
  const std::string_view key = refusalMessageKey(refusal);
  if (key.empty() || app_.services == nullptr) return;
  guarded([&] { app_.services->foundation.toolBox.FileMessage(key, path); });
}

int32_t allSamples::InsertNewSample(const std::string& path, bool refresh, const std::string& name, int32_t group) {
  // 1 to 4. Measured first: a file that cannot be added changes nothing.
  const Measured m = measureWave(path);
  if (m.refusal != Refusal::None) {
    reportRefusal(m.refusal, path);
    return 0;
  }
  return storeNewSample(path, refresh, name, group == 0 ? kOwnGroup : group, m.length);
}

void allSamples::numberImports() {
  if (lastImportNumber_ != 0) return;
  guarded([&] {
    firstImportNumber_ =
        static_cast<int32_t>(text::val(app_.skinEngine().GetApplicationSpecialValue("INSERT_SAMPLE_NUMMER")));
  });
  const int32_t n = catalogue.count();
  const int32_t last = n >= 1 && n < static_cast<int32_t>(catalogue.sampleTable.size())
                           ? catalogue.sampleTable[static_cast<std::size_t>(n)].number
                           : 0;
  lastImportNumber_ = last > firstImportNumber_ ? last : firstImportNumber_;
}

int32_t allSamples::importedBefore(const std::string& path) const {
  if (lastImportNumber_ <= firstImportNumber_) return 0;
  if (importsIndexed_) {
    const auto known = importsByFile_.find(text::foldCase(path));
    if (known == importsByFile_.end()) return 0;
    // A record retired since (a rename stores the sample anew) is no import any more.
    for (auto it = known->second.rbegin(); it != known->second.rend(); ++it)
      if (const SampleRecord* r = catalogue.record(*it); r != nullptr && namesOneFile(r->file.str(), path)) return *it;
    return 0;
  }
  for (int32_t i = catalogue.count(); i >= 1; --i) {
    const SampleRecord& r = catalogue.sampleTable[static_cast<std::size_t>(i)];
    if (r.number < firstImportNumber_) break;
    if (r.item != 0 && text::equalsNoCase(r.file, path) && namesOneFile(r.file.str(), path)) return i;
  }
  return 0;
}

void allSamples::indexImports(bool on) {
  importsByFile_.clear();
  importsIndexed_ = on;
  if (!on) return;
  numberImports();
  for (int32_t i = 1; i <= catalogue.count(); ++i) {
    const SampleRecord& r = catalogue.sampleTable[static_cast<std::size_t>(i)];
    if (r.number >= firstImportNumber_ && r.item != 0) importsByFile_[text::foldCase(r.file)].push_back(i);
  }
}

int32_t allSamples::storeNewSample(const std::string& path, bool refresh, const std::string& name, int32_t group,
                                   float length) {
  // 5, 6.
  const int32_t item = catalogue.count() + 1;
  numberImports();
  // 7. The same file again is the sample the pool already holds, under the
  // name it has there: one the person gave it is theirs, not the file's.
  if (const int32_t match = importedBefore(path); match != 0) {
    // A file saved anew over its earlier self (the person said so) is that
    // sample still, as long as the file is now.
    SampleRecord& known = catalogue.sampleTable[static_cast<std::size_t>(match)];
    noteMeasured(match, path);
    if (known.length != length) {
      known.length = known.displayLength = length;
      catalogue.putInStacks(match, known);
      if (refresh) refreshAfterChange(known.group);
    }
    return match;
  }
  // 8.
  SampleRecord r;
  r.number = ++lastImportNumber_;
  r.taggedName = files::fileName(path);
  r.name = name.empty() ? r.taggedName : name;
  r.length = r.displayLength = length;
  r.group = static_cast<int16_t>(group);
  r.file = path;
  r.block = sampleblock::kOwnImport;
  r.key = RecordText::common(keyOfTaggedName(r.taggedName));
  // 9 to 11: the table's room, the unique display name, the group's count.
  if (importsIndexed_) importsByFile_[text::foldCase(r.file)].push_back(item);
  catalogue.append(std::move(r));
  noteMeasured(item, path);
  // 12.
  catalogue.putInStacks(item, catalogue.sampleTable[static_cast<std::size_t>(item)]);
  // 13.
  if (refresh) refreshAfterChange(group);
  return item;
}

void allSamples::refreshAfterChange(int32_t group) {
  if (app_.services != nullptr) guarded([&] { app_.services->foundation.toolBox.ZeigeUhr(); });
  guarded([&] { catalogue.sortStacks(); });
  if (pool_.actualGroupNum == group) guarded([&] { pool_.ChangePool(app_.organizer().actualScene(), true); });
  guarded([&] { SaveSampleDatabase(); });
  if (app_.services != nullptr) guarded([&] { app_.services->foundation.toolBox.ZeigeZeiger(); });
}

std::string allSamples::webWavesTarget(const std::string& waveName) {
  if (app_.services == nullptr) return {};
  const MCToolBox2& tb = app_.services->foundation.toolBox2;
  const std::string folder = tb.NormalizePath(tb.AddPaths(app_.state.ProgramFolder, "..\\..\\WEBWAVES"));
  // A folder not made fails the conversion's write into it, which tells.
  if (!tb.CheckDir(folder)) files::makeFolderForWrite(folder);
  // Two files of one name from different folders: an earlier sample's file is
  // never replaced. The import's new copy is the file the person's import makes.
  std::string target = files::freeFileName(folder, waveName);
  files::confirmChange(target);
  return target;
}

MP3Decode::Outcome allSamples::ImportToWebWaves(std::string& path) {
  // 1 to 3.
  const std::string name = files::fileName(path);
  const std::string waveName = name.substr(0, name.size() >= 4 ? name.size() - 4 : 0) + ".wav";
  const std::string target = webWavesTarget(waveName);
  if (target.empty()) return MP3Decode::Outcome::NoSound;
  // 4, 5.
  const MP3Decode::Outcome outcome = guardedOr(
      MP3Decode::Outcome::NoSound, [&] { return app_.services->mp3Decode().DecodeToProgramForm(path, target); });
  // A file decoded before is the copy made then; a decoding that could not be
  // written is told by the file it was to be.
  if (outcome == MP3Decode::Outcome::Decoded) path = files::keepEarlierCopy(target, waveName);
  if (outcome == MP3Decode::Outcome::NotWritten) path = target;
  return outcome;
}

plat::soundfile::Conversion allSamples::convertShown(const std::string& source, const std::string& target,
                                                     const std::function<bool(double)>& goOn) {
  if (goOn) return sf::convertToProgramForm(source, target, goOn);
  std::optional<WorkInSteps> work = longWork(app_, "M_IMPORT_PROGRESS");
  return sf::convertToProgramForm(source, target, [&work](double done) { return !work || work->nextPart(done); });
}

std::string allSamples::IntakeSoundFile(const std::string& path, const std::function<bool(double)>& goOn) {
  const auto refuse = [&](Refusal why) {
    if (why == Refusal::Missing) {
      if (app_.services != nullptr) guarded([&] { app_.services->foundation.toolBox.NoFileFound(path); });
    } else {
      reportRefusal(why, path);
    }
    return std::string();
  };
  // A copy the disk would not take is told as that, with where it was to go.
  const auto notWritten = [&](const std::string& copy) {
    if (app_.services != nullptr)
      guarded([&] { app_.services->foundation.toolBox.FileMessage("M_WRITE_FAILED", copy); });
    return std::string();
  };
  if (files::isHostPath(path)) return refuse(Refusal::BadName);
  if (!files::fileExists(path)) return refuse(Refusal::Missing);
  if (text::endsWithNoCase(path, ".mp3")) {
    std::string wave = path;
    switch (ImportToWebWaves(wave)) {
      case MP3Decode::Outcome::Decoded:
        return wave;
      case MP3Decode::Outcome::Cancelled:
        return {};  // the user's own choice needs no word
      case MP3Decode::Outcome::NotWritten:
        return notWritten(wave);
      case MP3Decode::Outcome::NoSound:
        break;
    }
    return refuse(Refusal::NotSound);
  }
  if (!text::endsWithNoCase(path, ".wav")) return refuse(Refusal::NotSound);
  if (const Refusal early = refusalBeforeConversion(path); early != Refusal::None) return refuse(early);
  sf::WaveHeader h;
  if (sf::readWaveHeader(path, h) == sf::Access::Read && sf::isProgramForm(h)) return path;
  // Any other WAV is brought to 16-bit 44.1 kHz first, beside the decoded MP3s.
  const std::string target = webWavesTarget(files::fileName(path));
  const sf::Conversion conversion = target.empty() ? sf::Conversion::NoSound : convertShown(path, target, goOn);
  if (conversion == sf::Conversion::GivenUp) return {};  // the user's own choice needs no word
  if (conversion == sf::Conversion::NotWritten) return notWritten(target);
  if (conversion != sf::Conversion::Done) return refuse(refusalOfFailedConversion(path));
  // What the conversion gave is judged as the file it came from: no copy of a refused file stays.
  sf::WaveHeader converted;
  const bool read = sf::readWaveHeader(target, converted) == sf::Access::Read;
  const Refusal after = !read || converted.frames() == 0 ? Refusal::NotSound : measureWave(target).refusal;
  // A file converted before is the copy made then, and so the sample it became.
  if (after == Refusal::None) return files::keepEarlierCopy(target, files::fileName(path));
  // The refused file's copy of the program's own: one that cannot go is a stray file, not a sample.
  files::deleteStrayFile(target);
  return refuse(after);
}

void allSamples::ImportDroppedFiles(const std::string& paths) { ImportFiles(cutDroppedPaths(paths)); }

void allSamples::ImportFiles(const std::vector<std::string>& paths) {
  // Every file goes in without a refresh; the pool is refreshed once at the
  // end, so the new samples are shown, sorted and saved like any other, those
  // taken in before a Cancel too.
  std::optional<WorkInSteps> work;
  if (app_.services != nullptr)
    work.emplace(app_.services->windows.progressWindow(),
                 guardedOr(std::string(), [&] { return app_.skinEngine().GetKonstante("M_IMPORT_PROGRESS"); }),
                 paths.size());
  bool added = false;
  // A file taken in again returns to the group it had, which may be the one shown.
  bool shownGroupChanged = false;
  // Nothing but the import changes the catalogue meanwhile: each file is
  // looked up among the earlier imports in one step, not compared with each.
  indexImports(true);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (work && !work->next(i)) break;
    // A file converted is most of its step: the bar moves within it.
    const auto within = [&](double done) { return !work || work->nextPart((double(i) + done) / double(paths.size())); };
    const std::string wave = IntakeSoundFile(paths[i], within);
    if (wave.empty()) continue;
    const SampleRecord* r = catalogue.record(InsertNewSample(wave, false, "", 0));
    if (r == nullptr) continue;
    added = true;
    shownGroupChanged = shownGroupChanged || r->group == pool_.actualGroupNum;
  }
  indexImports(false);
  work.reset();
  if (added) refreshAfterChange(shownGroupChanged ? pool_.actualGroupNum : kOwnGroup);
}
