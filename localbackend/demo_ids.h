// The fixed ids of the local stand-in backend's demo world, shared by every area's seed so that rows of
// one area can point at rows of another.
#pragma once

namespace talvaris::localbackend::demo {

// The demo service company and a second one the owner also belongs to.
inline constexpr const char* kOrganizationId = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";
inline constexpr const char* kSecondOrganizationId = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c02";
// Organizations of the operator's register with commercial terms: a demo one without sample data under
// the Beta programme, and a commercial one at 1500.5 EUR.
inline constexpr const char* kDemoBetaOrganizationId = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c14";
inline constexpr const char* kCommercialOrganizationId = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c15";
// The stand-in's own table of the terms get_organization_commercial_snapshot_for_owner reports: one row
// per organization, {"organization_id", "terms": the snapshot's keys}.
inline constexpr const char* kCommercialTermsTable = "organization_commercial_terms";
// An organization of the register whose modules are an internal set.
inline constexpr const char* kInternalOrganizationId = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c16";
// How an organization's modules were assigned, one row per organization (none: commercial, no preset):
// {"service_company_id", "assignment_kind", "preset_key", "preset_version"}; the organization settings area
// reads and writes it. The people area's owner access rows ({"organizationId", "active", ...}).
inline constexpr const char* kConfigurationAssignmentsTable = "organization_configuration_assignments";
inline constexpr const char* kOwnerAccessTable = "organization_owner_access";

// Demo people (auth user id = profile id).
inline constexpr const char* kOwnerId = "8e2d4c6a-1b3f-4d5e-8a7c-9f0e1d2c3b01";
inline constexpr const char* kMemberId = "8e2d4c6a-1b3f-4d5e-8a7c-9f0e1d2c3b02";
inline constexpr const char* kPlatformOperatorId = "8e2d4c6a-1b3f-4d5e-8a7c-9f0e1d2c3b03";
inline constexpr const char* kPortalUserId = "8e2d4c6a-1b3f-4d5e-8a7c-9f0e1d2c3b04";

// The customer whose people the portal user belongs to.
inline constexpr const char* kPortalCustomerId = "c7a1e3f5-2b4d-4f6a-8c0e-1d3f5a7b9c01";

// Demo access invitations of the demo service company: a pending member invitation for a new person
// (link token and one-time code below), one for the member's existing account into the second
// organization, a pending portal invitation, a revoked and an expired one.
inline constexpr const char* kInvitationNewMemberId = "1a7e9c3b-5d2f-4e8a-9b6c-0d1e2f3a4b01";
inline constexpr const char* kInvitationExistingMemberId = "1a7e9c3b-5d2f-4e8a-9b6c-0d1e2f3a4b02";
inline constexpr const char* kInvitationPortalId = "1a7e9c3b-5d2f-4e8a-9b6c-0d1e2f3a4b03";
inline constexpr const char* kInvitationRevokedId = "1a7e9c3b-5d2f-4e8a-9b6c-0d1e2f3a4b04";
inline constexpr const char* kInvitationExpiredId = "1a7e9c3b-5d2f-4e8a-9b6c-0d1e2f3a4b05";
inline constexpr const char* kInvitationNewMemberEmail = "nowa.osoba@demo.talvaris.test";
inline constexpr const char* kInvitationNewMemberToken = "demo-invitation-new-member-7Q2M";
inline constexpr const char* kInvitationNewMemberCode = "K7Q2M9X4W1ZP";
inline constexpr const char* kInvitationExistingMemberToken = "demo-invitation-existing-member-4W1Z";

// Demo work orders of the demo service company: one in progress (from a service request of the portal
// customer) and one completed.
inline constexpr const char* kWorkOrderInProgressId = "f6a8b0c2-4d6e-4000-8000-000000000001";
inline constexpr const char* kWorkOrderCompletedId = "f6a8b0c2-4d6e-4000-8000-000000000005";

// Demo contract drafts of the form (tool_contract_drafts): the member's own and the demo organization's.
inline constexpr const char* kMemberContractDraftId = "d7c0a1e2-3b4c-4d5e-8f60-718293a4b501";
inline constexpr const char* kOrganizationContractDraftId = "d7c0a1e2-3b4c-4d5e-8f60-718293a4b502";
// A second draft of the demo organization and one of the owner's own.
inline constexpr const char* kOrganizationSecondContractDraftId = "d7c0a1e2-3b4c-4d5e-8f60-718293a4b503";
inline constexpr const char* kOwnerContractDraftId = "d7c0a1e2-3b4c-4d5e-8f60-718293a4b504";
// The demo organization's guided-creator document (tool_contract_documents), its two clean annexes and the
// upload still in quarantine.
inline constexpr const char* kOrganizationCreatorDocumentId = "d7c0a1e2-3b4c-4d5e-8f60-718293a4b511";
inline constexpr const char* kCreatorAnnexIds[] = {"d7c0a1e2-3b4c-4d5e-8f60-718293a4b521",
                                                   "d7c0a1e2-3b4c-4d5e-8f60-718293a4b522"};
inline constexpr const char* kCreatorQuarantinedUploadId = "d7c0a1e2-3b4c-4d5e-8f60-718293a4b523";
// The demo owner's two kept sheet-metal parts (results of the personal history) and their part ids.
inline constexpr const char* kOwnerSheetResultIds[] = {"5e7a1c20-4b3d-4e6f-9a81-0c2d3e4f5a61",
                                                       "5e7a1c20-4b3d-4e6f-9a81-0c2d3e4f5a62"};
inline constexpr const char* kOwnerSheetPartIds[] = {"5e7a1c20-4b3d-4e6f-9a81-0c2d3e4f5b71",
                                                     "5e7a1c20-4b3d-4e6f-9a81-0c2d3e4f5b72"};

}  // namespace talvaris::localbackend::demo
