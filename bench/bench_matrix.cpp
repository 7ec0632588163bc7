// Cases 1 to 4: point mapping, product, inverse, compose and decompose.
//
// Every library gets the same matrices and points: they are drawn as floats for kelvor and
// widened to double for the peers, whose records hold doubles.
#include <cmath>
#include <string>
#include <vector>

#include "api.h"
#include "bench.h"

#if defined(KELVOR_BENCH_CAIRO)
#include <cairo.h>
#endif
#if defined(KELVOR_BENCH_AGG)
#include <agg_trans_affine.h>
#endif
#if defined(KELVOR_BENCH_2GEOM)
#include <2geom/affine.h>
#include <2geom/point.h>
#include <2geom/transforms.h>
#endif
#if defined(KELVOR_BENCH_QT)
#include <QtGui/QTransform>
#endif

namespace bench {
namespace {

constexpr int kPoints = 1000;
constexpr int kMatrices = 64;

// An affine map in the peers' terms: x' = xx*x + xy*y + x0, y' = yx*x + yy*y + y0.
struct Aff {
  double xx, yx, xy, yy, x0, y0;
};

_tagMatrix ToKelvor(const Aff& a) {
  _tagMatrix m;
  m.m[0][0] = static_cast<float>(a.xx);
  m.m[0][1] = static_cast<float>(a.yx);
  m.m[0][2] = 0.0f;
  m.m[1][0] = static_cast<float>(a.xy);
  m.m[1][1] = static_cast<float>(a.yy);
  m.m[1][2] = 0.0f;
  m.m[2][0] = static_cast<float>(a.x0);
  m.m[2][1] = static_cast<float>(a.y0);
  m.m[2][2] = 1.0f;
  return m;
}
Aff FromKelvor(const _tagMatrix& m) {
  return {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.m[2][0], m.m[2][1]};
}
Pt Apply(const Aff& a, Pt p) { return {a.xx * p.x + a.xy * p.y + a.x0, a.yx * p.x + a.yy * p.y + a.y0}; }
// a first, then b.
Aff Then(const Aff& a, const Aff& b) {
  return {b.xx * a.xx + b.xy * a.yx, b.yx * a.xx + b.yy * a.yx, b.xx * a.xy + b.xy * a.yy,
          b.yx * a.xy + b.yy * a.yy, b.xx * a.x0 + b.xy * a.y0 + b.x0, b.yx * a.x0 + b.yy * a.y0 + b.y0};
}
Aff Inverse(const Aff& a) {
  const double d = a.xx * a.yy - a.xy * a.yx;
  return {a.yy / d, -a.yx / d, -a.xy / d, a.xx / d, (a.xy * a.y0 - a.yy * a.x0) / d,
          (a.yx * a.x0 - a.xx * a.y0) / d};
}
bool NearAff(const Aff& got, const Aff& want, double tol) {
  return Near(got.xx, want.xx, tol) && Near(got.yx, want.yx, tol) && Near(got.xy, want.xy, tol) &&
         Near(got.yy, want.yy, tol) && Near(got.x0, want.x0, tol) && Near(got.y0, want.y0, tol);
}

// A general affine map whose entries are floats, bounded away from singular.
Aff RandomAff(Inputs& in) {
  for (;;) {
    Aff a{in.UniformFloat(-2, 2), in.UniformFloat(-2, 2), in.UniformFloat(-2, 2),
          in.UniformFloat(-2, 2), in.UniformFloat(-50, 50), in.UniformFloat(-50, 50)};
    if (std::fabs(a.xx * a.yy - a.xy * a.yx) > 0.25) return a;
  }
}

// 30 degrees and a shift, in floats.
Aff RotationAff() {
  const float c = 0.866025388f, s = 0.5f;
  return {c, -s, s, c, 5.0f, -3.0f};
}

struct MatrixData {
  std::vector<Aff> a, b;
  std::vector<Pt> pts;
  std::vector<_tagMatrix> ka, kb;
  std::vector<_tagPoint> kpts;
  MatrixData() {
    Inputs in(9001);
    for (int i = 0; i < kMatrices; ++i) {
      a.push_back(RandomAff(in));
      b.push_back(RandomAff(in));
      ka.push_back(ToKelvor(a.back()));
      kb.push_back(ToKelvor(b.back()));
    }
    for (int i = 0; i < kPoints; ++i) {
      kpts.push_back({in.UniformFloat(-100, 100), in.UniformFloat(-100, 100)});
      pts.push_back({kpts.back().x, kpts.back().y});
    }
  }
};
MatrixData& Data() {
  static MatrixData d;
  return d;
}

// ---- case 1: map 1,000 points, one call per point ------------------------------------------

std::string CheckMapped(const std::vector<Pt>& got, const Aff& m) {
  const MatrixData& d = Data();
  for (int i = 0; i < kPoints; ++i) {
    const Pt want = Apply(m, d.pts[i]);
    if (!Near(got[i].x, want.x, 1e-5) || !Near(got[i].y, want.y, 1e-5))
      return "point " + std::to_string(i) + " maps elsewhere";
  }
  return "";
}

template <class Api>
void MapPointKelvor(benchmark::State& state) {
  MatrixData& d = Data();
  std::vector<_tagPoint> in = d.kpts, out(kPoints);
  _tagMatrix m = d.ka[0];
  auto body = [&] {
    for (int i = 0; i < kPoints; ++i) Api::MapPoint(&in[i], &m, &out[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  };
  body();
  if (!Api::kIsFloor) {
    std::vector<Pt> got;
    for (const _tagPoint& q : out) got.push_back({q.x, q.y});
    const std::string err = CheckMapped(got, d.a[0]);
    if (!err.empty()) return state.SkipWithError(err.c_str());
  }
  Measure(state, kPoints, body);
}

template <class Api>
void MapPointInPlaceKelvor(benchmark::State& state) {
  MatrixData& d = Data();
  std::vector<_tagPoint> pts = d.kpts;
  // Each run maps the points again: a rotation with a translation keeps them bounded.
  const Aff rot = RotationAff();
  _tagMatrix m = ToKelvor(rot);
  auto body = [&] {
    for (int i = 0; i < kPoints; ++i) Api::MapPointInPlace(&pts[i], &m);
    benchmark::DoNotOptimize(pts.data());
    benchmark::ClobberMemory();
  };
  body();
  if (!Api::kIsFloor) {
    std::vector<Pt> got;
    for (const _tagPoint& q : pts) got.push_back({q.x, q.y});
    const std::string err = CheckMapped(got, rot);
    if (!err.empty()) return state.SkipWithError(err.c_str());
  }
  Measure(state, kPoints, body);
}

template <class Map>
void MapPointDoubles(benchmark::State& state, Map map) {
  MatrixData& d = Data();
  std::vector<Pt> out(kPoints);
  auto body = [&] {
    for (int i = 0; i < kPoints; ++i) out[i] = map(d.pts[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  };
  body();
  const std::string err = CheckMapped(out, Data().a[0]);
  if (!err.empty()) return state.SkipWithError(err.c_str());
  Measure(state, kPoints, body);
}

// ---- case 2 and 3: product and inverse of 64 matrices --------------------------------------

template <class Api>
void ProductKelvor(benchmark::State& state) {
  MatrixData& d = Data();
  std::vector<_tagMatrix> out(kMatrices);
  auto body = [&] {
    for (int i = 0; i < kMatrices; ++i) Api::Product(&d.ka[i], &d.kb[i], &out[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  };
  body();
  if (!Api::kIsFloor)
    for (int i = 0; i < kMatrices; ++i)
      if (!NearAff(FromKelvor(out[i]), Then(d.a[i], d.b[i]), 1e-5))
        return state.SkipWithError("product disagrees");
  Measure(state, kMatrices, body);
}

template <class Api>
void InverseKelvor(benchmark::State& state) {
  MatrixData& d = Data();
  std::vector<_tagMatrix> out(kMatrices);
  auto body = [&] {
    for (int i = 0; i < kMatrices; ++i) Api::Inverse(&d.ka[i], &out[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  };
  body();
  if (!Api::kIsFloor)
    for (int i = 0; i < kMatrices; ++i)
      if (!NearAff(FromKelvor(out[i]), Inverse(d.a[i]), 1e-4))
        return state.SkipWithError("inverse disagrees");
  Measure(state, kMatrices, body);
}

// Peer matrices: M is the peer's record, built from an Aff; product(a, b, out) means a first.
template <class M, class Make, class Prod, class Back>
void ProductPeer(benchmark::State& state, Make make, Prod prod, Back back) {
  MatrixData& d = Data();
  std::vector<M> a, b, out(kMatrices);
  for (int i = 0; i < kMatrices; ++i) {
    a.push_back(make(d.a[i]));
    b.push_back(make(d.b[i]));
  }
  auto body = [&] {
    for (int i = 0; i < kMatrices; ++i) prod(a[i], b[i], out[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  };
  body();
  for (int i = 0; i < kMatrices; ++i)
    if (!NearAff(back(out[i]), Then(d.a[i], d.b[i]), 1e-5)) return state.SkipWithError("product disagrees");
  Measure(state, kMatrices, body);
}

template <class M, class Make, class Invert, class Back>
void InversePeer(benchmark::State& state, Make make, Invert invert, Back back) {
  MatrixData& d = Data();
  std::vector<M> a, out(kMatrices);
  for (int i = 0; i < kMatrices; ++i) a.push_back(make(d.a[i]));
  auto body = [&] {
    for (int i = 0; i < kMatrices; ++i) invert(a[i], out[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  };
  body();
  for (int i = 0; i < kMatrices; ++i)
    if (!NearAff(back(out[i]), Inverse(d.a[i]), 1e-4)) return state.SkipWithError("inverse disagrees");
  Measure(state, kMatrices, body);
}

// ---- case 4: compose from parameters, then take apart --------------------------------------
//
// Parameters: angle in degrees, two scales, translation; the shears are zero (the shear matrix
// is still built and multiplied in by every library), so that every library's decomposition
// has the same meaning and can be checked.

struct Params {
  double angle, sx, sy, tx, ty, p, q;
};
// What every decomposition is checked for: angle in degrees, scales, translation.
struct Parts {
  double angle, sx, sy, tx, ty;
};

std::vector<Params>& TransformInputs() {
  static std::vector<Params> v = [] {
    Inputs in(4242);
    std::vector<Params> r;
    for (int i = 0; i < kMatrices; ++i)
      r.push_back({in.UniformFloat(-170, 170), in.UniformFloat(0.5, 4), in.UniformFloat(0.5, 4),
                   in.UniformFloat(-50, 50), in.UniformFloat(-50, 50), 0.0, 0.0});
    return r;
  }();
  return v;
}

// The composed map: scale, shear, rotate (as kelvor's RotationMatrix: x' = x cos + y sin),
// translate.
Aff Composed(const Params& t) {
  const double r = t.angle * kPi / 180;
  const double c = std::cos(r), s = std::sin(r);
  return {t.sx * (c + t.p * s), t.sx * (t.p * c - s), t.sy * (t.q * c + s), t.sy * (c - t.q * s), t.tx, t.ty};
}

std::string CheckParts(const Params& t, const Parts& got) {
  double da = std::fabs(got.angle - t.angle);
  if (da > 180) da = 360 - da;
  if (da > 1e-3) return "angle " + std::to_string(got.angle) + " for " + std::to_string(t.angle);
  if (!Near(got.sx, t.sx, 1e-5) || !Near(got.sy, t.sy, 1e-5)) return "scales disagree";
  if (!Near(got.tx, t.tx, 1e-6) || !Near(got.ty, t.ty, 1e-6)) return "translation disagrees";
  return "";
}

template <class Api>
void ComposeKelvor(benchmark::State& state) {
  std::vector<Params>& ps = TransformInputs();
  std::vector<_tagTransform> in(kMatrices), out(kMatrices);
  for (int i = 0; i < kMatrices; ++i) {
    const Params& p = ps[i];
    ::InitTransform(&in[i]);
    in[i].angle = float(p.angle);
    in[i].scaleX = float(p.sx);
    in[i].scaleY = float(p.sy);
    in[i].translateX = float(p.tx);
    in[i].translateY = float(p.ty);
    in[i].shear01 = float(p.p);
    in[i].shear10 = float(p.q);
    out[i] = in[i];
  }
  std::vector<_tagMatrix> m(kMatrices);
  auto body = [&] {
    for (int i = 0; i < kMatrices; ++i) {
      Api::Compose(&m[i], &in[i]);
      Api::Decompose(&out[i], &m[i]);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::DoNotOptimize(m.data());
    benchmark::ClobberMemory();
  };
  body();
  if (!Api::kIsFloor)
    for (int i = 0; i < kMatrices; ++i) {
      if (!NearAff(FromKelvor(m[i]), Composed(ps[i]), 1e-5)) return state.SkipWithError("composition disagrees");
      const std::string err = CheckParts(
          ps[i], {out[i].angle, out[i].scaleX, out[i].scaleY, out[i].translateX, out[i].translateY});
      if (!err.empty()) return state.SkipWithError(err.c_str());
    }
  Measure(state, kMatrices, body);
}

// compose(Params) -> M, decompose(M) -> Parts.
template <class M, class Compose, class Decompose, class Back>
void ComposePeer(benchmark::State& state, Compose compose, Decompose decompose, Back back) {
  std::vector<Params>& ps = TransformInputs();
  std::vector<M> m(kMatrices);
  std::vector<Parts> out(kMatrices);
  auto body = [&] {
    for (int i = 0; i < kMatrices; ++i) {
      m[i] = compose(ps[i]);
      out[i] = decompose(m[i]);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::DoNotOptimize(m.data());
    benchmark::ClobberMemory();
  };
  body();
  for (int i = 0; i < kMatrices; ++i) {
    if (!NearAff(back(m[i]), Composed(ps[i]), 1e-5)) return state.SkipWithError("composition disagrees");
    const std::string err = CheckParts(ps[i], out[i]);
    if (!err.empty()) return state.SkipWithError(err.c_str());
  }
  Measure(state, kMatrices, body);
}

double Degrees(double radians) { return radians * 180 / kPi; }

// ---- registration --------------------------------------------------------------------------

const bool kRegistered = [] {
  Register("MapPoint", "kelvor", MapPointKelvor<KelvorApi>);
  Register("MapPoint", "floor", MapPointKelvor<FloorApi>);
  Register("MapPointInPlace", "kelvor", MapPointInPlaceKelvor<KelvorApi>);
  Register("MapPointInPlace", "floor", MapPointInPlaceKelvor<FloorApi>);
  Register("Product", "kelvor", ProductKelvor<KelvorApi>);
  Register("Product", "floor", ProductKelvor<FloorApi>);
  Register("Inverse", "kelvor", InverseKelvor<KelvorApi>);
  Register("Inverse", "floor", InverseKelvor<FloorApi>);
  Register("Compose", "kelvor", ComposeKelvor<KelvorApi>);
  Register("Compose", "floor", ComposeKelvor<FloorApi>);

#if defined(KELVOR_BENCH_CAIRO)
  {
    auto make = [](const Aff& a) {
      cairo_matrix_t m;
      cairo_matrix_init(&m, a.xx, a.yx, a.xy, a.yy, a.x0, a.y0);
      return m;
    };
    auto back = [](const cairo_matrix_t& m) { return Aff{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}; };
    Register("MapPoint", "cairo", [=](benchmark::State& s) {
      const cairo_matrix_t m = make(Data().a[0]);
      MapPointDoubles(s, [&](Pt p) {
        cairo_matrix_transform_point(&m, &p.x, &p.y);
        return p;
      });
    });
    Register("Product", "cairo", [=](benchmark::State& s) {
      ProductPeer<cairo_matrix_t>(
          s, make, [](cairo_matrix_t& a, cairo_matrix_t& b, cairo_matrix_t& o) { cairo_matrix_multiply(&o, &a, &b); },
          back);
    });
    Register("Inverse", "cairo", [=](benchmark::State& s) {
      InversePeer<cairo_matrix_t>(
          s, make,
          [](cairo_matrix_t& a, cairo_matrix_t& o) {
            o = a;
            cairo_matrix_invert(&o);
          },
          back);
    });
    // cairo has no decomposition: the nearest is the image of the unit vectors by
    // cairo_matrix_transform_distance, turned into lengths and an angle with libm.
    Register("Compose", "cairo", [=](benchmark::State& s) {
      ComposePeer<cairo_matrix_t>(
          s,
          [](const Params& t) {
            cairo_matrix_t sc, sh, m, r, k, x;
            cairo_matrix_init_scale(&sc, t.sx, t.sy);
            cairo_matrix_init(&sh, 1, t.p, t.q, 1, 0, 0);
            cairo_matrix_multiply(&m, &sc, &sh);
            cairo_matrix_init_rotate(&r, -t.angle * kPi / 180);
            cairo_matrix_multiply(&k, &m, &r);
            cairo_matrix_init_translate(&x, t.tx, t.ty);
            cairo_matrix_multiply(&m, &k, &x);
            return m;
          },
          [](const cairo_matrix_t& m) {
            double ux = 1, uy = 0, vx = 0, vy = 1;
            cairo_matrix_transform_distance(&m, &ux, &uy);
            cairo_matrix_transform_distance(&m, &vx, &vy);
            return Parts{-Degrees(std::atan2(uy, ux)), std::hypot(ux, uy), std::hypot(vx, vy), m.x0, m.y0};
          },
          back);
    });
  }
#endif

#if defined(KELVOR_BENCH_AGG)
  {
    auto make = [](const Aff& a) { return agg::trans_affine(a.xx, a.yx, a.xy, a.yy, a.x0, a.y0); };
    auto back = [](const agg::trans_affine& m) { return Aff{m.sx, m.shy, m.shx, m.sy, m.tx, m.ty}; };
    Register("MapPoint", "agg", [=](benchmark::State& s) {
      const agg::trans_affine m = make(Data().a[0]);
      MapPointDoubles(s, [&](Pt p) {
        m.transform(&p.x, &p.y);
        return p;
      });
    });
    Register("Product", "agg", [=](benchmark::State& s) {
      ProductPeer<agg::trans_affine>(
          s, make,
          [](agg::trans_affine& a, agg::trans_affine& b, agg::trans_affine& o) {
            o = a;
            o.multiply(b);
          },
          back);
    });
    Register("Inverse", "agg", [=](benchmark::State& s) {
      InversePeer<agg::trans_affine>(
          s, make,
          [](agg::trans_affine& a, agg::trans_affine& o) {
            o = a;
            o.invert();
          },
          back);
    });
    // AGG composes from its scaling, rotation and translation classes and takes apart with its
    // rotation() and scaling() members.
    Register("Compose", "agg", [=](benchmark::State& s) {
      ComposePeer<agg::trans_affine>(
          s,
          [](const Params& t) {
            agg::trans_affine m = agg::trans_affine_scaling(t.sx, t.sy);
            m *= agg::trans_affine(1, t.p, t.q, 1, 0, 0);
            m *= agg::trans_affine_rotation(-t.angle * kPi / 180);
            m *= agg::trans_affine_translation(t.tx, t.ty);
            return m;
          },
          [](const agg::trans_affine& m) {
            Parts p;
            p.angle = -Degrees(m.rotation());
            m.scaling(&p.sx, &p.sy);
            m.translation(&p.tx, &p.ty);
            return p;
          },
          back);
    });
  }
#endif

#if defined(KELVOR_BENCH_2GEOM)
  {
    auto make = [](const Aff& a) { return Geom::Affine(a.xx, a.yx, a.xy, a.yy, a.x0, a.y0); };
    auto back = [](const Geom::Affine& m) { return Aff{m[0], m[1], m[2], m[3], m[4], m[5]}; };
    Register("MapPoint", "2geom", [=](benchmark::State& s) {
      const Geom::Affine m = make(Data().a[0]);
      MapPointDoubles(s, [&](Pt p) {
        const Geom::Point q = Geom::Point(p.x, p.y) * m;
        return Pt{q[Geom::X], q[Geom::Y]};
      });
    });
    Register("Product", "2geom", [=](benchmark::State& s) {
      ProductPeer<Geom::Affine>(
          s, make, [](Geom::Affine& a, Geom::Affine& b, Geom::Affine& o) { o = a * b; }, back);
    });
    Register("Inverse", "2geom", [=](benchmark::State& s) {
      InversePeer<Geom::Affine>(
          s, make, [](Geom::Affine& a, Geom::Affine& o) { o = a.inverse(); }, back);
    });
    // lib2geom composes from its transform classes and takes apart with expansionX/Y and
    // translation(); it has no angle of its own, so atan2 of the image of the x axis.
    Register("Compose", "2geom", [=](benchmark::State& s) {
      ComposePeer<Geom::Affine>(
          s,
          [](const Params& t) {
            return Geom::Affine(Geom::Scale(t.sx, t.sy)) * Geom::Affine(1, t.p, t.q, 1, 0, 0) *
                   Geom::Rotate(-t.angle * kPi / 180) * Geom::Translate(t.tx, t.ty);
          },
          [](const Geom::Affine& m) {
            const Geom::Point tr = m.translation();
            return Parts{-Degrees(Geom::atan2(Geom::Point(m[0], m[1]))), m.expansionX(), m.expansionY(),
                         tr[Geom::X], tr[Geom::Y]};
          },
          back);
    });
  }
#endif

#if defined(KELVOR_BENCH_QT)
  {
    auto make = [](const Aff& a) { return QTransform(a.xx, a.yx, a.xy, a.yy, a.x0, a.y0); };
    auto back = [](const QTransform& m) { return Aff{m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()}; };
    Register("MapPoint", "qt", [=](benchmark::State& s) {
      const QTransform m = make(Data().a[0]);
      MapPointDoubles(s, [&](Pt p) {
        Pt q;
        m.map(p.x, p.y, &q.x, &q.y);
        return q;
      });
    });
    Register("Product", "qt", [=](benchmark::State& s) {
      ProductPeer<QTransform>(s, make, [](QTransform& a, QTransform& b, QTransform& o) { o = a * b; }, back);
    });
    Register("Inverse", "qt", [=](benchmark::State& s) {
      InversePeer<QTransform>(s, make, [](QTransform& a, QTransform& o) { o = a.inverted(); }, back);
    });
    // Qt composes with its scale, rotate and translate helpers; it has no decomposition, so the
    // elements are taken apart with libm as for cairo.
    Register("Compose", "qt", [=](benchmark::State& s) {
      ComposePeer<QTransform>(
          s,
          [](const Params& t) {
            return QTransform::fromScale(t.sx, t.sy) * QTransform(1, t.p, t.q, 1, 0, 0) *
                   QTransform().rotate(-t.angle) * QTransform::fromTranslate(t.tx, t.ty);
          },
          [](const QTransform& m) {
            return Parts{-Degrees(std::atan2(m.m12(), m.m11())), std::hypot(m.m11(), m.m12()),
                         std::hypot(m.m21(), m.m22()), m.dx(), m.dy()};
          },
          back);
    });
  }
#endif
  return true;
}();

}  // namespace
}  // namespace bench
