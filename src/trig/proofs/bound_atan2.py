"""The relative error bound of atan2's fast path (kAtanRelErr).

atan2.cpp (the operations marked atan2-eval) computes |angle| = B + s atan(a/b), 0 < a <= b,
for a base B (0, pi/2, pi, pi/2 by case) and a sign s (+, -, -, +), as B + s (atan c + atan w)
with c = j/256 from the table row j nearest to 256 a/b and w = (a - c b) / (b + c a).
Before the marked operations (checked here in exact rationals, as stated at the code):
  * num = a - c b is exact as a pair, |num.lo| <= u |num.hi|; den is b + c a within
    u (u (1 + u) + 2^-26) relative (the one rounding of ds.lo + c asp.lo), |den.lo| <= u |den.hi|;
  * wh + wl is num / den within the double-double quotient's error (as in bound_tan.py), and
    |wl| <= 3u |wh| (1 + 2^-50): wh's rounding, num.lo and den.lo.
Then, for every row and case, Gappa bounds the relative error of the pair r against the exact
|angle| on the marked operations, with the table's and the base's errors (interval arithmetic)
and EP, the polynomial's approximation error on top of the rounded w (exact rationals), as
hypotheses. Row 0 of case 0 (the angle near w itself) runs once per binade of w.
"""
import math
from fractions import Fraction as F

from mpmath import iv

import proofs_lib as P

P.mirrors("atan2-eval", "0150299ef8e607d1")

iv.prec = 200
u = F(1, 2**53)
TABLE = P.table("kAtanTable")
kA = [P.constant(n) for n in ("kA3", "kA5", "kA7", "kA9")]
HALF_PI = (P.constant("kHalfPiHi"), P.constant("kHalfPiLo"))
PI = (P.constant("kPiHi"), P.constant("kPiLo"))
CASES = [((F(0), F(0)), 1, None), (HALF_PI, -1, "half_pi"), (PI, -1, "pi"), (HALF_PI, 1, "half_pi")]
RMIN = F(1, 2**60)  # smaller ratios take AtanOfTinyRatio


def ivf(v):
    return iv.mpf(float(v))


# The base's errors: |pi/2 - (hi + lo)| and |pi - (hi + lo)|.
BASE_ERR = {None: F(0),
            "half_pi": P.interval_magnitude(iv.pi / 2 - ivf(HALF_PI[0]) - ivf(HALF_PI[1])),
            "pi": P.interval_magnitude(iv.pi - ivf(PI[0]) - ivf(PI[1]))}

# Division: the same steps as tan's quotient (bound_tan.py), in units of |num.hi / den.hi|.
rem = (3 * u + 3 * u * u) * (1 + u)
eq = ((2 * u * u * (1 + u) + u * u * (1 + u) + u * rem) + u * rem + rem * u / (1 - u)) * (1 + u) / (1 - u)
eq = eq * (1 + u) ** 2 / (1 - u)
e_den = u * (u * (1 + u) + F(1, 2**26)) * (1 + u)
EW = (1 + eq) * (1 + e_den) / (1 - e_den) - 1   # |wh + wl - w| <= EW |w|
WL = 3 * u * (1 + F(1, 2**50))                 # |wl| <= WL |wh|


def poly_error(m):
    """|EP| for |wh| <= m: atan wh - wh - PA(wh) (coefficients' rounding, the alternating
    series' remainder m^11/11), atan(wh + wl) - atan wh - wl (1 - wh^2) (wl^2 and |wl| wh^4),
    and atan w - atan(wh + wl) (EW |w|, atan being 1-Lipschitz)."""
    coef = sum(abs(kA[n] - F((-1) ** (n + 1), 2 * n + 3)) * m ** (2 * n + 3) for n in range(4))
    wl = WL * m
    return coef + m**11 / 11 + wl * wl + wl * m**4 + EW * (m + wl) * (1 + EW)


