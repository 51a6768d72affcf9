// Maintenance plans: the store's chunked reads and filters, the writer's parameters and codes through the
// fault matrix, the write controller's locks and context rules, the dialog result mapping and the due
// projection.
#include <gtest/gtest.h>

#include <deque>

#include "kit/async/completer.h"
#include "kit/async/helpers.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/devices/testing/device_test_support.h"
#include "src/modules/maintenance/data/maintenance_plan_repository.h"
#include "src/modules/maintenance/logic/maintenance_due.h"
#include "src/modules/maintenance/logic/maintenance_plan_fields.h"
#include "src/modules/maintenance/logic/maintenance_plan_read.h"
#include "src/modules/maintenance/logic/maintenance_plan_write.h"
#include "src/modules/maintenance/logic/organization_maintenance_plan_store.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::maintenance {
namespace {

using kit::Json;
using testing::FaultOutcome;
using testing::StoreFault;

// Builds one row as the table's REST answer holds it. The active flag is a Json value rather than
// a bool so that a case can pass null for it; description, instructions and last_completed_at are
// null throughout.
Json planRow(const std::string& id, const std::string& device, const std::string& due, Json active = true) {
  return Json{{"id", id},
              {"device_id", device},
              {"title", "Przegląd " + id},
              {"description", Json()},
              {"instructions", Json()},
              {"interval_days", 90},
              {"next_due_date", due},
              {"is_active", std::move(active)},
              {"last_completed_at", Json()},
              {"created_at", "2026-01-01T10:00:00Z"},
              {"updated_at", "2026-01-01T10:00:00Z"}};
}

// Runs the real store and repository against a fake backend, so both the merged result and the
// requests behind it can be checked.
TEST(MaintenancePlanStoreTest, ReadsTheOrganizationsPlansInChunksOfDeviceIds) {
  testing::StoreTestWorld world;
  auto devices = std::make_shared<devices::testing::ScriptedDeviceStore>();
  // With 100 ids per request, 250 devices split into chunks of 100, 100 and 50, so the last chunk
  // is a partial one.
  for (int i = 0; i < 250; ++i)
    devices->active["org-1"].push_back(devices::testing::makeDevice("d-" + std::to_string(i), "M"));
  LegacyDeviceBoundOrganizationMaintenancePlanStore store(
      devices, std::make_shared<MaintenancePlanRepository>(world.client));
  // The plans are spread over the chunks: d-3 falls in the first, d-120 in the second, d-249 in
  // the third. p-3 names a device the organization does not list and must not come back. The rows
  // are not in due order, so the expected order has to come from the store's own sort.
  world.fake->setTable(
      "maintenance_plans",
      Json::array({planRow("p-1", "d-3", "2026-05-01"), planRow("p-2", "d-249", "2026-07-01"),
                   planRow("p-3", "x-1", "2026-06-01"), planRow("p-4", "d-120", "2026-06-01", Json())}));
  // The id is given with blanks around it, while the scripted devices are filed under the bare
  // "org-1"; the read finds them only if the id is trimmed on the way.
  std::vector<MaintenancePlan> plans =
      testing::settledValue(world, store.getForOrganization(OrganizationId::require(" org-1 ")));
  std::vector<std::string> ids;
  for (const MaintenancePlan& p : plans) ids.push_back(p.id.value());
  EXPECT_EQ(ids, (std::vector<std::string>{"p-2", "p-4", "p-1"}));  // latest due first, across chunks
  EXPECT_TRUE(plans[1].isActive);                                   // a null is_active reads as active
  const auto calls = world.fake->callsTo("GET", "/rest/v1/maintenance_plans");
  // One request for each chunk: 100 + 100 + 50 ids make three.
  ASSERT_EQ(calls.size(), 3u);
  // A list of 100 ids has 99 commas between them, so a higher count would mean an oversized chunk.
  for (const auto& call : calls) EXPECT_LE(std::count(call.url.begin(), call.url.end(), ','), 99) << call.url;

  // No devices: no plan read. An archived or foreign device: nothing read for it.
  devices->active["org-2"] = {};
  EXPECT_TRUE(
      testing::settledValue(world, store.getForOrganization(OrganizationId::require("org-2"))).empty());
  // The device e-1 is not among org-1's scripted devices, so the answer is empty rather than an
  // error.
  EXPECT_TRUE(testing::settledValue(world, store.getForDeviceInOrganization(DeviceId::require("e-1"),
                                                                            OrganizationId::require("org-1")))
                  .empty());
  // Still the three requests of the first read: both empty answers above were given without asking
  // for plans.
  EXPECT_EQ(world.fake->callsTo("GET", "/rest/v1/maintenance_plans").size(), 3u);
  std::vector<MaintenancePlan> own = testing::settledValue(
      world, store.getForDeviceInOrganization(DeviceId::require("d-3"), OrganizationId::require("org-1")));
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].id, "p-1");

  // Starts from a good row and spoils one field, so nothing but the unreadable created_at can make
  // the read fail.
  Json malformed = planRow("p-9", "d-3", "2026-05-01");
  malformed = kit::JsonObjectBuilder(malformed).set("created_at", "yesterday").build();
  // The matcher accepts whatever exception arrives: the case fixes that the read fails, not which
  // error it fails with.
  testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/maintenance_plans",
       .foreignReply = Json::array({malformed}),
       .call =
           [&] {
             // The fault cases need a device the organization does list. With an unlisted one the
             // store would answer empty before sending the request, and no fault would be met.
             return testing::discard(store.getForDeviceInOrganization(DeviceId::require("d-3"),
                                                                      OrganizationId::require("org-1")));
           }},
      testing::passThroughFaults(FaultOutcome::matches([](std::exception_ptr, StoreFault) {
        return ::testing::AssertionSuccess();  // a malformed row fails the whole read
      })));
}

