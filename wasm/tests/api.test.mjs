// The JavaScript module over kelvor.wasm: every export reachable under the library's names,
// records in both forms, floats as words where bits must survive, aliasing as in the library,
// the variables, and a TypeError for every wrong shape. KELVOR_MODULE names the package's
// index.mjs (kelvor.mjs, loaded on import).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

const k = await import(process.env.KELVOR_MODULE);
const bits = k.floatBits;
const golden = readFileSync(new URL('../../tests/golden/exports.txt', import.meta.url), 'utf8')
  .split('\n').map((l) => l.trim()).filter((l) => l && !l.startsWith('#'));

test('every function and variable of the library is exported under its name', () => {
  const functions = new Set(golden.filter((l) => l.includes('(')).map((l) => l.slice(0, l.indexOf('('))));
  const vars = golden.filter((l) => !l.includes('('));
  assert.ok(functions.size > 0 && vars.length > 0, 'the golden list was read');
  for (const name of functions) {
    assert.equal(typeof k[name], 'function', name);
    assert.equal(typeof k.words[name], 'function', `words.${name}`);
  }
  assert.deepEqual(Object.keys(k.variables).sort(), [...vars].sort());
  assert.deepEqual(Object.keys(k.wordVariables).sort(), [...vars].sort());
});

// The constructors that take arguments, each in its place in the matrix.
function reachConstructors() {
  const m = k.matrix();
  k.ScaleMatrix(m, 2, 3);
  assert.deepEqual(m.m, [[2, 0, 0], [0, 3, 0], [0, 0, 1]]);
  const t = k.matrix();
  k.TranslationMatrix(t, 10, 20);
  assert.deepEqual(t.m[2], [10, 20, 1]);
  const s = k.matrix();
  k.ShearMatrix(s, 0.5, 0.25);  // m01 = p, m10 = q
  assert.deepEqual([s.m[0][1], s.m[1][0]], [0.5, 0.25]);
  return { m, t };
}

// Mult of two matrices, of a matrix by a scalar and of a point by a matrix, each into another
// record and in place: m is scale(2, 3), t translation(10, 20).
function reachMult(m, t) {
  const out = k.matrix();
  k.Mult(m, t, out);  // scale first, then move
  assert.deepEqual(out.m, [[2, 0, 0], [0, 3, 0], [10, 20, 1]]);
  k.Mult(m, 2, out);
  assert.deepEqual(out.m[1], [0, 6, 0]);
  const inPlace = k.matrix();
  k.IdentityMatrix(inPlace);
  k.Mult(inPlace, 4);
  assert.deepEqual(inPlace.m[2], [0, 0, 4]);
  const p = k.point(1, 1), q = k.point();
  k.Mult(p, out, q);
  assert.deepEqual(q, { x: 4, y: 6 });
  k.Mult(p, t);
  assert.deepEqual(p, { x: 11, y: 21 });
}

// Sum and Dif by a matrix and by a scalar, into another and in place; Det, Inv, and the
// in-place products on either side with t, the translation cleared between them.
function reachArithmetic(t) {
  const a = k.matrix(), b = k.matrix(), out = k.matrix();
  k.IdentityMatrix(a);
  k.ScaleMatrix(b, 2, 2);
  k.Sum(a, b, out);
  assert.deepEqual(out.m[0], [3, 0, 0]);
  k.Sum(a, 1, out);
  assert.deepEqual(out.m[0], [2, 1, 1]);
  k.Dif(a, b, out);
  assert.deepEqual(out.m[1], [0, -1, 0]);
  k.Dif(a, 1, out);
  assert.deepEqual(out.m[2], [-1, -1, 0]);
  k.Sum(a, b);                                      // a = a + b
  assert.deepEqual(a.m[0], [3, 0, 0]);
  k.Sum(a, 0.5);
  k.Dif(a, 0.5);
  assert.deepEqual(a.m[0], [3, 0, 0]);
  assert.equal(k.Det(a), 18);                       // diag(3, 3, 2)
  k.Inv(b, out);
  assert.deepEqual(out.m.map((r) => r.map((e) => Math.abs(e))), [[0.5, 0, 0], [0, 0.5, 0], [0, 0, 1]]);
  k.matrixMultByR(b, t);                            // b = b * t: scale, then move
  assert.deepEqual(b.m[2], [10, 20, 1]);
  k.matrixClearTranslation(b);
  assert.deepEqual(b.m[2], [0, 0, 1]);
  k.matrixMultByL(b, t);                            // b = t * b: move, then scale
  assert.deepEqual(b.m[2], [20, 40, 1]);
  k.ZeroMatrix(b);
  assert.deepEqual(b.m, [[0, 0, 0], [0, 0, 0], [0, 0, 0]]);
}

