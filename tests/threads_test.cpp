// Calls on many threads at once give the bits of the same calls on one thread. Meant for the
// ThreadSanitizer build (the `tsan` preset), which also reports any data race between calls:
// the library keeps no state, so there must be none.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kelvor/kelvor.h"
#include "support/bits.h"
#include "support/calls.h"
#include "support/generator.h"

namespace kelvor::test {
namespace {

constexpr int kThreads = 16;
constexpr int kCasesPerFunction = 48;

struct Work {
  const Function* function;
  int index;
  Inputs inputs;
  std::uint64_t hash;  // from the single-threaded run
};

std::vector<Work> SingleThreaded() {
  std::vector<Work> work;
  for (const Function& f : Functions()) {
    CaseGenerator generator(f.name);
    for (int n = 0; n < kCasesPerFunction; ++n) {
      Work w{&f, n, generator.Next(), 0};
      const Outcome outcome = Evaluate(f, w.inputs);
      EXPECT_TRUE(outcome.faults.empty()) << "case " << n << " of " << Describe(f, outcome);
      w.hash = HashSlots(outcome.slots);
      work.push_back(w);
    }
  }
  return work;
}

// Every thread runs every case on records of its own, each thread starting elsewhere in the
// list, so that all functions run against one another.
TEST(Threads, EveryFunctionOnSixteenThreadsMatchesOneThread) {
  const std::vector<Work> work = SingleThreaded();
  std::atomic<int> mismatches{0};
  std::vector<std::string> first(kThreads);
  std::vector<std::thread> pool;
  for (int t = 0; t < kThreads; ++t) {
    pool.emplace_back([&, t] {
      const std::size_t size = work.size();
      for (std::size_t k = 0; k < size; ++k) {
        const Work& w = work[(k + static_cast<std::size_t>(t) * size / kThreads) % size];
        const Outcome outcome = Evaluate(*w.function, w.inputs);
        if (HashSlots(outcome.slots) != w.hash || !outcome.faults.empty()) {
          if (mismatches++ == 0 || first[static_cast<std::size_t>(t)].empty()) {
            first[static_cast<std::size_t>(t)] =
                "case " + std::to_string(w.index) + " of " + Describe(*w.function, outcome);
          }
        }
      }
    });
  }
  for (std::thread& th : pool) th.join();
  EXPECT_EQ(mismatches.load(), 0);
  for (const std::string& s : first) {
    if (!s.empty()) ADD_FAILURE() << s;
  }
}

// Inputs shared by all threads are only read: a call that wrote into an input, even to put
// the old value back, would race with the other threads' reads.
TEST(Threads, SharedInputsAreOnlyRead) {
  _tagAARect box{-3.5f, 2.0f, 40.25f, 17.0f};
  _tagMatrix a, b;
  RotationMatrix(&a, 30);
  a.m[2][0] = 5, a.m[2][1] = -7;
  ScaleMatrix(&b, 2, 3);
  _tagPoint curve[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  _tagTransform transform;
  InitTransform(&transform);
  transform.angle = 75, transform.scaleX = 2, transform.shear10 = 0.25f;

  struct Result {
    _tagPoint arc[3 * 5 + 1];
    _tagMatrix product, inverse, composed, ia, ib, ic;
    _tagTransform parts;
    _tagPoint ellipse[13], mapped;
    float det, test;
    bool inside;
  };
  auto run = [&](Result& r) {
    BezierArc(r.arc, 0, &box, 10, 370);
    BezierEllipse(r.ellipse, &box);
    Mult(&a, &b, &r.product);
    Inv(&a, &r.inverse);
    Transform2Matrix(&r.composed, &transform);
    Matrix2Transform(&r.parts, &a);
    Mult(&curve[1], &a, &r.mapped);
    ImplicitizeBezierV(curve, &r.ia, &r.ib, &r.ic);
    r.det = Det(&a);
    r.test = TestPtVsBezier2(0.5f, 0.75f, curve);
    r.inside = boxPtIn(&box, &curve[2]);
  };
  ASSERT_EQ(ArcParts(10, 370), 5);
  // Zeroed first, padding included, so that whole records compare.
  Result alone;
  std::memset(&alone, 0, sizeof alone);
  run(alone);

  std::vector<Result> results(kThreads);
  for (Result& r : results) std::memset(&r, 0, sizeof r);
  std::vector<std::thread> pool;
  for (int t = 0; t < kThreads; ++t) {
    pool.emplace_back([&, t] {
      for (int repeat = 0; repeat < 50; ++repeat) run(results[static_cast<std::size_t>(t)]);
    });
  }
  for (std::thread& th : pool) th.join();
  for (const Result& r : results) {
    EXPECT_EQ(std::memcmp(&r, &alone, sizeof r), 0);
  }
}

}  // namespace
}  // namespace kelvor::test