// The device's read keeps only the plans that name the device asked for, whatever the answer holds.
TEST(MaintenancePlanStoreTest, APlanNamingAnotherDeviceIsNotTheDevicesPlan) {
  // One case: the body the backend answers with, and the plan ids that may remain after the
  // store's filter, in order.
  struct Row {
    const char* name;
    Json answer;
    std::vector<std::string> ids;
  };
  // In the mixed row the other device's plan comes first and is due later, so a store that passed
  // the answer through would return p-5 ahead of p-1.
  const std::vector<Row> rows{
      {"its own plan", Json::array({planRow("p-1", "d-3", "2026-05-01")}), {"p-1"}},
      {"another device's plan", Json::array({planRow("p-5", "d-7", "2026-05-01")}), {}},
      {"both",
       Json::array({planRow("p-5", "d-7", "2026-06-01"), planRow("p-1", "d-3", "2026-05-01")}),
       {"p-1"}},
  };
  // Each case gets its own world, so an injected reply or a scripted device cannot carry over into
  // the next one.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testing::StoreTestWorld world;
    auto devices = std::make_shared<devices::testing::ScriptedDeviceStore>();
    devices->active["org-1"].push_back(devices::testing::makeDevice("d-3", "M"));
    LegacyDeviceBoundOrganizationMaintenancePlanStore store(
        devices, std::make_shared<MaintenancePlanRepository>(world.client));
    // The injection helper is used here with status 200 to hand over the body as written. The
    // other device's row thus reaches the store whatever filter the request carried, and the
    // store's own check has to drop it.
    world.fake->inject(
        "GET", "/rest/v1/maintenance_plans",
        kit::backend::testing::InjectedFailure::httpStatus(200, kit::json::compact(row.answer)));
    std::vector<std::string> ids;
    for (const MaintenancePlan& plan : testing::settledValue(
             world,
             store.getForDeviceInOrganization(DeviceId::require("d-3"), OrganizationId::require("org-1"))))
      ids.push_back(plan.id.value());
    EXPECT_EQ(ids, row.ids);
  }
}

// A valid command whose texts show the clean-up: padded ids and title, a blank description that
// should become null, and a due date with a time of day that should be cut to its date.
CreateMaintenancePlanCommand createCommand() {
  return {.organizationId = OrganizationId::require(" org-1 "),
          .deviceId = DeviceId::require("d-1 "),
          .title = " Przegląd roczny ",
          .description = "  ",
          .instructions = " Wymienić filtr ",
          .intervalDays = 365,
          .nextDueDate = kit::DateTime::local(2026, 3, 5, 18, 30)};
}

