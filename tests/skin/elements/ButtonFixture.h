#pragma once
// A button built from a record, with a facade, a settings store, a canvas
// and pictures whose pixels the test supplies.
#include <gtest/gtest.h>

#include <memory>

#include "FakeAppMaster.h"
#include "FakeCanvas.h"
#include "foundation/CF.h"
#include "foundation/MCPersistanceMaster2.h"
#include "platform/clock/Clock.h"
#include "skin/elements/MCButton.h"
#include "skin/elements/MCInterface.h"

// A group element that records the reports of its members.
class RecordingGroup : public ElementControl {
 public:
  std::vector<std::pair<int32_t, bool>> reports;
  void Memberpushed(int32_t mindex, bool loud) override { reports.emplace_back(mindex, loud); }
};

class ButtonFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::clock::useFakeClock(100000);
    facade.SetAppMaster(&master);
    for (const char* name : {"pas", "pasro", "act", "actro", "inv"}) {
      MCTransferBitmap b;
      b.name = name;
      b.SubTyp = "BMP";
      b.Path = std::string(name) + ".bmp";
      bitmaps.add(name, b);
    }
    record.buttonname = "MA_BUTTON";
    record.scene = "MAIN";
    record.FunctionName = "Press";
    record.FunctionValue = "1";
    record.left = 10;
    record.top = 20;
    record.width = 30;
    record.height = 10;
    record.Passive = "pas";
    record.Active = "act";
  }
  void TearDown() override { plat::clock::useRealClock(); }

  // Builds the button and gives every picture a plain colour of its own.
  MCButton& build(const std::string& subtype, int32_t index = 5) {
    record.Buttonsubtyp = subtype;
    button = std::make_unique<MCButton>();
    ElementCreateArgs args;
    args.TB = &record;
    args.bitmapcoll = &bitmaps;
    args.buttoncoll = &records;
    args.PersistanceMaster = &store;
    args.interfaceobject = &facade;
    args.appmasterobject = &master;
    args.elementindex = index;
    button->CreateElement(args);
    button->SetSpecialFadeColl(&fadeList);
    button->SetLeinwand(&canvas);
    for (int32_t s = 0; s <= 4; ++s) givePixels(button->picture(s), colourOf(s));
    givePixels(button->fadeBitmap(), plat::rgb(9, 9, 9));
    return *button;
  }
  static plat::Pixel colourOf(int32_t state) { return plat::rgb(uint8_t(50 * (state + 1)), 0, 0); }
  void givePixels(MCBitmap* b, plat::Pixel colour) {
    if (b) b->AdoptPixels(plat::Surface(30, 10, colour));
  }
  // The colour the canvas shows inside the button.
  plat::Pixel shown() const { return canvas.surface.at(15, 25); }
  std::vector<RecordedCommand> commands() const { return master.commands; }

  FakeAppMaster master;
  MCInterface facade;
  MCPersistanceMaster2 store;
  skin::BitmapCollection bitmaps;
  skin::ElementRecordCollection records;
  MCTransferbutton record;
  skin::ElementIndexList fadeList;
  FakeCanvas canvas;
  std::unique_ptr<MCButton> button;
};
