// The platform administration's test world: the shared TestWorld with a register of organizations in the
// fake backend (each operator RPC recorded and applied to the table), an owned-organization creator that
// records its drafts, and a counter of the context invalidations.
//
//   PlatformAdminWorld world;
//   world.setCompanies({companyRow("sc-1", "active", "2026-01-02T00:00:00Z")});
//   auto controller = world.controller();
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"
#include "src/modules/platform_admin/logic/service_company_controller.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/organizations/people/organization_owner_access.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/platform/resolved_platform_context_state.h"
#include "src/testing/test_world.h"

namespace talvaris::platform_admin::testing {

// Sets up a test container whose backend, organization creator and platform context are fakes the
// test can steer and inspect. The fakes are built first and turned into provider overrides, the
// shared test world makes its container from them, and the constructor then registers the operator
// RPC handlers on the backend. A test fills the company table, drives the controller and
// afterwards checks the recorded calls, the drafts, the invalidation count or the register's ids.
// The gate cases need no world: they pair a context state with whether an operator's page admits
// it.
inline kit::Json companyRow(const std::string& id, kit::Json status, const std::string& created,
                            kit::Json archivedAt = nullptr, std::string name = {}) {
  return kit::Json{{"id", id},
                   {"name", name.empty() ? "Firma " + id : name},
                   {"tax_number", nullptr},
                   {"email", id + "@example.com"},
                   {"phone", nullptr},
                   {"status", std::move(status)},
                   {"is_demo", false},
                   {"demo_seeded_at", nullptr},
                   {"created_at", created},
                   {"updated_at", created},
                   {"archived_at", std::move(archivedAt)}};
}

struct RecordingOwnedOrganizationCreator final : OwnedOrganizationCreator {
  kit::Future<OrganizationId> createForCurrentIdentity(OwnedOrganizationDraft draft) override {
    // Recorded before the failure check, so a test can inspect the draft of a refused creation
    // too.
    drafts.push_back(std::move(draft));
    if (fail)
      return kit::Future<OrganizationId>::failed(std::make_exception_ptr(kit::StateError("no reply")));
    // The id is the same on each success, so two creations in one test cannot be told apart by it,
    // only by their drafts.
    return kit::Future<OrganizationId>::ready(OrganizationId::require("own-1"));
  }
  std::vector<OwnedOrganizationDraft> drafts;
  bool fail = false;
};

// A resolved context of `profile`, an operator or not.
inline ResolvedPlatformContextState resolvedContextOf(const std::string& profile, bool platformOwner) {
  PlatformIdentity identity{ProfileId::require(profile), "Ala", "Nowak", profile + "@example.com", {}};
  // The system role is the only difference between the two kinds of profile: both own organization
  // o1, so a gate that looked at the membership alone would let both in.
  if (platformOwner) identity.systemRoleKeys = {"platform_owner"};
  const OrganizationId own = OrganizationId::require("o1");
  PlatformContext context(identity, {{own, MembershipRole::owner, true, std::nullopt}}, own);
  return PlatformContextResolved{context, organizationAvailabilityFor(context)};
}

// A resolution of the platform context and whether an operator's page lets it in: only the resolved
// platform operator is allowed.
struct OperatorGateCase {
  const char* name;
  ResolvedPlatformContextState state;
  bool allowed;
};
// The first two cases differ only in the system role; the last three hold no resolved context at
// all.
inline std::vector<OperatorGateCase> operatorGateCases() {
  return {
      {"the operator", resolvedContextOf("p1", true), true},
      {"an owner without the operator's role", resolvedContextOf("p1", false), false},
      {"still loading", PlatformContextLoading{}, false},
      {"failed", PlatformContextFailure{}, false},
      {"signed out", PlatformContextSignedOut{}, false},
  };
}

// Made before the world, whose container binds them.
struct PlatformAdminFakes {
  // The platform context the screens see: the operator p1 unless a test sets another.
  kit::StateProvider<ResolvedPlatformContextState> resolution{
      [](kit::Ref&) { return resolvedContextOf("p1", true); }};
  std::shared_ptr<RecordingOwnedOrganizationCreator> creator =
      std::make_shared<RecordingOwnedOrganizationCreator>();
  // Shared rather than a plain int, because the override's callback keeps its own reference to the
  // counter and must add to the one the test reads.
  std::shared_ptr<int> invalidations = std::make_shared<int>(0);

  std::vector<kit::Override> withFakes(std::vector<kit::Override> extra) const {
    // Converted to the interface pointer for the provider, while the test keeps the concrete type
    // and with it `drafts` and `fail`.
    extra.push_back(ownedOrganizationCreatorProvider.overrideWithValue(
        std::shared_ptr<OwnedOrganizationCreator>(creator)));
    extra.push_back(invalidateActiveOrganizationContextSourcesProvider.overrideWithValue(
        std::function<void()>([count = invalidations] { ++*count; })));
    // Watched, not read once, so a test that sets `resolution` later moves the screens to the new
    // context. The closure holds `this`, so these fakes must stay in place for as long as the
    // container uses them.
    extra.push_back(platformContextResolutionStateProvider.overrideWith(
        [this](kit::Ref& ref) { return ref.watch(resolution); }));
    return extra;
  }
};

// The order of the bases matters: withFakes() runs while TestWorld is being initialised and reads
// the creator and the counter, which therefore must exist already. Destruction goes the other way,
// so the container goes before the fakes it refers to.
struct PlatformAdminWorld : PlatformAdminFakes, talvaris::testing::TestWorld {
  explicit PlatformAdminWorld(std::vector<kit::Override> extra = {})
      : talvaris::testing::TestWorld(withFakes(std::move(extra))) {
    for (const char* rpc :
         {"create_service_company_as_platform_owner", "update_service_company_as_platform_owner",
          "archive_service_company", "reactivate_service_company", "suspend_service_company",
          "approve_service_company"}) {
      // The name is copied into a string of the handler's own, so each of the six handlers records
      // under its own RPC.
      backend->onRpc(rpc, [this, name = std::string(rpc)](const kit::Json& params, const auto&) {
        calls.emplace_back(name, params);
        // A JSON null is the whole answer; what the register shows afterwards comes from the table
        // rows.
        return kit::Json(nullptr);
      });
    }
  }

  void setCompanies(std::initializer_list<kit::Json> rows) {
    backend->setTable("service_companies", kit::Json::array(rows));
  }
  std::shared_ptr<ServiceCompanyController> controller() {
    return container.read(serviceCompanyControllerProvider.notifier());
  }
  // The trailing underscore is needed because `register` is a reserved word in C++.
  const ServiceCompanyRegister& register_() { return container.read(serviceCompanyControllerProvider); }
  std::vector<std::string> shownIds() {
    std::vector<std::string> ids;
    for (const ServiceCompany& c : register_().companies) ids.push_back(c.id.value());
    return ids;
  }
  // Compare the count before and after an action to see whether it made the register load again.
  std::size_t registerReads() const { return backend->callsTo("GET", "/rest/v1/service_companies").size(); }
  std::vector<std::string> rpcNames() const {
    std::vector<std::string> names;
    for (const auto& call : calls) names.push_back(call.first);
    return names;
  }

  // In order of arrival: the RPC's name and the parameters it was sent.
  std::vector<std::pair<std::string, kit::Json>> calls;
};

}  // namespace talvaris::platform_admin::testing
