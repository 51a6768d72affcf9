// The access invitations of the demo world: creation (e-mail or one-time code), the organization's list
// and withdrawal, preview and acceptance by a signed-in person, and activation of a new account by link
// token or by e-mail and code. Tokens and codes are kept only as SHA-256 hashes.
#include <cctype>
#include <set>

#include "kit/backend/errors.h"
#include "kit/crypto/random.h"
#include "kit/crypto/sha256.h"
#include "kit/crypto/uuid.h"
#include "kit/json/document.h"
#include "kit/time/date_time.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// Seeding, lookups and updates all name the table through this constant, so they cannot drift
// apart.
constexpr const char* kInvitations = "access_invitations";

// Equal input gives equal output, so a secret is found by hashing what the person presents and
// comparing it with the stored column. The hash depends on letter case and spaces, so the input
// must be brought to the stored form first.
std::string invitationHash(const std::string& secret) {
  return kit::sha256Hex(secret);
}

// The cast to unsigned char is needed because passing a negative char to std::tolower is
// undefined, and bytes of non-ASCII letters can be negative. E-mail addresses are compared through
// this function and stored as they were typed.
std::string lowerInvitationText(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string upperInvitationText(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Anything that is not a string, such as null or a number, counts as empty. Request fields can
// therefore be read without a type check, and one test for empty covers missing, wrong and blank
// input.
std::string trimmedInvitationText(const Json& value) {
  if (!value.isString()) return {};
  std::string text(value.asString());
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// A negative count gives a past time, which the seed uses for an expired invitation and for
// creation dates. A day is 86,400,000,000 microseconds, so the sum is done in 64 bits.
std::string isoAfterDays(int days) {
  const kit::DateTime now = kit::parseIso8601(nowIso());
  return kit::DateTime::fromMicrosecondsSinceEpoch(
             now.microsecondsSinceEpoch() + std::int64_t(days) * 86400000000LL, true)
      .toIso8601();
}

// The type follows from the role alone: "customer" gives customer_portal, and both "member" and
// "owner" give service_company_owner. An empty token or code is stored as null, so no secret can
// match it. The creation time is set two days back for the seed, and createInvitation replaces it.
Json invitationRow(const char* id, const char* organization, const char* email, const char* role,
                   const char* relationship, Json keys, const char* status, const std::string& expiresAt,
                   const std::string& token, const std::string& code, const char* customer = nullptr) {
  return Json{
      {"id", id},
      {"invitation_type", std::string(role) == "customer" ? "customer_portal" : "service_company_owner"},
      {"recipient_email", email},
      {"service_company_id", organization},
      {"customer_id", customer == nullptr ? Json(nullptr) : Json(customer)},
      {"proposed_membership_role", role},
      {"proposed_relationship", relationship},
      {"proposed_capability_keys", std::move(keys)},
      {"status", status},
      {"expires_at", expiresAt},
      {"created_at", isoAfterDays(-2)},
      {"token_hash", token.empty() ? Json(nullptr) : Json(invitationHash(token))},
      {"code_hash", code.empty() ? Json(nullptr) : Json(invitationHash(code))}};
}

// The five rows cover the cases a demo needs: a newcomer with token and code, an existing account
// with a token only, a portal customer, a revoked invitation and an expired one. The last is
// stored as pending with yesterday's expiry, since expiry is worked out when the row is read.
void seedInvitations(FakeBackend& backend) {
  const std::string later = isoAfterDays(14);
  backend.setTable(
      kInvitations,
      Json::array(
          {invitationRow(demo::kInvitationNewMemberId, demo::kOrganizationId, demo::kInvitationNewMemberEmail,
                         "member", "employee", Json::array({"customers.view", "devices.view"}), "pending",
                         later, demo::kInvitationNewMemberToken, demo::kInvitationNewMemberCode),
           invitationRow(demo::kInvitationExistingMemberId, demo::kSecondOrganizationId,
                         "member@demo.talvaris.test", "member", "collaborator",
                         Json::array({"customers.view"}), "pending", later,
                         demo::kInvitationExistingMemberToken, ""),
           invitationRow(demo::kInvitationPortalId, demo::kOrganizationId, "zakupy@klient.demo.talvaris.test",
                         "customer", "customer", Json::array(), "pending", later, "", "",
                         demo::kPortalCustomerId),
           invitationRow(demo::kInvitationRevokedId, demo::kOrganizationId,
                         "byly.wspolpracownik@demo.talvaris.test", "member", "subcontractor", Json::array(),
                         "revoked", later, "", ""),
           invitationRow(demo::kInvitationExpiredId, demo::kOrganizationId, "spozniony@demo.talvaris.test",
                         "member", "employee", Json::array({"devices.view"}), "pending", isoAfterDays(-1), "",
                         "")}));
}

// The status a reader sees: a pending invitation past its expiry is expired.
std::string statusOf(const Json& row) {
  // Nothing writes "expired" to the table, so code that decides by status must ask this function
  // and not the column. A revoked or accepted invitation keeps its word even after its expiry
  // date.
  const std::string status = textOf(row, "status");
  if (status != "pending") return status;
  const std::optional<kit::DateTime> expires = kit::tryParseIso8601(textOf(row, "expires_at"));
  // An expiry that cannot be parsed counts as expired, and so does the exact moment of expiry.
  if (!expires || *expires <= kit::parseIso8601(nowIso())) return "expired";
  return status;
}

Json publicRow(const Json& row) {
  // Columns are copied from a fixed list, which keeps token_hash and code_hash out of the reply. A
  // column added to the table stays hidden until it is named here. The status is the computed one,
  // not the stored one.
  kit::JsonObjectBuilder out;
  for (const char* column : {"id", "invitation_type", "recipient_email", "service_company_id", "customer_id",
                             "proposed_membership_role", "proposed_relationship", "proposed_capability_keys",
                             "expires_at", "created_at"}) {
    out.set(column, row[column]);
  }
  out.set("status", Json(statusOf(row)));
  return out.build();
}

std::optional<Json> invitationById(const FakeBackend& backend, const std::string& id) {
  std::vector<Json> rows =
      selectRows(backend, kInvitations, [&](const Json& row) { return textOf(row, "id") == id; });
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

std::optional<Json> invitationBySecret(const FakeBackend& backend, const char* column,
                                       const std::string& secret) {
  // A request without a token or code arrives here as an empty string and must find nothing, so it
  // is turned away before any hashing.
  if (secret.empty()) return std::nullopt;
  const std::string hash = invitationHash(secret);
  std::vector<Json> rows =
      selectRows(backend, kInvitations, [&](const Json& row) { return textOf(row, column) == hash; });
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

std::string organizationName(const FakeBackend& backend, const std::string& organization) {
  // Returns from the first match, and an empty name when the organization is unknown.
  for (const Json& row : selectRows(backend, "service_companies",
                                    [&](const Json& r) { return textOf(r, "id") == organization; })) {
    return textOf(row, "name");
  }
  return {};
}

bool organizationExists(const FakeBackend& backend, const std::string& organization) {
  // Needed for the platform operator, whose right does not come from a membership. For an owner,
  // the membership itself already ties the caller to the organization.
  return !selectRows(backend, "service_companies", [&](const Json& r) {
            return textOf(r, "id") == organization;
          }).empty();
}

// An invitation of the organization's owner, which the platform operator sends and follows.
bool ownerInvitation(const Json& row) {
  return textOf(row, "invitation_type") == "service_company_owner" &&
         textOf(row, "proposed_membership_role") == "owner";
}

std::optional<Json> profileByEmail(const FakeBackend& backend, const std::string& email) {
  for (const Json& row : selectRows(backend, "profiles", [&](const Json& r) {
         return lowerInvitationText(textOf(r, "email")) == lowerInvitationText(email);
       })) {
    return row;
  }
  return std::nullopt;
}

// "" none, "active" or "inactive".
std::string membershipState(const FakeBackend& backend, const std::string& profileId,
                            const std::string& organization) {
  std::string state;
  for (const Json& row : selectRows(backend, "organization_memberships", [&](const Json& r) {
         return textOf(r, "profile_id") == profileId && textOf(r, "service_company_id") == organization;
       })) {
    // One active row is enough, whatever the order of the rows: inactive then active gives
    // "active", and active then inactive keeps "active" because the state is no longer empty.
    state = row["is_active"] == Json(true) ? "active" : (state.empty() ? "inactive" : state);
  }
  return state;
}

// Writes the new status without looking at the old one. Callers must have checked through statusOf
// or closedOutcome that the change is allowed.
void setStatus(FakeBackend& backend, const std::string& id, const char* status) {
  updateRows(
      backend, kInvitations, [&](const Json& row) { return textOf(row, "id") == id; },
      [status](Json row) { return withColumn(std::move(row), "status", Json(status)); });
}

// The membership (and the proposed capabilities) the accepted invitation gives.
void grantMembership(FakeBackend& backend, const Json& invitation, const std::string& profileId) {
  // Adds a membership without looking for an existing one, so callers must first rule that out.
  // answerForCaller does it through membershipState, and activateInvitation by refusing an address
  // that already has a profile.
  const std::string organization = textOf(invitation, "service_company_id");
  const std::string role = textOf(invitation, "proposed_membership_role");
  appendRow(backend, "organization_memberships",
            Json{{"id", kit::uuidV4(kit::secureRandomSource())},
                 {"profile_id", profileId},
                 {"service_company_id", organization},
                 {"membership_role", role},
                 {"is_active", true},
                 {"customer_id", invitation["customer_id"]},
                 {"created_at", nowIso()}});
  // Only members receive capability rows. For an owner or a customer the membership row is all
  // that is written.
  if (role != "member" || !invitation["proposed_capability_keys"].isArray()) return;
  for (const Json& key : invitation["proposed_capability_keys"].elements()) {
    appendRow(backend, "organization_member_capabilities",
              Json{{"id", kit::uuidV4(kit::secureRandomSource())},
                   {"service_company_id", organization},
                   {"profile_id", profileId},
                   {"capability_key", key}});
  }
}

// What a reader of an invitation learns of its proposal (snake_case for the RPCs, camelCase for the
// activation function).
Json proposalOf(const FakeBackend& backend, const Json& invitation, const char* outcome, bool camel) {
  // The two forms differ in more than spelling: the camelCase one adds the invitation's id and the
  // recipient's address, the snake_case one the organization's id. Renaming a key in one branch
  // does not affect readers of the other.
  const std::string organization = textOf(invitation, "service_company_id");
  kit::JsonObjectBuilder out;
  out.set("outcome", Json(outcome));
  if (camel) {
    out.set("invitationId", invitation["id"]);
    out.set("organizationName", Json(organizationName(backend, organization)));
    out.set("roleKey", invitation["proposed_membership_role"]);
    out.set("relationship", invitation["proposed_relationship"]);
    out.set("capabilityKeys", invitation["proposed_capability_keys"]);
    out.set("recipientEmail", invitation["recipient_email"]);
  } else {
    out.set("organization_id", Json(organization));
    out.set("organization_name", Json(organizationName(backend, organization)));
    out.set("role_key", invitation["proposed_membership_role"]);
    out.set("relationship", invitation["proposed_relationship"]);
    out.set("capability_keys", invitation["proposed_capability_keys"]);
  }
  return out.build();
}

// The outcome word of an invitation a person opens, or "" when it can still be taken.
std::string closedOutcome(const Json& invitation) {
  // Any status other than these three, in practice "pending", gives the empty string, which
  // callers read as still open.
  const std::string status = statusOf(invitation);
  if (status == "revoked") return "revoked";
  if (status == "expired") return "expired";
  if (status == "accepted") return "already_accepted";
  return {};
}

// The refusals use this bare reply, so they reveal one word and nothing of the invitation itself.
Json outcomeOnly(const char* outcome) {
  return Json{{"outcome", outcome}};
}

std::string newActivationCode() {
  // The alphabet has 32 characters and leaves out I, O, 0 and 1, which are easily confused when
  // read aloud or copied. As 256 divides evenly by 32, the remainder below favours no character;
  // an alphabet of another length could.
  constexpr std::string_view alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  const std::string bytes = kit::secureRandomBytes(12);
  std::string code;
  // The cast keeps the index from going negative: a byte of 255 gives 255 % 32 = 31, the final
  // "9".
  for (char b : bytes) code.push_back(alphabet[static_cast<unsigned char>(b) % alphabet.size()]);
  return code;
}

// The checks run from the caller to the details: signed in, readable body, right to invite, valid
// fields, known customer, existing account, open invitation. Only a request that passes them all
// writes a row and gets 201. Replies about an existing member or an open invitation use 200 and
// change nothing.
kit::http::Response createInvitation(FakeBackend& backend, const kit::http::Request& request,
                                     const CallContext& context) {
  if (!context.userId) return FakeBackend::jsonResponse(401, outcomeOnly("needs_login"));
  const std::string me = *context.userId;
  const std::optional<Json> parsed = kit::json::tryParse(request.body);
  if (!parsed || !parsed->isObject()) return FakeBackend::jsonResponse(400, outcomeOnly("invalid"));
  const Json& body = *parsed;
  const std::string organization = trimmedInvitationText(body["serviceCompanyId"]);
  const std::string role = trimmedInvitationText(body["proposedMembershipRole"]);
  // The owner invites members and portal users; only the platform operator invites an owner.
  const bool allowed = role == "owner"
                           ? isPlatformOwner(backend, me) && organizationExists(backend, organization)
                           : membershipOf(backend, me, organization).role == "owner";
  // This comes before the remaining fields are checked, so a caller without the right hears
  // "forbidden" whatever else the request holds. A missing or unknown role goes through the
  // membership test, and is turned down as invalid_role only for an owner.
  if (!allowed)
    return FakeBackend::jsonResponse(
        403, Json{{"outcome", "forbidden"}, {"error", "Only the owner invites people."}});
  const std::string email = trimmedInvitationText(body["email"]);
  const std::string type = trimmedInvitationText(body["invitationType"]);
  // The address needs no more than an "@". The type sent is checked here and again for an owner,
  // but the stored type is derived from the role in invitationRow.
  if (email.find('@') == std::string::npos || (type != "customer_portal" && type != "service_company_owner"))
    return FakeBackend::jsonResponse(400, outcomeOnly("invalid"));
  const std::string relationship = trimmedInvitationText(body["proposedRelationship"]);
  static const std::set<std::string> memberRelationships{"employee", "collaborator", "subcontractor"};
  // Each role has its own allowed relationships: three for a member and "customer" for a customer.
  // An owner's is not examined, because the row always stores "owner" for it.
  if ((role == "member" && memberRelationships.count(relationship) == 0) ||
      (role == "customer" && relationship != "customer") ||
      (role == "owner" && type != "service_company_owner") ||
      (role != "member" && role != "customer" && role != "owner")) {
    return FakeBackend::jsonResponse(400, outcomeOnly("invalid_role"));
  }
  const std::string customer = trimmedInvitationText(body["customerId"]);
  if (role == "customer") {
    // The customer must belong to the same organization, otherwise an owner could tie a portal
    // user to another organization's customer. For other roles customerId is ignored.
    const bool known =
        !selectRows(backend, "customers", [&](const Json& row) {
           return textOf(row, "id") == customer && textOf(row, "service_company_id") == organization;
         }).empty();
    if (!known) return FakeBackend::jsonResponse(400, outcomeOnly("needs_customer"));
  }
  const std::optional<Json> profile = profileByEmail(backend, email);
  const std::string kind = profile ? "existing_account" : "new_account";
  // The fields shared by the replies that follow. Each branch copies them and adds its own
  // outcome, so a field added here reaches all of them.
  Json base{{"organizationId", organization},
            {"organizationName", organizationName(backend, organization)},
            {"roleKey", role},
            {"recipientEmail", email},
            {"recipientKind", kind},
            {"relationship", relationship},
            {"capabilityKeys", body["proposedCapabilityKeys"]}};
  if (profile) {
    const std::string state = membershipState(backend, textOf(*profile, "id"), organization);
    // Someone who already belongs needs no invitation. manageCapabilities follows the role asked
    // for, and is true only for "member".
    if (state == "active") {
      kit::JsonObjectBuilder out(base);
      out.set("outcome", Json("already_member")).set("manageCapabilities", Json(role == "member"));
      return FakeBackend::jsonResponse(200, out.build());
    }
    // An inactive membership is reported and not revived, and no invitation is created beside it.
    if (state == "inactive") {
      kit::JsonObjectBuilder out(base);
      out.set("outcome", Json("membership_inactive"));
      return FakeBackend::jsonResponse(200, out.build());
    }
  }
  // Mail to an "undeliverable" address fails, so that resending can be tried in the demo.
  const bool undeliverable = email.rfind("undeliverable", 0) == 0;
  const bool manual = trimmedInvitationText(body["deliveryMethod"]) == "manual_code";
  // Asks statusOf and not the column, so an expired invitation does not stand in the way of a new
  // one. The role is not compared: a pending member invitation also blocks a customer invitation
  // to the same address in the same organization.
  std::vector<Json> pending = selectRows(backend, kInvitations, [&](const Json& row) {
    return textOf(row, "service_company_id") == organization &&
           lowerInvitationText(textOf(row, "recipient_email")) == lowerInvitationText(email) &&
           statusOf(row) == "pending";
  });
  if (!pending.empty()) {
    kit::JsonObjectBuilder out(base);
    // A retry changes nothing but the words of the reply. The invitation keeps its secrets and
    // expiry, and no code is returned, since the table holds only hashes from which it cannot be
    // recovered.
    const bool retry = body["retryDelivery"] == Json(true);
    out.set("outcome", Json(retry ? "retry_delivery" : "pending_exists"))
        .set("invitationId", pending.front()["id"])
        .set("expiresAt", pending.front()["expires_at"])
        .set("delivery", Json(retry ? (undeliverable ? "failed" : "sent") : "skipped"));
    return FakeBackend::jsonResponse(200, out.build());
  }
  const std::string id = kit::uuidV4(kit::secureRandomSource());
  // The random bytes are hashed to get 64 printable hex characters. That text is the token, and
  // invitationRow stores a second hash made from it.
  const std::string token = kit::sha256Hex(kit::secureRandomBytes(32));
  const std::string code = newActivationCode();
  const std::string expiresAt = isoAfterDays(14);
  // The empty id is a placeholder filled in just below, together with the real creation time.
  // Proposed capabilities are kept only for a member, and other roles get an empty list.
  Json row = invitationRow("", organization.c_str(), email.c_str(), role.c_str(),
                           role == "owner" ? "owner" : relationship.c_str(),
                           role == "member" ? body["proposedCapabilityKeys"] : Json::array(), "pending",
                           expiresAt, token, code, role == "customer" ? customer.c_str() : nullptr);
  row = withColumn(withColumn(std::move(row), "id", Json(id)), "created_at", Json(nowIso()));
  appendRow(backend, kInvitations, row);
  kit::JsonObjectBuilder out(base);
  out.set("outcome", Json("created")).set("invitationId", Json(id)).set("expiresAt", Json(expiresAt));
  // With manual delivery the inviter has to pass the code on, so it is returned whether or not the
  // person has an account. This reply is the only place it appears in plain text.
  if (manual) {
    out.set("delivery", Json("skipped")).set("activationCode", Json(code));
    out.set("message", Json("Przekaż osobie jednorazowy kod aktywacyjny."));
  } else {
    // An address counts as undeliverable when it begins with exactly that lower-case word. The
    // invitation is stored all the same, so a later request for the address finds it pending and
    // can ask for a retry.
    out.set("delivery", Json(undeliverable ? "failed" : "sent"));
    // A person who already has an account accepts while signed in, so no activation code is shown
    // for them.
    if (!undeliverable && !profile) out.set("activationCode", Json(code));
  }
  return FakeBackend::jsonResponse(201, out.build());
}

Json listInvitations(const FakeBackend& backend, const Json& params, const CallContext& context) {
  const std::string me = requireCaller(context);
  const std::string organization = requiredTextParam(params, "organization_id_input");
  // Staff see every invitation of their organization; the platform operator, who need not belong to it,
  // sees only its owner invitations.
  const bool staff = membershipOf(backend, me, organization).staff();
  // Being refused is a normal reply with the outcome "forbidden", not an error. Asking for the
  // organization to exist keeps the operator from getting an empty "ready" list for an unknown id.
  if (!staff && !(isPlatformOwner(backend, me) && organizationExists(backend, organization)))
    return outcomeOnly("forbidden");
  kit::JsonArrayBuilder rows;
  // Staff pass the filter for any row of the organization. For the operator both the type and the
  // role must say owner, because member invitations share the type service_company_owner.
  for (const Json& row : selectRows(backend, kInvitations, [&](const Json& r) {
         return textOf(r, "service_company_id") == organization && (staff || ownerInvitation(r));
       })) {
    rows.push(publicRow(row));
  }
  return Json{{"outcome", "ready"}, {"organization_id", organization}, {"invitations", rows.build()}};
}

Json revokeInvitation(FakeBackend& backend, const Json& params, const CallContext& context) {
  const std::string me = requireCaller(context);
  const std::string id = requiredTextParam(params, "invitation_id_input");
  const std::optional<Json> invitation = invitationById(backend, id);
  // The organization is read from the invitation and not taken from the caller, so the row has to
  // be found before rights can be checked.
  if (!invitation) return outcomeOnly("invalid");
  const std::string organization = textOf(*invitation, "service_company_id");
  // The operator may withdraw only owner invitations. Member and portal invitations are left to
  // the organization's owner.
  if (membershipOf(backend, me, organization).role != "owner" &&
      !(ownerInvitation(*invitation) && isPlatformOwner(backend, me)))
    return outcomeOnly("forbidden");
  const std::string status = statusOf(*invitation);
  // Starts from the case of an open invitation and is replaced for the other states. Only that
  // case writes to the table, so a second call answers "already_revoked" and changes nothing.
  const char* outcome = "revoked";
  if (status == "accepted") outcome = "already_accepted";
  if (status == "revoked") outcome = "already_revoked";
  if (status == "expired") outcome = "expired";
  if (std::string(outcome) == "revoked") setStatus(backend, id, "revoked");
  return Json{{"outcome", outcome},
              {"invitation_id", id},
              {"organization_id", organization},
              {"role_key", (*invitation)["proposed_membership_role"]}};
}

// Preview or accept by the signed-in person.
Json answerForCaller(FakeBackend& backend, const Json& params, const CallContext& context, bool accept) {
  // Preview and acceptance share every check, so a "ready" preview means that accepting would
  // succeed if nothing changed in between.
  const std::string me = requireCaller(context);
  const std::string material = requiredTextParam(params, "invitation_token_input");
  // The material of a link, or the one-time code the activation page hands over once it has signed in.
  std::optional<Json> invitation = invitationBySecret(backend, "token_hash", material);
  // The token is tried first, exactly as sent. Codes are made of capitals and digits, so the
  // material is upper-cased for the second attempt, and a code typed in small letters still
  // matches.
  if (!invitation) invitation = invitationBySecret(backend, "code_hash", upperInvitationText(material));
  if (!invitation) return outcomeOnly("invalid");
  const std::optional<Json> profile = profileByEmail(backend, textOf(*invitation, "recipient_email"));
  // The caller is the recipient only if the invited address leads to their own profile. Knowing
  // the token or code is not enough.
  const bool recipient = profile && textOf(*profile, "id") == me;
  const std::string organization = textOf(*invitation, "service_company_id");
  // Its recipient, already a member (as right after activating), hears so even once the invitation is used.
  if (recipient && statusOf(*invitation) == "accepted" &&
      membershipState(backend, me, organization) == "active")
    return proposalOf(backend, *invitation, "already_member", false);
  // Comes before the recipient test, so another person opening a revoked link hears "revoked",
  // while with an open one they hear "wrong_account".
  if (std::string closed = closedOutcome(*invitation); !closed.empty()) return outcomeOnly(closed.c_str());
  if (!recipient) return outcomeOnly("wrong_account");
  const std::string state = membershipState(backend, me, organization);
  // The invitation is left pending here, as nothing was taken up. Stopping also prevents
  // grantMembership from adding a second row.
  if (state == "active") return proposalOf(backend, *invitation, "already_member", false);
  if (state == "inactive") return proposalOf(backend, *invitation, "membership_inactive", false);
  // Everything above only reads. A preview must return here, before the first write.
  if (!accept) return proposalOf(backend, *invitation, "ready", false);
  // The status changes only after the membership is in place. Once it is "accepted", closedOutcome
  // stops any further use of the invitation.
  grantMembership(backend, *invitation, me);
  setStatus(backend, textOf(*invitation, "id"), "accepted");
  return proposalOf(backend, *invitation, "accepted", false);
}

// Creates the account of a person who has none, so no caller is required. The steps are to find
// the invitation, make sure it is open and its address has no profile, and then either describe it
// or create user, profile and membership and open a session.
kit::http::Response activateInvitation(FakeBackend& backend, const kit::http::Request& request) {
  // A body that is no JSON object names no token and no code.
  const Json body = kit::json::tryParse(request.body).value_or(Json());
  std::optional<Json> invitation;
  const std::string token = trimmedInvitationText(body["token"]);
  // A token decides alone: when one is sent, the code and e-mail are not looked at, even if the
  // token matches nothing.
  if (!token.empty()) {
    invitation = invitationBySecret(backend, "token_hash", token);
  } else {
    invitation = invitationBySecret(backend, "code_hash", trimmedInvitationText(body["code"]));
    const std::string email = trimmedInvitationText(body["email"]);
    // A code counts only together with the invited address. A wrong address gets the same
    // "invalid" as an unknown code, so the reply does not tell which of the two was wrong.
    if (invitation &&
        lowerInvitationText(textOf(*invitation, "recipient_email")) != lowerInvitationText(email))
      invitation.reset();
  }
  if (!invitation) return FakeBackend::jsonResponse(400, outcomeOnly("invalid"));
  if (std::string closed = closedOutcome(*invitation); !closed.empty()) {
    // A used invitation is answered like an unknown one, with 400 and "invalid". Revoked and
    // expired ones get 410 and their own word.
    return FakeBackend::jsonResponse(closed == "already_accepted" ? 400 : 410,
                                     outcomeOnly(closed == "already_accepted" ? "invalid" : closed.c_str()));
  }
  const std::string email = textOf(*invitation, "recipient_email");
  // Checked before the preview too, so a person with an account learns at once that they should
  // sign in and accept instead.
  if (profileByEmail(backend, email)) return FakeBackend::jsonResponse(409, outcomeOnly("existing_account"));
  // Only a JSON true counts, not the text "true". The preview needs no names or password, so it
  // has to return before they are checked.
  if (body["previewOnly"] == Json(true))
    return FakeBackend::jsonResponse(200, proposalOf(backend, *invitation, "ready", true));
  const std::string firstName = trimmedInvitationText(body["firstName"]);
  const std::string lastName = trimmedInvitationText(body["lastName"]);
  // The password is not trimmed, unlike the names, because spaces may be part of it. Its length is
  // counted in bytes, so a non-ASCII letter counts more than once.
  const std::string password = body["password"].isString() ? std::string(body["password"].asString()) : "";
  if (firstName.empty() || lastName.empty() || password.size() < 8)
    return FakeBackend::jsonResponse(400, outcomeOnly("failure"));
  // The user comes first because the profile, membership, capabilities and session all need its
  // id. All refusals lie above this line, so a rejected request leaves no half-made account.
  const std::string userId =
      backend.addUser(email, password, Json{{"first_name", firstName}, {"last_name", lastName}});
  // Once this row exists, profileByEmail finds the address, and later activations for it end in
  // "existing_account".
  appendRow(backend, "profiles",
            Json{{"id", userId},
                 {"email", email},
                 {"first_name", firstName},
                 {"last_name", lastName},
                 {"role", textOf(*invitation, "proposed_membership_role")},
                 {"service_company_id", (*invitation)["service_company_id"]},
                 {"customer_id", (*invitation)["customer_id"]},
                 {"is_active", true},
                 {"created_at", nowIso()},
                 {"updated_at", nowIso()}});
  // From here the steps match acceptance by a signed-in person: the membership first, then the
  // status.
  grantMembership(backend, *invitation, userId);
  setStatus(backend, textOf(*invitation, "id"), "accepted");
  const Json session = backend.openSession(userId);
  kit::JsonObjectBuilder out(proposalOf(backend, *invitation, "activated", true));
  // Only the refresh token is passed on from the new session.
  out.set("session", Json{{"refresh_token", session["refresh_token"]}});
  return FakeBackend::jsonResponse(200, out.build());
}

}  // namespace

// Creation and activation are installed as functions, which choose their own HTTP status; the
// other four are RPCs that return plain JSON. Preview and accept differ only in the last argument.
// The handlers hold a reference to the backend, which must outlive them.
LocalArea invitationsArea() {
  return {.name = "invitations", .seed = seedInvitations, .install = [](FakeBackend& backend) {
            backend.onFunction("create-access-invitation",
                               [&backend](const kit::http::Request& request, const CallContext& context) {
                                 return createInvitation(backend, request, context);
                               });
            backend.onRpc("list_access_invitations_for_current_identity",
                          [&backend](const Json& params, const CallContext& context) {
                            return listInvitations(backend, params, context);
                          });
            backend.onRpc("revoke_access_invitation_for_current_identity",
                          [&backend](const Json& params, const CallContext& context) {
                            return revokeInvitation(backend, params, context);
                          });
            backend.onRpc("preview_access_invitation_for_current_identity",
                          [&backend](const Json& params, const CallContext& context) {
                            return answerForCaller(backend, params, context, false);
                          });
            backend.onRpc("accept_access_invitation_for_current_identity",
                          [&backend](const Json& params, const CallContext& context) {
                            return answerForCaller(backend, params, context, true);
                          });
            // Anyone holding a token or a code may activate: the function checks the material itself.
            backend.onFunction("activate-access-invitation",
                               [&backend](const kit::http::Request& request, const CallContext&) {
                                 return activateInvitation(backend, request);
                               });
          }};
}

}  // namespace talvaris::localbackend
