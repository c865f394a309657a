#include "platform/graphics_svg.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/graphics_png.h"

namespace platform {

namespace {

// A number in the C form whatever the locale: the shortest that reads back.
std::string number(double value) {
  if (value == std::floor(value) && std::abs(value) < 1e9)
    return std::to_string(static_cast<long long>(value));
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : "0";
}

std::string colour_of(int colour) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const uint32_t rgb = kEgaPalette[static_cast<size_t>(colour) & 15];
  std::string text = "#";
  for (int shift = 20; shift >= 0; shift -= 4) text += kDigits[(rgb >> shift) & 15];
  return text;
}

// A text cell's character as XML text: the glyph the picture shows, in
// UTF-8, with the characters XML gives a meaning escaped.
void append_glyph(std::string& out, uint8_t ch) {
  switch (ch) {
    case '&': out += "&amp;"; return;
    case '<': out += "&lt;"; return;
    case '>': out += "&gt;"; return;
    case '"': out += "&quot;"; return;
    case '\'': out += "&apos;"; return;
    default: break;
  }
  const char32_t glyph = cp437::to_unicode(ch);
  out += glyph < 32 ? std::string(" ") : cp437::utf8_of(glyph);
}

bool blank(uint8_t ch) {
  return ch == 0 || ch == ' ' || ch == 255;
}

// The dash array of a 16-bit pattern along a line whose pixel steps are
// `scale` units long, for square caps (each dash is half a pixel longer at
// either end: n lit pixels are a dash of n - 1, m dark ones a gap of
// m + 1), and where the pattern stands at the line's first pixel.
struct Dashes {
  std::string array;
  double offset = 0;
};
Dashes dashes_of(uint16_t pattern, double scale) {
  std::array<bool, 16> on{};
  for (int i = 0; i < 16; ++i) on[static_cast<size_t>(i)] = (pattern >> (15 - i)) & 1;
  auto bit = [&](int i) { return on[static_cast<size_t>(i % 16)]; };
  // The shortest repeat of the pattern (8 for F0F0).
  int period = 16;
  while (period > 1 && period % 2 == 0) {
    const int half = period / 2;
    bool repeats = true;
    for (int i = 0; i < 16; ++i) repeats = repeats && bit(i) == bit(i + half);
    if (!repeats) break;
    period = half;
  }
  // The array starts at the line's first pixel when that pixel is lit;
  // otherwise at the first dash, the offset going back to the first pixel,
  // which then lies in a gap. So no dash is cut by the line's start.
  Dashes d;
  int start = 0;
  if (!bit(0)) {
    while (!bit(start)) ++start;
    d.offset = (period - start) * scale;
  }
  // A dash of one pixel is a thousandth of a unit long, as renderers leave
  // out dashes of none; the gap after it is that much shorter.
  constexpr double kDot = 0.001;
  std::vector<double> parts;
  int i = 0;
  while (i < period) {
    const bool lit = bit(start + i);
    int run = 0;
    while (i < period && bit(start + i) == lit) {
      ++run;
      ++i;
    }
    parts.push_back(lit ? (run - 1) * scale : (run + 1) * scale);
  }
  // A dash at the end of the pattern and one at its start, one pixel
  // apart as the next repeat begins.
  if (bit(0) && bit(period - 1)) parts.push_back(scale);
  for (size_t k = 0; k + 1 < parts.size(); k += 2) {
    if (parts[k] == 0) {
      parts[k] = kDot;
      parts[k + 1] -= kDot;
    }
  }
  for (const double part : parts) {
    if (!d.array.empty()) d.array += ' ';
    d.array += number(part);
  }
  return d;
}

class SvgWriter {
 public:
  explicit SvgWriter(const Framebuffer& picture)
      : picture_(picture), cell_(text_cell_size(picture.mode)), calls_(picture.drawing.calls) {}

