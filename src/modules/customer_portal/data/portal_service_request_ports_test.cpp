// The portal's service-request ports on the wire: the customer-scoped reads (blank ids, the whole reply
// refused for one foreign row), the writer's parameters, reply and code table, the device choices (the
// module asked first, strict ids, names from what a device has, the order), portalCustomerFingerprint,
// and the fault matrix over all.
#include "src/modules/customer_portal/data/portal_service_request_ports.h"

#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/state/provider_container.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/customer_portal/logic/customer_portal_sections.h"
#include "src/modules/service_requests/testing/service_request_test_support.h"
#include "src/platform/membership_role.h"
#include "src/platform/platform_context.h"

namespace talvaris::customer_portal {
namespace {

using kit::Json;
using talvaris::testing::FaultOutcome;
using talvaris::testing::StoreFault;
// The two organization ids differ in their last digit alone, so telling a foreign row apart takes
// a comparison of the whole id. kPortalRequest has the form of a UUID because the writer takes no
// other text as a new id.
constexpr const char* kPortalOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";
constexpr const char* kPortalOtherOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c02";
constexpr const char* kPortalRequest = "9a8b7c6d-1e2f-4a3b-8c4d-5e6f7a8b9c01";

// Builds a request row that by default belongs to kPortalOrg and customer c-1, so a test names
// just the field it is about. The customer is a Json and not a string, which lets a test pass
// Json() for a null customer_id.
Json portalRequestRow(const std::string& id, const std::string& organization = kPortalOrg,
                      Json customer = Json("c-1")) {
  return Json{{"id", id},
              {"organization_id", organization},
              {"customer_id", std::move(customer)},
              {"device_id", Json()},
              {"title", "Wyciek"},
              {"description", "Kocioł cieknie."},
              {"priority", "high"},
              {"status", "new"},
              {"due_date", Json()},
              {"created_at", "2025-03-01T08:00:00Z"},
              {"updated_at", "2025-03-01T08:00:00Z"}};
}

// The serial, manufacturer and model are Json, so a test can pass null, blank text or a number.
// The organization is fixed: a device row becomes foreign here through its customer alone.
Json portalDeviceRow(const std::string& id, Json serial, const std::string& customer = "c-1",
                     Json manufacturer = Json("Acme"), Json model = Json("X1")) {
  return Json{{"id", id},
              {"customer_id", customer},
              {"manufacturer", std::move(manufacturer)},
              {"model", std::move(model)},
              {"serial_number", serial},
              {"organization_id", kPortalOrg},
              {"archived_at", Json()}};
}

// A list read is all or nothing. In the three refused cases r-1 is a good row, yet the one bad row
// beside it turns the whole read into the failure; r-1 is not handed out alone.
TEST(CustomerServiceRequestReadStore, ReadsOnlyTheCustomersRequests) {
  const std::string refused = service_requests::ServiceRequestReadFailure::kKey;
  struct Case {
    const char* name;
    Json rows;
    // The expected failure key; an empty text means the read succeeds and count applies.
    std::string failure;
    std::size_t count;
  };
  for (const Case& c : std::vector<Case>{
           {"none", Json::array({}), "", 0},
           {"two of the customer", Json::array({portalRequestRow("r-1"), portalRequestRow("r-2")}), "", 2},
           {"one of another organization",
            Json::array({portalRequestRow("r-1"), portalRequestRow("r-2", kPortalOtherOrg)}), refused, 0},
           {"one of another customer",
            Json::array({portalRequestRow("r-1"), portalRequestRow("r-2", kPortalOrg, Json("c-2"))}), refused,
            0},
           {"one without customer", Json::array({portalRequestRow("r-1", kPortalOrg, Json())}), refused,
            0}}) {
    SCOPED_TRACE(c.name);
    talvaris::testing::StoreTestWorld world;
    // The body is injected as it stands, whatever the query asks for. The filters in the URL
    // therefore cannot hide a foreign row, and the refusal has to come from the store's own look
    // at the rows. The status is 200, so nothing but the content can be the cause.
    world.fake->inject("GET", "/rest/v1/service_requests",
                       kit::backend::testing::InjectedFailure::httpStatus(200, kit::json::compact(c.rows)));
    SupabaseCustomerServiceRequestReadStore store(world.client);
    // Both ids carry a blank on purpose. The URL check below looks for the organization id
    // directly after "eq.", which a leading blank that had been sent along would break.
    auto read = store.listForCustomer(OrganizationId::require(std::string(" ") + kPortalOrg),
                                      CustomerId::require("c-1 "));
    EXPECT_EQ(talvaris::testing::settledFailure(world, read), c.failure);
    if (c.failure.empty()) {
      EXPECT_EQ(read.value().size(), c.count);
    }
    // The query is checked in the refused cases as well: the store narrows by organization and
    // customer in the request and still examines the rows that come back.
    const auto& url = world.fake->calls().back().url;
    EXPECT_NE(url.find(std::string("organization_id=eq.") + kPortalOrg), std::string::npos) << url;
    EXPECT_NE(url.find("customer_id=eq.c-1"), std::string::npos) << url;
    EXPECT_NE(url.find("order=created_at.desc"), std::string::npos) << url;
  }
}

// The table holds one request of c-1 and one of c-2. Asked for as c-1, the second reads as nullopt
// and not as ServiceRequestReadFailure, so somebody else's request simply is not found.
TEST(CustomerServiceRequestReadStore, ReadsOneRequestOrNone) {
  talvaris::testing::StoreTestWorld world;
  world.fake->setTable(
      "service_requests",
      Json::array({portalRequestRow(kPortalRequest), portalRequestRow("r-other", kPortalOrg, Json("c-2"))}));
  SupabaseCustomerServiceRequestReadStore store(world.client);
  std::optional<service_requests::ServiceRequestReadModel> found = talvaris::testing::settledValue(
      world, store.getByIdForCustomer(OrganizationId::require(kPortalOrg), CustomerId::require("c-1"),
                                      ServiceRequestId::require(kPortalRequest)));
  // Stops the test here when nothing was found, because the next line dereferences the optional.
  ASSERT_TRUE(found);
  EXPECT_EQ(found->id, kPortalRequest);
  EXPECT_EQ(
      talvaris::testing::settledValue(
          world, store.getByIdForCustomer(OrganizationId::require(kPortalOrg), CustomerId::require("c-1"),
                                          ServiceRequestId::require("r-other"))),
      std::nullopt);
}

// The function must answer with a bare text that is a UUID. Blanks around it and upper-case digits
// are accepted, while a record is refused even though its id field holds a valid UUID.
TEST(CustomerServiceRequestWriter, SendsTheCommandAndReadsTheNewId) {
  struct Case {
    const char* name;
    Json reply;
    std::string result;
  };
  for (const Case& c :
       std::vector<Case>{{"a UUID with blanks", Json(std::string(" ") + kPortalRequest + " "), "success"},
                         {"upper-case digits", Json("9A8B7C6D-1E2F-4A3B-8C4D-5E6F7A8B9C01"), "success"},
                         {"a number", Json(7), "unavailable"},
                         {"a record", Json{{"id", kPortalRequest}}, "unavailable"},
                         {"no UUID", Json("r-1"), "unavailable"}}) {
    SCOPED_TRACE(c.name);
    talvaris::testing::StoreTestWorld world;
    Json sent;
    // Keeps the parameters in sent so they can be examined after the call has settled. The
    // variable belongs to the loop body, so nothing from the case before can pass the checks.
    world.fake->onRpc(
        "create_service_request_for_customer",
        [&sent, reply = c.reply](const Json& params, const kit::backend::testing::CallContext&) {
          sent = params;
          return reply;
        });
    SupabaseCustomerServiceRequestWriter writer(world.client);
    // The command is untidy on purpose: a device id of blanks has to arrive as null, and " Wyciek
    // " as "Wyciek".
    CreateCustomerServiceRequestCommand command{
        .organizationId = OrganizationId::require(kPortalOrg),
        .deviceId = DeviceId::from("   "),
        .title = " Wyciek ",
        .description = "Kocioł",
        .priority = service_requests::ServiceRequestPriority::critical};
    // An unusable reply comes back as a value, "unavailable", and not as a failed future, so a
    // caller reads the outcome from the result.
    EXPECT_EQ(service_requests::testing::writeResultText(
                  talvaris::testing::settledValue(world, writer.create(command))),
              c.result);
    // Comparing the full list of keys catches an extra parameter as well as a missing one. No
    // customer id is among the five, so a change that starts sending one fails here.
    std::vector<std::string> keys;
    for (const auto& [key, value] : sent.members()) keys.push_back(std::string(key));
    EXPECT_EQ(keys, (std::vector<std::string>{"organization_id_input", "device_id_input", "title_input",
                                              "description_input", "priority_input"}));
    // The key is in the list above, so a missing device is sent as an explicit null and not left
    // out.
    EXPECT_TRUE(sent["device_id_input"].isNull());
    EXPECT_EQ(sent["title_input"], Json("Wyciek"));
    EXPECT_EQ(sent["priority_input"], Json("critical"));
  }
  // A fresh world, so that its call list holds nothing from the cases above.
  talvaris::testing::StoreTestWorld world;
  SupabaseCustomerServiceRequestWriter writer(world.client);
  CreateCustomerServiceRequestCommand blank{
      .organizationId = OrganizationId::require(kPortalOrg), .title = "  ", .description = "D"};
  EXPECT_EQ(service_requests::testing::writeResultText(
                talvaris::testing::settledValue(world, writer.create(blank))),
            "invalidCommand");
  // The result text alone would not show who turned the command down. The empty call list does: a
  // title of blanks is stopped before a request goes out.
  EXPECT_TRUE(world.fake->calls().empty());
}

// Runs the two reads and the writer through the shared faults. The reads expect one and the same
// failure for each fault, so they share a table; the writer has its own, since it answers with
// results.
TEST(CustomerServiceRequestStores, TheFaultMatrix) {
  talvaris::testing::StoreTestWorld world;
  SupabaseCustomerServiceRequestReadStore store(world.client);
  std::vector<talvaris::testing::StoreFaultCase> reads;
  // The expectations are built from the full list of faults, so a fault added to that list is
  // expected to give the same failure key without an edit here.
  for (StoreFault fault : talvaris::testing::allStoreFaults())
    reads.push_back(talvaris::testing::StoreFaultCase{
        fault, FaultOutcome::throws<service_requests::ServiceRequestReadFailure>(
                   service_requests::ServiceRequestReadFailure::kKey)});
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/service_requests",
       .foreignReply = Json::array({portalRequestRow("r-1", kPortalOtherOrg)}),
       .call =
           [&] {
             return talvaris::testing::discard(
                 store.listForCustomer(OrganizationId::require(kPortalOrg), CustomerId::require("c-1")));
           }},
      reads);
  // The single read gets its foreign reply as a bare row, where the list read above got an array.
  // A row of another organization must end in the failure here too, unlike the request of another
  // customer that was merely not found.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/service_requests",
       .foreignReply = portalRequestRow("r-1", kPortalOtherOrg),
       .call =
           [&] {
             return talvaris::testing::discard(store.getByIdForCustomer(OrganizationId::require(kPortalOrg),
                                                                        CustomerId::require("c-1"),
                                                                        ServiceRequestId::require("r-1")));
           }},
      reads);

  SupabaseCustomerServiceRequestWriter writer(world.client);
  const std::vector<talvaris::testing::StoreFaultCase> writes = service_requests::testing::writeFaultCases();
  // The foreign reply is an array around a record, one more shape than the bare UUID text the
  // writer accepts.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/create_service_request_for_customer",
       .foreignReply = Json::array({Json{{"id", kPortalRequest}}}),
       .call =
           [&] {
             // The command is built anew for each call. It leaves out the device and the priority,
             // which shows that organization, title and description are enough to get as far as
             // the request.
             CreateCustomerServiceRequestCommand command{
                 .organizationId = OrganizationId::require(kPortalOrg), .title = "T", .description = "D"};
             // The writer reports trouble as a result value, so the result is converted before the
             // matrix compares it with the expected outcome.
             return service_requests::testing::writeResultAsError(writer.create(command));
           }},
      writes);
}

