// The service-request row reader, the read store and the writer: rows read strictly, the fault matrix over
// both, the writer's outcome row and its code table, and the parameters each RPC sends.
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/read_failure.h"
#include "src/l10n/testing/keyed_failure_text.h"
#include "src/modules/service_requests/data/service_request_read_store.h"
#include "src/modules/service_requests/data/service_request_writer.h"
#include "src/modules/service_requests/testing/service_request_test_support.h"
#include "src/modules/service_requests/texts/service_requests_keyed_texts.h"

namespace talvaris::service_requests {
namespace {

using kit::Json;
using talvaris::testing::FaultOutcome;
using talvaris::testing::StoreFault;
// The two organization ids differ in their last digit only, so a check that compared just a part
// of them would let the foreign row through.
constexpr const char* kOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";
constexpr const char* kOtherOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c02";
constexpr const char* kRequestId = "9a8b7c6d-1e2f-4a3b-8c4d-5e6f7a8b9c01";

// The valid row that the tests vary one column at a time. It carries some traps on purpose: blanks
// around the title, a null device, and an update time with microseconds. Changing a value here
// shifts the expectations of the mapper and store tests below.
Json requestRow(const std::string& id = kRequestId, const std::string& organization = kOrg) {
  return Json{{"id", id},
              {"organization_id", organization},
              {"customer_id", "c-1"},
              {"device_id", Json()},
              {"title", " Wyciek z kotła "},
              {"description", "Kocioł w hali cieknie od rana."},
              {"priority", "high"},
              {"status", "in_progress"},
              {"due_date", "2025-03-05"},
              {"created_at", "2025-03-01T08:00:00.000000+00:00"},
              {"updated_at", "2025-03-02T09:15:30.123456+00:00"}};
}

// Takes the row by value, so the caller's row stays as it was and can be used for the next
// variation. A key that is already there gets the new value.
Json withKey(Json row, const std::string& key, Json value) {
  kit::JsonObjectBuilder b(row);
  b.set(key, std::move(value));
  return std::move(b).build();
}

// Turns a refusal into its message, so a table can hold "" for an accepted reply and the failure
// key for a refused one. Only exceptions derived from std::exception are caught; anything else
// leaves the helper and fails the test.
std::string readFailure(const std::function<void()>& run) {
  try {
    run();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(ServiceRequestReadFailureText, TheKeyNamesItsRowInEveryLanguage) {
  // The key is compared with the literal once, here. The other tests use kKey, so a renamed key
  // shows up in this test and not in each of them.
  const std::exception_ptr failure = std::make_exception_ptr(ServiceRequestReadFailure());
  EXPECT_EQ(failureKeyOf(failure), "requestsUnreadable");
  talvaris::testing::expectKeyedTexts<ServiceRequestsTexts>(
      {{ServiceRequestReadFailure::kKey, "Nie można odczytać zgłoszeń serwisowych.",
        "The service requests cannot be read.", "Die Serviceanfragen können nicht gelesen werden."}});
}

TEST(ServiceRequestRows, ReadsRowsStrictlyAndRejectsTheWholeReply) {
  const ServiceRequestReadRowMapper mapper;
  const Json good = requestRow();
  const std::string refused = ServiceRequestReadFailure::kKey;
  struct Row {
    const char* name;
    Json reply;
    std::string error;  // "" when accepted
  };
  // The table draws the line between tolerated and refused values. Blanks around the organization
  // or the priority are trimmed, but the case of a status is not folded. A null customer means
  // none and passes, while an empty text in the same column is refused. One foreign row among good
  // ones costs the whole list, so callers do not get a shortened result.
  const std::vector<Row> rows{
      {"no requests", Json::array(), ""},
      {"one row", Json::array({good}), ""},
      {"the organization with surrounding blanks",
       Json::array({withKey(good, "organization_id", std::string(" ") + kOrg + " ")}), ""},
      {"one row of another organization among good ones",
       Json::array({good, requestRow("r-2", kOtherOrg), requestRow("r-3")}), refused},
      {"an object instead of a list", good, refused},
      {"a list holding a number", Json::array({1}), refused},
      {"an empty customer id", Json::array({withKey(good, "customer_id", "")}), refused},
      {"a null customer id", Json::array({withKey(good, "customer_id", Json())}), ""},
      {"a capitalised status", Json::array({withKey(good, "status", "In_progress")}), refused},
      {"a status of the portal", Json::array({withKey(good, "status", "open")}), refused},
      {"a fifth priority", Json::array({withKey(good, "priority", "urgent")}), refused},
      {"a priority with blanks", Json::array({withKey(good, "priority", " low ")}), ""},
      {"a blank title", Json::array({withKey(good, "title", "  ")}), refused},
      {"a null due date", Json::array({withKey(good, "due_date", Json())}), ""},
      {"a due date that is no date", Json::array({withKey(good, "due_date", "5 marca")}), refused},
      {"a numeric creation time", Json::array({withKey(good, "created_at", 1740816000)}), refused},
      {"a device id that is no UUID", Json::array({withKey(good, "device_id", "dev-7")}), ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The mapped rows are dropped here, as only acceptance or refusal counts; the values are
    // checked once below.
    EXPECT_EQ(readFailure([&] { mapper.mapList(row.reply, OrganizationId::require(kOrg)); }), row.error);
  }
  // A due date is a calendar day read in local time, so the zone is pinned to keep the test
  // independent of the machine. Under it "2025-03-05" must be local midnight of that day, not
  // midnight in UTC.
  kit::testing::ScopedLocalTimeZone warsaw("Europe/Warsaw");
  ServiceRequestReadModel request = mapper.mapList(Json::array({good}), OrganizationId::require(kOrg)).at(0);
  EXPECT_EQ(request.title, "Wyciek z kotła");
  EXPECT_EQ(request.status, ServiceRequestStatus::inProgress);
  EXPECT_EQ(request.priority, ServiceRequestPriority::high);
  EXPECT_EQ(request.dueDate, kit::DateTime::local(2025, 3, 5));
  // The microseconds must survive the read, because the update time goes back to the backend as
  // the expected version in update and cancel.
  EXPECT_EQ(request.updatedAt.microsecond(), 123456);
  // The row has customer c-1 and a null device, and this pair gives customerGeneral.
  EXPECT_EQ(request.variant(), ServiceRequestVariant::customerGeneral);
  // A null reply to a single read means that there is no such request and is not a failure. A list
  // in the same place is refused, even if it holds one good row.
  EXPECT_EQ(mapper.mapSingle(Json(), OrganizationId::require(kOrg)), std::nullopt);
  EXPECT_EQ(readFailure([&] { mapper.mapSingle(Json::array({good}), OrganizationId::require(kOrg)); }),
            refused);
}

// Each required column absent, or null, refuses the row: never read as an empty or default value.
TEST(ServiceRequestRows, EveryRequiredColumnMustBeThere) {
  const ServiceRequestReadRowMapper mapper;
  const std::string refused = ServiceRequestReadFailure::kKey;
  // The unchanged row has to pass first. If it were refused already, the refusals in the loop
  // would say nothing about the missing column.
  ASSERT_EQ(readFailure([&] { mapper.mapRow(requestRow(), OrganizationId::require(kOrg)); }), "");
  for (const char* column :
       {"id", "organization_id", "title", "description", "priority", "status", "created_at", "updated_at"}) {
    SCOPED_TRACE(column);
    // withKey can only set a key, so the absent column is made by copying the members one by one
    // and leaving that one out. Absent and null are different JSON, and both are tried.
    kit::JsonObjectBuilder without;
    const Json row = requestRow();
    for (const kit::JsonMember& member : row.members()) {
      if (member.key != column) without.set(std::string(member.key), member.value);
    }
    const Json absent = std::move(without).build();
    EXPECT_EQ(readFailure([&] { mapper.mapRow(absent, OrganizationId::require(kOrg)); }), refused);
    EXPECT_EQ(
        readFailure([&] { mapper.mapRow(withKey(row, column, Json()), OrganizationId::require(kOrg)); }),
        refused);
  }
}

TEST(ServiceRequestReadStore, ReadsTheOrganizationsRequestsNewestFirst) {
  talvaris::testing::StoreTestWorld world;
  // The older row is put in first, so the expected order cannot come from the order of the table:
  // r-old is from January, and r-new keeps the created_at of 1 March. The foreign row must be kept
  // out by the query, since the mapper would refuse the whole reply if it arrived.
  world.fake->setTable("service_requests",
                       Json::array({withKey(requestRow("r-old"), "created_at", "2025-01-01T00:00:00Z"),
                                    requestRow("r-new"), requestRow("r-foreign", kOtherOrg)}));
  SupabaseOrganizationServiceRequestReadStore store(world.client);
  std::vector<ServiceRequestReadModel> requests =
      talvaris::testing::settledValue(world, store.getForOrganization(OrganizationId::require(kOrg)));
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].id, "r-new");
  EXPECT_EQ(requests[1].id, "r-old");
  // The last call is the list read only as long as no other read follows. The url checks therefore
  // stand before the two reads by id.
  const auto& call = world.fake->calls().back();
  // The columns are named one by one in the request, and the newest-first order is asked of the
  // backend.
  EXPECT_NE(call.url.find("select=id"), std::string::npos) << call.url;
  EXPECT_NE(call.url.find("updated_at"), std::string::npos) << call.url;
  EXPECT_NE(call.url.find("order=created_at.desc"), std::string::npos) << call.url;

  // A request of another organization looks the same as one that does not exist: an empty result
  // and no failure.
  EXPECT_EQ(talvaris::testing::settledValue(
                world, store.getByIdForOrganization(OrganizationId::require(kOrg),
                                                    ServiceRequestId::require("r-foreign"))),
            std::nullopt);
  std::optional<ServiceRequestReadModel> one = talvaris::testing::settledValue(
      world, store.getByIdForOrganization(OrganizationId::require(kOrg), ServiceRequestId::require("r-new")));
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(one->id, "r-new");
}

// Every fault of a read is the one read failure: the callers cannot tell a refusal from a bad row.
std::vector<talvaris::testing::StoreFaultCase> allReadFailures() {
  // Built from the full list of faults, so a fault added there is covered here without a change to
  // this table.
  std::vector<talvaris::testing::StoreFaultCase> table;
  for (StoreFault fault : talvaris::testing::allStoreFaults())
    table.push_back(
        {fault, FaultOutcome::throws<ServiceRequestReadFailure>(ServiceRequestReadFailure::kKey)});
  return table;
}

TEST(ServiceRequestReadStore, EveryFaultIsTheReadFailure) {
  talvaris::testing::StoreTestWorld world;
  // A good row is in place, so a failure in the matrix comes from the fault and not from the data.
  world.fake->setTable("service_requests", Json::array({requestRow()}));
  SupabaseOrganizationServiceRequestReadStore store(world.client);
  // The list read and the read by id are run apart because their replies differ in shape: the
  // foreign reply is a list here and a bare object below.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/service_requests",
       .foreignReply = Json::array({requestRow(kRequestId, kOtherOrg)}),
       .call =
           [&] {
             // Only whether the read settles or fails matters to the matrix, so the rows are
             // discarded.
             return talvaris::testing::discard(store.getForOrganization(OrganizationId::require(kOrg)));
           }},
      allReadFailures());
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/service_requests",
       .foreignReply = requestRow(kRequestId, kOtherOrg),
       .call =
           [&] {
             return talvaris::testing::discard(store.getByIdForOrganization(
                 OrganizationId::require(kOrg), ServiceRequestId::require(kRequestId)));
           }},
      allReadFailures());
}

