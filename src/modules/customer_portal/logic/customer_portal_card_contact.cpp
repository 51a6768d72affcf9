// The portal contact over the customer card's store.
#include "src/modules/customer_portal/logic/customer_portal_card_contact.h"

#include "kit/json/json.h"
#include "src/modules/customers/data/customer_card_store.h"

namespace talvaris::customer_portal {

namespace {

// Adapts the customer card's store to the contact interface the portal section uses, with no state
// of its own beyond the shared store. A read narrows the card to its three flags and its revision.
// An e-mail save becomes one card command that carries the revision the caller expects. The
// factory at the end returns the adapter through the interface, so callers do not depend on this
// class.
class CardCustomerPortalContactStore final : public CustomerPortalContactStore {
 public:
  explicit CardCustomerPortalContactStore(std::shared_ptr<customers::CustomerCardStore> card)
      : card_(std::move(card)) {}

  kit::Future<CustomerPortalContactCard> read(CustomerId customerId,
                                              OrganizationId organizationId) const override {
    // The local copy keeps the store alive in the coroutine frame while the read is pending, even
    // if this adapter is gone by then.
    const std::shared_ptr<customers::CustomerCardStore> store = card_;
    const customers::CustomerCardRead card =
        co_await store->read(std::move(customerId), std::move(organizationId));
    co_return CustomerPortalContactCard{.canManage = card.canManage,
                                        .readOnly = card.readOnly,
                                        .archived = card.archived,
                                        .revision = card.revision};
  }

  kit::Future<void> updateEmail(CustomerPortalContactUpdate update) const override {
    const std::shared_ptr<customers::CustomerCardStore> store = card_;
    kit::JsonObjectBuilder payload;
    // Only the e-mail goes into the payload; the customer, organization and expected revision
    // travel beside it in the command.
    payload.set("email", update.email);
    // Named first: g++ 12 mishandles a braced temporary inside co_await.
    customers::CustomerCardCommand command{.command = "relationship.update",
                                           .customerId = std::move(update.customerId),
                                           .expectedRevision = update.expectedRevision,
                                           .organizationId = std::move(update.organizationId),
                                           .payload = std::move(payload).build(),
                                           .requestId = std::move(update.requestId)};
    // The command's result is dropped and its exceptions are not handled here.
    co_await store->command(std::move(command));
  }

 private:
  std::shared_ptr<customers::CustomerCardStore> card_;
};

}  // namespace

std::shared_ptr<const CustomerPortalContactStore> customerPortalContactStoreOver(
    std::shared_ptr<customers::CustomerCardStore> card) {
  return std::make_shared<const CardCustomerPortalContactStore>(std::move(card));
}

}  // namespace talvaris::customer_portal
