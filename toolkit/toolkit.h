/// @file
/// The roguelike toolkit: grids of values, field of view, Dijkstra maps,
/// paths and straight lines. It draws nothing and depends on nothing but
/// the standard library, so any layer of the library, and any program, may
/// use it on its own.
#pragma once

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace glyphconsole::toolkit {

/// A cell of a grid, or a position in it.
struct Point {
  int x = 0;  ///< the column, 0 at the left
  int y = 0;  ///< the row, 0 at the top
  /// Whether both coordinates are equal.
  friend bool operator==(Point, Point) = default;
};

/// A width × height grid of values of type T, stored by rows. Reading or
/// writing a cell outside it is a programming error, checked by assert in
/// debug builds.
template <class T>
class Grid {
 public:
  /// An empty grid, 0 × 0.
  Grid() = default;
  /// A width × height grid with every cell set to fill (negative sizes make
  /// an empty grid).
  /// @param width the number of columns
  /// @param height the number of rows
  /// @param fill the value of every cell
  Grid(int width, int height, T fill = T{})
      : width_(width > 0 && height > 0 ? width : 0), height_(width > 0 && height > 0 ? height : 0),
        cells_(Allocate(Size())) {
    std::fill_n(cells_.get(), Size(), fill);
  }
  /// A copy of other, cell for cell.
  /// @param other the grid copied
  Grid(const Grid& other) : width_(other.width_), height_(other.height_), cells_(Allocate(Size())) {
    std::copy_n(other.cells_.get(), Size(), cells_.get());
  }
  /// Takes other's cells, leaving it empty.
  /// @param other the grid moved from
  Grid(Grid&& other) noexcept
      : width_(std::exchange(other.width_, 0)), height_(std::exchange(other.height_, 0)),
        cells_(std::move(other.cells_)) {}
  /// Becomes a copy of other.
  /// @param other the grid copied
  /// @return this grid
  Grid& operator=(const Grid& other) {
    if (this != &other) *this = Grid(other);
    return *this;
  }
  /// Takes other's cells, leaving it empty.
  /// @param other the grid moved from
  /// @return this grid
  Grid& operator=(Grid&& other) noexcept {
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    cells_ = std::move(other.cells_);
    return *this;
  }
  ~Grid() = default;

  /// The number of columns.
  /// @return the width, 0 for an empty grid
  int Width() const { return width_; }
  /// The number of rows.
  /// @return the height, 0 for an empty grid
  int Height() const { return height_; }
  /// Whether cell (x, y) lies inside the grid.
  /// @param x the column
  /// @param y the row
  /// @return true when 0 ≤ x < Width() and 0 ≤ y < Height()
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  /// Cell (x, y), to read or write.
  /// @param x the column, 0 to Width() - 1
  /// @param y the row, 0 to Height() - 1
  /// @return the cell
  T& operator()(int x, int y) { return cells_[Index(x, y)]; }
  /// Cell (x, y), to read.
  /// @param x the column, 0 to Width() - 1
  /// @param y the row, 0 to Height() - 1
  /// @return the cell
  const T& operator()(int x, int y) const { return cells_[Index(x, y)]; }
  /// The cells by rows, Width() × Height() of them: cell (x, y) is
  /// Data()[y * Width() + x].
  /// @return the first cell, null for an empty grid
  T* Data() { return cells_.get(); }
  /// The cells by rows, to read (see the other Data).
  /// @return the first cell, null for an empty grid
  const T* Data() const { return cells_.get(); }
  /// Sets every cell to value.
  /// @param value the new value of every cell
  void Fill(const T& value) { std::fill_n(cells_.get(), Size(), value); }

 private:
  // Room for n cells, none for an empty grid; the caller writes them all,
  // so they are left uninitialised (make_unique_for_overwrite, which says
  // so, is missing from the web build's C++ library).
  static std::unique_ptr<T[]> Allocate(std::size_t n) {
    return n == 0 ? nullptr : std::unique_ptr<T[]>(new T[n]);  // NOLINT(modernize-make-unique)
  }
  std::size_t Size() const {
    return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  }
  std::size_t Index(int x, int y) const {
    assert(Contains(x, y));
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  // Plain cells, so that Grid<bool> stores real bools, each addressable,
  // and not std::vector<bool>'s packed bits.
  std::unique_ptr<T[]> cells_;
};

/// How FieldOfView decides what the origin sees. Both are symmetric between
/// transparent cells: B is visible from A exactly when A is visible from B.
enum class FovRule {
  /// Symmetric shadowcasting: a transparent cell is visible when the line
  /// from the centre of the origin to its centre is clear of opaque cells
  /// (within the shadows the opaque cells cast); an opaque cell when any
  /// part of it is lit. Rooms and pillars look as a player expects.
  Symmetric,
  /// Precise permissive field of view: a cell is visible when some straight
  /// line joins the inside of the origin's square to the inside of the
  /// cell's square without crossing the inside of a wall. The line may
  /// graze a wall's side and pass through the point where two walls meet
  /// corner to corner, but not along the seam of two walls side by side. It
  /// sees more than Symmetric, around pillars and past corners.
  Permissive,
};

/// The cells visible from origin: true where visible. The origin is always
/// visible; nothing outside the grid is, and the grid's edge blocks the view.
/// @param transparent true where light passes (floor), false where it does
///   not (wall)
/// @param origin where the viewer stands, inside the grid (an origin
///   outside it sees nothing)
/// @param radius 0 for no limit; otherwise only the cells with
///   dx² + dy² ≤ radius² can be visible (a negative radius: the origin alone)
/// @param rule Symmetric or Permissive
/// @param light_walls whether an opaque cell the light reaches is visible
///   (true) or never (false)
/// @return a grid the size of transparent
Grid<bool> FieldOfView(const Grid<bool>& transparent, Point origin, int radius = 0,
                       FovRule rule = FovRule::Symmetric, bool light_walls = true);

/// FieldOfView into a grid the caller keeps, which it resizes to the size of
/// transparent only when the sizes differ: called again with the same
/// grid, it allocates nothing.
/// @param transparent true where light passes, false where it does not
/// @param origin where the viewer stands, inside the grid
/// @param visible set to true where visible, false elsewhere
/// @param radius 0 for no limit; otherwise dx² + dy² ≤ radius²
/// @param rule Symmetric or Permissive
/// @param light_walls whether an opaque cell the light reaches is visible
void FieldOfView(const Grid<bool>& transparent, Point origin, Grid<bool>& visible, int radius = 0,
                 FovRule rule = FovRule::Symmetric, bool light_walls = true);

/// The distance DijkstraMap gives walls and the cells from which no goal
/// can be reached (and any distance too large for an int).
inline constexpr int Unreachable = INT_MAX;

/// A Dijkstra map: for every cell, the cost of the cheapest walk from it to
/// the nearest goal. Entering a cell costs its cost times cardinal for a
/// straight step or times diagonal for a diagonal one, so a goal's cost is
/// paid and the starting cell's is not. A diagonal step needs only its
/// target to be passable (corners may be cut).
/// @param cost the cost of entering each cell; 0 or less is a wall
/// @param goals the goals, distance 0; those outside the grid or on a wall
///   are ignored
/// @param cardinal the multiplier of a straight step, at least 1
/// @param diagonal the multiplier of a diagonal step; 0 allows straight
///   steps only
/// @return a grid the size of cost: 0 on the goals, Unreachable on walls and
///   on the cells that reach no goal
/// @throws std::invalid_argument when cardinal < 1 or diagonal < 0
Grid<int> DijkstraMap(const Grid<int>& cost, std::span<const Point> goals, int cardinal = 2,
                      int diagonal = 3);

/// A cheapest path from one cell to another (A*), under DijkstraMap's costs:
/// its cost equals DijkstraMap's distance at from for the goal to.
/// @param cost the cost of entering each cell; 0 or less is a wall
/// @param from where the walk starts
/// @param to where it ends
/// @param cardinal the multiplier of a straight step, at least 1
/// @param diagonal the multiplier of a diagonal step; 0 allows straight
///   steps only
/// @return the cells after from up to and including to, each a step from
///   the one before; empty when no path exists, when from or to is a wall
///   or outside the grid, or when from == to
/// @throws std::invalid_argument when cardinal < 1 or diagonal < 0
std::vector<Point> FindPath(const Grid<int>& cost, Point from, Point to, int cardinal = 2,
                            int diagonal = 3);

/// FindPath with a heuristic of the caller's: the path found is the
/// cheapest as long as the heuristic never overestimates the remaining cost.
/// @param cost the cost of entering each cell; 0 or less is a wall
/// @param from where the walk starts
/// @param to where it ends
/// @param heuristic the estimated cost from a cell (first argument) to to
///   (second argument), never more than the real cost; a constant 0 makes it
///   Dijkstra's search
/// @param cardinal the multiplier of a straight step, at least 1
/// @param diagonal the multiplier of a diagonal step; 0 allows straight
///   steps only
/// @return as FindPath
/// @throws std::invalid_argument when cardinal < 1 or diagonal < 0
std::vector<Point> FindPath(const Grid<int>& cost, Point from, Point to,
                            const std::function<int(Point, Point)>& heuristic, int cardinal = 2,
                            int diagonal = 3);

/// Rolls down a Dijkstra map: from each cell, to the neighbour with the
/// lowest value if it is strictly lower, until no neighbour is. On a map
/// from DijkstraMap the walk ends at a goal; on a safety or chase map made
/// from one it is the way a monster goes. Among equally low neighbours the
/// straight ones come first.
/// @param distance the map; Unreachable cells are never entered
/// @param from where the walk starts
/// @param diagonal 0 for straight steps only; anything else allows diagonal
///   ones too
/// @return the cells after from, each lower than the one before; empty when
///   from is a goal (no lower neighbour), Unreachable or outside the map
std::vector<Point> Downhill(const Grid<int>& distance, Point from, int diagonal = 3);

/// The cells of a straight line from a to b, both included (Bresenham's).
/// Ties are broken so that Line(b, a) is Line(a, b) reversed.
/// @param a the first cell
/// @param b the last cell
/// @return max(|dx|, |dy|) + 1 cells, each a step from the one before
std::vector<Point> Line(Point a, Point b);

}  // namespace glyphconsole::toolkit
