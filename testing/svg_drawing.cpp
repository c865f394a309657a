#include "testing/svg_drawing.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "testing/files.h"
#include "testing/temp_dir.h"

namespace testkit {

std::string SvgElement::at(const std::string& attribute) const {
  const auto it = attributes.find(attribute);
  return it == attributes.end() ? std::string() : it->second;
}

std::vector<double> SvgElement::numbers(const std::string& attribute) const {
  std::vector<double> values;
  std::istringstream in(at(attribute));
  in.imbue(std::locale::classic());
  double v = 0;
  while (in >> v) values.push_back(v);
  return values;
}

double SvgElement::number(const std::string& attribute) const {
  const std::vector<double> values = numbers(attribute);
  return values.empty() ? -1e9 : values.front();
}

std::vector<SvgElement> SvgDrawing::named(const std::string& name) const {
  std::vector<SvgElement> found;
  for (const SvgElement& e : elements)
    if (e.name == name) found.push_back(e);
  return found;
}

namespace {

std::map<std::string, std::string> attributes_of(xmlNode* node) {
  std::map<std::string, std::string> out;
  for (xmlAttr* a = node->properties; a != nullptr; a = a->next) {
    xmlChar* value = xmlNodeListGetString(node->doc, a->children, 1);
    std::string name = reinterpret_cast<const char*>(a->name);
    if (a->ns != nullptr && a->ns->prefix != nullptr)
      name = std::string(reinterpret_cast<const char*>(a->ns->prefix)) + ":" + name;
    out[name] = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
  }
  return out;
}

// "url(#clip-1)" as "clip-1".
std::string clip_id(const std::string& reference) {
  if (reference.rfind("url(#", 0) != 0 || reference.back() != ')') return "";
  return reference.substr(5, reference.size() - 6);
}

void walk(xmlNode* node, double dx, double dy, const std::string& group, const std::string& clip,
          SvgDrawing& out) {
  for (xmlNode* n = node; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    SvgElement e;
    e.name = reinterpret_cast<const char*>(n->name);
    e.attributes = attributes_of(n);
    if (e.name == "clipPath") {
      for (xmlNode* c = n->children; c != nullptr; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        SvgElement r;
        r.attributes = attributes_of(c);
        out.clip_rects[e.at("id")] = {r.number("x"), r.number("y"), r.number("width"),
                                      r.number("height")};
      }
      continue;
    }
    e.dx = dx;
    e.dy = dy;
    e.group = group;
    e.clip = clip;
    double tx = 0, ty = 0;
    const std::string transform = e.at("transform");
    if (e.name == "g" && transform.rfind("translate(", 0) == 0) {
      std::istringstream in(transform.substr(10));
      in.imbue(std::locale::classic());
      in >> tx >> ty;
    }
    if (e.name == "text") {
      xmlChar* content = xmlNodeGetContent(n);
      e.text = content != nullptr ? reinterpret_cast<const char*>(content) : "";
      xmlFree(content);
    }
    const std::string inner_group = e.name == "g" && e.has("id") ? e.at("id") : group;
    const std::string inner_clip =
        e.name == "g" && e.has("clip-path") ? clip_id(e.at("clip-path")) : clip;
    out.elements.push_back(e);
    walk(n->children, dx + tx, dy + ty, inner_group, inner_clip, out);
  }
}

}  // namespace

SvgDrawing read_svg(const std::string& bytes) {
  SvgDrawing out;
  xmlDoc* doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "map.svg", nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) {
    const xmlError* error = xmlGetLastError();
    out.error = error != nullptr && error->message != nullptr ? error->message : "not XML";
    return out;
  }
  xmlNode* root = xmlDocGetRootElement(doc);
  if (root != nullptr && std::string(reinterpret_cast<const char*>(root->name)) == "svg") {
    out.parsed = true;
    out.root = attributes_of(root);
    walk(root->children, 0, 0, "", "", out);
  } else {
    out.error = "the root is no <svg>";
  }
  xmlFreeDoc(doc);
  return out;
}

bool have_svg_renderer() {
  return std::system("command -v rsvg-convert >/dev/null 2>&1") == 0;
}

std::optional<std::vector<uint32_t>> render_svg(const std::string& bytes, int width, int height) {
  if (!have_svg_renderer()) return std::nullopt;
  testkit::TempDir dir;
  write_file(dir.file("map.svg"), bytes);
  const std::string command = "rsvg-convert -w " + std::to_string(width) + " -h " +
                              std::to_string(height) + " -o '" + dir.file("map.png") + "' '" +
                              dir.file("map.svg") + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, dir.file("map.png").c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) ||
      static_cast<int>(image.width) != width || static_cast<int>(image.height) != height)
    return std::nullopt;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = (uint32_t{rgb[3 * i]} << 16) | (uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
  return pixels;
}

}  // namespace testkit