// Turns a failure that the writer answers as a value into a failed future, because settledFailure
// and the fault matrix look at errors. The error's text names the outcome, and the cases below
// compare against it, so the three words must stay in step with them.
kit::Future<void> failOnFailure(kit::Future<MaintenancePlanWriteResult> result) {
  kit::Completer<void> done;
  result.onComplete([done](const kit::Future<MaintenancePlanWriteResult>& r) {
    // An error of the future itself passes on unchanged, so a writer that throws is not mistaken
    // for one that answers with a failure result.
    if (r.hasError()) return done.completeError(r.error());
    // The result is a variant; get_if gives null for a success, which then falls through to the
    // plain completion below.
    if (const auto* f = std::get_if<MaintenancePlanWriteFailure>(&r.value())) {
      return done.completeError(
          std::make_exception_ptr(kit::StateError(f->code == WriteOutcome::invalid  ? "invalid"
                                                  : f->code == WriteOutcome::denied ? "denied"
                                                                                    : "unavailable")));
    }
    done.complete();
  });
  // The callback holds its own copy of the completer, and completing that copy settles the future
  // returned here.
  return done.future();
}

TEST(MaintenancePlanWriterTest, SendsTheDayAndTrimmedTextsAndAnswersFaultsAsResults) {
  // The local zone is pinned because the due date is sent as a local calendar day and must not
  // depend on the machine that runs the test.
  kit::testing::ScopedLocalTimeZone warsaw("Europe/Warsaw");
  testing::StoreTestWorld world;
  SupabaseOrganizationMaintenancePlanWriter writer(world.client);
  Json sent;
  // Keeps the parameters for the comparison below and answers with a padded id, which the writer
  // has to trim before it reports the plan. The lambda refers to the local variable sent, so that
  // variable must live as long as calls to this function can arrive.
  world.fake->onRpc("create_maintenance_plan_for_organization", [&sent](const Json& params, const auto&) {
    sent = params;
    return Json(" p-1 ");
  });
  MaintenancePlanWriteResult ok = testing::settledValue(world, writer.create(createCommand()));
  EXPECT_EQ(std::get<MaintenancePlanWriteSuccess>(ok).planId, "p-1");
  // The whole object is compared, so an extra or missing parameter fails too. The blank
  // description must be sent as an explicit null, not left out.
  EXPECT_EQ(sent, (Json{{"organization_id_input", "org-1"},
                        {"device_id_input", "d-1"},
                        {"title_input", "Przegląd roczny"},
                        {"description_input", Json()},
                        {"instructions_input", "Wymienić filtr"},
                        {"interval_days_input", 365},
                        {"next_due_date_input", "2026-03-05"}}));
  // The year is padded to four digits, and one minute before midnight still gives the same day:
  // the time is dropped, not rounded.
  EXPECT_EQ(maintenancePlanDateText(kit::DateTime::local(987, 1, 2, 23, 59)), "0987-01-02");

  // Checks before any call.
  const std::size_t calls = world.fake->callsTo("POST", "/rest/v1/rpc/").size();
  // Each change breaks one rule: the interval must be above zero, tried with 0 and -3, and the
  // title must hold more than blanks.
  for (auto change : std::vector<std::function<void(CreateMaintenancePlanCommand&)>>{
           [](auto& c) { c.intervalDays = 0; }, [](auto& c) { c.intervalDays = -3; },
           [](auto& c) { c.title = "   "; }}) {
    // A fresh command for each change keeps the broken field the only possible reason for the
    // refusal.
    CreateMaintenancePlanCommand c = createCommand();
    change(c);
    EXPECT_EQ(testing::settledFailure(world, failOnFailure(writer.create(c))), "invalid");
  }
  // A plan's id is typed where its row is read (maintenance_plan_rows_test); a blank title still stops
  // an update here.
  EXPECT_EQ(testing::settledFailure(
                world, failOnFailure(writer.update({.organizationId = OrganizationId::require("org-1"),
                                                    .planId = MaintenancePlanId::require("p-1"),
                                                    .title = " ",
                                                    .description = std::nullopt,
                                                    .instructions = std::nullopt,
                                                    .intervalDays = 7,
                                                    .nextDueDate = kit::DateTime::local(2026, 1, 1)}))),
            "invalid");
  // The count has not moved since it was taken, so the three creates and the update were refused
  // without a request.
  EXPECT_EQ(world.fake->callsTo("POST", "/rest/v1/rpc/").size(), calls);

  // One table serves all three operations. It builds the expected error from an outcome's name,
  // which must be the text failOnFailure throws for that outcome.
  const std::vector<testing::StoreFaultCase> table = testing::writeOutcomeFaults(
      [](const char* name) { return FaultOutcome::throws<kit::StateError>(name); }, "unavailable", "invalid");
  // Update and deactivate need an answer of their own for calls that reach the fake without a
  // fault; create still has the one registered at the top of the test.
  world.fake->onRpc("update_maintenance_plan_for_organization",
                    [](const Json&, const auto&) { return Json("p-1"); });
  world.fake->onRpc("deactivate_maintenance_plan_for_organization",
                    [](const Json&, const auto&) { return Json("p-1"); });
  // The foreign replies differ on purpose: a number for create, an empty array for update and a
  // blank text for deactivate. None of them is a usable plan id.
  testing::runStoreFaultMatrix(world,
                               {.method = "POST",
                                .path = "/rest/v1/rpc/create_maintenance_plan_for_organization",
                                .foreignReply = Json(7),
                                .call = [&] { return failOnFailure(writer.create(createCommand())); }},
                               table);
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/update_maintenance_plan_for_organization",
       .foreignReply = Json::array(),
       .call =
           [&] {
             return failOnFailure(writer.update({.organizationId = OrganizationId::require("org-1"),
                                                 .planId = MaintenancePlanId::require("p-1"),
                                                 .title = "T",
                                                 .description = std::nullopt,
                                                 .instructions = std::nullopt,
                                                 .intervalDays = 7,
                                                 .nextDueDate = kit::DateTime::local(2026, 1, 1)}));
           }},
      table);
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/deactivate_maintenance_plan_for_organization",
       .foreignReply = Json("  "),
       .call =
           [&] {
             return failOnFailure(writer.deactivate({.organizationId = OrganizationId::require("org-1"),
                                                     .planId = MaintenancePlanId::require("p-1")}));
           }},
      table);
  EXPECT_EQ(maintenancePlanFailureCode("23505"), WriteOutcome::unavailable);
}

