// The customer card's bindings: every product contribution reaches the card's registry in sort order, and
// the portal section's contact e-mail is read from and saved through the card store.
#include "src/composition/customer_card_bindings.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "src/composition/talvaris_composition_root.h"
#include "src/composition/talvaris_product_modules.h"
#include "src/features/customers/testing/customer_card_screen_world.h"
#include "src/features/customers/testing/fake_customer_card_store.h"
#include "src/modules/customer_portal/customer_portal_access.h"
#include "src/modules/module_slots/customer_module_contracts.h"

namespace talvaris {
namespace {

// Reads the registry through the product's overrides, so it covers the binding as well as the list
// of actions. The expected keys are a subset: further actions do not fail the test.
TEST(CustomerCardBindings, TheCardOffersEveryProductContributionInSortOrder) {
  kit::ManualEventLoop loop;
  auto backend = std::make_shared<kit::backend::testing::FakeBackend>();
  auto root = TalvarisCompositionRoot::create(
      TalvarisPlatformPorts{.backend = kit::backend::Client::create(backend->config(), backend)});
  kit::ProviderContainer container(talvarisProductProviderOverrides(*root));
  std::shared_ptr<const CustomerModuleActionRegistry> registry =
      container.read(customerModuleActionRegistryProvider);
  std::vector<std::string> keys;
  for (const auto& action : registry->actions()) keys.push_back(action->key().value());
  const std::vector<std::string> expected{"customer_cases", "customer_portal_access",
                                          "customer_machine_work_orders"};
  // Reports each missing key by name instead of stopping at the first.
  for (const std::string& key : expected)
    EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
  // Compares neighbours, starting at 1 so that i - 1 is valid. Equal sort orders are accepted.
  for (size_t i = 1; i < registry->actions().size(); ++i)
    EXPECT_LE(registry->actions()[i - 1]->sortOrder(), registry->actions()[i]->sortOrder());
  // The work orders' entry is a records section, not a dialog.
  for (const auto& action : registry->actions()) {
    // If the entry were missing, this loop would check nothing; the search for the expected keys
    // above is what catches that.
    if (action->key().value() != "customer_machine_work_orders") continue;
    EXPECT_FALSE(static_cast<bool>(action->options().open));
    EXPECT_TRUE(static_cast<bool>(action->options().sectionBuilder));
  }
}

// Members are initialised in declaration order, so `card` must stay above `contacts`, which is
// built from it. The test keeps `card` to preset answers and inspect commands, while calls go in
// through `contacts`.
struct ContactFixture {
  kit::ManualEventLoop loop;
  std::shared_ptr<testing::FakeCustomerCardStore> card = std::make_shared<testing::FakeCustomerCardStore>();
  std::shared_ptr<const CustomerPortalContactStore> contacts = customerPortalContactStoreOver(card);
};

TEST(CustomerCardBindings, ThePortalContactIsTheCardsRightsAndRevision) {
  ContactFixture f;
  // Starts from a card at revision 7 and flips two of the three flags, so a mix-up between the
  // flags would show: readOnly has to stay false while the other two are true.
  CustomerCardRead read = testing::customerCardRead(7);
  read.canManage = true;
  read.archived = true;
  f.card->card = read;
  kit::Future<CustomerPortalContactCard> answer = f.contacts->read("c-1", "org-1");
  // The read is a coroutine over the store, so the loop has to run before the answer can be
  // examined.
  f.loop.runUntilIdle();
  ASSERT_TRUE(answer.isReady());
  EXPECT_EQ(answer.value().revision, 7);
  EXPECT_TRUE(answer.value().canManage);
  EXPECT_TRUE(answer.value().archived);
  EXPECT_FALSE(answer.value().readOnly);
}

TEST(CustomerCardBindings, SavingTheContactIsOneRelationshipUpdateAndItsFailureIsKept) {
  ContactFixture f;
  kit::Future<void> saved = f.contacts->updateEmail(CustomerPortalContactUpdate{.customerId = "c-1",
                                                                                .organizationId = "org-1",
                                                                                .expectedRevision = 4,
                                                                                .email = "a@b.pl",
                                                                                .requestId = "req-1"});
  f.loop.runUntilIdle();
  ASSERT_TRUE(saved.isReady());
  EXPECT_FALSE(saved.hasError());
  // Exactly one command, and a hard stop otherwise, because the next line takes the first element.
  ASSERT_EQ(f.card->commands.size(), 1u);
  const CustomerCardCommand& sent = f.card->commands[0];
  EXPECT_EQ(sent.command, "relationship.update");
  EXPECT_EQ(sent.customerId, "c-1");
  EXPECT_EQ(sent.organizationId, "org-1");
  EXPECT_EQ(sent.expectedRevision, 4);
  EXPECT_EQ(sent.requestId, "req-1");
  EXPECT_EQ(sent.payload, kit::Json::object({{"email", "a@b.pl"}}));

  // Installed after the successful save, so it affects just the second one. That save leaves out
  // the revision and the request id, as the failure alone is of interest.
  f.card->onCommand = [](const CustomerCardCommand&) {
    return kit::Future<CustomerCardWriteResult>::failed(std::make_exception_ptr(kit::StateError("stale")));
  };
  kit::Future<void> refused = f.contacts->updateEmail(
      CustomerPortalContactUpdate{.customerId = "c-1", .organizationId = "org-1", .email = "a@b.pl"});
  f.loop.runUntilIdle();
  ASSERT_TRUE(refused.isReady());
  // The store's error has to arrive through the returned future; swallowing it in updateEmail
  // would make a refused save look successful.
  EXPECT_TRUE(refused.hasError());
}

}  // namespace
}  // namespace talvaris
