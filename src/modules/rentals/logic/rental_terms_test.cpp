// The dialogs' rules: amounts to minor units and back per currency digits, local times across a
// daylight-saving gap, the changes maps per operation, the deposit choices and the operations per status.
#include "src/modules/rentals/logic/rental_terms.h"

#include <gtest/gtest.h>

#include "kit/time/testing/scoped_local_time_zone.h"

namespace talvaris::rentals {
namespace {

using kit::Json;

// Pins the results of the rental terms functions for fixed inputs. minorOutcome folds a number, a
// null and a thrown FormatError into one string, so that a single table column can hold all three
// kinds of result. edited, newTerms and recordWith build the inputs, which the tests then vary in
// small steps. The changes maps are compared as whole Json values, so an extra or missing key
// fails as surely as a wrong value.
std::string minorOutcome(std::string_view text, const kit::Currency& currency) {
  try {
    const std::optional<std::int64_t> minor = rentalMinorUnits(text, currency);
    return minor ? std::to_string(*minor) : "null";
  } catch (const kit::FormatError& e) {
    // The table compares the error's exact text, so rewording a message breaks its rows. An
    // exception of another type is not caught here and fails the test.
    return e.what();
  }
}

TEST(RentalAmounts, MinorUnitsPerCurrencyDigits) {
  struct Case {
    const char* text;
    const char* currency;
    const char* outcome;
  };
  // The upper limit is one number of minor units for all three currencies, 9999999999999: it is
  // reached by 99999999999.99 in PLN (2 digits), 9999999999.999 in KWD (3) and 9999999999999 in
  // JPY (0). 100000000000 PLN would be 10000000000000 minor units, which is over it. Fourteen
  // whole digits are reported as an invalid amount and not as one too large, even in JPY.
  const Case cases[] = {
      {"1,5", "PLN", "150"},
      {"12,5", "PLN", "1250"},
      {"0.05", "PLN", "5"},
      {"0.005", "PLN", "Sub-minor amount"},
      {"12.345", "PLN", "Sub-minor amount"},
      {"0.005", "KWD", "5"},
      {"1.5", "JPY", "Sub-minor amount"},
      {"1500", "JPY", "1500"},
      {"0", "PLN", "0"},
      {"  ", "PLN", "null"},
      {"", "PLN", "null"},
      {"1 500", "PLN", "Invalid amount"},
      {"1.", "PLN", "Invalid amount"},
      {".5", "PLN", "Invalid amount"},
      {"-5", "PLN", "Invalid amount"},
      {"1,2,3", "PLN", "Invalid amount"},
      {"١٢", "PLN", "Invalid amount"},
      {"99999999999.99", "PLN", "9999999999999"},
      {"100000000000", "PLN", "Amount too large"},
      {"9999999999999", "JPY", "9999999999999"},
      {"9999999999999", "PLN", "Amount too large"},
      {"99999999999999", "JPY", "Invalid amount"},
      {"9999999999.999", "KWD", "9999999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + c.currency);
    // The currency decides how many decimals fit: "0.005" is refused for PLN but gives 5 for KWD,
    // where the third decimal is still a whole minor unit.
    EXPECT_EQ(minorOutcome(c.text, rentalCurrency(c.currency)), c.outcome);
  }
}

// An amount of `digits` fraction digits as the terms dialog prefills it.
std::string edited(std::int64_t minor, int digits) {
  // XXX merely carries the digit count here: 5 minor units read "0.05" with 2 digits and "0.005"
  // with 3.
  return kit::intl::formatAmount(kit::Money::ofMinor(minor, kit::Currency::of("XXX", digits)), "");
}

TEST(RentalAmounts, DecimalTextAndFractionDigits) {
  EXPECT_EQ(rentalFractionDigits("PLN"), 2);
  EXPECT_EQ(rentalFractionDigits("JPY"), 0);
  EXPECT_EQ(rentalFractionDigits("KWD"), 3);
  // Two digits are the fallback when no known currency is found, so a missing code gives 2, and
  // "pln" gives 2 whether or not the lookup ignores case.
  EXPECT_EQ(rentalFractionDigits(std::nullopt), 2);
  EXPECT_EQ(rentalFractionDigits("pln"), 2);
  EXPECT_EQ(edited(150000, 2), "1500.00");
  EXPECT_EQ(edited(5, 2), "0.05");
  EXPECT_EQ(edited(5, 3), "0.005");
  EXPECT_EQ(edited(1500, 0), "1500");
  EXPECT_EQ(edited(0, 2), "0.00");
  // What the dialog shows reads back as the same minor units.
  for (std::int64_t minor :
       {std::int64_t{0}, std::int64_t{5}, std::int64_t{150000}, std::int64_t{9999999999999}}) {
    // Saving an untouched dialog must not alter the amount. The last value is the largest one
    // accepted, shown as 99999999999.99.
    EXPECT_EQ(rentalMinorUnits(edited(minor, 2), rentalCurrency("PLN")), minor);
  }
}

TEST(RentalAmounts, ShownAsMoneyOfTheCurrency) {
  // The space between code and number is a no-break space, written as an escape because it looks
  // like an ordinary one.
  EXPECT_EQ(
      kit::intl::formatAmount(kit::Money::ofMinor(150000, rentalCurrency("PLN")), "en", kRentalAmountShown),
      "PLN\u00a01,500.00");
  EXPECT_EQ(
      kit::intl::formatAmount(kit::Money::ofMinor(1500, rentalCurrency("JPY")), "en", kRentalAmountShown),
      "¥1,500");
}

// A valid new rental, with spaces and lower case left in the currency and notes to show that they
// are normalized. It has to stay valid: the InvalidTerms cases each spoil one aspect of it, and
// would pass for the wrong reason if it were refused already.
RentalTermsInput newTerms() {
  RentalTermsInput input;
  input.isNew = true;
  input.startsAt = kit::DateTime::utc(2025, 3, 14, 12, 5);
  input.endsAt = kit::DateTime::utc(2025, 3, 16, 9, 0);
  input.resource = RentalOption{"res-1", "Wiertarka"};
  input.customer = RentalOption{"cus-1", "Kowalski"};
  input.amount = "12,5";
  input.currency = " eur ";
  input.notes = "  ostrożnie ";
  return input;
}

TEST(RentalTermsChanges, CreateAndUpdateMaps) {
  RentalTermsInput input = newTerms();
  // "12,5" with the two digits of EUR becomes 1250. The deposit was not entered, and its key is
  // still present with null.
  EXPECT_EQ(rentalTermsChanges(input), (Json{{"resourceId", "res-1"},
                                             {"customerId", "cus-1"},
                                             {"startsAt", "2025-03-14T12:05:00.000Z"},
                                             {"endsAt", "2025-03-16T09:00:00.000Z"},
                                             {"notes", "ostrożnie"},
                                             {"amountMinor", 1250},
                                             {"depositMinor", nullptr},
                                             {"currency", "EUR"}}));
  // The map above has no "number" key; a manual number adds it, trimmed.
  input.manualNumber = " W/7 ";
  EXPECT_EQ((*rentalTermsChanges(input))["number"], Json("W/7"));
  input.isNew = false;
  input.amount = "";
  // The input still holds a resource, a customer and a manual number, but an update map leaves all
  // three out. With neither amount nor deposit the currency goes out as null, although the input
  // still says " eur ".
  const Json update = *rentalTermsChanges(input);
  EXPECT_EQ(update, (Json{{"startsAt", "2025-03-14T12:05:00.000Z"},
                          {"endsAt", "2025-03-16T09:00:00.000Z"},
                          {"notes", "ostrożnie"},
                          {"amountMinor", nullptr},
                          {"depositMinor", nullptr},
                          {"currency", nullptr}}));
}

TEST(RentalTermsChanges, InvalidTerms) {
  struct Case {
    const char* name;
    std::function<void(RentalTermsInput&)> change;
  };
  const Case cases[] = {
      {"no start", [](RentalTermsInput& i) { i.startsAt.reset(); }},
      {"no end", [](RentalTermsInput& i) { i.endsAt.reset(); }},
      {"start equal to end", [](RentalTermsInput& i) { i.endsAt = i.startsAt; }},
      {"start after end", [](RentalTermsInput& i) { std::swap(i.startsAt, i.endsAt); }},
      {"new without customer", [](RentalTermsInput& i) { i.customer.reset(); }},
      {"new without resource", [](RentalTermsInput& i) { i.resource.reset(); }},
      {"amount without currency", [](RentalTermsInput& i) { i.currency = " "; }},
      {"deposit in a malformed currency",
       [](RentalTermsInput& i) {
         // Clearing the amount leaves the deposit as the sole reason to need a currency, so the
         // two-letter code is what makes these terms invalid.
         i.amount = "";
         i.deposit = "5";
         i.currency = "EU";
       }},
      {"sub-minor amount", [](RentalTermsInput& i) { i.amount = "12.345"; }},
      {"a grouped amount", [](RentalTermsInput& i) { i.amount = "1 500"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy per case, because the change edits it in place.
    RentalTermsInput input = newTerms();
    c.change(input);
    // Unreadable amounts also end as nullopt here, while rentalMinorUnits reports the same texts
    // by throwing FormatError.
    EXPECT_EQ(rentalTermsChanges(input), std::nullopt);
  }
}

TEST(RentalLocalTimes, ASkippedLocalTimeIsRefusedAndTheRestSentAsUtc) {
  // Fixes the zone for this test, so the result does not depend on the machine. In Warsaw the
  // clocks jump from 02:00 to 03:00 on 30 March 2025, so 02:30 does not exist that day.
  kit::testing::ScopedLocalTimeZone warsaw("Europe/Warsaw");
  EXPECT_EQ(rentalLocalDateTime(2025, 3, 30, 2, 30), std::nullopt);
  // Two hours apart on the clock but one hour in real time: 01:30 is still UTC+1 and gives 00:30Z,
  // while 03:30 is already UTC+2 and gives 01:30Z.
  const std::optional<kit::DateTime> before = rentalLocalDateTime(2025, 3, 30, 1, 30);
  const std::optional<kit::DateTime> after = rentalLocalDateTime(2025, 3, 30, 3, 30);
  ASSERT_TRUE(before && after);
  EXPECT_EQ(rentalUtcText(*before), "2025-03-30T00:30:00.000Z");
  EXPECT_EQ(rentalUtcText(*after), "2025-03-30T01:30:00.000Z");
  EXPECT_EQ(rentalUtcText(*rentalLocalDateTime(2025, 3, 14, 13, 5)), "2025-03-14T12:05:00.000Z");
}

TEST(RentalActionChanges, MapsPerOperation) {
  const std::vector<RentalOption> attached = {{"v-1", "Protokół"}, {"v-2", "Zdjęcie"}};
  // An empty object means that the operation has nothing to add; it differs from nullopt, which
  // refuses the input.
  EXPECT_EQ(rentalActionChanges("reserve", "", {}, false, RentalDepositStatus::none), Json::object());
  // Cancel ignores the note, documents, payment and deposit state passed with it.
  EXPECT_EQ(rentalActionChanges("cancel", "note", attached, true, RentalDepositStatus::held), Json::object());
  // Of the attached options just the ids are sent, in their given order, and the note is trimmed.
  EXPECT_EQ(
      rentalActionChanges("issue", "  rysa na obudowie ", attached, false, RentalDepositStatus::none),
      (Json{{"conditionNote", "rysa na obudowie"}, {"documentVersionIds", Json::array({"v-1", "v-2"})}}));
  // A blank note is refused for a return even though documents are attached.
  EXPECT_EQ(rentalActionChanges("return", "  ", attached, false, RentalDepositStatus::none), std::nullopt);
  EXPECT_EQ(rentalActionChanges("settle", "", {}, true, RentalDepositStatus::returned),
            (Json{{"paymentRecorded", true}, {"depositStatus", "returned"}}));
}

// A null depositMinor leaves the deposit unset, which is not the same as a deposit of zero. The
// amount is never set here; tests that need one add it.
RentalRecord recordWith(RentalStatus status, RentalDepositStatus deposit,
                        std::optional<std::int64_t> depositMinor) {
  RentalRecord record{.id = RentalId::require("r-1"),
                      .organizationId = OrganizationId::require("o-1"),
                      .resourceId = ResourceId::require("res-1")};
  record.status = status;
  record.depositStatus = deposit;
  if (depositMinor) record.deposit = kit::Money::ofMinor(*depositMinor, rentalCurrency("PLN"));
  return record;
}

TEST(RentalSettlement, DepositChoicesAndPayment) {
  using D = RentalDepositStatus;
  // The current state comes first, followed by the one step open from it: none to held when the
  // record has a deposit, held to returned once the rental is returned. Without a deposit, or with
  // one already returned, the current state is the sole choice.
  EXPECT_EQ(rentalDepositChoices(recordWith(RentalStatus::returned, D::held, 20000)),
            (std::vector<D>{D::held, D::returned}));
  EXPECT_EQ(rentalDepositChoices(recordWith(RentalStatus::issued, D::none, 20000)),
            (std::vector<D>{D::none, D::held}));
  EXPECT_EQ(rentalDepositChoices(recordWith(RentalStatus::issued, D::none, std::nullopt)),
            (std::vector<D>{D::none}));
  EXPECT_EQ(rentalDepositChoices(recordWith(RentalStatus::returned, D::returned, 20000)),
            (std::vector<D>{D::returned}));
  RentalRecord paid = recordWith(RentalStatus::issued, D::none, std::nullopt);
  paid.amount = kit::Money::ofMinor(1500, rentalCurrency("PLN"));
  EXPECT_TRUE(rentalPaymentEditable(paid));
  paid.paymentRecorded = true;
  EXPECT_FALSE(rentalPaymentEditable(paid));
  // Takes the recorded payment back, so that the missing amount alone has to make the payment
  // uneditable.
  paid.paymentRecorded = false;
  paid.amount.reset();
  EXPECT_FALSE(rentalPaymentEditable(paid));
}

TEST(RentalOperations, OfferedByStatus) {
  // The vectors compare in order, so the sequence of the operations is fixed as well as their set.
  EXPECT_EQ(rentalOperationsFor(RentalStatus::draft),
            (std::vector<std::string>{"update", "reserve", "cancel"}));
  EXPECT_EQ(rentalOperationsFor(RentalStatus::reserved),
            (std::vector<std::string>{"update", "issue", "cancel"}));
  EXPECT_EQ(rentalOperationsFor(RentalStatus::issued), (std::vector<std::string>{"return", "settle"}));
  EXPECT_EQ(rentalOperationsFor(RentalStatus::returned), (std::vector<std::string>{"settle"}));
  EXPECT_TRUE(rentalOperationsFor(RentalStatus::cancelled).empty());
}

}  // namespace
}  // namespace talvaris::rentals
