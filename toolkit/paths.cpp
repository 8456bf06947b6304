// Dijkstra maps, A* paths and rolling down a map. The searches work on a
// copy of the costs framed by a border of walls, so that a step never needs
// a bounds check, with the thread's scratch arrays reused from call to call.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "toolkit.h"

namespace glyphconsole::toolkit {
namespace {

// The eight steps in the framed grid's indices, straight ones first: step k
// is straight for k < 4.
struct Steps {
  std::ptrdiff_t offset[8];
  int dx[8];
  int dy[8];
};

constexpr int StepDx[8] = {0, 1, 0, -1, 1, 1, -1, -1};
constexpr int StepDy[8] = {-1, 0, 1, 0, -1, 1, 1, -1};

Steps MakeSteps(std::ptrdiff_t stride) {
  Steps s{};
  for (int k = 0; k < 8; ++k) {
    s.dx[k] = StepDx[k];
    s.dy[k] = StepDy[k];
    s.offset[k] = StepDy[k] * stride + StepDx[k];
  }
  return s;
}

void CheckCosts(int cardinal, int diagonal) {
  if (cardinal < 1) throw std::invalid_argument("the cost of a straight step must be at least 1");
  if (diagonal < 0) throw std::invalid_argument("the cost of a diagonal step must not be negative");
}

// The costs framed by a border of walls, one cell wide, in the thread's
// scratch array, and the least cost of a passable cell (0 when none is).
struct Framed {
  int width = 0;  // of the frame: the grid's width + 2
  std::vector<int>* cells = nullptr;
  int least = 0;

