// The bend planner over Qt: the written DXF and PDF read back by independent readers (ezdxf and LibreCAD,
// poppler's pdfinfo, pdffonts, pdftotext and pdftoppm, qpdf), and offscreen screenshots of the editor with a
// U, its previews and the run's result on the tools host's run page, light theme, in Polish, English and
// German.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "kit/async/future.h"
#include "kit/os/testing/command_output.h"
#include "kit/qt/qt_event_loop.h"
#include "kit/qt/qt_pdf_writer.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/element.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/ui_root.h"
#include "src/app/app_theme.h"
#include "src/testing/screenshot_support.h"
#include "src/tools/platform/host/talvaris_tools_host.h"
#include "src/tools/platform/host/testing/tools_host_screenshots.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_registry.h"
#include "src/tools/sheet_bend/bend_exports.h"
#include "src/tools/sheet_bend/view/sheet_bend_tool.h"

namespace talvaris::sheet_bend {
namespace {

using namespace talvaris::testing::screen_test_names;

// The process id in the name keeps test processes that run at the same time out of each other's
// files. A folder that already exists is used as it is.
std::filesystem::path scratchFolder(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("talvaris-sheet-bend-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

// The temporary stream is closed at the end of the statement, so the bytes are on disk before a
// reader process is started on the file. Binary mode keeps line ends as they are.
void write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The legs add up to 110 outside and each 90° bend takes off 3.60177, as in the DXF test, where 40
// + 30 becomes 66.39823. That leaves 102.79646, which the English PDF shows as 102.8 mm.
BendPlan uPlan() {
  BendInput input;
  input.profile = BendProfile::u;
  input.outside = {40, 30, 40};
  input.bends = {{90, 2, {}}, {90, 2, {}}};
  input.flip = true;
  return BendPlan::solve(input);
}

// The future completes only while an event loop turns, so this is called from tests of
// SheetBendFilesQt, which own one.
std::string pdfOf(const BendPlan& plan, const std::string& locale) {
  kit::Future<std::string> pdf = operatorPdf(plan, locale, std::make_shared<kit::qt::QtPdfWriter>(),
                                             std::make_shared<FolderBendFontSource>(kBendFontFolder));
  EXPECT_TRUE(kit::qt::testing::runUntilReady(pdf));
  return pdf.value();
}

// The count of pixels within 3 of `rgb` in a binary PPM (P6) image.
std::size_t pixelsOf(const std::string& ppm, std::uint32_t rgb) {
  std::istringstream in(ppm);
  std::string magic;
  int width = 0, height = 0, depth = 0;
  in >> magic >> width >> height >> depth;
  // Exactly one whitespace byte separates the header from the pixels. Reading on with >> would
  // also swallow leading pixel bytes that happen to look like whitespace, such as 0x20, and shift
  // the rest.
  in.get();
  // A failed or empty conversion leaves the magic empty and ends here with 0, before the stream
  // position is used.
  if (magic != "P6" || depth != 255) return 0;
  const std::size_t start = static_cast<std::size_t>(in.tellg());
  std::size_t count = 0;
  // The mask drops the higher channels that the shifts leave in place: 0xE3F2FD >> 8 is 0xE3F2,
  // masked to 0xF2 = 242, so green values from 239 to 245 match.
  const auto near = [](unsigned char a, std::uint32_t b) { return std::abs(int(a) - int(b & 0xFF)) <= 3; };
  // Pixels are three bytes each, and the i + 2 bound leaves out an incomplete one at the end.
  for (std::size_t i = start; i + 2 < ppm.size(); i += 3) {
    // Plain char may be signed, and 0xE3 would then read as -29 instead of 227.
    const auto* p = reinterpret_cast<const unsigned char*>(ppm.data() + i);
    if (near(p[0], rgb >> 16) && near(p[1], rgb >> 8) && near(p[2], rgb)) ++count;
  }
  return count;
}

// Size in pixels, with the first and the last dark row and column both counted.
struct InkBox {
  double width;
  double height;
};

// The box around the dark pixels of a binary PPM (P6) image.
std::optional<InkBox> inkBoxOf(const std::string& ppm) {
  std::istringstream in(ppm);
  std::string magic;
  int width = 0, height = 0, depth = 0;
  in >> magic >> width >> height >> depth;
  in.get();
  if (magic != "P6" || depth != 255 || width <= 0 || height <= 0) return std::nullopt;
  const std::size_t start = static_cast<std::size_t>(in.tellg());
  // Starts as an inside-out box that the first dark pixel replaces on all four sides. If no pixel
  // is dark, right stays below left and the check after the loops returns nothing.
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // P6 rows follow each other without padding. The cast comes before the multiplication, so
      // the product is worked out in size_t and not in int.
      const std::size_t at = start + 3 * (static_cast<std::size_t>(y) * width + x);
      // An image shorter than its header promises gives no box at all, rather than one measured
      // from part of the page.
      if (at + 2 >= ppm.size()) return std::nullopt;
      const auto* p = reinterpret_cast<const unsigned char*>(ppm.data() + at);
      // Dark means a channel sum of at most 384, an average of 128. Pale grey edge pixels stay
      // out, while a pure red one, with a sum of 255, counts.
      if (p[0] + p[1] + p[2] > 3 * 128) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
      bottom = std::max(bottom, y);
    }
  }
  if (right < left || bottom < top) return std::nullopt;
  // Both ends belong to the box, so dark columns 10 to 19 make a width of 10.
  return InkBox{static_cast<double>(right - left + 1), static_cast<double>(bottom - top + 1)};
}

class SheetBendQt : public testing::ScreenshotTest {};

// The files' tests run their futures on a loop of their own.
class SheetBendFilesQt : public testing::ScreenshotTest {
 protected:
  // Built with the fixture, so it exists before the test body starts and outlives the futures made
  // there.
  kit::qt::QtEventLoop loop;
};

TEST_F(SheetBendFilesQt, IndependentReadersAcceptTheDxf) {
  const std::filesystem::path folder = scratchFolder("dxf");
  BendInput input;
  input.outside = {40, 30};
  input.bends = {{90, 2, {}}};
  write(folder / "flat-pattern.dxf", cuttingDxf(BendPlan::solve(input)));
  // The script prints its findings and leaves the judging to the checks below, so a failure can
  // show the whole output. The file is read twice, by ezdxf's strict reader and by its recovering
  // one, and each has its own error result.
  const std::string script =
      "import ezdxf, sys\n"
      "from ezdxf import recover\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "audit = doc.audit()\n"
      "_, recovered = recover.readfile(sys.argv[1])\n"
      "lines = [e for e in doc.modelspace()]\n"
      "print('errors', len(audit.errors), recovered.has_errors)\n"
      "print('insunits', doc.header['$INSUNITS'])\n"
      "print('entities', [(e.dxftype(), len(e), e.closed) for e in lines])\n"
      "print('vertices', [tuple(round(c, 8) for c in p[:2]) for p in lines[0].get_points()])\n";
  write(folder / "read.py", script);
  const auto [out, status] = kit::testing::commandOutput("/usr/bin/python3 " + (folder / "read.py").string() +
                                                         " " + (folder / "flat-pattern.dxf").string());
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("errors 0 False"), std::string::npos) << out;
  // In the DXF header, $INSUNITS 4 stands for millimetres.
  EXPECT_NE(out.find("insunits 4"), std::string::npos) << out;
  // The closing bracket directly after the tuple shows that the closed outline is the only entity
  // in model space, with no bend axes in the cutting file.
  EXPECT_NE(out.find("entities [('LWPOLYLINE', 4, True)]"), std::string::npos) << out;
  // 66.39822972 equals 36 + 26 plus a quarter circle of radius 2.8, which is 4.39822972 long. The
  // polyline is closed by its flag, so the first corner is not repeated.
  EXPECT_NE(out.find("vertices [(0.0, 0.0), (66.39822972, 0.0), (66.39822972, 120.0), (0.0, 120.0)]"),
            std::string::npos)
      << out;

