// The strict row readers every repository reads backend rows with: required, optional and
// validated-only columns, ISO date-times, date-only columns as local midnight, whole numbers, enumerations
// with a default, and the organization checks. A reader throws kit::FormatError naming the context and the
// column at the first broken rule, so one bad row refuses the whole reply.
//
//   const std::string context = "customers row";
//   std::string name = talvaris::rowText(row, "name", context);
//   kit::DateTime updatedAt = talvaris::rowDateTime(row, "updated_at", context);
//   talvaris::validateDateTime(row, "created_at", context);  // must be there, not kept
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "kit/json/readers.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"

namespace kit::backend {
class FilterBuilder;
}

namespace talvaris {

// --- texts, numbers, truth values ---
// Required: present, not null, of the kind. Optional: absent or null gives none, another kind fails.
inline std::string rowText(const kit::Json& row, std::string_view key, std::string_view context) {
  return kit::json::requiredText(row, key, context);
}
inline std::optional<std::string> rowOptionalText(const kit::Json& row, std::string_view key,
                                                  std::string_view context) {
  return kit::json::optionalText(row, key, context);
}
inline std::int64_t rowInt(const kit::Json& row, std::string_view key, std::string_view context) {
  return kit::json::requiredInt(row, key, context);
}
inline std::optional<std::int64_t> rowOptionalInt(const kit::Json& row, std::string_view key,
                                                  std::string_view context) {
  return kit::json::optionalInt(row, key, context);
}
// An integer column that may be absent or null, read as `fallback` then.
inline std::int64_t rowIntOr(const kit::Json& row, std::string_view key, std::string_view context,
                             std::int64_t fallback) {
  return kit::json::optionalInt(row, key, context).value_or(fallback);
}
// A numeric column that holds a count: a JSON integer, or a real without fraction (2.0). A fraction
// (2.5) is refused, never cut off: a quantity read wrong corrupts stock and bills.
std::int64_t rowWholeNumber(const kit::Json& row, std::string_view key, std::string_view context);
// A number cut toward zero (2.9 is 2, -2.5 is -2); a real no int64 holds fails "is out of range".
std::int64_t rowTruncatedInt(const kit::Json& row, std::string_view key, std::string_view context);
std::optional<std::int64_t> rowOptionalTruncatedInt(const kit::Json& row, std::string_view key,
                                                    std::string_view context);
// An amount or price, exact: a JSON number as written or a decimal text, never through double (see
// kit::json::requiredDecimal). Write one back with kit::json::decimalNumber.
inline kit::Decimal rowDecimal(const kit::Json& row, std::string_view key, std::string_view context) {
  return kit::json::requiredDecimal(row, key, context);
}
inline kit::Decimal rowDecimalOr(const kit::Json& row, std::string_view key, std::string_view context,
                                 kit::Decimal fallback) {
  return kit::json::optionalDecimal(row, key, context).value_or(fallback);
}
inline std::optional<kit::Decimal> rowOptionalDecimal(const kit::Json& row, std::string_view key,
                                                      std::string_view context) {
  return kit::json::optionalDecimal(row, key, context);
}
// Any finite number (integers too) as a real: measures and checks, never amounts.
double rowNumber(const kit::Json& row, std::string_view key, std::string_view context);
double rowNumberOr(const kit::Json& row, std::string_view key, std::string_view context, double fallback);
std::optional<double> rowOptionalNumber(const kit::Json& row, std::string_view key, std::string_view context);
bool rowBoolOr(const kit::Json& row, std::string_view key, std::string_view context, bool fallback);

// Trimmed texts, refused in the caller's words (see kit::json::Refuse): the required form wants a text
// that is not blank once trimmed (Broken::blank); the optional one gives none for absent, null and blank.
std::string rowTrimmedText(const kit::Json& row, std::string_view key, const kit::json::Refuse& refuse);
std::optional<std::string> rowOptionalTrimmedText(const kit::Json& row, std::string_view key,
                                                  const kit::json::Refuse& refuse);
// A selected column that may be null: absent is refused (Broken::absent), null gives none, and anything
// else is read as rowTrimmedText (a blank text is refused, not taken for null).
std::optional<std::string> rowNullableTrimmedText(const kit::Json& row, std::string_view key,
                                                  const kit::json::Refuse& refuse);
// The same without trimming: absent is refused, null gives none, a text is returned as sent (blank too).
std::optional<std::string> rowNullableText(const kit::Json& row, std::string_view key,
                                           const kit::json::Refuse& refuse);
// A reply that is one id: a text that is an 8-4-4-4-12 hex UUID once trimmed, returned trimmed as sent
// (case kept); anything else is refused with Broken::kind.
std::string trimmedUuidValue(const kit::Json& value, const kit::json::Refuse& refuse);
// Lenient: a text not blank once trimmed, trimmed; none for anything else.
std::optional<std::string> trimmedTextIfAny(const kit::Json* value);

// The member itself (for readers of nested values), nullptr when absent or null.
const kit::Json* rowValue(const kit::Json& row, std::string_view key, std::string_view context);

// --- date-times and days ---
// ISO 8601 texts: with "Z" or an offset an instant in UTC, without a zone a local time.
kit::DateTime rowDateTime(const kit::Json& row, std::string_view key, std::string_view context);
std::optional<kit::DateTime> rowOptionalDateTime(const kit::Json& row, std::string_view key,
                                                 std::string_view context);
// The same in the caller's words: another kind is Broken::kind, a text that is no date-time Broken::range.
kit::DateTime rowDateTime(const kit::Json& row, std::string_view key, const kit::json::Refuse& refuse);
std::optional<kit::DateTime> rowOptionalDateTime(const kit::Json& row, std::string_view key,
                                                 const kit::json::Refuse& refuse);
// Lenient: a text that reads as a date-time gives it; anything else (absent, another kind, an unreadable
// text) gives none. Never fails.
std::optional<kit::DateTime> rowDateTimeIfAny(const kit::Json& row, std::string_view key);
// A day column: "YYYY-MM-DD" gives local midnight of that day; a full date-time text is read as above.
kit::DateTime rowDay(const kit::Json& row, std::string_view key, std::string_view context);
std::optional<kit::DateTime> rowOptionalDay(const kit::Json& row, std::string_view key,
                                            std::string_view context);
// A day column that holds only days: a "YYYY-MM-DD" text (trimmed) gives local midnight; absent or null
// gives none; another kind is Broken::kind, another text (a date-time too) Broken::range.
std::optional<kit::DateTime> rowOptionalCalendarDay(const kit::Json& row, std::string_view key,
                                                    const kit::json::Refuse& refuse);
// The same rules on a bare text (for reply members that are not rows).
kit::DateTime dateTimeFromText(const std::string& text, std::string_view key, std::string_view context);

// --- validated-only columns: present and well-formed, value not kept ---
void validateText(const kit::Json& row, std::string_view key, std::string_view context);
// Text or null; absent fails too.
void validateNullableText(const kit::Json& row, std::string_view key, std::string_view context);
void validateDateTime(const kit::Json& row, std::string_view key, std::string_view context);
// Absent or null passes; anything else must be a date-time text.
void validateOptionalDateTime(const kit::Json& row, std::string_view key, std::string_view context);

// --- enumerations ---
// The value for a wire text, or none.
template <class Table>
auto findWire(const Table& table, std::string_view wire)
    -> std::optional<std::remove_cvref_t<decltype(std::begin(table)->value)>> {
  for (const auto& entry : table) {
    if (entry.wire == wire) return entry.value;
  }
  return std::nullopt;
}
// A required text column; an unknown text reads as `fallback` (the column's rule says so).
template <class Table, class T>
T enumByWireOr(const kit::Json& row, std::string_view key, std::string_view context, const Table& table,
               T fallback) {
  return findWire(table, kit::json::detail::wireText(row, key, context)).value_or(fallback);
}
template <class Table, class T>
std::string_view wireOf(const Table& table, T value) {
  for (const auto& entry : table) {
    if (entry.value == value) return entry.wire;
  }
  return {};
}

// --- replies ---
// A reply that must be a list of objects, each read by `readRow(row, context)`; the row context names
// the element ("parts[3]").
template <class ReadRow>
auto rowsOf(const kit::Json& reply, std::string_view context, ReadRow&& readRow) {
  return kit::json::arrayOf(reply, context, [&](const kit::Json& row, const std::string& rowContext) {
    kit::json::asObject(row, rowContext);
    return readRow(row, rowContext);
  });
}

// --- organizations ---
// A row that names its organization must name the requested one; another organization's row refuses the
// whole reply.
void requireRowOrganization(const OrganizationId& rowOrganizationId, const OrganizationId& organizationId,
                            std::string_view context);

// --- writes ---
// Optional texts on write: trimmed, and an empty result is sent as null.
kit::Json optionalTextForWrite(const std::optional<std::string>& text);
std::string trimmedText(const std::string& text);
// Texts written as the value holds them: the text, or null.
kit::Json textOrNull(const std::optional<std::string>& text);
// A timestamp the application writes: the instant in UTC, "...Z".
std::string timestampForWrite(const kit::DateTime& time);
kit::Json optionalTimestampForWrite(const std::optional<kit::DateTime>& time);
// A version stamp compared by equality: the backend's canonical text ("...123456+00:00"), which parsing
// and writing round-trip exactly.
std::string versionStamp(const kit::DateTime& time);
// Now on the event loop's wall clock, for "archived_at".
std::string archiveTimestampNow();

// --- archive filters ---
enum class ArchiveFilter { active, archived, any };
ArchiveFilter archiveFilterFor(bool archived);
void applyArchiveFilter(kit::backend::FilterBuilder& query, ArchiveFilter filter);

// Distinct values in first-seen order, compared unchanged.
std::vector<std::string> distinctIds(const std::vector<std::string>& ids);
template <class Tag>
std::vector<std::string> distinctIds(const std::vector<TypedId<Tag>>& ids) {
  std::vector<std::string> texts;
  texts.reserve(ids.size());
  for (const TypedId<Tag>& id : ids) texts.push_back(id.value());
  return distinctIds(texts);
}
std::vector<kit::Json> jsonTexts(const std::vector<std::string>& texts);

}  // namespace talvaris
