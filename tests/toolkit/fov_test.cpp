// Field of view: symmetry for both rules, exhaustive on every small map and
// over random pairs on large ones; what an open room, a wall and a pillar
// show, as a player expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <glyphconsole/toolkit.h>

namespace {

using namespace glyphconsole::toolkit;

constexpr FovRule Rules[] = {FovRule::Symmetric, FovRule::Permissive};

// The sanitized build looks for memory errors, not for more asymmetric
// pairs, and runs the code many times slower: there the symmetry checks
// take every map of up to 12 cells (not 16) and a quarter of the pairs, and
// the permissive rule is compared with its definition on fewer maps.
#ifdef __SANITIZE_ADDRESS__
constexpr int MostCells = 12;
constexpr std::int64_t RandomPairs = 250'000;
constexpr int ReferenceMaps = 300;
#else
constexpr int MostCells = 16;
constexpr std::int64_t RandomPairs = 1'000'000;
constexpr int ReferenceMaps = 1500;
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

// Precise permissive field of view worked out from its definition: cell T is
// visible from O when a segment from a point inside O's square to a point
// inside T's square passes through the inside of no opaque cell (touching
// an edge or a corner does not block). The points must be inside: a segment
// from a corner or along an edge would let a player see along the seam of
// a straight wall.
//
// What a line sees only changes as it crosses a corner of a cell, so the
// lines worth trying are one from each set that cross the same corners in
// the same order: a line through two corners, a line turned a little about a
// corner or about a point halfway between two corners on it. Every one of
// these is found among the lines through two points of the half-cell
// lattice, which are followed across the map here with exact integer
// positions along each.
class SegmentReference {
 public:
  explicit SegmentReference(const Grid<bool>& map)
      : w_(map.Width()), h_(map.Height()), n_(w_ * h_),
        sees_(static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_), 0) {
    // Coordinates doubled: cell (x, y) is [2x, 2x + 2] × [2y, 2y + 2].
    const int xs = 2 * w_, ys = 2 * h_;
    const auto in_box = [&](int x, int y) { return x >= 0 && y >= 0 && x <= xs && y <= ys; };
    for (int dx = 0; dx <= xs; ++dx) {
      for (int dy = -ys; dy <= ys; ++dy) {
        if (std::gcd(dx, dy) != 1 || (dx == 0 && dy < 0)) continue;
        // Each line once, from its first lattice point in the box.
        for (int y = 0; y <= ys; ++y) {
          for (int x = 0; x <= xs; ++x) {
            if (!in_box(x - dx, y - dy) && in_box(x + dx, y + dy)) Follow(map, x, y, dx, dy);
          }
        }
      }
    }
  }
  // Whether some segment joins the squares of a and b, cells numbered by rows.
  bool Sees(int a, int b) const {
    return a == b || sees_[static_cast<std::size_t>(a) * static_cast<std::size_t>(n_) +
                           static_cast<std::size_t>(b)] != 0;
  }

 private:
  // Where a line passes through the inside of a cell, as positions along it.
  struct Crossing {
    int cell;
    std::int64_t lo, hi;
    bool opaque;
  };

