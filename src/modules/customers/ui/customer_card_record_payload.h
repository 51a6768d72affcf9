// The entry form of the customer card record dialog as data (CustomerCardRecordDraft: the texts by field
// name, the primary mark, the address role, activity kind, preferred channel and occurrence time), its
// initial values from an entry, the field tables per kind, and the command payload built from it: the
// entry's own fields kept, the dialog's fields set, none for an invalid draft.
//
//   CustomerCardRecordDraft draft = customerCardRecordDraftOf(&record, now);
//   draft.texts["phone"] = "600 100 200";
//   std::optional<kit::Json> payload = customerCardRecordPayload(CustomerCardRecordKind::contact, &record,
//   draft);
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "kit/time/date_time.h"
#include "src/modules/customers/data/customer_card_store.h"

namespace talvaris::customers {

struct CustomerCardRecordField {
  std::string name;      // the payload key and the element key suffix
  std::string labelKey;  // the CustomersTexts key of its label
  int limit = 0;         // characters
  int lines = 1;
};

// The text fields of the kind's form in order (the address's "formatted" and "line1" included; the
// dialog shows them only for legacy entries).
const std::vector<CustomerCardRecordField>& customerCardRecordFields(CustomerCardRecordKind kind);
inline const std::vector<std::string> kCustomerAddressRoles{"unspecified", "correspondence", "billing",
                                                            "delivery", "other"};
inline const std::vector<std::string> kCustomerActivityKinds{"note", "call", "meeting", "email_log", "other"};

struct CustomerCardRecordDraft {
  std::map<std::string, std::string> texts{};
  bool primary = false;
  std::string addressRole = "unspecified";
  std::string activityKind = "note";
  std::string channel;  // "" for no preference
  kit::DateTime occurredAt;
};

// The draft an entry opens with (`record` null when adding); `now` for an activity without a time.
CustomerCardRecordDraft customerCardRecordDraftOf(const CustomerCardRecord* record, kit::DateTime now);
// Whether the fields read as a postal address with a street line (then "line1"/"formatted" are derived).
bool customerRecordHasStreetAddress(const kit::Json& fields);

// {"fields", "recordId"?, "primary" | "occurredAt"}; none when the draft is invalid.
std::optional<kit::Json> customerCardRecordPayload(CustomerCardRecordKind kind,
                                                   const CustomerCardRecord* record,
                                                   const CustomerCardRecordDraft& draft);

}  // namespace talvaris::customers
