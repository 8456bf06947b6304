#include "noguess.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "solver.h"

namespace game {
namespace {

constexpr int kCells = BoardSize * BoardSize;

// One search for a layout: a solver over the layout being changed, and the
// lists a change is drawn from, kept between changes so that none allocates.
class Generator {
 public:
  Generator(int mines, int first, const std::function<int(int)>& random)
      : mines_(mines), first_(first), random_(random), solver_(BoardSize, BoardSize) {
    for (auto* list :
         {&free_cells_, &stuck_, &free_inside_, &mined_inside_, &free_edge_, &mined_edge_})
      list->reserve(kCells);
    // The first cell's neighbours stay free where the count leaves room.
    const auto near = solver_.Neighbours(first);
    keep_free_[first] = 1;
    if (mines <= kCells - 1 - static_cast<int>(near.size()))
      for (const int nb : near) keep_free_[nb] = 1;
    for (int c = 0; c < kCells; ++c)
      if (!keep_free_[c]) free_cells_.push_back(c);
  }

  // Whether no layout can do: the first cell's neighbours are not all free,
  // so a guess among them is left, unless the first cell is the only free
  // cell of the board.
  [[nodiscard]] bool Hopeless() const {
    return mines_ < kCells - 1 && !keep_free_[solver_.Neighbours(first_)[0]];
  }

  // Lays out the mines at random and solves from the first cell.
  bool Draw() {
    layout_.fill(false);
    // The first `mines_` cells of a partial shuffle.
    for (int m = 0; m < mines_; ++m) {
      const int pick = m + random_(static_cast<int>(free_cells_.size()) - m);
      std::swap(free_cells_[m], free_cells_[pick]);
      layout_[free_cells_[m]] = true;
    }
    return solver_.Solve(layout_, first_);
  }

  // Moves mines where the solver stopped: the covered cells of one digit it
  // could not settle are all cleared, or failing that all filled, with mines
  // taken from or put on covered cells that show nowhere, else on other
  // covered cells. Returns false when no such move exists.
  bool Change() {
    stuck_.clear();
    free_inside_.clear();
    mined_inside_.clear();
    free_edge_.clear();
    mined_edge_.clear();
    for (int c = 0; c < kCells; ++c)
      if (solver_.At(c) == Solver::Cell::Open && solver_.CoveredNeighbours(c) > 0)
        stuck_.push_back(c);
    if (stuck_.empty()) return false;
    const int digit = stuck_[random_(static_cast<int>(stuck_.size()))];

    std::array<int, 8> target{};
    int target_count = 0, target_mines = 0;
    for (const int nb : solver_.Neighbours(digit)) {
      if (solver_.At(nb) != Solver::Cell::Covered) continue;
      target[target_count++] = nb;
      target_mines += solver_.IsMine(nb);
      in_target_[nb] = 1;
    }
    for (int c = 0; c < kCells; ++c) {
      if (solver_.At(c) != Solver::Cell::Covered || in_target_[c]) continue;
      const bool shows = solver_.OpenNeighbours(c) > 0;
      (solver_.IsMine(c) ? (shows ? mined_edge_ : mined_inside_)
                         : (shows ? free_edge_ : free_inside_))
          .push_back(c);
    }
    for (int i = 0; i < target_count; ++i) in_target_[target[i]] = 0;

    const int target_free = target_count - target_mines;
    const auto fits = [](const std::vector<int>& list, int need) {
      return static_cast<int>(list.size()) >= need;
    };
    bool clear = true;
    std::vector<int>* pool = &free_inside_;
    if (!fits(free_inside_, target_mines)) {
      if (fits(mined_inside_, target_free)) {
        clear = false;
        pool = &mined_inside_;
      } else {
        free_inside_.insert(free_inside_.end(), free_edge_.begin(), free_edge_.end());
        mined_inside_.insert(mined_inside_.end(), mined_edge_.begin(), mined_edge_.end());
        clear = fits(free_inside_, target_mines);
        pool = clear ? &free_inside_ : &mined_inside_;
        if (!clear && !fits(mined_inside_, target_free)) return false;
      }
    }
    for (int i = 0; i < target_count; ++i) {
      const int cell = target[i];
      if (solver_.IsMine(cell) != clear) continue;
      const int pick = random_(static_cast<int>(pool->size()));
      const int other = (*pool)[pick];
      (*pool)[pick] = pool->back();
      pool->pop_back();
      if (clear) {
        solver_.MoveMine(cell, other);
      } else {
        solver_.MoveMine(other, cell);
      }
    }
    return true;
  }

  Solver& solver() { return solver_; }

  // The layout as the solver now holds it, solved afresh: the changes kept
  // what had been found out under the digits of the time, which the final
  // digits may not prove on their own.
  bool Recheck() {
    for (int c = 0; c < kCells; ++c) layout_[c] = solver_.IsMine(c);
    return solver_.Solve(layout_, first_);
  }

  [[nodiscard]] const MineLayout& layout() const { return layout_; }

 private:
  int mines_, first_;
  const std::function<int(int)>& random_;
  Solver solver_;
  MineLayout layout_{};
  std::array<std::uint8_t, kCells> keep_free_{}, in_target_{};
  std::vector<int> free_cells_, stuck_, free_inside_, mined_inside_, free_edge_, mined_edge_;
};

}  // namespace

std::optional<MineLayout> NoGuessLayout(int mines, int first_x, int first_y,
                                        const std::function<int(int)>& random, int budget_ms) {
  if (mines < 0 || mines >= kCells || first_x < 0 || first_y < 0 || first_x >= BoardSize ||
      first_y >= BoardSize)
    return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(budget_ms);
  const auto in_time = [&] { return std::chrono::steady_clock::now() < deadline; };
  Generator generator(mines, first_x + first_y * BoardSize, random);
  if (generator.Hopeless()) return std::nullopt;
  do {
    // A new layout, changed where the solver stops until it finishes or no
    // change is left to make.
    bool solved = generator.Draw();
    while (!solved && in_time() && generator.Change())
      solved = generator.solver().Resume() && generator.Recheck();
    if (solved) return generator.layout();
  } while (in_time());
  return std::nullopt;
}

}  // namespace game
