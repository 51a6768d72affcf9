// The projects module's three-language text tables: ProjectsStrings (lists, details, dialogs, picker,
// date field), ProjectCategoryStrings (the category field and its dialog), ProjectSpecialtyStrings (the
// activities) and ProjectShareStrings (the customer share section). Polish for "pl", German for "de", English
// for any other language. A key missing from a table is a programming error: TextArgumentError "projects
// localization".
//
//   talvaris::projects::ProjectsStrings::of(context).text("filteredEmpty");   // "No projects match these
//   filters." talvaris::projects::ProjectsStrings::of(context).status(ProjectStatus::onHold);   // "On hold"
#pragma once

#include <span>

#include <string_view>

#include "src/l10n/area_strings.h"
#include "src/modules/projects/model/project_values.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::projects {

class ProjectsStrings : public AreaStrings {
 public:
  using AreaStrings::AreaStrings;
  static ProjectsStrings of(kit::ui::BuildContext& context);
  std::string_view text(std::string_view key) const;
  // "status_" or "purpose_" and the wire value.
  std::string_view status(ProjectStatus status) const;
  std::string_view purpose(ProjectPurpose purpose) const;
};

class ProjectCategoryStrings : public AreaStrings {
 public:
  using AreaStrings::AreaStrings;
  static ProjectCategoryStrings of(kit::ui::BuildContext& context);
  std::string_view text(std::string_view key) const;
};

// The activities' table (section, dialog, the documents' activity filter and links).
class ProjectSpecialtyStrings : public AreaStrings {
 public:
  using AreaStrings::AreaStrings;
  static ProjectSpecialtyStrings of(kit::ui::BuildContext& context);
  std::string_view text(std::string_view key) const;
};

class ProjectShareStrings : public AreaStrings {
 public:
  using AreaStrings::AreaStrings;
  static ProjectShareStrings of(kit::ui::BuildContext& context);
  std::string_view text(std::string_view key) const;
};

// The rows of projects_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> projectsTextTable();

// The rows of project_category_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> projectCategoryTextTable();

// The rows of project_share_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> projectShareTextTable();

// The rows of project_specialty_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> projectSpecialtyTextTable();

}  // namespace talvaris::projects
