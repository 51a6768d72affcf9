// The preflight's result view.
#include "src/tools/dxf_step_preflight/view/preflight_result.h"

#include <cstdio>

#include "kit/json/readers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/custom_paint.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/tools/dxf_step_preflight/preflight_text.h"
#include "src/tools/dxf_step_preflight/view/preflight_overlay.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::dxf_step_preflight {

namespace {

using namespace screen_names;

// Keeps its own copies of the binding and the locale, so build depends on nothing but these two
// and the theme.
class PreflightResult final : public kit::ui::StatelessWidget {
 public:
  PreflightResult(ToolResultBinding binding, std::string locale)
      : binding(std::move(binding)), locale(std::move(locale)) {}
  WidgetPtr build(kit::ui::BuildContext& context) const override;
  const ToolResultBinding binding;
  const std::string locale;
};

// Appends the sections to one column from top to bottom. Values are checked for their type before
// they are read, so a missing or odd field falls back to a default text, icon or empty string.
WidgetPtr PreflightResult::build(kit::ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  const material::ColorScheme& colors = theme.colorScheme;
  const auto t = [&](std::string_view key) { return preflightText(key, locale); };
  // Without a result an empty object stands in, so the lookups below need no check for a missing
  // result.
  const Json& payload = binding.result ? binding.result->payload() : kit::Json::object();
  const Json& report = payload["report"];
  // A status that is missing or not a string counts as "blocked", so a malformed report is never
  // shown as a match.
  const std::string status =
      report["status"].isString() ? std::string(report["status"].asString()) : "blocked";
  const auto text = [&](const std::string& value, kit::ui::TextStyle style) {
    return make<kit::ui::Text>(value, kit::ui::TextOptions{.style = style});
  };
  const auto title = [&](std::string_view key) { return text(t(key), theme.textTheme.titleSmall); };
  const auto gap = [] { return make<kit::ui::SizedBox>(0, 12); };

  WidgetList column;
  // The status banner.
  const char* icon = "warning_amber";
  // The error colours are the default. "different" changes only the icon and keeps them, while
  // "blocked" and unknown statuses keep the icon as well.
  kit::ui::Color background = colors.errorContainer, foreground = colors.onErrorContainer;
  if (status == "match") {
    icon = "check_circle_outline", background = colors.primaryContainer,
    foreground = colors.onPrimaryContainer;
  } else if (status == "different") {
    icon = "difference";
  } else if (status == "uncertain") {
    icon = "help_outline", background = colors.tertiaryContainer, foreground = colors.onTertiaryContainer;
  }
  kit::ui::TextStyle bannerStyle = theme.textTheme.titleMedium;
  bannerStyle.color = foreground;
  // Maps an unknown status to "blocked" before it is used as a text key, so the text lookup is
  // asked only for the four known ones.
  const std::string statusKey =
      status == "match" || status == "different" || status == "uncertain" ? status : "blocked";
  // The banner is a live region, so assistive technology can announce a new verdict. Its label is
  // the same text as the visible one.
  column.push_back(make<kit::ui::Semantics>(
      kit::ui::SemanticsProperties{
          .identifier = "preflight-status", .label = t(statusKey), .liveRegion = true},
      make<kit::ui::Container>(
          kit::ui::ContainerOptions{
              .padding = kit::ui::EdgeInsets::all(16),
              .decoration = kit::ui::BoxDecoration{.color = background,
                                                   .borderRadius = kit::ui::BorderRadius::circular(12)}},
          make<kit::ui::Row>(WidgetList{make<kit::ui::Icon>(icon, kit::ui::IconOptions{.color = foreground}),
                                        make<kit::ui::SizedBox>(12, 0),
                                        make<kit::ui::Flexible>(text(t(statusKey), bannerStyle))}))));
  column.push_back(gap());
  column.push_back(text(t("matchNote"), theme.textTheme.bodyMedium));
  column.push_back(gap());

  // The overlay with its legend.
  const Json& preview = report["preview"];
  // Without a preview object a text says why. Only a previewOmitted that equals true selects the
  // "omitted" text; a missing or different value reads as a missing preview.
  if (!preview.isObject()) {
    column.push_back(text(t(report["previewOmitted"] == Json(true) ? "previewOmitted" : "previewMissing"),
                          theme.textTheme.bodyMedium));
  } else {
    column.push_back(title("preview"));
    column.push_back(make<kit::ui::SizedBox>(0, 8));
    // The background is a fixed light colour and not one of the theme's, because the layer colours
    // drawn on it are fixed too.
    column.push_back(make<kit::ui::Container>(
        kit::ui::ContainerOptions{
            .padding = kit::ui::EdgeInsets::all(8),
            .decoration =
                kit::ui::BoxDecoration{.color = kit::ui::Color::fromRgb(0xF6, 0xF8, 0xFC),
                                       .border = kit::ui::BorderSide{.color = colors.outlineVariant},
                                       .borderRadius = kit::ui::BorderRadius::circular(12)}},
        make<kit::ui::Semantics>(
            kit::ui::SemanticsProperties{.identifier = "preflight-overlay", .label = t("preview")},
            make<kit::ui::AspectRatio>(
                2.0, make<kit::ui::CustomPaint>(std::make_shared<PreflightOverlay>(preview))))));
    WidgetList legend;
    // The first entry spells out the pair type, from which the list's element type is deduced; the
    // bare braces after it rely on that. The ids must be those preflightLayerColor knows.
    for (const auto& [id, label] : {std::pair<std::string, std::string>{"dxf", "DXF"},
                                    {"step", "STEP"},
                                    {"dxf_only", t("dxf_only")},
                                    {"step_only", t("step_only")}}) {
      // Minimal main size keeps each entry as wide as its content, so the Wrap can place several
      // on one line.
      legend.push_back(make<kit::ui::Row>(
          WidgetList{make<kit::ui::Icon>("horizontal_rule",
                                         kit::ui::IconOptions{.size = 24, .color = preflightLayerColor(id)}),
                     make<kit::ui::SizedBox>(4, 0), text(label, theme.textTheme.bodySmall)},
          kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min}));
    }
    column.push_back(make<kit::ui::SizedBox>(0, 8));
    column.push_back(
        make<kit::ui::Wrap>(std::move(legend), kit::ui::WrapOptions{.spacing = 16, .runSpacing = 4}));
  }
  column.push_back(gap());

