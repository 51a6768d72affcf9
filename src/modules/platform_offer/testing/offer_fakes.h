// The offer tab's test doubles: preset catalogue entries made to order, a durable catalogue repository that
// records each write (and fails the ones a test names), and an action host that answers as a test scripts.
//
//   FakePresetRepository repository;
//   repository.failing = {"publishVersion"};
//   ScriptedActionHost host;
//   host.visibility = PresetCatalogVisibility::publicCatalog;
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/core/errors.h"
#include "kit/time/date_time.h"
#include "src/modules/module_presets/data/durable_preset_catalog_repository.h"
#include "src/modules/platform_offer/logic/preset_actions.h"

namespace talvaris::platform_offer::testing {

using module_presets::DurablePresetCatalogEntry;
using module_presets::PresetCatalogCategory;
using module_presets::PresetCatalogLifecycle;

// Turns short specs into catalogue entries and stands in for the two collaborators of the preset
// actions, the repository and the host. A test fills in the public fields first, runs the action,
// then reads back what was recorded: writes and recipes in the repository, steps and messages in
// the host. The two doubles share no state, so a write in the repository changes neither its own
// entries nor what the host finds after a refresh.
struct EntrySpec {
  std::string version = "v-1";
  std::string preset = "p-1";
  int number = 1;
  bool current = true;
  PresetCatalogLifecycle lifecycle = PresetCatalogLifecycle::draft;
  // Independent of the lifecycle: a spec with only the lifecycle set to published gives an entry
  // without a publication time, so tests of published versions set both.
  bool published = false;       // a published-at time
  bool presetArchived = false;  // a preset-archived-at time
  PresetCatalogCategory category = PresetCatalogCategory::ready;
  std::vector<std::string> targets{};
  std::vector<std::string> modules{"customers"};
  std::string name = "Serwis";
};

// Goes through the ids' require functions and derives the visibility from the targets: none gives
// ownerOnly, one or more gives selectedOrganizations. The public catalogue cannot be reached
// through a spec; a test has to set it on the returned entry.
inline DurablePresetCatalogEntry presetEntry(const EntrySpec& spec) {
  std::vector<ModuleKey> modules;
  for (const std::string& m : spec.modules) modules.emplace_back(m);
  std::vector<OrganizationId> targets;
  for (const std::string& t : spec.targets) targets.push_back(OrganizationId::require(t));
  // The preset and version revisions differ, so code that swaps them sends a different number. The
  // key is the same for every spec, so entries of different presets are told apart by presetId and
  // not by key.
  DurablePresetCatalogEntry entry{
      .presetId = module_presets::DurablePresetId::require(spec.preset),
      .versionId = PresetVersionId::require(spec.version),
      .presetRevision = 3,
      .versionRevision = 2,
      .isCurrentVersion = spec.current,
      .definition = {.key = ModulePresetKey("serwis"),
                     .versionNumber = spec.number,
                     .displayName = spec.name,
                     .category = spec.category,
                     .lifecycle = spec.lifecycle,
                     .visibility = targets.empty()
                                       ? module_presets::PresetCatalogVisibility::ownerOnly
                                       : module_presets::PresetCatalogVisibility::selectedOrganizations,
                     .moduleKeys = OrderedKeySet<ModuleKey>(modules),
                     .targetOrganizationIds = targets}};
  if (spec.published) entry.publishedAt = kit::parseIso8601("2026-01-02T00:00:00Z");
  if (spec.presetArchived) entry.presetArchivedAt = kit::parseIso8601("2026-01-03T00:00:00Z");
  // This time follows from the lifecycle, whereas the publication time and the preset's archive
  // time have flags of their own.
  if (spec.lifecycle == PresetCatalogLifecycle::archived)
    entry.versionArchivedAt = kit::parseIso8601("2026-01-03T00:00:00Z");
  return entry;
}

// Each write is recorded before the failure check, so a refused write still shows up in the list.
// That lets a test tell a write that was tried and failed from one that was never sent.
struct FakePresetRepository final : module_presets::DurablePresetCatalogRepository {
  std::vector<DurablePresetCatalogEntry> entries;
  std::vector<std::string> writes;  // "publishVersion:selected_organizations:org-1,org-2", ...
  // Filled by createDraft and updateDraft alone, so its indexes do not line up with those of the
  // writes once another write has run.
  std::vector<module_presets::PresetCatalogDefinition> recipes;
  // Matched by exact text, so a misspelt name makes nothing fail.
  std::set<std::string> failing;  // method names
  // For the host to find the new version after a refresh, its afterRefresh list needs an entry
  // with this id.
  std::string nextVersionId = "v-next";

