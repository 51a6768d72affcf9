// The service history: the status suggestion, the writer's parameters and denial classification, both
// stores through the fault matrix, the read and create controllers' context and lock rules, and the add
// dialog tap by tap.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <deque>

#include "kit/async/completer.h"
#include "kit/async/helpers.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "kit/ui/builder.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/devices/testing/device_test_support.h"
#include "src/modules/service_history/data/service_history_repository.h"
#include "src/modules/service_history/logic/service_history_controllers.h"
#include "src/modules/service_history/texts/service_history_strings.h"
#include "src/modules/service_history/ui/service_history_section.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::service_history {
namespace {

using kit::Json;
using testing::FaultOutcome;
using testing::StoreFault;

// Repair and installation point to active, failure to broken, inspection and maintenance to
// nothing. The expected value is nullopt when the device already has the proposed status or when
// the day of the event is not the local day of now.
TEST(ServiceHistorySuggestionTest, ProposesOnlyForTodayAndOnlyAChange) {
  // Local days depend on the process's time zone, so the zone is set before any local DateTime is
  // built; on a machine in another zone the UTC case below could fall on another day.
  kit::testing::ScopedLocalTimeZone warsaw("Europe/Warsaw");
  // Warsaw goes from UTC+1 to UTC+2 on this date, so the day has only 23 hours, and a check that
  // counts 24-hour steps could go wrong. 23:10 local is 21:10 UTC; the UTC case at 21:30 is 23:30
  // local, later than now but still the same day.
  const kit::DateTime now = kit::DateTime::local(2026, 3, 29, 23, 10);
  const kit::DateTime today = kit::DateTime::local(2026, 3, 29);
  const kit::DateTime yesterday = kit::DateTime::local(2026, 3, 28);
  struct Case {
    devices::DeviceStatus current;
    kit::DateTime day;
    ServiceEventType type;
    std::optional<devices::DeviceStatus> expected;
  };
  const std::vector<Case> cases = {
      {devices::DeviceStatus::active, today, ServiceEventType::failure, devices::DeviceStatus::broken},
      {devices::DeviceStatus::broken, today, ServiceEventType::failure, std::nullopt},
      {devices::DeviceStatus::broken, today, ServiceEventType::repair, devices::DeviceStatus::active},
      {devices::DeviceStatus::service, today, ServiceEventType::installation, devices::DeviceStatus::active},
      {devices::DeviceStatus::active, today, ServiceEventType::repair, std::nullopt},
      {devices::DeviceStatus::broken, today, ServiceEventType::inspection, std::nullopt},
      {devices::DeviceStatus::broken, today, ServiceEventType::maintenance, std::nullopt},
      {devices::DeviceStatus::active, yesterday, ServiceEventType::failure, std::nullopt},
      // A UTC moment of the same local day counts as today.
      {devices::DeviceStatus::active, kit::DateTime::utc(2026, 3, 29, 21, 30), ServiceEventType::failure,
       devices::DeviceStatus::broken},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // The index in the message identifies the row, as the rows carry no names of their own.
    EXPECT_EQ(suggestDeviceStatusAfterServiceHistoryEntry(c.current, c.day, c.type, now), c.expected)
        << "case " << i;
  }
}

// The padding around the ids, title and performer and the time 15:45:12 are deliberate: the
// parameter test needs something to trim and a time of day to drop. Tests that need one different
// field change it on a fresh copy.
CreateServiceHistoryEntryCommand command() {
  return {.organizationId = OrganizationId::require(" org-1 "),
          .deviceId = DeviceId::require(" d-1"),
          .eventType = ServiceEventType::repair,
          .title = " Wymiana pompy ",
          .description = "Pompa obiegowa",
          .performedBy = "Jan Kowal ",
          .eventAt = kit::DateTime::local(2025, 3, 14, 15, 45, 12),
          .deviceStatusAfter = std::nullopt};
}

TEST(ServiceHistoryWriterTest, SendsTrimmedTextsAndTheLocalDayWithoutZone) {
  kit::testing::ScopedLocalTimeZone warsaw("Europe/Warsaw");
  std::optional<Json> params = serviceHistoryEntryParameters(command());
  // The parameters come back as an optional that is empty for a blank required text, so the test
  // stops here rather than dereference nothing.
  ASSERT_TRUE(params);
  // Comparing the whole object makes a missing or additional key fail too. The time 15:45:12
  // becomes midnight with neither Z nor offset, and an absent status is sent as an explicit null
  // instead of being left out.
  EXPECT_EQ(*params, (Json{{"organization_id_input", "org-1"},
                           {"device_id_input", "d-1"},
                           {"event_type_input", "repair"},
                           {"title_input", "Wymiana pompy"},
                           {"description_input", "Pompa obiegowa"},
                           {"performed_by_input", "Jan Kowal"},
                           {"event_at_input", "2025-03-14T00:00:00.000"},
                           {"device_status_after_input", Json()}}));
  CreateServiceHistoryEntryCommand broken = command();
  broken.deviceStatusAfter = devices::DeviceStatus::broken;
  EXPECT_EQ(serviceHistoryEntryParameters(broken)->at("device_status_after_input"), Json("broken"));
  // The loop walks over pointers to members and takes a new command each round, so exactly one
  // text is blank at a time. Two spaces count as blank because the texts are trimmed first.
  for (auto blank : {&CreateServiceHistoryEntryCommand::title, &CreateServiceHistoryEntryCommand::description,
                     &CreateServiceHistoryEntryCommand::performedBy}) {
    CreateServiceHistoryEntryCommand c = command();
    c.*blank = "  ";
    EXPECT_FALSE(serviceHistoryEntryParameters(c));
  }
}

TEST(ServiceHistoryWriterTest, ClassifiesRefusals) {
  struct Case {
    std::string code;
    std::string message;
    WriteOutcome expected;
  };
  // The code is decisive before the message: 22023 stays invalid even with "permission denied" as
  // its text. P0001 is PostgreSQL's general code for a raised exception, so there the message has
  // to decide, in Polish or English and in either letter case. Codes such as 23505 and 40001 end
  // up as unavailable.
  const std::vector<Case> cases = {
      {"22023", "permission denied", WriteOutcome::invalid},
      {"42501", "", WriteOutcome::denied},
      {"PGRST301", "", WriteOutcome::denied},
      {"P0001", "Brak uprawnień do urządzenia", WriteOutcome::denied},
      {"P0001", "PERMISSION missing", WriteOutcome::denied},
      {"P0001", "Jwt expired", WriteOutcome::denied},
      {"23505", "duplicate key", WriteOutcome::unavailable},
      {"40001", "", WriteOutcome::unavailable},
  };
  for (const Case& c : cases) EXPECT_EQ(serviceHistoryFailureCode(c.code, c.message), c.expected) << c.code;
}

// A call that fails with "failure:<code>" when the writer answers a failure.
kit::Future<void> failOnFailure(kit::Future<CreateServiceHistoryEntryResult> result) {
  // The fault matrix takes a call that returns Future<void> and looks at its error, while the
  // creator reports refusals as values. The completer is captured by copy, and its copies share
  // one future, so completing it in the callback settles the future returned below.
  kit::Completer<void> done;
  result.onComplete([done](const kit::Future<CreateServiceHistoryEntryResult>& r) {
    // An error of the future itself is passed on unchanged. It therefore lacks the "failure:"
    // text, and a creator that let an exception escape would not match the outcomes expected by
    // the matrix.
    if (r.hasError()) return done.completeError(r.error());
    if (const auto* f = std::get_if<CreateServiceHistoryEntryFailure>(&r.value())) {
      return done.completeError(std::make_exception_ptr(
          kit::StateError(std::string("failure:") + std::string(writeOutcomeKey(f->code)))));
    }
    // A success keeps only the fact that it succeeded; the entry id is checked separately, on the
    // creator's own result.
    done.complete();
  });
  return done.future();
}

TEST(ServiceHistoryWriterTest, AnswersEveryFaultAsAResult) {
  testing::StoreTestWorld world;
  SupabaseOrganizationServiceHistoryEntryCreator creator(world.client);
  // The padded reply shows that the returned id is trimmed: " e-1 " has to equal "e-1" in the
  // success check after the matrix.
  world.fake->onRpc("create_service_history_entry_for_organization",
                    [](const Json&, const auto&) { return Json(" e-1 "); });
  // Builds the expected error with the same "failure:" prefix as failOnFailure. The two spellings
  // must stay equal, or the expected outcomes stop matching.
  auto code = [](const char* name) {
    return FaultOutcome::throws<kit::StateError>(std::string("failure:") + name);
  };
  // The foreign reply is the number 42, where the creator expects an id as text.
  testing::runStoreFaultMatrix(world,
                               {.method = "POST",
                                .path = "/rest/v1/rpc/create_service_history_entry_for_organization",
                                .foreignReply = Json(42),
                                .call = [&] { return failOnFailure(creator.create(command())); }},
                               testing::writeOutcomeFaults(code, "unavailable", "invalid"));
  auto ok = testing::settledValue(world, creator.create(command()));
  EXPECT_EQ(std::get<CreateServiceHistoryEntrySuccess>(ok).entryId, ServiceHistoryEntryId::require("e-1"));
  // This handler takes the place of the first one, so the next create gets a reply that is blank
  // once trimmed. That must become an unavailable failure, not a success with an empty id.
  world.fake->onRpc("create_service_history_entry_for_organization",
                    [](const Json&, const auto&) { return Json("  "); });
  auto blank = testing::settledValue(world, creator.create(command()));
  EXPECT_EQ(std::get<CreateServiceHistoryEntryFailure>(blank).code, WriteOutcome::unavailable);
}

// One row as the table's REST endpoint returns it. event_at has no zone and is read as local wall
// time, while created_at is a UTC moment. The type is a parameter so that the fault matrix can
// send one the model does not know.
Json entryRow(const std::string& id, const std::string& type = "repair") {
  return Json{{"id", id},
              {"device_id", "d-1"},
              {"event_type", type},
              {"title", "Przegląd"},
              {"description", ""},
              {"performed_by", "Jan"},
              {"work_order_id", Json()},
              {"work_order_report_id", Json()},
              {"event_at", "2025-03-14T00:00:00.000"},
              {"created_at", "2025-03-14T10:00:00Z"}};
}

TEST(ServiceHistoryStoreTest, ReadsOnlyDevicesTheOrganizationSees) {
  // The stored event_at carries no zone, so the midnight it is compared with is fixed by setting
  // the zone first.
  kit::testing::ScopedLocalTimeZone warsaw("Europe/Warsaw");
  testing::StoreTestWorld world;
  auto devices = std::make_shared<devices::testing::ScriptedDeviceStore>();
  // Only d-1 is listed as active for org-1. The history store consults this device store first,
  // and that decides whether the entries are read at all.
  devices->active["org-1"] = {devices::testing::makeDevice("d-1", "Viessmann")};
  LegacyDeviceBoundOrganizationServiceHistoryStore store(
      devices, std::make_shared<ServiceHistoryRepository>(world.client));
  world.fake->setTable("service_history_entries", Json::array({entryRow("e-1")}));
  std::vector<ServiceHistoryEntry> entries = testing::settledValue(
      world, store.getForDeviceInOrganization(DeviceId::require("d-1"), OrganizationId::require("org-1")));
  ASSERT_EQ(entries.size(), 1u);
  // The stored local wall time reads back as the same local midnight.
  EXPECT_EQ(entries[0].eventAt, kit::DateTime::local(2025, 3, 14));
  // The count before the refused read is the baseline. With d-9 the list is empty, without an
  // error, and the count stays the same, so the refusal comes from the device check and not from a
  // filtered request.
  const std::size_t reads = world.fake->callsTo("GET", "/rest/v1/service_history_entries").size();
  EXPECT_TRUE(testing::settledValue(world, store.getForDeviceInOrganization(DeviceId::require("d-9"),
                                                                            OrganizationId::require("org-1")))
                  .empty());
  EXPECT_EQ(world.fake->callsTo("GET", "/rest/v1/service_history_entries").size(), reads);
  // The foreign reply is a well-formed row with the event type "calibration". The matcher accepts
  // whatever error results, so the rule tested is that the read fails, not which exception it
  // throws.
  testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/service_history_entries",
       .foreignReply = Json::array({entryRow("e-2", "calibration")}),
       .call =
           [&] {
             // The matrix needs a Future<void>, so the list is dropped and only success or error
             // remains.
             return testing::discard(store.getForDeviceInOrganization(DeviceId::require("d-1"),
                                                                      OrganizationId::require("org-1")));
           }},
      testing::passThroughFaults(FaultOutcome::matches([](std::exception_ptr, StoreFault) {
        return ::testing::AssertionSuccess();  // an unknown event type fails the whole read
      })));
}

