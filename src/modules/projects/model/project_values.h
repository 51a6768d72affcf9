// The small values every project record uses: the identifier test, calendar dates on the wire, and the
// status and purpose enumerations with their wire values.
//
//   if (!talvaris::projects::isProjectUuid(id)) throw kit::FormatError("Invalid projects page identity");
//   std::optional<kit::Date> due = talvaris::projects::parseProjectDate(row["dueOn"]);   // "2025-03-07"
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "kit/json/json.h"
#include "kit/json/shared_text.h"
#include "kit/time/date.h"

namespace talvaris::projects {

// 8-4-4-4-12 hexadecimal, version 1..8, variant 8/9/a/b, letter case ignored. The id test of projects,
// customers, categories, cursors and documents.
bool isProjectUuid(std::string_view text);
// Whether a text in the UUID form has a version 1..8 and a variant 8/9/a/b.
bool hasProjectUuidVersion(std::string_view uuid);

// The id (a TypedSharedId, sharing the reply's bytes) of a JSON text that is exactly a project UUID, no
// padding; none for anything else. One check, not isProjectUuid and then the id's own.
template <class SharedId>
std::optional<SharedId> readProjectUuid(const kit::Json* value) {
  if (value == nullptr || !value->isString()) return std::nullopt;
  std::optional<SharedId> id = SharedId::fromUuid(kit::SharedText::of(*value));
  if (!id || id->view().size() != value->asString().size() || !hasProjectUuidVersion(id->view()))
    return std::nullopt;
  return id;
}

// Whether a text holds more than white space (Unicode white space, as kit::text::isBlank).
bool isNonBlank(std::string_view text);
// Whether a text has at most `limit` UTF-16 code units (the backend's length limits).
bool fitsUtf16(std::string_view text, std::size_t limit);

// Null gives none; exactly "YYYY-MM-DD" naming a day that exists gives that day; anything else (another
// text form, 2023-02-29, a number) is kit::FormatError "Invalid project date".
std::optional<kit::Date> parseProjectDate(const kit::Json& value);
// The wire form: the year padded to four digits, then month and day ("0025-03-07"); none stays none.
std::optional<std::string> projectDateValue(const std::optional<kit::Date>& date);
std::string projectDateValue(const kit::Date& date);

// Offered in this order (list filter, edit dialog).
enum class ProjectStatus { planned, inProgress, onHold, completed, cancelled };
inline constexpr std::array<ProjectStatus, 5> kProjectStatuses = {
    ProjectStatus::planned, ProjectStatus::inProgress, ProjectStatus::onHold, ProjectStatus::completed,
    ProjectStatus::cancelled};
std::string_view wireValue(ProjectStatus status);
// The status of exactly that wire value; anything else, null included: kit::FormatError "Invalid project
// status".
ProjectStatus parseProjectStatus(const kit::Json& value);

// An internal project is for the organization itself and never has a customer.
enum class ProjectPurpose { customerOrder, internalProject };
inline constexpr std::array<ProjectPurpose, 2> kProjectPurposes = {ProjectPurpose::customerOrder,
                                                                   ProjectPurpose::internalProject};
std::string_view wireValue(ProjectPurpose purpose);
// Null (or absent) gives none; a wire value its purpose; anything else kit::FormatError "Invalid project
// purpose".
std::optional<ProjectPurpose> parseProjectPurpose(const kit::Json* value);

}  // namespace talvaris::projects
