#pragma once
// A button built from a record in the element world, on a canvas of its own
// surface, with pictures whose pixels the test supplies.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/CF.h"
#include "platform/clock/Clock.h"
#include "skin/elements/MCButton.h"
#include "support/kit/elements/ElementWorld.h"

// A group element that records the reports of its members.
class RecordingGroup : public ElementControl {
 public:
  std::vector<std::pair<int32_t, bool>> reports;
  void Memberpushed(int32_t mindex, bool loud) override { reports.emplace_back(mindex, loud); }
};

class ButtonFixture : public ::testing::Test, protected testsupport::ElementWorld<FakeAppMaster, FakeCanvas> {
 protected:
  explicit ButtonFixture(testsupport::SceneShape shape = {.clockStart = 100000}) : ElementWorld(shape) {}
  void SetUp() override {
    testsupport::addPictures(bitmaps, {"pas", "pasro", "act", "actro", "inv"});
    record = testsupport::elementRecord({.name = "MA_BUTTON",
                                         .function = "Press",
                                         .scene = "MAIN",
                                         .place = plat::Rect::fromSize(10, 20, 30, 10),
                                         .passive = "pas",
                                         .active = "act"});
    record.FunctionValue = "1";
  }

  // Builds the button and gives every picture a plain colour of its own.
  MCButton& build(const std::string& subtype, int32_t index = 5) {
    record.Buttonsubtyp = subtype;
    make(button, record, index);
    button->SetSpecialFadeColl(&fadeList);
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

  MCTransferbutton record;
  skin::ElementIndexList fadeList;
  std::unique_ptr<MCButton> button;
};
