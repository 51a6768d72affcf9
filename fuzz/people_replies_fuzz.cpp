// The people and owner-access replies and the durable preset catalogue's rows from any JSON: the people
// readers never throw (every fault is an outcome), owner access and a preset entry map the reply or refuse
// it with a FormatError (a bad module or preset key with its ArgumentError); an accepted owner access keeps
// its configured keys within the licensed ones.
#include <algorithm>
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/modules/module_presets/data/module_presets.h"
#include "src/organizations/people/organization_owner_access.h"
#include "src/organizations/people/organization_people.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = talvaris::fuzz::asText(data, size);
  const std::vector<std::string_view> parts = talvaris::fuzz::splitParts(text, 2);
  std::optional<kit::Json> reply = kit::json::tryParse(parts[1]);
  if (!reply) return 0;
  // A blank request has no id and is never read.
  const std::optional<talvaris::OrganizationId> requested = talvaris::OrganizationId::from(parts[0]);
  if (!requested) return 0;
  const talvaris::OrganizationPeopleListResult list =
      talvaris::organizationPeopleListFromJson(*reply, *requested);
  if (list.outcome == talvaris::OrganizationPeopleOutcome::ready) {
    talvaris::fuzz::require(list.organizationId == *requested,
                            "a ready list names the requested organization");
  }
  (void)talvaris::organizationPersonFromJson(*reply);
  (void)talvaris::organizationMemberCapabilitiesReplaceFromJson(*reply);
  try {
    const talvaris::OrganizationOwnerAccess access = talvaris::OrganizationOwnerAccess::fromJson(*reply);
    talvaris::fuzz::require(
        std::includes(access.licensedModuleKeys.begin(), access.licensedModuleKeys.end(),
                      access.configuredModuleKeys.begin(), access.configuredModuleKeys.end()),
        "configured owner modules are licensed");
    talvaris::fuzz::require(access.revision >= 0 && !access.configurationVersion.empty(),
                            "an accepted owner access has a revision and a version");
  } catch (const kit::FormatError&) {
  }
  try {
    const talvaris::module_presets::DurablePresetCatalogEntry entry =
        talvaris::module_presets::DurablePresetCatalogEntry::fromJson(*reply);
    (void)entry.isEditableDraft();
  } catch (const kit::FormatError&) {
  } catch (const kit::ArgumentError&) {
  }
  return 0;
}
