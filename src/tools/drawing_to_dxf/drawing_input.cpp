// The trace input's checks.
#include "src/tools/drawing_to_dxf/drawing_input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#include "kit/core/errors.h"
#include "kit/crypto/base64.h"

namespace talvaris::drawing_to_dxf {

namespace {

// A run reads its raster three times (the input check, the trace, the output check) from one shared text:
// the last decoding is kept with that text, so the same text is decoded once. Holding the text keeps its
// address from being reused by another.
std::shared_ptr<const std::string> decodedRaster(const kit::Json& encoded) {
  // One entry shared by all callers in the process; the text and its bytes are read and replaced
  // only under the guard.
  static std::mutex guard;
  static kit::Json lastText;
  static std::shared_ptr<const std::string> lastBytes;
  const std::string_view text = encoded.asString();
  {
    const std::lock_guard<std::mutex> lock(guard);
    // Compares address and length, not characters: an equal text stored elsewhere is decoded
    // again. lastBytes is null until a first decoding has succeeded.
    if (lastBytes && lastText.isString() && lastText.asString().data() == text.data() &&
        lastText.asString().size() == text.size()) {
      return lastBytes;
    }
  }
  // Decoding happens outside the lock, so a long raster does not hold up other callers. Two
  // threads may then decode at the same time; each returns its own bytes and the later one stays
  // cached. A failed decoding leaves the entry as it was.
  std::shared_ptr<const std::string> bytes;
  try {
    bytes = std::make_shared<const std::string>(kit::base64Decode(text));
  } catch (const kit::FormatError&) {
    throw DrawingException("invalidInput");
  }
  const std::lock_guard<std::mutex> lock(guard);
  lastText = encoded;
  lastBytes = bytes;
  return bytes;
}

using kit::Json;

[[noreturn]] void refuse(const char* key) {
  throw DrawingException(key);
}

// Goes by how the number is held, so a floating-point value is refused even when it is whole.
bool isIntegerValue(const Json& value) {
  return value.kind() == Json::Kind::integer;
}

bool isFinite(const Json& value) {
  return value.isNumber() && std::isfinite(value.asDouble());
}

bool isLowerHex64(const Json& value) {
  if (!value.isString()) return false;
  const std::string_view text = value.asString();
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// The decoded length a padded Base64 text stands for, or -1 when its length cannot be Base64.
std::int64_t decodedLength(std::string_view text) {
  // Looks at the length and the padding only; bad characters are found by the decoding. A 1 x 1
  // raster has 4 bytes, written as 8 characters ending in "==": 8 / 4 * 3 = 6, less 2, gives 4.
  if (text.size() % 4 != 0) return -1;
  std::int64_t length = static_cast<std::int64_t>(text.size() / 4 * 3);
  if (!text.empty() && text.back() == '=') --length;
  if (text.size() >= 2 && text[text.size() - 2] == '=') --length;
  return length;
}

// A calibration point: [x, y] of finite numbers on the raster (its border included).
std::array<double, 2> calibrationPoint(const Json& value, int width, int height) {
  // A wrong shape or a point off the raster is a "calibration" failure, a coordinate that is no
  // finite number is "invalidInput".
  if (!value.isArray() || value.size() != 2) refuse("calibration");
  if (!isFinite(value[0]) || !isFinite(value[1])) refuse("invalidInput");
  const double x = value[0].asDouble();
  const double y = value[1].asDouble();
  if (x < 0 || y < 0 || x > width || y > height) refuse("calibration");
  return {x, y};
}

}  // namespace

// Checks in a fixed order and throws at the first fault, so an input with several faults reports
// the earliest one: raster, threshold, tolerance, source, then scale.
DrawingInput DrawingInput::parse(const Json& input) {
  const Json& raster = input["raster"];
  if (!raster.isObject()) refuse("invalidInput");
  const Json& w = raster["width"];
  const Json& h = raster["height"];
  // The kind is tested first so that asInt is only reached for an integer.
  const auto side = [](const Json& v) {
    return isIntegerValue(v) && v.asInt() > 0 && v.asInt() <= kMaxRasterSide;
  };
  if (!side(w) || !side(h)) refuse("resolution");
  DrawingInput result;
  result.width = static_cast<int>(w.asInt());
  result.height = static_cast<int>(h.asInt());
  const Json& encoded = raster["rgbaBase64"];
  if (!encoded.isString() || encoded.asString().size() > kMaxRgbaBase64) refuse("invalidInput");
  // The length tells the decoded size: a wrong size is refused before anything is allocated.
  const std::int64_t expected = 4LL * result.width * result.height;
  if (decodedLength(encoded.asString()) != expected) refuse("invalidInput");
  result.rgba = decodedRaster(encoded);
  // The estimate above trusts the padding; this compares the real size. isInk reads without a
  // bounds check and depends on exactly 4 bytes for each pixel.
  if (static_cast<std::int64_t>(result.rgba->size()) != expected) refuse("invalidInput");

  const Json& threshold = input["threshold"];
  if (!isIntegerValue(threshold) || threshold.asInt() < 0 || threshold.asInt() > 255) refuse("invalidInput");
  result.threshold = static_cast<int>(threshold.asInt());
  const Json& tolerance = input["simplificationPx"];
  // Zero is allowed and turns the simplification off.
  if (!isFinite(tolerance) || tolerance.asDouble() < 0 || tolerance.asDouble() > 3) refuse("invalidInput");
  result.simplificationPx = tolerance.asDouble();

  const Json& source = input["source"];
  if (!source.isObject()) refuse("invalidInput");
  if (!isLowerHex64(source["sha256"])) refuse("invalidInput");
  const Json& format = source["format"];
  if (!(format == Json("png") || format == Json("jpeg") || format == Json("svg") || format == Json("pdf"))) {
    refuse("invalidInput");
  }
  if (!isFinite(source["width"]) || !isFinite(source["height"])) refuse("invalidInput");
  const double sourceWidth = source["width"].asDouble();
  const double sourceHeight = source["height"].asDouble();
  if (sourceWidth <= 0) refuse("resolution");
  // Limits the area of the source, which is separate from the raster's size: 4000 x 4000 just
  // passes, 4000 x 4001 does not. The product is taken in doubles, so it cannot overflow an
  // integer.
  if (sourceHeight <= 0 || sourceWidth * sourceHeight > 16'000'000) refuse("resolution");
  const Json& page = source["page"];
  // A PDF has to name its page, from 1 to 20; null is refused here, while the other formats accept
  // it.
  if (format == Json("pdf")) {
    if (!isIntegerValue(page) || page.asInt() < 1 || page.asInt() > 20) refuse("invalidInput");
  } else if (!page.isNull() && page != Json(1)) {
    // A raster source has one page: any other number would be echoed as a page that was never read.
    refuse("invalidInput");
  }
  result.source = source;

  // Only the value true selects unitless output; anything else needs a calibration. Giving both is
  // refused, as they contradict each other.
  if (input["unitless"] == Json(true)) {
    if (!input["calibration"].isNull()) refuse("calibration");
    result.unitless = true;
    result.scale = 1;
    return result;
  }
  const Json& calibration = input["calibration"];
  if (!calibration.isObject()) refuse("calibration");
  const auto a = calibrationPoint(calibration["a"], result.width, result.height);
  const auto b = calibrationPoint(calibration["b"], result.width, result.height);
  if (!isFinite(calibration["lengthMm"])) refuse("invalidInput");
  const double length = calibration["lengthMm"].asDouble();
  const double distance = std::hypot(a[0] - b[0], a[1] - b[1]);
  // Two equal points divide by zero here; the result is not used, because the next line refuses a
  // zero distance. Points 100 pixels apart with a length of 50 mm give 0.5 mm per pixel.
  const double scale = length / distance;
  // The tests on scale also catch quotients that overflow to infinity or shrink to zero although
  // length and distance are both positive.
  if (length <= 0 || distance == 0 || !std::isfinite(scale) || scale <= 0) refuse("calibration");
  result.scale = scale;
  result.calibration = calibration;
  return result;
}

// Pixels are numbered row by row, y * width + x, with four bytes each. The bytes are read as
// unsigned, since a plain char may be signed and turn 255 into -1. A luminance equal to the
// threshold counts as background.
bool DrawingInput::isInk(std::size_t pixel) const {
  const auto* p = reinterpret_cast<const std::uint8_t*>(rgba->data()) + 4 * pixel;
  return drawingLuminance(p[0], p[1], p[2], p[3]) < threshold;
}

// Suspects a dark background in two steps: more than 60 % of the sampled pixels are ink, and so is
// more than 85 % of each of the four borders. A heavy drawing with a light margin passes the first
// test and fails the second.
bool DrawingInput::backgroundFrameSuspected() const {
  // Integer division: a longer side of 2048 gives a step of 8 and 256 samples along it, and any
  // side below 512 is read pixel by pixel.
  const int step = std::max(1, std::max(width, height) / 256);
  std::size_t samples = 0;
  std::size_t ink = 0;
  for (int y = 0; y < height; y += step) {
    for (int x = 0; x < width; x += step) {
      ++samples;
      if (isInk(static_cast<std::size_t>(y) * width + x)) ++ink;
    }
  }
  // At least pixel (0, 0) is sampled, since parse admits no empty side, so the division is
  // defined. Exactly 60 % is not suspected.
  if (static_cast<double>(ink) / samples <= 0.6) return false;
  // Samples one row or one column, whose index is fixed, with the same step as the grid above.
  const auto border = [&](bool row, int fixed) {
    std::size_t count = 0;
    std::size_t inked = 0;
    const int length = row ? width : height;
    for (int i = 0; i < length; i += step) {
      ++count;
      const std::size_t pixel =
          row ? static_cast<std::size_t>(fixed) * width + i : static_cast<std::size_t>(i) * width + fixed;
      if (isInk(pixel)) ++inked;
    }
    return static_cast<double>(inked) / count > 0.85;
  };
  return border(true, 0) && border(true, height - 1) && border(false, 0) && border(false, width - 1);
}

}  // namespace talvaris::drawing_to_dxf
