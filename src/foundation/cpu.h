// The processor's vector features, and the form of the vectorised paths chosen from them once
// while the library loads.
//
// Every hot path has a baseline form (SSE2 on x86, which every x86-64 processor and the
// 32-bit module's minimum have; plain C++ elsewhere) and, where it pays, an AVX2 form. Both
// forms do the same double operations in the same order on the same operands, so they store
// the same bits; the choice only changes the speed. The AVX2 forms are compiled with the
// avx2 target alone, never fma: a fused multiply-add would round once where the definition
// rounds twice. The one exception is the scalar trigonometry's fused form, whose fused
// operations are exact products written out as such (src/trig/trig_scalar.h says why they
// give the same bits).
//
// KELVOR_TEST_BASELINE=1 in the environment makes the loader pick the baseline even where
// AVX2 is present. It exists for the tests, which run the golden digest both ways.
#ifndef KELVOR_SRC_FOUNDATION_CPU_H
#define KELVOR_SRC_FOUNDATION_CPU_H

#include <atomic>
#include <cstdlib>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define KELVOR_X86 1
#include <cpuid.h>
#include <immintrin.h>
#else
#define KELVOR_X86 0
#endif

// The 32-bit Windows calling convention only promises a 4-byte aligned stack; a vector form
// that spills a 16- or 32-byte register there realigns its own frame.
#if KELVOR_X86 && defined(__i386__) && defined(_WIN32)
#define KELVOR_REALIGN __attribute__((force_align_arg_pointer))
#else
#define KELVOR_REALIGN
#endif

#if KELVOR_X86
#define KELVOR_TARGET_AVX2 __attribute__((target("avx2"))) KELVOR_REALIGN
// The scalar trigonometry's fused form (src/trig/trig_fma.cpp), which alone may use the fused
// multiply-add, and only as written-out calls of std::fma (its build keeps contraction off).
#define KELVOR_TARGET_FMA __attribute__((target("fma"))) KELVOR_REALIGN
#endif

namespace kelvor::detail {

enum class VectorForm { kBaseline, kAvx2 };

// The processor words that decide whether AVX2 is usable: CPUID's highest standard leaf, leaf
// 1's ECX (OSXSAVE bit 27, AVX bit 28), leaf 7's EBX (AVX2 bit 5) and XCR0 (the state the
// operating system saves on a switch: SSE bit 1, the 256-bit registers bit 2).
struct CpuWords {
  unsigned max_leaf;
  unsigned leaf1_ecx;
  unsigned leaf7_ebx;
  unsigned long long xcr0;
};

// The processor has AVX and the operating system saves the 256-bit registers: OSXSAVE and AVX
// in leaf 1's ECX, and XCR0 with the SSE and AVX state bits. Both AVX2 and the fused
// multiply-add (in its VEX encoding) need it.
inline bool AvxStateSaved(const CpuWords& w) {
  const bool osxsave = (w.leaf1_ecx >> 27 & 1) != 0, avx = (w.leaf1_ecx >> 28 & 1) != 0;
  return osxsave && avx && (w.xcr0 & 0x6u) == 0x6u;
}

// AVX2 usable with these words: the processor has it (leaf 7's EBX bit 5) and its state is
// saved (AvxStateSaved). A decision from the words alone, so that the tests can feed it the
// words of other hosts.
inline bool Avx2Usable(const CpuWords& w) {
  return w.max_leaf >= 7 && AvxStateSaved(w) && (w.leaf7_ebx >> 5 & 1) != 0;
}

// This processor's words. XGETBV faults where OSXSAVE is clear, so XCR0 is read only where it
// is set (0 otherwise); leaf 7 only where it exists. All zero off x86.
inline CpuWords ReadCpuWords() {
  CpuWords w{0, 0, 0, 0};
#if KELVOR_X86
  unsigned a = 0, b = 0, c = 0, d = 0;
  w.max_leaf = __get_cpuid_max(0, nullptr);
  if (w.max_leaf < 1) return w;
  __cpuid_count(1, 0, a, b, c, d);
  w.leaf1_ecx = c;
  if ((c >> 27 & 1) != 0) {
    unsigned xcr0_lo = 0, xcr0_hi = 0;
    __asm__ volatile("xgetbv" : "=a"(xcr0_lo), "=d"(xcr0_hi) : "c"(0));
    w.xcr0 = (static_cast<unsigned long long>(xcr0_hi) << 32) | xcr0_lo;
  }
  if (w.max_leaf >= 7) {
    __cpuid_count(7, 0, a, b, c, d);
    w.leaf7_ebx = b;
  }
#endif
  return w;
}

// The fused multiply-add usable with these words: the processor has it (leaf 1's ECX bit 12)
// and the registers of the VEX encoding that it comes in are saved (AvxStateSaved).
inline bool FmaUsable(const CpuWords& w) {
  return w.max_leaf >= 1 && AvxStateSaved(w) && (w.leaf1_ecx >> 12 & 1) != 0;
}

// AVX2 usable in this process.
inline bool CpuHasAvx2() { return Avx2Usable(ReadCpuWords()); }

// The test switch's value asks for the baseline: any value but empty or "0".
inline bool BaselineForced(const char* test_baseline) {
  return test_baseline != nullptr && test_baseline[0] != '\0' &&
         !(test_baseline[0] == '0' && test_baseline[1] == '\0');
}

// The choice itself, apart from where its inputs come from: AVX2 where the words say it is
// usable, unless the test switch asks for the baseline.
inline VectorForm ChooseForm(const CpuWords& words, const char* test_baseline) {
  return Avx2Usable(words) && !BaselineForced(test_baseline) ? VectorForm::kAvx2 : VectorForm::kBaseline;
}

// The test switch's value, or null where there is no environment: a WebAssembly module that
// so much as names getenv asks its host for the environment as it starts, and the module's
// hosts give it none.
inline const char* TestSwitchValue() {
#if defined(__wasm__)
  return nullptr;
#else
  return std::getenv("KELVOR_TEST_BASELINE");
#endif
}

// What this process runs. Called by the load-time initialisers that set the dispatch
// pointers; the pointers start at the baseline, so a call made before them is still right.
inline VectorForm LoadTimeForm() { return ChooseForm(ReadCpuWords(), TestSwitchValue()); }

// The load-time choice of one dispatched family: its pointer holds the baseline form from the
// start (constant initialisation) and this switches it to the AVX2 form where the loader picks
// AVX2. Each family calls it once from the initialiser of a namespace-scope constant:
//   [[maybe_unused]] const bool chosen = ChooseAtLoad(product_form, ProductAvx2);
template <class Form>
bool ChooseAtLoad(std::atomic<Form>& form, Form avx2) {
  if (LoadTimeForm() == VectorForm::kAvx2) form.store(avx2, std::memory_order_relaxed);
  return true;
}

#if KELVOR_X86
// Two adjacent floats widened to a pair of doubles (exact); the 8-byte load has no alignment
// requirement. Every SSE2 form reads its records' float pairs through it.
inline __m128d LoadPairAsDoubles(const float* f) {
  return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(f))));
}

// A pair of doubles rounded to floats and stored at f and f + 1 (one 8-byte store, no
// alignment requirement): how every SSE2 form stores its records' float pairs.
inline void StorePairAsFloats(float* f, __m128d v) {
  _mm_storel_pi(reinterpret_cast<__m64*>(f), _mm_cvtpd_ps(v));
}
#endif

}  // namespace kelvor::detail

#endif  // KELVOR_SRC_FOUNDATION_CPU_H
