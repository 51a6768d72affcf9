// The CAD review summary.
#include "src/modules/project_parts/ui/project_part_cad_summary.h"

#include "kit/intl/date_format.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "src/modules/project_parts/texts/project_part_strings.h"
#include "src/modules/projects/ui/project_ui_support.h"

namespace talvaris::project_parts {

using kit::ui::make;

// Builds the summary as a column of text lines in a fixed order. The state line is added
// unconditionally, so a review without documents or verdict still shows something; every later
// line depends on what the review holds.
kit::ui::WidgetPtr ProjectPartCadSummary::build(kit::ui::BuildContext& context) const {
  const ProjectPartStrings s = ProjectPartStrings::of(context);
  const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
  const kit::ui::material::ThemeData& theme = kit::ui::material::Theme::of(context);
  kit::ui::WidgetList lines{
      make<kit::ui::Text>(t("cadState_" + std::string(cadReviewStateName(review.state))),
                          kit::ui::TextOptions{.style = theme.textTheme.titleSmall})};
  // No verdict and a match both add no line. With different, the text key becomes
  // "cadVerdict_different".
  if (review.verdict && *review.verdict != ProjectCadVerdict::match)
    lines.push_back(make<kit::ui::Text>(t("cadVerdict_" + std::string(cadVerdictName(*review.verdict)))));
  // Pointers let the loop visit the three optionals without copying them. An unset one is skipped,
  // so a review with just a DXF gets a single version line.
  for (const std::optional<ProjectCadDocumentRef>* ref : {&review.dxf, &review.step, &review.report})
    if (*ref)
      lines.push_back(make<kit::ui::Text>((*ref)->safeFileName + " · " + t("cadVersion") + " " +
                                          std::to_string((*ref)->version)));
  if (review.layers == ProjectCadLayers::geometry) lines.push_back(make<kit::ui::Text>(t("cadGeometry")));
  // The state alone is not enough, because approvedAt is dereferenced below. The name sits inside
  // this block, so it appears only under an approval time.
  if (review.state == ProjectCadReviewState::approved && review.approvedAt) {
    const std::string language = projects::languageOf(context);
    lines.push_back(make<kit::ui::Text>(t("cadApprovedOn") + " " +
                                        projects::mediumDateTime(context, *review.approvedAt) + " " +
                                        kit::intl::formatDateTime(*review.approvedAt, "jm", language)));
    if (review.approvedByName) lines.push_back(make<kit::ui::Text>(*review.approvedByName));
  }
  return projects::spacedColumn(std::move(lines), 4, kit::ui::CrossAxisAlignment::start);
}

}  // namespace talvaris::project_parts
