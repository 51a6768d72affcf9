// The postal address value, its draft and the address fields with their limits.
#include "src/shared/address/postal_address_draft.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text_editing.h"
#include "src/shared/address/postal_address_fields.h"

namespace talvaris {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::make;
using kit::ui::WidgetPtr;

// Tests the address feature from the bottom up: reading and formatting the value, then the draft's
// fallback between controllers and legacy line, then the fields rendered inside a form. The value
// and field limits are checked with tables of named rows, where SCOPED_TRACE puts the row's name
// into a failure. The widget tests share a fixture that mounts the fields under a form controller,
// so that a test can type, validate and look for the resulting texts.
std::string repeated(const std::string& unit, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += unit;
  return out;
}

kit::Json parsed(const char* text) {
  return kit::json::parseStrict(text, "test address");
}

TEST(PostalAddress, ReadsTrimmedComponentsInTheFixedOrder) {
  // A format of none means that the row expects no address at all, not an address with an empty
  // text.
  struct Row {
    const char* name;
    const char* json;
    std::optional<std::string> format;
    std::optional<std::string> streetLine;
  };
  // The first row gives the components out of order, pads the city with blanks and adds an unknown
  // key "x"; the result is ordered, trimmed and without "x". The last row shows that blank, empty
  // and null components together count as no address.
  for (const Row& row : std::vector<Row>{
           {"full", R"({"city":" Warszawa ","street":"Długa","buildingNumber":"5","unitNumber":"3",
                       "postalCode":"00-001","country":"PL","line2":"II piętro","region":"mazowieckie","x":1})",
            "Długa 5/3, II piętro, 00-001 Warszawa, mazowieckie, PL", "Długa 5/3"},
           {"building only", R"({"buildingNumber":"5"})", "5", "5"},
           {"only country", R"({"country":"DE"})", "DE", std::nullopt},
           {"all blank", R"({"street":"  ","city":"","unitNumber":null})", std::nullopt, std::nullopt},
       }) {
    SCOPED_TRACE(row.name);
    std::optional<PostalAddress> a = PostalAddress::fromJson(parsed(row.json));
    // Compares presence first, and as an ASSERT, because the lines below dereference both
    // optionals; the blank row then leaves through the continue.
    ASSERT_EQ(a.has_value(), row.format.has_value());
    if (!a) continue;
    EXPECT_EQ(a->format(), *row.format);
    EXPECT_EQ(a->streetLine(), row.streetLine);
  }
  std::optional<PostalAddress> full =
      PostalAddress::fromJson(parsed(R"({"city":"Gdańsk","street":"Długa"})"));
  // The input names the city first, yet the street is written first, and components without a
  // value are left out.
  EXPECT_EQ(kit::json::compact(full->toJson()), R"({"street":"Długa","city":"Gdańsk"})");
  std::optional<PostalAddress> onlyCity = PostalAddress::fromJson(parsed(R"({"city":"Gdańsk"})"));
  // The argument stands in for the missing street line and takes its place at the front.
  EXPECT_EQ(onlyCity->format("ul. Stara 1"), "ul. Stara 1, Gdańsk");
  EXPECT_FALSE(PostalAddress::fromJson(std::optional<kit::Json>{}));
  EXPECT_FALSE(PostalAddress::fromJson(kit::Json()));
  // Longer components than the form allows are read as they are.
  std::string longStreet(300, 'u');
  // 300 characters is far over the 140 that the form accepts for a street: the limit belongs to
  // the form's validator, so stored data that is longer can still be read.
  EXPECT_EQ(PostalAddress::fromJson(kit::Json{{"street", longStreet}})->component("street"), longStreet);
}

TEST(PostalAddress, RejectsAnythingButAnObjectOfTexts) {
  try {
    // Parsing the JSON succeeds here, since an array is valid JSON; it is fromJson that has to
    // throw. ADD_FAILURE is reached just when nothing was thrown.
    PostalAddress::fromJson(parsed("[1]"));
    ADD_FAILURE();
  } catch (const kit::FormatError& e) {
    EXPECT_STREQ(e.what(), "Invalid postal address");
  }
  try {
    // The number 5 is refused where the text "5" is accepted, and the valid street beside it does
    // not save the object.
    PostalAddress::fromJson(parsed(R"({"street":"Długa","buildingNumber":5})"));
    ADD_FAILURE();
  } catch (const kit::FormatError& e) {
    EXPECT_STREQ(e.what(), "Invalid postal address field");
  }
}

