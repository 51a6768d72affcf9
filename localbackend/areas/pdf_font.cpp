// The stand-in's PDF font: LiberationSans read from its TrueType file and embedded whole.
#include "localbackend/areas/pdf_font.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>

#include "kit/core/errors.h"
#include "kit/text/utf8.h"
#include "localbackend/areas/area_support.h"

namespace talvaris::localbackend {
namespace {

// Reads a TrueType file into a glyph map and advance widths, turns UTF-8 text into one-byte font
// codes, and wraps both in PDF objects. Text for a content stream goes through fontCodes and then
// pdfString; measuring and the /Widths array go from a code back to its code point through
// codePointOf, so the three must agree on the same code table. The parsed font is loaded on first
// use and then shared read-only. pdfOfPages places the font objects first, adds a page and a
// content object per entry, and hands the list to pdfOfObjects.
struct TrueType {
  std::string bytes;
  int unitsPerEm = 2048;
  int ascent = 0;
  int descent = 0;
  int box[4] = {0, 0, 0, 0};
  std::map<std::uint32_t, std::uint16_t> glyphs;  // code point to glyph of the (3,1) table
  std::vector<std::uint16_t> advances;

  // TrueType numbers are big-endian, so the first byte is the high one: 0x08 0x00 gives 2048. The
  // at() calls throw std::out_of_range when an offset from a truncated file points past the end.
  std::uint16_t u16(std::size_t at) const {
    return static_cast<std::uint16_t>((static_cast<unsigned char>(bytes.at(at)) << 8) |
                                      static_cast<unsigned char>(bytes.at(at + 1)));
  }
  // Reinterprets the same 16 bits as two's complement, which descents and box corners need: 0xFF38
  // becomes -200.
  std::int16_t s16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
  std::uint32_t u32(std::size_t at) const {
    return (static_cast<std::uint32_t>(u16(at)) << 16) | u16(at + 2);
  }

  // Returns the table's offset from the start of the file, found by scanning the directory: the
  // table count is at byte 4, 16-byte records start at byte 12, and the offset sits 8 bytes into a
  // record, after tag and checksum. The third record is thus at 12 + 32 = 44.
  std::size_t table(std::string_view tag) const {
    const std::uint16_t count = u16(4);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t record = 12 + 16 * i;
      if (bytes.compare(record, 4, tag) == 0) return u32(record + 8);
    }
    throw kit::FormatError("PDF font: no " + std::string(tag) + " table");
  }

  static TrueType read(std::string bytes) {
    TrueType font;
    font.bytes = std::move(bytes);
    const std::size_t head = font.table("head");
    font.unitsPerEm = font.u16(head + 18);
    for (int i = 0; i < 4; ++i) font.box[i] = font.s16(head + 36 + 2 * static_cast<std::size_t>(i));
    const std::size_t hhea = font.table("hhea");
    font.ascent = font.s16(hhea + 4);
    font.descent = font.s16(hhea + 6);
    // The count of full hmtx entries, which may be smaller than the number of glyphs; width()
    // covers the glyphs beyond it.
    const std::uint16_t metrics = font.u16(hhea + 34);
    const std::size_t hmtx = font.table("hmtx");
    // The step is 4 because an entry holds a two-byte advance followed by a two-byte side bearing,
    // which is skipped.
    for (std::size_t i = 0; i < metrics; ++i) font.advances.push_back(font.u16(hmtx + 4 * i));
    const std::size_t cmap = font.table("cmap");
    for (std::size_t i = 0; i < font.u16(cmap + 2); ++i) {
      const std::size_t record = cmap + 4 + 8 * i;
      // Platform 3 with encoding 1 is the Windows Unicode table, whose keys are plain code points;
      // other subtables are passed over.
      if (font.u16(record) != 3 || font.u16(record + 2) != 1) continue;
      const std::size_t sub = cmap + font.u32(record + 4);
      // The arrays read below exist in this layout only in subtable format 4.
      if (font.u16(sub) != 4) continue;
      // The file stores twice the segment count, hence the halving.
      const std::size_t segments = font.u16(sub + 6) / 2;
      // Four parallel arrays follow one another, with one two-byte pad after the end codes;
      // without the extra 2 the other three arrays would be read one entry off.
      const std::size_t ends = sub + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                        ranges = deltas + 2 * segments;
      for (std::size_t s = 0; s < segments; ++s) {
        const std::uint16_t first = font.u16(starts + 2 * s), last = font.u16(ends + 2 * s);
        const std::uint16_t delta = font.u16(deltas + 2 * s), range = font.u16(ranges + 2 * s);
        // Letters above 0x2FFF are not kept, which bounds the map while still covering the letters
        // and punctuation fontCodes can produce.
        if (first > 0x2FFF) continue;
        for (std::uint32_t cp = first; cp <= last && cp <= 0x2FFF; ++cp) {
          std::uint16_t glyph = 0;
          if (range == 0) {
            // The sum wraps at 65536 by design of the format: code point 0x41 with delta 0xFFE3
            // gives 0x10024, cut to glyph 0x24.
            glyph = static_cast<std::uint16_t>(cp + delta);
          } else {
            // The range value is a byte distance counted from its own slot in the array, not from
            // the table start. For segment 2 with range 8 and the fourth letter, the glyph is at
            // ranges + 4 + 8 + 6.
            const std::size_t at = ranges + 2 * s + range + 2 * (cp - first);
            glyph = font.u16(at);
            // Zero means a missing glyph and must stay zero, so the delta is added to real glyphs
            // only.
            if (glyph != 0) glyph = static_cast<std::uint16_t>(glyph + delta);
          }
          font.glyphs[cp] = glyph;
        }
      }
    }
    return font;
  }

