// The arcs' forms against the plain evaluation: the floats an arc stores at its angles, decided
// from enclosures of the sine and cosine a few lanes at a time, and the fit of its parts. Every
// decided float must be the one SinCos and the plain maps store, every fitted part FitArcPart's,
// and what a form leaves undecided goes to them. Reached through the library's private headers,
// as in forms_test.cpp; a million seeded arcs per form (KELVOR_ARC_FORMS_ARCS sets the count).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "foundation/cpu.h"
#include "kelvor/outline.h"
#include "outline/arc_fit.h"
#include "outline/arc_points.h"
#include "support/bits.h"

namespace kelvor::test {
namespace {

// Box edges: mostly page-sized, some large, zero or beyond float range in double, rarely NaN.
float DrawEdge(std::mt19937_64& rng) {
  const std::uint64_t w = rng();
  const double u = double(w >> 11) * 0x1p-53;
  switch (w % 64) {
    case 0: return 0.0f;
    case 1: return float(ldexp(u - 0.5, int(rng() % 200) - 100));
    case 2: return std::numeric_limits<float>::infinity();
    case 3: return std::nanf("");
    case 4: return float(3e38 * (u - 0.5));
    default: return float(-1000.0 + 2000.0 * u);
  }
}

// Angles in degrees as hosts give them: whole or fractional, either order, a few sweeps long.
float DrawDegrees(std::mt19937_64& rng) {
  const std::uint64_t w = rng();
  const double u = double(w >> 11) * 0x1p-53;
  switch (w % 8) {
    case 0: return float(std::floor(-720.0 + 1440.0 * u));
    case 1: return float(-1e5 + 2e5 * u);
    default: return float(-720.0 + 1440.0 * u);
  }
}

// The angles of an arc's first batch (up to eight parts), formed and laid out as the arc does
// it: the boundaries, then the midpoints. Returns the parts.
int ArcAngles(float start, float end, double d2r, double* angle) {
  const double sweep0 = double(end) - double(start);
  const double sweep = sweep0 < 0.0 ? sweep0 + 360.0 : sweep0;
  const int n = ArcParts(start, end);
  const float last = sweep0 < 0.0 ? float(double(end) + 360.0) : end;
  const float step = float(d2r * sweep / n);
  float theta = float(d2r * double(start));
  const int parts = n < 8 ? n : 8;
  angle[0] = theta;
  for (int j = 0; j < parts; ++j) {
    const float next = j + 1 == n ? float(d2r * double(last)) : float(double(theta) + double(step));
    angle[1 + j] = next;
    angle[parts + 1 + j] = (double(theta) + double(next)) * 0.5;
    theta = next;
  }
  for (int k = 1 + 2 * parts; k < detail::kArcRoom; ++k) angle[k] = 0.0;
  return parts;
}

detail::ArcEllipse EllipseOf(float l, float t, float r, float b) {
  return detail::ArcEllipse{float((double(l) + r) * 0.5), float((double(t) + b) * 0.5),
                            float((double(r) - l) * 0.5), float((double(b) - t) * 0.5)};
}

bool SameComputed(_tagPoint a, _tagPoint b) { return SameFloat(a.x, b.x) && SameFloat(a.y, b.y); }

bool SameArcFloats(const detail::ArcFloats& a, const detail::ArcFloats& b, int j) {
  return Bits(a.px[j]) == Bits(b.px[j]) && Bits(a.py[j]) == Bits(b.py[j]) && Bits(a.tx[j]) == Bits(b.tx[j]) &&
         Bits(a.ty[j]) == Bits(b.ty[j]);
}

// Arcs per form: a million by default; KELVOR_ARC_FORMS_ARCS sets it (the exhaustive preset's
// run takes ten million).
int ArcCases() {
  const char* v = std::getenv("KELVOR_ARC_FORMS_ARCS");
  return v != nullptr && v[0] != '\0' ? std::atoi(v) : 1000000;
}

// One drawn arc: its box (every sixteenth flat one way and the next the other, for parallel
// tangents), the ellipse of the box, and the angles of its first batch, 2 parts + 1 of them.
struct DrawnArc {
  float l, t, r, b;
  detail::ArcEllipse e;
  int parts, count;
  double angle[detail::kArcRoom];
};

DrawnArc DrawArc(std::mt19937_64& rng, int i) {
  DrawnArc a;
  a.l = DrawEdge(rng);
  a.t = DrawEdge(rng);
  a.r = DrawEdge(rng);
  a.b = DrawEdge(rng);
  if (i % 16 == 1) a.b = a.t;
  if (i % 16 == 2) a.r = a.l;
  const float start = DrawDegrees(rng), end = i % 4 == 0 ? start + float(rng() % 100) : DrawDegrees(rng);
  const float d2r = 0.0174532924f;
  a.parts = ArcAngles(start, end, d2r, a.angle);
  a.count = 2 * a.parts + 1;
  a.e = EllipseOf(a.l, a.t, a.r, a.b);
  return a;
}

// What the arcs of one form left undecided, and how many parts had parallel tangents.
struct ArcTally {
  long long angles = 0, undecided = 0, finite_angles = 0, finite_undecided = 0, parallel_parts = 0;
};

// The floats of arc i that the form decided (open has bit j clear) against the plain evaluation;
// the undecided ones are then taken from it, as the arc takes them.
void CheckArcFloats(const DrawnArc& a, int i, unsigned open, detail::ArcFloats* got, ArcTally* tally) {
  const bool finite = std::isfinite(a.e.cx + a.e.rx + a.e.cy + a.e.ry);
  detail::ArcFloats want;
  for (int j = 0; j < a.count; ++j) {
    const bool decided = (open >> j & 1u) == 0;
    tally->angles += 1;
    tally->undecided += decided ? 0 : 1;
    tally->finite_angles += finite ? 1 : 0;
    tally->finite_undecided += finite && !decided ? 1 : 0;
    detail::ArcFloatsAt(a.angle, j, a.e, &want);
    if (!decided) {
      detail::ArcFloatsAt(a.angle, j, a.e, got);
      continue;
    }
    ASSERT_TRUE(SameArcFloats(*got, want, j))
        << "arc " << i << " angle " << j << " " << std::hexfloat << a.angle[j] << " box " << a.l << ", " << a.t
        << ", " << a.r << ", " << a.b << "\ngot " << got->px[j] << ", " << got->py[j] << ", " << got->tx[j] << ", "
        << got->ty[j] << "\nwant " << want.px[j] << ", " << want.py[j] << ", " << want.tx[j] << ", " << want.ty[j];
  }
}

// The form's fit of the parts of arc i against FitArcPart's bits; the parts with parallel
// tangents, and only those, are left to FitArcPart.
void CheckArcFit(const detail::ArcForm& form, const DrawnArc& a, int i, const detail::ArcFloats& got,
                 ArcTally* tally) {
  const int parts = a.parts;
  _tagPoint chain[3 * 8 + 1];
  const unsigned parallel = form.fit(&got, parts, chain);
  ASSERT_EQ(parallel >> parts, 0u) << "a padding part is reported";
  for (int j = 0; j < parts; ++j) {
    const _tagPoint p0{got.px[j], got.py[j]}, p3{got.px[j + 1], got.py[j + 1]};
    const _tagPoint d0{got.tx[j], got.ty[j]}, d1{got.tx[j + 1], got.ty[j + 1]};
    const _tagPoint m{got.px[parts + 1 + j], got.py[parts + 1 + j]};
    const bool flat = double(d0.x) * d1.y - double(d1.x) * d0.y == 0.0;
    ASSERT_EQ((parallel >> j & 1u) != 0, flat) << "arc " << i << " part " << j;
    tally->parallel_parts += flat ? 1 : 0;
    ASSERT_TRUE(Bits(chain[3 * j + 3].x) == Bits(p3.x) && Bits(chain[3 * j + 3].y) == Bits(p3.y));
    if (flat) continue;
    _tagPoint p1, p2;
    detail::FitArcPart(p0, p3, d0, d1, m, 0.0, &p1, &p2);
    ASSERT_TRUE(SameComputed(chain[3 * j + 1], p1) && SameComputed(chain[3 * j + 2], p2))
        << "arc " << i << " part " << j << std::hexfloat << ": got " << chain[3 * j + 1].x << ", "
        << chain[3 * j + 1].y << " / " << chain[3 * j + 2].x << ", " << chain[3 * j + 2].y << " want " << p1.x
        << ", " << p1.y << " / " << p2.x << ", " << p2.y;
  }
}

// A float lies close enough to a rounding boundary to need SinCos about once in 2^17 draws
// where nothing cancels, more often where a coordinate cx + rx c nears zero: 6.6e-4 of the
// angles on these boxes (measured), far below the bound if the enclosure works at all.
void ExpectFewUndecided(const ArcTally& tally) {
  EXPECT_LT(double(tally.finite_undecided), 1e-3 * double(tally.finite_angles))
      << tally.finite_undecided << " of " << tally.finite_angles << " angles on finite boxes undecided";
  EXPECT_GT(tally.parallel_parts, 0);
  testing::Test::RecordProperty("angles", std::to_string(tally.angles));
  testing::Test::RecordProperty("undecided", std::to_string(tally.undecided));
  testing::Test::RecordProperty("finite_angles", std::to_string(tally.finite_angles));
  testing::Test::RecordProperty("finite_undecided", std::to_string(tally.finite_undecided));
}

// Every decided angle of each arc gives the bits of SinCos and the plain maps, and on boxes
// of finite edges few angles are left undecided; then every part the form fits gives
// FitArcPart's bits, and it leaves exactly the parts with parallel tangents to FitArcPart.
void CheckArcForm(const detail::ArcForm& form, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  const int arcs = ArcCases();
  ArcTally tally;
  for (int i = 0; i < arcs; ++i) {
    const DrawnArc a = DrawArc(rng, i);
    detail::ArcFloats got;
    const unsigned open = form.floats(a.angle, 0, a.count, a.e, &got);
    ASSERT_EQ(open >> a.count, 0u) << "a padding lane is reported";
    CheckArcFloats(a, i, open, &got, &tally);
    if (testing::Test::HasFatalFailure()) return;
    CheckArcFit(form, a, i, got, &tally);
    if (testing::Test::HasFatalFailure()) return;
  }
  ExpectFewUndecided(tally);
}

TEST(ArcForms, BaselineMatchesThePlainEvaluation) { CheckArcForm(detail::kArcFormBaseline, 2501); }

#if KELVOR_X86
TEST(ArcForms, Avx2MatchesThePlainEvaluation) {
  if (!detail::CpuHasAvx2()) GTEST_SKIP() << "this processor has no AVX2";
  CheckArcForm(detail::kArcFormAvx2, 2502);
}
#endif

TEST(ArcForms, LoadedFormMatchesThePlainEvaluation) { CheckArcForm(detail::ArcFormLoaded(), 2503); }

// Angles built so that one stored float of a centred box lies next to a rounding boundary of
// float: the float is the midpoint m between two neighbouring floats, reached through acos or
// asin of m / radius, so the correctly rounded cosine (or sine) times the radius lies within
// about 2^-52 of m, far inside the enclosure (2^-41 wide): both ends cannot agree, and each of
// these angles must be left to SinCos.
void CheckBuiltBoundaries(const detail::ArcForm& form, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  int built = 0, left = 0;
  for (int i = 0; i < 4000; ++i) {
    const float rx = float(1.0 + double(rng() % 100000) * 0.01), ry = float(1.0 + double(rng() % 100000) * 0.01);
    const detail::ArcEllipse e = EllipseOf(-rx, -ry, rx, ry);  // centre 0: the maps are radius times value
    const double u = 0.01 + 0.98 * double(rng() >> 11) * 0x1p-53;
    const int map = i % 4;  // px = rx c, py = ry s, tx = -rx s, ty = ry c
    const double radius = map == 0 || map == 2 ? rx : ry;
    const float f = float(radius * u);
    const double m = (double(f) + double(std::nextafter(f, 2.0f * f))) * 0.5;
    const double v = (map == 2 ? -m : m) / radius;  // the cosine or sine to reach
    const bool cosine = map == 0 || map == 3;
    double x = cosine ? std::acos(v) : std::asin(v);
    if (rng() % 2) x = cosine ? -x : 3.141592653589793 - x;  // the other angle with that value
    double angle[detail::kArcRoom] = {x};
    detail::ArcFloats got, want;
    const unsigned open = form.floats(angle, 0, 1, e, &got);
    detail::ArcFloatsAt(angle, 0, e, &want);
    ++built;
    if (open & 1u) {
      ++left;
    } else {
      EXPECT_TRUE(SameArcFloats(got, want, 0)) << "angle " << std::hexfloat << x;
    }
    EXPECT_EQ(open, 1u) << "map " << map << " angle " << std::hexfloat << x << " next to " << m << " decided";
  }
  EXPECT_GT(left, 0);
  EXPECT_EQ(left, built);
  testing::Test::RecordProperty("left_to_sincos", std::to_string(left));
}

TEST(ArcForms, FloatsNextToRoundingBoundariesGoToSinCos) {
  CheckBuiltBoundaries(detail::kArcFormBaseline, 2504);
#if KELVOR_X86
  if (detail::CpuHasAvx2()) CheckBuiltBoundaries(detail::kArcFormAvx2, 2505);
#endif
}

}  // namespace
}  // namespace kelvor::test
