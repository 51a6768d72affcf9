// The reconstruct mode's read-only views: SourceGraphSummary (what the engine recognised in the source:
// the counts of vertices, lines, curves and hole loops, one line per hole feature with its size and the
// proposed relations) and ReconstructionResult (one download button per delivered file, after the notice
// that no solid could be made). ReconstructionPage shows both for a reconstruct result.
//
//   auto view = make<ReconstructionPage>(binding, "pl");
#pragma once

#include <string>

#include "kit/json/json.h"
#include "kit/ui/widget.h"
#include "src/tools/platform/sdk/tool_bindings.h"

namespace talvaris::drawing_to_dxf {

// The size text of one hole feature: "Ø 8 mm", "R 4.5 mm ?" (not confirmed), "20 mm × 8 mm" (slot),
// "Ø ?" without a diameter or radius.
std::string holeMeasurements(const kit::Json& feature, const kit::Json& document);

// The summary's lines, or none when no feature holds a recognition graph.
struct SourceGraphLines {
  std::string counts;
  std::vector<std::string> holes;
  std::string relations;  // empty without relations
};
std::optional<SourceGraphLines> sourceGraphLines(const kit::Json& document, const std::string& locale);

class SourceGraphSummary final : public kit::ui::StatelessWidget {
 public:
  SourceGraphSummary(kit::Json document, std::string locale)
      : document(std::move(document)), locale(std::move(locale)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const kit::Json document;
  const std::string locale;
};

// The files of a delivery in button order: the main DXF, the solid, the further exports.
std::vector<std::string> deliveredFileNames(const kit::Json& payload);
// The text key of a file's download button.
std::string downloadKeyOf(const std::string& safeFileName);

class ReconstructionResult final : public kit::ui::StatelessWidget {
 public:
  ReconstructionResult(ToolResultBinding binding, std::string locale)
      : binding(std::move(binding)), locale(std::move(locale)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const ToolResultBinding binding;
  const std::string locale;
};

// The summary of the result's document over the delivery's downloads.
class ReconstructionPage final : public kit::ui::StatelessWidget {
 public:
  ReconstructionPage(ToolResultBinding binding, std::string locale)
      : binding(std::move(binding)), locale(std::move(locale)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const ToolResultBinding binding;
  const std::string locale;
};

}  // namespace talvaris::drawing_to_dxf