// Leaves each create pending until the test answers it, which lets a test look at the saving phase
// or change the context in between. The members are mutable because the interface's create is
// const.
struct HeldCreator final : OrganizationServiceHistoryEntryCreator {
  mutable std::deque<kit::Completer<CreateServiceHistoryEntryResult>> held;
  mutable std::vector<CreateServiceHistoryEntryCommand> sent;
  kit::Future<CreateServiceHistoryEntryResult> create(
      CreateServiceHistoryEntryCommand command) const override {
    sent.push_back(command);
    // The completer has to be in the queue before its future is handed out, since answer()
    // completes the oldest one from the front.
    held.emplace_back();
    return held.back().future();
  }
};

// Answers at once from entries, whatever ids it is given, so any refusal seen in a test comes from
// the controller. Both fail and entries are looked at on each call, so a change takes effect with
// the next read.
struct HistoryStoreFake final : OrganizationServiceHistoryStore {
  mutable int reads = 0;
  mutable bool fail = false;
  std::vector<ServiceHistoryEntry> entries;
  kit::Future<std::vector<ServiceHistoryEntry>> getForDeviceInOrganization(DeviceId,
                                                                           OrganizationId) const override {
    // Counted before the failure check, so failed reads count too and an unchanged number means
    // that the store was not called.
    ++reads;
    if (fail)
      return kit::Future<std::vector<ServiceHistoryEntry>>::failed(
          std::make_exception_ptr(kit::StateError("x")));
    return kit::Future<std::vector<ServiceHistoryEntry>>::ready(entries);
  }
};

