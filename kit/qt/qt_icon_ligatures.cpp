// Plain OpenType ligatures: the lookups of the ligature features, each subtable's coverage and ligature sets.
#include "kit/qt/qt_icon_ligatures.h"

#include <algorithm>

namespace kit::qt {

namespace {

constexpr std::uint16_t kLigatureLookup = 4;
constexpr std::uint16_t kExtensionLookup = 7;

// Big-endian reads that fail past the table's end.
class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}
  std::optional<std::uint16_t> u16(std::size_t at) const {
    if (at + 2 > data_.size() || at + 2 < at) return std::nullopt;
    return static_cast<std::uint16_t>((static_cast<unsigned char>(data_[at]) << 8) |
                                      static_cast<unsigned char>(data_[at + 1]));
  }
  std::optional<std::uint32_t> u32(std::size_t at) const {
    const std::optional<std::uint16_t> high = u16(at);
    const std::optional<std::uint16_t> low = u16(at + 2);
    if (!high || !low) return std::nullopt;
    return (static_cast<std::uint32_t>(*high) << 16) | *low;
  }
  std::optional<std::string_view> tag(std::size_t at) const {
    if (at + 4 > data_.size()) return std::nullopt;
    return data_.substr(at, 4);
  }

 private:
  std::string_view data_;
};

// The features a shaper applies to Latin text by default and that an icon font uses for its names.
bool isLigatureFeature(std::string_view tag) {
  return tag == "rlig" || tag == "liga";
}

