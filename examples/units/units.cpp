// Prints kelvor's unit table and a few conversions.
#include <cstdio>

#include <kelvor/kelvor.h>

int main() {
  struct Row { const char* name; float value; };
  const Row rows[] = {
      {"pt2in", pt2in},     {"in2pt", in2pt},     {"pt2twip", pt2twip}, {"twip2pt", twip2pt},
      {"in2twip", in2twip}, {"twip2in", twip2in}, {"cm2in", cm2in},     {"in2cm", in2cm},
      {"cm2pt", cm2pt},     {"pt2cm", pt2cm},     {"cm2twip", cm2twip}, {"twip2cm", twip2cm},
      {"deg2rad", deg2rad}, {"rad2deg", rad2deg}, {"pi", pi},
  };
  std::printf("%-8s %-10s %s\n", "factor", "bits", "value");
  for (const Row& r : rows) std::printf("%-8s 0x%08X %.9g\n", r.name, unsigned(float2DWORD(r.value)), double(r.value));

  // An A4 page, 21 cm wide, in points and twips.
  const double width_cm = 21.0;
  std::printf("\nA4 width: %.9g cm = %.9g pt = %.9g twip\n", width_cm, width_cm * cm2pt, width_cm * cm2twip);

  const float samples[] = {1.5f, -1.5f, 0.1f, 40000.0f};
  for (float x : samples) {
    const kelvor_word w = float2fix(x);
    std::printf("float2fix(%g) = 0x%08X, back: %.9g\n", double(x), unsigned(w), double(fix2float(w)));
  }
  return 0;
}