  std::string write() {
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out_ +=
        "<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"" +
        number(picture_.width) + "\" height=\"" + number(saved_height(picture_.width)) +
        "\" viewBox=\"0 0 " + number(picture_.width) + " " + number(picture_.height) +
        "\" preserveAspectRatio=\"none\" font-family=\"monospace\" font-size=\"" +
        number(cell_.height) + "\" xml:space=\"preserve\">\n";
    // The drawing so far at every point a later call takes back or moves.
    std::set<size_t> marks;
    for (size_t i = 0; i < calls_.size(); ++i) {
      if (calls_[i].kind == DrawingCall::Kind::kScroll) marks.insert(i);
      if (calls_[i].kind == DrawingCall::Kind::kTakeBack && calls_[i].prefix > 0)
        marks.insert(std::min<size_t>(calls_[i].prefix, i));
    }
    // A text cell that a later call takes back is left out: painting the
    // earlier cells over it would leave its glyph's smoothed edges showing.
    // (Not where the drawing between them is used again.)
    for (size_t i = 0; i < calls_.size(); ++i) {
      const DrawingCall& back = calls_[i];
      if (back.kind != DrawingCall::Kind::kTakeBack) continue;
      for (size_t j = back.prefix; j < i; ++j) {
        const DrawingCall& c = calls_[j];
        const bool reused = marks.upper_bound(j) != marks.end() && *marks.upper_bound(j) < i;
        if (c.kind == DrawingCall::Kind::kCell && c.y1 == back.y1 && c.x1 >= back.x1 &&
            c.x1 <= back.x2 && !reused)
          taken_back_.insert(j);
      }
    }
    for (auto it = marks.rbegin(); it != marks.rend(); ++it)
      out_ += "<g id=\"upto-" + number(static_cast<double>(*it)) + "\">\n";
    for (size_t i = 0; i < calls_.size(); ++i) {
      if (marks.count(i)) {
        end_runs();
        out_ += "</g>\n";
      }
      draw(i, calls_[i]);
    }
    end_runs();
    out_ += "</svg>\n";
    return std::move(out_);
  }

 private:
  void draw(size_t index, const DrawingCall& c) {
    using Kind = DrawingCall::Kind;
    switch (c.kind) {
      case Kind::kFill:
        end_runs();
        out_ += "<rect x=\"0\" y=\"0\" width=\"" + number(picture_.width) + "\" height=\"" +
                number(picture_.height) + "\" fill=\"" + colour_of(c.colour) + "\"/>\n";
        return;
      case Kind::kPixel:
        end_runs();
        out_ += "<rect x=\"" + number(c.x1) + "\" y=\"" + number(c.y1) +
                "\" width=\"1\" height=\"1\" fill=\"" + colour_of(c.colour) + "\"/>\n";
        return;
      case Kind::kLine: line(c); return;
      case Kind::kBox: box(c); return;
      case Kind::kEllipse: ellipse(c); return;
      case Kind::kCell:
        if (!taken_back_.count(index)) cell(c);
        return;
      case Kind::kScroll: scroll(index, c); return;
      case Kind::kTakeBack: take_back(c); return;
    }
  }

  // Lines, outlines and ellipses go in groups that put the pixel centres
  // on whole numbers.
  void shapes() {
    end_text();
    if (in_shapes_) return;
    out_ +=
        "<g transform=\"translate(0.5 0.5)\" fill=\"none\" stroke-width=\"1\" "
        "stroke-linecap=\"square\">\n";
    in_shapes_ = true;
  }
  void end_shapes() {
    if (!in_shapes_) return;
    out_ += "</g>\n";
    in_shapes_ = false;
  }
  void end_runs() {
    end_text();
    end_shapes();
  }

  std::string dash_attributes(uint16_t pattern, double scale) {
    if (pattern == 0xFFFF) return "";
    const Dashes d = dashes_of(pattern, scale);
    std::string text = " stroke-dasharray=\"" + d.array + "\"";
    if (d.offset != 0) text += " stroke-dashoffset=\"" + number(d.offset) + "\"";
    return text;
  }

