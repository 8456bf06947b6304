/*
 * Replays a known board to see how far deduction alone gets from a first opening. Solve resets
 * every per-cell count from the true mines, opens the first cell and calls Run. Open and Mark keep
 * the neighbour counts, edge_count_ and decided_ in step, and push each touched open digit onto
 * two work queues. Run drains the one-digit queue, then tries the pair rule, the mine-count rule
 * and the exhaustive endgame in that order, until the board is finished or none of them reports
 * progress. MoveMine changes the truth between calls, and Resume carries on from the same queues
 * and states.
 */
#include "solver.h"

#include <algorithm>
#include <cstdlib>

namespace game {

Solver::Solver(int width, int height)
    : width_(width), height_(height), cells_(width * height), x_(static_cast<std::size_t>(cells_)),
      y_(static_cast<std::size_t>(cells_)), near_(static_cast<std::size_t>(cells_) * 8),
      near_count_(static_cast<std::size_t>(cells_)), mine_(static_cast<std::size_t>(cells_)),
      digit_(static_cast<std::size_t>(cells_)), covered_near_(static_cast<std::size_t>(cells_)),
      marked_near_(static_cast<std::size_t>(cells_)), open_near_(static_cast<std::size_t>(cells_)),
      state_(static_cast<std::size_t>(cells_)), in_digit_queue_(static_cast<std::size_t>(cells_)),
      in_pair_queue_(static_cast<std::size_t>(cells_)),
      edge_index_(static_cast<std::size_t>(cells_), -1) {
  for (int c = 0; c < cells_; ++c) {
    x_[c] = c % width_;
    y_[c] = c / width_;
    std::size_t n = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int x = x_[c] + dx, y = y_[c] + dy;
        // Off-board neighbours are skipped, so a corner gets three, an edge cell five and an inner
        // cell eight; on a 3x3 board cell 0 lists 1, 3 and 4.
        if ((dx || dy) && x >= 0 && y >= 0 && x < width_ && y < height_)
          near_[static_cast<std::size_t>(c) * 8 + n++] = x + y * width_;
      }
    }
    near_count_[c] = n;
  }
  decided_.reserve(static_cast<std::size_t>(cells_));
  digit_queue_.reserve(static_cast<std::size_t>(cells_));
  pair_queue_.reserve(static_cast<std::size_t>(cells_));
  // Endgame fills edge_ only when at most EndgameCells cells are on the edge, and each such cell
  // lies next to at most eight digits, so these reservations bound rules_ too.
  edge_.reserve(EndgameCells + 1);
  rules_.reserve(static_cast<std::size_t>(EndgameCells) * 8);
}

bool Solver::Solve(std::span<const bool> mines, int first) {
  mines_ = open_ = marked_ = edge_count_ = 0;
  covered_ = cells_;
  for (int c = 0; c < cells_; ++c) {
    mine_[c] = mines[c] ? 1 : 0;
    mines_ += mine_[c];
  }
  for (int c = 0; c < cells_; ++c) {
    int n = 0;
    for (const int nb : Neighbours(c)) n += mine_[nb];
    digit_[c] = static_cast<std::uint8_t>(n);
    // Every cell starts covered, so each cell's covered-neighbour count starts at its full
    // neighbour count.
    covered_near_[c] = static_cast<std::uint8_t>(near_count_[c]);
    marked_near_[c] = open_near_[c] = 0;
    state_[c] = Cell::Covered;
    in_digit_queue_[c] = in_pair_queue_[c] = 0;
  }
  decided_.clear();
  digit_queue_.clear();
  pair_queue_.clear();
  // A mine on the first cell opens nothing and leaves decided_ empty.
  if (mine_[first]) return false;
  Open(first);
  return Run();
}

// The mine total is unchanged, so mines_ stays as it is. Only open digits are requeued, because
// Lacking is only read for open cells.
void Solver::MoveMine(int from, int to) {
  mine_[from] = 0;
  mine_[to] = 1;
  for (const int nb : Neighbours(from)) {
    --digit_[nb];
    if (state_[nb] == Cell::Open) Queue(nb);
  }
  for (const int nb : Neighbours(to)) {
    ++digit_[nb];
    if (state_[nb] == Cell::Open) Queue(nb);
  }
}

