// The root view's memory of handled entries: the invitation entry per address, and "/account" and
// "/public-offer" once per user, session and address.
#include "src/app/root_entry_bookkeeping.h"

#include <gtest/gtest.h>

namespace talvaris {
namespace {

TEST(RootEntryBookkeeping, TheInvitationGateShowsOncePerAddress) {
  RootEntryBookkeeping book;
  const std::string first = "https://app.talvaris.test/activate?invitation_token=a";
  book.noteEntry("/activate", first);
  std::optional<RootActivationRecord> record = book.currentActivation(3, std::nullopt);
  ASSERT_TRUE(record);
  EXPECT_TRUE(book.activationPending(record));
  EXPECT_TRUE(book.completeActivation("/activate", *record));
  book.noteEntry("/activate", first);  // a rebuild at the same address
  EXPECT_FALSE(book.activationPending(book.currentActivation(3, std::nullopt)));
  // Signing in changes the record: the gate shows again for the signed-in person.
  EXPECT_TRUE(book.activationPending(book.currentActivation(4, ProfileId::require("p1"))));

  // A new address makes a new token; a completion of the old record is not taken.
  book.noteEntry("/activate", "https://app.talvaris.test/activate?invitation_token=b");
  EXPECT_TRUE(book.activationPending(book.currentActivation(3, std::nullopt)));
  EXPECT_FALSE(book.completeActivation("/activate", *record));
  // Leaving the path forgets everything; the same address later starts over.
  book.noteEntry("/", "https://app.talvaris.test/");
  EXPECT_FALSE(book.currentActivation(3, std::nullopt));
  EXPECT_FALSE(book.completeActivation("/", *record));
  book.noteEntry("/activate", first);
  EXPECT_TRUE(book.activationPending(book.currentActivation(3, std::nullopt)));
}

TEST(RootEntryBookkeeping, AccountAndOfferEntriesPerUserSessionAndAddress) {
  RootEntryBookkeeping book;
  const RootEntryKey key{
      .epoch = 1, .userId = ProfileId::require("p1"), .entryAddress = "https://app.talvaris.test/account"};
  EXPECT_FALSE(book.accountEntryHandled(key));
  book.markAccountEntryHandled(key);
  EXPECT_TRUE(book.accountEntryHandled(key));
  RootEntryKey later = key;
  later.epoch = 2;  // a new sign-in handles it again
  EXPECT_FALSE(book.accountEntryHandled(later));
  EXPECT_FALSE(book.publicOfferHandled(key));
  book.markPublicOfferHandled(key);
  EXPECT_TRUE(book.publicOfferHandled(key));
  EXPECT_EQ(publicOfferEntryIdentity(key, "priceVersionId=a&presetVersionId=b"),
            "offer:p1:1:priceVersionId=a&presetVersionId=b");
  const RootEntryKey signedOut{.epoch = 0, .userId = std::nullopt, .entryAddress = key.entryAddress};
  EXPECT_EQ(publicOfferEntryIdentity(signedOut, "q"), "offer::0:q");
  EXPECT_FALSE(book.publicOfferHandled(signedOut)) << "another user's entry";
  EXPECT_FALSE(book.commerceReturnHandled());
}

}  // namespace
}  // namespace talvaris
