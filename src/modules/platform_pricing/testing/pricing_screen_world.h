// The pricing section's screen world: the offer tab's world (operator, composition, a second factor the
// test answers, a scripted administration reply) with the section's catalogue reads and commands over its
// fake backend: `get_commerce_command_authentication` answers `authentication`, every executed command is
// recorded in `commands` and answered by `commandReply` (or refused with `commandRefusal`).
//
//   PricingScreenWorld world("en");
//   *world.priceReply = administrationWith({family});
//   world.show(make<PersonalCommerceConfigurationSection>(PricingSectionOptions{...}));
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/backend/errors.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/platform_offer/testing/offer_screen_world.h"
#include "src/modules/platform_pricing/data/pricing_command_backend.h"
#include "src/modules/platform_pricing/data/pricing_loaders.h"

namespace talvaris::platform_pricing::testing {

struct PricingScreenWorld : platform_offer::testing::OfferScreenWorld {
  explicit PricingScreenWorld(std::string locale = "pl", std::vector<kit::Override> extra = {})
      : OfferScreenWorld(std::move(locale), pricingOverrides(std::move(extra))) {
    backend->onRpc("get_commerce_command_authentication", [this](const kit::Json& params, const auto&) {
      authenticationAsked.push_back(params);
      return authentication;
    });
    backend->onRpc("issue_commerce_step_up_grant", [](const kit::Json&, const auto&) {
      return kit::Json("f2000000-0000-4000-8000-000000000001");
    });
    backend->onRpc("execute_commerce_command", [this](const kit::Json& params, const auto&) {
      commands.push_back(params);
      if (onCommand) onCommand();
      if (!commandRefusal.empty()) throw kit::backend::BackendError(409, commandRefusal, "refused");
      return commandReply;
    });
  }

  std::vector<kit::Override> pricingOverrides(std::vector<kit::Override> extra) {
    extra.push_back(organizationPricingModulesLoaderProvider.overrideWith(
        [this](kit::Ref&) { return pricingModulesLoaderOver(client); }));
    extra.push_back(organizationPricingTechnicalLoaderProvider.overrideWith(
        [this](kit::Ref&) { return pricingTechnicalLoaderOver(client); }));
    extra.push_back(pricingCommandBackendProvider.overrideWith(
        [this](kit::Ref&) { return pricingCommandBackendOver(client); }));
    return extra;
  }

  void answerStepUp(bool verified) {
    ASSERT_FALSE(stepUps.empty());
    stepUps.back().complete(verified);
    settle();
  }
  void newSession() {
    container.read(sessionAuthEpochProvider.notifier())->update([](int e) { return e + 1; });
    settle();
  }

  // Fills the last price entry control on the screen: the amount, gross while its basis is unset, 23 %.
  void enterPrice(const std::string& amount) {
    const auto last = [this](const char* key) {
      kit::ui::Element* input = tester->findAll(kit::ui::find::byKey(kit::ui::Key(key))).back();
      return kit::ui::find::byPredicate(key, [input](const kit::ui::Element& e) { return &e == input; });
    };
    ASSERT_TRUE(tester->enterText(last("price-input-amount"), amount));
    settle();
    if (has("price-input-basis:")) pick("price-input-basis:", std::string("gross"));
    ASSERT_TRUE(tester->enterText(last("price-input-rate"), "23"));
    settle();
  }

  kit::Json authentication = kit::Json::object({{"requiresMfa", true}});
  std::vector<kit::Json> authenticationAsked;
  std::vector<kit::Json> commands;
  kit::Json commandReply = kit::Json(nullptr);
  std::string commandRefusal;
  std::function<void()> onCommand;
};

}  // namespace talvaris::platform_pricing::testing
