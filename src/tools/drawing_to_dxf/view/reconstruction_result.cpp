// The reconstruct mode's read-only views.
#include "src/tools/drawing_to_dxf/view/reconstruction_result.h"

#include <set>

#include "kit/json/document.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/core/text_table.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/geometry_preview.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::drawing_to_dxf {

namespace {

using namespace screen_names;

// The feature's own parameter comes first, and `derivations` is searched only when the feature has
// no member of that name. So a parameter that is present but holds no number gives "?" without
// falling back to a derived value.
std::string sizeOf(const Json& feature, const Json& document, std::string_view name) {
  const Json* record = feature["parameters"].isObject() ? feature["parameters"].find(name) : nullptr;
  if (record == nullptr && document["derivations"].isArray()) {
    const std::string target =
        std::string(feature["id"].isString() ? feature["id"].asString() : "") + "." + std::string(name);
    for (const Json& derivation : document["derivations"].elements()) {
      if (derivation["target"] == Json(target)) {
        record = &derivation["value"];
        break;
      }
    }
  }
  // Without a number neither the unit nor the review status is read, and the result is a single
  // "?".
  if (record == nullptr || !(*record)["value"].isNumber()) return "?";
  const Json& unit = (*record)["unit"];
  // A trailing " ?" marks a value whose review status is anything but confirmed: 120 in mm reads
  // "120 mm" when confirmed and "120 mm ?" otherwise. A missing unit shows as "?" in the unit's
  // place.
  return geometryPlainNumber((*record)["value"]) + " " +
         (unit.isString() ? std::string(unit.asString()) : "?") +
         ((*record)["reviewStatus"] == Json("confirmed") ? "" : " ?");
}

// The first feature in document order that carries a graph object supplies it, and later graphs
// are ignored. The pointer leads into `document`, so it must not be kept longer than the document
// itself.
const Json* recognitionGraph(const Json& document) {
  if (!document["features"].isArray()) return nullptr;
  for (const Json& feature : document["features"].elements()) {
    const Json& graph = feature["options"]["recognitionGraph"];
    if (graph.isObject()) return &graph;
  }
  return nullptr;
}

// A section that is missing or not an array counts as 0, so the summary can still print its counts
// for a partial graph.
std::int64_t countOf(const Json& list, std::string_view member, std::string_view value) {
  std::int64_t count = 0;
  if (!list.isArray()) return 0;
  for (const Json& element : list.elements()) {
    if (element[member] == Json(value)) ++count;
  }
  return count;
}

}  // namespace

// A slot needs two sizes and is handled before the round shapes. For the others a diameter is
// preferred to a radius when both are there, so a confirmed radius of 4 mm reads "R 4 mm" only if
// no diameter object exists.
std::string holeMeasurements(const Json& feature, const Json& document) {
  if (feature["kind"] == Json("slot"))
    return sizeOf(feature, document, "length") + " × " + sizeOf(feature, document, "width");
  const Json& parameters = feature["parameters"];
  if (parameters["diameter"].isObject()) return "Ø " + sizeOf(feature, document, "diameter");
  if (parameters["radius"].isObject()) return "R " + sizeOf(feature, document, "radius");
  return "Ø ?";
}

