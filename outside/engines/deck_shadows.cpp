#include "outside/engines/deck_shadows.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>

#if defined(__x86_64__)
#include <immintrin.h>
#define TESMIRA_DECKS_X86 1
#endif

namespace Engines {
namespace {

std::atomic<bool> g_manyWays{true};

#if TESMIRA_DECKS_X86
bool ManyWays()
{
  static const bool has = __builtin_cpu_supports("avx2");
  return has && g_manyWays.load(std::memory_order_relaxed);
}
#endif

constexpr std::uint32_t kLeafTriangles = 4;
// Below this depth the decks are no longer parted whole: median splits keep the rest within log2 of the count,
// and the tree within the traversal's stack.
constexpr int kDeckLevels = 64;
constexpr int kStackDepth = 128;
// A way that grazes a triangle's edge is held back: of two neighbouring triangles one of them catches it.
constexpr double kEdgeTolerance = 1e-9;
// A triangle the way runs along (a determinant below this) does not hold it back.
constexpr double kFlat = 1e-15;
// Where a way stops being looked at: short of the light itself.
constexpr double kShortOfLight = 1.0 - 1e-9;
// How much wider than a group's ways a box of them is taken: far beyond the roundings of the points on them.
constexpr double kPacketMargin = 1e-3;

Vec3 Min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 Max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Axis(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// The part [t0, t1] of origin + t way that lies in the box (slabs); false when none does. `inverse` holds
// 1 / way per axis (infinite along an axis the way does not move on).
bool Clip(const Vec3& lo, const Vec3& hi, Vec3 origin, Vec3 way, Vec3 inverse, double& t0, double& t1)
{
  for (int axis = 0; axis < 3; ++axis) {
    const double o = Axis(origin, axis), l = Axis(lo, axis), h = Axis(hi, axis);
    if (Axis(way, axis) == 0.0) {
      if (o < l || o > h)
        return false;
      continue;
    }
    const double inv = Axis(inverse, axis);
    double a = (l - o) * inv, b = (h - o) * inv;
    if (a > b)
      std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1)
      return false;
  }
  return true;
}

}  // namespace

void SetManyWayShadows(bool allowed) { g_manyWays.store(allowed, std::memory_order_relaxed); }

DeckShadows::DeckShadows(const std::vector<Sheet>& sheets, std::vector<DeckPlate> plates) : plates_(std::move(plates))
{
  for (const Sheet& sheet : sheets) {
    if (sheet.empty())
      continue;
    Box box{sheet[0][0], sheet[0][0]};
    for (const auto& t : sheet)
      for (const Vec3& v : t) {
        box.lo = Min(box.lo, v);
        box.hi = Max(box.hi, v);
      }
    deckMiddles_.push_back(0.5 * (box.lo + box.hi));
    for (const auto& t : sheet) {
      triangles_.push_back(t);
      deckOf_.push_back(static_cast<std::uint32_t>(deckMiddles_.size() - 1));
      centres_.push_back((1.0 / 3.0) * (t[0] + t[1] + t[2]));
    }
  }
  if (!triangles_.empty()) {
    nodes_.reserve(2 * triangles_.size() / kLeafTriangles + 2 * deckMiddles_.size() + 1);
    Build(0, static_cast<std::uint32_t>(triangles_.size()), 0);
    edges_.reserve(triangles_.size());
    for (const auto& t : triangles_)
      edges_.push_back({t[0], t[1] - t[0], t[2] - t[0]});
  }
  deckOf_ = {};
  centres_ = {};
  deckMiddles_ = {};
}

std::uint32_t DeckShadows::Build(std::uint32_t first, std::uint32_t count, int depth)
{
  const std::uint32_t index = static_cast<std::uint32_t>(nodes_.size());
  nodes_.push_back({});
  const std::uint32_t end = first + count;
  const bool oneDeck = depth >= kDeckLevels || std::all_of(deckOf_.begin() + first, deckOf_.begin() + end,
                                                            [&](std::uint32_t d) { return d == deckOf_[first]; });
  // What a triangle is sorted by: its own centre within one deck, its deck's middle above that.
  auto key = [&](std::uint32_t i) { return oneDeck ? centres_[i] : deckMiddles_[deckOf_[i]]; };
  Box box{triangles_[first][0], triangles_[first][0]}, spread{key(first), key(first)};
  for (std::uint32_t i = first; i < end; ++i) {
    for (const Vec3& v : triangles_[i]) {
      box.lo = Min(box.lo, v);
      box.hi = Max(box.hi, v);
    }
    spread.lo = Min(spread.lo, key(i));
    spread.hi = Max(spread.hi, key(i));
  }
  nodes_[index].box = box;
  if (oneDeck && count <= kLeafTriangles) {
    nodes_[index].first = first;
    nodes_[index].count = count;
    return index;
  }
  const Vec3 size = spread.hi - spread.lo;
  const int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
  std::vector<std::uint32_t> order(count);
  std::iota(order.begin(), order.end(), first);
  std::uint32_t half = count / 2;
  if (oneDeck) {
    std::nth_element(order.begin(), order.begin() + half, order.end(), [&](std::uint32_t a, std::uint32_t b) {
      return Axis(centres_[a], axis) < Axis(centres_[b], axis);
    });
  } else {
    // Whole decks to either side: the deck boundary nearest the middle of the sorted range.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      const double ka = Axis(key(a), axis), kb = Axis(key(b), axis);
      return ka != kb ? ka < kb : deckOf_[a] < deckOf_[b];
    });
    std::uint32_t best = 0;
    for (std::uint32_t k = 1; k < count; ++k)
      if (deckOf_[order[k]] != deckOf_[order[k - 1]] &&
          (best == 0 || std::abs(static_cast<long>(k) - static_cast<long>(half)) <
                            std::abs(static_cast<long>(best) - static_cast<long>(half))))
        best = k;
    half = best;
  }
  std::vector<std::array<Vec3, 3>> triangles(count);
  std::vector<Vec3> centres(count);
  std::vector<std::uint32_t> decks(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    triangles[k] = triangles_[order[k]];
    centres[k] = centres_[order[k]];
    decks[k] = deckOf_[order[k]];
  }
  std::copy(triangles.begin(), triangles.end(), triangles_.begin() + first);
  std::copy(centres.begin(), centres.end(), centres_.begin() + first);
  std::copy(decks.begin(), decks.end(), deckOf_.begin() + first);
  Build(first, half, depth + 1);
  const std::uint32_t right = Build(first + half, count - half, depth + 1);
  nodes_[index].first = right;
  return index;
}

