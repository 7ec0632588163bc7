# GoogleTest compiled from source with the project's own compiler, for cross builds where no
# prebuilt GoogleTest for the target exists. KELVOR_GTEST_SOURCE_DIR is a GoogleTest source
# tree such as Debian's /usr/src/googletest. Provides the GTest::gtest and GTest::gtest_main
# targets that find_package(GTest) would.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${KELVOR_GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# GoogleTest 1.12 names its targets GTest::gtest and GTest::gtest_main itself; older trees do not.
if(NOT TARGET GTest::gtest)
  add_library(GTest::gtest ALIAS gtest)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()
