// Timing for the benchmarks: the best of several rounds, so that a busy
// moment of the machine does not count.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Nanoseconds per repetition of body, the best of 15 rounds of n.  Each
// repetition answers a number that is added up; a round whose sum is not
// n * each did other work than it claims and ends the benchmark.
template <class Body>
double bestNsPer(Body&& body, int n, std::int64_t each) {
  double best = 1e300;
  for (int round = 0; round < 15; ++round) {
    std::int64_t sum = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) {
      sum += body();
      asm volatile("" : "+r"(sum));  // no folding of the loop, on either side
    }
    std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    if (sum != each * n) {
      std::fprintf(stderr, "benchmark: a round added up to %lld, not %lld\n", (long long)sum,
                   (long long)(each * n));
      std::exit(2);
    }
    best = std::min(best, took.count() / n);
  }
  return best;
}

// One line of a benchmark's report: a cost against its peer's and the goal
// for their ratio.
inline void reportRatio(const char* what, double ns, const char* peer, double peerNs,
                        double goal) {
  double ratio = ns / peerNs;
  std::printf("%-28s %7.1f ns | %-30s %7.1f ns | ratio %5.2f, goal <= %.2f: %s\n", what, ns,
              peer, peerNs, ratio, goal, ratio <= goal ? "met" : "MISSED");
}
