// The pricing section's state apart from its screen: the surface it shows, its loads (each refresh raises
// the load counter and replaces the load; a late answer of a replaced load is dropped), the busy flag of
// its commands, and the pricing data: the administration reply plus, on the two module surfaces, the
// operator's module catalogue read at the same time.
//
//   auto model = std::make_shared<PricingSectionModel>([this] { setState([] {}); });
//   model->refresh([=] { return loadPricingData(surface, loaders, composition); });
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/async/future.h"
#include "kit/async/request_clock.h"
#include "kit/json/json.h"
#include "src/commerce/platform_owner_module_catalog_projection.h"
#include "src/modules/platform_offer/data/offer_price_catalog_source.h"
#include "src/modules/platform_pricing/data/pricing_loaders.h"

namespace talvaris {
class PlatformComposition;
}

namespace talvaris::platform_pricing {

enum class PersonalCommerceSurface {
  all,
  configuration,
  credits,
  currencyConfiguration,
  individualConfiguration,
  individualPrices,
  organizationAddons,
  organizationIntegrations,
  organizationModules,
  presetBasePrice,
  presetPrices,
  tools,
};
std::string_view enumName(PersonalCommerceSurface surface);
// The surface of that name ("organizationModules"), none for another text.
std::optional<PersonalCommerceSurface> surfaceNamed(std::string_view name);
// "PersonalCommerceSurface.organizationModules".
std::string textForm(PersonalCommerceSurface surface);
// The key of the section's title.
std::string_view titleKey(PersonalCommerceSurface surface);
// The surfaces whose load also reads the module catalogue.
bool readsModuleCatalog(PersonalCommerceSurface surface);

struct PricingData {
  kit::Json administration = kit::Json::object();
  // Module key to its technical type, else its module type (module surfaces only).
  std::map<std::string, std::string> moduleTypes{};
  // The operator's catalogue in projection order (module surfaces only).
  std::vector<PlatformOwnerModuleCatalogItem> moduleCatalog{};
};

struct PricingLoaders {
  platform_offer::ToolCommerceAdministrationLoader administration;
  PricingModulesLoader modules;
  PricingTechnicalLoader technical;
};

// One load: the administration reply, and on the module surfaces the two catalogue reads started with it;
// any failure (a loader throwing at once too) fails the load.
kit::Future<PricingData> loadPricingData(PersonalCommerceSurface surface, PricingLoaders loaders,
                                         std::shared_ptr<const PlatformComposition> composition);

// The intake (id, organization id) is listed in `linkedIndividualIntakes`.
bool linkedIntakeListed(const kit::Json& administration, const std::pair<std::string, std::string>& intake);

class PricingSectionModel : public std::enable_shared_from_this<PricingSectionModel> {
 public:
  enum class Phase { loading, failed, ready };
  using Load = std::function<kit::Future<PricingData>()>;

  // `changed` runs when a current load ends.
  explicit PricingSectionModel(std::function<void()> changed) : changed_(std::move(changed)) {}

  // Raises the load counter and replaces the load.
  void refresh(const Load& load);
  // The session changed: busy is cleared and the section loads again.
  void invalidate(const Load& load);

  std::int64_t loadCounter() const { return loads_.generation(); }
  Phase phase() const { return phase_; }
  const PricingData& data() const { return data_; }
  bool busy() const { return busy_; }
  void setBusy(bool busy) { busy_ = busy; }
  // Stops every load in flight (the section is gone).
  void detach() { changed_ = nullptr; }

 private:
  std::function<void()> changed_;
  kit::RequestClock<> loads_;
  Phase phase_ = Phase::loading;
  PricingData data_{};
  bool busy_ = false;
};

}  // namespace talvaris::platform_pricing