// A base of its own because C++ constructs bases in declaration order. The fakes must exist before
// OrganizationContextTestWorld receives them as provider overrides; as members of HistoryWorld
// they would not yet be constructed at that point.
struct HistoryFakes {
  std::shared_ptr<HeldCreator> creator = std::make_shared<HeldCreator>();
  std::shared_ptr<HistoryStoreFake> store = std::make_shared<HistoryStoreFake>();
};

// HistoryFakes has to stay the first base. Bases are destroyed in reverse order, so the fakes also
// outlive the provider container.
struct HistoryWorld : HistoryFakes, testing::OrganizationContextTestWorld {
  HistoryWorld()
      : OrganizationContextTestWorld(
            {organizationServiceHistoryEntryCreatorProvider.overrideWithValue(creator),
             organizationServiceHistoryStoreProvider.overrideWithValue(store)}) {
    // Only org-1 receives capability keys here, and they are set before its context is published.
    // Tests that change the keys follow the same order.
    capabilityKeys["org-1"] = {"devices.view", "devices.service_history_create"};
    setContext(context(talvaris::testing::testOrganization("org-1"), "owner"));
  }
  // Built from a new org-1 owner context, not from the current one. It therefore still names the
  // original scope and lock key after a test has moved to another organization. tryFrom takes a
  // pointer, hence the named local.
  ActiveOrganizationContextFingerprint fingerprint() {
    auto c = context(talvaris::testing::testOrganization("org-1"), "owner");
    return *ActiveOrganizationContextFingerprint::tryFrom(&c);
  }
  // The id is padded on purpose; it must be normalized to "d-1" to match the lock key and the
  // command sent. Scopes compare by value, so controller() and state() reach the same provider
  // though each builds a new scope.
  DeviceServiceHistoryCreateScope createScope() { return {DeviceId::require(" d-1 "), fingerprint()}; }
  std::shared_ptr<DeviceServiceHistoryCreateController> controller() {
    return container.read(deviceServiceHistoryCreateProvider(createScope()).notifier());
  }
  DeviceServiceHistoryCreateState state() {
    return container.read(deviceServiceHistoryCreateProvider(createScope()));
  }
  // Needs at least one pending create, since front() on an empty deque is undefined. The completer
  // is copied out before pop_front destroys the queued one, and the loop then runs so that the
  // controller has handled the answer when this returns.
  void answer(CreateServiceHistoryEntryResult result) {
    kit::Completer<CreateServiceHistoryEntryResult> c = creator->held.front();
    creator->held.pop_front();
    c.complete(std::move(result));
    loop.runUntilIdle();
  }
  ServiceHistoryEntryInput input() {
    return {.title = "Wymiana",
            .description = "Pompa",
            .performedBy = "Jan",
            .eventType = ServiceEventType::repair,
            .eventAt = kit::DateTime::local(2026, 3, 1),
            .deviceStatusAfter = devices::DeviceStatus::active};
  }
};

