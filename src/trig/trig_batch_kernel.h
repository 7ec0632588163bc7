// The batched forms' fast path of the correctly rounded sine and cosine: SinCos's own
// evaluation (lanes::CodyWaite, lanes::EvalSinCos and lanes::RoundSinCos in sincos_lanes.h)
// instantiated for a group of lanes, so every lane runs the scalar path's operations in its
// order, on its table and with its bounds, and gets its bits. Where the rounding test passes,
// the lane's double is the correctly rounded value; a lane whose test fails, or whose argument
// the path does not take (|x| < 2^-27, |x| >= 2^20, NaN, infinities), is reported, and the
// caller gives it to SinCos itself.
//
// Included by trig_batch.cpp (the baseline form: SSE2 on x86, NEON or plain code elsewhere) and
// trig_batch_avx2.cpp (the AVX2 form). The lane types live in an unnamed namespace, so every
// function instantiated for them has internal linkage: no function compiled for one target can
// stand in for another's at link time. The lanes are GCC vector types, each lane operation
// rounding as the scalar operation does.
//
// Every function here and in sincos_lanes.h that takes or returns lanes is always_inline: the
// AVX2 form compiles only its entry point for AVX2 (the target attribute on SinCosLanesAvx2),
// and everything else must be inlined into it. A call out of it to a baseline copy that passes
// 256-bit vectors by value gives wrong lanes (seen with GCC 12: NaN where the table row should
// be), and a function not inlined would also run without AVX2.
#ifndef KELVOR_SRC_TRIG_TRIG_BATCH_KERNEL_H
#define KELVOR_SRC_TRIG_TRIG_BATCH_KERNEL_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "trig/sincos_lanes.h"
#include "trig/trig_internal.h"
#include "trig/trig_tables.h"

