// The matrix product, the in-place products, the determinant and the inverse, each with its
// forms.
//
// The product Out = A·B: each element is
//   Out[i][j] = (A[i][0]·B[0][j] + A[i][2]·B[2][j]) + A[i][1]·B[1][j]
// in double, the terms added in the order k = 0, 2, 1, rounded to float when stored. Every
// form does exactly these operations on each element; the vector forms only do several
// elements' operations in one instruction, lane by lane, which rounds each lane as the scalar
// operation would. Every element of A and B is read before the first store, so Out may be A
// or B (the in-place products rely on it). ProductPortable is the plain form (every platform
// without SSE2 forms runs it, and the tests compare the others with it); ProductSse2 the x86
// baseline; ProductAvx2 the AVX2 form, chosen while the library loads.
//
// The inverse: the adjugate over the determinant D, each element a difference of two products
// times r = 1 / D, negated in four positions, rounded when stored. The SSE2 form computes two
// elements' products, differences and scalings in one instruction each: the same double
// operations as the plain form, so the same bits. The whole matrix is read before the first
// store.
#include <atomic>

#include "foundation/cpu.h"
#include "foundation/numeric.h"
#include "kelvor/matrix.h"
#include "matrix/product.h"

namespace kelvor::detail {

namespace {

// D in double, the six triple products left to right as written, each as
// (first * second) * third. Det rounds it; the inverse keeps it unrounded.
double Determinant(const _tagMatrix* m) {
  const double m00 = m->m[0][0], m01 = m->m[0][1], m02 = m->m[0][2];
  const double m10 = m->m[1][0], m11 = m->m[1][1], m12 = m->m[1][2];
  const double m20 = m->m[2][0], m21 = m->m[2][1], m22 = m->m[2][2];
  return m11 * m22 * m00 + m02 * m10 * m21 + m01 * m12 * m20 - m02 * m11 * m20 -
         m12 * m00 * m21 - m01 * m22 * m10;
}

}  // namespace

void ProductPortable(const _tagMatrix* a, const _tagMatrix* b, _tagMatrix* out) {
  const double a00 = a->m[0][0], a01 = a->m[0][1], a02 = a->m[0][2];
  const double a10 = a->m[1][0], a11 = a->m[1][1], a12 = a->m[1][2];
  const double a20 = a->m[2][0], a21 = a->m[2][1], a22 = a->m[2][2];
  const double b00 = b->m[0][0], b01 = b->m[0][1], b02 = b->m[0][2];
  const double b10 = b->m[1][0], b11 = b->m[1][1], b12 = b->m[1][2];
  const double b20 = b->m[2][0], b21 = b->m[2][1], b22 = b->m[2][2];
  // Written out element by element: a loop over j is only unrolled at -O3, and at -O2 it
  // would keep the operands in memory.
  out->m[0][0] = RoundToFloat((a00 * b00 + a02 * b20) + a01 * b10);
  out->m[0][1] = RoundToFloat((a00 * b01 + a02 * b21) + a01 * b11);
  out->m[0][2] = RoundToFloat((a00 * b02 + a02 * b22) + a01 * b12);
  out->m[1][0] = RoundToFloat((a10 * b00 + a12 * b20) + a11 * b10);
  out->m[1][1] = RoundToFloat((a10 * b01 + a12 * b21) + a11 * b11);
  out->m[1][2] = RoundToFloat((a10 * b02 + a12 * b22) + a11 * b12);
  out->m[2][0] = RoundToFloat((a20 * b00 + a22 * b20) + a21 * b10);
  out->m[2][1] = RoundToFloat((a20 * b01 + a22 * b21) + a21 * b11);
  out->m[2][2] = RoundToFloat((a20 * b02 + a22 * b22) + a21 * b12);
}

#if KELVOR_X86

// One element's operations on a pair of lanes: (a0·b0 + a2·b2) + a1·b1.
inline __m128d RowTerms(__m128d a0, __m128d b0, __m128d a2, __m128d b2, __m128d a1, __m128d b1) {
  return _mm_add_pd(_mm_add_pd(_mm_mul_pd(a0, b0), _mm_mul_pd(a2, b2)), _mm_mul_pd(a1, b1));
}

// Lane n of v in both lanes. A copy and a shuffle in one instruction (pshufd), where the
// floating-point unpack would first need a copy of its destination.
template <int n>
inline __m128d BothLanes(__m128d v) {
  return _mm_castsi128_pd(_mm_shuffle_epi32(_mm_castpd_si128(v), n == 0 ? 0x44 : 0xEE));
}

// Each row as two pairs: columns 0 and 1, and column 2 on lane 0 (lane 1 of that pair
// computes with neighbouring elements and is never stored). A[i][k] is in both lanes of one
// register, against (B[k][0], B[k][1]) and (B[k][2], next element).
KELVOR_REALIGN void ProductSse2(const _tagMatrix* a, const _tagMatrix* b, _tagMatrix* out) {
  const float* af = &a->m[0][0];
  const float* bf = &b->m[0][0];
  const __m128d b0 = LoadPairAsDoubles(bf), b1 = LoadPairAsDoubles(bf + 3), b2 = LoadPairAsDoubles(bf + 6);
  const __m128d q0 = LoadPairAsDoubles(bf + 2), q1 = LoadPairAsDoubles(bf + 5), q2 = _mm_set_sd(bf[8]);
  // Adjacent pairs of A: (a00, a01), (a02, a10), (a11, a12), (a20, a21), and a22.
  const __m128d a_p0 = LoadPairAsDoubles(af), a_p1 = LoadPairAsDoubles(af + 2), a_p2 = LoadPairAsDoubles(af + 4);
  const __m128d a_p3 = LoadPairAsDoubles(af + 6), a_22 = _mm_set1_pd(af[8]);
  __m128d k0 = BothLanes<0>(a_p0), k1 = BothLanes<1>(a_p0), k2 = BothLanes<0>(a_p1);
  const __m128d r0 = RowTerms(k0, b0, k2, b2, k1, b1), c0 = RowTerms(k0, q0, k2, q2, k1, q1);
  k0 = BothLanes<1>(a_p1);
  k1 = BothLanes<0>(a_p2);
  k2 = BothLanes<1>(a_p2);
  const __m128d r1 = RowTerms(k0, b0, k2, b2, k1, b1), c1 = RowTerms(k0, q0, k2, q2, k1, q1);
  k0 = BothLanes<0>(a_p3);
  k1 = BothLanes<1>(a_p3);
  const __m128d r2 = RowTerms(k0, b0, a_22, b2, k1, b1), c2 = RowTerms(k0, q0, a_22, q2, k1, q1);
  StorePairAsFloats(&out->m[0][0], r0);
  _mm_store_ss(&out->m[0][2], _mm_cvtpd_ps(c0));
  StorePairAsFloats(&out->m[1][0], r1);
  _mm_store_ss(&out->m[1][2], _mm_cvtpd_ps(c1));
  StorePairAsFloats(&out->m[2][0], r2);
  _mm_store_ss(&out->m[2][2], _mm_cvtpd_ps(c2));
}

// Row i of the product on lanes j = 0, 1, 2 (lane 3 computes with a neighbouring element
// and is never kept): (A[i][0]·B0 + A[i][2]·B2) + A[i][1]·B1, A[i][k] in every lane.
KELVOR_TARGET_AVX2 inline __m128 ProductRowAvx2(__m256d ai0, __m256d ai1, __m256d ai2, __m256d b0, __m256d b1,
                                                __m256d b2) {
  return _mm256_cvtpd_ps(
      _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(ai0, b0), _mm256_mul_pd(ai2, b2)), _mm256_mul_pd(ai1, b1)));
}

