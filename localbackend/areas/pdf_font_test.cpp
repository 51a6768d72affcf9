// The stand-in's PDFs keep Polish and German letters: every writer's page read back by pdftotext (poppler),
// with its font embedded (pdffonts) and the file sound (qpdf).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "kit/json/json.h"
#include "kit/os/testing/command_output.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/drawing_parts.h"
#include "localbackend/areas/pdf_font.h"
#include "localbackend/areas/preflight_compare.h"
#include "localbackend/temporary_folder.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;

// Builds PDFs with several writers and reads them back with command-line tools, then checks the
// string literals of pdfText directly. The two sample texts pass through the writers, and readBack
// returns what a reader would extract, so a wrong code, glyph name or encoding shows up as a
// missing substring. The tests need qpdf, pdffonts and pdftotext as well as the font file on the
// machine.
constexpr const char* kPolish = "Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ";
constexpr const char* kGerman = "Größe der Bohrungen: Ä Ö Ü ß";

// pdftotext's text of the file, with the file checked by qpdf and its fonts embedded by pdffonts.
std::string readBack(const std::string& pdf) {
  TemporaryFolder folder;
  const std::string path = (folder.path() / "page.pdf").string();
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before the tools open it.
  std::ofstream(path, std::ios::binary) << pdf;
  const auto [checked, checkStatus] = kit::testing::commandOutput("qpdf --check '" + path + "'");
  EXPECT_EQ(checkStatus, 0) << checked;
  const auto [fonts, fontsStatus] = kit::testing::commandOutput("pdffonts '" + path + "'");
  EXPECT_EQ(fontsStatus, 0) << fonts;
  // Matches the column layout of pdffonts, spaces included. The encoding reads Custom because of
  // the /Differences array, and the "yes" is the embedded column.
  EXPECT_NE(fonts.find("LiberationSans                       TrueType          Custom           yes"),
            std::string::npos)
      << fonts;
  return kit::testing::commandOutput("pdftotext -enc UTF-8 '" + path + "' -").first;
}

TEST(StandInPdf, EveryWriterKeepsPolishAndGermanLetters) {
  // The writers are stored as functions so that each PDF is built inside the loop, under the trace
  // that names it.
  const struct {
    const char* name;
    std::function<std::string()> pdf;
  } writers[] = {
      {"a demo page",
       [] {
         return demoPdfPage({kPolish, kGerman});
       }},
      {"a page of content",
       [] {
         // 16 TL sets the line spacing that T* uses to move down, so the two texts land on
         // separate lines.
         return onePagePdf("BT /F1 12 Tf 40 800 Td 16 TL " + pdfText(kPolish) + " Tj T* " + pdfText(kGerman) +
                           " Tj ET");
       }},
      {"a drawn plate",
       [] {
         // The outline lists the corners in order, and a hole is a centre and a radius.
         const DrawingPlate plate{.outline = {{0, 0}, {200, 0}, {200, 100}, {0, 100}},
                                  .holes = {{20, 20, 5}, {180, 20, 5}}};
         return platePdf(plate, std::string(kPolish) + " " + kGerman);
       }},
      {"a preflight report",
       [] {
         return preflightReportPdf(Json{{"status", "ok"},
                                        {"summary", std::string(kPolish) + " " + kGerman},
                                        {"sources", Json::object()},
                                        {"metrics", Json::object()},
                                        {"issues", Json::array()}});
       }},
  };
  for (const auto& writer : writers) {
    SCOPED_TRACE(writer.name);
    const std::string text = readBack(writer.pdf());
    EXPECT_NE(text.find(kPolish), std::string::npos) << text;
    EXPECT_NE(text.find(kGerman), std::string::npos) << text;
  }
}

TEST(StandInPdf, TheDrawnPlateStatesItsSizeAndHolesInNoLanguage) {
  const DrawingPlate plate{.outline = {{0, 0}, {200, 0}, {200, 100}, {0, 100}},
                           .holes = {{20, 20, 5}, {180, 20, 5}, {100, 50, 8}}};
  const std::string text = readBack(platePdf(plate, "Płyta"));
  // The size is the outline's extent, and equal holes are grouped with their diameter: two of
  // radius 5 read 2 × Ø 10, the one of radius 8 reads 1 × Ø 16.
  EXPECT_NE(text.find("200 × 100 mm 2 × Ø 10 1 × Ø 16"), std::string::npos) << text;
  EXPECT_EQ(text.find("holes"), std::string::npos) << text;
}

// The font's codes of a text: Polish letters at 0x80..0x8F, Latin-1 as it is, brackets escaped, a letter
// outside the codes "?" (never its UTF-8 bytes read as other letters), control characters blanks.
TEST(StandInPdf, TextsBecomeTheFontsOneByteCodes) {
  // Expected literals show codes in octal: ą is 0x80, so \200, and ß is 0xDF, so \337. The
  // ill-formed case splits its string after \xff because a following b would be taken as another
  // hex digit.
  const struct {
    const char* name;
    std::string text;
    // Counts letters before escaping: "żółw" cut at 2 keeps ż and ó, though its literal shows
    // eight characters between the brackets.
    std::size_t limit;
    std::string literal;
  } cases[] = {
      {"ascii and brackets", "a(b)\\", std::string::npos, "(a\\(b\\)\\\\)"},
      {"Polish letters", "ąŻ", std::string::npos, "(\\200\\217)"},
      {"German letters", "ßü", std::string::npos, "(\\337\\374)"},
      {"a letter the codes lack", "a\u20acb", std::string::npos, "(a?b)"},
      {"ill-formed UTF-8",
       "a\xff"
       "b",
       std::string::npos, "(a?b)"},
      {"a control character", "a\tb", std::string::npos, "(a b)"},
      {"cut at the limit", "żółw", 2, "(\\207\\363)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pdfText(c.text, c.limit), c.literal);
  }
}

}  // namespace
}  // namespace talvaris::localbackend
