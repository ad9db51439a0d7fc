/*
 * Builds the skin's tables of scenes, buttons and bitmaps for one screen size, from XML or from
 * two binary record caches, and copies single records out on request. ReadDataBase goes in a fixed
 * order: program folder, ini file, scale level, load, then caches if a full parse was needed. A
 * cache may stand in for its XML when both carry the same file time in whole seconds, which is why
 * writing the caches ends by stamping one time on all the files. Records count from 1 in every
 * list, and the name indexes hold those same numbers.
 */
#include "skin/database/DataBaseMaster.h"

#include <cmath>
#include <ctime>
#include <type_traits>

#include "platform/files/Files.h"
#include "platform/text/Folding.h"
#include "platform/text/Text.h"
#include "foundation/FileAttributes.h"
#include "foundation/MCToolBox2.h"
#include "skin/database/RecordCache.h"
#include "skin/database/TextMaster.h"

namespace skin {

// Must stay in ascending order, since ChooseResolution searches by position. The last two columns
// scale coordinates, as fortieths and as a percentage: the 1024 level gives 32/40 or 80/100, and
// the 1280 level leaves sizes alone. The two need not agree, as 25/40 is 62.5 per cent where the
// 800 level says 60.
const std::array<SkinScaleLevel, 6> SkinScaleLevels = {{
    {640, 640, 480, "Grafika", "grafika\\", 20, 50},
    {800, 800, 600, "Grafikc", "grafikc\\", 25, 60},
    {1024, 1024, 768, "Grafike", "grafike\\", 32, 80},
    {1152, 1152, 864, "Grafikg", "grafikg\\", 36, 90},
    {1280, 1280, 960, "Grafiki", "grafiki\\", 40, 100},
    {1600, 1600, 1200, "Grafikk", "grafikk\\", 50, 120},
}};

// Goes into both record caches and is handed to their decoders. A cache the decoder refuses counts
// as damaged, and the XML is then parsed where it may be used.
ProgramVersionNumbers programVersion() { return {4, 2, 24}; }

}  // namespace skin

using namespace skin;

namespace {

constexpr int32_t kUnscaledLevel = 4;  // index of the 1280 level, in which skins are drawn

// Whole seconds since 1970 of a file time (100-ns ticks since 1601), rounded
// towards the past.
int64_t unixSeconds(int64_t ticks) {
  constexpr int64_t kTicksPerSecond = 10'000'000;
  constexpr int64_t kUnixEpochTicks = 116'444'736'000'000'000;
  const int64_t sinceUnix = ticks - kUnixEpochTicks;
  // Division truncates towards zero, so times before 1970 need one less: one tick before the epoch
  // gives 0 with remainder -1, hence second -1.
  return sinceUnix / kTicksPerSecond - (sinceUnix % kTicksPerSecond < 0 ? 1 : 0);
}

SystemTime localTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  SystemTime t;
  // The C library counts years from 1900 and months from 0; SystemTime gets the calendar numbers.
  t.wYear = local.tm_year + 1900;
  t.wMonth = local.tm_mon + 1;
  t.wDayOfWeek = local.tm_wday;
  t.wDay = local.tm_mday;
  t.wHour = local.tm_hour;
  t.wMinute = local.tm_min;
  t.wSecond = std::min(local.tm_sec, 59);  // a leap second is no calendar field
  return t;
}

// Only an exact width matches: 1024 finds a level, 1000 gives null, and callers must be ready for
// that.
const SkinScaleLevel* levelOfWidth(int32_t width) {
  for (const auto& level : SkinScaleLevels)
    if (level.width == width) return &level;
  return nullptr;
}

// The ini's items: an item ends at a comma or a line end; a quoted item is
// taken without its quotes and may hold commas.
std::vector<std::string> iniItems(const std::string& text) {
  // Items are told apart only by position, so empty ones are kept. The line Name, "a,b",,x gives
  // four items: Name, then a,b whole, then an empty one, then x.
  std::vector<std::string> items;
  for (const std::string& line : plat::text::splitLines(text)) {
    // Runs at least once per line, so an empty line still yields an empty item.
    std::size_t i = 0;
    do {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      std::string item;
      if (i < line.size() && line[i] == '"') {
        const std::size_t close = line.find('"', i + 1);
        // Without a closing quote the item takes the rest of the line. Unlike unquoted items, the
        // text is not trimmed.
        item = line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
        // Whatever stands between the closing quote and the next comma is dropped.
        i = close == std::string::npos ? line.size() : close + 1;
        while (i < line.size() && line[i] != ',') ++i;
      } else {
        const std::size_t comma = line.find(',', i);
        item = plat::text::trim(line.substr(i, comma == std::string::npos ? std::string::npos : comma - i));
        i = comma == std::string::npos ? line.size() : comma;
      }
      items.push_back(std::move(item));
      // A comma at the very end of a line leads to one more round, which adds an empty last item.
      if (i < line.size())
        ++i;  // past the comma
      else
        break;
    } while (true);
  }
  return items;
}

}  // namespace

