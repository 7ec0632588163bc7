// A test that leaves a thread running: the program must fail at its end, though the test
// itself passes (see support/windows_main.cpp).
#include <windows.h>

#include <gtest/gtest.h>

namespace {

DWORD WINAPI Forever(LPVOID) {
  Sleep(INFINITE);
  return 0;
}

TEST(StrayThread, IsLeftRunning) {
  HANDLE thread = CreateThread(nullptr, 0, Forever, nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  CloseHandle(thread);
}

}  // namespace