TEST(ServiceHistoryCreateTest, OneCreateAtATimePerDeviceAndContext) {
  HistoryWorld world;
  // The subscription is kept to the end of the test, so the provider has a listener while its
  // controller and state are read separately.
  auto sub = world.container.listen(deviceServiceHistoryCreateProvider(world.createScope()), [] {});
  world.loop.runUntilIdle();
  EXPECT_EQ(world.createScope().toString(),
            "DeviceServiceHistoryCreateScope(deviceId: d-1, organizationId: org-1)");
  // submit is started without waiting for it, because it cannot finish until answer() completes
  // the held create.
  kit::spawn(world.controller()->submit(world.input()));
  world.loop.runUntilIdle();
  EXPECT_EQ(world.state().phase, kit::WritePhase::saving);
  ASSERT_EQ(world.creator->sent.size(), 1u);
  EXPECT_EQ(world.creator->sent[0].deviceId, DeviceId::require("d-1"));
  // A second submit, and one holding the same key from elsewhere, change nothing and send nothing.
  kit::spawn(world.controller()->submit(world.input()));
  auto coordinator = world.container.read(inFlightOperationCoordinatorProvider);
  // The lock key consists of the context fingerprint, the trimmed device id and the operation
  // name. The first submit still owns it here, although a second one has been started.
  EXPECT_TRUE(coordinator->isHeld({world.fingerprint(), "d-1", "service_history.create"}));
  world.loop.runUntilIdle();
  EXPECT_EQ(world.creator->sent.size(), 1u);
  world.answer(CreateServiceHistoryEntrySuccess{ServiceHistoryEntryId::require("e-9")});
  // The whole state is compared, so a leftover failure code would fail as well.
  EXPECT_EQ(world.state(),
            (DeviceServiceHistoryCreateState{.phase = kit::WritePhase::success,
                                             .entryId = ServiceHistoryEntryId::require("e-9")}));
  EXPECT_FALSE(coordinator->isHeld({world.fingerprint(), "d-1", "service_history.create"}));

  // Another holder of the key: the submit does nothing at all.
  auto token = coordinator->tryAcquire({world.fingerprint(), "d-1", "service_history.create"});
  kit::spawn(world.controller()->submit(world.input()));
  world.loop.runUntilIdle();
  // The earlier success is still the phase afterwards: a submit that cannot get the key passes
  // through neither saving nor an error.
  EXPECT_EQ(world.creator->sent.size(), 1u);
  EXPECT_EQ(world.state().phase, kit::WritePhase::success);
  // Releasing takes the token that tryAcquire returned. Dereferencing it relies on the key having
  // been free, as checked after the first save.
  coordinator->release({world.fingerprint(), "d-1", "service_history.create"}, *token);
}

