// Dijkstra maps against a plain reference search, A* paths against the
// Dijkstra maps, rolling downhill, straight lines and the grid itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <vector>

#include <glyphconsole/toolkit.h>

namespace {

using namespace glyphconsole::toolkit;

// Costs 1 to 3, with about a fifth of the cells walls (cost 0 or less).
Grid<int> RandomCosts(std::mt19937& rng, int w, int h) {
  Grid<int> cost(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // r is uniform from 0 to 9. r 0 and 1 give walls of cost 0 and -1, two in ten. r 2 to 9 give
      // 3, 1, 2, 3, 1, 2, 3, 1, so costs 1 and 3 come three in ten each and cost 2 two in ten.
      const int r = std::uniform_int_distribution(0, 9)(rng);
      cost(x, y) = r < 2 ? -r : 1 + r % 3;
    }
  }
  return cost;
}

// The distances by relaxing every step until nothing changes.
Grid<int> ReferenceDistances(const Grid<int>& cost, const std::vector<Point>& goals, int cardinal,
                             int diagonal) {
  const int w = cost.Width(), h = cost.Height();
  // INT64_MAX marks a cell not yet reached. The 64-bit sums keep large costs from wrapping.
  Grid<std::int64_t> d(w, h, INT64_MAX);
  for (const Point g : goals) {
    // A goal on a wall gets no distance, and a repeated goal just sets 0 again.
    if (cost(g.x, g.y) > 0) d(g.x, g.y) = 0;
  }
  // Sweeps repeat until a pass lowers nothing. Distances only fall and never go below zero, so the
  // loop ends.
  for (bool changed = true; changed;) {
    changed = false;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (cost(x, y) <= 0) continue;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const bool slant = dx != 0 && dy != 0;
            if ((dx == 0 && dy == 0) || (slant && diagonal == 0) ||
                !cost.Contains(x + dx, y + dy) || d(x + dx, y + dy) == INT64_MAX) {
              continue;
            }
            // Stepping from (x, y) onto the neighbour costs the neighbour's cell cost times the
            // step factor. The cell walked from is never charged, which matches WalkCost.
            const std::int64_t via =
                d(x + dx, y + dy) +
                static_cast<std::int64_t>(cost(x + dx, y + dy)) * (slant ? diagonal : cardinal);
            if (via < d(x, y)) {
              d(x, y) = via;
              changed = true;
            }
          }
        }
      }
    }
  }
  Grid<int> out(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      out(x, y) = d(x, y) == INT64_MAX ? Unreachable : static_cast<int>(d(x, y));
    }
  }
  return out;
}

// A move costs the entered cell's cost times cardinal or diagonal, and a diagonal of 0 forbids
// diagonal moves.
struct Costs {
  int cardinal;
  int diagonal;
};
// The last is dear enough that DijkstraMap keeps a heap, not its buckets.
constexpr Costs CostTable[] = {{2, 3}, {1, 0}, {5, 7}, {3, 2}, {30, 41}};

// The cost of walking a path, after checking that each step is a legal move.
std::int64_t WalkCost(const Grid<int>& cost, Point from, const std::vector<Point>& path, Costs c) {
  // EXPECT is used rather than ASSERT because gtest's ASSERT macros need a void function. A bad
  // step is reported and the walk carries on.
  std::int64_t total = 0;
  Point at = from;
  for (const Point p : path) {
    const int dx = std::abs(p.x - at.x), dy = std::abs(p.y - at.y);
    EXPECT_TRUE(cost.Contains(p.x, p.y) && cost(p.x, p.y) > 0);
    EXPECT_TRUE(dx <= 1 && dy <= 1 && dx + dy > 0);
    if (dx + dy == 2) {
      EXPECT_NE(c.diagonal, 0);
    }
    // The start cell is not charged, and each entered cell's cost is multiplied by the factor of
    // the step into it.
    total += static_cast<std::int64_t>(cost(p.x, p.y)) * (dx + dy == 2 ? c.diagonal : c.cardinal);
    at = p;
  }
  return total;
}

