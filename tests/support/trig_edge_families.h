// The families of arguments at the trigonometry's own edges, built for trig_families_test.cpp:
// the doubles next to each table row boundary (i + 1/2)/512 (and next to the same boundaries of
// the reduced argument in other quadrants), next to k pi/4 for small and large k, next to 2^20
// where the Cody-Waite reduction gives way to the exact one, next to the powers of two where
// sin x is close to x, and published hard cases, each with its correctly rounded sin, cos and tan
// (MPFR). For atan2: ratios next to its rows' boundaries (j + 1/2)/256 and points j/256, and just
// above 2^-9 where its fast path's error is largest.
#ifndef KELVOR_TESTS_SUPPORT_TRIG_EDGE_FAMILIES_H_
#define KELVOR_TESTS_SUPPORT_TRIG_EDGE_FAMILIES_H_

#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/mpfr_reference.h"

namespace kelvor::test::trig {

inline constexpr double kInf = std::numeric_limits<double>::infinity();

// x and its n neighbours on each side, and the same for -x.
inline void AddAround(std::vector<double>& xs, double x, int n) {
  for (double s : {x, -x}) {
    double lo = s, hi = s;
    xs.push_back(s);
    for (int k = 0; k < n; ++k) {
      lo = std::nextafter(lo, -kInf);
      hi = std::nextafter(hi, kInf);
      xs.push_back(lo);
      xs.push_back(hi);
    }
  }
}

// The nearest double to k pi/4 + b (b a double), from MPFR.
class NearestTo {
 public:
  NearestTo() {
    mpfr_inits2(400, pi4_, t_, static_cast<mpfr_ptr>(nullptr));
    mpfr_const_pi(pi4_, MPFR_RNDN);
    mpfr_div_2ui(pi4_, pi4_, 2, MPFR_RNDN);
  }
  ~NearestTo() { mpfr_clears(pi4_, t_, static_cast<mpfr_ptr>(nullptr)); }
  NearestTo(const NearestTo&) = delete;
  NearestTo& operator=(const NearestTo&) = delete;
  double operator()(double k, double b = 0) {
    mpfr_mul_d(t_, pi4_, k, MPFR_RNDN);  // k has at most 53 bits: exact enough at 400 bits
    mpfr_add_d(t_, t_, b, MPFR_RNDN);
    return mpfr_get_d(t_, MPFR_RNDN);
  }

