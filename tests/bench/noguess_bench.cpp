// How long boards without guessing take to generate on the game's board:
// the median, 99th percentile and slowest of many tries at each of a few
// mine counts, each from a first click on a random cell, and then the
// largest count (scanning upwards in steps) at which every try succeeded
// within the budget.
//
//     build/tests/noguess_bench [TRIES [BUDGET_MS [STEP]]]
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "game/board_size.h"
#include "game/noguess.h"

namespace {

struct Figures {
  double median_ms, p99_ms, max_ms;
  int failed;
};

Figures Measure(int mines, int tries, int budget_ms, std::mt19937& rng) {
  const std::function<int(int)> random = [&rng](int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(rng);
  };
  std::vector<double> times;
  int failed = 0;
  for (int t = 0; t < tries; ++t) {
    const int x = random(game::BoardSize), y = random(game::BoardSize);
    const auto start = std::chrono::steady_clock::now();
    const auto layout = game::NoGuessLayout(mines, x, y, random, budget_ms);
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    failed += !layout;
  }
  std::sort(times.begin(), times.end());
  const auto at = [&](double q) {
    return times[std::min(times.size() - 1,
                          static_cast<std::size_t>(q * static_cast<double>(times.size())))];
  };
  return {at(0.5), at(0.99), times.back(), failed};
}

void Print(int mines, const Figures& f) {
  std::printf("%6d %10.2f %10.2f %10.2f %7d\n", mines, f.median_ms, f.p99_ms, f.max_ms, f.failed);
}

}  // namespace

int main(int argc, char** argv) {
  const int tries = argc > 1 ? std::atoi(argv[1]) : 200;
  const int budget_ms = argc > 2 ? std::atoi(argv[2]) : 1000;
  const int step = std::max(argc > 3 ? std::atoi(argv[3]) : 10, 1);
  std::mt19937 rng(20261217);
  std::printf("%d tries per count, budget %d ms\n", tries, budget_ms);
  std::printf("%6s %10s %10s %10s %7s\n", "mines", "median ms", "p99 ms", "max ms", "failed");
  for (const int mines : {64, 150, 200}) {
    Print(mines, Measure(mines, tries, budget_ms, rng));
  }
  std::printf("scanning upwards from 200 in steps of %d:\n", step);
  int last_good = 0;
  for (int mines = 200; mines < game::BoardSize * game::BoardSize; mines += step) {
    const Figures f = Measure(mines, tries, budget_ms, rng);
    Print(mines, f);
    if (f.failed) break;
    last_good = mines;
  }
  std::printf("largest count at which every try succeeded: %d\n", last_good);
}
