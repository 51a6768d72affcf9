// The record dialog's draft, its field tables and the payload built from it.
#include "src/modules/customers/ui/customer_card_record_payload.h"

#include <regex>

#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "src/shared/values/postal_address.h"

namespace talvaris::customers {
namespace {

using kit::Json;

// Rows are in display order, and the names are the member names in the stored fields. The number
// limits the length of the input; for tags it covers the whole comma-separated line, while single
// tags are checked in validContactFields().
const std::vector<CustomerCardRecordField> kContactFields{
    {"name", "customerContactName", 240}, {"businessRole", "customerBusinessRole", 240},
    {"email", "customerEmail", 320},      {"phone", "customerPhone", 80},
    {"tags", "customerTags", 1000},       {"contactLanguage", "customerContactLanguage", 40}};
// "formatted" and "line1" are left out of the form unless an older entry needs them, yet they stay
// in the table so the draft has a text for them.
const std::vector<CustomerCardRecordField> kAddressFields{{"formatted", "customerAddressText", 2000, 3},
                                                          {"street", "postalStreet", 140},
                                                          {"buildingNumber", "postalBuildingNumber", 40},
                                                          {"unitNumber", "postalUnitNumber", 30},
                                                          {"country", "partyAddressCountry", 80},
                                                          {"line1", "partyAddressLine1", 1000},
                                                          {"line2", "partyAddressLine2", 1000},
                                                          {"postalCode", "partyPostalCode", 80},
                                                          {"city", "partyCity", 240},
                                                          {"region", "partyRegion", 100}};
const std::vector<CustomerCardRecordField> kActivityFields{{"title", "customerRecordTitle", 300},
                                                           {"body", "customerRecordBody", 12000, 7}};
const std::vector<CustomerCardRecordField> kNoFields{};

// A missing field and a blank one both give nothing, and other values come back trimmed, so the
// callers need a single test.
std::optional<std::string> valueOf(const CustomerCardRecordDraft& draft, const std::string& name) {
  auto found = draft.texts.find(name);
  if (found == draft.texts.end()) return std::nullopt;
  return kit::text::trimmedOrNone(found->second);
}

// An absent value becomes an explicit null, which overwrites what the entry held before; leaving
// it out would bring a cleared field back.
Json nullableText(const std::optional<std::string>& value) {
  return value ? Json(*value) : Json();
}

std::optional<std::string> textMember(const Json& fields, std::string_view key) {
  const Json* value = fields.find(key);
  if (value == nullptr || !value->isString()) return std::nullopt;
  return std::string(value->asString());
}

// Needs at least one of name, email and phone. tagsOut may already be filled when the language
// check fails, so it counts only if the result is true.
bool validContactFields(const CustomerCardRecordDraft& draft, Json& tagsOut) {
  if (!valueOf(draft, "name") && !valueOf(draft, "email") && !valueOf(draft, "phone")) return false;
  kit::JsonArrayBuilder tags;
  std::size_t count = 0;
  const std::string text = draft.texts.count("tags") ? draft.texts.at("tags") : std::string();
  std::size_t start = 0;
  // The bound includes text.size(), so the part after the last comma is handled as well. Empty
  // text passes once, adds no tag and ends with start at 1.
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string_view part = kit::text::trim(std::string_view(text).substr(start, comma - start));
    // Blank parts are skipped and do not count: "vip, , new" gives two tags.
    if (!part.empty()) {
      if (kit::text::utf16Length(part) > 80) return false;
      tags.push(std::string(part));
      ++count;
    }
    start = comma + 1;
  }
  // Counts the tags kept, repeated ones included; 12 pass and 13 fail.
  if (count > 12) return false;
  tagsOut = std::move(tags).build();
  if (const std::optional<std::string> language = valueOf(draft, "contactLanguage")) {
    // Accepts "en" and "pt-BR", refuses "EN", "english" and "en-". Blank text skips the test, as
    // the language is optional.
    static const std::regex pattern("^[a-z]{2,3}(-[A-Za-z0-9]{2,8})*$");
    if (!std::regex_match(*language, pattern)) return false;
  }
  return true;
}

}  // namespace

// The result refers to a table that lives as long as the program, so callers may keep it. The last
// return covers a value outside the enum.
const std::vector<CustomerCardRecordField>& customerCardRecordFields(CustomerCardRecordKind kind) {
  switch (kind) {
    case CustomerCardRecordKind::contact:
      return kContactFields;
    case CustomerCardRecordKind::address:
      return kAddressFields;
    case CustomerCardRecordKind::activity:
      return kActivityFields;
    case CustomerCardRecordKind::history:
      return kNoFields;
  }
  return kNoFields;
}

// Fields that cannot be parsed as an address count as having no street, so opening such an entry
// does not throw.
bool customerRecordHasStreetAddress(const Json& fields) {
  try {
    const std::optional<PostalAddress> address = PostalAddress::fromJson(fields);
    return address && address->streetLine();
  } catch (const kit::Error&) {
    return false;
  }
}

