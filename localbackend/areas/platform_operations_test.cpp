// Customer operations in the stand-in: only the operator reads and moves cases; an update names the
// current revision, a known status and a note of three characters; a request id replays its own change
// once and is refused for another; the demo cases read through the module's port.
#include <gtest/gtest.h>

#include <set>

#include "kit/backend/errors.h"

#include "kit/core/errors.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/demo_ids.h"
#include "src/commerce/commercial_configuration_repository.h"
#include "src/modules/platform_admin/data/platform_customer_operations_port.h"
#include "src/modules/platform_admin/logic/customer_operations.h"
#include "src/organizations/service_company_repository.h"
#include "src/testing/test_world.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;

// Seeded as new at revision 1, so an update that expects 1 is current.
constexpr const char* kNewInvoice = "c1000000-0000-4000-8000-000000000001";

// The revision is Json and not a number so that a case can send it as a text. The default request
// id suits calls that do not test replay.
Json caseUpdate(Json revision, const char* workflow, const char* note, const char* request = "r-1",
                const char* id = kNewInvoice) {
  return Json{{"case_id_input", id},
              {"expected_revision_input", std::move(revision)},
              {"workflow_input", workflow},
              {"note_input", note},
              {"request_id_input", request}};
}

// The refused callers send a valid update at the right revision, so 42501 can come only from who
// they are and not from what they send.
TEST(PlatformOperationsArea, OnlyTheOperatorReadsAndMovesCustomerCases) {
  std::vector<CallCase> cases;
  for (const char* who : {"owner", "member", "portal", "stranger"}) {
    const std::string name = std::string(" by the ") + who;
    cases.push_back({"no read" + name, who, "get_platform_customer_operations", Json::object(), "42501"});
    cases.push_back(
        {"no update" + name, who, "update_platform_customer_case", caseUpdate(1, "closed", "abc"), "42501"});
  }
  // Several of these reuse request r-1 for the same case with other values. They expect 40001 for
  // the revision and not 22023 for a reused id, which holds only if each call starts from fresh
  // data.
  const std::vector<CallCase> operatorCases = {
      {"nobody signed in reads nothing", "anonymous", "get_platform_customer_operations", Json::object(),
       "PGRST301"},
      {"the operator reads", "operator", "get_platform_customer_operations", Json::object(), "none"},
      {"the operator moves a case at its revision", "operator", "update_platform_customer_case",
       caseUpdate(1, "in_progress", " abc "), "none"},
      {"any status from any status", "operator", "update_platform_customer_case",
       caseUpdate(2, "closed", "Zamknięte", "r-2", "c1000000-0000-4000-8000-000000000003"), "none"},
      {"a stale revision is refused", "operator", "update_platform_customer_case",
       caseUpdate(0, "closed", "abc"), "40001"},
      {"a revision as a text is refused", "operator", "update_platform_customer_case",
       caseUpdate("1", "closed", "abc"), "40001"},
      {"an unknown status is refused", "operator", "update_platform_customer_case",
       caseUpdate(1, "new", "abc"), "22023"},
      {"a short note is refused", "operator", "update_platform_customer_case", caseUpdate(1, "closed", "ab "),
       "22023"},
      {"no request id, no change", "operator", "update_platform_customer_case",
       caseUpdate(1, "closed", "abc", ""), "22023"},
      {"an unknown case is refused", "operator", "update_platform_customer_case",
       caseUpdate(1, "closed", "abc", "r-1", "00000000-0000-4000-8000-000000000000"), "P0002"},
  };
  cases.insert(cases.end(), operatorCases.begin(), operatorCases.end());
  expectCalls(cases);
}

