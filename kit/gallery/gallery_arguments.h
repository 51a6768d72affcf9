// The command line of kit-gallery, kit's demo program.
//
//   GalleryArguments args = parseGalleryArguments({"--dark", "--size", "1024x768", "--screenshot", "g.png"});
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/gallery/gallery_app.h"
#include "kit/paint/geometry.h"

namespace kit::gallery {

struct GalleryArguments {
  GalleryMode mode = GalleryMode::light;
  ui::Size size{1280, 800};               // the window's logical size
  std::optional<std::string> screenshot;  // write a PNG of the first painted frame here and exit
  bool exitAfterFirstFrame = false;       // print "first-frame" once it is painted and exit
  bool help = false;
};

// The usage text of --help and of argument errors.
extern const char* const kGalleryUsage;

// The arguments after the program's name; a kit::ArgumentError naming the offending one.
GalleryArguments parseGalleryArguments(const std::vector<std::string>& arguments);

}  // namespace kit::gallery
