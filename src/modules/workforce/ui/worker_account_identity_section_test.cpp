// The worker page's account identity section: read-only for an archived worker or a reader who may not
// write workforce records, writable otherwise.
#include "src/modules/workforce/ui/worker_account_identity_section.h"

#include <gtest/gtest.h>

#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/modules/parties/ui/party_identity_verification_section.h"
#include "src/modules/workforce/testing/workforce_screen_world.h"

namespace talvaris::workforce {
namespace {

namespace find = kit::ui::find;
using kit::ui::make;

// Runs the section in a fresh screen world for each row and reads the outcome from the options of
// the identity verification section it builds. The rows vary role, keys and the worker's active
// flag: the archived owner shows that a full right does not help an inactive worker, and the
// viewer that an active worker does not help without the write right.
TEST(WorkerAccountIdentitySection, IsReadOnlyForAnArchivedWorkerOrWithoutTheWriteRight) {
  struct Row {
    const char* name;
    const char* role;
    std::set<std::string> keys;
    bool active;
    bool readOnly;
  };
  const Row rows[] = {
      {"an owner, active worker", "owner", {}, true, false},
      {"an owner, archived worker", "owner", {}, false, true},
      {"a manager", "member", {"technicians.view", "technicians.manage"}, true, false},
      {"a viewer", "member", {"technicians.view"}, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testing::WorkforceScreens app;
    // The keys are set before start, which builds the section and has its write right worked out.
    app.startKeys = row.keys;
    OrganizationWorker worker = testing::workerOf(1);
    worker.active = row.active;
    // The worker is captured by value, with its active flag already set.
    app.start(
        [worker](const WorkforceScope& scope) {
          return make<WorkerAccountIdentitySection>(worker, scope, [] {});
        },
        row.role);
    const auto* section = app.tester->widget<parties::PartyIdentityVerificationSection>(
        find::byType<parties::PartyIdentityVerificationSection>());
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->options.readOnly, row.readOnly);
    EXPECT_EQ(section->options.organizationId.value(), worker.organizationId);
  }
}

}  // namespace
}  // namespace talvaris::workforce