  void line_element(int x1, int y1, int x2, int y2, int colour, const std::string& extra) {
    out_ += "<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) +
            "\" y2=\"" + number(y2) + "\" stroke=\"" + colour_of(colour) + "\"" + extra + "/>\n";
  }

  void line(const DrawingCall& c) {
    if (c.pattern == 0) return;  // draws nothing
    shapes();
    const int dx = std::abs(c.x2 - c.x1), dy = std::abs(c.y2 - c.y1);
    const int steps = std::max(dx, dy);
    // The pattern advances one bit a pixel step, which is longer than a
    // unit along a slanting line.
    const double scale = steps == 0 ? 1.0 : std::hypot(dx, dy) / steps;
    line_element(c.x1, c.y1, c.x2, c.y2, c.colour, dash_attributes(c.pattern, scale));
  }

  void box(const DrawingCall& c) {
    if (c.pattern == 0) return;
    shapes();
    const int left = std::min(c.x1, c.x2), right = std::max(c.x1, c.x2);
    const int top = std::min(c.y1, c.y2), bottom = std::max(c.y1, c.y2);
    const std::string dashed = dash_attributes(c.pattern, 1.0);
    if (left == right || top == bottom) {
      line_element(left, top, right, bottom, c.colour, dashed);
      return;
    }
    out_ += "<rect x=\"" + number(left) + "\" y=\"" + number(top) + "\" width=\"" +
            number(right - left) + "\" height=\"" + number(bottom - top) + "\" stroke=\"" +
            colour_of(c.colour) + "\"" + dashed + "/>\n";
  }

  void ellipse(const DrawingCall& c) {
    shapes();
    const int a = c.x2, b = c.y2;
    const std::string stroke = colour_of(c.colour);
    if (a == 0 && b == 0) {
      out_ += "<rect x=\"" + number(c.x1 - 0.5) + "\" y=\"" + number(c.y1 - 0.5) +
              "\" width=\"1\" height=\"1\" fill=\"" + stroke + "\"/>\n";
    } else if (b == 0 || a == 0) {
      // Flattened to a line of pixels.
      line_element(c.x1 - a, c.y1 - b, c.x1 + a, c.y1 + b, c.colour, "");
    } else if (a == b) {
      out_ += "<circle cx=\"" + number(c.x1) + "\" cy=\"" + number(c.y1) + "\" r=\"" + number(a) +
              "\" stroke=\"" + stroke + "\"/>\n";
    } else {
      out_ += "<ellipse cx=\"" + number(c.x1) + "\" cy=\"" + number(c.y1) + "\" rx=\"" + number(a) +
              "\" ry=\"" + number(b) + "\" stroke=\"" + stroke + "\"/>\n";
    }
  }

  // Text cells printed one after the other along a row in the same colours
  // make one text.
  void cell(const DrawingCall& c) {
    end_shapes();
    if (!run_.empty() && c.y1 == run_row_ && c.x1 == run_col_ + static_cast<int>(run_.size()) &&
        c.colour == run_colour_ && c.background == run_background_) {
      run_.push_back(c.ch);
      return;
    }
    end_text();
    run_row_ = c.y1;
    run_col_ = c.x1;
    run_colour_ = c.colour;
    run_background_ = c.background;
    run_.push_back(c.ch);
  }
  void end_text() {
    if (run_.empty()) return;
    const int top = run_row_ * cell_.height;
    const int height = std::max(0, std::min(cell_.height, picture_.height - top));
    out_ += "<rect x=\"" + number(run_col_ * cell_.width) + "\" y=\"" + number(top) +
            "\" width=\"" + number(static_cast<double>(run_.size()) * cell_.width) +
            "\" height=\"" + number(height) + "\" fill=\"" + colour_of(run_background_) + "\"/>\n";
    if (!std::all_of(run_.begin(), run_.end(), blank)) {
      std::string xs;
      for (size_t i = 0; i < run_.size(); ++i) {
        if (i > 0) xs += ' ';
        xs += number((run_col_ + static_cast<double>(i)) * cell_.width);
      }
      // Held to its row as the pixel font's glyphs are, so that a glyph's
      // overhang never shows outside its cells (under cells taken back).
      const std::string row_clip = "row-" + number(run_row_);
      if (row_clips_.insert(run_row_).second)
        out_ += "<clipPath id=\"" + row_clip + "\"><rect x=\"0\" y=\"" + number(top) +
                "\" width=\"" + number(picture_.width) + "\" height=\"" + number(height) +
                "\"/></clipPath>\n";
      out_ += "<text clip-path=\"url(#" + row_clip + ")\" x=\"" + xs + "\" y=\"" +
              number(svg_text_baseline(picture_.mode, run_row_)) + "\" fill=\"" +
              colour_of(run_colour_) + "\">";
      for (uint8_t ch : run_) append_glyph(out_, ch);
      out_ += "</text>\n";
    }
    run_.clear();
  }

