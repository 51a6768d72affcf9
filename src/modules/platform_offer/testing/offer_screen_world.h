// The offer tab's screen world: the operator's screen world over the internal set's composition (customers;
// devices needs customers; maintenance needs devices; rentals; the preset service_cmms), a recording preset
// repository behind the durable catalogue, a second factor the test answers, a price catalogue loader the
// test scripts, and in the fake backend the module catalogue's three reads, the plans, programmes and
// their availability, the discount administration read and the commerce commands (recorded).
//
//   OfferScreenWorld world;
//   world.presets->entries = {presetEntry({})};
//   world.show(make<PlatformOfferSection>());
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/async/helpers.h"
#include "kit/backend/errors.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/popup_menu.h"
#include "kit/ui/material/toggles.h"
#include "src/modules/module_presets/data/durable_preset_catalog_repository.h"
#include "src/modules/platform_admin/testing/module_set_composition.h"
#include "src/modules/platform_admin/testing/platform_admin_screen_world.h"
#include "src/modules/platform_admin/ui/recruitment_applications_section.h"
#include "src/modules/platform_offer/data/offer_price_catalog_source.h"
#include "src/modules/platform_offer/testing/offer_fakes.h"
#include "src/platform/platform_composition_providers.h"

namespace talvaris::platform_offer::testing {

struct OfferFakes {
  std::shared_ptr<FakePresetRepository> presets = std::make_shared<FakePresetRepository>();
  std::vector<kit::Completer<bool>> stepUps;  // one per second factor asked
  std::shared_ptr<kit::Json> priceReply =
      std::make_shared<kit::Json>(kit::Json{{"organizationPriceFamilies", kit::Json::array()}});
  std::shared_ptr<int> priceReads = std::make_shared<int>(0);

  std::vector<kit::Override> overrides(std::vector<kit::Override> extra) {
    extra.push_back(talvarisPlatformCompositionProvider.overrideWithValue(
        platform_admin::testing::moduleSetComposition()));
    extra.push_back(module_presets::durablePresetCatalogRepositoryProvider.overrideWithValue(
        std::shared_ptr<module_presets::DurablePresetCatalogRepository>(presets)));
    extra.push_back(platform_admin::platformCommerceStepUpProvider.overrideWithValue(
        platform_admin::PlatformCommerceStepUp([this](kit::ui::BuildContext&) {
          stepUps.emplace_back();
          return stepUps.back().future();
        })));
    extra.push_back(toolCommerceAdministrationLoaderProvider.overrideWithValue(
        ToolCommerceAdministrationLoader([reply = priceReply, reads = priceReads] {
          ++*reads;
          return kit::Future<kit::Json>::ready(*reply);
        })));
    return extra;
  }
};

struct OfferScreenWorld : OfferFakes, platform_admin::testing::PlatformAdminScreenWorld {
  explicit OfferScreenWorld(std::string locale = "pl", std::vector<kit::Override> extra = {})
      : PlatformAdminScreenWorld(std::move(locale), {1400, 2400}, overrides(std::move(extra))) {
    setCompanies({platform_admin::testing::companyRow("org-1", "active", "2026-01-02T00:00:00Z", nullptr,
                                                      "Serwis Termo"),
                  platform_admin::testing::companyRow("org-2", "active", "2026-01-01T00:00:00Z", nullptr,
                                                      "Chłodnie Bałtyk"),
                  platform_admin::testing::companyRow("org-3", "suspended", "2026-01-01T00:00:00Z", nullptr,
                                                      "Zawieszona")});
    backend->setTable("platform_module_catalog", kit::Json::array());
    backend->setTable("platform_technical_catalog_registry", kit::Json::array());
    backend->onRpc("get_platform_module_distribution_targets_for_owner",
                   [](const kit::Json&, const auto&) { return kit::Json::array(); });
    backend->setTable("subscription_base_plans", kit::Json::array());
    backend->setTable("commercial_access_programs", kit::Json::array());
    backend->onRpc("get_public_commercial_program_availability", [](const kit::Json&, const auto&) {
      return kit::Json{{"beta", 4}, {"early_access", 2}};
    });
    backend->onRpc("issue_commerce_step_up_grant",
                   [](const kit::Json&, const auto&) { return kit::Json("g-1"); });
    backend->onRpc("execute_commerce_command", [this](const kit::Json& params, const auto&) {
      commands.push_back(params);
      if (!commandRefusal.empty()) throw kit::backend::BackendError(400, commandRefusal, "refused");
      return kit::Json{{"id", "plan-new"}};
    });
    backend->onRpc("get_commerce_discount_administration", [this](const kit::Json&, const auto&) {
      ++discountReads;
      if (discountReadFails) throw kit::backend::BackendError(500, "XX000", "down");
      return discountReply;
    });
    backend->onRpc("save_platform_module_catalog_item_for_owner",
                   [this](const kit::Json& params, const auto&) {
                     saved.push_back(params);
                     if (!saveRefusal.empty()) throw kit::backend::BackendError(400, "P0001", saveRefusal);
                     return kit::Json(nullptr);
                   });
  }

