// The cutting DXF, the operator PDF and the output check.
#include "src/tools/sheet_bend/bend_exports.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "kit/async/future.h"
#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/media/pdf_writer.h"
#include "kit/paint/canvas.h"
#include "src/tools/sheet_bend/bend_text.h"

namespace talvaris::sheet_bend {

namespace {

using kit::ui::Canvas;
using kit::ui::Color;
using kit::ui::Offset;
using kit::ui::Paint;
using kit::ui::PaintStyle;
using kit::ui::Rect;
using kit::ui::TextStyle;

// Fixed notation keeps exponents out of the DXF and always gives eight decimals, so 1234.5 becomes
// "1234.50000000". The buffer has ample room for a solved plan, whose width and legs are each at
// most 10000.
std::string fixed8(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.8f", value);
  return buffer;
}

// Opening at the end makes the first tellg give the file's size, so the string can be allocated
// once before seeking back to the start.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw kit::StateError("cannot read the font " + path);
  const std::streamoff size = in.tellg();
  // Also catches a failed tellg, which gives -1; without this check the cast to size_t below would
  // ask for an enormous string.
  if (size <= 0) throw kit::StateError("the font is empty: " + path);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  // A read that ends early sets the stream's fail state, so a file that shrank after it was
  // measured throws instead of leaving zero bytes at the end.
  if (!in.read(bytes.data(), size)) throw kit::StateError("cannot read the font " + path);
  return bytes;
}

// Takes 0xRRGGBB and sets the top byte to FF, which makes the colour opaque.
constexpr Color rgb(std::uint32_t hex) {
  return Color{0xFF000000u | hex};
}

constexpr double kPageWidth = 595.28;
constexpr double kMargin = 36;
// Shared by both drawing boxes and the table. It must stay within the 523.28 points left between
// the margins, and the table's column widths add up to it.
constexpr double kDrawingWidth = 510;
constexpr double kSectionHeight = 165;
constexpr double kBlankHeight = 152;

const Color kInk = rgb(0x212121);
const Color kPaleBlue = rgb(0xE3F2FD);
const Color kZoneBlue = rgb(0xBBDEFB);
const Color kAxisBlue = rgb(0x1565C0);
const Color kDarkBlue = rgb(0x0D47A1);
const Color kWarning = rgb(0xE65100);

// The family has to be the one operatorPdf registers its two faces under; the weight is what sets
// regular and bold text apart.
TextStyle style(double size, bool bold, Color color = kInk) {
  TextStyle s;
  s.fontFamily = kBendFontFamily;
  s.fontSize = size;
  s.fontWeight = bold ? 700 : 400;
  s.color = color;
  return s;
}

Paint fill(Color color) {
  return Paint{.color = color, .style = PaintStyle::fill};
}
Paint stroke(Color color, double width) {
  return Paint{.color = color, .style = PaintStyle::stroke, .strokeWidth = width};
}

// Works byte by byte, which suits the ASCII profile names. The cast to unsigned char is needed
// because toupper is undefined for negative values other than EOF.
std::string upper(const char* name) {
  std::string text(name);
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The section drawing in a box whose top left is `origin`; the plan's y axis points up.
void drawSection(Canvas& page, const BendPlan& plan, Offset origin) {
  // Relies on a solved plan: front() needs at least one point, and the divisions below need a
  // section with some extent in both directions.
  const auto& points = plan.section();
  double minX = points.front().x, maxX = minX, minY = points.front().y, maxY = minY;
  for (const BendPoint& p : points) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  // One scale for both axes keeps the angles true. The default L is 40 by 30 mm, so the limits are
  // 478 / 40 = 11.95 and 143 / 30 = 4.77; the smaller wins and the height fills its 143 points.
  const double s = std::min((kDrawingWidth - 32) / (maxX - minX), (kSectionHeight - 22) / (maxY - minY));
  const double left = (kDrawingWidth - (maxX - minX) * s) / 2;
  const double bottom = (kSectionHeight - (maxY - minY) * s) / 2;
  std::vector<Offset> drawn;
  drawn.reserve(points.size());
  for (const BendPoint& p : points) {
    // Subtracting from the box height turns the section upright, because canvas y grows downwards:
    // the point with minY lands lowest on the page.
    drawn.push_back(
        {origin.dx + (p.x - minX) * s + left, origin.dy + kSectionHeight - ((p.y - minY) * s + bottom)});
  }
  kit::ui::Path path;
  path.addPolygon(drawn, true);
  // The fill goes first so that it does not cover the inner half of the outline.
  page.drawPath(path, fill(kPaleBlue));
  page.drawPath(path, stroke(kDarkBlue, 1));
}

void drawBlank(Canvas& page, const BendPlan& plan, Offset origin) {
  const double length = plan.flatLength();
  const double width = plan.input().width;
  // The default L's blank is 66.4 by 120 mm: 478 / 66.4 = 7.2 and 126 / 120 = 1.05, so it is drawn
  // at 1.05 points per mm and is 126 points high.
  const double s = std::min((kDrawingWidth - 32) / length, (kBlankHeight - 26) / width);
  const Rect blank = Rect::fromLTWH(origin.dx + (kDrawingWidth - length * s) / 2,
                                    origin.dy + (kBlankHeight - width * s) / 2, length * s, width * s);
  // Paint order matters: each axis goes over its own zone, and the blank's outline comes last so
  // that no zone covers it.
  for (const FlatBend& bend : plan.bends()) {
    page.drawRect(Rect::fromLTWH(blank.left + bend.zoneStart * s, blank.top, bend.allowance * s, width * s),
                  fill(kZoneBlue));
    const double axis = blank.left + bend.axis() * s;
    page.drawLine({axis, blank.top}, {axis, blank.bottom}, stroke(kAxisBlue, 1));
  }
  page.drawRect(blank, stroke(kDarkBlue, 1));
}

}  // namespace

// The files are read before this returns, yet a failure is stored in the future, so a caller meets
// it when awaiting the result and not as a throw from load itself.
kit::Future<BendFonts> FolderBendFontSource::load() {
  try {
    return kit::Future<BendFonts>::ready(BendFonts{readFile(folder_ + "/LiberationSans-Regular.ttf"),
                                                   readFile(folder_ + "/LiberationSans-Bold.ttf")});
  } catch (...) {
    return kit::Future<BendFonts>::failed(std::current_exception());
  }
}

// The 28 pairs are 18 in the fixed head, two for each of the four corners, and the closing ENDSEC
// and EOF.
std::string cuttingDxf(const BendPlan& plan) {
  const std::string length = fixed8(plan.flatLength());
  const std::string width = fixed8(plan.input().width);
  // Entries alternate between group code and value. $INSUNITS 4 means millimetres, and bendFiles
  // searches for exactly that sequence. Code 90 gives the vertex count and must match the table
  // below; 70 with 1 on the polyline closes it.
  const char* const fixedHead[] = {"0",   "SECTION",      "2",   "HEADER",     "9",  "$ACADVER",
                                   "1",   "AC1015",       "9",   "$INSUNITS",  "70", "4",
                                   "9",   "$MEASUREMENT", "70",  "1",          "0",  "ENDSEC",
                                   "0",   "SECTION",      "2",   "ENTITIES",   "0",  "LWPOLYLINE",
                                   "5",   "100",          "100", "AcDbEntity", "8",  "0",
                                   "100", "AcDbPolyline", "90",  "4",          "70", "1"};
  std::string out;
  for (const char* line : fixedHead) out.append(line).append("\r\n");
  // Corners run counterclockwise from the origin, flat length along x and width along y. The
  // closed flag supplies the last side, so the first corner is not repeated.
  const std::string vertices[][2] = {{"0", "0"}, {length, "0"}, {length, width}, {"0", width}};
  for (const auto& vertex : vertices) {
    out.append("10\r\n").append(vertex[0]).append("\r\n20\r\n").append(vertex[1]).append("\r\n");
  }
  out.append("0\r\nENDSEC\r\n0\r\nEOF\r\n");
  return out;
}

// A single y cursor runs down the page and each block moves it by its own height, so blocks cannot
// be reordered without their steps. With the estimate line and two bends, the last text starts at
// y = 587, well inside A4's 841.89.
void drawOperatorPage(Canvas& page, const BendPlan& plan, const std::string& locale) {
  const auto t = [&](std::string_view key) { return bendText(key, locale); };
  const auto n = [&](double x) { return bendNumber(locale, x); };
  const BendInput& input = plan.input();
  const double x = kMargin;
  double y = kMargin;

  page.drawText("Talvaris  /  " + t("name"), {x, y}, style(19, true));
  y += 23 + 7;

  std::string basis = t("measuredAllowance");
  // Only the two K bases have a factor to show. It gets four decimals so that a K such as 0.4125
  // is not shortened.
  if (input.basis != BendBasis::measuredAllowance) {
    basis = t(basisName(input.basis)) + " = " + bendNumber(locale, input.k, 4);
  }
  page.drawText(
      t(profileName(input.profile)) + "   ·   t = " + n(input.thickness) + " mm" + "   ·   " + basis, {x, y},
      style(11, false));
  y += 15;
  // Without the estimate line its 18 points are not reserved, and everything below moves up.
  if (input.basis == BendBasis::estimatedK) {
    y += 5;
    page.drawText(t("estimate"), {x, y}, style(10, false, kWarning));
    y += 13;
  }
  y += 6;
  page.drawLine({x, y}, {kPageWidth - kMargin, y}, stroke(rgb(0xBDBDBD), 0.75));
  y += 10;

  page.drawText(t("folded"), {x, y}, style(13, true));
  y += 16 + 5;
  std::string legs;
  for (std::size_t i = 0; i < input.outside.size(); ++i) {
    if (i > 0) legs += "  /  ";
    legs += n(input.outside[i]) + " mm";
  }
  page.drawText(upper(profileName(input.profile)) + "   ·   " + t("leg") + "   ·   " + legs, {x, y},
                style(10, false));
  y += 14;
  drawSection(page, plan, {x, y});
  y += kSectionHeight + 4;

  page.drawText(t("flat") + "   ·   " + n(plan.flatLength()) + " mm" + " × " + n(input.width) + " mm", {x, y},
                style(13, true));
  y += 18;
  drawBlank(page, plan, {x, y});
  y += kBlankHeight + 4;

  // The widths add up to kDrawingWidth, 34 + 128 + 112 + 80 + 64 + 92 = 510. A row may have at
  // most six cells, since each cell looks up its width here.
  const double columns[] = {34, 128, 112, 80, 64, 92};
  // Captures y by reference and moves it down 17 points per call, so the calls must come in the
  // order the rows should appear.
  const auto row = [&](const std::vector<std::string>& cells, bool header) {
    constexpr double height = 17;
    if (header) page.drawRect(Rect::fromLTWH(x, y, kDrawingWidth, height), fill(kPaleBlue));
    double cx = x;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      page.drawText(cells[i], {cx + 5, y + 3}, style(10, header));
      cx += columns[i];
    }
    page.drawLine({x, y + height}, {x + kDrawingWidth, y + height}, stroke(rgb(0xE0E0E0), 0.5));
    y += height;
  };
  row({"#", t("axis") + " (mm)", t("angleShort"), "R (mm)", "+ / \u2212", "BA (mm)"}, true);
  for (std::size_t i = 0; i < plan.bends().size(); ++i) {
    // Axis, sign and allowance come from the plan, angle and radius from the input. Sharing one
    // index works because solve refuses an input whose bend count differs from its profile's.
    const FlatBend& bend = plan.bends()[i];
    row({std::to_string(i + 1), n(bend.axis()), n(input.bends[i].insideAngle), n(input.bends[i].radius),
         bend.direction < 1 ? "\u2212" : "+", n(bend.allowance)},
        false);
  }