// The transform parameters both ways, and the rotation through deg2rad.
function reachTransforms() {
  const tr = k.transform(), out = k.matrix();
  k.InitTransform(tr);
  assert.deepEqual([tr.scaleX, tr.scaleY, tr.axisX, tr.angle], [1, 1, 1, 0]);
  tr.translateX = 5;
  k.Transform2Matrix(out, tr);
  assert.deepEqual(out.m[2], [5, 0, 1]);
  const back = k.transform();
  k.Matrix2Transform(back, out);
  assert.deepEqual([back.translateX, back.scaleX, back.shear01, back.shear10], [5, 1, 0, 0]);
  const r = k.matrix();
  k.RotationMatrix(r, 90);
  assert.equal(bits(r.m[0][0]), 0xB426EF4C);        // deg2rad is one ulp above pi/180
}

// One call per overload, with values the library defines exactly, family by family.
test('each overload is reached with its arguments in order', () => {
  const { m, t } = reachConstructors();
  reachMult(m, t);
  reachArithmetic(t);
  reachTransforms();
});

test('boxes: each overload of boxInflate and boxScale, flips, points and integer rectangles', () => {
  const box = k.aaRect();
  k.boxInit(box);
  assert.deepEqual(box, { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity });
  k.boxIncludePoint(box, k.point(1, 2));
  k.boxIncludePoint(box, k.point(5, 8));
  assert.deepEqual(box, { left: 1, top: 2, right: 5, bottom: 8 });
  const c = k.point();
  k.boxCenter(box, c);
  assert.deepEqual(c, { x: 3, y: 5 });
  k.boxOffset(box, k.point(1, 1));
  assert.deepEqual(box, { left: 2, top: 3, right: 6, bottom: 9 });
  k.boxInflate(box, -1);
  assert.deepEqual(box, { left: 1, top: 2, right: 7, bottom: 10 });
  k.boxInflate(box, 1, 2);
  assert.deepEqual(box, { left: 2, top: 4, right: 6, bottom: 8 });
  k.boxInflate(box, 1, 0, 0, 1);
  assert.deepEqual(box, { left: 3, top: 4, right: 6, bottom: 7 });
  k.boxInflate(box, k.point(-1, -2));               // as boxInflate(box, -1, -2)
  assert.deepEqual(box, { left: 2, top: 2, right: 7, bottom: 9 });
  k.boxInflate(box, k.point(0, 1), k.point(2, 1));  // h: left, right; v: top, bottom
  assert.deepEqual(box, { left: 2, top: 4, right: 6, bottom: 8 });
  k.boxScale(box, 2);
  assert.deepEqual(box, { left: 0, top: 2, right: 8, bottom: 10 });
  k.boxScale(box, 0.5, 1);
  assert.deepEqual(box, { left: 2, top: 2, right: 6, bottom: 10 });
  k.boxScale(box, k.point(1, 0));
  assert.deepEqual(box, { left: 2, top: 6, right: 6, bottom: 6 });
  k.boxFlip(box, true, false);
  assert.deepEqual([box.left, box.right], [6, 2]);
  k.boxFlipX(box);
  k.boxFlipY(box);
  k.boxFlipXY(box);
  assert.deepEqual([box.left, box.right], [6, 2]);
  const inside = k.aaRect(0, 0, 10, 10);
  assert.equal(k.boxPtIn(inside, k.point(5, 5)), true);
  assert.equal(k.boxPtIn(inside, k.point(10, 5)), false);  // an edge is outside

  const rect = k.intRect(-3, 4, 16777217, 0);
  const fromRect = k.aaRect();
  k.rect2box(rect, fromRect);
  assert.deepEqual(fromRect, { left: -3, top: 4, right: 16777216, bottom: 0 });
  const toRect = k.intRect();
  k.box2rect(toRect, k.aaRect(2.7, -2.7, NaN, 3e10));
  assert.deepEqual(toRect, { left: 2, top: -2, right: 0, bottom: 2147483647 });
});

