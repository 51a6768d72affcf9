// Id columns read as typed ids, with the row reader's rules and messages: the text, trimmed, and "must not
// be blank"; the optional form reads an absent or null column as none. The forms taking a
// kit::json::Refuse refuse in the caller's words, as rowTrimmedText and rowNullableTrimmedText do (the
// nullable form reads null as none and refuses an absent column).
//
//   const CustomerId customer = talvaris::rowId<CustomerId>(row, "customer_id", context);
//   const ServiceRequestId id = talvaris::rowId<ServiceRequestId>(row, "id", refuse);
//   params.set("project_id_input", talvaris::idOrNull(projectId));   // an optional id sent: text or null
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/core/errors.h"
#include "src/backend_adapters/row_reader.h"

namespace talvaris {

template <class Id>
Id rowId(const kit::Json& row, std::string_view key, std::string_view context) {
  std::optional<Id> id = Id::from(rowText(row, key, context));
  if (!id) throw kit::FormatError(kit::json::memberContext(context, key) + " must not be blank");
  return std::move(*id);
}

template <class Id>
std::optional<Id> rowOptionalId(const kit::Json& row, std::string_view key, std::string_view context) {
  std::optional<std::string> text = rowOptionalText(row, key, context);
  if (!text) return std::nullopt;
  std::optional<Id> id = Id::from(*text);
  if (!id) throw kit::FormatError(kit::json::memberContext(context, key) + " must not be blank");
  return id;
}

template <class Id>
Id rowId(const kit::Json& row, std::string_view key, const kit::json::Refuse& refuse) {
  // The trimmed text is not blank, so it makes an id.
  return Id::require(rowTrimmedText(row, key, refuse), key);
}

// An optional id as a call parameter: its text, or JSON null.
template <class Id>
kit::Json idOrNull(const std::optional<Id>& id) {
  return id ? kit::Json(id->value()) : kit::Json(nullptr);
}

template <class Id>
std::optional<Id> rowNullableId(const kit::Json& row, std::string_view key, const kit::json::Refuse& refuse) {
  std::optional<std::string> text = rowNullableTrimmedText(row, key, refuse);
  if (!text) return std::nullopt;
  return Id::require(*text, key);
}

}  // namespace talvaris
