#pragma once
// The sample-pool element: the place on the pool scene where the audio engine
// puts its sample list. It draws nothing itself; its rectangle and specials
// are read through the facade. A press inside it sends its command and never
// opens a menu: its up to three context menus open when asked for
// (CallContextmenu), at the cursor. It keeps two numbered picture families,
// icons ("icon01" ...) and backgrounds ("bg01" ...), whose drawing contexts
// it hands out by name, and forwards dropped data while drag-and-drop is on.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "skin/elements/EngineViewPlace.h"
#include "skin/elements/SamplePoolMembers.h"

class MCBitmap;

class MCSamplePool : public EngineViewPlace, public SamplePoolMembers {
 public:
  static constexpr int32_t kMenus = 3;
  static constexpr int32_t kMostPictures = 99;

  MCSamplePool();
  ~MCSamplePool() override;

  void CreateElement(const ElementCreateArgs& args) override;
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t Button, int32_t Shift, bool itsme = false) override;
  void LoadGraphics(MCSourceMaster* sourcemaster) override;
  void UnloadAll() override;

  int32_t CallContextmenu(int32_t menu) override;
  const plat::Surface* GetMemDC(const std::string& bitmapName) override;
  int32_t GetMemDCHeight(const std::string& bitmapName) override;

  // What the tests look at.
  ElementControl* menu(int32_t number) const;
  int32_t iconCount() const { return static_cast<int32_t>(icons_.size()); }
  int32_t backgroundCount() const { return static_cast<int32_t>(backgrounds_.size()); }
  bool hasPicture(const std::string& name) const { return pictureOf(name) != nullptr; }

 private:
  struct Picture {
    std::string name;
    std::unique_ptr<MCBitmap> bitmap;
  };
  // The picture a name stands for ("passive", a key "iconNN" or "bgNN", any case); nullptr when none.
  MCBitmap* pictureOf(const std::string& name) const;
  void makeFamily(const ElementCreateArgs& args, const char* prefix, std::vector<Picture>& family);

  std::array<std::unique_ptr<ElementControl>, kMenus> menus_;
  std::vector<Picture> icons_, backgrounds_;  // entry n - 1 holds key n
};