CustomerCardRecordDraft customerCardRecordDraftOf(const CustomerCardRecord* record, kit::DateTime now) {
  CustomerCardRecordDraft draft;
  const Json fields = record ? record->fields : Json::object();
  const bool street = customerRecordHasStreetAddress(fields);
  // Goes through all three kinds whatever the record is, because the dialog makes a controller for
  // each text and looks them up by name.
  for (const CustomerCardRecordKind kind :
       {CustomerCardRecordKind::contact, CustomerCardRecordKind::address, CustomerCardRecordKind::activity}) {
    for (const CustomerCardRecordField& field : customerCardRecordFields(kind)) {
      std::string value = textMember(fields, field.name).value_or("");
      // With street components present these two lines are derived again on save. Clearing them
      // keeps an outdated line from coming back if the user empties the street.
      if (street && (field.name == "line1" || field.name == "formatted")) value.clear();
      draft.texts[field.name] = std::move(value);
    }
  }
  std::string tags;
  if (const Json* list = fields.find("tags"); list && list->isArray()) {
    for (const Json& tag : list->elements()) {
      if (!tag.isString()) continue;
      if (!tags.empty()) tags += ", ";
      tags += tag.asString();
    }
  }
  // Must follow the loop, which stored an empty text for the array of tags. ["vip", "new"] becomes
  // "vip, new", the form validContactFields() splits again.
  draft.texts["tags"] = tags;
  draft.primary = record && record->isPrimary;
  draft.addressRole = textMember(fields, "role").value_or("unspecified");
  draft.activityKind = textMember(fields, "kind").value_or("note");
  draft.channel = textMember(fields, "preferredChannel").value_or("");
  draft.occurredAt = (record && record->occurredAt ? *record->occurredAt : now).toLocal();
  return draft;
}

std::optional<Json> customerCardRecordPayload(CustomerCardRecordKind kind, const CustomerCardRecord* record,
                                              const CustomerCardRecordDraft& draft) {
  // Starts from the stored fields, so members this dialog does not edit survive the save.
  kit::JsonObjectBuilder fields(record ? record->fields : Json::object());
  switch (kind) {
    case CustomerCardRecordKind::contact: {
      Json tags = Json::array();
      if (!validContactFields(draft, tags)) return std::nullopt;
      for (const char* name : {"name", "businessRole", "email", "phone", "contactLanguage"})
        fields.set(name, nullableText(valueOf(draft, name)));
      fields.set("tags", tags);
      fields.set("preferredChannel", draft.channel.empty() ? Json() : Json(draft.channel));
      break;
    }
    case CustomerCardRecordKind::address: {
      fields.set("role", draft.addressRole);
      std::vector<std::pair<std::string, std::string>> components;
      const char* keys[] = {"street", "buildingNumber", "unitNumber", "postalCode",
                            "city",   "region",         "country",    "line2"};
      for (const char* key : keys)
        if (const auto value = valueOf(draft, key)) components.emplace_back(key, *value);
      const std::optional<PostalAddress> address = PostalAddress::fromComponents(components);
      const std::optional<std::string> streetLine = address ? address->streetLine() : std::nullopt;
      // The line built from the components wins over a typed one, so line1 agrees with street and
      // number.
      const std::optional<std::string> line1 = streetLine ? streetLine : valueOf(draft, "line1");
      std::optional<std::string> formatted = valueOf(draft, "formatted");
      // The full text is built anew when there is a street line or none was typed. A typed text
      // without a street is kept, so "Dock 4" stays after a change of city.
      if (streetLine || !formatted)
        formatted = address ? std::optional<std::string>(address->format(line1)) : line1;
      // Refuses an address that yields no text at all, as when each field is blank.
      if (!formatted || kit::text::trim(*formatted).empty()) return std::nullopt;
      // Goes through all the keys and not just the filled components, so a cleared component is
      // stored as null.
      for (const char* key : keys) fields.set(key, nullableText(valueOf(draft, key)));
      fields.set("line1", nullableText(line1));
      fields.set("formatted", *formatted);
      break;
    }
    case CustomerCardRecordKind::activity:
      // Repeats the form's rule, so the builder does not depend on a validator having run.
      if (!valueOf(draft, "body")) return std::nullopt;
      fields.set("kind", draft.activityKind);
      fields.set("title", nullableText(valueOf(draft, "title")));
      fields.set("body", nullableText(valueOf(draft, "body")));
      break;
    case CustomerCardRecordKind::history:
      return std::nullopt;
  }
  kit::JsonObjectBuilder payload;
  payload.set("fields", std::move(fields).build());
  // Present only when an existing entry is edited; a new one goes out without an id.
  if (record) payload.set("recordId", record->id.value());
  if (kind == CustomerCardRecordKind::activity) {
    // The draft holds local time and the payload carries UTC: 14:30 at two hours ahead of UTC is
    // sent as 12:30.
    payload.set("occurredAt", draft.occurredAt.toUtc().toIso8601());
  } else {
    payload.set("primary", draft.primary);
  }
  return std::move(payload).build();
}

}  // namespace talvaris::customers