  std::string clip(double x, double y, double width, double height) {
    const std::string id = "clip-" + number(++clips_);
    out_ += "<clipPath id=\"" + id + "\"><rect x=\"" + number(x) + "\" y=\"" + number(y) +
            "\" width=\"" + number(width) + "\" height=\"" + number(height) + "\"/></clipPath>\n";
    return id;
  }

  // Everything drawn so far moves up; the rows it leaves are filled.
  void scroll(size_t index, const DrawingCall& c) {
    end_runs();
    const int kept = c.y2 - c.y1;
    const std::string id = clip(0, 0, picture_.width, kept);
    out_ += "<g clip-path=\"url(#" + id + ")\"><use xlink:href=\"#upto-" +
            number(static_cast<double>(index)) + "\" transform=\"translate(0 " + number(-c.y1) +
            ")\"/></g>\n";
    out_ += "<rect x=\"0\" y=\"" + number(kept) + "\" width=\"" + number(picture_.width) +
            "\" height=\"" + number(c.y1) + "\" fill=\"" + colour_of(c.background) + "\"/>\n";
  }

  // The cells as the first calls drew them, over what came later.
  void take_back(const DrawingCall& c) {
    end_runs();
    if (c.x2 < c.x1) return;
    const int top = c.y1 * cell_.height;
    const int height = std::max(0, std::min(cell_.height, picture_.height - top));
    const std::string id = clip(c.x1 * cell_.width, top, (c.x2 - c.x1 + 1) * cell_.width, height);
    if (c.prefix == 0) {
      out_ += "<rect clip-path=\"url(#" + id + ")\" x=\"0\" y=\"0\" width=\"" +
              number(picture_.width) + "\" height=\"" + number(picture_.height) +
              "\" fill=\"#000000\"/>\n";
      return;
    }
    out_ += "<g clip-path=\"url(#" + id + ")\"><use xlink:href=\"#upto-" +
            number(static_cast<double>(c.prefix)) + "\"/></g>\n";
  }

  const Framebuffer& picture_;
  const ModeSize cell_;
  const std::vector<DrawingCall>& calls_;
  std::string out_;
  bool in_shapes_ = false;
  std::vector<uint8_t> run_;
  int run_row_ = 0, run_col_ = 0;
  uint8_t run_colour_ = 0, run_background_ = 0;
  int clips_ = 0;
  std::set<int> row_clips_;       // the text rows whose clip is written
  std::set<size_t> taken_back_;  // text cells a later call takes back
};

}  // namespace

double svg_text_baseline(DisplayMode mode, int row) {
  const ModeSize cell = text_cell_size(mode);
  return row * cell.height + cell.height * 0.75;
}

std::string encode_map_svg(const Framebuffer& picture) {
  if (!picture.is_graphics() || picture.width <= 0 || picture.height <= 0) return {};
  if (!picture.drawing.whole || picture.drawing.calls.empty())
    throw Failure(kIllegalFunctionCall, std::source_location::current(),
                  "its drawing was not recorded");
  return SvgWriter(picture).write();
}

}  // namespace platform
