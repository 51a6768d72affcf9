// The privacy notice calls under the store fault matrix: the platform's notice carries no organization,
// and the acknowledgement's reply is not read.
#include "src/account/privacy_notice.h"

#include <gtest/gtest.h>

#include "kit/json/json.h"
#include "src/repositories/testing/store_fault_matrix.h"

namespace talvaris {
namespace {

using kit::Json;
using testing::FaultOutcome;

TEST(PrivacyNoticeCalls, RunTheFaultMatrix) {
  testing::StoreTestWorld world;
  testing::runStoreFaultMatrix(
      world, {
                 {{.name = "notice",
                   .method = "POST",
                   .path = "/rest/v1/rpc/get_my_privacy_notice",
                   .foreignReply = Json{{"versionId", "v-2"},
                                        {"versionLabel", "2026-02"},
                                        {"contentMarkdown", "# Informacja"},
                                        {"acknowledgedAt", nullptr}},
                   .call = [&] { return testing::discard(getMyPrivacyNotice(world.client)); }},
                  testing::passThroughFaults(FaultOutcome::succeeds())},
                 {{.name = "acknowledge",
                   .method = "POST",
                   .path = "/rest/v1/rpc/acknowledge_my_privacy_notice",
                   .foreignReply = Json::object(),  // the reply is not read
                   .call = [&] { return acknowledgeMyPrivacyNotice(world.client, "v-2"); }},
                  testing::passThroughFaults(FaultOutcome::succeeds())},
             });
}

}  // namespace
}  // namespace talvaris