// Slot 0 of each list is a placeholder that is never handed out, so that record numbers can start
// at 1. Loops over these lists start at 1 for the same reason.
MCDataBaseMaster::MCDataBaseMaster() : ProgramVersion_(programVersion()) {
  scenes_.resize(1);
  bitmaps_.resize(1);
  buttons_.resize(1);
  DefaultBitmaps_.resize(1);
  DefaultButtons_.resize(1);
}

// Paths in the settings and records are relative to the program folder; AppFolder_ must be set
// before this is used.
std::string MCDataBaseMaster::full(std::string_view relative) const { return toolBox_.AddPaths(AppFolder_, relative); }

void MCDataBaseMaster::message(std::string_view text) const {
  if (spy()) interface_->messageBox(text);
}

void MCDataBaseMaster::trace(std::string_view text) const {
  if (interface_ != nullptr) interface_->trace(text);
}

// Keeps the first reason only, so a later failure cannot hide the one that came before it.
void MCDataBaseMaster::noteUnreadable(std::string_view path, std::string_view why) {
  if (unreadable_.empty()) unreadable_ = std::string(path) + ": " + std::string(why);
}

// ---- Opening -------------------------------------------------------------------

std::string MCDataBaseMaster::ReadDataBase(std::string_view applikationsPath, std::string_view appIniPath,
                                           bool noResize, int32_t forceResolution, bool& UseOnlyRaw) {
  // Each step needs the one before: the ini is found through AppFolder_, the level choice uses the
  // ini's paths, and the load uses the file names the level choice builds.
  AppFolder_ = applikationsPath.empty() ? toolBox_.FindAppPath() : std::string(applikationsPath);
  if (AppFolder_.empty() || AppFolder_.back() != '\\') AppFolder_ += '\\';
  ReadAppIni(appIniPath);
  ChooseResolution(noResize, forceResolution);
  // Failure is told through the returned text itself; a good load returns the database name from
  // the ini.
  if (!LoadDataBase(UseOnlyRaw)) return "dbError";
  // A load that took its elements from the cache has set NoRawRewrite_, so caches are written only
  // after a full parse, and then only when rewriteCaches_ allows it.
  if (!NoRawRewrite_) {
    if (rewriteCaches_) WriteRawFiles();
  } else {
    message("could not write RawFiles");
  }
  return settings_.DatabaseName;
}

// Runs the folder, ini and level steps of ReadDataBase on a temporary database and stops before
// loading, so it changes nothing in a database already open.
bool MCDataBaseMaster::HasSkinFor(std::string_view applikationsPath, std::string_view appIniPath, int32_t screenWidth,
                                  int32_t screenHeight) {
  MCDataBaseMaster db;
  // ChooseResolution writes the chosen width into the screen state, so it gets a local one here.
  skin::ScreenState screen;
  screen.widthPixels = screenWidth;
  screen.heightPixels = screenHeight;
  db.SetScreenState(&screen);
  db.AppFolder_ = std::string(applikationsPath);
  if (db.AppFolder_.empty() || db.AppFolder_.back() != '\\') db.AppFolder_ += '\\';
  db.ReadAppIni(appIniPath);
  db.ChooseResolution(false, 0);
  // The skin is laid out at its level's size: a screen smaller either way would cut it.
  const SkinScaleLevel* level = levelOfWidth(db.settings_.Resolution);
  // The level choice may settle on a level larger than the screen. With no marker files, a 1000 x
  // 700 screen gets the 1024 x 768 level, which fails here.
  const bool fits = level != nullptr && level->maxScreenWidth <= screenWidth && level->maxScreenHeight <= screenHeight;
  return db.levelChosen_ && fits &&
         (db.toolBox_.CheckFile(db.full(db.settings_.XmlFile)) || db.toolBox_.CheckFile(db.full(db.settings_.RawFile)));
}

