/*
 * Draws one frame of a beat-driven 3D stage into a pixel surface in software, with its own depth
 * buffer. render3D paints the sky first, because that overwrites every row and leaves no depth,
 * then hands a Rasteriser the quads, boxes and spheres it builds from the scene's levels, scales
 * and seeds. Each shape is split into triangles, which are culled, lit, projected and filled
 * against the depth buffer. Nothing is carried from one frame to the next: positions come from the
 * beat and the seeds, so equal scenes give equal pictures.
 */
#include "platform/audioengine/views/Scene3D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace plat::audioengine::detail {

namespace {

constexpr double kPi = std::numbers::pi;

struct Vec {
  double x = 0, y = 0, z = 0;
  Vec operator+(const Vec& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec operator-(const Vec& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec operator*(double k) const { return {x * k, y * k, z * k}; }
};

double dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A zero vector comes back unchanged instead of dividing by zero; triangle() relies on this for
// triangles without area.
Vec normalised(const Vec& v) {
  const double l = std::sqrt(dot(v, v));
  return l > 0 ? v * (1.0 / l) : v;
}

struct Colour {
  double r = 0, g = 0, b = 0;  // 0..1
};

Colour colourOf(Pixel p) { return {((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0}; }
// Rounds to nearest and holds the ends, so lighting may go past 1: 0.5 gives 128, and 1.47 gives
// 255. The bounds are long because lround returns long and clamp needs one type.
uint8_t channel(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v * 255.0), 0L, 255L)); }
Pixel pixelOf(const Colour& c) { return rgb(channel(c.r), channel(c.g), channel(c.b)); }

// Camera, light and the two buffers one picture is drawn into.
class Rasteriser {
 public:
  // The depth buffer is sized here and starts at the largest float, meaning nothing drawn yet, so
  // a Rasteriser serves one picture on a surface that keeps its size.
  Rasteriser(Surface& surface, const Scene3D& scene)
      : surface_(surface),
        depth_(std::size_t(surface.width()) * std::size_t(surface.height()), std::numeric_limits<float>::max()) {
    // One turn around the stage every sixteen bars.
    const double angle = scene.beat * 2.0 * kPi / 64.0;
    eye_ = {std::sin(angle) * 8.5, 3.6, std::cos(angle) * 8.5};
    const Vec target{0.0, 1.0, 0.0};
    forward_ = normalised(target - eye_);
    // The eye stays 8.5 units off the vertical axis, so forward_ is never parallel to the world's
    // up and this cross product cannot vanish.
    right_ = normalised(cross(forward_, {0.0, 1.0, 0.0}));
    up_ = cross(right_, forward_);
    // Pixels per world unit at distance 1. The tighter side decides: 640 by 360 gives min(576,
    // 504) = 504.
    focal_ = std::min(surface.width() * 0.9, surface.height() * 1.4);
    for (int i = 0; i < 3; ++i) {
      ambient_[i] = std::clamp(scene.ambient[i], 0, 255) / 255.0;
      diffuse_[i] = std::clamp(scene.diffuse[i], 0, 255) / 255.0;
    }
  }

  // One flat-shaded triangle, its corners in world space counter-clockwise seen from outside.
  void triangle(const Vec& a, const Vec& b, const Vec& c, const Colour& base, double glow = 0.0) {
    const Vec normal = normalised(cross(b - a, c - a));
    const Vec centre = (a + b + c) * (1.0 / 3.0);
    // A triangle without area has a zero normal, so its dot product is 0 and it is dropped here
    // too.
    if (dot(normal, eye_ - centre) <= 0) return;  // faces away
    const double lambert = std::max(0.0, dot(normal, kLight));
    Colour lit;
    double* out[] = {&lit.r, &lit.g, &lit.b};
    const double in[] = {base.r, base.g, base.b};
    // Even with both lights at 0, 12% of the base colour remains. Glow is added equally to the
    // three channels after the lighting, so it pulls the colour towards white.
    for (int i = 0; i < 3; ++i) *out[i] = in[i] * (0.12 + 0.5 * ambient_[i] + 0.85 * diffuse_[i] * lambert) + glow;
    fill(project(a), project(b), project(c), pixelOf(lit));
  }

  void quad(const Vec& a, const Vec& b, const Vec& c, const Vec& d, const Colour& base, double glow = 0.0) {
    triangle(a, b, c, base, glow);
    triangle(a, c, d, base, glow);
  }

