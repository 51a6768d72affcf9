// The device store: argument checks before any call, strict replies, the four kinds of failure, and the
// store fault matrix over its reads and writes.
#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"
#include "kit/json/testing/reply_checks.h"
#include "kit/time/date_time.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/kernel_argument_error.h"
#include "src/core/read_failure.h"
#include "src/l10n/testing/keyed_failure_text.h"
#include "src/modules/devices/data/organization_device_store.h"
#include "src/modules/devices/texts/devices_keyed_texts.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"

namespace talvaris::devices {
namespace {

using kit::Json;
// The one failure's key (a ReadFailure's what()), shown as its row of DevicesTexts.
constexpr const char* kStoreFailure = "deviceOperationFailed";
// The row from deviceRow() and DeviceStoreWorld::id share this id, so a reply that echoes the id
// sent matches it. It has the UUID form because the store refuses a created id of another form,
// such as "d-1".
constexpr const char* kDeviceUuid = "0b6f1c1e-5a2d-4c3b-9f7e-1a2b3c4d5e6f";

// A row the reader accepts as it stands, so a test can change one column and know which change
// caused a refusal. The blanks around the manufacturer make trimming visible, the six decimals in
// updated_at show whether the version keeps its precision, and the null warranty and notes stand
// for optional values that are absent.
Json deviceRow(const std::string& id = kDeviceUuid) {
  return Json{{"id", id},
              {"customer_id", "c-1"},
              {"location_id", "l-1"},
              {"manufacturer", " Viessmann "},
              {"model", "Vitodens 200-W"},
              {"serial_number", "7543210987"},
              {"inventory_number", "INW-0042"},
              {"installation_date", "2024-03-05"},
              {"warranty_until", Json()},
              {"status", "active"},
              {"notes", Json()},
              {"created_at", "2024-03-05T09:00:00.000000+00:00"},
              {"updated_at", "2025-01-10T12:30:45.123456+00:00"}};
}

// The row is taken by value and the builder starts from its content, so the caller's row stays as
// it was and calls can be nested to change two columns. Passing Json() as the value keeps the key
// with a null, which is a different input from withoutKey().
Json withKey(Json row, const std::string& key, Json value) {
  kit::JsonObjectBuilder b(row);
  b.set(key, std::move(value));
  return std::move(b).build();
}

// Copies the members across and leaves one out, so the key itself is gone from the result rather
// than set to null.
Json withoutKey(const Json& row, const std::string& key) {
  kit::JsonObjectBuilder b;
  for (const auto& [k, v] : row.members()) {
    if (k != key) b.set(k, v);
  }
  return std::move(b).build();
}

// Turns a failure into text so that a table can hold the expected result as a string: "" means
// that nothing was thrown. An argument error is prefixed with its argument's name, as in
// "locationId: locationId requires customerId". Its handler stands before the general one because
// handlers are tried in order.
std::string failureOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const KernelArgumentError& e) {
    return e.argumentName() + ": " + e.what();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// The store's failures and the controller's refusals name their rows of DevicesTexts.
TEST(DeviceFailureTexts, EachKeyNamesItsRowInEveryLanguage) {
  // Each entry holds the key and then the Polish, English and German text. The texts are compared
  // in full, so rewording a row of DevicesTexts means changing it here too.
  talvaris::testing::expectKeyedTexts<DevicesTexts>(
      {{kStoreFailure, "Nie można wykonać operacji na urządzeniu.",
        "The operation on the device cannot be done.", "Der Vorgang am Gerät kann nicht ausgeführt werden."},
       {"devicesNoOrganization", "Brak aktywnej organizacji w sesji.",
        "No active organization in the session.", "Keine aktive Organisation in der Sitzung."},
       {"devicesContextChanged", "Aktywna organizacja zmieniła się. Spróbuj ponownie.",
        "The active organization changed. Try again.",
        "Die aktive Organisation hat sich geändert. Versuchen Sie es erneut."},
       {"devicesReloadFailed", "Nie udało się odświeżyć urządzeń.", "The devices could not be refreshed.",
        "Die Geräte konnten nicht aktualisiert werden."}});
}

TEST(DeviceStoreReplies, ReadsDeviceRowsStrictly) {
  struct Row {
    const char* name;
    Json reply;
    std::string error;  // "" when the reply is accepted
  };
  const Json good = deviceRow();
  // One bad row refuses the whole list, even after a good one, as the capitalised status shows. A
  // blank location counts as none, so "   " with a null customer passes, while "l-1" with a null
  // customer does not. A dropped notes key is accepted just like the null in the base row, but a
  // value of the wrong type is refused and not read as absent.
  const std::vector<Row> rows{
      {"an empty list", Json::array(), ""},
      {"a row", Json::array({good}), ""},
      {"an object instead of a list", good, kStoreFailure},
      {"a list holding a text", Json::array({"x"}), kStoreFailure},
      {"a capitalised status", Json::array({good, withKey(good, "status", "Active")}), kStoreFailure},
      {"a sixth status", Json::array({withKey(good, "status", "scrapped")}), kStoreFailure},
      {"a location without a customer", Json::array({withKey(good, "customer_id", Json())}), kStoreFailure},
      {"a blank location of a company device",
       Json::array({withKey(withKey(good, "customer_id", Json()), "location_id", "   ")}), ""},
      {"an empty customer id", Json::array({withKey(good, "customer_id", "")}), kStoreFailure},
      {"a blank device id", Json::array({withKey(good, "id", " \t")}), kStoreFailure},
      {"a numeric device id", Json::array({withKey(good, "id", 7)}), kStoreFailure},
      {"no notes key", Json::array({withoutKey(good, "notes")}), ""},
      {"numeric notes", Json::array({withKey(good, "notes", 5)}), kStoreFailure},
      {"a blank manufacturer", Json::array({withKey(good, "manufacturer", "  ")}), kStoreFailure},
      {"an unparsable update time", Json::array({withKey(good, "updated_at", "wczoraj")}), kStoreFailure},
      {"an unparsable installation day", Json::array({withKey(good, "installation_date", "5.03.2024")}),
       kStoreFailure},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(failureOf([&] { deviceListFromReply(row.reply); }), row.error);
  }
  // A date column is read as midnight in the local zone, so the zone must be fixed before the
  // reply is parsed. In Warsaw 5 March 2024 starts at 23:00 UTC on 4 March, so a reader that took
  // the day as UTC midnight would give another instant. On a machine running in UTC the two would
  // coincide.
  kit::testing::ScopedLocalTimeZone warsaw("Europe/Warsaw");
  std::vector<Device> devices = deviceListFromReply(Json::array({good}));
  // An assertion that stops the test, since the lines below index the first element.
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0].manufacturer, "Viessmann");
  // Ids are trimmed as well, and this reader does not demand a UUID: "d-7" is accepted.
  EXPECT_EQ(deviceListFromReply(Json::array({withKey(good, "id", " d-7 ")}))[0].id, DeviceId::require("d-7"));
  EXPECT_EQ(devices[0].installationDate, kit::DateTime::local(2024, 3, 5));
  EXPECT_EQ(devices[0].status, DeviceStatus::active);
  // The table above shows only that this reply is not refused. Here the blank location must also
  // come out as an empty optional and not as a text of blanks.
  std::vector<Device> company =
      deviceListFromReply(Json::array({withKey(withKey(good, "customer_id", Json()), "location_id", "   ")}));
  EXPECT_FALSE(company[0].locationId.has_value());
}

