// Granting a customer the portal from the customer card, without UI: the contact e-mail port
// (CustomerPortalContactStore, bound by the portal to the customer card's store) and
// CustomerPortalInvitationSender, which saves the contact first when asked (an unconfirmed save repeated
// with the same e-mail reuses its request id and expected revision) and then runs the invitation send loop.
// The one-time activation code stays inside the result it arrives in: it is neither logged nor kept here.
//
//   CustomerPortalInvitationSender sender;
//   CustomerPortalSendOptions options{.saveContact = true};
//   auto end = co_await sender.send(customer, email, std::move(options), hooks);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/invitations/invitation_create.h"
#include "src/invitations/invitation_lifecycle.h"
#include "src/modules/customers/model/customer.h"

namespace talvaris::customer_portal {

struct CustomerPortalContactCard {
  bool canManage = false;
  bool readOnly = false;
  bool archived = false;
  std::int64_t revision = 0;
};

struct CustomerPortalContactUpdate {
  CustomerId customerId;
  OrganizationId organizationId;
  std::int64_t expectedRevision = 0;
  std::string email{};
  std::string requestId{};
};

class CustomerPortalContactStore {
 public:
  virtual ~CustomerPortalContactStore() = default;
  virtual kit::Future<CustomerPortalContactCard> read(CustomerId customerId,
                                                      OrganizationId organizationId) const = 0;
  // The card command "relationship.update" with {"email": ...}; fails unless the backend confirmed it.
  virtual kit::Future<void> updateEmail(CustomerPortalContactUpdate update) const = 0;
};

// Unbound: "CustomerPortalContactStore requires a product composition override." (a contact save then fails).
extern const kit::Provider<std::shared_ptr<const CustomerPortalContactStore>>
    customerPortalContactStoreProvider;

enum class CustomerPortalSendEnd {
  stopped,                // the context moved, or another creation ran: nothing to show
  created,                // not a business denial: reload the list
  denied,                 // a business denial: show its message (reload when it names an invitation)
  contactFailed,          // the contact save failed; no invitation was created
  invitationUnconfirmed,  // the creation failed; the invitation may exist
};

struct CustomerPortalSendOutcome {
  CustomerPortalSendEnd end = CustomerPortalSendEnd::stopped;
  std::optional<AccessInvitationCreateResult> result{};
};

struct CustomerPortalSendOptions {
  InvitationDeliveryMethod deliveryMethod = InvitationDeliveryMethod::email;
  bool saveContact = false;
  bool retryDelivery = false;
  std::optional<AccessInvitation> retryInvitation{};
};

struct CustomerPortalSendHooks {
  std::function<bool()> canWrite;
  std::function<bool()> contextMatches;
  std::shared_ptr<const CustomerPortalContactStore> contacts{};
  std::function<kit::Future<std::optional<AccessInvitationCreateResult>>(AccessInvitationCreateRequest)>
      create;
  InvitationCreateSendLoop::ActionChooser choose{};
  std::function<std::string()> newRequestId;
};

class CustomerPortalInvitationSender {
 public:
  kit::Future<CustomerPortalSendOutcome> send(customers::Customer customer, std::string email,
                                              CustomerPortalSendOptions options,
                                              CustomerPortalSendHooks hooks);

  // The last contact-save attempt.
  const std::optional<std::string>& contactRequestId() const { return contactRequestId_; }
  const std::optional<std::int64_t>& contactRevision() const { return contactRevision_; }

 private:
  kit::Future<bool> saveContact(const customers::Customer& customer, const std::string& email,
                                const CustomerPortalSendHooks& hooks);

  std::optional<std::string> contactEmail_{};
  std::optional<std::string> contactRequestId_{};
  std::optional<std::int64_t> contactRevision_{};
};

// The customer-portal invitation request for the customer (role, relationship and keys of the invitation
// being re-sent, else "customer" and none).
AccessInvitationCreateRequest customerPortalInvitationRequest(const customers::Customer& customer,
                                                              std::string email,
                                                              const CustomerPortalSendOptions& options);

}  // namespace talvaris::customer_portal
