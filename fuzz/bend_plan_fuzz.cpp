// The bend planner from any input: the input's JSON form reads into a BendInput or is refused as BendProblem
// "dimensions", and what it reads writes back to the same form; the solver gives a plan or one BendProblem;
// a plan's cutting DXF reads back, with an independent reader of its group-code pairs, as the flat blank
// (flat length by width) in at most the DXF limit, passes the run's file check unchanged, and its operator
// page draws every text on the A4 page.
#include <cmath>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "kit/async/future.h"
#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/json/document.h"
#include "kit/media/testing/recording_pdf_writer.h"
#include "src/tools/sheet_bend/bend_exports.h"
#include "src/tools/sheet_bend/bend_plan.h"

namespace {

using talvaris::fuzz::require;
namespace bend = talvaris::sheet_bend;

class FixedFonts final : public bend::BendFontSource {
 public:
  kit::Future<bend::BendFonts> load() override {
    return kit::Future<bend::BendFonts>::ready(bend::BendFonts{"regular", "bold"});
  }
};

// The DXF's pairs read back: every line ends in CR LF, codes are integers; the vertices (10/20) in order.
std::vector<bend::BendPoint> readOutline(const std::string& dxf) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < dxf.size()) {
    const std::size_t end = dxf.find("\r\n", at);
    require(end != std::string::npos, "every DXF line ends in CR LF");
    lines.push_back(dxf.substr(at, end - at));
    at = end + 2;
  }
  require(lines.size() % 2 == 0, "the DXF holds group-code/value pairs");
  std::vector<bend::BendPoint> points;
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    std::string code = lines[i];
    code.erase(0, code.find_first_not_of(' '));
    require(!code.empty() && code.find_first_not_of("0123456789") == std::string::npos, "a code is a number");
    if (code == "10") points.push_back({std::stod(lines[i + 1]), 0});
    if (code == "20") {
      require(!points.empty(), "a y follows its x");
      points.back().y = std::stod(lines[i + 1]);
    }
  }
  require(lines.size() >= 2 && lines[lines.size() - 1] == "EOF", "the DXF ends with EOF");
  return points;
}

bool near(double a, double b) {
  return std::fabs(a - b) <= 1e-3 * std::max(1.0, std::fabs(b));
}

void checkPlan(const bend::BendPlan& plan) {
  const double length = plan.flatLength();
  const double width = plan.input().width;
  require(std::isfinite(length) && length > 0, "the flat length is positive");
  require(static_cast<int>(plan.bends().size()) == bend::bendCountOf(plan.input().profile),
          "one zone per bend");
  for (const bend::FlatBend& zone : plan.bends()) {
    require(zone.zoneStart >= 0 && zone.zoneStart + zone.allowance <= length + 1e-9,
            "a zone lies on the blank");
  }
  const std::string dxf = bend::cuttingDxf(plan);
  require(dxf.size() <= bend::kBendDxfLimit, "the DXF is within its limit");
  for (char c : dxf) require(static_cast<unsigned char>(c) < 128, "the DXF is ASCII");
  const std::vector<bend::BendPoint> outline = readOutline(dxf);
  require(outline.size() == 4, "the outline has four corners");
  double minX = outline[0].x, maxX = outline[0].x, minY = outline[0].y, maxY = outline[0].y;
  for (const bend::BendPoint& p : outline) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y),
    maxY = std::max(maxY, p.y);
  }
  require(near(maxX - minX, length) && near(maxY - minY, width), "the outline is the flat blank");
  // The run's file check takes the DXF as written.
  const kit::Json output{{"dxf", kit::base64Encode(std::string_view(dxf))},
                         {"pdf", kit::base64Encode(std::string_view("%PDF-1.4\n%%EOF\n"))}};
  const std::vector<talvaris::ToolExportFile> files = bend::bendFiles(output);
  require(files.size() == 2 && std::string(files[0].bytes().begin(), files[0].bytes().end()) == dxf,
          "the file check passes the DXF unchanged");
  // The operator page: every text within the A4 page.
  kit::ManualEventLoop loop;
  auto writer = std::make_shared<kit::media::testing::RecordingPdfWriter>();
  kit::Future<std::string> pdf = bend::operatorPdf(plan, "pl", writer, std::make_shared<FixedFonts>());
  loop.runUntilIdle();
  require(pdf.hasValue() && writer->documents().size() == 1, "the operator PDF is written");
  const auto& pages = writer->documents()[0]->pages();
  require(pages.size() == 1, "the operator PDF has one page");
  for (const kit::ui::CanvasCommand& command : pages[0].canvas.commands()) {
    if (command.kind != kit::ui::CanvasCommand::Kind::text) continue;
    require(command.deviceRect.left >= -1e-6 && command.deviceRect.top >= -1e-6 &&
                command.deviceRect.right <= pages[0].size.width + 1e-6 &&
                command.deviceRect.bottom <= pages[0].size.height + 1e-6,
            "a text lies on the page");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<kit::Json> json = kit::json::tryParse(talvaris::fuzz::asText(data, size));
  if (!json) return 0;
  bend::BendInput input;
  try {
    input = bend::BendInput::fromJson(*json);
  } catch (const bend::BendProblem& problem) {
    require(problem.code() == "dimensions", "a malformed input is a dimensions problem");
    return 0;
  }
  const kit::Json written = input.toJson();
  require(bend::BendInput::fromJson(written).toJson() == written, "an input reads back as written");
  try {
    checkPlan(bend::BendPlan::solve(input));
  } catch (const bend::BendProblem&) {
  }
  return 0;
}