// The counts come from the recognition graph but the hole lines come from the document's features,
// so the number of holes in the counts line can differ from the number of lines listed below it.
std::optional<SourceGraphLines> sourceGraphLines(const Json& document, const std::string& locale) {
  const Json* graph = recognitionGraph(document);
  if (graph == nullptr) return std::nullopt;
  SourceGraphLines lines;
  std::string counts = reconstructionText("sourceGraphCounts", locale);
  counts = fillPlaceholder(counts, "vertices", std::to_string(countOf((*graph)["nodes"], "kind", "vertex")));
  counts = fillPlaceholder(counts, "lines",
                           std::to_string(countOf((*graph)["edges"], "kind", "segment_candidate")));
  counts = fillPlaceholder(counts, "curves",
                           std::to_string(countOf((*graph)["edges"], "kind", "curve_candidate")));
  lines.counts = fillPlaceholder(counts, "holes", std::to_string(countOf((*graph)["loops"], "role", "hole")));
  int ordinal = 0;
  // No array check is needed here: a graph was found above, which is possible only when `features`
  // is an array.
  for (const Json& feature : document["features"].elements()) {
    // Skipping comes before the ordinal is raised, so the numbering has no gaps: with the second
    // of three holes rejected, the remaining two are numbered 1 and 2.
    if (feature["role"] != Json("hole") || feature["options"]["rejected"] == Json(true)) continue;
    const std::string kind = reviewJsonText(feature["kind"]);
    lines.holes.push_back(std::to_string(++ordinal) + ". " +
                          reconstructionText(reconstructionHasText(kind) ? kind : "previewUnknown", locale) +
                          " · " + holeMeasurements(feature, document));
  }
  std::vector<std::string> kinds;
  // The set only answers whether a kind was already met, while the vector keeps the order of first
  // appearance. Relations of kinds a, b, a therefore give two labels, a then b.
  std::set<std::string> seen;
  if ((*graph)["relations"].isArray()) {
    for (const Json& relation : (*graph)["relations"].elements()) {
      const std::string kind = reviewJsonText(relation["kind"]);
      if (!seen.insert(kind).second) continue;
      // A kind without a text gets the neutral label instead of a failure sentence.
      const std::string key = "relation_" + kind;
      kinds.push_back(reconstructionText(reconstructionHasText(key) ? key : "previewUnknown", locale));
    }
  }
  // With no relations the string stays empty, which the summary card takes as the sign to leave
  // that row out.
  for (std::size_t i = 0; i < kinds.size(); ++i) lines.relations += (i == 0 ? "" : " · ") + kinds[i];
  return lines;
}

ui::WidgetPtr SourceGraphSummary::build(ui::BuildContext& context) const {
  const std::optional<SourceGraphLines> lines = sourceGraphLines(document, locale);
  if (!lines) return ui::SizedBox::shrink();
  const material::ThemeData& theme = material::Theme::of(context);
  const auto line = [&](const std::string& key, std::string text, const ui::TextStyle& style) {
    return ui::keyed<ui::Text>(Key(key), std::move(text), ui::TextOptions{.style = style});
  };
  ui::WidgetList children;
  children.push_back(line("source-graph-title", reconstructionText("sourceGraphTitle", locale),
                          theme.textTheme.titleMedium));
  children.push_back(ui::SizedBox::ofHeight(8));
  children.push_back(line("source-graph-counts", lines->counts, theme.textTheme.bodyMedium));
  children.push_back(ui::SizedBox::ofHeight(4));
  children.push_back(
      line("source-graph-help", reconstructionText("sourceGraphHelp", locale), theme.textTheme.bodySmall));
  children.push_back(ui::SizedBox::ofHeight(12));
  children.push_back(
      line("source-graph-holes", reconstructionText("holeSummaryTitle", locale), theme.textTheme.titleSmall));
  // The key counts from 1, so it matches the ordinal printed at the start of the same line.
  for (std::size_t i = 0; i < lines->holes.size(); ++i) {
    children.push_back(ui::SizedBox::ofHeight(4));
    children.push_back(
        line("source-graph-hole:" + std::to_string(i + 1), lines->holes[i], theme.textTheme.bodyMedium));
  }
  if (!lines->relations.empty()) {
    children.push_back(ui::SizedBox::ofHeight(8));
    children.push_back(line("source-graph-relations", lines->relations, theme.textTheme.bodyMedium));
  }
  return make<material::Card>(make<ui::Padding>(ui::EdgeInsets::all(16), reviewColumn(std::move(children))));
}

