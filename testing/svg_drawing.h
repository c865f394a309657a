#pragma once
// Reading back a saved map's SVG drawing with an XML parser, so a test can
// check its elements against the positions the pixel tests use; and
// rendering it, where rsvg-convert is installed, to compare with pixels.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testkit {

// One drawn element of an SVG drawing (what lies inside <clipPath> is not
// drawn and is left out), in document order.
struct SvgElement {
  std::string name;  // "line", "rect", "ellipse", "circle", "text", "use", ...
  std::map<std::string, std::string> attributes;
  // The sum of the translate() transforms of the groups around it.
  double dx = 0, dy = 0;
  std::string text;   // a text's characters, UTF-8
  std::string group;  // the id of the nearest group around it with one, or ""
  std::string clip;   // the clipPath id of the nearest group around it with one, or ""

  bool has(const std::string& attribute) const { return attributes.count(attribute) > 0; }
  std::string at(const std::string& attribute) const;
  // The attribute as a number, or as a list of numbers ("8 16 24").
  double number(const std::string& attribute) const;
  std::vector<double> numbers(const std::string& attribute) const;
};

struct SvgDrawing {
  bool parsed = false;
  std::string error;                        // the parser's words when not parsed
  std::map<std::string, std::string> root;  // the <svg> element's attributes
  std::vector<SvgElement> elements;
  std::map<std::string, std::vector<double>> clip_rects;  // clipPath id: x, y, width, height

  std::vector<SvgElement> named(const std::string& name) const;
};

// Parses `bytes` with libxml2 (no network, no entities).
SvgDrawing read_svg(const std::string& bytes);

// The drawing rendered by rsvg-convert at `width` x `height` pixels, one
// 0xRRGGBB a pixel, row by row; nothing when rsvg-convert is not installed
// or fails.
std::optional<std::vector<uint32_t>> render_svg(const std::string& bytes, int width, int height);
bool have_svg_renderer();

}  // namespace testkit
