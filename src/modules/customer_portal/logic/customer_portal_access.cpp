// The portal invitation send with its contact step.
#include "src/modules/customer_portal/logic/customer_portal_access.h"

#include "kit/core/errors.h"
#include "src/platform/membership_role.h"

namespace talvaris::customer_portal {

const kit::Provider<std::shared_ptr<const CustomerPortalContactStore>> customerPortalContactStoreProvider =
    kit::portProvider<const CustomerPortalContactStore>("CustomerPortalContactStore");

// A first invitation proposes the customer role with no relationship or keys. A re-send takes the
// proposal of the pending invitation, falling back to the customer role when that one has none.
// The address comes from the email argument in both cases, not from the pending invitation.
AccessInvitationCreateRequest customerPortalInvitationRequest(const customers::Customer& customer,
                                                              std::string email,
                                                              const CustomerPortalSendOptions& options) {
  AccessInvitationCreateRequest request{.type = AccessInvitationType::customerPortal,
                                        .email = std::move(email),
                                        .serviceCompanyId = customer.serviceCompanyId};
  request.proposedMembershipRole =
      options.retryInvitation
          ? options.retryInvitation->proposedMembershipRole.value_or(MembershipRole::customer)
          : MembershipRole::customer;
  request.customerId = customer.id;
  request.deliveryMethod = options.deliveryMethod;
  // This is just the starting value: send() replaces the flag for each round of the loop.
  request.retryDelivery = options.retryDelivery;
  if (options.retryInvitation) {
    request.proposedRelationship = options.retryInvitation->proposedRelationship;
    request.proposedCapabilityKeys = options.retryInvitation->proposedCapabilityKeys;
  }
  return request;
}

// False when the write right went meanwhile (nothing more is done); throws when the save failed.
kit::Future<bool> CustomerPortalInvitationSender::saveContact(const customers::Customer& customer,
                                                              const std::string& email,
                                                              const CustomerPortalSendHooks& hooks) {
  // A missing store counts as a failed save. Passing over it would invite an address that the card
  // does not hold.
  if (!hooks.contacts) throw kit::StateError("Contact unavailable");
  kit::Future<CustomerPortalContactCard> reading =
      hooks.contacts->read(customer.id, customer.serviceCompanyId);
  const CustomerPortalContactCard card = co_await std::move(reading);
  // The right may have gone while the card was being read, so it is asked for again before
  // anything is changed.
  if (!hooks.canWrite()) co_return false;
  // Checked before a request id is drawn, so a card that refuses leaves the remembered attempt as
  // it was.
  if (!card.canManage || card.readOnly || card.archived) throw kit::StateError("Contact unavailable");
  // The same e-mail after an unconfirmed save repeats that request.
  if (contactEmail_ != email) {
    // The three values belong together and change together. If the card was at revision 7 on the
    // first attempt and is at 8 on the repeat, the repeat still sends 7 with the old id. The
    // e-mail alone is the key, so one sender belongs to one customer.
    contactEmail_ = email;
    contactRequestId_ = hooks.newRequestId();
    contactRevision_ = card.revision;
  }
  // On the first call contactEmail_ is empty and differs from whatever text is passed, so the
  // block above fills the id and revision dereferenced here.
  CustomerPortalContactUpdate update{.customerId = customer.id,
                                     .organizationId = customer.serviceCompanyId,
                                     .expectedRevision = *contactRevision_,
                                     .email = email,
                                     .requestId = *contactRequestId_};
  kit::Future<void> sent = hooks.contacts->updateEmail(std::move(update));
  co_await std::move(sent);
  co_return hooks.canWrite();
}

// The arguments are taken by value because the coroutine goes on after the caller has returned.
// saveContact can take references, as this frame holds the objects while it waits.
kit::Future<CustomerPortalSendOutcome> CustomerPortalInvitationSender::send(customers::Customer customer,
                                                                            std::string email,
                                                                            CustomerPortalSendOptions options,
                                                                            CustomerPortalSendHooks hooks) {
  if (!hooks.canWrite()) co_return CustomerPortalSendOutcome{};
  if (options.saveContact) {
    bool carryOn = false;
    bool failed = false;
    try {
      carryOn = co_await saveContact(customer, email, hooks);
    } catch (...) {
      failed = true;
    }
    if (failed) {
      // A failure that arrives after the context has moved is reported as stopped, so it does not
      // show up in the wrong place.
      co_return CustomerPortalSendOutcome{.end = hooks.contextMatches() ? CustomerPortalSendEnd::contactFailed
                                                                        : CustomerPortalSendEnd::stopped};
    }
    if (!carryOn) co_return CustomerPortalSendOutcome{};
  }
  const AccessInvitationCreateRequest request = customerPortalInvitationRequest(customer, email, options);
  auto create = hooks.create;
  // Holds copies of the function and the request. A further round repeats the same proposal with
  // nothing but retryDelivery changed.
  InvitationCreateSendLoop::CreateFunction createFunction = [create, request](bool retryDelivery) {
    return create(request.copyWith(retryDelivery));
  };
  std::optional<InvitationCreateSendLoopResult> looped;
  bool failed = false;
  try {
    kit::Future<std::optional<InvitationCreateSendLoopResult>> loop =
        InvitationCreateSendLoop::run(createFunction, options.retryDelivery, hooks.choose, hooks.canWrite);
    looped = co_await std::move(loop);
  } catch (...) {
    failed = true;
  }
  if (failed) {
    co_return CustomerPortalSendOutcome{.end = hooks.contextMatches()
                                                   ? CustomerPortalSendEnd::invitationUnconfirmed
                                                   : CustomerPortalSendEnd::stopped};
  }
  if (!looped) co_return CustomerPortalSendOutcome{};
  // Asked again after the wait: a result for a context that is no longer current is dropped.
  if (looped->result.outcome == AccessInvitationCreateOutcome::contextChanged || !hooks.contextMatches())
    co_return CustomerPortalSendOutcome{};
  // The fields are initialized in order, so isBusinessDenial() reads the result before the next
  // line moves it away.
  CustomerPortalSendOutcome outcome{.end = looped->result.isBusinessDenial() ? CustomerPortalSendEnd::denied
                                                                             : CustomerPortalSendEnd::created,
                                    .result = std::move(looped->result)};
  co_return outcome;
}

}  // namespace talvaris::customer_portal