test('outlines and the implicit form', () => {
  const box = k.aaRect(0, 0, 100, 50);
  const ellipse = [];
  k.BezierEllipse(ellipse, box);
  assert.equal(ellipse.length, 13);
  assert.deepEqual([ellipse[0], ellipse[12]], [{ x: 0, y: 25 }, { x: 0, y: 25 }]);
  for (const [half, first] of [[k.TopHalfEllipse, { x: 0, y: 50 }], [k.BottomHalfEllipse, { x: 100, y: 0 }]]) {
    const pts = [], reversed = [];
    assert.equal(half(pts, false, box), 0);
    half(reversed, true, box);
    assert.equal(pts.length, 7);
    assert.deepEqual(pts[0], first);
    assert.deepEqual(reversed, [...pts].reverse());
  }
  for (const quarter of [k.RoundingQuarter, k.RoundingQuarter2]) {
    const pts = [];
    assert.equal(quarter(pts, 1, false, box), 0);   // top-right: from the top-left corner
    assert.deepEqual([pts[0], pts[3]], [{ x: 0, y: 0 }, { x: 100, y: 50 }]);
  }
  for (const [start, end, parts] of [[0, 89.99999, 1], [0, 90, 2], [0, 360, 5], [90, 0, 4], [350, 10, 1]]) {
    assert.equal(k.ArcParts(start, end), parts);
    const pts = [];
    assert.equal(k.BezierArc(pts, 0, box, start, end), parts);
    assert.equal(pts.length, 3 * parts + 1);
  }
  const curve = [k.point(0, 0), k.point(30, 60), k.point(70, 60), k.point(100, 0)];
  const a = k.matrix(), b = k.matrix(), c = k.matrix();
  const av = k.matrix(), bv = k.matrix(), cv = k.matrix();
  k.ImplicitizeBezier(...curve, a, b, c);
  k.ImplicitizeBezierV(curve, av, bv, cv);
  assert.deepEqual([av, bv, cv], [a, b, c]);
  const above = k.TestPtVsBezier(k.point(50, 80), a, b, c);
  assert.equal(bits(k.TestPtVsBezier(50, 80, a, b, c)), bits(above));
  assert.equal(Math.sign(k.TestPtVsBezier2(50, 10, curve)), -Math.sign(above));
  assert.equal(k.TestPtVsBezier(0, 0, a, b, c), 0);
  assert.equal(k.TestAlg(), undefined);
});

test('BezierBounds reads points, their words or interleaved floats', () => {
  // y = 9 t (1 - t) peaks at 9/4 at t = 1/2; x runs from 0 to 3.
  const pts = [k.point(0, 0), k.point(1, 3), k.point(2, 3), k.point(3, 0)];
  const want = { left: 0, top: 0, right: 3, bottom: 2.25 };
  const box = k.aaRect();
  k.BezierBounds(box, pts, 4);
  assert.deepEqual(box, want);
  const flat = k.aaRect();
  k.BezierBounds(flat, new Float32Array([0, 0, 1, 3, 2, 3, 3, 0]), 4);
  assert.deepEqual(flat, want);
  const asWords = new Uint32Array(4);
  k.words.BezierBounds(asWords, new Uint32Array(new Float32Array([0, 0, 1, 3, 2, 3, 3, 0]).buffer), 4);
  assert.deepEqual([...asWords], [0, 0, bits(3), bits(2.25)]);
  const empty = k.aaRect();
  k.BezierBounds(empty, pts, 2);  // no chain of parts
  assert.deepEqual(empty, { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity });
  assert.throws(() => k.BezierBounds(k.aaRect(), pts, 7), /at least 7 points/);
  assert.throws(() => k.BezierBounds(k.aaRect(), new Float32Array(6), 4), /Float32Array of at least 8 elements/);
});