// Moeller and Trumbore's test, either face.
bool DeckShadows::HitsTriangle(const Edges& t, Vec3 origin, Vec3 way, double t0, double t1)
{
  const Vec3 p = Cross(way, t.e2);
  const double det = Dot(t.e1, p);
  if (std::fabs(det) < kFlat)
    return false;
  const double inv = 1.0 / det;
  const Vec3 s = origin - t.corner;
  const double u = Dot(s, p) * inv;
  if (u < -kEdgeTolerance || u > 1.0 + kEdgeTolerance)
    return false;
  const Vec3 q = Cross(s, t.e1);
  const double v = Dot(way, q) * inv;
  if (v < -kEdgeTolerance || u + v > 1.0 + kEdgeTolerance)
    return false;
  const double at = Dot(t.e2, q) * inv;
  return at >= t0 && at <= t1;
}

bool DeckShadows::PlatesBlock(Vec3 point, Vec3 way, double from, double to) const
{
  for (const DeckPlate& plate : plates_) {
    const double t = (plate.z - point.z) / way.z;
    if (t >= from && t <= to && plate.plan.Contains({point.x + t * way.x, point.y + t * way.y}))
      return true;
  }
  return false;
}

bool DeckShadows::TreeBlocks(Vec3 point, Vec3 way, double from, double to) const
{
  const Vec3 inverse{way.x != 0.0 ? 1.0 / way.x : 0.0, way.y != 0.0 ? 1.0 / way.y : 0.0, 1.0 / way.z};
  std::uint32_t stack[kStackDepth];
  int depth = 0;
  stack[depth++] = 0;
  while (depth > 0) {
    const Node& node = nodes_[stack[--depth]];
    double t0 = from, t1 = to;
    if (!Clip(node.box.lo, node.box.hi, point, way, inverse, t0, t1))
      continue;
    if (node.count > 0) {
      for (std::uint32_t i = node.first; i < node.first + node.count; ++i)
        if (HitsTriangle(edges_[i], point, way, from, to))
          return true;
      continue;
    }
    const std::uint32_t self = static_cast<std::uint32_t>(&node - nodes_.data());
    stack[depth++] = node.first;
    stack[depth++] = self + 1;
  }
  return false;
}

