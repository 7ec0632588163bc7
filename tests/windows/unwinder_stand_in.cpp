// A stand-in for the MinGW unwinder's DLL (libgcc_s_dw2-1.dll on x86, libgcc_s_seh-1.dll on
// x64), built under that name: a module whose start-up code looks for that DLL finds it
// loaded, takes a reference to it and registers its frames through it. This one counts
// those calls. It has no C runtime and no start-up code of its own (which would look for
// the DLL too: this very one).
#include <windows.h>

namespace {
LONG frame_calls = 0;
}

extern "C" {

__declspec(dllexport) void __register_frame_info(const void*, void*) { ++frame_calls; }
__declspec(dllexport) void* __deregister_frame_info(const void*) {
  ++frame_calls;
  return nullptr;
}
// The number of calls to both functions so far.
__declspec(dllexport) LONG StandInFrameCalls() { return frame_calls; }

// The entry point the linker looks for in a DLL.
BOOL WINAPI DllMainCRTStartup(HINSTANCE, DWORD, LPVOID) { return TRUE; }

}  // extern "C"