// Answers the question whether the devices module is available in three ways: yes, no, or a failed
// future when devices is empty. The default is yes, which lets the fault matrix use it unchanged.
// The customers question is answered yes throughout, so it cannot influence these tests.
struct PortalDevicesAccess final : service_requests::ServiceRequestOptionalIntegrationAccess {
  std::optional<bool> devices = true;  // none: the question fails
  kit::Future<bool> isCustomersAvailable() const override { return kit::Future<bool>::ready(true); }
  kit::Future<bool> isDevicesAvailable() const override {
    // The error travels inside the returned future; the call itself does not throw. The source
    // therefore meets it while waiting for the answer.
    if (!devices) return kit::Future<bool>::failed(std::make_exception_ptr(kit::StateError("access")));
    return kit::Future<bool>::ready(*devices);
  }
};

// The source answers with a state in place of an error, and the form can show each one. Both the
// state and the ids are compared, because a list that is not loaded must not carry devices either.
TEST(CustomerServiceRequestDeviceReferenceSource, AnswersTheCustomersDevicesOrAForm) {
  using State = service_requests::ServiceRequestReferenceDataState;
  struct Case {
    const char* name;
    std::optional<bool> devices;
    Json rows;
    std::string organization;
    State state;
    std::vector<std::string> ids;
  };
  // The rows come in the reverse of the expected order. Their names are "Acme X1 (S-7)" twice and
  // "Acme X1 (A-1)": A-1 puts d-0 first, and the equal names leave the id to place d-1 before d-2.
  const Json sorted = Json::array(
      {portalDeviceRow("d-2", "S-7"), portalDeviceRow("d-1", "S-7"), portalDeviceRow("d-0", "A-1")});
  for (const Case& c : std::vector<Case>{
           {"sorted by name, then id", true, sorted, kPortalOrg, State::loaded, {"d-0", "d-1", "d-2"}},
           {"none", true, Json::array({}), kPortalOrg, State::loaded, {}},
           {"module off, even with blank ids", false, sorted, "  ", State::notGranted, {}},
           {"the question failed", std::nullopt, sorted, kPortalOrg, State::failure, {}},
           {"blank organization", true, sorted, " ", State::failure, {}},
           {"a serial that is not a text",
            true,
            Json::array({portalDeviceRow("d-1", "S-1"), portalDeviceRow("d-2", Json(7))}),
            kPortalOrg,
            State::failure,
            {}},
           {"a device of another customer",
            true,
            Json::array({portalDeviceRow("d-1", "S-1", "c-2")}),
            kPortalOrg,
            State::failure,
            {}}}) {
    SCOPED_TRACE(c.name);
    talvaris::testing::StoreTestWorld world;
    // The case with the failed question gets the same good rows as the sorted one, so its failure
    // state can stem from the access answer alone.
    world.fake->inject("GET", "/rest/v1/devices",
                       kit::backend::testing::InjectedFailure::httpStatus(200, kit::json::compact(c.rows)));
    auto access = std::make_shared<PortalDevicesAccess>();
    access->devices = c.devices;
    SupabaseCustomerServiceRequestDeviceReferenceSource source(world.client, access);
    // A blank organization is no id: the source cannot be asked for it, so it never offers devices.
    const std::optional<OrganizationId> organization = OrganizationId::from(c.organization);
    if (!organization) {
      EXPECT_NE(c.state, State::loaded);
      continue;
    }
    CustomerServiceRequestDeviceReferenceData data = talvaris::testing::settledValue(
        world, source.getForCustomer(*organization, CustomerId::require("c-1")));
    // settledValue yields data in the failure cases too. With the numeric serial, d-1 is a good
    // row but is dropped along with d-2: as in the request list, one bad row spoils the whole
    // reply.
    EXPECT_EQ(data.state(), c.state);
    std::vector<std::string> ids;
    for (const auto& option : data.devices()) ids.push_back(option.id.value());
    EXPECT_EQ(ids, c.ids);
    // The empty list is loaded as well, and devices()[0] would not exist there. For the filled
    // list the query must itself leave out archived devices.
    if (c.state == State::loaded && !ids.empty()) {
      EXPECT_EQ(data.devices()[0].displayName, "Acme X1 (A-1)");
      const auto& url = world.fake->calls().back().url;
      EXPECT_NE(url.find("archived_at=is.null"), std::string::npos) << url;
    }
  }
}

