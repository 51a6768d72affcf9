// The pricing section's three loaders and its command steps over the backend through the fault matrix:
// a loader passes every failure on (the section shows its failure view), and a command refused at its
// authentication read, its step-up grant or its run ends in the failure key's message; the same for the
// individual offer's preparation, and the currency settings read and the conversion preview pass every
// failure on (the card's and the dialog's failure texts); the five tool commands end the same way (the two
// editor commands with the key their editor shows).
#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/commerce/model/price_input.h"
#include "src/modules/platform_offer/data/offer_price_catalog_source.h"
#include "src/modules/platform_pricing/data/pricing_command_backend.h"
#include "src/modules/platform_pricing/data/pricing_loaders.h"
#include "src/modules/platform_pricing/logic/currency_policy.h"
#include "src/modules/platform_pricing/logic/offer_readers.h"
#include "src/modules/platform_pricing/logic/pricing_command.h"

namespace talvaris::platform_pricing {
namespace {

using kit::Json;
using talvaris::testing::FaultOutcome;
using talvaris::testing::StoreFault;

// A section that stays current, over the backend, answering the second factor with yes.
class BackendHost final : public PricingCommandHost {
 public:
  explicit BackendHost(PricingCommandBackend backend) : backend_(std::move(backend)) {}
  // Each run below builds its own host, so no two commands ever compete for one section and the
  // flag needs no state.
  bool busy() const override { return false; }
  std::function<bool()> noteCurrent() override {
    // Staleness would make the command drop its result silently, and the fault's message could
    // then not be observed.
    return [] { return true; };
  }
  void setBusy() override {}
  void finishAndReload() override {}
  kit::Future<Json> authentication(const std::string& command, const Json& payload) override {
    return backend_.authentication(command, payload);
  }
  // Answers without touching the backend, so the step-up grant request that the matrix disturbs
  // has to come from the command backend and not from this method.
  kit::Future<bool> stepUp() override { return kit::Future<bool>::ready(true); }
  kit::Future<Json> execute(const std::string& command, const Json& payload, const std::string& target,
                            std::int64_t expectedRevision) override {
    return backend_.execute(command, payload, target, expectedRevision);
  }
  // No command in these tests sets `publishAfter`, so declining here is only a harmless answer to
  // a question that isn't asked.
  kit::Future<std::optional<bool>> confirmPublication(const Json&, const Json&) override {
    return kit::Future<std::optional<bool>>::ready(false);
  }
  // Appends instead of replacing: a command that showed two messages would yield two joined keys
  // and fail the comparison with the single expected key.
  void showMessage(const std::string& key) override { messages += key; }
  std::string messages;