// The two mappings differ in how they treat the operation. The form result follows phase and code
// alone, so a stored deactivation counts as stored there too. The deactivate result reports
// stored, or a denied failure, only when the operation was a deactivation; the denied phase gives
// denied without one.
TEST(MaintenancePlanDialogResultTest, MapsWriteStates) {
  using Op = MaintenancePlanWriteOperation;
  using Code = WriteOutcome;
  using Phase = kit::WritePhase;
  using Form = WriteOutcome;
  using Off = WriteOutcome;
  // One write state with the result each of the two dialogs should show for it.
  struct Case {
    MaintenancePlanWriteState state;
    Form form;
    Off deactivate;
  };
  // The states are filled by position: phase, operation, plan id, failure code. Idle and saving
  // hold no finished write and map to unavailable in both dialogs. An invalid failure reaches the
  // form as invalid, but the deactivate dialog shows it as unavailable.
  const std::vector<Case> cases = {
      {{Phase::success, Op::create, MaintenancePlanId::require("p-1"), {}}, Form::stored, Off::unavailable},
      {{Phase::success, Op::deactivate, MaintenancePlanId::require("p-1"), {}}, Form::stored, Off::stored},
      {{Phase::idle, {}, {}, {}}, Form::unavailable, Off::unavailable},
      {{Phase::saving, Op::update, {}, {}}, Form::unavailable, Off::unavailable},
      {{Phase::denied, {}, {}, {}}, Form::denied, Off::denied},
      {{Phase::failure, Op::update, {}, Code::invalid}, Form::invalid, Off::unavailable},
      {{Phase::failure, Op::update, {}, Code::denied}, Form::denied, Off::unavailable},
      {{Phase::failure, Op::deactivate, {}, Code::denied}, Form::denied, Off::denied},
      {{Phase::failure, Op::deactivate, {}, Code::invalid}, Form::invalid, Off::unavailable},
      {{Phase::failure, Op::create, {}, Code::unavailable}, Form::unavailable, Off::unavailable},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mapMaintenancePlanFormResult(c.state), c.form) << c.state.toString();
    EXPECT_EQ(mapMaintenancePlanDeactivateResult(c.state), c.deactivate) << c.state.toString();
  }
}