  y += 12;
  page.drawText(t("edgeA"), {x, y}, style(10, false));
  y += 13;
  page.drawText(t("turn"), {x, y}, style(10, false));
  y += 13 + 5;
  page.drawText(t("schematic"), {x, y}, style(10, false));
}

// The parameters are taken by value so that the coroutine holds its own plan, locale and shared
// pointers across the wait for the fonts.
kit::Future<std::string> operatorPdf(BendPlan plan, std::string locale,
                                     std::shared_ptr<kit::media::PdfWriter> writer,
                                     std::shared_ptr<BendFontSource> fonts) {
  if (!writer || !fonts) throw kit::StateError("the bend sheet needs a PDF writer and its fonts");
  // Awaited before the writer is asked for a document, so a font failure leaves no half-made
  // document behind.
  const BendFonts faces = co_await fonts->load();
  kit::media::PdfOptions options;
  options.title = "Talvaris · " + bendText("name", locale);
  options.creator = "Talvaris";
  options.fonts = {{kBendFontFamily, faces.regular}, {kBendFontFamily, faces.bold}};
  std::unique_ptr<kit::media::PdfDocument> document = writer->create(options);
  drawOperatorPage(document->beginPage(kit::media::PageSize::a4()), plan, locale);
  co_return document->finish();
}

