// The worker reader's rules, the key and day rules, the failure keys and the module's registration.
#include "src/modules/workforce/model/organization_worker.h"

#include <gtest/gtest.h>

#include <functional>

#include "src/core/kernel_argument_error.h"
#include "src/modules/workforce/model/workforce_failure.h"
#include "src/modules/workforce/model/workforce_module_definition.h"
#include "src/modules/workforce/testing/workforce_json.h"

namespace talvaris::workforce {
namespace {

using kit::Json;
using testing::invitationUuidOf;
using testing::kProfile;
using testing::linkedWorkerJson;
using testing::personJson;
using testing::with;
using testing::without;
using testing::workerJson;

// Checks the module's model mostly through tables in which a row pairs an input with the outcome
// it must give. For the readers that outcome is the exact failure text, and an empty text means
// the input is accepted. readFailure turns a call of OrganizationWorker::fromJson into such a
// text, so accepted and refused workers go through one comparison. The worker rows start from
// valid objects of the testing helpers and alter them through with and without. Later tests look
// at the values kept after a read, at role details, at keys and days, and at the registration
// values.
std::string readFailure(const Json& json) {
  try {
    (void)OrganizationWorker::fromJson(json);
    // Reached only when nothing was thrown, so the empty text stands for acceptance.
    return "";
  } catch (const KernelArgumentError& e) {
    // The first matching handler wins, so this one stands before the general one. It adds the
    // argument's name, which gives "argument key: must have the format [a-z0-9_]+" for a bad job
    // key.
    return std::string("argument ") + e.argumentName() + ": " + e.what();
  } catch (const std::exception& e) {
    return e.what();
  }
}

// Keys and names go in exactly as given, blanks and capitals included, so that the reader's own
// trimming and lower-casing is what gets tested.
Json jobs(std::initializer_list<std::pair<const char*, const char*>> items) {
  kit::JsonArrayBuilder list;
  for (const auto& [key, name] : items) list.push(Json{{"key", key}, {"displayName", name}});
  return std::move(list).build();
}

// Numbered keys, job_0 to job_32 for a count of 33, keep the list free of duplicates, so a refusal
// comes from the limit of 32 and not from the duplicate rule.
Json manyJobs(int count) {
  kit::JsonArrayBuilder list;
  for (int i = 0; i < count; ++i)
    list.push(Json{{"key", "job_" + std::to_string(i)}, {"displayName", "Job"}});
  return std::move(list).build();
}

TEST(OrganizationWorkerReader, RefusesEachBrokenRuleWithItsMessage) {
  const Json base = workerJson(1);
  const Json linked = linkedWorkerJson(1);
  // A valid pair to start from: the rows below show that an id without a state, or a state without
  // an id, is refused.
  const Json invited = with(with(base, "invitationId", invitationUuidOf(1)), "invitationState", "pending");
  struct Row {
    const char* name;
    Json json;
    const char* outcome;
  };
  // The unaltered objects are accepted first, which ties the later refusals to the change made in
  // their row. The id rows step just outside the permitted digits, version 0 and 9 around 1..8 and
  // variant c after b. The account mark must agree with the profile id and with the person's own
  // mark, and a missing mark is not read as false. " TECHNICIAN " normalizes to "technician" and
  // so collides with the first key.
  const Row rows[] = {
      {"a plain worker", base, ""},
      {"a worker with a linked account", linked, ""},
      {"schema 2", with(base, "schemaVersion", 2), "Invalid Workforce projection"},
      {"revision 0", with(base, "revision", 0), "Invalid Workforce projection"},
      {"upper-case hex id", with(base, "workerId", "9A4B6C8D-1E2F-4A3B-8C5D-000000000001"), ""},
      {"version digit 0", with(base, "workerId", "9a4b6c8d-1e2f-0a3b-8c5d-000000000001"),
       "Invalid Workforce projection"},
      {"version digit 9", with(base, "workerId", "9a4b6c8d-1e2f-9a3b-8c5d-000000000001"),
       "Invalid Workforce projection"},
      {"variant c", with(base, "organizationId", "5b1f0c2a-7d3e-4a61-cc8b-2e4f6a8d0c01"),
       "Invalid Workforce projection"},
      {"party not an object", with(base, "party", "Osoba"), "Invalid Workforce projection"},
      {"profile id without account mark", with(base, "profileId", kProfile), "Invalid Workforce projection"},
      {"account mark without profile id", with(base, "accountLinked", true), "Invalid Workforce projection"},
      {"account mark missing", without(base, "accountLinked"), "Invalid Workforce projection"},
      {"profile id no uuid", with(with(linked, "profileId", "p-1"), "accountLinked", true),
       "Invalid Workforce projection"},
      {"person whose own mark differs", with(base, "party", personJson(1, true)), "Invalid Workforce person"},
      {"an organization as party",
       with(base, "party", talvaris::testing::partyJson({.kind = "organization"})),
       "Invalid Workforce person"},
      {"invitation with its state", invited, ""},
      {"invitation both null", with(with(base, "invitationId", nullptr), "invitationState", nullptr), ""},
      {"invitation id without state", with(base, "invitationId", invitationUuidOf(1)),
       "Invalid Workforce projection"},
      {"state without invitation id", with(base, "invitationState", "pending"),
       "Invalid Workforce projection"},
      {"unknown invitation state", with(invited, "invitationState", "sent"), "Invalid Workforce projection"},
      {"unknown collaboration type", with(base, "collaborationType", "intern"),
       "Invalid Workforce projection"},
      {"notes a number", with(base, "localNotes", 5), "Invalid Workforce projection"},
      {"32 job functions", with(base, "jobFunctions", manyJobs(32)), ""},
      {"33 job functions", with(base, "jobFunctions", manyJobs(33)), "Invalid Workforce projection"},
      {"job function not an object", with(base, "jobFunctions", Json::array({"technik"})),
       "Invalid Workforce job function"},
      {"job function with a blank name", with(base, "jobFunctions", jobs({{"technician", "  "}})),
       "Invalid Workforce job function"},
      {"a key differing only in case and blanks",
       with(base, "jobFunctions", jobs({{"technician", "Technik"}, {" TECHNICIAN ", "Inny"}})),
       "Duplicate Workforce job function"},
      {"a key with a hyphen", with(base, "jobFunctions", jobs({{"tech-lead", "Lider"}})),
       "argument key: must have the format [a-z0-9_]+"},
      {"archived at a timestamp", with(base, "archivedAt", "2026-03-05T10:00:00Z"), ""},
      {"archived at no timestamp", with(base, "archivedAt", "wczoraj"), "*"},
      {"created at missing", without(base, "createdAt"), "*"},
      {"role details an array", with(base, "roleDetails", Json::array({})), "Invalid worker role details"},
  };
  for (const Row& row : rows) {
    // The expectations below do not stop the loop, so the trace is what tells which row failed.
    SCOPED_TRACE(row.name);
    const std::string failure = readFailure(row.json);
    // A star asks only for some failure; it serves the timestamp rows, whose wording this table
    // does not pin down.
    if (std::string(row.outcome) == "*") {
      EXPECT_NE(failure, "");
    } else {
      EXPECT_EQ(failure, row.outcome);
    }
  }
}

TEST(OrganizationWorkerReader, KeepsWhatItRead) {
  // The calls nest from the inside out: job functions first, then archivedAt, the notes and the
  // role details, each applied to the result of the one before.
  const Json json =
      with(with(with(with(linkedWorkerJson(3), "jobFunctions",
                          jobs({{" Tech_Lead ", "  Lider zespołu "}, {"warehouse", "Magazynier"}})),
                     "archivedAt", "2026-03-05T10:00:00Z"),
                "localNotes", ""),
           "roleDetails",
           Json{{"contactEmail", "jan@example.com"}, {"startsOn", "2024-02-29"}, {"endsOn", nullptr}});
  const OrganizationWorker worker = OrganizationWorker::fromJson(json);
  EXPECT_EQ(worker.displayName, "Osoba 3");
  EXPECT_TRUE(worker.accountLinked());
  // The archivedAt timestamp set above is what makes the worker inactive.
  EXPECT_FALSE(worker.active);
  // An assertion, since the lines below index both elements and must not run on a shorter list.
  ASSERT_EQ(worker.jobFunctions.size(), 2u);
  EXPECT_EQ(worker.jobFunctions[0].key, "tech_lead");
  EXPECT_EQ(worker.jobFunctions[0].displayName, "Lider zespołu");
  EXPECT_EQ(worker.jobFunctions[1].key, "warehouse");
  // Empty notes stay a present, empty text; an absent optional would not compare equal to it.
  EXPECT_EQ(worker.localNotes, std::optional<std::string>(""));
  EXPECT_EQ(worker.roleDetails.contactEmail, std::optional<std::string>("jan@example.com"));
  EXPECT_EQ(worker.roleDetails.startsOn, std::optional<std::string>("2024-02-29"));
  EXPECT_FALSE(worker.roleDetails.endsOn);

  OrganizationWorker other = testing::workerOf(3);
  EXPECT_EQ(worker, other) << "equal by organization and worker id";
  // Only the organization changes here, so the same worker id in another organization must count
  // as a different worker.
  other.organizationId = OrganizationId::require(testing::kOtherOrg);
  EXPECT_FALSE(worker == other);
  EXPECT_EQ(JobFunction({"a", "X"}), JobFunction({"a", "Y"}));
}

TEST(WorkerRoleDetails, ReadsDaysAndLimits) {
  struct Row {
    const char* name;
    Json value;
    const char* outcome;
  };
  // One unit over the limit of 200 for employmentForm; the text below sits exactly on it.
  const std::string long201(201, 'x');
  const std::string long200(200, 'x');
  // Equal days pass because the end only may not lie before the start: 2026-03-01 to 2026-03-01 is
  // accepted, 2026-03-02 to 2026-03-01 is not. Eleven characters fail as a field, while an empty
  // day and 30 February get as far as the date rule and fail there.
  const Row rows[] = {
      {"null", nullptr, ""},
      {"equal days", Json{{"startsOn", "2026-03-01"}, {"endsOn", "2026-03-01"}}, ""},
      {"end a day before start", Json{{"startsOn", "2026-03-02"}, {"endsOn", "2026-03-01"}},
       "Invalid employment dates"},
      {"30 February", Json{{"startsOn", "2026-02-30"}}, "Invalid worker role date"},
      {"an empty end day", Json{{"endsOn", ""}}, "Invalid worker role date"},
      {"a day of 11 characters", Json{{"startsOn", "2026-03-011"}}, "Invalid worker role field"},
      {"employment form of 200", Json{{"employmentForm", long200}}, ""},
      {"employment form of 201", Json{{"employmentForm", long201}}, "Invalid worker role field"},
      {"phone a number", Json{{"contactPhone", 123}}, "Invalid worker role field"},
      {"a text", Json("x"), "Invalid worker role details"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string failure;
    try {
      (void)WorkerRoleDetails::fromJson(&row.value);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    EXPECT_EQ(failure, row.outcome);
  }
  const Json empty = WorkerRoleDetails{}.toJson();
  // The count together with the five names below proves that no other key is written.
  ASSERT_EQ(empty.size(), 5u);
  for (const char* key : {"contactEmail", "contactPhone", "employmentForm", "startsOn", "endsOn"}) {
    SCOPED_TRACE(key);
    // Tells a key written as null from a key left out, and ends the test before the lookup below
    // could use a missing one.
    ASSERT_TRUE(empty.contains(key));
    EXPECT_TRUE(empty[key].isNull());
  }
}

TEST(WorkforceRules, DaysKeysAndErrorKeys) {
  struct Day {
    const char* text;
    bool valid;
  };
  // Month and day need both digits and the separator must be a hyphen. The last row shows that a
  // day is not trimmed, unlike a key.
  for (const Day& day : {Day{"2024-02-29", true}, Day{"2023-02-29", false}, Day{"2026-13-01", false},
                         Day{"2026-1-01", false}, Day{"2026-01-1", false}, Day{"2026/01/01", false},
                         Day{"2026-12-31", true}, Day{" 2026-12-31", false}}) {
    SCOPED_TRACE(day.text);
    EXPECT_EQ(validWorkforceDay(day.text), day.valid);
  }
  EXPECT_EQ(normalizeWorkforceKey("  Serviceman_2 "), "serviceman_2");
  // The first two are empty once trimmed, the third has a hyphen and the last has letters outside
  // a-z.
  for (const char* bad : {"", "  ", "tech-lead", "łódź"}) {
    SCOPED_TRACE(bad);
    try {
      (void)normalizeWorkforceKey(bad);
      // Without this line a key that is wrongly accepted would pass the test unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const KernelArgumentError& e) {
      EXPECT_EQ(e.argumentName(), "key");
      // The error carries the key before trimming: for two blanks it reports two blanks, not an
      // empty text.
      EXPECT_EQ(e.invalidValue(), bad);
    }
  }
  struct Key {
    std::exception_ptr error;
    const char* key;
  };
  const auto failure = [](const char* code) { return std::make_exception_ptr(WorkforceFailure(code)); };
  // The first four codes have a key of their own. The last three rows share the unconfirmed key: a
  // WorkforceFailure without a definite key, an error of another type and a null pointer.
  for (const Key& row :
       {Key{failure("workforce.access_denied"), "workforceDenied"},
        Key{failure("workforce.revision_conflict"), "workforceChanged"},
        Key{failure("workforce.invalid_input"), "workforceInvalid"},
        Key{failure("workforce.already_exists"), "workforceAlreadyExists"},
        Key{failure("workforce.unavailable"), "workforceUnconfirmed"},
        Key{std::make_exception_ptr(kit::FormatError("Invalid Workforce page")), "workforceUnconfirmed"},
        Key{nullptr, "workforceUnconfirmed"}}) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(workforceErrorKey(row.error), row.key);
  }
}

// The expected values are written out as literals, so changing a key, target or sort order in the
// definition fails here until both places agree.
TEST(WorkforceModuleDefinition, RegistersTheTechniciansModuleAndItsNavigation) {
  EXPECT_EQ(techniciansModuleKey().value(), "technicians");
  EXPECT_EQ(techniciansModule()->displayNameKey(), "moduleTechniciansName");
  EXPECT_TRUE(techniciansModule()->preferenceWritable());
  const ModuleNavigationItem& item = workersPrimaryNavigationItem();
  EXPECT_EQ(item.key().value(), "workers_primary");
  EXPECT_EQ(item.targetKey(), "workforce.list");
  EXPECT_EQ(item.sectionKey(), "operations");
  EXPECT_EQ(item.sortOrder(), 140);
  EXPECT_EQ(techniciansExtension()->key().value(), "technicians");
  ASSERT_EQ(techniciansExtension()->modules().size(), 1u);
}

}  // namespace
}  // namespace talvaris::workforce
