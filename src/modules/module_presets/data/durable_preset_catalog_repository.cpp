// The durable preset catalogue over seven RPCs and one commerce command.
#include "src/modules/module_presets/data/durable_preset_catalog_repository.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/commerce/commerce_command_gateway.h"
#include "src/core/backend_client_provider.h"
#include "src/core/read_failure.h"
#include "src/core/write_failure.h"

namespace talvaris::module_presets {
namespace {

kit::Json moduleList(const PresetCatalogDefinition& recipe) {
  kit::JsonArrayBuilder list;
  for (const ModuleKey& key : recipe.moduleKeys) list.push(key.value());
  return std::move(list).build();
}

kit::Json idList(const std::vector<OrganizationId>& ids) {
  kit::JsonArrayBuilder list;
  for (const OrganizationId& id : ids) list.push(id.value());
  return std::move(list).build();
}

// Pins a write to the exact preset and version the caller read, with both revisions. updateDraft,
// publishVersion and archiveVersion share it; the other writes build their own parameters because
// their names differ or because a revision travels another way.
void setRevisions(kit::JsonObjectBuilder& params, const DurablePresetCatalogEntry& entry) {
  params.set("preset_id_input", entry.presetId.value());
  params.set("version_id_input", entry.versionId.value());
  params.set("expected_preset_revision_input", entry.presetRevision);
  params.set("expected_version_revision_input", entry.versionRevision);
}

}  // namespace

SupabaseDurablePresetCatalogRepository::SupabaseDurablePresetCatalogRepository(
    std::shared_ptr<kit::backend::Client> client, std::shared_ptr<CommerceCommandGateway> gateway)
    : client_(std::move(client)), gateway_(std::move(gateway)) {
  // Reads the member client_, not the parameter client, which was moved from in the initialiser
  // list and is null by now.
  if (!gateway_) gateway_ = std::make_shared<SupabaseCommerceCommandGateway>(client_);
}

kit::Future<std::vector<DurablePresetCatalogEntry>> SupabaseDurablePresetCatalogRepository::listPresets() {
  // A copy in the coroutine frame keeps the client alive if the repository is destroyed while the
  // call is pending. Nothing after the await reads a member, and the other methods follow the same
  // pattern.
  auto client = client_;
  kit::Json reply = co_await client->rpc("list_platform_module_presets_for_owner", kit::Json::object());
  if (!reply.isArray()) throw ReadFailure("catalogReplyInvalid");
  std::vector<DurablePresetCatalogEntry> entries;
  for (const kit::Json& element : reply.elements()) {
    if (!element.isObject()) throw ReadFailure("catalogReplyInvalid");
    // A bad field throws from fromJson, so a caller can meet kit::FormatError here as well as
    // ReadFailure. The entries read so far are dropped with it.
    entries.push_back(DurablePresetCatalogEntry::fromJson(element));
  }
  co_return entries;
}

kit::Future<void> SupabaseDurablePresetCatalogRepository::createDraft(PresetCatalogDefinition recipe) {
  if (recipe.creationSource == PresetCatalogCreationSource::system) {
    throw kit::StateError("System presets can only be created by a controlled migration.");
  }
  // The recipe's version number and lifecycle are not sent, so changing them in the recipe has no
  // effect on this call.
  kit::JsonObjectBuilder params;
  params.set("stable_key_input", recipe.key.value());
  params.set("display_name_input", recipe.displayName);
  params.set("description_input", textOrNull(recipe.description));
  params.set("category_input", presetCatalogCode(recipe.category));
  params.set("creation_source_input", presetCatalogCode(recipe.creationSource));
  params.set("visibility_input", presetCatalogCode(recipe.visibility));
  params.set("module_keys_input", moduleList(recipe));
  params.set("source_organization_id_input", idOrNull(recipe.sourceOrganizationId));
  params.set("questionnaire_submission_id_input", idOrNull(recipe.questionnaireSubmissionId));
  params.set("target_organization_ids_input", idList(recipe.targetOrganizationIds));
  auto client = client_;
  // The reply is discarded, so a caller that needs the ids of the new draft has to read the list
  // again.
  co_await client->rpc("create_platform_module_preset_draft", params.build());
}

// The entry decides which version is written and which revisions are expected; the recipe supplies
// the new content alone. Its source organization and submission id stay out of the call too.
kit::Future<void> SupabaseDurablePresetCatalogRepository::updateDraft(DurablePresetCatalogEntry entry,
                                                                      PresetCatalogDefinition recipe) {
  kit::JsonObjectBuilder params;
  setRevisions(params, entry);
  params.set("display_name_input", recipe.displayName);
  params.set("description_input", textOrNull(recipe.description));
  params.set("visibility_input", presetCatalogCode(recipe.visibility));
  params.set("module_keys_input", moduleList(recipe));
  params.set("target_organization_ids_input", idList(recipe.targetOrganizationIds));
  auto client = client_;
  co_await client->rpc("update_platform_module_preset_draft", params.build());
}

kit::Future<PresetVersionId> SupabaseDurablePresetCatalogRepository::createNextVersion(
    DurablePresetCatalogEntry entry) {
  kit::JsonObjectBuilder params;
  params.set("preset_id_input", entry.presetId.value());
  // The entry's version goes out under the source_version names, as the one the next version is
  // made from, which is why setRevisions does not fit here.
  params.set("source_version_id_input", entry.versionId.value());
  params.set("expected_preset_revision_input", entry.presetRevision);
  params.set("expected_source_version_revision_input", entry.versionRevision);
  auto client = client_;
  kit::Json reply = co_await client->rpc("create_next_platform_module_preset_version", params.build());
  // A reply that is no text and a text that PresetVersionId refuses both end as nullopt, so one
  // check covers them. The RPC has already answered by then: this failure does not mean that no
  // version was created, and a blind retry may add another.
  std::optional<PresetVersionId> created =
      reply.isString() ? PresetVersionId::from(reply.asString()) : std::nullopt;
  if (!created) throw ReadFailure("newVersionIdInvalid");
  co_return std::move(*created);
}

kit::Future<void> SupabaseDurablePresetCatalogRepository::publishVersion(
    DurablePresetCatalogEntry entry, PresetCatalogVisibility visibility,
    std::vector<OrganizationId> targets) {
  kit::JsonObjectBuilder params;
  setRevisions(params, entry);
  // Visibility and targets come from the arguments, not from entry.definition. A caller that wants
  // to keep the present ones must pass them again.
  params.set("visibility_input", presetCatalogCode(visibility));
  params.set("target_organization_ids_input", idList(targets));
  auto client = client_;
  co_await client->rpc("publish_platform_module_preset_version", params.build());
}

kit::Future<void> SupabaseDurablePresetCatalogRepository::archivePreset(DurablePresetCatalogEntry entry) {
  // Tests the flag as it was when the entry was read. An entry for version 1 of a preset whose
  // current version is 2 stops here, before anything is sent.
  if (!entry.isCurrentVersion) throw WriteFailure(WriteOutcome::blocked, "archiveOnlyCurrentVersion");
  kit::JsonObjectBuilder params;
  params.set("preset_id_input", entry.presetId.value());
  params.set("expected_current_version_id_input", entry.versionId.value());
  params.set("expected_preset_revision_input", entry.presetRevision);
  params.set("expected_current_version_revision_input", entry.versionRevision);
  auto client = client_;
  co_await client->rpc("archive_platform_module_preset", params.build());
}

// Unlike archivePreset this has no check of isCurrentVersion, so entries for current and older
// versions are both sent.
kit::Future<void> SupabaseDurablePresetCatalogRepository::archiveVersion(DurablePresetCatalogEntry entry) {
  kit::JsonObjectBuilder params;
  setRevisions(params, entry);
  auto client = client_;
  co_await client->rpc("archive_platform_module_preset_version", params.build());
}

kit::Future<void> SupabaseDurablePresetCatalogRepository::deleteUnusedVersion(
    DurablePresetCatalogEntry entry) {
  kit::JsonObjectBuilder params;
  params.set("preset_id_input", entry.presetId.value());
  params.set("version_id_input", entry.versionId.value());
  // Only the preset revision goes into the payload. The version revision is handed to the gateway
  // separately, next to the version id it belongs to.
  params.set("expected_preset_revision_input", entry.presetRevision);
  auto gateway = gateway_;
  // A named local lives in the coroutine frame until the command has finished, however execute
  // takes it.
  const std::optional<std::int64_t> expected = entry.versionRevision;
  co_await gateway->execute("preset.delete_unused_version", params.build(), entry.versionId.value(),
                            expected);
}

const kit::Provider<std::shared_ptr<DurablePresetCatalogRepository>> durablePresetCatalogRepositoryProvider =
    kit::Provider<std::shared_ptr<DurablePresetCatalogRepository>>(
        [](kit::Ref& ref) -> std::shared_ptr<DurablePresetCatalogRepository> {
          // No gateway is passed, so the constructor builds the default one over this same client.
          return std::make_shared<SupabaseDurablePresetCatalogRepository>(ref.read(backendClientProvider));
        })
        .named("durablePresetCatalogRepositoryProvider");

const kit::FutureProvider<std::vector<DurablePresetCatalogEntry>> durablePresetCatalogProvider =
    kit::FutureProvider<std::vector<DurablePresetCatalogEntry>>(
        [](kit::Ref& ref) { return ref.watch(durablePresetCatalogRepositoryProvider)->listPresets(); })
        .named("durablePresetCatalogProvider")
        .autoDispose();

}  // namespace talvaris::module_presets