// A missing or unreadable ini leaves settings_ as they were; items missing at the end of a shorter
// one become empty strings. XmlFile holds only a folder at this point, and ChooseResolution turns
// it into a file name.
void MCDataBaseMaster::ReadAppIni(std::string_view appIniPath) {
  const std::string path = full(appIniPath);
  std::string bytes;
  if (!toolBox_.CheckFile(path) || !plat::files::readAll(path, bytes)) return;
  const auto items = iniItems(plat::text::fromCodePage(bytes));
  auto item = [&](std::size_t i) { return i < items.size() ? items[i] : std::string(); };
  settings_.DatabaseName = item(0);
  settings_.PicPath = toolBox_.NormalizePath(item(1));
  settings_.XmlFile = toolBox_.NormalizePath(item(2));
  settings_.FilePrefix = item(3);
}

void MCDataBaseMaster::ChooseResolution(bool noResize, int32_t forceResolution) {
  const SkinScaleLevel* chosen = nullptr;
  if (forceResolution != 0) {
    // An unknown forced width gives null, so levelChosen_ is not set here and LoadDataBase refuses
    // to start.
    chosen = levelOfWidth(forceResolution);
  } else {
    // Held to the largest level's size, so the search below finds a level for bigger screens too.
    const int32_t width = std::min(screen_->widthPixels, 1600);
    const int32_t height = std::min(screen_->heightPixels, 1200);
    std::size_t byWidth = SkinScaleLevels.size() - 1;
    std::size_t byHeight = SkinScaleLevels.size() - 1;
    // Going from the largest level down, the last hit is the smallest level that reaches the
    // screen's size. For 1366 x 768 the width asks for the 1600 level and the height for the 1024
    // level.
    for (std::size_t i = SkinScaleLevels.size(); i-- > 0;) {
      if (SkinScaleLevels[i].maxScreenWidth >= width) byWidth = i;
      if (SkinScaleLevels[i].maxScreenHeight >= height) byHeight = i;
    }
    // The smaller of the two wins, the 1024 level in that example, because the skin has to fit
    // both ways.
    const std::size_t candidate = std::min(byWidth, byHeight);
    chosen = &SkinScaleLevels[candidate];
    const std::string picRoot = full(settings_.PicPath);
    // Of the levels up to the candidate, the largest whose marker picture exists is taken. When
    // none exists, the candidate itself stays chosen.
    for (std::size_t i = 0; i <= candidate; ++i) {
      const std::string marker =
          toolBox_.AddPaths(picRoot, std::string(SkinScaleLevels[i].markerFolder) + "\\quelbo.bmp");
      if (toolBox_.CheckFile(marker)) chosen = &SkinScaleLevels[i];
    }
  }
  if (chosen == nullptr) return;
  levelChosen_ = true;
  const std::string folder = settings_.XmlFile;
  const std::string width = std::to_string(chosen->width);
  settings_.RawFile = folder + settings_.FilePrefix + width + ".raw";
  settings_.XmlFile = folder + settings_.FilePrefix + width + ".xml";
  settings_.ScaleFactor = chosen->factor;
  settings_.Resolution = chosen->width;
  settings_.GrafikString = chosen->grafikString;
  // Only the scale factor and the picture folder name change to the 1280 level; the database files
  // and Resolution stay those of the chosen level.
  if (noResize) {
    settings_.ScaleFactor = SkinScaleLevels[kUnscaledLevel].factor;
    settings_.GrafikString = SkinScaleLevels[kUnscaledLevel].grafikString;
  }
  screen_->SkinResolutionWidth = settings_.Resolution;
}

// What the load asks of a database file, answered once per file and load: the
// Windows path is translated once instead of once per question.
const MCDataBaseMaster::FileFacts& MCDataBaseMaster::facts(std::string_view relative) {
  // The memo key is the folded full path, so spellings that differ only in case share one entry.
  std::string path = full(relative);
  const std::string key = plat::text::foldCase(path);
  if (const auto it = factsMemo_.find(key); it != factsMemo_.end()) return it->second;
  FileFacts f;
  if (!path.empty() && path.back() == '\\') path.pop_back();
  if (!path.empty() && !isHiddenName(toolBox_.FindFile(path))) {
    const plat::files::FileStatus status = plat::files::fileStatus(path);
    f.file = status.file;
    f.writable = status.file && !status.readOnly;
    // Fractions of a second are dropped, so two files match when they fall in the same whole
    // second.
    if (status.file) f.seconds = unixSeconds(status.lastWrite);
  }
  return factsMemo_.emplace(key, f).first->second;
}

