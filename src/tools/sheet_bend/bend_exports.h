// The bend planner's two files and their check: the cutting DXF (the flat blank's outline, 1:1 in mm),
// the one-page operator PDF (the bend sheet) and bendFiles, which accepts a run's output and gives the
// two export files.
//
//   std::string dxf = cuttingDxf(plan);
//   std::string pdf = co_await operatorPdf(plan, "pl", writer, fonts);
//   std::vector<ToolExportFile> files = bendFiles(output);   // flat-pattern.dxf, bend-sheet.pdf
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/tools/platform/sdk/tool_files.h"
#include "src/tools/sheet_bend/bend_plan.h"

namespace kit {
template <class T>
class Future;
}  // namespace kit
namespace kit::media {
class PdfWriter;
}  // namespace kit::media
namespace kit::ui {
class Canvas;
}  // namespace kit::ui

namespace talvaris::sheet_bend {

inline constexpr const char* kBendDxfName = "flat-pattern.dxf";
inline constexpr const char* kBendPdfName = "bend-sheet.pdf";
inline constexpr const char* kBendFontFamily = "Liberation Sans";
inline constexpr std::size_t kBendDxfLimit = 4096;
inline constexpr std::size_t kBendPdfLimit = 2097152;

// The bytes of the two TrueType faces the bend sheet embeds.
struct BendFonts {
  std::string regular;
  std::string bold;
};

// Where the fonts come from; loaded again for every PDF. A failure fails the PDF.
class BendFontSource {
 public:
  virtual ~BendFontSource() = default;
  virtual kit::Future<BendFonts> load() = 0;
};

// Reads LiberationSans-Regular.ttf and LiberationSans-Bold.ttf from a folder (kit::StateError when one
// cannot be read).
class FolderBendFontSource final : public BendFontSource {
 public:
  explicit FolderBendFontSource(std::string folder) : folder_(std::move(folder)) {}
  kit::Future<BendFonts> load() override;

 private:
  std::string folder_;
};

// Debian's fonts-liberation2 folder.
inline constexpr const char* kBendFontFolder = "/usr/share/fonts/truetype/liberation2";

// The 28 group-code/value pairs of the R2000 outline, CR LF after every line, ASCII.
std::string cuttingDxf(const BendPlan& plan);

// Draws the bend sheet on an A4 page canvas (points, origin top left).
void drawOperatorPage(kit::ui::Canvas& page, const BendPlan& plan, const std::string& locale);

// Loads the fonts and writes the one-page PDF titled "Talvaris · " + the tool's name.
kit::Future<std::string> operatorPdf(BendPlan plan, std::string locale,
                                     std::shared_ptr<kit::media::PdfWriter> writer,
                                     std::shared_ptr<BendFontSource> fonts);

// Checks a run's output {"dxf", "pdf"} (Base64) and gives flat-pattern.dxf (application/dxf) and
// bend-sheet.pdf (application/pdf). BendProblem "exportError" for a wrong size, header pair or signature;
// kit::FormatError for a member that is missing or not a string, bad Base64 or a DXF byte above 127.
std::vector<ToolExportFile> bendFiles(const kit::Json& output);

}  // namespace talvaris::sheet_bend