TEST(ServiceHistoryCreateTest, PublishesFailuresAndDropsStaleAnswers) {
  HistoryWorld world;
  auto sub = world.container.listen(deviceServiceHistoryCreateProvider(world.createScope()), [] {});
  world.loop.runUntilIdle();
  kit::spawn(world.controller()->submit(world.input()));
  world.loop.runUntilIdle();
  world.answer(CreateServiceHistoryEntryFailure{WriteOutcome::invalid, ""});
  // The failure also ends the operation, so the next submit can take the key again and reach
  // saving.
  EXPECT_EQ(world.state().failureCode, WriteOutcome::invalid);

  // A context change while saving publishes denied at once, drops the answer and frees the key.
  kit::spawn(world.controller()->submit(world.input()));
  world.loop.runUntilIdle();
  world.setContext(world.context(talvaris::testing::testOrganization("org-2"), "owner"));
  // The test does not run the loop between the context change and this check; the phase must be
  // denied before the pending create has been answered.
  EXPECT_EQ(world.state().phase, kit::WritePhase::denied);
  world.answer(CreateServiceHistoryEntrySuccess{ServiceHistoryEntryId::require("late")});
  EXPECT_EQ(world.state().phase, kit::WritePhase::denied);
  // The key is looked up under the old org-1 fingerprint, the one it was acquired with. Left held,
  // it would block later saves for this device in that context.
  EXPECT_FALSE(world.container.read(inFlightOperationCoordinatorProvider)
                   ->isHeld({world.fingerprint(), "d-1", "service_history.create"}));
  // Having no context at all is distinct from having the wrong one: the phase returns to idle, not
  // denied.
  world.setContext(std::nullopt);
  EXPECT_EQ(world.state().phase, kit::WritePhase::idle);
}