TEST(DijkstraMap, EqualsAPlainSearchWithSeveralGoals) {
  std::mt19937 rng(7);
  for (const Costs c : CostTable) {
    for (int k = 0; k < 12; ++k) {
      const int w = std::uniform_int_distribution(1, 24)(rng);
      const int h = std::uniform_int_distribution(1, 24)(rng);
      const Grid<int> cost = RandomCosts(rng, w, h);
      std::vector<Point> goals;
      // There are one to four goals, and they may repeat or fall on walls.
      for (int g = std::uniform_int_distribution(1, 4)(rng); g > 0; --g) {
        goals.push_back({std::uniform_int_distribution(0, w - 1)(rng),
                         std::uniform_int_distribution(0, h - 1)(rng)});
      }
      const Grid<int> got = DijkstraMap(cost, goals, c.cardinal, c.diagonal);
      const Grid<int> want = ReferenceDistances(cost, goals, c.cardinal, c.diagonal);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          ASSERT_EQ(got(x, y), want(x, y))
              << "at " << x << "," << y << " costs " << c.cardinal << "/" << c.diagonal;
        }
      }
    }
  }
}

TEST(DijkstraMap, IgnoresGoalsOffTheMapAndRejectsBadCosts) {
  const Grid<int> cost(3, 1, 1);
  const Point goals[] = {{-1, 0}, {3, 0}, {0, 0}};
  // Goals at (-1, 0) and (3, 0) lie off the grid and are dropped, which leaves (0, 0).
  const Grid<int> d = DijkstraMap(cost, goals);
  EXPECT_EQ(d(0, 0), 0);
  // Two steps into cost-1 cells give 4 under the default step factors.
  EXPECT_EQ(d(2, 0), 4);
  EXPECT_THROW(DijkstraMap(cost, goals, 0, 3), std::invalid_argument);
  EXPECT_THROW(FindPath(cost, {0, 0}, {2, 0}, 2, -1), std::invalid_argument);
  // A distance past the largest int is unreachable, not wrapped.
  Grid<int> dear(3, 1, 1);
  // Each step into one of these cells costs at least 2^30. So going from (0, 0) to (2, 0) totals
  // at least 2^31, which is past INT_MAX (2^31 - 1).
  dear(1, 0) = dear(2, 0) = 1 << 30;
  const Point left[] = {{2, 0}};
  EXPECT_EQ(DijkstraMap(dear, left)(0, 0), Unreachable);
}

TEST(FindPath, CostsWhatTheDijkstraMapSaysAndStepsLegally) {
  std::mt19937 rng(11);
  for (const Costs c : CostTable) {
    for (int k = 0; k < 150; ++k) {
      const int w = std::uniform_int_distribution(1, 30)(rng);
      const int h = std::uniform_int_distribution(1, 30)(rng);
      const Grid<int> cost = RandomCosts(rng, w, h);
      const Point from{std::uniform_int_distribution(0, w - 1)(rng),
                       std::uniform_int_distribution(0, h - 1)(rng)};
      const Point to{std::uniform_int_distribution(0, w - 1)(rng),
                     std::uniform_int_distribution(0, h - 1)(rng)};
      const Point goal[] = {to};
      // A map with the end as its only goal gives the cheapest cost from the start, and every path
      // below must match it exactly.
      const int want = DijkstraMap(cost, goal, c.cardinal, c.diagonal)(from.x, from.y);
      // The built-in heuristic, none (Dijkstra's search) and a weak one of
      // the caller's.
      const std::vector<Point> paths[] = {
          FindPath(cost, from, to, c.cardinal, c.diagonal),
          FindPath(
              cost, from, to, [](Point, Point) { return 0; }, c.cardinal, c.diagonal),
          FindPath(
              cost, from, to,
              [](Point a, Point b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); },
              c.cardinal, c.diagonal)};
      for (const std::vector<Point>& path : paths) {
        if (want == Unreachable || from == to) {
          ASSERT_TRUE(path.empty());
          continue;
        }
        ASSERT_FALSE(path.empty());
        // The path leaves out the start and ends on the goal.
        EXPECT_EQ(path.back(), to);
        EXPECT_EQ(WalkCost(cost, from, path, c), want);
      }
      // Stops after the first failing map so one fault is not reported hundreds of times.
      if (HasFailure()) return;
    }
  }
}