// The operator signed in, with the module's port on top of the local areas. The port is
// initialized before the constructor's body runs; the sign-in acts on the client object it was
// given, so the port's calls go out as the operator.
struct OperationsWorld : talvaris::testing::TestWorld {
  OperationsWorld() {
    installLocalAreas(*backend, {"accounts", "platform_admin"});
    signInOnTheWire(*client, loop, "operator@demo.talvaris.test", "demo-operator-1");
  }
  // The future has its value only after the loop has run. A failed read is reported as a test
  // failure and then parsed as an empty object, so the test goes on without asking a failed future
  // for its value.
  platform_admin::CustomerOperations read() {
    kit::Future<Json> reading = port.readOperations();
    loop.runUntilIdle();
    EXPECT_TRUE(reading.hasValue());
    return platform_admin::customerOperationsOf(reading.hasValue() ? reading.value() : Json::object());
  }
  // Gives the backend's error code, or "none" for success. The case and the status are fixed, so
  // two updates differ only in revision, note and request id, and the note alone decides whether a
  // repeated id is the same change.
  std::string update(Json revision, const char* note, const char* request) {
    kit::Future<void> sending = port.updateCase({.caseId = kNewInvoice,
                                                 .expectedRevision = std::move(revision),
                                                 .workflow = "closed",
                                                 .note = note,
                                                 .requestId = request});
    loop.runUntilIdle();
    if (!sending.hasError()) return "none";
    // The stored exception has to be rethrown to reach its type. An error of another kind becomes
    // "other", which fails the comparison with the expected code instead of ending the test.
    try {
      std::rethrow_exception(sending.error());
    } catch (const kit::backend::BackendError& e) {
      return e.code();
    } catch (...) {
      return "other";
    }
  }
  // The reference points into the operations passed in, which must outlive it. A case that is not
  // found gives a static null value, so the comparisons that follow fail without a dangling
  // reference.
  const Json& caseRow(const platform_admin::CustomerOperations& operations) {
    for (const platform_admin::CustomerCase& c : operations.cases)
      if (c.caseId == kNewInvoice) return c.raw;
    static const Json none;
    return none;
  }
  platform_admin::SupabasePlatformCustomerOperations port{client};
};

TEST(PlatformOperationsArea, TheDemoCasesReadAndMoveThroughTheModulesPort) {
  OperationsWorld world;
  const platform_admin::CustomerOperations first = world.read();
  ASSERT_EQ(first.cases.size(), 3u);
  // Two of the three seeded cases are new; the third waits for the provider.
  EXPECT_EQ(first.newCount, 2);
  // Both purposes, PLN and JPY amounts, evidence and history are there; no organization column leaks.
  std::set<std::string> purposes;
  // As sets, these show that each kind occurs without depending on the order of the cases.
  std::set<std::string> amounts;
  for (const platform_admin::CustomerCase& c : first.cases) {
    purposes.insert(std::string(c.raw["purpose"].asString()));
    amounts.insert(platform_admin::customerOrderAmount(c.orderAmount) + " " +
                   std::string(c.raw["order"]["currency"].asString()));
    EXPECT_FALSE(c.raw.contains("organization_id"));
    EXPECT_FALSE(c.raw["history"].elements().empty());
  }
  EXPECT_EQ(purposes, (std::set<std::string>{"invoice", "support"}));
  EXPECT_EQ(amounts, (std::set<std::string>{"246.00 PLN", "0.05 PLN", "50000 JPY"}));

  EXPECT_EQ(world.update(1, "Faktura wystawiona", "r-1"), "none");
  // Kept in a named variable because row refers into it over the next lines. The later one-line
  // reads can use a temporary, which lives until the comparison is done.
  const platform_admin::CustomerOperations moved = world.read();
  const Json& row = world.caseRow(moved);
  EXPECT_EQ(row["revision"], Json(2));
  EXPECT_EQ(row["workflow"], Json("closed"));
  EXPECT_EQ(row["content"]["operatorNote"], Json("Faktura wystawiona"));
  EXPECT_EQ(row["history"].elements().size(), 2u);
  // Closing the case takes it out of the new ones, from 2 to 1.
  EXPECT_EQ(moved.newCount, 1);
  // The same request again (its answer was lost) changes nothing more; the id for another note is refused.
  EXPECT_EQ(world.update(1, "Faktura wystawiona", "r-1"), "none");
  EXPECT_EQ(world.caseRow(world.read())["revision"], Json(2));
  // Sent at the current revision 2, so the refusal is due to the reused id and not to a stale
  // revision.
  EXPECT_EQ(world.update(2, "Inna notatka", "r-1"), "22023");
  // A new intent at the old revision is stale.
  EXPECT_EQ(world.update(1, "Inna notatka", "r-2"), "40001");
  // r-2 was refused a moment ago and so was not recorded, which leaves it free for this change
  // from revision 2 to 3.
  EXPECT_EQ(world.update(2, "Inna notatka", "r-2"), "none");
  EXPECT_EQ(world.caseRow(world.read())["revision"], Json(3));
}

