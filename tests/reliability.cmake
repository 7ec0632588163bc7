# Reliability checks across builds: the golden digest of every exported function, the threaded
# comparison, the floating-point environment guards, the host-variable semantics and the
# exhaustive conversions. Included from tests/CMakeLists.txt.

# Every exported function as one guarded call, and the seeded inputs of the digest.
add_library(kelvor_calls STATIC support/harness.cpp support/calls.cpp support/generator.cpp)
target_include_directories(kelvor_calls PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kelvor_calls PUBLIC kelvor::kelvor kelvor_bit_cast PRIVATE kelvor_numeric kelvor_warnings)

# The golden files go into the program, so that it runs the same under Wine and qemu.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/golden/digest.txt ${CMAKE_CURRENT_SOURCE_DIR}/golden/exports.txt)
set(KELVOR_GOLDEN_DIGEST "")
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/golden/digest.txt)
  file(READ ${CMAKE_CURRENT_SOURCE_DIR}/golden/digest.txt KELVOR_GOLDEN_DIGEST)
endif()
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/golden/exports.txt KELVOR_GOLDEN_EXPORTS)
configure_file(support/golden.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/golden.cpp @ONLY)
add_library(kelvor_golden STATIC ${CMAKE_CURRENT_BINARY_DIR}/golden.cpp)  # long strings: no -pedantic

add_executable(digest_test digest_test.cpp)
target_link_libraries(digest_test PRIVATE kelvor_calls kelvor_golden GTest::gtest kelvor_numeric kelvor_warnings)
gtest_discover_tests(digest_test DISCOVERY_TIMEOUT 60 PROPERTIES LABELS digest TIMEOUT 600)
# The same digest from the baseline form of the vectorised paths, which the loader otherwise
# picks only on processors without AVX2.
add_test(NAME DigestBaselineForm.EveryFunctionMatchesTheGoldenFile
  COMMAND digest_test --gtest_brief=1 --gtest_filter=Digest.EveryFunctionMatchesTheGoldenFile)
set_tests_properties(DigestBaselineForm.EveryFunctionMatchesTheGoldenFile PROPERTIES
  LABELS digest TIMEOUT 600 ENVIRONMENT KELVOR_TEST_BASELINE=1)

# Every 32-bit pattern through the four conversions, on all hardware threads: about a minute
# of CPU time at -O2, far more under the sanitizers, so it has a label of its own and the
# ordinary test presets leave it out (`ctest --preset exhaustive` runs it).
add_executable(conversions_exhaustive_test conversions_exhaustive_test.cpp)
target_link_libraries(conversions_exhaustive_test PRIVATE kelvor_test_support kelvor_numeric)
gtest_discover_tests(conversions_exhaustive_test DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS exhaustive TIMEOUT 1800)

# Sixteen threads against one (the `tsan` preset runs it under ThreadSanitizer).
add_executable(threads_test threads_test.cpp)
target_link_libraries(threads_test PRIVATE kelvor_calls kelvor_test_support kelvor_numeric)
if(EMSCRIPTEN)
  # Workers are started ahead: a thread asked for later would only start once main returns.
  target_link_options(threads_test PRIVATE -sPTHREAD_POOL_SIZE=16)
endif()
gtest_discover_tests(threads_test DISCOVERY_TIMEOUT 60 PROPERTIES LABELS threads TIMEOUT 900)

# The floating-point environment around every call and after loading.
add_executable(environment_test environment_test.cpp)
target_link_libraries(environment_test PRIVATE kelvor_calls kelvor_test_support kelvor_numeric)
gtest_discover_tests(environment_test DISCOVERY_TIMEOUT 60)

# The variables the library reads, written by a linked host and by a dlopen host.
kelvor_add_test(host_variables host_variables_test.cpp)
if(EMSCRIPTEN)
  kelvor_skipped_test(DlopenHost.NotOnWebAssembly "WebAssembly programs link kelvor; there is no dlopen")
elseif(NOT WIN32)
  add_executable(dlopen_host_test dlopen_host_test.cpp)
  target_include_directories(dlopen_host_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
  target_compile_definitions(dlopen_host_test PRIVATE "KELVOR_LIBRARY_PATH=\"$<TARGET_FILE:kelvor>\"")
  target_link_libraries(dlopen_host_test PRIVATE kelvor_bit_cast kelvor_gtest_main ${CMAKE_DL_LIBS} kelvor_warnings)
  add_dependencies(dlopen_host_test kelvor)  # opened, not linked
  gtest_discover_tests(dlopen_host_test DISCOVERY_TIMEOUT 60)
endif()

# The guards themselves, on runners that break each promise on purpose.
add_executable(guards_test guards_test.cpp)
target_link_libraries(guards_test PRIVATE kelvor_calls kelvor_test_support)
gtest_discover_tests(guards_test DISCOVERY_TIMEOUT 60)