  // In thousandths of the font size.
  int width(std::uint32_t cp) const {
    const auto glyph = glyphs.find(cp);
    // A code point without an entry is measured as glyph 0, the font's missing-glyph shape.
    const std::uint16_t id = glyph == glyphs.end() ? 0 : glyph->second;
    // Glyphs past the last hmtx entry share its advance, so the index is clamped; an empty list
    // gives 0.
    const std::uint16_t advance =
        advances.empty() ? 0 : advances[std::min<std::size_t>(id, advances.size() - 1)];
    // Integer division drops the fraction: an advance of 1139 in a 2048-unit font gives 556.
    return advance * 1000 / unitsPerEm;
  }
};

// The one-byte code of each letter: WinAnsi, with 0x80..0x8F given to Polish letters WinAnsi lacks.
struct Letter {
  std::uint32_t cp;
  unsigned char code;
  const char* glyph;
};
// The entries must stay in code order without gaps, because pdfFontObjects writes their names
// after a single starting number, 128, and a viewer counts on from there.
constexpr Letter kPolish[] = {
    {0x0105, 0x80, "aogonek"},   {0x0107, 0x81, "cacute"},     {0x0119, 0x82, "eogonek"},
    {0x0142, 0x83, "lslash"},    {0x0144, 0x84, "nacute"},     {0x015B, 0x85, "sacute"},
    {0x017A, 0x86, "zacute"},    {0x017C, 0x87, "zdotaccent"}, {0x0104, 0x88, "Aogonek"},
    {0x0106, 0x89, "Cacute"},    {0x0118, 0x8A, "Eogonek"},    {0x0141, 0x8B, "Lslash"},
    {0x0143, 0x8C, "Nacute"},    {0x015A, 0x8D, "Sacute"},     {0x0179, 0x8E, "Zacute"},
    {0x017B, 0x8F, "Zdotaccent"}};
constexpr std::pair<std::uint32_t, unsigned char> kWinAnsiExtra[] = {
    {0x2013, 0x96}, {0x2014, 0x97}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2019, 0x92}};

// The code point each code stands for.
std::uint32_t codePointOf(unsigned char code) {
  for (const Letter& letter : kPolish) {
    if (letter.code == code) return letter.cp;
  }
  for (const auto& [cp, c] : kWinAnsiExtra) {
    // Codes below 0x90 belong to kPolish, so an extra entry there would be ambiguous; fontCodes
    // applies the same bound.
    if (c == code && code >= 0x90) return cp;
  }
  // Zero marks a code with no letter here, such as 0x7F or 0x90.
  return code >= 0xA0 || (code >= 0x20 && code < 0x7F) ? code : 0;
}

// The limit counts output codes, one per decoded sequence, so a cut can't split a multi-byte
// letter.
std::string fontCodes(std::string_view text, std::size_t limit) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && out.size() < limit;) {
    const kit::text::Utf8Sequence sequence = kit::text::utf8SequenceAt(text, i);
    i += sequence.length;
    // Ill-formed bytes become U+FFFD, which no table below holds, so they end up as "?".
    const std::uint32_t cp = sequence.wellFormed ? sequence.codePoint : 0xFFFD;
    unsigned char code = cp < 0x20 ? ' ' : '?';
    if ((cp >= 0x20 && cp < 0x7F) || (cp >= 0xA0 && cp <= 0xFF)) code = static_cast<unsigned char>(cp);
    for (const Letter& letter : kPolish) {
      if (letter.cp == cp) code = letter.code;
    }
    for (const auto& [extra, c] : kWinAnsiExtra) {
      if (extra == cp && c >= 0x90) code = c;
    }
    out += static_cast<char>(code);
  }
  return out;
}

