// The planner's files: the cutting DXF against its golden bytes, the number format and texts, the output
// check's boundaries and the bend sheet's content as drawn on a recording canvas.
#include "src/tools/sheet_bend/bend_exports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "kit/async/future.h"
#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/media/testing/recording_pdf_writer.h"
#include "kit/paint/recording_canvas.h"
#include "src/tools/sheet_bend/bend_text.h"

namespace talvaris::sheet_bend {
namespace {

using kit::Json;
using kit::ui::CanvasCommand;
using kit::ui::Color;

// Fills in only the profile, legs and bends; the other fields keep BendInput's defaults. The
// expected values below depend on those being 2 mm thickness, 120 mm width and an estimated K of
// 0.4.
BendInput defaultInput(BendProfile profile = BendProfile::l) {
  BendInput input;
  input.profile = profile;
  // There is one leg more than there are bends, as solve requires: two legs for L, three for U and
  // Z.
  input.outside = profile == BendProfile::l ? std::vector<double>{40, 30} : std::vector<double>{40, 30, 40};
  // Each bend has a 90 degree inside angle, radius 2 and no measured allowance, so a test that
  // uses the measured basis must set the allowances itself.
  input.bends.assign(profile == BendProfile::l ? 1 : 2, BendSpec{90, 2, {}});
  return input;
}

// A missing file gives an empty string, not an error, so the caller has to check for that. Binary
// mode keeps the CR LF pairs as stored.
std::string golden(const std::string& name) {
  std::ifstream in(std::string(SHEET_BEND_TESTDATA) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The blank behind the golden file: each leg loses a setback of 4, leaving 36 and 26, and the bend
// adds (2 + 0.4 × 2) × π / 2 = 4.398, which makes 66.398 mm.
TEST(CuttingDxf, DefaultLMatchesTheGoldenFile) {
  const std::string dxf = cuttingDxf(BendPlan::solve(defaultInput()));
  const std::string expected = golden("default_l.dxf");
  // Stops here when the golden file cannot be read, so that the cause is not hidden behind a long
  // text difference.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(dxf, expected);
  EXPECT_TRUE(dxf.ends_with("0\r\nEOF\r\n"));
  EXPECT_EQ(dxf.find("\n\n"), std::string::npos);
  // Every line feed follows a carriage return.
  for (std::size_t at = dxf.find('\n'); at != std::string::npos; at = dxf.find('\n', at + 1)) {
    ASSERT_GT(at, 0u);
    EXPECT_EQ(dxf[at - 1], '\r');
  }
}

// The U's straight parts are 36 + 22 + 36 = 94 and its two bends add 2 × 4.39822972, hence
// 102.79645943. The width shows that trailing zeros are kept.
TEST(CuttingDxf, WritesTheBlankOfAnyPlanWithEightDecimals) {
  BendInput input = defaultInput(BendProfile::u);
  input.width = 1234.5;
  const std::string dxf = cuttingDxf(BendPlan::solve(input));
  EXPECT_NE(dxf.find("\r\n10\r\n102.79645943\r\n20\r\n1234.50000000\r\n"), std::string::npos);
  // The origin is written as a bare 0, not with eight decimals like the computed coordinates.
  EXPECT_NE(dxf.find("\r\n10\r\n0\r\n20\r\n0\r\n"), std::string::npos);
}

// Unlike the DXF's numbers, these drop trailing zeros and use the language's decimal mark. The
// rows also pin that -0.001 becomes "0" without a sign, and that 1.25 at one digit, an exact tie
// in binary, gives "1.2".
TEST(BendNumber, FormatsPerLanguage) {
  const struct {
    const char* locale;
    double x;
    int digits;
    const char* text;
  } cases[] = {
      {"en", 66.3982297, 2, "66.4"}, {"pl", 66.3982297, 2, "66,4"}, {"de", 66.3982297, 2, "66,4"},
      {"fr", 66.3982297, 2, "66,4"}, {"en", 120, 2, "120"},         {"pl", 100.0, 2, "100"},
      {"en", 12.5, 2, "12.5"},       {"en", 0.4, 4, "0.4"},         {"pl", 0.4, 4, "0,4"},
      {"en", 0.41236, 4, "0.4124"},  {"en", 38.19911, 2, "38.2"},   {"en", 4.398, 2, "4.4"},
      {"en", -0.001, 2, "0"},        {"en_GB", 1.25, 1, "1.2"},     {"pl_PL", 7.125, 3, "7,125"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.x));
    EXPECT_EQ(bendNumber(c.locale, c.x, c.digits), c.text);
  }
}

// A region suffix such as de_DE still selects German, and a language without texts gets English.
// Keys are case-sensitive: "Name" is unknown and gets the general failure message in the requested
// language.
TEST(BendText, PicksTheLanguageAndFallsBack) {
  const struct {
    const char* key;
    const char* locale;
    const char* text;
  } cases[] = {
      {"name", "pl", "Gięcie i rozwinięcie blachy"},
      {"name", "en", "Sheet bending and flat pattern"},
      {"name", "de", "Blech biegen und abwickeln"},
      {"name", "fr", "Sheet bending and flat pattern"},
      {"legTooShort", "de_DE", "Der Schenkel ist für den Radius und Winkel zu kurz."},
      {"tool.run.failed", "pl", "Nie udało się przygotować plików."},
      {"", "en", "Could not create the files."},
      {"Name", "de", "Die Dateien konnten nicht erstellt werden."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.locale);
    EXPECT_EQ(bendText(c.key, c.locale), c.text);
  }
  // These are the codes that solve, fromJson and bendFiles throw, so a new BendProblem code needs
  // a text and an entry here.
  for (const char* code :
       {"dimensions", "bendBounds", "allowanceBounds", "legTooShort", "overlap", "exportError"}) {
    EXPECT_TRUE(isBendTextKey(code)) << code;
  }
}

std::string encoded(const std::string& bytes) {
  return kit::base64Encode(bytes);
}

// Builds the form bendFiles expects, with both members in Base64. Cases about missing or mistyped
// members write their JSON by hand instead.
Json output(const std::string& dxf, const std::string& pdf) {
  return Json{{"dxf", encoded(dxf)}, {"pdf", encoded(pdf)}};
}

TEST(BendFiles, AcceptsTheBoundsAndRefusesOneBeyond) {
  const std::string dxf = cuttingDxf(BendPlan::solve(defaultInput()));
  const std::string pdf = "%PDF-1.4\n%%EOF\n";
  // Spaces at the end change only the length: they are ASCII and leave the DXF header and the PDF
  // signature where they were. The size must not be below the text's own, or the unsigned
  // subtraction wraps.
  const auto padded = [](std::string text, std::size_t size) {
    text.append(size - text.size(), ' ');
    return text;
  };
  std::string inches = dxf;
  // The 16 characters replaced are the 9 of $INSUNITS, two CR LF pairs, "70" and the "4". The new
  // text is equally long, so only the unit value differs.
  inches.replace(inches.find("$INSUNITS\r\n70\r\n4"), 16, "$INSUNITS\r\n70\r\n1");
  std::string lineFeeds = dxf;
  lineFeeds.replace(lineFeeds.find("\r\n$INSUNITS\r\n70\r\n4\r\n"), 19, "\n$INSUNITS\n70\n4\n");
  // The two refusals are kept apart because bendFiles reports them with different exception types.
  enum class Outcome { accepted, exportError, formatError };
  const struct {
    const char* name;
    Json output;
    Outcome outcome;
  } cases[] = {
      {"the default files", output(dxf, pdf), Outcome::accepted},
      {"DXF of 4096 bytes", output(padded(dxf, 4096), pdf), Outcome::accepted},
      {"DXF of 4097 bytes", output(padded(dxf, 4097), pdf), Outcome::exportError},
      {"PDF of 2 MiB", output(dxf, padded(pdf, 2097152)), Outcome::accepted},
      {"PDF of 2 MiB and a byte", output(dxf, padded(pdf, 2097153)), Outcome::exportError},
      {"PDF of 5 bytes", output(dxf, "%PDF-"), Outcome::accepted},
      {"PDF of 4 bytes", output(dxf, "%PDF"), Outcome::exportError},
      {"PDF without the hyphen", output(dxf, "%PDF1.4 and more"), Outcome::exportError},
      {"DXF in inches", output(inches, pdf), Outcome::exportError},
      {"DXF header with LF line ends", output(lineFeeds, pdf), Outcome::exportError},
      {"DXF byte above 127", output(dxf + "\xc3\xa9", pdf), Outcome::formatError},
      {"DXF missing", Json{{"pdf", encoded(pdf)}}, Outcome::formatError},
      {"PDF not a string", Json{{"dxf", encoded(dxf)}, {"pdf", 5}}, Outcome::formatError},
      {"bad Base64", Json{{"dxf", "***"}, {"pdf", encoded(pdf)}}, Outcome::formatError},
      {"not an object", Json::array({}), Outcome::formatError},
  };
  // Any exception type other than the two caught below escapes the loop and fails the test.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      const std::vector<ToolExportFile> files = bendFiles(c.output);
      // Reached only when bendFiles returned, so a case that should have been refused fails here.
      // ASSERT leaves the whole test, and later cases do not run.
      ASSERT_EQ(c.outcome, Outcome::accepted);
      ASSERT_EQ(files.size(), 2u);
      EXPECT_EQ(files[0].safeFileName(), "flat-pattern.dxf");
      EXPECT_EQ(files[0].mimeType(), "application/dxf");
      // The expected bytes are decoded from the case's own input, so the padded cases also show
      // that the padding reaches the export file unchanged.
      const std::string dxfBytes = kit::base64Decode(c.output["dxf"].asString());
      EXPECT_EQ(files[0].bytes(), std::vector<std::uint8_t>(dxfBytes.begin(), dxfBytes.end()));
      EXPECT_EQ(files[1].safeFileName(), "bend-sheet.pdf");
      EXPECT_EQ(files[1].mimeType(), "application/pdf");
    } catch (const BendProblem& problem) {
      EXPECT_EQ(c.outcome, Outcome::exportError);
      // The type alone is not enough, since the solver throws BendProblem with other codes.
      EXPECT_EQ(problem.code(), "exportError");
    } catch (const kit::FormatError&) {
      EXPECT_EQ(c.outcome, Outcome::formatError);
    }
  }
}

std::vector<std::string> textsOf(const kit::ui::RecordingCanvas& canvas) {
  return canvas.texts();
}

// Finds shapes by exact colour, in the order they were drawn, which lets the tests pick one by
// position. The pointers lead into the canvas's commands, so the canvas must stay alive and
// undrawn-on while they are used.
std::vector<const CanvasCommand*> shapesIn(const kit::ui::RecordingCanvas& canvas, Color color) {
  std::vector<const CanvasCommand*> found;
  for (const CanvasCommand& command : canvas.commands()) {
    if (command.kind != CanvasCommand::Kind::text && command.paint.color == color) found.push_back(&command);
  }
  return found;
}

// The colours are spelled out again in the tests rather than shared with the drawing code, so a
// change of palette there shows up as a failure.
constexpr Color hex(std::uint32_t rgb) {
  return Color{0xFF000000u | rgb};
}

// Compares the complete list, so an added, dropped or moved text fails. The row's numbers follow
// from the default L: the bend zone starts at 36 and is 4.398 long, which puts the axis at 38.2.
TEST(OperatorPage, DrawsHeadingLinesAndTableInOrder) {
  kit::ui::RecordingCanvas page;
  drawOperatorPage(page, BendPlan::solve(defaultInput()), "en");
  const std::vector<std::string> expected = {
      "Talvaris  /  Sheet bending and flat pattern",
      "L · Angle   ·   t = 2 mm   ·   Estimated K = 0.4",
      "Estimate. Verify the blank with a sample made from the same sheet and tooling.",
      "Folded section",
      "L   ·   Leg   ·   40 mm  /  30 mm",
      "Flat blank   ·   66.4 mm × 120 mm",
      "#",
      "Axis from edge A (mm)",
      "Inside angle (°)",
      "R (mm)",
      "+ / \u2212",
      "BA (mm)",
      "1",
      "38.2",
      "90",
      "2",
      "+",
      "4.4",
      "A is the left edge of the blank in the drawing.",
      "Directions follow the section from edge A. + means a counterclockwise turn.",
      "Illustrations. The cutting DXF contains only the 1:1 outline in mm.",
  };
  EXPECT_EQ(textsOf(page), expected);
  for (const CanvasCommand& command : page.commands()) {
    if (command.kind != CanvasCommand::Kind::text) continue;
    EXPECT_EQ(command.textStyle.fontFamily, "Liberation Sans");
    // Inside the 36 pt margins of an A4 page.
    EXPECT_GE(command.rect.left, 36);
    EXPECT_GE(command.rect.top, 36);
    // Only the top of each text is held against the lower margin, at 805.89 points; its right and
    // bottom edges are not tested.
    EXPECT_LE(command.rect.top, 841.89 - 36);
  }
  // The heading must be the first command of all, before any shape, in the bold weight.
  EXPECT_EQ(page.commands().front().textStyle.fontWeight, 700);
  EXPECT_EQ(page.commands().front().textStyle.fontSize, 19);
}

TEST(OperatorPage, FollowsBasisLanguageAndDirection) {
  // Z turns once each way, so both signs must appear. The allowances 4 and 5 lie between the
  // limits for these bends, π = 3.14 and 2π = 6.28.
  BendInput zed = defaultInput(BendProfile::z);
  zed.basis = BendBasis::measuredAllowance;
  // The measured basis does not use K, but solve still requires it to be from 0 to 1.
  zed.k = 0;
  zed.bends[0].allowance = 4;
  zed.bends[1].allowance = 5;
  BendInput shopK = defaultInput(BendProfile::u);
  shopK.basis = BendBasis::measuredK;
  shopK.k = 0.4125;
  // Flipping turns both of the U's bends clockwise, which is why a "+" cell must be absent in that
  // case.
  shopK.flip = true;
  const struct {
    const char* name;
    BendInput input;
    const char* locale;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  } cases[] = {
      {"measured allowance in Polish",
       zed,
       "pl",
       {"Z · Zetownik   ·   t = 2 mm   ·   Naddatek BA z pomiaru",
        "Z   ·   Półka   ·   40 mm  /  30 mm  /  40 mm", "+", "\u2212", "4", "5"},
       {"Szacunek. Potwierdź formatkę na próbce z tej samej blachy i oprzyrządowania."}},
      {"shop K flipped in German",
       shopK,
       "de",
       {"U · U-Profil   ·   t = 2 mm   ·   K-Faktor aus Biegeprobe = 0,4125",
        "Flacher Zuschnitt   ·   102,87 mm × 120 mm"},
       {"+", "Schätzung. Zuschnitt mit einer Probe aus demselben Material und Werkzeug prüfen."}},
      {"French gets English with commas",
       defaultInput(),
       "fr",
       {"L · Angle   ·   t = 2 mm   ·   Estimated K = 0,4", "38,2"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ui::RecordingCanvas page;
    drawOperatorPage(page, BendPlan::solve(c.input), c.locale);
    // Matches are made on whole texts, so the column heading that contains a plus sign does not
    // count as a "+" cell. The German length is 94 + 2.825 × π = 102.87499..., which rounds down
    // to 102,87.
    const std::vector<std::string> texts = textsOf(page);
    for (const std::string& text : c.present) {
      EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    }
    for (const std::string& text : c.absent) {
      EXPECT_EQ(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    }
  }
}

TEST(OperatorPage, DrawsSectionAndBlankScaledAndCentredInTheirColours) {
  const BendPlan plan = BendPlan::solve(defaultInput(BendProfile::u));
  kit::ui::RecordingCanvas page;
  drawOperatorPage(page, plan, "en");

  // The section: one filled and one stroked polygon of every section point.
  const auto sectionFill = shapesIn(page, hex(0xE3F2FD));
  // The pale blue is used twice, and the section comes first because it is drawn before the table.
  ASSERT_EQ(sectionFill.size(), 2u);  // the polygon and the table's header row
  const CanvasCommand& polygon = *sectionFill[0];
  ASSERT_EQ(polygon.kind, CanvasCommand::Kind::path);
  EXPECT_EQ(polygon.paint.style, kit::ui::PaintStyle::fill);
  // The U's section is wider than tall: the height (165 - 22) limits it... or the width; either way it is
  // centred in the 510 pt box that starts at the margin.
  const double sectionCentre = (polygon.rect.left + polygon.rect.right) / 2;
  EXPECT_NEAR(sectionCentre, 36 + 255, 1e-6);
  // The scale is the smaller of two ratios, so one of the limits must be met exactly: 510 - 32 =
  // 478 wide or 165 - 22 = 143 high.
  EXPECT_TRUE(std::abs(polygon.rect.width() - 478) < 1e-6 || std::abs(polygon.rect.height() - 143) < 1e-6);
  const auto darkBlue = shapesIn(page, hex(0x0D47A1));
  ASSERT_EQ(darkBlue.size(), 2u);  // the section's outline and the blank's
  EXPECT_EQ(darkBlue[0]->paint.style, kit::ui::PaintStyle::stroke);
  EXPECT_EQ(darkBlue[0]->paint.strokeWidth, 1);

  // The blank: 102.8 x 120 fits the 152 - 26 height; zones and axes at their scaled positions.
  const CanvasCommand& blank = *darkBlue[1];
  // Repeats the drawing's own scale rule: 478 / 102.8 = 4.65 against 126 / 120 = 1.05, so the
  // width of the sheet decides and the blank is about 107.9 by 126 points.
  const double s = std::min(478 / plan.flatLength(), 126 / 120.0);
  EXPECT_NEAR(blank.rect.width(), plan.flatLength() * s, 1e-9);
  EXPECT_NEAR(blank.rect.height(), 120 * s, 1e-9);
  EXPECT_NEAR((blank.rect.left + blank.rect.right) / 2, 36 + 255, 1e-9);
  const auto zones = shapesIn(page, hex(0xBBDEFB));
  const auto axes = shapesIn(page, hex(0x1565C0));
  ASSERT_EQ(zones.size(), 2u);
  ASSERT_EQ(axes.size(), 2u);
  // The zones start at 36 and 36 + 4.398 + 22 = 62.398 mm, drawn about 37.8 and 65.5 points from
  // the blank's left edge.
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(zones[i]->rect.left - blank.rect.left, plan.bends()[i].zoneStart * s, 1e-9);
    EXPECT_NEAR(zones[i]->rect.width(), plan.bends()[i].allowance * s, 1e-9);
    EXPECT_NEAR(zones[i]->rect.height(), blank.rect.height(), 1e-9);
    EXPECT_EQ(axes[i]->kind, CanvasCommand::Kind::line);
    EXPECT_NEAR(axes[i]->rect.left - blank.rect.left, plan.bends()[i].axis() * s, 1e-9);
  }
  // The estimate line is orange.
  bool warned = false;
  for (const CanvasCommand& command : page.commands()) {
    if (command.kind == CanvasCommand::Kind::text && command.textStyle.color == hex(0xE65100)) warned = true;
  }
  EXPECT_TRUE(warned);
}

// Counts its loads and can be told to fail through the returned future, as the folder source does.
// The two byte strings differ so that swapped faces are noticed.
class FixedFonts final : public BendFontSource {
 public:
  kit::Future<BendFonts> load() override {
    ++loads;
    if (fails) return kit::Future<BendFonts>::failed(std::make_exception_ptr(kit::StateError("no font")));
    return kit::Future<BendFonts>::ready(BendFonts{"regular-bytes", "bold-bytes"});
  }
  int loads = 0;
  bool fails = false;
};

TEST(OperatorPdf, WritesOneTitledA4PageWithBothFontsLoadedEachTime) {
  kit::ManualEventLoop loop;
  auto writer = std::make_shared<kit::media::testing::RecordingPdfWriter>();
  auto fonts = std::make_shared<FixedFonts>();
  const BendPlan plan = BendPlan::solve(defaultInput());
  for (const char* locale : {"pl", "en"}) {
    kit::Future<std::string> pdf = operatorPdf(plan, locale, writer, fonts);
    // Gives the coroutine the chance to resume after awaiting the fonts; the result is examined
    // only once nothing is left to run.
    loop.runUntilIdle();
    ASSERT_TRUE(pdf.hasValue());
  }
  // Two PDFs mean two loads: operatorPdf keeps no fonts from one call to the next.
  EXPECT_EQ(fonts->loads, 2);
  ASSERT_EQ(writer->documents().size(), 2u);
  const auto& polish = *writer->documents()[0];
  EXPECT_TRUE(polish.isFinished());
  EXPECT_EQ(polish.options().title, "Talvaris · Gięcie i rozwinięcie blachy");
  EXPECT_EQ(writer->documents()[1]->options().title, "Talvaris · Sheet bending and flat pattern");
  ASSERT_EQ(polish.options().fonts.size(), 2u);
  // Both faces share a family name, so their bytes are what shows that regular comes first and
  // bold second.
  EXPECT_EQ(polish.options().fonts[0].bytes, "regular-bytes");
  EXPECT_EQ(polish.options().fonts[1].bytes, "bold-bytes");
  ASSERT_EQ(polish.pages().size(), 1u);
  // A4 is 210 by 297 mm, which is 595.276 by 841.890 points; the tolerance covers the rounding to
  // two decimals.
  EXPECT_NEAR(polish.pages()[0].size.width, 595.28, 0.01);
  EXPECT_NEAR(polish.pages()[0].size.height, 841.89, 0.01);
  EXPECT_EQ(polish.pages()[0].canvas.texts().front(), "Talvaris  /  Gięcie i rozwinięcie blachy");
}

TEST(OperatorPdf, FailsWhenAFontCannotBeLoaded) {
  kit::ManualEventLoop loop;
  auto writer = std::make_shared<kit::media::testing::RecordingPdfWriter>();
  auto fonts = std::make_shared<FixedFonts>();
  fonts->fails = true;
  kit::Future<std::string> pdf = operatorPdf(BendPlan::solve(defaultInput()), "en", writer, fonts);
  loop.runUntilIdle();
  EXPECT_TRUE(pdf.hasError());
  // Holds because the fonts are awaited before the writer creates a document.
  EXPECT_TRUE(writer->documents().empty());
  // The real source is called without a try block, so this also checks that a missing folder gives
  // a failed future and no throw.
  const kit::Future<BendFonts> missing = FolderBendFontSource("/nonexistent-folder").load();
  EXPECT_TRUE(missing.hasError());
}

}  // namespace
}  // namespace talvaris::sheet_bend
