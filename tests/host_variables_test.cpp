// A host linked with the library writes the variables the library reads and sees each change
// at the next call. On ELF systems the host's copy of an exported variable is the one in use
// (copy relocation), so this fails if the library were linked to bind its data to itself.
#include <gtest/gtest.h>

#include "kelvor/kelvor.h"
#include "support/variables.h"

namespace kelvor::test {
namespace {

const Library kLinked = {&::deg2rad, &::rad2deg, &::posInf, &::negInf,
                         &::RotationMatrix, &::BezierArc, &::Matrix2Transform, &::boxInit};

TEST(HostVariables, LinkedHostChangesDeg2RadForRotationAndArcs) { CheckDeg2Rad(kLinked); }
TEST(HostVariables, LinkedHostChangesRad2DegForTransformParameters) { CheckRad2Deg(kLinked); }
TEST(HostVariables, LinkedHostChangesTheInfinitiesOfTheEmptyBox) { CheckInfinities(kLinked); }

}  // namespace
}  // namespace kelvor::test
