// DurablePresetCatalogRepository: the operator's module presets on the backend, each a line of versions:
// list, create and update drafts, next versions, publish, archive, and delete an unused version (a commerce
// command). Every write carries the revisions of the entry it was made from. Recipes are validated by
// the editor (PresetCatalogPolicy), not here.
//
//   auto repository = ref.read(talvaris::durablePresetCatalogRepositoryProvider);
//   PresetVersionId versionId = co_await repository->createNextVersion(entry);
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "src/modules/module_presets/data/module_presets.h"

namespace kit::backend {
class Client;
}

namespace talvaris {
class CommerceCommandGateway;
}  // namespace talvaris

namespace talvaris::module_presets {

class DurablePresetCatalogRepository {
 public:
  virtual ~DurablePresetCatalogRepository() = default;
  virtual kit::Future<std::vector<DurablePresetCatalogEntry>> listPresets() = 0;
  virtual kit::Future<void> createDraft(PresetCatalogDefinition recipe) = 0;
  virtual kit::Future<void> updateDraft(DurablePresetCatalogEntry entry, PresetCatalogDefinition recipe) = 0;
  virtual kit::Future<PresetVersionId> createNextVersion(DurablePresetCatalogEntry entry) = 0;
  virtual kit::Future<void> publishVersion(DurablePresetCatalogEntry entry,
                                           PresetCatalogVisibility visibility,
                                           std::vector<OrganizationId> targetOrganizationIds) = 0;
  virtual kit::Future<void> archivePreset(DurablePresetCatalogEntry entry) = 0;
  virtual kit::Future<void> archiveVersion(DurablePresetCatalogEntry entry) = 0;
  virtual kit::Future<void> deleteUnusedVersion(DurablePresetCatalogEntry entry) = 0;
};

class SupabaseDurablePresetCatalogRepository final : public DurablePresetCatalogRepository {
 public:
  // `gateway` defaults to a commerce gateway over the same client.
  explicit SupabaseDurablePresetCatalogRepository(std::shared_ptr<kit::backend::Client> client,
                                                  std::shared_ptr<CommerceCommandGateway> gateway = nullptr);

  // ReadFailure "catalogReplyInvalid" unless a list; one bad entry fails all.
  kit::Future<std::vector<DurablePresetCatalogEntry>> listPresets() override;
  // A system recipe: kit::StateError before any call.
  kit::Future<void> createDraft(PresetCatalogDefinition recipe) override;
  // Never sends the key, category or creation source.
  kit::Future<void> updateDraft(DurablePresetCatalogEntry entry, PresetCatalogDefinition recipe) override;
  // ReadFailure "newVersionIdInvalid" unless a text that is not blank.
  kit::Future<PresetVersionId> createNextVersion(DurablePresetCatalogEntry entry) override;
  kit::Future<void> publishVersion(DurablePresetCatalogEntry entry, PresetCatalogVisibility visibility,
                                   std::vector<OrganizationId> targetOrganizationIds) override;
  // Only from the current version (WriteFailure blocked "archiveOnlyCurrentVersion" before any call
  // otherwise).
  kit::Future<void> archivePreset(DurablePresetCatalogEntry entry) override;
  kit::Future<void> archiveVersion(DurablePresetCatalogEntry entry) override;
  // Targets the version id with the version revision as the expected revision.
  kit::Future<void> deleteUnusedVersion(DurablePresetCatalogEntry entry) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
  std::shared_ptr<CommerceCommandGateway> gateway_;
};

extern const kit::Provider<std::shared_ptr<DurablePresetCatalogRepository>>
    durablePresetCatalogRepositoryProvider;
// The entry list; the catalogue screens invalidate it after each write.
extern const kit::FutureProvider<std::vector<DurablePresetCatalogEntry>> durablePresetCatalogProvider;

}  // namespace talvaris::module_presets