  // LibreCAD's own reader prints the outline: a rectangle of the blank's proportions, fitted to the page.
  const auto [printed, printStatus] = kit::testing::commandOutput(
      "cd " + folder.string() + " && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a flat-pattern.dxf");
  ASSERT_EQ(printStatus, 0) << printed;
  // LibreCAD ran inside the scratch folder, so its PDF lies there under the name of the DXF.
  // Without an output name pdftoppm writes the image to standard output, where inkBoxOf can take
  // it.
  const auto [outline, outlineStatus] =
      kit::testing::commandOutput("pdftoppm -r 40 " + (folder / "flat-pattern.pdf").string());
  ASSERT_EQ(outlineStatus, 0) << outline;
  const std::optional<InkBox> ink = inkBoxOf(outline);
  ASSERT_TRUE(ink);
  // The expected ratio is about 0.553. The tolerance takes up the thickness of the line and the
  // rounding to whole pixels.
  EXPECT_NEAR(ink->width / ink->height, 66.39822972 / 120, 0.03);
  EXPECT_GT(ink->height, 200);  // fitted to the page, not a speck
  // A failed ASSERT returns before this point, so the files of a failed run stay on disk.
  std::filesystem::remove_all(folder);
}

TEST_F(SheetBendFilesQt, IndependentReadersAcceptThePdf) {
  const std::filesystem::path folder = scratchFolder("pdf");
  const BendPlan plan = uPlan();
  // Each language has texts only it can show, such as the decimal comma in the German "0,4"
  // against the point in the English "102.8".
  const struct {
    const char* locale;
    const char* title;
    std::vector<std::string> texts;
  } cases[] = {
      {"pl",
       "Talvaris · Gięcie i rozwinięcie blachy",
       {"Talvaris / Gięcie i rozwinięcie blachy", "Przekrój po zgięciu", "−", "Kąt wewn. (°)",
        "A to lewa krawędź formatki na rysunku."}},
      {"en",
       "Talvaris · Sheet bending and flat pattern",
       {"Sheet bending and flat pattern", "Flat blank", "102.8 mm × 120 mm", "Axis from edge A (mm)", "−"}},
      {"de",
       "Talvaris · Blech biegen und abwickeln",
       {"Blech biegen und abwickeln", "Gebogener Querschnitt", "Geschätzter K-Faktor = 0,4", "−"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    const std::string pdf = pdfOf(plan, c.locale);
    // Stops here if no PDF came out, so the external readers are not started on something else.
    ASSERT_TRUE(pdf.starts_with("%PDF-"));
    const std::filesystem::path file = folder / (std::string("bend-sheet-") + c.locale + ".pdf");
    write(file, pdf);
    const auto [info, infoStatus] = kit::testing::commandOutput("pdfinfo " + file.string());
    ASSERT_EQ(infoStatus, 0) << info;
    // pdfinfo pads its labels to a fixed column, so the run of spaces is part of the text searched
    // for.
    EXPECT_NE(info.find(std::string("Title:           ") + c.title), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    const auto [fonts, fontsStatus] = kit::testing::commandOutput("pdffonts " + file.string());
    ASSERT_EQ(fontsStatus, 0) << fonts;
    std::size_t embedded = 0;
    std::istringstream lines(fonts);
    for (std::string line; std::getline(lines, line);) {
      // The name is searched for anywhere in the row because an embedded subset has a tag before
      // its font name. The bold row contains this name too and counts towards the two, and the
      // check after the loop makes sure that bold is among the fonts.
      if (line.find("LiberationSans") != std::string::npos && line.find(" yes ") != std::string::npos)
        ++embedded;
    }
    EXPECT_GE(embedded, 2u) << fonts;
    EXPECT_NE(fonts.find("LiberationSans-Bold"), std::string::npos) << fonts;
    // The -raw option keeps the text in the order of the content stream, and the final dash sends
    // it to standard output.
    const auto [text, textStatus] = kit::testing::commandOutput("pdftotext -raw " + file.string() + " -");
    ASSERT_EQ(textStatus, 0) << text;
    for (const std::string& expected : c.texts)
      EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    const auto [check, checkStatus] = kit::testing::commandOutput("qpdf --check " + file.string());
    // qpdf exits with 3 for warnings alone, so 0 asks for a file without warnings as well as
    // without errors.
    EXPECT_EQ(checkStatus, 0) << check;
    // The page as a picture beside the screenshots, for a look by eye.
    const std::string picture = path(std::string("sheet-bend-pdf-") + c.locale);
    // pdftoppm adds ".png" by itself and -singlefile leaves out the page number, so the picture's
    // name is passed without an extension.
    EXPECT_EQ(kit::testing::commandOutput("pdftoppm -r 110 -png -singlefile " + file.string() + " " + picture)
                  .second,
              0);
  }
  const auto [ppm, ppmStatus] =
      kit::testing::commandOutput("pdftoppm -r 72 " + (folder / "bend-sheet-en.pdf").string());
  ASSERT_EQ(ppmStatus, 0);
  // The two shades differ by 40 in red, far more than the tolerance of 3, so no pixel is counted
  // for both.
  EXPECT_GT(pixelsOf(ppm, 0xE3F2FD), 500u);
  EXPECT_GT(pixelsOf(ppm, 0xBBDEFB), 100u);
  std::filesystem::remove_all(folder);
}

TEST_F(SheetBendQt, ScreenshotsOfTheEditorWithAUAndItsResult) {
  for (const std::string language : {"pl", "en", "de"}) {
    SCOPED_TRACE(language);
    auto tool = makeSheetBendTool({.pdfWriter = std::make_shared<kit::qt::QtPdfWriter>(),
                                   .fonts = std::make_shared<FolderBendFontSource>(kBendFontFolder)});
    // A new port for each language starts with an empty list, so the names checked at the end come
    // from this round alone.
    auto exports = std::make_shared<talvaris::testing::RecordingExportPort>();
    ToolHostServices services{.exportPort = exports};
    testing::ScreenshotHost app("sheet-bend", {1280, 2000});
    app.setRootWidget(testing::toolsHostApp(testing::singleToolHost(tool, services), language));
    app.show();
    // The first frame must be painted before there is anything to grab or press. The fixed wait
    // after it gives the screen time to settle.
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(
            app, {find::byKey(kit::ui::Key("blank-size")), find::byKey(kit::ui::Key("bend-export"))}),
        path("sheet-bend-editor-l-" + language + ".png")));

    // The presses build on each other: the profile first, then the highlight on the U, then the
    // run that exports it. ASSERT ends the test at the first control that cannot be pressed.
    ASSERT_TRUE(testing::pressControl(app, "profile-u"));
    kit::qt::testing::runFor(std::chrono::milliseconds(200));
    ASSERT_TRUE(testing::pressControl(app, "bend-highlight-1"));
    kit::qt::testing::runFor(std::chrono::milliseconds(200));
    ASSERT_TRUE(testing::pressControl(app, "bend-export"));
    // The run finishes asynchronously, and the download button, whose key bendResult builds from
    // the file name, is the sign that its result is on screen.
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] {
      return !find::byKey(kit::ui::Key("download-bend-sheet.pdf"))
                  .evaluate(*app.root().rootElement())
                  .empty();
    }));
    kit::qt::testing::runFor(std::chrono::milliseconds(600));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("bend-highlight-1")),
                                            find::byKey(kit::ui::Key("download-flat-pattern.dxf")),
                                            find::byKey(kit::ui::Key("download-bend-sheet.pdf"))}),
        path("sheet-bend-editor-u-result-" + language + ".png")));
    ASSERT_TRUE(testing::pressControl(app, "download-bend-sheet.pdf"));
    ASSERT_TRUE(testing::pressControl(app, "download-flat-pattern.dxf"));
    kit::qt::testing::runFor(std::chrono::milliseconds(200));
    // The names follow the order of the presses, the PDF first, and not the order of the buttons,
    // where the DXF comes first.
    EXPECT_EQ(exports->saved, (std::vector<std::string>{"bend-sheet.pdf", "flat-pattern.dxf"}));
  }
}

}  // namespace
}  // namespace talvaris::sheet_bend