// A device is named by what it has: blank or null parts are left out, with nothing at all its id.
TEST(CustomerServiceRequestDeviceReferenceSource, NamesADeviceByWhatItHas) {
  struct Case {
    const char* name;
    Json row;
    std::string displayName;
  };
  // The serial stands in brackets after whatever is left of manufacturer and model, but bare when
  // it is alone: "X1 (S-1)" against "S-1". Null and blank count the same here, while a serial that
  // is a number fails the whole list in the test above.
  for (const Case& c :
       std::vector<Case>{{"all three", portalDeviceRow("d-1", " S-1 "), "Acme X1 (S-1)"},
                         {"blank serial", portalDeviceRow("d-1", " "), "Acme X1"},
                         {"null serial", portalDeviceRow("d-1", Json()), "Acme X1"},
                         {"no manufacturer", portalDeviceRow("d-1", "S-1", "c-1", Json()), "X1 (S-1)"},
                         {"serial only", portalDeviceRow("d-1", "S-1", "c-1", Json(""), Json(" ")), "S-1"},
                         {"nothing", portalDeviceRow("d-1", Json(), "c-1", Json(), Json()), "d-1"}}) {
    SCOPED_TRACE(c.name);
    talvaris::testing::StoreTestWorld world;
    world.fake->inject(
        "GET", "/rest/v1/devices",
        kit::backend::testing::InjectedFailure::httpStatus(200, kit::json::compact(Json::array({c.row}))));
    auto access = std::make_shared<PortalDevicesAccess>();
    access->devices = true;
    SupabaseCustomerServiceRequestDeviceReferenceSource source(world.client, access);
    CustomerServiceRequestDeviceReferenceData data = talvaris::testing::settledValue(
        world, source.getForCustomer(OrganizationId::require(kPortalOrg), CustomerId::require("c-1")));
    // Both conditions are asserted, since the last check reads the first device and would
    // otherwise index into an empty list.
    ASSERT_EQ(data.state(), service_requests::ServiceRequestReferenceDataState::loaded);
    ASSERT_EQ(data.devices().size(), 1u);
    EXPECT_EQ(data.devices()[0].displayName, c.displayName);
  }
}