// An output that is not an object leaves both pointers null and so ends in the same FormatError as
// a missing member.
std::vector<ToolExportFile> bendFiles(const kit::Json& output) {
  const kit::Json* dxfText = output.isObject() ? output.find("dxf") : nullptr;
  const kit::Json* pdfText = output.isObject() ? output.find("pdf") : nullptr;
  if (dxfText == nullptr || !dxfText->isString())
    throw kit::FormatError("the output's \"dxf\" is not a string");
  if (pdfText == nullptr || !pdfText->isString())
    throw kit::FormatError("the output's \"pdf\" is not a string");
  const std::string dxf = kit::base64Decode(dxfText->asString());
  const std::string pdf = kit::base64Decode(pdfText->asString());
  // The limit itself is allowed: 4096 bytes pass, 4097 do not. Size is tested before the ASCII
  // scan, so a file that breaks both rules reports exportError.
  if (dxf.size() > kBendDxfLimit) throw BendProblem("exportError");
  // Where char is signed, bytes above 127 are negative and would never compare greater without the
  // cast.
  if (std::any_of(dxf.begin(), dxf.end(), [](char c) { return static_cast<unsigned char>(c) > 127; })) {
    throw kit::FormatError("the DXF is not ASCII");
  }
  // The line ends on both sides make this match whole lines, so another unit value, or a header
  // with bare line feeds, is refused.
  if (dxf.find("\r\n$INSUNITS\r\n70\r\n4\r\n") == std::string::npos) throw BendProblem("exportError");
  // Both bounds are inclusive, and only the signature is examined: the five bytes "%PDF-" alone
  // are accepted.
  if (pdf.size() < 5 || pdf.size() > kBendPdfLimit || pdf.compare(0, 5, "%PDF-") != 0) {
    throw BendProblem("exportError");
  }
  return {ToolExportFile(std::vector<std::uint8_t>(dxf.begin(), dxf.end()), "application/dxf", kBendDxfName),
          ToolExportFile(std::vector<std::uint8_t>(pdf.begin(), pdf.end()), "application/pdf", kBendPdfName)};
}

}  // namespace talvaris::sheet_bend