// A device row without one of its required columns is refused, and so is an archive outcome without its
// flag: never read as an empty text, a default status or "not archived".
TEST(DeviceStoreReplies, EveryRequiredColumnMustBeThere) {
  using kit::testing::RequiredKind;
  // A path starts with the index of the row in the list, then names the column. customer_id
  // belongs here only because deviceRow() has the location "l-1"; without a location a null
  // customer is accepted.
  std::vector<kit::testing::RequiredField> columns;
  for (const char* column :
       {"id", "manufacturer", "model", "serial_number", "status", "created_at", "updated_at"})
    columns.push_back({{0, column}, RequiredKind::text, kStoreFailure});
  // A location needs its customer.
  columns.push_back({{0, "customer_id"}, RequiredKind::text, kStoreFailure});
  kit::testing::expectFieldsRequired(Json::array({deviceRow()}), columns, [](const Json& reply) {
    return failureOf([&] { deviceListFromReply(reply); });
  });
  // The flag is false and a code is present, so the reply is a valid blocked outcome ("x" is read
  // as an unknown code). A reader that took an absent flag as false would therefore accept the
  // reply without it, and this check would catch that.
  kit::testing::expectFieldsRequired(
      Json{{"archived", false}, {"blocker_codes", Json::array({"x"})}},
      {{{"archived"}, RequiredKind::boolean, kStoreFailure}},
      [](const Json& reply) { return failureOf([&] { deviceArchiveOutcomeFromReply(reply); }); });
}

