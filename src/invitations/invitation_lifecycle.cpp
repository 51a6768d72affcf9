// Listing and withdrawing an organization's invitations.
#include "src/invitations/invitation_lifecycle.h"

#include <algorithm>
#include <array>

#include "kit/backend/client.h"
#include "kit/text/trim.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_providers.h"
#include "src/invitations/invitation_strings.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/active_organization_context_fingerprint.h"
#include "src/platform/membership_role.h"

namespace talvaris {

namespace {

using LifecycleWire = std::pair<std::string_view, AccessInvitationLifecycleOutcome>;
// The words match exactly, case included. contextChanged and failure have no word: the coordinator
// produces the first, and any text not found here reads as the second. Keep the array size equal
// to the entries, since a spare slot would hold an empty word paired with the enumerator of value
// zero, ready.
constexpr std::array<LifecycleWire, 9> kLifecycleWords{{
    {"ready", AccessInvitationLifecycleOutcome::ready},
    {"revoked", AccessInvitationLifecycleOutcome::revoked},
    {"already_revoked", AccessInvitationLifecycleOutcome::alreadyRevoked},
    {"already_accepted", AccessInvitationLifecycleOutcome::alreadyAccepted},
    {"expired", AccessInvitationLifecycleOutcome::expired},
    {"forbidden", AccessInvitationLifecycleOutcome::forbidden},
    {"invalid", AccessInvitationLifecycleOutcome::invalid},
    {"unavailable", AccessInvitationLifecycleOutcome::unavailable},
    {"needs_login", AccessInvitationLifecycleOutcome::needsLogin},
}};

// A number, null or object gives none instead of being turned into text, so callers treat a wrong
// type like an absent field.
std::optional<std::string> lifecycleText(const kit::Json& value) {
  return value.isString() ? kit::text::trimmedOrNone(value.asString()) : std::nullopt;
}

// A text value as an id; none for anything else or a blank text.
template <class Id>
std::optional<Id> lifecycleId(const kit::Json& value) {
  return value.isString() ? Id::from(value.asString()) : std::nullopt;
}

// Leaves organizationId none and the list empty, so a result that is not ready carries no rows.
AccessInvitationListResult listOutcome(AccessInvitationLifecycleOutcome outcome) {
  return AccessInvitationListResult{.outcome = outcome};
}

// Leaves applied at its default true and revoked at false; a caller reporting a changed context
// has to clear applied itself.
AccessInvitationRevokeResult revokeOutcome(AccessInvitationLifecycleOutcome outcome) {
  return AccessInvitationRevokeResult{.outcome = outcome};
}

}  // namespace

// The status is only as recent as the last read, so the time is compared as well. The comparison
// is strict: an invitation expiring at 08:00:00 is no longer active at 08:00:00.
bool AccessInvitation::isActiveAt(const kit::DateTime& now) const {
  return status == AccessInvitationStatus::pending && expiresAt > now;
}

// Five fields decide whether the row exists at all: id, recipient_email, expires_at, created_at
// and invitation_type. The others fall back to none, an empty list or the status reader's answer,
// so adding a required field here makes rows without it vanish from the list.
std::optional<AccessInvitation> parseAccessInvitationRow(const kit::Json& row) {
  if (!row.isObject()) return std::nullopt;
  std::optional<InvitationId> id = lifecycleId<InvitationId>(row["id"]);
  std::optional<std::string> email = lifecycleText(row["recipient_email"]);
  std::optional<std::string> expires = lifecycleText(row["expires_at"]);
  std::optional<std::string> created = lifecycleText(row["created_at"]);
  std::optional<std::string> type = lifecycleText(row["invitation_type"]);
  if (!id || !email || !expires || !created || !type) return std::nullopt;
  std::optional<kit::DateTime> expiresAt = kit::tryParseIso8601(*expires);
  std::optional<kit::DateTime> createdAt = kit::tryParseIso8601(*created);
  if (!expiresAt || !createdAt) return std::nullopt;
  // The service company may be none here without losing the row; parseAccessInvitationListReply
  // then drops such a row because none equals no organization.
  AccessInvitation invitation{.id = *id,
                              .type = accessInvitationTypeFromWire(*type),
                              .recipientEmail = *email,
                              .serviceCompanyId = lifecycleId<OrganizationId>(row["service_company_id"]),
                              .customerId = lifecycleId<CustomerId>(row["customer_id"]),
                              .proposedRelationship = lifecycleText(row["proposed_relationship"]),
                              .expiresAt = *expiresAt,
                              .createdAt = *createdAt};
  if (std::optional<std::string> role = lifecycleText(row["proposed_membership_role"]))
    invitation.proposedMembershipRole = membershipRoleFromWire(*role);
  // Keys keep the order of their first appearance and are compared after trimming: [" devices.view
  // ", "", "devices.view", "unknown.key"] becomes devices.view, unknown.key. Anything but an array
  // leaves the list empty.
  if (row["proposed_capability_keys"].isArray()) {
    for (const kit::Json& item : row["proposed_capability_keys"].elements()) {
      std::optional<std::string> key = lifecycleText(item);
      if (key && std::find(invitation.proposedCapabilityKeys.begin(), invitation.proposedCapabilityKeys.end(),
                           *key) == invitation.proposedCapabilityKeys.end()) {
        invitation.proposedCapabilityKeys.push_back(*key);
      }
    }
  }
  const kit::Json& status = row["status"];
  // An absent status, or one that is not text, is passed on as none, so the status reader chooses
  // the value and the row is still kept.
  invitation.status = accessInvitationStatusFromWire(
      status.isString() ? std::optional<std::string_view>(status.asString()) : std::nullopt);
  return invitation;
}

// Compares without trimming or folding case, so "Ready" is a failure. A word the server adds later
// also reads as failure until kLifecycleWords knows it.
AccessInvitationLifecycleOutcome accessInvitationLifecycleOutcomeFromWire(const kit::Json& value) {
  if (!value.isString()) return AccessInvitationLifecycleOutcome::failure;
  for (const auto& [word, outcome] : kLifecycleWords) {
    if (value.asString() == word) return outcome;
  }
  return AccessInvitationLifecycleOutcome::failure;
}

// False remains for revoked, ready and contextChanged. The last is no denial because the
// invitation may have been withdrawn although the context moved. The default branch means a new
// enumerator gives false until it is listed here.
bool AccessInvitationRevokeResult::isBusinessDenial() const {
  switch (outcome) {
    case AccessInvitationLifecycleOutcome::forbidden:
    case AccessInvitationLifecycleOutcome::invalid:
    case AccessInvitationLifecycleOutcome::unavailable:
    case AccessInvitationLifecycleOutcome::needsLogin:
    case AccessInvitationLifecycleOutcome::alreadyAccepted:
    case AccessInvitationLifecycleOutcome::alreadyRevoked:
    case AccessInvitationLifecycleOutcome::expired:
    case AccessInvitationLifecycleOutcome::failure:
      return true;
    default:
      return false;
  }
}

AccessInvitationListResult parseAccessInvitationListReply(const kit::Json& reply,
                                                          const OrganizationId& organizationId) {
  if (!reply.isObject()) return listOutcome(AccessInvitationLifecycleOutcome::failure);
  const AccessInvitationLifecycleOutcome outcome = accessInvitationLifecycleOutcomeFromWire(reply["outcome"]);
  if (outcome != AccessInvitationLifecycleOutcome::ready) return listOutcome(outcome);
  // Only a reply that names a different organization fails. An absent or blank organization_id
  // passes, and the result then carries the requested one.
  if (std::optional<OrganizationId> named = lifecycleId<OrganizationId>(reply["organization_id"]);
      named && *named != organizationId)
    return listOutcome(AccessInvitationLifecycleOutcome::failure);
  AccessInvitationListResult result{.outcome = outcome, .organizationId = organizationId};
  if (reply["invitations"].isArray()) {
    for (const kit::Json& row : reply["invitations"].elements()) {
      std::optional<AccessInvitation> invitation = parseAccessInvitationRow(row);
      // Each row is checked by its own company as well, because the reply's organization says
      // nothing about single rows. A dropped row does not change the outcome: a reply with only
      // foreign rows is ready with an empty list.
      if (invitation && invitation->serviceCompanyId == organizationId)
        result.invitations.push_back(std::move(*invitation));
    }
  }
  return result;
}

// Ids and role are read whatever the outcome is, and stay none when unusable. The revoked flag
// keeps its default false here, even for the outcome revoked; the coordinator derives it.
AccessInvitationRevokeResult parseAccessInvitationRevokeReply(const kit::Json& reply) {
  if (!reply.isObject()) return revokeOutcome(AccessInvitationLifecycleOutcome::failure);
  return AccessInvitationRevokeResult{.outcome = accessInvitationLifecycleOutcomeFromWire(reply["outcome"]),
                                      .invitationId = lifecycleId<InvitationId>(reply["invitation_id"]),
                                      .organizationId = lifecycleId<OrganizationId>(reply["organization_id"]),
                                      .roleKey = lifecycleText(reply["role_key"])};
}

kit::Future<AccessInvitationListResult> SupabaseAccessInvitationLifecycleSource::list(
    OrganizationId organizationId) {
  // The local copy keeps the client alive across the wait, even if this source is destroyed before
  // the answer comes.
  std::shared_ptr<kit::backend::Client> client = client_;
  kit::Json reply;
  try {
    kit::Json params =
        kit::JsonObjectBuilder().set("organization_id_input", kit::Json(organizationId.value())).build();
    reply = co_await client->rpc("list_access_invitations_for_current_identity", std::move(params));
  } catch (...) {
    // Whatever the call throws ends as a plain failure result, so the waiting coordinator sees an
    // outcome instead of an exception.
    co_return listOutcome(AccessInvitationLifecycleOutcome::failure);
  }
  co_return parseAccessInvitationListReply(reply, organizationId);
}

kit::Future<AccessInvitationRevokeResult> SupabaseAccessInvitationLifecycleSource::revoke(
    InvitationId invitationId) {
  // Held locally for the same reason as in list: the coroutine may outlive the source.
  std::shared_ptr<kit::backend::Client> client = client_;
  kit::Json reply;
  try {
    kit::Json params =
        kit::JsonObjectBuilder().set("invitation_id_input", kit::Json(invitationId.value())).build();
    reply = co_await client->rpc("revoke_access_invitation_for_current_identity", std::move(params));
  } catch (...) {
    co_return revokeOutcome(AccessInvitationLifecycleOutcome::failure);
  }
  co_return parseAccessInvitationRevokeReply(reply);
}

// Reads the user afresh at each call, so asking before and after a wait notices a sign-out or a
// change of user. With nobody signed in the answer is false.
bool AccessInvitationLifecycleCoordinator::samePerson(const ProfileId& profileId) const {
  const std::optional<AppUser> user = ref_.read(currentUserProvider);
  return user && user->id == profileId;
}

bool AccessInvitationLifecycleCoordinator::actingMatches(
    const ActiveOrganizationContextSnapshot& snapshot, const OrganizationId& organizationId,
    const std::optional<OrganizationId>& actingOrganizationId) const {
  // Without an acting organization there is nothing to compare, and the snapshot is not looked at.
  if (!actingOrganizationId) return true;
  std::optional<ActiveOrganizationContextFingerprint> fingerprint = snapshot.fingerprint;
  // A snapshot without a fingerprint falls back to the platform context as it is now; if that
  // yields none either, the match fails.
  if (!fingerprint) {
    const std::optional<PlatformContext> context = ref_.read(activeOrganizationPlatformContextProvider);
    fingerprint = ActiveOrganizationContextFingerprint::tryFrom(context ? &*context : nullptr);
  }
  // All three must agree. With acting org-2 and requested org-1 the answer is false, whichever
  // organization is active.
  return fingerprint && fingerprint->organizationId == *actingOrganizationId &&
         *actingOrganizationId == organizationId;
}

kit::Future<AccessInvitationListResult> AccessInvitationLifecycleCoordinator::list(
    OrganizationId organizationId, ProfileId profileId, AccessInvitationLifecycleOptions options) {
  std::shared_ptr<ActiveOrganizationContextSnapshotTracker> tracker =
      ref_.read(activeOrganizationContextSnapshotProvider.notifier());
  // Taken before the wait, so that the check after it can tell whether the context moved in
  // between.
  const ActiveOrganizationContextSnapshot snapshot = tracker->capture();
  // Refusing before listLoads_.begin() matters: a request for the wrong person or organization
  // must not make a valid list that is still running outdated.
  if (!samePerson(profileId) || !actingMatches(snapshot, organizationId, options.actingOrganizationId)) {
    co_return listOutcome(AccessInvitationLifecycleOutcome::contextChanged);
  }
  // Starting a ticket makes the earlier ones stale, so of two overlapping lists only the later can
  // pass isLatest, whichever answers first.
  const kit::RequestClock<>::Ticket generation = listLoads_.begin();
  std::shared_ptr<AccessInvitationLifecycleSource> source =
      ref_.read(accessInvitationLifecycleSourceProvider);
  AccessInvitationListResult result = co_await source->list(organizationId);
  // Everything that could have changed during the wait is asked again, and this applies to
  // failures too: an outdated failure becomes contextChanged. Members are used after the wait, so
  // the coordinator must outlive the call.
  if (!listLoads_.isLatest(generation) || !tracker->isCurrent(snapshot) || !samePerson(profileId) ||
      (result.organizationId && *result.organizationId != organizationId)) {
    co_return listOutcome(AccessInvitationLifecycleOutcome::contextChanged);
  }
  co_return result;
}

kit::Future<std::optional<AccessInvitationRevokeResult>> AccessInvitationLifecycleCoordinator::revoke(
    InvitationId invitationId, OrganizationId organizationId, ProfileId profileId,
    AccessInvitationLifecycleOptions options) {
  // There is no wait between this check and setting busy_, so a second call on the same loop
  // cannot slip in between.
  if (busy_) co_return std::nullopt;
  std::shared_ptr<ActiveOrganizationContextSnapshotTracker> tracker =
      ref_.read(activeOrganizationContextSnapshotProvider.notifier());
  // A caller can pass the snapshot from when its screen or dialog opened; a move since then is
  // caught below before anything is sent. A snapshot captured here only guards the time of the
  // call itself.
  const ActiveOrganizationContextSnapshot snapshot =
      options.originSnapshot ? *options.originSnapshot : tracker->capture();
  if (!tracker->isCurrent(snapshot) || !samePerson(profileId) ||
      !actingMatches(snapshot, organizationId, options.actingOrganizationId)) {
    AccessInvitationRevokeResult changed = revokeOutcome(AccessInvitationLifecycleOutcome::contextChanged);
    changed.applied = false;
    co_return changed;
  }
  // Read before busy_ is set, so an exception while building the source cannot leave the
  // coordinator busy.
  std::shared_ptr<AccessInvitationLifecycleSource> source =
      ref_.read(accessInvitationLifecycleSourceProvider);
  busy_ = true;
  AccessInvitationRevokeResult reply;
  // An exception must not pass this point: it would skip clearing busy_, and each later withdrawal
  // would return none.
  try {
    reply = co_await source->revoke(invitationId);
  } catch (...) {
    reply = revokeOutcome(AccessInvitationLifecycleOutcome::failure);
  }
  busy_ = false;
  // Taken from the server's answer before the outcome may be overwritten below.
  const bool revoked = reply.outcome == AccessInvitationLifecycleOutcome::revoked;
  // An answer without an organization counts for the one asked about, which gives the refresh rule
  // something to compare.
  const OrganizationId resultOrganization = reply.organizationId ? *reply.organizationId : organizationId;
  AccessInvitationRevokeResult result{.outcome = reply.outcome,
                                      .invitationId = reply.invitationId,
                                      .organizationId = resultOrganization,
                                      .roleKey = reply.roleKey,
                                      .applied = true,
                                      .revoked = revoked};
  const bool current = tracker->isCurrent(snapshot) && samePerson(profileId) &&
                       (!reply.organizationId || *reply.organizationId == organizationId);
  // Only outcome and applied change. The revoked flag and the organization stay, so a caller can
  // still learn that the withdrawal happened and pass both to
  // shouldRefreshInvitationListAfterRevoke.
  if (!current) {
    result.outcome = AccessInvitationLifecycleOutcome::contextChanged;
    result.applied = false;
  }
  co_return result;
}

bool shouldRefreshInvitationListAfterRevoke(const ActiveOrganizationContextSnapshot& current, bool revoked,
                                            const std::optional<OrganizationId>& resultOrganizationId,
                                            const std::optional<OrganizationId>& listOrganizationId,
                                            bool requireActingMatch) {
  if (!revoked || !resultOrganizationId) return false;
  if (listOrganizationId && *listOrganizationId != *resultOrganizationId) return false;
  // Example: a withdrawal for org-1 while org-2 is active gives false here, but true when
  // requireActingMatch is off.
  if (requireActingMatch)
    return current.fingerprint && current.fingerprint->organizationId == *resultOrganizationId;
  return true;
}

std::string invitationRevokeMessage(const InvitationStrings& strings,
                                    const AccessInvitationRevokeResult& result) {
  using Outcome = AccessInvitationLifecycleOutcome;
  // Only the outcome picks the text, so a withdrawal that succeeded in a moved context shows the
  // contextChanged text. Without a default branch, compilers that check enum switches can point at
  // an enumerator with no case.
  switch (result.outcome) {
    case Outcome::revoked:
      return std::string(strings.revokeRevoked());
    case Outcome::alreadyRevoked:
      return std::string(strings.revokeAlreadyRevoked());
    case Outcome::alreadyAccepted:
      return std::string(strings.alreadyUsed());
    case Outcome::expired:
      return std::string(strings.expired());
    case Outcome::forbidden:
      return std::string(strings.forbidden());
    case Outcome::invalid:
      return std::string(strings.revokeInvalid());
    case Outcome::unavailable:
      return std::string(strings.unavailable());
    case Outcome::needsLogin:
      return std::string(strings.revokeNeedsLogin());
    case Outcome::contextChanged:
      return std::string(strings.contextChanged());
    // ready is no answer to a withdrawal and shares the general failure text.
    case Outcome::ready:
    case Outcome::failure:
      break;
  }
  return std::string(strings.revokeFailed());
}

std::string invitationListMessage(const InvitationStrings& strings,
                                  AccessInvitationLifecycleOutcome outcome) {
  using Outcome = AccessInvitationLifecycleOutcome;
  // These four read the same for both actions. The rest, ready included, get the list failure
  // text, so ask only when the list is not ready.
  switch (outcome) {
    case Outcome::forbidden:
    case Outcome::unavailable:
    case Outcome::needsLogin:
    case Outcome::contextChanged:
      return invitationRevokeMessage(strings, AccessInvitationRevokeResult{.outcome = outcome});
    default:
      return std::string(strings.listFailed());
  }
}

const kit::Provider<std::shared_ptr<AccessInvitationLifecycleSource>>
    accessInvitationLifecycleSourceProvider =
        kit::Provider<std::shared_ptr<AccessInvitationLifecycleSource>>(
            [](kit::Ref& ref) -> std::shared_ptr<AccessInvitationLifecycleSource> {
              return std::make_shared<SupabaseAccessInvitationLifecycleSource>(
                  ref.read(backendClientProvider));
            })
            .named("accessInvitationLifecycleSourceProvider");

// busy_ and the list tickets live in the instance, so callers must share the one from this
// provider; separate coordinators would not see each other's withdrawals or newer lists.
const kit::Provider<std::shared_ptr<AccessInvitationLifecycleCoordinator>>
    accessInvitationLifecycleCoordinatorProvider =
        kit::Provider<std::shared_ptr<AccessInvitationLifecycleCoordinator>>([](kit::Ref& ref) {
          return std::make_shared<AccessInvitationLifecycleCoordinator>(ref);
        }).named("accessInvitationLifecycleCoordinatorProvider");

}  // namespace talvaris