// Lane n of v in every lane.
template <int n>
KELVOR_TARGET_AVX2 inline __m256d EveryLane(__m256d v) {
  return _mm256_permute4x64_pd(v, n * 0x55);
}

KELVOR_TARGET_AVX2 void ProductAvx2(const _tagMatrix* a, const _tagMatrix* b, _tagMatrix* out) {
  const float* af = &a->m[0][0];
  const float* bf = &b->m[0][0];
  // Four-float loads at 0, 3, 4 and 5 stay inside the nine elements.
  const __m256d a_lo = _mm256_cvtps_pd(_mm_loadu_ps(af));      // a00 a01 a02 a10
  const __m256d a_hi = _mm256_cvtps_pd(_mm_loadu_ps(af + 4));  // a11 a12 a20 a21
  const __m256d a22 = _mm256_set1_pd(af[8]);
  const __m256d b0 = _mm256_cvtps_pd(_mm_loadu_ps(bf));                          // b00 b01 b02 (b10)
  const __m256d b1 = _mm256_cvtps_pd(_mm_loadu_ps(bf + 3));                      // b10 b11 b12 (b20)
  const __m256d b2 = _mm256_permute4x64_pd(_mm256_cvtps_pd(_mm_loadu_ps(bf + 5)), 0xF9);  // b20 b21 b22 b22
  const __m128 r0 = ProductRowAvx2(EveryLane<0>(a_lo), EveryLane<1>(a_lo), EveryLane<2>(a_lo), b0, b1, b2);
  const __m128 r1 = ProductRowAvx2(EveryLane<3>(a_lo), EveryLane<0>(a_hi), EveryLane<1>(a_hi), b0, b1, b2);
  const __m128 r2 = ProductRowAvx2(EveryLane<2>(a_hi), EveryLane<3>(a_hi), a22, b0, b1, b2);
  float* of = &out->m[0][0];
  // Each four-float store writes its row and the next row's first element, which the next
  // store then writes with its own value; the last row goes as two floats and one.
  _mm_storeu_ps(of, r0);
  _mm_storeu_ps(of + 3, r1);
  _mm_storel_pi(reinterpret_cast<__m64*>(of + 6), r2);
  _mm_store_ss(of + 8, _mm_movehl_ps(r2, r2));
}

