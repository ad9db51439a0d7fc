#pragma once
// A step-matrix element built from a record and its specials, with a facade
// that records the matrix events, a canvas, and pictures whose pixels the
// test supplies (each a plain colour of its own).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/MCPersistanceMaster2.h"
#include "platform/clock/Clock.h"
#include "support/kit/elements/FakeAppMaster.h"
#include "support/kit/elements/FakeCanvas.h"
#include "skin/elements/matrices/MCDrumMatrix.h"
#include "skin/elements/MCBitmap.h"
#include "skin/elements/MCInterface.h"

namespace matrixtest {

using Specials = std::vector<std::pair<std::string, std::string>>;
using Events = std::vector<std::vector<int32_t>>;  // element, x, y, status[, kind]

// The picture names the fixture offers and the colour each is drawn in.
inline const std::vector<std::pair<std::string, plat::Pixel>>& pictureColours() {
  static const std::vector<std::pair<std::string, plat::Pixel>> all = {
      {"Active", plat::rgb(200, 0, 0)},
      {"Passive", plat::rgb(0, 0, 50)},
      {"PassiveRollover", plat::rgb(0, 200, 0)},
      {"accentActive", plat::rgb(10, 10, 10)},
      {"accentPassiveRollover", plat::rgb(11, 11, 11)},
      {"connectActive", plat::rgb(20, 20, 20)},
      {"connectPassiveRollover", plat::rgb(21, 21, 21)},
      {"slideupActive", plat::rgb(30, 30, 30)},
      {"slideupPassiveRollover", plat::rgb(31, 31, 31)},
      {"slidedownActive", plat::rgb(40, 40, 40)},
      {"slidedownPassiveRollover", plat::rgb(41, 41, 41)}};
  return all;
}

class DrumMatrixFixture : public ::testing::Test {
 protected:
  static constexpr uint32_t kClock = 100000;
  static constexpr int32_t kIndex = 9;

  void SetUp() override {
    plat::clock::useFakeClock(kClock);
    facade.SetAppMaster(&master);
    for (const auto& [name, colour] : pictureColours()) {
      MCTransferBitmap b;
      b.name = name;
      b.SubTyp = "BMP";
      b.Path = name + ".bmp";
      bitmaps.add(name, b);
    }
    fresh();
  }
  void TearDown() override { plat::clock::useRealClock(); }

  // A new record and nothing recorded yet (for tables of cases).
  void fresh() {
    plat::clock::useFakeClock(kClock);
    record = MCTransferbutton{};
    master.matrixEvents.clear();
    dragList.clear();
    pictureWidth = 25;
    record.buttonname = "DM_MATRIX";
    record.scene = "DRUMMATRIX";
    record.Buttonsubtyp = "DRUMMATRIX";
    record.left = 100;
    record.top = 10;
    record.width = 400;
    record.height = 160;
  }

  // A 16 x 16 matrix of 25 x 10 pixel cells unless the specials say otherwise.
  MCDrumMatrix& build(Specials specials = {}, double appTempo = 0, bool withPictures = false) {
    bool hasX = false, hasY = false;
    for (const auto& [k, v] : specials) {
      hasX = hasX || k == "Elements_X";
      hasY = hasY || k == "Elements_Y";
    }
    if (!hasX) specials.insert(specials.begin(), {"Elements_X", "16"});
    if (!hasY) specials.insert(specials.begin(), {"Elements_Y", "16"});
    for (const auto& [k, v] : specials) record.AddSpecial(k, v);
    if (withPictures) {
      record.Active = "Active";
      record.Passive = "Passive";
      record.PassiveRollover = "PassiveRollover";
    }
    matrix = std::make_unique<MCDrumMatrix>();
    ElementCreateArgs args;
    args.TB = &record;
    args.bitmapcoll = &bitmaps;
    args.PersistanceMaster = &store;
    args.interfaceobject = &facade;
    args.elementindex = kIndex;
    args.BPMs = appTempo;
    args.myCollObject = &dragList;
    matrix->CreateElement(args);
    matrix->SetLeinwand(&canvas);
    for (const auto& [name, colour] : pictureColours()) give(name, plat::Surface(pictureWidth, 10, colour));
    return *matrix;
  }
  // Pixels for a picture, measured as a load measures them.
  void give(const std::string& name, plat::Surface pixels) {
    MCBitmap* b = matrix->picture(name);
    if (!b) return;
    b->BMPwidth = pixels.width();
    b->BMPheight = pixels.height();
    b->AdoptPixels(std::move(pixels));
  }
  // Scene point of the middle of cell (x, y) of the default grid.
  static std::pair<int32_t, int32_t> middleOf(int32_t x, int32_t y) {
    return {100 + 25 * (x - 1) + 12, 10 + 10 * (y - 1) + 5};
  }
  void click(int32_t x, int32_t y) {
    const auto [px, py] = middleOf(x, y);
    matrix->MausDownCheck(px, py, 1, 0);
  }
  void dragOver(int32_t x, int32_t y) {
    const auto [px, py] = middleOf(x, y);
    matrix->DoMatrixControl(px, py);
  }
  void shortcut(const std::string& message, int32_t x, int32_t y) {
    const auto [px, py] = middleOf(x, y);
    matrix->ShortcutEvent(message, 2, 0, px, py);
  }
  void set(int32_t x, int32_t y, int32_t v) { matrix->SetMatrixElement(x, y, v); }
  int32_t at(int32_t x, int32_t y) { return matrix->GetMatrixElement(x, y); }
  // The events since the last look.
  Events events() {
    Events e = std::move(master.matrixEvents);
    master.matrixEvents.clear();
    return e;
  }
  plat::Pixel shownAt(int32_t x, int32_t y) const { return canvas.surface.at(x, y); }
  static plat::Pixel colour(const std::string& picture) {
    for (const auto& [name, c] : pictureColours())
      if (name == picture) return c;
    return plat::rgb(1, 2, 3);
  }

  FakeAppMaster master;
  MCInterface facade;
  MCPersistanceMaster2 store;
  skin::BitmapCollection bitmaps;
  skin::ElementIndexList dragList;
  MCTransferbutton record;
  FakeCanvas canvas{600, 300};
  int32_t pictureWidth = 25;
  std::unique_ptr<MCDrumMatrix> matrix;
};

}  // namespace matrixtest
