// Panel 7: one length on four rulers, every tick placed with the library's exported factors.
#include <string>

#include "panels.h"

namespace gallery {
namespace {

const double kLeft = 104;     // where 0 lies on every ruler
const double kPerPoint = 2;   // page units per point
const double kInches = 7;     // the length shown

double X(double points) { return kLeft + points * kPerPoint; }

struct Ruler {
  const char* unit;
  double y;
  double to_points;  // one unit in points, from the exported factors
  double minor;      // tick spacings in the ruler's own unit
  double major;
  double label;
  const char* suffix;
};

void DrawRuler(Page& page, const Ruler& r) {
  const double length = kInches * in2pt;  // in points
  page.Rect(X(0) - 6, r.y, length * kPerPoint + 12, 40, "ruler");
  page.Text(14, r.y + 24, r.unit, "label");
  // The tolerance keeps the last tick where a float factor makes the quotient fall short of it.
  const int count = int(length / (r.minor * r.to_points) + 1e-4);
  const int per_major = int(r.major / r.minor + 0.5), per_label = int(r.label / r.minor + 0.5);
  std::string ticks, minor_ticks;
  for (int i = 0; i <= count; ++i) {
    const double x = X(i * r.minor * r.to_points);
    const double size = i % per_label == 0 ? 16 : (i % per_major == 0 ? 11 : 6);
    (size > 6 ? ticks : minor_ticks) += "M " + Num(x) + " " + Num(r.y) + " V " + Num(r.y + size) + " ";
    if (i % per_label == 0) {
      page.Text(x - 4, r.y + 32, Format("%g%s", i * r.minor, i == 0 ? r.suffix : ""), "small");
    }
  }
  page.Path(ticks, "tick");
  page.Path(minor_ticks, "tick-minor");
}

}  // namespace

void DrawUnits(Page& page) {
  const Ruler kRulers[] = {
      {"inches", 44, in2pt, 0.125, 0.5, 1, " in"},
      {"centimetres", 96, cm2pt, 0.1, 0.5, 1, " cm"},
      {"points", 148, 1.0, 6, 36, 72, " pt"},
      {"twips", 200, twip2pt, 72, 720, 1440, " twip"},
  };
  for (int inch = 0; inch <= int(kInches); ++inch) {
    const double x = X(inch * double(in2pt));
    page.Line(x, 40, x, 246, "guide");
  }
  for (const Ruler& r : kRulers) DrawRuler(page, r);

  struct Factor {
    const char* name;
    float value;
  };
  const Factor kFactors[] = {{"in2pt", in2pt},     {"cm2pt", cm2pt}, {"twip2pt", twip2pt},
                             {"in2cm", in2cm},     {"cm2in", cm2in}, {"in2twip", in2twip},
                             {"cm2twip", cm2twip}, {"pt2cm", pt2cm}};
  double x = 14;
  for (int i = 0; i < 8; ++i) {
    const Factor& f = kFactors[i];
    const double y = i < 4 ? 272 : 288;
    page.Text(x, y, f.name, "mono");
    page.Text(x + 60, y, Format("%.9g", double(f.value)), "mono");
    page.Text(x + 160, y, Format("0x%08X", unsigned(float2DWORD(f.value))), "mono");
    x = i == 3 ? 14 : x + 290;
  }
  page.Text(14, 308,
            "Tick positions are counts times in2pt, cm2pt or twip2pt; the dashed lines mark whole inches, "
            "where 2.54 cm, 72 pt and 1440 twip meet.",
            "caption");
}

}  // namespace gallery
