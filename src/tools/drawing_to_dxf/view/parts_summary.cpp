// The parts summary of the review.
#include "src/tools/drawing_to_dxf/view/parts_summary.h"

#include <charconv>
#include <cmath>

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/core/text_table.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/geometry_preview.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::drawing_to_dxf {

namespace {

using namespace screen_names;

// Turns the source layout kept in a drawing document into one card of widgets. The free functions
// each read a piece of untyped JSON and answer with a value, a fallback text or nothing, so a
// malformed part is left out or reads as unknown while the rest still shows. The widget's build
// asks drawingSourceLayout first and shrinks to nothing without a result, then adds candidates,
// quantity proposals and the region button in that order. Bounds parsed from evidence go through
// drawingPreviewBounds, and shapes and holes share the wording of partsKindLabel.
constexpr std::size_t kMaxCandidates = 64;
// A list longer than this or kMaxCandidates is refused as a whole, since a shortened one would
// show a wrong total. kMaxProposals and kMaxEvidence only end their loops early, and what lies
// past them is ignored.
constexpr std::size_t kMaxHoles = 200;
constexpr std::size_t kMaxProposals = 64;
constexpr std::size_t kMaxEvidence = 8;
// Counted in bytes, while kMaxAnnotation counts code points. An entry of exactly 512 bytes is
// still read.
constexpr std::size_t kMaxEvidenceLength = 512;
constexpr std::size_t kMaxAnnotation = 256;

// A kind has to be listed here as well as have a text. "partsTitle", for instance, is a key of the
// text table too, but as a kind it reads as unknown.
constexpr std::string_view kLabelledKinds[] = {"hole",      "circle",  "ellipse", "slot",
                                               "rectangle", "polygon", "arc",     "line"};

// The whole text has to be one number: from_chars stops at the first character it can't use, so
// "10px" leaves end short of the text's end, and a leading space fails outright. The decimal mark
// is a point whatever the process locale. Words such as "inf" do parse here, and
// drawingPreviewBounds turns them down later.
std::optional<double> evidenceNumber(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The first `count` code points of a UTF-8 text.
std::string firstCodePoints(std::string_view text, std::size_t count) {
  std::size_t seen = 0, at = 0;
  for (; at < text.size(); ++at) {
    // A byte of the form 10xxxxxx continues a code point, so only the other bytes are counted. The
    // loop breaks at the start of the first unwanted code point: for "żab" and a count of 1, byte
    // 0 raises seen to 1, byte 1 is skipped and byte 2 finds seen equal to 1, so the cut at 2
    // keeps both bytes of ż. A shorter text comes back entire.
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && seen++ == count) break;
  }
  return std::string(text.substr(0, at));
}

// An empty text counts as blank too, since there is no character to find.
bool blankText(std::string_view text) {
  return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

// The review button; it shows inactive (the review screen's handler is not attached here).
ui::WidgetPtr reviewButton(const std::string& key, const std::string& locale) {
  return ui::keyed<material::TextButton>(
      Key(key), reconstructionText("partsReview", locale),
      material::ButtonOptions{.icon = make<ui::Icon>("highlight", ui::IconOptions{.size = 18})});
}

}  // namespace

std::optional<Json> drawingSourceLayout(const Json& document) {
  const Json& features = document["features"];
  // The checks run in this order so that element 0 is only taken from a list that has one.
  if (!features.isArray() || features.empty() || !features[0].isObject()) return std::nullopt;
  const Json& options = features[0]["options"];
  if (!options.isObject() || !options["recognition"].isObject()) return std::nullopt;
  const Json& layout = options["recognition"]["sourceLayout"];
  // The separate integer test keeps 1.0 out whether or not Json compares it equal to 1.
  if (!layout.isObject() || !layout["schemaVersion"].isInteger() || layout["schemaVersion"] != Json(1)) {
    return std::nullopt;
  }
  return layout;
}

std::optional<std::array<double, 4>> drawingPreviewBounds(const Json& value) {
  if (!value.isArray() || value.size() != 4) return std::nullopt;
  std::array<double, 4> out{};
  for (std::size_t i = 0; i < 4; ++i) {
    if (!value[i].isNumber() || !std::isfinite(value[i].asDouble())) return std::nullopt;
    out[i] = value[i].asDouble();
  }
  // A left or top of 0 passes but a width or height of 0 does not, so 10,20,0,40 gives nothing.
  // There is no upper limit: the rectangle isn't compared with the size of the source.
  if (out[0] < 0 || out[1] < 0 || !(out[2] > 0) || !(out[3] > 0)) return std::nullopt;
  return out;
}

std::string partsKindLabel(const Json& kind, const std::string& locale) {
  const std::string_view name = kind.isString() ? kind.asString() : "";
  for (const std::string_view known : kLabelledKinds) {
    if (name == known && reconstructionHasText(name)) return reconstructionText(name, locale);
  }
  return reconstructionText("previewUnknown", locale);
}

// Groups by the translated label, not by the raw kind, so kinds without a label share one chip:
// "weird" and "chamfer" together read 2 × the unknown text. An empty list is known, with count 0
// and no chips.
PartsHoles partsHolesSummary(const Json& holes, const std::string& locale) {
  if (!holes.isArray() || holes.size() > kMaxHoles) return {};
  std::vector<std::pair<std::string, std::size_t>> labels;
  for (const Json& hole : holes.elements()) {
    // One entry that is no object discards the result, as a total that skipped it would be too
    // low.
    if (!hole.isObject()) return {};
    const std::string label = partsKindLabel(hole["kind"], locale);
    // The vector keeps the labels in the order they were met, which a sorted map would lose. With
    // eight labelled kinds and the unknown text it holds at most nine entries, so a linear search
    // is enough.
    auto it = std::ranges::find(labels, label, &std::pair<std::string, std::size_t>::first);
    if (it == labels.end())
      labels.emplace_back(label, 1);
    else
      ++it->second;
  }
  PartsHoles out{true, holes.size(), {}};
  for (const auto& [label, count] : labels) out.chips.push_back(std::to_string(count) + " \u00d7 " + label);
  return out;
}

std::string partsQuantityLine(const Json& proposal, const std::string& locale) {
  const Json& count = proposal["count"];
  // Tested as a double, so 2.0 is whole and 2.5 is not. The formatter below gets the original Json
  // value, which is how 2.0 and 3 keep their different spellings.
  const bool valid = count.isNumber() && std::isfinite(count.asDouble()) && count.asDouble() > 0 &&
                     count.asDouble() <= 10000 && count.asDouble() == std::round(count.asDouble());
  return fillPlaceholder(
      reconstructionText("partsQuantity", locale), "count",
      valid ? geometryPreviewNumber(count, locale) : reconstructionText("previewUnknown", locale));
}

std::optional<std::array<double, 4>> partsQuantityEvidence(const Json& proposal,
                                                           const std::string& sourceId) {
  // The proposal must name the layout's source, and each entry must repeat it in its prefix. With
  // an empty id the prefix would be a bare "#", so that case ends here.
  if (sourceId.empty() || proposal["sourceId"] != Json(sourceId) || !proposal["evidence"].isArray()) {
    return std::nullopt;
  }
  // The "#" belongs to the prefix so that "src-1" doesn't match an entry of "src-10".
  const std::string prefix = sourceId + "#";
  const auto entries = proposal["evidence"].elements();
  for (std::size_t i = 0; i < std::min(entries.size(), kMaxEvidence); ++i) {
    const Json& entry = entries[i];
    if (!entry.isString() || entry.asString().size() > kMaxEvidenceLength ||
        !entry.asString().starts_with(prefix)) {
      continue;
    }
    std::string_view rest = entry.asString().substr(prefix.size());
    std::vector<Json> numbers;
    bool numeric = true;
    // Takes one field per turn, up to the next comma; for "10,20,30,40" the fourth turn finds no
    // comma and breaks. A trailing comma leaves an empty field, which is no number, so that entry
    // is dropped.
    while (numeric) {
      const std::size_t comma = rest.find(',');
      const auto number = evidenceNumber(rest.substr(0, comma));
      if (!number)
        numeric = false;
      else
        numbers.emplace_back(*number);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    if (!numeric || numbers.size() != 4) continue;
    // Four numbers that make no valid bounds don't end the search; the next entry is tried.
    if (auto bounds = drawingPreviewBounds(Json::array(std::move(numbers)))) return bounds;
  }
  return std::nullopt;
}

ui::WidgetPtr DrawingPartsSummary::build(ui::BuildContext& context) const {
  const std::optional<Json> layout = drawingSourceLayout(document);
  if (!layout) return ui::SizedBox::shrink();
  const material::ThemeData& theme = material::Theme::of(context);
  const auto t = [&](std::string_view key) { return reconstructionText(key, locale); };
  // A maxLines of 0 also switches the ellipsis off.
  const auto text = [](std::string key, std::string value, const ui::TextStyle& style, int maxLines = 0) {
    return ui::keyed<ui::Text>(
        Key(std::move(key)), std::move(value),
        ui::TextOptions{.style = style, .maxLines = maxLines, .ellipsis = maxLines > 0});
  };
  // An id that is no text becomes empty, and partsQuantityEvidence then gives no bounds, so no
  // quantity gets a review button.
  const std::string sourceId =
      (*layout)["sourceId"].isString() ? std::string((*layout)["sourceId"].asString()) : "";
  ui::WidgetList children;
  children.push_back(text("parts-title", t("partsTitle"), theme.textTheme.titleMedium));
  children.push_back(ui::SizedBox::ofHeight(4));
  children.push_back(text("parts-unresolved", t("partsUnresolved"), theme.textTheme.bodySmall));

  const Json& candidates = (*layout)["candidates"];
  // The inventory is taken or refused as a whole, and the array test has to precede the size and
  // the elements. An empty list still counts as listed: it shows neither a card nor the
  // unavailable text.
  const bool listed = (*layout)["inventoryStatus"] != Json("not_assessed") && candidates.isArray() &&
                      candidates.size() <= kMaxCandidates &&
                      std::ranges::all_of(candidates.elements(), [](const Json& c) { return c.isObject(); });
  if (!listed) {
    children.push_back(ui::SizedBox::ofHeight(8));
    children.push_back(
        text("parts-inventory-unavailable", t("partsInventoryUnavailable"), theme.textTheme.bodyMedium));
  } else {
    std::size_t ordinal = 0;
    for (const Json& candidate : candidates.elements()) {
      // Keys use the place in the list, not candidateId, so a missing or repeated id can't lead to
      // clashing keys.
      const std::string n = std::to_string(++ordinal);
      ui::WidgetList card;
      card.push_back(text("parts-candidate:" + n, fillPlaceholder(t("partsCandidate"), "number", n),
                          theme.textTheme.titleSmall));
      card.push_back(text("parts-shape:" + n, partsKindLabel(candidate["shapeKind"], locale),
                          theme.textTheme.bodyMedium));
      // A numeric id is not marked as selected even if selectedCandidateId holds the same number.
      if (candidate["candidateId"].isString() &&
          candidate["candidateId"] == (*layout)["selectedCandidateId"]) {
        card.push_back(
            make<ui::Align>(ui::keyed<material::Chip>(Key("parts-selected:" + n), t("partsSelected")),
                            ui::Alignment::centerLeft()));
      }
      ui::WidgetList chips;
      const PartsHoles holes = partsHolesSummary(candidate["holes"], locale);
      if (!holes.known) {
        card.push_back(text("parts-holes:" + n, t("partsHolesUnknown"), theme.textTheme.bodyMedium));
      } else {
        card.push_back(text("parts-holes:" + n,
                            fillPlaceholder(t("partsHoles"), "count", std::to_string(holes.count)),
                            theme.textTheme.bodyMedium));
        for (const std::string& chip : holes.chips) chips.push_back(make<material::Chip>(chip));
      }
      if (!chips.empty())
        card.push_back(make<ui::Wrap>(std::move(chips), ui::WrapOptions{.spacing = 8, .runSpacing = 4}));
      card.push_back(reviewButton("parts-review:" + n, locale));
      children.push_back(ui::SizedBox::ofHeight(8));
      children.push_back(
          make<material::Card>(make<ui::Padding>(ui::EdgeInsets::all(12), reviewColumn(std::move(card)))));
    }
  }

  // Collected apart from children so that the divider is added only when at least one row exists;
  // a list without a single object yields none.
  ui::WidgetList quantities;
  const Json& proposals = (*layout)["quantityProposals"];
  const auto listedProposals = proposals.elements();
  for (std::size_t i = 0; i < std::min(listedProposals.size(), kMaxProposals); ++i) {
    const Json& proposal = listedProposals[i];
    if (!proposal.isObject()) continue;
    // The number is the place in the list, not a count of rows shown: when the second proposal is
    // skipped, the third still gets the key parts-quantity:3.
    const std::string n = std::to_string(i + 1);
    ui::WidgetList card;
    card.push_back(
        text("parts-quantity:" + n, partsQuantityLine(proposal, locale), theme.textTheme.bodyMedium));
    if (proposal["text"].isString() && !blankText(proposal["text"].asString())) {
      card.push_back(
          text("parts-annotation-label:" + n, t("previewSourceAnnotation"), theme.textTheme.labelMedium));
      // Cut twice: to 256 code points here, then to three lines with an ellipsis on screen.
      card.push_back(text("parts-annotation:" + n,
                          firstCodePoints(proposal["text"].asString(), kMaxAnnotation),
                          theme.textTheme.bodySmall, 3));
    }
    if (partsQuantityEvidence(proposal, sourceId))
      card.push_back(reviewButton("parts-quantity-review:" + n, locale));
    quantities.push_back(ui::SizedBox::ofHeight(8));
    quantities.push_back(reviewColumn(std::move(card)));
  }
  if (!quantities.empty()) {
    children.push_back(ui::SizedBox::ofHeight(8));
    children.push_back(make<material::Divider>());
    for (auto& q : quantities) children.push_back(std::move(q));
  }
  // An empty std::function tests false, so a summary made without the callback has no button at
  // all.
  if (onChooseRegion) {
    children.push_back(ui::SizedBox::ofHeight(8));
    children.push_back(ui::keyed<material::OutlinedButton>(
        Key("parts-choose-region"), t("partsChooseRegion"),
        material::ButtonOptions{.onPressed = onChooseRegion,
                                .icon = make<ui::Icon>("crop", ui::IconOptions{.size = 18})}));
  }
  return make<material::Card>(make<ui::Padding>(ui::EdgeInsets::all(16), reviewColumn(std::move(children))));
}

}  // namespace talvaris::drawing_to_dxf
