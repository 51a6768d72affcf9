// The customer card's replies from any JSON: the card, a page of each kind, a write receipt and the
// duplicate candidates map the reply or refuse it with a FormatError. An accepted card names the customer
// and organization asked for and is never read-only with a right; an accepted page holds at most 50
// entries of the asked customer and a cursor whenever there is more.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/modules/customers/data/customer_card_store.h"

namespace {
constexpr const char* kCustomer = "c0ffee00-0000-4000-8000-000000000001";
constexpr const char* kOrganization = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  std::optional<kit::Json> reply = kit::json::tryParse(talvaris::fuzz::asText(data, size));
  if (!reply) return 0;
  try {
    const talvaris::customers::CustomerCardRead card = talvaris::customers::readCustomerCardReply(
        *reply, talvaris::CustomerId::require(kCustomer), talvaris::OrganizationId::require(kOrganization));
    require(card.customer.id == kCustomer && card.customer.serviceCompanyId == kOrganization,
            "card in scope");
    require(!card.readOnly || (!card.canManage && !card.canArchive && !card.canEditParty),
            "read-only has no rights");
    require(card.revision >= 1, "card revision");
  } catch (const kit::FormatError&) {
  }
  for (talvaris::customers::CustomerCardRecordKind kind :
       {talvaris::customers::CustomerCardRecordKind::contact,
        talvaris::customers::CustomerCardRecordKind::address,
        talvaris::customers::CustomerCardRecordKind::activity,
        talvaris::customers::CustomerCardRecordKind::history}) {
    try {
      const talvaris::customers::CustomerCardRecordsPage page =
          talvaris::customers::readCustomerCardRecordsReply(
              *reply, {.customerId = talvaris::CustomerId::require(kCustomer),
                       .kind = kind,
                       .organizationId = talvaris::OrganizationId::require(kOrganization)});
      require(page.records.size() <= 50, "page size");
      const bool history = kind == talvaris::customers::CustomerCardRecordKind::history;
      require(!page.hasMore || (history ? page.nextHistoryId.has_value() : page.nextId.has_value()),
              "cursor when more");
      require(!page.nextId || (!page.records.empty() && page.records.back().id == *page.nextId),
              "cursor names the last entry");
      for (const talvaris::customers::CustomerCardRecord& record : page.records)
        require(history || record.recordKind == talvaris::customers::customerCardRecordKindName(kind),
                "entry of the kind");
    } catch (const kit::FormatError&) {
    }
  }
  try {
    const talvaris::customers::CustomerCardWriteResult receipt =
        talvaris::customers::readCustomerCardWriteReceipt(*reply);
    require(receipt.revision >= 1, "receipt revision");
  } catch (const kit::FormatError&) {
  }
  try {
    require(talvaris::customers::readCustomerDuplicateCandidates(*reply).size() <= 10,
            "at most 10 candidates");
  } catch (const kit::FormatError&) {
  }
  return 0;
}
