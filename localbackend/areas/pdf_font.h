// The font of the stand-in's PDFs: LiberationSans Regular (Debian's fonts-liberation2) embedded as /F1,
// one byte a letter (WinAnsi, with the Polish letters it lacks at 0x80..0x8F), so Polish and German
// texts keep their diacritics.
//
//   std::string page = "BT /F1 12 Tf 40 800 Td " + pdfText("Wspornik kotła") + " Tj ET\n";
//   std::string pdf = pdfOfPages({page}, 595.276, 841.89, "1.7");
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talvaris::localbackend {

// The folder of the LiberationSans files.
inline constexpr const char* kPdfFontFolder = "/usr/share/fonts/truetype/liberation2";

// A PDF string literal of the text in the font's codes, parentheses included; a letter the font's codes
// lack is "?", control characters are blanks. At most `limit` letters.
std::string pdfText(std::string_view utf8, std::size_t limit = std::string_view::npos);
// The text's advance in points at `size`.
double pdfTextWidth(std::string_view utf8, double size);
// A PDF of pages `width` by `height` points, each drawing one content stream with the font as /F1.
std::string pdfOfPages(const std::vector<std::string>& contents, double width, double height,
                       std::string_view version);
// The four objects of the font (font, encoding, descriptor, file) numbered from `first`; the font is
// object `first`.
std::vector<std::string> pdfFontObjects(std::size_t first);

}  // namespace talvaris::localbackend