bool Solver::Resume() { return Run(); }

// The flags keep a cell at most once in each queue; both queues are used as stacks.
void Solver::Queue(int cell) {
  if (!in_digit_queue_[cell]) {
    in_digit_queue_[cell] = 1;
    digit_queue_.push_back(cell);
  }
  if (!in_pair_queue_[cell]) {
    in_pair_queue_[cell] = 1;
    pair_queue_.push_back(cell);
  }
}

void Solver::Open(int cell) {
  state_[cell] = Cell::Open;
  ++open_;
  --covered_;
  // A covered cell with an open neighbour counts in edge_count_, so opening it takes it off the
  // edge.
  if (open_near_[cell]) --edge_count_;
  decided_.push_back(cell);
  Queue(cell);
  for (const int nb : Neighbours(cell)) {
    --covered_near_[nb];
    if (state_[nb] == Cell::Open) Queue(nb);
    // A still-covered neighbour joins the edge when it gets its first open neighbour; open_near_
    // is counted for every neighbour, whatever its state.
    if (open_near_[nb]++ == 0 && state_[nb] == Cell::Covered) ++edge_count_;
  }
}

void Solver::Mark(int cell) {
  state_[cell] = Cell::Mine;
  ++marked_;
  --covered_;
  if (open_near_[cell]) --edge_count_;
  decided_.push_back(cell);
  for (const int nb : Neighbours(cell)) {
    --covered_near_[nb];
    // Raising marked_near_ lowers Lacking for each neighbouring digit, which is why open
    // neighbours are requeued.
    ++marked_near_[nb];
    if (state_[nb] == Cell::Open) Queue(nb);
  }
}

void Solver::Decide(int cell, bool safe) {
  if (safe) {
    Open(cell);
  } else {
    Mark(cell);
  }
}

// Compares coordinates rather than cell numbers, so cells at opposite ends of neighbouring rows
// are not taken as adjacent; a cell counts as adjacent to itself.
bool Solver::Adjacent(int a, int b) const {
  return std::abs(x_[a] - x_[b]) <= 1 && std::abs(y_[a] - y_[b]) <= 1;
}

bool Solver::Run() {
  for (;;) {
    OneDigit();
    if (Finished()) return true;
    // The short-circuit runs the costlier rules only when every cheaper one has found nothing.
    if (!TwoDigits() && !MinesLeft() && !Endgame()) return false;
  }
}

void Solver::OneDigit() {
  while (!digit_queue_.empty()) {
    const int c = digit_queue_.back();
    digit_queue_.pop_back();
    in_digit_queue_[c] = 0;
    if (state_[c] != Cell::Open || covered_near_[c] == 0) continue;
    const int lacking = Lacking(c);
    // Lacking 0 makes every covered neighbour safe; lacking equal to the covered count makes them
    // all mines. For example, a 2 with one mine marked and one covered neighbour marks that
    // neighbour.
    if (lacking != 0 && lacking != covered_near_[c]) continue;
    for (const int nb : Neighbours(c)) {
      if (state_[nb] == Cell::Covered) Decide(nb, lacking == 0);
    }
  }
}

bool Solver::TwoDigits() {
  while (!pair_queue_.empty()) {
    const int a = pair_queue_.back();
    pair_queue_.pop_back();
    in_pair_queue_[a] = 0;
    if (state_[a] != Cell::Open || covered_near_[a] == 0) continue;
    // Digits two cells away or nearer can share covered neighbours.
    for (int y = std::max(y_[a] - 2, 0); y <= std::min(y_[a] + 2, height_ - 1); ++y) {
      for (int x = std::max(x_[a] - 2, 0); x <= std::min(x_[a] + 2, width_ - 1); ++x) {
        const int b = x + y * width_;
        if (b == a || state_[b] != Cell::Open || covered_near_[b] == 0) continue;
        // Stopping at the first pair that decides something lets Run apply the one-digit rule to
        // the freshly queued digits before more pairs are tried.
        if (Pair(a, b)) {
          // Its other pairs are still to be seen.
          Queue(a);
          return true;
        }
      }
    }
  }
  return false;
}

