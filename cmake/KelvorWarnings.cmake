# Warnings for everything the project compiles itself. -Wfloat-conversion keeps implicit
# double-to-float narrowing out: every rounding point is written out as RoundToFloat.
add_library(kelvor_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(kelvor_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wfloat-conversion)
endif()
