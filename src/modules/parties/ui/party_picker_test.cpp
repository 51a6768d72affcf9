// The party picker headless: the query bounds, pages and their continuation, partial and failed pages,
// the generation that drops late answers, the context reset, selection and the registry lookup's place.
#include "src/modules/parties/ui/party_picker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>

#include "kit/async/completer.h"
#include "kit/ui/editable_text.h"
#include "src/modules/parties/logic/party_search.h"
#include "src/modules/parties/testing/party_screen_tester.h"
#include "src/modules/parties/texts/parties_keyed_texts.h"
#include "src/parties/model/testing/party_fixtures.h"

namespace talvaris::parties {
namespace {

namespace find = kit::ui::find;
using kit::ui::make;

// Formats n as twelve hex digits, so pickerId(10) ends in 00000000000a and ids sort in the order
// of n. The text is 36 characters, which leaves room for the terminator in the 40-byte buffer.
std::string pickerId(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "10000000-0000-4000-8000-%012x", n);
  return text;
}

// Passing nullopt as kind builds a party that states no kind at all, which the picker treats
// differently from one that states the wrong kind.
PartyProjection pickerParty(int n, std::optional<std::string> kind = "organization") {
  return PartyProjection::fromJson(testing::partyJson(
      {.partyId = pickerId(n), .kind = kind, .displayName = "Firma " + std::to_string(n)}));
}

// Pages the test queues (or holds back with a completer), and the searches made.
class ScriptedSearchSource final : public PartySearchSource {
 public:
  // The call is recorded before an answer is chosen, so a search that fails still counts in calls.
  // The kind and the organization are ignored: tests can check only the cursor and the query.
  kit::Future<PartySearchPage> search(std::optional<PartyId> after, PartyKind, std::optional<OrganizationId>,
                                      std::string query) override {
    calls.push_back({std::move(after), std::move(query)});
    // A held completer wins over queued pages and leaves the future pending until the test
    // completes it.
    if (held) {
      auto future = held->future();
      return future;
    }
    // A search no test queued a page for fails at once instead of hanging.
    if (pages.empty())
      return kit::Future<PartySearchPage>::failed(std::make_exception_ptr(kit::StateError("none")));
    PartySearchPage page = pages.front();
    pages.pop_front();
    return kit::Future<PartySearchPage>::ready(std::move(page));
  }
  struct Call {
    std::optional<PartyId> after;
    std::string query;
  };
  std::vector<Call> calls;
  std::deque<PartySearchPage> pages;
  // Empty by default; a test calls emplace() before searching to keep the answer back.
  std::optional<kit::Completer<PartySearchPage>> held;
};

std::string pickerText(std::string_view key) {
  return std::string(PartiesTexts("pl").text(key));
}

class PartyPickerTest : public ::testing::Test {
 protected:
  // Signs in before the widget is built, because the picker binds to the context it finds. The
  // source is shared with the picker, so a test may queue pages after this call, as long as it
  // does so before searching.
  void show(PartyKind kind = PartyKind::organization) {
    t_.signInAsOwner();
    t_.show(make<PartyPicker>(
        PartyPickerOptions{.kind = kind,
                           .organizationId = OrganizationId::require("o1"),
                           .onSelected = [this](const PartyProjection& p) { selected_.push_back(p); },
                           .onCreateManual = [this] { ++manual_; },
                           .searchSource = source_}));
  }
  // Goes through the field and the button as a user would. The last pump lets a ready page reach
  // the screen; with a held source the picker is still searching when this returns.
  void search(const std::string& query) {
    t_.tester.enterText(find::byKey("party-picker-query"), query);
    t_.tester.pump();
    t_.tester.tap(find::byKey("party-picker-search"));
    t_.tester.pump();
  }
  bool has(const std::string& key) { return t_.tester.exists(find::byKey(key)); }
  std::string result(int n) { return "party-picker-result-" + pickerId(n); }

