// The fixed ids of the local stand-in backend's demo world, shared by every area's seed so that rows of
// one area can point at rows of another.
#pragma once

namespace talvaris::localbackend::demo {

// The demo service company and a second one the owner also belongs to.
inline constexpr const char* kOrganizationId = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";
inline constexpr const char* kSecondOrganizationId = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c02";

// Demo people (auth user id = profile id).
inline constexpr const char* kOwnerId = "8e2d4c6a-1b3f-4d5e-8a7c-9f0e1d2c3b01";
inline constexpr const char* kMemberId = "8e2d4c6a-1b3f-4d5e-8a7c-9f0e1d2c3b02";
inline constexpr const char* kPlatformOperatorId = "8e2d4c6a-1b3f-4d5e-8a7c-9f0e1d2c3b03";
inline constexpr const char* kPortalUserId = "8e2d4c6a-1b3f-4d5e-8a7c-9f0e1d2c3b04";

// The customer whose people the portal user belongs to.
inline constexpr const char* kPortalCustomerId = "c7a1e3f5-2b4d-4f6a-8c0e-1d3f5a7b9c01";

}  // namespace talvaris::localbackend::demo