bool DeckShadows::Blocks(Vec3 point, Vec3 light) const
{
  const Vec3 way = light - point;
  const double rise = std::fabs(way.z);
  if (rise <= kDeckClearance)
    return false;
  // Only the part of the way at least the clearance away from the point's height, and short of the light itself.
  const double from = kDeckClearance / rise;
  return PlatesBlock(point, way, from, kShortOfLight) || (!nodes_.empty() && TreeBlocks(point, way, from, kShortOfLight));
}

std::uint32_t DeckShadows::BlocksMany(const PointGroup& points, std::uint32_t lanes, Vec3 light) const
{
  const double *x = points.x, *y = points.y, *z = points.z;
  std::uint32_t blocked = 0;
  // A plate that the box of the group's ways misses (heights and plan, a millimetre wider) is not looked at for
  // each of them.
  const Vec3 lo = Min(points.lo, light), hi = Max(points.hi, light);
  for (const DeckPlate& plate : plates_) {
    if (plate.z < lo.z - kPacketMargin || plate.z > hi.z + kPacketMargin ||
        !plate.plan.BoundsMeet({lo.x - kPacketMargin, lo.y - kPacketMargin}, {hi.x + kPacketMargin, hi.y + kPacketMargin}))
      continue;
    for (int k = 0; k < points.count; ++k) {
      if (!((lanes & ~blocked) >> k & 1))
        continue;
      const Vec3 point{x[k], y[k], z[k]}, way = light - point;
      const double rise = std::fabs(way.z);
      if (rise > kDeckClearance && PlatesBlock(point, way, kDeckClearance / rise, kShortOfLight))
        blocked |= 1u << k;
    }
  }
  lanes &= ~blocked;
  if (lanes == 0 || nodes_.empty())
    return blocked;
#if TESMIRA_DECKS_X86
  if (points.count == kWayLanes && ManyWays())
    return blocked | TreeBlocksMany(points, lanes, light);
#endif
  for (int k = 0; k < points.count; ++k) {
    if (!(lanes >> k & 1))
      continue;
    const Vec3 point{x[k], y[k], z[k]}, way = light - point;
    const double rise = std::fabs(way.z);
    if (rise > kDeckClearance && TreeBlocks(point, way, kDeckClearance / rise, kShortOfLight))
      blocked |= 1u << k;
  }
  return blocked;
}

#if TESMIRA_DECKS_X86

// Four ways in the lanes of each of four vectors. No fused multiply-add: each lane rounds as the one-way test does.
#define DECK_VECTOR __attribute__((target("avx2")))

