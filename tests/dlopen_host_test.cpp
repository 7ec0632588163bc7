// A host that is not linked with the library but opens it at run time with dlopen: loading
// leaves the floating-point control state as it was (no flush-to-zero start-up code), and the
// variables it writes through dlsym change the next call's results.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include "support/fp_control.h"
#include "support/variables.h"

namespace kelvor::test {
namespace {

// The library's path comes from the build (KELVOR_LIBRARY_PATH).
class OpenedLibrary {
 public:
  OpenedLibrary() {
    handle_ = dlopen(KELVOR_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) return;
    lib_.deg2rad = Get<float*>("deg2rad");
    lib_.rad2deg = Get<float*>("rad2deg");
    lib_.posInf = Get<float*>("posInf");
    lib_.negInf = Get<float*>("negInf");
    lib_.RotationMatrix = Get<void (*)(_tagMatrix*, float)>("_Z14RotationMatrixP10_tagMatrixf");
    lib_.BezierArc = Get<int (*)(_tagPoint*, int, _tagAARect*, float, float)>("_Z9BezierArcP9_tagPointiP10_tagAARectff");
    lib_.Matrix2Transform = Get<void (*)(_tagTransform*, _tagMatrix*)>("_Z16Matrix2TransformP13_tagTransformP10_tagMatrix");
    lib_.boxInit = Get<void (*)(_tagAARect*)>("_Z7boxInitP10_tagAARect");
  }
  ~OpenedLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  OpenedLibrary(const OpenedLibrary&) = delete;
  OpenedLibrary& operator=(const OpenedLibrary&) = delete;

  bool ok() const { return handle_ != nullptr && missing_ == 0; }
  const Library& lib() const { return lib_; }

 private:
  template <class T>
  T Get(const char* name) {
    void* p = dlsym(handle_, name);
    if (p == nullptr) ++missing_;
    return reinterpret_cast<T>(p);
  }
  void* handle_ = nullptr;
  int missing_ = 0;
  Library lib_{};
};

TEST(DlopenHost, LoadingLeavesTheFloatingPointControlAlone) {
  const FpControl before = ReadFpControl();
  ASSERT_FALSE(before.flushToZero || before.denormalsAreZero) << "the test host itself flushes";
  OpenedLibrary opened;
  ASSERT_TRUE(opened.ok()) << dlerror();
  const FpControl after = ReadFpControl();
  EXPECT_EQ(after.word, before.word);
  EXPECT_FALSE(after.flushToZero);
  EXPECT_FALSE(after.denormalsAreZero);
}

TEST(DlopenHost, VariablesAreReadAtEveryCall) {
  OpenedLibrary opened;
  ASSERT_TRUE(opened.ok()) << dlerror();
  CheckDeg2Rad(opened.lib());
  CheckRad2Deg(opened.lib());
  CheckInfinities(opened.lib());
}

}  // namespace
}  // namespace kelvor::test
