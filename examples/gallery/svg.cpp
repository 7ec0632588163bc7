#include "svg.h"

#include <cstdarg>
#include <cstdio>

namespace gallery {
namespace {

// Everything the panels draw takes its look from these classes, so the page needs nothing
// outside itself.
const char kStyle[] = R"(
    text { font-family: 'DejaVu Sans', Arial, sans-serif; font-size: 12px; fill: #222; }
    .page-title { font-size: 22px; font-weight: bold; }
    .page-note { font-size: 13px; fill: #555; }
    .panel-frame { fill: #fff; stroke: #b8bcc4; stroke-width: 1; }
    .panel-title { font-size: 16px; font-weight: bold; fill: #1d2b44; }
    .label { font-size: 12px; }
    .small { font-size: 10.5px; fill: #444; }
    .mono { font-family: 'DejaVu Sans Mono', monospace; font-size: 11px; }
    .caption { font-size: 11.5px; fill: #444; }
    .curve { fill: none; stroke: #1f5fbf; stroke-width: 2.2; stroke-linejoin: round; }
    .curve-alt { fill: none; stroke: #d9671c; stroke-width: 1.6; stroke-dasharray: 6 4; }
    .curve-dark { fill: none; stroke: #111; stroke-width: 2; }
    .arc { fill: none; stroke: #1f5fbf; stroke-width: 3; stroke-opacity: 0.7; marker-end: url(#arrow); }
    .ref { fill: none; stroke: #c9ced8; stroke-width: 1; }
    .ctrl { fill: none; stroke: #8a8f99; stroke-width: 0.7; }
    .ctrl-alt { fill: none; stroke: #d9671c; stroke-width: 0.7; }
    .guide { fill: none; stroke: #9aa3b5; stroke-width: 0.8; stroke-dasharray: 3 3; }
    .box { fill: none; stroke: #2a7a3b; stroke-width: 1.6; }
    .box-inflated { fill: none; stroke: #2a7a3b; stroke-width: 1.2; stroke-dasharray: 7 4; }
    .box-scaled { fill: #2a7a3b; fill-opacity: 0.08; stroke: #2a7a3b; stroke-width: 1.2; stroke-dasharray: 2 3; }
    .pt-on { fill: #1f5fbf; stroke: #fff; stroke-width: 0.8; }
    .pt-ctrl { fill: #fff; stroke: #555; stroke-width: 1; }
    .pt-alt { fill: none; stroke: #d9671c; stroke-width: 1.2; }
    .pt-in { fill: #2a7a3b; }
    .pt-out { fill: #b23a48; }
    .pt-edge { fill: none; stroke: #111; stroke-width: 1.2; }
    .boundary { fill: #111; }
    .shape-orig { fill: #c9ced8; stroke: #7d8594; stroke-width: 1; }
    .shape-image { fill: #1f5fbf; fill-opacity: 0.25; stroke: #1f5fbf; stroke-width: 1.5; }
    .shape-back { fill: none; stroke: #b23a48; stroke-width: 1.5; stroke-dasharray: 5 3; }
    .sign-pos { fill: #f6d7b0; shape-rendering: crispEdges; }
    .sign-neg { fill: #c5dcf2; shape-rendering: crispEdges; }
    .sign-zero { fill: #ffffff; shape-rendering: crispEdges; }
    .disagree { fill: #000; }
    .tick { stroke: #222; stroke-width: 1; }
    .tick-minor { stroke: #666; stroke-width: 0.6; }
    .ruler { fill: #fbf7e9; stroke: #8d7b45; stroke-width: 1; }
)";

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string Format(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", v);
  return buffer;
}

std::string ChainPath(const _tagPoint* pts, int count) {
  return "M " + Num(pts[0].x) + " " + Num(pts[0].y) + ChainSegments(pts, count);
}

std::string ChainSegments(const _tagPoint* pts, int count) {
  std::string d;
  for (int i = 1; i + 2 < count; i += 3) {
    d += " C";
    for (int k = 0; k < 3; ++k) d += " " + Num(pts[i + k].x) + " " + Num(pts[i + k].y);
  }
  return d;
}

std::string PolylinePath(const _tagPoint* pts, int count) {
  std::string d = "M " + Num(pts[0].x) + " " + Num(pts[0].y);
  for (int i = 1; i < count; ++i) d += " L " + Num(pts[i].x) + " " + Num(pts[i].y);
  return d;
}

Page::Page(double width, double height, const std::string& title) {
  out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width) + "\" height=\"" +
          Num(height) + "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) + "\">\n";
  out_ += "<title>" + Escape(title) + "</title>\n";
  out_ += "<style>" + std::string(kStyle) + "</style>\n";
  out_ +=
      "<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"6\" refY=\"5\" markerWidth=\"5\" "
      "markerHeight=\"5\" orient=\"auto\"><path d=\"M 0 0 L 10 5 L 0 10 Z\" fill=\"#1f5fbf\"/>"
      "</marker></defs>\n";
  out_ += "<rect x=\"0\" y=\"0\" width=\"" + Num(width) + "\" height=\"" + Num(height) +
          "\" fill=\"#eef0f4\"/>\n";
}

void Page::BeginPanel(const std::string& id, const std::string& title, double x, double y,
                      double w, double h) {
  out_ += "<g id=\"" + Escape(id) + "\" class=\"panel\" transform=\"translate(" + Num(x) + " " +
          Num(y) + ")\">\n";
  Rect(0, 0, w, h, "panel-frame");
  out_ += "<text class=\"panel-title\" x=\"14\" y=\"24\">" + Escape(title) + "</text>\n";
  in_panel_ = true;
}

void Page::EndPanel() {
  out_ += "</g>\n";
  in_panel_ = false;
}

void Page::Path(const std::string& d, const std::string& cls, const std::string& extra) {
  out_ += "<path class=\"" + cls + "\" d=\"" + d + "\"" + (extra.empty() ? "" : " " + extra) +
          "/>\n";
}

void Page::Line(double x1, double y1, double x2, double y2, const std::string& cls) {
  out_ += "<line class=\"" + cls + "\" x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" +
          Num(x2) + "\" y2=\"" + Num(y2) + "\"/>\n";
}

void Page::Rect(double x, double y, double w, double h, const std::string& cls) {
  out_ += "<rect class=\"" + cls + "\" x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" +
          Num(w) + "\" height=\"" + Num(h) + "\"/>\n";
}

void Page::Box(const _tagAARect& box, const std::string& cls) {
  // Drawn as a closed path through the four corners, so a flipped box draws like any other.
  const _tagPoint corners[5] = {{box.left, box.top},
                                {box.right, box.top},
                                {box.right, box.bottom},
                                {box.left, box.bottom},
                                {box.left, box.top}};
  Path(PolylinePath(corners, 5) + " Z", cls);
}

void Page::Circle(double cx, double cy, double r, const std::string& cls) {
  out_ += "<circle class=\"" + cls + "\" cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" r=\"" +
          Num(r) + "\"/>\n";
}

void Page::Text(double x, double y, const std::string& text, const std::string& cls) {
  out_ += "<text class=\"" + cls + "\" xml:space=\"preserve\" x=\"" + Num(x) + "\" y=\"" + Num(y) + "\">" +
          Escape(text) + "</text>\n";
}

void Page::ChainPoints(const _tagPoint* pts, int count) {
  for (int i = 0; i < count; ++i) {
    if (i % 3 == 0) {
      Circle(pts[i].x, pts[i].y, 3.2, "pt-on");
    } else {
      Circle(pts[i].x, pts[i].y, 2.4, "pt-ctrl");
    }
  }
}

std::string Page::Finish() {
  if (in_panel_) EndPanel();
  out_ += "</svg>\n";
  return out_;
}

}  // namespace gallery
