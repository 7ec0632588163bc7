// Case 9: is a point on a cubic Bezier curve? 1,000 points against one curve.
//
// kelvor answers with the implicit test value (zero on the curve); the peer a host would pick
// instead, lib2geom, answers with the distance to the nearest point of the curve. Half of the
// points lie on the curve, the others 0.5 to 2 units off it along its normal.
#include <cmath>
#include <string>
#include <vector>

#include "api.h"
#include "bench.h"

#if defined(KELVOR_BENCH_2GEOM)
#include <2geom/bezier-curve.h>
#include <2geom/point.h>
#endif

namespace bench {
namespace {

constexpr int kPoints = 1000;

struct CurveData {
  _tagPoint ctrl[4] = {{0, 0}, {3, 6}, {7, 6}, {10, 0}};
  std::vector<_tagPoint> pts;
  std::vector<bool> on;
  CurveData() {
    Inputs in(2718);
    const Pt c[4] = {{ctrl[0].x, ctrl[0].y}, {ctrl[1].x, ctrl[1].y}, {ctrl[2].x, ctrl[2].y}, {ctrl[3].x, ctrl[3].y}};
    for (int i = 0; i < kPoints; ++i) {
      const double t = in.Uniform(0.05, 0.95);
      const Pt p = CubicAt(c[0], c[1], c[2], c[3], t);
      const bool is_on = i % 2 == 0;
      double ox = 0, oy = 0;
      if (!is_on) {
        // The normal from the derivative, scaled to the offset.
        const double s = 1 - t;
        const double dx = 3 * (s * s * (c[1].x - c[0].x) + 2 * s * t * (c[2].x - c[1].x) + t * t * (c[3].x - c[2].x));
        const double dy = 3 * (s * s * (c[1].y - c[0].y) + 2 * s * t * (c[2].y - c[1].y) + t * t * (c[3].y - c[2].y));
        const double len = std::hypot(dx, dy), off = in.Uniform(0.5, 2) * (i % 4 == 1 ? 1 : -1);
        ox = -dy / len * off;
        oy = dx / len * off;
      }
      pts.push_back({float(p.x + ox), float(p.y + oy)});
      on.push_back(is_on);
    }
  }
  // On-curve points must test (nearly) zero and off-curve points clearly not: the largest
  // magnitude on the curve is below the smallest off it.
  std::string Check(const std::vector<double>& v) const {
    double on_max = 0, off_min = 1e300;
    for (int i = 0; i < kPoints; ++i) {
      if (!(v[i] == v[i])) return "a NaN result";
      if (on[i])
        on_max = std::fmax(on_max, std::fabs(v[i]));
      else
        off_min = std::fmin(off_min, std::fabs(v[i]));
    }
    if (on_max < off_min) return "";
    return "points on the curve (up to " + std::to_string(on_max) + ") are not told from points off it (down to " +
           std::to_string(off_min) + ")";
  }
};
CurveData& Data() {
  static CurveData d;
  return d;
}

// ImplicitizeBezier once per 1,000 points, then TestPtVsBezier for each.
template <class Api>
void ImplicitKelvor(benchmark::State& state) {
  CurveData& d = Data();
  std::vector<float> out(kPoints);
  _tagMatrix a, b, c;
  auto body = [&] {
    Api::Implicitize(&d.ctrl[0], &d.ctrl[1], &d.ctrl[2], &d.ctrl[3], &a, &b, &c);
    for (int i = 0; i < kPoints; ++i) out[i] = Api::Test(&d.pts[i], &a, &b, &c);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  };
  CheckThenMeasure<Api>(state, kPoints, body, [&] {
    return d.Check(std::vector<double>(out.begin(), out.end()));
  });
}

// TestPtVsBezier2 for each point, straight from the control points.
template <class Api>
void DirectKelvor(benchmark::State& state) {
  CurveData& d = Data();
  std::vector<float> out(kPoints);
  auto body = [&] {
    for (int i = 0; i < kPoints; ++i) out[i] = Api::Test2(d.pts[i].x, d.pts[i].y, d.ctrl);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  };
  CheckThenMeasure<Api>(state, kPoints, body, [&] {
    return d.Check(std::vector<double>(out.begin(), out.end()));
  });
}

const bool kRegistered = [] {
  Register("PointOnCurve", "kelvor", ImplicitKelvor<KelvorApi>);
  Register("PointOnCurve", "floor", ImplicitKelvor<CallFloorApi>);
  Register("PointOnCurve", "kelvor-direct", DirectKelvor<KelvorApi>);
  Register("PointOnCurve", "floor-direct", DirectKelvor<CallFloorApi>);
#if defined(KELVOR_BENCH_2GEOM)
  // The distance from each point to the nearest point of a Geom::CubicBezier.
  Register("PointOnCurve", "2geom", [](benchmark::State& state) {
    CurveData& d = Data();
    std::vector<Geom::Point> pts;
    for (const _tagPoint& p : d.pts) pts.emplace_back(p.x, p.y);
    std::vector<double> out(kPoints);
    auto body = [&] {
      const Geom::CubicBezier curve(Geom::Point(d.ctrl[0].x, d.ctrl[0].y), Geom::Point(d.ctrl[1].x, d.ctrl[1].y),
                                    Geom::Point(d.ctrl[2].x, d.ctrl[2].y), Geom::Point(d.ctrl[3].x, d.ctrl[3].y));
      for (int i = 0; i < kPoints; ++i) out[i] = Geom::distance(curve.pointAt(curve.nearestTime(pts[i])), pts[i]);
      benchmark::DoNotOptimize(out.data());
      benchmark::ClobberMemory();
    };
    CheckThenMeasure(state, kPoints, body, [&] { return d.Check(out); });
  });
#endif
  return true;
}();

}  // namespace
}  // namespace bench