TEST(ServiceHistoryCreateTest, AMemberWithoutTheCapabilityIsDeniedWithoutACall) {
  HistoryWorld world;
  world.capabilityKeys["org-1"] = {"devices.view"};
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "member"));
  // The scope is built from the member's own context, since fingerprint() describes the owner.
  // With a matching context, the missing create capability is the remaining reason for the denial.
  auto c = world.context(talvaris::testing::testOrganization("org-1"), "member");
  DeviceServiceHistoryCreateScope scope(DeviceId::require("d-1"),
                                        *ActiveOrganizationContextFingerprint::tryFrom(&c));
  auto sub = world.container.listen(deviceServiceHistoryCreateProvider(scope), [] {});
  world.loop.runUntilIdle();
  kit::spawn(
      world.container.read(deviceServiceHistoryCreateProvider(scope).notifier())->submit(world.input()));
  world.loop.runUntilIdle();
  EXPECT_EQ(world.container.read(deviceServiceHistoryCreateProvider(scope)).phase, kit::WritePhase::denied);
  // The empty list shows that the denial is decided before the creator is called, not taken from
  // its reply.
  EXPECT_TRUE(world.creator->sent.empty());
}

TEST(ServiceHistoryReadTest, PhasesFollowTheContextAndTheCapability) {
  HistoryWorld world;
  ServiceHistoryEntry entry{.id = ServiceHistoryEntryId::require("e-1")};
  entry.title = "Przegląd";
  world.store->entries = {entry};
  DeviceServiceHistoryReadScope scope(DeviceId::require(" d-1 "), world.fingerprint());
  auto sub = world.container.listen(deviceServiceHistoryReadProvider(scope), [] {});
  world.loop.runUntilIdle();
  // Reads the provider anew on each call, so the checks below see the current phase and not a
  // stored one.
  auto phase = [&] { return world.container.read(deviceServiceHistoryReadProvider(scope)).phase; };
  EXPECT_EQ(phase(), kit::LoadPhase::ready);
  EXPECT_EQ(world.container.read(deviceServiceHistoryReadProvider(scope)).items().at(0)->id, "e-1");
  world.store->fail = true;
  // Setting fail changes nothing by itself; retry starts the read that runs into it.
  world.container.read(deviceServiceHistoryReadProvider(scope).notifier())->retry();
  world.loop.runUntilIdle();
  EXPECT_EQ(phase(), kit::LoadPhase::failure);
  world.setContext(world.context(talvaris::testing::testOrganization("org-2"), "owner"));
  EXPECT_EQ(phase(), kit::LoadPhase::denied);
  const int reads = world.store->reads;
  world.container.read(deviceServiceHistoryReadProvider(scope).notifier())->retry();
  world.loop.runUntilIdle();
  EXPECT_EQ(phase(), kit::LoadPhase::denied);
  // A retry in a foreign context must not reach the store. The phase alone would not show this,
  // because a read whose answer was dropped could also leave it denied.
  EXPECT_EQ(world.store->reads, reads);
  world.setContext(std::nullopt);
  EXPECT_EQ(phase(), kit::LoadPhase::idle);
  world.store->fail = false;
  world.store->entries.clear();
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "owner"));
  // Coming back to the original context loads again without a retry. The list was cleared in the
  // meantime, so a successful read without entries gives empty, not ready.
  EXPECT_EQ(phase(), kit::LoadPhase::empty);
  // A customer's own access in the same organization reads nothing.
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "customer"));
  EXPECT_EQ(phase(), kit::LoadPhase::denied);
}