// The form's device list: any failure, and a device of another customer, is the list's failure state.
TEST(CustomerServiceRequestDeviceReferenceSource, RunsTheFaultMatrix) {
  // The access fake stays at its default, available, so the source goes on to the device request,
  // where the faults strike.
  talvaris::testing::StoreTestWorld world;
  SupabaseCustomerServiceRequestDeviceReferenceSource source(world.client,
                                                             std::make_shared<PortalDevicesAccess>());
  // The matrix compares texts, so the state is turned into one. Loaded and not granted share a
  // text because either would mean that a fault had been taken for an answer.
  const auto stateOf = [](const CustomerServiceRequestDeviceReferenceData& data) {
    return data.state() == service_requests::ServiceRequestReferenceDataState::failure
               ? std::string("failure")
               : std::string("loaded or not granted");
  };
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/devices",
       .foreignReply = Json::array({portalDeviceRow("d-1", "S-1", "c-2")}),
       .call =
           [&] {
             return talvaris::testing::answered(
                 source.getForCustomer(OrganizationId::require(kPortalOrg), CustomerId::require("c-1")),
                 stateOf);
           }},
      talvaris::testing::everyFault(talvaris::testing::FaultOutcome::answers("failure")));
}

// A fingerprint takes three things together: a context, the customer role, and a customer id that
// is not blank.
TEST(PortalCustomerFingerprint, OnlyACustomerWithACustomerId) {
  // Builds a context with one membership in the active organization. The customer id goes into the
  // scope whatever the role is, which makes an owner with a customer id possible.
  auto context = [](const std::string& role, std::optional<std::string> customer) {
    PlatformIdentity identity{ProfileId::require("p1"), "A", "B", "a@b.c", {}};
    const OrganizationId org = OrganizationId::require(kPortalOrg);
    return PlatformContext(identity,
                           {{org, membershipRoleFromWire(role).value(), true,
                             CustomerPortalAccessScope::fromAuthorizedCustomerId(customer)}},
                           org);
  };
  // The last two refusals separate the conditions: the owner has an id but the wrong role, the
  // customer has the right role but an id of blanks.
  EXPECT_FALSE(portalCustomerFingerprint(std::optional<PlatformContext>()));
  EXPECT_FALSE(portalCustomerFingerprint(context("member", std::nullopt)));
  EXPECT_FALSE(portalCustomerFingerprint(context("owner", "c-1")));
  EXPECT_FALSE(portalCustomerFingerprint(context("customer", "  ")));
  std::optional<ActiveOrganizationContextFingerprint> padded =
      portalCustomerFingerprint(context("customer", " c-1 "));
  // The id is taken out of the fingerprint without its blanks, so " c-1 " and "c-1" name the same
  // customer.
  ASSERT_TRUE(padded);
  EXPECT_EQ(portalCustomerIdOf(*padded), "c-1");
}

// Without an override the two stores throw as soon as they are read from the container. The device
// source can be read and answers notGranted, since a request can be created without a device.
TEST(CustomerServiceRequestPorts, UnboundPortsFailAndTheDeviceSourceSaysNotGranted) {
  talvaris::testing::StoreTestWorld world;
  kit::ProviderContainer container;
  EXPECT_THROW(container.read(customerServiceRequestReadStoreProvider), kit::StateError);
  EXPECT_THROW(container.read(customerServiceRequestWriterProvider), kit::StateError);
  auto data = container.read(customerServiceRequestDeviceReferenceSourceProvider)
                  ->getForCustomer(OrganizationId::require(kPortalOrg), CustomerId::require("c-1"));
  world.settle(data);
  EXPECT_EQ(data.value().state(), service_requests::ServiceRequestReferenceDataState::notGranted);
}

}  // namespace
}  // namespace talvaris::customer_portal
