// The toolkit's costs (Google Benchmark): field of view on empty, pillared,
// corridor and forest maps at radius 4, 10, 50 and 300, Dijkstra maps and
// A* paths on 200 × 200 and 1000 × 1000 maps with 10 % walls, and the
// allocations per call of the field of view into the caller's grid. Built
// where libtcod is installed (Debian's libtcod-dev), the same work is
// measured with it, side by side: every one of its field-of-view
// algorithms, its Dijkstra map and its A*.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <glyphconsole/toolkit.h>

#ifdef HAVE_LIBTCOD
#include <libtcod/fov.h>
#include <libtcod/path.h>
#endif

namespace {

using namespace glyphconsole::toolkit;

std::atomic<long> allocations{0};

enum class Kind { Empty, Pillared, Corridor, Forest };
const char* const KindNames[] = {"empty", "pillared", "corridor", "forest"};

// A (2 radius + 1)-square map with the viewer at its centre.
Grid<bool> MakeMap(Kind kind, int radius) {
  const int side = 2 * radius + 1;
  const int c = radius;
  Grid<bool> map(side, side, true);
  std::mt19937 rng(42);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      bool floor = true;
      switch (kind) {
        case Kind::Empty: break;
        case Kind::Pillared: floor = (x - c) % 4 != 2 || (y - c) % 4 != 2; break;
        // Corridors one cell wide every eight cells, through the viewer.
        case Kind::Corridor: floor = (x - c) % 8 == 0 || (y - c) % 8 == 0; break;
        case Kind::Forest: floor = std::uniform_int_distribution(0, 99)(rng) >= 20; break;
      }
      map(x, y) = floor;
    }
  }
  map(c, c) = true;
  return map;
}

// 10 % walls, the corners floor; cost 1 elsewhere.
Grid<int> MakeCosts(int side) {
  Grid<int> cost(side, side, 1);
  std::mt19937 rng(7);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x)
      cost(x, y) = std::uniform_int_distribution(0, 9)(rng) == 0 ? 0 : 1;
  }
  cost(0, 0) = cost(side - 1, side - 1) = 1;
  return cost;
}

void OurFov(benchmark::State& state, Kind kind, int radius, FovRule rule) {
  const Grid<bool> map = MakeMap(kind, radius);
  Grid<bool> visible;
  FieldOfView(map, {radius, radius}, visible, radius, rule);  // sizes the grid and the scratch
  const long before = allocations.load();
  for (auto _ : state) {
    FieldOfView(map, {radius, radius}, visible, radius, rule);
    benchmark::DoNotOptimize(visible);
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations.load() - before),
                                                benchmark::Counter::kAvgIterations);
}

void OurDijkstra(benchmark::State& state, int side) {
  const Grid<int> cost = MakeCosts(side);
  const Point goal[] = {{0, 0}};
  for (auto _ : state) benchmark::DoNotOptimize(DijkstraMap(cost, goal));
}

void OurPath(benchmark::State& state, int side) {
  const Grid<int> cost = MakeCosts(side);
  for (auto _ : state) benchmark::DoNotOptimize(FindPath(cost, {0, 0}, {side - 1, side - 1}));
}

#ifdef HAVE_LIBTCOD
struct TcodMap {
  TCOD_Map* map;
  explicit TcodMap(const Grid<bool>& g) : map(TCOD_map_new(g.Width(), g.Height())) {
    for (int y = 0; y < g.Height(); ++y) {
      for (int x = 0; x < g.Width(); ++x) TCOD_map_set_properties(map, x, y, g(x, y), g(x, y));
    }
  }
  ~TcodMap() { TCOD_map_delete(map); }
  TcodMap(const TcodMap&) = delete;
  TcodMap& operator=(const TcodMap&) = delete;
};

struct TcodAlgorithm {
  const char* name;
  TCOD_fov_algorithm_t algorithm;
};
const TcodAlgorithm TcodAlgorithms[] = {
    {"basic", FOV_BASIC},
    {"diamond", FOV_DIAMOND},
    {"shadow", FOV_SHADOW},
    {"permissive8", FOV_PERMISSIVE_8},
    {"restrictive", FOV_RESTRICTIVE},
    {"symmetric_shadowcast", FOV_SYMMETRIC_SHADOWCAST},
};

void TcodFov(benchmark::State& state, Kind kind, int radius, TCOD_fov_algorithm_t algorithm) {
  const TcodMap map(MakeMap(kind, radius));
  for (auto _ : state) TCOD_map_compute_fov(map.map, radius, radius, radius, true, algorithm);
}

Grid<bool> Walkable(const Grid<int>& cost) {
  Grid<bool> g(cost.Width(), cost.Height());
  for (int y = 0; y < cost.Height(); ++y) {
    for (int x = 0; x < cost.Width(); ++x) g(x, y) = cost(x, y) > 0;
  }
  return g;
}

// Diagonal steps cost 1.5 straight ones, as the toolkit's 2 and 3.
void TcodDijkstra(benchmark::State& state, int side) {
  const TcodMap map(Walkable(MakeCosts(side)));
  TCOD_dijkstra_t dijkstra = TCOD_dijkstra_new(map.map, 1.5f);
  for (auto _ : state) TCOD_dijkstra_compute(dijkstra, 0, 0);
  TCOD_dijkstra_delete(dijkstra);
}

void TcodPath(benchmark::State& state, int side) {
  const TcodMap map(Walkable(MakeCosts(side)));
  TCOD_path_t path = TCOD_path_new_using_map(map.map, 1.5f);
  for (auto _ : state) benchmark::DoNotOptimize(TCOD_path_compute(path, 0, 0, side - 1, side - 1));
  TCOD_path_delete(path);
}
#endif

void Register() {
  for (const int radius : {4, 10, 50, 300}) {
    for (const Kind kind : {Kind::Empty, Kind::Pillared, Kind::Corridor, Kind::Forest}) {
      const std::string at =
          std::string("fov/") + KindNames[static_cast<int>(kind)] + "/r" + std::to_string(radius);
      benchmark::RegisterBenchmark((at + "/symmetric").c_str(), OurFov, kind, radius,
                                   FovRule::Symmetric);
      benchmark::RegisterBenchmark((at + "/permissive").c_str(), OurFov, kind, radius,
                                   FovRule::Permissive);
#ifdef HAVE_LIBTCOD
      for (const TcodAlgorithm& a : TcodAlgorithms) {
        benchmark::RegisterBenchmark((at + "/libtcod_" + a.name).c_str(), TcodFov, kind, radius,
                                     a.algorithm);
      }
#endif
    }
  }
  for (const int side : {200, 1000}) {
    const std::string at = std::to_string(side);
    benchmark::RegisterBenchmark(("dijkstra/" + at).c_str(), OurDijkstra, side)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("path/" + at).c_str(), OurPath, side)
        ->Unit(benchmark::kMicrosecond);
#ifdef HAVE_LIBTCOD
    benchmark::RegisterBenchmark(("dijkstra/" + at + "/libtcod").c_str(), TcodDijkstra, side)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("path/" + at + "/libtcod").c_str(), TcodPath, side)
        ->Unit(benchmark::kMicrosecond);
#endif
  }
}

}  // namespace

// Every allocation of the process counted, for the allocs counter.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
  Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
