// Timing for the benchmarks: the best of several rounds, so that a busy
// moment of the machine does not count.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

// Nanoseconds per repetition of body, the best of seven rounds of n.
inline double bestNsPer(const std::function<void()>& body, int n) {
  double best = 1e300;
  for (int round = 0; round < 7; ++round) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) body();
    std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / n);
  }
  return best;
}
