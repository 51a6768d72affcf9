// The pricing section's loads.
#include "src/modules/platform_pricing/logic/pricing_section_model.h"

#include "src/modules/platform_pricing/logic/offer_readers.h"
#include "src/organizations/service_company.h"
#include "src/platform/platform_composition.h"

namespace talvaris::platform_pricing {

// Maps each surface to its name and title key, loads the data a surface needs, and holds the state
// of the section's latest load. The name table is indexed by the enum's numeric value, so it must
// keep the order of the declaration; surfaceNamed and textForm both read it.
// PricingSectionModel::refresh takes a ticket, runs a load such as loadPricingData, and lets the
// answer write phase_ and data_ if that ticket is still the latest. The changed callback runs
// after those writes.
std::string_view enumName(PersonalCommerceSurface surface) {
  constexpr std::string_view names[] = {"all",
                                        "configuration",
                                        "credits",
                                        "currencyConfiguration",
                                        "individualConfiguration",
                                        "individualPrices",
                                        "organizationAddons",
                                        "organizationIntegrations",
                                        "organizationModules",
                                        "presetBasePrice",
                                        "presetPrices",
                                        "tools"};
  return names[static_cast<int>(surface)];
}

// Walks the enum by number from 0 to tools, so the values must stay contiguous and tools must stay
// last; a surface declared after it would not be found. The match is exact: "tools" is found,
// "Tools" gives none.
std::optional<PersonalCommerceSurface> surfaceNamed(std::string_view name) {
  for (int i = 0; i <= static_cast<int>(PersonalCommerceSurface::tools); ++i) {
    const auto surface = static_cast<PersonalCommerceSurface>(i);
    if (enumName(surface) == name) return surface;
  }
  return std::nullopt;
}

std::string textForm(PersonalCommerceSurface surface) {
  return "PersonalCommerceSurface." + std::string(enumName(surface));
}

std::string_view titleKey(PersonalCommerceSurface surface) {
  switch (surface) {
    case PersonalCommerceSurface::tools:
    case PersonalCommerceSurface::all:
      return "offerCategoryTools";
    case PersonalCommerceSurface::credits:
      return "offerCategoryCredits";
    case PersonalCommerceSurface::presetBasePrice:
      return "presetBasePriceTitle";
    case PersonalCommerceSurface::currencyConfiguration:
      return "currencyGlobalTitle";
    case PersonalCommerceSurface::configuration:
      return "offerConfiguration";
    case PersonalCommerceSurface::individualConfiguration:
      return "offerConfigurationIndividual";
    case PersonalCommerceSurface::organizationModules:
      return "offerCategoryModules";
    case PersonalCommerceSurface::presetPrices:
      return "offerCategoryPresets";
    case PersonalCommerceSurface::individualPrices:
      return "offerIndividualPriceSection";
    case PersonalCommerceSurface::organizationIntegrations:
    case PersonalCommerceSurface::organizationAddons:
      return "offerCategoryExtensions";
  }
  // Reached just for a number outside the enum, since the switch has no default; that also lets a
  // compiler warn about a surface added without a title.
  return "offerCategoryTools";
}

bool readsModuleCatalog(PersonalCommerceSurface surface) {
  return surface == PersonalCommerceSurface::organizationModules ||
         surface == PersonalCommerceSurface::organizationIntegrations;
}

namespace {

// Turns a loader's immediate throw into a failed future, so the caller meets both kinds of failure
// at its co_await. An empty std::function also ends up here, as its call throws.
template <class T>
kit::Future<T> started(const std::function<kit::Future<T>()>& loader) {
  try {
    return loader();
  } catch (...) {
    return kit::Future<T>::failed(std::current_exception());
  }
}

}  // namespace

// A coroutine, so loaders and composition are taken by value: its frame must own them across the
// suspensions, when a caller's temporaries may be gone.
kit::Future<PricingData> loadPricingData(PersonalCommerceSurface surface, PricingLoaders loaders,
                                         std::shared_ptr<const PlatformComposition> composition) {
  kit::Future<kit::Json> administration = started(loaders.administration);
  if (!readsModuleCatalog(surface)) {
    PricingData data;
    data.administration = mapOf(co_await std::move(administration));
    co_return data;
  }
  // Both catalogue loaders are called before the first co_await, so the three reads overlap;
  // awaiting each one before starting the next would run them in sequence.
  kit::Future<std::vector<CommercialModuleDefinition>> modules = started(loaders.modules);
  kit::Future<std::vector<PlatformTechnicalCatalogRegistryEntry>> technical = started(loaders.technical);
  PricingData data;
  data.administration = mapOf(co_await std::move(administration));
  const std::vector<CommercialModuleDefinition> definitions = co_await std::move(modules);
  const std::vector<PlatformTechnicalCatalogRegistryEntry> registry = co_await std::move(technical);
  // Composition is dereferenced here without a check, so it must not be null on a module surface;
  // the other surfaces have returned by now.
  data.moduleCatalog = PlatformOwnerModuleCatalogProjection{}
                           .project({}, definitions, *composition->moduleRegistry(),
                                    *composition->modulePresetRegistry(), {}, registry)
                           .items();
  for (const PlatformOwnerModuleCatalogItem& item : data.moduleCatalog) {
    // For a key that occurs twice the later item's type stays, while moduleCatalog keeps both
    // items.
    data.moduleTypes[item.key] = item.technicalModuleType.value_or(item.moduleType);
  }
  co_return data;
}

// Both ids must match within one row: with i-1 listed under org-1, the pair i-1 and org-2 is not
// found. A row lacking either field matches nothing.
bool linkedIntakeListed(const kit::Json& administration, const std::pair<std::string, std::string>& intake) {
  for (const kit::Json& row : rowsOf(administration["linkedIndividualIntakes"])) {
    if (textAt(row, "id") == intake.first && textAt(row, "organizationId") == intake.second) return true;
  }
  return false;
}

// The model must be owned by a shared_ptr, or the weak pointer below is empty and the answer is
// dropped. The changed callback does not run for the switch to loading, and data_ keeps the
// previous answer until a new one succeeds.
void PricingSectionModel::refresh(const Load& load) {
  // Taken before the load runs, so tickets follow the order of the refresh calls and not that of
  // the answers.
  const auto ticket = loads_.begin();
  phase_ = Phase::loading;
  kit::Future<PricingData> pending = [&] {
    try {
      return load();
    } catch (...) {
      return kit::Future<PricingData>::failed(std::current_exception());
    }
  }();
  // A weak pointer keeps a slow load from prolonging the model's life.
  std::weak_ptr<PricingSectionModel> weak = weak_from_this();
  pending.onComplete([weak, ticket](const kit::Future<PricingData>& done) {
    auto self = weak.lock();
    if (!self || !self->loads_.isLatest(ticket)) return;
    if (done.hasError()) {
      self->phase_ = Phase::failed;
    } else {
      self->data_ = done.value();
      self->phase_ = Phase::ready;
    }
    if (self->changed_) self->changed_();
  });
}

void PricingSectionModel::invalidate(const Load& load) {
  busy_ = false;
  refresh(load);
}

}  // namespace talvaris::platform_pricing
