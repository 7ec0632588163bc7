// How often a bounds function's box misses the exact curve. For built parts (arcs written by
// BezierArc, random parts, and parts whose extremum sits on or next to a float on purpose),
// each interior extremum that decides an edge is computed with MPFR at 600 bits from the
// float control points (the root of the derivative, then the cubic there), and each library's
// edge is compared with it: an edge inside the true extremum misses the curve.
// Prints a Markdown table. Usage: kelvor-bounds-containment [parts per family]
#include <mpfr.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bounds_cases.h"
#include "kelvor/kelvor.h"

#if defined(KELVOR_BENCH_2GEOM)
#include <2geom/bezier-curve.h>
#endif

namespace {

constexpr mpfr_prec_t kPrec = 600;

// The root t in (0, 1) where the cubic of control values p[0..3] has an interior local
// minimum (where a third of its derivative, D(t) = a t^2 + 2 b t + c, turns upwards), exact
// up to the precision; false where there is none.
bool MinimumRoot(mpfr_t p[4], mpfr_t t) {
  mpfr_t a, b, c, d, ac;
  mpfr_inits2(kPrec, a, b, c, d, ac, static_cast<mpfr_ptr>(nullptr));
  // a = 3 (p1 - p2) + p3 - p0, b = p2 - 2 p1 + p0, c = p1 - p0: exact at this precision.
  mpfr_sub(a, p[1], p[2], MPFR_RNDN);
  mpfr_mul_ui(a, a, 3, MPFR_RNDN);
  mpfr_add(a, a, p[3], MPFR_RNDN);
  mpfr_sub(a, a, p[0], MPFR_RNDN);
  mpfr_mul_ui(b, p[1], 2, MPFR_RNDN);
  mpfr_sub(b, p[2], b, MPFR_RNDN);
  mpfr_add(b, b, p[0], MPFR_RNDN);
  mpfr_sub(c, p[1], p[0], MPFR_RNDN);
  bool found = false;
  if (mpfr_zero_p(a)) {
    if (mpfr_sgn(b) > 0) {
      mpfr_div(t, c, b, MPFR_RNDN);
      mpfr_div_si(t, t, -2, MPFR_RNDN);
      found = true;
    }
  } else {
    mpfr_mul(d, b, b, MPFR_RNDN);
    mpfr_mul(ac, a, c, MPFR_RNDN);
    mpfr_sub(d, d, ac, MPFR_RNDN);
    if (mpfr_sgn(d) > 0) {
      mpfr_sqrt(d, d, MPFR_RNDN);
      mpfr_sub(t, d, b, MPFR_RNDN);  // (-b + sqrt(disc)) / a: where D turns upwards
      mpfr_div(t, t, a, MPFR_RNDN);
      found = true;
    }
  }
  mpfr_clears(a, b, c, d, ac, static_cast<mpfr_ptr>(nullptr));
  return found && mpfr_sgn(t) > 0 && mpfr_cmp_ui(t, 1) < 0;
}

// The cubic of control values p[0..3] at t, by de Casteljau's steps.
void CubicAt(mpfr_t p[4], mpfr_t t, mpfr_t out) {
  mpfr_t u, s0, s1, s2, tmp;
  mpfr_inits2(kPrec, u, s0, s1, s2, tmp, static_cast<mpfr_ptr>(nullptr));
  mpfr_ui_sub(u, 1, t, MPFR_RNDN);
  const auto lerp = [&](mpfr_t r, mpfr_t x, mpfr_t y) {  // r = x (1 - t) + y t
    mpfr_mul(tmp, y, t, MPFR_RNDN);
    mpfr_mul(r, x, u, MPFR_RNDN);
    mpfr_add(r, r, tmp, MPFR_RNDN);
  };
  lerp(s0, p[0], p[1]);
  lerp(s1, p[1], p[2]);
  lerp(s2, p[2], p[3]);
  lerp(s0, s0, s1);
  lerp(s1, s1, s2);
  lerp(out, s0, s1);
  mpfr_clears(u, s0, s1, s2, tmp, static_cast<mpfr_ptr>(nullptr));
}

// The exact least value of the part's cubic at an interior local minimum, if it lies in (0, 1)
// and below both ends; false otherwise. Coordinates negated give the greatest value.
bool ExactMinimum(const float q[4], mpfr_t out) {
  mpfr_t p[4], t;
  for (mpfr_t& v : p) {
    mpfr_init2(v, kPrec);
  }
  mpfr_init2(t, kPrec);
  for (int i = 0; i < 4; ++i) {
    mpfr_set_flt(p[i], q[i], MPFR_RNDN);
  }
  bool found = MinimumRoot(p, t);
  if (found) {
    CubicAt(p, t, out);
    found = mpfr_cmp_d(out, q[0] < q[3] ? q[0] : q[3]) < 0;
  }
  for (mpfr_t& v : p) {
    mpfr_clear(v);
  }
  mpfr_clear(t);
  return found;
}

struct Tally {
  long edges = 0;  // interior extrema that decide an edge
  long kelvor = 0, float_roots = 0, geom = 0, geom_float = 0;
};

// One part: for each of the four edges with an interior extremum, who misses it.
void CountPart(const _tagPoint pts[4], Tally& tally) {
  _tagAARect k;
  BezierBounds(&k, pts, 4);
  const _tagAARect f = bench::bounds::FloatBounds(pts, 4);
#if defined(KELVOR_BENCH_2GEOM)
  const Geom::CubicBezier curve(Geom::Point(pts[0].x, pts[0].y), Geom::Point(pts[1].x, pts[1].y),
                                Geom::Point(pts[2].x, pts[2].y), Geom::Point(pts[3].x, pts[3].y));
  const Geom::Rect g = curve.boundsExact();
  const double gl = g.left(), gt = g.top(), gr = g.right(), gb = g.bottom();
#else
  const double gl = k.left, gt = k.top, gr = k.right, gb = k.bottom;
#endif
  mpfr_t m;
  mpfr_init2(m, kPrec);
  for (int axis = 0; axis < 2; ++axis) {
    for (int side = 0; side < 2; ++side) {
      const float sign = side == 0 ? 1.0f : -1.0f;
      float q[4];
      for (int i = 0; i < 4; ++i) q[i] = sign * (axis == 0 ? pts[i].x : pts[i].y);
      if (!ExactMinimum(q, m)) continue;
      ++tally.edges;
      // Each edge in the minimum's orientation: it misses when it lies above the true value.
      const double ke = sign * (axis == 0 ? (side == 0 ? k.left : k.right) : (side == 0 ? k.top : k.bottom));
      const double fe = sign * (axis == 0 ? (side == 0 ? f.left : f.right) : (side == 0 ? f.top : f.bottom));
      const double ge = sign * (axis == 0 ? (side == 0 ? gl : gr) : (side == 0 ? gt : gb));
      const double gfe = static_cast<float>(ge);  // the edge a host stores in a float box
      tally.kelvor += mpfr_cmp_d(m, ke) < 0;
      tally.float_roots += mpfr_cmp_d(m, fe) < 0;
      tally.geom += mpfr_cmp_d(m, ge) < 0;
      tally.geom_float += mpfr_cmp_d(m, gfe) < 0;
    }
  }
  mpfr_clear(m);
}

float Next(float v, int steps) {
  std::uint32_t w;
  std::memcpy(&w, &v, 4);
  w = (w >> 31) != 0 ? w - static_cast<std::uint32_t>(steps) : w + static_cast<std::uint32_t>(steps);
  std::memcpy(&v, &w, 4);
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 100000;
  std::mt19937 gen(27);
  auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * (double(gen()) / 4294967296.0); };
  auto flt = [&](double lo, double hi) { return static_cast<float>(uniform(lo, hi)); };
  struct Family {
    const char* name;
    Tally tally;
  } families[3] = {{"arcs written by BezierArc", {}}, {"random parts in [-1000, 1000]", {}},
                   {"extremum on or next to a float", {}}};
  for (long i = 0; i < n; ++i) {
    // Arcs: a random box and sweep, every part of the chain.
    _tagAARect box{flt(-500, 500), flt(-500, 500), 0, 0};
    box.right = box.left + flt(1, 1000);
    box.bottom = box.top + flt(1, 1000);
    const float start = flt(0, 360), end = start + flt(10, 350);
    std::vector<_tagPoint> arc(3 * ArcParts(start, end) + 1);
    const int parts = BezierArc(arc.data(), 0, &box, start, end);
    for (int p = 0; p < parts; ++p) CountPart(&arc[3 * p], families[0].tally);
    _tagPoint r[4];
    for (_tagPoint& q : r) q = {flt(-1000, 1000), flt(-1000, 1000)};
    CountPart(r, families[1].tally);
    // g + s (3, -1, -1, 3) has its least value g at t = 1/2; one coordinate nudged by a float
    // or two moves it by far less than a float.
    const float g = flt(-1000, 1000), s = flt(0.01, 10);
    _tagPoint h[4] = {{g + 3 * s, g + 3 * s}, {g - s, g - s}, {g - s, g - s}, {g + 3 * s, g + 3 * s}};
    const int k = static_cast<int>(gen() % 4);
    h[k].x = Next(h[k].x, static_cast<int>(gen() % 3));
    h[(k + 1) % 4].y = Next(h[(k + 1) % 4].y, -static_cast<int>(gen() % 3));
    CountPart(h, families[2].tally);
  }
  std::printf("| Built parts | Interior extrema on an edge | kelvor BezierBounds | lib2geom boundsExact (double) | "
              "lib2geom, stored as float | float control-point roots |\n|---|---|---|---|---|---|\n");
  for (const Family& f : families) {
    const Tally& t = f.tally;
    auto pct = [&](long v) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%ld (%.1f%%)", v, t.edges ? 100.0 * double(v) / double(t.edges) : 0.0);
      return std::string(buf);
    };
    std::printf("| %s | %ld | %s | %s | %s | %s |\n", f.name, t.edges, pct(t.kelvor).c_str(), pct(t.geom).c_str(),
                pct(t.geom_float).c_str(), pct(t.float_roots).c_str());
  }
#if !defined(KELVOR_BENCH_2GEOM)
  std::printf("\n(lib2geom not found: its columns repeat kelvor's)\n");
#endif
  return 0;
}
