#include "platform/fader/Fader.h"

#include <gtest/gtest.h>

namespace fader = plat::fader;
using plat::Surface;

namespace {

constexpr plat::Pixel kRed = plat::rgb(255, 0, 0);
constexpr plat::Pixel kBlue = plat::rgb(0, 0, 255);
constexpr plat::Pixel kGrey = plat::rgb(9, 9, 9);

// One full call sequence as the button runs it on each blending tick.
int32_t blendOnce(const Surface* s1, int l1, int t1, const Surface* s0, int l0, int t0, Surface* d, int w, int h,
                  float weight) {
  fader::SetDimensions(w, h);
  fader::SetSource1(s1, s1 ? s1->pitch() * 4 : 0, l1, t1);
  fader::SetSource0(s0, s0 ? s0->pitch() * 4 : 0, l0, t0);
  fader::SetDestination(d, d ? d->pitch() * 4 : 0, 0, 0);
  fader::Begin();
  fader::SetParam("Mode", 16);
  const int32_t n = fader::Blend(weight);
  fader::End();
  return n;
}

}  // namespace

TEST(Fader, WeightZeroShowsSourceZeroAndOneShowsSourceOne) {
  Surface resting(4, 4, kBlue), rollover(4, 4, kRed), dest(4, 4, kGrey);
  struct Case {
    float weight;
    plat::Pixel expected;
  };
  for (const Case c : {Case{0.0f, kRed}, Case{1.0f, kBlue}, Case{0.5f, plat::rgb(127, 0, 128)}, Case{-3.0f, kRed},
                       Case{7.0f, kBlue}}) {
    EXPECT_EQ(blendOnce(&resting, 0, 0, &rollover, 0, 0, &dest, 4, 4, c.weight), 16) << c.weight;
    EXPECT_EQ(dest.at(3, 3), c.expected) << c.weight;
  }
}

TEST(Fader, EachPictureIsReadAtItsOwnFramePosition) {
  // Source 1 is a two-frame strip; its second frame starts at row 2.
  Surface strip(2, 4, kGrey), rollover(2, 2, kRed), dest(2, 2, kGrey);
  for (int x = 0; x < 2; ++x)
    for (int y = 2; y < 4; ++y) strip.set(x, y, kBlue);
  blendOnce(&strip, 0, 2, &rollover, 0, 0, &dest, 2, 2, 1.0f);
  EXPECT_EQ(dest.at(0, 0), kBlue);
  EXPECT_EQ(dest.at(1, 1), kBlue);
}

TEST(Fader, RectangleIsClippedToEveryPicture) {
  // A button larger than its pictures, and a frame position beyond the strip:
  // only the part inside all three pictures is blended.
  Surface s1(3, 3, kBlue), s0(5, 5, kRed), dest(5, 5, kGrey);
  EXPECT_EQ(blendOnce(&s1, 0, 0, &s0, 0, 0, &dest, 5, 5, 1.0f), 9);
  EXPECT_EQ(dest.at(2, 2), kBlue);
  EXPECT_EQ(dest.at(3, 3), kGrey);
  EXPECT_EQ(blendOnce(&s1, 0, 40, &s0, 0, 0, &dest, 5, 5, 1.0f), 0);
  EXPECT_EQ(blendOnce(&s1, -2, -2, &s0, 0, 0, &dest, 5, 5, 0.0f), 9);  // columns and rows 2..4
}

TEST(Fader, SequenceWithoutAPictureBlendsNothing) {
  Surface s1(2, 2, kBlue), s0(2, 2, kRed), dest(2, 2, kGrey);
  blendOnce(&s1, 0, 0, &s0, 0, 0, &dest, 2, 2, 1.0f);
  Surface other(2, 2, kGrey);
  // The next caller has no resting picture: the previous caller's must not be used.
  EXPECT_EQ(blendOnce(nullptr, 0, 0, &s0, 0, 0, &other, 2, 2, 1.0f), 0);
  EXPECT_EQ(other.at(0, 0), kGrey);
  // Blend outside Begin/End does nothing either.
  fader::SetDimensions(2, 2);
  fader::SetSource1(&s1, 8, 0, 0);
  fader::SetSource0(&s0, 8, 0, 0);
  fader::SetDestination(&other, 8, 0, 0);
  EXPECT_EQ(fader::Blend(1.0f), 0);
  fader::End();
}
