// Strict reading of the configuration command read.
#include "src/organizations/configuration/organization_configuration_command_read.h"

#include <cmath>

#include "kit/core/errors.h"
#include "kit/json/readers.h"
#include "kit/text/trim.h"
#include "src/core/read_failure.h"
#include "src/platform/module_key_catalog.h"

namespace talvaris {
namespace {

// Reads the command reply into one record and answers questions about its modules. fromJson checks
// the members in a fixed order and throws at the first broken rule, so a caller gets either a
// whole record or an exception. Identity, version, assignment kind and the module list are
// required, while flags and overrides fall back to false or empty when they have another shape.
// The record then yields configured keys, single module states and the snapshot for the resolver,
// which can also be built with other module states.
const char* assignmentKindWire(OrganizationModuleAssignmentKind kind) {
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

// Gives nullopt for a missing, non-text or unknown value, so that fromJson can refuse it; the text
// "none" is a valid kind and not the same as no kind.
std::optional<OrganizationModuleAssignmentKind> assignmentKindOf(const kit::Json* value) {
  if (value == nullptr || !value->isString()) return std::nullopt;
  const std::string_view text = value->asString();
  if (text == "none") return OrganizationModuleAssignmentKind::none;
  if (text == "commercial") return OrganizationModuleAssignmentKind::commercial;
  if (text == "internal") return OrganizationModuleAssignmentKind::internal;
  return std::nullopt;
}

// Handed to optionalText as its failure handler. It throws whatever the kind of breakage, so the
// message names just the key.
[[noreturn]] void refuseCommandText(std::string_view key, kit::json::Broken) {
  throw ReadFailure("configurationReplyInvalid",
                    "Organization command read: " + std::string(key) + " must be a string.");
}

// An id that is absent or null is none; a blank one refuses the read.
template <class Id>
std::optional<Id> optionalCommandId(const kit::Json& json, const char* key) {
  std::optional<std::string> text = kit::json::optionalText(json, key, refuseCommandText);
  if (!text) return std::nullopt;
  std::optional<Id> id = Id::from(*text);
  if (!id)
    throw ReadFailure("configurationReplyInvalid",
                      "Organization command read: " + std::string(key) + " must not be blank.");
  return id;
}

// An override list that is absent, not a list or holds a non-text is read as empty; a text the module
// catalogue does not know refuses the read.
std::vector<std::string> overrideKeys(const kit::Json& object, const char* key) {
  std::vector<std::string> keys;
  const kit::Json* list = object.find(key);
  if (list == nullptr || !list->isArray()) return keys;
  // The whole list is checked for non-texts before a key is looked up. With an unknown key
  // followed by a number the result is therefore an empty list, not a refusal.
  for (const kit::Json& item : list->elements()) {
    if (!item.isString()) return {};
  }
  for (const kit::Json& item : list->elements())
    keys.push_back(moduleKeyFromWire(&item, "Organization command read").value());
  return keys;
}

}  // namespace

// The order of the checks decides which error a reply with several faults reports: a reply without
// both id and version is refused for the id.
OrganizationConfigurationCommandRead OrganizationConfigurationCommandRead::fromJson(const kit::Json& json) {
  const kit::Json* id = json.find("organizationId");
  std::optional<OrganizationId> organizationId =
      id != nullptr && id->isString() ? OrganizationId::from(id->asString()) : std::nullopt;
  if (!organizationId)
    throw ReadFailure("configurationReplyInvalid", "Organization command read requires organizationId.");
  OrganizationConfigurationCommandRead read(std::move(*organizationId));
  const kit::Json* version = json.find("configurationVersion");
  // Just the empty text is refused. The version is kept exactly as it came, without trimming,
  // because a change must send it back as the expected version.
  if (version == nullptr || !version->isString() || version->asString().empty()) {
    throw ReadFailure("configurationReplyInvalid",
                      "Organization command read requires configurationVersion.");
  }
  read.configurationVersion_ = std::string(version->asString());
  const auto kind = assignmentKindOf(json.find("assignmentKind"));
  const kit::Json* modules = json.find("modules");
  if (!kind || modules == nullptr || !modules->isArray()) {
    throw ReadFailure("configurationReplyInvalid", "Organization command read is incomplete.");
  }
  read.assignmentKind_ = *kind;
  const kit::Json* ownerAccess = json.find("ownerAccessActive");
  // Anything but a JSON true counts as no owner access. This must be set before the source check
  // below, which depends on it.
  read.ownerAccessActive_ = ownerAccess != nullptr && ownerAccess->isBool() && ownerAccess->asBool();
  if (const kit::Json* source = json.find("configurationSource"); source != nullptr && !source->isNull()) {
    // Owner access takes precedence over the assignment kind: a commercial organization must
    // report "owner_access" while it is active and "commercial" otherwise. An absent or null
    // source skips the check.
    const std::string expected = read.ownerAccessActive_ ? "owner_access" : assignmentKindWire(*kind);
    if (!source->isString() || source->asString() != expected) {
      throw ReadFailure("configurationReplyInvalid", "Inconsistent organization configuration source.");
    }
  }
  read.organizationName_ = kit::json::optionalText(json, "organizationName", refuseCommandText).value_or("");
  read.currentSnapshotId_ = optionalCommandId<OrganizationConfigurationSnapshotId>(json, "currentSnapshotId");
  read.sourcePresetVersionId_ = optionalCommandId<PresetVersionId>(json, "sourcePresetVersionId");
  read.presetKey_ = kit::json::optionalText(json, "presetKey", refuseCommandText);
  if (const kit::Json* preset = json.find("presetVersion"); preset != nullptr && !preset->isNull()) {
    // The bound is tested before the cast, since converting a double outside the range of int is
    // undefined. The fraction is then cut toward zero: 3.9 becomes 3 and -3.9 becomes -3.
    if (!preset->isNumber() || !std::isfinite(preset->asDouble()) ||
        std::abs(preset->asDouble()) > 2147483647.0) {
      throw ReadFailure("configurationReplyInvalid",
                        "Organization command read: presetVersion must be a number.");
    }
    read.presetVersion_ = static_cast<int>(std::trunc(preset->asDouble()));
  }
  const kit::Json* moduleVersion = json.find("moduleConfigurationVersion");
  // Exactly the number 1 sets the flag; an absent version, a text "1" or the number 2 leaves it
  // false.
  read.moduleConfigurationV1_ =
      moduleVersion != nullptr && moduleVersion->isNumber() && moduleVersion->asDouble() == 1.0;
  // Items that are not objects are skipped, but an object that the module state refuses, such as
  // one with a blank module_key, fails the whole read.
  for (const kit::Json& item : modules->elements()) {
    if (!item.isObject()) continue;
    read.modules_.push_back(OrganizationEnvironmentModuleState::fromJson(item));
  }
  if (const kit::Json* overrides = json.find("moduleOverrides");
      overrides != nullptr && overrides->isObject()) {
    read.moduleOverrides_.addedModuleKeys = overrideKeys(*overrides, "addedModuleKeys");
    read.moduleOverrides_.removedModuleKeys = overrideKeys(*overrides, "removedModuleKeys");
  }
  return read;
}

OrderedKeySet<std::string> OrganizationConfigurationCommandRead::configuredModuleKeys() const {
  std::vector<std::string> keys;
  for (const auto& state : modules_) {
    if (state.isConfigured) keys.push_back(state.moduleKey);
  }
  return OrderedKeySet<std::string>(keys);
}

// The comparison is exact, so a key typed by a user must be normalized first. The pointer refers
// into this record's own module list and must not outlive it.
const OrganizationEnvironmentModuleState* OrganizationConfigurationCommandRead::moduleState(
    const std::string& moduleKey) const {
  for (const auto& state : modules_) {
    if (state.moduleKey == moduleKey) return &state;
  }
  return nullptr;
}

OrganizationModuleResolutionSnapshot OrganizationConfigurationCommandRead::resolutionSnapshot() const {
  return resolutionSnapshotWith(modules_);
}

// Takes the states by value: a preview can pass changed states while this record keeps its own,
// and the organization, kind and flags stay those that were read.
OrganizationModuleResolutionSnapshot OrganizationConfigurationCommandRead::resolutionSnapshotWith(
    std::vector<OrganizationEnvironmentModuleState> modules) const {
  return OrganizationModuleResolutionSnapshot(organizationId_, assignmentKind_, ownerAccessActive_,
                                              moduleConfigurationV1_, std::move(modules));
}

}  // namespace talvaris