test('conversions, and the words of floats', () => {
  assert.equal(k.fix2float(0x00001999), 0.09375);
  assert.equal(k.float2fix(1.5), 0x00018000);
  assert.equal(k.float2fix(-1.5), 0xFFFE8000);
  assert.equal(k.float2fix(40000), 0x9C400000);
  assert.equal(k.float2fix(NaN), 0);
  assert.equal(k.float2DWORD(1), 0x3F800000);
  assert.equal(k.DWORD2float(0x3F800000), 1);
  // A signalling NaN survives as a word, in and out, where a number would be quieted.
  assert.equal(k.words.float2DWORD(0x7F800001), 0x7F800001);
  assert.equal(k.words.DWORD2float(0xFF800001), 0xFF800001);
  assert.equal(k.words.fix2float(0x00018000), 0x3FC00000);
  assert.equal(k.words.float2fix(0x3FC00000), 0x00018000);
  assert.equal(k.words.ArcParts(0, 0x43B40000), 5);  // 0 to 360 degrees
  assert.equal(k.words.Det(Uint32Array.of(0x40000000, 0, 0, 0, 0x40000000, 0, 0, 0, 0x3F800000)), 0x40800000);
});

test('records as words keep every bit through copies', () => {
  const m = new Uint32Array(9);
  k.words.TranslationMatrix(m, 0x7FA00001, 0xFFC00123);
  assert.deepEqual([...m], [0x3F800000, 0, 0, 0, 0x3F800000, 0, 0x7FA00001, 0xFFC00123, 0x3F800000]);
  const copy = k.CopyMatrix(m);
  assert.ok(copy instanceof Uint32Array);
  assert.deepEqual([...copy], [...m]);
  assert.deepEqual(k.CopyMatrix({ m: [[1, 2, 3], [4, 5, 6], [7, 8, 9]]}), { m: [[1, 2, 3], [4, 5, 6], [7, 8, 9]] });
  const box = Uint32Array.of(0x7F800001, 2, 3, 0xFF800002);
  k.boxFlipXY(box);
  assert.deepEqual([...box], [3, 0xFF800002, 0x7F800001, 2]);
  const pts = new Uint32Array(2 * 13);
  k.BezierEllipse(pts, Uint32Array.of(0, 0, 0x42C80000, 0x42480000));  // (0, 0, 100, 50)
  const plain = [];
  k.BezierEllipse(plain, k.aaRect(0, 0, 100, 50));
  assert.deepEqual([...pts], plain.flatMap((p) => [bits(p.x), bits(p.y)]));
});

test('a record passed twice is one record, as in the library', () => {
  const a = k.matrix(), b = k.matrix();
  k.RotationMatrix(a, 30);
  k.RotationMatrix(b, 30);
  const separate = k.matrix();
  k.Sum(a, b, separate);
  k.Sum(a, a, a);  // the output may be an input
  assert.deepEqual(a, separate);
  const p0 = k.point(0, 0), p3 = k.point(9, 0);
  const x = k.matrix(), y = k.matrix();
  k.ImplicitizeBezier(p0, k.point(3, 6), k.point(6, 6), p3, x, y, x);  // x ends holding C
  const c = k.matrix();
  k.ImplicitizeBezier(p0, k.point(3, 6), k.point(6, 6), p3, k.matrix(), k.matrix(), c);
  assert.deepEqual(x, c);
});

test('the variables are the library\'s own: the library reads what a host assigns', () => {
  assert.equal(k.wordVariables.deg2rad, 0x3C8EFA36);
  assert.equal(k.wordVariables.QNaN, 0x7FC00000);
  assert.equal(k.variables.in2pt, 72);
  const saved = k.wordVariables.deg2rad;
  try {
    k.wordVariables.deg2rad = 0x3FC90FDB;  // pi/2: one "degree" is now a right angle
    const pts = [];
    assert.equal(k.BezierArc(pts, 0, k.aaRect(0, 0, 2, 2), 0, 1), 1);  // parts count degrees
    const end = pts[pts.length - 1];
    assert.ok(Math.abs(end.x - 1) < 1e-6 && Math.abs(end.y - 2) < 1e-6);  // but 1 turned 90
    k.variables.deg2rad = Math.PI / 180;
    assert.equal(k.wordVariables.deg2rad, 0x3C8EFA35);  // pi/180 rounded to float
  } finally {
    k.wordVariables.deg2rad = saved;
  }
  assert.throws(() => { k.variables.pi = '3'; }, TypeError);
  assert.throws(() => { k.wordVariables.pi = -1; }, TypeError);
  assert.throws(() => { k.variables.tau = 6; }, TypeError);  // sealed: no new variables
});

