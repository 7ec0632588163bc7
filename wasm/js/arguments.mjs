// The checks of kelvor for JavaScript's arguments: which overload a call's arguments fit, the
// points an array argument holds, and the TypeError or RangeError that names what is wrong.
import { Point, isInt32, isObject, isPointWords, isWord, looksLike, scalarChecks } from './records.mjs';

// The module's memory grows to at most 1 GiB (-sMAXIMUM_MEMORY in wasm/CMakeLists.txt), so one
// call's records take at most that much: 134,217,728 points at the most, fewer as the module's
// memory is in use. Outputs as arrays of point objects are held to far fewer: each point is a
// JavaScript object of its own, and a million of them already take tens of megabytes of the
// host's heap. Larger outlines go into a Float32Array or Uint32Array.
export const kModuleMemoryBytes = 2 ** 30;
export const kMaxPointObjects = 2 ** 20;

export function fail(fn, index, wanted, got) {
  const shown = got === null ? 'null' : Array.isArray(got) ? `an array of ${got.length}`
    : got instanceof Uint32Array ? `a Uint32Array of ${got.length}`
    : got instanceof Float32Array ? `a Float32Array of ${got.length}` : typeof got;
  throw new TypeError(`kelvor.${fn}: argument ${index + 1} must be ${wanted}, not ${shown}`);
}

// Does the value fit the parameter? Used to pick the overload; the call checks fully.
export function fits(param, v, rawFloats) {
  if (typeof param === 'string') {
    return param === 'f' && rawFloats ? isWord(v) : scalarChecks[param][0](v);
  }
  if (param.array) return Array.isArray(v) || isPointWords(v);
  return looksLike(param.kind, v);
}

// An output of more points than the module's memory or the caller's heap can take is refused
// before anything is taken or built.
export function refuseHuge(fn, n, asObjects) {
  if (asObjects && n > kMaxPointObjects) {
    throw new RangeError(`kelvor.${fn}: ${n} points asked for, more than the ${kMaxPointObjects} ` +
      'an array of point objects takes; pass a Float32Array or Uint32Array for large outlines');
  }
  if (8 * n > kModuleMemoryBytes) {
    throw new RangeError(`kelvor.${fn}: ${n} points asked for (${8 * n} bytes), more than the ` +
      `module's memory of ${kModuleMemoryBytes} bytes can hold`);
  }
}

// The points of an array argument, checked; a count that is a function is asked with the
// instance's exports (ex).
export function pointCount(param, args, fn, index, rawFloats, ex) {
  const n = typeof param.count === 'function' ? param.count(args, rawFloats, ex) : param.count;
  const v = args[index];
  refuseHuge(fn, n, param.out && !isPointWords(v));
  if (isPointWords(v)) {
    const type = v instanceof Uint32Array ? 'Uint32Array' : 'Float32Array';
    if (v.length < 2 * n) fail(fn, index, `a ${type} of at least ${2 * n} elements (${n} points)`, v);
  } else if (!param.out) {
    if (v.length < n) fail(fn, index, `an array of at least ${n} points`, v);
    for (let i = 0; i < n; ++i) {
      if (!isObject(v[i]) || !Point.isPlain(v[i])) fail(fn, index, `points {x, y} (element ${i} is not)`, v);
    }
  }
  return n;
}

export function describe(params, rawFloats) {
  return params.map((p) => typeof p === 'string'
    ? { f: rawFloats ? 'word' : 'number', i: 'int', b: 'bool', w: 'word' }[p]
    : p.array ? 'points' : p.kind.name.split(' ')[0]).join(', ');
}

export function wanted(param, rawFloats) {
  if (typeof param === 'string') return scalarChecks[param === 'f' && rawFloats ? 'w' : param][1];
  if (param.array) return 'an array of points, a Uint32Array or a Float32Array';
  return `a ${param.kind.name} or a Uint32Array of ${param.kind.words} words`;
}

// The points a call takes from (or writes into) the arrays at the given argument positions.
export function arrayCount(fn, args, arrays, countIndex) {
  const [first] = arrays;
  for (const index of arrays) {
    if (!(args[index] instanceof Float32Array)) {
      fail(fn, index, 'a Float32Array of interleaved x, y', args[index]);
    }
  }
  let count = args[countIndex];
  if (args.length <= countIndex || count === undefined) {
    if (args[first].length % 2 !== 0) {
      fail(fn, first, 'a Float32Array of whole points (an even length) when no count is given', args[first]);
    }
    count = args[first].length / 2;
  } else if (!isInt32(count)) {
    fail(fn, countIndex, scalarChecks.i[1], count);
  }
  if (count <= 0) return 0;
  for (const index of arrays) {
    if (args[index].length < 2 * count) {
      fail(fn, index, `a Float32Array of at least ${2 * count} floats (${count} points)`, args[index]);
    }
  }
  return count;
}

export function recordArg(fn, kind, args, index) {
  if (!looksLike(kind, args[index])) fail(fn, index, `a ${kind.name} or a Uint32Array of ${kind.words} words`, args[index]);
  return args[index];
}
