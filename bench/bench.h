// Shared pieces of the kelvor benchmark: the timing loop with its allocation count, the
// deterministic inputs, and the rough geometric checks that every library's output passes
// once before it is timed, so that no one measures an empty or wrong loop.
#ifndef KELVOR_BENCH_BENCH_H
#define KELVOR_BENCH_BENCH_H

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "alloc_counter.h"

namespace bench {

// Times body() once per iteration; each call does `ops` operations of the case. Allocations
// are counted over untimed calls of the same body before the timed loop, so that nothing the
// benchmark framework does is counted.
template <class Body>
void Measure(benchmark::State& state, int ops, Body&& body) {
  constexpr int kAllocRuns = 8;
  const std::uint64_t a0 = AllocCount();
  for (int r = 0; r < kAllocRuns; ++r) body();
  const std::uint64_t a1 = AllocCount();
  for (auto _ : state) body();
  state.counters["ops"] = ops;
  state.counters["allocs_per_op"] = double(a1 - a0) / (double(kAllocRuns) * ops);
  state.SetItemsProcessed(state.iterations() * ops);
}

// The skeleton of every case: body() once, its outputs checked (check() returns what
// disagrees, empty when all agree), then timed by Measure. A failed check marks the case with
// the error instead of a time.
template <class Body, class Check>
void CheckThenMeasure(benchmark::State& state, int ops, Body&& body, Check&& check) {
  body();
  const std::string err = check();
  if (!err.empty()) return state.SkipWithError(err.c_str());
  Measure(state, ops, body);
}

// The same for a case written once for kelvor and for the call floor (Api is KelvorApi or
// CallFloorApi): the floor's functions store zeros, so its outputs are never checked.
template <class Api, class Body, class Check>
void CheckThenMeasure(benchmark::State& state, int ops, Body&& body, Check&& check) {
  CheckThenMeasure(state, ops, body, [&]() -> std::string { return Api::kIsCallFloor ? std::string() : check(); });
}

// Registers fn under "Case/library".
template <class Fn>
void Register(const std::string& case_name, const std::string& library, Fn fn) {
  benchmark::RegisterBenchmark((case_name + "/" + library).c_str(), fn);
}

// Raw words of a fixed sequence mapped by hand: std::uniform_real_distribution differs
// between standard libraries, mt19937 does not.
class Inputs {
 public:
  explicit Inputs(std::uint32_t seed) : gen_(seed) {}
  double Uniform(double lo, double hi) { return lo + (hi - lo) * (double(gen_()) / 4294967296.0); }
  float UniformFloat(double lo, double hi) { return static_cast<float>(Uniform(lo, hi)); }

 private:
  std::mt19937 gen_;
};

struct Pt {
  double x, y;
};

inline bool Near(double a, double b, double tol) { return std::fabs(a - b) <= tol * (1.0 + std::fabs(b)); }

constexpr double kPi = 3.14159265358979323846;

// An axis-aligned ellipse.
struct Ellipse {
  double cx, cy, rx, ry;
  double Rho(Pt p) const { return std::hypot((p.x - cx) / rx, (p.y - cy) / ry); }
  double Angle(Pt p) const { return std::atan2((p.y - cy) / ry, (p.x - cx) / rx); }
};

inline Pt CubicAt(Pt p0, Pt p1, Pt p2, Pt p3, double t) {
  const double s = 1.0 - t;
  const double b0 = s * s * s, b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
  return {b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x, b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y};
}

// The outline a library produced, as dense samples, for the checks; built from the library's
// own path elements outside the timed loop.
class Trace {
 public:
  void Move(Pt p) {
    if (samples_.empty()) start_ = p;
    Add(p);
  }
  void Line(Pt p) {
    for (int k = 1; k <= 16; ++k) Add({last_.x + (p.x - last_.x) * k / 16.0, last_.y + (p.y - last_.y) * k / 16.0});
  }
  void Curve(Pt c1, Pt c2, Pt p) {
    const Pt p0 = last_;
    for (int k = 1; k <= 16; ++k) Add(CubicAt(p0, c1, c2, p, k / 16.0));
  }
  // A start point and three points per cubic part.
  void Chain(const Pt* pts, std::size_t n) {
    Move(pts[0]);
    for (std::size_t i = 1; i + 2 < n; i += 3) Curve(pts[i], pts[i + 1], pts[i + 2]);
  }
  const std::vector<Pt>& Samples() const { return samples_; }
  Pt Start() const { return start_; }
  Pt End() const { return last_; }