  std::ptrdiff_t Index(Point p) const {
    return static_cast<std::ptrdiff_t>(p.y + 1) * width + (p.x + 1);
  }
  Point At(std::ptrdiff_t i) const {
    return {static_cast<int>(i % width) - 1, static_cast<int>(i / width) - 1};
  }
};

Framed Frame(const Grid<int>& cost) {
  thread_local std::vector<int> cells;
  const int w = cost.Width() + 2;
  const int h = cost.Height() + 2;
  cells.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  int least = 0;
  for (int y = 0; y < cost.Height(); ++y) {
    int* row = cells.data() + static_cast<std::ptrdiff_t>(y + 1) * w + 1;
    for (int x = 0; x < cost.Width(); ++x) {
      const int c = cost(x, y);
      row[x] = c > 0 ? c : 0;
      if (c > 0 && (least == 0 || c < least)) least = c;
    }
  }
  return {w, &cells, least};
}

// A node of the searches' heaps: the lower key first.
struct Entry {
  std::uint64_t key;
  std::ptrdiff_t index;
};
struct Later {
  bool operator()(const Entry& a, const Entry& b) const { return a.key > b.key; }
};

constexpr std::int64_t Limit = Unreachable;

// The dearest step DijkstraMap still makes with a ring of buckets rather
// than a heap: the ring walks every distance up to the farthest, so it pays
// only while steps, and so distances, stay small.
constexpr std::int64_t BucketSteps = 64;

}  // namespace

Grid<int> DijkstraMap(const Grid<int>& cost, std::span<const Point> goals, int cardinal,
                      int diagonal) {
  CheckCosts(cardinal, diagonal);
  const Framed framed = Frame(cost);
  const std::vector<int>& cells = *framed.cells;
  thread_local std::vector<int> dist;
  dist.assign(cells.size(), Unreachable);
  const Steps steps = MakeSteps(framed.width);
  const int directions = diagonal > 0 ? 8 : 4;
  int most = 0;  // the dearest cell
  for (const int c : cells) most = std::max(most, c);
  const std::int64_t dearest_step = static_cast<std::int64_t>(most) * std::max(cardinal, diagonal);

  // Settles cell i at distance d: offers each passable neighbour the walk
  // through i (entering i costs i's cost) to queue.
  auto settle = [&](std::ptrdiff_t i, std::int64_t d, auto&& queue) {
    const std::int64_t c = cells[static_cast<std::size_t>(i)];
    for (int k = 0; k < directions; ++k) {
      const std::ptrdiff_t n = i + steps.offset[k];
      const std::size_t ni = static_cast<std::size_t>(n);
      if (cells[ni] == 0) continue;
      const std::int64_t nd = d + c * (k < 4 ? cardinal : diagonal);
      if (nd >= Limit || nd >= dist[ni]) continue;
      dist[ni] = static_cast<int>(nd);
      queue(n, nd);
    }
  };
  thread_local std::vector<std::ptrdiff_t> start;
  start.clear();
  for (const Point goal : goals) {
    if (!cost.Contains(goal.x, goal.y) || cost(goal.x, goal.y) <= 0) continue;
    const std::ptrdiff_t i = framed.Index(goal);
    if (dist[static_cast<std::size_t>(i)] == 0) continue;
    dist[static_cast<std::size_t>(i)] = 0;
    start.push_back(i);
  }

  if (dearest_step <= BucketSteps) {
    // Small steps: a ring of buckets, one per distance, as many as the
    // dearest step needs (Dial's algorithm), with no heap to keep.
    thread_local std::vector<std::vector<std::ptrdiff_t>> ring;
    const auto size = static_cast<std::size_t>(dearest_step) + 1;
    if (ring.size() < size) ring.resize(size);
    for (auto& bucket : ring) bucket.clear();
    std::size_t waiting = start.size();
    ring[0] = start;
    auto queue = [&](std::ptrdiff_t n, std::int64_t nd) {
      ring[static_cast<std::size_t>(nd) % size].push_back(n);
      ++waiting;
    };
    for (std::int64_t d = 0; waiting > 0; ++d) {
      std::vector<std::ptrdiff_t>& bucket = ring[static_cast<std::size_t>(d) % size];
      // A step costs 1 to size - 1: settling never adds to this bucket.
      for (const std::ptrdiff_t i : bucket) {
        if (dist[static_cast<std::size_t>(i)] == d) settle(i, d, queue);
      }
      waiting -= bucket.size();
      bucket.clear();
    }
  } else {
    thread_local std::vector<Entry> heap;
    heap.clear();
    for (const std::ptrdiff_t i : start) heap.push_back({0, i});
    auto queue = [&](std::ptrdiff_t n, std::int64_t nd) {
      heap.push_back({static_cast<std::uint64_t>(nd) << 32, n});
      std::push_heap(heap.begin(), heap.end(), Later{});
    };
    while (!heap.empty()) {
      std::pop_heap(heap.begin(), heap.end(), Later{});
      const Entry e = heap.back();
      heap.pop_back();
      const auto d = static_cast<std::int64_t>(e.key >> 32);
      if (d == dist[static_cast<std::size_t>(e.index)]) settle(e.index, d, queue);
    }
  }

  Grid<int> result(cost.Width(), cost.Height());
  for (int y = 0; y < cost.Height(); ++y) {
    std::copy_n(dist.begin() + framed.Index({0, y}), cost.Width(),
                result.Data() + static_cast<std::ptrdiff_t>(y) * cost.Width());
  }
  return result;
}

namespace {

// A* from `from` to `to`: the search runs from `to` towards `from`, over the
// reversed steps, so that each cell's cost is paid when stepping into it on
// the way out and the path is read forward by following each cell's parent.
// framed is Frame(cost).
template <class Heuristic>
std::vector<Point> AStar(const Grid<int>& cost, const Framed& framed, Point from, Point to,
                         Heuristic heuristic, int cardinal, int diagonal) {
  CheckCosts(cardinal, diagonal);
  std::vector<Point> path;
  if (from == to || !cost.Contains(from.x, from.y) || !cost.Contains(to.x, to.y) ||
      cost(from.x, from.y) <= 0 || cost(to.x, to.y) <= 0) {
    return path;
  }
  const std::vector<int>& cells = *framed.cells;
  thread_local std::vector<int> g;
  thread_local std::vector<int> h;                 // -1 until the heuristic is asked
  thread_local std::vector<std::uint8_t> towards;  // the step towards `to`
  thread_local std::vector<Entry> heap;
  g.assign(cells.size(), Unreachable);
  h.assign(cells.size(), -1);
  towards.assign(cells.size(), 0);
  heap.clear();
  const std::ptrdiff_t start = framed.Index(from);
  const std::ptrdiff_t goal = framed.Index(to);
  const Steps steps = MakeSteps(framed.width);
  const int directions = diagonal > 0 ? 8 : 4;
  // The key: f in the high bits, then h, so that among equal f the cell
  // nearer `from` comes first.
  auto key = [](std::int64_t f, std::int64_t hv) {
    return static_cast<std::uint64_t>(f) << 31 | static_cast<std::uint64_t>(hv);
  };
  auto estimate = [&](std::ptrdiff_t i) {
    int& hv = h[static_cast<std::size_t>(i)];
    if (hv < 0) hv = std::clamp(heuristic(framed.At(i), from), 0, Unreachable - 1);
    return hv;
  };
  g[static_cast<std::size_t>(goal)] = 0;
  heap.push_back({key(estimate(goal), estimate(goal)), goal});
  bool found = false;
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), Later{});
    const Entry e = heap.back();
    heap.pop_back();
    const std::size_t i = static_cast<std::size_t>(e.index);
    const std::int64_t gi = g[i];
    if (static_cast<std::int64_t>(e.key >> 31) != gi + h[i]) continue;  // a stale entry
    if (e.index == start) {
      found = true;
      break;
    }
    // Stepping from neighbour n into this cell costs this cell's cost.
    const std::int64_t c = cells[i];
    for (int k = 0; k < directions; ++k) {
      const std::ptrdiff_t n = e.index + steps.offset[k];
      const std::size_t ni = static_cast<std::size_t>(n);
      if (cells[ni] == 0) continue;
      const std::int64_t ng = gi + c * (k < 4 ? cardinal : diagonal);
      if (ng >= Limit || ng >= g[ni]) continue;
      const std::int64_t f = ng + estimate(n);
      if (f >= Limit) continue;
      g[ni] = static_cast<int>(ng);
      towards[ni] = static_cast<std::uint8_t>(k ^ 2);  // the opposite step
      heap.push_back({key(f, h[ni]), n});
      std::push_heap(heap.begin(), heap.end(), Later{});
    }
  }
  if (!found) return path;
  for (std::ptrdiff_t i = start; i != goal;) {
    i += steps.offset[towards[static_cast<std::size_t>(i)]];
    path.push_back(framed.At(i));
  }
  return path;
}

}  // namespace