// The add dialog over the world's container, opened from a button so that its answer is kept.
struct HistoryDialogWorld : HistoryWorld {
  std::unique_ptr<kit::ui::WidgetTester> tester;
  // Two levels of optional: the outer one is empty until the button has opened the dialog, the
  // inner one is true after a save and nullopt when the dialog closes without a result.
  std::optional<kit::Future<std::optional<bool>>> closed;
  // Uses the same "en" locale as the tester, so expected texts come from the app's strings and
  // need not be repeated here.
  ServiceHistoryStrings strings{*lookupAppLocalizations("en")};

  HistoryDialogWorld() {
    // The wrapper lends the world's container to the widget tree. The dialog thus uses the fakes,
    // and setContext on the world reaches the open dialog.
    tester = std::make_unique<kit::ui::WidgetTester>(kit::ui::WidgetTester::Options{
        .surfaceSize = {1200, 900},
        .locale = "en",
        .wrap = [this](kit::ui::WidgetPtr w) -> kit::ui::WidgetPtr {
          return kit::ui::make<kit::ui::UncontrolledProviderScope>(container, std::move(w));
        }});
    // Taken once, before the dialog opens, and copied into the callbacks, so the dialog stays
    // bound to the org-1 owner context whatever the test sets later.
    const ActiveOrganizationContextFingerprint opened = fingerprint();
    tester->pumpWidget(kit::ui::make<kit::ui::material::MaterialApp>(kit::ui::material::MaterialAppOptions{
        .home = [this, opened](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return kit::ui::make<kit::ui::material::Scaffold>(kit::ui::material::ScaffoldOptions{
              .body = kit::ui::make<kit::ui::Builder>(
                  [this, opened](kit::ui::BuildContext& context) -> kit::ui::WidgetPtr {
                    // The Builder supplies a context below MaterialApp, where showDialog can find
                    // the navigator. The callback keeps its address, so it may run only while that
                    // Builder is mounted.
                    return kit::ui::make<kit::ui::material::TextButton>(
                        "open", kit::ui::material::ButtonOptions{.onPressed = [this, opened, at = &context] {
                          closed = kit::ui::material::showDialog<bool>(*at, [opened](kit::ui::BuildContext&) {
                            return kit::ui::make<AddServiceHistoryDialog>(DeviceId::require("d-1"), opened,
                                                                          devices::DeviceStatus::broken);
                          });
                        }});
                  })});
        }}));
    tester->tap(kit::ui::find::text("open"));
    settle();
  }
  // The widget tree goes first, while the container it reads still exists, since the bases are
  // destroyed only after this body. Pending creates are dropped after that, when no widget can
  // react to them.
  ~HistoryDialogWorld() {
    tester.reset();
    creator->held.clear();  // a save left unanswered holds the controller that holds the creator
  }
  // The loop runs first so that controllers receive their results; the tester then builds the
  // frames that show them.
  void settle() {
    loop.runUntilIdle();
    tester->pumpAndSettle();
  }
  bool shows(std::string_view text) { return tester->exists(kit::ui::find::text(std::string(text))); }
  // Looks for the save button, so it is false both for a closed dialog and for one that shows the
  // context notice. Tests use closed to tell the two apart.
  bool open() { return tester->exists(kit::ui::find::semanticsId("add_service_history_save")); }
  void fill() {
    for (auto [field, text] : {std::pair{"add_service_history_title", "  Wymiana pompy "},
                               std::pair{"add_service_history_description", "Pompa obiegowa"},
                               std::pair{"add_service_history_technician", "Jan Kowal"}}) {
      // A failed ASSERT leaves only this function, not the calling test, which continues with the
      // fields filled so far.
      ASSERT_TRUE(tester->enterText(kit::ui::find::semanticsId(field), text)) << field;
    }
    tester->pump();
  }
  void tap(const char* id) {
    tester->tap(kit::ui::find::semanticsId(id));
    settle();
  }
};