// The lane groups pass between these functions, which are all inlined: the ABI for passing
// 256-bit vectors without AVX, which GCC and Clang warn about (at the end of the including
// file, hence no pop), never applies. (GCC's notes on the same, and Clang's warnings on the
// templates of sincos_lanes.h, need -Wno-psabi: src/trig/CMakeLists.txt.)
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace kelvor::detail::lanes {
namespace {

// The 64-bit words of two registers of lanes (V a GCC vector of doubles): unsigned integers,
// or all-ones and all-zeros masks where they come from a comparison.
template <class V>
struct LaneWords {
  using Vector = decltype(V{} < V{});  // signed 64-bit lanes
  Vector a, b;

  LaneWords() = default;
  [[gnu::always_inline]] LaneWords(Vector a_, Vector b_) : a(a_), b(b_) {}
  [[gnu::always_inline]] LaneWords(std::uint64_t w)  // the same word in every lane
      : a(static_cast<std::int64_t>(w) - Vector{}), b(static_cast<std::int64_t>(w) - Vector{}) {}

  [[gnu::always_inline]] friend LaneWords operator&(LaneWords x, LaneWords y) {
    return {x.a & y.a, x.b & y.b};
  }
  [[gnu::always_inline]] friend LaneWords operator|(LaneWords x, LaneWords y) {
    return {x.a | y.a, x.b | y.b};
  }
  [[gnu::always_inline]] friend LaneWords operator^(LaneWords x, LaneWords y) {
    return {x.a ^ y.a, x.b ^ y.b};
  }
  [[gnu::always_inline]] friend LaneWords operator~(LaneWords x) { return {~x.a, ~x.b}; }
  // Shifts of the unsigned words (a left shift is the same on signed lanes).
  [[gnu::always_inline]] friend LaneWords operator<<(LaneWords x, int n) { return {x.a << n, x.b << n}; }
  [[gnu::always_inline]] friend LaneWords operator==(LaneWords x, LaneWords y) {
    return {x.a == y.a, x.b == y.b};
  }
};

// Two registers of lanes of doubles, side by side: every operation is issued for each register
// in turn, so that their long chains of dependent double-double steps overlap instead of
// following one another (more registers only spill).
template <class V>
struct Lanes {
  V a, b;

  Lanes() = default;
  [[gnu::always_inline]] Lanes(V a_, V b_) : a(a_), b(b_) {}
  [[gnu::always_inline]] Lanes(double v) : a(v - V{}), b(v - V{}) {}  // the same value in every lane

  [[gnu::always_inline]] friend Lanes operator+(Lanes x, Lanes y) { return {x.a + y.a, x.b + y.b}; }
  [[gnu::always_inline]] friend Lanes operator-(Lanes x, Lanes y) { return {x.a - y.a, x.b - y.b}; }
  [[gnu::always_inline]] friend Lanes operator*(Lanes x, Lanes y) { return {x.a * y.a, x.b * y.b}; }
  [[gnu::always_inline]] friend Lanes operator-(Lanes x) { return {-x.a, -x.b}; }
  [[gnu::always_inline]] friend LaneWords<V> operator<(Lanes x, Lanes y) { return {x.a < y.a, x.b < y.b}; }
  [[gnu::always_inline]] friend LaneWords<V> operator<=(Lanes x, Lanes y) { return {x.a <= y.a, x.b <= y.b}; }
  [[gnu::always_inline]] friend LaneWords<V> operator>=(Lanes x, Lanes y) { return {x.a >= y.a, x.b >= y.b}; }
  [[gnu::always_inline]] friend LaneWords<V> operator==(Lanes x, Lanes y) { return {x.a == y.a, x.b == y.b}; }

  [[gnu::always_inline]] friend LaneWords<V> AsWords(Lanes x) {
    using W = typename LaneWords<V>::Vector;
    return {reinterpret_cast<W>(x.a), reinterpret_cast<W>(x.b)};
  }
  [[gnu::always_inline]] friend Lanes Abs(Lanes x) { return FromWords(AsWords(x) & ~LaneWords<V>(kSignBit)); }
  [[gnu::always_inline]] friend Lanes CopySign(Lanes m, Lanes s) {
    return FromWords((AsWords(m) & ~LaneWords<V>(kSignBit)) | (AsWords(s) & LaneWords<V>(kSignBit)));
  }
  [[gnu::always_inline]] friend Lanes Select(LaneWords<V> m, Lanes x, Lanes y) {
    return FromWords((AsWords(x) & m) | (AsWords(y) & ~m));
  }

  [[gnu::always_inline]] static Lanes Load(const double* x) {
    Lanes v;
    std::memcpy(&v.a, x, sizeof(V));
    std::memcpy(&v.b, x + sizeof(V) / sizeof(double), sizeof(V));
    return v;
  }
  static constexpr int kCount = 2 * static_cast<int>(sizeof(V) / sizeof(double));
};

template <class V>
[[gnu::always_inline]] inline Lanes<V> FromWords(LaneWords<V> w) {
  return {reinterpret_cast<V>(w.a), reinterpret_cast<V>(w.b)};
}

// The row of ti = 1.5 * 2^52 + i, kept inside the table: rounded to nearest every row is at
// most 403, but a host may call with another rounding mode in force, where |y| and the row can
// be larger (SinCosLanes leaves those lanes to SinCos; the reads must stay inside all the
// same). The clamp is one comparison of the doubles, before the rows leave the registers.
template <class V>
[[gnu::always_inline]] inline LaneWords<V> TableRow(Lanes<V> ti) {
  const Lanes<V> last = kRoundInteger + double(std::size(kSinCosTable) - 1);
  return AsWords(Select(ti < last, ti, last)) & 0x1FFu;
}

// Rows row[n], columns col[n] and col[n] + 1 of the sine table for each lane n, a vector per
// column. Whole vectors built at once: GCC makes better code of that than of one lane at a time.
// (Indexed by row and column, not through a row pointer, so that a bounds-checking build sees
// a row past the end.)
template <class V, class W, std::size_t... n>
[[gnu::always_inline]] inline DD<V> SinCosColumns(W row, W col, std::index_sequence<n...>) {
  return DD<V>{V{kSinCosTable[row[n]][col[n]]...}, V{kSinCosTable[row[n]][col[n] + 1]...}};
}

template <class V>
[[gnu::always_inline]] inline DD<Lanes<V>> SinCosRow(LaneWords<V> row, LaneWords<V> col) {
  constexpr std::make_index_sequence<sizeof(V) / sizeof(double)> kEach{};
  const DD<V> a = SinCosColumns<V>(row.a, col.a, kEach), b = SinCosColumns<V>(row.b, col.b, kEach);
  return DD<Lanes<V>>{Lanes<V>{a.hi, b.hi}, Lanes<V>{a.lo, b.lo}};
}

// sin and cos of x[0..kCount) into s and c where the fast path decides them; the result's bit
// n is set for each lane n that it decided (the others' s[n] and c[n] are left alone).
template <class V>
[[gnu::always_inline]] inline unsigned SinCosLanes(const double* x, double* s, double* c) {
  using L = Lanes<V>;
  const L given = L::Load(x);
  // Lanes the fast path takes (NaN fails both comparisons). The others compute with 1 in
  // their place, so that every lane's operations are defined.
  const L magnitude = Abs(given);
  const LaneWords<V> taken = (magnitude >= 0x1p-27) & (magnitude < kCodyWaiteLimit);
  const Reduction<L> red = CodyWaite(Select(taken, given, 1.0));
  // Rounded to nearest |y| <= pi/4 + 2^-32; a host that calls with another rounding mode in
  // force can leave it up to pi/2, beyond what EvalSinCos takes: those lanes go to SinCos (the
  // results are defined for round-to-nearest only; TableRow keeps the reads in the table).
  const LaneWords<V> inside = Abs(red.y.hi) <= 0.7854;
  const SinCosPairs<L> v = EvalSinCos(red.y.hi, red.y.lo, red.quadrant);
  L so, co;
  const LaneWords<V> ok = taken & inside & RoundSinCos(v, red.quadrant, red.abs_err, &so, &co);
  constexpr int kGroup = L::kCount / 2;
  unsigned decided = 0;
  for (int n = 0; n < kGroup; ++n) {
    if (ok.a[n] != 0) {
      s[n] = so.a[n];
      c[n] = co.a[n];
      decided |= 1u << n;
    }
    if (ok.b[n] != 0) {
      s[n + kGroup] = so.b[n];
      c[n + kGroup] = co.b[n];
      decided |= 1u << (n + kGroup);
    }
  }
  return decided;
}

}  // namespace
}  // namespace kelvor::detail::lanes

#endif  // KELVOR_SRC_TRIG_TRIG_BATCH_KERNEL_H