#endif  // KELVOR_X86

void InversePortable(const _tagMatrix* m, _tagMatrix* out) {
  const double m00 = m->m[0][0], m01 = m->m[0][1], m02 = m->m[0][2];
  const double m10 = m->m[1][0], m11 = m->m[1][1], m12 = m->m[1][2];
  const double m20 = m->m[2][0], m21 = m->m[2][1], m22 = m->m[2][2];
  // No test for a singular matrix: D = 0 makes r an infinity of the sign of that zero, so
  // every element whose difference is nonzero becomes an infinity and the rest NaN.
  const double r = 1.0 / Determinant(m);
  // Each difference is the first product minus the second as written; the four negated
  // positions turn a zero difference into -0 when D > 0. Stored column by column.
  out->m[0][0] = RoundToFloat((m11 * m22 - m12 * m21) * r);
  out->m[1][0] = RoundToFloat(-((m22 * m10 - m20 * m12) * r));
  out->m[2][0] = RoundToFloat((m21 * m10 - m20 * m11) * r);
  out->m[0][1] = RoundToFloat(-((m01 * m22 - m02 * m21) * r));
  out->m[1][1] = RoundToFloat((m22 * m00 - m02 * m20) * r);
  out->m[2][1] = RoundToFloat(-((m21 * m00 - m20 * m01) * r));
  out->m[0][2] = RoundToFloat((m12 * m01 - m02 * m11) * r);
  out->m[1][2] = RoundToFloat(-((m12 * m00 - m02 * m10) * r));
  out->m[2][2] = RoundToFloat((m11 * m00 - m01 * m10) * r);
}

#if KELVOR_X86

// (a[i], b[j]) for lanes i and j.
template <int i, int j>
inline __m128d PairOf(__m128d a, __m128d b) {
  return _mm_shuffle_pd(a, b, i | j << 1);
}

