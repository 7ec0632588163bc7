"""The reductions' error bounds: kReduceRelErr (relative, both), kCodyWaiteErr (times |k|,
below 2^20) and kHugeReduceErr (absolute, from 2^20 on).

Both leave x = quadrant * pi/2 + (y.hi + y.lo) + e; the error is the few roundings of the
marked operations plus the constants' own distance to pi/2, bounded here in exact rational
arithmetic, with pi as an interval (mpmath at 300 bits). A rounding to nearest of a value v
is off by at most 2^-53 |v| (no value here comes near the subnormals: |y| >= 2^-70).

Cody-Waite (cody-waite in sincos_lanes.h), for an integer k, 0 < |k| < 2^20, and the double
x with |x - k pi/2| <= pi/4 + 2^-32:
  * k P1 and k P2 are exact: P1 and P2 have at most 33 significant bits (checked below);
  * t1 = x - k P1 is exact (Sterbenz: x and k P1 within a factor 2), the TwoSums are exact;
  * lo = s.lo - k P3 rounds twice: k P3 (2^-53 |k P3|), and the difference (2^-53 (|s.lo| +
    |k P3| (1 + 2^-53)), |s.lo| <= 2^-53 |s.hi|, |s.hi| <= |y| (1 + 2^-52));
  * P1 + P2 + P3 differs from pi/2 by d: k d.
Huge (huge-reduction in trig.cpp), for f = f.hi + f.lo exact, |f| <= 1/2, |f.lo| <= 2^-53
|f.hi|, and the true fraction within 2^-106 + 2^-137 of f (its truncation to 106 bits and the
bits of 2/pi below the window, trig.cpp):
  * t = TwoProduct(f.hi, H) exact (H = kHalfPiHi, L = kHalfPiLo);
  * f.hi L, f.lo H, their sum, and t.lo + that sum round once each; the last TwoSum is exact;
  * H + L differs from pi/2 by d', which f carries: |f| d'; the fraction's error pi/2 (2^-106
    + 2^-137) is the only part that does not shrink with y.
"""
from fractions import Fraction as F

from mpmath import iv

import proofs_lib as P

P.mirrors("cody-waite", "0f36433322357744")
P.mirrors("huge-reduction", "51b48acb947126c7")

iv.prec = 300
U = F(1, 2**53)


def significant_bits(v):
    m = F(v)
    while m.denominator != 1:
        m *= 2
    n = m.numerator
    while n % 2 == 0:
        n //= 2
    return n.bit_length()


half_pi = iv.pi / 2
P1, P2, P3 = (P.constant(n) for n in ("kHalfPi1", "kHalfPi2", "kHalfPi3"))
H, L = P.constant("kHalfPiHi"), P.constant("kHalfPiLo")
assert significant_bits(P1) <= 33 and significant_bits(P2) <= 33, "k P1 or k P2 would not be exact"

# Cody-Waite: |e| <= rel |y| + per_k |k|.
d = P.interval_magnitude(half_pi - iv.mpf(float(P1)) - iv.mpf(float(P2)) - iv.mpf(float(P3)))
kp3 = abs(P3)  # per |k|
cw_per_k = U * kp3 + U * kp3 * (1 + U) + d
cw_rel = U * U * (1 + 2 * U)
print(f"Cody-Waite: |e| <= {float(cw_rel):.4g} |y| + {float(cw_per_k):.4g} |k|")

# Huge: with |y| >= |f| (pi/2) (1 - 2^-100) for the relative parts.
d2 = P.interval_magnitude(half_pi - iv.mpf(float(H)) - iv.mpf(float(L)))
fhi = F(1, 2) * (1 + U)       # |f.hi|
flo = U * fhi                 # |f.lo|
a = fhi * L                   # f.hi L
b = flo * H                   # f.lo H
s = (a + b) * (1 + U) ** 2
tlo = U * fhi * H             # |t.lo| <= 2^-53 |t.hi|
rounding = U * a + U * b + U * (a + b) * (1 + U) + U * (tlo + s) * (1 + U)
# Every rounding here is relative to |f| (all terms scale with it): as a fraction of |y|.
per_f = rounding / F(1, 2) + d2  # per unit of |f|
y_per_f = F(3, 2)                # |y| >= |f| pi/2 (1 - 2^-100) > 1.5 |f|
huge_rel = per_f / y_per_f
huge_abs = P.interval_magnitude(half_pi) * (F(1, 2**106) + F(1, 2**137))
print(f"huge: |e| <= {float(huge_rel):.4g} |y| + {float(huge_abs):.4g}")

P.bound("kReduceRelErr", max(cw_rel, huge_rel))
P.bound("kCodyWaiteErr", cw_per_k)
P.bound("kHugeReduceErr", huge_abs)
