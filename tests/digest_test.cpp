// The golden digest: seeded cases for every exported function, each case's outputs hashed
// (computed NaNs as one class, copied floats by their bits), compared with golden/digest.txt.
// Every build must give the same file: GCC and Clang, -O0 and -O2, the sanitizers, the
// Windows module, aarch64.
//
//   digest_test                         compare with the golden file (GoogleTest)
//   digest_test --write FILE            write the digest of this build (- for stdout)
//   digest_test --replay NAME N         print case N of the function NAME (a unique prefix
//                                       of the export's name will do) in hex
//   digest_test --corpus DIR            write the first two cases of every function as
//                                       inputs of the fuzzer (fuzz/corpus)
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/calls.h"
#include "support/generator.h"

extern const char kGoldenDigest[];        // golden/digest.txt, built in
extern const char kGoldenExports[];  // golden/exports.txt, built in

namespace kelvor::test {
namespace {

constexpr int kCases = 2048;
constexpr int kFingerprintsPerLine = 64;

struct Digest {
  std::string name;
  int cases = 0;
  std::uint64_t digest = 0;
  std::vector<std::uint8_t> fingerprints;  // the top byte of each case's hash
};

std::uint64_t Combine(std::uint64_t digest, std::uint64_t hash) {
  digest ^= hash;
  digest *= 0x100000001B3u;
  return digest ^ (digest >> 32);
}

// The function's digest; faults (broken guards) of the first few cases go to `faults`.
Digest Compute(const Function& f, std::vector<std::string>* faults) {
  Digest d;
  d.name = f.name;
  d.cases = kCases;
  d.digest = 0xCBF29CE484222325u;
  CaseGenerator generator(f.name);
  for (int n = 0; n < kCases; ++n) {
    const Outcome outcome = Evaluate(f, generator.Next());
    if (!outcome.faults.empty() && faults->size() < 5) {
      faults->push_back("case " + std::to_string(n) + ": " + Describe(f, outcome));
    }
    const std::uint64_t h = HashSlots(outcome.slots);
    d.digest = Combine(d.digest, h);
    d.fingerprints.push_back(static_cast<std::uint8_t>(h >> 56));
  }
  return d;
}

std::string Hex64(std::uint64_t v) {
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// File format: "# comment", then per function "<digest> <cases> <name>" followed by lines
// of two hex digits per case (the case fingerprints), each line indented by two spaces.
std::string Format(const std::vector<Digest>& digests) {
  std::ostringstream out;
  out << "# kelvor golden digest: " << kCases << " seeded cases per exported function.\n"
      << "# Per function: the digest of all cases, the number of cases and the export, then\n"
      << "# one byte per case (the top byte of its hash) to find the first case that differs.\n"
      << "# Regenerate with `digest_test --write tests/golden/digest.txt` and say why.\n";
  for (const Digest& d : digests) {
    out << Hex64(d.digest) << ' ' << d.cases << ' ' << d.name << '\n';
    for (std::size_t k = 0; k < d.fingerprints.size(); k += kFingerprintsPerLine) {
      out << "  ";
      for (std::size_t j = k; j < d.fingerprints.size() && j < k + kFingerprintsPerLine; ++j) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", d.fingerprints[j]);
        out << hex;
      }
      out << '\n';
    }
  }
  return out.str();
}

std::vector<Digest> Parse(const std::string& text) {
  std::vector<Digest> digests;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("  ", 0) == 0) {
      if (digests.empty()) continue;
      for (std::size_t k = 2; k + 1 < line.size(); k += 2) {
        digests.back().fingerprints.push_back(
            static_cast<std::uint8_t>(std::stoul(line.substr(k, 2), nullptr, 16)));
      }
      continue;
    }
    std::istringstream fields(line);
    Digest d;
    std::string hex;
    fields >> hex >> d.cases;
    d.digest = std::stoull(hex, nullptr, 16);
    std::getline(fields >> std::ws, d.name);
    digests.push_back(d);
  }
  return digests;
}

// The function lines of golden/exports.txt.
std::set<std::string> ExportedFunctions() {
  std::set<std::string> names;
  std::istringstream in(kGoldenExports);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#' || line.find('(') == std::string::npos) continue;
    names.insert(line);
  }
  return names;
}

