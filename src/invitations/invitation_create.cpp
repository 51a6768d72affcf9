// Creating access invitations.
#include "src/invitations/invitation_create.h"

#include <algorithm>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/json/document.h"
#include "kit/text/trim.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_providers.h"
#include "src/invitations/invitation_strings.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/active_organization_context_fingerprint.h"
#include "src/platform/membership_role.h"

namespace talvaris {

namespace {

// Creates access invitations and turns the replies into results the page can show. A request
// passes from the coordinator, which admits one creation at a time and checks the user and
// organization before and after the wait, to the source, which builds the body, calls the function
// and parses replies and refusals with the same parser. The send loop sits around such a creation
// and repeats it while the person asks for another delivery and the result allows it. The message
// function then picks the text for a result from its outcome, its delivery state and the server's
// own words.
std::string createTrimmed(std::string_view text) {
  return std::string(kit::text::trim(text));
}

bool createIsBlank(const std::optional<std::string>& text) {
  return !text || kit::text::trim(*text).empty();
}

// Reads optional text from a reply: values of another type and blank text count as missing, and "
// Serwis " is read as "Serwis".
std::optional<std::string> createReplyText(const kit::Json& value) {
  if (!value.isString()) return std::nullopt;
  std::string text = createTrimmed(value.asString());
  if (text.empty()) return std::nullopt;
  return text;
}

// A value that is not text gives no id; for text, Id::from decides.
template <class Id>
std::optional<Id> createReplyId(const kit::Json& value) {
  return value.isString() ? Id::from(value.asString()) : std::nullopt;
}

// A relationship given in the request wins, trimmed. Otherwise a customer portal invitation or a
// customer role implies "customer", and the rest send an explicit null.
kit::Json createRelationshipFor(const AccessInvitationCreateRequest& request) {
  if (!createIsBlank(request.proposedRelationship))
    return kit::Json(createTrimmed(*request.proposedRelationship));
  if (request.type == AccessInvitationType::customerPortal ||
      request.proposedMembershipRole == MembershipRole::customer)
    return kit::Json("customer");
  return kit::Json(nullptr);
}

// The real status is not needed here: 400 is enough to make the parser refuse a "created" outcome
// inside an error. Details that are neither an object nor text holding one give nullopt, so the
// caller can fall back to failure.
std::optional<AccessInvitationCreateResult> readCreateErrorDetails(const kit::Json& details) {
  if (details.isObject()) return parseAccessInvitationCreatePayload(details, 400);
  if (details.isString()) {
    std::optional<kit::Json> parsed = kit::json::tryParse(details.asString());
    if (parsed && parsed->isObject()) return parseAccessInvitationCreatePayload(*parsed, 400);
  }
  return std::nullopt;
}

}  // namespace

AccessInvitationCreateRequest AccessInvitationCreateRequest::copyWith(bool retry) const {
  AccessInvitationCreateRequest copy = *this;
  copy.retryDelivery = retry;
  return copy;
}

kit::Json accessInvitationCreateBody(const AccessInvitationCreateRequest& request) {
  const bool member = request.proposedMembershipRole == MembershipRole::member;
  kit::JsonArrayBuilder keys;
  // Capability keys belong to members; for other roles the array is still sent, but empty, even
  // when the request lists some.
  if (member) {
    // Two steps: the chosen keys are normalized into a set first, and that set is then translated
    // to the keys the server stores.
    const OrderedTextSet closed =
        OrganizationMemberCapabilityCatalog::normalize(request.proposedCapabilityKeys);
    for (const std::string& key : OrganizationMemberCapabilityCatalog::storedKeysForRpc(
             std::vector<std::string>(closed.begin(), closed.end())))
      keys.push(kit::Json(key));
  }
  kit::JsonObjectBuilder body;
  body.set("invitationType", kit::Json(std::string(accessInvitationTypeWire(request.type))));
  body.set("email", kit::Json(createTrimmed(request.email)));
  body.set("serviceCompanyId", kit::Json(request.serviceCompanyId.value()));
  // A missing role is written as empty text to keep the key present; create() on the source turns
  // such a request away before the body is built.
  body.set("proposedMembershipRole",
           kit::Json(request.proposedMembershipRole
                         ? std::string(membershipRoleWire(*request.proposedMembershipRole))
                         : std::string()));
  // A member is not tied to a customer, so a customer id left in the request is sent as null.
  body.set("customerId",
           member || !request.customerId ? kit::Json(nullptr) : kit::Json(request.customerId->value()));
  body.set("proposedRelationship", createRelationshipFor(request));
  body.set("proposedCapabilityKeys", keys.build());
  // The names are the optional keys: blank ones are left out altogether, whereas the customer id
  // and relationship are sent as null.
  if (!createIsBlank(request.firstName)) body.set("firstName", kit::Json(createTrimmed(*request.firstName)));
  if (!createIsBlank(request.lastName)) body.set("lastName", kit::Json(createTrimmed(*request.lastName)));
  body.set("deliveryMethod", kit::Json(std::string(invitationDeliveryMethodWire(request.deliveryMethod))));
  body.set("retryDelivery", kit::Json(request.retryDelivery));
  return body.build();
}

AccessInvitationCreateResult AccessInvitationCreateResult::clientMade(AccessInvitationCreateOutcome outcome) {
  AccessInvitationCreateResult result;
  result.outcome = outcome;
  return result;
}

// An activation code that is present but empty counts as no code, so the decision does not promise
// one that cannot be shown.
AccessInvitationCreateDecision AccessInvitationCreateResult::decision() const {
  return {.outcome = outcome,
          .delivery = deliveryState,
          .recipientKind = recipientKind,
          .hasActivationCode = activationCode.has_value() && !activationCode->empty()};
}

AccessInvitationCreateResult parseAccessInvitationCreatePayload(const kit::Json& body, int status) {
  if (!body.isObject())
    return AccessInvitationCreateResult::clientMade(AccessInvitationCreateOutcome::failure);
  const kit::Json& outcomeValue = body["outcome"];
  const std::optional<std::string_view> word =
      outcomeValue.isString() ? std::optional<std::string_view>(outcomeValue.asString()) : std::nullopt;
  const AccessInvitationCreateOutcome outcome = accessInvitationCreateOutcomeFromWire(word);
  // An error status contradicts "created", so a 500 with that word becomes a failure that carries
  // at most the error text, without ids or activation code. Other outcomes are kept under an error
  // status, since refusals arrive that way.
  if (status >= 400 && outcome == AccessInvitationCreateOutcome::created) {
    AccessInvitationCreateResult refused =
        AccessInvitationCreateResult::clientMade(AccessInvitationCreateOutcome::failure);
    if (body["error"].isString()) refused.message = std::string(body["error"].asString());
    return refused;
  }
  AccessInvitationCreateResult result;
  result.outcome = outcome;
  const kit::Json& delivery = body["delivery"];
  result.deliveryState = accessInvitationDeliveryStateFromWire(
      delivery.isString() ? std::optional<std::string_view>(delivery.asString()) : std::nullopt);
  result.invitationId = createReplyId<InvitationId>(body["invitationId"]);
  result.organizationId = createReplyId<OrganizationId>(body["organizationId"]);
  result.organizationName = createReplyText(body["organizationName"]);
  result.recipientEmail = createReplyText(body["recipientEmail"]);
  if (std::optional<std::string> code = createReplyText(body["activationCode"]))
    result.activationCode = InvitationActivationCode(std::move(*code));
  result.relationship = createReplyText(body["relationship"]);
  if (std::optional<std::string> role = createReplyText(body["roleKey"]))
    result.role = membershipRoleFromWire(*role);
  const kit::Json& kind = body["recipientKind"];
  result.recipientKind = accessInvitationRecipientKindFromWire(
      kind.isString() ? std::optional<std::string_view>(kind.asString()) : std::nullopt);
  if (std::optional<std::string> expires = createReplyText(body["expiresAt"]))
    result.expiresAt = kit::tryParseIso8601(*expires);
  // A message that is not blank wins; otherwise the error text is taken exactly as sent, without
  // trimming.
  if (std::optional<std::string> message = createReplyText(body["message"])) {
    result.message = message;
  } else if (body["error"].isString()) {
    result.message = std::string(body["error"].asString());
  }
  if (body["capabilityKeys"].isArray()) {
    std::vector<std::string> keys;
    for (const kit::Json& item : body["capabilityKeys"].elements()) {
      // Entries that are not text or are blank are skipped and do not spoil the rest: ["a", 5, "
      // "] leaves "a" for decoding.
      if (std::optional<std::string> key = createReplyText(item)) keys.push_back(*key);
    }
    const OrderedTextSet decoded = OrganizationMemberCapabilityCatalog::decodeStored(keys);
    result.capabilityKeys.assign(decoded.begin(), decoded.end());
  }
  // Counts as true for a JSON true alone; the text "true" or a missing key gives false.
  result.manageCapabilities = body["manageCapabilities"].isBool() && body["manageCapabilities"].asBool();
  return result;
}

kit::Future<AccessInvitationCreateResult> SupabaseAccessInvitationCreateSource::create(
    AccessInvitationCreateRequest request) {
  // The role is checked before anything is sent, so a request without one costs no call.
  if (!request.proposedMembershipRole)
    co_return AccessInvitationCreateResult::clientMade(AccessInvitationCreateOutcome::invalidRole);
  std::shared_ptr<kit::backend::Client> client = client_;
  kit::backend::FunctionInvokeOptions options;
  options.body = accessInvitationCreateBody(request);
  // Carries the refusal out of the handler so that it is read after it. Exceptions other than
  // FunctionError are not caught here and reach the caller; the coordinator turns them into a
  // failure.
  std::optional<kit::Json> refusedDetails;
  try {
    kit::backend::FunctionResponse response =
        co_await client->invoke("create-access-invitation", std::move(options));
    const kit::Json reply =
        response.kind == kit::backend::FunctionBodyKind::json ? response.json : kit::Json(nullptr);
    co_return parseAccessInvitationCreatePayload(reply, response.status);
  } catch (const kit::backend::FunctionError& error) {
    refusedDetails = error.details();
    // With no parsed details, the raw body is handed on as text, which readCreateErrorDetails then
    // tries to parse as JSON.
    if (refusedDetails->isNull() && !error.body().empty()) refusedDetails = kit::Json(error.body());
  }
  if (std::optional<AccessInvitationCreateResult> read = readCreateErrorDetails(*refusedDetails))
    co_return *read;
  co_return AccessInvitationCreateResult::clientMade(AccessInvitationCreateOutcome::failure);
}

bool AccessInvitationCreateCoordinator::sameContext(
    const ProfileId& profileId, const std::optional<OrganizationId>& actingOrganizationId) const {
  const std::optional<AppUser> user = ref_.read(currentUserProvider);
  if (!user || user->id != profileId) return false;
  // Without an acting organization, the signed-in user alone decides. With one, the active
  // platform context must yield a fingerprint for that same organization; a missing context counts
  // as a mismatch.
  if (actingOrganizationId) {
    const std::optional<PlatformContext> context = ref_.read(activeOrganizationPlatformContextProvider);
    const std::optional<ActiveOrganizationContextFingerprint> fingerprint =
        ActiveOrganizationContextFingerprint::tryFrom(context ? &*context : nullptr);
    if (!fingerprint || fingerprint->organizationId != *actingOrganizationId) return false;
  }
  return true;
}

kit::Future<std::optional<AccessInvitationCreateResult>> AccessInvitationCreateCoordinator::create(
    OrganizationId organizationId, ProfileId profileId, AccessInvitationCreateRequest request,
    AccessInvitationCreateOptions options) {
  using Outcome = AccessInvitationCreateOutcome;
  // nullopt means that another creation is still running and nothing was attempted, which callers
  // must tell apart from a result with a failure outcome.
  if (busy_) co_return std::nullopt;
  const std::optional<MembershipRole> role = request.proposedMembershipRole;
  // A member also needs a relationship, because for that role the body has no default to fill in
  // unless the invitation is for the customer portal.
  if (!role || (*role == MembershipRole::member && createIsBlank(request.proposedRelationship)))
    co_return AccessInvitationCreateResult::clientMade(Outcome::invalidRole);
  // The request names its own organization; if it differs from the one the caller is working in,
  // the request was made for another context.
  if (request.serviceCompanyId != organizationId)
    co_return AccessInvitationCreateResult::clientMade(Outcome::contextChanged);
  std::shared_ptr<ActiveOrganizationContextSnapshotTracker> tracker =
      ref_.read(activeOrganizationContextSnapshotProvider.notifier());
  // A snapshot handed in ties the checks to the moment it was taken, so a change between then and
  // now is noticed too. Without one, the start of this call is the reference.
  const ActiveOrganizationContextSnapshot snapshot =
      options.originSnapshot ? *options.originSnapshot : tracker->capture();
  if (!tracker->isCurrent(snapshot) || !sameContext(profileId, options.actingOrganizationId))
    co_return AccessInvitationCreateResult::clientMade(Outcome::contextChanged);
  std::shared_ptr<AccessInvitationCreateSource> source = ref_.read(accessInvitationCreateSourceProvider);
  // Set after the early exits, so none of them can leave the coordinator locked. There is no wait
  // between the test of busy_ and this line, so a second call on the same loop cannot slip in
  // between.
  busy_ = true;
  std::optional<AccessInvitationCreateResult> answer;
  try {
    answer = co_await source->create(std::move(request));
  } catch (...) {
    // Swallowed on purpose: the exception must not skip the line that clears busy_, or later
    // creations would be answered with nullopt. The empty answer becomes a failure below.
    answer.reset();
  }
  busy_ = false;
  const bool stillCurrent =
      tracker->isCurrent(snapshot) && sameContext(profileId, options.actingOrganizationId);
  // A changed context outranks the answer, even a successful one, so a result for the former user
  // or organization does not show up in the new one. The invitation may exist on the server all
  // the same.
  if (!stillCurrent) co_return AccessInvitationCreateResult::clientMade(Outcome::contextChanged);
  if (!answer) co_return AccessInvitationCreateResult::clientMade(Outcome::failure);
  co_return answer;
}

kit::Future<std::optional<InvitationCreateSendLoopResult>> InvitationCreateSendLoop::run(
    CreateFunction create, bool initialRetryDelivery, ActionChooser choose,
    std::function<bool()> isOriginCurrent) {
  using Outcome = AccessInvitationCreateOutcome;
  // Without an isOriginCurrent function the origin counts as still there. The test is repeated
  // after the two waits in a round, since the page can go away during either.
  auto originLost = [&isOriginCurrent] { return isOriginCurrent && !isOriginCurrent(); };
  auto contextChanged = [] {
    return InvitationCreateSendLoopResult{
        .result = AccessInvitationCreateResult::clientMade(Outcome::contextChanged),
        .action = InvitationCreateResultAction::done};
  };
  bool retry = initialRetryDelivery;
  while (true) {
    if (originLost()) co_return contextChanged();
    // The first round uses the caller's flag; later rounds pass true, because the loop comes back
    // here only for another delivery.
    std::optional<AccessInvitationCreateResult> result = co_await create(retry);
    // No result means no creation took place, for instance because the coordinator was busy, so
    // there is nothing to choose about.
    if (!result) co_return std::nullopt;
    if (originLost()) co_return contextChanged();
    // These results end the loop without asking the person: another delivery would not help after
    // a denial or a change of context.
    if (result->outcome == Outcome::contextChanged || result->isBusinessDenial())
      co_return InvitationCreateSendLoopResult{.result = std::move(*result),
                                               .action = InvitationCreateResultAction::done};
    const InvitationCreateResultAction action = co_await choose(*result);
    if (originLost()) co_return contextChanged();
    // The choice alone is not enough. If the result does not allow another delivery, a
    // retryDelivery choice falls through and ends the loop as done, which keeps the loop from
    // repeating a creation that cannot be resent.
    if (action == InvitationCreateResultAction::retryDelivery && result->canRetryDelivery()) {
      retry = true;
      continue;
    }
    // Narrows the ending to two actions, so callers do not receive retryDelivery as a final
    // action.
    const InvitationCreateResultAction ending = action == InvitationCreateResultAction::managePerson
                                                    ? InvitationCreateResultAction::managePerson
                                                    : InvitationCreateResultAction::done;
    co_return InvitationCreateSendLoopResult{.result = std::move(*result), .action = ending};
  }
}

std::string invitationCreateMessage(const InvitationStrings& strings,
                                    const AccessInvitationCreateResult& result) {
  using Outcome = AccessInvitationCreateOutcome;
  auto text = [](std::string_view t) { return std::string(t); };
  // The outcome is looked at first, because a refusal explains more than a delivery state. No
  // default label is used, so compilers that warn about unhandled enum values can point out a new
  // outcome here.
  switch (result.outcome) {
    case Outcome::alreadyMember:
      return text(result.manageCapabilities ? strings.createAlreadyMemberManage()
                                            : strings.createAlreadyMember());
    case Outcome::membershipInactive:
      return text(strings.membershipInactive());
    case Outcome::invalidCapabilities:
      return text(strings.createInvalidCapabilities());
    case Outcome::pendingExists:
      return text(strings.createPendingExists());
    case Outcome::needsCustomer:
      return text(strings.createNeedsCustomer());
    case Outcome::forbidden:
      return text(strings.forbidden());
    case Outcome::invalidRole:
      return text(strings.createInvalidRole());
    case Outcome::invalid:
      return text(strings.createInvalid());
    case Outcome::unavailable:
      return text(strings.unavailable());
    case Outcome::needsLogin:
      return text(strings.createNeedsLogin());
    case Outcome::contextChanged:
      return text(strings.contextChanged());
    // These three say too little by themselves, so the delivery state decides: created with a sent
    // delivery gives the sent text, created with a failed one the failed text.
    case Outcome::created:
    case Outcome::retryDelivery:
    case Outcome::failure:
      break;
  }
  switch (result.deliveryState) {
    case AccessInvitationDeliveryState::failed:
      return text(strings.deliveryFailed());
    case AccessInvitationDeliveryState::unknown:
      return text(strings.deliveryUnknown());
    case AccessInvitationDeliveryState::sent:
      return text(strings.deliverySent());
    case AccessInvitationDeliveryState::skipped:
      break;
  }
  // Reached when delivery was skipped: the server's message is shown if there is one, otherwise
  // the general failure text.
  return result.message ? *result.message : text(strings.createFailed());
}

const kit::Provider<std::shared_ptr<AccessInvitationCreateSource>> accessInvitationCreateSourceProvider =
    kit::Provider<std::shared_ptr<AccessInvitationCreateSource>>(
        [](kit::Ref& ref) -> std::shared_ptr<AccessInvitationCreateSource> {
          return std::make_shared<SupabaseAccessInvitationCreateSource>(ref.read(backendClientProvider));
        })
        .named("accessInvitationCreateSourceProvider");

const kit::Provider<std::shared_ptr<AccessInvitationCreateCoordinator>>
    accessInvitationCreateCoordinatorProvider =
        kit::Provider<std::shared_ptr<AccessInvitationCreateCoordinator>>([](kit::Ref& ref) {
          // The busy flag lives in the instance, so the rule of one creation at a time holds among
          // callers that take the coordinator from this provider; one built separately would have
          // its own flag.
          return std::make_shared<AccessInvitationCreateCoordinator>(ref);
        }).named("accessInvitationCreateCoordinatorProvider");

}  // namespace talvaris