TEST(ServiceRequestWriter, ReadsTheOutcomeRowByItsTable) {
  const Json uuid = kRequestId;
  // Builds a reply of one row whose flag is called "updated", with a valid request id unless a
  // case gives another. Each case can then spoil a single part and leave the rest good.
  auto outcome = [&](Json flag, Json codes, Json id = Json(kRequestId)) {
    kit::JsonObjectBuilder row;
    row.set("updated", std::move(flag));
    row.set("request_id", std::move(id));
    row.set("blocker_codes", std::move(codes));
    return Json::array({std::move(row).build()});
  };
  struct Case {
    const char* name;
    Json reply;
    std::string result;
  };
  // Success needs all of it at once: exactly one row in a list, a true flag, a UUID as request id,
  // and an empty list of blockers. A false flag is "blocked" only when it brings codes. These are
  // trimmed and keep their order, so " linked_machine_service_work_order " followed by
  // "invoice_open" reads as linked, then unknown. Contradictions, such as a true flag with a
  // blocker, end as unavailable.
  const std::vector<Case> cases{
      {"updated without blockers", outcome(true, Json::array()), "success"},
      {"updated with a blocker", outcome(true, Json::array({"linked_machine_service_work_order"})),
       "unavailable"},
      {"not updated without blockers", outcome(false, Json::array()), "unavailable"},
      {"not updated, known then unknown blocker",
       outcome(false, Json::array({" linked_machine_service_work_order ", "invoice_open"})),
       "blocked:linked:unknown"},
      {"blocked by an active work order", outcome(false, Json::array({"active_machine_service_work_order"})),
       "blocked:active"},
      {"the flag as a text", outcome("true", Json::array()), "unavailable"},
      {"no blocker codes", Json::array({Json{{"updated", true}, {"request_id", kRequestId}}}), "unavailable"},
      {"blocker codes as a text", outcome(false, "active_machine_service_work_order"), "unavailable"},
      {"a blocker code that is a number", outcome(false, Json::array({7})), "unavailable"},
      {"an upper-case request id", outcome(true, Json::array(), "9A8B7C6D-1E2F-4A3B-8C4D-5E6F7A8B9C01"),
       "success"},
      {"a request id that is no UUID", outcome(true, Json::array(), "r-1"), "unavailable"},
      {"two rows",
       Json::array({outcome(true, Json::array()).elements()[0], outcome(true, Json::array()).elements()[0]}),
       "unavailable"},
      {"a bare object", outcome(true, Json::array()).elements()[0], "unavailable"},
      {"null", Json(), "unavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing::writeResultText(serviceRequestMutationOutcome(c.reply, "updated")), c.result);
  }
  // The flag's name is part of the contract. The reply that is a success for "updated" has no
  // "cancelled" column, so read under that name it is unavailable.
  EXPECT_EQ(
      testing::writeResultText(serviceRequestMutationOutcome(outcome(true, Json::array()), "cancelled")),
      "unavailable");
}

TEST(ServiceRequestWriter, MapsBackendCodesByOneTable) {
  struct Case {
    const char* code;
    WriteOutcome expected;
  };
  using Code = WriteOutcome;
  // Four codes have a meaning of their own. All others tried here, including a unique violation
  // (23505) and an empty code, fall through to unavailable, so an unknown error is not presented
  // as the user's invalid input.
  for (const Case& c :
       {Case{"22023", Code::invalid}, Case{"42501", Code::denied}, Case{"PGRST301", Code::denied},
        Case{"40001", Code::conflict}, Case{"22P02", Code::unavailable}, Case{"23505", Code::unavailable},
        Case{"PGRST205", Code::unavailable}, Case{"P0001", Code::unavailable}, Case{"", Code::unavailable}}) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(serviceRequestWriteFailureCodeFor(c.code), c.expected);
  }
}

