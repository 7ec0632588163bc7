// main() of the Windows test programs, in place of GoogleTest's own.
//
// On Windows GoogleTest starts a watcher thread for every thread that uses its per-thread
// state and lets the watcher end only when that thread ends. The main thread's watcher is
// therefore still there when the program exits, and under load it may not have started yet.
// 32-bit Wine 8 faults killing a thread that has not started: the program prints its passing
// result, then dies of SIGSEGV. So the tests run on a thread of their own. When that thread
// ends its watcher ends too, and main returns once it is the only thread left. A thread
// that is still running after a while is reported, and the program fails.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>

#include <gtest/gtest.h>

namespace {

struct Run {
  int argc;
  char** argv;
  int result;
};

DWORD WINAPI RunTests(LPVOID param) {
  Run* run = static_cast<Run*>(param);
  testing::InitGoogleTest(&run->argc, run->argv);
  run->result = RUN_ALL_TESTS();
  return 0;
}

// The threads of this process besides the calling one, or -1 if none can be counted.
int OtherThreads() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  const DWORD process = GetCurrentProcessId();
  const DWORD self = GetCurrentThreadId();
  int count = 0;
  THREADENTRY32 entry;
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == process && entry.th32ThreadID != self) ++count;
  }
  CloseHandle(snapshot);
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  Run run{argc, argv, 1};
  // Stack size 0: the program's default, the main thread's own.
  HANDLE thread = CreateThread(nullptr, 0, RunTests, &run, 0, nullptr);
  if (thread == nullptr) {
    std::fprintf(stderr, "cannot start the thread of the tests (error %lu)\n", GetLastError());
    return 1;
  }
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);

  // The watchers end within moments of the threads they watch.
  constexpr ULONGLONG kPatienceMs = 10000;
  const ULONGLONG start = GetTickCount64();
  int others;
  while ((others = OtherThreads()) != 0) {
    if (others < 0) {
      std::fprintf(stderr, "cannot list the threads of the process (error %lu)\n", GetLastError());
      return 1;
    }
    if (GetTickCount64() - start > kPatienceMs) {
      std::fprintf(stderr, "%d thread(s) outlived the tests by %llu ms: join every thread a test starts\n",
                   others, kPatienceMs);
      return 1;
    }
    Sleep(1);
  }
  return run.result;
}