// Sends null for the organization and the programme, since a review that assigns either is refused
// before its status matters.
Json review(const char* id, const char* status, Json note) {
  return Json{{"application_id_input", id},
              {"status_input", status},
              {"owner_note_input", std::move(note)},
              {"service_company_id_input", nullptr},
              {"program_key_input", nullptr}};
}

constexpr const char* kPendingApplication = "7a0c0000-0000-4000-8000-000000000011";
constexpr const char* kWaitlistedApplication = "7a0c0000-0000-4000-8000-000000000013";
constexpr const char* kRejectedApplication = "7a0c0000-0000-4000-8000-000000000014";

// The operator's cases differ from a valid review in one point each, so the code shows which check
// refused: 22023 for the values, 40001 for a decided application, P0002 for an unknown one.
TEST(PlatformOperationsArea, OnlyTheOperatorReviewsAnOpenApplication) {
  std::vector<CallCase> cases;
  for (const char* who : {"owner", "member", "portal", "stranger"}) {
    cases.push_back({std::string("no review by the ") + who, who,
                     "review_service_company_recruitment_application",
                     review(kPendingApplication, "waitlisted", nullptr), "42501"});
  }
  const std::vector<CallCase> operatorCases = {
      {"more information with a note", "operator", "review_service_company_recruitment_application",
       review(kPendingApplication, "needs_information", "Proszę o NIP"), "none"},
      {"the waiting list without a note", "operator", "review_service_company_recruitment_application",
       review(kPendingApplication, "waitlisted", nullptr), "none"},
      {"a rejection needs its note", "operator", "review_service_company_recruitment_application",
       review(kPendingApplication, "rejected", nullptr), "22023"},
      {"a blank note is none", "operator", "review_service_company_recruitment_application",
       review(kPendingApplication, "rejected", "  "), "22023"},
      {"no approval by review", "operator", "review_service_company_recruitment_application",
       review(kPendingApplication, "approved", "ok"), "22023"},
      {"a decided application stays decided", "operator", "review_service_company_recruitment_application",
       review(kRejectedApplication, "waitlisted", nullptr), "40001"},
      {"an unknown application", "operator", "review_service_company_recruitment_application",
       review("00000000-0000-4000-8000-000000000000", "waitlisted", nullptr), "P0002"},
  };
  cases.insert(cases.end(), operatorCases.begin(), operatorCases.end());
  expectCalls(cases);
}

// Needs more areas than the customer cases do: the offers go through the commercial repository,
// and the personal area adds the approved application that the platform seeds leave out.
struct RecruitmentWorld : talvaris::testing::TestWorld {
  RecruitmentWorld() {
    installLocalAreas(*backend, {"accounts", "personal_account", "commercial", "platform_admin"});
    signInOnTheWire(*client, loop, "operator@demo.talvaris.test", "demo-operator-1");
  }
  // Runs the loop until the call is answered and puts the error's description into the failure
  // message, so a refused call shows its reason.
  template <class T>
  T value(kit::Future<T> future) {
    loop.runUntilIdle();
    EXPECT_FALSE(future.hasError()) << (future.hasError() ? kit::describeException(future.error()) : "");
    return future.value();
  }
  // The counterpart of value for calls expected to fail: the backend's code, or "none" when the
  // call went through.
  std::string refusal(kit::Future<kit::Json> future) {
    loop.runUntilIdle();
    if (!future.hasError()) return "none";
    try {
      std::rethrow_exception(future.error());
    } catch (const kit::backend::BackendError& e) {
      return e.code();
    } catch (...) {
      return "other";
    }
  }
  // Meets every fixed beta term, with one price for its one module, so that a test can spoil a
  // single value. The programme's revision starts at 1 and goes up with each accepted offer, so
  // later calls must pass the new one.
  CommercialProgramOfferRequest betaOffer(std::optional<RecruitmentApplicationId> application,
                                          std::optional<OrganizationId> company,
                                          std::int64_t programRevision = 1) {
    return CommercialProgramOfferRequest{
        .applicationId = std::move(application),
        .basePlanId = CommercialBasePlanId::require("b1000000-0000-4000-8000-000000000001"),
        .billingPeriod = "program",
        .currency = "PLN",
        .durationMonths = 36,
        .expectedPlanRevision = 3,
        .expectedProgramRevision = programRevision,
        .finalPrice = kit::Decimal(0),
        .moduleIds = {CatalogModuleId::require("b3000000-0000-4000-8000-000000000001")},
        .modulePrices = {kit::Decimal(0)},
        .organizationId = std::move(company),
        .ownerNote = "Witamy",
        .programKey = "beta"};
  }
  CommercialConfigurationRepository commerce{client};
};

