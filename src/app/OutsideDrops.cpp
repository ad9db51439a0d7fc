#include "app/OutsideDrops.h"

#include "foundation/Guarded.h"
#include "foundation/MCToolBox2.h"
#include "platform/clock/RealTime.h"
#include "platform/files/Changes.h"
#include "platform/files/Files.h"
#include "platform/text/Text.h"

namespace {

namespace text = plat::text;

bool endsWithNoCase(const std::string& item, const char* ending) {
  return item.size() >= 4 && text::equalsNoCase(std::string_view(item).substr(item.size() - 4), ending);
}

}  // namespace

OutsideDrops::OutsideDrops(AppState& state, const MCToolBox2& tools, Neighbours neighbours)
    : state_(state), tools_(tools), n_(std::move(neighbours)) {}

std::string OutsideDrops::WebWavesFolder() const {
  return tools_.NormalizePath(tools_.AddPaths(state_.ProgramFolder, "..\\..\\WEBWAVES\\"));
}

// A plain web address holds "ttp:" from its second character on; the secured
// scheme's "ttps:" does not and is taken as a file path.
// A "file:" address, as a browser drags a local file, is fetched the same way.
bool OutsideDrops::isWebAddress(const std::string& item) {
  const std::size_t at = text::findNoCase(item, "ttp:");
  return (at != std::string::npos && at >= 1) || text::findNoCase(item, "file:") == 0;
}

void OutsideDrops::DropWebFile(std::string& item) {
  if (text::trim(item).empty()) return;
  const ScreenPoint at = cursor();
  bool accepted = true;
  guarded([&] { accepted = !n_.accepts || n_.accepts(at); });
  if (!accepted) {
    refuse(item, "M_NO_DROP_HERE");
    return;
  }
  if (n_.pointer) guarded([&] { n_.pointer(true); });
  const std::string webWaves = WebWavesFolder();
  const auto makeWebWaves = [&] {
    // A folder not made fails the download's or the decoding's write, which tells.
    if (!tools_.CheckDir(webWaves)) static_cast<void>(plat::files::createFolder(webWaves));
  };
  bool downloaded = false;
  if (isWebAddress(item)) {
    // Only the address's last segment names the file, made a plain name so
    // that "..\" or a drive in it cannot lead out of the folder.
    const int32_t slash = tools_.FindLast(item, "/");
    const std::string name = plat::files::plainFileName(item.substr(std::size_t(slash)));
    if (name.empty()) return;
    guarded(makeWebWaves);
    const std::string target = plat::files::freeFileName(webWaves, name);
    plat::files::confirmChange(target);  // the drop's new copy, under a name no file has
    Download download = Download::Failed;
    guarded([&] {
      if (n_.download) download = n_.download(item, target);
    });
    downloaded = download == Download::Done;
    item = target;
    // Where the disk took none of it, that is the reason, not a file missing.
    if (download == Download::NotWritten) {
      refuse(item, "M_WRITE_FAILED");
      if (n_.pointer) guarded([&] { n_.pointer(false); });
      return;
    }
  }
  const bool mp3 = endsWithNoCase(item, ".mp3");
  if (!mp3 && !endsWithNoCase(item, ".wav")) {
    refuse(item, "M_NO_FILE_DROP");
    return;  // the drag window's release resets the cursor
  }
  // A file whose host name holds a "\" has no Windows path: it came as the host path.
  if (plat::files::isHostPath(item)) {
    refuse(item, "M_IMPORT_BAD_NAME");
    return;
  }
  if (mp3) {
    std::string waveName = plat::files::plainFileName(tools_.FindFile(item));
    if (waveName.size() < 4) return;
    waveName = waveName.substr(0, waveName.size() - 4) + ".wav";
    guarded(makeWebWaves);
    const std::string target = plat::files::freeFileName(webWaves, waveName);
    plat::files::confirmChange(target);
    bool decoded = false;
    guarded([&] { decoded = n_.decode && n_.decode(item, target); });
    // The downloaded MP3 and a failed decoding's wave are the program's own:
    // one that cannot go is a stray file, never taken for a sample.
    if (downloaded) guarded([&] { static_cast<void>(tools_.WaitKill(item)); });
    if (!decoded) {
      // A cancelled or failed decode imports nothing, not even a part of it.
      guarded([&] { static_cast<void>(tools_.WaitKill(target)); });
      if (n_.pointer) guarded([&] { n_.pointer(false); });
      return;
    }
    // A file decoded before is the copy made then, and so the sample it became.
    item = plat::files::keepEarlierCopy(target, waveName);
  }
  placeSample(item, at);
  if (n_.pointer) guarded([&] { n_.pointer(false); });
}

// Blank names (a release with nothing dragged) are no drop and say nothing.
void OutsideDrops::refuse(const std::string& item, const std::string& reasonKey) {
  if (text::trim(item).empty() || !n_.refused) return;
  guarded([&] { n_.refused(item, reasonKey); });
}

ScreenPoint OutsideDrops::cursor() {
  ScreenPoint at = state_.CursorPos;
  guarded([&] {
    if (n_.cursor) at = n_.cursor();
  });
  state_.CursorPos = at;
  return at;
}

// The catalogue tells why a file is refused, once. A file has no picture
// whose corner could be placed: it lands where it was let go, wherever the
// pointer went while it was fetched, decoded or converted.
void OutsideDrops::placeSample(std::string& item, ScreenPoint at) {
  std::optional<CatalogueEntry> sample;
  guarded([&] {
    const plat::clock::WorkSpan work("the dropped file's import");
    if (n_.import) sample = n_.import(item);
  });
  if (!sample) return;
  item = sample->file;
  guarded([&] {
    const plat::clock::WorkSpan work("the dropped sample's placing");
    if (n_.place) n_.place(at, *sample);
  });
}
