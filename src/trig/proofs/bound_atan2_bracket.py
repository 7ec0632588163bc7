"""The half-width of Atan2OfFloatsBracket's enclosure (kAtan2BracketWidth).

Atan2OfFloatsBracket (atan2.cpp, the operations marked atan2-bracket) runs atan2's steps in
plain double for float arguments: |angle| = B + s (atan c + atan W), c = j/256 from the row
nearest to 256 a/b, W = (a - c b) / (b + c a), and returns v -+ w |v| for w =
kAtan2BracketWidth.
Before the polynomial (exact rationals, as stated at the code): a and b are floats, so c b and
c a (9 + 24 bits) are exact, a - c b is exact (Sterbenz, or a for j = 0), b + c a and the
quotient round once each: w = W (1 + d), |d| <= 2u / (1 - u).
Then, per table row and case, Gappa bounds the relative error of v against the exact |angle|
on the marked operations, with the table's and the base's errors (interval arithmetic) and
EP = atan W - (w + PA(w)) (exact rationals: the remainder w^7/7, the coefficients' rounding
and |W - w|) as hypotheses. Row 0 of case 0 runs once per binade of w, down to the smallest
ratio of floats, 2^-277.
With v within eps |V| of the exact V and the correctly rounded c within u |V|, |c - v| <=
(eps + u) / (1 - eps) |v| =: n |v|; the ends v -+ w |v| (w |v| exact for a power of two w, else
rounded) each round once, and enclose c when w (1 - u) >= (n + u) / (1 - u).
"""
import math
from fractions import Fraction as F

from mpmath import iv

import proofs_lib as P

P.mirrors("atan2-bracket", "d490bdc359b9f230")

iv.prec = 200
u = F(1, 2**53)
TABLE = P.table("kAtanTable")
kA3, kA5 = P.constant("kA3"), P.constant("kA5")
HALF_PI = (P.constant("kHalfPiHi"), P.constant("kHalfPiLo"))
PI = (P.constant("kPiHi"), P.constant("kPiLo"))
CASES = [((F(0), F(0)), 1, None), (HALF_PI, -1, "half_pi"), (PI, -1, "pi"), (HALF_PI, 1, "half_pi")]
RMIN = F(1, 2**277)  # the smallest ratio of two positive finite floats (2^-149 / 2^128)
BASE_ERR = {None: F(0),
            "half_pi": P.interval_magnitude(iv.pi / 2 - iv.mpf(float(HALF_PI[0])) - iv.mpf(float(HALF_PI[1]))),
            "pi": P.interval_magnitude(iv.pi - iv.mpf(float(PI[0])) - iv.mpf(float(PI[1])))}
DW = 2 * u / (1 - u)  # |w - W| <= DW |W|


def poly_error(m):
    """|EP| for |w| <= m: atan w - w - PA(w) (the alternating series' remainder m^7/7 and the
    coefficients' rounding) and |atan W - atan w| <= |W - w| <= DW |w| / (1 - DW)."""
    coef = abs(kA3 + F(1, 3)) * m**3 + abs(kA5 - F(1, 5)) * m**5
    return coef + m**7 / 7 + DW * m / (1 - DW)


MODEL = """
@rnd = float<ieee_64, ne>;
Bh = {bh}; Bl = {bl}; {consts}
kA3 = {a3}; kA5 = {a5};
w2 = rnd(w * w);
pa = rnd(rnd(w * w2) * rnd(kA3 + rnd(w2 * kA5)));
u0 = rnd(Bh + {s}T0);
v = rnd(u0 + rnd({s}rnd(w + rnd(T1 + pa)) + Bl));
PA = (w * (w * w)) * (kA3 + (w * w) * kA5);
V = (Bh + {s}T0) + ({s}(w + (T1 + PA)) + Bl);
M = Bh + Bl + dB + {s}(T0 + T1 + dT + w + PA + EP);
{{ {ranges}w in [{wlo}, {whi}] /\\ |dB| <= {db} /\\ |dT| <= {dt} /\\ |EP| <= {ep} -> (v - M) / M in ? }}
v - M -> (v - V) + (V - M);
V - M -> -dB - {s}(dT + EP);
{split}
"""


def run(case):
    """(case, first row, relative error bound) of some rows (or one binade of w in row 0): a
    single row's values enter as constants, a group's as intervals."""
    which, rows, wlo, whi = case
    (bh, bl), s, base = CASES[which]
    consts, ranges, dt = P.atan2_rows_for_gappa(TABLE, rows)
    m = max(abs(wlo), abs(whi))
    res = P.gappa(MODEL.format(
        bh=float(bh).hex(), bl=float(bl).hex(), consts=consts, ranges=ranges, a3=float(kA3).hex(),
        a5=float(kA5).hex(), s="" if s > 0 else "-", wlo=P.gappa_number(wlo), whi=P.gappa_number(whi),
        db=P.gappa_number(BASE_ERR[base]), dt=P.gappa_number(dt), ep=P.gappa_number(poly_error(m)),
        split="$ w in 4;" if rows[-1] <= 4 else ""))
    if "(v - M) / M" not in res:
        raise SystemExit(f"rows {rows}, case {which}: Gappa proved less than asked:\n" + res["(output)"])
    return which, rows[0], P.magnitude(res["(v - M) / M"])


def w_ends(j):
    """w over row j, widened by its rounding (w = W (1 + d))."""
    rlo, rhi = P.atan2_row_ratios(j, RMIN)
    if rlo > rhi:
        return None
    c = F(j, 256)
    lo, hi = (rlo - c) / (1 + c * rlo), (rhi - c) / (1 + c * rhi)
    return lo - DW * abs(lo), hi + DW * abs(hi)


# Rows 0 to 31 one at a time, the rest by four rows at once (the table's values as intervals,
# w over the union of their ranges): every row is covered, at a quarter of the runs.
results = P.run_cases(run, P.atan2_row_cases(len(TABLE), w_ends, RMIN * (1 - DW)))

eps, at = max((r[2], r[:2]) for r in results)
print(f"plain evaluation: relative error <= 2^{math.log2(eps):.3f} (case {at[0]}, rows from {at[1]})")
near = (eps + u) / (1 - eps)
P.bound("kAtan2BracketWidth", (near + u) / ((1 - u) * (1 - u)))
