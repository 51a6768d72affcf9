// The logo view over the bytes provider: stored bytes are shown when their header is within the pixel
// limit; bytes whose header is larger, a failed read and no logo show the placeholder, and nothing is
// decoded for them.
#include "src/organizations/logo/organization_logo_providers.h"

#include <gtest/gtest.h>

#include "kit/ui/basic_layout.h"
#include "kit/ui/image.h"
#include "kit/ui/material/app.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/core/read_failure.h"
#include "src/organizations/logo/testing/png_header_codec.h"
#include "src/organizations/platform_context_providers.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris {
namespace {

namespace find = kit::ui::find;
using kit::ui::make;

// Stands in for the backend in a widget test that pumps the logo view once per case and looks for
// either the image or the placeholder icon. Empty bytes make read() fail, and the organization id
// is recorded before that, so failed reads are counted too. The test overrides the source provider
// with it, which leaves the real bytes provider and its context check in play.
class StoredLogoSource final : public OrganizationLogoSource {
 public:
  kit::Future<std::string> read(OrganizationId organizationId, OrganizationLogoReference) override {
    readFor.push_back(organizationId.value());
    if (!bytes)
      return kit::Future<std::string>::failed(
          std::make_exception_ptr(ReadFailure("logoReplyInvalid", "Logo version mismatch")));
    return kit::Future<std::string>::ready(*bytes);
  }
  kit::Future<OrganizationLogoReference> upload(OrganizationId, std::int64_t, std::string) override {
    return kit::Future<OrganizationLogoReference>::failed(std::make_exception_ptr(kit::StateError("unused")));
  }
  kit::Future<void> remove(OrganizationId, std::int64_t) override { return kit::Future<void>::ready(); }
  std::optional<std::string> bytes;
  std::vector<std::string> readFor;
};

TEST(OrganizationLogoView, ShowsOnlyBytesWithinThePixelLimit) {
  struct Case {
    const char* name;
    std::optional<OrganizationLogoReference> logo;
    std::optional<std::string> bytes;
    bool image;
  };
  // The last case has valid bytes in the source but no reference, so its placeholder comes from
  // the missing reference alone.
  const std::vector<Case> cases = {
      {"a logo of 2048 square", OrganizationLogoReference{OrganizationLogoAssetId::require("a-1"), 2},
       testing::pngHeader(2048, 2048), true},
      {"a header of 20000 square", OrganizationLogoReference{OrganizationLogoAssetId::require("a-1"), 2},
       testing::pngHeader(20000, 20000), false},
      {"a failed read", OrganizationLogoReference{OrganizationLogoAssetId::require("a-1"), 2}, std::nullopt,
       false},
      {"no logo", std::nullopt, testing::pngHeader(10, 10), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new source and codec for each case, so the recorded reads and the decode count start
    // empty.
    auto source = std::make_shared<StoredLogoSource>();
    source->bytes = c.bytes;
    testing::PngHeaderCodec codec;
    kit::ui::WidgetTester::Options options{.surfaceSize = {400, 300}, .locale = "pl"};
    // The platform context is for org-1, the same organization the view asks for below.
    options.overrides = {
        organizationLogoSourceProvider.overrideWithValue(std::shared_ptr<OrganizationLogoSource>(source)),
        activeOrganizationPlatformContextProvider.overrideWithValue(std::optional<PlatformContext>(
            testing::OrganizationContextTestWorld::context(testing::testOrganization("org-1"), "owner")))};
    kit::ui::WidgetTester tester(std::move(options));
    // The scope sits above the app so that the view finds the codec through its context. It holds
    // a pointer to the local codec, which is declared before the tester and therefore destroyed
    // after it.
    tester.pumpWidget(make<kit::ui::ImageCodecScope>(
        &codec, make<kit::ui::material::MaterialApp>(kit::ui::material::MaterialAppOptions{
                    .home = [&c](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
                      return make<kit::ui::Center>(make<OrganizationLogoView>(
                          OrganizationLogoViewOptions{.organizationId = OrganizationId::require("org-1"),
                                                      .name = "Serwis",
                                                      .logo = c.logo,
                                                      .size = 100}));
                    }})));
    // The read and the rebuild it causes have to finish before the tree is inspected.
    tester.pumpAndSettle();
    EXPECT_EQ(tester.exists(find::byType<kit::ui::ImageFromBytes>()), c.image);
    // Image and icon exclude each other, so a case cannot pass with both or neither.
    EXPECT_EQ(tester.exists(find::icon("business")), !c.image);
    // Zero holds for the accepted logo as well: the view itself reads only the header.
    EXPECT_EQ(codec.decodes, 0);
    // Exactly one read per case with a logo, so a failed read is not repeated within the pump.
    EXPECT_EQ(source->readFor, c.logo ? std::vector<std::string>{"org-1"} : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace talvaris
