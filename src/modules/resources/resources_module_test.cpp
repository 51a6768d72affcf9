// The resources entry's navigation binding: a linked worker opens the worker's card through the workforce
// opener, a project goes to its address, and nothing opens while no opener is bound or the scope has no
// organization.
#include "src/modules/resources/resources_module.h"

#include <gtest/gtest.h>

#include "kit/async/future.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/modules/resources/ui/resource_hooks.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/shared/controls/shared_navigation.h"

namespace talvaris::resources {
namespace {

// Runs the reference-opening binding of the real module entry through a table of cases and
// compares what was opened with what each case expects. Every case gets its own recording lists,
// overrides and widget tester, so nothing carries over to the next. The entry's root overrides are
// taken first; the push function and the worker opener are then bound to recorders, so a call ends
// in a list instead of opening a page. The binding is read from the tester's container and called
// with the context of a built widget.
TEST(ResourcesEntry, ALinkedWorkerOpensThroughTheWorkforceOpener) {
  const TalvarisPlatformPorts ports;
  const ModuleContext moduleContext{ports};
  const char* org = "9d6b8f52-51a4-4c2e-9a0e-3f0f6f1d2a01";
  ResourceScope inOrganization{.epoch = 3};
  inOrganization.snapshot.fingerprint =
      ActiveOrganizationContextFingerprint{.identityId = ProfileId::require("u-1"),
                                           .organizationId = OrganizationId::require(org),
                                           .membershipRole = MembershipRole::member};
  // Has the same epoch as the scope above but no fingerprint, so a different outcome comes from
  // the absent organization.
  const ResourceScope noOrganization{.epoch = 3};
  const auto reference = [](const char* ns, const char* target) {
    return ResourceReference::fromJson(
        kit::Json{{"namespace", ns}, {"targetId", target}, {"label", "Jan"}, {"revision", 1}});
  };
  const std::string worker = "0b6b8f52-51a4-4c2e-9a0e-3f0f6f1d2a01";
  struct Case {
    const char* name;
    bool openerBound;
    ResourceScope scope;
    ResourceReference reference;
    // Expected "organization/worker" entries in the order of opening; empty when the worker opener
    // must not be called.
    std::vector<std::string> opened;
    // Tells whether exactly one location is pushed or none. The address itself is not compared.
    bool pushed;
  };
  // The padded case expects the same entry as the plain one, so the blank and the tab must be gone
  // before the request reaches the opener.
  const std::vector<Case> cases{
      {"a worker",
       true,
       inOrganization,
       reference("workers", worker.c_str()),
       {std::string(org) + "/" + worker},
       false},
      {"a worker sent padded",
       true,
       inOrganization,
       reference("workers", (" " + worker + "\t").c_str()),
       {std::string(org) + "/" + worker},
       false},
      {"a project is not a worker",
       true,
       inOrganization,
       reference("projects", "1c6b8f52-51a4-4c2e-9a0e-3f0f6f1d2a01"),
       {},
       true},
      {"no opener bound", false, inOrganization, reference("workers", worker.c_str()), {}, false},
      {"a scope without an organization",
       true,
       noOrganization,
       reference("workers", worker.c_str()),
       {},
       false},
      {"a project without an organization",
       true,
       noOrganization,
       reference("projects", "1c6b8f52-51a4-4c2e-9a0e-3f0f6f1d2a01"),
       {},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ResourceScope scope = c.scope;
    auto opened = std::make_shared<std::vector<std::string>>();
    auto pushed = std::make_shared<std::vector<std::string>>();
    std::vector<kit::Override> overrides = moduleEntry().rootOverrides(moduleContext);
    overrides.push_back(appPushLocationProvider.overrideWithValue(std::function<void(const std::string&)>(
        [pushed](const std::string& location) { pushed->push_back(location); })));
    // Stays empty when the case binds no opener. The provider is overridden even then, so the
    // binding sees an explicit nullopt and not the provider's own default.
    std::optional<workforce::WorkforceWorkerCardOpener> opener;
    if (c.openerBound)
      opener = [opened, scope](kit::ui::BuildContext&, workforce::WorkerCardOpenRequest request) {
        EXPECT_EQ(request.scope, scope);
        opened->push_back(request.organizationId.value() + "/" + request.workerId.value());
        return kit::Future<void>::ready();
      };
    overrides.push_back(workforce::workforceWorkerCardOpenerProvider.overrideWithValue(opener));
    kit::ui::WidgetTester tester(kit::ui::WidgetTester::Options{.overrides = overrides});
    // Set by the builder while pumpWidget runs. The pointer is dereferenced in the call below, so
    // the assertion after the pump ends the test if the builder never ran.
    kit::ui::BuildContext* at = nullptr;
    tester.pumpWidget(kit::ui::make<kit::ui::Builder>([&at](kit::ui::BuildContext& context) {
      at = &context;
      return kit::ui::SizedBox::shrink();
    }));
    ASSERT_NE(at, nullptr);
    const std::optional<OpenResourceReference> open = tester.container().read(openResourceReferenceProvider);
    ASSERT_TRUE(open.has_value());
    (*open)(*at, c.reference, scope);
    tester.pump();
    EXPECT_EQ(*opened, c.opened);
    EXPECT_EQ(pushed->size(), c.pushed ? 1u : 0u);
  }
}

}  // namespace
}  // namespace talvaris::resources
