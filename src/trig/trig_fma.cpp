// The fused form of the scalar sine, cosine and tangent (trig_scalar.h): the plain form's
// operations, with each exact product formed by one product and one fused multiply-subtract
// instead of Dekker's seventeen operations, on processors that have the fused multiply-add.
// On x86 only the two entry points below are compiled for the fma target (which brings the
// three-operand VEX encoding of every double operation with it); everything they call inline
// is always_inline and compiled into them, and the out-of-line functions they call (the
// accurate paths, the exact reduction) are the baseline's. On 64-bit ARM the fused
// multiply-add is part of the base architecture and the form needs no attribute.
//
// The fused operation must never come from contraction, here least of all: the build keeps
// -ffp-contract=off for this file as for the others, and the compilation stops without it.
#include <cmath>

#include "foundation/cpu.h"
#include "trig/trig_internal.h"
#include "trig/trig_scalar.h"

#if defined(__GNUC__) && !defined(KELVOR_FP_CONTRACT_OFF)
#error "kelvor's fused trigonometry needs -ffp-contract=off: compile with -ffp-contract=off -DKELVOR_FP_CONTRACT_OFF"
#endif

namespace kelvor::detail {

#if KELVOR_X86 || defined(__ARM_FEATURE_FMA)

namespace {

#if KELVOR_X86
#define KELVOR_FUSED_FORM KELVOR_TARGET_FMA
#else
#define KELVOR_FUSED_FORM
#endif

// The exact product as p = a * b rounded and e = fma(a, b, -p) = a * b - p, exact whenever a * b
// does not overflow and the exponents of a and b add up to at least -970 (trig_scalar.h).
struct FusedProducts {
  [[gnu::always_inline]] static DoubleDouble TwoProduct(double a, double b) {
    const double p = a * b;
    return DoubleDouble{p, std::fma(a, b, -p)};
  }
};

KELVOR_FUSED_FORM SinCosResult SinCosFused(double r) { return SinCosBody(r); }

KELVOR_FUSED_FORM double TanFused(double r) { return TanBody<FusedProducts>(r); }

#undef KELVOR_FUSED_FORM

}  // namespace

ScalarForm FusedForm() {
#if KELVOR_X86
  if (!FmaUsable(ReadCpuWords())) return ScalarForm{nullptr, nullptr};
#endif
  return ScalarForm{SinCosFused, TanFused};
}

#else

ScalarForm FusedForm() { return ScalarForm{nullptr, nullptr}; }

#endif

}  // namespace kelvor::detail