// True means the cache may be used instead of the XML. The times must be equal, not merely in
// order, so an XML replaced by an older copy is noticed as well as an edited one.
bool MCDataBaseMaster::CheckRawFileTimes(std::string_view xml, std::string_view cache) {
  // This reference is still in use while the next call may insert, so factsMemo_ must be a
  // container whose references survive insertion.
  const FileFacts& x = facts(xml);
  const FileFacts& c = facts(cache);
  const bool xmlThere = x.file;
  const bool cacheThere = c.file;
  // The cache is compared as a file opened for writing: a read-only cache
  // counts as written at the start of the epoch and never matches.
  if (xmlThere && cacheThere) return c.writable && x.seconds == c.seconds;
  // With no XML to compare against, the cache is accepted whatever its time.
  if (cacheThere) return true;
  if (!xmlThere) {
    message("DataBase is missing");
    // Neither file exists, so there will be nothing to write a cache from.
    NoRawRewrite_ = true;
  }
  return false;
}

bool MCDataBaseMaster::LoadDataBase(bool& UseOnlyRaw) {
  // Without a level there are no file names, and nothing to load.
  if (!levelChosen_) return false;
  // Facts from an earlier load may be out of date. They are dropped again after the comparisons,
  // before any file is rewritten or stamped.
  factsMemo_.clear();
  const bool xmlThere = facts(settings_.XmlFile).file;
  // The caller sees this change: without the application XML, the whole load depends on the
  // caches.
  if (!xmlThere) UseOnlyRaw = true;

  std::string applicationSource;
  const bool appTimesMatch = CheckRawFileTimes(settings_.XmlFile, settings_.RawFile);
  // UseOnlyRaw reads the cache even when the times differ.
  if (appTimesMatch || UseOnlyRaw) {
    if (ReadRawApplication(full(settings_.RawFile))) {
      applicationSource = settings_.RawFile;
      applicationFrom_ = RecordSource::Cache;
    }
  }
  // A damaged application cache counts as missing: the XML stands in for it.
  if (applicationFrom_ == RecordSource::None && xmlThere && !UseOnlyRaw) {
    ParseApplicationXml(full(settings_.XmlFile));
    applicationSource = settings_.XmlFile;
  }

  const std::string elementCache = application_.RawPath;
  // A damaged application cache forces a full parse, so that both caches are written anew. With
  // UseOnlyRaw set, neither this nor the comparisons below can ask for one.
  bool fullParse = cacheDamaged_ && !UseOnlyRaw;
  // The application part against the element cache is one pair, compared once.
  if (!fullParse && scenes_.size() > 1) fullParse = !(CheckRawFileTimes(applicationSource, elementCache) || UseOnlyRaw);
  // One element cache covers all scenes, so a single scene file that does not match means parsing
  // them all; the loop stops at the first.
  for (std::size_t i = 1; i < scenes_.size() && !fullParse; ++i)
    fullParse = !(CheckRawFileTimes(scenes_[i].XMLpath, elementCache) || UseOnlyRaw);
  factsMemo_.clear();

  if (!fullParse) {
    if (ReadRawElements(full(elementCache))) {
      // The elements came from a good cache, so ReadDataBase has no reason to write it again.
      NoRawRewrite_ = true;
      elementsFrom_ = RecordSource::Cache;
      if (applicationFrom_ == RecordSource::Xml) placeCachedElements();
      return true;
    }
    // A damaged element cache counts as missing too; the XML, when there, stands in.
    if (!cacheDamaged_ || UseOnlyRaw) {
      message("Database Error");
      noteUnreadable(full(xmlThere ? elementCache : settings_.XmlFile),
                     xmlThere ? "the record cache is damaged" : "the file is missing and no record cache can stand in");
      // Reached when the element cache could not be read and the XML may not replace it, or when
      // the cache was unreadable without being found damaged.
      return false;
    }
  }

  // Element names are placed in their scenes' lists while the element files are
  // read; lists from the application cache already hold them, so a full parse
  // always starts from the application XML.
  if (applicationFrom_ == RecordSource::Cache && xmlThere) {
    // The index has to go together with the scenes: ReadRawApplication filled it, and parsing adds
    // the scenes afresh.
    application_ = {};
    scenes_.assign(1, SkinSceneRecord{});
    SceneIndex_.clear();
    ParseApplicationXml(full(settings_.XmlFile));
  }
  ParseSceneElements();
  elementsFrom_ = RecordSource::Xml;
  return true;
}