std::string pdfString(const std::string& encoded) {
  std::string out = "(";
  for (const char c : encoded) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      // The backslash goes in first, so a bracket in the text can't close the literal early.
      out += c;
    } else if (u >= 0x80) {
      char octal[6];
      // High bytes are written as three octal digits, which keeps the literal ASCII: 0x80 becomes
      // \200. Always using three digits stops a following digit from being read as part of the
      // escape.
      std::snprintf(octal, sizeof octal, "\\%03o", u);
      out += octal;
    } else {
      out += c;
    }
  }
  return out + ")";
}

const TrueType& pdfFont() {
  // The static is initialised once, even with several threads; if loading throws, the next call
  // tries again.
  static const TrueType font = [] {
    std::ifstream in(std::string(kPdfFontFolder) + "/LiberationSans-Regular.ttf", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An unopened file reads as no bytes, and fewer than 12 can't hold even the header before the
    // table directory.
    if (bytes.size() < 12) throw kit::StateError("PDF font: LiberationSans-Regular.ttf is missing");
    return TrueType::read(std::move(bytes));
  }();
  return font;
}

std::string pageLength(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

}  // namespace

std::string pdfText(std::string_view utf8, std::size_t limit) {
  return pdfString(fontCodes(utf8, limit));
}

double pdfTextWidth(std::string_view utf8, double size) {
  const TrueType& font = pdfFont();
  double width = 0;
  // Measures the codes rather than the input, so a letter replaced by "?" counts with the width of
  // "?".
  for (const unsigned char code : fontCodes(utf8, std::string_view::npos))
    width += font.width(codePointOf(code));
  return width * size / 1000;
}

std::vector<std::string> pdfFontObjects(std::size_t first) {
  const TrueType& font = pdfFont();
  std::string widths = "[";
  for (int code = 32; code <= 255; ++code) {
    widths +=
        std::to_string(font.width(codePointOf(static_cast<unsigned char>(code)))) + (code < 255 ? " " : "]");
  }
  std::string differences = "[128";
  for (const Letter& letter : kPolish) differences += std::string(" /") + letter.glyph;
  differences += "]";
  const auto scaled = [&](int v) { return std::to_string(v * 1000 / font.unitsPerEm); };
  // With first = 3, ref(1) is "4 0 R"; the offsets must match the order of the returned list.
  const auto ref = [&](std::size_t offset) { return std::to_string(first + offset) + " 0 R"; };
  return {"<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans /FirstChar 32 /LastChar 255 /Widths " +
              widths + " /Encoding " + ref(1) + " /FontDescriptor " + ref(2) + " >>",
          "<< /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences " + differences + " >>",
          "<< /Type /FontDescriptor /FontName /LiberationSans /Flags 32 /FontBBox [" + scaled(font.box[0]) +
              " " + scaled(font.box[1]) + " " + scaled(font.box[2]) + " " + scaled(font.box[3]) +
              "] /ItalicAngle 0 /Ascent " + scaled(font.ascent) + " /Descent " + scaled(font.descent) +
              " /CapHeight 729 /StemV 80 /FontFile2 " + ref(3) + " >>",
          "<< /Length " + std::to_string(font.bytes.size()) + " /Length1 " +
              std::to_string(font.bytes.size()) + " >>\nstream\n" + font.bytes + "\nendstream"};
}

std::string pdfOfPages(const std::vector<std::string>& contents, double width, double height,
                       std::string_view version) {
  // 1 catalog, 2 pages, 3..6 the font, then a page and its content each.
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
  for (std::string& object : pdfFontObjects(3)) objects.push_back(std::move(object));
  std::string kids;
  for (const std::string& content : contents) {
    // Object numbers start at 1, so the next one is size + 1: after the six fixed objects the
    // first page is 7 and its content 8.
    const std::size_t page = objects.size() + 1;
    kids += std::to_string(page) + " 0 R ";
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + pageLength(width) + " " +
                      pageLength(height) + "] /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                      std::to_string(page + 1) + " 0 R >>");
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                      "\nendstream");
  }
  // The page tree's slot was reserved empty at index 1, object 2, because the kids' numbers are
  // known only after the loop.
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(contents.size()) + " >>";
  return pdfOfObjects(objects, version);
}

}  // namespace talvaris::localbackend
