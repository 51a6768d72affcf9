// The trace input: one change per case against the key it gives (the first failing check decides), the
// luminance rule and the frame judgement.
#include "src/tools/drawing_to_dxf/drawing_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kit/crypto/base64.h"
#include "src/tools/drawing_to_dxf/testing/drawing_fixture.h"

namespace talvaris::drawing_to_dxf {
namespace {

using kit::Json;
using testing::rasterOf;
using testing::traceInput;

// Builds one valid trace input, changes it a step at a time and compares the key that parse fails
// with. keyOf turns a parse into a string, "" standing for an accepted input, so that accepted and
// refused cases share one table. The edit helpers return a new map and leave their argument as it
// was, so the same base serves case after case; the raster and source helpers rebuild the nested
// map first and then the outer one. The later tests read the scale, the copied fields and the ink
// and frame judgements from inputs that parse accepted.
std::string keyOf(const Json& input) {
  try {
    DrawingInput::parse(input);
    return "";
  } catch (const DrawingException& failure) {
    return failure.key();
  }
}

Json with(const Json& input, std::string_view key, Json value) {
  return kit::JsonObjectBuilder(input).set(key, std::move(value)).build();
}
Json without(const Json& input, std::string_view key) {
  return kit::JsonObjectBuilder(input).remove(key).build();
}
Json withRaster(const Json& input, std::string_view key, Json value) {
  return with(input, "raster", with(input["raster"], key, std::move(value)));
}
Json withSource(const Json& input, std::string_view key, Json value) {
  return with(input, "source", with(input["source"], key, std::move(value)));
}
// Takes "unitless" out before the calibration goes in, because the two together are refused with
// "calibration", whatever the points are.
Json calibrated(const Json& input, Json calibration) {
  return with(without(input, "unitless"), "calibration", std::move(calibration));
}
// The points are Json and not pairs of numbers, so that a case can also pass three numbers or a
// text in place of a coordinate.
Json calibration(Json a, Json b, Json length) {
  return Json::object({{"a", std::move(a)}, {"b", std::move(b)}, {"lengthMm", std::move(length)}});
}

TEST(DrawingInputParse, EachChangeGivesItsKey) {
  // The calibration cases are measured against this 10 x 8 raster: the far corner (10, 8) is still
  // accepted as a point, while x = 10.5 lies outside.
  const Json base = traceInput(10, 8, rasterOf(10, 8, [](int x, int) { return x < 5; }));
  // 319 bytes where the raster needs 4 * 10 * 8 = 320. With padding both lengths encode to 428
  // characters, so a check of the text's length alone could not tell them apart; the decoded size
  // has to be compared.
  const std::string sevenBytes = kit::base64Encode(std::string(4 * 10 * 8 - 1, '\0'));
  std::string notBase64 = kit::base64Encode(std::string(4 * 10 * 8, '\0'));
  // '!' is outside the Base64 alphabet, and replacing a character keeps the text as long as that
  // of a full raster, so the case rests on the alphabet and not on the length.
  notBase64[0] = '!';
  // A PDF source needs a page, so the PDF cases start from one that is already valid and change
  // its page alone.
  const Json pdf = withSource(withSource(base, "format", Json("pdf")), "page", Json(3));
  // The first row proves the base valid, so a key in a later row comes from that row's change.
  // Limits are tried from both sides: a source of 4000 x 4000 = 16,000,000 pixels passes and 4000
  // x 4001 = 16,004,000 does not. In the overflow row each number is finite, but 1e300 / 1e-300
  // would be 1e600, beyond the range of a double.
  const struct {
    const char* name;
    Json input;
    std::string key;
  } cases[] = {
      {"the base input", base, ""},
      {"2048 x 2048", traceInput(2048, 2048, std::string(4 * 2048 * 2048, '\xFF')), ""},
      {"no raster", without(base, "raster"), "invalidInput"},
      {"2049 x 1", traceInput(2049, 1, std::string(4 * 2049, '\xFF')), "resolution"},
      {"0 x 10", withRaster(base, "width", Json(0)), "resolution"},
      {"width 10.0", withRaster(base, "width", Json(10.0)), "resolution"},
      {"a bad size before a bad threshold",
       with(withRaster(base, "height", Json(-1)), "threshold", Json(256)), "resolution"},
      {"no pixels", withRaster(base, "rgbaBase64", Json(nullptr)), "invalidInput"},
      {"one byte short", withRaster(base, "rgbaBase64", Json(sevenBytes)), "invalidInput"},
      {"not Base64", withRaster(base, "rgbaBase64", Json(notBase64)), "invalidInput"},
      {"threshold 255", with(base, "threshold", Json(255)), ""},
      {"threshold 256", with(base, "threshold", Json(256)), "invalidInput"},
      {"threshold 128.0", with(base, "threshold", Json(128.0)), "invalidInput"},
      {"tolerance 3", with(base, "simplificationPx", Json(3)), ""},
      {"tolerance 3.0001", with(base, "simplificationPx", Json(3.0001)), "invalidInput"},
      {"tolerance -0.5", with(base, "simplificationPx", Json(-0.5)), "invalidInput"},
      {"tolerance as text", with(base, "simplificationPx", Json("1")), "invalidInput"},
      {"no source", without(base, "source"), "invalidInput"},
      {"an upper-case source hash", withSource(base, "sha256", Json(std::string(64, 'A'))), "invalidInput"},
      {"a source in TIFF", withSource(base, "format", Json("tiff")), "invalidInput"},
      {"a source width as text", withSource(base, "width", Json("10")), "invalidInput"},
      {"a source of 4000 x 4000", withSource(withSource(base, "width", Json(4000)), "height", Json(4000)),
       ""},
      {"a source of 4000 x 4001", withSource(withSource(base, "width", Json(4000)), "height", Json(4001)),
       "resolution"},
      {"a source of width 0", withSource(base, "width", Json(0)), "resolution"},
      {"a PDF page 3", pdf, ""},
      {"a PDF without page", with(pdf, "source", without(pdf["source"], "page")), "invalidInput"},
      {"a PDF page 21", withSource(pdf, "page", Json(21)), "invalidInput"},
      {"a PNG page 1", withSource(base, "page", Json(1)), ""},
      {"a PNG page null", withSource(base, "page", Json(nullptr)), ""},
      {"a PNG page 3", withSource(base, "page", Json(3)), "invalidInput"},
      {"unitless with a calibration", with(base, "calibration", calibration({0, 0}, {10, 0}, Json(5))),
       "calibration"},
      {"unitless with a null calibration", with(base, "calibration", Json(nullptr)), ""},
      {"unitless as text", with(base, "unitless", Json("true")), "calibration"},
      {"calibrated corner to corner", calibrated(base, calibration({0, 0}, {10, 8}, Json(50))), ""},
      {"calibrated with equal points", calibrated(base, calibration({1, 1}, {1, 1}, Json(50))),
       "calibration"},
      {"a point of three numbers", calibrated(base, calibration({1, 2, 3}, {5, 5}, Json(50))), "calibration"},
      {"a point with a text", calibrated(base, calibration({1, "x"}, {5, 5}, Json(50))), "invalidInput"},
      {"a point beyond the raster", calibrated(base, calibration({0, 0}, {10.5, 0}, Json(50))),
       "calibration"},
      {"a length as text", calibrated(base, calibration({0, 0}, {10, 0}, Json("50"))), "invalidInput"},
      {"a length of 0", calibrated(base, calibration({0, 0}, {10, 0}, Json(0))), "calibration"},
      {"a length that overflows the scale", calibrated(base, calibration({0, 0}, {1e-300, 0}, Json(1e300))),
       "calibration"},
  };
  // EXPECT_EQ lets the loop go on after a failed row, and the name tells which row it was.
  for (const auto& c : cases) EXPECT_EQ(keyOf(c.input), c.key) << c.name;
}

TEST(DrawingInputParse, KeepsTheScaleAndTheCopies) {
  const Json base = traceInput(200, 100, rasterOf(200, 100, [](int, int) { return false; }));
  // "note" is a source field that no check here concerns; it shows that the source is kept with
  // its extra fields.
  const Json input =
      calibrated(withSource(base, "note", Json("kept")), calibration({0, 0}, {100, 0}, Json(50)));
  const DrawingInput parsed = DrawingInput::parse(input);
  // 50 mm over a distance of 100 pixels gives 0.5 mm per pixel, which a double holds exactly, so
  // no tolerance is needed.
  EXPECT_EQ(parsed.scale, 0.5);
  EXPECT_FALSE(parsed.unitless);
  EXPECT_EQ(parsed.calibration, input["calibration"]);
  EXPECT_EQ(parsed.source["note"], Json("kept"));
  EXPECT_EQ(parsed.rgba->size(), 200u * 100 * 4);
  const DrawingInput unitless = DrawingInput::parse(base);
  EXPECT_EQ(unitless.scale, 1);
  EXPECT_TRUE(unitless.calibration.isNull());
}

TEST(DrawingInput, InkIsLuminanceOnWhiteBelowTheThreshold) {
  // Exact comparison works here because alpha is 0: the colour term vanishes and 1 * 255 remains.
  // The opaque cases sum rounded weights and need a tolerance.
  EXPECT_EQ(drawingLuminance(0, 0, 0, 0), 255);  // transparent reads as white
  EXPECT_NEAR(drawingLuminance(255, 255, 255, 255), 255, 1e-9);
  EXPECT_NEAR(drawingLuminance(0, 255, 0, 255), 0.7152 * 255, 1e-9);
  // A = 51 gives alpha 0.2, and black adds nothing, so the white background leaves 0.8 * 255 =
  // 204.
  EXPECT_NEAR(drawingLuminance(0, 0, 0, 51), 255 * 0.8, 1e-9);
  // Two opaque greys, 128 and 127. The three weights add up to 1, so a grey's luminance is its own
  // value.
  const std::string pixels = {'\x80', '\x80', '\x80', '\xFF', '\x7F', '\x7F', '\x7F', '\xFF'};
  // The comparison is strict: at threshold 128 the grey 127 is ink and 128 is not, at 129 both
  // are, and at 0 nothing can be, since a luminance is never negative.
  for (const auto& [threshold, first, second] :
       {std::tuple{128, false, true}, {129, true, true}, {0, false, false}}) {
    Json input = traceInput(2, 1, pixels);
    input = with(input, "threshold", Json(threshold));
    const DrawingInput parsed = DrawingInput::parse(input);
    EXPECT_EQ(parsed.isInk(0), first) << threshold;
    EXPECT_EQ(parsed.isInk(1), second) << threshold;
  }
}

TEST(DrawingInput, SuspectsAFrameWhenInkDominatesAndReachesEveryBorder) {
  // Rasters are square, width by width. The refused rows break one condition each: the white
  // column and the white margin leave 98 % and 82 % ink but an empty border, while "half the area"
  // fills all four borders and stops at 2174 of 4096 pixels, about 53 %.
  const struct {
    const char* name;
    int width;
    std::function<bool(int, int)> ink;
    bool suspected;
  } cases[] = {
      {"all black", 64, [](int, int) { return true; }, true},
      {"a white column on the left", 64, [](int x, int) { return x != 0; }, false},
      {"a white margin", 64, [](int x, int y) { return x > 2 && y > 2 && x < 61 && y < 61; }, false},
      {"half the area", 64, [](int x, int y) { return x < 32 || y == 0 || y == 63 || x == 63; }, false},
      {"a large raster sampled every 2nd pixel", 600, [](int x, int) { return x % 2 == 0 || x == 599; },
       true},
  };
  for (const auto& c : cases) {
    const DrawingInput input =
        DrawingInput::parse(traceInput(c.width, c.width, rasterOf(c.width, c.width, c.ink)));
    // In the 600-pixel row 301 of 600 columns are ink, about 50 %, which is too little when
    // counted in full. Sampling every 2nd pixel meets the even, inked columns, so the frame is
    // suspected; column 599 is inked so that the right border counts as well.
    EXPECT_EQ(input.backgroundFrameSuspected(), c.suspected) << c.name;
  }
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
