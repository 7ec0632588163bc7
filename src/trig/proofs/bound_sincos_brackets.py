"""The half-width of SinCosBrackets' float enclosures (kSinCosBracketWidth).

SinCosBrackets (trig.cpp, the operations marked sincos-brackets and sincos-plain) reduces r,
2^-27 <= |r| < 2^20, in plain double (y = ((r - k P1) - k P2) - k P3) and evaluates sin and cos
of y from the table row nearest to 512 y and short polynomials in z = y -+ i/512, in plain
double; it keeps values |v| >= 2^-40 and returns v (1 -+ w) for w = kSinCosBracketWidth.

The reduction's error E (exact rationals): k P1 and k P2 exact (33-bit parts, |k| < 2^19.4),
r - k P1 exact (Sterbenz), then three roundings (u of t1 - k P2, of k P3, of the last
difference) and k (pi/2 - P1 - P2 - P3): E <= 2u (1 + 3u) |y| + E0.
The evaluation (Gappa, per table row, for both pairs as in bound_sincos_fast.py: P cos t +
Q sin t, t = z + e, |e| <= E), with the table's errors (interval arithmetic) and the
polynomials' approximation errors plus e's effect (exact rationals) as hypotheses. Row 0's
sine runs per binade of z down to 2^-41 (smaller values fail the 2^-40 test).
Then with v within eps |T| of the exact T and the correctly rounded c within u |T|:
|c - v| <= (eps + u) / (1 - eps) |v|, and the ends, each rounded once, enclose c when
w >= ((eps + u) / (1 - eps) + u) / (1 - u).
"""
import math
from fractions import Fraction as F

from mpmath import iv

import proofs_lib as P

P.mirrors("sincos-brackets", "591169808d141dff")
P.mirrors("sincos-plain", "f991c33a78cf479a")

iv.prec = 200
u = F(1, 2**53)
TABLE = P.table("kSinCosTable")
kS3, kS5, kC4 = (P.constant(n) for n in ("kS3", "kS5", "kC4"))
P1, P2, P3 = (P.constant(n) for n in ("kHalfPi1", "kHalfPi2", "kHalfPi3"))
ZMAX = F(1, 1024)
YMAX = F(7854, 10000)
ZMIN = F(1, 2**41)

# The reduction.
K = 667544  # |k| <= 2^20 * 2/pi + 1/2
d = P.interval_magnitude(iv.pi / 2 - iv.mpf(float(P1)) - iv.mpf(float(P2)) - iv.mpf(float(P3)))
E0 = (2 * u * K * abs(P3) * (1 + u) + K * d) / (1 - 2 * u)
ER = 2 * u * (1 + 3 * u)
print(f"reduction: |e| <= {float(ER):.4g} |y| + {float(E0):.4g}")


def approximation_errors(zmax, e):
    """|ES| = |z + PS - sin t| and |EC| = |1 + HC - cos t| for |z| <= zmax, t = z + e' with
    |e'| <= e: the coefficients' rounding, the Taylor remainders, and e's effect."""
    z = zmax
    es = z**3 * abs(kS3 + F(1, 6)) + z**5 * abs(kS5 - F(1, 120)) + z**7 / 5040 + e
    ec = z**4 * abs(kC4 - F(1, 24)) + z**6 / 720 + e * z + e * e / 2
    return es, ec


MODEL = """
@rnd = float<ieee_64, ne>;
{consts}
kS3 = {s3}; kS5 = {s5}; kC4 = {c4};
sf = rnd(Ph + Pl); cf = rnd(Qh + Ql);
z2 = rnd(z * z);
ps = rnd(rnd(z * z2) * rnd(kS3 + rnd(z2 * kS5)));
hc = rnd(z2 * rnd(-0.5 + rnd(z2 * kC4)));
v = rnd(sf + rnd(rnd(cf * z) + rnd(rnd(cf * ps) + rnd(sf * hc))));
Z2 = z * z;
PS = z * Z2 * (kS3 + Z2 * kS5);
HC = Z2 * (-0.5 + Z2 * kC4);
V = sf + (cf * z + (cf * PS + sf * HC));
SF = Ph + Pl + dP; CF = Qh + Ql + dQ;
M = SF * (1 + HC - EC) + CF * (z + PS - ES);
{{ {ranges}z in [{zlo}, {zhi}] /\\ |ES| <= {es} /\\ |EC| <= {ec} /\\ |dP| <= {dp} /\\ |dQ| <= {dq}
  -> (v - M) / M in ? }}
v - M -> (v - V) + (V - M);
V - M -> (sf - SF) * (1 + HC) + SF * EC + (cf - CF) * (z + PS) + CF * ES;
{split}
"""


def run(case):
    """(kind, first row, relative error bound) of some rows (or one binade of z in row 0): a
    single row's values enter as constants, a group's as intervals."""
    kind, rows, zlo, zhi = case
    pairs, dps, dqs = [], [], []
    for i in rows:
        sh, sl, ch, cl = TABLE[i]
        a = iv.mpf(i) / 512
        ds = P.interval_magnitude(iv.sin(a) - iv.mpf(sh) - iv.mpf(sl))
        dc = P.interval_magnitude(iv.cos(a) - iv.mpf(ch) - iv.mpf(cl))
        if kind == "sin":
            pairs.append((sh, sl, ch, cl)), dps.append(ds), dqs.append(dc)
        else:
            pairs.append((ch, cl, -sh, -sl)), dps.append(dc), dqs.append(ds)
    m = max(abs(zlo), abs(zhi))
    e = ER * (F(rows[-1], 512) + m) + E0
    es, ec = approximation_errors(m, e)
    consts, ranges = [], ""
    for n, name in enumerate(("Ph", "Pl", "Qh", "Ql")):
        vals = [p[n] for p in pairs]
        if len(rows) == 1:
            consts.append(f"{name} = {vals[0].hex()};")
        else:
            ranges += f"{name} in [{min(vals).hex()}, {max(vals).hex()}] /\\ "
    res = P.gappa(MODEL.format(consts=" ".join(consts), ranges=ranges, s3=float(kS3).hex(),
                               s5=float(kS5).hex(), c4=float(kC4).hex(), zlo=P.gappa_number(zlo),
                               zhi=P.gappa_number(zhi), es=P.gappa_number(es), ec=P.gappa_number(ec),
                               dp=P.gappa_number(max(dps)), dq=P.gappa_number(max(dqs)),
                               split="$ z in 4;" if rows[-1] <= 8 else ""))
    if "(v - M) / M" not in res:
        raise SystemExit(f"rows {rows} ({kind}): Gappa proved less than asked:\n" + res["(output)"])
    return kind, rows[0], P.magnitude(res["(v - M) / M"])


# One row at a time (group=1): run as intervals over several rows, the plain evaluation's
# bound comes out far too wide (Gappa loses the tie between a row's rounded pair and its exact
# value), so this script keeps to single rows.
results = P.run_cases(run, P.sincos_row_cases(TABLE, group=1, zmin=ZMIN, zmax=ZMAX, ymax=YMAX))

eps, at = max((r[2], r[:2]) for r in results)
print(f"plain evaluation: relative error <= 2^{math.log2(eps):.3f} ({at[0]}, rows from {at[1]})")
near = (eps + u) / (1 - eps)
P.bound("kSinCosBracketWidth", (near + u) / (1 - u))