TEST(MaintenancePlanFieldsTest, ANewPlanIsDueNinetyCalendarDaysAfterToday) {
  // Warsaw leaves summer time on 25 October 2026, so the 90 days cross a day of 25 hours and day
  // counting differs from adding hours.
  kit::testing::ScopedLocalTimeZone warsaw("Europe/Warsaw");
  // 00:30 on 1 September plus 90 x 24 h would be 23:30 on 29 November.
  const kit::DateTime due = newMaintenancePlanDueDate(kit::DateTime::local(2026, 9, 1, 0, 30));
  // Counting from 1 September, 29 days lead to the 30th, 31 more to 31 October and 30 more to 30
  // November, which makes 90. The half hour after midnight is dropped.
  EXPECT_EQ(due, kit::DateTime::local(2026, 11, 30));
  MaintenancePlanEditableFields fields(" Przegląd ", std::string("  "), std::string(" filtr "), 90, due);
  EXPECT_EQ(fields.title, "Przegląd");
  // A description of blanks becomes none, not an empty text, so the two cannot differ when fields
  // are compared.
  EXPECT_EQ(fields.description, std::nullopt);
  EXPECT_EQ(fields.instructions, "filtr");
}

// A writer that answers only when the test says so, which lets a test look at the state while a
// write is still open. The members are mutable because the writer's port declares its operations
// const.
struct HeldWriter final : OrganizationMaintenancePlanWriter {
  // Open writes in the order they arrived; answer() takes them from the front. The list of calls
  // below is never shortened, so its size counts all writes made so far.
  mutable std::deque<kit::Completer<MaintenancePlanWriteResult>> held;
  mutable std::vector<std::string> calls;
  kit::Future<MaintenancePlanWriteResult> next(std::string call) const {
    calls.push_back(std::move(call));
    held.emplace_back();
    return held.back().future();
  }
  // A create has no plan id yet, so it is recorded under its device; the other two are recorded
  // under their plan.
  kit::Future<MaintenancePlanWriteResult> create(CreateMaintenancePlanCommand c) const override {
    return next("create:" + c.deviceId.value());
  }
  kit::Future<MaintenancePlanWriteResult> update(UpdateMaintenancePlanCommand c) const override {
    return next("update:" + c.planId.value());
  }
  kit::Future<MaintenancePlanWriteResult> deactivate(DeactivateMaintenancePlanCommand c) const override {
    return next("deactivate:" + c.planId.value());
  }
};

// A base class of its own because bases are built before members: the world's constructor below
// already needs the writer for its override, and a plain member of PlansWorld would not exist yet.
struct WriterHolder {
  std::shared_ptr<HeldWriter> writer = std::make_shared<HeldWriter>();
};

// WriterHolder must stay first in the list of bases, since they are built in that order and the
// second one receives the writer.
struct PlansWorld : WriterHolder, testing::OrganizationContextTestWorld {
  PlansWorld()
      : OrganizationContextTestWorld({organizationMaintenancePlanWriterProvider.overrideWithValue(writer)}) {
    setContext(context(talvaris::testing::testOrganization("org-1"), "owner"));
  }
  // Builds the same context that setContext receives and takes its fingerprint. The result is
  // dereferenced unchecked, so the role given must yield one.
  static ActiveOrganizationContextFingerprint fingerprint(const std::string& role = "owner") {
    auto c = context(talvaris::testing::testOrganization("org-1"), role);
    return *ActiveOrganizationContextFingerprint::tryFrom(&c);
  }
  MaintenancePlanWriteScope scope{DeviceId::require("d-1"), fingerprint()};
  // Reads the provider on each call, so after a controller was dropped and rebuilt this gives the
  // new one.
  std::shared_ptr<MaintenancePlanWriteController> controller() {
    return container.read(maintenancePlanWriteProvider(scope).notifier());
  }
  MaintenancePlanWriteState state() { return container.read(maintenancePlanWriteProvider(scope)); }
  // Settles the oldest open write and runs the loop until the controller has taken the answer in.
  // The completer is removed before it is completed, so a write started in response joins a queue
  // that no longer holds it. At least one write must be open, as front() on an empty deque is
  // undefined.
  void answer(MaintenancePlanWriteResult result) {
    kit::Completer<MaintenancePlanWriteResult> c = writer->held.front();
    writer->held.pop_front();
    c.complete(std::move(result));
    loop.runUntilIdle();
  }
  MaintenancePlanEditableFields fields() {
    return {"Przegląd", std::nullopt, std::nullopt, 30, kit::DateTime::local(2026, 5, 1)};
  }
};

