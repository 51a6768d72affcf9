// A project's activity (specialty): a trade or work package with its instructions, and the failure of
// the specialty port. The codes of ProjectSpecialtyFailure are also the text keys the section shows.
//
//   ProjectSpecialty welding = ProjectSpecialty::fromJson(reply);
//   catch (const ProjectSpecialtyFailure& failure) { error_ = failure.code(); }   // "changed"
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"
#include "src/modules/projects/model/project_ids.h"

namespace talvaris::projects {

inline constexpr std::size_t kSpecialtyNameLimit = 100;    // code points
inline constexpr std::size_t kSpecialtyBriefLimit = 4000;  // code points

struct ProjectSpecialty {
  ProjectSpecialtyId specialtyId;
  OrganizationId organizationId;
  ProjectId projectId;
  std::string name;   // as sent
  std::string brief;  // may be empty
  std::int64_t revision = 1;
  std::optional<kit::DateTime> archivedAt;

  bool isArchived() const { return archivedAt.has_value(); }
  // In this order: "Invalid specialty" (name, brief), "Invalid specialty identity", "Invalid specialty
  // revision", "Invalid specialty date" (archivedAt not a text) or the date-time reader's error.
  static ProjectSpecialty fromJson(const kit::Json& value);
  friend bool operator==(const ProjectSpecialty&, const ProjectSpecialty&) = default;
};

// "denied", "changed", "invalid" or "unconfirmed".
class ProjectSpecialtyFailure : public kit::Error {
 public:
  explicit ProjectSpecialtyFailure(std::string code) : kit::Error(code), code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

}  // namespace talvaris::projects
