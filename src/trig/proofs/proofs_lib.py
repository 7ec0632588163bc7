"""What the bound scripts share: the sources' constants and marked operation sequences, and Gappa.

A script (bound_*.py) imports this module (it lies beside it) and reports to the driver (run_proofs.py) on
standard output, one fact a line:
    bound <constant> <value> <script line>   the value the constant in the code must reach at
                                             least, derived at that line of the script
    mirrors <tag> <hash>                     the script models the operations marked <tag> in
                                             the sources, as they were when their normalised
                                             text had that hash
Anything else it prints is the derivation's log, shown when the driver runs verbosely.
"""
import fractions
import hashlib
import inspect
import os
import re
import subprocess

SOURCE_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def _sources():
    for name in sorted(os.listdir(SOURCE_DIR)):
        if name.endswith((".h", ".cpp", ".inc")):
            with open(os.path.join(SOURCE_DIR, name)) as f:
                yield name, f.read()


_HEXFLOAT = r"[-+]?0x[0-9a-fA-F]*\.?[0-9a-fA-F]*p[-+]?\d+"


_QUOTIENT = r"[-+]?\d+\.\d*\s*/\s*\d+\.\d*"


def constant(name):
    """The double a `constexpr double <name> = <value>;` of the sources holds, exactly: value a
    hex float, or a quotient of two decimal doubles such as `-1.0 / 6.0` (rounded to nearest,
    as the compiler folds it)."""
    found = []
    for _, text in _sources():
        found += re.findall(r"\b" + re.escape(name) + r"\s*=\s*(" + _HEXFLOAT + "|" + _QUOTIENT + r")\s*[;,]",
                            text)
    if len(found) != 1:
        raise SystemExit(f"constant {name}: {len(found)} definitions as a hex float or a quotient in src/trig")
    v = found[0]
    if "/" in v:
        n, d = v.split("/")
        return fractions.Fraction(float(n) / float(d))  # one IEEE division, as in C++
    return fractions.Fraction(float.fromhex(v))


def table(name):
    """The rows of a `constexpr double <name>[..][..] = {{...}, ...};` table, as floats."""
    for _, text in _sources():
        m = re.search(r"\b" + re.escape(name) + r"\[\d+\]\[\d+\]\s*=\s*\{(.*?)\};", text, re.S)
        if m:
            return [[float.fromhex(v) for v in re.findall(_HEXFLOAT, row)]
                    for row in re.findall(r"\{([^{}]*)\}", m.group(1))]
    raise SystemExit(f"table {name} not found in src/trig")


def region(tag):
    """The normalised text between `// proof: begin <tag>` and `// proof: end <tag>`: comments
    and blank lines dropped, runs of white space made one space (so that comments and layout
    may change; an operation may not)."""
    found = []
    for name, text in _sources():
        for m in re.finditer(r"// proof: begin " + re.escape(tag) + r"\n(.*?)// proof: end " +
                             re.escape(tag) + r"\n", text, re.S):
            found.append(m.group(1))
    if len(found) != 1:
        raise SystemExit(f"operations '{tag}': marked {len(found)} times in src/trig")
    lines = []
    for line in found[0].splitlines():
        line = re.sub(r"//.*", "", line)
        line = " ".join(line.split())
        if line:
            lines.append(line)
    return "\n".join(lines)


def cites(script, line):
    """Whether a comment of the sources cites line of script: `script:line`, or `:line` within
    a few lines after the script's name (`bound_x.py:12 ... and :14`)."""
    for _, text in _sources():
        for m in re.finditer(re.escape(script), text):
            if re.search(r"(^|\D):" + str(line) + r"\b", text[m.end():m.end() + 300].replace("\n", " ")):
                return True
    return False


def all_tags():
    tags = set()
    for _, text in _sources():
        tags.update(re.findall(r"// proof: begin (\S+)", text))
    return sorted(tags)


def region_hash(tag):
    return hashlib.sha256(region(tag).encode()).hexdigest()[:16]


def mirrors(tag, hash_written_against):
    """Declares that the calling script models the operations marked tag (hash as written)."""
    print(f"mirrors {tag} {hash_written_against}")


def bound(name, value):
    """Reports value (a Fraction or float, an upper bound) as derived for the constant name, at
    the caller's line."""
    line = inspect.stack()[1].lineno
    print(f"bound {name} {float(value).hex()} {line}")


def hexd(v):
    return float(v).hex()


_RESULT = re.compile(r"^\s*(.*?) in \[([^\s,{]+)(?: \{[^}]*\})?, ([^\s,{\]]+)", re.M)


def _gappa_number(text):
    """Gappa prints an end as an integer times a power of two, '123b-45', or a plain integer."""
    m = re.fullmatch(r"(-?\d+)(?:b(-?\d+))?", text)
    if not m:
        raise SystemExit(f"gappa: cannot read the number {text}")
    v = fractions.Fraction(int(m.group(1)))
    if m.group(2):
        v *= fractions.Fraction(2) ** int(m.group(2))
    return v


def gappa(script):
    """Runs Gappa on the script; {goal text: (lower end, upper end)} of the goals it proved."""
    p = subprocess.run(["gappa"], input=script, capture_output=True, text=True)
    if p.returncode != 0 or "Results:" not in p.stdout + p.stderr:
        raise SystemExit("gappa failed:\n" + p.stdout + p.stderr + "\non:\n" + script)
    out = {}
    for m in _RESULT.finditer(p.stdout + p.stderr):
        out[m.group(1).strip()] = (_gappa_number(m.group(2)), _gappa_number(m.group(3)))
    out["(output)"] = p.stdout + p.stderr
    return out