TEST(MaintenancePlanWriteControllerTest, OneWritePerDeviceAndKindAcrossControllers) {
  PlansWorld world;
  // Held in an optional so that the test can end the subscription midway and start another on the
  // same provider.
  std::optional<kit::ProviderSubscription<kit::NotifierProvider<MaintenancePlanWriteController>>> sub;
  sub.emplace(world.container.listen(maintenancePlanWriteProvider(world.scope), [] {}));
  world.loop.runUntilIdle();
  // The write is spawned rather than waited for: its future cannot finish before answer() is
  // called, so waiting here would block the test.
  kit::spawn(world.controller()->update(MaintenancePlanId::require("p-1"), world.fields()));
  world.loop.runUntilIdle();
  EXPECT_EQ(world.state().phase, kit::WritePhase::saving);
  // Any further write through the same controller does nothing.
  kit::spawn(world.controller()->update(MaintenancePlanId::require("p-2"), world.fields()));
  kit::spawn(world.controller()->deactivate(MaintenancePlanId::require("p-1")));
  // The reset is ignored as well: the phase checked below is still saving.
  world.controller()->reset();
  world.loop.runUntilIdle();
  // Only the first update reached the writer; neither the update of another plan nor the
  // deactivation did.
  EXPECT_EQ(world.writer->calls, (std::vector<std::string>{"update:p-1"}));
  EXPECT_EQ(world.state().phase, kit::WritePhase::saving);

  // The member is dropped while writing; a new controller for the same device finds the key held.
  sub.reset();
  world.loop.runUntilIdle();
  sub.emplace(world.container.listen(maintenancePlanWriteProvider(world.scope), [] {}));
  world.loop.runUntilIdle();
  // This controller has nothing running itself. What stops it is the update its predecessor left
  // open for the same context and device.
  kit::spawn(world.controller()->update(MaintenancePlanId::require("p-1"), world.fields()));
  world.loop.runUntilIdle();
  EXPECT_EQ(world.writer->calls.size(), 1u);
  // Another kind of write is its own key.
  kit::spawn(world.controller()->create(world.fields()));
  world.loop.runUntilIdle();
  EXPECT_EQ(world.writer->calls, (std::vector<std::string>{"update:p-1", "create:d-1"}));
  world.answer(MaintenancePlanWriteSuccess{
      MaintenancePlanId::require("p-1")});  // the first, dropped controller's answer
  // Answers the create, the second write in the queue, which the current controller started.
  world.answer(MaintenancePlanWriteFailure{WriteOutcome::denied});
  // The state shows the create alone. The update's success went to the dropped controller and left
  // neither its operation nor its plan id here.
  EXPECT_EQ(world.state(), (MaintenancePlanWriteState{.phase = kit::WritePhase::failure,
                                                      .operation = MaintenancePlanWriteOperation::create,
                                                      .failureCode = WriteOutcome::denied}));
  // Both keys are free again.
  kit::spawn(world.controller()->update(MaintenancePlanId::require("p-1"), world.fields()));
  world.loop.runUntilIdle();
  // The earlier two plus this one: the update is accepted although the controller that held its
  // key was already gone when the answer came.
  EXPECT_EQ(world.writer->calls.size(), 3u);
  world.answer(MaintenancePlanWriteSuccess{MaintenancePlanId::require("p-1")});
  EXPECT_EQ(world.state().planId, "p-1");
}

