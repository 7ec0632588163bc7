#!/usr/bin/env python3
"""Derives the error bound of the enclosures in src/trig/sincos_enclosure.h and checks the code.

Reads the constants from the header (and the reduction's from trig_internal.h and
trig_tables.inc beside it), checks that the header still runs the operations this
derivation is about (the lines below, verbatim up to spaces), and has Sollya bound, with
interval arithmetic and a rigorous supremum norm, every error of the evaluation on the whole
reduced range:
  the reduction   y = ((x - k P1) - k P2) - k P3, k = round(x * 2/pi), |x| < kEncLimit;
  the polynomials sy = y + (y z) ps(z), cy = 1 + (-z/2 + z^2 qc(z)), z = y * y, grouped as
  Estrin's scheme with z2 = z * z;
then that the ends v * kEnclosureBelow and v * kEnclosureAbove of each result v enclose the
correctly rounded value. Exits non-zero if a check fails or a constant is smaller than the
bound it needs. Usage: sincos_enclosure.py HEADER [SOLLYA]
"""
import os
import re
import subprocess
import sys
from fractions import Fraction

# The operations of EncloseSinCos this derivation models, in order.
OPERATIONS = [
    "const V tk = x * kTwoOverPiD + kRoundInteger;",
    "const V k = tk - kRoundInteger;",
    "const V y = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;",
    "const V z = y * y;",
    "const V z2 = z * z;",
    "const V ps = (kEncS3 + z * kEncS5) + z2 * ((kEncS7 + z * kEncS9) + z2 * kEncS11);",
    "const V sy = y + (y * z) * ps;",
    "const V qc = (kEncC4 + z * kEncC6) + z2 * (kEncC8 + z * kEncC10);",
    "const V cy = 1.0 + (-0.5 * z + z2 * qc);",
    "M(ax < kEncLimit) & M(Magnitude<V, M>(y) <= kEncReducedLimit) &",
    "M(Magnitude<V, M>(s) >= kEncSmallest) & M(Magnitude<V, M>(c) >= kEncSmallest);",
    "e.sin_lo = Select<V, M>(tiny, x, s * kEnclosureBelow);",
    "e.sin_hi = Select<V, M>(tiny, x, s * kEnclosureAbove);",
    "e.cos_lo = Select<V, M>(tiny, one, c * kEnclosureBelow);",
    "e.cos_hi = Select<V, M>(tiny, one, c * kEnclosureAbove);",
]

NAMES = ["kHalfPi1", "kHalfPi2", "kHalfPi3", "kTwoOverPiD", "kRoundInteger", "kEncLimit", "kEncTiny",
         "kEncReducedLimit", "kEncSmallest", "kEncS3", "kEncS5", "kEncS7", "kEncS9", "kEncS11", "kEncC4", "kEncC6", "kEncC8",
         "kEncC10", "kEnclosureBelow", "kEnclosureAbove"]


def fail(msg):
    print("sincos_enclosure.py: FAIL: " + msg)
    sys.exit(1)


# The trigonometry's files beside the header that hold the reduction's constants it shares.
SHARED = ("trig_internal.h", "trig_tables.inc")


def read_header(path):
    text = open(path).read()
    consts = {}
    here = os.path.dirname(os.path.abspath(path))
    sources = [text] + [open(os.path.join(here, name)).read() for name in SHARED]
    for source in sources:
        for name, value in re.findall(r"constexpr double (k\w+) = (-?0x[0-9a-fA-Fp.+-]+);", source):
            consts[name] = Fraction(float.fromhex(value))
    missing = [n for n in NAMES if n not in consts]
    if missing:
        fail("constants not found in the header or beside it: " + ", ".join(missing))
    flat = " ".join(text.split())
    for op in OPERATIONS:
        if " ".join(op.split()) not in flat:
            fail("the header no longer runs this operation of the derivation: " + op)
    return consts


def significant_bits(q):
    num, den = abs(q.numerator), q.denominator
    while num % 2 == 0 and num:
        num //= 2
    return num.bit_length()


def sollya_number(q):
    return "(%d/%d)" % (q.numerator, q.denominator)