// A backend whose three RPCs succeed and record what they were sent. The handlers keep a pointer
// to this object, so it must stay where it is for as long as the fake backend can call them.
struct WriterWorld : talvaris::testing::StoreTestWorld {
  WriterWorld() {
    for (const char* name :
         {"create_service_request_for_organization", "update_service_request_for_organization",
          "cancel_service_request_for_organization"}) {
      // The name is captured as a pointer by value. It points to a string literal, so it is still
      // valid after the loop has ended.
      fake->onRpc(name, [this, name](const Json& params, const kit::backend::testing::CallContext&) {
        sent[name] = params;
        // The replies differ in shape: create answers with the bare id, the other two with an
        // outcome row whose flag is named after the action.
        if (std::string(name).starts_with("create")) return Json(kRequestId);
        const char* flag = std::string(name).starts_with("update") ? "updated" : "cancelled";
        return Json::array(
            {Json{{flag, true}, {"request_id", kRequestId}, {"blocker_codes", Json::array()}}});
      });
    }
  }
  // Holds the parameters of the latest call for each RPC. Reading a missing name with [] inserts a
  // null entry, so a call that was never made shows up as a failed comparison, and emptiness has
  // to be checked before any such lookup.
  std::map<std::string, Json> sent;
  // Uses the client of the base class, which is complete before the members of this struct are
  // built.
  SupabaseOrganizationServiceRequestWriter writer{client};
};