  // An upright box: its floor centre, half width and depth, height.
  void box(const Vec& at, double halfX, double halfZ, double height, const Colour& base, double glow = 0.0) {
    const double x0 = at.x - halfX, x1 = at.x + halfX, z0 = at.z - halfZ, z1 = at.z + halfZ;
    const double y0 = at.y, y1 = at.y + height;
    // Corners 0 to 3 go round the floor and 4 to 7 lie directly above them. Each quad below lists
    // its corners counter-clockwise from outside; reversing one would make that face vanish from
    // outside.
    const Vec p[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1},
                      {x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}};
    quad(p[3], p[2], p[6], p[7], base, glow);  // front (+z)
    quad(p[1], p[0], p[4], p[5], base, glow);  // back
    quad(p[2], p[1], p[5], p[6], base, glow);  // right
    quad(p[0], p[3], p[7], p[4], base, glow);  // left
    quad(p[7], p[6], p[5], p[4], base, glow);  // top
    quad(p[0], p[1], p[2], p[3], base, glow);  // bottom
  }

  void sphere(const Vec& centre, double radius, const Colour& base, double glow = 0.0) {
    // Rings run from the top pole to the bottom one. At a pole two corners of each patch coincide,
    // so one of its two triangles has no area and draws nothing.
    constexpr int kRings = 8, kSegments = 14;
    auto point = [&](int ring, int segment) {
      const double v = kPi * ring / kRings, u = 2.0 * kPi * segment / kSegments;
      return centre + Vec{std::sin(v) * std::cos(u), std::cos(v), std::sin(v) * std::sin(u)} * radius;
    };
    for (int r = 0; r < kRings; ++r)
      for (int s = 0; s < kSegments; ++s) {
        const Vec a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
        triangle(a, b, c, base, glow);
        triangle(a, c, d, base, glow);
      }
  }

 private:
  struct Projected {
    double x = 0, y = 0, depth = 0;
    bool visible = false;
  };

  // Depth is the distance along the view direction, not the straight line to the eye. Points
  // nearer than kNear come back not visible, which also keeps the division away from zero. The up
  // term is subtracted because rows count downwards.
  Projected project(const Vec& p) const {
    const Vec d = p - eye_;
    const double z = dot(d, forward_);
    if (z < kNear) return {};
    return {surface_.width() / 2.0 + dot(d, right_) / z * focal_, surface_.height() / 2.0 - dot(d, up_) / z * focal_, z,
            true};
  }

  // Fills the pixels whose centres lie inside, nearer than what is there.
  void fill(const Projected& a, const Projected& b, const Projected& c, Pixel colour) {
    if (!a.visible || !b.visible || !c.visible) return;  // crosses the camera: left out
    // Twice the signed area on the screen. Dividing by it makes the weights below positive inside
    // whichever way the corners turn.
    const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::fabs(area) < 1e-9) return;
    const int w = surface_.width(), h = surface_.height();
    const int left = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int right = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int top = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int bottom = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = top; y <= bottom; ++y) {
      Pixel* row = surface_.row(y);
      float* depthRow = depth_.data() + std::size_t(y) * std::size_t(w);
      for (int x = left; x <= right; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        const double wa = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
        const double wb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
        const double wc = 1.0 - wa - wb;
        // A centre exactly on an edge counts as inside, so triangles sharing that edge leave no
        // gap between them.
        if (wa < 0 || wb < 0 || wc < 0) continue;
        // Depth is linear in 1/z across the screen.
        const double inverse = wa / a.depth + wb / b.depth + wc / c.depth;
        // Halfway across the screen between depths 2 and 6, the inverse is 0.25 + 0.0833 = 0.3333,
        // so the depth is 3 and not the plain average 4.
        const auto z = static_cast<float>(1.0 / inverse);
        // At equal depth the pixel drawn first stays.
        if (z >= depthRow[x]) continue;
        depthRow[x] = z;
        row[x] = colour;
      }
    }
  }

  static constexpr double kNear = 0.2;
  // Points from the scene towards the light, at unit length so that its dot product with a normal
  // is the cosine. It is fixed in the world and does not turn with the camera.
  inline static const Vec kLight = normalised({-0.45, 1.0, 0.35});

  Surface& surface_;
  std::vector<float> depth_;
  Vec eye_, forward_, right_, up_;
  double focal_ = 1.0;
  std::array<double, 3> ambient_{}, diffuse_{};
};