TEST(MaintenancePlanWriteControllerTest, AContextChangeDropsTheAnswerAndAMemberNeedsTheRight) {
  PlansWorld world;
  auto sub = world.container.listen(maintenancePlanWriteProvider(world.scope), [] {});
  world.loop.runUntilIdle();
  kit::spawn(world.controller()->create(world.fields()));
  world.loop.runUntilIdle();
  // The write is still open when the active organization changes. The scope carries org-1's
  // fingerprint, which no longer matches, so the state turns to denied at once.
  world.setContext(world.context(talvaris::testing::testOrganization("org-2"), "owner"));
  EXPECT_EQ(world.state().phase, kit::WritePhase::denied);
  // The late success must not bring the controller back to success: its context is gone, so the
  // answer is dropped.
  world.answer(MaintenancePlanWriteSuccess{MaintenancePlanId::require("p-1")});
  EXPECT_EQ(world.state().phase, kit::WritePhase::denied);
  world.setContext(std::nullopt);
  EXPECT_EQ(world.state().phase, kit::WritePhase::idle);

  // The member may view and deactivate but lacks "maintenance.manage", so the same controller has
  // to refuse a create and allow a deactivation.
  world.capabilityKeys["org-1"] = {"maintenance.view", "maintenance.deactivate"};
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "member"));
  // A scope belongs to one context. The world's own scope carries the owner's fingerprint, so the
  // member needs one made with the member role.
  MaintenancePlanWriteScope memberScope(DeviceId::require("d-1"), PlansWorld::fingerprint("member"));
  auto memberSub = world.container.listen(maintenancePlanWriteProvider(memberScope), [] {});
  world.loop.runUntilIdle();
  auto member = world.container.read(maintenancePlanWriteProvider(memberScope).notifier());
  kit::spawn(member->create(world.fields()));
  world.loop.runUntilIdle();
  EXPECT_EQ(world.container.read(maintenancePlanWriteProvider(memberScope)).phase, kit::WritePhase::denied);
  // The one call is the owner's create from before; the refused create never reached the writer.
  EXPECT_EQ(world.writer->calls.size(), 1u);
  // A denied submission does not block the controller: the next one is checked afresh against the
  // right for its own kind.
  kit::spawn(member->deactivate(MaintenancePlanId::require("p-1")));
  world.loop.runUntilIdle();
  EXPECT_EQ(world.writer->calls.back(), "deactivate:p-1");
  world.answer(MaintenancePlanWriteSuccess{MaintenancePlanId::require("p-1")});
}

// Builds a plan where only the id, device, due date and active flag matter; the rest is filler for
// the projection tests.
MaintenancePlan plan(std::string id, std::string device, kit::DateTime due, bool active = true) {
  return MaintenancePlan{.id = MaintenancePlanId::require(id),
                         .deviceId = DeviceId::require(device),
                         .title = "Plan",
                         .description = std::nullopt,
                         .instructions = std::nullopt,
                         .intervalDays = 30,
                         .nextDueDate = due,
                         .isActive = active};
}

TEST(MaintenanceDueProjectionTest, ListsActivePlansDueByTheirDay) {
  kit::testing::ScopedLocalTimeZone warsaw("Europe/Warsaw");
  // Warsaw moves to summer time on this day, which therefore has 23 hours. A limit set 24 hours
  // after its midnight would fall at 01:00 on 30 March and wrongly take in the plan named
  // tomorrow.
  const kit::DateTime now = kit::DateTime::local(2026, 3, 29, 9, 0);
  std::vector<devices::Device> devices = {devices::testing::makeDevice("d-1", "Viessmann"),
                                          devices::testing::makeDevice("d-2", "Bosch")};
  // The late plan is due 14 hours by the clock after now yet counts, because the day decides and
  // not the hour. The inactive plan has the oldest date, so it would head the list if the flag
  // were ignored.
  std::vector<MaintenancePlan> plans = {
      plan("tomorrow", "d-1", kit::DateTime::local(2026, 3, 30)),
      plan("today-late", "d-1", kit::DateTime::local(2026, 3, 29, 23, 0)),
      plan("inactive", "d-1", kit::DateTime::local(2025, 1, 1), false),
      plan("yesterday", "d-2", kit::DateTime::local(2026, 3, 28)),
      plan("orphan", "d-404", kit::DateTime::local(2026, 2, 1)),
  };
  std::vector<MaintenanceDueProjectionItem> items = projectDueMaintenance(devices, plans, now);
  std::vector<std::string> ids;
  for (const auto& item : items) ids.push_back(item.plan->id.value());
  // Earliest due date first: 1 February, 28 March, 29 March. The store's lists run the other way
  // round.
  EXPECT_EQ(ids, (std::vector<std::string>{"orphan", "yesterday", "today-late"}));
  // A plan whose device is not in the list is kept with a null device, so users of an item must
  // check the pointer before reading it.
  EXPECT_EQ(items[0].device, nullptr);
  EXPECT_EQ(items[1].device->id, "d-2");
}