KELVOR_REALIGN void InverseSse2(const _tagMatrix* m, _tagMatrix* out) {
  const float* f = &m->m[0][0];
  // Adjacent pairs: p0 = (m00, m01), p1 = (m02, m10), p2 = (m11, m12), p3 = (m20, m21).
  const __m128d p0 = LoadPairAsDoubles(f), p1 = LoadPairAsDoubles(f + 2);
  const __m128d p2 = LoadPairAsDoubles(f + 4), p3 = LoadPairAsDoubles(f + 6);
  const __m128d m22 = _mm_set1_pd(f[8]);
  const __m128d r = _mm_set1_pd(1.0 / Determinant(m));
  // Row by row, two elements at a time: (first products) - (second products), times r, with
  // the sign flipped where the element is negated.
  const __m128d neg0 = _mm_set_pd(0.0, -0.0), neg1 = _mm_set_pd(-0.0, 0.0);
  auto element_pair = [&](__m128d a, __m128d b, __m128d c, __m128d e, __m128d neg) {
    return _mm_xor_pd(_mm_mul_pd(_mm_sub_pd(_mm_mul_pd(a, b), _mm_mul_pd(c, e)), r), neg);
  };
  const __m128d m21 = PairOf<1, 1>(p3, p3), m20 = PairOf<0, 0>(p3, p3);
  // (out00, out01) = (m11 m22 - m12 m21, -(m01 m22 - m02 m21)) r
  const __m128d o0 = element_pair(PairOf<0, 1>(p2, p0), m22, PairOf<1, 0>(p2, p1), m21, neg1);
  // (out10, out11) = (-(m22 m10 - m20 m12), m22 m00 - m02 m20) r
  const __m128d o1 = element_pair(m22, PairOf<1, 0>(p1, p0), PairOf<0, 0>(p3, p1), PairOf<1, 0>(p2, p3), neg0);
  // (out20, out21) = (m21 m10 - m20 m11, -(m21 m00 - m20 m01)) r
  const __m128d o2 = element_pair(m21, PairOf<1, 0>(p1, p0), m20, PairOf<0, 1>(p2, p0), neg1);
  // (out02, out12) = (m12 m01 - m02 m11, -(m12 m00 - m02 m10)) r
  const __m128d oc =
      element_pair(PairOf<1, 1>(p2, p2), PairOf<1, 0>(p0, p0), PairOf<0, 0>(p1, p1), PairOf<0, 1>(p2, p1), neg1);
  // out22 = (m11 m00 - m01 m10) r on lane 0.
  const __m128d m01_m10 = _mm_mul_sd(_mm_unpackhi_pd(p0, p0), _mm_unpackhi_pd(p1, p1));
  const __m128d o22 = _mm_mul_sd(_mm_sub_sd(_mm_mul_sd(p2, p0), m01_m10), r);
  StorePairAsFloats(&out->m[0][0], o0);
  StorePairAsFloats(&out->m[1][0], o1);
  StorePairAsFloats(&out->m[2][0], o2);
  const __m128 ocf = _mm_cvtpd_ps(oc);
  _mm_store_ss(&out->m[0][2], ocf);
  _mm_store_ss(&out->m[1][2], _mm_shuffle_ps(ocf, ocf, 1));
  _mm_store_ss(&out->m[2][2], _mm_cvtsd_ss(_mm_setzero_ps(), o22));
}

#endif  // KELVOR_X86

}  // namespace kelvor::detail

// The exported calls. The forms test compiles this file a second time for its forms alone
// (KELVOR_FORMS_ONLY): its executable links the library too, which exports these.
#ifndef KELVOR_FORMS_ONLY

using kelvor::detail::RoundToFloat;

namespace {

using ProductForm = void (*)(const _tagMatrix*, const _tagMatrix*, _tagMatrix*);

#if KELVOR_X86
constexpr ProductForm kBaselineProduct = kelvor::detail::ProductSse2;
#else
constexpr ProductForm kBaselineProduct = kelvor::detail::ProductPortable;
#endif

// The product's form, set once while the library loads. It starts at the baseline, which
// gives the same bits, so a call that came before the initialiser would still be right.
std::atomic<ProductForm> product_form{kBaselineProduct};

#if KELVOR_X86
[[maybe_unused]] const bool product_form_chosen =
    kelvor::detail::ChooseAtLoad(product_form, kelvor::detail::ProductAvx2);
#endif

}  // namespace

void Mult(_tagMatrix* a, _tagMatrix* b, _tagMatrix* out) {
  // out is a third matrix; every form reads all of a and b before its first store anyway.
  product_form.load(std::memory_order_relaxed)(a, b, out);
}

// The copy makes m safe as operand and result; l is still read while m is written.
void matrixMultByL(_tagMatrix* m, _tagMatrix* l) {
  _tagMatrix k = *m;
  Mult(l, &k, m);
}

void matrixMultByR(_tagMatrix* m, _tagMatrix* r) {
  _tagMatrix k = *m;
  Mult(&k, r, m);
}

float Det(_tagMatrix* m) { return RoundToFloat(kelvor::detail::Determinant(m)); }

void Inv(_tagMatrix* m, _tagMatrix* out) {
#if KELVOR_X86
  kelvor::detail::InverseSse2(m, out);
#else
  kelvor::detail::InversePortable(m, out);
#endif
}

#endif  // KELVOR_FORMS_ONLY