TEST(Digest, CoversEveryExportedFunction) {
  std::set<std::string> table;
  for (const Function& f : Functions()) {
    EXPECT_TRUE(table.insert(f.name).second) << "listed twice: " << f.name;
  }
  const std::set<std::string> exported = ExportedFunctions();
  for (const std::string& name : exported) EXPECT_EQ(table.count(name), 1u) << "no digest for " << name;
  for (const std::string& name : table) EXPECT_EQ(exported.count(name), 1u) << "not exported: " << name;
}

TEST(Digest, EveryFunctionMatchesTheGoldenFile) {
  const std::vector<Digest> golden = Parse(kGoldenDigest);
  for (const Function& f : Functions()) {
    SCOPED_TRACE(f.name);
    std::vector<std::string> faults;
    const Digest d = Compute(f, &faults);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    const Digest* g = nullptr;
    for (const Digest& candidate : golden) {
      if (candidate.name == f.name) g = &candidate;
    }
    if (g == nullptr) {
      ADD_FAILURE() << f.name << " is missing from golden/digest.txt";
      continue;
    }
    if (g->cases != d.cases || g->digest == d.digest) {
      EXPECT_EQ(g->cases, d.cases);
      continue;
    }
    int first = -1;
    for (std::size_t n = 0; n < d.fingerprints.size() && n < g->fingerprints.size(); ++n) {
      if (d.fingerprints[n] != g->fingerprints[n]) {
        first = static_cast<int>(n);
        break;
      }
    }
    std::ostringstream message;
    message << f.name << ": digest " << Hex64(d.digest) << ", golden " << Hex64(g->digest) << "\n";
    if (first >= 0) {
      const Outcome outcome = Evaluate(f, CaseInputs(f.name, first));
      message << "first differing case: " << first << " (replay: digest_test --replay '" << f.name
              << "' " << first << ")\n"
              << Describe(f, outcome);
    } else {
      message << "every case fingerprint matches; compare `--write -` of two builds";
    }
    ADD_FAILURE() << message.str();
  }
}

int Replay(const std::string& name, int index) {
  std::vector<const Function*> matches;
  for (const Function& f : Functions()) {
    if (name == f.name) {
      matches.assign(1, &f);
      break;
    }
    if (std::string(f.name).rfind(name, 0) == 0) matches.push_back(&f);
  }
  if (matches.size() != 1) {
    std::cerr << (matches.empty() ? "no function named " : "ambiguous: ") << name << "\n";
    for (const Function* f : matches) std::cerr << "  " << f->name << "\n";
    return 2;
  }
  const Function& f = *matches[0];
  const Outcome outcome = Evaluate(f, CaseInputs(f.name, index));
  std::cout << "case " << index << " of " << Describe(f, outcome) << "hash "
            << Hex64(HashSlots(outcome.slots)) << "\n";
  return outcome.faults.empty() ? 0 : 1;
}

int Write(const std::string& path) {
  std::vector<Digest> digests;
  std::vector<std::string> faults;
  for (const Function& f : Functions()) digests.push_back(Compute(f, &faults));
  for (const std::string& fault : faults) std::cerr << fault;
  const std::string text = Format(digests);
  if (path == "-") {
    std::cout << text;
  } else {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
      std::cerr << "cannot write " << path << "\n";
      return 2;
    }
  }
  return faults.empty() ? 0 : 1;
}

// The fuzzer's input format: the function's index, then the input words, little-endian.
int WriteCorpus(const std::string& dir) {
  const std::vector<Function>& functions = Functions();
  for (std::size_t i = 0; i < functions.size(); ++i) {
    CaseGenerator generator(functions[i].name);
    for (int n = 0; n < 2; ++n) {
      const Inputs in = generator.Next();
      const auto* words = reinterpret_cast<const std::uint32_t*>(&in);
      std::string bytes(1, static_cast<char>(i));
      for (std::size_t k = 0; k < kInputWords; ++k) {
        for (int b = 0; b < 4; ++b) bytes += static_cast<char>((words[k] >> (8 * b)) & 0xFFu);
      }
      char name[48];
      std::snprintf(name, sizeof name, "/%02u-%u", static_cast<unsigned>(i), static_cast<unsigned>(n));
      std::ofstream out(dir + name, std::ios::binary);
      out << bytes;
      if (!out) {
        std::cerr << "cannot write " << dir << name << "\n";
        return 2;
      }
    }
  }
  return 0;
}

}  // namespace
}  // namespace kelvor::test

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write") == 0) return kelvor::test::Write(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--corpus") == 0) return kelvor::test::WriteCorpus(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "--replay") == 0) {
    return kelvor::test::Replay(argv[2], std::atoi(argv[3]));
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
