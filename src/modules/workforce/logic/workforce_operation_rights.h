// What a reader may do on one assignment or time entry in an operations section, from the section's
// rights (manage, archive, self-service; all false when the host is not writable), and the duration text
// of reported or approved minutes.
//
//   const auto actions = offeredTimeActions(rights, entry, identityId);  // {"edit", "withdraw", "history"}
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/modules/workforce/model/workforce_operations.h"

namespace talvaris::workforce {

struct WorkforceSectionRights {
  bool manage = false;
  bool archive = false;
  bool selfService = false;
};

// The section's rights: nothing unless writable; self-service only where the host allows it.
WorkforceSectionRights workforceSectionRights(bool writable, bool allowSelfService, bool canManage,
                                              bool canArchive, bool canSelfServe);

// In their order: "edit" (update), "archive" or "restore", "addTime".
std::vector<std::string> offeredAssignmentActions(const WorkforceSectionRights& rights,
                                                  const WorkforceAssignment& assignment);
// In their order: "edit", "approve", "reject", "correct", "withdraw", "history" (always). A self-service
// reader changes only a pending entry they submitted (`identityId`; none changes nothing).
std::vector<std::string> offeredTimeActions(const WorkforceSectionRights& rights,
                                            const WorkforceTimeEntry& entry,
                                            const std::optional<ProfileId>& identityId);

// "<h> <hours> <m> <minuteUnit>": 90 -> "1 h 30 min", 1440 -> "24 h 0 min".
std::string workforceDurationText(std::int64_t minutes, const std::string& hoursWord,
                                  const std::string& minutesWord);

}  // namespace talvaris::workforce
