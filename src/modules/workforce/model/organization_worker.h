// OrganizationWorker: one worker of an organization as the backend sends it (a person party with the
// organization's collaboration type, job functions, employment details, private notes, an optional linked
// account and an optional access invitation). Every worker that enters the application passes through
// OrganizationWorker::fromJson, which refuses the whole object at the first broken rule.
//
//   const auto worker = talvaris::workforce::OrganizationWorker::fromJson(reply["worker"]);
//   if (worker.organizationId != organizationId) throw kit::FormatError("Invalid Workforce scope");
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "src/invitations/access_invitation_values.h"
#include "src/invitations/invitation_ids.h"
#include "src/modules/workforce/model/workforce_ids.h"
#include "src/parties/model/party_model.h"

namespace talvaris::workforce {

// 8-4-4-4-12 hexadecimal, version 1..8, variant 8/9/a/b, letter case ignored: worker, organization,
// profile and invitation ids and the list cursor.
bool isWorkforceId(std::string_view text);

// The key trimmed and lower-cased; a result outside [a-z0-9_]+ is a KernelArgumentError naming "key",
// carrying the key given, with the message "must have the format [a-z0-9_]+".
std::string normalizeWorkforceKey(std::string_view key);

// "YYYY-MM-DD" naming a day that exists (2024-02-29 yes, 2023-02-29 and "2024-2-01" no).
bool validWorkforceDay(std::string_view text);

struct JobFunction {
  std::string key;          // [a-z0-9_]+
  std::string displayName;  // trimmed, never empty
  // One key, one job, whatever the names.
  friend bool operator==(const JobFunction& a, const JobFunction& b) { return a.key == b.key; }
};

struct WorkerRoleDetails {
  std::optional<std::string> contactEmail;    // at most 320 UTF-16 units
  std::optional<std::string> contactPhone;    // at most 100
  std::optional<std::string> employmentForm;  // at most 200; the dialog offers kEmploymentForms
  std::optional<std::string> startsOn;        // a valid day
  std::optional<std::string> endsOn;          // a valid day, not before startsOn

  // Null (or absent) gives the empty details; otherwise kit::FormatError "Invalid worker role details",
  // "Invalid worker role field", "Invalid worker role date" or "Invalid employment dates". Texts are kept
  // as received.
  static WorkerRoleDetails fromJson(const kit::Json* value);
  // The five keys in their order, null for an empty field.
  kit::Json toJson() const;
  friend bool operator==(const WorkerRoleDetails&, const WorkerRoleDetails&) = default;
};

// The employment forms in the order the edit dialog offers them; also their text keys.
inline constexpr std::string_view kEmploymentForms[] = {"uop_trial", "uop_fixed", "uop_open", "zlecenie",
                                                        "dzielo",    "b2b",       "other"};
bool isOfferedEmploymentForm(std::string_view form);

inline constexpr int kMaxJobFunctions = 32;

struct OrganizationWorker {
  WorkerId workerId;
  PartyProjection party;  // always a person
  OrganizationId organizationId;
  std::optional<ProfileId> profileId;  // the linked account
  std::string displayName;             // the party's
  bool active = true;                  // not archived
  std::int64_t revision = 1;
  OrganizationCollaborationType collaborationType = OrganizationCollaborationType::employee;
  std::vector<JobFunction> jobFunctions;  // at most 32, distinct keys, in the order received
  std::optional<std::string> localNotes;
  std::optional<InvitationId> invitationId;    // with invitationState, or neither
  std::optional<std::string> invitationState;  // "pending", "accepted", "revoked" or "expired"
  WorkerRoleDetails roleDetails;

  // kit::FormatError "Invalid Workforce projection", "Invalid Workforce person", "Invalid Workforce job
  // function", "Duplicate Workforce job function" (or of the party, the details, the timestamps), or the
  // KernelArgumentError of a bad job key.
  static OrganizationWorker fromJson(const kit::Json& value);

  bool accountLinked() const { return profileId.has_value(); }

  // The same worker whatever its revision: organization and worker id decide.
  friend bool operator==(const OrganizationWorker& a, const OrganizationWorker& b) {
    return a.workerId == b.workerId && a.organizationId == b.organizationId;
  }
};

}  // namespace talvaris::workforce
