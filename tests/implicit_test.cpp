// The implicit form of cubic Bezier curves: Bezout matrices, implicitisation, point tests.
//
// The Bezout builder is internal; its matrices are observed as the C = Bez(X, Y) that
// ImplicitizeBezier writes, where X and Y are the control coordinates scaled by (1, 3, 3, 1).
// Control points whose scaled coordinates are chosen cubics thus show any Bezout matrix of two
// cubics with such coefficients.
#include <atomic>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "kelvor/implicit.h"
#include "kelvor/matrix.h"
#include "support/bits.h"

using kelvor::test::Bits;
using kelvor::test::FromBits;
using kelvor::test::Hex;
using kelvor::test::SameFloat;

// ---- heap counter --------------------------------------------------------------------------
// Every operator new of the process comes through here, the library's included, so a test can
// see whether a call allocated.
namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// ---- fixtures and helpers ------------------------------------------------------------------

struct Curve {
  _tagPoint p[4];
};

struct Implicit {
  _tagMatrix a, b, c;
};

Implicit Implicitize(Curve curve) {
  Implicit f;
  ImplicitizeBezier(&curve.p[0], &curve.p[1], &curve.p[2], &curve.p[3], &f.a, &f.b, &f.c);
  return f;
}

float PointTest(Implicit f, float x, float y) { return TestPtVsBezier(x, y, &f.a, &f.b, &f.c); }
float DirectTest(Curve curve, float x, float y) { return TestPtVsBezier2(x, y, curve.p); }

std::string Describe(const Curve& curve) {
  std::ostringstream out;
  for (const _tagPoint& p : curve.p) out << "(" << Hex(p.x) << ", " << Hex(p.y) << ") ";
  return out.str();
}

std::string Describe(const _tagMatrix& m) {
  std::ostringstream out;
  for (int r = 0; r < 3; ++r) {
    out << "(";
    for (int c = 0; c < 3; ++c) out << (c ? ", " : "") << Hex(m.m[r][c]);
    out << ") ";
  }
  return out.str();
}

void ExpectMatrixBits(const _tagMatrix& actual, const float (&rows)[3][3]) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(Bits(actual.m[r][c]), Bits(rows[r][c]))
          << "m[" << r << "][" << c << "] of " << Describe(actual);
    }
  }
}

void FillWithGarbage(_tagMatrix* m) {
  for (auto& row : m->m) {
    for (float& e : row) e = FromBits(0x7FA00001u);  // a signalling NaN
  }
}

bool SameBits(const _tagMatrix& l, const _tagMatrix& r) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (Bits(l.m[i][j]) != Bits(r.m[i][j])) return false;
    }
  }
  return true;
}

bool IsSymmetric(const _tagMatrix& m) {
  return Bits(m.m[0][1]) == Bits(m.m[1][0]) && Bits(m.m[0][2]) == Bits(m.m[2][0]) &&
         Bits(m.m[1][2]) == Bits(m.m[2][1]);
}

// ---- rounding bound ------------------------------------------------------------------------
//
// A test value is a determinant of float entries that were built by a chain of roundings,
// each off by at most u = 2^-24 relative to the magnitudes that went into it. The magnitude
// scale S of one evaluation is the permanent of the matrix whose entries are the sums of
// absolute values of everything added into each entry of x*A + y*B + C (or of the direct
// matrix). Along the point test an entry meets at most nine roundings (two coordinate
// scalings, one product and up to three sums in the Bezout entry, the scalar product, the two
// matrix sums) plus the rounding of the tested point itself; a first-order perturbation of
// the six triple products of the determinant therefore moves it by at most 3 * 9u * S, and
// the final rounding adds u * S: 28u * S in all. The direct test has fewer (point, entry
// rounding: 10u * S of its own scale). 32u * S covers both with room for the double
// residues, so a computed value differs from the exact polynomial at the exact input by at
// most kRoundingBound * S.
constexpr double kU = 0x1p-24;
constexpr double kRoundingBound = 32 * kU;

double Permanent(const double (&m)[3][3]) {
  return m[0][0] * m[1][1] * m[2][2] + m[0][0] * m[1][2] * m[2][1] +
         m[0][1] * m[1][0] * m[2][2] + m[0][1] * m[1][2] * m[2][0] +
         m[0][2] * m[1][0] * m[2][1] + m[0][2] * m[1][1] * m[2][0];
}

