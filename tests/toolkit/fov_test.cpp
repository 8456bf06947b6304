// Field of view: symmetry for both rules, exhaustive on every small map and
// over random pairs on large ones; what an open room, a wall and a pillar
// show, as a player expects.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <glyphconsole/toolkit.h>

namespace {

using namespace glyphconsole::toolkit;

constexpr FovRule Rules[] = {FovRule::Symmetric, FovRule::Permissive};

// The sanitized build looks for memory errors, not for more asymmetric
// pairs, and runs the code many times slower: there the symmetry checks
// take every map of up to 12 cells (not 16) and a quarter of the pairs.
#ifdef __SANITIZE_ADDRESS__
constexpr int MostCells = 12;
constexpr std::int64_t RandomPairs = 250'000;
#else
constexpr int MostCells = 16;
constexpr std::int64_t RandomPairs = 1'000'000;
#endif

const char* Name(FovRule rule) { return rule == FovRule::Symmetric ? "Symmetric" : "Permissive"; }

// Every field of view from each transparent cell of one map, the cells
// numbered by rows: visible[a * n + b] when b is visible from a.
struct AllViews {
  int n = 0;
  std::vector<std::uint8_t> visible;
};

// Checks every pair of transparent cells both ways, and that without
// light_walls the view is the same less the walls; returns the pairs seen.
std::int64_t CheckSymmetry(const Grid<bool>& map, FovRule rule, int radius, AllViews& views,
                           Grid<bool>& scratch, Grid<bool>& dark) {
  const int w = map.Width();
  const int n = w * map.Height();
  views.n = n;
  views.visible.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0);
  for (int a = 0; a < n; ++a) {
    if (!map(a % w, a / w)) continue;
    FieldOfView(map, {a % w, a / w}, scratch, radius, rule, true);
    FieldOfView(map, {a % w, a / w}, dark, radius, rule, false);
    for (int b = 0; b < n; ++b) {
      const bool lit = scratch(b % w, b / w);
      views.visible[static_cast<std::size_t>(a) * n + b] = lit;
      if (dark(b % w, b / w) != (lit && map(b % w, b / w))) {
        ADD_FAILURE() << Name(rule) << ": light_walls changes more than the walls, from " << a
                      << " at " << b;
        return 0;
      }
    }
  }
  std::int64_t pairs = 0;
  for (int a = 0; a < n; ++a) {
    if (!map(a % w, a / w)) continue;
    for (int b = a + 1; b < n; ++b) {
      if (!map(b % w, b / w)) continue;
      ++pairs;
      if (views.visible[static_cast<std::size_t>(a) * n + b] !=
          views.visible[static_cast<std::size_t>(b) * n + a]) {
        ADD_FAILURE() << Name(rule) << ": cells " << a << " and " << b << " of a " << w << "x"
                      << map.Height() << " map see each other one way only";
        return pairs;
      }
    }
  }
  return pairs;
}

TEST(FieldOfView, SymmetricOnEverySmallMap) {
  AllViews views;
  Grid<bool> scratch, dark;
  for (const FovRule rule : Rules) {
    for (int h = 1; h <= 4; ++h) {
      for (int w = 1; w <= 4; ++w) {
        const int n = w * h;
        if (n > MostCells) continue;
        for (std::uint32_t walls = 0; walls < (1u << n); ++walls) {
          Grid<bool> map(w, h);
          for (int i = 0; i < n; ++i) map(i % w, i / w) = (walls >> i & 1) == 0;
          CheckSymmetry(map, rule, 0, views, scratch, dark);
          if (HasFailure()) return;
        }
      }
    }
  }
}

TEST(FieldOfView, SymmetricOverAMillionRandomPairs) {
  std::mt19937 rng(36);
  AllViews views;
  Grid<bool> scratch, dark;
  for (const FovRule rule : Rules) {
    std::int64_t pairs = 0;
    for (int k = 0; pairs < RandomPairs; ++k) {
      const int w = std::uniform_int_distribution(8, 64)(rng);
      const int h = std::uniform_int_distribution(8, 64)(rng);
      const int percent = std::uniform_int_distribution(5, 40)(rng);
      Grid<bool> map(w, h);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
          map(x, y) = std::uniform_int_distribution(1, 100)(rng) > percent;
      }
      // One map in three with a radius, which must not break the symmetry.
      const int radius = k % 3 == 2 ? std::uniform_int_distribution(1, 20)(rng) : 0;
      pairs += CheckSymmetry(map, rule, radius, views, scratch, dark);
      if (HasFailure()) return;
    }
  }
}

// A map drawn as text: '#' a wall, anything else floor; '@' the origin.
struct Drawn {
  Grid<bool> map;
  Point origin;
};

Drawn Parse(const std::vector<std::string>& rows) {
  Drawn d{Grid<bool>(static_cast<int>(rows[0].size()), static_cast<int>(rows.size())), {}};
  for (int y = 0; y < d.map.Height(); ++y) {
    for (int x = 0; x < d.map.Width(); ++x) {
      const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      d.map(x, y) = c != '#' && c != '+';
      if (c == '@') d.origin = {x, y};
    }
  }
  return d;
}

