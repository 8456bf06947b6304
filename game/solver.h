// A player who never guesses. From a first uncovering it opens the cells and
// marks the mines that what the board shows proves, and stops where only a
// guess would go on. It reasons as a careful player does:
// - one digit: as many covered neighbours as the digit still lacks are all
//   mines; a digit with all its mines marked has only safe neighbours;
// - two digits whose covered neighbours overlap: the mines one must have
//   where they overlap fix how many the rest of the other can hold (this
//   takes in one digit's cells lying inside the other's);
// - the count of mines left: none left, or as many as covered cells; one
//   digit that holds all of them, or whose cells leave only mines elsewhere;
//   and, once at most EndgameCells covered cells lie next to open ones,
//   every placement of the mines left over them (and the cells beyond, as
//   one block) that the digits allow.
// Boards of any size, so that tests can check it on boards small enough to
// try every placement of the mines.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace game {

class Solver {
 public:
  // What the solver has found out about a cell.
  enum class Cell : std::uint8_t { Covered, Open, Mine };

  // Covered cells next to open ones up to which the endgame tries every
  // placement of the mines left.
  static constexpr int EndgameCells = 16;

  // A solver for boards of `width` x `height` cells, both at least 1. Cells
  // are numbered row-major: x + y * width.
  Solver(int width, int height);

  // Starts over on the board `mines` (width * height cells, row-major, true
  // = mine): uncovers the cell `first` and reasons as far as it can. A mine
  // on `first` opens nothing. Returns Finished().
  bool Solve(std::span<const bool> mines, int first);

  // Moves the mine on the cell `from` to the cell `to`, which holds none;
  // both must still be covered and undecided. What has been found out so far
  // stays; the digits next to either cell change. Resume() reasons on.
  void MoveMine(int from, int to);

  // Reasons on from where it stopped, after MoveMine. Returns Finished().
  bool Resume();

  // Whether every cell that is not a mine is open.
  [[nodiscard]] bool Finished() const { return open_ == cells_ - mines_; }

  // What is known of the cell `cell`.
  [[nodiscard]] Cell At(int cell) const { return state_[cell]; }

  // Whether the board holds a mine on `cell` (the truth, not what is known).
  [[nodiscard]] bool IsMine(int cell) const { return mine_[cell] != 0; }

  // How many neighbours of the cell `cell` still covered and undecided.
  [[nodiscard]] int CoveredNeighbours(int cell) const { return covered_near_[cell]; }

  // How many neighbours of the cell `cell` are open: a covered cell with
  // none shows nowhere on the board.
  [[nodiscard]] int OpenNeighbours(int cell) const { return open_near_[cell]; }

  // The neighbours of the cell `cell` (three to eight of them).
  [[nodiscard]] std::span<const int> Neighbours(int cell) const {
    return {&near_[static_cast<std::size_t>(cell) * 8], near_count_[cell]};
  }

  // The cells decided so far (opened or marked as mines), in the order they
  // were decided; the first is the first uncovering.
  [[nodiscard]] std::span<const int> Decided() const { return decided_; }

  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return height_; }
  [[nodiscard]] int Cells() const { return cells_; }

 private:
  void Open(int cell);
  void Mark(int cell);
  void Decide(int cell, bool safe);
  void Queue(int cell);
  // Mines not yet marked among the neighbours of the open cell `cell`.
  [[nodiscard]] int Lacking(int cell) const { return digit_[cell] - marked_near_[cell]; }
  [[nodiscard]] bool Adjacent(int a, int b) const;
  bool Run();
  void OneDigit();
  bool TwoDigits();
  bool Pair(int a, int b);
  bool MinesLeft();
  bool Endgame();
  // Gives the edge cells from `index` on each value that fits, with `mines`
  // placed before them.
  void Try(int index, int mines);

  // Whether every placement the endgame could still try is already seen
  // to allow every cell either way.
  [[nodiscard]] bool NothingToLearn() const;

  int width_, height_, cells_;
  std::vector<int> x_, y_;
  std::vector<int> near_;  // eight slots per cell
  std::vector<std::size_t> near_count_;
  std::vector<std::uint8_t> mine_, digit_, covered_near_, marked_near_, open_near_;
  std::vector<Cell> state_;
  int mines_ = 0, open_ = 0, marked_ = 0, covered_ = 0;
  int edge_count_ = 0;  // covered cells next to open ones
  std::vector<int> decided_;
  // Open digits whose neighbours changed: for the one-digit rule, and for
  // the two-digit rule against every digit near them.
  std::vector<int> digit_queue_, pair_queue_;
  std::vector<std::uint8_t> in_digit_queue_, in_pair_queue_;

  // The endgame's search: the covered cells next to open ones (edge), the
  // digits over them as masks of those cells, and what the placements tried
  // so far allowed.
  struct Rule {
    std::uint32_t cells;
    int lacking;
    int placed;     // mines placed in its cells so far
    int undecided;  // its cells not yet given a value
  };
  struct EdgeCell {
    int cell;
    int rule_count;
    std::array<int, 8> rules;
  };
  std::vector<EdgeCell> edge_;
  std::vector<int> edge_index_;  // per cell, its place in edge_ or -1
  std::vector<Rule> rules_;
  std::uint32_t assigned_ = 0, seen_mine_ = 0, seen_safe_ = 0;
  int beyond_ = 0, left_ = 0;
  bool beyond_mine_ = false, beyond_safe_ = false;
};

}  // namespace game