// Entry by entry, the sum of the absolute products that a Bezout matrix adds up.
void BezoutMagnitude(const double (&p)[4], const double (&q)[4], double (&m)[3][3]) {
  auto s = [&](int i, int j) { return std::fabs(p[i] * q[j]) + std::fabs(p[j] * q[i]); };
  m[0][0] = s(1, 0);
  m[0][1] = m[1][0] = s(2, 0);
  m[0][2] = m[2][0] = s(3, 0);
  m[1][1] = s(3, 0) + s(2, 1);
  m[1][2] = m[2][1] = s(3, 1);
  m[2][2] = s(3, 2);
}

double PointTestScale(const Curve& curve, float x, float y) {
  const double w[4] = {1, 3, 3, 1};
  double cx[4], cy[4];
  for (int i = 0; i < 4; ++i) {
    cx[i] = w[i] * curve.p[i].x;
    cy[i] = w[i] * curve.p[i].y;
  }
  double a[3][3], b[3][3], c[3][3], t[3][3];
  BezoutMagnitude(cy, w, a);
  BezoutMagnitude(w, cx, b);
  BezoutMagnitude(cx, cy, c);
  for (int r = 0; r < 3; ++r) {
    for (int k = 0; k < 3; ++k) {
      t[r][k] = std::fabs(double(x)) * a[r][k] + std::fabs(double(y)) * b[r][k] + c[r][k];
    }
  }
  return Permanent(t);
}

double DirectTestScale(const Curve& curve, float x, float y) {
  // The magnitudes of the power-basis coefficients, the tested coordinate included in the
  // constant one.
  auto power = [](double c0, double c1, double c2, double c3, double v, double (&e)[4]) {
    c0 = std::fabs(c0), c1 = std::fabs(c1), c2 = std::fabs(c2), c3 = std::fabs(c3);
    e[0] = c0 + std::fabs(v);
    e[1] = 3 * c1 + 3 * c0;
    e[2] = 3 * c0 + 6 * c1 + 3 * c2;
    e[3] = c0 + 3 * c1 + 3 * c2 + c3;
  };
  const _tagPoint* p = curve.p;
  double ex[4], ey[4], m[3][3];
  power(p[0].x, p[1].x, p[2].x, p[3].x, x, ex);
  power(p[0].y, p[1].y, p[2].y, p[3].y, y, ey);
  BezoutMagnitude(ex, ey, m);
  return Permanent(m);
}

// ---- seeded inputs -------------------------------------------------------------------------
// Raw words of std::mt19937 (its sequence is fixed by the standard), mapped by hand.

// A multiple of 1/256 in [-64, 64): sums and small multiples of these are exact floats, so
// translated and scaled inputs are the exact images of the originals.
float GridCoordinate(std::mt19937& gen) {
  const auto k = static_cast<std::int32_t>(gen() >> 17) - 16384;
  return static_cast<float>(k) / 256.0f;
}

Curve GridCurve(std::mt19937& gen) {
  Curve curve;
  for (_tagPoint& p : curve.p) {
    p.x = GridCoordinate(gen);
    p.y = GridCoordinate(gen);
  }
  return curve;
}

// Any sign, a binary exponent in [-20, 20], a random significand: every rounding point of
// the computation then has bits to drop, the double sums of the direct test included (they
// are exact while their terms span fewer than 29 binades). Test values stay below 2^128.
float WideFloat(std::mt19937& gen) {
  const std::uint32_t w = gen();
  const std::uint32_t exponent = 127u - 20u + (w >> 8) % 41u;
  return FromBits((w & 0x80000000u) | (exponent << 23) | (gen() & 0x007FFFFFu));
}

// The point of the curve at t, and its derivative, in double from the float control points.
struct CurvePoint {
  double x, y, dx, dy;
};

CurvePoint Evaluate(const Curve& curve, double t) {
  const double s = 1 - t;
  const double b0 = s * s * s, b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
  const double d0 = 3 * s * s, d1 = 6 * s * t, d2 = 3 * t * t;
  const _tagPoint* p = curve.p;
  CurvePoint c;
  c.x = b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x;
  c.y = b0 * p[0].y + b1 * p[1].y + b2 * p[2].y + b3 * p[3].y;
  c.dx = d0 * (double(p[1].x) - p[0].x) + d1 * (double(p[2].x) - p[1].x) +
         d2 * (double(p[3].x) - p[2].x);
  c.dy = d0 * (double(p[1].y) - p[0].y) + d1 * (double(p[2].y) - p[1].y) +
         d2 * (double(p[3].y) - p[2].y);
  return c;
}

// ---- plain reference -----------------------------------------------------------------------
// The same arithmetic written from the closed forms, every float intermediate forced through
// a volatile float so that no compiler can keep it wider than the library must.

float F(double v) {
  volatile float f = static_cast<float>(v);
  return f;
}
float Prod(float a, float b) { return F(double(a) * double(b)); }
float Add(float acc, float term) { return F(double(acc) + double(term)); }

