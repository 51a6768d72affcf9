// Project ids, wire dates and enumerations.
#include "src/modules/projects/model/project_values.h"

#include <array>
#include <cstdio>

#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "kit/text/uuid_text.h"

namespace talvaris::projects {
namespace {

// Holds the text, id, date and enumeration rules that the module's readers build on. Dates and
// enumerations go both ways: a parser accepts only the exact form that its writer produces and
// throws a format error for any other text. The digit helpers serve the date parser, which checks
// the shape before it computes numbers.
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Needs a range that lies inside the text and holds only digits, as it checks neither: "2025"
// gives 2, 20, 202 and then 2025.
int digitsAt(std::string_view text, std::size_t from, std::size_t count) {
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

}  // namespace

bool isNonBlank(std::string_view text) {
  if (text.empty()) return false;
  // A text that starts with a visible ASCII character is not blank without a look at the rest.
  const unsigned char first = static_cast<unsigned char>(text.front());
  if (first > 0x20 && first < 0x7f) return true;
  return !kit::text::isBlank(text);
}

// The limit is in UTF-16 units while the text is UTF-8: 240 letters "ż" take 480 bytes but only
// 240 units, so a longer byte count alone does not refuse a text.
bool fitsUtf16(std::string_view text, std::size_t limit) {
  // UTF-16 never needs more units than UTF-8 bytes: a short text fits without counting.
  return text.size() <= limit || kit::text::utf16Length(text) <= limit;
}

bool isProjectUuid(std::string_view text) {
  return kit::isVersionedUuid(text);
}

// The text must have at least 20 characters, because positions 14 and 19 are read without a length
// check. In the hyphenated form these hold the version digit and the variant digit.
bool hasProjectUuidVersion(std::string_view uuid) {
  if (uuid[14] < '1' || uuid[14] > '8') return false;
  const char variant = uuid[19];
  return variant == '8' || variant == '9' || variant == 'a' || variant == 'b' || variant == 'A' ||
         variant == 'B';
}

std::optional<kit::Date> parseProjectDate(const kit::Json& value) {
  if (value.isNull()) return std::nullopt;
  if (value.isString()) {
    const std::string_view text = value.asString();
    // The length is compared first, so the fixed positions are read only in a text that has them.
    bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-';
    for (std::size_t i = 0; shaped && i < text.size(); ++i) {
      if (i != 4 && i != 7 && !isDigit(text[i])) shaped = false;
    }
    if (shaped) {
      const int year = digitsAt(text, 0, 4);
      const int month = digitsAt(text, 5, 2);
      const int day = digitsAt(text, 8, 2);
      // The shape alone does not make a day: "2025-02-30" gets this far, fails the calendar test
      // and falls through to the error below.
      if (kit::Date::isValid(year, month, day)) return kit::Date(year, month, day);
    }
  }
  throw kit::FormatError("Invalid project date");
}

std::string projectDateValue(const kit::Date& date) {
  // Ten characters and the closing zero fit with room to spare for a four-digit year. The zero
  // padding lets parseProjectDate read the result back.
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year(), date.month(), date.day());
  return text;
}

std::optional<std::string> projectDateValue(const std::optional<kit::Date>& date) {
  if (!date) return std::nullopt;
  return projectDateValue(*date);
}

std::string_view wireValue(ProjectStatus status) {
  switch (status) {
    case ProjectStatus::planned:
      return "planned";
    case ProjectStatus::inProgress:
      return "in_progress";
    case ProjectStatus::onHold:
      return "on_hold";
    case ProjectStatus::completed:
      return "completed";
    case ProjectStatus::cancelled:
      return "cancelled";
  }
  // Reached only by a value outside the enumeration, since the switch covers each named state.
  return "planned";
}

ProjectStatus parseProjectStatus(const kit::Json& value) {
  if (value.isString()) {
    for (ProjectStatus status : kProjectStatuses) {
      if (wireValue(status) == value.asString()) return status;
    }
  }
  throw kit::FormatError("Invalid project status");
}

// Any value other than customerOrder is written as "internal_project", so a third purpose would
// need its own branch here.
std::string_view wireValue(ProjectPurpose purpose) {
  return purpose == ProjectPurpose::customerOrder ? "customer_order" : "internal_project";
}

// Takes a pointer so that a missing member and an explicit null both mean no purpose; an unknown
// name is an error and not treated as absent.
std::optional<ProjectPurpose> parseProjectPurpose(const kit::Json* value) {
  if (value == nullptr || value->isNull()) return std::nullopt;
  if (value->isString()) {
    for (ProjectPurpose purpose : kProjectPurposes) {
      if (wireValue(purpose) == value->asString()) return purpose;
    }
  }
  throw kit::FormatError("Invalid project purpose");
}

}  // namespace talvaris::projects
