// The ligatures of an icon font, read from its OpenType tables and applied to an icon's name as a shaper
// applies them, so that drawing an icon needs no text shaping: the icon font's GSUB table holds one ligature
// per icon name ("lock" to the padlock's glyph) and its GPOS table nothing.
//
//   std::optional<kit::qt::IconLigatures> ligatures = kit::qt::IconLigatures::read(gsub, gpos);
//   std::optional<std::uint32_t> glyph = ligatures->ligate(glyphsOfTheName);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit::qt {

class IconLigatures {
 public:
  // From the font's GSUB and GPOS tables; none when they hold more than plain ligatures (other lookups,
  // lookup flags, positioning), which only a shaper applies as the font means them, or are malformed.
  static std::optional<IconLigatures> read(std::string_view gsub, std::string_view gpos);

  // The one glyph the glyphs of a name (by the font's character map) become; none when they become more
  // than one glyph.
  std::optional<std::uint32_t> ligate(const std::vector<std::uint32_t>& glyphs) const;

 private:
  explicit IconLigatures(std::string_view gsub) : gsub_(gsub) {}

  std::string gsub_;
  std::vector<std::uint32_t> subtables_;  // ligature substitution subtables, in lookup order
};

}  // namespace kit::qt
