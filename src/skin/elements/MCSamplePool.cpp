/*
 * Builds the pool element's context menus and its two numbered picture families from the record's
 * specials, and hands the pictures' drawing contexts out by name. CreateElement makes the pictures
 * and menus, LoadGraphics then loads the bitmaps, and GetMemDC and GetMemDCHeight find them
 * through pictureOf. Menus open only through CallContextmenu, while a press goes to PushMe.
 * UnloadAll drops menus and families before the base part.
 */
#include "skin/elements/MCSamplePool.h"

#include "foundation/Guarded.h"
#include "platform/gui/Gui.h"
#include "platform/text/Text.h"
#include "skin/elements/MCBitmap.h"
#include "skin/elements/MCInterface.h"

namespace text = plat::text;

MCSamplePool::MCSamplePool() = default;

// Defined here, where MCBitmap is a complete type: destroying the picture vectors deletes bitmaps
// the header only declares.
MCSamplePool::~MCSamplePool() = default;

void MCSamplePool::CreateElement(const ElementCreateArgs& args) {
  const MCTransferbutton* record = takeCreateArgs(args);
  if (!record) return;
  const MCTransferbutton& tb = *record;
  guarded([&] { makePictures(args, tb); });
  copyRecordTables(tb, elementIndex_, false, [&](const std::string& key, const std::string& value) {
    int32_t number = 0;
    if (text::equalsNoCase(key, "CONTEXTMENU") || text::equalsNoCase(key, "CONTEXTMENU1"))
      number = 1;
    else if (text::equalsNoCase(key, "CONTEXTMENU2"))
      number = 2;
    else if (text::equalsNoCase(key, "CONTEXTMENU3"))
      number = 3;
    if (number == 0) return;
    // A later special for the same menu replaces the earlier menu.
    auto& slot = menus_[static_cast<std::size_t>(number - 1)];
    // The old menu is unloaded and dropped before the check below, so it is gone even when no new
    // menu can be made.
    if (slot) slot->UnloadAll();
    slot.reset();
    if (!interface_ || !interface_->MakeContextMenu) return;
    const MCTransferbutton* menuRecord = args.buttoncoll ? args.buttoncoll->find(value) : nullptr;
    // A name without a record still makes a menu, from an empty record.
    guarded([&] { slot = interface_->MakeContextMenu(menuRecord ? *menuRecord : MCTransferbutton{}, this); });
  });
  // Must follow copyRecordTables, because makeFamily reads the numbered names back with
  // GetSpecialValue.
  makeFamily(args, "icon", icons_);
  makeFamily(args, "bg", backgrounds_);
}

void MCSamplePool::makeFamily(const ElementCreateArgs& args, const char* prefix, std::vector<Picture>& family) {
  family.clear();
  // The first missing number ends the family.
  for (int32_t n = 1; n <= kMostPictures; ++n) {
    const std::string name = GetSpecialValue(prefix + text::zeroPadded(n, 2));
    if (name.empty()) break;
    Picture p;
    p.name = name;
    // The bitmap object is made even without a record, so later loops can use p.bitmap without a
    // check and entry n - 1 stays key n.
    p.bitmap = std::make_unique<MCBitmap>();
    const MCTransferBitmap* record = args.bitmapcoll ? args.bitmapcoll->find(name) : nullptr;
    // A picture whose record is missing keeps its key with an empty context.
    if (record) guarded([&] { p.bitmap->CreateBitmap(*record, interface_, false); });
    family.push_back(std::move(p));
  }
}

bool MCSamplePool::MausDownCheck(int32_t mausx, int32_t mausy, int32_t, int32_t, bool) {
  const bool hit = HitTest(mausx, mausy);
  if (hit) PushMe(true);
  return hit;
}

ElementControl* MCSamplePool::menu(int32_t number) const {
  if (number < 1 || number > kMenus) return nullptr;
  return menus_[static_cast<std::size_t>(number - 1)].get();
}

int32_t MCSamplePool::CallContextmenu(int32_t number) {
  // Any number other than 2 or 3 opens menu 1, so 0 or 7 also ends there.
  ElementControl* m = menu(number == 2 || number == 3 ? number : 1);
  if (m == nullptr) return 0;
  const plat::Point at = plat::gui::ws().cursorPos();
  // The pick comes back later as the menu's own command.
  guarded([&] { m->ShowContext(at.x, at.y); });
  return 0;
}

MCBitmap* MCSamplePool::pictureOf(const std::string& name) const {
  if (text::equalsNoCase(name, "passive")) return passive_.get();
  const auto keyed = [&](const std::vector<Picture>& family, const char* prefix) -> MCBitmap* {
    for (std::size_t i = 0; i < family.size(); ++i)
      if (text::equalsNoCase(name, prefix + text::zeroPadded(static_cast<int64_t>(i) + 1, 2)))
        return family[i].bitmap.get();
    return nullptr;
  };
  // The word only picks the family; the whole key must then match. "ICON03" gives the entry at
  // index 2, while "icon3" gives nullptr because the number is padded to two digits.
  if (text::findNoCase(name, "icon") != std::string::npos) return keyed(icons_, "icon");
  if (text::findNoCase(name, "BG") != std::string::npos) return keyed(backgrounds_, "bg");
  return nullptr;
}

const plat::Surface* MCSamplePool::GetMemDC(const std::string& bitmapName) {
  const MCBitmap* b = pictureOf(bitmapName);
  return b != nullptr ? b->memdc.get() : nullptr;
}

int32_t MCSamplePool::GetMemDCHeight(const std::string& bitmapName) {
  const MCBitmap* b = pictureOf(bitmapName);
  // The value comes from the bitmap's memTop field; an unknown name gives 0.
  return b != nullptr ? b->memTop : 0;
}

void MCSamplePool::LoadGraphics(MCSourceMaster* sourcemaster) {
  loadPictures(sourcemaster);
  for (Picture& p : icons_) guarded([&] { p.bitmap->LoadGraphics(sourcemaster, false); });
  for (Picture& p : backgrounds_) guarded([&] { p.bitmap->LoadGraphics(sourcemaster, false); });
}

void MCSamplePool::UnloadAll() {
  // Each menu is told to unload while it still exists and is destroyed only then. The slots stay
  // in place as null, so menu() returns nullptr afterwards.
  for (auto& m : menus_) {
    if (m) m->UnloadAll();
    m.reset();
  }
  for (Picture& p : icons_)
    if (p.bitmap) p.bitmap->UnloadAll();
  for (Picture& p : backgrounds_)
    if (p.bitmap) p.bitmap->UnloadAll();
  icons_.clear();
  backgrounds_.clear();
  unloadPlace();
}