namespace {

constexpr int kGroups = kWayLanes / 4;

struct Ways {
  __m256d ox[kGroups], oy[kGroups], oz[kGroups];  // the points
  __m256d wx[kGroups], wy[kGroups], wz[kGroups];  // to the light
  __m256d ix[kGroups], iy[kGroups], iz[kGroups];  // 1 / way, 0 along an axis the way does not move on
  __m256d stillX[kGroups], stillY[kGroups];       // the way does not move along x, y
  __m256d from[kGroups];
};

// One axis of Clip for a group: std::max(t0, a) is (a > t0 ? a : t0), which is max_pd(a, t0), and so on.
DECK_VECTOR inline void ClipAxis(double l, double h, __m256d o, __m256d inv, __m256d still, __m256d& t0, __m256d& t1,
                                 __m256d& outside)
{
  const __m256d a = _mm256_mul_pd(_mm256_sub_pd(_mm256_set1_pd(l), o), inv);
  const __m256d b = _mm256_mul_pd(_mm256_sub_pd(_mm256_set1_pd(h), o), inv);
  const __m256d lower = _mm256_min_pd(b, a), upper = _mm256_max_pd(a, b);
  t0 = _mm256_blendv_pd(_mm256_max_pd(lower, t0), t0, still);
  t1 = _mm256_blendv_pd(_mm256_min_pd(upper, t1), t1, still);
  const __m256d off = _mm256_or_pd(_mm256_cmp_pd(o, _mm256_set1_pd(l), _CMP_LT_OQ),
                                   _mm256_cmp_pd(o, _mm256_set1_pd(h), _CMP_GT_OQ));
  outside = _mm256_or_pd(outside, _mm256_and_pd(still, off));
}

// The ways of the group's lanes: answers the lanes of `lanes` whose light is beyond the clearance.
DECK_VECTOR std::uint32_t SetUp(Ways& w, const PointGroup& points, std::uint32_t lanes, Vec3 light)
{
  const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1.0), clearance = _mm256_set1_pd(kDeckClearance);
  std::uint32_t live = 0;
  for (int g = 0; g < kGroups; ++g) {
    w.ox[g] = _mm256_loadu_pd(points.x + 4 * g);
    w.oy[g] = _mm256_loadu_pd(points.y + 4 * g);
    w.oz[g] = _mm256_loadu_pd(points.z + 4 * g);
    w.wx[g] = _mm256_sub_pd(_mm256_set1_pd(light.x), w.ox[g]);
    w.wy[g] = _mm256_sub_pd(_mm256_set1_pd(light.y), w.oy[g]);
    w.wz[g] = _mm256_sub_pd(_mm256_set1_pd(light.z), w.oz[g]);
    const __m256d rise = _mm256_andnot_pd(_mm256_set1_pd(-0.0), w.wz[g]);
    const __m256d far = _mm256_cmp_pd(rise, clearance, _CMP_NLE_UQ);  // not rise <= clearance
    w.from[g] = _mm256_div_pd(clearance, rise);
    w.ix[g] = _mm256_and_pd(_mm256_cmp_pd(w.wx[g], zero, _CMP_NEQ_UQ), _mm256_div_pd(one, w.wx[g]));
    w.iy[g] = _mm256_and_pd(_mm256_cmp_pd(w.wy[g], zero, _CMP_NEQ_UQ), _mm256_div_pd(one, w.wy[g]));
    w.iz[g] = _mm256_div_pd(one, w.wz[g]);
    w.stillX[g] = _mm256_cmp_pd(w.wx[g], zero, _CMP_EQ_OQ);
    w.stillY[g] = _mm256_cmp_pd(w.wy[g], zero, _CMP_EQ_OQ);
    live |= static_cast<std::uint32_t>(_mm256_movemask_pd(far)) << (4 * g);
  }
  return live & lanes;
}

