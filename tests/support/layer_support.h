// Helpers of the C++ layer's tests: records from the seeded input words, comparison of whole
// records by their words, and a loop that runs one check over the seeded cases of its name. The
// definitions the checks restate round as the plain references do, through Stored (rounding.h).
#ifndef KELVOR_TESTS_SUPPORT_LAYER_SUPPORT_H
#define KELVOR_TESTS_SUPPORT_LAYER_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvor/kelvor.hpp"
#include "support/bits.h"
#include "support/calls.h"
#include "support/generator.h"
#include "support/rounding.h"

namespace kelvor::test {

template <class Record>
Record FromWords(const std::uint32_t* words) {
  static_assert(sizeof(Record) % 4 == 0, "records are made of 32-bit words");
  Record r;
  std::memcpy(&r, words, sizeof(Record));
  return r;
}

inline _tagPoint PointOf(const Inputs& in, int k) { return FromWords<_tagPoint>(in.point + 2 * k); }
inline _tagMatrix MatrixOf(const Inputs& in, int k) { return FromWords<_tagMatrix>(in.matrix[k]); }
inline _tagAARect BoxOf(const Inputs& in) { return FromWords<_tagAARect>(in.box); }
inline tagRECT RectOf(const Inputs& in) { return FromWords<tagRECT>(in.rect); }
inline _tagTransform TransformOf(const Inputs& in) { return FromWords<_tagTransform>(in.transform); }
inline float FloatOf(const Inputs& in, int k) { return FromBits(in.f[k]); }

// The words of `count` bytes, in hex.
inline std::string WordsHex(const void* data, std::size_t bytes) {
  std::ostringstream out;
  out << std::hex << std::uppercase;
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t k = 0; k + 4 <= bytes; k += 4) {
    std::uint32_t w;
    std::memcpy(&w, p + k, 4);
    out << (k ? " " : "") << w;
  }
  return out.str();
}

// The same object representation: every field of the records has the same bits.
template <class Record>
::testing::AssertionResult Same(const Record& layer, const Record& c) {
  if (std::memcmp(&layer, &c, sizeof(Record)) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\n  layer " << WordsHex(&layer, sizeof(Record))
                                       << "\n  C     " << WordsHex(&c, sizeof(Record));
}

// Both comparisons hold: the first of them that fails, else the second.
inline ::testing::AssertionResult Both(::testing::AssertionResult a, ::testing::AssertionResult b) {
  return !a ? a : b;
}

// Point chains: the same length and the same bits in every coordinate.
inline ::testing::AssertionResult SameChain(const point* layer, std::size_t layer_count,
                                            const point* c, std::size_t c_count) {
  if (layer_count != c_count) {
    return ::testing::AssertionFailure() << layer_count << " points against " << c_count;
  }
  if (layer_count == 0 || std::memcmp(layer, c, layer_count * sizeof(point)) == 0) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "\n  layer " << WordsHex(layer, layer_count * sizeof(point))
                                       << "\n  C     " << WordsHex(c, c_count * sizeof(point));
}

// One comparison of the layer with the C-style call on one case's inputs.
struct LayerCheck {
  const char* name;  // also seeds the inputs: case k is CaseInputs(name, k)
  ::testing::AssertionResult (*run)(const Inputs& in);
};

constexpr int kLayerCases = 1024;

// Runs every check on its seeded cases; the first mismatch of each check is reported with
// its case number.
inline void RunLayerChecks(const std::vector<LayerCheck>& checks) {
  for (const LayerCheck& check : checks) {
    CaseGenerator cases(check.name);
    for (int k = 0; k < kLayerCases; ++k) {
      const ::testing::AssertionResult r = check.run(cases.Next());
      if (!r) {
        ADD_FAILURE() << check.name << ", case " << k << ":" << r.message();
        break;
      }
    }
  }
}

}  // namespace kelvor::test

#endif  // KELVOR_TESTS_SUPPORT_LAYER_SUPPORT_H