 private:
  void Add(Pt p) {
    samples_.push_back(p);
    last_ = p;
  }
  std::vector<Pt> samples_;
  Pt start_{0, 0}, last_{0, 0};
};

// Checks that the outline lies on the ellipse within `tol` of its radius, sweeps `sweep`
// radians in magnitude and, where given, starts and ends at the given points. Returns "" when
// it does, otherwise what is wrong.
inline std::string CheckOnEllipse(const Trace& t, const Ellipse& e, double sweep, const Pt* start,
                                  const Pt* end, double tol) {
  const std::vector<Pt>& s = t.Samples();
  if (s.size() < 2) return "no outline";
  double worst = 0, total = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    worst = std::fmax(worst, std::fabs(e.Rho(s[i]) - 1.0));
    if (i > 0) {
      double d = e.Angle(s[i]) - e.Angle(s[i - 1]);
      if (d > kPi) d -= 2 * kPi;
      if (d < -kPi) d += 2 * kPi;
      total += d;
    }
  }
  if (!(worst <= tol)) return "off the ellipse by " + std::to_string(worst) + " of the radius";
  if (!(std::fabs(std::fabs(total) - sweep) <= 1e-3))
    return "sweeps " + std::to_string(total) + " rad, expected " + std::to_string(sweep);
  const double scale = std::fmax(std::fabs(e.rx), std::fabs(e.ry));
  if (start && std::hypot(t.Start().x - start->x, t.Start().y - start->y) > 1e-3 * scale) return "starts elsewhere";
  if (end && std::hypot(t.End().x - end->x, t.End().y - end->y) > 1e-3 * scale) return "ends elsewhere";
  return "";
}

// Checks that every sample lies within `tol` of the outline of the rectangle (l, t, r, b)
// with corners rounded by circles of radius rad, and that the samples reach all four edges.
inline std::string CheckOnRoundedRect(const Trace& tr, double l, double t, double r, double b, double rad,
                                      double tol) {
  const std::vector<Pt>& s = tr.Samples();
  if (s.size() < 8) return "no outline";
  double minx = s[0].x, maxx = s[0].x, miny = s[0].y, maxy = s[0].y;
  for (const Pt& p : s) {
    minx = std::fmin(minx, p.x);
    maxx = std::fmax(maxx, p.x);
    miny = std::fmin(miny, p.y);
    maxy = std::fmax(maxy, p.y);
    const double cx = p.x < l + rad ? l + rad : p.x > r - rad ? r - rad : p.x;
    const double cy = p.y < t + rad ? t + rad : p.y > b - rad ? b - rad : p.y;
    double d;
    if (cx != p.x && cy != p.y) {
      d = std::fabs(std::hypot(p.x - cx, p.y - cy) - rad);
    } else {
      d = std::fmin(std::fmin(std::fabs(p.x - l), std::fabs(p.x - r)), std::fmin(std::fabs(p.y - t), std::fabs(p.y - b)));
    }
    if (!(d <= tol)) return "a point lies " + std::to_string(d) + " off the outline";
  }
  if (!(std::fabs(minx - l) <= tol && std::fabs(maxx - r) <= tol && std::fabs(miny - t) <= tol &&
        std::fabs(maxy - b) <= tol))
    return "the outline does not reach every edge";
  return "";
}

}  // namespace bench

#endif  // KELVOR_BENCH_BENCH_H