// Kept apart from DueWorld for the same reason as WriterHolder: the fakes must exist before the
// world's constructor receives them as overrides.
struct DueFakes {
  std::shared_ptr<devices::testing::ScriptedDeviceStore> devices =
      std::make_shared<devices::testing::ScriptedDeviceStore>();
  struct Plans final : OrganizationMaintenancePlanStore {
    mutable int reads = 0;
    // Handed out as it stands at the time of the call, so a test can change it between two reads.
    std::vector<MaintenancePlan> plans;
    kit::Future<std::vector<MaintenancePlan>> getForDeviceInOrganization(DeviceId,
                                                                         OrganizationId) const override {
      return kit::Future<std::vector<MaintenancePlan>>::ready({});
    }
    kit::Future<std::vector<MaintenancePlan>> getForOrganization(OrganizationId) const override {
      ++reads;
      return kit::Future<std::vector<MaintenancePlan>>::ready(plans);
    }
  };
  std::shared_ptr<Plans> plans = std::make_shared<Plans>();
};

// Sets no context, so a test starts without an active organization. The clock is fixed at 09:00 on
// 29 March 2026, which decides what counts as due.
struct DueWorld : DueFakes, testing::OrganizationContextTestWorld {
  DueWorld()
      : OrganizationContextTestWorld(
            {devices::organizationDeviceStoreProvider.overrideWithValue(devices),
             organizationMaintenancePlanStoreProvider.overrideWithValue(plans),
             maintenanceDueNowProvider.overrideWithValue(
                 std::function<kit::DateTime()>([] { return kit::DateTime::local(2026, 3, 29, 9, 0); }))}) {}
  kit::LoadPhase phase() { return container.read(maintenanceDueProjectionProvider).phase; }
};

TEST(MaintenanceDueProjectionTest, FollowsTheContextAndTheRight) {
  DueWorld world;
  auto sub = world.container.listen(maintenanceDueProjectionProvider, [] {});
  world.loop.runUntilIdle();
  EXPECT_EQ(world.phase(), kit::LoadPhase::idle);
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "owner"));
  // The owner may read, but no devices or plans are scripted yet, so the read ends as empty rather
  // than ready.
  EXPECT_EQ(world.phase(), kit::LoadPhase::empty);
  world.devices->active["org-1"] = {devices::testing::makeDevice("d-1", "Viessmann")};
  world.plans->plans = {plan("p-1", "d-1", kit::DateTime::local(2026, 3, 1))};
  // Filling the fakes tells the projection nothing; it has to be asked to read again.
  kit::spawn(world.container.read(maintenanceDueProjectionProvider.notifier())->retry());
  world.loop.runUntilIdle();
  // The plan was due on 1 March, before the fixed day, so there is now something to list.
  EXPECT_EQ(world.phase(), kit::LoadPhase::ready);
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "customer"));
  EXPECT_EQ(world.phase(), kit::LoadPhase::denied);
  // Seeing devices is not enough: without a maintenance right the member is denied as the customer
  // was.
  world.capabilityKeys["org-1"] = {"devices.view"};
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "member"));
  EXPECT_EQ(world.phase(), kit::LoadPhase::denied);
  // The device list now fails. Returning to the owner lifts the denial, so the phase must come
  // from the failed read, not from the ready result the owner had before.
  world.devices->failList = std::make_exception_ptr(kit::StateError("down"));
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "owner"));
  EXPECT_EQ(world.phase(), kit::LoadPhase::failure);
}

}  // namespace
}  // namespace talvaris::maintenance
