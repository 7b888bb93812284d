// Timing for the benchmarks: checked rounds of repetitions, the best of them.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

constexpr int rounds = 15;

// Nanoseconds per repetition of body in one round of n.  Each repetition
// answers a number that is added up; a round whose sum is not n * each did
// other work than it claims and ends the benchmark.
template <class Body>
double roundNsPer(Body& body, int n, std::int64_t each) {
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
  return took.count() / n;
}

// The best round of each measurement, their rounds taken in turn so that
// all of them meet the machine in the same moods.  Each measurement is a
// callable that runs one round and answers its nanoseconds per repetition.
template <class... Round>
std::array<double, sizeof...(Round)> bestRoundsInTurn(Round&&... round) {
  std::array<double, sizeof...(Round)> best;
  best.fill(1e300);
  for (int r = 0; r < rounds; ++r) {
    std::size_t i = 0;
    ((best[i] = std::min(best[i], round()), ++i), ...);
  }
  return best;
}

// The best rounds of two bodies that take turns.
template <class A, class B>
std::pair<double, double> bestNsPerInTurn(A&& a, B&& b, int n, std::int64_t each) {
  auto best = bestRoundsInTurn([&] { return roundNsPer(a, n, each); },
                               [&] { return roundNsPer(b, n, each); });
  return {best[0], best[1]};
}

// One line of a benchmark's report: a cost against its peer's and the goal
// for their ratio.
inline void reportRatio(const char* what, double ns, const char* peer, double peerNs, double goal) {
  double ratio = ns / peerNs;
  std::printf("%-28s %7.1f ns | %-30s %7.1f ns | ratio %5.2f, goal <= %.2f: %s\n", what, ns, peer,
              peerNs, ratio, goal, ratio <= goal ? "met" : "MISSED");
}