test('wrong shapes are TypeErrors that say what was wanted', () => {
  const m = k.matrix();
  const cases = [
    [() => k.RotationMatrix(m, '90'), /argument 2 must be a number, not string/],
    [() => k.RotationMatrix(m), /no form takes these 1 arguments/],
    [() => k.RotationMatrix({ m: [[1, 2, 3], [4, 5, 6]] }, 1), /argument 1 must be a matrix/],
    [() => k.RotationMatrix(new Uint32Array(8), 1), /argument 1 must be a matrix .* not a Uint32Array of 8/],
    [() => k.Mult(k.point(), 2), /the forms are Mult\(matrix, number\)/],
    [() => k.boxFlip(k.aaRect(), 1, 0), /must be true or false/],
    [() => k.RoundingQuarter([], 1.5, false, k.aaRect()), /integer in the int32 range/],
    [() => k.fix2float(-1), /32-bit word/],
    [() => k.words.float2DWORD(1.5), /32-bit word/],
    [() => k.box2rect(k.intRect(0.5, 0, 0, 0), k.aaRect()), /integer rectangle/],
    [() => k.ImplicitizeBezierV([k.point(), k.point()], m, m, m), /at least 4 points/],
    [() => k.TestPtVsBezier2(0, 0, [k.point(), k.point(), k.point(), { x: 1 }]), /element 3/],
    [() => k.BezierArc(new Uint32Array(8), 0, k.aaRect(0, 0, 1, 1), 0, 360), /a Uint32Array of at least 32 elements/],
    [() => k.boxPtIn(null, k.point()), /no form|must be a box/],
  ];
  for (const [call, message] of cases) assert.throws(call, (e) => e instanceof TypeError && message.test(e.message));
});

test('large outlines go through memory of their own', () => {
  const pts = [];
  const parts = k.BezierArc(pts, 0, k.aaRect(0, 0, 100, 100), 0, 360 * 3000);  // 12001 parts
  assert.equal(parts, k.ArcParts(0, 360 * 3000));
  assert.equal(pts.length, 3 * parts + 1);
  assert.ok(pts.every((p) => Number.isFinite(p.x) && Number.isFinite(p.y)));
});

// ---- point arrays ---------------------------------------------------------------------------

// Interleaved x, y words as a Float32Array, every bit kept.
const pointWords = (...w) => new Float32Array(Uint32Array.from(w).buffer);
const wordsOfFloats = (f) => [...new Uint32Array(f.buffer, f.byteOffset, f.length)];

