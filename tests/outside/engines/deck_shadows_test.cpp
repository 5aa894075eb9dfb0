// The decks' shadows tested for a group of ways at once answer as each way tested alone, and the interchange
// calculation gives the same values with either.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "interchange_fixture.h"
#include "outside/engines/deck_shadows.h"
#include "outside/engines/engine_host.h"
#include "outside/engines/interchange_calc.h"
#include "outside/engines/open_territory_input.h"

namespace Engines {
namespace {

using testing::InterchangeText;

// Puts the process-wide switch back whatever a test does.
struct ManyWaysAllowed {
  ~ManyWaysAllowed() { SetManyWayShadows(true); }
};

// Decks over 60 x 60 m: flat, tilted and crumpled sheets at random heights, some sharing edges with a neighbour,
// and a few plates.
DeckShadows RandomDecks(std::mt19937& random)
{
  std::uniform_real_distribution<double> at(-30.0, 30.0), height(0.0, 12.0), slope(-0.15, 0.15), bump(-0.3, 0.3);
  std::vector<DeckShadows::Sheet> sheets;
  for (int d = 0; d < 8; ++d) {
    const double x0 = at(random), y0 = at(random), z0 = height(random), sx = slope(random), sy = slope(random);
    const double w = 5.0 + std::fabs(at(random)) / 2.0, h = 5.0 + std::fabs(at(random)) / 2.0;
    const int nx = 2 + d % 5, ny = 1 + d % 3;
    // A grid of corners, each lifted a little, split into two triangles a cell: neighbouring triangles share edges.
    std::vector<Vec3> corners;
    for (int j = 0; j <= ny; ++j)
      for (int i = 0; i <= nx; ++i) {
        const double x = x0 + w * i / nx, y = y0 + h * j / ny;
        corners.push_back({x, y, z0 + sx * (x - x0) + sy * (y - y0) + (d % 2 ? bump(random) : 0.0)});
      }
    DeckShadows::Sheet sheet;
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const Vec3 a = corners[j * (nx + 1) + i], b = corners[j * (nx + 1) + i + 1],
                   c = corners[(j + 1) * (nx + 1) + i + 1], e = corners[(j + 1) * (nx + 1) + i];
        sheet.push_back({a, b, c});
        sheet.push_back({a, c, e});
      }
    sheets.push_back(sheet);
  }
  std::vector<DeckPlate> plates;
  for (int k = 0; k < 3; ++k) {
    const double x = at(random), y = at(random);
    plates.push_back({Footprint::Triangle({x, y}, {x + 6, y}, {x + 3, y + 5}), height(random)});
  }
  return DeckShadows(sheets, std::move(plates));
}

TEST(DeckShadows, AGroupOfWaysAnswersAsEachWayAlone)
{
  ManyWaysAllowed restore;
  std::mt19937 random(20261211);
  std::uniform_real_distribution<double> at(-35.0, 35.0), height(0.0, 14.0), spread(0.0, 4.0);
  std::uniform_int_distribution<std::uint32_t> someLanes(1, 0xffff);
  std::size_t ways = 0, held = 0, groups = 0;
  for (int layout = 0; layout < 6; ++layout) {
    const DeckShadows decks = RandomDecks(random);
    for (int g = 0; g < 400; ++g) {
      // Sixteen points close together, as a calculation's group has them, or scattered; some on a vertical
      // through the light (the way does not move in plan), some within the clearance of its height.
      double x[kWayLanes], y[kWayLanes], z[kWayLanes];
      const double cx = at(random), cy = at(random), cz = height(random), reach = g % 4 == 0 ? 30.0 : spread(random);
      std::uniform_real_distribution<double> near(-reach, reach);
      for (int k = 0; k < kWayLanes; ++k) {
        x[k] = cx + near(random);
        y[k] = cy + near(random);
        z[k] = g % 3 == 0 ? cz : height(random);
      }
      Vec3 light{at(random), at(random), height(random) + 2.0};
      if (g % 10 == 1)
        light = {x[3], y[3], z[3] + 7.0};  // straight above one of them
      if (g % 10 == 2)
        light = {x[5], at(random), z[5] - 6.0};  // below, in line along y
      if (g % 10 == 3)
        light.z = z[0] + 0.5;  // at the clearance for the first
      Vec3 lo{x[0], y[0], z[0]}, hi = lo;
      for (int k = 0; k < kWayLanes; ++k) {
        lo = {std::min(lo.x, x[k]), std::min(lo.y, y[k]), std::min(lo.z, z[k])};
        hi = {std::max(hi.x, x[k]), std::max(hi.y, y[k]), std::max(hi.z, z[k])};
      }
      const PointGroup group{x, y, z, kWayLanes, lo, hi};
      const std::uint32_t lanes = g % 5 == 0 ? someLanes(random) : 0xffff;
      std::uint32_t alone = 0;
      for (int k = 0; k < kWayLanes; ++k)
        if ((lanes >> k & 1) && decks.Blocks({x[k], y[k], z[k]}, light))
          alone |= 1u << k;
      for (bool together : {true, false}) {
        SetManyWayShadows(together);
        ASSERT_EQ(decks.BlocksMany(group, lanes, light), alone)
            << "layout " << layout << ", group " << g << (together ? ", together" : ", one by one");
      }
      ways += static_cast<std::size_t>(std::popcount(lanes));
      held += static_cast<std::size_t>(std::popcount(alone));
      ++groups;
    }
  }
  // Both answers come up often enough for the comparison to mean something.
  EXPECT_GT(held, ways / 20);
  EXPECT_LT(held, ways - ways / 20);
  EXPECT_EQ(groups, 2400u);
}

std::vector<float> Values(const std::string& text, bool wayByWay)
{
  std::string error;
  const auto in = ParseInterchangeInput(text, &error);
  EXPECT_TRUE(in) << error;
  if (!in)
    return {};
  SilentHost host;
  InterchangeResult result;
  InterchangeOptions options;
  options.threads = 2;
  options.wayByWay = wayByWay;
  EXPECT_EQ(CalculateInterchange(*in, host, result, &error, options), kEngineOk) << error;
  std::vector<float> values;
  for (const AnsweredPolygon& p : result.polygons)
    values.insert(values.end(), p.values.begin(), p.values.end());
  return values;
}

void ExpectSameValues(const std::string& text)
{
  const std::vector<float> alone = Values(text, true), together = Values(text, false);
  ASSERT_EQ(alone.size(), together.size());
  ASSERT_FALSE(alone.empty());
  std::size_t dark = 0;
  for (std::size_t i = 0; i < alone.size(); ++i) {
    ASSERT_NEAR(together[i], alone[i], 1e-6 * std::max(1.0f, std::fabs(alone[i]))) << "point " << i;
    dark += alone[i] == 0.0f;
  }
  EXPECT_LT(dark, alone.size()) << "something is lit";
}

TEST(DeckShadows, InterchangeValuesEqualWithWaysTakenTogether)
{
  // The sample interchange: a road on the ground with its sidewalk, a road crossing it 6 m up, a patch of ground,
  // a shading block 4 m high, a pole beside each road and one on the upper deck.
  InterchangeText sample;
  sample.FlatDeck(1, -25, -5, 25, 5, 0.0, 0.5)
      .FlatDeck(2, -25, -8, 25, -5.5, 0.0, 0.5)
      .FlatDeck(1, -5, -25, 5, 25, 6.0, 0.5)
      .Polygon(3, {{{-25, 10, 0}, {-15, 10, 0}, {-15, 20, 0}}}, {{-25, 10, 0, -15, 10, 0, -15, 20, 0}},
               {{-20, 12, 0.04, 0, 0, 1}})
      .Rectangle(15, 10, 20, 15, 4.0, 4)
      .Pole(-15, -7.5, 9)
      .Pole(15, 7.5, 9)
      .Pole(5, 15, 15)
      .Isotropic(1000, 12000)
      .UserStep(0.5);
  ExpectSameValues(sample.Text());

  // Random tilted decks over each other, each with its calculation points, lit by poles among them and under them.
  std::mt19937 random(54);
  std::uniform_real_distribution<double> at(-25.0, 25.0), height(0.0, 10.0), tilt(-0.1, 0.1), size(4.0, 20.0);
  InterchangeText decks;
  for (int d = 0; d < 7; ++d) {
    const double x0 = at(random), y0 = at(random), z0 = height(random), sx = tilt(random);
    const double x1 = x0 + size(random), y1 = y0 + size(random);
    auto z = [&](double x) { return z0 + sx * (x - x0); };
    std::vector<InterchangeText::Point> points;
    const Vec3 normal{-sx / std::sqrt(1 + sx * sx), 0.0, 1.0 / std::sqrt(1 + sx * sx)};
    for (double x = x0; x <= x1; x += 0.7)
      for (double y = y0; y <= y1; y += 0.7)
        points.push_back({x, y, z(x) + 0.04, normal.x, normal.y, normal.z});
    decks.Polygon(d % 3 ? 1 : 2, {{{x0, y0, z(x0)}, {x1, y0, z(x1)}, {x1, y1, z(x1)}, {x0, y1, z(x0)}}},
                  {{x0, y0, z(x0), x1, y0, z(x1), x1, y1, z(x1)}, {x0, y0, z(x0), x1, y1, z(x1), x0, y1, z(x0)}},
                  points);
  }
  for (int k = 0; k < 9; ++k)
    decks.Pole(at(random), at(random), 1.0 + 1.5 * k);
  decks.Isotropic(1500, 15000).UserStep(1.0);
  ExpectSameValues(decks.Text());
}

}  // namespace
}  // namespace Engines