  testing::PartyScreenTester t_;
  std::shared_ptr<ScriptedSearchSource> source_ = std::make_shared<ScriptedSearchSource>();
  std::vector<PartyProjection> selected_;
  int manual_ = 0;
};

TEST_F(PartyPickerTest, AQueryShorterThanTwoCharactersAfterTrimmingStartsNothing) {
  show();
  // The second query is five characters long but only one after trimming, so the raw length must
  // not be what is measured.
  for (const char* query : {"a", "  b  ", ""}) {
    search(query);
    EXPECT_TRUE(source_->calls.empty()) << query;
    // The empty note would tell the user that a search had run and found nothing.
    EXPECT_FALSE(has("party-picker-empty")) << query;
  }
  // Two characters are the lower bound: "  ab " trims to "ab" and is searched in its trimmed form.
  source_->pages.push_back(PartySearchPage({}, false));
  search("  ab ");
  ASSERT_EQ(source_->calls.size(), 1u);
  EXPECT_EQ(source_->calls[0].query, "ab");
  EXPECT_TRUE(has("party-picker-empty"));
}

// The cursor is the id of the last party shown: 2 after the first page, then 3 after the second.
TEST_F(PartyPickerTest, LoadMoreAppendsAndARepeatedIdFailsKeepingWhatWasShown) {
  show();
  source_->pages.push_back(PartySearchPage({pickerParty(1), pickerParty(2)}, true));
  source_->pages.push_back(PartySearchPage({pickerParty(3)}, true));
  source_->pages.push_back(PartySearchPage({pickerParty(3)}, false));
  search("Firma");
  t_.tester.tap(find::byKey("party-picker-more"));
  t_.tester.pump();
  EXPECT_EQ(source_->calls[1].after, pickerId(2));
  EXPECT_TRUE(has(result(3)));
  // The next page repeats an id after the cursor: validatePartySearchSlice refuses it.
  t_.tester.tap(find::byKey("party-picker-more"));
  t_.tester.pump();
  EXPECT_EQ(source_->calls[2].after, pickerId(3));
  EXPECT_TRUE(has("party-picker-failed"));
  EXPECT_TRUE(has(result(1)));
  EXPECT_TRUE(has(result(3)));
  // The second page promised more, yet a failed continuation withdraws the button while parties 1
  // to 3 stay listed.
  EXPECT_FALSE(has("party-picker-more"));
}

TEST_F(PartyPickerTest, APartyOfTheOtherKindFailsThePage) {
  show();
  source_->pages.push_back(PartySearchPage({pickerParty(1)}, true));
  // A person arrives in an organization picker on the second page. The whole page is refused, so
  // party 5 must not appear, while the first page stays.
  source_->pages.push_back(PartySearchPage({pickerParty(5, "person")}, false));
  search("Firma");
  t_.tester.tap(find::byKey("party-picker-more"));
  t_.tester.pump();
  EXPECT_TRUE(has("party-picker-failed"));
  EXPECT_TRUE(has(result(1)));
  EXPECT_FALSE(has(result(5)));
}

TEST_F(PartyPickerTest, APartialPageIsRetriedFromTheFirstPage) {
  show();
  // A partial page leaves the continuation flag unset, since it can't tell whether more follows.
  source_->pages.push_back(PartySearchPage({pickerParty(1)}, std::nullopt, true));
  source_->pages.push_back(PartySearchPage({pickerParty(1)}, std::nullopt, true));
  source_->pages.push_back(PartySearchPage({pickerParty(1), pickerParty(2)}, false));
  search("Firma");
  EXPECT_TRUE(has("party-picker-partial"));
  EXPECT_FALSE(has("party-picker-empty"));
  t_.tester.tap(find::byKey("party-picker-retry"));
  t_.tester.pump();
  // The retry carries no cursor, so party 1 coming back replaces the earlier row and is not taken
  // for a repeated id.
  EXPECT_FALSE(source_->calls[1].after);
  EXPECT_TRUE(has("party-picker-partial"));  // still partial
  t_.tester.tap(find::byKey("party-picker-retry"));
  t_.tester.pump();
  EXPECT_FALSE(has("party-picker-partial"));
  EXPECT_TRUE(has(result(2)));
}

TEST_F(PartyPickerTest, TypingWhileASearchRunsEndsItAndDropsItsAnswer) {
  show();
  // Holding the answer keeps the search running while the test types.
  source_->held.emplace();
  search("Firma");
  EXPECT_TRUE(has("party-picker-searching"));
  EXPECT_FALSE(t_.tester.isEnabled(find::byKey("party-picker-search")));
  // Editing ends the search on the picker's side at once: the button is enabled again although the
  // future is still pending.
  t_.tester.enterText(find::byKey("party-picker-query"), "Firma 2");
  t_.tester.pump();
  EXPECT_FALSE(has("party-picker-searching"));
  EXPECT_TRUE(t_.tester.isEnabled(find::byKey("party-picker-search")));
  // The answer to "Firma" arrives when the field says "Firma 2". It must add neither a row nor the
  // empty note, as both would describe the wrong query.
  source_->held->complete(PartySearchPage({pickerParty(1)}, false));
  t_.tester.pump();
  EXPECT_FALSE(has(result(1)));
  EXPECT_FALSE(has("party-picker-empty"));
}

TEST_F(PartyPickerTest, AnOrganizationSwitchEmptiesTheResultsAndTheQuery) {
  show();
  source_->pages.push_back(PartySearchPage({pickerParty(1)}, false));
  search("Firma");
  EXPECT_TRUE(has(result(1)));
  // The context moves to o2 while the widget still asks for o1, so the two no longer match.
  t_.setContext(testing::PartyScreenTester::context(testing::testProfile("p1"),
                                                    testing::testOrganization("o2"), false));
  t_.tester.pump();
  EXPECT_FALSE(has(result(1)));
  // The text is read from the field's own controller, which shows that the typed query itself was
  // cleared and not just the rows.
  const auto* field = t_.tester.widget<kit::ui::EditableText>(
      find::descendant(find::byKey("party-picker-query"), find::byType<kit::ui::EditableText>()));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->controller->text(), "");
  // Out of its organization the picker searches nothing.
  search("Firma");
  // The single call is the one made before the switch.
  EXPECT_EQ(source_->calls.size(), 1u);
}