// Follows one draft through its states. An address given at construction wins over the legacy
// text; without one, the legacy text answers both formatted() and streetLine() until components
// are typed.
TEST(PostalAddressDraft, KeepsTheLegacyLineOnlyWithoutAStructuredStreet) {
  PostalAddress address = *PostalAddress::fromJson(parsed(R"({"street":"Długa","buildingNumber":"5"})"));
  PostalAddressDraft withAddress(address, std::string("ul. Stara 1"));
  EXPECT_FALSE(withAddress.legacy());
  EXPECT_EQ(withAddress.controller("street")->text(), "Długa");
  EXPECT_EQ(withAddress.controller("city")->text(), "");

  PostalAddressDraft legacyOnly(std::nullopt, std::string("ul. Stara 1, Gdańsk"));
  EXPECT_EQ(legacyOnly.formatted(), "ul. Stara 1, Gdańsk");
  EXPECT_EQ(legacyOnly.streetLine(), "ul. Stara 1, Gdańsk");
  EXPECT_FALSE(legacyOnly.components());
  // The controller keeps the blanks as typed; they go when components() builds the address. From
  // here on the draft has an address but no street line, which is the case where formatted() and
  // streetLine() differ.
  legacyOnly.controller("city")->setText("  Gdynia ");
  EXPECT_EQ(legacyOnly.components()->component("city"), "Gdynia");
  EXPECT_EQ(legacyOnly.formatted(), "Gdynia");
  EXPECT_EQ(legacyOnly.streetLine(), "ul. Stara 1, Gdańsk");

  PostalAddress cityOnly = *PostalAddress::fromJson(parsed(R"({"city":"Sopot"})"));
  // An address with just a city has no street line, so the legacy text passed along is kept.
  legacyOnly.reset(cityOnly, std::string("ul. Morska 2"));
  EXPECT_EQ(legacyOnly.legacy(), "ul. Morska 2");
  EXPECT_EQ(legacyOnly.controller("city")->text(), "Sopot");
  // This address has a street, so the legacy text is dropped. It has no city, so the "Sopot" left
  // by the previous reset must be cleared too.
  legacyOnly.reset(address, std::string("ul. Morska 2"));
  EXPECT_FALSE(legacyOnly.legacy());
  EXPECT_EQ(legacyOnly.controller("city")->text(), "");
  legacyOnly.dispose();
  // The key is still found after dispose(), so the result is a null pointer and not an
  // ArgumentError.
  EXPECT_EQ(legacyOnly.controller("street"), nullptr);
}

// Mounts the fields in a form 500 wide under a Polish locale, which the expected texts rely on.
// The form_ member is the controller handed to the form, so a test calls form_->validate() to run
// the validators. The home builder captures the options by value because it can run again after
// pump() has returned.
class PostalAddressFieldsTest : public ::testing::Test {
 protected:
  void pump(PostalAddressFieldsOptions options) {
    tester_.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [this, options](kit::ui::BuildContext&) -> WidgetPtr {
          return make<kit::ui::Align>(
              make<kit::ui::SizedBox>(500, -1,
                                      make<material::Form>(make<PostalAddressFields>(options),
                                                           material::FormOptions{.controller = form_})),
              kit::ui::Alignment::topLeft());
        }}));
    tester_.pumpAndSettle();
  }
  kit::ui::WidgetTester tester_{{.surfaceSize = {800, 1200}, .locale = "pl"}};
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
};