std::vector<Point> FindPath(const Grid<int>& cost, Point from, Point to, int cardinal,
                            int diagonal) {
  // The least a step can cost: octile distance with the cheapest cell.
  const Framed framed = Frame(cost);
  const int least = framed.least;
  const std::int64_t straight = static_cast<std::int64_t>(least) * cardinal;
  const std::int64_t slant =
      static_cast<std::int64_t>(least) * (diagonal == 0 ? 2 * cardinal : diagonal);
  auto octile = [straight, slant](Point a, Point b) {
    const std::int64_t dx = a.x > b.x ? a.x - b.x : b.x - a.x;
    const std::int64_t dy = a.y > b.y ? a.y - b.y : b.y - a.y;
    const std::int64_t lo = std::min(dx, dy);
    const std::int64_t hi = std::max(dx, dy);
    // With a diagonal cheaper than a straight step, every step may be one.
    const std::int64_t e =
        slant >= straight ? std::min(slant, 2 * straight) * lo + straight * (hi - lo) : slant * hi;
    return static_cast<int>(std::min<std::int64_t>(e, Unreachable - 1));
  };
  return AStar(cost, framed, from, to, octile, cardinal, diagonal);
}

std::vector<Point> FindPath(const Grid<int>& cost, Point from, Point to,
                            const std::function<int(Point, Point)>& heuristic, int cardinal,
                            int diagonal) {
  return AStar(cost, Frame(cost), from, to, heuristic, cardinal, diagonal);
}

std::vector<Point> Downhill(const Grid<int>& distance, Point from, int diagonal) {
  std::vector<Point> path;
  if (!distance.Contains(from.x, from.y)) return path;
  const int directions = diagonal != 0 ? 8 : 4;
  Point at = from;
  int value = distance(at.x, at.y);
  while (value != Unreachable) {
    Point best = at;
    int lowest = value;
    for (int k = 0; k < directions; ++k) {
      const int x = at.x + StepDx[k];
      const int y = at.y + StepDy[k];
      if (distance.Contains(x, y) && distance(x, y) < lowest) {
        lowest = distance(x, y);
        best = {x, y};
      }
    }
    if (best == at) break;
    path.push_back(best);
    at = best;
    value = lowest;
  }
  return path;
}

std::vector<Point> Line(Point a, Point b) {
  // Drawn always from the lesser end, so that both directions take the
  // same cells; the other direction is that list reversed.
  const bool reversed = b.x < a.x || (b.x == a.x && b.y < a.y);
  if (reversed) std::swap(a, b);
  const std::int64_t dx = static_cast<std::int64_t>(b.x) - a.x;  // >= 0
  const std::int64_t dy = std::abs(static_cast<std::int64_t>(b.y) - a.y);
  const int sy = b.y < a.y ? -1 : 1;
  const std::int64_t n = std::max(dx, dy);
  std::vector<Point> cells;
  cells.reserve(static_cast<std::size_t>(n) + 1);
  std::int64_t err = 0;
  Point p = a;
  cells.push_back(p);
  for (std::int64_t i = 0; i < n; ++i) {
    if (dx >= dy) {
      ++p.x;
      err += 2 * dy;
      if (err > dx) {
        p.y += sy;
        err -= 2 * dx;
      }
    } else {
      p.y += sy;
      err += 2 * dx;
      if (err > dy) {
        ++p.x;
        err -= 2 * dy;
      }
    }
    cells.push_back(p);
  }
  if (reversed) std::reverse(cells.begin(), cells.end());
  return cells;
}

}  // namespace glyphconsole::toolkit