TEST(PlatformOperationsArea, TheOfferApprovesAnApplicationIntoANewOrganizationAndTakesAPlace) {
  RecruitmentWorld world;
  const std::vector<ServiceCompanyRecruitmentApplication> applications =
      world.value(world.commerce.getRecruitmentApplicationsForPlatformOwner());
  // Four statuses come from the platform seeds and approved from the personal area, which makes
  // five.
  std::set<RecruitmentApplicationStatus> statuses;
  for (const auto& a : applications) statuses.insert(a.status);
  EXPECT_EQ(statuses.size(), 5u) << "applications in every status";
  EXPECT_EQ(world.value(world.commerce.getPublicProgramAvailability()).betaRemaining, 20);
  // Counted before the offer, because an application without an organization must add exactly one.
  const std::size_t before = world.value(ServiceCompanyRepository(world.client).getCompanies(false)).size();

  const kit::Json reply = world.value(world.commerce.configureAndApproveProgramOffer(
      world.betaOffer(RecruitmentApplicationId::require(kPendingApplication), std::nullopt)));
  EXPECT_TRUE(reply["organization_id"].isString());
  EXPECT_EQ(world.value(ServiceCompanyRepository(world.client).getCompanies(false)).size(), before + 1);
  EXPECT_EQ(world.value(world.commerce.getPublicProgramAvailability()).betaRemaining, 19);
  for (const auto& a : world.value(world.commerce.getRecruitmentApplicationsForPlatformOwner()))
    if (a.id.value() == kPendingApplication) EXPECT_EQ(a.status, RecruitmentApplicationStatus::approved);

  struct Case {
    const char* name;
    CommercialProgramOfferRequest request;
    const char* code;
  };
  // These run in order on one world. The offer above left the programme at revision 2, and
  // refusals do not raise it, so the later cases all pass 2. Only the last is accepted, which
  // leaves revision 3.
  const std::vector<Case> cases = {
      {"the programme's old revision",
       world.betaOffer(RecruitmentApplicationId::require(kWaitlistedApplication), {}, 1), "40001"},
      {"an application approved already",
       world.betaOffer(RecruitmentApplicationId::require(kPendingApplication), {}, 2), "40001"},
      {"an unknown organization",
       world.betaOffer({}, OrganizationId::require("00000000-0000-4000-8000-000000000000"), 2), "P0002"},
      {"the organization that joined already",
       world.betaOffer({}, OrganizationId::require(reply["organization_id"].asString()), 2), "23505"},
      {"a waiting-list application linked to an organization",
       world.betaOffer(RecruitmentApplicationId::require(kWaitlistedApplication),
                       OrganizationId::require(demo::kSecondOrganizationId), 2),
       "none"},
  };
  // The trace names the case in a failure, as all of them share one comparison.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(world.refusal(world.commerce.configureAndApproveProgramOffer(c.request)), c.code);
  }
  // Revision 3 is current after the accepted case, so the changed duration is what gets the offer
  // refused: 12 months is valid in general but not for beta, which requires 36.
  CommercialProgramOfferRequest changed =
      world.betaOffer({}, OrganizationId::require(demo::kOrganizationId), 3);
  changed.durationMonths = 12;
  EXPECT_EQ(world.refusal(world.commerce.configureAndApproveProgramOffer(changed)), "22023")
      << "the beta programme's terms are fixed";
}

}  // namespace
}  // namespace talvaris::localbackend