  std::string text(const std::string& key) { return tester->textOf(kit::ui::find::byKey(kit::ui::Key(key))); }
  // The labels of a version's action menu, empty when the menu is disabled.
  std::vector<std::string> menu(const std::string& versionId) {
    const auto* button = tester->widget<kit::ui::material::PopupMenuButton<int>>(
        kit::ui::find::byKey(kit::ui::Key("preset-actions-" + versionId)));
    std::vector<std::string> labels;
    if (button == nullptr || !button->options.onSelected) return labels;
    for (const auto& item : button->options.items) labels.push_back(item.label);
    return labels;
  }
  void choose(const std::string& versionId, const std::string& label) {
    const auto* button = tester->widget<kit::ui::material::PopupMenuButton<int>>(
        kit::ui::find::byKey(kit::ui::Key("preset-actions-" + versionId)));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->options.onSelected);
    for (const auto& item : button->options.items) {
      if (item.label != label) continue;
      button->options.onSelected(item.value);
      settle();
      return;
    }
    FAIL() << "no menu entry " << label;
  }
  template <class T = std::string>
  void pick(const std::string& key, const T& value) {
    const auto* picker =
        tester->widget<kit::ui::material::DropdownButton<T>>(kit::ui::find::byKey(kit::ui::Key(key)));
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->options.onChanged);
    picker->options.onChanged(value);
    settle();
  }
  bool enabled(const std::string& key) { return tester->isEnabled(kit::ui::find::byKey(kit::ui::Key(key))); }

  // Closes the top route without a result, as a dismissal or the back action does; `inside` is a key on it.
  void popFrom(const std::string& inside) {
    kit::ui::Element* element = tester->element(kit::ui::find::byKey(kit::ui::Key(inside)));
    ASSERT_NE(element, nullptr);
    kit::ui::material::Navigator::of(*element).pop();
    settle();
  }

  // Shows a home page and pushes `page` over it, as the catalogues do; `pageResult` gets its result.
  void pushPage(kit::ui::WidgetPtr page) {
    show(kit::ui::keyed<kit::ui::SizedBox>(kit::ui::Key("offer-test-home"), 0, 0), true);
    kit::ui::Element* home = tester->element(kit::ui::find::byKey(kit::ui::Key("offer-test-home")));
    ASSERT_NE(home, nullptr);
    pageResult = kit::ui::material::Navigator::of(*home).push<bool>(
        kit::ui::material::pageRoute([page](kit::ui::BuildContext&) { return page; }));
    settle();
  }

  // The commerce commands run (their execute calls) and the code the next ones are refused with.
  std::vector<kit::Json> commands;
  std::string commandRefusal;
  kit::Json discountReply = kit::Json{{"discounts", kit::Json::array()}};
  bool discountReadFails = false;
  int discountReads = 0;

  std::optional<kit::Future<std::optional<bool>>> pageResult;
  std::vector<kit::Json> saved;
  std::string saveRefusal;
};

}  // namespace talvaris::platform_offer::testing
