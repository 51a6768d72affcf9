// The due-date views' reader.
#include "src/modules/calendar_sources/data/due_calendar_rows.h"

#include <optional>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "kit/json/member_readers.h"
#include "kit/json/readers.h"
#include "kit/json/shared_text.h"
#include "kit/text/trim.h"
#include "kit/time/date.h"

namespace talvaris::calendar_sources {
namespace {

// Asks one backend view for the rows of a window and turns the reply into whole-day entries,
// checking each row again instead of relying on the query's filters. readDueCalendarRows builds
// the query and hands its result to dueCalendarEntries, which is all or nothing: a row that fails
// a check throws and no entry is returned. What the query or the checks throw leaves through the
// future, and dueCalendarReadFailure sorts it afterwards by type.
constexpr const char* kInvalidValue = "Invalid due calendar value";
constexpr const char* kInvalidProjection = "Invalid due calendar projection";

// A text that is not blank, as written (sharing the reply's bytes).
kit::SharedText nonBlankText(const kit::Json& row, const char* column) {
  const kit::Json& value = kit::json::requiredTextMember(row, column, kit::json::refuseWith(kInvalidValue));
  if (kit::text::isBlank(value.asString())) throw kit::FormatError(kInvalidValue);
  return kit::SharedText::of(value);
}

// Only a day that exists, written exactly "YYYY-MM-DD", passes.
kit::DateTime dueDay(std::string_view text) {
  kit::Date day;
  try {
    // The parsed day is written back further down and must equal the input character for
    // character, so neither another spelling of a date nor a day that rolled over gets through.
    day = kit::parseIsoDate(text);
  } catch (const kit::FormatError&) {
    // A text that does not parse gets the same message as one that fails the comparison below.
    throw kit::FormatError(kInvalidProjection);
  }
  const kit::DateTime midnight = kit::DateTime::local(day.year(), day.month(), day.day());
  if (calendar::calendarDayText(midnight) != text) throw kit::FormatError(kInvalidProjection);
  return midnight;
}

}  // namespace

std::vector<CalendarDayEntry> dueCalendarEntries(const kit::Json& rows, const DueCalendarView& view,
                                                 const OrganizationId& organizationId) {
  if (!rows.isArray()) throw kit::FormatError(kInvalidValue);
  if (rows.size() > kDueCalendarRowLimit) throw kit::FormatError("Due calendar range too dense");
  std::vector<CalendarDayEntry> entries;
  entries.reserve(rows.size());
  const kit::SharedText source(view.sourceKey);
  const OrganizationSharedId readOrganization = organizationId;
  for (const kit::Json& row : rows.elements()) {
    if (!row.isObject()) throw kit::FormatError(kInvalidValue);
    // For service requests targetColumn is "id", so target and entry id then come from the same
    // column.
    kit::SharedText target = nonBlankText(row, view.targetColumn);
    const kit::SharedText dayText = nonBlankText(row, "day");
    const kit::Json* organization = row.find("organization_id");
    // The query already filters by organization; here a missing or non-text value fails just as a
    // foreign one does.
    if (organization == nullptr || !organization->isString() || organizationId != organization->asString()) {
      throw kit::FormatError(kInvalidProjection);
    }
    const kit::DateTime day = dueDay(dayText.view());
    entries.push_back(CalendarDayEntry{.sourceKey = source,
                                       .entryId = nonBlankText(row, "id"),
                                       .organizationId = readOrganization,
                                       .title = nonBlankText(row, "title"),
                                       .targetId = std::move(target),
                                       .day = day,
                                       .exportable = true});
  }
  return entries;
}

kit::Future<std::vector<CalendarDayEntry>> readDueCalendarRows(std::shared_ptr<kit::backend::Client> client,
                                                               DueCalendarView view, CalendarWindow window,
                                                               OrganizationId organizationId) {
  // The limit is 501, one above what dueCalendarEntries accepts, so an overfull window fails
  // instead of coming back silently cut.
  kit::backend::FilterBuilder query = client->from(view.view)
                                          .select(view.columns)
                                          .eq("organization_id", organizationId.value())
                                          .gte("day", calendar::calendarDayText(window.from))
                                          .lt("day", calendar::calendarDayText(window.until))
                                          .order("day")
                                          .order("id")
                                          .limit(static_cast<std::int64_t>(kDueCalendarRowLimit) + 1);
  const kit::backend::QueryResult result = co_await query.execute();
  co_return dueCalendarEntries(result.data, view, organizationId);
}

DueCalendarReadFailure dueCalendarReadFailure(const std::exception_ptr& error) {
  try {
    // The pointer must hold an exception, since rethrowing a null one is undefined.
    std::rethrow_exception(error);
  } catch (const kit::backend::BackendError& refusal) {
    return refusal.code() == "PGRST205" ? DueCalendarReadFailure::viewMissing
                                        : DueCalendarReadFailure::refused;
  } catch (...) {
    // The row checks' FormatErrors land here too, although the backend did answer.
    return DueCalendarReadFailure::notAnswered;
  }
}

}  // namespace talvaris::calendar_sources