  // The measurements.
  column.push_back(title("metrics"));
  column.push_back(make<kit::ui::SizedBox>(0, 8));
  WidgetList chips;
  // The member's key serves three times: in the widget key, as the text key of the label, and in
  // preflightMetric, where its ending selects the unit. A null metric gets no chip.
  for (const kit::JsonMember& metric : report["metrics"].members()) {
    if (metric.value.isNull()) continue;
    chips.push_back(
        keyed<material::Chip>(Key("metric-" + std::string(metric.key)),
                              t(metric.key) + " · " + preflightMetric(metric.value, metric.key, locale)));
  }
  column.push_back(
      make<kit::ui::Wrap>(std::move(chips), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));

  // The issues, as plain text.
  const Json& issues = report["issues"];
  // With no issues the heading is left out as well.
  if (!issues.empty()) {
    column.push_back(gap());
    column.push_back(title("issues"));
    const bool polish = preflightLanguage(locale) == "pl";
    for (const Json& issue : issues.elements()) {
      const std::string severity =
          issue["severity"].isString() ? std::string(issue["severity"].asString()) : "";
      const std::string code = issue["code"].isString() ? std::string(issue["code"].asString()) : "";
      // Polish shows the report's own detail text. Other languages show the text for the code, or
      // the general "unknown" text, with the code in brackets: in English an unlisted NEW_CODE
      // reads "Check the settings or try again. [NEW_CODE]".
      const std::string shown =
          polish ? std::string(issue["detail"].isString() ? issue["detail"].asString() : "")
                 : (isPreflightTextKey(code) ? t(code) : t("unknown")) + " [" + code + "]";
      // Any severity other than "error" and "warning", a missing one included, gets the info icon.
      // Start alignment keeps the icon at the first line of a long text.
      column.push_back(make<kit::ui::Padding>(
          kit::ui::EdgeInsets::only(0, 6, 0, 0),
          make<kit::ui::Row>(
              WidgetList{make<kit::ui::Icon>(severity == "error"     ? "error_outline"
                                             : severity == "warning" ? "warning_amber"
                                                                     : "info_outline",
                                             kit::ui::IconOptions{.size = 18}),
                         make<kit::ui::SizedBox>(8, 0),
                         make<kit::ui::Flexible>(text(shown, theme.textTheme.bodyMedium))},
              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start})));
    }
  }

  // The downloads.
  column.push_back(gap());
  WidgetList downloads;
  for (const Json& artifact : payload["artifacts"].elements()) {
    const Json& descriptor = artifact["descriptor"];
    // The id becomes the button's key and selects its label: "report-pdf" gives the PDF label, any
    // other id the CSV one.
    const std::string id =
        descriptor["artifactId"].isString() ? std::string(descriptor["artifactId"].asString()) : "";
    material::ButtonOptions options{.icon =
                                        make<kit::ui::Icon>("download", kit::ui::IconOptions{.size = 18})};
    // Without an export callback or a file name the button is still listed, but gets no press
    // handler.
    if (binding.exportArtifact && descriptor["safeFileName"].isString()) {
      // The callback and the name are captured as copies, since a press comes after build has
      // returned and its locals are gone.
      options.onPressed = [exportArtifact = binding.exportArtifact,
                           name = std::string(descriptor["safeFileName"].asString())] {
        exportArtifact(name);
      };
    }
    downloads.push_back(keyed<material::FilledTonalButton>(
        Key(id), t(id == "report-pdf" ? "downloadPdf" : "downloadCsv"), std::move(options)));
  }
  column.push_back(
      make<kit::ui::Wrap>(std::move(downloads), kit::ui::WrapOptions{.spacing = 12, .runSpacing = 8}));
  // The note on the report language appears only when the interface itself is not in Polish.
  if (preflightLanguage(locale) != "pl") {
    column.push_back(make<kit::ui::SizedBox>(0, 8));
    column.push_back(text(t("reportLanguage"), theme.textTheme.bodySmall));
  }
  return make<kit::ui::Column>(
      std::move(column), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch});
}

}  // namespace