// The view drawn back as text: '@' the origin, '.' lit floor, ' ' dark
// floor, '#' lit wall, '+' dark wall.
std::vector<std::string> Draw(const Drawn& d, const Grid<bool>& visible) {
  std::vector<std::string> rows;
  for (int y = 0; y < d.map.Height(); ++y) {
    std::string row;
    for (int x = 0; x < d.map.Width(); ++x) {
      const bool floor = d.map(x, y), lit = visible(x, y);
      row += Point{x, y} == d.origin ? '@' : floor ? (lit ? '.' : ' ') : (lit ? '#' : '+');
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(FieldOfView, OpenRoomShowsTheDiscOfTheRadius) {
  const Grid<bool> room(41, 41, true);
  for (const FovRule rule : Rules) {
    for (const int radius : {0, 1, 2, 5, 13, 20}) {
      const Grid<bool> visible = FieldOfView(room, {20, 20}, radius, rule);
      for (int y = 0; y < 41; ++y) {
        for (int x = 0; x < 41; ++x) {
          const int d2 = (x - 20) * (x - 20) + (y - 20) * (y - 20);
          ASSERT_EQ(visible(x, y), radius == 0 || d2 <= radius * radius)
              << Name(rule) << " radius " << radius << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(FieldOfView, OriginOutsideOrAloneAndGridEdges) {
  const Grid<bool> room(5, 3, true);
  for (const FovRule rule : Rules) {
    const Grid<bool> outside = FieldOfView(room, {5, 1}, 0, rule);
    const Grid<bool> alone = FieldOfView(room, {2, 1}, -1, rule);
    const Grid<bool> corner = FieldOfView(room, {0, 0}, 0, rule);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        EXPECT_FALSE(outside(x, y)) << Name(rule);
        EXPECT_EQ(alone(x, y), x == 2 && y == 1) << Name(rule);
        EXPECT_TRUE(corner(x, y)) << Name(rule);
      }
    }
    // An opaque origin still sees, and is seen.
    Grid<bool> walled(3, 1, true);
    walled(1, 0) = false;
    EXPECT_TRUE(FieldOfView(walled, {1, 0}, 0, rule)(0, 0)) << Name(rule);
  }
}

// What each rule shows on small maps: a wall between two cells hides them
// from each other, a pillar casts a shadow (Permissive's the narrower), a
// doorway shows a cone of the room, and Permissive sees through the point
// where two walls meet. Drawn as Draw shows them, dark walls as '+'.
TEST(FieldOfView, ShadowsAPlayerExpects) {
  struct Case {
    const char* what;
    FovRule rule;
    std::vector<std::string> expected;
  };
  // clang-format off
  const Case cases[] = {
    {"a wall between", FovRule::Symmetric, {
      ".....",
      "@.#  ",
      "....."}},
    {"a wall between", FovRule::Permissive, {
      ".....",
      "@.#  ",
      "....."}},
    {"a pillar", FovRule::Symmetric, {
      "@.......",
      "........",
      "..#.....",
      "... ....",
      "....  ..",
      "....   .",
      ".....   "}},
    {"a pillar", FovRule::Permissive, {
      "@.......",
      "........",
      "..#.....",
      "... ....",
      ".... ...",
      "..... ..",
      "...... ."}},
    {"a pillar in front", FovRule::Symmetric, {
      "....@.....",
      "..........",
      "....#.....",
      ".... .....",
      ".... .....",
      "...   ...."}},
    {"a pillar in front", FovRule::Permissive, {
      "....@.....",
      "..........",
      "....#.....",
      ".... .....",
      ".... .....",
      ".... ....."}},
    {"a doorway", FovRule::Symmetric, {
      "++#####++",
      "+  ...  +",
      "+  ...  +",
      "####.####",
      "#...@...#",
      "#########"}},
    {"a doorway", FovRule::Permissive, {
      "++#####++",
      "+ ..... +",
      "+  ...  +",
      "####.####",
      "#...@...#",
      "#########"}},
    {"walls meeting at a corner", FovRule::Symmetric, {
      ".#    ",
      "@#    ",
      "...   ",
      "..... "}},
    {"walls meeting at a corner", FovRule::Permissive, {
      ".#    ",
      "@#    ",
      "......",
      "......"}},
    {"a gap between corners", FovRule::Symmetric, {
      ".. .  ",
      "..#.  ",
      "...#  ",
      "..@#  ",
      "..... "}},
    {"a gap between corners", FovRule::Permissive, {
      ".. .. ",
      "..#.  ",
      "...#  ",
      "..@#  ",
      "......"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::vector<std::string> drawn = c.expected;
    for (auto& row : drawn) {
      for (char& ch : row) ch = ch == ' ' ? '.' : ch;
    }
    const Drawn d = Parse(drawn);
    EXPECT_EQ(Draw(d, FieldOfView(d.map, d.origin, 0, c.rule)), c.expected)
        << c.what << ", " << Name(c.rule);
  }
}

}  // namespace
