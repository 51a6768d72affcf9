// Strict reading of the organization module configuration snapshot.
#include "src/platform/organization_module_resolution_snapshot.h"

#include <set>

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/text/trim.h"
#include "src/platform/module_key_catalog.h"

namespace talvaris {

namespace {

// Reads the backend's module configuration reply into a snapshot and throws a FormatError at the
// first broken rule, so no partly read snapshot gets out. Top-level fields are read first, then
// each entry of the modules list becomes a module state and is checked for a repeated key.
// Required parts and enumerated values are strict, while the boolean flags are lenient: anything
// but JSON true, even a missing field, reads as false.
bool flag(const kit::Json& json, const char* key) {
  auto it = json.find(key);
  return it != nullptr && it->isBool() && it->asBool();
}

// These words must match the ones accepted for assignmentKind, since the configuration source is
// compared with them.
const char* kindName(OrganizationModuleAssignmentKind kind) {
  switch (kind) {
    case OrganizationModuleAssignmentKind::commercial:
      return "commercial";
    case OrganizationModuleAssignmentKind::internal:
      return "internal";
    case OrganizationModuleAssignmentKind::none:
      break;
  }
  return "none";
}

}  // namespace

OrganizationEnvironmentModuleState OrganizationEnvironmentModuleState::fromJson(const kit::Json& json) {
  constexpr std::string_view kStates = "get_organization_environment_module_states";
  auto key = json.find("module_key");
  // Tested before the catalogue lookup so that a missing or blank key gets its own message.
  if (key == nullptr || !key->isString() || kit::text::trim(key->asString()).empty()) {
    throw kit::FormatError(std::string(kStates) + " requires a non-blank module_key");
  }
  OrganizationEnvironmentModuleState state;
  state.moduleKey = moduleKeyFromWire(key, kStates).value();
  state.commerciallyEntitled = flag(json, "commercially_entitled");
  state.ownerEntitled = flag(json, "owner_entitled");
  state.configurationEntitled = flag(json, "configuration_entitled");
  state.readOnlyEntitled = flag(json, "read_only_entitled");
  state.isConfigured = flag(json, "is_configured");
  state.preferenceRecorded = flag(json, "preference_recorded");
  // Overrides the member's default of true: an entry without preference_enabled reads as off,
  // while a module with no entry at all keeps the default of on.
  state.preferenceEnabled = flag(json, "preference_enabled");
  return state;
}

OrganizationEnvironmentModuleState OrganizationEnvironmentModuleState::defaultFor(std::string moduleKey) {
  OrganizationEnvironmentModuleState state;
  state.moduleKey = std::move(moduleKey);
  return state;
}

OrganizationModuleResolutionSnapshot OrganizationModuleResolutionSnapshot::fromJson(const kit::Json& json) {
  if (!json.isObject()) throw kit::FormatError("Module resolution snapshot requires organizationId.");
  auto org = json.find("organizationId");
  std::optional<OrganizationId> organizationId =
      org != nullptr && org->isString() ? OrganizationId::from(org->asString()) : std::nullopt;
  if (!organizationId) throw kit::FormatError("Module resolution snapshot requires organizationId.");
  // Starts from placeholder values; the steps below fill in what the reply says.
  OrganizationModuleResolutionSnapshot snapshot(std::move(*organizationId),
                                                OrganizationModuleAssignmentKind::none, false, false, {});
  auto kind = json.find("assignmentKind");
  // Turns any value into text for the error message: a missing field is reported as null and the
  // number 5 as 5.
  const std::string kindText =
      kind == nullptr ? "null"
                      : (kind->isString() ? std::string(kind->asString()) : kit::json::compact(*kind));
  if (kindText == "none") {
    snapshot.assignmentKind_ = OrganizationModuleAssignmentKind::none;
  } else if (kindText == "commercial") {
    snapshot.assignmentKind_ = OrganizationModuleAssignmentKind::commercial;
  } else if (kindText == "internal") {
    snapshot.assignmentKind_ = OrganizationModuleAssignmentKind::internal;
  } else {
    throw kit::FormatError("Unsupported assignmentKind: " + kindText);
  }
  // Missing or null means an unversioned configuration. Otherwise only the number 1 is accepted;
  // the string "1" is refused.
  if (auto version = json.find("moduleConfigurationVersion"); version != nullptr && !version->isNull()) {
    if (!version->isNumber() || version->asDouble() != 1.0) {
      throw kit::FormatError("Unsupported module configuration version.");
    }
    snapshot.configurationVersioned_ = true;
  }
  snapshot.ownerAccessActive_ = flag(json, "ownerAccessActive");
  // The source is optional, but must agree with the fields read above, so those have to be set
  // first. With owner access active, a commercial assignment must report owner_access; without it,
  // commercial.
  if (auto source = json.find("configurationSource"); source != nullptr && !source->isNull()) {
    const std::string expected =
        snapshot.ownerAccessActive_ ? "owner_access" : kindName(snapshot.assignmentKind_);
    if (!source->isString() || std::string(source->asString()) != expected) {
      throw kit::FormatError("Inconsistent organization configuration source.");
    }
  }
  auto modules = json.find("modules");
  // An empty list is valid; a missing one is not.
  if (modules == nullptr || !modules->isArray()) {
    throw kit::FormatError("Module resolution snapshot requires a modules list.");
  }
  std::set<std::string> seen;
  for (const kit::Json& item : modules->elements()) {
    if (!item.isObject()) throw kit::FormatError("Module resolution item must be an object.");
    OrganizationEnvironmentModuleState state = OrganizationEnvironmentModuleState::fromJson(item);
    // Compares the keys as returned by the catalogue lookup, which are also the ones stored and
    // searched.
    if (!seen.insert(state.moduleKey).second) {
      throw kit::FormatError("Duplicate module resolution key: " + state.moduleKey);
    }
    snapshot.modules_.push_back(std::move(state));
  }
  return snapshot;
}

// Returns the first match, as a pointer that lives no longer than the snapshot. Snapshots read
// from JSON have no repeated keys, but the public constructor does not check for them. Null means
// that the snapshot has no entry, for which the resolver uses defaultFor.
const OrganizationEnvironmentModuleState* OrganizationModuleResolutionSnapshot::stateFor(
    const std::string& moduleKey) const {
  for (const auto& state : modules_) {
    if (state.moduleKey == moduleKey) return &state;
  }
  return nullptr;
}

}  // namespace talvaris
