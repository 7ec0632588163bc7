// kelvor-gallery: writes one self-contained SVG page that shows what the library computes.
//
//   kelvor-gallery [page.svg]
//
// Without an argument the page goes to the build tree (KELVOR_GALLERY_DEFAULT_PAGE).
#include <cstdio>
#include <string>

#include "panels.h"
#include "svg.h"

#ifndef KELVOR_GALLERY_DEFAULT_PAGE
#define KELVOR_GALLERY_DEFAULT_PAGE "kelvor-gallery.svg"
#endif

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
    std::fprintf(stderr, "usage: %s [page.svg]\n(default: %s)\n", argv[0], KELVOR_GALLERY_DEFAULT_PAGE);
    return argc > 2 ? 2 : 0;
  }
  const std::string path = argc == 2 ? argv[1] : KELVOR_GALLERY_DEFAULT_PAGE;

  const double kWidth = 1200, kColumn = 580, kGap = 20, kPanelHeight = 450, kTop = 78;
  gallery::Page page(kWidth, kTop + 3 * (kPanelHeight + kGap) + 320 + kGap, "kelvor gallery");
  page.Text(kGap, 36, "kelvor gallery", "page-title");
  page.Text(kGap, 60,
            "Every curve, box and tick below is drawn from the numbers the library wrote: path "
            "data are its control points, unchanged.",
            "page-note");

  struct Panel {
    const char* id;
    const char* title;
    void (*draw)(gallery::Page&);
  };
  const Panel panels[] = {
      {"panel-ellipses", "1  Ellipse outlines", gallery::DrawEllipses},
      {"panel-arcs", "2  Elliptic arcs", gallery::DrawArcs},
      {"panel-rounding", "3  Rounded corners", gallery::DrawRounding},
      {"panel-transforms", "4  Transforms", gallery::DrawTransforms},
      {"panel-boxes", "5  Boxes", gallery::DrawBoxes},
      {"panel-implicit", "6  Implicit form of a cubic", gallery::DrawImplicit},
  };
  int index = 0;
  for (const Panel& p : panels) {
    const double x = kGap + (index % 2) * (kColumn + kGap);
    const double y = kTop + (index / 2) * (kPanelHeight + kGap);
    page.BeginPanel(p.id, p.title, x, y, kColumn, kPanelHeight);
    p.draw(page);
    page.EndPanel();
    ++index;
  }
  page.BeginPanel("panel-units", "7  Units", kGap, kTop + 3 * (kPanelHeight + kGap),
                  2 * kColumn + kGap, 320);
  gallery::DrawUnits(page);
  page.EndPanel();

  const std::string svg = page.Finish();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::perror(path.c_str());
    return 1;
  }
  const bool written = std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
  if (std::fclose(file) != 0 || !written) {
    std::fprintf(stderr, "%s: could not write the page\n", path.c_str());
    return 1;
  }
  std::printf("wrote %s\n", path.c_str());
  return 0;
}
