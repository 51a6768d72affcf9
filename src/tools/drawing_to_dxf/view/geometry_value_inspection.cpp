// The values layer of the review.
#include "src/tools/drawing_to_dxf/view/geometry_value_inspection.h"

#include <algorithm>
#include <set>

#include "kit/ui/basic_layout.h"
#include "kit/ui/icon.h"
#include "kit/ui/lazy_list.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/text.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/geometry_preview.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::drawing_to_dxf {

namespace {

using namespace screen_names;

// Turns the value records spread over a document into one flat list and shows them as text tiles
// in a collapsible section. geometryValueEntries gathers the records, geometryValueTile makes
// icon, title and subtitle of one record with the help of the small text functions, and build
// connects the tiles to the list and to the selection callback. A record is tied to the rest of
// the document by its id, which toleranceText and geometrySourceLabel look up again by searching.
// Unknown states, kinds and origins get a fallback text instead of an error.
constexpr double kListHeight = 240;

// The JSON value is itself the text key, such as a feature's kind "circle", and is looked up in
// the texts of the locale.
std::string keyText(const Json& key, const std::string& locale) {
  return reconstructionText(reviewJsonText(key), locale);
}

// A status other than the two decided ones, including a missing one, reads as proposed, so an
// undecided value does not look confirmed.
std::string reviewText(const Json& record, const std::string& locale) {
  const Json& status = record["reviewStatus"];
  return reconstructionText(status == Json("confirmed")  ? "previewConfirmed"
                            : status == Json("rejected") ? "previewRejected"
                                                         : "previewProposed",
                            locale);
}

// A missing or unlisted kind reads as unknown, which is also the text for the kind "unknown".
std::string kindText(const Json& record, const std::string& locale) {
  const Json& kind = record["valueKind"];
  return reconstructionText(kind == Json("nominal_declared") ? "previewNominal"
                            : kind == Json("measured")       ? "previewMeasured"
                            : kind == Json("estimated")      ? "previewEstimated"
                                                             : "previewUnknown",
                            locale);
}

std::string originText(const Json& record, const std::string& locale) {
  const Json& origin = record["origin"];
  return reconstructionText(origin == Json("user_input")              ? "previewUserInput"
                            : origin == Json("document_annotation")   ? "previewSourceAnnotation"
                            : origin == Json("photo_measurement")     ? "previewPhotoMeasurement"
                            : origin == Json("constraint_derivation") ? "previewDerived"
                                                                      : "previewUnknown",
                            locale);
}

std::string uncertaintyText(const Json& record, const std::string& locale) {
  const Json& u = record["uncertainty"];
  const std::string label = reconstructionText("previewUncertainty", locale);
  // A null or missing uncertainty is stated as unknown rather than left out, so the tile keeps its
  // third line.
  if (!u.isObject()) return label + ": " + reconstructionText("previewUnknown", locale);
  // The uncertainty carries its own unit, which is printed instead of the record's. An absolute of
  // 0.2 in mm gives "±0.2 mm" after the label.
  return label + ": \u00b1" + geometryPreviewNumber(u["absolute"], locale) + " " + reviewJsonText(u["unit"]);
}

// Returns either an empty string or a text that begins with its own line break, so the caller can
// append it without a test.
std::string derivationText(const Json& document, const Json& record, const std::string& locale) {
  if (record["origin"] != Json("constraint_derivation")) return "";
  std::vector<std::string> labels;
  for (const Json& parent : record["parents"].elements()) {
    if (!parent.isString()) continue;
    std::string label = geometrySourceLabel(document, parent.asString(), locale);
    // Duplicates are found by label, not by reference: "f1.width" and that parameter's value id
    // "w" give the same label and are listed once. The linear search keeps the order of first
    // appearance, which a set would lose.
    if (std::ranges::find(labels, label) == labels.end()) labels.push_back(std::move(label));
  }
  if (labels.empty()) return "";
  std::string out = "\n" + reconstructionText("derivedFrom", locale) + ": ";
  for (std::size_t i = 0; i < labels.size(); ++i) out += (i == 0 ? "" : " \u00b7 ") + labels[i];
  return out;
}

std::string toleranceText(const Json& document, const Json& record, const std::string& locale) {
  for (const Json& dimension : document["dimensions"].elements()) {
    // The link is the id of the value, so a feature parameter that shares its value id with a
    // dimension shows that dimension's tolerance too. The first dimension that matches decides: if
    // it has no tolerance object, the search ends with an empty text.
    if (dimension["value"]["id"] != record["id"]) continue;
    const Json& tolerance = dimension["tolerance"];
    if (!tolerance.isObject()) return "";
    // The lower limit is printed with the sign it is stored with, while the upper one gets a
    // written "+". Stored values of -0.1 and 0.2 in mm read "-0.1 / +0.2 mm".
    return reconstructionText("bindingToleranceHelp", locale) + ": " +
           geometryPreviewNumber(tolerance["minus"], locale) + " / +" +
           geometryPreviewNumber(tolerance["plus"], locale) + " " + reviewJsonText(tolerance["unit"]);
  }
  return "";
}

}  // namespace