// A bright colour of its own for each 3D mix.
Colour hueOf(uint32_t seed) {
  // Only seed % 360 counts, as degrees round the colour wheel. Seed 90 gives h = 1.5, x = 0.5 and
  // sector 1, so {0.5, 1, 0}, which the last line lifts to {0.6, 0.95, 0.25}.
  const double h = (seed % 360) / 60.0;
  const double x = 1.0 - std::fabs(std::fmod(h, 2.0) - 1.0);
  const int sector = static_cast<int>(h);
  const Colour sectors[] = {{1, x, 0}, {x, 1, 0}, {0, 1, x}, {0, x, 1}, {x, 0, 1}, {1, 0, x}};
  const Colour& c = sectors[std::clamp(sector, 0, 5)];
  return {0.25 + 0.7 * c.r, 0.25 + 0.7 * c.g, 0.25 + 0.7 * c.b};
}

// The next number of a small fixed sequence, for star places.
uint32_t nextOf(uint32_t& state) {
  // Relies on unsigned wrap-around. The low 8 bits are dropped because they repeat with short
  // periods; the lowest one simply alternates.
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

void sky(Surface& surface, const Scene3D& scene) {
  const int w = surface.width(), h = surface.height();
  Colour top{0.05 + 0.35 * scene.ambient[0] / 255.0, 0.06 + 0.35 * scene.ambient[1] / 255.0,
             0.16 + 0.35 * scene.ambient[2] / 255.0};
  Colour horizon{0.25, 0.28, 0.40};
  if (scene.background) {
    const Colour tint = hueOf(*scene.background);
    top = {top.r * 0.3 + tint.r * 0.25, top.g * 0.3 + tint.g * 0.25, top.b * 0.3 + tint.b * 0.25};
    horizon = {tint.r * 0.6, tint.g * 0.6, tint.b * 0.6};
  }
  for (int y = 0; y < h; ++y) {
    // The max keeps a surface one row high from dividing by zero.
    const double t = double(y) / std::max(1, h - 1);
    const Pixel p =
        pixelOf({top.r + (horizon.r - top.r) * t, top.g + (horizon.g - top.g) * t, top.b + (horizon.b - top.b) * t});
    std::fill(surface.row(y), surface.row(y) + w, p);
  }
  if (!scene.background) return;
  // Stars that turn with the camera, twinkling on the beat.
  uint32_t state = *scene.background;
  const double turn = scene.beat / 64.0;
  const double f = scene.beat - std::floor(scene.beat);
  for (int i = 0; i < 90; ++i) {
    // Restarting from the same seed and drawing two numbers per star keeps each star's place from
    // frame to frame. Subtracting floor(at) below wraps a star that leaves one side back in at the
    // other.
    const double at = (nextOf(state) % 10000) / 10000.0 - turn;
    const int x = static_cast<int>((at - std::floor(at)) * w);
    const int y = static_cast<int>((nextOf(state) % 10000) / 10000.0 * h * 0.6);
    // A third of the stars light up for the first half of each beat, and the next beat picks
    // another third: at beat 4 those with i = 2, 5, 8 and so on.
    const bool bright = (i + static_cast<int>(std::floor(scene.beat))) % 3 == 0 && f < 0.5;
    const int size = bright ? 2 : 1;
    for (int dy = 0; dy < size; ++dy)
      for (int dx = 0; dx < size; ++dx) surface.set(x + dx, y + dy, bright ? rgb(255, 255, 230) : rgb(200, 200, 210));
  }
}

// Beat pulse: 1 on each beat, falling off to 0 before the next.
double beatPulse(double beat) {
  // Squaring makes the fall steep at first: beat 2.5 gives 0.25.
  const double f = beat - std::floor(beat);
  return (1.0 - f) * (1.0 - f);
}

}  // namespace