  // The line through (x0, y0) in direction (dx, dy), in doubled coordinates.
  void Follow(const Grid<bool>& map, int x0, int y0, int dx, int dy) {
    // A line along the seams between cells passes through no cell's inside.
    if (dx == 0 && x0 % 2 == 0) return;
    if (dy == 0 && y0 % 2 == 0) return;
    // Positions along the line scaled to whole numbers: the line crosses
    // x = X at (X - x0) fx and y = Y at (Y - y0) fy.
    const std::int64_t fx = std::int64_t{dx > 0 ? 1 : -1} * (dy != 0 ? std::abs(dy) : 1);
    const std::int64_t fy = std::int64_t{dy > 0 ? 1 : -1} * (dx != 0 ? std::abs(dx) : 1);
    crossings_.clear();
    // Narrows [lo, hi] to where the line is between coordinates 2 cell and
    // 2 cell + 2 along one axis (d its step along it, c0 where it starts, f
    // the scale); a line across the axis must run through the cell's middle.
    const auto clip = [](int d, int c0, int cell, std::int64_t f, std::int64_t& lo,
                         std::int64_t& hi) {
      if (d == 0) return c0 == 2 * cell + 1;
      const std::int64_t a = (2 * cell - c0) * f, b = (2 * cell + 2 - c0) * f;
      lo = std::max(lo, std::min(a, b));
      hi = std::min(hi, std::max(a, b));
      return true;
    };
    for (int cy = 0; cy < h_; ++cy) {
      for (int cx = 0; cx < w_; ++cx) {
        std::int64_t lo = INT64_MIN, hi = INT64_MAX;
        if (!clip(dx, x0, cx, fx, lo, hi) || !clip(dy, y0, cy, fy, lo, hi)) continue;
        if (lo < hi) crossings_.push_back({cy * w_ + cx, lo, hi, !map(cx, cy)});
      }
    }
    for (const Crossing& o : crossings_) {
      // From o to a square further along, the segment can be as short as
      // o.hi to that square's lo; an opaque inside that starts before its
      // end and ends after its start blocks it.
      std::int64_t block = INT64_MAX;
      for (const Crossing& k : crossings_) {
        if (k.opaque && k.hi > o.hi) block = std::min(block, k.lo);
      }
      for (const Crossing& t : crossings_) {
        if (t.lo < o.hi || block < t.lo) continue;
        sees_[static_cast<std::size_t>(o.cell) * static_cast<std::size_t>(n_) +
              static_cast<std::size_t>(t.cell)] = 1;
        sees_[static_cast<std::size_t>(t.cell) * static_cast<std::size_t>(n_) +
              static_cast<std::size_t>(o.cell)] = 1;
      }
    }
  }

  int w_;
  int h_;
  int n_;
  std::vector<std::uint8_t> sees_;
  std::vector<Crossing> crossings_;
};

TEST(FieldOfView, PermissiveSeesWhatSegmentsBetweenSquaresSee) {
  std::mt19937 rng(7);
  Grid<bool> lit, dark;
  for (int k = 0; k < ReferenceMaps; ++k) {
    const int w = std::uniform_int_distribution(1, 7)(rng);
    const int h = std::uniform_int_distribution(1, 7)(rng);
    const int percent = std::uniform_int_distribution(10, 60)(rng);
    const int radius = k % 4 == 3 ? std::uniform_int_distribution(1, 6)(rng) : 0;
    Grid<bool> map(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) map(x, y) = std::uniform_int_distribution(1, 100)(rng) > percent;
    }
    const SegmentReference reference(map);
    std::string drawn;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) drawn += map(x, y) ? '.' : '#';
      drawn += '\n';
    }
    for (int a = 0; a < w * h; ++a) {
      const Point o{a % w, a / w};
      FieldOfView(map, o, lit, radius, FovRule::Permissive, true);
      FieldOfView(map, o, dark, radius, FovRule::Permissive, false);
      for (int b = 0; b < w * h; ++b) {
        const Point t{b % w, b / w};
        const int d2 = (t.x - o.x) * (t.x - o.x) + (t.y - o.y) * (t.y - o.y);
        const bool seen = reference.Sees(a, b) && (radius == 0 || d2 <= radius * radius);
        ASSERT_EQ(lit(t.x, t.y), seen)
            << "from " << o.x << "," << o.y << " at " << t.x << "," << t.y << " on\n"
            << drawn;
        ASSERT_EQ(dark(t.x, t.y), seen && (map(t.x, t.y) || a == b))
            << "without lit walls, from " << o.x << "," << o.y << " at " << t.x << "," << t.y
            << " on\n"
            << drawn;
      }
    }
  }
}
