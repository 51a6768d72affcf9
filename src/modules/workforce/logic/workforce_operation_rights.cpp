// The actions offered on operations rows.
#include "src/modules/workforce/logic/workforce_operation_rights.h"

namespace talvaris::workforce {

// The offered-action functions below test only the three flags returned here, so the host's
// writable flag must be settled at this point. When it is false, all three rights are false,
// whatever the reader may do elsewhere.
WorkforceSectionRights workforceSectionRights(bool writable, bool allowSelfService, bool canManage,
                                              bool canArchive, bool canSelfServe) {
  if (!writable) return {};
  return {.manage = canManage, .archive = canArchive, .selfService = allowSelfService && canSelfServe};
}

std::vector<std::string> offeredAssignmentActions(const WorkforceSectionRights& rights,
                                                  const WorkforceAssignment& assignment) {
  std::vector<std::string> actions;
  const bool live = !assignment.archived();
  if (rights.manage && live) actions.push_back("edit");
  // Status plays no part here: a cancelled assignment can still be archived. An archived one
  // offers "restore" alone, because the other two actions need it live.
  if (rights.archive) actions.push_back(live ? "archive" : "restore");
  if ((rights.manage || rights.selfService) && live && assignment.status != "cancelled")
    actions.push_back("addTime");
  return actions;
}

std::vector<std::string> offeredTimeActions(const WorkforceSectionRights& rights,
                                            const WorkforceTimeEntry& entry,
                                            const std::optional<ProfileId>& identityId) {
  std::vector<std::string> actions;
  const bool pending = entry.status == "pending";
  // The identity is tested before it is dereferenced, so a reader without one gets false. A
  // manager needs no identity.
  const bool mayChange =
      pending && (rights.manage || (rights.selfService && identityId && *identityId == entry.submittedBy));
  if (mayChange) actions.push_back("edit");
  if (pending && rights.manage) {
    actions.push_back("approve");
    actions.push_back("reject");
  }
  if (entry.status == "approved" && rights.manage) actions.push_back("correct");
  // Shares its condition with "edit" but is pushed late to keep the order: a manager's pending
  // entry gives edit, approve, reject, withdraw, history.
  if (mayChange) actions.push_back("withdraw");
  actions.push_back("history");
  return actions;
}

std::string workforceDurationText(std::int64_t minutes, const std::string& hoursWord,
                                  const std::string& minutesWord) {
  // Hours never roll over into days and minutes are not padded: 125 / 60 = 2 and 125 % 60 = 5 give
  // "2 h 5 min".
  return std::to_string(minutes / 60) + " " + hoursWord + " " + std::to_string(minutes % 60) + " " +
         minutesWord;
}

}  // namespace talvaris::workforce
