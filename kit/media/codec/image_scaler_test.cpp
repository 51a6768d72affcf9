// Area averaging row by row: its own size kept byte for byte, exact averages for whole and fractional
// ratios, enlarging, colours weighted by alpha, and a result only after every row.
#include "kit/media/codec/image_scaler.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/core/errors.h"

namespace kit::media {
namespace {

// Rows of grey pixels (alpha 255 unless given).
Image scaled(int sourceWidth, const std::vector<std::vector<int>>& greys, int width, int height, bool opaque,
             int alpha = 255) {
  ImageScaler scaler(sourceWidth, static_cast<int>(greys.size()), width, height, opaque);
  for (const std::vector<int>& row : greys) {
    std::vector<std::uint8_t> rgba;
    for (int grey : row)
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(grey), static_cast<std::uint8_t>(grey),
                               static_cast<std::uint8_t>(grey), static_cast<std::uint8_t>(alpha)});
    scaler.addRow(rgba.data());
  }
  return std::move(scaler).take();
}

std::vector<int> greysOf(const Image& image) {
  std::vector<int> out;
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) out.push_back(image.rgba[i]);
  return out;
}

TEST(ImageScaler, AveragesTheAreaEachPixelCovers) {
  struct Case {
    const char* name;
    int sourceWidth;
    std::vector<std::vector<int>> rows;
    int width, height;
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {"own size", 3, {{1, 2, 3}, {4, 5, 6}}, 3, 2, {1, 2, 3, 4, 5, 6}},
      {"halved", 4, {{0, 100, 200, 40}, {100, 0, 0, 40}}, 2, 1, {50, 70}},
      // Output pixel 0 covers source 0 and half of source 1; pixel 1 the other half and source 2.
      {"three to two across", 3, {{0, 90, 180}}, 2, 1, {30, 150}},
      {"three to two down", 1, {{0}, {90}, {180}}, 1, 2, {30, 150}},
      // Enlarged: the middle output pixel straddles both sources equally.
      {"two to three", 2, {{0, 90}}, 3, 1, {0, 45, 90}},
      {"to one pixel", 2, {{10, 20}, {30, 40}}, 1, 1, {25}},
  };
  for (const Case& c : cases) {
    for (bool opaque : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (opaque ? ", opaque" : ", with alpha"));
      const Image image = scaled(c.sourceWidth, c.rows, c.width, c.height, opaque);
      EXPECT_EQ(image.width, c.width);
      EXPECT_EQ(image.height, c.height);
      EXPECT_EQ(greysOf(image), c.expected);
      EXPECT_EQ(image.rgba[3], 255);
    }
  }
}

TEST(ImageScaler, WeightsColoursByTheirAlpha) {
  // An opaque white pixel beside a transparent black one: the average stays white, half covered.
  ImageScaler scaler(2, 1, 1, 1);
  const std::uint8_t row[] = {255, 255, 255, 255, 0, 0, 0, 0};
  scaler.addRow(row);
  const Image image = std::move(scaler).take();
  EXPECT_EQ(image.rgba, (std::vector<std::uint8_t>{255, 255, 255, 128}));
  // At its own size a transparent pixel keeps its colour bytes.
  ImageScaler same(2, 1, 2, 1);
  const std::uint8_t hidden[] = {1, 2, 3, 0, 4, 5, 6, 7};
  same.addRow(hidden);
  EXPECT_EQ(std::move(same).take().rgba, (std::vector<std::uint8_t>(std::begin(hidden), std::end(hidden))));
}

TEST(ImageScaler, RefusesEmptySidesAndAnUnfinishedImage) {
  EXPECT_THROW(ImageScaler(0, 1, 1, 1), ArgumentError);
  EXPECT_THROW(ImageScaler(1, 1, 1, 0), ArgumentError);
  ImageScaler scaler(1, 2, 1, 1);
  const std::uint8_t row[] = {1, 1, 1, 255};
  scaler.addRow(row);
  EXPECT_THROW(std::move(scaler).take(), StateError);
}

}  // namespace
}  // namespace kit::media