_tagMatrix RefBezout(const float (&p)[4], const float (&q)[4]) {
  // Each entry from +0, its negative summands first; m[1][1] as -p0q3, -p1q2, +p2q1, +p3q0.
  const float m00 = Add(Add(0.0f, -Prod(p[0], q[1])), Prod(p[1], q[0]));
  const float m01 = Add(Add(0.0f, -Prod(p[0], q[2])), Prod(p[2], q[0]));
  const float m02 = Add(Add(0.0f, -Prod(p[0], q[3])), Prod(p[3], q[0]));
  const float m11 = Add(Add(Add(Add(0.0f, -Prod(p[0], q[3])), -Prod(p[1], q[2])), Prod(p[2], q[1])),
                        Prod(p[3], q[0]));
  const float m12 = Add(Add(0.0f, -Prod(p[1], q[3])), Prod(p[3], q[1]));
  const float m22 = Add(Add(0.0f, -Prod(p[2], q[3])), Prod(p[3], q[2]));
  return _tagMatrix{{{m00, m01, m02}, {m01, m11, m12}, {m02, m12, m22}}};
}

Implicit RefImplicitize(const Curve& curve) {
  const float w[4] = {1, 3, 3, 1};
  float x[4], y[4];
  for (int i = 0; i < 4; ++i) {
    x[i] = Prod(w[i], curve.p[i].x);
    y[i] = Prod(w[i], curve.p[i].y);
  }
  return Implicit{RefBezout(y, w), RefBezout(w, x), RefBezout(x, y)};
}

float RefDet(const _tagMatrix& t) {
  const double m00 = t.m[0][0], m01 = t.m[0][1], m02 = t.m[0][2];
  const double m10 = t.m[1][0], m11 = t.m[1][1], m12 = t.m[1][2];
  const double m20 = t.m[2][0], m21 = t.m[2][1], m22 = t.m[2][2];
  return F(m11 * m22 * m00 + m02 * m10 * m21 + m01 * m12 * m20 - m02 * m11 * m20 -
           m12 * m00 * m21 - m01 * m22 * m10);
}

float RefPointTest(const Implicit& f, float x, float y) {
  _tagMatrix t;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      t.m[r][c] = Add(Add(Prod(x, f.a.m[r][c]), Prod(y, f.b.m[r][c])), f.c.m[r][c]);
    }
  }
  return RefDet(t);
}

float RefDirectTest(const Curve& curve, float x, float y) {
  const _tagPoint* p = curve.p;
  const double x0 = p[0].x, x1 = p[1].x, x2 = p[2].x, x3 = p[3].x;
  const double y0 = p[0].y, y1 = p[1].y, y2 = p[2].y, y3 = p[3].y;
  const double e0 = x0 - x, e1 = 3 * x1 - 3 * x0, e2 = (3 * x0 - 6 * x1) + 3 * x2,
               e3 = ((-x0 + 3 * x1) - 3 * x2) + x3;
  const double f0 = y0 - y, f1 = 3 * y1 - 3 * y0, f2 = (3 * y0 - 6 * y1) + 3 * y2,
               f3 = ((-y0 + 3 * y1) - 3 * y2) + y3;
  const float m00 = F(f0 * e1 - e0 * f1);
  const float m01 = F(f0 * e2 - e0 * f2);
  const float m02 = F(f0 * e3 - e0 * f3);
  const float m11 = F(((e2 * f1 - f2 * e1) + f0 * e3) - e0 * f3);
  const float m12 = F(e3 * f1 - f3 * e1);
  const float m22 = F(e3 * f2 - f3 * e2);
  return RefDet(_tagMatrix{{{m00, m01, m02}, {m01, m11, m12}, {m02, m12, m22}}});
}

// ---- Bezout matrices -----------------------------------------------------------------------

