#pragma once
// Reading back an image sent with the kitty graphics protocol, so a test can
// compare what reached the terminal with the framebuffer.
#include <map>
#include <string>
#include <string_view>

namespace testkit {

// The keys of an image's first chunk and its payload put together from
// every chunk, each base64 of its own; `complete` once a chunk without
// "m=1" has ended it.
struct KittyImage {
  std::map<std::string, std::string> keys;
  std::string payload;
  bool complete = false;
};

// The first image in `text` (from its first "ESC _ G").
KittyImage decode_kitty_image(std::string_view text);

// The last image in a terminal's output: the one the last "a=T" starts.
KittyImage last_kitty_image(std::string_view output);

// An image sent with the inline image protocol (iTerm2's): the arguments
// of "ESC ] 1337 ; File=" and its payload, decoded; `complete` once the
// BEL or ST that ends it has come.
struct InlineImage {
  std::map<std::string, std::string> arguments;
  std::string payload;
  bool complete = false;
};

// The first inline image in `text`.
InlineImage decode_inline_image(std::string_view text);

}  // namespace testkit
