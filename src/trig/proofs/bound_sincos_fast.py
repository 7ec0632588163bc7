"""The relative error bounds of the sine and cosine fast path (kSinRelErr, kCosRelErr).

lanes::EvalSinCos (sincos_lanes.h: the operations marked sincos-row, sincos-small-angle,
sincos-quadrant and sincos-eval, its steps in order) turns y = yh + yl,
|yh| <= 0.7854, into sin x and cos x from the table row i nearest to 512 |yh| and z = yh -+
i/512 (exact). Each result is P cos t + Q sin t for t = z + yl and the row's pair (P, Q):
(sin a, cos a) for the sine of an even quadrant, (cos a, -sin a) for its cosine; an odd
quadrant computes the same two with flipped signs (exact, and rounding to nearest is odd).
By the same oddness a negative yh needs no case of its own.

For every row and both pairs, Gappa bounds the relative error of the computed pair hi + lo
against the exact value, on the code's own operations, with the table's error (interval
arithmetic at 200 bits) and the polynomials' approximation errors (exact rationals below) as
hypotheses. Row 0's sine, whose value is near z itself, runs once per binade of z.
The constants must then also cover the reduction's relative part and the rounding test's own
rounding, added at the end.
"""
import sys
from fractions import Fraction as F

from mpmath import iv

iv.prec = 200

import proofs_lib as P

P.mirrors("sincos-row", "96791bb2d46e3b03")
P.mirrors("sincos-small-angle", "c094844ee9019297")
P.mirrors("sincos-quadrant", "128743797748ec1a")
P.mirrors("sincos-eval", "f635567abc79a8fd")

TABLE = P.table("kSinCosTable")
kS3, kS5, kS7, kC4, kC6 = (P.constant(n) for n in ("kS3", "kS5", "kS7", "kC4", "kC6"))
U = F(1, 2**53)
ZMAX = F(1, 1024)
YMAX = F(7854, 10000)
# The smallest |yh| the reduction hands over, beside 0: a double's closest approach to a
# multiple of pi/2 is above 2^-62 (the published worst case, 6381956970095103 * 2^797, comes
# to 2^-60.9; below 2^20 it is 2^-61); 2^-70 leaves room.
ZMIN = F(1, 2**70)


def approximation_errors(zmax, ylmax):
    """Bounds of ES = z + ST - sin t and EC = 1 + HC - cos t (t = z + yl), for |z| <= zmax and
    |yl| <= ylmax, where ST and HC are the code's polynomials in exact arithmetic: the
    coefficients' rounding, the Taylor remainders (alternating, decreasing terms) and the terms
    of yl the code leaves out."""
    z, y = zmax, ylmax
    es = (z**3 * (abs(kS3 + F(1, 6)) + abs(kS5 - F(1, 120)) * z**2 + abs(kS7 + F(1, 5040)) * z**4)
          + z**9 / 362880 + y * z**4 / 24 + y**3 / 6 + z * y**2 / 2)
    ec = (z**4 * abs(kC4 - F(1, 24)) + z**6 * abs(kC6 + F(1, 720)) + z**8 / 40320
          + y * z**3 / 6 + z * y**3 / 6 + y**2 / 2)
    return es, ec


def table_errors(i):
    """|sin a - (sh + sl)| and |cos a - (ch + cl)| for a = i/512, by interval arithmetic."""
    a = iv.mpf(i) / 512
    sh, sl, ch, cl = TABLE[i]
    ds = iv.sin(a) - iv.mpf(sh) - iv.mpf(sl)
    dc = iv.cos(a) - iv.mpf(ch) - iv.mpf(cl)
    return P.interval_magnitude(ds), P.interval_magnitude(dc)



# The model: the code's operations, rounded (rnd) as written, then the same operations exact,
# then the exact value. Split(z)'s hi (zh) is z rounded to 26 bits; zh and the table's hi parts
# have 26 significant bits, so Qh zh is exact; FastTwoSum(Ph, Qh zh) is exact (|Ph| >= |Qh zh|:
# Ph = 0, or |Ph| >= sin(1/512) > 2^-10 >= |z|), so slo is its exact remainder.
MODEL = """
@rnd = float<ieee_64, ne>;
@r26 = float<26, -1074, ne>;
{consts}
kS3 = {s3}; kS5 = {s5}; kS7 = {s7}; kC4 = {c4}; kC6 = {c6};
zh = r26(z);
zl = z - zh;
z2 = rnd(z * z);
z4 = rnd(z2 * z2);
ps = rnd(rnd(z * z2) * rnd(rnd(kS3 + rnd(z2 * kS5)) + rnd(z4 * kS7)));
st = rnd(rnd(yl - rnd(yl * (0.5 * z2))) + ps);
h = -0.5 * z2;
cr = rnd(rnd(rnd(z4 * kC4) + rnd(z4 * rnd(z2 * kC6))) - rnd(yl * z));
sf = rnd(Ph + Pl); cf = rnd(Qh + Ql); hc = rnd(h + cr);
shi = rnd(Ph + Qh * zh);
slo = (Ph + Qh * zh) - shi;
lo = rnd(rnd(rnd(rnd(slo + rnd(Qh * zl)) + rnd(Pl + rnd(Ql * z))) + rnd(cf * st)) + rnd(sf * hc));
r = shi + lo;
Z2 = z * z; Z4 = Z2 * Z2;
PS = z * Z2 * ((kS3 + Z2 * kS5) + Z4 * kS7);
ST = (yl - yl * (0.5 * Z2)) + PS;
HC = -0.5 * Z2 + ((Z4 * kC4 + Z4 * (Z2 * kC6)) - yl * z);
LO = (((slo + Qh * zl) + (Pl + Ql * z)) + (Qh + Ql) * ST) + (Ph + Pl) * HC;
R = shi + LO;
sinT = z + ST - ES;
cosT = 1 + HC - EC;
M = (Ph + Pl + dP) * cosT + (Qh + Ql + dQ) * sinT;
{{ {ranges}z in [{zlo}, {zhi}] /\\ |yl| <= {yl} /\\ |ES| <= {es} /\\ |EC| <= {ec} /\\ |dP| <= {dp} /\\ |dQ| <= {dq}
  -> (r - M) / M in ? /\\ lo in ? /\\ shi in ? }}
R - M -> (Ph + Pl) * EC + (Qh + Ql) * ES - dP * cosT - dQ * sinT;
r - M -> (r - R) + (R - M);
r - R -> lo - LO;
{split}
"""


