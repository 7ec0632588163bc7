// <windows.h> for the tests that need a record or a call of the platform: without its min and
// max macros, which would stand in for std::min and std::numeric_limits<T>::max, and without
// the parts of the interface that no test uses.
#ifndef KELVOR_TESTS_SUPPORT_WINDOWS_LEAN_H
#define KELVOR_TESTS_SUPPORT_WINDOWS_LEAN_H

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#  define NOMINMAX
#endif
#include <windows.h>

#endif  // KELVOR_TESTS_SUPPORT_WINDOWS_LEAN_H