// The order of the pushes is the order of the tiles, and build uses the index in this list for
// keys and semantics identifiers. Sections that are missing add nothing, so an empty object gives
// an empty list.
std::vector<GeometryValueEntry> geometryValueEntries(const Json& document) {
  std::vector<GeometryValueEntry> entries;
  for (const Json& feature : document["features"].elements()) {
    for (const kit::JsonMember& parameter : feature["parameters"].members()) {
      entries.push_back({reviewJsonText(feature["id"]), std::string(parameter.key), parameter.value});
    }
  }
  for (const Json& dimension : document["dimensions"].elements()) {
    entries.push_back(
        {reviewJsonText(dimension["featureId"]), reviewJsonText(dimension["parameter"]), dimension["value"]});
  }
  for (const Json& derivation : document["derivations"].elements()) {
    if (!derivation["target"].isString()) continue;
    const std::string_view target = derivation["target"].asString();
    // The last dot is the separator, so a feature id may itself contain dots: "a.b.c" becomes
    // feature "a.b" with parameter "c".
    const std::size_t dot = target.rfind('.');
    if (dot == std::string_view::npos) {
      entries.push_back({std::string(target), "", derivation["value"]});
    } else {
      entries.push_back(
          {std::string(target.substr(0, dot)), std::string(target.substr(dot + 1)), derivation["value"]});
    }
  }
  if (document["thickness"].isObject())
    entries.push_back({"document", "metadataThickness", document["thickness"]});
  return entries;
}

std::string geometryParameterLabel(std::string_view key, const std::string& locale) {
  // The length test is needed because all_of is true for an empty range: a plain "x" would
  // otherwise pass as a numbered coordinate and end in a bare space. Just lower-case letters
  // count, so "y3" becomes the text of "y" plus " 3", while "X12" goes on to the lookup below.
  if (key.size() >= 2 && (key[0] == 'x' || key[0] == 'y') &&
      std::ranges::all_of(key.substr(1), [](char c) { return c >= '0' && c <= '9'; })) {
    return reconstructionText(key.substr(0, 1), locale) + " " + std::string(key.substr(1));
  }
  // An empty key occurs for a derivation target without a dot. It and a key without a text of its
  // own end at the general label.
  if (!key.empty() && reconstructionHasText(key)) return reconstructionText(key, locale);
  return reconstructionText("previewDimension", locale);
}

// The first match wins, in the order frame, features, dimensions, constraints. A value id used by
// both a feature parameter and a dimension is therefore named after the feature.
std::string geometrySourceLabel(const Json& document, std::string_view reference, const std::string& locale) {
  if (reference.starts_with("frame:")) return reconstructionText("frameConvention", locale);
  for (const Json& feature : document["features"].elements()) {
    const std::string id = reviewJsonText(feature["id"]);
    const std::string kind = keyText(feature["kind"], locale);
    for (const kit::JsonMember& parameter : feature["parameters"].members()) {
      const std::string key(parameter.key);
      // A parent can name a parameter by path ("f1.width") or by the id of its value ("w"); both
      // lead to the same label.
      if (reference == id + "." + key || parameter.value["id"] == Json(reference)) {
        return kind + " \u00b7 " + geometryParameterLabel(key, locale);
      }
    }
    // Reached when the feature does not store the named parameter, as with "f2.radius" on a circle
    // without parameters. The dot in the prefix keeps "f1" from matching "f10.width".
    if (reference.starts_with(id + ".")) {
      return kind + " \u00b7 " + geometryParameterLabel(reference.substr(reference.rfind('.') + 1), locale);
    }
  }
  for (const Json& dimension : document["dimensions"].elements()) {
    if (dimension["id"] == Json(reference) || dimension["value"]["id"] == Json(reference)) {
      return geometryParameterLabel(reviewJsonText(dimension["parameter"]), locale);
    }
  }
  for (const Json& constraint : document["constraints"].elements()) {
    // The text key is put together from the kind: "parallel" looks up "binding_parallel".
    if (constraint["id"] == Json(reference))
      return reconstructionText("binding_" + reviewJsonText(constraint["kind"]), locale);
  }
  return reconstructionText("confirmedRelation", locale);
}