  // The error is put into the future, not thrown from the call, so the caller meets it when it
  // awaits the result.
  kit::Future<void> fail(const std::string& method) {
    return kit::Future<void>::failed(std::make_exception_ptr(kit::StateError(method + " refused")));
  }
  kit::Future<std::vector<DurablePresetCatalogEntry>> listPresets() override {
    // The read can fail too, but it leaves no trace in the writes.
    if (failing.contains("listPresets"))
      return kit::Future<std::vector<DurablePresetCatalogEntry>>::failed(
          std::make_exception_ptr(kit::StateError("list refused")));
    return kit::Future<std::vector<DurablePresetCatalogEntry>>::ready(entries);
  }
  kit::Future<void> createDraft(module_presets::PresetCatalogDefinition recipe) override {
    writes.push_back("createDraft");
    recipes.push_back(recipe);
    return failing.contains("createDraft") ? fail("createDraft") : kit::Future<void>::ready();
  }
  kit::Future<void> updateDraft(DurablePresetCatalogEntry entry,
                                module_presets::PresetCatalogDefinition recipe) override {
    writes.push_back("updateDraft:" + entry.versionId.value());
    recipes.push_back(recipe);
    return failing.contains("updateDraft") ? fail("updateDraft") : kit::Future<void>::ready();
  }
  kit::Future<PresetVersionId> createNextVersion(DurablePresetCatalogEntry entry) override {
    writes.push_back("createNextVersion:" + entry.versionId.value());
    // Builds its own failed future because fail() returns one without a value, and this method's
    // future carries an id.
    if (failing.contains("createNextVersion"))
      return kit::Future<PresetVersionId>::failed(std::make_exception_ptr(kit::StateError("refused")));
    return kit::Future<PresetVersionId>::ready(PresetVersionId::require(nextVersionId));
  }
  kit::Future<void> publishVersion(DurablePresetCatalogEntry entry,
                                   module_presets::PresetCatalogVisibility visibility,
                                   std::vector<OrganizationId> targets) override {
    std::string written = "publishVersion:" + entry.versionId.value() + ":" +
                          module_presets::presetCatalogCode(visibility) + ":";
    // Each id is followed by a comma, the last one included: org-1 and org-2 end the record with
    // "org-1,org-2,". With no targets it ends with the colon after the visibility code.
    for (const OrganizationId& id : targets) written += id.value() + ",";
    writes.push_back(written);
    return failing.contains("publishVersion") ? fail("publishVersion") : kit::Future<void>::ready();
  }
  kit::Future<void> archivePreset(DurablePresetCatalogEntry entry) override {
    // Records the version's id although the whole preset is archived: for a default spec that is
    // "archivePreset:v-1", not "p-1".
    writes.push_back("archivePreset:" + entry.versionId.value());
    return failing.contains("archivePreset") ? fail("archivePreset") : kit::Future<void>::ready();
  }
  kit::Future<void> archiveVersion(DurablePresetCatalogEntry entry) override {
    writes.push_back("archiveVersion:" + entry.versionId.value());
    return failing.contains("archiveVersion") ? fail("archiveVersion") : kit::Future<void>::ready();
  }
  kit::Future<void> deleteUnusedVersion(DurablePresetCatalogEntry entry) override {
    writes.push_back("deleteUnusedVersion:" + entry.versionId.value());
    return failing.contains("deleteUnusedVersion") ? fail("deleteUnusedVersion") : kit::Future<void>::ready();
  }
};

// Answers from fields and never waits for input, so the script has to be complete before the
// action reaches the question. Questions, refreshes, editor openings and busy changes share one
// list, which lets a test check their order.
struct ScriptedActionHost final : PresetActionHost {
  bool isShown = true;
  bool isBusy = false;
  // Unset means that no visibility was chosen; a test that wants a version published has to set
  // it.
  std::optional<module_presets::PresetCatalogVisibility> visibility{};
  bool deletionConfirmed = false;
  bool refreshSucceeds = true;
  std::vector<DurablePresetCatalogEntry> afterRefresh{};
  std::vector<std::string> steps;     // "visibility", "confirm", "refresh", "editor:<version>", "busy:1"
  std::vector<std::string> messages;  // text keys

  bool shown() const override { return isShown; }
  kit::Future<std::optional<module_presets::PresetCatalogVisibility>> chooseVisibility(
      const DurablePresetCatalogEntry&) override {
    steps.push_back("visibility");
    return kit::Future<std::optional<module_presets::PresetCatalogVisibility>>::ready(visibility);
  }
  kit::Future<bool> confirmDeletion(const DurablePresetCatalogEntry&) override {
    steps.push_back("confirm");
    return kit::Future<bool>::ready(deletionConfirmed);
  }
  // Only reports the scripted result. It loads nothing, so afterRefresh has to be filled by the
  // test.
  kit::Future<bool> refresh() override {
    steps.push_back("refresh");
    return kit::Future<bool>::ready(refreshSucceeds);
  }
  // Searches afterRefresh whether or not a refresh has run, and returns a copy of the first entry
  // with that version id.
  std::optional<DurablePresetCatalogEntry> findVersion(const PresetVersionId& id) override {
    for (const auto& entry : afterRefresh)
      if (entry.versionId == id) return entry;
    return std::nullopt;
  }
  kit::Future<void> openEditor(std::optional<DurablePresetCatalogEntry> entry) override {
    // The suffix records whether the editor opened while the host was busy: "editor:v-1:busy"
    // against "editor:v-1". Opening it without an entry gives "editor:new".
    steps.push_back("editor:" + (entry ? entry->versionId.value() : std::string("new")) +
                    (isBusy ? ":busy" : ""));
    return kit::Future<void>::ready();
  }
  void setBusy(bool busy) override {
    // The flag stays until the next call, so busy() and the editor's suffix both see it. A test
    // that sets isBusy directly adds no step.
    isBusy = busy;
    steps.push_back(busy ? "busy:1" : "busy:0");
  }
  bool busy() const override { return isBusy; }
  // The key is copied into a string, as a view may not outlive the call. Messages have their own
  // list, so their place among the steps is not recorded.
  void showMessage(std::string_view key) override { messages.emplace_back(key); }
};

}  // namespace talvaris::platform_offer::testing