// Checks first that all eight fields exist without a filter, then runs texts at and just over the
// limits through the form.
TEST_F(PostalAddressFieldsTest, LimitsCountCodePointsOfTheTrimmedText) {
  auto draft = std::make_shared<PostalAddressDraft>();
  pump({.draft = draft});
  for (const char* key :
       {"street", "buildingNumber", "unitNumber", "postalCode", "city", "region", "country", "line2"}) {
    EXPECT_TRUE(tester_.exists(find::byKey(std::string("postal-address-") + key))) << key;
  }
  EXPECT_TRUE(tester_.exists(find::text("Ulica")));
  EXPECT_TRUE(tester_.exists(find::text("Kod kraju adresu (opcjonalnie)")));
  struct Row {
    const char* name;
    const char* key;
    std::string text;
    bool valid;
  };
  std::string emoji = "\xF0\x9F\x8F\xA0";  // one code point, four bytes
  // The pairs sit on both sides of a limit: 140 passes for a street and 141 fails, 30 emoji pass
  // for a unit number and 31 fail. Counted in bytes, the 30 emoji would be 120, and counted
  // untrimmed, the first row would be 144.
  for (const Row& row : std::vector<Row>{
           {"140 with blanks around", "street", "  " + std::string(140, 'a') + "  ", true},
           {"141", "street", std::string(141, 'a'), false},
           {"20 Polish letters", "postalCode", repeated("ł", 20), true},
           {"30 emoji", "unitNumber", repeated(emoji, 30), true},
           {"31 emoji", "unitNumber", repeated(emoji, 31), false},
           {"country of 81", "country", std::string(81, 'c'), false},
       }) {
    SCOPED_TRACE(row.name);
    tester_.enterText(find::byKey(std::string("postal-address-") + row.key), row.text);
    EXPECT_EQ(form_->validate(), row.valid);
    // The error text is part of the widget tree, so a frame has to run before it can be found.
    tester_.pump();
    EXPECT_EQ(tester_.exists(find::text("Pole adresu jest za długie.")), !row.valid);
    // validate() covers the whole form, so a too long text left here would make the following rows
    // fail as well.
    tester_.enterText(find::byKey(std::string("postal-address-") + row.key), "");
  }
}

// With four chosen fields the city must be absent, while the legacy block shows regardless of the
// choice.
TEST_F(PostalAddressFieldsTest, ShowsTheChosenFieldsAndTheLegacyBlockThatCanBeRemoved) {
  auto draft = std::make_shared<PostalAddressDraft>(std::nullopt, std::string("ul. Stara 1, Gdańsk"));
  int changes = 0;
  pump({.draft = draft,
        .onChanged = [&] { ++changes; },
        .fields = std::vector<std::string>{"street", "buildingNumber", "unitNumber", "region"}});
  EXPECT_EQ(tester_.count(find::byType<material::TextFormField>()), 4u);
  EXPECT_FALSE(tester_.exists(find::byKey("postal-address-city")));
  EXPECT_TRUE(
      tester_.exists(find::text("Poprzedni adres. Uzupełnienie osobnych pól zastąpi go po zapisaniu.")));
  EXPECT_TRUE(tester_.exists(find::text("ul. Stara 1, Gdańsk")));
  tester_.enterText(find::byKey("postal-address-street"), "Długa");
  // One call of enterText counts as one change, and the text is already in the draft's controller
  // without any submit.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(draft->controller("street")->text(), "Długa");
  tester_.tap(find::text("Usuń poprzedni adres"));
  tester_.pump();
  // Removing the legacy line reports a change of its own, so the counter goes from 1 to 2.
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(draft->legacy());
  EXPECT_FALSE(tester_.exists(find::text("ul. Stara 1, Gdańsk")));
}

// The enabled flag has to reach both kinds of control: the fields take it directly, while the
// remove button is disabled by getting an empty callback.
TEST_F(PostalAddressFieldsTest, ADisabledElementDisablesFieldsAndTheRemoveButton) {
  auto draft = std::make_shared<PostalAddressDraft>(std::nullopt, std::string("ul. Stara 1"));
  pump({.draft = draft, .enabled = false});
  EXPECT_FALSE(tester_.isEnabled(find::byKey("postal-address-remove-legacy")));
  EXPECT_FALSE(tester_.isEnabled(find::byKey("postal-address-city")));
}

}  // namespace
}  // namespace talvaris
