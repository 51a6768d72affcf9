// The party card search on screen: without a directory only the hint and "identityUnavailable"; with one,
// the search button waits for two characters, the found cards show their kind, revision, source and
// state, and the import button waits for the consent box.
#include "src/tools/contracts_b2b/view/contract_identity_picker.h"

#include <gtest/gtest.h>

#include "kit/async/future.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/contracts_b2b/contract_test_support.h"
#include "src/tools/platform/sdk/talvaris_tool.h"

namespace talvaris::contracts_b2b {
namespace {

using kit::Json;
using kit::ui::Key;
using kit::ui::find::byKey;
using kit::ui::find::text;

// Checks the picker through a widget tester, with a directory double that records requests and
// answers each with the same single card. showPicker mounts the picker already expanded, and
// widgetAt reaches a control's own options so that a test can call its handler directly. One test
// covers the missing directory; the other walks through typing, searching, picking, consenting and
// cancelling, where each step relies on the one before.
class OneCardDirectory final : public ToolExternalServicePort {
 public:
  // Returns an already completed future, so the search can finish within the next pumpAndSettle.
  // The reply describes a last page: no more cards and no next id.
  kit::Future<Json> invoke(const Json& request, const ToolRunContext&) override {
    requests.push_back(request);
    return kit::Future<Json>::ready(Json{{"schemaVersion", 1},
                                         {"parties", Json::array({testing::testIdentity()})},
                                         {"hasMore", false},
                                         {"nextId", nullptr}});
  }
  std::vector<Json> requests;
};

// Leaves the role at its default, which is why the keys in the tests end in ":provider".
std::unique_ptr<kit::ui::WidgetTester> showPicker(std::shared_ptr<ToolExternalServicePort> directory,
                                                  const std::string& locale) {
  auto tester = std::make_unique<kit::ui::WidgetTester>();
  tester->pumpWidget(kit::ui::make<kit::ui::material::MaterialApp>(kit::ui::material::MaterialAppOptions{
      .home = [directory, locale](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
        return kit::ui::make<ContractIdentityPicker>(
            ContractIdentityPicker::Options{.directory = directory,
                                            .sessionFingerprint = "s-1",
                                            .locale = locale,
                                            .initiallyExpanded = true});
      }}));
  tester->pumpAndSettle();
  return tester;
}

// The reference cast throws if the keyed widget has another type, which fails the test at once.
// Look the widget up again after each pump, since a rebuild can replace it and its handlers.
template <class W>
const W& widgetAt(kit::ui::WidgetTester& tester, const std::string& key) {
  return dynamic_cast<const W&>(tester.element(byKey(Key(key)))->widget());
}

TEST(ContractIdentityPickerView, WithoutADirectoryOnlyTheHintAndUnavailable) {
  auto tester = showPicker(nullptr, "en");
  EXPECT_TRUE(tester->exists(text("The directory is unavailable. You can still enter details manually.")));
  EXPECT_FALSE(tester->exists(byKey(Key("identity-query:provider"))));
  // This is the title of the search section, so its absence shows that the whole section is left
  // out.
  EXPECT_FALSE(tester->exists(text("Find a Talvaris card")));
}

TEST(ContractIdentityPickerView, SearchPickAndConsent) {
  auto directory = std::make_shared<OneCardDirectory>();
  auto tester = showPicker(directory, "en");
  EXPECT_FALSE(tester->isEnabled(byKey(Key("identity-search:provider"))));
  // Calls the handler directly, so the text goes straight to the flow without passing through the
  // field's controller.
  widgetAt<kit::ui::material::TextField>(*tester, "identity-query:provider").options.onChanged("K");
  tester->pumpAndSettle();
  EXPECT_FALSE(tester->isEnabled(byKey(Key("identity-search:provider"))));
  // Two characters but three bytes in UTF-8, since "ł" takes two.
  widgetAt<kit::ui::material::TextField>(*tester, "identity-query:provider").options.onChanged("Kł");
  tester->pumpAndSettle();
  ASSERT_TRUE(tester->isEnabled(byKey(Key("identity-search:provider"))));
  tester->tap(byKey(Key("identity-search:provider")));
  tester->pumpAndSettle();
  // Exactly one request: the two edits before the tap sent nothing.
  ASSERT_EQ(directory->requests.size(), 1u);
  const std::string card = std::string("identity-card:") + testing::kProviderPartyId;
  ASSERT_TRUE(tester->exists(byKey(Key(card))));
  // Kind, revision, source and state of the test card, joined in the order build puts them.
  EXPECT_TRUE(tester->exists(text("Organization · Draft revision 2 · registry · verified registry source")));
  tester->tap(byKey(Key(card)));
  tester->pumpAndSettle();
  EXPECT_TRUE(tester->exists(text("ul. Długa 5")));
  EXPECT_TRUE(tester->exists(text("NIP: 5250001009")));
  // The card is picked and its details are shown, yet import stays off until the box is ticked.
  EXPECT_FALSE(tester->isEnabled(byKey(Key("identity-import:provider"))));
  widgetAt<kit::ui::material::CheckboxListTile>(*tester, "identity-consent:provider").options.onChanged(true);
  tester->pumpAndSettle();
  EXPECT_TRUE(tester->isEnabled(byKey(Key("identity-import:provider"))));
  tester->tap(byKey(Key("identity-cancel:provider")));
  tester->pumpAndSettle();
  // Cancel removes the found card from the list, not only the selection.
  EXPECT_FALSE(tester->exists(byKey(Key(card))));
}

}  // namespace
}  // namespace talvaris::contracts_b2b