 private:
  PricingCommandBackend backend_;
};

// Turns what the user would see into the matrix's answer by throwing it, so this future never
// completes normally; an empty text stands for a command that went through. The parameters are
// taken by value because a coroutine may still use them after the caller's arguments are gone. An
// editor command's field error would escape from here, which is why those go through
// `editorShown`.
kit::Future<void> commandShown(std::shared_ptr<kit::backend::Client> client, PricingCommand command) {
  auto host = std::make_shared<BackendHost>(pricingCommandBackendOver(client));
  kit::Future<std::optional<Json>> running = runPricingCommand(host, std::move(command));
  co_await std::move(running);
  throw talvaris::testing::StoreAnswer(host->messages);
}

// Not a coroutine itself; it only passes on the future of `commandShown`. It is also the default
// run for the command rows, because a withdrawal needs nothing but a target and a revision.
kit::Future<void> withdrawShown(std::shared_ptr<kit::backend::Client> client) {
  return commandShown(client, {.name = "organization.price_withdraw",
                               .target = "f-1",
                               .expectedRevision = 2,
                               .payload = Json::object({{"family_id_input", "f-1"}})});
}

kit::Future<void> prepareShown(std::shared_ptr<kit::backend::Client> client) {
  return commandShown(client, {.name = "organization.offer_prepare",
                               .target = "org-1",
                               .expectedRevision = 4,
                               .payload = Json::object({{"organization_id_input", "org-1"},
                                                        {"price_version_id_input", "v-1"},
                                                        {"currency_input", "EUR"},
                                                        {"expected_snapshot_id_input", "s-1"},
                                                        {"request_id_input", "r-1"}})});
}

// An editor command's refusal comes back as a field error of the command: its key is the answer.
kit::Future<void> editorShown(std::shared_ptr<kit::backend::Client> client, PricingCommand command) {
  auto host = std::make_shared<BackendHost>(pricingCommandBackendOver(client));
  kit::Future<std::optional<Json>> running = runPricingCommand(host, std::move(command));
  // Stays empty when the command succeeds, and so does the answer.
  std::string key;
  try {
    co_await std::move(running);
  } catch (const commerce::PriceFieldError& refused) {
    key = refused.key();
  }
  // Joins both channels, so a refusal that reached the editor and was also shown as a message
  // would give the key twice and be noticed.
  throw talvaris::testing::StoreAnswer(key + host->messages);
}

// The five tool commands, each as the tools surfaces send it.
std::vector<std::pair<const char*, std::function<kit::Future<void>(std::shared_ptr<kit::backend::Client>)>>>
toolCommandRuns() {
  // Picks the wrapper by where the command's refusal ends up. The returned function keeps its own
  // copy of the command and hands a fresh copy to each run, so it can be called once per fault,
  // and the running coroutine never depends on the lambda's captures.
  const auto shown = [](PricingCommand command) {
    return [command](std::shared_ptr<kit::backend::Client> client) {
      return isEditorCommand(command.name) ? editorShown(client, command) : commandShown(client, command);
    };
  };
  return {
      {"tool access",
       shown({.name = "tool.execution_policy",
              .target = "sheet_metal",
              .expectedRevision = 1,
              .payload = Json::object({{"tool_key_input", "sheet_metal"}, {"access_mode_input", "paid"}})})},
      {"tool history",
       shown({.name = "tool.history_policy",
              .target = "default",
              .expectedRevision = 1,
              .payload = Json::object(
                  {{"person_id_input", nullptr}, {"max_records_input", 10}, {"max_bytes_input", 1048576}})})},
      {"tool offer version", shown({.name = "tool.sku_version",
                                    .target = "new",
                                    .payload = Json::object({{"family_id_input", nullptr},
                                                             {"code_input", "tool_1"},
                                                             {"publish_input", false},
                                                             {"definition_input", Json::object()}})})},
      {"tool offer withdrawal", shown({.name = "tool.sku_withdraw",
                                       .target = "s-1",
                                       .expectedRevision = 2,
                                       .payload = Json::object({{"family_id_input", "s-1"}})})},
      {"tool prices batch", shown({.name = "tool.prices_batch",
                                   .target = "tool-prices",
                                   .payload = Json::object({{"rows", Json::array()}})})}};
}

// Loads the same administration data as the plain loader row but also parses the currency part, so
// a failure in either the request or the parsing reaches the matrix. The parsed settings are
// dropped; only whether an exception comes out matters.
kit::Future<void> currencyRead(std::shared_ptr<kit::backend::Client> client) {
  kit::Future<Json> read = platform_offer::toolCommerceAdministrationLoaderOver(client)();
  CurrencySettings::read(mapOf(co_await std::move(read))["currencySettings"]);
}

// The target currency is the one the scripted reply carries, EUR, so the undisturbed reply
// describes the conversion that was asked for.
kit::Future<void> previewRead(std::shared_ptr<kit::backend::Client> client) {
  kit::Future<Json> asked =
      pricingCommandBackendOver(client).previewCurrency(previewPriceInput(), "EUR", Json::object());
  readCurrencyPreview(co_await std::move(asked));
}

// Gives loaders with different result types the one shape a matrix row accepts. The value is
// thrown away, while an exception passes through the co_await unchanged.
template <class T>
kit::Future<void> read(kit::Future<T> future) {
  co_await std::move(future);
}

TEST(PricingFaults, TheLoadersAndTheCommandStepsRunThroughTheFaultMatrix) {
  talvaris::testing::StoreTestWorld world;
  // The handlers from here on are the healthy backend: a row disturbs one path, and the other
  // steps of the same command need these replies to get as far as that path.
  world.fake->onRpc("get_tool_commerce_administration",
                    [](const Json&, const auto&) { return Json::object(); });
  // Asks for the second factor on purpose. With false the command would skip the step-up, and the
  // grant row would have no request to disturb.
  world.fake->onRpc("get_commerce_command_authentication", [](const Json&, const auto&) {
    return Json::object({{"requiresMfa", true}});
  });
  world.fake->onRpc("issue_commerce_step_up_grant",
                    [](const Json&, const auto&) { return Json("f2000000-0000-4000-8000-000000000001"); });
  // A null reply is still a success: the command turns it into an empty object, so a run without
  // faults shows no message.
  world.fake->onRpc("execute_commerce_command", [](const Json&, const auto&) { return Json(nullptr); });
  world.fake->onRpc("preview_commerce_currency_price_v1", [](const Json&, const auto&) {
    return Json::object({{"amountMinor", 2345}, {"currency", "EUR"}});
  });
  world.fake->setTable("platform_module_catalog", Json::array());
  world.fake->setTable("platform_technical_catalog_registry", Json::array());
  // Builds the rows whose failures must come out as they are, with no message key in between. The
  // caller names the HTTP method because the catalogs are read as tables with GET and the others
  // are calls with POST.
  const auto loader = [](const char* name, const char* method, std::string path,
                         std::function<kit::Future<void>()> call) {
    return talvaris::testing::StoreFaultRow{{.name = name,
                                             .method = method,
                                             .path = std::move(path),
                                             .foreignReply = Json::array(),
                                             .call = std::move(call)},
                                            talvaris::testing::passThroughFaultsWithoutRows()};
  };
  // A refusal's message: the access and conflict codes have their own, everything else "could not save".
  const auto refused = talvaris::testing::withOutcomes(
      talvaris::testing::everyFault(FaultOutcome::answers("priceSaveFailed"), false),
      {{StoreFault::insufficientPrivilege, FaultOutcome::answers("priceAccessDenied")},
       {StoreFault::serializationFailure, FaultOutcome::answers("priceChangeConflict")}});
  // The gateway repeats a run that got no answer (or an unreadable one) once with the same grant and request
  // id: the repetition goes through.
  const auto repeated =
      talvaris::testing::withOutcomes(refused, {{StoreFault::timeout, FaultOutcome::answers("")},
                                                {StoreFault::malformedJson, FaultOutcome::answers("")}});
  // Builds a row for one step of a command: `rpc` is the request to disturb, `run` is the whole
  // command that leads to it. `run` is copied into the row because the parameter ends with this
  // call, whereas `world` is held by reference and its client is looked up only when the row runs.
  const auto command =
      [&](const char* name, const char* rpc, const std::vector<talvaris::testing::StoreFaultCase>& cases,
          std::function<kit::Future<void>(std::shared_ptr<kit::backend::Client>)> run = withdrawShown) {
        return talvaris::testing::StoreFaultRow{{.name = name,
                                                 .method = "POST",
                                                 .path = std::string("/rest/v1/rpc/") + rpc,
                                                 .foreignReply = Json(nullptr),
                                                 .call = [&world, run] { return run(world.client); }},
                                                cases};
      };
  // Several rows share a path on purpose. The administration request appears once as a bare load
  // and once with the currency settings parsed, and the execute request is tried with a withdrawal
  // and with an offer preparation.
  std::vector<talvaris::testing::StoreFaultRow> rows{
      loader("administration", "POST", "/rest/v1/rpc/get_tool_commerce_administration",
             [&] { return read(platform_offer::toolCommerceAdministrationLoaderOver(world.client)()); }),
      loader("modules", "GET", "/rest/v1/platform_module_catalog",
             [&] { return read(pricingModulesLoaderOver(world.client)()); }),
      loader("technical registry", "GET", "/rest/v1/platform_technical_catalog_registry",
             [&] { return read(pricingTechnicalLoaderOver(world.client)()); }),
      command("authentication", "get_commerce_command_authentication", refused),
      command("step-up grant", "issue_commerce_step_up_grant", refused),
      command("run", "execute_commerce_command", repeated),
      command("preparation", "execute_commerce_command", repeated, prepareShown),
      loader("currency settings", "POST", "/rest/v1/rpc/get_tool_commerce_administration",
             [&] { return currencyRead(world.client); }),
      loader("conversion preview", "POST", "/rest/v1/rpc/preview_commerce_currency_price_v1",
             [&] { return previewRead(world.client); })};
  // Every tool command is disturbed at the execute request only; the authentication and grant
  // steps are covered by the withdrawal rows above.
  for (auto& [name, run] : toolCommandRuns())
    rows.push_back(command(name, "execute_commerce_command", repeated, run));
  // Nothing has been sent up to here: the rows only hold functions, which capture `world` by
  // reference and so have to run before this test returns.
  talvaris::testing::runStoreFaultMatrix(world, rows);
}

}  // namespace
}  // namespace talvaris::platform_pricing