TEST_F(PartyPickerTest, SelectingHandsTheProjectionOverAndAPartyWithoutKindIsAccepted) {
  show();
  // Party 1 states no kind and must be listed and selectable; only a stated kind that differs
  // fails a page.
  source_->pages.push_back(PartySearchPage({pickerParty(1, std::nullopt), pickerParty(2)}, false));
  search("Firma");
  // No pump follows the tap, so the selection callback has to run during the tap itself.
  t_.tester.tap(find::byKey(result(1)));
  ASSERT_EQ(selected_.size(), 1u);
  EXPECT_EQ(selected_[0].ref.id().value(), pickerId(1));
  // The label is looked up inside the row of party 2, so the same text in another row can't
  // satisfy the check.
  EXPECT_TRUE(t_.tester.exists(
      find::descendant(find::byKey(result(2)), find::text(pickerText("partyStateprovisional")))));
  t_.tester.tap(find::byKey("party-picker-create-manual"));
  EXPECT_EQ(manual_, 1);
}

TEST_F(PartyPickerTest, AnInitialQueryIsSearchedAtOnce) {
  // The page is queued before the widget is shown, because the search starts without any tap.
  source_->pages.push_back(PartySearchPage({pickerParty(1)}, false));
  t_.signInAsOwner();
  t_.show(make<PartyPicker>(PartyPickerOptions{.kind = PartyKind::organization,
                                               .organizationId = OrganizationId::require("o1"),
                                               .searchSource = source_,
                                               .initialQuery = " Firma "}));
  t_.tester.pump();
  ASSERT_EQ(source_->calls.size(), 1u);
  // The initial query is trimmed just like a typed one.
  EXPECT_EQ(source_->calls[0].query, "Firma");
  EXPECT_TRUE(has(result(1)));
}

TEST_F(PartyPickerTest, TheRegistryLookupShowsOnlyForOrganizationsAfterACompletedSearch) {
  show(PartyKind::organization);
  // The kind alone is not enough: without a completed search the form stays away.
  EXPECT_FALSE(has("registry-lookup-form"));
  source_->pages.push_back(PartySearchPage({}, false));
  search("Firma");
  EXPECT_TRUE(has("registry-lookup-form"));

  // A second tester shows a person picker without an organization, independent of the fixture's
  // screen.
  testing::PartyScreenTester t;
  auto source = std::make_shared<ScriptedSearchSource>();
  source->pages.push_back(PartySearchPage({}, false));
  t.signInAsOwner();
  t.show(make<PartyPicker>(PartyPickerOptions{.kind = PartyKind::person, .searchSource = source}));
  t.tester.enterText(find::byKey("party-picker-query"), "Jan Kowalski");
  t.tester.tap(find::byKey("party-picker-search"));
  t.tester.pump();
  // The empty note proves that the search completed, so the missing form below is due to the kind
  // and not to timing.
  EXPECT_TRUE(t.tester.exists(find::byKey("party-picker-empty")));
  EXPECT_FALSE(t.tester.exists(find::byKey("registry-lookup-form")));
}

}  // namespace
}  // namespace talvaris::parties
