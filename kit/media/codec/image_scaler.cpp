// Area-averaging scale of rows as they arrive.
#include "kit/media/codec/image_scaler.h"

#include <algorithm>
#include <cstring>

#include "kit/core/errors.h"

namespace kit::media {

namespace {

// Four channels at once (GCC and Clang vector extensions).
using Float4 = float __attribute__((vector_size(16)));
using Bytes4 = std::uint8_t __attribute__((vector_size(4)));

// Overlap of [a0, a1) and [b0, b1).
std::int64_t overlap(std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1) {
  // The outer max turns the negative difference of two disjoint spans into 0, so callers need no
  // separate test.
  return std::max<std::int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}

// Adding 0.5 before the truncating cast rounds to nearest, so 127.5 gives 128. The clamp comes
// before the cast because converting a float outside the target's range is undefined.
std::uint8_t channel(float value) {
  return static_cast<std::uint8_t>(std::clamp(value + 0.5F, 0.0F, 255.0F));
}

}  // namespace

ImageScaler::ImageScaler(int sourceWidth, int sourceHeight, int width, int height, bool opaque)
    : sourceWidth_(sourceWidth), sourceHeight_(sourceHeight), opaque_(opaque) {
  if (sourceWidth < 1 || sourceHeight < 1 || width < 1 || height < 1)
    throw ArgumentError("an image side to scale is below 1");
  out_.width = width;
  out_.height = height;
  out_.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // Source column i spans [i * width, (i + 1) * width), output column x spans [x * sourceWidth, ...).
  const std::int64_t sw = sourceWidth, w = width;
  taps_.resize(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    // On this shared grid every boundary is a whole number. From 3 columns to 2, output 0 spans
    // [0, 3) and meets source 0 over 2 units and source 1 over 1, giving weights 2/3 and 1/3.
    const std::int64_t begin = x * sw, end = (x + 1) * sw;
    Tap& tap = taps_[static_cast<std::size_t>(x)];
    tap.first = static_cast<int>(begin / w);
    tap.weights = static_cast<int>(weights_.size());
    for (std::int64_t i = tap.first; i < sw && i * w < end; ++i) {
      // The overlaps of one output column add up to sw, so its weights sum to 1 and a flat colour
      // keeps its value.
      weights_.push_back(static_cast<float>(overlap(i * w, (i + 1) * w, begin, end)) /
                         static_cast<float>(sw));
      ++tap.count;
    }
  }
  row_.resize(static_cast<std::size_t>(width) * 4);
  sums_.assign(static_cast<std::size_t>(width) * 4, 0.0F);
}

void ImageScaler::addRow(const std::uint8_t* rgba) {
  if (sourceRow_ >= sourceHeight_) return;
  // Copying bypasses the sums, which would lose the colour bytes of pixels with alpha 0.
  if (sourceWidth_ == out_.width && sourceHeight_ == out_.height) {
    const std::size_t bytes = static_cast<std::size_t>(out_.width) * 4;
    std::copy(rgba, rgba + bytes, out_.rgba.data() + static_cast<std::size_t>(sourceRow_) * bytes);
    ++sourceRow_;
    return;
  }
  for (std::size_t x = 0; x < taps_.size(); ++x) {
    const Tap& tap = taps_[x];
    const std::uint8_t* p = rgba + static_cast<std::size_t>(tap.first) * 4;
    const float* weight = weights_.data() + tap.weights;
    Float4 sum = {0, 0, 0, 0};
    for (int k = 0; k < tap.count; ++k, p += 4) {
      Bytes4 bytes;
      std::memcpy(&bytes, p, 4);
      Float4 pixel = __builtin_convertvector(bytes, Float4);
      if (opaque_) {
        sum += weight[k] * pixel;
      } else {
        const float covered = weight[k] * pixel[3];
        // With the alpha lane set to 1, the multiplication below leaves the covered alpha itself
        // in lane 3, beside colours already multiplied by it.
        pixel[3] = 1;
        sum += covered * pixel;
      }
    }
    std::memcpy(row_.data() + x * 4, &sum, sizeof sum);
  }
  // Source row r spans [r * height, (r + 1) * height), output row j spans [j * sourceHeight, ...).
  const std::int64_t h = out_.height, sh = sourceHeight_;
  const std::int64_t top = sourceRow_ * h, bottom = (sourceRow_ + 1) * h;
  // One source row may end several output rows or only part of one. From 2 rows to 3, source row 0
  // fills output row 0, then adds half of output row 1, which stays open until the next call.
  while (outRow_ < out_.height) {
    const std::int64_t begin = outRow_ * sh, end = (outRow_ + 1) * sh;
    const std::int64_t covered = overlap(top, bottom, begin, end);
    if (covered > 0) addWeighted(static_cast<float>(covered) / static_cast<float>(sh));
    if (end > bottom) break;
    finishRow();
  }
  ++sourceRow_;
}

void ImageScaler::addWeighted(float weight) {
  for (std::size_t i = 0; i < sums_.size(); ++i) sums_[i] += weight * row_[i];
}

void ImageScaler::finishRow() {
  std::uint8_t* out =
      out_.rgba.data() + static_cast<std::size_t>(outRow_) * static_cast<std::size_t>(out_.width) * 4;
  for (std::size_t i = 0; i < sums_.size(); i += 4, out += 4) {
    const float a = sums_[i + 3];
    if (opaque_) {
      out[0] = channel(sums_[i]);
      out[1] = channel(sums_[i + 1]);
      out[2] = channel(sums_[i + 2]);
      out[3] = 255;
    } else if (a > 0) {
      // Dividing by the summed alpha undoes the weighting. Opaque white averaged with a
      // transparent pixel has a = 127.5 and colour sums of 32512.5, so the colour returns to 255
      // and alpha rounds to 128.
      const float inverse = 1.0F / a;
      out[0] = channel(sums_[i] * inverse);
      out[1] = channel(sums_[i + 1] * inverse);
      out[2] = channel(sums_[i + 2] * inverse);
      out[3] = channel(a);
    } else {
      out[0] = out[1] = out[2] = out[3] = 0;
    }
  }
  // addWeighted only adds, so the next output row has to start from zero.
  std::fill(sums_.begin(), sums_.end(), 0.0F);
  ++outRow_;
}

Image ImageScaler::take() && {
  if (sourceRow_ < sourceHeight_) throw StateError("the image to scale lacks rows");
  return std::move(out_);
}

}  // namespace kit::media
