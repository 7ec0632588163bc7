#include <kelvor/kelvor.h>

// Page units: the factors are exported floats, a2b converting a length in a into b.
// 1 in = 72 pt = 1440 twip = 2.54 cm.
double CentimetresToTwips(double cm) { return cm * cm2twip; }
double PointsToInches(double pt) { return pt * pt2in; }
// A 16.16 fixed-point word and back; fix2float keeps multiples of 1/128. 1.5 is 0x00018000.
float ThroughFixedPoint(float x) { return fix2float(float2fix(x)); }
