#include "support/heap_counter.h"

#include <atomic>
#include <cstddef>
#include <string>

#if defined(__has_feature)
#  if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
      __has_feature(memory_sanitizer)
#    define KELVOR_TEST_SANITIZED 1
#  endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#  define KELVOR_TEST_SANITIZED 1
#endif
#if !defined(KELVOR_TEST_SANITIZED)
// glibc and emscripten's C library both give the allocator under the __libc_ names.
#  if defined(__GLIBC__) || defined(__EMSCRIPTEN__)
#    define KELVOR_TEST_COUNTS_ALLOCATIONS 1
#    define KELVOR_TEST_COUNTS_BY_REPLACING 1
#  elif defined(_WIN32)
#    define KELVOR_TEST_COUNTS_ALLOCATIONS 1
#    define KELVOR_TEST_COUNTS_BY_IMPORTS 1
#  endif
#endif

#if defined(KELVOR_TEST_COUNTS_BY_IMPORTS)
#  include "support/windows_lean.h"

#  include <cstring>
#  include <initializer_list>
#endif

namespace {
std::atomic<long> g_allocations{0};
std::atomic<long> g_releases{0};

void CountAllocation() { g_allocations.fetch_add(1, std::memory_order_relaxed); }
void CountRelease() { g_releases.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

#if defined(KELVOR_TEST_COUNTS_BY_REPLACING)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
  CountAllocation();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  CountAllocation();
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  CountAllocation();
  return __libc_realloc(p, size);
}
void free(void* p) {
  CountRelease();
  __libc_free(p);
}
}
#endif

#if defined(KELVOR_TEST_COUNTS_BY_IMPORTS)
namespace {

// Every test program here is linked statically and takes the C runtime from msvcrt.dll;
// kelvor.dll links its C++ runtime inside and takes the C runtime from msvcrt.dll too. So each
// heap call of either goes through one entry of its module's import table, and rewriting those
// entries counts them all, the library's own calls included (CopyMatrix's malloc is one).
constexpr char kRuntime[] = "msvcrt.dll";
constexpr wchar_t kLibrary[] = L"kelvor.dll";

using Malloc = void*(__cdecl*)(std::size_t);
using Calloc = void*(__cdecl*)(std::size_t, std::size_t);
using Realloc = void*(__cdecl*)(void*, std::size_t);
using Free = void(__cdecl*)(void*);
using Strdup = char*(__cdecl*)(const char*);

// msvcrt.dll's own entries, as the import tables held them; each is kept before the first
// entry that held it is rewritten.
ULONG_PTR g_malloc = 0, g_calloc = 0, g_realloc = 0, g_free = 0, g_strdup = 0;

void* __cdecl CountedMalloc(std::size_t size) {
  CountAllocation();
  return reinterpret_cast<Malloc>(g_malloc)(size);
}
void* __cdecl CountedCalloc(std::size_t count, std::size_t size) {
  CountAllocation();
  return reinterpret_cast<Calloc>(g_calloc)(count, size);
}
void* __cdecl CountedRealloc(void* p, std::size_t size) {
  CountAllocation();
  return reinterpret_cast<Realloc>(g_realloc)(p, size);
}
void __cdecl CountedFree(void* p) {
  CountRelease();
  reinterpret_cast<Free>(g_free)(p);
}
char* __cdecl CountedStrdup(const char* s) {
  CountAllocation();
  return reinterpret_cast<Strdup>(g_strdup)(s);
}

// The entries the counter rewrites: name, counting version, where the original is kept.
struct Counted {
  const char* name;
  ULONG_PTR counting;
  ULONG_PTR* original;
};
const Counted kCounted[] = {
    {"malloc", reinterpret_cast<ULONG_PTR>(&CountedMalloc), &g_malloc},
    {"calloc", reinterpret_cast<ULONG_PTR>(&CountedCalloc), &g_calloc},
    {"realloc", reinterpret_cast<ULONG_PTR>(&CountedRealloc), &g_realloc},
    {"free", reinterpret_cast<ULONG_PTR>(&CountedFree), &g_free},
    {"_strdup", reinterpret_cast<ULONG_PTR>(&CountedStrdup), &g_strdup},
};

// Heap entries of msvcrt.dll the counter has no counting version for. A module importing one
// could take memory unseen, so the counter refuses it rather than count short.
const char* const kUncountedRuntime[] = {
    "_aligned_malloc", "_aligned_offset_malloc", "_aligned_realloc", "_aligned_offset_realloc",
    "_aligned_recalloc", "_aligned_offset_recalloc", "_aligned_free", "_recalloc", "_expand",
    "strdup", "_wcsdup", "wcsdup", "_mbsdup", "_malloc_dbg", "_calloc_dbg", "_realloc_dbg", "_free_dbg",
    "??2@YAPAXI@Z", "??_U@YAPAXI@Z", "??2@YAPEAX_K@Z", "??_U@YAPEAX_K@Z",  // operator new, new[]
};
// The system's heaps, beside the C runtime's. Checked in kelvor.dll, which must take heap
// memory through msvcrt.dll alone; the test program's harness may use them for its own ends.
const char* const kSystemHeap[] = {
    "HeapAlloc", "HeapReAlloc", "LocalAlloc", "LocalReAlloc", "GlobalAlloc", "GlobalReAlloc",
    "VirtualAlloc", "VirtualAllocEx", "CoTaskMemAlloc", "CoTaskMemRealloc",
};

bool SameName(const char* a, const char* b) {  // ASCII, ignoring case: DLL names are so compared
  for (;; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
    if (x == '\0') return true;
  }
}

template <std::size_t n>
bool Listed(const char* const (&list)[n], const char* name) {
  for (const char* entry : list) {
    if (std::strcmp(entry, name) == 0) return true;
  }
  return false;
}

const Counted* Find(const char* name) {
  for (const Counted& c : kCounted) {
    if (std::strcmp(c.name, name) == 0) return &c;
  }
  return nullptr;
}

// Points one import-table entry at its counting version; empty, or what went wrong.
std::string Rewrite(IMAGE_THUNK_DATA* slot, const Counted& c, const std::string& where) {
  const ULONG_PTR original = slot->u1.Function;
  if (original == c.counting) return {};
  if (*c.original == 0) {
    *c.original = original;
  } else if (*c.original != original) {
    return where + " resolves to another " + c.name + " than the one counted already";
  }
  DWORD protection = 0;
  if (!VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &protection)) {
    return where + ": VirtualProtect failed with error " + std::to_string(GetLastError());
  }
  slot->u1.Function = c.counting;
  DWORD ignored = 0;
  VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, protection, &ignored);
  if (slot->u1.Function != c.counting) return where + ": the entry did not take the counting version";
  return {};
}

