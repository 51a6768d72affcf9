// The pricing section's loads: empty and wrong replies, the module surfaces' three reads, a replaced load's
// late answer, the session change, and the linked intake check.
#include "src/modules/platform_pricing/logic/pricing_section_model.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "src/modules/platform_admin/testing/module_set_composition.h"
#include "src/platform/platform_composition.h"

namespace talvaris::platform_pricing {
namespace {

using kit::Json;
using Phase = PricingSectionModel::Phase;

// Drives the loads through counting fakes and hand-completed futures, with a manual event loop
// deciding when answers are delivered. Loaders supplies the three reads, and loaded runs one
// refresh to its end and returns the phase reached. The counters add up over successive loads of
// one Loaders object, so the checks on them depend on the order of the calls.
struct Loaders {
  Json administration = Json::object();
  bool technicalFails = false;
  int administrationReads = 0;
  int moduleReads = 0;

  // The lambdas capture this, so the Loaders object must outlive the load. The administration
  // reply is read when the loader runs, which lets a test change it between loads.
  PricingLoaders make() {
    return {.administration =
                [this] {
                  ++administrationReads;
                  return kit::Future<Json>::ready(administration);
                },
            .modules =
                [this] {
                  ++moduleReads;
                  CommercialModuleDefinition customers{.id = CatalogModuleId::require("m-1")};
                  customers.moduleKey = "customers";
                  customers.name = "Klienci";
                  customers.lifecycleStatus = "active";
                  return kit::Future<std::vector<CommercialModuleDefinition>>::ready({customers});
                },
            .technical = [this]() -> kit::Future<std::vector<PlatformTechnicalCatalogRegistryEntry>> {
              // Throws instead of returning a failed future, to exercise the path where a loader
              // fails at the call itself.
              if (technicalFails) throw kit::StateError("registry unavailable");
              return kit::Future<std::vector<PlatformTechnicalCatalogRegistryEntry>>::ready(
                  {{.technicalKey = "customers", .itemKind = "module", .technicalModuleType = "standard"}});
            }};
  }
};

// Makes a fresh model each time, so no phase or data carries over. After a failed load the copied
// data is the default PricingData.
Phase loaded(PersonalCommerceSurface surface, Loaders& loaders, PricingData* data = nullptr) {
  kit::ManualEventLoop loop;
  auto model = std::make_shared<PricingSectionModel>([] {});
  const auto composition = platform_admin::testing::moduleSetComposition();
  model->refresh([&] { return loadPricingData(surface, loaders.make(), composition); });
  loop.runUntilIdle();
  if (data != nullptr) *data = model->data();
  return model->phase();
}

TEST(PricingSectionModel, RepliesOfEachShapeAndTheModuleSurfacesReads) {
  Loaders loaders;
  PricingData data;
  // A null reply counts as an empty administration object, whereas the array further down is a
  // wrong shape and fails the load.
  loaders.administration = Json();
  EXPECT_EQ(loaded(PersonalCommerceSurface::individualPrices, loaders, &data), Phase::ready);
  EXPECT_EQ(data.administration, Json::object());
  EXPECT_EQ(loaders.moduleReads, 0);

  loaders.administration = Json::array();
  EXPECT_EQ(loaded(PersonalCommerceSurface::tools, loaders), Phase::failed);

  loaders.administration = Json::object({{"organizationPriceFamilies", Json::array()}});
  EXPECT_EQ(loaded(PersonalCommerceSurface::organizationModules, loaders, &data), Phase::ready);
  // One read, although this is the third load: the two surfaces before it do not read the module
  // catalogue.
  EXPECT_EQ(loaders.moduleReads, 1);
  ASSERT_FALSE(data.moduleCatalog.empty());
  // The type comes from the registry entry for the same key, which takes precedence over the
  // item's own module type.
  EXPECT_EQ(data.moduleTypes.at("customers"), "standard");

  loaders.technicalFails = true;
  EXPECT_EQ(loaded(PersonalCommerceSurface::organizationModules, loaders), Phase::failed);
  EXPECT_EQ(loaded(PersonalCommerceSurface::presetPrices, loaders), Phase::ready);  // not read there
}

TEST(PricingSectionModel, OnlyTheLatestLoadIsShownAndASessionChangeClearsBusy) {
  kit::ManualEventLoop loop;
  int changes = 0;
  auto model = std::make_shared<PricingSectionModel>([&] { ++changes; });
  // Keeps a completer per load in call order, so loads[0] belongs to the first refresh and can be
  // answered after loads[1].
  std::vector<kit::Completer<PricingData>> loads;
  const auto load = [&] {
    loads.emplace_back();
    return loads.back().future();
  };
  model->refresh(load);
  model->refresh(load);
  EXPECT_EQ(model->loadCounter(), 2);
  PricingData second;
  second.administration = Json::object({{"load", 2}});
  loads[1].complete(second);
  loop.runUntilIdle();
  PricingData first;
  first.administration = Json::object({{"load", 1}});
  // The replaced load answers last; without the ticket check its value 1 would overwrite the 2
  // already shown.
  loads[0].complete(first);
  loop.runUntilIdle();
  EXPECT_EQ(model->phase(), Phase::ready);
  EXPECT_EQ(model->data().administration["load"], Json(2));
  // One change for two refreshes: neither starting a load nor dropping a late answer runs the
  // callback.
  EXPECT_EQ(changes, 1);

  model->setBusy(true);
  model->invalidate(load);
  EXPECT_FALSE(model->busy());
  EXPECT_EQ(model->phase(), Phase::loading);
  // Clearing busy goes together with an ordinary refresh, so the counter moves from 2 to 3.
  EXPECT_EQ(model->loadCounter(), 3);

  // Replaces the unanswered load of the session change with one that throws before it returns a
  // future; refresh must turn that into the failed phase and not let it escape.
  model->refresh([]() -> kit::Future<PricingData> { throw kit::StateError("no loader"); });
  loop.runUntilIdle();
  EXPECT_EQ(model->phase(), Phase::failed);
}

TEST(PricingSectionModel, ALinkedIntakeMustBeListedWithItsOrganization) {
  const Json administration =
      Json::object({{"linkedIndividualIntakes",
                     Json::array({Json::object({{"id", "i-1"}, {"organizationId", "org-1"}})})}});
  EXPECT_TRUE(linkedIntakeListed(administration, {"i-1", "org-1"}));
  // The id alone is not enough; the organization has to match in the same row.
  EXPECT_FALSE(linkedIntakeListed(administration, {"i-1", "org-2"}));
  EXPECT_FALSE(linkedIntakeListed(Json::object(), {"i-1", "org-1"}));
  EXPECT_EQ(textForm(PersonalCommerceSurface::presetBasePrice), "PersonalCommerceSurface.presetBasePrice");
  EXPECT_EQ(titleKey(PersonalCommerceSurface::organizationAddons), "offerCategoryExtensions");
}

}  // namespace
}  // namespace talvaris::platform_pricing
