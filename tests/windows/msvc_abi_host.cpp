// A host built as Microsoft's toolchain builds one: compiled in MSVC mode (clang-cl's ABI, the
// Microsoft decoration and calling conventions) and linked by lld-link against kelvor.lib,
// the import library of the Microsoft names. No C runtime: the entry point returns the
// process exit code, a bit for each check that failed, so 0 means every call through the
// Microsoft names gave the bits the library promises.
#include "kelvor/kelvor.h"

extern "C" int _fltused = 0;  // the MSVC ABI's marker for programs that use floating point

namespace {

unsigned Bits(float v) { return float2DWORD(v); }

int Run() {
  int failed = 0;
  int bit = 1;
  auto check = [&](bool ok) {
    if (!ok) failed |= bit;
    bit <<= 1;
  };

  // Pointer and float arguments, nothing returned.
  _tagMatrix m;
  TranslationMatrix(&m, 1.5f, -2.0f);
  _tagPoint p = {0.25f, 4.0f};
  _tagPoint q = {0, 0};
  Mult(&p, &m, &q);
  check(Bits(q.x) == 0x3FE00000u && Bits(q.y) == 0x40000000u);  // (1.75, 2)

  // A float result (x87 stack on x86, xmm0 on x64) and a 32-bit word argument.
  check(Bits(fix2float(0xFFFE8000u)) == 0xBFC00000u);  // -1.5
  // A float result from a matrix.
  _tagMatrix d = {{{2, 0, 0}, {0, 3, 0}, {0, 0, 0.5f}}};
  check(Bits(Det(&d)) == 0x40400000u);  // 3

  // A bool result.
  _tagAARect box = {0, 0, 2, 2};
  _tagPoint inside = {1, 1};
  _tagPoint edge = {0, 1};
  check(boxPtIn(&box, &inside) && !boxPtIn(&box, &edge));

  // An int result from two floats, and a five-argument call that mixes pointers, an int
  // and floats (on x64 the fifth goes on the stack).
  check(ArcParts(0.0f, 360.0f) == 5);
  _tagPoint arc[16];
  check(BezierArc(arc, 0, &box, 0.0f, 360.0f) == 5);
  check(Bits(arc[0].x) == 0x40000000u && Bits(arc[0].y) == 0x3F800000u);  // (2, 1)

  // The variables through their import pointers; a write is seen by the next call.
  check(Bits(deg2rad) == 0x3C8EFA36u);
  const float saved = deg2rad;
  deg2rad = 0.0f;
  RotationMatrix(&m, 90.0f);
  deg2rad = saved;
  check(Bits(m.m[0][0]) == 0x3F800000u);
  RotationMatrix(&m, 90.0f);
  check(Bits(m.m[0][0]) == 0xB426EF4Cu);
  return failed;
}

}  // namespace

extern "C" int mainCRTStartup() { return Run(); }