TEST(BezoutMatrix, PinnedCubicPairs) {
  struct Case {
    const char* name;
    Curve curve;  // x and y scaled by (1, 3, 3, 1) are the two cubics
    float rows[3][3];
  };
  const Case kCases[] = {
      // (1, 6, 0, -4) against (1, 6, 6, 1): the self-check's A.
      {"p=(1,6,0,-4) q=(1,6,6,1)", {{{1, 1}, {2, 2}, {0, 2}, {-4, 1}}},
       {{0, -6, -5}, {-6, -41, -30}, {-5, -30, -24}}},
      // The constant one against (2, 3, 5, 7); 3 * float(5/3) rounds back to 5.
      {"p=(1,0,0,0) q=(2,3,5,7)", {{{1, 2}, {0, 1}, {0, 5.0f / 3.0f}, {0, 7}}},
       {{-3, -5, -7}, {-5, -7, 0}, {-7, 0, 0}}},
      // The self-check's B = Bez(W, X) and C = Bez(X, Y).
      {"p=(1,6,6,1) q=(4,-3,6,6)", {{{1, 4}, {2, -1}, {2, 2}, {1, 6}}},
       {{27, 18, -2}, {18, -56, -39}, {-2, -39, -30}}},
      {"p=(4,-3,6,6) q=(1,6,0,-4)", {{{4, 1}, {-1, 2}, {2, 0}, {6, -4}}},
       {{-27, 6, 22}, {6, 58, 24}, {22, 24, 24}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ExpectMatrixBits(Implicitize(c.curve).c, c.rows);  // zeros included: all +0
  }
}

TEST(BezoutMatrix, NegativeZeroSummandsSumToPositiveZero) {
  // p0 = q0 = 0 makes both summands of m[0][0] negative zeros: -(0 * 3) and -3 * 0. The
  // cleared entry starts from +0, and +0 + -0 + -0 is +0.
  const Curve curve{{{0, 0}, {-1, 1}, {1, 2}, {2, 1}}};
  EXPECT_BITS(Implicitize(curve).c.m[0][0], 0x00000000u);
}

TEST(BezoutMatrix, EqualCubicsVanishOutsideTheCentre) {
  std::mt19937 gen(61);
  for (int n = 0; n < 200; ++n) {
    Curve curve;
    for (_tagPoint& p : curve.p) p.x = p.y = WideFloat(gen);
    const _tagMatrix c = Implicitize(curve).c;
    SCOPED_TRACE(Describe(curve));
    for (int r = 0; r < 3; ++r) {
      for (int k = 0; k < 3; ++k) {
        if (r == 1 && k == 1) continue;
        EXPECT_BITS(c.m[r][k], 0x00000000u) << "m[" << r << "][" << k << "]";
      }
    }
    // m[1][1] = -p0p3 - p1p2 + p2p1 + p3p0: three rounded sums of magnitude up to 2|p0p3| +
    // 2|p1p2|, the products themselves exact but for their own rounding.
    const double p0 = curve.p[0].x, p1 = 3.0 * curve.p[1].x, p2 = 3.0 * curve.p[2].x,
                 p3 = curve.p[3].x;
    EXPECT_LE(std::fabs(c.m[1][1]), 8 * kU * (std::fabs(p0 * p3) + std::fabs(p1 * p2)));
  }
}

TEST(BezoutMatrix, ExchangingTheCubicsNegates) {
  // Swapping x and y exchanges the cubics of C. The entries of two summands are -a + b and
  // -b + a, which round to exact negatives; m[1][1] sums its four in another order.
  std::mt19937 gen(62);
  for (int n = 0; n < 500; ++n) {
    Curve curve, swapped;
    for (int i = 0; i < 4; ++i) {
      curve.p[i] = {WideFloat(gen), WideFloat(gen)};
      swapped.p[i] = {curve.p[i].y, curve.p[i].x};
    }
    const _tagMatrix c = Implicitize(curve).c;
    const _tagMatrix d = Implicitize(swapped).c;
    SCOPED_TRACE(Describe(curve));
    for (int r = 0; r < 3; ++r) {
      for (int k = 0; k < 3; ++k) {
        if (r == 1 && k == 1) continue;
        if (c.m[r][k] == 0) {
          EXPECT_BITS(d.m[r][k], 0x00000000u);
        } else {
          EXPECT_BITS(d.m[r][k], Bits(-c.m[r][k]));
        }
      }
    }
    // m[1][1] adds X_i Y_(3-i) for i = 0..3, with X_i = w_i x_i, Y_(3-i) = w_i y_(3-i) and
    // w = (1, 3, 3, 1); each order is within about 6u of the sum of their magnitudes.
    double m11 = 0;
    for (int i = 0; i < 4; ++i) {
      const double w = (i == 0 || i == 3) ? 1 : 3;
      m11 += std::fabs(w * w * double(curve.p[i].x) * curve.p[3 - i].y);
    }
    EXPECT_LE(std::fabs(double(c.m[1][1]) + d.m[1][1]), 16 * kU * m11);
  }
}

TEST(BezoutMatrix, VanishingLeadingCoefficientsClearTheLastRowAndColumn) {
  // P3 at the origin: both cubics lack their cubic term, so they have a common root at
  // infinity and the determinant is zero.
  const Curve curve{{{3, -2}, {1.5f, 4}, {-7, 0.25f}, {0, 0}}};
  _tagMatrix c = Implicitize(curve).c;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(c.m[2][i], 0.0f) << i;
    EXPECT_EQ(c.m[i][2], 0.0f) << i;
  }
  EXPECT_EQ(Det(&c), 0.0f);
}

// ---- implicit form and point tests ---------------------------------------------------------

TEST(ImplicitForm, ArchCurveMatrices) {
  const Implicit f = Implicitize(Curve{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}});
  ExpectMatrixBits(f.a, {{3, 3, 0}, {3, 0, -3}, {0, -3, -3}});
  ExpectMatrixBits(f.b, {{0, -3, -1}, {-3, -10, -3}, {-1, -3, 0}});
  ExpectMatrixBits(f.c, {{0, 0, 0}, {0, 9, 3}, {0, 3, 3}});
}

