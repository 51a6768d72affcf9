// Parsing kit-gallery's command line.
#include "kit/gallery/gallery_arguments.h"

#include <charconv>

#include "kit/core/errors.h"

namespace kit::gallery {

// Turns the command line into a GalleryArguments and holds the usage text that describes it. One
// pass from left to right matches each argument exactly, and an option with a value also consumes
// the argument after it. A bad argument throws ArgumentError, so a caller gets either a complete
// result or none. Asking for help only sets a flag, so a bad argument after --help still throws.
const char* const kGalleryUsage =
    "usage: kit-gallery [--dark | --side-by-side] [--size WxH] [--screenshot FILE] "
    "[--exit-after-first-frame]\n"
    "  --dark                    start with the dark theme\n"
    "  --side-by-side            the light and the dark theme next to each other\n"
    "  --size WxH                the window's size in logical pixels (default 1280x800)\n"
    "  --screenshot FILE         write a PNG of the first painted frame to FILE and exit\n"
    "  --exit-after-first-frame  print \"first-frame\" once the first frame is painted and exit\n";

namespace {

// The whole text must be a number from 1 to 16384. "800px" parses as 800 but stops at the p, so
// the end check refuses it; a number too large for int sets the error instead.
std::optional<int> dimension(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 16384)
    return std::nullopt;
  return value;
}

ui::Size parseSize(const std::string& text) {
  // The first x splits the text, so "1x2x3" gives "1" and "2x3", and the second half is refused.
  std::size_t x = text.find('x');
  std::optional<int> width, height;
  if (x != std::string::npos) {
    width = dimension(std::string_view(text).substr(0, x));
    height = dimension(std::string_view(text).substr(x + 1));
  }
  if (!width || !height)
    throw ArgumentError("--size takes WxH in pixels, such as 1280x800, not \"" + text + "\"");
  return ui::Size{static_cast<double>(*width), static_cast<double>(*height)};
}

}  // namespace

GalleryArguments parseGalleryArguments(const std::vector<std::string>& arguments) {
  GalleryArguments parsed;
  bool modeGiven = false;
  // Repeating the same theme option is accepted. modeGiven tells the default light mode from a
  // chosen one; without it --dark would conflict with the default.
  auto setMode = [&](GalleryMode mode, const std::string& flag) {
    if (modeGiven && parsed.mode != mode)
      throw ArgumentError(flag + " conflicts with an earlier theme option");
    parsed.mode = mode;
    modeGiven = true;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // Moving i on keeps the loop from reading the value as an option. The value may itself look
    // like one: "--screenshot --dark" names a file "--dark".
    auto value = [&]() -> const std::string& {
      if (i + 1 >= arguments.size()) throw ArgumentError(a + " needs a value");
      return arguments[++i];
    };
    if (a == "--dark") {
      setMode(GalleryMode::dark, a);
    } else if (a == "--side-by-side") {
      setMode(GalleryMode::sideBySide, a);
    } else if (a == "--size") {
      parsed.size = parseSize(value());
    } else if (a == "--screenshot") {
      parsed.screenshot = value();
      if (parsed.screenshot->empty()) throw ArgumentError("--screenshot needs a file name");
    } else if (a == "--exit-after-first-frame") {
      parsed.exitAfterFirstFrame = true;
    } else if (a == "--help" || a == "-h") {
      parsed.help = true;
    } else {
      throw ArgumentError("unknown argument \"" + a + "\"");
    }
  }
  return parsed;
}

}  // namespace kit::gallery
