// Colours as 32-bit ARGB values.
//
//   kit::ui::Color red = kit::ui::Color::fromRgb(0xE5, 0x39, 0x35);
#pragma once

#include <cstdint>

namespace kit::ui {

// Packs a colour into one 32-bit word, alpha in the top byte followed by red, green and blue, and
// reads a channel back by shifting and truncating to a byte.
struct Color {
  std::uint32_t argb = 0xFF000000;
  static constexpr Color fromArgb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Channels are widened before the shift, since a plain byte would be promoted to a signed int.
    // Alpha 255 with E5, 39, 35 gives 0xFFE53935.
    return {(std::uint32_t{a} << 24) | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b};
  }
  static constexpr Color fromRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return fromArgb(255, r, g, b);
  }
  static constexpr Color transparent() { return {0}; }
  static constexpr Color black() { return {0xFF000000}; }
  static constexpr Color white() { return {0xFFFFFFFF}; }
  constexpr std::uint8_t alpha() const { return static_cast<std::uint8_t>(argb >> 24); }
  constexpr std::uint8_t red() const { return static_cast<std::uint8_t>(argb >> 16); }
  constexpr std::uint8_t green() const { return static_cast<std::uint8_t>(argb >> 8); }
  constexpr std::uint8_t blue() const { return static_cast<std::uint8_t>(argb); }
  // The mask clears the old alpha first; the colour channels are not scaled by the new one.
  constexpr Color withAlpha(std::uint8_t a) const { return {(argb & 0x00FFFFFF) | (std::uint32_t{a} << 24)}; }
  friend constexpr bool operator==(Color, Color) = default;
};

}  // namespace kit::ui
