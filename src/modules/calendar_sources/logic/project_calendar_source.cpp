// The project deadlines' calendar source.
#include "src/modules/calendar_sources/logic/project_calendar_source.h"

#include <optional>
#include <unordered_set>

#include "kit/core/errors.h"
#include "src/modules/calendar/model/calendar_capabilities.h"
#include "src/modules/calendar/model/calendar_module_definition.h"
#include "src/modules/projects/logic/project_work_providers.h"
#include "src/modules/projects/model/project_capabilities.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/model/projects_module_definition.h"
#include "src/organizations/organization_member_capability_catalog.h"

namespace talvaris::calendar_sources {
namespace {

// Follows the deadline store page by page and turns each deadline into a whole-day entry.
// ProjectCalendarSource::list checks range and permission first, then reads until a page has no
// next cursor, and checks the permission again before it returns. The pages must join into one
// strictly rising run without repeats, and a break in that run or an exceeded limit fails the
// whole listing. The scope is required to be current after each await, so a page that arrives
// after a change of scope is dropped.
constexpr const char* kInvalidDeadline = "Invalid project deadline projection";
constexpr const char* kBudgetExceeded = "Project deadline cursor/budget exceeded";

}  // namespace

CalendarDayEntry projectCalendarEntry(const projects::ProjectDeadline& deadline,
                                      const OrganizationId& organizationId) {
  // The kind prefixes the id, so two deadlines of different kinds with the same id stay two
  // entries. It also prefixes the status in presentationKey, which ends in the colon when there is
  // no status.
  const std::string kind(projects::wireValue(deadline.kind));
  return CalendarDayEntry{
      .sourceKey = "projects",
      .entryId = kit::SharedText(kind + ":" + deadline.id),
      .organizationId = organizationId,
      .title = kit::SharedText(deadline.title),
      .detail = deadline.kind == projects::ProjectDeadlineKind::project
                    ? kit::SharedText()
                    : kit::SharedText(deadline.projectTitle),
      .presentationKey = kit::SharedText(kind + ":" + deadline.status.value_or("")),
      .targetId = kit::SharedText(deadline.projectId.value()),
      .day = kit::DateTime::local(deadline.day.year(), deadline.day.month(), deadline.day.day()),
      .exportable = true};
}

namespace {

// A free function: a listing keeps no hold on its source object.
kit::Future<bool> projectCalendarAllowed(CalendarReader reader, ScopeRecord scope) {
  reader.requireCurrent(scope);
  // No organization is a plain refusal, which list turns into an empty result at its first check.
  if (!scope.snapshot.fingerprint) co_return false;
  const CapabilityRights rights = co_await reader.rights(scope);
  reader.requireCurrent(scope);
  for (const CapabilityKey key : {calendar::kViewCapability, projects::kViewCapability}) {
    if (!rights.canPerform(std::string(key))) co_return false;
  }
  for (const ModuleKey* module : {&calendarModuleKey(), &projects::projectsModuleKey()}) {
    const ModuleAccessDecision access = co_await reader.moduleAccess(*module);
    reader.requireCurrent(scope);
    if (!access.isAllowed()) co_return false;
  }
  co_return true;
}

}  // namespace

kit::Future<bool> ProjectCalendarSource::allowed(ScopeRecord scope) const {
  return projectCalendarAllowed(reader_, std::move(scope));
}

kit::Future<std::vector<CalendarDayEntry>> ProjectCalendarSource::list(const CalendarWindow& window) {
  const CalendarReader reader = reader_;
  const CalendarWindow range = window;
  if (!isValidCalendarDateRange(range.from, range.until)) throw kit::FormatError("Invalid deadline range");
  const bool permitted = co_await projectCalendarAllowed(reader, range.scope);
  if (!permitted) co_return std::vector<CalendarDayEntry>{};
  const OrganizationId* organization = range.scope.organization();
  if (!organization) throw kit::FormatError("Invalid project deadline range");
  // Days compare as whole numbers in the half-open range [first, end), so a deadline on the until
  // day is refused.
  const std::int64_t first = calendarDateOrdinal(range.from);
  const std::int64_t end = calendarDateOrdinal(range.until);
  std::vector<CalendarDayEntry> entries;
  // Both sets and lastCursor live for the whole listing, so a repeat is caught across pages too.
  std::unordered_set<std::string> seenEntries;
  std::unordered_set<std::string> seenCursors;
  std::optional<std::string> cursor;
  std::string lastCursor;
  std::size_t pages = 0;
  while (true) {
    // Read again for each page; the local pointer keeps the store alive during the await.
    const std::shared_ptr<projects::ProjectDeadlineStore> store =
        reader.read(projects::projectDeadlineStoreProvider);
    const projects::ProjectDeadlinePage page =
        co_await store->list(cursor, range.from, *organization, range.until);
    reader.requireCurrent(range.scope);
    if (page.items.size() > kProjectDeadlinePageSize)
      throw kit::FormatError("Oversized project deadline page");
    for (const projects::ProjectDeadline& deadline : page.items) {
      CalendarDayEntry entry = projectCalendarEntry(deadline, *organization);
      const std::int64_t day = calendarDateOrdinal(entry.day);
      std::string next = deadline.cursor();
      // Cursors must rise strictly as text, also from one page to the next: after "a" and "c", a
      // "b" fails. As lastCursor starts empty, an empty cursor fails on the first item.
      if (deadline.organizationId != *organization || !seenEntries.insert(entry.entryId).second ||
          day < first || day >= end || !(next > lastCursor)) {
        throw kit::FormatError(kInvalidDeadline);
      }
      lastCursor = std::move(next);
      entries.push_back(std::move(entry));
    }
    // A next cursor counts only after a full page and only if it is the cursor of that page's last
    // item. A short page that still names one fails, while a full page without one simply ends the
    // listing.
    if (page.nextCursor && (page.items.size() != kProjectDeadlinePageSize || *page.nextCursor != lastCursor ||
                            !seenCursors.insert(*page.nextCursor).second)) {
      throw kit::FormatError(kBudgetExceeded);
    }
    // Checked after each page is added, so exactly the limit passes and one entry more fails.
    if (entries.size() > kProjectCalendarEntryLimit) throw kit::FormatError(kBudgetExceeded);
    ++pages;
    // The last allowed page may still end the listing; it fails only if it points to a further
    // one.
    if (pages >= kProjectDeadlinePageLimit && page.nextCursor) throw kit::FormatError(kBudgetExceeded);
    if (!page.nextCursor) {
      // Rights may have gone while the pages were read. Here a refusal throws and the collected
      // entries are discarded, whereas at the start it gives an empty list.
      const bool stillPermitted = co_await projectCalendarAllowed(reader, range.scope);
      if (!stillPermitted) throw projects::ProjectFailure("projects.access_denied");
      co_return entries;
    }
    cursor = page.nextCursor;
  }
}

}  // namespace talvaris::calendar_sources