# The derivation, in Sollya: the reduction's error (1), the polynomials' approximation errors
# as rigorous supremum norms (2), the evaluation's rounding errors by interval arithmetic (3),
# the result against the exact value (4) and the enclosure's ends (5). Filled in with the
# header's constants (defs) and the largest |k| (kmax).
DERIVATION = r"""
prec = 400;
display = decimal;
%(defs)s
kmax = %(kmax)d;
u = 2^-53;
Y = kEncReducedLimit;
PI = [pi];

// 1. Reduction, round to nearest. k = round(x * kTwoOverPiD) with x * kTwoOverPiD rounded:
// |x * 2/pi - k| <= 1/2 + slack, so |x - k pi/2| <= pi/4 + slack * pi/2.
c2pi = abs(kTwoOverPiD - 2 / PI) * 2^20 + u * kEncLimit * kTwoOverPiD;
// x - k P1 exact by Sterbenz for k != 0: k P1 / 2 <= x <= 2 k P1 for k > 0 (mirrored for
// k < 0). x * kTwoOverPiD, rounded, lies in (k - 1/2, k + 1/2] (the tie 1/2 goes to the even
// 1.5 * 2^52 + 0), so x lies in ((k - 1/2) / (kTwoOverPiD (1 + u)), (k + 1/2) / (kTwoOverPiD (1 - u))];
// both conditions are tightest at k = 1 (the ends grow by about pi/2 per step of k, the
// limits by P1 / 2 and 2 P1).
sterbenz = (inf([1/2] / (kTwoOverPiD * (1 + u))) >= kHalfPi1 / 2) && (sup([3/2] / (kTwoOverPiD * (1 - u))) <= 2 * kHalfPi1);
// t2 = t1 - k P2 rounds by u |t2|; p3 = k P3 by u |k P3|; y = t2 - p3 by u |y|; the tail of
// pi/2 beyond the three parts times k. |t2| <= (1 + u) |y| + |p3|.
p3max = kmax * abs(kHalfPi3) * (1 + u);
beyond = sup(abs(PI / 2 - kHalfPi1 - kHalfPi2 - kHalfPi3));
rred = 2 * u + u^2;
ared = u * (1 + u) * p3max + u * kmax * abs(kHalfPi3) + kmax * beyond;

// 2. The polynomials against sin and cos on |y| <= Y, relative (rigorous supremum norms).
fs = x + x^3 * (kEncS3 + x^2 * (kEncS5 + x^2 * (kEncS7 + x^2 * (kEncS9 + x^2 * kEncS11))));
fc = 1 + x^2 * (-1/2 + x^2 * (kEncC4 + x^2 * (kEncC6 + x^2 * (kEncC8 + x^2 * kEncC10))));
as = sup(supnorm(fs, sin(x), [-Y; Y], relative, 2^-40));
ac = sup(supnorm(fc, cos(x), [-Y; Y], relative, 2^-40));

// 3. Rounding errors of the evaluation for z = y^2 in Z: each value is [range, error], the
// range that of the exact value, the error a bound on |computed - exact|.
Z = [0; Y^2];
zq = [| Z, u * Y^2 |];
procedure cst(v) { return [| [v; v], 0 |]; };
procedure mul(a, b) {
  var r, e;
  r = a[0] * b[0];
  e = sup(abs(a[0])) * b[1] + sup(abs(b[0])) * a[1] + a[1] * b[1];
  return [| r, e + u * (sup(abs(r)) + e) |];
};
procedure add(a, b) {
  var r, e;
  r = a[0] + b[0];
  e = a[1] + b[1];
  return [| r, e + u * (sup(abs(r)) + e) |];
};
z2q = mul(zq, zq);
ps = add(add(cst(kEncS3), mul(zq, cst(kEncS5))), mul(z2q, add(add(cst(kEncS7), mul(zq, cst(kEncS9))), mul(z2q, cst(kEncS11)))));
relp = ps[1] / inf(abs(ps[0]));
// w = y * z = y^3 (1 + d)^2; v = w * ps; sy = y + v. |y^3 ps| <= |y| sup|z ps| and
// |sin y| >= |y| sin(Y) / Y.
relv = (1 + u)^3 * (1 + relp) - 1;
r3 = sup(abs(Z * ps[0])) / inf([sin(Y) / Y]);
rs = as + relv * r3 + u * (1 + as + relv * r3);
qc = add(add(cst(kEncC4), mul(zq, cst(kEncC6))), mul(z2q, add(cst(kEncC8), mul(zq, cst(kEncC10)))));
m = add(mul(cst(-1/2), zq), mul(z2q, qc));
cpe = m[1] + u * (sup(abs(1 + m[0])) + m[1]);
rc = ac + cpe / inf([cos(Y)]);

// 4. The result v against the exact T: v is +-sy or +-cy of the computed y, T the same
// function of the exact reduced argument. |y| <= |sin y| Y / sin(Y); cos moves by at most
// |dy| sin(Y + 1) < |dy|, relative to cos(Y).
esin = (rs + rred * sup(Y / [sin(Y)])) / (1 - rs);
ecos = (rc + (rred * Y + ared) / inf([cos(Y)])) / (1 - rc);
erel = max(esin, ecos);
// The correctly rounded value is within u |T| of T; results below kEncSmallest are undecided.
etot = erel * (1 + u) + u + ared * (1 + u) / kEncSmallest;

// 5. The ends, rounded to nearest, must enclose it: v kBelow (1 + u) <= v (1 - etot) and
// v kAbove (1 - u) >= v (1 + etot) for v > 0 (the same for v < 0, mirrored).
below = (kEnclosureBelow * (1 + u) <= 1 - etot);
above = (kEnclosureAbove * (1 - u) >= 1 + etot);
// Below kEncTiny the correctly rounded sin x is x and cos x is 1: |sin x - x| <= |x|^3/6 stays
// under a quarter ulp of x, 1 - cos x <= x^2/2 under half the gap below 1.
tinyok = (kEncTiny^2 / 6 < 2^-54) && (kEncTiny^2 / 2 < 2^-54);

print("sterbenz", sterbenz);
print("log2 approx sin", evaluate(log2(as), 1), "cos", evaluate(log2(ac), 1));
print("log2 reduction abs", evaluate(log2(ared), 1));
print("log2 rel sin", evaluate(log2(esin), 1), "cos", evaluate(log2(ecos), 1));
print("log2 total", evaluate(log2(etot), 1));
print("log2 needed margin below", evaluate(log2(1 - kEnclosureBelow), 1), "above", evaluate(log2(kEnclosureAbove - 1), 1));
print("tiny", tinyok);
if (sterbenz && below && above && tinyok) then print("RESULT OK") else print("RESULT FAIL");
quit;
"""