test('MultPoints maps each point as Mult does, into another array and in place', () => {
  const m = k.matrix();
  k.RotationMatrix(m, 33);
  m.m[2][0] = 0.5;
  const points = pointWords(0x3F800000, 0x40000000, 0x7FA00001, 0x3F800000, 0x00000001, 0x80000000,
    0x7F7FFFFF, 0xFF800000, 0x3DCCCCCD, 0xC47A0000);
  const want = [];
  for (let i = 0; i < 5; ++i) {
    const p = new Uint32Array(points.buffer, 8 * i, 2), q = new Uint32Array(2);
    k.words.Mult(p, m, q);
    want.push(...q);
  }
  const same = (got) => got.length === want.length && got.every((w, i) => w === want[i] ||
    ((w & 0x7F800000) === 0x7F800000 && (w & 0x7FFFFF) !== 0 && (want[i] & 0x7FFFFF) !== 0));
  const out = new Float32Array(10);
  k.MultPoints(points, m, out);
  assert.ok(same(wordsOfFloats(out)), wordsOfFloats(out).map((w) => w.toString(16)).join(' '));
  const inPlace = points.slice();
  k.MultPoints(inPlace, m, inPlace);
  assert.ok(same(wordsOfFloats(inPlace)));
  // A count of 2: two points mapped, the rest of out untouched; a negative count maps none.
  const part = new Float32Array(10).fill(7);
  k.MultPoints(points, m, part, 2);
  assert.deepEqual(wordsOfFloats(part).slice(0, 4), want.slice(0, 4));
  assert.deepEqual([...part.slice(4)], [7, 7, 7, 7, 7, 7]);
  k.MultPoints(points, m, part, -3);
  assert.deepEqual([...part.slice(4)], [7, 7, 7, 7, 7, 7]);
  // An unaligned view into a larger buffer.
  const big = new Float32Array(13);
  const view = new Float32Array(big.buffer, 4, 10);
  view.set(points);
  k.words.MultPoints(view, m, view);
  assert.ok(same(wordsOfFloats(view)));
});

test('boxIncludePoints is boxIncludePoint on each point in order, bits and NaNs included', () => {
  const points = pointWords(0x40400000, 0x40800000, 0x7FA00001, 0x80000000, 0x3F800000, 0x41100000,
    0x00000000, 0xFFC00001);
  const want = new Uint32Array([0x7F800000, 0x7F800000, 0xFF800000, 0xFF800000]);
  for (let i = 0; i < 4; ++i) k.words.boxIncludePoint(want, new Uint32Array(points.buffer, 8 * i, 2));
  const got = new Uint32Array([0x7F800000, 0x7F800000, 0xFF800000, 0xFF800000]);
  k.boxIncludePoints(got, points);
  assert.deepEqual([...got], [...want]);
  const box = k.aaRect(0, 0, 1, 1);
  k.boxIncludePoints(box, pointWords(0x40400000, 0xC0000000, 0x3F000000, 0x3F000000), 1);
  assert.deepEqual(box, { left: 0, top: -2, right: 3, bottom: 1 });
});

test('boxMap bounds the four corners mapped through the matrix', () => {
  const m = { m: [[0, -1, 0], [1, 0, 0], [10, 20, 1]] };  // (x, y) -> (y + 10, 20 - x)
  const box = k.aaRect(0, 0, 10, 5);
  k.boxMap(box, m);
  assert.deepEqual(box, { left: 10, top: 10, right: 15, bottom: 20 });
});

test('the point-array calls refuse wrong shapes with TypeErrors', () => {
  const m = k.matrix();
  k.IdentityMatrix(m);
  const cases = [
    [() => k.MultPoints([k.point()], m, new Float32Array(2)), /argument 1 must be a Float32Array .* not an array of 1/],
    [() => k.MultPoints(new Float32Array(2), m, new Uint32Array(2)), /argument 3 must be a Float32Array/],
    [() => k.MultPoints(new Float32Array(3), m, new Float32Array(4)), /whole points \(an even length\)/],
    [() => k.MultPoints(new Float32Array(4), m, new Float32Array(2)), /argument 3 must be a Float32Array of at least 4 floats/],
    [() => k.MultPoints(new Float32Array(4), m, new Float32Array(4), 3), /argument 1 must be .* at least 6 floats/],
    [() => k.MultPoints(new Float32Array(4), m, new Float32Array(4), 1.5), /argument 4 must be an integer/],
    [() => k.MultPoints(new Float32Array(4), {}, new Float32Array(4)), /argument 2 must be a matrix/],
    [() => k.MultPoints(new Float32Array(4), m), /takes \(points, matrix, out\[, count\]\)/],
    [() => k.boxIncludePoints(k.point(), new Float32Array(2)), /argument 1 must be a box/],
    [() => k.boxIncludePoints(k.aaRect(), new Float64Array(2)), /argument 2 must be a Float32Array/],
    [() => k.boxMap(k.aaRect(), new Float32Array(9)), /argument 2 must be a matrix/],
  ];
  for (const [call, message] of cases) assert.throws(call, (e) => e instanceof TypeError && message.test(e.message), message);
});