 private:
  mpfr_t pi4_, t_;
};

struct Family {
  std::string name;
  std::vector<double> xs;
};

// Doubles next to k pi/2 (k up to 2^20 / (pi/2)) whose reduced argument is so small that the
// Cody-Waite reduction's error is most of the rounding test's bound: the 18 of the 11 doubles
// around each such k whose sine, cosine or tangent went wrong with that bound made 2^10 times
// too small (|k| 2^-130 for |k| 2^-120), found by a search against the runtime and MPFR.
inline constexpr double kNearHalfPiMultiples[] = {
    0x1.67e57cdd4dc54p+15, 0x1.2527efa4987a4p+16, 0x1.b68cbd8f3c41p+17,  0x1.bf9b3c6059d24p+17,
    0x1.2176b59c43463p+18, 0x1.39c6fd67805a7p+18, 0x1.93c05c9ed3cbcp+18, 0x1.ad753687cc674p+18,
    0x1.b90ecdafe8febp+18, 0x1.bf9b3c6059d24p+18, 0x1.23d98d86bd573p+19, 0x1.39c6fd67805a7p+19,
    0x1.4fb46d48435dbp+19, 0x1.93c05c9ed3cbcp+19, 0x1.a9adcc7f96cfp+19,  0x1.b9fa9e8815a66p+19,
    0x1.bf9b3c6059d24p+19, 0x1.ff1fec4e5b77bp+19,
};

inline Family RowBoundaryFamily(NearestTo& near) {
  // The fast path's row is the nearest i to 512 |y|: at (i + 1/2)/512 it changes, and the
  // reduced argument z = y - i/512 is exact only with the nearest row (a sum with 1/2 before
  // a truncation rounds 0x1.fffffffffffffp-11 * 512, just below 1/2, up to 1).
  Family f{"table row boundaries (i + 1/2)/512", {}};
  for (int i = 0; i <= 402; ++i) {
    const double b = (2 * i + 1) * 0x1p-10;
    AddAround(f.xs, b, 3);
    // The same boundaries of the reduced argument in quadrants 1, 2, 3 and 1001.
    for (double q : {2.0, 4.0, 6.0, 2002.0}) AddAround(f.xs, near(q, b), 1);
  }
  return f;
}

inline Family SmallQuarterPiFamily(NearestTo& near) {
  // Odd k: |y| = pi/4, the edge of the reduction's range and the last row; even k: the
  // multiples of pi/2, where the reduction cancels most.
  Family f{"k pi/4, small k", {}};
  for (int k = 1; k <= 256; ++k) AddAround(f.xs, near(k), 4);
  return f;
}

inline Family LargeQuarterPiFamily(NearestTo& near) {
  Family f{"k pi/4, large k", {}};
  std::mt19937_64 g(0x6b70693471);
  for (int j = 10; j <= 22; ++j) {
    for (double d : {-1.0, 0.0, 1.0}) AddAround(f.xs, near(std::ldexp(1.0, j) + d), 3);
  }
  // Up to 2^20 / (pi/4) (the Cody-Waite range) and a little beyond, then huge multiples.
  for (int n = 0; n < 600; ++n) AddAround(f.xs, near(double(1024 + g() % 1400000)), 2);
  for (int j = 24; j <= 1000; j += 16) AddAround(f.xs, near(std::ldexp(double(g() >> 11 | 1), j - 53)), 2);
  for (double x : kNearHalfPiMultiples) AddAround(f.xs, x, 2);
  return f;
}

inline Family CodyWaiteLimitFamily(NearestTo& near) {
  // Below 2^20 the Cody-Waite reduction runs, from there on the exact one.
  Family f{"the Cody-Waite limit 2^20", {}};
  AddAround(f.xs, 1048576.0, 16);
  for (double k = 1335086; k <= 1335092; ++k) AddAround(f.xs, near(k), 3);  // k pi/4 around 2^20
  return f;
}

inline Family PowersOfTwoFamily() {
  // sin x = x (1 - x^2/6 ...): the powers of two and their neighbours in every binade from the
  // cut at 2^-27 (and below it) up to 2.
  Family f{"powers of two", {}};
  for (int e = -40; e <= 1; ++e) AddAround(f.xs, std::ldexp(1.0, e), 4);
  return f;
}

inline Family PublishedHardCasesFamily() {
  Family f{"published hard cases", {}};
  // The double closest to a multiple of pi/2: 6381956970095103 * 2^797, 2^-60.89 from one
  // (the worst case of range reduction in double precision, by the search of J.-M. Muller,
  // "Elementary Functions: Algorithms and Implementation", 3rd ed., section 11.3.2); and the
  // closest below 2^20, where the Cody-Waite reduction runs: 0x1.6c6cbc45dc8dep+5, 2^-60.49 from
  // 29 pi/2 (the nearest double to each k pi/2, k <= 2^20 / (pi/2), searched with MPFR).
  AddAround(f.xs, 0x1.6ac5b262ca1ffp+849, 2);
  AddAround(f.xs, 0x1.6c6cbc45dc8dep+5, 2);
  // The hardest cases for correct rounding of tan, cos and sin in V. Lefevre's worst cases
  // (testlibm data, https://www.vinc17.net/research/testlibm/, update of 2020-11-27, as
  // CORE-MATH lists them in src/binary64/{tan,cos,sin}/*.wc), with their identical bits after
  // the rounding bit counted by MPFR: tan(0x1.dffffffffff1fp-22) 78, tan(0x1.dfffffffffc7cp-21)
  // 72, cos(0x1.8000000000009p-23) 88, cos(0x1.8000000000024p-22) 82, cos(0x1.800000000009p-21)
  // 76, sin(0x1.e0000000001c2p-20) 72.
  for (double x : {0x1.dffffffffff1fp-22, 0x1.dfffffffffc7cp-21, 0x1.8000000000009p-23,
                   0x1.8000000000024p-22, 0x1.800000000009p-21, 0x1.e0000000001c2p-20}) {
    AddAround(f.xs, x, 0);
  }
  return f;
}

inline std::vector<Family> MakeSinCosFamilies() {
  NearestTo near;
  // A braced list runs its calls in order.
  return {RowBoundaryFamily(near), SmallQuarterPiFamily(near), LargeQuarterPiFamily(near),
          CodyWaiteLimitFamily(near), PowersOfTwoFamily(), PublishedHardCasesFamily()};
}

// Each argument's correctly rounded sin, cos and tan (MPFR), computed once for all tests.
struct Reference {
  Family family;
  std::vector<double> sin, cos, tan;
};

inline const std::vector<Reference>& SinCosFamilies() {
  static const std::vector<Reference> kFamilies = [] {
    Mpfr mp;
    std::vector<Reference> out;
    for (Family& f : MakeSinCosFamilies()) {
      Reference r{std::move(f), {}, {}, {}};
      for (double x : r.family.xs) {
        r.sin.push_back(mp.Of(Fn::kSin, x));
        r.cos.push_back(mp.Of(Fn::kCos, x));
        r.tan.push_back(mp.Of(Fn::kTan, x));
      }
      out.push_back(std::move(r));
    }
    return out;
  }();
  return kFamilies;
}

struct Atan2Args {
  double y, x;
};

// Ratios next to the rows' boundaries and points, in all four quadrants and both octants of
// each, and the region just above y/x = 2^-9; the arguments the planted faults of the rounding
// test's bound (16 and 256 times too small) got wrong.
inline std::vector<Atan2Args> MakeAtan2Family() {
  std::vector<Atan2Args> out;
  auto add = [&](double y, double x, int j) {
    // The quadrant by j, and the octant (|y| > |x|) by swapping.
    const double sy = j & 1 ? -1.0 : 1.0, sx = j & 2 ? -1.0 : 1.0;
    out.push_back({sy * y, sx * x});
    out.push_back({sx * x, sy * y});
  };
  auto add_around = [&](double ratio, double x, int n, int j) {
    double lo = ratio * x, hi = lo;  // ratio * x rounded: next to the boundary
    add(lo, x, j);
    for (int k = 0; k < n; ++k) {
      lo = std::nextafter(lo, 0.0);
      hi = std::nextafter(hi, kInf);
      add(lo, x, j + k + 1);
      add(hi, x, j + k + 2);
    }
  };
  for (int j = 0; j < 256; ++j) {
    // The row j of a/b is the nearest integer to 256 (1 - 2^-20) a/b.
    const double boundary = (j + 0.5) / (256.0 - 0x1p-12);
    for (double x : {1.0, 0x1.c9f25c5bfedd9p+1, 0x1.5p-30}) add_around(boundary, x, 3, j);
    add_around(double(j + 1) / 256.0, 1.0, 2, j);
  }
  std::mt19937_64 g(0x7a74616e32);
  for (int i = 0; i < 3000; ++i) {
    const double x = Binades(g, -30, 30);
    add(std::fabs(x) * 0x1p-9 * (1.0 + Uniform(g, 0.0, 0x1p-5)), std::fabs(x), i);
  }
  // The largest error measured of the fast path (2^-69.70 relative), and the angles that went
  // wrong with the rounding test's bound made 16 times too small (the first) and 256 times (the
  // others), found by a search against the runtime and MPFR; each in every quadrant and octant.
  const Atan2Args kCases[] = {
      {0x1.0b31d9379082cp-22, 0x1.0a80c33ce20a8p-13}, {0x1.2d49dc084db83p-9, 0x1.1e475fffb8036p+0},
      {0x1.084c5dc1c8686p+4, 0x1.f6042af1f011cp+12},  {0x1.06fac8ed29711p-8, 0x1.dc3d12b88577fp+0},
      {0x1.e772986550d9p-27, 0x1.e2e1e634f3a4ap-18},  {0x1.a0d8c64914026p-3, 0x1.931a2657ff174p+6},
      {0x1.c3fb83d876546p-12, 0x1.bc005106cffe6p-3},  {0x1.83c1476d1649fp+9, 0x1.7da584eec591p+18},
      {0x1.572ef82e0321dp-21, 0x1.4bd4ca2f7defp-12},  {0x1.afbac1589934dp+10, 0x1.a9d54b6609b4ap+19},
      {0x1.0148402d0a6b7p+9, 0x1.ea7837ad10177p+17},
  };
  for (const Atan2Args& a : kCases) {
    for (int j = 0; j < 4; ++j) add(a.y, a.x, j);
  }
  return out;
}

}  // namespace kelvor::test::trig

#endif  // KELVOR_TESTS_SUPPORT_TRIG_EDGE_FAMILIES_H_
