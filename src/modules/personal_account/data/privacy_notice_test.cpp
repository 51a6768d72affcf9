// The privacy notice: its calls under the store fault matrix (the platform's notice carries no
// organization, the acknowledgement's reply is not read) and its reply (no notice, an acknowledged one, and
// the members a notice needs).
#include "src/modules/personal_account/data/privacy_notice.h"

#include <gtest/gtest.h>

#include "kit/json/json.h"
#include "kit/json/testing/reply_checks.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"

namespace talvaris::personal_account {
namespace {

using kit::Json;
using testing::FaultOutcome;

// Checks the privacy notice calls and the reader behind them. The fault matrix runs both calls
// against a shared test world, each with its route, a sample reply and the outcomes expected under
// faults. The reply tests skip the backend: they start from one valid notice, change a single
// member and look at the parsed value or the exact error text.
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
                   .call =
                       [&] {
                         return acknowledgeMyPrivacyNotice(world.client,
                                                           LegalDocumentVersionId::require("v-2"));
                       }},
                  testing::passThroughFaults(FaultOutcome::succeeds())},
             });
}

// The valid, unacknowledged notice the tests below vary. A null acknowledgedAt means not yet
// acknowledged, so a test for the other case has to replace that member.
const Json kNotice{{"versionId", "v-3"},
                   {"versionLabel", "2026.1"},
                   {"contentMarkdown", "# Prywatność"},
                   {"acknowledgedAt", nullptr}};

TEST(PrivacyNoticeReply, NullIsNoNoticeAndAnyAcknowledgementCounts) {
  EXPECT_EQ(readPrivacyNotice(Json(nullptr)), std::nullopt);
  // The null acknowledgedAt must still give a notice, only with acknowledged false; a null reply
  // as a whole is what gives no notice.
  const std::optional<PrivacyNotice> open = readPrivacyNotice(kNotice);
  ASSERT_TRUE(open);
  EXPECT_FALSE(open->acknowledged);
  EXPECT_EQ(open->id.value(), "v-3");
  // The timestamp is not parsed: a value that is not null is enough to count as acknowledged.
  EXPECT_TRUE(readPrivacyNotice(kit::testing::jsonWith(kNotice, {"acknowledgedAt"}, "2026-01-01T00:00:00Z"))
                  ->acknowledged);
}

TEST(PrivacyNoticeReply, EveryTextOfTheNoticeIsRequired) {
  // Builds the expectations for one member, including the full messages, such as "privacy notice:
  // versionId is required". blankAccepted is false for versionId alone, because the label and the
  // markdown are plain texts that may be blank.
  const auto field = [](const char* key, bool blankAccepted) {
    const std::string name = std::string("privacy notice: ") + key;
    return kit::testing::RequiredField{{key},
                                       kit::testing::RequiredKind::text,
                                       name + " is required",
                                       name + " must be text",
                                       name + " must not be blank",
                                       blankAccepted};
  };
  kit::testing::expectFieldsRequired(
      kNotice, {field("versionId", false), field("versionLabel", true), field("contentMarkdown", true)},
      [](const Json& reply) { return kit::testing::failureOf([&] { readPrivacyNotice(reply); }); });
}

// A blank version id would be acknowledged as "": the notice is refused instead.
TEST(PrivacyNoticeReply, ABlankVersionIdIsRefused) {
  // Outer spaces are trimmed from the id, so "  v-3 " reads as "v-3". The same trimming leaves
  // nothing of " \t", which is why the spaces case fails like the empty one.
  EXPECT_EQ(readPrivacyNotice(kit::testing::jsonWith(kNotice, {"versionId"}, "  v-3 "))->id.value(), "v-3");
  kit::testing::expectChangesRefused(
      kNotice,
      {{"empty", {"versionId"}, Json(""), "privacy notice: versionId must not be blank"},
       {"spaces", {"versionId"}, Json(" \t"), "privacy notice: versionId must not be blank"}},
      [](const Json& reply) { return kit::testing::failureOf([&] { readPrivacyNotice(reply); }); });
}

}  // namespace
}  // namespace talvaris::personal_account