MODEL = """
@rnd = float<ieee_64, ne>;
Bh = {bh}; Bl = {bl}; {consts}
kA3 = {a3}; kA5 = {a5}; kA7 = {a7}; kA9 = {a9};
wl = wh * ewl;
w2 = rnd(wh * wh);
pa = rnd(wh * rnd(w2 * rnd(kA3 + rnd(w2 * rnd(kA5 + rnd(w2 * rnd(kA7 + rnd(w2 * kA9))))))));
wc = rnd(wl - rnd(w2 * wl));
uh = rnd(Bh + {s}T0); ul = (Bh + {s}T0) - uh;
vh = rnd(uh + {s}wh); vl = (uh + {s}wh) - vh;
lo = rnd(rnd(ul + vl) + rnd(Bl + {s}rnd(rnd(T1 + wc) + pa)));
r = vh + lo;
WH2 = wh * wh;
PA = wh * (WH2 * (kA3 + WH2 * (kA5 + WH2 * (kA7 + WH2 * kA9))));
WC = wl - WH2 * wl;
LO = (ul + vl) + (Bl + {s}((T1 + WC) + PA));
Rc = vh + LO;
M = Bh + Bl + dB + {s}(T0 + T1 + dT + wh + PA + WC + EP);
{{ {ranges}wh in [{wlo}, {whi}] /\\ |ewl| <= {ewl} /\\ |dB| <= {db} /\\ |dT| <= {dt} /\\ |EP| <= {ep}
  -> (r - M) / M in ? /\\ lo in ? /\\ vh in ? }}
r - M -> (r - Rc) + (Rc - M);
r - Rc -> lo - LO;
Rc - M -> -dB - {s}(dT + EP);
{split}
"""


def run(case):
    """(case, first row, relative error bound, bound of |lo / hi|) of some rows (or one binade
    of w in row 0): a single row's values enter as constants, a group's as intervals."""
    which, rows, wlo, whi = case
    (bh, bl), s, base = CASES[which]
    consts, ranges, dt = P.atan2_rows_for_gappa(TABLE, rows)
    m = max(abs(wlo), abs(whi))
    res = P.gappa(MODEL.format(
        bh=float(bh).hex(), bl=float(bl).hex(), consts=consts, ranges=ranges,
        a3=float(kA[0]).hex(), a5=float(kA[1]).hex(), a7=float(kA[2]).hex(), a9=float(kA[3]).hex(),
        s="" if s > 0 else "-", wlo=P.gappa_number(wlo), whi=P.gappa_number(whi),
        ewl=P.gappa_number(WL), db=P.gappa_number(BASE_ERR[base]), dt=P.gappa_number(dt),
        ep=P.gappa_number(poly_error(m)), split="$ wh in 4;" if rows[-1] <= 4 else ""))
    if not all(k in res for k in ("(r - M) / M", "lo", "vh")):
        raise SystemExit(f"rows {rows}, case {which}: Gappa proved less than asked:\n" + res["(output)"])
    hi = res["vh"]
    hmin = min(abs(hi[0]), abs(hi[1])) if hi[0] * hi[1] > 0 else None
    return which, rows[0], P.magnitude(res["(r - M) / M"]), (P.magnitude(res["lo"]) / hmin if hmin else None)


def w_of(r, c):
    return (r - c) / (1 + c * r)


def w_ends(j):
    rlo, rhi = P.atan2_row_ratios(j, RMIN)
    if rlo > rhi:
        return None
    c = F(j, 256)
    return w_of(rlo, c), w_of(rhi, c)


# Rows 0 to 31 one at a time, the rest by four rows at once (the table's values as intervals,
# w over the union of their ranges): every row is covered, at a quarter of the runs.
results = P.run_cases(run, P.atan2_row_cases(len(TABLE), w_ends, RMIN))

worst, worst_at, ratio = F(0), None, F(0)
for which, j, rel, lo_ratio in results:
    if rel > worst:
        worst, worst_at = rel, (which, j)
    if lo_ratio is None:
        raise SystemExit(f"row {j}, case {which}: the high part may be 0")
    ratio = max(ratio, lo_ratio)
print(f"atan2: relative error <= 2^{math.log2(worst):.3f} (case {worst_at[0]}, rows from {worst_at[1]}), "
      f"|lo| <= 2^{math.log2(ratio):.2f} |hi|")

# The rounding test takes kAtanRelErr |r.hi|, |r.hi| >= |r| (1 - L), and needs its own 2^-53
# (|r.lo| + err) on top.
need = worst * (1 + worst) / (1 - ratio)
P.bound("kAtanRelErr", need + u * (ratio + need))
