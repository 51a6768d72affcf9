// Recruitment applications on the wire: the caller's newest one, the operator's list, the review's
// parameters and the fault matrix.
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/testing/json_edit.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/commerce/commercial_configuration_repository.h"

namespace talvaris {
namespace {

using kit::Json;
using testing::FaultOutcome;

// Builds one complete application row, with only the columns that the tests vary as parameters.
// The company name follows from the id, so "a-1" gives "Firma a-1". The created text matters most,
// because the newest-first order is taken from it.
Json applicationRow(const std::string& id, Json status, const std::string& created) {
  return Json{{"id", id},
              {"company_name", "Firma " + id},
              {"contact_name", "Jan Nowak"},
              {"contact_email", "jan@firma.pl"},
              {"contact_phone", nullptr},
              {"business_description", "Serwis sprężarek"},
              {"industry", nullptr},
              {"approximate_employee_count", 12},
              {"status", status},
              {"owner_note", nullptr},
              {"created_at", created},
              {"service_company_id", nullptr},
              {"assigned_program_id", nullptr}};
}

// The fixture wires a repository to the fake backend with the client alone, leaving gateway and
// policy at their defaults. The world must stay declared before the repository, since members are
// initialized in declaration order and the repository's initializer reads world.client.
struct ApplicationsFixture : ::testing::Test {
  testing::StoreTestWorld world;
  CommercialConfigurationRepository commerce{world.client};
  // Holds the parameters of each review call in order of arrival, so the last element belongs to
  // the latest call.
  std::vector<Json> reviews;

  void SetUp() override {
    // The rows are stored neither oldest first nor newest first: January, March, February. The
    // newest, "a-3", sits in the middle, so code that took the first or last stored row without
    // sorting would fail the tests.
    world.fake->setTable("service_company_recruitment_applications",
                         Json::array({applicationRow("a-1", "pending", "2026-01-01T00:00:00Z"),
                                      applicationRow("a-3", "waitlisted", "2026-03-01T00:00:00Z"),
                                      applicationRow("a-2", "rejected", "2026-02-01T00:00:00Z")}));
    // The handler keeps a copy of the parameters for later checks and answers null, which the
    // review must accept as success. It captures the fixture itself, so it depends on the fixture
    // outliving the calls.
    world.fake->onRpc("review_service_company_recruitment_application", [this](const Json& p, const auto&) {
      reviews.push_back(p);
      return Json(nullptr);
    });
  }
  // Settles a future against this fixture's world and hands back its value, so a test can read a
  // result in one expression. Calls expected to fail go through settledFailure instead.
  template <class T>
  T run(kit::Future<T> future) {
    return testing::settledValue(world, std::move(future));
  }
};

TEST_F(ApplicationsFixture, MyApplicationIsTheNewestOneOrNothing) {
  const auto mine = run(commerce.getMyRecruitmentApplication());
  ASSERT_TRUE(mine.has_value());
  EXPECT_EQ(mine->id, "a-3");
  EXPECT_EQ(mine->status, RecruitmentApplicationStatus::waitlisted);
  // Choosing the newest row must take exactly one request, with sorting and limiting left to the
  // backend rather than done over a full list.
  const auto calls = world.fake->callsTo("GET", "/rest/v1/service_company_recruitment_applications");
  ASSERT_EQ(calls.size(), 1u);
  const std::string& url = calls.back().url;
  // PostgreSQL puts nulls first in a descending sort. Without nullslast, a row with no creation
  // time would come back as the newest one.
  EXPECT_NE(url.find("order=created_at.desc.nullslast"), std::string::npos) << url;
  EXPECT_NE(url.find("limit=1"), std::string::npos) << url;
  EXPECT_EQ(url.find("eq."), std::string::npos) << "no filter: the backend decides what the caller sees";

  // An empty table is a normal answer: the future succeeds with an empty optional rather than
  // failing.
  world.fake->setTable("service_company_recruitment_applications", Json::array());
  EXPECT_FALSE(run(commerce.getMyRecruitmentApplication()).has_value());
}

TEST_F(ApplicationsFixture, TheOperatorSeesEveryApplicationNewestFirst) {
  const auto all = run(commerce.getRecruitmentApplicationsForPlatformOwner());
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].id, "a-3");
  EXPECT_EQ(all[1].id, "a-2");
  EXPECT_EQ(all[2].id, "a-1");
  EXPECT_EQ(all[0].approximateEmployeeCount, 12);
  EXPECT_EQ(all[0].businessDescription, "Serwis sprężarek");