TEST(ServiceRequestWriter, SendsTrimmedParametersAndRefusesBlankTextsWithoutACall) {
  WriterWorld world;
  struct Case {
    const char* name;
    CreateServiceRequestCommand command;
    std::string result;
  };
  // One text is made of blanks and the other is empty. Both are refused, as the check looks at the
  // trimmed text.
  const std::vector<Case> cases{
      {"a blank title",
       {.organizationId = OrganizationId::require(kOrg), .title = "   ", .description = "opis"},
       "invalidCommand"},
      {"a blank description",
       {.organizationId = OrganizationId::require(kOrg), .title = "Tytuł", .description = ""},
       "invalidCommand"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(
        testing::writeResultText(talvaris::testing::settledValue(world, world.writer.create(c.command))),
        c.result);
  }
  // Nothing recorded means that the commands were refused before any RPC. The check has to stay
  // ahead of the lookups by name below.
  EXPECT_TRUE(world.sent.empty());

  // Each field carries something to normalise: blanks around the organization, the device and both
  // texts, and a customer id of blanks only, which must be sent as null and not as an empty text.
  CreateServiceRequestCommand create{.organizationId = OrganizationId::require(std::string(" ") + kOrg),
                                     .customerId = CustomerId::from("  "),
                                     .deviceId = DeviceId::from(" d-1 "),
                                     .title = " Wyciek ",
                                     .description = " Kocioł cieknie ",
                                     .priority = ServiceRequestPriority::critical,
                                     .dueDate = kit::DateTime::local(2025, 3, 5)};
  EXPECT_EQ(testing::writeResultText(talvaris::testing::settledValue(world, world.writer.create(create))),
            "success");
  // The whole object is compared, so a parameter that is missing, added or misnamed fails the test
  // as well as a wrong value.
  EXPECT_EQ(world.sent["create_service_request_for_organization"],
            (Json{{"organization_id_input", kOrg},
                  {"customer_id_input", Json()},
                  {"device_id_input", "d-1"},
                  {"title_input", "Wyciek"},
                  {"description_input", "Kocioł cieknie"},
                  {"priority_input", "critical"},
                  {"due_date_input", "2025-03-05"}}));

  // Priority and due date are left out on purpose to show what is sent for them: "normal" and an
  // explicit null, so the key is still there.
  UpdateServiceRequestCommand update{
      .organizationId = OrganizationId::require(kOrg),
      .requestId = ServiceRequestId::require(kRequestId),
      .title = "Tytuł",
      .description = "Opis",
      .expectedUpdatedAt = kit::parseIso8601("2025-03-02T09:15:30.123456+00:00")};
  EXPECT_EQ(testing::writeResultText(talvaris::testing::settledValue(world, world.writer.update(update))),
            "success");
  const Json& sentUpdate = world.sent["update_service_request_for_organization"];
  EXPECT_EQ(sentUpdate.at("due_date_input"), Json());
  EXPECT_EQ(sentUpdate.at("priority_input"), "normal");
  // The expected time goes out in UTC with its microseconds kept. Cut to milliseconds it would be
  // .123 and no longer equal the stored .123456, and the version comparison would fail for a row
  // nobody had changed.
  EXPECT_EQ(sentUpdate.at("expected_updated_at_input"), "2025-03-02T09:15:30.123456Z");
  EXPECT_EQ(sentUpdate.at("request_id_input"), kRequestId);

  CancelServiceRequestCommand cancel{.organizationId = OrganizationId::require(kOrg),
                                     .requestId = ServiceRequestId::require(kRequestId),
                                     .expectedUpdatedAt = kit::parseIso8601("2025-03-02T09:15:30Z")};
  EXPECT_EQ(testing::writeResultText(talvaris::testing::settledValue(world, world.writer.cancel(cancel))),
            "success");
  // A time with no fraction is written with three digits, so 09:15:30 becomes "09:15:30.000Z". It
  // is the same instant in another spelling.
  EXPECT_EQ(world.sent["cancel_service_request_for_organization"],
            (Json{{"organization_id_input", kOrg},
                  {"request_id_input", kRequestId},
                  {"expected_updated_at_input", "2025-03-02T09:15:30.000Z"}}));
}

TEST(ServiceRequestWriter, ACreateIsSuccessOnlyForAnIdReply) {
  struct Case {
    const char* name;
    Json reply;
    std::string result;
  };
  // Create accepts a bare UUID in either case and nothing else. Even a one-row list holding a good
  // id is unavailable, unlike update and cancel, which do answer with a list. Without a usable id
  // the writer does not claim that the request was created.
  for (const Case& c : {Case{"a UUID", kRequestId, "success"},
                        Case{"an upper-case UUID", "9A8B7C6D-1E2F-4A3B-8C4D-5E6F7A8B9C01", "success"},
                        Case{"a one-row list", Json::array({Json{{"id", kRequestId}}}), "unavailable"},
                        Case{"null", Json(), "unavailable"}, Case{"a number", 42, "unavailable"},
                        Case{"a short text", "r-1", "unavailable"}}) {
    SCOPED_TRACE(c.name);
    talvaris::testing::StoreTestWorld world;
    // The handler keeps its own copy of the reply, so it does not depend on the loop variable when
    // the call arrives.
    world.fake->onRpc(
        "create_service_request_for_organization",
        [reply = c.reply](const Json&, const kit::backend::testing::CallContext&) { return reply; });
    SupabaseOrganizationServiceRequestWriter writer(world.client);
    CreateServiceRequestCommand command{
        .organizationId = OrganizationId::require(kOrg), .title = "T", .description = "D"};
    EXPECT_EQ(testing::writeResultText(talvaris::testing::settledValue(world, writer.create(command))),
              c.result);
  }
}

// The writer never throws: the matrix sees its result as the text of a StateError.
TEST(ServiceRequestWriter, TheFaultMatrixEndsInFailureResults) {
  WriterWorld world;
  // One table serves all three writes, so cancel, update and create must report the same fault in
  // the same way.
  const std::vector<talvaris::testing::StoreFaultCase> table = testing::writeFaultCases();
  // The foreign reply has a true flag and no blockers, so it would pass for a success but for its
  // request id, which is not the one that was sent and not a UUID either.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/cancel_service_request_for_organization",
       .foreignReply = Json::array(
           {Json{{"cancelled", true}, {"request_id", "r-other"}, {"blocker_codes", Json::array()}}}),
       .call =
           [&] {
             CancelServiceRequestCommand command{.organizationId = OrganizationId::require(kOrg),
                                                 .requestId = ServiceRequestId::require(kRequestId)};
             // The writer reports a failure as a value, while the matrix looks for an error. The
             // conversion makes the two comparable.
             return testing::writeResultAsError(world.writer.cancel(command));
           }},
      table);
  // Same reply as for cancel, but with the flag under "updated". With the other name the row would
  // be refused for its missing flag and the request id would not be put to the test.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/update_service_request_for_organization",
       .foreignReply = Json::array(
           {Json{{"updated", true}, {"request_id", "r-other"}, {"blocker_codes", Json::array()}}}),
       .call =
           [&] {
             UpdateServiceRequestCommand command{.organizationId = OrganizationId::require(kOrg),
                                                 .requestId = ServiceRequestId::require(kRequestId),
                                                 .title = "T",
                                                 .description = "D",
                                                 .expectedUpdatedAt = kit::DateTime::utc(2025, 3, 2, 9)};
             return testing::writeResultAsError(world.writer.update(command));
           }},
      table);
  // A create has no earlier id to compare the reply with, so its bad reply is one of the wrong
  // shape: a one-row list where a bare id is expected.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/create_service_request_for_organization",
       .foreignReply = Json::array({Json{{"id", kRequestId}}}),
       .call =
           [&] {
             // Title and description must not be blank here, or the command would be refused
             // before the call and the faults would never be met.
             CreateServiceRequestCommand command{
                 .organizationId = OrganizationId::require(kOrg), .title = "T", .description = "D"};
             return testing::writeResultAsError(world.writer.create(command));
           }},
      table);
}

}  // namespace
}  // namespace talvaris::service_requests