// The application came from the XML but the elements from their cache: the
// scenes' lists still need the names each element's ORDER places there.
void MCDataBaseMaster::placeCachedElements() {
  for (std::size_t i = 1; i < buttons_.size(); ++i) placeElement(buttons_[i]);
}

void MCDataBaseMaster::WriteRawFiles() {
  // Cleared first, so that each early return leaves it saying the caches were not written.
  cachesWritten_ = false;
  const std::string appCache = full(settings_.RawFile);
  const std::string elementCache = full(application_.RawPath);
  // Each cache is written whole over one that stays.
  static_cast<void>(toolBox_.WaitKill(appCache));
  const bool appWritten = WriteRawApplication(appCache);
  static_cast<void>(toolBox_.WaitKill(elementCache));
  const bool elementsWritten = WriteRawElements(elementCache);
  // Only caches written whole may be stamped to match their XML files.
  if (!appWritten || !elementsWritten) {
    trace("could not write RawFiles");
    return;
  }
  // Has to come after both writes, since writing a file changes its time.
  StampFileTimes();
  cachesWritten_ = true;
}

void MCDataBaseMaster::StampFileTimes() {
  // The local date and time, stored as it stands: every stamped file compares
  // equal, whatever the time zone.
  const SystemTime stamp = localTimeNow();
  auto setTime = [&](const std::string& path) {
    int32_t milliseconds = 0;
    if (toolBox_.CheckFile(path)) toolBox_.SetFileTimeTo(path, stamp, milliseconds);
  };
  setTime(full(settings_.XmlFile));
  setTime(full(settings_.RawFile));
  setTime(full(application_.RawPath));
  // The scene XMLs are stamped too, because LoadDataBase compares each of them with the element
  // cache.
  for (std::size_t i = 1; i < scenes_.size(); ++i) setTime(full(scenes_[i].XMLpath));
}

// Empties the lists and indexes together, so no index number outlives its record, and puts the
// placeholder back in slot 0. The settings and the application record are left as they are.
void MCDataBaseMaster::UnloadAll() {
  SceneIndex_.clear();
  BitmapIndex_.clear();
  ButtonIndex_.clear();
  DefaultIndex_.clear();
  persistanceMaster_ = nullptr;
  if (textMaster_ != nullptr) textMaster_->UnloadAll();
  textMaster_ = nullptr;
  scenes_.assign(1, SkinSceneRecord{});
  bitmaps_.assign(1, SkinBitmapRecord{});
  buttons_.assign(1, SkinButtonRecord{});
  DefaultBitmaps_.assign(1, SkinBitmapRecord{});
  DefaultButtons_.assign(1, SkinButtonRecord{});
}

// Scales a length drawn for the 1280 level. XResolution 0 uses the loaded skin's factor, a listed
// width uses that level's, and an unlisted width uses the 1280 level's.
int32_t MCDataBaseMaster::CalcCoordinate(int32_t koordinateValue, int32_t XResolution) const {
  const SkinScaleLevel* level = XResolution != 0 ? levelOfWidth(XResolution) : nullptr;
  const int64_t v = koordinateValue;
  auto inRange = [](int64_t x) { return x >= INT32_MIN && x <= INT32_MAX; };
  if (settings_.ScaleMode == 0) {
    const int64_t f = XResolution == 0 ? settings_.ScaleFactor : (level ? level->factor : 40);
    const int64_t product = v * f;
    // The product is computed in 64 bits; one that would not fit into 32 bits gives 0 instead of
    // wrapping round.
    if (!inRange(product) || !inRange(product + 18)) return 0;
    // Adding 18 rather than 20 makes an exact half go down: 1 at factor 20 gives 38 / 40 = 0,
    // while 101 at factor 32 gives 3250 / 40 = 81.
    return int32_t((product + 18) / 40);
  }
  if (settings_.ScaleMode == 5) {
    const int64_t p = XResolution == 0 ? settings_.ScaleFactor : (level ? level->percent : 100);
    const int64_t product = v * p;
    if (!inRange(product)) return 0;
    // Halves go to the even neighbour: at 50 per cent, 5 becomes 2 and 7 becomes 4.
    return int32_t(plat::text::roundHalfEven(double(product) / 100.0));
  }
  // Scale modes other than 0 and 5 turn every coordinate into 0.
  return 0;
}

