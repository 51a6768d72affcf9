// The workforce calendar source.
#include "src/modules/calendar_sources/logic/workforce_calendar_source.h"

#include <optional>
#include <unordered_set>

#include "kit/core/errors.h"
#include "kit/time/date.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/modules/workforce/model/workforce_capabilities.h"
#include "src/modules/workforce/model/workforce_module_definition.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/scoped_module_load.h"

namespace talvaris::calendar_sources {

CalendarDayEntry workforceCalendarEntry(const workforce::WorkforceAssignment& assignment) {
  const kit::Date date = kit::parseIsoDate(assignment.workDate);
  const std::optional<workforce::WorkTargetRef>& target = assignment.targetRef;
  const std::string targetLabel = target && target->label ? *target->label : std::string();
  std::string subtitle;
  // Without a worker's name the brief becomes the title, so only the target's label is left for
  // the subtitle. With a name the brief moves down into the subtitle.
  if (!assignment.workerName) {
    subtitle = targetLabel;
  } else {
    subtitle = assignment.brief;
    // An inaccessible target's label says more than the reader may know.
    if (target && target->accessible && !targetLabel.empty()) {
      // The line break goes in only between two parts, so an empty brief leaves the label alone,
      // without a blank first line.
      subtitle += (subtitle.empty() ? "" : "\n") + targetLabel;
    }
  }
  return CalendarDayEntry{
      .sourceKey = "workforce",
      .entryId = kit::SharedText(assignment.assignmentId.value()),
      .organizationId = assignment.organizationId,
      .title = kit::SharedText(assignment.workerName ? *assignment.workerName : assignment.brief),
      .detail = kit::SharedText(subtitle),
      .presentationKey = kit::SharedText(assignment.status),
      .targetId = kit::SharedText(assignment.workerId.value()),
      .day = kit::DateTime::local(date.year(), date.month(), date.day()),
      .exportable = true};
}

kit::Future<std::vector<CalendarDayEntry>> WorkforceCalendarSource::list(const CalendarWindow& window) {
  // The reader and the window's parts are copied because the listing suspends once or more per
  // page, and the caller's window need not live that long.
  const CalendarReader reader = reader_;
  const ScopeRecord scope = window.scope;
  const kit::DateTime from = window.from;
  const kit::DateTime until = window.until;
  reader.requireCurrent(scope);
  if (!scope.snapshot.fingerprint) co_return std::vector<CalendarDayEntry>{};
  const OrganizationId organizationId = scopeOrganization(scope);
  const CapabilityRights rights = co_await reader.rights(scope);
  reader.requireCurrent(scope);
  // Either right is enough, and no calendar right is asked for here.
  if (!rights.canPerform(workforce::kViewCapability) &&
      !rights.canPerform(workforce::kSelfServiceCapability)) {
    co_return std::vector<CalendarDayEntry>{};
  }
  const ModuleAccessDecision access = co_await reader.moduleAccess(workforce::techniciansModuleKey());
  reader.requireCurrent(scope);
  if (!access.isAllowed()) co_return std::vector<CalendarDayEntry>{};

  // The store takes both days inclusive.
  const std::string firstDay = calendar::calendarDayText(from);
  // The window's end is exclusive, so it goes back one day: seven days from 1 May end on 8 May,
  // and the store is asked for 2026-05-01 to 2026-05-07.
  const std::string lastDay = calendar::calendarDayText(calendarShiftDays(until, -1));
  std::vector<CalendarDayEntry> entries;
  // Kept across all pages, so a repeat is found however far apart the two pages are.
  std::unordered_set<std::string> seen;
  std::optional<std::string> cursor;
  while (true) {
    // The store is read from its provider again for every page, not held across the awaits.
    const std::shared_ptr<workforce::WorkforceOperationsStore> store =
        reader.read(workforce::workforceOperationsStoreProvider);
    workforce::WorkforceOperationsQuery query{
        .organizationId = organizationId, .afterId = cursor, .from = firstDay, .until = lastDay};
    const workforce::WorkforceOperationsPage<workforce::WorkforceAssignment> page =
        co_await store->assignments(std::move(query));
    // Checked before the page is used, so a page that arrives after the scope changed adds nothing
    // and no further page is asked for.
    reader.requireCurrent(scope);
    for (const workforce::WorkforceAssignment& assignment : page.items) {
      // The id is recorded before the archived test, so a repeated archived assignment is refused
      // too. This also stops a cursor that leads back to a page with items from looping without
      // end.
      if (!seen.insert(assignment.assignmentId.value()).second)
        throw kit::FormatError("Duplicate assignment page");
      if (assignment.archived()) continue;
      entries.push_back(workforceCalendarEntry(assignment));
    }
    // Counted after each whole page and before the cursor is looked at, so the last page is held
    // to the limit as well. Exactly 5000 entries pass and 5001 fail; archived assignments do not
    // count.
    if (entries.size() > kWorkforceCalendarEntryLimit) {
      throw kit::FormatError("Calendar assignment range too large");
    }
    // Only a missing cursor ends the listing; an empty page that still has a cursor is followed by
    // another request.
    if (!page.nextCursor) co_return entries;
    cursor = page.nextCursor;
  }
}

}  // namespace talvaris::calendar_sources