// The coverage index of `glyph` in the coverage table at `at`.
std::optional<std::uint16_t> coverageIndex(const Reader& r, std::size_t at, std::uint32_t glyph) {
  const std::optional<std::uint16_t> format = r.u16(at);
  const std::optional<std::uint16_t> count = r.u16(at + 2);
  if (!format || !count) return std::nullopt;
  if (*format == 1) {
    // Glyphs in increasing order.
    std::size_t low = 0, high = *count;
    while (low < high) {
      const std::size_t mid = (low + high) / 2;
      const std::optional<std::uint16_t> g = r.u16(at + 4 + 2 * mid);
      if (!g) return std::nullopt;
      if (*g == glyph) return static_cast<std::uint16_t>(mid);
      if (*g < glyph) {
        low = mid + 1;
      } else {
        high = mid;
      }
    }
    return std::nullopt;
  }
  if (*format == 2) {
    for (std::size_t i = 0; i < *count; ++i) {
      const std::size_t range = at + 4 + 6 * i;
      const std::optional<std::uint16_t> start = r.u16(range), end = r.u16(range + 2),
                                         first = r.u16(range + 4);
      if (!start || !end || !first) return std::nullopt;
      if (glyph >= *start && glyph <= *end) return static_cast<std::uint16_t>(*first + (glyph - *start));
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<IconLigatures> IconLigatures::read(std::string_view gsub, std::string_view gpos) {
  // Positioning would move the glyphs a shaper places: nothing of it may be there.
  if (!gpos.empty()) {
    const Reader p(gpos);
    const std::optional<std::uint16_t> features = p.u16(6);
    if (!features) return std::nullopt;
    const std::optional<std::uint16_t> featureCount = p.u16(*features);
    if (!featureCount || *featureCount != 0) return std::nullopt;
  }
  const Reader r(gsub);
  const std::optional<std::uint16_t> major = r.u16(0), featureList = r.u16(6), lookupList = r.u16(8);
  if (!major || *major != 1 || !featureList || !lookupList) return std::nullopt;
  const std::optional<std::uint16_t> featureCount = r.u16(*featureList);
  const std::optional<std::uint16_t> lookupCount = r.u16(*lookupList);
  if (!featureCount || !lookupCount) return std::nullopt;
  std::vector<std::uint16_t> lookups;
  for (std::size_t i = 0; i < *featureCount; ++i) {
    const std::size_t record = *featureList + 2 + 6 * i;
    const std::optional<std::string_view> tag = r.tag(record);
    const std::optional<std::uint16_t> offset = r.u16(record + 4);
    if (!tag || !offset) return std::nullopt;
    if (!isLigatureFeature(*tag)) return std::nullopt;
    const std::size_t feature = *featureList + *offset;
    const std::optional<std::uint16_t> count = r.u16(feature + 2);
    if (!count) return std::nullopt;
    for (std::size_t k = 0; k < *count; ++k) {
      const std::optional<std::uint16_t> index = r.u16(feature + 4 + 2 * k);
      if (!index || *index >= *lookupCount) return std::nullopt;
      lookups.push_back(*index);
    }
  }
  std::sort(lookups.begin(), lookups.end());
  lookups.erase(std::unique(lookups.begin(), lookups.end()), lookups.end());
  // One lookup: within it the first subtable that applies is the one a shaper takes; a later lookup could
  // change its result again.
  if (lookups.size() > 1) return std::nullopt;
  IconLigatures out(gsub);
  for (const std::uint16_t index : lookups) {
    const std::optional<std::uint16_t> offset = r.u16(*lookupList + 2 + 2 * std::size_t{index});
    if (!offset) return std::nullopt;
    const std::size_t lookup = *lookupList + *offset;
    const std::optional<std::uint16_t> type = r.u16(lookup), flags = r.u16(lookup + 2),
                                       count = r.u16(lookup + 4);
    // Flags skip glyph classes or marks, which only the font's other tables tell.
    if (!type || !flags || !count || *flags != 0) return std::nullopt;
    for (std::size_t s = 0; s < *count; ++s) {
      const std::optional<std::uint16_t> subtableOffset = r.u16(lookup + 6 + 2 * s);
      if (!subtableOffset) return std::nullopt;
      std::size_t subtable = lookup + *subtableOffset;
      std::uint16_t subtableType = *type;
      if (subtableType == kExtensionLookup) {
        const std::optional<std::uint16_t> format = r.u16(subtable), extensionType = r.u16(subtable + 2);
        const std::optional<std::uint32_t> extensionOffset = r.u32(subtable + 4);
        if (!format || *format != 1 || !extensionType || !extensionOffset) return std::nullopt;
        subtableType = *extensionType;
        subtable += *extensionOffset;
      }
      const std::optional<std::uint16_t> format = r.u16(subtable);
      if (subtableType != kLigatureLookup || !format || *format != 1) return std::nullopt;
      out.subtables_.push_back(static_cast<std::uint32_t>(subtable));
    }
  }
  return out;
}

std::optional<std::uint32_t> IconLigatures::ligate(const std::vector<std::uint32_t>& glyphs) const {
  if (glyphs.empty() || std::find(glyphs.begin(), glyphs.end(), 0u) != glyphs.end()) return std::nullopt;
  const Reader r(gsub_);
  for (const std::uint32_t subtable : subtables_) {
    const std::optional<std::uint16_t> coverage = r.u16(subtable + 2);
    const std::optional<std::uint16_t> setCount = r.u16(subtable + 4);
    if (!coverage || !setCount) return std::nullopt;
    const std::optional<std::uint16_t> index = coverageIndex(r, subtable + *coverage, glyphs.front());
    if (!index) continue;
    if (*index >= *setCount) return std::nullopt;
    const std::optional<std::uint16_t> setOffset = r.u16(subtable + 6 + 2 * std::size_t{*index});
    if (!setOffset) return std::nullopt;
    const std::size_t set = subtable + *setOffset;
    const std::optional<std::uint16_t> ligatureCount = r.u16(set);
    if (!ligatureCount) return std::nullopt;
    // The first ligature whose components follow the first glyph wins, as a shaper takes it.
    for (std::size_t l = 0; l < *ligatureCount; ++l) {
      const std::optional<std::uint16_t> ligatureOffset = r.u16(set + 2 + 2 * l);
      if (!ligatureOffset) return std::nullopt;
      const std::size_t ligature = set + *ligatureOffset;
      const std::optional<std::uint16_t> glyph = r.u16(ligature), components = r.u16(ligature + 2);
      if (!glyph || !components || *components == 0) return std::nullopt;
      if (*components > glyphs.size()) continue;
      bool matches = true;
      for (std::size_t c = 1; c < *components && matches; ++c) {
        const std::optional<std::uint16_t> component = r.u16(ligature + 4 + 2 * (c - 1));
        if (!component) return std::nullopt;
        matches = *component == glyphs[c];
      }
      if (!matches) continue;
      // A ligature of part of the name leaves more than one glyph.
      if (*components != glyphs.size()) return std::nullopt;
      return *glyph;
    }
  }
  // No ligature: the name stays its letters, one glyph only when it is one letter.
  if (glyphs.size() == 1) return glyphs.front();
  return std::nullopt;
}

}  // namespace kit::qt