def gappa_number(v):
    """A rational for Gappa: exact where it is dyadic, else rounded away from zero to 64 bits
    (for the bounds of hypotheses, which may only grow)."""
    v = fractions.Fraction(v)
    if v == 0:
        return "0"
    n, d = abs(v.numerator), v.denominator
    e = 0
    if d & (d - 1) == 0:
        return f"{'-' if v < 0 else ''}{n}b{-(d.bit_length() - 1)}"
    e = n.bit_length() - d.bit_length() - 64
    m = -((-n * 2**max(-e, 0)) // (d * 2**max(e, 0)))  # rounded up
    return f"{'-' if v < 0 else ''}{m}b{e}"


def interval_magnitude(d):
    """The larger magnitude of the ends of an mpmath interval (mpmath.iv), exactly."""
    import mpmath
    ends = []
    for end in (d.a, d.b):
        man, exp = mpmath.mpf(end.a).man_exp
        ends.append(abs(fractions.Fraction(man) * fractions.Fraction(2) ** exp))
    return max(ends)


def magnitude(interval):
    return max(abs(interval[0]), abs(interval[1]))


def row_groups(rows, one_by_one=32, size=4):
    """The rows below one_by_one (where a table's values change fastest) one at a time, the rest
    by size rows at once: a script runs Gappa once a group, the group's values as intervals."""
    return [[r] for r in rows[:one_by_one]] + [rows[n:n + size] for n in range(one_by_one, len(rows), size)]


def run_cases(run, cases):
    """run(case) for every case, KELVOR_PROOF_JOBS (4 unless set) at once; the results in order."""
    import concurrent.futures
    with concurrent.futures.ThreadPoolExecutor(int(os.environ.get("KELVOR_PROOF_JOBS", "4"))) as pool:
        return list(pool.map(run, cases))


def binades(k, lowest):
    """[max(lowest, 2^-k-1), 2^-k] for k, k + 1, ... while 2^-k > lowest: a range near 0 that a
    relative bound must cover, one binade at a time (Gappa bounds a quotient over each)."""
    while fractions.Fraction(1, 2**k) > lowest:
        yield max(lowest, fractions.Fraction(1, 2**(k + 1))), fractions.Fraction(1, 2**k)
        k += 1


def sincos_row_cases(table, group, zmin, zmax=fractions.Fraction(1, 1024),
                     ymax=fractions.Fraction(7854, 10000)):
    """The cases of the sine and cosine evaluations over the table of i/512: (kind, rows, zlo,
    zhi), z = y -+ i/512 with |z| <= zmax and |y| <= ymax. Rows come grouped as in row_groups
    (group rows at once from row 32); row 0's sine, whose value is near z itself, runs binade by
    binade of z down to zmin."""
    reachable = []
    for i in range(len(table)):
        zhi = min(zmax, ymax - fractions.Fraction(i, 512)) if i else zmax
        if zhi >= -zmax:
            reachable.append((i, zhi))
    for grp in row_groups(reachable, size=group):
        rows, zhi = tuple(r[0] for r in grp), max(r[1] for r in grp)
        yield ("cos", rows, -zmax, zhi)
        if rows == (0,):
            for lo, hi in binades(10, zmin):
                yield ("sin", rows, lo, hi)
        else:
            yield ("sin", rows, -zmax, zhi)


def atan2_row_ratios(j, rmin):
    """The ratios a/b, rmin <= a/b <= 1, that pick row j of atan2's table: p = a/b (256 - 2^-12),
    rounded twice, within 1/2 of j."""
    k = 256 - fractions.Fraction(1, 2**12)
    u = fractions.Fraction(1, 2**53)
    lo = max(rmin, (j - fractions.Fraction(1, 2)) / (k * (1 + u) ** 2))
    hi = min(fractions.Fraction(1), (j + fractions.Fraction(1, 2)) / (k * (1 - u) ** 2))
    return lo, hi


def atan2_rows_for_gappa(table, rows):
    """A group of rows of atan2's table of atan(j/256) = T0 + T1 for a Gappa model: the
    definitions of T0 and T1 (one row) or their ranges as hypotheses (several rows), and the
    table's largest error over the rows, by interval arithmetic (at the caller's iv.prec)."""
    from mpmath import iv
    t0s = [table[j][0] for j in rows]
    t1s = [table[j][1] for j in rows]
    dt = max(interval_magnitude(iv.atan2(iv.mpf(j), iv.mpf(256)) - iv.mpf(table[j][0]) - iv.mpf(table[j][1]))
             for j in rows)
    if len(rows) == 1:
        return f"T0 = {t0s[0].hex()}; T1 = {t1s[0].hex()};", "", dt
    ranges = (f"T0 in [{min(t0s).hex()}, {max(t0s).hex()}] /\\ "
              f"T1 in [{min(t1s).hex()}, {max(t1s).hex()}] /\\ ")
    return "", ranges, dt


def atan2_row_cases(rows, w_ends, lowest):
    """The cases of atan2's evaluation over its table of atan(j/256): (which, rows, wlo, whi) for
    each of the four bases (which, 0 to 3) and each group of rows as in row_groups, w over the
    union of the rows' ranges; w_ends(j) gives the ends of row j's range, or None where no
    ratio reaches the row. Base 0 of row 0, where the angle is about w itself, runs binade by
    binade of w down to lowest."""
    for grp in row_groups(list(range(rows))):
        ws = [w for j in grp for w in (w_ends(j) or ())]
        if not ws:
            continue
        wlo, whi = min(ws), max(ws)
        for which in range(4):
            if which == 0 and grp == [0]:
                for lo, hi in binades(9, lowest):
                    yield (0, (0,), lo, min(whi, hi))
            else:
                yield (which, tuple(grp), wlo, whi)