bool Solver::Pair(int a, int b) {
  std::array<int, 8> only_a{};
  int only_a_count = 0, both = 0;
  for (const int nb : Neighbours(a)) {
    if (state_[nb] != Cell::Covered) continue;
    if (Adjacent(nb, b)) {
      ++both;
    } else {
      only_a[only_a_count++] = nb;
    }
  }
  if (both == 0) return false;
  // Every covered neighbour of b that is not shared with a belongs to b alone.
  const int only_b_count = covered_near_[b] - both;
  const int lack_a = Lacking(a), lack_b = Lacking(b);
  // The mines in the shared cells lie between these two.
  const int least = std::max({0, lack_a - only_a_count, lack_b - only_b_count});
  const int most = std::min({both, lack_a, lack_b});
  // If lack_a equals least, the shared cells take all of a's remaining mines, so a's own cells are
  // safe; if even the most the shared cells can hold leaves exactly only_a_count mines, a's own
  // cells are all mines.
  if (only_a_count > 0 && (lack_a == least || lack_a - most == only_a_count)) {
    const bool safe = lack_a == least;
    for (int i = 0; i < only_a_count; ++i) {
      Decide(only_a[i], safe);
    }
    return true;
  }
  if (only_b_count > 0 && (lack_b == least || lack_b - most == only_b_count)) {
    const bool safe = lack_b == least;
    // b's own cells were never collected, so they are found again; no state changed since they
    // were counted, because the branch for a returned.
    for (const int nb : Neighbours(b)) {
      if (state_[nb] != Cell::Covered || Adjacent(nb, a)) continue;
      Decide(nb, safe);
    }
    return true;
  }
  return false;
}

bool Solver::MinesLeft() {
  if (covered_ == 0) return false;
  const int left = mines_ - marked_;
  // The covered cells outside those of the digit `digit` (-1: none) are all
  // safe or all mines.
  const auto decide_rest = [this](int digit, bool safe) {
    for (int c = 0; c < cells_; ++c) {
      if (state_[c] != Cell::Covered || (digit >= 0 && Adjacent(c, digit))) continue;
      Decide(c, safe);
    }
    return true;
  };
  // No mines left makes every covered cell safe; as many mines as covered cells makes every
  // covered cell a mine.
  if (left == 0 || left == covered_) return decide_rest(-1, left == 0);
  // A digit has at most eight covered neighbours: it can only hold all the
  // mines left, or all the safe cells left, when there are that few.
  if (left > 8 && covered_ - left > 8) return false;
  for (int c = 0; c < cells_; ++c) {
    const int near = covered_near_[c];
    // A digit that covers every covered cell leaves nothing outside it to decide.
    if (state_[c] != Cell::Open || near == 0 || near == covered_) continue;
    const int lacking = Lacking(c);
    // For example, with 3 mines left, 10 covered cells and a digit lacking 0 with 7 covered
    // neighbours: 3 - 0 = 10 - 7, so the 3 cells outside it are mines.
    if (lacking == left || left - lacking == covered_ - near)
      return decide_rest(c, lacking == left);
  }
  return false;
}

