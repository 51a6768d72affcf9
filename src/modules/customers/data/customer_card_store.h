// The customer card: one customer relationship as the organization sees it (CustomerCardRead), its four
// lists of entries (contacts, addresses, activities, change history) and its writes, through one port,
// CustomerCardStore. SupabaseCustomerCardStore sends the arguments as given and reads every reply
// strictly: a reply of another shape, customer or organization is rejected whole with a kit::FormatError
// naming the rule; backend errors pass through unchanged.
//
//   auto store = ref.read(talvaris::customers::customerCardStoreProvider);
//   CustomerCardRead card = co_await store->read(customerId, organizationId);
//   Json record{{"recordId", "r-1"}};
//   CustomerCardWriteResult done =
//       co_await store->command("contact.archive", "c-1", card.revision, "org-1", std::move(record),
//       requestId);
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"
#include "kit/time/date_time.h"
#include "src/modules/customers/model/customer.h"
#include "src/modules/customers/model/customer_card_ids.h"
#include "src/parties/model/party_ids.h"
#include "src/parties/model/party_model.h"

namespace kit::backend {
class Client;
}

namespace talvaris::customers {

struct CustomerCardRead {
  Customer customer;
  PartyProjection party;
  std::int64_t revision = 1;
  bool canManage = false;
  bool canArchive = false;
  bool canEditParty = false;
  bool readOnly = false;
  bool archived = false;
  std::optional<std::string> localAlias{};
};

enum class CustomerCardRecordKind { contact, address, activity, history };
// The wire value: the member's name.
std::string_view customerCardRecordKindName(CustomerCardRecordKind kind);
// "CustomerCardRecordKind.contact", ...
std::string customerCardRecordKindText(CustomerCardRecordKind kind);

struct CustomerCardRecord {
  CustomerCardEntryId id;
  std::string recordKind;  // the page's kind; on history pages also "relationship"
  std::int64_t revision = 1;
  bool isPrimary = false;
  kit::DateTime createdAt;
  kit::DateTime updatedAt;
  std::optional<kit::DateTime> occurredAt{};
  std::optional<ProfileId> authorId{};     // none when absent or blank
  kit::Json fields = kit::Json::object();  // kit::Json is immutable: nothing a caller holds changes it
  std::optional<kit::Json> before{};
  std::optional<kit::Json> after{};
  friend bool operator==(const CustomerCardRecord&, const CustomerCardRecord&) = default;
};

struct CustomerCardRecordsPage {
  std::vector<CustomerCardRecord> records;  // at most 50, in reply order
  bool hasMore = false;
  std::optional<CustomerCardEntryId> nextId{};  // the last entry; none on history pages
  std::optional<std::string> nextHistoryId{};   // a history row's id, text or number
  friend bool operator==(const CustomerCardRecordsPage&, const CustomerCardRecordsPage&) = default;
};

struct CustomerCardWriteResult {
  CustomerId customerId;
  std::int64_t revision = 1;
  bool existingRelation = false;
  bool archived = false;
  friend bool operator==(const CustomerCardWriteResult&, const CustomerCardWriteResult&) = default;
};

struct CustomerDuplicateCandidate {
  bool archived = false;
  CustomerId customerId;
  std::string name{};
  PartyId partyId;
  friend bool operator==(const CustomerDuplicateCandidate&, const CustomerDuplicateCandidate&) = default;
};

struct CustomerCardRecordsQuery {
  std::optional<CustomerCardEntryId> afterId{};
  CustomerId customerId;
  std::optional<std::string> filter{};
  std::optional<std::string> historyBeforeId{};
  CustomerCardRecordKind kind = CustomerCardRecordKind::contact;
  OrganizationId organizationId;
};

struct CustomerCardCreate {
  std::optional<std::string> email{};
  std::optional<PartyRef> existingParty{};
  std::optional<PartyKind> kind{};
  std::optional<std::string> localAlias{};
  std::optional<kit::Json> manualFields{};
  OrganizationId organizationId;
  std::optional<std::string> phone{};
  std::string requestId{};
  friend bool operator==(const CustomerCardCreate&, const CustomerCardCreate&) = default;
};

struct CustomerCardCommand {
  std::string command{};
  CustomerId customerId;
  std::int64_t expectedRevision = 1;
  OrganizationId organizationId;
  kit::Json payload = kit::Json::object();
  std::string requestId{};
  friend bool operator==(const CustomerCardCommand&, const CustomerCardCommand&) = default;
};

class CustomerCardStore {
 public:
  virtual ~CustomerCardStore() = default;
  virtual kit::Future<CustomerCardRead> read(CustomerId customerId, OrganizationId organizationId) = 0;
  virtual kit::Future<CustomerCardRecordsPage> records(CustomerCardRecordsQuery query) = 0;
  virtual kit::Future<CustomerCardWriteResult> command(CustomerCardCommand command) = 0;
  // At most 10, in reply order; the query is {"name", "email", "phone", "taxIdentifier"}.
  virtual kit::Future<std::vector<CustomerDuplicateCandidate>> duplicates(OrganizationId organizationId,
                                                                          kit::Json query) = 0;
  virtual kit::Future<CustomerCardWriteResult> create(CustomerCardCreate create) = 0;
};

class SupabaseCustomerCardStore final : public CustomerCardStore {
 public:
  explicit SupabaseCustomerCardStore(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<CustomerCardRead> read(CustomerId customerId, OrganizationId organizationId) override;
  kit::Future<CustomerCardRecordsPage> records(CustomerCardRecordsQuery query) override;
  kit::Future<CustomerCardWriteResult> command(CustomerCardCommand command) override;
  kit::Future<std::vector<CustomerDuplicateCandidate>> duplicates(OrganizationId organizationId,
                                                                  kit::Json query) override;
  kit::Future<CustomerCardWriteResult> create(CustomerCardCreate create) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

// The strict readers of the replies (kit::FormatError with the named messages).
CustomerCardRead readCustomerCardReply(const kit::Json& reply, const CustomerId& customerId,
                                       const OrganizationId& organizationId);
CustomerCardRecordsPage readCustomerCardRecordsReply(const kit::Json& reply,
                                                     const CustomerCardRecordsQuery& query);
CustomerCardWriteResult readCustomerCardWriteReceipt(const kit::Json& reply);
std::vector<CustomerDuplicateCandidate> readCustomerDuplicateCandidates(const kit::Json& reply);

// StateError "CustomerCardStore requires composition binding" until the composition root binds it.
extern const kit::Provider<std::shared_ptr<CustomerCardStore>> customerCardStoreProvider;

// The backend error's code for a failure answered by the backend, else none.
std::optional<std::string> customerCardFailureCode(const std::exception_ptr& error);

}  // namespace talvaris::customers
