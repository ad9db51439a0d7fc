#pragma once
// One second-order filter section for interleaved stereo (the usual audio
// cookbook designs), shared by the master and the editor effects.
#include <algorithm>
#include <cmath>
#include <numbers>

namespace plat::audioengine {

struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double z1[2]{}, z2[2]{};

  float run(float x, int ch) {
    const double y = b0 * x + z1[ch];
    z1[ch] = b1 * x - a1 * y + z2[ch];
    z2[ch] = b2 * x - a2 * y;
    return static_cast<float>(y);
  }
  // New coefficients keep the filter's memory, so a swept filter does not click.
  void peaking(double hz, double db, double q, double rate) {
    const double a = std::pow(10.0, db / 40.0);
    const double w = 2.0 * std::numbers::pi * std::min(hz, rate * 0.45) / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha / a;
    b0 = (1.0 + alpha * a) / a0;
    b1 = -2.0 * std::cos(w) / a0;
    b2 = (1.0 - alpha * a) / a0;
    a1 = b1;
    a2 = (1.0 - alpha / a) / a0;
  }
  void lowPass(double hz, double q, double rate) {
    const double w = 2.0 * std::numbers::pi * std::min(hz, rate * 0.45) / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    const double c = std::cos(w);
    b0 = (1.0 - c) / 2.0 / a0;
    b1 = (1.0 - c) / a0;
    b2 = b0;
    a1 = -2.0 * c / a0;
    a2 = (1.0 - alpha) / a0;
  }
};

}  // namespace plat::audioengine