TEST(AddServiceHistoryDialogTest, SavesOnceWithTrimmedTextsAndClosesOnSuccess) {
  HistoryDialogWorld world;
  ASSERT_TRUE(world.open());
  world.fill();
  world.tap("add_service_history_save");
  ASSERT_EQ(world.creator->sent.size(), 1u);
  EXPECT_EQ(world.creator->sent[0].title, "Wymiana pompy");
  EXPECT_EQ(world.creator->sent[0].performedBy, "Jan Kowal");
  EXPECT_EQ(world.creator->sent[0].deviceId, DeviceId::require("d-1"));
  // While it saves, neither button acts and nothing more is sent.
  EXPECT_NONFATAL_FAILURE(world.tap("add_service_history_save"), "disabled");
  // The macro requires exactly one nonfatal failure whose text contains "disabled". The tester
  // reports one for a disabled button; a tap that went through would report none and fail here.
  EXPECT_NONFATAL_FAILURE(world.tap("add_service_history_cancel"), "disabled");
  EXPECT_EQ(world.creator->sent.size(), 1u);
  world.answer(CreateServiceHistoryEntrySuccess{ServiceHistoryEntryId::require("e-1")});
  // answer() runs only the loop, so the frames that take the dialog off the screen are still to be
  // built.
  world.settle();
  EXPECT_FALSE(world.open());
  ASSERT_TRUE(world.closed && world.closed->isReady());
  EXPECT_EQ(world.closed->value(), std::optional<bool>(true));
}

TEST(AddServiceHistoryDialogTest, EmptyFieldsAreRefusedAndARefusalStaysOpenWithItsReason) {
  HistoryDialogWorld world;
  world.tap("add_service_history_save");
  EXPECT_TRUE(world.creator->sent.empty());
  // One message each for title, description and technician; an exact count also catches a field
  // that is no longer checked.
  EXPECT_EQ(world.tester->count(kit::ui::find::text(std::string(world.strings.fieldRequired()))), 3u);

  world.fill();
  world.tap("add_service_history_save");
  world.answer(CreateServiceHistoryEntryFailure{WriteOutcome::invalid, ""});
  world.settle();
  EXPECT_TRUE(world.open());
  EXPECT_TRUE(world.shows(world.strings.createErrorInvalid()));
  // Nothing is typed again: the refusal keeps the texts and enables the button, so a second create
  // goes out. It stays unanswered and is dropped by the world's destructor.
  world.tap("add_service_history_save");
  EXPECT_EQ(world.creator->sent.size(), 2u);
}

TEST(AddServiceHistoryDialogTest, AContextChangeTurnsItIntoTheNoticeForGood) {
  HistoryDialogWorld world;
  world.fill();
  world.setContext(world.context(talvaris::testing::testOrganization("org-2"), "owner"));
  world.settle();
  EXPECT_FALSE(world.open());
  EXPECT_TRUE(world.shows(world.strings.contextChanged()));
  // This context matches the fingerprint the dialog was opened with, yet the form must not return,
  // so the change has to be remembered and not just compared anew.
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "owner"));
  world.settle();
  EXPECT_FALSE(world.open());
  world.tap("add_service_history_close");
  EXPECT_TRUE(world.creator->sent.empty());
  ASSERT_TRUE(world.closed && world.closed->isReady());
  // The notice closes with no result, so the opener cannot take it for a saved entry, which would
  // give true.
  EXPECT_EQ(world.closed->value(), std::nullopt);
}

}  // namespace
}  // namespace talvaris::service_history
