// The lane loop of ArcFloats (arc_points.h) on groups of kLanes angles, for the file that
// compiles one form. Everything here has internal linkage, so no function compiled for one
// target can stand in for another's at link time.
#ifndef KELVOR_SRC_OUTLINE_ARC_POINTS_KERNEL_H
#define KELVOR_SRC_OUTLINE_ARC_POINTS_KERNEL_H

#include <cstring>

#include "foundation/cpu.h"
#include "outline/arc_fit.h"
#include "outline/arc_points.h"
#include "trig/sincos_enclosure.h"

// The vectors pass between inlined functions only: the ABI for passing them without the
// target's registers, which GCC warns about, never applies.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace {

// The vector types of a form: doubles V with their masks M (64-bit lanes, all ones or all
// zeros), floats F with theirs, I.
template <int kLanes>
struct LaneTypes;
template <>
struct LaneTypes<2> {
  typedef double V __attribute__((vector_size(16)));
  typedef long long M __attribute__((vector_size(16)));
  typedef float F __attribute__((vector_size(8)));
  typedef int I __attribute__((vector_size(8)));
};
template <>
struct LaneTypes<4> {
  typedef double V __attribute__((vector_size(32)));
  typedef long long M __attribute__((vector_size(32)));
  typedef float F __attribute__((vector_size(16)));
  typedef int I __attribute__((vector_size(16)));
};

template <int kLanes>
struct ArcLanes {
  using V = typename LaneTypes<kLanes>::V;
  using M = typename LaneTypes<kLanes>::M;
  using F = typename LaneTypes<kLanes>::F;
  using I = typename LaneTypes<kLanes>::I;

  // The two ends' floats of one map, and where they agree (same bits, no NaN).
  static I Agree(V lo, V hi, F* out) {
    const F a = __builtin_convertvector(lo, F), b = __builtin_convertvector(hi, F);
    *out = a;
    return I(kelvor::detail::enclosure::LaneBits<I>(a) == kelvor::detail::enclosure::LaneBits<I>(b)) & I(a == a);
  }

  // Bit l set where lane l of ok is zero.
  static unsigned Undecided(I ok) {
#if KELVOR_X86
    __m128i w = _mm_setzero_si128();
    std::memcpy(&w, &ok, sizeof ok);
    return ~static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(w))) & ((1u << kLanes) - 1u);
#else
    unsigned bits = 0;
    for (int l = 0; l < kLanes; ++l) bits |= (ok[l] == 0 ? 1u : 0u) << l;
    return bits;