TEST(DeviceStoreReplies, ReadsArchiveOutcomes) {
  using Code = DeviceArchiveBlockerCode;
  struct Row {
    const char* name;
    Json reply;
    std::optional<DeviceArchiveOutcome> outcome;  // none: refused
  };
  // The flag and the codes must agree: archived goes with no codes (no key, null or an empty
  // list), and not archived needs at least one. The outcome may come bare or as the single element
  // of a list, but two elements are refused. Codes are trimmed, an unknown text such as
  // "leased_out" becomes Code::other, and repeats are kept, while a code that is not a text
  // refuses the reply.
  const std::vector<Row> rows{
      {"archived without codes", Json{{"archived", true}}, DeviceArchiveOutcome::archivedOutcome()},
      {"archived with null codes", Json::array({Json{{"archived", true}, {"blocker_codes", Json()}}}),
       DeviceArchiveOutcome::archivedOutcome()},
      {"archived with an empty list", Json{{"archived", true}, {"blocker_codes", Json::array()}},
       DeviceArchiveOutcome::archivedOutcome()},
      {"blocked with a known and an unknown code",
       Json{{"archived", false}, {"blocker_codes", Json::array({" open_service_request ", "leased_out"})}},
       DeviceArchiveOutcome::blocked({Code::openServiceRequest, Code::other})},
      {"blocked by a work order twice",
       Json{{"archived", false},
            {"blocker_codes",
             Json::array({"active_machine_service_work_order", "active_machine_service_work_order"})}},
       DeviceArchiveOutcome::blocked(
           {Code::activeMachineServiceWorkOrder, Code::activeMachineServiceWorkOrder})},
      {"not archived and no codes", Json{{"archived", false}}, std::nullopt},
      {"not archived and an empty list", Json{{"archived", false}, {"blocker_codes", Json::array()}},
       std::nullopt},
      {"archived but blocked",
       Json{{"archived", true}, {"blocker_codes", Json::array({"open_service_request"})}}, std::nullopt},
      {"archived as text", Json{{"archived", "true"}}, std::nullopt},
      {"two rows", Json::array({Json{{"archived", true}}, Json{{"archived", true}}}), std::nullopt},
      {"a code that is a number", Json{{"archived", false}, {"blocker_codes", Json::array({7})}},
       std::nullopt},
      {"codes that are a text", Json{{"archived", false}, {"blocker_codes", "open_service_request"}},
       std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // An accepted outcome is compared whole, flag and codes in order, through the defaulted
    // operator==. A refused one must give the store's failure and not just any exception.
    if (row.outcome) {
      EXPECT_EQ(deviceArchiveOutcomeFromReply(row.reply), *row.outcome);
    } else {
      EXPECT_EQ(failureOf([&] { deviceArchiveOutcomeFromReply(row.reply); }), kStoreFailure);
    }
  }
}

TEST(DeviceStoreWrites, ThePayloadIsCheckedAndEncoded) {
  // The device comes from the reader rather than being built by hand, so the checks below cover
  // the way from a row to the payload: " Viessmann " was trimmed on reading and is sent without
  // blanks.
  Device device = deviceListFromReply(Json::array({deviceRow()}))[0];
  const OrganizationId org = OrganizationId::require(" org-1 ");
  Json update = deviceUpdatePayload(org, device);
  EXPECT_EQ(update.at("organization_id_input").asString(), "org-1");
  EXPECT_EQ(update.at("device_id_input").asString(), kDeviceUuid);
  EXPECT_EQ(update.at("manufacturer_input").asString(), "Viessmann");
  EXPECT_EQ(update.at("status_input").asString(), "active");
  // The version goes back with all six decimals, only with Z in place of +00:00. Cut to .123 it
  // would name another instant than the one read, and could not match as the expected version.
  EXPECT_EQ(update.at("expected_updated_at_input").asString(), "2025-01-10T12:30:45.123456Z");
  // An absent date is sent as an explicit null under its key.
  EXPECT_TRUE(update.at("warranty_until_input").isNull());
  // fields() yields the part of a device that a new one has too. The id and the expected version
  // belong to the update alone, so neither key may appear in the add.
  Json add = newDevicePayload(org, device.fields());
  EXPECT_FALSE(add.contains("device_id_input"));
  EXPECT_FALSE(add.contains("expected_updated_at_input"));
  // Both send the same fields.
  for (const auto& [key, value] : add.members()) {
    SCOPED_TRACE(key);
    EXPECT_EQ(update.at(key), value);
  }

  // A row with a key expects a payload value, and a row with a null key expects an argument error.
  struct Row {
    const char* name;
    std::function<void(Device&)> change;
    std::string expected;  // the sent value of `key`, or the error
    const char* key;
  };
  // Days are sent as a bare date with the year padded to four digits, so 987 becomes "0987". The
  // version is converted to UTC: 12:30:45.120 at +02:00 becomes 10:30:45.120Z, with three decimals
  // because nothing is left below the millisecond.
  const std::vector<Row> rows{
      {"a day of 5 March 2024", [](Device& d) { d.installationDate = kit::DateTime::local(2024, 3, 5); },
       "2024-03-05", "installation_date_input"},
      {"a day in the year 987", [](Device& d) { d.warrantyUntil = kit::DateTime::local(987, 7, 1); },
       "0987-07-01", "warranty_until_input"},
      {"a version on a whole millisecond",
       [](Device& d) { d.updatedAt = kit::parseIso8601("2025-01-10T12:30:45.120+02:00"); },
       "2025-01-10T10:30:45.120Z", "expected_updated_at_input"},
      {"a blank manufacturer", [](Device& d) { d.manufacturer = "   "; },
       "device: manufacturer, model and serialNumber must not be blank", nullptr},
      {"a location without a customer", [](Device& d) { d.customerId.reset(); },
       "locationId: locationId requires customerId", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row changes its own copy, so one row's blank manufacturer does not carry over into the
    // next.
    Device changed = device;
    row.change(changed);
    if (row.key) {
      EXPECT_EQ(deviceUpdatePayload(org, changed).at(row.key).asString(), row.expected);
    } else {
      // Both payloads must refuse the same device with the same text, so a check added to one
      // builder has to hold for the other.
      EXPECT_EQ(failureOf([&] { deviceUpdatePayload(org, changed); }), row.expected);
      EXPECT_EQ(failureOf([&] { newDevicePayload(org, changed.fields()); }), row.expected);
    }
  }
}

// The base class is constructed before the members, so its client already exists when the store is
// built from it. device() reads a fresh copy at each call, and its id equals the id member, which
// is what an update reply is compared with.
struct DeviceStoreWorld : talvaris::testing::StoreTestWorld {
  SupabaseOrganizationDeviceStore store{client};
  OrganizationId org = OrganizationId::require("org-1");
  DeviceId id = DeviceId::require(kDeviceUuid);
  Device device() { return deviceListFromReply(Json::array({deviceRow()}))[0]; }
};

TEST(DeviceStoreCalls, RepliesOfAnotherShapeAreRefusedAndBlankArgumentsNeverCall) {
  DeviceStoreWorld world;
  struct Row {
    const char* name;
    const char* rpc;
    Json reply;
    // The calls capture the world by reference and run later, in the loop, so the world has to be
    // declared before the table and outlive it.
    std::function<kit::Future<void>()> call;
    std::string error;
  };
  // How a returned id is checked depends on the call. A create has no earlier id to compare, so
  // the reply only has to be a UUID. An update or a restore must answer the id that was sent, with
  // outer blanks ignored. For the read of one device an empty list is no failure, but two rows are
  // refused even though both carry the right id.
  const std::vector<Row> rows{
      {"one device of two", "get_device_for_organization", Json::array({deviceRow(), deviceRow()}),
       [&] { return talvaris::testing::discard(world.store.getByIdForOrganization(world.id, world.org)); },
       kStoreFailure},
      {"no device", "get_device_for_organization", Json::array(),
       [&] { return talvaris::testing::discard(world.store.getByIdForOrganization(world.id, world.org)); },
       ""},
      {"a created id that is not a UUID", "create_device_for_organization", Json("d-1"),
       [&] { return world.store.addForOrganization(world.org, world.device().fields()); }, kStoreFailure},
      {"an update answering another UUID", "update_device_for_organization",
       Json("11111111-2222-3333-4444-555555555555"),
       [&] { return world.store.updateForOrganization(world.org, world.device()); }, kStoreFailure},
      {"an update answering its id", "update_device_for_organization", Json(std::string(" ") + kDeviceUuid),
       [&] { return world.store.updateForOrganization(world.org, world.device()); }, ""},
      {"a restore answering its id", "restore_device_for_organization", Json(kDeviceUuid),
       [&] { return world.store.restoreForOrganization(world.id, world.org); }, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The handler stays registered in the fake after this iteration, so it captures its own copy
    // of the reply and no reference to the row.
    Json reply = row.reply;
    world.fake->onRpc(row.rpc, [reply](const Json&, const auto&) { return reply; });
    auto done = row.call();
    world.settle(done);
    // An empty text means that the call completed without a failure.
    EXPECT_EQ(talvaris::testing::failureText(done), row.error);
  }
  Device blank = world.device();
  blank.serialNumber = " ";
  // The refusal arrives through the returned future and is not thrown by the call itself, so it is
  // read after settling like a backend failure.
  auto refused = world.store.addForOrganization(world.org, blank.fields());
  world.settle(refused);
  EXPECT_EQ(talvaris::testing::failureText(refused),
            "device: manufacturer, model and serialNumber must not be blank");
  // The one request counted here is the table's row with the created id "d-1"; the blank serial
  // number added none. Another create row in the table would raise this number.
  EXPECT_TRUE(world.fake->callsTo("POST", "/rest/v1/rpc/create_device_for_organization").size() == 1u);
}

// The restore answers the id of the device restored: the one sent, and nothing else.
TEST(DeviceStoreCalls, ARestoreAnsweringAnotherDeviceIsRefused) {
  DeviceStoreWorld world;
  struct Row {
    const char* name;
    Json reply;
    std::string error;
  };
  // A null answer is refused too: a restore counts as done only when the reply confirms the id.
  const std::vector<Row> rows{
      {"its id, padded", Json(std::string(" ") + kDeviceUuid + " "), ""},
      {"another device", Json("11111111-2222-3333-4444-555555555555"), kStoreFailure},
      {"no id", Json(), kStoreFailure},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Json reply = row.reply;
    world.fake->onRpc("restore_device_for_organization", [reply](const Json&, const auto&) { return reply; });
    auto done = world.store.restoreForOrganization(world.id, world.org);
    world.settle(done);
    EXPECT_EQ(talvaris::testing::failureText(done), row.error);
  }
}

// The matrix: every failure but the update's 40001 and the denials becomes the one state error.
std::vector<talvaris::testing::StoreFaultCase> deviceStoreFaults(
    talvaris::testing::FaultOutcome onSerializationFailure) {
  using talvaris::testing::FaultOutcome;
  using talvaris::testing::StoreFault;
  FaultOutcome failure = FaultOutcome::throws<ReadFailure>(kStoreFailure);
  // Both an insufficient privilege and an expired session token end in this exception, so a caller
  // can tell a denial from the general failure.
  FaultOutcome denied =
      FaultOutcome::throws<OrganizationOperationAuthorizationDeniedException>("device operation denied");
  // A row of another organization succeeds by default because many replies hold nothing to
  // compare: a device row has no organization column and an archive outcome has no id. Calls that
  // can notice a foreign answer replace this entry through withOutcomes(). The serialization
  // failure is passed in because its meaning differs between the update and the other calls.
  return {{StoreFault::timeout, failure},
          {StoreFault::serverError, failure},
          {StoreFault::malformedJson, failure},
          {StoreFault::otherOrganizationRow, FaultOutcome::succeeds()},
          {StoreFault::insufficientPrivilege, denied},
          {StoreFault::jwtExpired, denied},
          {StoreFault::serializationFailure, std::move(onSerializationFailure)},
          {StoreFault::invalidParameter, failure}};
}

TEST(DeviceStoreCalls, RunThroughTheStoreFaultMatrix) {
  using talvaris::testing::FaultOutcome;
  DeviceStoreWorld world;
  const FaultOutcome stateError = FaultOutcome::throws<ReadFailure>(kStoreFailure);
  world.fake->onRpc("get_devices_for_organization", [](const Json&, const auto&) { return Json::array(); });
  // The foreign reply is an ordinary device row. It names no organization, so the list reader
  // accepts it and the default outcome holds.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_devices_for_organization",
       .foreignReply = Json::array({deviceRow()}),
       .call = [&] { return talvaris::testing::discard(world.store.getForOrganization(world.org, false)); }},
      deviceStoreFaults(stateError));
  // The foreign reply must be the id of the device sent, since any other id would be refused and
  // the default success would not hold.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/update_device_for_organization",
       .foreignReply = Json(kDeviceUuid),
       .call = [&] { return world.store.updateForOrganization(world.org, world.device()); }},
      deviceStoreFaults(FaultOutcome::matches([](std::exception_ptr error, talvaris::testing::StoreFault) {
        // The error comes as an exception pointer, so it has to be rethrown to find its type. Only
        // the conflict passes; the general failure, which other calls give for the same fault,
        // counts as a mismatch here.
        try {
          std::rethrow_exception(error);
        } catch (const DeviceUpdateConflictException&) {
          return ::testing::AssertionSuccess();
        } catch (...) {
          return ::testing::AssertionFailure() << "not a conflict";
        }
      })));
  // An archive sends no expected version, so a serialization failure is the general failure here
  // and not a conflict.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/archive_device_for_organization",
       .foreignReply = Json{{"archived", true}},
       .call =
           [&] {
             return talvaris::testing::discard(world.store.archiveForOrganization(world.id, world.org));
           }},
      deviceStoreFaults(stateError));
}

