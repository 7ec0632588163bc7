// The library's vector forms against each other. Each hot path has a plain form (what every
// platform without vector forms runs), an SSE2 form (the x86 baseline) and, for some, an AVX2
// form chosen while the library loads; all of them must store the same words. The forms are
// reached here through the library's private headers, compiled into this test with the
// library's numeric rules, and the exported functions are checked against them too, which
// covers whichever form this process loaded.
//
// Seeded cases, a million per form: computed NaNs compare as one class, copied values (the
// edges of a box) by their bits. The arcs' forms are in arc_forms_test.cpp, the point arrays'
// in arrays_forms_test.cpp.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "box/include_point.h"
#include "foundation/bit_cast.h"
#include "foundation/cpu.h"
#include "trig/sincos_lanes.h"
#include "trig/trig.h"
#include "trig/trig_batch.h"
#include "trig/trig_internal.h"
#include "kelvor/box.h"
#include "kelvor/matrix.h"
#include "matrix/point_map.h"
#include "matrix/product.h"
#include "support/bits.h"
#include "support/matrix_cases.h"
#include "support/trig_families.h"

namespace kelvor::test {
namespace {

constexpr int kCases = 1000000;

TEST(ProductForms, PlainFormIsTheDefinition) {
  std::mt19937 rng(1501);
  for (int i = 0; i < 100000; ++i) {
    _tagMatrix a = DrawMatrix(rng), b = DrawMatrix(rng), got = Garbage();
    detail::ProductPortable(&a, &b, &got);
    ASSERT_TRUE(SameFloats(got, ReferenceProduct(a, b))) << "case " << i;
  }
}

#if KELVOR_X86
using ProductFn = void (*)(const _tagMatrix*, const _tagMatrix*, _tagMatrix*);

// Every form of the product against the plain one, and the exported product against it.
void CheckProductForm(ProductFn form, std::uint32_t seed) {
  std::mt19937 rng(seed);
  for (int i = 0; i < kCases; ++i) {
    _tagMatrix a = DrawMatrix(rng), b = DrawMatrix(rng);
    _tagMatrix want = Garbage(), got = Garbage(), exported = Garbage();
    detail::ProductPortable(&a, &b, &want);
    form(&a, &b, &got);
    ASSERT_TRUE(SameFloats(got, want)) << "case " << i << "\nA " << MatrixHex(a) << "\nB " << MatrixHex(b);
    if (i % 8 == 0) {
      Mult(&a, &b, &exported);
      ASSERT_TRUE(SameFloats(exported, want)) << "exported, case " << i;
    }
  }
}

TEST(ProductForms, Sse2MatchesThePlainForm) { CheckProductForm(detail::ProductSse2, 1502); }

TEST(ProductForms, Avx2MatchesThePlainForm) {
  if (!detail::CpuHasAvx2()) GTEST_SKIP() << "this processor has no AVX2";
  CheckProductForm(detail::ProductAvx2, 1503);
}

// The vector forms store whole rows at once; none may write outside the nine elements, and
// every element must be written.
TEST(ProductForms, VectorFormsWriteExactlyTheNineElements) {
  struct Guarded {
    float before[4];
    _tagMatrix m;
    float after[4];
  };
  const ProductFn forms[] = {detail::ProductSse2, detail::CpuHasAvx2() ? detail::ProductAvx2 : detail::ProductSse2};
  for (ProductFn form : forms) {
    _tagMatrix a = MatrixOf(1, 2, 3, 4, 5, 6, 7, 8, 9), b = MatrixOf(9, 8, 7, 6, 5, 4, 3, 2, 1);
    Guarded out;
    for (float& f : out.before) f = FromBits(0x7FA0DEADu);
    for (float& f : out.after) f = FromBits(0x7FA0BEEFu);
    out.m = Garbage();
    form(&a, &b, &out.m);
    for (float f : out.before) EXPECT_BITS(f, 0x7FA0DEADu);
    for (float f : out.after) EXPECT_BITS(f, 0x7FA0BEEFu);
    // 1 2 3 / 4 5 6 / 7 8 9 times 9 8 7 / 6 5 4 / 3 2 1.
    EXPECT_TRUE(SameBits(out.m, MatrixOf(30, 24, 18, 84, 69, 54, 138, 114, 90)));
  }
}
#endif  // KELVOR_X86

// The inverse: the SSE2 form (x86) against the plain one, and the exported Inv against it.
TEST(InverseForms, EveryFormMatchesThePlainForm) {
  std::mt19937 rng(1509);
  for (int i = 0; i < kCases; ++i) {
    _tagMatrix m = DrawMatrix(rng);
    if (i % 16 == 0) m.m[i / 16 % 3][i / 48 % 3] = 0.0f;  // zero products and determinants
    _tagMatrix want = Garbage(), exported = Garbage();
    detail::InversePortable(&m, &want);
#if KELVOR_X86
    _tagMatrix got = Garbage();
    detail::InverseSse2(&m, &got);
    ASSERT_TRUE(SameFloats(got, want)) << "case " << i << "\n" << MatrixHex(m);
#endif
    if (i % 8 == 0) {
      Inv(&m, &exported);
      ASSERT_TRUE(SameFloats(exported, want)) << "exported, case " << i << "\n" << MatrixHex(m);
    }
  }
}

// The point mapping: the SSE2 form (x86) against the plain one, and both exported overloads.
TEST(PointMapForms, EveryFormMatchesThePlainForm) {
  std::mt19937 rng(1504);
  for (int i = 0; i < kCases; ++i) {
    _tagMatrix m = DrawMatrix(rng);
    _tagPoint p = {DrawFloat(rng), DrawFloat(rng)};
    _tagPoint want;
    detail::MapPointPortable(&p, &m, &want);
    auto where = [&] { return testing::Message() << "case " << i << " point " << Hex(p.x) << ", " << Hex(p.y) << "\n" << MatrixHex(m); };
#if KELVOR_X86
    _tagPoint got = {0, 0};
    detail::MapPointSse2(&p, &m, &got);
    ASSERT_TRUE(SameFloat(got.x, want.x) && SameFloat(got.y, want.y)) << where();
#endif
    _tagPoint q = {0, 0}, in_place = p;
    Mult(&p, &m, &q);
    Mult(&in_place, &m);
    ASSERT_TRUE(SameFloat(q.x, want.x) && SameFloat(q.y, want.y)) << "exported\n" << where();
    ASSERT_TRUE(SameFloat(in_place.x, want.x) && SameFloat(in_place.y, want.y)) << "in place\n" << where();
  }
}

// Values where the two box forms could part: both zeros, NaNs with payloads of both kinds,
// the infinities, and a few numbers that repeat so that coordinates often equal an edge.
float DrawEdgeValue(std::mt19937& rng) {
  static const std::uint32_t kWords[] = {
      0x00000000u, 0x80000000u, 0x7FC00000u, 0xFFC00001u, 0x7F800001u, 0xFFA5A5A5u,
      0x7F800000u, 0xFF800000u, 0x3F800000u, 0xBF800000u, 0x00000001u, 0x80000001u,
      0x7F7FFFFFu, 0xFF7FFFFFu, 0x40490FDBu, 0xC0490FDBu};
  const std::uint32_t w = rng();
  if (w % 4 != 0) return FromBits(kWords[(w >> 8) % 16]);
  return DrawFloat(rng);
}

TEST(IncludePointForms, FastFormStoresTheSelectedWords) {
  std::mt19937 rng(1505);
  for (int i = 0; i < kCases; ++i) {
    const _tagAARect start = {DrawEdgeValue(rng), DrawEdgeValue(rng), DrawEdgeValue(rng), DrawEdgeValue(rng)};
    _tagPoint p = {DrawEdgeValue(rng), DrawEdgeValue(rng)};
    _tagAARect want = start, got = start, exported = start;
    detail::IncludePointBySelects(&want, &p);
    detail::IncludePoint(&got, &p);
    boxIncludePoint(&exported, &p);
    for (const _tagAARect* box : {&got, &exported}) {
      ASSERT_TRUE(Bits(box->left) == Bits(want.left) && Bits(box->top) == Bits(want.top) &&
                  Bits(box->right) == Bits(want.right) && Bits(box->bottom) == Bits(want.bottom))
          << "case " << i << (box == &got ? " (form)" : " (exported)") << ": box " << Hex(start.left) << ", "
          << Hex(start.top) << ", " << Hex(start.right) << ", " << Hex(start.bottom) << " point " << Hex(p.x)
          << ", " << Hex(p.y) << "\ngot " << Hex(box->left) << ", " << Hex(box->top) << ", "
          << Hex(box->right) << ", " << Hex(box->bottom);
    }
  }
}

// Angles of the kinds arcs evaluate and the fast path's edges: boundaries (float degrees
// times deg2rad, rounded to float) and the means of two of them, doubles up to 8 and up to
// 2^20, near multiples of pi/2, below 2^-27 and above 2^20, and the special values.
double DrawAngle(std::mt19937_64& rng) {
  const std::uint64_t w = rng();
  const double u = double(w >> 11) * 0x1p-53;  // [0, 1)
  const float d2r = 0.0174532924f;
  switch (w % 10) {
    case 0:
    case 1:
      return double(float(float(-720.0 + 1440.0 * u) * d2r));
    case 2: {
      const double a = float(float(-720.0 + 1440.0 * u) * d2r), b = float(float(360.0 * u) * d2r);
      return (a + b) * 0.5;
    }
    case 3: return -8.0 + 16.0 * u;
    case 4: return -1048576.0 + 2097152.0 * u;
    case 5: {
      const double k = std::floor(u * 1000.0) - 500.0;
      return k * 1.5707963267948966 + double(std::int64_t(rng() % 2001) - 1000) * 0x1p-40;
    }
    case 6: return (u - 0.5) * 0x1p-26;
    case 7: return kelvor::detail::BitCast<double>(rng());  // any pattern: huge, subnormal, NaN
    case 8: {
      const double specials[] = {0.0, -0.0, std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(), std::nan(""), 0x1p-27, -0x1p-27,
                                 1048576.0, -1048576.0, 0x1.fffffffffffffp19, 0x1.921fb54442d18p-1,
                                 -0x1.921fb54442d18p-1, 0x1.921fb54442d19p-1, 5e-324};
      return specials[rng() % (sizeof specials / sizeof specials[0])];
    }
    default: return -4.0 * 3.141592653589793 + 8.0 * 3.141592653589793 * u;
  }
}

bool SameDouble(double a, double b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return kelvor::detail::BitCast<std::uint64_t>(a) == kelvor::detail::BitCast<std::uint64_t>(b);
}

using BatchFn = void (*)(const double*, int, double*, double*);

// Each form's batches, of every length from 1 to 17 (whole lane groups and partial ones),
// against SinCos of each angle alone.
void CheckBatchForm(BatchFn form, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::vector<double> x(17), s(17), c(17);
  int checked = 0;
  for (int round = 0; checked < kCases; ++round) {
    const int n = 1 + round % 17;
    for (int k = 0; k < n; ++k) x[k] = DrawAngle(rng);
    form(x.data(), n, s.data(), c.data());
    for (int k = 0; k < n; ++k, ++checked) {
      const detail::SinCosResult want = detail::SinCos(x[k]);
      ASSERT_TRUE(SameDouble(s[k], want.sin) && SameDouble(c[k], want.cos))
          << "angle " << std::hexfloat << x[k] << " lane " << k << " of " << n << ": sin " << s[k] << " want "
          << want.sin << ", cos " << c[k] << " want " << want.cos;
    }
  }
}

TEST(SinCosBatchForms, BaselineMatchesSinCos) { CheckBatchForm(detail::SinCosBatchBaseline, 1506); }

#if KELVOR_X86
TEST(SinCosBatchForms, Avx2MatchesSinCos) {
  if (!detail::CpuHasAvx2()) GTEST_SKIP() << "this processor has no AVX2";
  CheckBatchForm(detail::SinCosBatchAvx2, 1507);
}
#endif

TEST(SinCosBatchForms, LoadedFormMatchesSinCos) { CheckBatchForm(detail::SinCosBatch, 1508); }

using LanesFn = unsigned (*)(const double*, double*, double*);

// A lanes form against the scalar fast path (the same reduction, evaluation and rounding test
// for double) on every argument of the families, by bits: the same lanes decided, each with
// the scalar path's pair. A lane is decided only where the scalar path takes the argument
// (2^-27 <= |x| < 2^20) and its rounding test passes; then the pair is SinCos's too.
void CheckLanesForm(LanesFn form, int width) {
  const std::vector<double> xs = BoundaryFamilies();
  std::vector<double> x(width), s(width), c(width);
  int decided_lanes = 0;
  for (std::size_t at = 0; at < xs.size(); at += width) {
    for (int n = 0; n < width; ++n) x[n] = xs[(at + n) % xs.size()];
    const unsigned decided = form(x.data(), s.data(), c.data());
    for (int n = 0; n < width; ++n) {
      const double v = x[n];
      bool want = false;
      double ws = 0, wc = 0;
      if (std::fabs(v) >= 0x1p-27 && std::fabs(v) < 1048576.0) {
        const detail::Reduced red = detail::ReduceFast(v);
        const detail::SinCosDD p = detail::EvalSinCosFast(red.y.hi, red.y.lo, red.quadrant);
        want = detail::lanes::RoundSinCos(p, std::uint64_t(red.quadrant), red.abs_err, &ws, &wc);
      }
      const bool got = (decided >> n & 1u) != 0;
      ASSERT_EQ(got, want) << "angle " << std::hexfloat << v << ": decided by one form only";
      if (!got) continue;
      ++decided_lanes;
      const detail::SinCosResult r = detail::SinCos(v);
      ASSERT_TRUE(SameDouble(s[n], ws) && SameDouble(c[n], wc) && SameDouble(s[n], r.sin) &&
                  SameDouble(c[n], r.cos))
          << "angle " << std::hexfloat << v << ": lanes " << s[n] << ", " << c[n] << ", scalar fast path "
          << ws << ", " << wc << ", SinCos " << r.sin << ", " << r.cos;
    }
  }
  // Most of them go through the fast path (the families beyond 2^20 and below 2^-27 do not).
  EXPECT_GT(decided_lanes, int(xs.size() * 9 / 10));
}

// The batched functions, whole, on the same families: every angle gets SinCos's bits.
void CheckBatchOnFamilies(BatchFn form) {
  const std::vector<double> xs = BoundaryFamilies();
  std::vector<double> s(xs.size()), c(xs.size());
  form(xs.data(), int(xs.size()), s.data(), c.data());
  for (std::size_t k = 0; k < xs.size(); ++k) {
    const detail::SinCosResult want = detail::SinCos(xs[k]);
    ASSERT_TRUE(SameDouble(s[k], want.sin) && SameDouble(c[k], want.cos))
        << "angle " << std::hexfloat << xs[k];
  }
}

TEST(SinCosBatchForms, BaselineLanesAreTheScalarPathOnBoundaryFamilies) {
  CheckLanesForm(detail::SinCosLanesBaseline, detail::kLanesBaseline);
  CheckBatchOnFamilies(detail::SinCosBatchBaseline);
}

#if KELVOR_X86
TEST(SinCosBatchForms, Avx2LanesAreTheScalarPathOnBoundaryFamilies) {
  if (!detail::CpuHasAvx2()) GTEST_SKIP() << "this processor has no AVX2";
  CheckLanesForm(detail::SinCosLanesAvx2, detail::kLanesAvx2);
  CheckBatchOnFamilies(detail::SinCosBatchAvx2);
}
#endif

// Processor words: leaf 1's OSXSAVE and AVX bits, leaf 7's AVX2 bit, XCR0's SSE and 256-bit
// state bits (x87 is bit 0).
constexpr unsigned kOsxsave = 1u << 27, kAvx = 1u << 28, kAvx2Bit = 1u << 5;
constexpr detail::CpuWords kAvx2Host{0x16, kOsxsave | kAvx, kAvx2Bit, 0x7};

// The choice of form: AVX2 where the processor has it, unless the test switch is set.
TEST(FormChoice, FollowsTheProcessorAndTheTestSwitch) {
  using detail::ChooseForm;
  using detail::VectorForm;
  const detail::CpuWords no_avx2{0x16, kOsxsave | kAvx, 0, 0x7};
  struct Case {
    bool has_avx2;
    const char* test_baseline;
    VectorForm want;
  };
  const Case kTable[] = {
      {true, nullptr, VectorForm::kAvx2},      {true, "", VectorForm::kAvx2},
      {true, "0", VectorForm::kAvx2},          {true, "1", VectorForm::kBaseline},
      {true, "yes", VectorForm::kBaseline},    {true, "00", VectorForm::kBaseline},
      {false, nullptr, VectorForm::kBaseline}, {false, "0", VectorForm::kBaseline},
      {false, "1", VectorForm::kBaseline},
  };
  for (const Case& c : kTable) {
    EXPECT_EQ(ChooseForm(c.has_avx2 ? kAvx2Host : no_avx2, c.test_baseline), c.want)
        << "avx2 " << c.has_avx2 << ", switch " << (c.test_baseline ? c.test_baseline : "(unset)");
  }
}

// A processor with AVX2 is not enough: the operating system must save the 256-bit registers
// (OSXSAVE set, XCR0 with the SSE and AVX state), or the first AVX2 instruction faults. The
// words of hosts that lack one piece each pick the baseline.
TEST(FormChoice, NeedsTheOperatingSystemToSaveTheVectorState) {
  using detail::ChooseForm;
  using detail::CpuWords;
  using detail::VectorForm;
  struct Host {
    const char* what;
    CpuWords words;
    VectorForm want;
  };
  const Host kHosts[] = {
      {"AVX2, OSXSAVE, XCR0 x87 SSE AVX", kAvx2Host, VectorForm::kAvx2},
      {"AVX2, XCR0 with the AVX-512 state too", {0x16, kOsxsave | kAvx, kAvx2Bit, 0xe7}, VectorForm::kAvx2},
      {"AVX2 without OSXSAVE (XCR0 unread)", {0x16, kAvx, kAvx2Bit, 0}, VectorForm::kBaseline},
      {"AVX2 without OSXSAVE, XCR0 word set", {0x16, kAvx, kAvx2Bit, 0x7}, VectorForm::kBaseline},
      {"XCR0 without the 256-bit state", {0x16, kOsxsave | kAvx, kAvx2Bit, 0x3}, VectorForm::kBaseline},
      {"XCR0 without the SSE state", {0x16, kOsxsave | kAvx, kAvx2Bit, 0x5}, VectorForm::kBaseline},
      {"XCR0 with x87 alone", {0x16, kOsxsave | kAvx, kAvx2Bit, 0x1}, VectorForm::kBaseline},
      {"AVX2 without AVX", {0x16, kOsxsave, kAvx2Bit, 0x7}, VectorForm::kBaseline},
      {"AVX without AVX2", {0x16, kOsxsave | kAvx, 0, 0x7}, VectorForm::kBaseline},
      {"no leaf 7 (its word stale)", {0x6, kOsxsave | kAvx, kAvx2Bit, 0x7}, VectorForm::kBaseline},
      {"no AVX at all", {0x16, 0, 0, 0}, VectorForm::kBaseline},
  };
  for (const Host& h : kHosts) {
    EXPECT_EQ(detail::Avx2Usable(h.words), h.want == VectorForm::kAvx2) << h.what;
    EXPECT_EQ(ChooseForm(h.words, nullptr), h.want) << h.what;
    EXPECT_EQ(ChooseForm(h.words, "1"), VectorForm::kBaseline) << h.what;
  }
}

#if KELVOR_X86 && defined(__GNUC__) && !defined(_WIN32)
// The library's own detection against the compiler runtime's, a second reading of the same
// CPUID and XGETBV bits by other code.
TEST(FormChoice, DetectsAvx2AsTheCompilerRuntimeDoes) {
  __builtin_cpu_init();
  EXPECT_EQ(detail::CpuHasAvx2(), __builtin_cpu_supports("avx2") != 0);
}
#endif

}  // namespace
}  // namespace kelvor::test