// Rewrites the heap entries of one module's import table. `library` marks kelvor.dll, whose
// imports are held to the stricter rule; `required` names the entries it must have.
std::string Install(HMODULE module, const char* module_name, bool library,
                    std::initializer_list<const char*> required) {
  const std::string who = module_name;
  if (module == nullptr) return who + " is not loaded in the test program";
  auto* base = reinterpret_cast<unsigned char*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) return who + ": no DOS header";
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  if (nt->Signature != IMAGE_NT_SIGNATURE) return who + ": no PE header";
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return who + " has no import table";

  bool found[sizeof kCounted / sizeof kCounted[0]] = {};
  for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       d->Name != 0; ++d) {
    const char* dll = reinterpret_cast<const char*>(base + d->Name);
    if (d->OriginalFirstThunk == 0) return who + ": the names it imports from " + dll + " are not kept";
    const bool from_runtime = SameName(dll, kRuntime);
    const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
        if (from_runtime) return who + " imports from " + dll + " by ordinal, which the counter cannot read";
        continue;
      }
      const char* name =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name;
      const std::string where = who + "'s import of " + name + " from " + dll;
      if (const Counted* c = Find(name)) {
        if (!from_runtime) return where + ": the counter expects it from " + kRuntime;
        if (std::string fault = Rewrite(slots, *c, where); !fault.empty()) return fault;
        found[c - kCounted] = true;
      } else if (Listed(kUncountedRuntime, name) || (library && Listed(kSystemHeap, name))) {
        return where + ": a way to the heap the counter does not count";
      }
    }
  }
  for (const char* name : required) {
    const Counted* c = Find(name);
    if (c == nullptr || !found[c - kCounted]) return who + " does not import " + name + " from " + kRuntime;
  }
  return {};
}

std::string InstallAll() {
  // kelvor.dll's own calls: CopyMatrix's malloc at least.
  std::string fault = Install(GetModuleHandleW(kLibrary), "kelvor.dll", true, {"malloc"});
  if (!fault.empty()) return fault;
  // The program's own calls, operator new's among them.
  return Install(GetModuleHandleW(nullptr), "the test program", false, {"malloc", "free"});
}

// Installed while the program starts, before any test runs; the counting versions stay for the
// whole process (they only touch the counters and the kept originals, which outlive it).
const std::string g_fault = InstallAll();

}  // namespace
#endif

namespace kelvor::test {

bool CountsAllocations() {
#if defined(KELVOR_TEST_COUNTS_ALLOCATIONS)
  return true;
#else
  return false;
#endif
}

std::string CounterFault() {
#if defined(KELVOR_TEST_COUNTS_BY_IMPORTS)
  return g_fault;
#else
  return {};
#endif
}

long Allocations() { return g_allocations.load(); }

long Releases() { return g_releases.load(); }

}  // namespace kelvor::test
