// The strict row readers: kit/json's readers plus the repositories' own column rules.
#include "src/backend_adapters/row_reader.h"

#include <cmath>
#include <set>

#include "kit/async/event_loop.h"
#include "kit/backend/query.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/text/trim.h"
#include "kit/text/uuid_text.h"
#include "kit/time/date.h"

namespace talvaris {
namespace {

// Reads columns of a backend row into typed values and turns values into the texts and nulls that
// are written back. The readers come in two styles. Those with a context throw kit::FormatError,
// from here or from kit::json, while those with a Refuse hand the column and the broken rule to
// the caller's callback, which has to throw. Date-time texts end in kit::tryParseIso8601 and plain
// days in kit::json::parseIsoDate. Nothing is kept between calls, but archiveTimestampNow needs a
// current event loop.
[[noreturn]] void failRowColumn(std::string_view context, std::string_view key, std::string_view rule) {
  std::string message(context);
  if (!message.empty()) message += ": ";
  message.append(key);
  message += ' ';
  message.append(rule);
  throw kit::FormatError(message);
}

// The callback is expected to throw. If it returns, the ArgumentError takes over, so control never
// comes back to a caller that would go on to use an empty optional.
[[noreturn]] void refuseAs(const kit::json::Refuse& refuse, std::string_view key, kit::json::Broken rule) {
  refuse(key, rule);
  throw kit::ArgumentError("a reader's refusal returned instead of throwing");
}

// The member, or nullptr when absent or null; a row that is not an object fails.
const kit::Json* rowMember(const kit::Json& row, std::string_view key, std::string_view context) {
  // Checked before the lookup, so a row of another kind fails under its context and does not pass
  // for a row that lacks the column.
  kit::json::asObject(row, context);
  const kit::Json* found = row.find(key);
  // Absent and null become the same answer here. A reader that must tell them apart, such as
  // validateNullableText, has to ask the row itself.
  if (found == nullptr || found->isNull()) return nullptr;
  return found;
}

// A date-time column read where it stands, without a copy of its text.
kit::DateTime dateTimeFromView(std::string_view text, std::string_view key, std::string_view context) {
  std::optional<kit::DateTime> parsed = kit::tryParseIso8601(text);
  if (!parsed) {
    // The message quotes at most the first 40 bytes, so a long text in the wrong column does not
    // flood it.
    failRowColumn(context, key,
                  "must be an ISO 8601 date-time, got \"" + std::string(text.substr(0, 40)) + "\"");
  }
  return *parsed;
}

// Looks at the shape alone: "2023-02-29" and "abcd-ef-gh" both pass, and parseIsoDate judges
// digits and calendar later. The length test comes first so that the two indexes are in range.
bool isDayText(std::string_view text) {
  return text.size() == 10 && text[4] == '-' && text[7] == '-';
}

// The shape picks the parser. "2023-02-29" looks like a day, so it is refused as a calendar day
// and never tried as a date-time. "2024-03-01T12:00:00Z" goes to the date-time parser and stays a
// UTC instant, so the result is not always a local midnight. The text is not trimmed: a padded day
// is longer than 10 characters and takes the date-time path.
kit::DateTime dayFromText(const std::string& text, std::string_view key, std::string_view context) {
  if (isDayText(text)) {
    std::optional<kit::json::CivilDate> day = kit::json::parseIsoDate(text);
    if (!day) failRowColumn(context, key, "must be a calendar day, got \"" + text.substr(0, 10) + "\"");
    return kit::DateTime::local(day->year, day->month, day->day);
  }
  return dateTimeFromText(text, key, context);
}

}  // namespace

const kit::Json* rowValue(const kit::Json& row, std::string_view key, std::string_view context) {
  return rowMember(row, key, context);
}

std::int64_t rowWholeNumber(const kit::Json& row, std::string_view key, std::string_view context) {
  // Refuses an absent, null or non-numeric column first, which is why the member fetched next can
  // be used without a null check.
  const double value = kit::json::requiredNumber(row, key, context);
  const kit::Json* member = rowMember(row, key, context);
  // Integers skip the double: 9007199254740993 would come back from one as 9007199254740992.
  if (member->isInteger()) return kit::json::requiredInt(row, key, context);
  // Reals: whole and inside the range where a double still counts exactly.
  constexpr double kExactLimit = 9007199254740992.0;  // 2^53
  // 2.5 differs from its truncated 2 and is refused, and 1e300 is whole but beyond the limit. -3.0
  // passes both tests, and so does 2^53 itself.
  if (std::trunc(value) != value || std::fabs(value) > kExactLimit) {
    failRowColumn(context, key, "must be a whole number, got " + kit::json::compact(*member));
  }
  // The limit lies far inside the int64 range, so the cast neither overflows nor rounds.
  return static_cast<std::int64_t>(value);
}

std::int64_t rowTruncatedInt(const kit::Json& row, std::string_view key, std::string_view context) {
  return kit::json::requiredTruncatedInt(row, key, context);
}

std::optional<std::int64_t> rowOptionalTruncatedInt(const kit::Json& row, std::string_view key,
                                                    std::string_view context) {
  // Absent and null end here. A row that is not an object still fails, inside rowValue.
  if (rowValue(row, key, context) == nullptr) return std::nullopt;
  return rowTruncatedInt(row, key, context);
}

double rowNumber(const kit::Json& row, std::string_view key, std::string_view context) {
  return kit::json::requiredNumber(row, key, context);
}

double rowNumberOr(const kit::Json& row, std::string_view key, std::string_view context, double fallback) {
  // The fallback stands in for an absent or null column; a column of another kind still throws.
  return rowOptionalNumber(row, key, context).value_or(fallback);
}

std::optional<double> rowOptionalNumber(const kit::Json& row, std::string_view key,
                                        std::string_view context) {
  const kit::Json* member = rowMember(row, key, context);
  if (member == nullptr) return std::nullopt;
  if (member->isNumber()) {
    const double value = member->asDouble();
    // A finite number returns here. Another kind or a non-finite value falls through to
    // requiredNumber, which words the refusal, so both number readers give the same messages.
    if (std::isfinite(value)) return value;
  }
  return kit::json::requiredNumber(row, key, context);  // its refusal
}

bool rowBoolOr(const kit::Json& row, std::string_view key, std::string_view context, bool fallback) {
  return kit::json::optionalBool(row, key, context).value_or(fallback);
}

kit::DateTime dateTimeFromText(const std::string& text, std::string_view key, std::string_view context) {
  return dateTimeFromView(text, key, context);
}

kit::DateTime rowDateTime(const kit::Json& row, std::string_view key, std::string_view context) {
  return dateTimeFromView(kit::json::detail::wireText(row, key, context), key, context);
}

std::optional<kit::DateTime> rowOptionalDateTime(const kit::Json& row, std::string_view key,
                                                 std::string_view context) {
  const std::optional<std::string_view> text = kit::json::detail::optionalWireText(row, key, context);
  if (!text) return std::nullopt;
  return dateTimeFromView(*text, key, context);
}

kit::DateTime rowDateTime(const kit::Json& row, std::string_view key, const kit::json::Refuse& refuse) {
  std::optional<kit::DateTime> parsed = kit::tryParseIso8601(kit::json::requiredText(row, key, refuse));
  // Absence and wrong kind were already refused by requiredText, so a failure at this point means
  // a text that is no date-time. refuseAs does not return, so the value read below exists.
  if (!parsed) refuseAs(refuse, key, kit::json::Broken::range);
  return *parsed;
}

std::optional<kit::DateTime> rowOptionalDateTime(const kit::Json& row, std::string_view key,
                                                 const kit::json::Refuse& refuse) {
  std::optional<std::string> text = kit::json::optionalText(row, key, refuse);
  if (!text) return std::nullopt;
  std::optional<kit::DateTime> parsed = kit::tryParseIso8601(*text);
  if (!parsed) refuseAs(refuse, key, kit::json::Broken::range);
  return parsed;
}

std::optional<kit::DateTime> rowDateTimeIfAny(const kit::Json& row, std::string_view key) {
  // A row that is not an object counts as one without the column, which keeps this reader free of
  // refusals.
  const kit::Json* value = row.isObject() ? row.find(key) : nullptr;
  if (value == nullptr || !value->isString()) return std::nullopt;
  return kit::tryParseIso8601(value->asString());
}

std::optional<kit::DateTime> rowOptionalCalendarDay(const kit::Json& row, std::string_view key,
                                                    const kit::json::Refuse& refuse) {
  std::optional<std::string> text = kit::json::optionalText(row, key, refuse);
  if (!text) return std::nullopt;
  // Trims first, unlike rowOptionalDay, and has no date-time path: "2024-03-01T12:00:00Z" is
  // refused as out of range.
  std::optional<kit::json::CivilDate> day = kit::json::parseIsoDate(kit::text::trim(*text));
  if (!day) refuseAs(refuse, key, kit::json::Broken::range);
  return kit::DateTime::local(day->year, day->month, day->day);
}

kit::DateTime rowDay(const kit::Json& row, std::string_view key, std::string_view context) {
  return dayFromText(kit::json::requiredText(row, key, context), key, context);
}

std::optional<kit::DateTime> rowOptionalDay(const kit::Json& row, std::string_view key,
                                            std::string_view context) {
  std::optional<std::string> text = kit::json::optionalText(row, key, context);
  if (!text) return std::nullopt;
  return dayFromText(*text, key, context);
}

void validateText(const kit::Json& row, std::string_view key, std::string_view context) {
  // Called for its refusals; the text is dropped.
  kit::json::requiredText(row, key, context);
}

void validateNullableText(const kit::Json& row, std::string_view key, std::string_view context) {
  kit::json::asObject(row, context);
  // Uses contains because null must pass while an absent column fails. The optional read after it
  // then refuses a value that is neither text nor null.
  if (!row.contains(key)) failRowColumn(context, key, "is required");
  kit::json::optionalText(row, key, context);
}

void validateDateTime(const kit::Json& row, std::string_view key, std::string_view context) {
  rowDateTime(row, key, context);
}

void validateOptionalDateTime(const kit::Json& row, std::string_view key, std::string_view context) {
  rowOptionalDateTime(row, key, context);
}

std::string rowTrimmedText(const kit::Json& row, std::string_view key, const kit::json::Refuse& refuse) {
  // The trimmed text is copied within this one expression, while the string returned by
  // requiredText is still alive.
  std::string text(kit::text::trim(kit::json::requiredText(row, key, refuse)));
  if (text.empty()) {
    refuse(key, kit::json::Broken::blank);
    throw kit::ArgumentError("a reader's refusal returned instead of throwing");
  }
  return text;
}

std::optional<std::string> rowOptionalTrimmedText(const kit::Json& row, std::string_view key,
                                                  const kit::json::Refuse& refuse) {
  std::optional<std::string> text = kit::json::optionalText(row, key, refuse);
  if (!text) return std::nullopt;
  std::string trimmed(kit::text::trim(*text));
  // A text of blanks counts as no value here, where rowTrimmedText refuses it.
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

std::optional<std::string> rowNullableTrimmedText(const kit::Json& row, std::string_view key,
                                                  const kit::json::Refuse& refuse) {
  // Looked up directly because rowMember would merge absent with null, and this reader refuses the
  // first and accepts the second.
  const kit::Json* value = row.isObject() ? row.find(key) : nullptr;
  if (value == nullptr) {
    refuse(key, kit::json::Broken::absent);
    throw kit::ArgumentError("a reader's refusal returned instead of throwing");
  }
  if (value->isNull()) return std::nullopt;
  // The value is known to be present and not null, so what can still be refused is its kind or a
  // blank text.
  return rowTrimmedText(row, key, refuse);
}

std::optional<std::string> rowNullableText(const kit::Json& row, std::string_view key,
                                           const kit::json::Refuse& refuse) {
  // Once absence is refused, an empty result from optionalText can only mean null.
  if (!row.isObject() || !row.contains(key)) refuseAs(refuse, key, kit::json::Broken::absent);
  return kit::json::optionalText(row, key, refuse);
}

std::string trimmedUuidValue(const kit::Json& value, const kit::json::Refuse& refuse) {
  std::string text(kit::text::trim(kit::json::textValue(&value, refuse)));
  if (!kit::isUuid(text)) {
    // The reply is a bare value without a column, so the refusal gets an empty key. A text that is
    // no UUID is reported as the wrong kind too.
    refuse({}, kit::json::Broken::kind);
    throw kit::ArgumentError("a reader's refusal returned instead of throwing");
  }
  return text;
}

std::optional<std::string> trimmedTextIfAny(const kit::Json* value) {
  // Accepts a null pointer, so the result of a find can be passed in directly.
  if (value == nullptr || !value->isString()) return std::nullopt;
  std::string trimmed(kit::text::trim(value->asString()));
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

void requireRowOrganization(const OrganizationId& rowOrganizationId, const OrganizationId& organizationId,
                            std::string_view context) {
  if (rowOrganizationId != organizationId) {
    failRowColumn(context, "service_company_id", "belongs to another organization");
  }
}

std::string trimmedText(const std::string& text) {
  return std::string(kit::text::trim(text));
}

kit::Json textOrNull(const std::optional<std::string>& text) {
  return text ? kit::Json(*text) : kit::Json(nullptr);
}

kit::Json optionalTextForWrite(const std::optional<std::string>& text) {
  if (!text) return nullptr;
  std::string trimmed = trimmedText(*text);
  if (trimmed.empty()) return nullptr;
  return trimmed;
}

std::string timestampForWrite(const kit::DateTime& time) {
  // Converted to UTC before formatting, so a local time is written as its instant: midnight of
  // 2024-03-01 in Warsaw becomes 2024-02-29T23:00:00.000000Z.
  return time.toUtc().toIso8601();
}

kit::Json optionalTimestampForWrite(const std::optional<kit::DateTime>& time) {
  if (!time) return nullptr;
  return timestampForWrite(*time);
}

std::string versionStamp(const kit::DateTime& time) {
  // Keeps the "+00:00" form that timestampForWrite does not use. Stamps are compared as texts, so
  // "Z" in place of the offset would make equal instants differ.
  return time.toIso8601WithOffset();
}

std::string archiveTimestampNow() {
  return timestampForWrite(
      kit::DateTime::fromMicrosecondsSinceEpoch(kit::EventLoop::current().wallClockMicros(), true));
}

ArchiveFilter archiveFilterFor(bool archived) {
  // Never gives ArchiveFilter::any; a caller that wants both kinds of row names it directly.
  return archived ? ArchiveFilter::archived : ArchiveFilter::active;
}

void applyArchiveFilter(kit::backend::FilterBuilder& query, ArchiveFilter filter) {
  switch (filter) {
    case ArchiveFilter::active:
      query.isNull("archived_at");
      break;
    case ArchiveFilter::archived:
      query.isNotNull("archived_at");
      break;
    // Adds no condition, so active and archived rows both match.
    case ArchiveFilter::any:
      break;
  }
}

std::vector<std::string> distinctIds(const std::vector<std::string>& ids) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (const std::string& id : ids) {
    // The set decides whether an id is new and the vector keeps the order: "b", "a", "b" gives
    // "b", "a". Texts are compared untrimmed, so " a" and "a" are two ids.
    if (seen.insert(id).second) out.push_back(id);
  }
  return out;
}

std::vector<kit::Json> jsonTexts(const std::vector<std::string>& texts) {
  // Each text becomes one JSON value, with order and duplicates kept.
  return std::vector<kit::Json>(texts.begin(), texts.end());
}

}  // namespace talvaris