TEST(Downhill, RollsToAGoalLoweringEveryStep) {
  std::mt19937 rng(5);
  for (const Costs c : CostTable) {
    const Grid<int> cost = RandomCosts(rng, 30, 20);
    const Point goals[] = {{3, 4}, {25, 15}};
    const Grid<int> d = DijkstraMap(cost, goals, c.cardinal, c.diagonal);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 30; ++x) {
        // Downhill gets the same diagonal factor, so a 0 keeps it to four-way moves.
        const std::vector<Point> path = Downhill(d, {x, y}, c.diagonal);
        if (d(x, y) == Unreachable || d(x, y) == 0) {
          EXPECT_TRUE(path.empty());
          continue;
        }
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(d(path.back().x, path.back().y), 0);
        WalkCost(cost, {x, y}, path, c);  // every step a legal one
        int last = d(x, y);
        for (const Point p : path) {
          // Each step must strictly lower the distance, which also rules out any loop.
          EXPECT_LT(d(p.x, p.y), last);
          last = d(p.x, p.y);
        }
      }
    }
  }
}

TEST(Line, CellsFromEndToEndTheSameBothWays) {
  struct Case {
    Point a, b;
    std::vector<Point> cells;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}, {{0, 0}}},
      {{0, 0}, {3, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {{2, 5}, {2, 2}, {{2, 5}, {2, 4}, {2, 3}, {2, 2}}},
      {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {{0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
      {{0, 0}, {5, -2}, {{0, 0}, {1, 0}, {2, -1}, {3, -1}, {4, -2}, {5, -2}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Line(c.a, c.b), c.cells);
  std::mt19937 rng(3);
  std::uniform_int_distribution coordinate(-40, 40);
  for (int k = 0; k < 2000; ++k) {
    const Point a{coordinate(rng), coordinate(rng)}, b{coordinate(rng), coordinate(rng)};
    const std::vector<Point> forward = Line(a, b);
    std::vector<Point> backward = Line(b, a);
    // Reversed, the line from b to a must equal the line from a to b, so ties break the same way
    // in both directions.
    std::reverse(backward.begin(), backward.end());
    ASSERT_EQ(forward, backward);
    ASSERT_EQ(forward.front(), a);
    ASSERT_EQ(forward.back(), b);
    // There is one cell per step along the longer axis: (0, 0) to (5, -2) gives 6 cells.
    ASSERT_EQ(forward.size(),
              static_cast<std::size_t>(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y))) + 1);
    for (std::size_t i = 1; i < forward.size(); ++i) {
      ASSERT_LE(std::abs(forward[i].x - forward[i - 1].x), 1);
      ASSERT_LE(std::abs(forward[i].y - forward[i - 1].y), 1);
    }
  }
}

TEST(Grid, StoresByRowsWithEveryCellItsOwn) {
  Grid<bool> g(3, 2);
  EXPECT_EQ(g.Width(), 3);
  EXPECT_EQ(g.Height(), 2);
  bool& cell = g(2, 1);  // a real bool, not a packed bit
  cell = true;
  EXPECT_TRUE(g(2, 1));
  // A cell never written reads false.
  EXPECT_FALSE(g(1, 2 - 1));
  EXPECT_TRUE(g.Contains(2, 1));
  for (const Point p : {Point{3, 0}, Point{0, 2}, Point{-1, 0}}) EXPECT_FALSE(g.Contains(p.x, p.y));
  // A negative width gives an empty 0 by 0 grid, even though the height is positive.
  const Grid<int> empty(-2, 5, 7);
  EXPECT_EQ(empty.Width(), 0);
  EXPECT_EQ(empty.Height(), 0);
}

}  // namespace
