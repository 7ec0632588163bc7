// Tight bounds of a Bezier chain: kelvor's BezierBounds against lib2geom's boundsExact on the
// same parts and against control-point-root code in float; beside them, the time of writing
// the arc itself (BezierArc), since a host that draws an arc and then asks for its box pays
// for both. The four boxes are compared once before timing.
#include <string>
#include <vector>

#include "bench.h"
#include "bounds_cases.h"
#include "kelvor/kelvor.h"

#if defined(KELVOR_BENCH_2GEOM)
#include <2geom/bezier-curve.h>
#include <2geom/rect.h>
#endif

namespace bench {
namespace {

using bounds::Arc270;

constexpr int kParts = 4;

std::string Check(const _tagAARect& got, const _tagAARect& want, double tol) {
  if (Near(got.left, want.left, tol) && Near(got.top, want.top, tol) && Near(got.right, want.right, tol) &&
      Near(got.bottom, want.bottom, tol))
    return "";
  return "box differs from BezierBounds beyond " + std::to_string(tol);
}

_tagAARect KelvorBox(const std::vector<_tagPoint>& pts) {
  _tagAARect b;
  BezierBounds(&b, pts.data(), static_cast<int>(pts.size()));
  return b;
}

void RegisterBounds() {
  Register("TightBounds270", "kelvor", [](benchmark::State& state) {
    const std::vector<_tagPoint> pts = Arc270();
    _tagAARect b;
    auto body = [&] {
      BezierBounds(&b, pts.data(), static_cast<int>(pts.size()));
      benchmark::DoNotOptimize(&b);
      benchmark::ClobberMemory();
    };
    Measure(state, kParts, body);
  });
  Register("TightBounds270", "float-roots", [](benchmark::State& state) {
    const std::vector<_tagPoint> pts = Arc270();
    _tagAARect b = bounds::FloatBounds(pts.data(), static_cast<int>(pts.size()));
    const std::string err = Check(b, KelvorBox(pts), 1e-5);
    if (!err.empty()) return state.SkipWithError(err.c_str());
    auto body = [&] {
      b = bounds::FloatBounds(pts.data(), static_cast<int>(pts.size()));
      benchmark::DoNotOptimize(&b);
      benchmark::ClobberMemory();
    };
    Measure(state, kParts, body);
  });
#if defined(KELVOR_BENCH_2GEOM)
  // The parts as lib2geom curves, built before the loop; boundsExact of each, united.
  Register("TightBounds270", "2geom", [](benchmark::State& state) {
    const std::vector<_tagPoint> pts = Arc270();
    std::vector<Geom::CubicBezier> parts;
    for (int i = 0; i + 3 < int(pts.size()); i += 3) {
      auto gp = [&](int k) { return Geom::Point(pts[i + k].x, pts[i + k].y); };
      parts.emplace_back(gp(0), gp(1), gp(2), gp(3));
    }
    Geom::Rect r;
    auto body = [&] {
      r = parts[0].boundsExact();
      for (std::size_t i = 1; i < parts.size(); ++i) r.unionWith(parts[i].boundsExact());
      benchmark::DoNotOptimize(&r);
      benchmark::ClobberMemory();
    };
    CheckThenMeasure(state, kParts, body, [&] {
      const _tagAARect got{float(r.left()), float(r.top()), float(r.right()), float(r.bottom())};
      return Check(got, KelvorBox(pts), 1e-5);
    });
  });
#endif
  // Writing the same arc: the time the box is compared with in the targets.
  Register("TightBounds270", "kelvor-BezierArc", [](benchmark::State& state) {
    _tagAARect box{12.5f, -40.25f, 612.75f, 377.0f};
    std::vector<_tagPoint> pts(3 * ArcParts(30, 300) + 1);
    auto body = [&] {
      benchmark::DoNotOptimize(BezierArc(pts.data(), 0, &box, 30, 300));
      benchmark::ClobberMemory();
    };
    Measure(state, kParts, body);
  });
}

const int kRegistered = (RegisterBounds(), 0);

}  // namespace
}  // namespace bench
