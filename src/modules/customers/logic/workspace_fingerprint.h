// The fingerprint of an organization workspace: the active context's fingerprint, kept only for an owner
// or a member (a customer's own access has no workspace).
//
//   std::optional<talvaris::ActiveOrganizationContextFingerprint> fp =
//   talvaris::customers::activeWorkspaceFingerprint(ref);
#pragma once

#include <optional>

#include "kit/state/ref.h"
#include "src/platform/active_organization_context_fingerprint.h"
#include "src/platform/platform_context.h"

namespace talvaris::customers {

std::optional<ActiveOrganizationContextFingerprint> workspaceFingerprintOf(
    const std::optional<PlatformContext>& context);
// Reads (without watching) the active platform context.
std::optional<ActiveOrganizationContextFingerprint> activeWorkspaceFingerprint(const kit::Ref& ref);

}  // namespace talvaris::customers
