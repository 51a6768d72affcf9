// WorkforceTargetOptions: one page of the work targets a person may book work on, of one kind (namespace):
// whether that kind is available, at most 50 targets of the kind and the organization, and the cursor of
// the next page (the subject id of the last target).
//
//   WorkforceTargetOptions page = workforceTargetOptionsFromJson(reply, "projects", organizationId);
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "src/core/ids.h"
#include "src/modules/workforce/model/workforce_operations.h"

namespace talvaris::workforce_targets {

using workforce::WorkTargetRef;

// The kinds the picker offers, in this order.
inline constexpr std::string_view kProjectTargets = "projects";
inline constexpr std::string_view kServiceTargets = "machine_service_work_orders";
inline constexpr std::array<std::string_view, 2> kWorkTargetKinds = {kProjectTargets, kServiceTargets};
inline constexpr std::size_t kTargetPageLimit = 50;

struct WorkforceTargetOptions {
  bool available = false;
  std::vector<WorkTargetRef> targets;
  std::optional<std::string> nextCursor;
};

// `available` not a boolean or `targets` not a list: kit::FormatError "Invalid target options"; more than
// 50 targets, a target of another namespace, or a next cursor that is not text or not the last target's
// subject id: "Invalid target option scope"; a malformed target fails as WorkTargetRef::fromJson does.
WorkforceTargetOptions workforceTargetOptionsFromJson(const kit::Json& reply, std::string_view ns,
                                                      const OrganizationId& organizationId);

}  // namespace talvaris::workforce_targets