# The first rows' values vary by a factor up to 3 across the row: there z is split in four.
SPLIT = "$ z in 4;"


def g(v):
    """v for Gappa: a double as a hex float; a rational exactly where it is dyadic, else rounded
    away from zero to 64 bits (the hypotheses' bounds, so widened)."""
    if isinstance(v, float):
        return v.hex()
    return P.gappa_number(v)


def run(case):
    """(kind, first row, relative error bound, bound of |lo / hi|) of some rows (or one binade
    of z in row 0): a single row's values enter as constants, a group's as intervals."""
    kind, rows, zlo, zhi = case
    pairs, dps, dqs = [], [], []
    for i in rows:
        sh, sl, ch, cl = TABLE[i]
        ds, dc = table_errors(i)
        if kind == "sin":
            pairs.append((sh, sl, ch, cl)), dps.append(ds), dqs.append(dc)
        else:
            pairs.append((ch, cl, -sh, -sl)), dps.append(dc), dqs.append(ds)
    i = rows[-1]
    yabs = min(YMAX, F(2 * i + 1, 1024)) if i else zhi
    ylmax = U * yabs  # |yl| <= ulp(yh)/2 <= 2^-53 |yh|
    es, ec = approximation_errors(max(abs(zlo), abs(zhi)), ylmax)
    consts, ranges = [], ""
    for n, name in enumerate(("Ph", "Pl", "Qh", "Ql")):
        vals = [p[n] for p in pairs]
        if len(rows) == 1:
            consts.append(f"{name} = {g(vals[0])};")
        else:
            ranges += f"{name} in [{g(min(vals))}, {g(max(vals))}] /\\ "
    res = P.gappa(MODEL.format(consts=" ".join(consts), ranges=ranges, zlo=g(zlo), zhi=g(zhi),
                               yl=g(ylmax), es=g(es), ec=g(ec), dp=g(max(dps)), dq=g(max(dqs)),
                               split=SPLIT if i <= 8 else "", s3=g(float(kS3)), s5=g(float(kS5)),
                               s7=g(float(kS7)), c4=g(float(kC4)), c6=g(float(kC6))))
    if not all(k in res for k in ("(r - M) / M", "lo", "shi")):
        raise SystemExit(f"rows {rows} ({kind}): Gappa proved less than asked:\n" + res["(output)"])
    rel = P.magnitude(res["(r - M) / M"])
    lo, hi = P.magnitude(res["lo"]), res["shi"]
    hmin = min(abs(hi[0]), abs(hi[1])) if hi[0] * hi[1] > 0 else F(0)
    return kind, rows[0], rel, (lo / hmin if hmin else None)


# Rows 0 to 31 one at a time (where the values change fastest, and the sine's error is
# largest), the rest by four rows at once, the table's values as intervals: every row is
# covered, at a quarter of the runs. Row 403 is beyond |yh| <= 0.7854 (other rounding modes
# only) and has no case.
results = P.run_cases(run, P.sincos_row_cases(TABLE, group=4, zmin=ZMIN, zmax=ZMAX, ymax=YMAX))

worst = {}
for kind, i, rel, ratio in results:
    w = worst.setdefault(kind, [F(0), None, F(0)])
    if rel > w[0]:
        w[0], w[1] = rel, i
    if ratio is not None and ratio > w[2]:
        w[2] = ratio
import math
for kind, (rel, i, ratio) in worst.items():
    print(f"{kind}: evaluation's relative error <= 2^{math.log2(rel):.3f} (rows from {i}), |lo| <= 2^{math.log2(ratio):.2f} |hi|")

# What the rounding test needs (RoundSinCos passes rel |v.hi| + abs_err): the evaluation's
# error E, plus the reduction's relative part 2^-102 |y| (|y| <= 0.7854 is at most 1.111 |sin y|
# and 1.111 |cos y|), as a fraction of |v.hi| >= |v| (1 - L) (L = |lo / hi|); then RoundChecked's
# own 2^-53 (|v.lo| + err).
red = F(1, 2**102) * F(1111, 1000)


def needed(kind):
    rel, _, ratio = worst[kind]
    e = (rel + red) * (1 + rel) / (1 - ratio)
    return e + U * (ratio + e)


# In an even quadrant sin x carries the sine's bound and cos x the cosine's; odd ones swap both.
P.bound("kSinRelErr", needed("sin"))
P.bound("kCosRelErr", needed("cos"))