#endif
  }

  static unsigned Floats(const double* angle, int from, int count, kelvor::detail::ArcEllipse e,
                         kelvor::detail::ArcFloats* out) {
    using kelvor::detail::enclosure::EncloseSinCos;
    unsigned undecided = 0;
    int j = from;
    for (; j < count; j += kLanes) {
      V x;
      std::memcpy(&x, angle + j, sizeof x);
      const kelvor::detail::enclosure::SinCosEnclosure<V, M> sc = EncloseSinCos<V, M>(x);
      // The same operations as ArcFloatsAt's, on each end: float(cx + rx c), float(cy + ry s),
      // float(-rx s), float(ry c).
      F px, py, tx, ty;
      const I ok = Agree(e.cx + e.rx * sc.cos_lo, e.cx + e.rx * sc.cos_hi, &px) &
                   Agree(e.cy + e.ry * sc.sin_lo, e.cy + e.ry * sc.sin_hi, &py) &
                   Agree(-e.rx * sc.sin_lo, -e.rx * sc.sin_hi, &tx) &
                   Agree(e.ry * sc.cos_lo, e.ry * sc.cos_hi, &ty) &
                   __builtin_convertvector(sc.decided, I);
      std::memcpy(out->px + j, &px, sizeof px);
      std::memcpy(out->py + j, &py, sizeof py);
      std::memcpy(out->tx + j, &tx, sizeof tx);
      std::memcpy(out->ty + j, &ty, sizeof ty);
      undecided |= Undecided(ok) << j;
    }
    const F zero{};
    std::memcpy(out->px + j, &zero, sizeof zero);
    std::memcpy(out->py + j, &zero, sizeof zero);
    std::memcpy(out->tx + j, &zero, sizeof zero);
    std::memcpy(out->ty + j, &zero, sizeof zero);
    // Padding lanes past count are never reported.
    return undecided & ((1u << count) - 1u);
  }

  static F Load(const float* f) {
    F v;
    std::memcpy(&v, f, sizeof v);
    return v;
  }

  // (a[s], ..., a[kLanes - 1], b[0], ..., b[s - 1]): the floats s places on, from two loads at
  // the places the floats were stored from, which the processor forwards from its stores.
  template <int s>
  static F Shifted(F a, F b) {
    if constexpr (kLanes == 4) {
      return __builtin_shufflevector(a, b, s, s + 1, s + 2, s + 3);
    } else {
      return __builtin_shufflevector(a, b, s, s + 1);
    }
  }

  static F ShiftedBy(int s, F a, F b) {
    switch (s) {
      case 0: return a;
      case 1: return Shifted<1>(a, b);
      case 2: if constexpr (kLanes == 4) return Shifted<2>(a, b); else return b;
      default: if constexpr (kLanes == 4) return Shifted<3>(a, b); else return b;
    }
  }

  static V Widened(F v) { return __builtin_convertvector(v, V); }

  // Two coordinates of kLanes points, interleaved into the chain of parts: lane l goes to
  // part[3 l + k].
  static void Scatter(F x, F y, _tagPoint* part, int k, int lanes) {
    for (int l = 0; l < lanes; ++l) part[3 * l + k] = _tagPoint{x[l], y[l]};
  }

  static unsigned Fit(const kelvor::detail::ArcFloats* f, int parts, _tagPoint* part) {
    unsigned parallel = 0;
    // The midpoints start at parts + 1: read from the group boundary at or below it.
    const int mid_shift = (parts + 1) % kLanes, mid = parts + 1 - mid_shift;
    for (int j = 0; j < parts; j += kLanes) {
      // FitArcPart's operations, lane by lane, in its order.
      const F px0 = Load(f->px + j), py0 = Load(f->py + j), tx0 = Load(f->tx + j), ty0 = Load(f->ty + j);
      const F px3 = Shifted<1>(px0, Load(f->px + j + kLanes)), py3 = Shifted<1>(py0, Load(f->py + j + kLanes));
      const F tx3 = Shifted<1>(tx0, Load(f->tx + j + kLanes)), ty3 = Shifted<1>(ty0, Load(f->ty + j + kLanes));
      const V x0 = Widened(px0), y0 = Widened(py0), x3 = Widened(px3), y3 = Widened(py3);
      const V d0x = Widened(tx0), d0y = Widened(ty0), d1x = Widened(tx3), d1y = Widened(ty3);
      const V mx = Widened(ShiftedBy(mid_shift, Load(f->px + mid + j), Load(f->px + mid + j + kLanes)));
      const V my = Widened(ShiftedBy(mid_shift, Load(f->py + mid + j), Load(f->py + mid + j + kLanes)));
      const double third = double(kelvor::detail::kFitThird);
      const V kx = (8.0 * mx - 4.0 * (x3 + x0)) * third;
      const V ky = (8.0 * my - 4.0 * (y3 + y0)) * third;
      const V det = d0x * d1y - d1x * d0y;
      const V alpha = (kx * d1y - d1x * ky) / det;
      const V beta = (d0x * ky - d0y * kx) / det;
      const F p1x = __builtin_convertvector(x0 + alpha * d0x, F), p1y = __builtin_convertvector(y0 + alpha * d0y, F);
      const F p2x = __builtin_convertvector(x3 + beta * d1x, F), p2y = __builtin_convertvector(y3 + beta * d1y, F);
      const int lanes = parts - j < kLanes ? parts - j : kLanes;
      _tagPoint* p = part + 3 * j;
      Scatter(p1x, p1y, p, 1, lanes);
      Scatter(p2x, p2y, p, 2, lanes);
      Scatter(px3, py3, p, 3, lanes);
      parallel |= Undecided(__builtin_convertvector(M(det != 0.0), I)) << j;  // det == 0
    }
    return parallel & ((1u << parts) - 1u);
  }
};

}  // namespace

#endif  // KELVOR_SRC_OUTLINE_ARC_POINTS_KERNEL_H
