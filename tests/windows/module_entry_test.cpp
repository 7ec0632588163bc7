// The module entry reports success for every notification.
#include <windows.h>

#include <gtest/gtest.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);

namespace {

TEST(ModuleEntry, ReportsSuccessForEveryNotification) {
  struct Case { const char* name; DWORD reason; };
  const Case kCases[] = {{"process attach", DLL_PROCESS_ATTACH},
                         {"thread attach", DLL_THREAD_ATTACH},
                         {"thread detach", DLL_THREAD_DETACH},
                         {"process detach", DLL_PROCESS_DETACH}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The loader passes a non-null reserved pointer for static loads and process exit.
    EXPECT_EQ(DllMain(GetModuleHandleW(nullptr), c.reason, nullptr), TRUE);
    EXPECT_EQ(DllMain(GetModuleHandleW(nullptr), c.reason, reinterpret_cast<LPVOID>(1)), TRUE);
  }
}

}  // namespace