bool Solver::Endgame() {
  if (edge_count_ == 0 || edge_count_ > EndgameCells) return false;
  edge_.clear();
  for (int c = 0; c < cells_; ++c) {
    if (state_[c] != Cell::Covered || !open_near_[c]) continue;
    edge_index_[c] = static_cast<int>(edge_.size());
    edge_.push_back({c, 0, {}});
  }
  rules_.clear();
  for (int c = 0; c < cells_; ++c) {
    if (state_[c] != Cell::Open || covered_near_[c] == 0) continue;
    const int rule = static_cast<int>(rules_.size());
    std::uint32_t cells = 0;
    for (const int nb : Neighbours(c)) {
      if (state_[nb] != Cell::Covered) continue;
      const int i = edge_index_[nb];
      // With at most EndgameCells edge cells, each bit index fits in the 32-bit mask.
      cells |= 1U << i;
      edge_[i].rules[edge_[i].rule_count++] = rule;
    }
    rules_.push_back({cells, Lacking(c), 0, covered_near_[c]});
  }

  // Cells with no open neighbour are treated as one block: only how many mines they hold matters.
  beyond_ = covered_ - static_cast<int>(edge_.size());
  left_ = mines_ - marked_;
  assigned_ = seen_mine_ = seen_safe_ = 0;
  beyond_mine_ = beyond_safe_ = false;
  Try(0, 0);
  const std::uint32_t all = (1U << edge_.size()) - 1;
  bool learnt = false;
  // No placement at all would mean digits that contradict each other,
  // which a real board never shows; nothing is learnt then.
  if ((seen_mine_ | seen_safe_) == all) {
    // The cells beyond the edge first, while edge_index_ still tells them
    // apart from the edge.
    if (beyond_ > 0 && (!beyond_mine_ || !beyond_safe_)) {
      for (int c = 0; c < cells_; ++c) {
        if (state_[c] != Cell::Covered || edge_index_[c] >= 0) continue;
        // If no fitting placement put a mine beyond the edge, every cell there is safe; otherwise
        // none left it a safe cell, so all of them are mines.
        Decide(c, !beyond_mine_);
      }
      learnt = true;
    }
    for (std::size_t i = 0; i < edge_.size(); ++i) {
      // A cell never seen as a mine in any fitting placement is safe; one never seen as safe is a
      // mine.
      if (!(seen_mine_ >> i & 1U)) {
        Open(edge_[i].cell);
        learnt = true;
      } else if (!(seen_safe_ >> i & 1U)) {
        Mark(edge_[i].cell);
        learnt = true;
      }
    }
  }
  // Restores the rule that edge_index_ is -1 off the edge, which the beyond loop above and the
  // next Endgame call depend on.
  for (const EdgeCell& e : edge_) edge_index_[e.cell] = -1;
  return learnt;
}

bool Solver::NothingToLearn() const {
  const std::uint32_t all = (1U << edge_.size()) - 1;
  // Once every edge cell and the beyond block have been seen both ways, more placements cannot
  // change what is learnt, so Try stops searching.
  return (seen_mine_ & seen_safe_) == all && (beyond_ == 0 || (beyond_mine_ && beyond_safe_));
}

void Solver::Try(int index, int mines) {
  const int edge = static_cast<int>(edge_.size());
  // Prunes branches with more mines than are left, or too few cells still to fill to reach left_.
  // For example, left_ 3, beyond_ 0, two edge cells to go and 0 mines placed gives 0 + 2 + 0 < 3.
  if (NothingToLearn() || mines > left_ || mines + (edge - index) + beyond_ < left_) return;
  if (index == edge) {
    seen_mine_ |= assigned_;
    seen_safe_ |= ~assigned_ & ((1U << edge) - 1);
    const int rest = left_ - mines;
    // The mines not placed on the edge go beyond it: some mine there if rest > 0, some safe cell
    // if rest < beyond_.
    beyond_mine_ = beyond_mine_ || rest > 0;
    beyond_safe_ = beyond_safe_ || rest < beyond_;
    return;
  }
  const EdgeCell& e = edge_[index];
  for (int value = 0; value <= 1; ++value) {
    bool fits = true;
    for (int r = 0; r < e.rule_count; ++r) {
      Rule& rule = rules_[e.rules[r]];
      rule.placed += value;
      --rule.undecided;
      // A rule still fits while its placed mines do not exceed lacking and its undecided cells can
      // still make up the difference.
      fits = fits && rule.placed <= rule.lacking && rule.placed + rule.undecided >= rule.lacking;
    }
    if (fits) {
      if (value) assigned_ |= 1U << index;
      Try(index + 1, mines + value);
      assigned_ &= ~(1U << index);
    }
    // The changes were applied to every rule before fits was known, so they are undone whether or
    // not the branch was tried.
    for (int r = 0; r < e.rule_count; ++r) {
      Rule& rule = rules_[e.rules[r]];
      rule.placed -= value;
      ++rule.undecided;
    }
  }
}

}  // namespace game
