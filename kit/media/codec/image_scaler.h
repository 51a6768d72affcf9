// kit::media::ImageScaler: scales an image that arrives row by row (RGBA, from the top) to a set size by
// area averaging, colours weighted by their alpha (at its own size the rows are kept as they are). It keeps
// one row of sums besides the result, so a decoder can feed it its rows without ever holding the image at
// full size.
//
//   ImageScaler scaler(sourceWidth, sourceHeight, 2048, 1365);
//   for (each source row) scaler.addRow(row);
//   Image image = std::move(scaler).take();
#pragma once

#include <cstdint>
#include <vector>

#include "kit/media/image_codec.h"

namespace kit::media {

class ImageScaler {
 public:
  // kit::ArgumentError for a side below 1. `opaque`: every source alpha is 255 (no weighting by it).
  ImageScaler(int sourceWidth, int sourceHeight, int width, int height, bool opaque = false);

  // One source row of `sourceWidth` RGBA pixels; rows past the last are ignored.
  void addRow(const std::uint8_t* rgba);
  // The result; kit::StateError before every source row was added.
  Image take() &&;

 private:
  struct Tap {
    int first = 0;    // first source column
    int count = 0;    // source columns it covers
    int weights = 0;  // index of its first weight in weights_
  };
  void addWeighted(float weight);
  void finishRow();

  int sourceWidth_, sourceHeight_;
  bool opaque_;
  Image out_;
  std::vector<Tap> taps_;
  std::vector<float> weights_;
  std::vector<float> row_;   // the source row scaled across: alpha-weighted r, g, b and alpha per pixel
  std::vector<float> sums_;  // the output row being summed
  int sourceRow_ = 0;
  int outRow_ = 0;
};

}  // namespace kit::media
