// The confirmed directory and its key.
#include "src/organizations/confirmed_active_organization_directory.h"

#include "src/identity/session_state_providers.h"
#include "src/organizations/platform_context_providers.h"

namespace talvaris {

namespace {

// FNV-1a over the bytes, closed by a marker byte so that neighbouring fields cannot run together.
void mix(std::uint64_t& hash, std::string_view bytes) {
  // Reading as unsigned char keeps bytes from 0x80 up from being sign-extended, which would change
  // the upper bits of the hash.
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  // Without the marker, "ab" followed by "c" would hash like "a" followed by "bc". The byte 0xff
  // never occurs in UTF-8 text.
  hash ^= 0xffU;
  hash *= 1099511628211ULL;
}

}  // namespace

std::int64_t confirmedActiveOrganizationDirectoryKey(const ProfileId& profileId, int authEpoch,
                                                     const std::set<OrganizationId>& selectableIds) {
  // The standard 64-bit FNV starting value. With no selectable ids the key still depends on
  // profile and epoch.
  std::uint64_t hash = 14695981039346656037ULL;
  mix(hash, profileId.value());
  // Hashed as decimal text, so the key does not depend on the size or byte order of int.
  mix(hash, std::to_string(authEpoch));
  for (const OrganizationId& id : selectableIds) mix(hash, id.value());  // a std::set iterates sorted
  // Half of the hash values turn negative here, so the key is fit for comparing, not for ordering
  // or range checks.
  return static_cast<std::int64_t>(hash);
}

ConfirmedActiveOrganizationDirectory confirmActiveOrganizationDirectory(
    const ProfileId& profileId, int authEpoch, const std::vector<ActiveOrganizationSelectorOption>& options) {
  // The key starts as 0 and is filled in last, since it needs the complete set of ids.
  ConfirmedActiveOrganizationDirectory directory{profileId, authEpoch, 0, {}};
  for (const ActiveOrganizationSelectorOption& option : options) {
    if (!option.organization.isAvailable) continue;
    // The set collapses repeated ids, and neither duplicates nor the order of the options change
    // the key.
    directory.selectableOrganizationIds.insert(option.organization.organizationId);
  }
  directory.key =
      confirmedActiveOrganizationDirectoryKey(profileId, authEpoch, directory.selectableOrganizationIds);
  return directory;
}

std::optional<ConfirmedActiveOrganizationDirectory> buildConfirmedActiveOrganizationDirectory(kit::Ref& ref) {
  const kit::AsyncValue<std::vector<ActiveOrganizationSelectorOption>>& options =
      ref.watch(currentActiveOrganizationSelectorOptionsProvider);
  // The error is checked as well as the value, so options that carry both an old value and an
  // error still give none.
  if (options.hasError() || !options.hasValue()) return std::nullopt;
  // Takes a copy, so the list does not hang on a reference into the provider's state while further
  // providers are watched.
  const std::vector<ActiveOrganizationSelectorOption> current = *options.valueOrNull();
  const std::optional<PlatformContext>& context = ref.watch(resolvedGlobalPlatformContextProvider);
  if (!context) return std::nullopt;
  // The epoch is watched only once both options and context are there.
  return confirmActiveOrganizationDirectory(context->identity().id, ref.watch(sessionAuthEpochProvider),
                                            current);
}

const kit::Provider<std::optional<ConfirmedActiveOrganizationDirectory>>
    confirmedActiveOrganizationDirectoryProvider =
        kit::Provider<std::optional<ConfirmedActiveOrganizationDirectory>>(
            buildConfirmedActiveOrganizationDirectory)
            .named("confirmedActiveOrganizationDirectoryProvider");

}  // namespace talvaris