def check_exact_facts(c):
    """The facts about the constants that hold exactly, checked in rationals; the largest |k|."""
    if c["kRoundInteger"] != Fraction(3, 2) * 2**52:
        fail("kRoundInteger is not 1.5 * 2^52")
    # |k| <= |x| * kTwoOverPiD * (1 + 2^-53) + 1/2 (two roundings to nearest, then the integer).
    kmax = int(c["kEncLimit"] * c["kTwoOverPiD"] * (1 + Fraction(1, 2**53)) + Fraction(1, 2))
    kbits = kmax.bit_length()
    for name in ("kHalfPi1", "kHalfPi2"):
        if significant_bits(c[name]) + kbits > 53:
            fail("k * %s is not exact: %d + %d bits" % (name, significant_bits(c[name]), kbits))
    if c["kEncLimit"] * c["kTwoOverPiD"] >= 2**51:
        fail("x * 2/pi reaches 2^51: the rounding trick fails")
    if c["kEncTiny"] > Fraction(1, 2**27):
        fail("kEncTiny above 2^-27")
    if c["kEncSmallest"] < Fraction(1, 2**1000):
        fail("kEncSmallest too small")
    return kmax


def main():
    if len(sys.argv) < 2:
        fail("usage: sincos_enclosure.py HEADER [SOLLYA]")
    c = read_header(sys.argv[1])
    sollya = sys.argv[2] if len(sys.argv) > 2 else "sollya"
    kmax = check_exact_facts(c)
    defs = "\n".join("%s = %s;" % (n, sollya_number(c[n])) for n in NAMES)
    script = DERIVATION % {"defs": defs, "kmax": kmax}
    out = subprocess.run([sollya, "--warnonstderr"], input=script, capture_output=True, text=True, timeout=120)
    sys.stdout.write(out.stdout)
    if out.returncode != 0 or "RESULT OK" not in out.stdout:
        sys.stderr.write(out.stderr)
        fail("the derived bound does not hold for the constants in the header")
    print("sincos_enclosure.py: the enclosures hold (|k| <= %d)" % kmax)


if __name__ == "__main__":
    main()