// The order here is the order of the download buttons: main artifact, solid, then additional
// exports. An artifact that is not an object, such as a null solid, is passed over and gets no
// button.
std::vector<std::string> deliveredFileNames(const Json& payload) {
  std::vector<std::string> names;
  const auto add = [&](const Json& artifact) {
    if (artifact.isObject()) names.push_back(reviewJsonText(artifact["safeFileName"]));
  };
  add(payload["artifact"]);
  add(payload["solidArtifact"]);
  if (payload["additionalExports"].isArray()) {
    // Additional exports wrap their artifact one level deeper than the two above, hence the extra
    // lookup.
    for (const Json& entry : payload["additionalExports"].elements()) {
      if (entry.isObject()) add(entry["artifact"]);
    }
  }
  return names;
}

// Names are matched whole, and any other name is labelled as the flat export. A new kind of
// delivered file needs its own branch here, or its button carries the flat label.
std::string downloadKeyOf(const std::string& safeFileName) {
  if (safeFileName == "sheet-metal-3d.dxf") return "exportSolid";
  if (safeFileName == "sheet-metal.step") return "exportStep";
  if (safeFileName == "sheet-metal.stl") return "exportStl";
  if (safeFileName == "drawing.pdf") return "exportPdf";
  if (safeFileName == "drawing.svg") return "exportSvg";
  return "exportFlat";
}

// Without a result the reference binds to the static null value, so the `resultId` check fails and
// nothing is drawn. The same happens for a payload that has no string `resultId`.
ui::WidgetPtr ReconstructionResult::build(ui::BuildContext& context) const {
  static const Json none;
  const Json& payload = binding.result ? binding.result->payload() : none;
  if (!payload["resultId"].isString()) return ui::SizedBox::shrink();
  const material::ThemeData& theme = material::Theme::of(context);
  ui::WidgetList children;
  // The notice does not end the build: buttons for the files that were delivered still follow it.
  if (payload["sheetSolid"]["status"] == Json("unavailable")) {
    ui::TextStyle style = theme.textTheme.bodyMedium;
    style.color = theme.colorScheme.error;
    children.push_back(ui::keyed<ui::Text>(Key("reconstruction-solid-unavailable"),
                                           reconstructionText("solidUnavailable", locale),
                                           ui::TextOptions{.style = style}));
  }
  for (const std::string& name : deliveredFileNames(payload)) {
    material::ButtonOptions options{.icon = make<ui::Icon>("download", ui::IconOptions{.size = 18}),
                                    .semanticsIdentifier = "drawing-download:" + name};
    // The callback for a single artifact takes precedence because it can say which file is meant.
    // Callback and name are captured by value since the press comes after this build, when the
    // list of names is already gone.
    if (binding.exportArtifact) {
      options.onPressed = [exportArtifact = binding.exportArtifact, name] { exportArtifact(name); };
    } else if (binding.exportResult) {
      // This fallback takes no file name, so each button then starts the same export. With neither
      // callback set, `onPressed` stays empty.
      options.onPressed = binding.exportResult;
    }
    children.push_back(ui::keyed<material::FilledButton>(Key("drawing-download:" + name),
                                                         reconstructionText(downloadKeyOf(name), locale),
                                                         std::move(options)));
  }
  return make<ui::Wrap>(std::move(children), ui::WrapOptions{.spacing = 12, .runSpacing = 12});
}

// The two parts decide separately whether to show: the summary needs a recognition graph in the
// document, the downloads need a `resultId`. Either can shrink to nothing while the other stays,
// and the gap between them remains.
ui::WidgetPtr ReconstructionPage::build(ui::BuildContext&) const {
  static const Json none;
  const Json& payload = binding.result ? binding.result->payload() : none;
  return reviewColumn({make<SourceGraphSummary>(payload["document"], locale), ui::SizedBox::ofHeight(16),
                       make<ReconstructionResult>(binding, locale)});
}

}  // namespace talvaris::drawing_to_dxf
