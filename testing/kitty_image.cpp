#include "testing/kitty_image.h"

#include <cstdint>

namespace testkit {

namespace {

// Padding and any byte outside the alphabet are passed over.
std::string from_base64(std::string_view text) {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    const size_t value = kAlphabet.find(c);
    if (value == std::string_view::npos) continue;
    // For "TQ==", T is 19 and Q is 16, so bits becomes 1232 with 12 bits counted; shifting out the
    // lower 4 gives 77, the letter M. The 4 bits left over are dropped.
    bits = (bits << 6) | static_cast<uint32_t>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return bytes;
}

std::map<std::string, std::string> control_keys(std::string_view control) {
  std::map<std::string, std::string> keys;
  for (size_t from = 0; from < control.size();) {
    size_t comma = control.find(',', from);
    if (comma == std::string_view::npos) comma = control.size();
    const std::string_view pair = control.substr(from, comma - from);
    const size_t equals = pair.find('=');
    if (equals != std::string_view::npos)
      keys[std::string(pair.substr(0, equals))] = std::string(pair.substr(equals + 1));
    from = comma + 1;
  }
  return keys;
}

}  // namespace

KittyImage decode_kitty_image(std::string_view text) {
  KittyImage image;
  bool first = true;
  for (size_t at = 0; (at = text.find("\x1b_G", at)) != std::string_view::npos;) {
    const size_t end = text.find("\x1b\\", at);
    if (end == std::string_view::npos) break;
    const std::string_view body = text.substr(at + 3, end - at - 3);
    const size_t semicolon = body.find(';');
    // Without a semicolon the whole body is control keys, as substr accepts npos for its length.
    std::map<std::string, std::string> keys = control_keys(body.substr(0, semicolon));
    if (first) image.keys = keys;
    first = false;
    if (semicolon != std::string_view::npos)
      image.payload += from_base64(body.substr(semicolon + 1));
    at = end + 2;
    // A missing key reads as "", so a single chunk without "m" completes the image.
    if (keys["m"] != "1") {
      image.complete = true;
      break;
    }
  }
  return image;
}

KittyImage last_kitty_image(std::string_view output) {
  // The match is literal, so "a=T" has to be the first control key and be followed by another.
  const size_t start = output.rfind("\x1b_Ga=T,");
  if (start == std::string_view::npos) return {};
  return decode_kitty_image(output.substr(start));
}

InlineImage decode_inline_image(std::string_view text) {
  InlineImage image;
  const size_t start = text.find("\x1b]1337;File=");
  if (start == std::string_view::npos) return image;
  const size_t from = start + 14;
  const size_t colon = text.find(':', from);
  if (colon == std::string_view::npos) return image;
  const std::string_view arguments = text.substr(from, colon - from);
  for (size_t at = 0; at < arguments.size();) {
    size_t end = arguments.find(';', at);
    if (end == std::string_view::npos) end = arguments.size();
    const std::string_view pair = arguments.substr(at, end - at);
    const size_t equals = pair.find('=');
    if (equals != std::string_view::npos)
      image.arguments[std::string(pair.substr(0, equals))] = std::string(pair.substr(equals + 1));
    at = end + 1;
  }
  size_t end = text.find_first_of("\a\x1b", colon + 1);
  if (end == std::string_view::npos) end = text.size();
  else image.complete = true;
  image.payload = from_base64(text.substr(colon + 1, end - colon - 1));
  return image;
}

}  // namespace testkit
