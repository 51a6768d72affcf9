// The typed ids the customer cases own, in the form of src/core/ids.h: read once from a reply, where the
// case readers also require the UUID form, and passed on as they are.
//
//   const talvaris::customer_cases::CustomerCaseId id =
//   talvaris::customer_cases::caseId<talvaris::customer_cases::CustomerCaseId>(reply["caseId"]);
#pragma once

#include "src/core/ids.h"

namespace talvaris {
struct CustomerCaseIdTag;
struct CaseDocumentIdTag;
struct CaseMessageIdTag;
}  // namespace talvaris

namespace talvaris::customer_cases {

// A customer's inquiry, order or complaint.
using CustomerCaseId = TypedId<CustomerCaseIdTag>;
// A file kept on a case; its stored versions are DocumentVersionIds, as every document family's.
using CaseDocumentId = TypedId<CaseDocumentIdTag>;
// One message in a case's conversation; its pages follow the last message's id.
using CaseMessageId = TypedId<CaseMessageIdTag>;

}  // namespace talvaris::customer_cases
