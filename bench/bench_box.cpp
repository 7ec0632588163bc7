// Case 8: the bounding box of 1,000 points, grown one point at a time and in one array call.
#include <algorithm>
#include <string>
#include <vector>

#include "api.h"
#include "bench.h"

#if defined(KELVOR_BENCH_AGG)
#include <agg_bounding_rect.h>
#include <agg_path_storage.h>
#endif
#if defined(KELVOR_BENCH_2GEOM)
#include <2geom/point.h>
#include <2geom/rect.h>
#endif
#if defined(KELVOR_BENCH_QT)
#include <QtGui/QPolygonF>
#endif

namespace bench {
namespace {

constexpr int kPoints = 1000;

struct BoxData {
  std::vector<_tagPoint> kpts;
  std::vector<double> xy;  // x0, y0, x1, y1, ...
  double l, t, r, b;
  BoxData() {
    Inputs in(31337);
    for (int i = 0; i < kPoints; ++i) {
      kpts.push_back({in.UniformFloat(-500, 500), in.UniformFloat(-300, 700)});
      xy.push_back(kpts.back().x);
      xy.push_back(kpts.back().y);
    }
    l = r = xy[0];
    t = b = xy[1];
    for (int i = 0; i < kPoints; ++i) {
      l = std::min(l, xy[2 * i]);
      r = std::max(r, xy[2 * i]);
      t = std::min(t, xy[2 * i + 1]);
      b = std::max(b, xy[2 * i + 1]);
    }
  }
  std::string Check(double gl, double gt, double gr, double gb) const {
    if (gl == l && gt == t && gr == r && gb == b) return "";
    return "box (" + std::to_string(gl) + ", " + std::to_string(gt) + ", " + std::to_string(gr) + ", " +
           std::to_string(gb) + ") is not the bounding box";
  }
};
BoxData& Data() {
  static BoxData d;
  return d;
}

template <class Api>
void BoundsKelvor(benchmark::State& state) {
  BoxData& d = Data();
  _tagAARect box;
  auto body = [&] {
    Api::BoxInit(&box);
    for (int i = 0; i < kPoints; ++i) Api::BoxInclude(&box, &d.kpts[i]);
    benchmark::DoNotOptimize(&box);
    benchmark::ClobberMemory();
  };
  CheckThenMeasure<Api>(state, kPoints, body, [&] {
    return d.Check(box.left, box.top, box.right, box.bottom);
  });
}

// The same box in one call of the array form.
template <class Api>
void BoundsArrayKelvor(benchmark::State& state) {
  BoxData& d = Data();
  _tagAARect box;
  auto body = [&] {
    Api::BoxInit(&box);
    Api::BoxIncludeAll(&box, d.kpts.data(), kPoints);
    benchmark::DoNotOptimize(&box);
    benchmark::ClobberMemory();
  };
  CheckThenMeasure<Api>(state, kPoints, body, [&] {
    return d.Check(box.left, box.top, box.right, box.bottom);
  });
}

#if defined(KELVOR_BENCH_AGG)
// agg::bounding_rect_single over a vertex source of the plain coordinate array.
void BoundsAgg(benchmark::State& state) {
  BoxData& d = Data();
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  auto body = [&] {
    agg::poly_plain_adaptor<double> src(d.xy.data(), kPoints, false);
    agg::bounding_rect_single(src, 0, &x1, &y1, &x2, &y2);
    benchmark::DoNotOptimize(x1);
    benchmark::DoNotOptimize(y1);
    benchmark::DoNotOptimize(x2);
    benchmark::DoNotOptimize(y2);
  };
  CheckThenMeasure(state, kPoints, body, [&] { return d.Check(x1, y1, x2, y2); });
}
#endif

#if defined(KELVOR_BENCH_2GEOM)
// Geom::Rect grown by expandTo, one point at a time.
void BoundsGeom(benchmark::State& state) {
  BoxData& d = Data();
  std::vector<Geom::Point> pts;
  for (int i = 0; i < kPoints; ++i) pts.emplace_back(d.xy[2 * i], d.xy[2 * i + 1]);
  Geom::Rect r;
  auto body = [&] {
    r = Geom::Rect(pts[0], pts[0]);
    for (int i = 1; i < kPoints; ++i) r.expandTo(pts[i]);
    benchmark::DoNotOptimize(&r);
    benchmark::ClobberMemory();
  };
  CheckThenMeasure(state, kPoints, body, [&] { return d.Check(r.left(), r.top(), r.right(), r.bottom()); });
}
#endif

#if defined(KELVOR_BENCH_QT)
void BoundsQt(benchmark::State& state) {
  BoxData& d = Data();
  QPolygonF poly;
  for (int i = 0; i < kPoints; ++i) poly << QPointF(d.xy[2 * i], d.xy[2 * i + 1]);
  QRectF r;
  auto body = [&] {
    r = poly.boundingRect();
    benchmark::DoNotOptimize(&r);
    benchmark::ClobberMemory();
  };
  CheckThenMeasure(state, kPoints, body, [&] { return d.Check(r.left(), r.top(), r.right(), r.bottom()); });
}
#endif

const bool kRegistered = [] {
  Register("Bounds", "kelvor", BoundsKelvor<KelvorApi>);
  Register("Bounds", "floor", BoundsKelvor<CallFloorApi>);
  Register("Bounds", "kelvor-array", BoundsArrayKelvor<KelvorApi>);
  Register("Bounds", "floor-array", BoundsArrayKelvor<CallFloorApi>);
#if defined(KELVOR_BENCH_AGG)
  Register("Bounds", "agg", BoundsAgg);
#endif
#if defined(KELVOR_BENCH_2GEOM)
  Register("Bounds", "2geom", BoundsGeom);
#endif
#if defined(KELVOR_BENCH_QT)
  Register("Bounds", "qt", BoundsQt);
#endif
  return true;
}();

}  // namespace
}  // namespace bench