void render3D(Surface& surface, const Scene3D& scene) {
  if (surface.empty()) return;
  sky(surface, scene);
  Rasteriser r(surface, scene);
  const double pulse = beatPulse(scene.beat);

  // The floor: tiles in two shades that flash a little on every beat.
  constexpr int kTiles = 7;
  constexpr double kTile = 1.6;
  // The floor reaches 11.2 units each way, beyond the camera's circle, so tiles beside and behind
  // the camera are left out by fill().
  for (int i = -kTiles; i < kTiles; ++i)
    for (int j = -kTiles; j < kTiles; ++j) {
      const double shade = ((i + j) & 1) != 0 ? 0.30 : 0.42;
      const Colour c{shade * 0.8, shade * 0.85, shade + 0.1 * pulse};
      const double x0 = i * kTile, z0 = j * kTile;
      r.quad({x0, 0, z0 + kTile}, {x0 + kTile, 0, z0 + kTile}, {x0 + kTile, 0, z0}, {x0, 0, z0}, c);
    }

  // The song's tracks: boxes on an arc behind the stage, first track on the left.
  double loudest = 0.0;
  const std::size_t count = std::min(scene.tracks.size(), kMaxTrackBoxes);
  for (std::size_t i = 0; i < count; ++i) {
    const TrackPulse& t = scene.tracks[i];
    const double level = std::clamp(t.level, 0.0, 1.0);
    loudest = std::max(loudest, level);
    // Each box stands in the middle of its share of the arc from 1.2 to 1.8 pi, where z is
    // negative. Three tracks stand at 1.3, 1.5 and 1.7 pi; a single one at 1.5 pi, straight behind
    // the centre.
    const double a = kPi * (1.2 + 0.6 * (double(i) + 0.5) / double(count));
    r.box({std::cos(a) * 5.0, 0.0, std::sin(a) * 5.0}, 0.45, 0.45, 0.6 + 2.8 * level, colourOf(t.colour), 0.25 * level);
  }

  // Track 51: the sphere in the middle, swelling with the loudest track.
  const double s51 = std::max(0.0, scene.scales[0]);
  // Needs the track loop to have run, for loudest. The centre rises with the radius, so the bottom
  // stays at height 0.35 while the sphere swells.
  const double radius = 0.75 * s51 * (1.0 + 0.25 * loudest);
  r.sphere({0.0, 0.35 + radius, 0.0}, radius, {0.95, 0.55, 0.20}, 0.15 * pulse);

  // Track 52: six cubes circling the sphere, bobbing with the beat.
  const double s52 = std::max(0.0, scene.scales[1]);
  for (int k = 0; k < 6; ++k) {
    // One circle takes 16 beats, with the cubes 60 degrees apart.
    const double a = scene.beat * kPi / 8.0 + k * kPi / 3.0;
    const double half = 0.28 * s52;
    // Lifts the cube's underside between 0.55 and 1.25 over four beats; adding k shifts the phase
    // so the cubes do not bob together.
    const double lift = 0.9 + 0.35 * std::sin(scene.beat * kPi / 2.0 + k);
    r.box({std::cos(a) * 2.4, lift, std::sin(a) * 2.4}, half, half, 2 * half, {0.30, 0.75, 0.95}, 0.2 * pulse);
  }

  // 3D-mix objects: a ring of small spheres each, one ring above the other,
  // turning against the cubes and swelling on the beat.
  const std::size_t rings = std::min(scene.objects.size(), kMaxMixObjects);
  for (std::size_t k = 0; k < rings; ++k) {
    const Colour c = hueOf(scene.objects[k]);
    const double ringRadius = 3.3 + 0.5 * double(k), height = 2.3 + 0.45 * double(k);
    for (int i = 0; i < 8; ++i) {
      // The minus sign turns the ring the other way, once in 12 beats. The seed adds a fixed
      // starting angle of 0 to 89 degrees.
      const double a = -scene.beat * kPi / 6.0 + i * kPi / 4.0 + double(scene.objects[k] % 90) * kPi / 180.0;
      r.sphere({std::cos(a) * ringRadius, height, std::sin(a) * ringRadius}, 0.2 + 0.08 * pulse, c, 0.2 * pulse);
    }
  }

  // Track 53: four columns at the corners of the stage.
  const double s53 = std::max(0.0, scene.scales[2]);
  // At scale 1 the height goes from 2.2 on the beat down towards 1.76 before the next.
  for (const auto& [x, z] : {std::pair{-4.0, -4.0}, {4.0, -4.0}, {4.0, 4.0}, {-4.0, 4.0}})
    r.box({x, 0.0, z}, 0.3, 0.3, 2.2 * s53 * (0.8 + 0.2 * pulse), {0.65, 0.45, 0.90});
}

}  // namespace plat::audioengine::detail