// ---- Hand-outs -------------------------------------------------------------------

void MCDataBaseMaster::GetApplication(MCTransferApplication& t) const {
  const auto& r = application_;
  t.name = r.name;
  t.TextPath = r.TextPath;
  t.Mypath = r.Mypath;
  t.quicktipFont = r.quicktipFont;
  t.quicktipfontsize = r.quicktipfontsize;
  t.QuicktipBackColor = r.QuicktipBackColor;
  t.QuicktipForeColor = r.QuicktipForeColor;
  t.RawPath = r.RawPath;
  t.PersistancePath = r.PersistancePath;
  t.Helppath = r.Helppath;
  t.BPM = r.BPM;
  // Record lists count from 1 up to and including count().
  for (int32_t i = 1; i <= r.Specials.count(); ++i) t.AddSpecial(r.Specials.name(i), r.Specials.value(i));
}

void MCDataBaseMaster::GetScene(MCTransferScene& t, int32_t sceneIndex) const {
  // A number outside the list leaves the caller's object untouched, as in GetButton and GetBitmap.
  if (sceneIndex < 1 || sceneIndex > GetSceneNumber()) return;
  const auto& r = scenes_[std::size_t(sceneIndex)];
  t.Slide = r.Slide;
  t.name = r.name;
  t.XMLpath = r.XMLpath;
  t.RawButtonsPath = r.RawButtonsPath;
  t.RawBitmapPath = r.RawBitmapPath;
  t.state = r.state;
  t.windowName = r.windowName;
  t.windowMask = r.windowMask;
  t.windowWidth = r.windowWidth;
  t.windowTop = r.windowTop;
  t.windowHeight = r.windowHeight;
  t.windowLeft = r.windowLeft;
  t.TextFile = r.TextFile;
  t.iniFile = r.iniFile;
  // Template records named DEFAULT land in the lists too; they are no elements.
  auto handOut = [](const RecordTextList& list, auto add) {
    for (int32_t i = 1; i <= list.count(); ++i)
      if (!plat::text::equalsNoCase(list.at(i), "DEFAULT")) add(list.at(i));
  };
  handOut(r.FirstElements, [&](const std::string& n) { t.AddFirstElement(n); });
  handOut(r.SecondElements, [&](const std::string& n) { t.AddSecondElement(n); });
  handOut(r.LastElements, [&](const std::string& n) { t.AddLastElement(n); });
  for (int32_t i = 1; i <= r.Specials.count(); ++i) t.AddSpecial(r.Specials.name(i), r.Specials.value(i));
}

void MCDataBaseMaster::GetButton(MCTransferbutton& t, int32_t butIndex) const {
  if (butIndex < 1 || butIndex > GetButtonNumber()) return;
  const auto& r = buttons_[std::size_t(butIndex)];
  // Copies one field from the record. A string marked as a text key is looked up through
  // textMaster_ instead; without a text master the target keeps what it held. The type test at
  // compile time keeps fields of other types away from GetText.
  auto handOut = [this](auto& to, const auto& from, AttributeReading reading) {
    if constexpr (std::is_same_v<std::decay_t<decltype(from)>, std::string>) {
      if (reading == AttributeReading::TextKey) {
        if (textMaster_ != nullptr) to = textMaster_->GetText(from);
        return;
      }
    }
    to = from;
  };
#define QUELBO_HAND_OUT(slot, type, field, place, attribute, reading, ...) \
  handOut(t.field, r.field, AttributeReading::reading);
  // The attribute list is expanded into one handOut call per field, so an attribute added to a
  // handed-out group is copied without a change here.
  QUELBO_ELEMENT_ATTRIBUTES(QUELBO_HAND_OUT, QUELBO_ATTRIBUTE_SKIP, QUELBO_HAND_OUT, QUELBO_HAND_OUT,
                            QUELBO_ATTRIBUTE_SKIP)
#undef QUELBO_HAND_OUT
  for (int32_t i = 1; i <= r.Shortcuts.count(); ++i) t.AddShortCut(r.Shortcuts.name(i), r.Shortcuts.value(i));
  for (int32_t i = 1; i <= r.Specials.count(); ++i) t.AddSpecial(r.Specials.name(i), r.Specials.value(i));
}