// The add, the read of one device and the restore: a read or a restore answering another device is refused
// like any failure.
TEST(DeviceStoreCalls, TheAddTheReadOfOneAndTheRestoreRunTheFaultMatrix) {
  using talvaris::testing::FaultOutcome;
  DeviceStoreWorld world;
  const FaultOutcome stateError = FaultOutcome::throws<ReadFailure>(kStoreFailure);
  // The three calls differ in the foreign reply. The add accepts any UUID, as a new device has no
  // id to compare, and keeps the default success. The read and the restore asked for world.id and
  // get 11111111-2222-3333-4444-555555555555, so for them that entry is replaced by the general
  // failure.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {
          {{.name = "add",
            .method = "POST",
            .path = "/rest/v1/rpc/create_device_for_organization",
            .foreignReply = Json(kDeviceUuid),
            .call = [&] { return world.store.addForOrganization(world.org, world.device().fields()); }},
           deviceStoreFaults(stateError)},
          {{.name = "one device",
            .method = "POST",
            .path = "/rest/v1/rpc/get_device_for_organization",
            .foreignReply = Json::array({deviceRow("11111111-2222-3333-4444-555555555555")}),
            .call =
                [&] {
                  return talvaris::testing::discard(world.store.getByIdForOrganization(world.id, world.org));
                }},
           talvaris::testing::withOutcomes(
               deviceStoreFaults(stateError),
               {{talvaris::testing::StoreFault::otherOrganizationRow, stateError}})},
          {{.name = "restore",
            .method = "POST",
            .path = "/rest/v1/rpc/restore_device_for_organization",
            .foreignReply = Json("11111111-2222-3333-4444-555555555555"),
            .call = [&] { return world.store.restoreForOrganization(world.id, world.org); }},
           talvaris::testing::withOutcomes(
               deviceStoreFaults(stateError),
               {{talvaris::testing::StoreFault::otherOrganizationRow, stateError}})},
      });
}

}  // namespace
}  // namespace talvaris::devices
