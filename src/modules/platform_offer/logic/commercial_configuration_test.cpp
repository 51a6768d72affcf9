// The commercial configuration without screens: what the ordered load reads for each switch, given preset
// entries not read again, the guarded write's refusals (a second write, a refused factor, a changed
// session or acting context) and its outcomes, the programme line, and the fault matrix over the plan and
// programme commands.
#include "src/modules/platform_offer/logic/commercial_configuration.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/intl/number_format.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/commerce/commerce_command_gateway.h"
#include "src/modules/platform_offer/testing/offer_fakes.h"

namespace talvaris::platform_offer {
namespace {

using kit::Json;

// A fake backend holding one published plan and one active programme, so a load that reads a table
// once gets exactly one row from it. The tests lean on this and use the same number for reads and
// for rows.
struct CommercialWorld : talvaris::testing::StoreTestWorld {
  CommercialWorld() {
    fake->setTable("subscription_base_plans", Json::array({Json{{"id", "plan-1"},
                                                                {"revision", 2},
                                                                {"code", "pro"},
                                                                {"name", "Pro"},
                                                                {"publication_status", "published"},
                                                                {"display_order", 1},
                                                                {"base_price", 249.99}}}));
    fake->setTable("commercial_access_programs", Json::array({Json{{"id", "prog-1"},
                                                                   {"commerce_revision", 1},
                                                                   {"program_key", "beta"},
                                                                   {"name", "Beta"},
                                                                   {"status", "active"},
                                                                   {"max_approved_organizations", 10}}}));
    // The free places come from a remote procedure and not from the programme table. The counts 4
    // and 2 differ from each other and from the default 0, so a mixed-up or skipped read shows in
    // the result.
    fake->onRpc("get_public_commercial_program_availability", [](const Json&, const auto&) {
      return Json{{"beta", 4}, {"early_access", 2}};
    });
    fake->onRpc("issue_commerce_step_up_grant", [](const Json&, const auto&) { return Json("grant-1"); });
    fake->onRpc("execute_commerce_command", [this](const Json& params, const auto&) {
      commands.push_back(params);
      return Json{{"id", "plan-9"}};
    });
  }
  // This initialiser uses `client` from the base class. That works because a base is constructed
  // before the members of the derived struct.
  std::shared_ptr<CommercialConfigurationRepository> repository =
      std::make_shared<CommercialConfigurationRepository>(client);
  int presetReads = 0;
  std::vector<Json> commands;
  // The count goes up when the returned function is called, not when it is made, so handing a
  // reader to a load that does not need it leaves presetReads at 0. The function holds `this`, so
  // the world must outlive the load.
  PresetEntriesReader reader() {
    return [this] {
      ++presetReads;
      return kit::Future<std::vector<module_presets::DurablePresetCatalogEntry>>::ready(
          {testing::presetEntry({})});
    };
  }
  // The method is a wildcard because the same helper counts both table reads and remote procedure
  // calls.
  std::size_t reads(const std::string& path) { return fake->callsTo("*", path).size(); }
};

TEST(CommercialLoad, EachSwitchReadsOnlyItsPart) {
  // Each row gives the switches and the expected number of reads per source. The first row has
  // showPlans set without showCommercial and expects no reads: the master switch gates the others.
  // In the third row the presets column is 0 although presets are expected in the result, since
  // they were given.
  struct Case {
    const char* name;
    CommercialSwitches switches;
    bool givenEntries;
    std::size_t plans, presets, programs, availability;
  } cases[] = {
      {"plans without the master switch", {.showPlans = true, .showModuleCatalog = true}, false, 0, 0, 0, 0},
      {"plans", {.showCommercial = true, .showPlans = true}, false, 1, 1, 0, 0},
      {"plans over given entries", {.showCommercial = true, .showPlans = true}, true, 1, 0, 0, 0},
      {"programmes", {.showCommercial = true, .showPrograms = true}, false, 0, 0, 1, 1},
      {"both", {.showCommercial = true, .showPlans = true, .showPrograms = true}, false, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    CommercialWorld world;
    std::optional<std::vector<module_presets::DurablePresetCatalogEntry>> given;
    // The version "v-given" marks the entry handed in, which lets the later check tell it from one
    // the reader would have made.
    if (c.givenEntries) given = std::vector{testing::presetEntry({.version = "v-given"})};
    auto loading = loadCommercialData(c.switches, world.repository, given, world.reader());
    world.settle(loading);
    ASSERT_TRUE(loading.hasValue()) << c.name;
    const CommercialData& data = loading.value();
    EXPECT_EQ(world.reads("/rest/v1/subscription_base_plans"), c.plans) << c.name;
    EXPECT_EQ(static_cast<std::size_t>(world.presetReads), c.presets) << c.name;
    EXPECT_EQ(world.reads("/rest/v1/commercial_access_programs"), c.programs) << c.name;
    EXPECT_EQ(world.reads("/rest/v1/rpc/get_public_commercial_program_availability"), c.availability)
        << c.name;
    // The plan table has one row, so one read means one plan and no read means an empty list.
    EXPECT_EQ(data.plans.size(), c.plans) << c.name;
    // Compared with the plans column, not the presets column: given entries fill the list without
    // a read, so in that case one preset is expected while presetReads stays 0.
    EXPECT_EQ(data.presets.size(), c.plans) << c.name;
    if (c.givenEntries) EXPECT_EQ(data.presets[0].versionId.value(), "v-given");
    // With programmes switched off the field keeps its default 0; with them on it must carry the 4
    // from the stubbed procedure.
    EXPECT_EQ(data.availability.betaRemaining, c.availability ? 4 : 0) << c.name;
  }
}

TEST(CommercialLoad, AnyFailedReadFailsTheLoad) {
  CommercialWorld world;
  // Only the availability call fails, with PostgreSQL's code for insufficient privilege, while
  // plans, presets and programmes can still be read. The load must then fail as a whole and not
  // hand over the parts that did arrive.
  world.fake->inject("POST", "/rest/v1/rpc/get_public_commercial_program_availability",
                     kit::backend::testing::InjectedFailure::postgres("42501"));
  auto loading = loadCommercialData({.showCommercial = true, .showPlans = true, .showPrograms = true},
                                    world.repository, std::nullopt, world.reader());
  world.settle(loading);
  EXPECT_TRUE(loading.hasError());
}

// A host whose answers are set by the test and which writes down what it is asked to do. The calls
// that change or show something go into `steps` in order; the plain questions shown(), stamp() and
// saving() leave no trace there, so a test can compare the whole list.
struct ScriptedWriteHost final : CommercialWriteHost {
  bool isShown = true;
  std::string currentStamp = "1:1";
  std::optional<std::string> key;
  // One entry for each verify() left open. The test completes it later by index, which gives it a
  // point in time between the question and the answer to change the host.
  std::vector<kit::Completer<bool>> factors;
  bool refreshFails = false;
  // Set where nobody is there to complete a factor; verify() then answers true at once and adds no
  // completer.
  bool verifyAtOnce = false;
  std::vector<std::string> steps;

  bool shown() const override { return isShown; }
  std::string stamp() const override { return currentStamp; }
  bool saving() const override { return key.has_value(); }
  // Setting a key and clearing it are recorded differently: "plan:p-1" becomes "saving:plan:p-1",
  // none becomes "saved-key-cleared". The key is copied into the field, so `k` can still be read
  // for the record.
  void setSavingKey(std::optional<std::string> k) override {
    key = k;
    steps.push_back(k ? "saving:" + *k : "saved-key-cleared");
  }
  kit::Future<bool> verify() override {
    steps.push_back("factor");
    if (verifyAtOnce) return kit::Future<bool>::ready(true);
    factors.emplace_back();
    return factors.back().future();
  }
  kit::Future<void> refresh() override {
    steps.push_back("refresh");
    // The failure travels inside the future, so it appears where the write awaits the reload and
    // not at the call itself.
    if (refreshFails) return kit::Future<void>::failed(std::make_exception_ptr(kit::StateError("reload")));
    return kit::Future<void>::ready();
  }
  void showMessage(std::string_view sentence) override { steps.emplace_back(sentence); }
};

// One guarded write with its loop and host. The action passed on by start() holds `this`, so a
// WriteRun has to stay in place until its write has finished.
struct WriteRun {
  kit::ManualEventLoop loop;
  std::shared_ptr<ScriptedWriteHost> host = std::make_shared<ScriptedWriteHost>();
  int actions = 0;
  bool actionFails = false;
  // Answers the n-th second factor and runs what follows.
  void answer(std::size_t n, bool verified) {
    // The write must first get as far as verify(), or the completer with index n does not exist
    // yet and at(n) throws. The second run of the loop carries the write on from the answer to its
    // end.
    loop.runUntilIdle();
    host->factors.at(n).complete(verified);
    loop.runUntilIdle();
  }
  // The action counts itself and adds "action" to the host's steps, so its place among the host's
  // calls can be checked. With actionFails it still counts as run but gives a failed future.
  kit::Future<bool> start(std::string key = "plan:p-1") {
    return runCommercialWrite(host, std::move(key), [this] {
      ++actions;
      host->steps.push_back("action");
      if (actionFails) return kit::Future<void>::failed(std::make_exception_ptr(kit::StateError("refused")));
      return kit::Future<void>::ready();
    });
  }
};

TEST(CommercialWrite, ASavedWriteReloadsAndSaysSo) {
  WriteRun run;
  auto saving = run.start();
  run.loop.runUntilIdle();
  ASSERT_EQ(run.host->factors.size(), 1u);
  run.answer(0, true);
  ASSERT_TRUE(saving.isReady());
  EXPECT_TRUE(saving.value());
  // The order is the point here. The saving key is set only after the factor has been accepted,
  // the reload comes before the success message, and the key is cleared last, so the host still
  // counts as saving while it reloads.
  EXPECT_EQ(run.host->steps, (std::vector<std::string>{"factor", "saving:plan:p-1", "action", "refresh",
                                                       std::string(kCommercialSaved), "saved-key-cleared"}));
}

TEST(CommercialWrite, RefusalsSendNothing) {
  struct Case {
    const char* name;
    bool factor;
    // An empty text leaves the stamp at "1:1".
    std::string stampAfter;
    bool hidden;
  } cases[] = {{"a refused factor", false, "", false},
               {"an epoch or revision change during the factor", true, "2:1", false},
               {"the section gone", true, "", true}};
  for (const Case& c : cases) {
    WriteRun run;
    auto saving = run.start();
    // The stamp changes right after start() returns, before the loop has run. The case therefore
    // passes only if the write took its own stamp before returning and compares it again after the
    // factor.
    if (!c.stampAfter.empty()) run.host->currentStamp = c.stampAfter;
    run.host->isShown = !c.hidden;
    run.answer(0, c.factor);
    ASSERT_TRUE(saving.isReady()) << c.name;
    EXPECT_FALSE(saving.value()) << c.name;
    EXPECT_EQ(run.actions, 0) << c.name;
    // The factor is the only step: no key was set, no action ran and no message was shown. A
    // refusal is told by the false result alone.
    EXPECT_EQ(run.host->steps, (std::vector<std::string>{"factor"})) << c.name;
  }
}

TEST(CommercialWrite, ASecondWriteWhileOneRunsAnswersFalse) {
  WriteRun run;
  auto first = run.start();
  // The field is written directly and not through setSavingKey, so nothing is added to the steps.
  run.host->key = "plan:p-1";  // the first holds the key from its factor on
  // The second write has another key than the one held and is refused all the same: one running
  // write blocks the others whatever they are about.
  auto second = run.start("program:x");
  run.loop.runUntilIdle();
  ASSERT_TRUE(second.isReady());
  EXPECT_FALSE(second.value());
  // Still one factor, the first write's. The second was turned away before its user was asked for
  // anything.
  EXPECT_EQ(run.host->factors.size(), 1u);
  run.host->key.reset();
  run.answer(0, true);
  EXPECT_TRUE(first.value());
  EXPECT_EQ(run.actions, 1);
}

TEST(CommercialWrite, AFailedCommandOrReloadIsToldAsNotSaved) {
  // The first pass fails the command and lets the reload work; the second lets the command through
  // and fails the reload. Both must end with the same message and a false result.
  for (bool reloadFails : {false, true}) {
    WriteRun run;
    run.actionFails = !reloadFails;
    run.host->refreshFails = reloadFails;
    auto saving = run.start();
    run.answer(0, true);
    EXPECT_FALSE(saving.value());
    // Counted from the end because the lists differ in length: the failed reload adds a "refresh"
    // step before the message. In both passes the message stands just before the clearing of the
    // key.
    EXPECT_EQ(run.host->steps[run.host->steps.size() - 2], std::string(kCommercialSaveFailed));
    EXPECT_EQ(run.host->steps.back(), "saved-key-cleared");
    EXPECT_FALSE(run.host->key);
  }
}

TEST(CommercialWrite, AContextChangeDuringTheCommandIsNotTold) {
  WriteRun run;
  auto saving = runCommercialWrite(run.host, "plan:p-1", [&] {
    // The stamp moves from "1:1" to "1:2" while the command is running, after the check that
    // follows the factor. The command itself succeeds.
    run.host->currentStamp = "1:2";
    return kit::Future<void>::ready();
  });
  run.answer(0, true);
  EXPECT_FALSE(saving.value());
  // Neither a reload nor a message follows, since they would belong to the earlier context. The
  // key is still cleared; if it stayed, saving() would go on answering true and block later
  // writes.
  EXPECT_EQ(run.host->steps, (std::vector<std::string>{"factor", "saving:plan:p-1", "saved-key-cleared"}));
}

TEST(ProgramLine, PlacesPeriodAccessAndPrice) {
  // The status function translates only "active" and passes other values through, so the two
  // programmes below cover both a known and an unknown status.
  ProgramSummaryTexts texts{
      .status = [](std::string_view s) { return s == "active" ? std::string("Aktywna") : std::string(s); },
      .summary =
          "{status} • zajęte {occupied}/{max} • wolne {remaining} • {period} • {access} • "
          "{price}\n{description}",
      .months = "{count} mies.",
      .customPeriod = "okres indywidualny",
      .fullAccess = "pełny dostęp",
      .selectedModules = "wybrane moduły",
      .customPrice = "cena indywidualna",
      .number = [](const kit::Decimal& d) { return kit::intl::formatDecimal(d, "pl"); }};
  // No duration, no price and no description are set. The line therefore takes the two
  // "individual" texts and ends in the line break with nothing after it.
  CommercialAccessProgram beta{.id = CommercialAccessProgramId::require("prog-b")};
  beta.programKey = "beta";
  beta.status = "active";
  beta.maxApprovedOrganizations = 10;
  beta.betaFullAccess = true;
  // The places come from the field that belongs to the programme's key. Occupied is the maximum
  // less the remaining: 10 - 4 = 6 for "beta" and 5 - 1 = 4 for "early_access".
  const CommercialProgramAvailability availability{.betaRemaining = 4, .earlyAccessRemaining = 1};
  EXPECT_EQ(programSummary(beta, availability, texts),
            "Aktywna • zajęte 6/10 • wolne 4 • okres indywidualny • pełny dostęp • cena indywidualna\n");
  // The opposite case: duration, price, currency and description are set, and betaFullAccess is
  // left alone, which gives the text for selected modules. "paused" shows as it is.
  CommercialAccessProgram early{.id = CommercialAccessProgramId::require("prog-e")};
  early.programKey = "early_access";
  early.status = "paused";
  early.maxApprovedOrganizations = 5;
  early.durationMonths = 12;
  early.finalPrice = kit::Decimal::parse("1234.5");
  early.currency = "PLN";
  early.publicDescription = "Dla pierwszych";
  // The expected price goes through the same formatter as the texts above, so this checks where
  // the price and its currency stand, not how the locale writes a number.
  EXPECT_EQ(programSummary(early, availability, texts),
            "paused • zajęte 4/5 • wolne 1 • 12 mies. • wybrane moduły • " +
                kit::intl::formatDecimal(kit::Decimal::parse("1234.5"), "pl") + " PLN\nDla pierwszych");
}

// What the section tells after one guarded write of `action`, as the matrix's answer.
kit::Future<void> writeShown(std::function<kit::Future<void>()> action) {
  auto host = std::make_shared<ScriptedWriteHost>();
  // No test code is there to answer a factor while the matrix runs, so it must be accepted at
  // once.
  host->verifyAtOnce = true;
  co_await runCommercialWrite(host, "plan:p-1", std::move(action));
  // The message is the last step but one. A failed write gives factor, saving key, message, key
  // cleared: size 4, index 2. When the write stops at the factor there is no such step, and the
  // guard on the size answers with an empty text. The answer leaves as an exception because the
  // future itself carries no value.
  throw talvaris::testing::StoreAnswer(host->steps.size() > 2 ? host->steps[host->steps.size() - 2] : "");
}

TEST(CommercialCommands, EveryPlanAndProgrammeCommandRunsThroughTheFaultMatrix) {
  talvaris::testing::StoreTestWorld world;
  // Both procedures are stubbed to succeed, so a failing row has its cause in the fault the matrix
  // puts in.
  world.fake->onRpc("issue_commerce_step_up_grant", [](const Json&, const auto&) { return Json("grant-1"); });
  world.fake->onRpc("execute_commerce_command", [](const Json&, const auto&) {
    return Json{{"id", "plan-9"}};
  });
  auto repository = std::make_shared<CommercialConfigurationRepository>(world.client);
  CommercialBasePlan plan{.id = CommercialBasePlanId::require("plan-1")};
  plan.revision = 2;
  CommercialAccessProgram program{.id = CommercialAccessProgramId::require("prog-1")};
  program.status = "active";
  // Builds one row per command. The faults are aimed at the call for the grant, and each of them
  // is expected to end in the same save-failed message. `action` is captured by copy, because the
  // row is run after this lambda has returned.
  const auto row = [&](const char* name, std::function<kit::Future<void>()> action) {
    return talvaris::testing::StoreFaultRow{
        {.name = name,
         .method = "POST",
         .path = "/rest/v1/rpc/issue_commerce_step_up_grant",
         .foreignReply = Json(nullptr),
         .call = [action] { return writeShown(action); }},
        talvaris::testing::everyFault(
            talvaris::testing::FaultOutcome::answers(std::string(kCommercialSaveFailed)), false)};
  };
  // The actions capture repository, plan and program by reference, which holds because the matrix
  // runs inside this call. discard turns the result of saveBasePlan into the plain future a row
  // expects.
  talvaris::testing::runStoreFaultMatrix(
      world, {row("plan.save",
                  [&] { return talvaris::testing::discard(repository->saveBasePlan(plan, Json::object())); }),
              row("plan.archive", [&] { return repository->archiveBasePlan(plan); }),
              row("plan.delete_unused", [&] { return repository->deleteUnusedBasePlan(plan); }),
              row("program.save (switch)",
                  [&] { return repository->setAccessProgramStatus(program.id, "draft", program); }),
              row("program.save (terms)", [&] {
                return repository->updateAccessProgram("PLN", 12, kit::Decimal(10), program, std::nullopt);
              })});
}

}  // namespace
}  // namespace talvaris::platform_offer