// TreeBlocks for the lanes of `lanes`. A box a way misses holds no box that way meets (a child's sides are within
// its parent's, and each quotient rounds the same way), so a lane meeting a leaf's box met every box above it.
template <class Node, class Triangle>
DECK_VECTOR std::uint32_t TraverseMany(const std::vector<Node>& nodes, const std::vector<Triangle>& triangles,
                                       const PointGroup& points, std::uint32_t lanes, Vec3 light)
{
  // The box of the ways beyond the clearance (a millimetre wider), from the group's box: a node it misses is
  // missed by each of them, and is passed by without looking at the lanes.
  Vec3 lo = points.lo, hi = points.hi;
  lo.z += light.z > points.hi.z ? kDeckClearance : -kDeckClearance;
  hi.z += light.z < points.lo.z ? -kDeckClearance : kDeckClearance;
  lo = Min(lo, light) - Vec3{kPacketMargin, kPacketMargin, kPacketMargin};
  hi = Max(hi, light) + Vec3{kPacketMargin, kPacketMargin, kPacketMargin};
  // Where the light is above (or below) every point, the ways are within a node's heights only over a part of
  // their length, and in plan within the box of where the group's corners are at either end of that part.
  // With q the height from the light's side (z, or -z below), a way from height q0 is at q over
  // t = (q - q0) / (light - q0): for q below the light's, that falls as q0 rises.
  const double side = light.z > points.hi.z ? 1.0 : light.z < points.lo.z ? -1.0 : 0.0;
  const double qLight = side * light.z, qLow = side > 0 ? points.lo.z : -points.hi.z,
               qHigh = side > 0 ? points.hi.z : -points.lo.z;
  auto missed = [&](const Node& node) {
    if (node.box.lo.x > hi.x || node.box.hi.x < lo.x || node.box.lo.y > hi.y || node.box.hi.y < lo.y ||
        node.box.lo.z > hi.z || node.box.hi.z < lo.z)
      return true;
    if (side == 0.0)
      return false;
    const double near = side > 0 ? node.box.lo.z : -node.box.hi.z, far = side > 0 ? node.box.hi.z : -node.box.lo.z;
    const double first = std::max(0.0, (near - qHigh) / (qLight - qHigh)) - kPacketMargin;
    const double last = far >= qLight ? 1.0 : std::min(1.0, (far - qLow) / (qLight - qLow)) + kPacketMargin;
    if (last < 0.0)
      return true;
    // The plan at either end of that part, over the group's box.
    double minX = points.lo.x + first * (light.x - points.lo.x), maxX = minX;
    double minY = points.lo.y + first * (light.y - points.lo.y), maxY = minY;
    for (const double t : {first, last})
      for (const double x : {points.lo.x, points.hi.x}) {
        const double at = x + t * (light.x - x);
        minX = std::min(minX, at);
        maxX = std::max(maxX, at);
      }
    for (const double t : {first, last})
      for (const double y : {points.lo.y, points.hi.y}) {
        const double at = y + t * (light.y - y);
        minY = std::min(minY, at);
        maxY = std::max(maxY, at);
      }
    return node.box.lo.x > maxX + kPacketMargin || node.box.hi.x < minX - kPacketMargin ||
           node.box.lo.y > maxY + kPacketMargin || node.box.hi.y < minY - kPacketMargin;
  };
  // The lanes are set up when the first box needs them (the compiler cannot see that none is read before).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
  Ways w;
  bool ready = false;
  std::uint32_t live = 0;
  const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1.0);
  const __m256d to = _mm256_set1_pd(kShortOfLight), flat = _mm256_set1_pd(kFlat);
  const __m256d below = _mm256_set1_pd(-kEdgeTolerance), above = _mm256_set1_pd(1.0 + kEdgeTolerance);
  std::uint32_t blocked = 0;
  std::uint32_t stack[kStackDepth];
  int depth = 0;
  stack[depth++] = 0;
  while (depth > 0) {
    const std::uint32_t index = stack[--depth];
    const Node& node = nodes[index];
    if (missed(node))
      continue;
    // Above the leaves, the group's box alone decides: the lanes are looked at in the leaves only.
    if (node.count == 0) {
      stack[depth++] = node.first;
      stack[depth++] = index + 1;
      continue;
    }
    if (!ready) {
      live = SetUp(w, points, lanes, light);
      ready = true;
      if (!live)
        return 0;
    }
    const std::uint32_t open = live & ~blocked;
    std::uint32_t meet = 0;
    for (int g = 0; g < kGroups; ++g) {
      if (!(open >> (4 * g) & 15))
        continue;
      __m256d t0 = w.from[g], t1 = to, outside = zero;
      ClipAxis(node.box.lo.x, node.box.hi.x, w.ox[g], w.ix[g], w.stillX[g], t0, t1, outside);
      ClipAxis(node.box.lo.y, node.box.hi.y, w.oy[g], w.iy[g], w.stillY[g], t0, t1, outside);
      ClipAxis(node.box.lo.z, node.box.hi.z, w.oz[g], w.iz[g], zero, t0, t1, outside);
      const __m256d gone = _mm256_or_pd(outside, _mm256_cmp_pd(t0, t1, _CMP_GT_OQ));
      meet |= static_cast<std::uint32_t>(_mm256_movemask_pd(gone) ^ 15) << (4 * g);
    }
    meet &= open;
    if (!meet)
      continue;
    if (node.count == 0) {
      stack[depth++] = node.first;
      stack[depth++] = index + 1;
      continue;
    }
    for (std::uint32_t i = node.first; i < node.first + node.count && meet; ++i) {
      const Triangle& t = triangles[i];
      const __m256d e1x = _mm256_set1_pd(t.e1.x), e1y = _mm256_set1_pd(t.e1.y), e1z = _mm256_set1_pd(t.e1.z);
      const __m256d e2x = _mm256_set1_pd(t.e2.x), e2y = _mm256_set1_pd(t.e2.y), e2z = _mm256_set1_pd(t.e2.z);
      std::uint32_t hits = 0;
      for (int g = 0; g < kGroups; ++g) {
        if (!(meet >> (4 * g) & 15))
          continue;
        const __m256d wx = w.wx[g], wy = w.wy[g], wz = w.wz[g];
        // p = way x e2, det = e1 . p
        const __m256d px = _mm256_sub_pd(_mm256_mul_pd(wy, e2z), _mm256_mul_pd(wz, e2y));
        const __m256d py = _mm256_sub_pd(_mm256_mul_pd(wz, e2x), _mm256_mul_pd(wx, e2z));
        const __m256d pz = _mm256_sub_pd(_mm256_mul_pd(wx, e2y), _mm256_mul_pd(wy, e2x));
        const __m256d det =
            _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(e1x, px), _mm256_mul_pd(e1y, py)), _mm256_mul_pd(e1z, pz));
        __m256d fail = _mm256_cmp_pd(_mm256_andnot_pd(_mm256_set1_pd(-0.0), det), flat, _CMP_LT_OQ);
        const __m256d inv = _mm256_div_pd(one, det);
        const __m256d sx = _mm256_sub_pd(w.ox[g], _mm256_set1_pd(t.corner.x));
        const __m256d sy = _mm256_sub_pd(w.oy[g], _mm256_set1_pd(t.corner.y));
        const __m256d sz = _mm256_sub_pd(w.oz[g], _mm256_set1_pd(t.corner.z));
        const __m256d u = _mm256_mul_pd(
            _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(sx, px), _mm256_mul_pd(sy, py)), _mm256_mul_pd(sz, pz)), inv);
        fail = _mm256_or_pd(fail, _mm256_or_pd(_mm256_cmp_pd(u, below, _CMP_LT_OQ), _mm256_cmp_pd(u, above, _CMP_GT_OQ)));
        // q = s x e1
        const __m256d qx = _mm256_sub_pd(_mm256_mul_pd(sy, e1z), _mm256_mul_pd(sz, e1y));
        const __m256d qy = _mm256_sub_pd(_mm256_mul_pd(sz, e1x), _mm256_mul_pd(sx, e1z));
        const __m256d qz = _mm256_sub_pd(_mm256_mul_pd(sx, e1y), _mm256_mul_pd(sy, e1x));
        const __m256d v = _mm256_mul_pd(
            _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(wx, qx), _mm256_mul_pd(wy, qy)), _mm256_mul_pd(wz, qz)), inv);
        fail = _mm256_or_pd(fail, _mm256_or_pd(_mm256_cmp_pd(v, below, _CMP_LT_OQ),
                                               _mm256_cmp_pd(_mm256_add_pd(u, v), above, _CMP_GT_OQ)));
        const __m256d at = _mm256_mul_pd(
            _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(e2x, qx), _mm256_mul_pd(e2y, qy)), _mm256_mul_pd(e2z, qz)),
            inv);
        const __m256d within =
            _mm256_and_pd(_mm256_cmp_pd(at, w.from[g], _CMP_GE_OQ), _mm256_cmp_pd(at, to, _CMP_LE_OQ));
        hits |= static_cast<std::uint32_t>(_mm256_movemask_pd(_mm256_andnot_pd(fail, within))) << (4 * g);
      }
      hits &= meet;
      blocked |= hits;
      meet &= ~hits;
    }
    if (blocked == live)
      break;
  }
  return blocked;
}
#pragma GCC diagnostic pop

}  // namespace

std::uint32_t DeckShadows::TreeBlocksMany(const PointGroup& points, std::uint32_t lanes, Vec3 light) const
{
  return TraverseMany(nodes_, edges_, points, lanes, light);
}

#endif
double DeckShadows::Cost() const
{
  double cost = static_cast<double>(plates_.size());
  if (!triangles_.empty())
    cost += 4.0 * std::log2(static_cast<double>(triangles_.size()) + 1.0);
  return cost;
}

}  // namespace Engines