  // The broken row is "a-2", stored second but created later than "a-1". Sorting puts it first in
  // the reply, which is why the expected message says [0] and not [1].
  world.fake->setTable(
      "service_company_recruitment_applications",
      Json::array({applicationRow("a-1", "pending", "2026-01-01T00:00:00Z"),
                   kit::testing::jsonWithout(applicationRow("a-2", "approved", "2026-02-01T00:00:00Z"),
                                             {"contact_email"})}));
  // One bad row fails the whole read. The intact "a-1" is not returned as a partial list.
  EXPECT_EQ(testing::settledFailure(world, commerce.getRecruitmentApplicationsForPlatformOwner()),
            "service_company_recruitment_applications[0]: contact_email is required");
}

TEST_F(ApplicationsFixture, AReviewSendsTheDatabaseStatusAndNoAssignment) {
  // The expected wire values are Json rather than text, so that a case can demand a real null and
  // tell it apart from "".
  struct Case {
    const char* name;
    RecruitmentApplicationStatus status;
    std::optional<std::string> note;
    Json wireStatus;
    Json wireNote;
  };
  // The notes cover three forms that must stay distinct: padded text keeps its blanks, a missing
  // note becomes null, and an empty note stays "". The first status also shows that the wire text,
  // "needs_information", differs from the enumerator's spelling.
  const std::vector<Case> cases = {
      {"needs information with a note", RecruitmentApplicationStatus::needsInformation, " Prosimy o NIP ",
       "needs_information", " Prosimy o NIP "},
      {"approved without a note", RecruitmentApplicationStatus::approved, std::nullopt, "approved", nullptr},
      {"back to pending", RecruitmentApplicationStatus::pending, "", "pending", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty failure text means that the call succeeded. The id is given as " a-1 " and must
    // arrive as "a-1", although the note's blanks are kept.
    EXPECT_EQ(
        testing::settledFailure(world, commerce.reviewRecruitmentApplication(
                                           RecruitmentApplicationId::require(" a-1 "), c.note, c.status)),
        "");
    // This has to be an ASSERT, because back() on an empty vector is undefined behaviour.
    ASSERT_FALSE(reviews.empty());
    // Comparing the whole object also catches a missing or an additional parameter. The
    // organization and programme keys must be present with null, not left out.
    EXPECT_EQ(reviews.back(), (Json{{"application_id_input", "a-1"},
                                    {"status_input", c.wireStatus},
                                    {"owner_note_input", c.wireNote},
                                    {"service_company_id_input", nullptr},
                                    {"program_key_input", nullptr}}));
  }
}

TEST_F(ApplicationsFixture, CallsRunTheFaultMatrix) {
  // Applications carry no organization of the caller: a reply of any row is accepted.
  const auto passThrough = testing::passThroughFaults(FaultOutcome::succeeds());
  const Json foreign = applicationRow("a-x", "approved", "2026-01-01T00:00:00Z");
  // The read's value is discarded because the matrix judges only how a call ends, and each of the
  // three runs needs the same kind of future.
  testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/service_company_recruitment_applications",
       .foreignReply = Json::array({foreign}),
       .call = [&] { return testing::discard(commerce.getMyRecruitmentApplication()); }},
      passThrough);
  testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/service_company_recruitment_applications",
       .foreignReply = Json::array({foreign}),
       .call = [&] { return testing::discard(commerce.getRecruitmentApplicationsForPlatformOwner()); }},
      passThrough);
  // The review already yields no value, so it needs no discard. Its foreign reply is an array of
  // rows, which the review must accept as it does null.
  testing::runStoreFaultMatrix(world,
                               {.method = "POST",
                                .path = "/rest/v1/rpc/review_service_company_recruitment_application",
                                .foreignReply = Json::array({foreign}),
                                .call =
                                    [&] {
                                      return commerce.reviewRecruitmentApplication(
                                          RecruitmentApplicationId::require("a-1"), std::nullopt,
                                          RecruitmentApplicationStatus::rejected);
                                    }},
                               passThrough);
}

}  // namespace
}  // namespace talvaris