TEST(ImplicitForm, PinnedTestValues) {
  const Curve kArch{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
  const Curve kReversedArch{{{1, 0}, {1, 1}, {0, 1}, {0, 0}}};
  const Curve kCollinear{{{0, 0}, {2, 4}, {2, 4}, {3, 6}}};    // -27 (2x - y)^3
  const Curve kAcnode{{{0, 0}, {0, 1}, {1, 2}, {3, 6}}};       // isolated zero at (-3, 0)
  struct Case {
    const char* name;
    const Curve* curve;
    float x, y, value;
  };
  const Case kCases[] = {
      {"arch at t = 0.5", &kArch, 0.5f, 0.75f, 0},
      {"arch at P0", &kArch, 0, 0, 0},
      {"arch at P3", &kArch, 1, 0, 0},
      {"arch at P1", &kArch, 0, 1, -26},
      {"arch at P2", &kArch, 1, 1, -26},
      {"arch off the curve", &kArch, 2, 0, -108},
      {"reversed arch at P1", &kReversedArch, 0, 1, 26},
      {"reversed arch off the curve", &kReversedArch, 2, 0, 108},
      {"collinear below the line", &kCollinear, 1, 1, -27},
      {"collinear above the line", &kCollinear, 0, 1, 27},
      {"collinear on the line", &kCollinear, 1, 2, 0},
      {"acnode", &kAcnode, -3, 0, 0},
      {"above the acnode", &kAcnode, -3, 1, 81},
      {"right of the acnode", &kAcnode, -2, 0, 54},
      {"left of the acnode", &kAcnode, -4, 0, 108},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Curve curve = *c.curve;
    Implicit f = Implicitize(curve);
    _tagPoint p{c.x, c.y};
    EXPECT_BITS(TestPtVsBezier(&p, &f.a, &f.b, &f.c), Bits(c.value));
    EXPECT_BITS(TestPtVsBezier(c.x, c.y, &f.a, &f.b, &f.c), Bits(c.value));
    EXPECT_BITS(TestPtVsBezier2(c.x, c.y, curve.p), Bits(c.value));
  }
}

TEST(ImplicitForm, CubicsOfLowerDegreeVanishEverywhere) {
  // -P0 + 3P1 - 3P2 + P3 = 0: X - x and Y - y keep a common root at infinity.
  struct Case {
    const char* name;
    Curve curve;
  };
  const Case kCases[] = {
      {"one point four times", {{{2.5f, -1}, {2.5f, -1}, {2.5f, -1}, {2.5f, -1}}}},
      {"segment with inner points at its thirds", {{{0, 0}, {1, 2}, {2, 4}, {3, 6}}}},
      // The quadratic (0, 0), (3, 6), (6, 0) raised to degree 3.
      {"raised quadratic", {{{0, 0}, {2, 4}, {4, 4}, {6, 0}}}},
  };
  const _tagPoint kPoints[] = {{0, 0}, {1, 2}, {-5, 3}, {7.25f, -0.5f}, {40, 90}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Curve curve = c.curve;
    const Implicit f = Implicitize(curve);
    for (const _tagPoint& p : kPoints) {
      SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
      EXPECT_LE(std::fabs(PointTest(f, p.x, p.y)), kRoundingBound * PointTestScale(curve, p.x, p.y));
      EXPECT_LE(std::fabs(DirectTest(curve, p.x, p.y)),
                kRoundingBound * DirectTestScale(curve, p.x, p.y));
    }
  }
}

TEST(ImplicitForm, DirectTestAddsTheCentreEntryInOrder) {
  // A hair below the end point (5, 0) the four products of m[1][1] cancel down to a few units
  // in the last place of a double, so their order, ((p2q1 - q2p1) + q0p3) - p0q3, shows in
  // the result: starting with q0p3 - p0q3 gives 0xAB200000.
  Curve curve{{{4, 0}, {-5, 3}, {-5, 3}, {5, 0}}};
  EXPECT_BITS(TestPtVsBezier2(5, FromBits(0xA7700000u), curve.p), 0xAB600000u);  // -7.958e-13
}

TEST(ImplicitForm, BothImplicitizationsWriteTheSameSymmetricMatrices) {
  std::mt19937 gen(63);
  for (int n = 0; n < 500; ++n) {
    Curve curve;
    for (_tagPoint& p : curve.p) p = {WideFloat(gen), WideFloat(gen)};
    SCOPED_TRACE(Describe(curve));
    // The outputs start as signalling NaNs: nothing of their old content may survive.
    Implicit one, vec;
    for (_tagMatrix* m : {&one.a, &one.b, &one.c, &vec.a, &vec.b, &vec.c}) FillWithGarbage(m);
    ImplicitizeBezier(&curve.p[0], &curve.p[1], &curve.p[2], &curve.p[3], &one.a, &one.b, &one.c);
    ImplicitizeBezierV(curve.p, &vec.a, &vec.b, &vec.c);
    EXPECT_TRUE(SameBits(one.a, vec.a) && SameBits(one.b, vec.b) && SameBits(one.c, vec.c));
    EXPECT_TRUE(IsSymmetric(one.a)) << Describe(one.a);
    EXPECT_TRUE(IsSymmetric(one.b)) << Describe(one.b);
    EXPECT_TRUE(IsSymmetric(one.c)) << Describe(one.c);
  }
}

TEST(ImplicitForm, MatrixPassedTwiceHoldsTheLaterOne) {
  Curve curve{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
  const Implicit f = Implicitize(curve);
  _tagPoint* p = curve.p;
  _tagMatrix m, other;
  ImplicitizeBezier(&p[0], &p[1], &p[2], &p[3], &m, &other, &m);  // A, then C over it
  EXPECT_TRUE(SameBits(m, f.c)) << Describe(m);
  ImplicitizeBezierV(p, &m, &m, &other);  // A, then B over it
  EXPECT_TRUE(SameBits(m, f.b)) << Describe(m);
}

TEST(SelfCheck, ReproducesItsDocumentedData) {
  // TestAlg's three matrices are the Bezout matrices pinned above; here they are rebuilt as
  // the C of curves whose scaled coordinates are its cubics, and evaluated at its test point,
  // the floats nearest to the curve's point (13/14, 3/14) at t = 1.
  Implicit f;
  f.a = Implicitize(Curve{{{1, 1}, {2, 2}, {0, 2}, {-4, 1}}}).c;   // Bez(Y, W)
  f.b = Implicitize(Curve{{{1, 4}, {2, -1}, {2, 2}, {1, 6}}}).c;   // Bez(W, X)
  f.c = Implicitize(Curve{{{4, 1}, {-1, 2}, {2, 0}, {6, -4}}}).c;  // Bez(X, Y)
  const float x = FromBits(0x3F6DB6DBu), y = FromBits(0x3E5B6DB7u);
  // A rounding residue, about 1e-4 of the entries' own products.
  EXPECT_BITS(PointTest(f, x, y), 0xB93A90FCu);  // -1.7792353e-4

  // The check itself changes nothing a caller can observe, the rounding mode included.
  const int mode = std::fegetround();
  TestAlg();
  EXPECT_EQ(std::fegetround(), mode);
}

TEST(ImplicitForm, NoCallAllocates) {
  Curve curve{{{0, 0}, {0, 1}, {1, 2}, {3, 6}}};
  _tagPoint* p = curve.p;
  _tagPoint q{-3, 1};
  Implicit f;
  const long before = g_allocations.load();
  ImplicitizeBezier(&p[0], &p[1], &p[2], &p[3], &f.a, &f.b, &f.c);
  ImplicitizeBezierV(p, &f.a, &f.b, &f.c);
  const float v1 = TestPtVsBezier(&q, &f.a, &f.b, &f.c);
  const float v2 = TestPtVsBezier(q.x, q.y, &f.a, &f.b, &f.c);
  const float v3 = TestPtVsBezier2(q.x, q.y, p);
  TestAlg();
  EXPECT_EQ(g_allocations.load(), before);
  EXPECT_EQ(v1 + v2 + v3, 243.0f);  // 81 three times: the calls did run
}

// ---- properties ----------------------------------------------------------------------------

TEST(ImplicitFormProperty, MatchesPlainReferenceBitForBit) {
  // Wide-range control points and test points near and far from the curve: every rounding
  // point has bits to drop, so a rounding lost to the optimiser or a changed order shows.
  std::mt19937 gen(64);
  for (int n = 0; n < 2000; ++n) {
    Curve curve;
    for (_tagPoint& p : curve.p) p = {WideFloat(gen), WideFloat(gen)};
    const Implicit f = Implicitize(curve);
    const Implicit ref = RefImplicitize(curve);
    ASSERT_TRUE(SameBits(f.a, ref.a) && SameBits(f.b, ref.b) && SameBits(f.c, ref.c))
        << "case " << n << ": " << Describe(curve);
    for (int k = 0; k < 6; ++k) {
      const CurvePoint c = Evaluate(curve, double(gen() % 25u) / 16.0 - 0.25);
      _tagPoint p;
      if (k < 2) {  // on the curve, up to rounding
        p = {static_cast<float>(c.x), static_cast<float>(c.y)};
      } else if (k < 4) {  // a few units in the last place from an end point: deep cancellation
        p = curve.p[k == 2 ? 0 : 3];
        p.y = FromBits(Bits(p.y) + gen() % 7u - 3u);
      } else {
        p = {WideFloat(gen), WideFloat(gen)};
      }
      Implicit g = f;
      const float expected = RefPointTest(ref, p.x, p.y);
      ASSERT_TRUE(SameFloat(TestPtVsBezier(p.x, p.y, &g.a, &g.b, &g.c), expected) &&
                  SameFloat(TestPtVsBezier(&p, &g.a, &g.b, &g.c), expected))
          << "case " << n << ": " << Describe(curve) << "at (" << Hex(p.x) << ", " << Hex(p.y)
          << "), expected " << Hex(expected);
      ASSERT_TRUE(SameFloat(TestPtVsBezier2(p.x, p.y, curve.p), RefDirectTest(curve, p.x, p.y)))
          << "case " << n << ": " << Describe(curve) << "at (" << Hex(p.x) << ", " << Hex(p.y)
          << "), expected " << Hex(RefDirectTest(curve, p.x, p.y));
    }
  }
}

TEST(ImplicitFormProperty, CurvePointsGiveRoundingResidues) {
  // For points of the curve (t from -1/2 to 3/2, the continuation included) rounded to
  // floats, both tests stay within the rounding bound of the exact value zero. Against the
  // values one unit off the curve along its normal they are small: those are about
  // |grad f|, while the bound is about 28u * S and S is about R |grad f| for control points of
  // size R = 64 = 2^6, so the ratio is near 28 * 2^-24 * 2^6 = 2^-13.2. 2^-9 leaves room for
  // curves that come back close to themselves.
  std::mt19937 gen(65);
  for (int n = 0; n < 1000; ++n) {
    const Curve curve = GridCurve(gen);
    const Implicit f = Implicitize(curve);
    for (int k = 0; k <= 16; ++k) {
      const double t = -0.5 + k / 8.0;
      const CurvePoint c = Evaluate(curve, t);
      const double length = std::hypot(c.dx, c.dy);
      if (length < 1e-3) continue;  // a cusp: no normal to step along
      const double nx = -c.dy / length, ny = c.dx / length;
      const float x = static_cast<float>(c.x), y = static_cast<float>(c.y);
      SCOPED_TRACE(testing::Message() << "case " << n << " t = " << t << ": " << Describe(curve));

      const double on = std::fabs(PointTest(f, x, y));
      const double on2 = std::fabs(DirectTest(curve, x, y));
      EXPECT_LE(on, kRoundingBound * PointTestScale(curve, x, y));
      EXPECT_LE(on2, kRoundingBound * DirectTestScale(curve, x, y));

      const float xl = static_cast<float>(c.x + nx), yl = static_cast<float>(c.y + ny);
      const float xr = static_cast<float>(c.x - nx), yr = static_cast<float>(c.y - ny);
      const double off = std::fmax(std::fabs(PointTest(f, xl, yl)), std::fabs(PointTest(f, xr, yr)));
      const double off2 =
          std::fmax(std::fabs(DirectTest(curve, xl, yl)), std::fabs(DirectTest(curve, xr, yr)));
      EXPECT_LE(on, 0x1p-9 * off);
      EXPECT_LE(on2, 0x1p-9 * off2);
    }
  }
}

TEST(ImplicitFormProperty, DirectTestAgreesWithPointTest) {
  // Both compute the same polynomial in exact arithmetic: they differ by at most the sum of
  // their rounding bounds.
  std::mt19937 gen(66);
  for (int n = 0; n < 2000; ++n) {
    const Curve curve = GridCurve(gen);
    const float x = GridCoordinate(gen), y = GridCoordinate(gen);
    const double bound =
        kRoundingBound * (PointTestScale(curve, x, y) + DirectTestScale(curve, x, y));
    EXPECT_LE(std::fabs(double(PointTest(Implicitize(curve), x, y)) - DirectTest(curve, x, y)), bound)
        << "case " << n << ": " << Describe(curve) << "at (" << Hex(x) << ", " << Hex(y) << ")";
  }
}

TEST(ImplicitFormProperty, ReversingTheControlPointsNegates) {
  std::mt19937 gen(67);
  for (int n = 0; n < 2000; ++n) {
    const Curve curve = GridCurve(gen);
    const Curve reversed{{curve.p[3], curve.p[2], curve.p[1], curve.p[0]}};
    const float x = GridCoordinate(gen), y = GridCoordinate(gen);
    SCOPED_TRACE(testing::Message() << "case " << n << ": " << Describe(curve) << "at ("
                                    << Hex(x) << ", " << Hex(y) << ")");
    const double s = PointTestScale(curve, x, y) + PointTestScale(reversed, x, y);
    EXPECT_LE(std::fabs(double(PointTest(Implicitize(curve), x, y)) +
                        PointTest(Implicitize(reversed), x, y)),
              kRoundingBound * s);
    const double s2 = DirectTestScale(curve, x, y) + DirectTestScale(reversed, x, y);
    EXPECT_LE(std::fabs(double(DirectTest(curve, x, y)) + DirectTest(reversed, x, y)),
              kRoundingBound * s2);
  }
}

TEST(ImplicitFormProperty, TranslationLeavesTheValue) {
  // Grid inputs moved by whole units stay exact, so both evaluations approximate one exact
  // value and differ by at most their two rounding bounds.
  std::mt19937 gen(68);
  for (int n = 0; n < 2000; ++n) {
    const Curve curve = GridCurve(gen);
    const float x = GridCoordinate(gen), y = GridCoordinate(gen);
    const auto dx = static_cast<float>(static_cast<std::int32_t>(gen() % 129u) - 64);
    const auto dy = static_cast<float>(static_cast<std::int32_t>(gen() % 129u) - 64);
    Curve moved = curve;
    for (_tagPoint& p : moved.p) p = {p.x + dx, p.y + dy};
    const float mx = x + dx, my = y + dy;
    SCOPED_TRACE(testing::Message() << "case " << n << ": " << Describe(curve) << "at ("
                                    << Hex(x) << ", " << Hex(y) << ") by " << dx << ", " << dy);
    EXPECT_LE(std::fabs(double(PointTest(Implicitize(moved), mx, my)) -
                        PointTest(Implicitize(curve), x, y)),
              kRoundingBound * (PointTestScale(moved, mx, my) + PointTestScale(curve, x, y)));
    EXPECT_LE(std::fabs(double(DirectTest(moved, mx, my)) - DirectTest(curve, x, y)),
              kRoundingBound * (DirectTestScale(moved, mx, my) + DirectTestScale(curve, x, y)));
  }
}

TEST(ImplicitFormProperty, ScalingMultipliesBySixthPower) {
  // A power of two scales every intermediate exactly, so the value scales by s^6 to the bit;
  // s = 3 keeps the grid inputs exact and the value within the two rounding bounds.
  std::mt19937 gen(69);
  for (int n = 0; n < 2000; ++n) {
    const Curve curve = GridCurve(gen);
    const float x = GridCoordinate(gen), y = GridCoordinate(gen);
    const float v = PointTest(Implicitize(curve), x, y);
    const float v2 = DirectTest(curve, x, y);
    for (const float s : {0.0625f, 4.0f, 3.0f}) {
      Curve scaled = curve;
      for (_tagPoint& p : scaled.p) p = {s * p.x, s * p.y};
      const float sx = s * x, sy = s * y;
      const double s6 = std::pow(double(s), 6);
      SCOPED_TRACE(testing::Message() << "case " << n << " s = " << s << ": " << Describe(curve)
                                      << "at (" << Hex(x) << ", " << Hex(y) << ")");
      const float w = PointTest(Implicitize(scaled), sx, sy);
      const float w2 = DirectTest(scaled, sx, sy);
      if (s != 3.0f) {
        EXPECT_BITS(w, Bits(static_cast<float>(s6 * v)));
        EXPECT_BITS(w2, Bits(static_cast<float>(s6 * v2)));
      } else {
        EXPECT_LE(std::fabs(w - s6 * v),
                  kRoundingBound * (PointTestScale(scaled, sx, sy) + s6 * PointTestScale(curve, x, y)));
        EXPECT_LE(std::fabs(w2 - s6 * v2),
                  kRoundingBound * (DirectTestScale(scaled, sx, sy) + s6 * DirectTestScale(curve, x, y)));
      }
    }
  }
}

}  // namespace