GeometryValueTile geometryValueTile(const Json& document, const GeometryValueEntry& entry,
                                    const std::string& locale) {
  const Json& record = entry.record;
  const Json& status = record["reviewStatus"];
  GeometryValueTile tile;
  // The fallback matches the one in reviewText, so icon and status text agree for an unlisted
  // status.
  tile.icon = status == Json("confirmed")  ? "check_circle_outline"
              : status == Json("rejected") ? "highlight_off"
                                           : "help_outline";
  tile.title = geometryParameterLabel(entry.parameter, locale) + ": " +
               geometryPreviewNumber(record["value"], locale) + " " + reviewJsonText(record["unit"]);
  // The feature id is shown as stored, without a label. The derivation text brings its own line
  // break, and the tolerance gets one below when it is not empty, so neither leaves a blank line.
  tile.subtitle = reviewText(record, locale) + " \u00b7 " + kindText(record, locale) + "\n" +
                  originText(record, locale) + " \u00b7 " + entry.featureId + "\n" +
                  uncertaintyText(record, locale) + derivationText(document, record, locale);
  const std::string tolerance = toleranceText(document, record, locale);
  if (!tolerance.empty()) tile.subtitle += "\n" + tolerance;
  return tile;
}

ui::WidgetPtr GeometryValueInspection::build(ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  const Json& json = document.document();
  auto entries = std::make_shared<const std::vector<GeometryValueEntry>>(geometryValueEntries(json));
  std::vector<ui::WidgetPtr> children;
  children.push_back(ui::keyed<ui::Text>(ui::Key("geometry-values-help"),
                                         reconstructionText("previewProvenanceHelp", locale),
                                         ui::TextOptions{.style = theme.textTheme.bodySmall}));
  // A short text replaces the list here, so an empty document does not open a blank area of the
  // list's full height.
  if (entries->empty()) {
    children.push_back(make<ui::Padding>(
        ui::EdgeInsets::all(12),
        ui::keyed<ui::Text>(ui::Key("geometry-values-none"), reconstructionText("previewNoValues", locale))));
  } else {
    // The list may call this builder after build has returned, so it captures copies of the
    // document JSON, the locale and the callback instead of the widget or a local reference. The
    // entries are shared through a pointer, so copying the builder does not copy them.
    const auto tileAt = [json, entries, locale = locale, select = onFeatureSelected](
                            ui::BuildContext&, int index) -> ui::WidgetPtr {
      const GeometryValueEntry& entry = (*entries)[static_cast<std::size_t>(index)];
      // Not const, because title and subtitle are moved into the tile options below.
      GeometryValueTile tile = geometryValueTile(json, entry, locale);
      material::ListTileOptions options{.leading = make<ui::Icon>(tile.icon),
                                        .title = std::move(tile.title),
                                        .subtitle = std::move(tile.subtitle),
                                        .semanticsIdentifier = "geometry-value:" + std::to_string(index),
                                        .isThreeLine = true};
      // Calling an empty std::function throws, so without a callback the tile gets no tap action.
      // The id is copied because the tap comes later than this call.
      if (select) options.onTap = [select, id = entry.featureId] { select(id); };
      return ui::keyed<material::ListTile>(ui::Key("geometry-value:" + std::to_string(index)),
                                           std::move(options));
    };
    // The fixed height gives the list its own bounded scroll area inside the section, however many
    // entries there are.
    children.push_back(
        ui::SizedBox::ofHeight(kListHeight, make<ui::ListView>(static_cast<int>(entries->size()), tileAt)));
  }
  return ui::keyed<material::ExpansionTile>(ui::Key("geometry-values"),
                                            reconstructionText("previewValues", locale), std::move(children));
}

}  // namespace talvaris::drawing_to_dxf