void MCDataBaseMaster::GetBitmap(MCTransferBitmap& t, int32_t bmpIndex) const {
  if (bmpIndex < 1 || bmpIndex > GetBitmapNumber()) return;
  const auto& r = bitmaps_[std::size_t(bmpIndex)];
  t.scene = r.scene;
  t.SubTyp = r.SubTyp;
  t.name = r.name;
  t.Font = r.Font;
  t.Size = r.Size;
  t.Color = r.Color;
  t.Alignment = r.Alignment;
  t.style = r.style;
  t.orientation = r.orientation;
  // The record holds a text key, and the caller gets the text found for it.
  if (textMaster_ != nullptr) t.text = textMaster_->GetText(r.text);
  t.left = r.left;
  t.top = r.top;
  t.width = r.width;
  t.height = r.height;
  t.Path = r.Path;
  t.loaded = r.loaded;
  t.memdc = r.memdc;
  t.data = r.data;
  t.pitch = r.pitch;
}

// ---- Record caches ----------------------------------------------------------------

bool MCDataBaseMaster::WriteRawApplication(const std::string& path) {
  std::string bytes;
  // Encoded fully in memory first, so a text that is too long never leaves a partly written file.
  if (!cache::encodeApplication(ProgramVersion_, application_, scenes_, bytes)) {
    trace("text too long for the record cache: " + path);
    return false;
  }
  return plat::files::writeAll(path, bytes);
}

bool MCDataBaseMaster::WriteRawElements(const std::string& path) {
  std::string bytes;
  if (!cache::encodeElements(ProgramVersion_, buttons_, bitmaps_, bytes)) {
    trace("text too long for the record cache: " + path);
    return false;
  }
  return plat::files::writeAll(path, bytes);
}

bool MCDataBaseMaster::ReadRawApplication(const std::string& path) {
  std::string bytes;
  // A file that is absent or unreadable does not set cacheDamaged_; LoadDataBase treats that
  // differently from a cache that fails to decode.
  if (!toolBox_.CheckFile(path) || !plat::files::readAll(path, bytes)) return false;
  // Decoded into locals and moved over only on success, so a damaged cache leaves the current
  // records as they were.
  SkinApplicationRecord application;
  std::vector<SkinSceneRecord> scenes;
  if (!cache::decodeApplication(bytes, ProgramVersion_, application, scenes)) {
    cacheDamaged_ = true;
    trace("record cache damaged or of another version: " + path);
    return false;
  }
  application_ = std::move(application);
  scenes_ = std::move(scenes);
  // Adds to whatever SceneIndex_ already holds, unlike the button and bitmap indexes, which are
  // cleared before they are filled.
  for (std::size_t i = 1; i < scenes_.size(); ++i) SceneIndex_.add(scenes_[i].name, int32_t(i));
  return true;
}

bool MCDataBaseMaster::ReadRawElements(const std::string& path) {
  std::string bytes;
  if (!toolBox_.CheckFile(path) || !plat::files::readAll(path, bytes)) return false;
  std::vector<SkinButtonRecord> buttons;
  std::vector<SkinBitmapRecord> bitmaps;
  if (!cache::decodeElements(bytes, ProgramVersion_, buttons, bitmaps)) {
    cacheDamaged_ = true;
    trace("record cache damaged or of another version: " + path);
    return false;
  }
  // Both lists are replaced before either index is rebuilt, because the indexes are made from the
  // new records.
  buttons_ = std::move(buttons);
  bitmaps_ = std::move(bitmaps);
  IndexButtonRecords();
  IndexBitmapRecords();
  return true;
}

// Safe to repeat after buttons_ changes, as the index is built again from nothing; slot 0 gets no
// entry.
void MCDataBaseMaster::IndexButtonRecords() {
  ButtonIndex_.clear();
  ButtonIndex_.reserve(buttons_.size());
  for (std::size_t i = 1; i < buttons_.size(); ++i) ButtonIndex_.add(buttons_[i].buttonname, int32_t(i));
}

void MCDataBaseMaster::IndexBitmapRecords() {
  BitmapIndex_.clear();
  BitmapIndex_.reserve(bitmaps_.size());
  for (std::size_t i = 1; i < bitmaps_.size(); ++i) BitmapIndex_.add(bitmaps_[i].name, int32_t(i));
}