// Works in three steps: the value to text with a decimal point, the point to a comma where the
// language wants it, then the unit from the key. The last two build on the first's text.
std::string preflightMetric(const Json& value, std::string_view key, std::string_view locale) {
  std::string shown;
  // A value that is neither a number nor a string gives an empty text.
  if (!value.isNumber()) {
    shown = value.isString() ? std::string(value.asString()) : "";
  } else if (const std::optional<std::int64_t> whole = kit::json::intIfWithin(value)) {
    shown = std::to_string(*whole);
  } else {
    char buffer[64];
    // Six decimals, rounded: 0.1234567 gives "0.123457". 0.0125 gives "0.012500", which the loop
    // below trims to "0.0125".
    std::snprintf(buffer, sizeof buffer, "%.6f", value.asDouble());
    shown = buffer;
    while (!shown.empty() && shown.back() == '0') shown.pop_back();
    // The loop stops at the point, so "3.000000" has become "3." and loses the point here.
    if (!shown.empty() && shown.back() == '.') shown.pop_back();
    // A tiny negative such as -0.0000001 prints as "-0.000000" and is trimmed to "-0"; the sign
    // would suggest a deviation that the shown digits do not have.
    if (shown == "-0") shown = "0";
  }
  const std::string language = preflightLanguage(locale);
  // Strings keep their points. A number has at most one, as no thousands separators are written,
  // so replacing the first is enough.
  if (value.isNumber() && (language == "pl" || language == "de")) {
    const std::size_t dot = shown.find('.');
    if (dot != std::string::npos) shown[dot] = ',';
  }
  // The unit follows the key alone and not the value's type. A key with neither ending, such as
  // dxf_holes, stays without a unit.
  if (key.ends_with("_mm2")) return shown + " mm²";
  if (key.ends_with("_mm")) return shown + " mm";
  return shown;
}

// The widget's class stays private to this file; callers hold it only through the base type.
std::shared_ptr<const kit::ui::Widget> makePreflightResult(const ToolResultBinding& binding,
                                                           const std::string& locale) {
  return make<PreflightResult>(binding, locale);
}

}  // namespace talvaris::dxf_step_preflight
